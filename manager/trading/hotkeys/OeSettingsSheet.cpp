#include "manager/trading/hotkeys/OeSettingsSheet.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/trading/settings/RoutingDlgs.h"
#include "platform/base/Numbers.h"
#include "platform/profile/LocalPath.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextCommitFailed = 7710;
constexpr UINT kOeSettingsSheetCaptionFile = 4551;
constexpr UINT kTextListsNotSaved = 7717;
constexpr UINT kTextChooseSubcategory = 3429;
constexpr UINT kTextLanguageNextStart = 7861;
constexpr UINT kTextCountryNextStart = 7862;
constexpr UINT kTextLadderQtyLine = 3424;
constexpr UINT kTextPushHeader = 3425;
constexpr UINT kTextPushQuestion = 3426;
constexpr UINT kTextPushCaption = 3428;
constexpr int kMaxStartingLayoutChars = 512;
constexpr std::uint32_t kSyntheticStopsRight = 0x100;
constexpr std::uint32_t kTrailingStopsRight = 0x10000;
constexpr std::uint32_t kMatchPricesRegion = 0x8;

const std::vector<SSheetKey> kOrderDefaultKeys = {
    {"VUR-General", "QtyToClose"},   {"VUR-General", "QtyToInc"},
    {"VUR-General", "QtyIsClose"},   {"VUR-General", "QtyToOpen"},
    {"VUR-General", "Propagate"},    {"VUR-General", "BuyStp"},
    {"VUR-General", "SellStp"},      {"VUR-General", "BuyStpPre"},
    {"VUR-General", "SellStpPre"},   {"VUR-General", "PriceAsNum"},
    {"VUR-General", "PriceDef"},     {"VUR-General", "AcctByPos"},
    {"VUR-General", "TakeJoin"},     {"VUR-General", "QtyPerSym"},
    {"VUR-General", "FlatPrice"},    {"VUR-General", "BuyInc"},
    {"VUR-General", "SellInc"},      {"VUR-General", "BuyIncPre"},
    {"VUR-General", "SellIncPre"},   {"VUR-General", "BuyPrice"},
    {"VUR-General", "SellPrice"},    {"VUR-General", "BuyPricePre"},
    {"VUR-General", "SellPricePre"}, {"VUR-Misc", "AutoTstp"},
    {"VUR-Misc", "TrailAmt"},        {"VUR-Misc", "TrailInc"},
    {"VUR-Misc", "DefLocateBroker"},
};
const std::vector<SSheetKey> kHotKeyKeys = {
    {"VUR-HotKeys", "Enable"}, {"VUR-HotKeys", "LevelOne"}, {"VUR-LevelTwo", "CxlSeqLifo"}};
const std::vector<SSheetKey> kLevelOneKeys = {
    {"VUR-LevelOne", "ClearAction"}, {"VUR-LevelOne", "AfterAction"},
    {"VUR-LevelOne", "AfterFocus"},  {"VUR-LevelOne", "PosChg"},
    {"VUR-LevelOne", "SymAcctChg"},  {"VUR-LevelOne", "OpenTasChart"},
    {"VUR-LevelOne", "AutoLink"},    {"VUR-LevelOne", "ColorCtrls"},
};
std::vector<SSheetKey> SectionKeys(const char* section, std::initializer_list<const char*> keys) {
  std::vector<SSheetKey> all;
  for (const char* key : keys) all.push_back({section, key});
  return all;
}
const std::vector<SSheetKey> kLevelTwoKeys = SectionKeys(
    "VUR-LevelTwo",
    {"ClearAction",      "AfterAction",       "AfterFocus",     "PosChg",       "SymAcctChg",
     "DoubleClickAct",   "OpenTasChart",      "AutoLink",       "RouteType",    "DisableButtons",
     "DisablePrices",    "LeftAlignVol",      "PctChange",      "DisableSides", "DisableQty",
     "L1Click",          "LevelTwoBBO",       "PriceByDest",    "RmvWhenOpen",  "BboWithBooks",
     "RoundBidAskPrice", "DisplayOpenBidAsk", "RoundMixedLots", "ExemptBtn",    "SizeHundreds",
     "TraderOrders",     "BookPrefix",        "BookSuffix",     "MdxBack",      "MdxText",
     "BestBack",         "BestText"});
const std::vector<SSheetKey> kLadderKeys =
    SectionKeys("VUR-Foe", {"LeftClick", "LastSzDisplay", "DomeConfirm", "CursorClick",
                            "DisplayOrders", "MineCxl", "PriceRecenter", "RClickCursor", "DefQty",
                            "AfterAction", "AfterFocus", "PosChg", "SymAcctChg"});
const std::vector<SSheetKey> kOptionsKeys = SectionKeys(
    "VUR-Ooe",
    {"ClearAction",     "AfterAction",      "AfterFocus",   "PosChg",       "SymAcctChg",
     "DefQty",          "UsePosAsDefQty",   "ClickUseDest", "ClickUseQty",  "ClickUseQtyClicked",
     "ClickUsePrice",   "ExchCode",         "SellOnLeft",   "ExchView",     "SortAlphabetical",
     "IncludeOrders",   "HiliteOrders",     "HiliteBorder", "OrderBack",    "OrderText",
     "HiliteBorderClr", "Covered",          "JoinTake",     "ButtonHilite", "OpenTas",
     "AutoLink",        "PrefillOpenClose", "ShowZeroBid",  "ShowZeroAsk",  "PriceDef",
     "BuyStp",          "SellStp",          "BuyInc",       "SellInc",      "BuyPrice",
     "SellPrice"});
