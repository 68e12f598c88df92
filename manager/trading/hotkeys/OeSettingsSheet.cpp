/*
 * Builds the order-entry settings sheet from a list of page records and moves values between the
 * live station and the pages. Run copies the station's values into the pages, shows the sheet and,
 * after OK, asks whether changed order defaults should be pushed to open windows' settings. Apply
 * then works in passes: the pages' values go back to the station, the keys are gathered and
 * committed together, and follow-up work such as separate files and recalculations comes last. The
 * records' order in the list is the order of that work, while their position numbers decide where
 * the pages stand in the sheet.
 */
#include "manager/trading/hotkeys/OeSettingsSheet.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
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
// This bit and the next are tested in the configuration's Features and the third in its
// RegionFlags, so they belong to different words and must not be joined in one mask.
constexpr std::uint32_t kSyntheticStopsRight = 0x100;
constexpr std::uint32_t kTrailingStopsRight = 0x10000;
constexpr std::uint32_t kMatchPricesRegion = 0x8;

// Names what this page saves. Apply looks up each pair with CAppSettings::FindKey and writes the
// value from the settings store, not from the page, so a key listed here also needs its field put
// back by the page's takeBack.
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
// CxlSeqLifo is saved in the level 2 section but edited on the hot-key page, so it is listed here
// and not among the level 2 keys.
const std::vector<SSheetKey> kHotKeyKeys = {
    {"VUR-HotKeys", "Enable"}, {"VUR-HotKeys", "LevelOne"}, {"VUR-LevelTwo", "CxlSeqLifo"}};
const std::vector<SSheetKey> kLevelOneKeys = {
    {"VUR-LevelOne", "ClearAction"}, {"VUR-LevelOne", "AfterAction"},
    {"VUR-LevelOne", "AfterFocus"},  {"VUR-LevelOne", "PosChg"},
    {"VUR-LevelOne", "SymAcctChg"},  {"VUR-LevelOne", "OpenTasChart"},
    {"VUR-LevelOne", "AutoLink"},    {"VUR-LevelOne", "ColorCtrls"},
};
// Pairs one section name with several keys and keeps their order. Pages whose keys come from more
// than one section write out the pairs or join two results.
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
// RouteType is left out on purpose of this list: the options record writes it itself, as its value
// in the file depends on ClickUseDest.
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
// These keys come from three sections, since the page gathers switches that other pages'
// structures hold, such as TextTips of level 2.
const std::vector<SSheetKey> kMiscKeys = {
    {"VUR-Misc", "RoundUp"},      {"VUR-General", "SoftLmt"},     {"VUR-Misc", "DisableSimLinking"},
    {"VUR-Misc", "SwipeBox"},     {"VUR-Misc", "AcctInTitle"},    {"VUR-Misc", "SwipeSuppress"},
    {"VUR-Misc", "DefSwipe"},     {"VUR-Misc", "DefSwipeOpt"},    {"VUR-Misc", "DayToExt"},
    {"VUR-Misc", "AhRoundLots"},  {"VUR-Misc", "PosDeltaTol"},    {"VUR-Misc", "TasLinkOptionsSym"},
    {"VUR-Misc", "OcoPartFill"},  {"VUR-Misc", "SubPennyAdjust"}, {"VUR-Misc", "CxlAllByTrader"},
    {"VUR-LevelTwo", "TextTips"},
};
// Built once at start-up by calling the lambda on the spot, which lets the list stay const
// although it is joined from two sections.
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
// The box switches for rejects, alerts, price changes and account status are in VUR-Misc, while
// the sounds, beeps and wave files are in General. The page's copy code follows the same split.
const std::vector<SSheetKey> kNotifKeys = {
    {"General", "MailSound"},   {"General", "MailPopup"},       {"General", "MailBeep"},
    {"General", "MsgWavFile"},  {"General", "TradeSound"},      {"General", "TradePopup"},
    {"General", "TradeBeep"},   {"General", "TradeWavFile"},    {"General", "RejectSound"},
    {"VUR-Misc", "RejectBox"},  {"General", "RejectBeep"},      {"General", "RejectWavFile"},
    {"VUR-Misc", "AlertBox"},   {"VUR-Misc", "PriceChangeBox"}, {"VUR-Misc", "AcctStatusBox"},
    {"General", "DeskSound"},   {"General", "DeskBox"},         {"General", "DeskBeep"},
    {"General", "DeskWavFile"},
};
// RealTime belongs to the first position summary's section, not to General, though it is edited
// with the general switches.
const std::vector<SSheetKey> kGeneralKeys = {
    {"General", "UnrealPrice"},        {"General", "UnrealOpt"},    {"General", "SymAutoComplete"},
    {"General", "UseClosePrice"},      {"General", "SymOnLeft"},    {"General", "BringToFront"},
    {"General", "ClickDrag"},          {"General", "OeWnd"},        {"General", "RowHilite"},
    {"General", "ExitConfirm"},        {"General", "AvgPricePrec"}, {"General", "UnrealNoQuote"},
    {"PositionSummary-0", "RealTime"}, {"General", "OppDailyPnl"},  {"General", "SaveExitLayout"},
    {"General", "CountryCode"},        {"General", "Delimiter"},
};
// FullBrazil is a level 2 key shown among the quote settings, so it is added after the General
// ones with its own section.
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
CString StartingLayoutSection(const SSheetStation& s) {
  // Both conditions are needed: an instance without a section name uses General, as a single
  // station does. The general page reads and writes through this one choice, so the value is found
  // again where it was put.
  return s.cmdLine.Multi && !s.settings.InstanceSection.IsEmpty() ? s.settings.InstanceSection
                                                                  : CString("General");
}