const std::vector<SSheetKey> kBasketKeys =
    SectionKeys("VUR-Basket", {"Side", "Acct", "Dest", "Price", "Tif", "Mult", "Delta", "Round",
                               "QuoteBaskets", "PriceType", "StopPrice", "Qty"});
const std::vector<SSheetKey> kQuickOeKeys = SectionKeys(
    "VUR-QuickOE", {"AutoEnable", "ExactQty", "ShiftThousands", "AltDisplayQty", "QtyUnits"});
const std::vector<SSheetKey> kQuickKeysKeys =
    SectionKeys("VUR-QuickKeys", {"PriceIncs", "QtyIncs"});
const std::vector<SSheetKey> kMiscKeys = {
    {"VUR-Misc", "RoundUp"},      {"VUR-General", "SoftLmt"},     {"VUR-Misc", "DisableSimLinking"},
    {"VUR-Misc", "SwipeBox"},     {"VUR-Misc", "AcctInTitle"},    {"VUR-Misc", "SwipeSuppress"},
    {"VUR-Misc", "DefSwipe"},     {"VUR-Misc", "DefSwipeOpt"},    {"VUR-Misc", "DayToExt"},
    {"VUR-Misc", "AhRoundLots"},  {"VUR-Misc", "PosDeltaTol"},    {"VUR-Misc", "TasLinkOptionsSym"},
    {"VUR-Misc", "OcoPartFill"},  {"VUR-Misc", "SubPennyAdjust"}, {"VUR-Misc", "CxlAllByTrader"},
    {"VUR-LevelTwo", "TextTips"},
};
const std::vector<SSheetKey> kKeyboardKeys = [] {
  std::vector<SSheetKey> all = SectionKeys(
      "VUR-Misc",
      {"TransmitKey", "EnterXmit", "EnterXmitSymbol", "NumPadQty", "QuickOeQty", "AlphaSym"});
  for (const SSheetKey& k :
       SectionKeys("VUR-General", {"QtyInc", "PriceInc", "PriceIncLR", "PriceIncShift",
                                   "PriceIncLRShift", "OptQtyInc", "OptPriceInc", "OptPriceIncLR",
                                   "OptPriceIncShift", "OptPriceIncLRShift"})) {
    all.push_back(k);
  }
  return all;
}();
const std::vector<SSheetKey> kNotifKeys = {
    {"General", "MailSound"},   {"General", "MailPopup"},       {"General", "MailBeep"},
    {"General", "MsgWavFile"},  {"General", "TradeSound"},      {"General", "TradePopup"},
    {"General", "TradeBeep"},   {"General", "TradeWavFile"},    {"General", "RejectSound"},
    {"VUR-Misc", "RejectBox"},  {"General", "RejectBeep"},      {"General", "RejectWavFile"},
    {"VUR-Misc", "AlertBox"},   {"VUR-Misc", "PriceChangeBox"}, {"VUR-Misc", "AcctStatusBox"},
    {"General", "DeskSound"},   {"General", "DeskBox"},         {"General", "DeskBeep"},
    {"General", "DeskWavFile"},
};
const std::vector<SSheetKey> kGeneralKeys = {
    {"General", "UnrealPrice"},        {"General", "UnrealOpt"},    {"General", "SymAutoComplete"},
    {"General", "UseClosePrice"},      {"General", "SymOnLeft"},    {"General", "BringToFront"},
    {"General", "ClickDrag"},          {"General", "OeWnd"},        {"General", "RowHilite"},
    {"General", "ExitConfirm"},        {"General", "AvgPricePrec"}, {"General", "UnrealNoQuote"},
    {"PositionSummary-0", "RealTime"}, {"General", "OppDailyPnl"},  {"General", "SaveExitLayout"},
    {"General", "CountryCode"},        {"General", "Delimiter"},
};
const std::vector<SSheetKey> kQuotesKeys = [] {
  std::vector<SSheetKey> all = SectionKeys(
      "General", {"Precision", "ShowLastTick", "SizeHundreds", "VolThousands", "VolThreshold",
                  "Parentheses", "MinPrecision", "PrePostTrades", "ServerIntRates", "GreekModel",
                  "BinomSteps", "ESignalQuotes", "AxCombineQuotes"});
  all.push_back({"VUR-LevelTwo", "FullBrazil"});
  all.push_back({"General", "ESignalUsername"});
  all.push_back({"General", "ESignalPassword"});
  return all;
}();

// ".\$OrvValues.ini" keeps the layout to start with per instance when several run.
CString StartingLayoutSection(const CGlobal& g) {
  return g.CmdLine.Multi && !g.Settings.InstanceSection.IsEmpty() ? g.Settings.InstanceSection
                                                                  : CString("General");
}

void WarnOfFile(CWnd* parent, const CString& text) {
  XMessageBox(parent ? parent->GetSafeHwnd() : nullptr, text,
              LoadResText(kOeSettingsSheetCaptionFile), MB_OK | MB_ICONWARNING, nullptr);
}

}  // namespace

COeSettingsSheet::COeSettingsSheet(CGlobal& global, CWnd* parent,
                                   const std::vector<CPropertyPage*>& ownerPages)
    : CTreePropSheet(FormatResText(kTextSettings, LoadResText(kTextAppTitle).GetString()), parent),
      m_generalPage(global.IsRestrictedStation(), global.CmdLine.Multi, global.CmdLine.ListOE),
      m_orderDefaultsPage(global.GetStationType() == 'L',
                          (global.StationCfg.Features & kSyntheticStopsRight) != 0,
                          (global.StationCfg.Features & kTrailingStopsRight) != 0),
      m_ladderPage(global.IsLadderDisplay()),
      m_quotesPage(global, global.IsRestrictedStation()),
      m_priceTypesPage(global.StationCfg.RegionFlags, global.StationCfg.Features),
      m_optionsPage(global.GetStationType() == 'L',
                    (global.StationCfg.Features & kSyntheticStopsRight) != 0,
                    global.IsRestrictedStation()),
      m_basketPage(global.GetStationType(),
                   (global.StationCfg.RegionFlags & kMatchPricesRegion) != 0,
                   (global.StationCfg.Features & kSyntheticStopsRight) != 0) {
  SetEmptyPageText(LoadResText(kTextChooseSubcategory));
  BuildPages(ownerPages);
  std::vector<const SSheetPage*> shown;
  for (const SSheetPage& p : m_pages) {
    if (p.page && (!p.added || p.added(global))) shown.push_back(&p);
  }
  std::stable_sort(shown.begin(), shown.end(), [](const SSheetPage* a, const SSheetPage* b) {
    return a->position < b->position;
  });
  for (const SSheetPage* p : shown) AddPage(p->page);
}