// A null parent is allowed and gives a message box without an owner.
void WarnOfFile(CWnd* parent, const CString& text) {
  XMessageBox(parent ? parent->GetSafeHwnd() : nullptr, text,
              LoadResText(kOeSettingsSheetCaptionFile), MB_OK | MB_ICONWARNING, nullptr);
}

}  // namespace

// The values fill the members by position, so their order must follow the declaration of
// SSheetStation. The members refer to the live objects, which is why the page callbacks can change
// the station through a const SSheetStation.
SSheetStation SSheetStation::Live() {
  return {StationSettings(), StationCmdLine(),  StationConfig(),  StationCache(),
          StationHotKeys(),  StationDestInfo(), StationSession(), StationWindows()};
}

// The rights and station kind are handed to the pages once, here, before any settings are copied
// in. The records can be built in the body because the pages they point to are members and exist
// by then.
COeSettingsSheet::COeSettingsSheet(const SSheetStation& station, CWnd* parent,
                                   const std::vector<CPropertyPage*>& ownerPages)
    : CTreePropSheet(FormatResText(kTextSettings, LoadResText(kTextAppTitle).GetString()), parent),
      m_generalPage(station.session.IsRestrictedStation(), station.cmdLine.Multi,
                    station.cmdLine.ListOE),
      m_orderDefaultsPage(station.session.GetStationType() == 'L',
                          (station.config.Features & kSyntheticStopsRight) != 0,
                          (station.config.Features & kTrailingStopsRight) != 0),
      m_ladderPage(station.windows.IsLadderDisplay()),
      m_quotesPage(station.session.IsRestrictedStation()),
      m_priceTypesPage(station.config.RegionFlags, station.config.Features),
      m_optionsPage(station.session.GetStationType() == 'L',
                    (station.config.Features & kSyntheticStopsRight) != 0,
                    station.session.IsRestrictedStation()),
      m_basketPage(station.session.GetStationType(),
                   (station.config.RegionFlags & kMatchPricesRegion) != 0,
                   (station.config.Features & kSyntheticStopsRight) != 0) {
  SetEmptyPageText(LoadResText(kTextChooseSubcategory));
  BuildPages(ownerPages);
  // Holds pointers into m_pages, so no record may be added to that list while they are in use.
  std::vector<const SSheetPage*> shown;
  for (const SSheetPage& p : m_pages) {
    // A record without a page does follow-up work only and gets no place in the sheet. A page
    // without an added test is shown; one whose test fails stays in m_pages and still takes part
    // in copying and applying.
    if (p.page && (!p.added || p.added(station))) shown.push_back(&p);
  }
  // The sort is stable so that pages of equal position keep the order they were built in. Two
  // owner pages get 1 and 2 and stand before the general page at 3; a third would share 3 with it
  // and still come first, as owner pages are added first.
  std::stable_sort(shown.begin(), shown.end(), [](const SSheetPage* a, const SSheetPage* b) {
    return a->position < b->position;
  });
  for (const SSheetPage* p : shown) AddPage(p->page);
}