void COeSettingsSheet::BuildPages(const std::vector<CPropertyPage*>& ownerPages) {
  // The caller's pages lead the sheet; the caller applies them.
  int position = 0;
  for (CPropertyPage* page : ownerPages) m_pages.push_back({.page = page, .position = ++position});

  m_pages.push_back({
      .page = &m_orderDefaultsPage,
      .position = 6,
      .copyIn =
          [this](CGlobal& g) { m_orderDefaultsPage.Load(g.Settings.VurGeneral, g.Settings.Misc); },
      .takeBack =
          [this](CGlobal& g) { m_orderDefaultsPage.Take(g.Settings.VurGeneral, g.Settings.Misc); },
      .keys = kOrderDefaultKeys,
  });
  m_pages.push_back({
      .page = &m_hotkeysPage,
      .position = 7,
      .copyIn =
          [this](CGlobal& g) {
            CHotkeysPage& page = m_hotkeysPage;
            page.Enable = g.Settings.HotKeys.Enable;
            page.LevelOne = g.Settings.HotKeys.LevelOne;
            page.CxlSeqLifo = g.Settings.LevelTwo.CxlSeqLifo;
            page.ModeValue = g.HotKeys.Mode;
            page.OverrideIndex = g.HotKeys.GetToggleModifierIndex();
          },
      .takeBack =
          [this](CGlobal& g) {
            g.Settings.HotKeys.Enable = m_hotkeysPage.Enable;
            g.Settings.HotKeys.LevelOne = m_hotkeysPage.LevelOne;
            g.Settings.LevelTwo.CxlSeqLifo = m_hotkeysPage.CxlSeqLifo;
          },
      .keys = kHotKeyKeys,
      .moreValues =
          [this](CGlobal& g, CSettingsWrites& writes) {
            const CSettingsWrites::CSection section =
                writes.Section(g.GetLayoutFileName(), "VUR-HotKeys");
            section.SetInt("Mode", m_hotkeysPage.ModeValue);
            section.SetInt("Override", m_hotkeysPage.OverrideIndex);
          },
      .after =
          [this](CGlobal& g, CWnd* parent) {
            g.HotKeys.Mode = m_hotkeysPage.ModeValue;
            g.HotKeys.SetToggleModifierIndex(m_hotkeysPage.OverrideIndex);
            CString error;
            if (m_hotkeysPage.Initialised && !g.HotKeys.CommitFile(&error)) {
              WarnOfFile(parent, FormatResText(kTextCommitFailed, error.GetString()));
            }
          },
  });
  m_pages.push_back({
      .page = &m_levelOnePage,
      .position = 11,
      .copyIn =
          [this](CGlobal& g) {
            m_levelOnePage.levelOne = g.Settings.LevelOne;
            m_levelOnePage.tabOrder = g.Settings.LevelOneTabOrder;
          },
      .takeBack =
          [this](CGlobal& g) {
            g.Settings.LevelOne = m_levelOnePage.levelOne;
            g.Settings.LevelOneTabOrder = m_levelOnePage.tabOrder;
          },
      .keys = kLevelOneKeys,
      .moreValues =
          [](CGlobal& g, CSettingsWrites& writes) {
            writes.Section(g.GetLayoutFileName(), "VUR-LevelOne")
                .SetText("TabOrder", CAppSettings::FormatTabOrder(g.Settings.LevelOneTabOrder));
          },
  });
  m_pages.push_back({
      .page = &m_levelTwoPage,
      .position = 12,
      .copyIn =
          [this](CGlobal& g) {
            CLevelTwoPg& page = m_levelTwoPage;
            page.levelTwo = g.Settings.LevelTwo;
            page.tabOrder = g.Settings.LevelTwoTabOrder;
            page.routes.clear();
            for (const auto& [key, dest] : g.Settings.LevelTwoRoutes) {
              if (!key.IsEmpty() && !dest.IsEmpty()) page.routes[key] = dest;
            }
            page.offeredDests = OfferedDestinations(g.GetDestInfoList(), 'E');
          },
      .takeBack =
          [this](CGlobal& g) {
            m_levelTwoPage.TakeInto(g.Settings.LevelTwo);
            g.Settings.LevelTwoTabOrder = m_levelTwoPage.tabOrder;
          },
      .keys = kLevelTwoKeys,
      .moreValues =
          [](CGlobal& g, CSettingsWrites& writes) {
            writes.Section(g.GetLayoutFileName(), "VUR-LevelTwo")
                .SetText("TabOrder", CAppSettings::FormatTabOrder(g.Settings.LevelTwoTabOrder));
          },
      // The routes replace the store's map with the section, so a removed one is gone at once.
      .after =
          [this](CGlobal& g, CWnd* parent) {
            if (!g.Settings.SaveRoutes(false, m_levelTwoPage.routes)) {
              WarnOfFile(parent, LoadResText(kTextListsNotSaved));
            }
          },
  });
  m_pages.push_back({
      .page = &m_ladderPage,
      .position = 13,
      .added = [](const CGlobal& g) { return g.IsDomeAllowed(); },
      .copyIn = [this](CGlobal& g) { m_ladderPage.Load(g.Settings.Foe); },
      .takeBack = [this](CGlobal& g) { g.Settings.Foe = m_ladderPage.ladder; },
      .keys = kLadderKeys,
      .written = [](const CGlobal& g) { return g.IsDomeAllowed(); },
  });
  m_pages.push_back({
      .page = &m_optionsPage,
      .position = 14,
      .added = [](const CGlobal& g) { return g.IsOptionsOeAllowed(); },
      .copyIn =
          [this](CGlobal& g) {
            m_optionsPage.ooe = g.Settings.Ooe;
            m_optionsPage.routes.clear();
            for (const auto& [key, dest] : g.Settings.OptionRoutes) {
              if (!key.IsEmpty() && !dest.IsEmpty()) m_optionsPage.routes[key] = dest;
            }
            m_optionsPage.offeredDests = OfferedDestinations(g.GetDestInfoList(), 'O');
          },
      .takeBack = [this](CGlobal& g) { g.Settings.Ooe = m_optionsPage.ooe; },
      .keys = kOptionsKeys,
      .written = [](const CGlobal& g) { return g.IsOptionsOeAllowed(); },
      // The store keeps the route type; the file has none while clicks choose no destination.
      .moreValues =
          [](CGlobal& g, CSettingsWrites& writes) {
            writes.Section(g.GetLayoutFileName(), "VUR-Ooe")
                .SetInt("RouteType", g.Settings.Ooe.ClickUseDest ? g.Settings.Ooe.RouteType : -1);
          },
      .after =
          [this](CGlobal& g, CWnd* parent) {
            if (!g.IsOptionsOeAllowed()) return;
            if (!g.Settings.SaveRoutes(true, m_optionsPage.routes)) {
              WarnOfFile(parent, LoadResText(kTextListsNotSaved));
            }
          },
  });
  m_pages.push_back({
      .page = &m_basketPage,
      .position = 15,
      .added = [](const CGlobal& g) { return !g.IsRestrictedStation(); },
      .copyIn =
          [this](CGlobal& g) {
            m_basketPage.basket = g.Settings.Basket;
            m_basketPage.accounts.clear();
            for (const auto& [name, acct] : g.Cache.GetAccounts()) {
              m_basketPage.accounts.push_back(name);
            }
            m_basketPage.dests = CBasketPg::BasketDests(g.GetDestInfoList());
          },
      .takeBack = [this](CGlobal& g) { g.Settings.Basket = m_basketPage.basket; },
      .keys = kBasketKeys,
  });
  m_pages.push_back({
      .page = &m_quickOePage,
      .position = 16,
      .copyIn =
          [this](CGlobal& g) {
            m_quickOePage.quickOe = g.Settings.QuickOE;
            m_quickOePage.OfferedDests = OfferedDestinations(g.GetDestInfoList(), 'E');
            m_quickOePage.Bindings.clear();
            for (const CString& dest : g.Settings.QuickOeDests) {
              for (const auto& [letter, bound] : g.Settings.QuickOeDestMap) {
                if (bound != dest) continue;
                m_quickOePage.Bindings.emplace_back(letter, dest);
                break;
              }
            }
          },
      .takeBack = [this](CGlobal& g) { g.Settings.QuickOE = m_quickOePage.quickOe; },
      .keys = kQuickOeKeys,
      // The keys go back only from a page that showed them.
      .moreValues =
          [this](CGlobal& g, CSettingsWrites& writes) {
            if (m_quickOePage.Initialised) {
              writes.Section(g.GetLayoutFileName(), "VUR-QuickOE")
                  .SetText("DestMap", m_quickOePage.DestMap);
            }
          },
      .after =
          [this](CGlobal& g, CWnd*) {
            if (m_quickOePage.Initialised) g.Settings.LoadQuickOeDestMap();
          },
  });
  m_pages.push_back({
      .page = &m_priceTypesPage,
      .position = 10,
      .copyIn =
          [this](CGlobal& g) {
            m_priceTypesPage.Prices = g.Settings.PriceList;
            m_priceTypesPage.Types = g.Settings.TypeList;
            m_priceTypesPage.Tifs = g.Settings.TifList;
          },
      .takeBack =
          [this](CGlobal& g) {
            g.Settings.PriceList = m_priceTypesPage.Prices;
            g.Settings.TypeList = m_priceTypesPage.Types;
            g.Settings.TifList = m_priceTypesPage.Tifs;
          },
      .after = [](CGlobal& g, CWnd*) { g.Settings.SavePriceTypes(); },
  });
  // The quick keys are copied in and written back whether or not their page is shown.
  m_pages.push_back({
      .page = &m_quickKeysPage,
      .position = 17,
      .added = [](const CGlobal& g) { return g.CmdLine.ListOE; },
      .copyIn = [this](CGlobal& g) { m_quickKeysPage.Load(g.Settings.QuickKeys); },
      .takeBack = [this](CGlobal& g) { m_quickKeysPage.TakeInto(g.Settings.QuickKeys); },
      .keys = kQuickKeysKeys,
  });
  m_pages.push_back({
      .page = &m_messagesPage,
      .position = 19,
      .copyIn = [this](CGlobal& g) { m_messagesPage.misc = g.Settings.Misc; },
      .takeBack = [this](CGlobal& g) { m_messagesPage.TakeInto(g.Settings.Misc); },
      .keys =
          [] {
            std::vector<SSheetKey> keys;
            for (const char* key : CMessagesPage::Keys()) keys.push_back({"VUR-Misc", key});
            return keys;
          }(),
  });
  m_pages.push_back({
      .page = &m_miscPage,
      .position = 20,
      .copyIn = [this](CGlobal& g) { m_miscPage.Load(g.Settings); },
      .takeBack = [this](CGlobal& g) { m_miscPage.Take(g.Settings); },
      .keys = kMiscKeys,
      .after =
          [](CGlobal& g, CWnd* parent) {
            if (!CMiscVurPage::SaveLists(g.Settings)) {
              WarnOfFile(parent, LoadResText(kTextListsNotSaved));
            }
          },
  });
  m_pages.push_back({
      .page = &m_keyboardPage,
      .position = 18,
      .copyIn =
          [this](CGlobal& g) {
            m_keyboardPage.misc = g.Settings.Misc;
            m_keyboardPage.general = g.Settings.VurGeneral;
          },
      .takeBack =
          [this](CGlobal& g) { m_keyboardPage.TakeInto(g.Settings.Misc, g.Settings.VurGeneral); },
      .keys = kKeyboardKeys,
  });
  m_pages.push_back({
      .page = &m_listExchPage,
      .position = 8,
      .copyIn =
          [this](CGlobal& g) {
            m_listExchPage.entries.clear();
            for (const auto& [key, entry] : g.GetListExchMap()) {
              if (entry) m_listExchPage.entries[key] = *entry;
            }
            m_listExchPage.offered.clear();
            for (const auto& record : g.GetDestInfoList()) {
              const char instrument = record ? record->Instrument : 0;
              if (instrument && !m_listExchPage.offered.count(instrument)) {
                m_listExchPage.offered[instrument] =
                    OfferedDestinations(g.GetDestInfoList(), instrument);
              }
            }
          },
      // Saved with the destinations' file below.
      .takeBack =
          [this](CGlobal& g) {
            CListExchMap& map = g.GetListExchMap();
            map.clear();
            for (const auto& [key, entry] : m_listExchPage.entries) {
              map[key] = std::make_unique<CListExchInfo>(entry);
            }
          },
  });
  // The destination records and the listing exchanges' destinations go back to their files.
  m_pages.push_back({.page = &m_destPage,
                     .position = 9,
                     .copyIn =
                         [this](CGlobal& g) {
                           m_destPage.records.clear();
                           for (const auto& record : g.GetDestInfoList())
                             m_destPage.records.push_back(*record);
                           m_destPage.hideDests = g.Settings.Dests.HideDests ? 1 : 0;
                           m_destPage.stationType = g.GetStationType();
                           m_destPage.accounts.clear();
                           for (const auto& [name, acct] : g.Cache.GetAccounts()) {
                             m_destPage.accounts[acct->Instrument].push_back(name);
                           }
                         },
                     .takeBack =
                         [this](CGlobal& g) {
                           // The records go back in the page's row order, which the file keeps.
                           CDestInfoList& list = g.GetDestInfoList();
                           list.clear();
                           for (const CPropDestItemEx& record : m_destPage.records) {
                             list.push_back(std::make_unique<CPropDestItemEx>(record));
                           }
                           g.Settings.Dests.HideDests = m_destPage.hideDests != 0;
                         },
                     .keys = {{"VUR-Dests", "HideDests"}},
                     .after =
                         [](CGlobal& g, CWnd* parent) {
                           if (!g.Settings.SaveDestInfo() || !g.Settings.SaveListExchInfo()) {
                             WarnOfFile(parent, LoadResText(kTextListsNotSaved));
                           }
                         }});
  m_pages.push_back({
      .page = &m_notifPage,
      .position = 5,
      .copyIn =
          [this](CGlobal& g) {
            const GeneralKeys& general = g.Settings.General;
            const MiscKeys& misc = g.Settings.Misc;
            CGsNotifPg& page = m_notifPage;
            page.MailSound = general.MailSound;
            page.MailPopup = general.MailPopup;
            page.MailBeep = general.MailBeep;
            page.MailFile = general.MsgWavFile;
            page.TradeSound = general.TradeSound;
            page.TradePopup = general.TradePopup;
            page.TradeBeep = general.TradeBeep;
            page.TradeFile = general.TradeWavFile;
            page.RejectSound = general.RejectSound;
            page.RejectBox = misc.RejectBox;
            page.RejectBeep = general.RejectBeep;
            page.RejectFile = general.RejectWavFile;
            page.AlertBox = misc.AlertBox;
            page.PriceChangeBox = misc.PriceChangeBox;
            page.AcctStatusBox = misc.AcctStatusBox;
            page.DeskSound = general.DeskSound;
            page.DeskBox = general.DeskBox;
            page.DeskBeep = general.DeskBeep;
            page.DeskFile = general.DeskWavFile;
            page.AlertBoxByDefault = g.IsRestrictedStation();
          },
      .takeBack =
          [this](CGlobal& g) {
            GeneralKeys& general = g.Settings.General;
            MiscKeys& misc = g.Settings.Misc;
            const CGsNotifPg& page = m_notifPage;
            general.MailSound = page.MailSound;
            general.MailPopup = page.MailPopup;
            general.MailBeep = page.MailBeep;
            general.MsgWavFile = page.MailFile;
            general.TradeSound = page.TradeSound;
            general.TradePopup = page.TradePopup;
            general.TradeBeep = page.TradeBeep;
            general.TradeWavFile = page.TradeFile;
            general.RejectSound = page.RejectSound;
            misc.RejectBox = page.RejectBox;
            general.RejectBeep = page.RejectBeep;
            general.RejectWavFile = page.RejectFile;
            misc.AlertBox = page.AlertBox;
            misc.PriceChangeBox = page.PriceChangeBox;
            misc.AcctStatusBox = page.AcctStatusBox;
            general.DeskSound = page.DeskSound;
            general.DeskBox = page.DeskBox;
            general.DeskBeep = page.DeskBeep;
            general.DeskWavFile = page.DeskFile;
          },
      .keys = kNotifKeys,
  });
  m_pages.push_back({
      .page = &m_quotesPage,
      .position = 4,
      .copyIn =
          [this](CGlobal& g) {
            CGsQuotesPg& page = m_quotesPage;
            const GeneralKeys& general = g.Settings.General;
            page.Precision = CGsQuotesPg::PrecisionText(general.Precision);
            page.VolThreshold = CGsQuotesPg::ThresholdText(general.VolThreshold);
            page.GreekModel = m_greekModelBefore = general.GreekModel;
            page.BinomSteps = m_binomStepsBefore = general.BinomSteps;
            page.MinPrecision = general.MinPrecision;
            page.ShowLastTick = general.ShowLastTick;
            page.SizeHundreds = general.SizeHundreds;
            page.VolThousands = general.VolThousands;
            page.Parentheses = general.Parentheses;
            page.PrePostTrades = general.PrePostTrades;
            page.ServerIntRates = general.ServerIntRates;
            page.FeedQuotes = general.ESignalQuotes;
            page.CombineQuotes = general.AxCombineQuotes;
            page.FullBrazil = g.Settings.LevelTwo.FullBrazil;
            page.FeedUser = general.ESignalUsername;
            page.FeedPassword = general.ESignalPassword;
            page.Rates = g.GetInterestRates();
          },
      .takeBack =
          [this](CGlobal& g) {
            const CGsQuotesPg& page = m_quotesPage;
            GeneralKeys& general = g.Settings.General;
            general.Precision = CGsQuotesPg::PrecisionOf(page.Precision);
            general.VolThreshold = CGsQuotesPg::ThresholdOf(page.VolThreshold);
            general.GreekModel = page.GreekModel;
            general.BinomSteps = page.BinomSteps;
            general.MinPrecision = page.MinPrecision;
            general.ShowLastTick = page.ShowLastTick;
            general.SizeHundreds = page.SizeHundreds;
            general.VolThousands = page.VolThousands;
            general.Parentheses = page.Parentheses;
            general.PrePostTrades = page.PrePostTrades;
            general.ServerIntRates = page.ServerIntRates;
            general.ESignalQuotes = page.FeedQuotes;
            general.AxCombineQuotes = page.CombineQuotes;
            g.Settings.LevelTwo.FullBrazil = page.FullBrazil;
            general.ESignalUsername = page.FeedUser;
            general.ESignalPassword = page.FeedPassword;
          },
      .keys = kQuotesKeys,
      .after =
          [this](CGlobal& g, CWnd* parent) {
            // The user's own rates price the options unless the server's are chosen.
            g.GetInterestRates() = m_quotesPage.Rates;
            std::map<CString, double>& model = g.Cache.GetModelRates();
            model.clear();
            if (!g.Settings.General.ServerIntRates) model = m_quotesPage.Rates;
            g.Cache.ApplyInterestRates();
            if (!g.Settings.SaveInterestRates()) {
              WarnOfFile(parent, LoadResText(kTextListsNotSaved));
            }
            if (m_quotesPage.GreekModel != m_greekModelBefore ||
                m_quotesPage.BinomSteps != m_binomStepsBefore) {
              g.Cache.RecalcOptionQuotes(CString());
            }
          },
  });
  AddGeneralPage();
  // Every key is written by now: the translations of the hot keys are built again.
  m_pages.push_back({.after = [](CGlobal& g, CWnd*) {
    if (CMainFrame* main = g.GetMainWindow()) main->LoadHotKeyAccelerators();
  }});
}