// Adds the records in the order Run and Apply work through them. The records point to member pages
// and their callbacks capture this, so the sheet must not be moved or copied once they are built.
void COeSettingsSheet::BuildPages(const std::vector<CPropertyPage*>& ownerPages) {
  // The caller's pages lead the sheet; the caller applies them.
  int position = 0;
  // These records carry no callbacks and no keys, so Run and Apply pass over them without touching
  // the pages' values.
  for (CPropertyPage* page : ownerPages) m_pages.push_back({.page = page, .position = ++position});

  // The page works on parts of two structures, VurGeneral and Misc, which the keyboard page and
  // others edit too.
  m_pages.push_back({
      .page = &m_orderDefaultsPage,
      .position = 6,
      .copyIn =
          [this](const SSheetStation& s) {
            m_orderDefaultsPage.Load(s.settings.VurGeneral, s.settings.Misc);
          },
      .takeBack =
          [this](const SSheetStation& s) {
            m_orderDefaultsPage.Take(s.settings.VurGeneral, s.settings.Misc);
          },
      .keys = kOrderDefaultKeys,
  });
  // The two switches and CxlSeqLifo live in the settings store and travel by key. The mode and the
  // override modifier live in the hot-key table, so they are written by moreValues and given to
  // the table in the last pass.
  m_pages.push_back({
      .page = &m_hotkeysPage,
      .position = 7,
      .copyIn =
          [this](const SSheetStation& s) {
            CHotkeysPage& page = m_hotkeysPage;
            page.Enable = s.settings.HotKeys.Enable;
            page.LevelOne = s.settings.HotKeys.LevelOne;
            page.CxlSeqLifo = s.settings.LevelTwo.CxlSeqLifo;
            page.ModeValue = s.hotKeys.Mode;
            page.OverrideIndex = s.hotKeys.GetToggleModifierIndex();
          },
      .takeBack =
          [this](const SSheetStation& s) {
            s.settings.HotKeys.Enable = m_hotkeysPage.Enable;
            s.settings.HotKeys.LevelOne = m_hotkeysPage.LevelOne;
            s.settings.LevelTwo.CxlSeqLifo = m_hotkeysPage.CxlSeqLifo;
          },
      .keys = kHotKeyKeys,
      .moreValues =
          [this](const SSheetStation& s, CSettingsWrites& writes) {
            const CSettingsWrites::CSection section =
                writes.Section(s.windows.GetLayoutFileName(), "VUR-HotKeys");
            // Taken from the page and not from the table, because the table gets the new mode and
            // modifier only after the commit.
            section.SetInt("Mode", m_hotkeysPage.ModeValue);
            section.SetInt("Override", m_hotkeysPage.OverrideIndex);
          },
      .after =
          [this](const SSheetStation& s, CWnd* parent) {
            s.hotKeys.Mode = m_hotkeysPage.ModeValue;
            s.hotKeys.SetToggleModifierIndex(m_hotkeysPage.OverrideIndex);
            CString error;
            // The table has its new mode and modifier by now, whether or not the file can be
            // replaced. The commit is tried only for a page marked as initialised, and a failure
            // is reported with the table's own error text.
            if (m_hotkeysPage.Initialised && !s.hotKeys.CommitFile(&error)) {
              WarnOfFile(parent, FormatResText(kTextCommitFailed, error.GetString()));
            }
          },
  });
  // The tab order is kept beside the LevelOne structure and not in it, so it is copied separately
  // and written as one formatted text instead of through the key list.
  m_pages.push_back({
      .page = &m_levelOnePage,
      .position = 11,
      .copyIn =
          [this](const SSheetStation& s) {
            m_levelOnePage.levelOne = s.settings.LevelOne;
            m_levelOnePage.tabOrder = s.settings.LevelOneTabOrder;
          },
      .takeBack =
          [this](const SSheetStation& s) {
            s.settings.LevelOne = m_levelOnePage.levelOne;
            s.settings.LevelOneTabOrder = m_levelOnePage.tabOrder;
          },
      .keys = kLevelOneKeys,
      .moreValues =
          [](const SSheetStation& s, CSettingsWrites& writes) {
            // Reads the store and not the page, which is right here because the first pass of
            // Apply has already put the page's tab order back.
            writes.Section(s.windows.GetLayoutFileName(), "VUR-LevelOne")
                .SetText("TabOrder", CAppSettings::FormatTabOrder(s.settings.LevelOneTabOrder));
          },
  });
  m_pages.push_back({
      .page = &m_levelTwoPage,
      .position = 12,
      .copyIn =
          [this](const SSheetStation& s) {
            CLevelTwoPg& page = m_levelTwoPage;
            page.levelTwo = s.settings.LevelTwo;
            page.tabOrder = s.settings.LevelTwoTabOrder;
            page.routes.clear();
            for (const auto& [key, dest] : s.settings.LevelTwoRoutes) {
              // Entries without a key or a destination are left out of the page's copy, and so are
              // not among the routes handed to SaveRoutes afterwards.
              if (!key.IsEmpty() && !dest.IsEmpty()) page.routes[key] = dest;
            }
            // The choices are limited to equity destinations; the options page asks for 'O' in the
            // same way.
            page.offeredDests = OfferedDestinations(s.destInfo, 'E');
          },
      .takeBack =
          [this](const SSheetStation& s) {
            // Assigning the whole structure back would undo the hot-key page's work: that record
            // comes earlier and has just stored its CxlSeqLifo, while this page's copy dates from
            // before the sheet opened.
            m_levelTwoPage.TakeInto(s.settings.LevelTwo);
            s.settings.LevelTwoTabOrder = m_levelTwoPage.tabOrder;
          },
      .keys = kLevelTwoKeys,
      .moreValues =
          [](const SSheetStation& s, CSettingsWrites& writes) {
            writes.Section(s.windows.GetLayoutFileName(), "VUR-LevelTwo")
                .SetText("TabOrder", CAppSettings::FormatTabOrder(s.settings.LevelTwoTabOrder));
          },
      // The routes replace the store's map with the section, so a removed one is gone at once.
      .after =
          [this](const SSheetStation& s, CWnd* parent) {
            // False stands for the level 2 routes and true, in the options record, for the option
            // routes. A failed save is reported, and the rest of the last pass goes on.
            if (!s.settings.SaveRoutes(false, m_levelTwoPage.routes)) {
              WarnOfFile(parent, LoadResText(kTextListsNotSaved));
            }
          },
  });
  // The right is tested twice because the two tests do different jobs: added keeps the page out of
  // the sheet, and written keeps its keys out of the file. Copying in and taking back run in
  // either case, so a hidden page returns the values it was given.
  m_pages.push_back({
      .page = &m_ladderPage,
      .position = 13,
      .added = [](const SSheetStation& s) { return s.session.IsDomeAllowed(); },
      .copyIn = [this](const SSheetStation& s) { m_ladderPage.Load(s.settings.Foe); },
      .takeBack = [this](const SSheetStation& s) { s.settings.Foe = m_ladderPage.ladder; },
      .keys = kLadderKeys,
      .written = [](const SSheetStation& s) { return s.session.IsDomeAllowed(); },
  });
  m_pages.push_back({
      .page = &m_optionsPage,
      .position = 14,
      .added = [](const SSheetStation& s) { return s.session.IsOptionsOeAllowed(); },
      .copyIn =
          [this](const SSheetStation& s) {
            m_optionsPage.ooe = s.settings.Ooe;
            m_optionsPage.routes.clear();
            // Copies the usable routes only, as the level 2 page does, and leaves the store's own
            // map alone until the sheet is applied.
            for (const auto& [key, dest] : s.settings.OptionRoutes) {
              if (!key.IsEmpty() && !dest.IsEmpty()) m_optionsPage.routes[key] = dest;
            }
            m_optionsPage.offeredDests = OfferedDestinations(s.destInfo, 'O');
          },
      .takeBack = [this](const SSheetStation& s) { s.settings.Ooe = m_optionsPage.ooe; },
      .keys = kOptionsKeys,
      .written = [](const SSheetStation& s) { return s.session.IsOptionsOeAllowed(); },
      // The store keeps the route type; the file has none while clicks choose no destination.
      .moreValues =
          [](const SSheetStation& s, CSettingsWrites& writes) {
            // With ClickUseDest off and RouteType 2 the file gets -1 while the store keeps 2, so
            // switching the click option on again in the same session finds the old route type.
            writes.Section(s.windows.GetLayoutFileName(), "VUR-Ooe")
                .SetInt("RouteType", s.settings.Ooe.ClickUseDest ? s.settings.Ooe.RouteType : -1);
          },
      .after =
          [this](const SSheetStation& s, CWnd* parent) {
            // The last pass runs for records of hidden pages too, and the written test does not
            // guard it, so the right has to be tested here.
            if (!s.session.IsOptionsOeAllowed()) return;
            if (!s.settings.SaveRoutes(true, m_optionsPage.routes)) {
              WarnOfFile(parent, LoadResText(kTextListsNotSaved));
            }
          },
  });
  // There is an added test but no written test, so a restricted station does not see the page but
  // its basket keys are still written, with the values that were copied in.
  m_pages.push_back({
      .page = &m_basketPage,
      .position = 15,
      .added = [](const SSheetStation& s) { return !s.session.IsRestrictedStation(); },
      .copyIn =
          [this](const SSheetStation& s) {
            m_basketPage.basket = s.settings.Basket;
            m_basketPage.accounts.clear();
            // Only the account names are passed on; the page gets no access to the account
            // records.
            for (const auto& [name, acct] : s.cache.GetAccounts()) {
              m_basketPage.accounts.push_back(name);
            }
            m_basketPage.dests = CBasketPg::BasketDests(s.destInfo);
          },
      .takeBack = [this](const SSheetStation& s) { s.settings.Basket = m_basketPage.basket; },
      .keys = kBasketKeys,
  });
  m_pages.push_back({
      .page = &m_quickOePage,
      .position = 16,
      .copyIn =
          [this](const SSheetStation& s) {
            m_quickOePage.quickOe = s.settings.QuickOE;
            m_quickOePage.OfferedDests = OfferedDestinations(s.destInfo, 'E');
            m_quickOePage.Bindings.clear();
            // Goes through the destinations in their stored order and gives each the first letter
            // bound to it; a destination without a letter is not listed. If A and B both lead to
            // the same destination, the page shows the one the map yields first, as the break ends
            // the search there.
            for (const CString& dest : s.settings.QuickOeDests) {
              for (const auto& [letter, bound] : s.settings.QuickOeDestMap) {
                if (bound != dest) continue;
                m_quickOePage.Bindings.emplace_back(letter, dest);
                break;
              }
            }
          },
      .takeBack = [this](const SSheetStation& s) { s.settings.QuickOE = m_quickOePage.quickOe; },
      .keys = kQuickOeKeys,
      // The keys go back only from a page that showed them.
      .moreValues =
          [this](const SSheetStation& s, CSettingsWrites& writes) {
            // DestMap is the page's own text. Writing it from a page that was not initialised
            // would replace the stored bindings with a text the page had not made up from them.
            if (m_quickOePage.Initialised) {
              writes.Section(s.windows.GetLayoutFileName(), "VUR-QuickOE")
                  .SetText("DestMap", m_quickOePage.DestMap);
            }
          },
      .after =
          [this](const SSheetStation& s, CWnd*) {
            // The store's bindings are not set by takeBack. They are loaded again here, after the
            // commit has written DestMap, so the order of the passes matters.
            if (m_quickOePage.Initialised) s.settings.LoadQuickOeDestMap();
          },
  });
  // The three lists have no entries in the key table of this record. They go back whole and are
  // saved by SavePriceTypes after the commit.
  m_pages.push_back({
      .page = &m_priceTypesPage,
      .position = 10,
      .copyIn =
          [this](const SSheetStation& s) {
            m_priceTypesPage.Prices = s.settings.PriceList;
            m_priceTypesPage.Types = s.settings.TypeList;
            m_priceTypesPage.Tifs = s.settings.TifList;
          },
      .takeBack =
          [this](const SSheetStation& s) {
            s.settings.PriceList = m_priceTypesPage.Prices;
            s.settings.TypeList = m_priceTypesPage.Types;
            s.settings.TifList = m_priceTypesPage.Tifs;
          },
      .after = [](const SSheetStation& s, CWnd*) { s.settings.SavePriceTypes(); },
  });
  // The quick keys are copied in and written back whether or not their page is shown.
  m_pages.push_back({
      .page = &m_quickKeysPage,
      .position = 17,
      .added = [](const SSheetStation& s) { return s.cmdLine.ListOE; },
      .copyIn = [this](const SSheetStation& s) { m_quickKeysPage.Load(s.settings.QuickKeys); },
      .takeBack =
          [this](const SSheetStation& s) { m_quickKeysPage.TakeInto(s.settings.QuickKeys); },
      .keys = kQuickKeysKeys,
  });
  // The messages page edits some fields of Misc, so it copies the structure in but puts back
  // through TakeInto, leaving other pages' fields to them.
  m_pages.push_back({
      .page = &m_messagesPage,
      .position = 19,
      .copyIn = [this](const SSheetStation& s) { m_messagesPage.misc = s.settings.Misc; },
      .takeBack = [this](const SSheetStation& s) { m_messagesPage.TakeInto(s.settings.Misc); },
      .keys =
          [] {
            std::vector<SSheetKey> keys;
            // The page itself supplies the key names, so the list of what is saved stays with the
            // code that edits it; all of them are saved in VUR-Misc.
            for (const char* key : CMessagesPage::Keys()) keys.push_back({"VUR-Misc", key});
            return keys;
          }(),
  });
  // Load and Take get the whole settings store because the page's fields are spread over several
  // of its structures. Its lists are not keys and are saved on their own after the commit.
  m_pages.push_back({
      .page = &m_miscPage,
      .position = 20,
      .copyIn = [this](const SSheetStation& s) { m_miscPage.Load(s.settings); },
      .takeBack = [this](const SSheetStation& s) { m_miscPage.Take(s.settings); },
      .keys = kMiscKeys,
      .after =
          [](const SSheetStation& s, CWnd* parent) {
            if (!CMiscVurPage::SaveLists(s.settings)) {
              WarnOfFile(parent, LoadResText(kTextListsNotSaved));
            }
          },
  });
  m_pages.push_back({
      .page = &m_keyboardPage,
      .position = 18,
      .copyIn =
          [this](const SSheetStation& s) {
            // Whole structures are copied in for the page to read, but they are snapshots from
            // before the sheet opened. Only TakeInto may bring them back.
            m_keyboardPage.misc = s.settings.Misc;
            m_keyboardPage.general = s.settings.VurGeneral;
          },
      .takeBack =
          [this](const SSheetStation& s) {
            // By now the order defaults, messages and miscellaneous records have stored their
            // fields in these same structures. Assigning the page's copies would put the old
            // values back over them.
            m_keyboardPage.TakeInto(s.settings.Misc, s.settings.VurGeneral);
          },
      .keys = kKeyboardKeys,
  });
  m_pages.push_back({
      .page = &m_listExchPage,
      .position = 8,
      .copyIn =
          [this](const SSheetStation& s) {
            m_listExchPage.entries.clear();
            for (const auto& [key, entry] : s.session.GetListExchMap()) {
              // The entries are copied by value, so edits on the page do not touch the session's
              // map when the sheet is cancelled. Null entries are passed over.
              if (entry) m_listExchPage.entries[key] = *entry;
            }
            m_listExchPage.offered.clear();
            for (const auto& record : s.destInfo) {
              const char instrument = record ? record->Instrument : 0;
              // The offered list is built once per instrument, at the first record that has it.
              // Records for E, E and O lead to two lists, not three; a null record or an
              // instrument of 0 is skipped.
              if (instrument && !m_listExchPage.offered.count(instrument)) {
                m_listExchPage.offered[instrument] = OfferedDestinations(s.destInfo, instrument);
              }
            }
          },
      // Saved with the destinations' file below.
      .takeBack =
          [this](const SSheetStation& s) {
            CListExchMap& map = s.session.GetListExchMap();
            // Clearing first is what makes entries deleted on the page disappear. New objects take
            // the place of the old ones, so a pointer kept to an earlier entry no longer leads to
            // what the map holds.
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
                         [this](const SSheetStation& s) {
                           // The page works on copies of the records, in list order, so that
                           // Cancel leaves the live destinations as they are.
                           m_destPage.records.clear();
                           for (const auto& record : s.destInfo)
                             m_destPage.records.push_back(*record);
                           m_destPage.hideDests = s.settings.Dests.HideDests ? 1 : 0;
                           m_destPage.stationType = s.session.GetStationType();
                           m_destPage.accounts.clear();
                           for (const auto& [name, acct] : s.cache.GetAccounts()) {
                             // Groups the account names by instrument, so that the page can find
                             // the accounts that suit a destination's kind.
                             m_destPage.accounts[acct->Instrument].push_back(name);
                           }
                         },
                     .takeBack =
                         [this](const SSheetStation& s) {
                           // The records go back in the page's row order, which the file keeps.
                           CDestInfoList& list = s.destInfo;
                           // The live list is emptied and filled with new records, which takes
                           // care of deleted, added and moved rows at once. Pointers to the old
                           // records must not be kept across an Apply.
                           list.clear();
                           for (const CPropDestItemEx& record : m_destPage.records) {
                             list.push_back(std::make_unique<CPropDestItemEx>(record));
                           }
                           s.settings.Dests.HideDests = m_destPage.hideDests != 0;
                         },
                     .keys = {{"VUR-Dests", "HideDests"}},
                     .after =
                         [](const SSheetStation& s, CWnd* parent) {
                           // This also saves the listing-exchange entries, whose own record only
                           // puts them into the session. It works because every takeBack has run
                           // before the first of these follow-up steps.
                           if (!s.settings.SaveDestInfo() || !s.settings.SaveListExchInfo()) {
                             WarnOfFile(parent, LoadResText(kTextListsNotSaved));
                           }
                         }});
  m_pages.push_back({
      .page = &m_notifPage,
      .position = 5,
      .copyIn =
          [this](const SSheetStation& s) {
            // The page keeps one flat set of fields, filled from two structures: most are in
            // General, the box switches for rejects, alerts, price changes and account status in
            // Misc.
            const GeneralKeys& general = s.settings.General;
            const MiscKeys& misc = s.settings.Misc;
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
            // Goes one way only: it tells the page how to behave on a restricted station and has
            // no counterpart in takeBack.
            page.AlertBoxByDefault = s.session.IsRestrictedStation();
          },
      .takeBack =
          [this](const SSheetStation& s) {
            // Fields are put back one by one because General is shared with the quotes and general
            // pages, and Misc with several others. A new field needs a line here, one in copyIn
            // and a pair in kNotifKeys to be saved.
            GeneralKeys& general = s.settings.General;
            MiscKeys& misc = s.settings.Misc;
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
          [this](const SSheetStation& s) {
            CGsQuotesPg& page = m_quotesPage;
            const GeneralKeys& general = s.settings.General;
            // Precision and the volume threshold are edited as text. PrecisionText and
            // ThresholdText make that text, and PrecisionOf and ThresholdOf turn it back in
            // takeBack, so each pair must stay in step.
            page.Precision = CGsQuotesPg::PrecisionText(general.Precision);
            page.VolThreshold = CGsQuotesPg::ThresholdText(general.VolThreshold);
            // The model and the step count are remembered besides being shown, because the store
            // holds the new values by the time the last pass asks whether they changed.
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
            page.FullBrazil = s.settings.LevelTwo.FullBrazil;
            page.FeedUser = general.ESignalUsername;
            page.FeedPassword = general.ESignalPassword;
            // The page edits its own copy of the rates; the session's are replaced only in the
            // last pass.
            page.Rates = s.session.GetInterestRates();
          },
      .takeBack =
          [this](const SSheetStation& s) {
            const CGsQuotesPg& page = m_quotesPage;
            GeneralKeys& general = s.settings.General;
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
            // This record comes after the level 2 one, so the value set here is the one that stays
            // in LevelTwo when the keys are gathered.
            s.settings.LevelTwo.FullBrazil = page.FullBrazil;
            general.ESignalUsername = page.FeedUser;
            general.ESignalPassword = page.FeedPassword;
          },
      .keys = kQuotesKeys,
      .after =
          [this](const SSheetStation& s, CWnd* parent) {
            // The user's own rates price the options unless the server's are chosen.
            s.session.GetInterestRates() = m_quotesPage.Rates;
            // A reference to the cache's own map, so the lines below change the rates the cache
            // works with. The map stays empty when the server's rates are chosen, and takes the
            // user's rates otherwise.
            std::map<CString, double>& model = s.cache.GetModelRates();
            model.clear();
            // Reads the switch from the store, where takeBack has already put the page's choice.
            if (!s.settings.General.ServerIntRates) model = m_quotesPage.Rates;
            s.cache.ApplyInterestRates();
            if (!s.settings.SaveInterestRates()) {
              WarnOfFile(parent, LoadResText(kTextListsNotSaved));
            }
            // Comes after the new rates are in the cache, so the recalculation sees them. It is
            // asked for only when the model or the step count differs from the value remembered in
            // copyIn.
            if (m_quotesPage.GreekModel != m_greekModelBefore ||
                m_quotesPage.BinomSteps != m_binomStepsBefore) {
              s.cache.RecalcOptionQuotes(CString());
            }
          },
  });
  // The general page is added late but has position 3, so it still stands near the top of the
  // sheet. Its place here affects only when its callbacks run.
  AddGeneralPage();
  // Every key is written by now: the translations of the hot keys are built again.
  m_pages.push_back({.after = [](const SSheetStation& s, CWnd*) {
    // The station may have no main window, and then there are no accelerators to rebuild.
    if (CMainFrame* main = s.windows.GetMainWindow()) main->LoadHotKeyAccelerators();
  }});
}

// Kept apart from BuildPages for its length; it must be called before the constructor picks the
// pages to show.
void COeSettingsSheet::AddGeneralPage() {
  m_pages.push_back({
      .page = &m_generalPage,
      .position = 3,
      .copyIn =
          [this](const SSheetStation& s) {
            const GeneralKeys& general = s.settings.General;
            CGsGeneralPg& page = m_generalPage;
            // Remembers the values whose change calls for work after the commit. They fill the
            // structure by position, so the order must match its declaration. PosDeltaTol is
            // edited on the miscellaneous page but belongs here, as it leads to the same
            // recalculation of accounts.
            m_generalBefore = {general.UnrealPrice, general.UnrealOpt,
                               general.OppDailyPnl, s.settings.Misc.PosDeltaTol,
                               s.settings.Language, general.CountryCode};
            page.UnrealPrice = general.UnrealPrice;
            page.UnrealOpt = general.UnrealOpt;
            page.OppDailyPnl = general.OppDailyPnl;
            page.ClickDrag = general.ClickDrag;
            page.OeWnd = general.OeWnd;
            page.RowHilite = general.RowHilite;
            page.UseClosePrice = general.UseClosePrice;
            page.UnrealNoQuote = general.UnrealNoQuote;
            page.RealTime = s.settings.PositionSummary.RealTime;
            page.SymAutoComplete = general.SymAutoComplete;
            page.SymOnLeft = general.SymOnLeft;
            page.BringToFront = general.BringToFront;
            page.ExitConfirm = general.ExitConfirm;
            page.SaveExitLayout = general.SaveExitLayout;
            // Edited as text, and turned back into a number by OrvAtoi in takeBack: 4 becomes "4"
            // and returns as 4.
            page.AvgPricePrec.Format("%d", general.AvgPricePrec);
            page.Language = s.settings.Language;
            page.CountryCode = general.CountryCode;
            page.Delimiter = general.Delimiter;
            // Read straight from the values file, since the settings store has no field for it;
            // moreValues writes it back to the same section.
            page.StartingLayout =
                CSettingsSection(CAppSettings::kValuesFile, StartingLayoutSection(s))
                    .Words("StartingLayout", "", kMaxStartingLayoutChars);
            page.ActiveColour = s.settings.ActiveColor;
            page.InactiveColour = s.settings.InactiveColor;
            // The key that toggles the hot keys is not in the settings store either. Both parts
            // are read from the layout file's main section, with 0 when nothing is stored, and are
            // cut to 16 bits.
            const CSettingsSection main(s.windows.GetLayoutFileName(), CAppSettings::kMainSection);
            page.ToggleKey = static_cast<WORD>(main.Int("ToggleHKCode", 0));
            page.ToggleModifiers = static_cast<WORD>(main.Int("ToggleHKModifier", 0));
          },
      .takeBack =
          [this](const SSheetStation& s) {
            GeneralKeys& general = s.settings.General;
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
            s.settings.PositionSummary.RealTime = page.RealTime && !s.session.IsRestrictedStation();
            general.SymAutoComplete = page.SymAutoComplete;
            general.SymOnLeft = page.SymOnLeft;
            general.BringToFront = page.BringToFront;
            general.ExitConfirm = page.ExitConfirm;
            general.SaveExitLayout = page.SaveExitLayout;
            general.AvgPricePrec = OrvAtoi(page.AvgPricePrec.Str());
            general.CountryCode = page.CountryCode;
            general.Delimiter = page.Delimiter;
            s.settings.Language = page.Language;
            // The caption colours belong to one instance among several. On a station that runs
            // alone, what the page holds is neither taken over here nor written below.
            if (s.cmdLine.Multi) {
              s.settings.ActiveColor = page.ActiveColour;
              s.settings.InactiveColor = page.InactiveColour;
            }
          },
      .keys = kGeneralKeys,
      .moreValues =
          [this](const SSheetStation& s, CSettingsWrites& writes) {
            const CGsGeneralPg& page = m_generalPage;
            // The language goes to the global file, while the general page's listed keys and its
            // toggle key go elsewhere; this is why it is not in kGeneralKeys.
            writes.Section(CAppSettings::kGlobalFile, "General").SetInt("Language", page.Language);
            const CSettingsWrites::CSection main =
                writes.Section(s.windows.GetLayoutFileName(), CAppSettings::kMainSection);
            main.SetInt("ToggleHKCode", page.ToggleKey);
            main.SetInt("ToggleHKModifier", page.ToggleModifiers);
            if (s.cmdLine.Multi) {
              // The colours are saved under the instance's own section, so that instances sharing
              // the values file keep different ones.
              const CSettingsWrites::CSection instance =
                  writes.Section(CAppSettings::kValuesFile, s.settings.InstanceSection);
              instance.SetColour("ActiveColor", page.ActiveColour);
              instance.SetColour("InactiveColor", page.InactiveColour);
            }
            writes.Section(CAppSettings::kValuesFile, StartingLayoutSection(s))
                .SetText("StartingLayout", page.StartingLayout);
          },
      .after =
          [this](const SSheetStation& s, CWnd*) {
            const GeneralKeys& general = s.settings.General;
            CMainFrame* main = s.windows.GetMainWindow();
            // Both take effect at the next start, when the pack and the region are chosen.
            if (s.settings.Language != m_generalBefore.language) {
              AppMessageBox(kTextLanguageNextStart, MB_OK);
            }
            // The store already holds the new country code, so the comparison needs the value
            // remembered in copyIn. The same goes for the language above and the profit settings
            // below.
            if (general.CountryCode != m_generalBefore.countryCode) {
              XMessageBox(main ? main->GetSafeHwnd() : nullptr, LoadResText(kTextCountryNextStart),
                          s.session.GetAppTitle(), MB_OK | MB_ICONINFORMATION, nullptr);
            }
            // A change to one of these four is enough for a recalculation of all accounts; without
            // one it is skipped. PosDeltaTol is read from the store because another page edits it.
            if (general.UnrealPrice != m_generalBefore.unrealPrice ||
                general.UnrealOpt != m_generalBefore.unrealOpt ||
                general.OppDailyPnl != m_generalBefore.oppDailyPnl ||
                s.settings.Misc.PosDeltaTol != m_generalBefore.posDeltaTol) {
              s.cache.Positions().RecalcAllAccounts();
            }
            // The instance's caption and title are drawn again so that new colours show at once; a
            // station running alone has nothing of its own to refresh.
            if (s.cmdLine.Multi && main) {
              main->ShowInstanceCaption();
              main->ShowSessionTitle();
            }
          },
  });
}

// Carries one showing of the sheet from start to end. The result is empty when nothing was
// applied, either because the sheet was cancelled or because the question about pushing defaults
// was; otherwise it tells the caller which defaults to push.
std::optional<SSettingsChange> COeSettingsSheet::Run(
    const SSheetStation& station, CWnd* parent, const std::vector<CPropertyPage*>& ownerPages) {
  COeSettingsSheet sheet(station, parent, ownerPages);
  // Hidden pages are filled as well, because Apply takes values back from them too. Without this,
  // a page the station may not show would overwrite the store with its initial values.
  for (SSheetPage& p : sheet.m_pages) {
    if (p.copyIn) p.copyIn(station);
  }
  // Only what the hot-key page writes in this run may replace the hot-key file.
  station.hotKeys.ForgetTempFile();
  std::optional<SSettingsChange> change;
  if (station.windows.DoModalSheet(&sheet) == IDOK) {
    // The question comes before anything is taken back, so cancelling it leaves the station and
    // its files as they were. An empty set of defaults is still an answer: the settings are
    // applied and nothing is pushed.
    if (const std::optional<COrderDefaults> pushed = sheet.AskToPushDefaults(station)) {
      change = sheet.Apply(station, parent);
      change->pushedDefaults = *pushed;
    }
  }
  // The hot-key page's working copy never outlives the run, whatever ended it.
  std::error_code ignored;
  // The error code form is used so that a failed removal does not throw; a missing file is no
  // error here.
  std::filesystem::remove(LocalFilePath(CHotKeyTable::kTempFileName).Str(), ignored);
  return change;
}

// Has three outcomes: no value means give up the whole change, an empty set means apply without
// pushing, and a filled set means apply and push those defaults.
std::optional<COrderDefaults> COeSettingsSheet::AskToPushDefaults(const SSheetStation& station) {
  COrderDefaults changed = m_orderDefaultsPage.ChangedDefaults();
  // The ladder's quantity is edited on another page than the rest, and counts only where the
  // station may use the ladder.
  if (station.session.IsDomeAllowed() && m_ladderPage.DefQtyChanged()) {
    changed = changed.With(OrderDefault::LadderQty);
  }
  // No question is asked when propagation is switched off on the page or when no default changed.
  if (!m_orderDefaultsPage.Propagate || changed.IsEmpty()) return COrderDefaults{};
  CString lines = m_orderDefaultsPage.DescribeChanges(changed);
  // The order defaults page describes its own changes; the ladder's line is added here from the
  // ladder page's new quantity.
  if (changed.Has(OrderDefault::LadderQty)) {
    lines += FormatResText(kTextLadderQtyLine, m_ladderPage.ladder.DefQty) + "\n";
  }
  const CString question =
      LoadResText(kTextPushHeader) + "\n\n" + lines + "\n" + LoadResText(kTextPushQuestion);
  CMainFrame* main = station.windows.GetMainWindow();
  switch (XMessageBox(main ? main->GetSafeHwnd() : nullptr, question, LoadResText(kTextPushCaption),
                      MB_YESNOCANCEL | MB_ICONQUESTION, nullptr)) {
    case IDYES:
      return changed;
    case IDNO:
      return COrderDefaults{};
    // Cancel, or the box ending in another way than Yes or No, keeps the settings from being
    // applied, not just the push.
    default:
      return std::nullopt;
  }
}

// Works in three passes with one commit between the second and the third. Nothing here asks the
// user whether to go on, so the decision must have been made before the call.
SSettingsChange COeSettingsSheet::Apply(const SSheetStation& station, CWnd* parent) {
  // Runs to the end for all records before a key is gathered, because keys are read from the store
  // and a page may edit a field that another page's record writes.
  for (SSheetPage& p : m_pages) {
    if (p.takeBack) p.takeBack(station);
  }
  CSettingsWrites writes;
  for (SSheetPage& p : m_pages) {
    // A failed test skips both the listed keys and the extra values, so nothing of that record
    // reaches the file.
    if (p.written && !p.written(station)) continue;
    for (const SSheetKey& k : p.keys) {
      // A pair that FindKey does not know is passed over without a message, so a misspelt name in
      // a key list shows only as a setting that is not saved.
      if (const SettingsKey* key = CAppSettings::FindKey(k.section, k.key)) {
        station.settings.AddKeyToWrites(writes, *key);
      }
    }
    if (p.moreValues) p.moreValues(station, writes);
  }
  // The gathered values go out together here. The steps below count on it: the quick order-entry
  // bindings and the accelerators are loaded again after their settings are written.
  writes.Commit();
  // Runs for hidden pages too, in the order of the records. A step that depends on a right or on
  // an initialised page tests that itself.
  for (SSheetPage& p : m_pages) {
    if (p.after) p.after(station, parent);
  }
  // The set of pushed defaults is left for Run to fill in, as it holds the trader's answer.
  return SSettingsChange{};
}