void COeSettingsSheet::AddGeneralPage() {
  m_pages.push_back({
      .page = &m_generalPage,
      .position = 3,
      .copyIn =
          [this](CGlobal& g) {
            const GeneralKeys& general = g.Settings.General;
            CGsGeneralPg& page = m_generalPage;
            m_generalBefore = {general.UnrealPrice, general.UnrealOpt,
                               general.OppDailyPnl, g.Settings.Misc.PosDeltaTol,
                               g.Settings.Language, general.CountryCode};
            page.UnrealPrice = general.UnrealPrice;
            page.UnrealOpt = general.UnrealOpt;
            page.OppDailyPnl = general.OppDailyPnl;
            page.ClickDrag = general.ClickDrag;
            page.OeWnd = general.OeWnd;
            page.RowHilite = general.RowHilite;
            page.UseClosePrice = general.UseClosePrice;
            page.UnrealNoQuote = general.UnrealNoQuote;
            page.RealTime = g.Settings.PositionSummary.RealTime;
            page.SymAutoComplete = general.SymAutoComplete;
            page.SymOnLeft = general.SymOnLeft;
            page.BringToFront = general.BringToFront;
            page.ExitConfirm = general.ExitConfirm;
            page.SaveExitLayout = general.SaveExitLayout;
            page.AvgPricePrec.Format("%d", general.AvgPricePrec);
            page.Language = g.Settings.Language;
            page.CountryCode = general.CountryCode;
            page.Delimiter = general.Delimiter;
            page.StartingLayout =
                CSettingsSection(CAppSettings::kValuesFile, StartingLayoutSection(g))
                    .Words("StartingLayout", "", kMaxStartingLayoutChars);
            page.ActiveColour = g.Settings.ActiveColor;
            page.InactiveColour = g.Settings.InactiveColor;
            const CSettingsSection main(g.GetLayoutFileName(), CGlobal::GetMainSectionName());
            page.ToggleKey = static_cast<WORD>(main.Int("ToggleHKCode", 0));
            page.ToggleModifiers = static_cast<WORD>(main.Int("ToggleHKModifier", 0));
          },
      .takeBack =
          [this](CGlobal& g) {
            GeneralKeys& general = g.Settings.General;
            const CGsGeneralPg& page = m_generalPage;
            general.UnrealPrice = page.UnrealPrice;
            general.UnrealOpt = page.UnrealOpt;
            general.OppDailyPnl = page.OppDailyPnl;
            general.ClickDrag = page.ClickDrag;
            general.OeWnd = page.OeWnd;
            general.RowHilite = page.RowHilite;
            general.UseClosePrice = page.UseClosePrice;
            general.UnrealNoQuote = page.UnrealNoQuote;
            // A restricted station keeps the position summary's real-time mode off.
            g.Settings.PositionSummary.RealTime = page.RealTime && !g.IsRestrictedStation();
            general.SymAutoComplete = page.SymAutoComplete;
            general.SymOnLeft = page.SymOnLeft;
            general.BringToFront = page.BringToFront;
            general.ExitConfirm = page.ExitConfirm;
            general.SaveExitLayout = page.SaveExitLayout;
            general.AvgPricePrec = OrvAtoi(page.AvgPricePrec.Str());
            general.CountryCode = page.CountryCode;
            general.Delimiter = page.Delimiter;
            g.Settings.Language = page.Language;
            if (g.CmdLine.Multi) {
              g.Settings.ActiveColor = page.ActiveColour;
              g.Settings.InactiveColor = page.InactiveColour;
            }
          },
      .keys = kGeneralKeys,
      .moreValues =
          [this](CGlobal& g, CSettingsWrites& writes) {
            const CGsGeneralPg& page = m_generalPage;
            writes.Section(CAppSettings::kGlobalFile, "General").SetInt("Language", page.Language);
            const CSettingsWrites::CSection main =
                writes.Section(g.GetLayoutFileName(), CGlobal::GetMainSectionName());
            main.SetInt("ToggleHKCode", page.ToggleKey);
            main.SetInt("ToggleHKModifier", page.ToggleModifiers);
            if (g.CmdLine.Multi) {
              const CSettingsWrites::CSection instance =
                  writes.Section(CAppSettings::kValuesFile, g.Settings.InstanceSection);
              instance.SetColour("ActiveColor", page.ActiveColour);
              instance.SetColour("InactiveColor", page.InactiveColour);
            }
            writes.Section(CAppSettings::kValuesFile, StartingLayoutSection(g))
                .SetText("StartingLayout", page.StartingLayout);
          },
      .after =
          [this](CGlobal& g, CWnd*) {
            const GeneralKeys& general = g.Settings.General;
            CMainFrame* main = g.GetMainWindow();
            // Both take effect at the next start, when the pack and the region are chosen.
            if (g.Settings.Language != m_generalBefore.language) {
              AppMessageBox(kTextLanguageNextStart, MB_OK);
            }
            if (general.CountryCode != m_generalBefore.countryCode) {
              XMessageBox(main ? main->GetSafeHwnd() : nullptr, LoadResText(kTextCountryNextStart),
                          g.GetAppTitle(), MB_OK | MB_ICONINFORMATION, nullptr);
            }
            if (general.UnrealPrice != m_generalBefore.unrealPrice ||
                general.UnrealOpt != m_generalBefore.unrealOpt ||
                general.OppDailyPnl != m_generalBefore.oppDailyPnl ||
                g.Settings.Misc.PosDeltaTol != m_generalBefore.posDeltaTol) {
              g.Cache.Positions().RecalcAllAccounts();
            }
            if (g.CmdLine.Multi && main) {
              main->ShowInstanceCaption();
              main->ShowSessionTitle();
            }
          },
  });
}

std::optional<SSettingsChange> COeSettingsSheet::Run(
    CGlobal& global, CWnd* parent, const std::vector<CPropertyPage*>& ownerPages) {
  COeSettingsSheet sheet(global, parent, ownerPages);
  for (SSheetPage& p : sheet.m_pages) {
    if (p.copyIn) p.copyIn(global);
  }
  // Only what the hot-key page writes in this run may replace the hot-key file.
  global.HotKeys.ForgetTempFile();
  std::optional<SSettingsChange> change;
  if (global.DoModalSheet(&sheet) == IDOK) {
    if (const std::optional<COrderDefaults> pushed = sheet.AskToPushDefaults(global)) {
      change = sheet.Apply(global, parent);
      change->pushedDefaults = *pushed;
    }
  }
  // The hot-key page's working copy never outlives the run, whatever ended it.
  std::error_code ignored;
  std::filesystem::remove(LocalFilePath(CHotKeyTable::kTempFileName).Str(), ignored);
  return change;
}

std::optional<COrderDefaults> COeSettingsSheet::AskToPushDefaults(CGlobal& global) {
  COrderDefaults changed = m_orderDefaultsPage.ChangedDefaults();
  if (global.IsDomeAllowed() && m_ladderPage.DefQtyChanged()) {
    changed = changed.With(OrderDefault::LadderQty);
  }
  if (!m_orderDefaultsPage.Propagate || changed.IsEmpty()) return COrderDefaults{};
  CString lines = m_orderDefaultsPage.DescribeChanges(changed);
  if (changed.Has(OrderDefault::LadderQty)) {
    lines += FormatResText(kTextLadderQtyLine, m_ladderPage.ladder.DefQty) + "\n";
  }
  const CString question =
      LoadResText(kTextPushHeader) + "\n\n" + lines + "\n" + LoadResText(kTextPushQuestion);
  CMainFrame* main = global.GetMainWindow();
  switch (XMessageBox(main ? main->GetSafeHwnd() : nullptr, question, LoadResText(kTextPushCaption),
                      MB_YESNOCANCEL | MB_ICONQUESTION, nullptr)) {
    case IDYES:
      return changed;
    case IDNO:
      return COrderDefaults{};
    default:
      return std::nullopt;
  }
}

SSettingsChange COeSettingsSheet::Apply(CGlobal& global, CWnd* parent) {
  for (SSheetPage& p : m_pages) {
    if (p.takeBack) p.takeBack(global);
  }
  CSettingsWrites writes;
  for (SSheetPage& p : m_pages) {
    if (p.written && !p.written(global)) continue;
    for (const SSheetKey& k : p.keys) {
      if (const SettingsKey* key = CAppSettings::FindKey(k.section, k.key)) {
        global.Settings.AddKeyToWrites(writes, *key);
      }
    }
    if (p.moreValues) p.moreValues(global, writes);
  }
  writes.Commit();
  for (SSheetPage& p : m_pages) {
    if (p.after) p.after(global, parent);
  }
  return SSettingsChange{};
}
