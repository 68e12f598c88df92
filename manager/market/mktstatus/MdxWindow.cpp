/*
 * Shows market event rows in a sortable list, with a symbol box, switches and time bounds above it
 * and buy and sell totals in the status bar below. The frame registers for pushed alerts, asks for
 * the lists, checks the market permission and hands accepted messages to the view, which stores
 * the rows and picks those to show. A pushed alert just marks the frame dirty and appears at the
 * next one-second tick, while a list reply refilters at once. The filter belongs to the frame and
 * the symbol set to the view; the row test reads both. Symbols entered or received over a link go
 * through SetSymbol, which keeps the set, the title, the name request and the link group in step.
 */
#include "manager/market/mktstatus/MdxWindow.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "guilib/DragAndDropInfo.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/mktstatus/MdxDialogs.h"
#include "manager/windows/MarketFrameParts.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/DateTimeText.h"

namespace {

// The number is the window's instance number. Section 0 is the template: it is written by a window
// closed by hand and by each save of section 1.
constexpr const char* kMdxSectionFormat = "MdxStatus-%d";
constexpr const char* kMdxTemplateSection = "MdxStatus-0";
constexpr const char* kMdxFirstSection = "MdxStatus-1";
constexpr const char* kMdxFontPrefix = "MdxStatus";
constexpr const char* kMdxAlertObject = "-ALERT-";
constexpr UINT kTextMdxTitle = 4789;
constexpr UINT kTextMdxSeveralTitle = 4790;
constexpr UINT kTextMdxInfoBuyTotal = 4791;
constexpr UINT kTextMdxInfoSellTotal = 4792;
constexpr UINT kTextMdxRegBuyTotal = 4793;
constexpr UINT kTextMdxRegSellTotal = 4794;
constexpr UINT kTextMdxCopy = 6205;
constexpr int kMdxTotalsPaneWidth = 130;
constexpr int kMdxMailPaneWidth = 15;
constexpr int kMdxCellInset = 4;
constexpr int kMdxEdgeWidth = 4;
constexpr int kMdxFillerWidth = 70;
// The market code whose events every station sees.
constexpr int kMdxOpenMarket = 127;

// The header menu: the window menu's popups, the window's own commands, closing and exit.
constexpr SHeaderMenuEntry kMdxHeaderMenu[] = {
    HeaderPopup(0, 2613), HeaderPopup(1, 2614),       HeaderWindowCommands(2615),
    HeaderSeparator(),    HeaderCommand(32905, 2616), HeaderCommand(ID_APP_EXIT, 2617)};

// The families by the types of their pushed events and of their list replies.
struct SMdxFamilyTypes {
  MsgTypes alert;
  MsgTypes reply;
  MdxFamily family;
};
// RegisterAlerts walks this table too, so a family added here is also subscribed to. Its list
// request is separate and has to be added in RequestLists.
constexpr SMdxFamilyTypes kMdxFamilyTypes[] = {
    {MsgTypes::Alert2Msg, MsgTypes::MdxListRply2Msg, MdxFamily::kBase},
    {MsgTypes::NasdaqAlertMsg, MsgTypes::NasdaqMdxListRplyMsg, MdxFamily::kNasdaq},
    {MsgTypes::BovespaAlertMsg, MsgTypes::BovespaMdxListRplyMsg, MdxFamily::kBovespa},
    {MsgTypes::TmxAlertMsg, MsgTypes::TmxMdxListRplyMsg, MdxFamily::kTmx},
    {MsgTypes::ArcaAlertMsg, MsgTypes::ArcaMdxListRplyMsg, MdxFamily::kArca},
};

// Returns null for a type outside the table, which the frame takes as the sign to pass the message
// to its base class.
const SMdxFamilyTypes* MdxFamilyOfAlert(int type) {
  for (const SMdxFamilyTypes& row : kMdxFamilyTypes) {
    if (row.alert == type) return &row;
  }
  return nullptr;
}

const SMdxFamilyTypes* MdxFamilyOfReply(int type) {
  for (const SMdxFamilyTypes& row : kMdxFamilyTypes) {
    if (row.reply == type) return &row;
  }
  return nullptr;
}

// Code 127 passes without asking the session. Other codes need the station's permission, except
// when there is no global state to ask, where everything passes.
bool MdxMayShowMarket(int marketCode) {
  return marketCode == kMdxOpenMarket || !HasGlobal() ||
         StationSession().HasMarketPermission(marketCode);
}

// The filter bar's switches and the filter's fields they show.
struct SMdxBarSwitch {
  UINT id;
  bool SMdxFilter::*field;
};
// ShowFilter and ReadFilter both walk this table, so the two directions cannot drift apart. A new
// switch also needs its own ON_COMMAND line in the frame's message map.
constexpr SMdxBarSwitch kMdxBarSwitches[] = {
    {CMdxFilterBar::kDelayHalt, &SMdxFilter::delayHalt},
    {CMdxFilterBar::kIndication, &SMdxFilter::indication},
    {CMdxFilterBar::kMarketImbalance, &SMdxFilter::marketImbalance},
    {CMdxFilterBar::kTradeNotice, &SMdxFilter::tradeNotice},
    {CMdxFilterBar::kNyse, &SMdxFilter::nyse},
    {CMdxFilterBar::kAmex, &SMdxFilter::amex},
    {CMdxFilterBar::kNasdaq, &SMdxFilter::nasdaq},
    {CMdxFilterBar::kBovespa, &SMdxFilter::bovespa},
    {CMdxFilterBar::kTmx, &SMdxFilter::tmx},
    {CMdxFilterBar::kArca, &SMdxFilter::arca},
    {CMdxFilterBar::kInfoImbalance, &SMdxFilter::infoImbalance},
    {CMdxFilterBar::kSecurityInfo, &SMdxFilter::securityInfo},
};

// Gives the picker's time as six digits, so 9:05:07 becomes "090507". An empty text means the
// picker holds no time, and ReadFilter takes that as the bound being off.
CString MdxPickerText(const CDateTimeCtrl& picker) {
  SYSTEMTIME time{};
  if (picker.GetTime(&time) != GDT_VALID) return {};
  char text[24];
  // The remainders hold each part to two digits, so the text stays at six characters and fits the
  // buffer.
  std::snprintf(text, sizeof text, "%02d%02d%02d", time.wHour % 24, time.wMinute % 60,
                time.wSecond % 60);
  return text;
}

// A text that converts to 0 leaves the time in the picker as it was; the on flag is applied either
// way.
void MdxShowPicker(CDateTimeCtrl& picker, bool on, const CString& hhmmss) {
  const OrvTime at = TextToTime(hhmmss.GetString());
  if (at != 0) {
    const CTime time(at);
    picker.SetTime(&time);
  }
  // This comes last because setting a time also marks the picker as holding one. A null time takes
  // the mark off again, so a bound that is off must not be followed by another SetTime.
  if (!on) picker.SetTime(static_cast<const CTime*>(nullptr));
}

}  // namespace

// --- The filter bar ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMdxFilterBar, CDialogBar)

BEGIN_MESSAGE_MAP(CMdxFilterBar, CDialogBar)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CMdxFilterBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  // The base class makes the controls from the template, so the combo and the pickers can be
  // reached after this call and not before.
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  m_symbol.SubclassDlgItem(kSymbolCombo, this);
  if (HasGlobal()) m_symbol.SetAutoComplete(StationSettings().General.SymAutoComplete);
  for (const UINT id : {kFromPicker, kToPicker}) {
    // The format affects the display alone: MdxPickerText reads the time fields, not the shown
    // text, so the missing leading zero of the hour does no harm.
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id))) picker->SetFormat("H:mm:ss");
  }
  return TRUE;
}

CString CMdxFilterBar::GetSymbolText() const {
  CString text;
  if (m_symbol.GetSafeHwnd()) m_symbol.GetWindowText(text);
  return text;
}

void CMdxFilterBar::SetSymbolText(const CString& text) {
  if (m_symbol.GetSafeHwnd()) m_symbol.SetWindowText(text);
}

// The edit field of a combo box is a child window with its own handle. Focus and key messages
// carry that handle, so both the combo and its children have to match.
bool CMdxFilterBar::IsSymbolWindow(HWND h) const {
  return h && m_symbol.GetSafeHwnd() &&
         (h == m_symbol.GetSafeHwnd() || ::IsChild(m_symbol.GetSafeHwnd(), h));
}

// Paints the symbol field in the highlight colours while its text differs from the symbol the list
// is filtered by, so the user sees that the entry has not been taken yet. Other controls keep the
// brush of the base class.
HBRUSH CMdxFilterBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CDialogBar::OnCtlColor(dc, wnd, kind);
  const auto* frame = dynamic_cast<const CMdxFrame*>(GetParent());
  if (kind != CTLCOLOR_EDIT || !wnd || !IsSymbolWindow(wnd->GetSafeHwnd()) || !frame ||
      !frame->IsSymbolPending()) {
    return brush;
  }
  // Made at the first need and kept in a member, because the system goes on using the returned
  // brush after this method ends.
  if (!m_pendingBrush.GetSafeHandle()) m_pendingBrush.CreateSysColorBrush(COLOR_HIGHLIGHT);
  dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
  dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
  return m_pendingBrush;
}

void CMdxFilterBar::ShowFilter(const SMdxFilter& filter) {
  for (const SMdxBarSwitch& row : kMdxBarSwitches) {
    CheckDlgButton(row.id, filter.*row.field ? BST_CHECKED : BST_UNCHECKED);
  }
  if (auto* from = static_cast<CDateTimeCtrl*>(GetDlgItem(kFromPicker))) {
    MdxShowPicker(*from, filter.fromOn, filter.fromTime);
  }
  if (auto* to = static_cast<CDateTimeCtrl*>(GetDlgItem(kToPicker))) {
    MdxShowPicker(*to, filter.toOn, filter.toTime);
  }
}

// Reads the whole bar, whichever control changed, and overwrites every switch field of the filter.
void CMdxFilterBar::ReadFilter(SMdxFilter& filter) const {
  for (const SMdxBarSwitch& row : kMdxBarSwitches) {
    filter.*row.field = IsDlgButtonChecked(row.id) == BST_CHECKED;
  }
  const auto readBound = [&](UINT id, bool& on, CString& text) {
    const auto* picker = static_cast<const CDateTimeCtrl*>(GetDlgItem(id));
    const CString picked = picker ? MdxPickerText(*picker) : CString();
    on = !picked.IsEmpty();
    // A picker without a time turns the flag off but leaves the last time text in the filter, so
    // the text must not be used without looking at the flag.
    if (on) text = picked;
  };
  readBound(kFromPicker, filter.fromOn, filter.fromTime);
  readBound(kToPicker, filter.toOn, filter.toTime);
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMdxFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CMdxFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_LBUTTONDBLCLK()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_WM_SETCURSOR()
ON_COMMAND(CMdxFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CMdxFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(CMdxFrame::kCmdLinkMode, OnLinkMode)
ON_COMMAND(CMdxFrame::kCmdSettings, OnSettings)
ON_COMMAND(CMdxFilterBar::kDelayHalt, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kIndication, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kMarketImbalance, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kTradeNotice, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kNyse, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kAmex, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kNasdaq, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kBovespa, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kTmx, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kArca, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kInfoImbalance, OnFilterSwitch)
ON_COMMAND(CMdxFilterBar::kSecurityInfo, OnFilterSwitch)
ON_UPDATE_COMMAND_UI_RANGE(CMdxFilterBar::kAmex, CMdxFilterBar::kSecurityInfo, OnUpdateFilterSwitch)
ON_UPDATE_COMMAND_UI(CMdxFilterBar::kEventsFrame, OnUpdateFilterSwitch)
ON_UPDATE_COMMAND_UI(CMdxFilterBar::kExchangesFrame, OnUpdateFilterSwitch)
ON_NOTIFY(DTN_DATETIMECHANGE, CMdxFilterBar::kFromPicker, OnPickerChanged)
ON_NOTIFY(DTN_DATETIMECHANGE, CMdxFilterBar::kToPicker, OnPickerChanged)
ON_CBN_SELENDOK(CMdxFilterBar::kSymbolCombo, OnSymbolChosen)
ON_CBN_KILLFOCUS(CMdxFilterBar::kSymbolCombo, OnSymbolLeft)
END_MESSAGE_MAP()

CMdxFrame::CMdxFrame() : CBaseFrame(kKind) {
  // Chooses the settings section before the window exists, since PreCreateWindow and the view read
  // from it. Without global state the window works on the template section.
  CString section = kMdxTemplateSection;
  if (HasGlobal()) {
    CStationWindows& windows = StationWindows();
    section.Format(kMdxSectionFormat, windows.GetInstanceNumber(kKind));
    m_firstWindow = windows.CountWindows(kKind) == 0;
    // A symbol passed by whoever opened the window is kept until LoadSymbols, where it takes
    // precedence over the saved one.
    if (const SWindowArgs* args = windows.GetOpeningArgs(); args && !args->texts.empty()) {
      m_initialSymbol = args->texts.front();
    }
    // The first window of a layout that holds none takes what the last closed window left.
    if (section == kMdxFirstSection) {
      const CSettingsSection first(windows.GetLayoutFileName(), section);
      if (first.Entries().empty()) {
        const std::vector<SettingsEntry> defaults =
            CSettingsSection(windows.GetLayoutFileName(), kMdxTemplateSection).Entries();
        // An empty template is not copied, so the first section then stays empty and the built-in
        // defaults apply.
        if (!defaults.empty()) first.Replace(defaults);
      }
    }
  }
  SetSection(section);
  // Asks for the one-second tick, added to whatever flags the base class set. Without it OnTimer1s
  // would not run and pushed alerts would stay undrawn until something else refilled the list.
  SetPeriodicFlags(GetPeriodicFlags() | kTimer1s);
}

CMdxFrame::~CMdxFrame() = default;

// The size of 650 by 400 is the starting point, set before the saved place is looked up so that a
// stored one can replace it.
BOOL CMdxFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.cx = 650;
  cs.cy = 400;
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    // The last argument is true for a window with its own section, and for one on the template if
    // it is the first of its kind. A further window on the template passes false.
    TakeSavedPlace(cs, section.File(), section.Name(), !section.IsTemplate() || m_firstWindow);
    const SControlBars bars = ReadControlBars(section.File(), section.Name());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    // The status bar of a window that never said otherwise stays hidden.
    m_showStatus = bars.status && (section.Has("ControlBars") || section.Has("ShowStatus"));
    // The filter is loaded before the window is created because OnCreate copies it into the filter
    // bar.
    m_filter.Load(section);
  }
  return CBaseFrame::PreCreateWindow(cs);
}

// Returning -1 makes the creation of the window fail, which happens when the base class, the
// status bar or the filter bar cannot be made.
int CMdxFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  // Six panes: a stretching one that takes the spare width, four totals and the mail pane.
  const UINT panes[] = {0, 0, 0, 0, 0, 0};
  status->SetIndicators(panes, 6);
  status->SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  for (const int pane : {kInfoBuyPane, kInfoSellPane, kRegBuyPane, kRegSellPane}) {
    status->SetPaneInfo(pane, 0, SBPS_OWNERDRAW, kMdxTotalsPaneWidth);
    // Buy totals are drawn in blue and sell totals in red. The colour is tied to the pane, so the
    // sign can be dropped from the number itself.
    const bool buy = pane == kInfoBuyPane || pane == kRegBuyPane;
    status->SetTextColor(pane, buy ? RGB(0, 0, 255) : RGB(255, 0, 0));
  }
  status->SetPaneInfo(kMailPane, 0, SBPS_NOBORDERS, kMdxMailPaneWidth);
  m_statusBar = std::move(status);
  SetMailPane(m_statusBar.get(), kMailPane);
  auto bar = std::make_unique<CMdxFilterBar>();
  if (!bar->Create(this, CMdxFilterBar::kTemplate, CBRS_TOP, CMdxFilterBar::kBarId)) return -1;
  m_filterBar = std::move(bar);
  m_filterBar->ShowFilter(m_filter);
  // Needs the status bar to exist, and RecalcLayout has to follow so that the view is fitted to
  // the bars that are now shown or hidden.
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  RecalcLayout();
  return 0;
}

// Loads the symbols before the lists are requested, so that replies are filtered by them on
// arrival. The title and totals are set here as well, because replies may take a while or not
// come.
void CMdxFrame::OnFrameReady() {
  if (m_filterBar) m_filterBar->SymbolBox().SetFocus();
  if (m_view) m_view->LoadSymbols(m_initialSymbol);
  RegisterAlerts(true);
  RequestLists();
  UpdateTitle();
  UpdateStatusTotals();
  // The bar's buttons take their states now rather than at the next message.
  if (HasGlobal()) StationWindows().RunIdleOnce();
}

void CMdxFrame::RefreshView() {
  RegisterAlerts(true);
  RequestLists();
}

// Sends one registration that covers the alert types of all families. With false the same message
// is sent with its Registering flag off, so both calls name the same object and types.
void CMdxFrame::RegisterAlerts(bool registering) {
  if (!HasGlobal()) return;
  CRegisterMsg reg;
  reg.Registering = registering;
  reg.AddObject(kMdxAlertObject, false);
  for (const SMdxFamilyTypes& row : kMdxFamilyTypes) reg.AddMsgType(row.alert);
  StationHub().SendRegistration(&reg, this);
}

// Empties the view first, even when there is no session to ask. The base list goes through the
// hub; the other families use the same message class with its type replaced and go to the quote
// server directly.
void CMdxFrame::RequestLists() {
  if (m_view) m_view->ResetRows();
  if (!HasGlobal()) return;
  CMdxListRqst2Msg home;
  StationHub().SendMdxRequest(home, this);
  std::vector<MsgTypes> further = {MsgTypes::BovespaMdxListRqstMsg, MsgTypes::TmxMdxListRqstMsg,
                                   MsgTypes::ArcaMdxListRqstMsg};
  // The Nasdaq list is the one request that depends on a permission here. Replies of every family
  // are still checked by their own market code in OnReplyMsg.
  if (StationSession().HasMarketPermission(kNasdaqListMarket)) {
    further.push_back(MsgTypes::NasdaqMdxListRqstMsg);
  }
  for (const MsgTypes type : further) {
    CMdxListRqst2Msg request;
    request.MsgType = type;
    StationSession().SendToQuoteServer(&request, request.Object, GetWireId(), true);
  }
}

// Takes a message when both its type and its class fit; anything else, a null message included,
// goes to the base class. An alert for a market without permission is dropped silently.
void CMdxFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  const SMdxFamilyTypes* family = msg ? MdxFamilyOfAlert(msg->MsgType) : nullptr;
  const auto* alert = dynamic_cast<const CAlert2Msg*>(msg);
  if (!family || !alert || !m_view) return CBaseFrame::OnUpdateMsg(msg, context);
  if (!MdxMayShowMarket(alert->Entitlement)) return;
  // Tested before the dirty flag is set, so a base alert without an event costs no redraw.
  if (family->family == MdxFamily::kBase && !MdxAlertHasEvent(*alert)) return;
  // The row is stored now and drawn by OnTimer1s. Fifty alerts within one second therefore cause
  // one rebuild of the list, not fifty.
  m_dirty = true;
  m_view->AddAlertRow(*alert, family->family);
}

// Unlike an alert, a list reply is shown at once, because ApplyListReply refilters. The dirty flag
// makes the next tick rebuild the list and the totals once more.
void CMdxFrame::OnReplyMsg(CBaseMsg* msg) {
  const SMdxFamilyTypes* family = msg ? MdxFamilyOfReply(msg->MsgType) : nullptr;
  const auto* reply = dynamic_cast<const CMdxListRply2Msg*>(msg);
  if (!family || !reply || !m_view) return CBaseFrame::OnReplyMsg(msg);
  if (!MdxMayShowMarket(reply->Entitlement)) return;
  m_dirty = true;
  m_view->ApplyListReply(*reply, family->family);
  if (m_filterBar) m_filterBar->SymbolBox().AddStringToHistory();
}

// With registering true this asks for the quote that brings the company name; with false it
// withdraws the registration, as OnQuoteReply does once the name has come. An empty symbol sends
// nothing.
void CMdxFrame::SendNameRequest(const CString& symbol, bool registering) {
  if (!HasGlobal() || symbol.IsEmpty()) return;
  CQuoteRqstMsg quote;
  quote.AddSym(symbol.GetString(), "*");
  quote.Level = 1;
  quote.FundamentalData = 1;
  quote.Registering = registering;
  quote.SnapQuote = registering;
  if (StationSettings().General.UseClosePrice) quote.SpecialInst = 1;
  // The name comes with the server's reply only: a cached record does not carry it.
  StationHub().SendQuoteRequest(quote, this, false, false);
}

void CMdxFrame::OnQuoteReply(CQuoteRplyMsg* reply) {
  if (!reply || !m_view) return;
  // The first item is read without a further test below, so an empty reply has to end here.
  if (reply->GetQuoteItems().empty()) return;
  const CQuoteItem& item = *reply->GetQuoteItems().front();
  // A reply without a company name falls back on the text of the first quote item.
  m_titleText = reply->CompanyName.IsEmpty() ? CString(item.TextS1.Get()) : reply->CompanyName;
  UpdateTitle();
  // The window wanted the name only: it keeps no quote of the symbol.
  SendNameRequest(item.Sym, false);
}

// In single symbol mode a new symbol replaces the old one; with several symbols it joins the set.
// With AAA shown, entering BBB clears the set, tells the link group if broadcast is set, asks for
// the name and adds BBB. An empty symbol clears the set and adds nothing, so the list shows all
// symbols again.
void CMdxFrame::SetSymbol(const CString& symbol, bool broadcast) {
  if (!m_view) return;
  bool refilter = false;
  if (!m_view->Look().multiSym) {
    CString root = symbol;
    CString shareClass;
    if (HasGlobal() && !symbol.IsEmpty())
      StationSymbols().SplitShareClass(symbol, root, shareClass);
    // The set holds roots, so the comparison is made on the root. The same symbol entered again
    // does not clear the set or disturb the link group.
    if (root != m_view->FirstSymbol()) {
      // An emptied set shows every symbol again at once.
      refilter = !m_view->Symbols().empty();
      m_view->ClearSymbols();
      m_titleText.Empty();
      // Callers that act on a symbol received from the group pass broadcast as false; otherwise
      // linked windows would send it back to one another.
      if (broadcast && GetLinkGroup() > 0 && HasGlobal()) {
        StationHub().BroadcastLinkSymbol(symbol, symbol, GetLinkGroup(), nullptr, this, false, 0.0,
                                         0);
      }
    }
    SendNameRequest(symbol, true);
  }
  // AddSymbol has to stay on the left: with the operands swapped, a true refilter would skip the
  // call and the new symbol would not be added.
  if (m_view->AddSymbol(symbol) || refilter) m_view->Refilter();
  UpdateTitle();
  // Repaints the box so that OnCtlColor can take off the pending colours now that the symbol has
  // been taken.
  if (m_filterBar) m_filterBar->SymbolBox().Invalidate(FALSE);
}

// The typed text is compared in upper case with the first symbol of the set. With several symbols
// nothing counts as pending, since the box is then just a place to add from.
bool CMdxFrame::IsSymbolPending() const {
  if (!m_view || !m_filterBar || m_view->Look().multiSym) return false;
  CString text = m_filterBar->GetSymbolText();
  text.MakeUpper();
  return text != m_view->FirstSymbol();
}

void CMdxFrame::UpdateTitle() {
  CString title = m_titleText;
  // The test for an empty set comes first, so a window in several symbol mode without symbols
  // shows the plain title.
  if (!m_view || m_view->Symbols().empty()) {
    title = LoadResText(kTextMdxTitle);
  } else if (m_view->Look().multiSym) {
    title = LoadResText(kTextMdxSeveralTitle);
  }
  SetWindowTitle(title);
}

// Adds up signed quantities, positive ones as buys and the rest as sells. Quantities of 500, -200
// and 300 give a buy total of 800 and a sell total of -200, which is shown as 200. A zero falls on
// the sell side and changes nothing.
void CMdxFrame::UpdateStatusTotals() {
  if (!m_statusBar || !m_view || !HasGlobal()) return;
  std::int64_t infoBuy = 0;
  std::int64_t infoSell = 0;
  std::int64_t regBuy = 0;
  std::int64_t regSell = 0;
  // Every symbol the window heard of has its record in the cache, made from the same messages.
  for (const CString& symbol : m_view->SeenSymbols()) {
    const CMdxInfo* info = StationCache().FindMdxInfo(symbol);
    if (!info) continue;
    (info->ExchQty2 > 0 ? infoBuy : infoSell) += info->ExchQty2;
    (info->ExchQty1 > 0 ? regBuy : regSell) += info->ExchQty1;
  }
  // Drops the sign and caps the size, because the formatter takes an int while the sums have 64
  // bits. A total of 3,000,000,000 is shown as 2,147,483,647 instead of wrapping round to a
  // negative number.
  const auto quantity = [&](std::int64_t value) {
    const std::int64_t size = value < 0 ? -value : value;
    return StationFormatting().FormatQuantity(
        static_cast<int>(std::min<std::int64_t>(size, INT32_MAX)));
  };
  m_statusBar->SetPaneText(kInfoBuyPane, FormatResText(kTextMdxInfoBuyTotal, quantity(infoBuy)));
  m_statusBar->SetPaneText(kInfoSellPane, FormatResText(kTextMdxInfoSellTotal, quantity(infoSell)));
  m_statusBar->SetPaneText(kRegBuyPane, FormatResText(kTextMdxRegBuyTotal, quantity(regBuy)));
  m_statusBar->SetPaneText(kRegSellPane, FormatResText(kTextMdxRegSellTotal, quantity(regSell)));
  m_statusBar->Invalidate(FALSE);
}

// Any change in the bar takes over all its values and refilters, which also puts the list back
// into time order.
void CMdxFrame::TakeFilterBar() {
  if (!m_filterBar) return;
  m_filterBar->ReadFilter(m_filter);
  if (m_view) m_view->Refilter();
}

// The group frames in the bar have no command handler, and a control in a dialog bar without one
// is greyed unless an update handler enables it.
void CMdxFrame::OnUpdateFilterSwitch(CCmdUI* cmd) { cmd->Enable(TRUE); }

void CMdxFrame::OnPickerChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  TakeFilterBar();
}

// When this notification arrives the edit field may still hold the former text, so the symbol is
// taken from the chosen list entry. The edit text serves when no entry is selected.
void CMdxFrame::OnSymbolChosen() {
  if (!m_filterBar) return;
  CSymbolCombo& box = m_filterBar->SymbolBox();
  CString symbol;
  if (box.GetCurSel() >= 0) {
    box.GetLBText(box.GetCurSel(), symbol);
  } else {
    symbol = m_filterBar->GetSymbolText();
  }
  SetSymbol(symbol, true);
}

// Leaving the box takes the typed text as Enter does. An unchanged symbol leaves the set as it is.
void CMdxFrame::OnSymbolLeft() {
  if (m_filterBar) SetSymbol(m_filterBar->GetSymbolText(), true);
}

// Works on a copy of the look, so cancelling the dialog changes nothing but the captured widths
// and order, which already match the screen.
void CMdxFrame::RunSettings() {
  if (!m_view) return;
  m_view->CaptureLook();
  SMdxSettings settings;
  settings.look = m_view->Look();
  for (int id = 0; id < kMdxColumnCount; ++id) {
    const auto at = static_cast<std::size_t>(id);
    settings.titles[at] = MdxColumns().Title(id);
    // There is no separate flag for a hidden column: a width of 0 means hidden.
    settings.shown[at] = settings.look.widths[at] > 0 ? 1 : 0;
  }
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &settings.defaultFont);
  settings.font = settings.defaultFont;
  if (CFont* font = m_view->GetListCtrl().GetFont()) font->GetLogFont(&settings.font);
  CMdxSettingsDlg dialog(settings, this);
  const INT_PTR answer = HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (answer != IDOK) return;
  const SMdxSettings& chosen = dialog.GetSettings();
  SMdxLook look = chosen.look;
  // Turns the dialog's ticks back into widths. An unticked column gets 0, a ticked one keeps its
  // width, and one that was hidden before gets the standard width because its old one is not kept.
  for (std::size_t i = 0; i < look.widths.size(); ++i) {
    if (chosen.shown[i] == 0) {
      look.widths[i] = 0;
    } else if (look.widths[i] <= 0) {
      look.widths[i] = CMdxView::kShownAgainWidth;
    }
  }
  // Read before ApplyLook, which overwrites the view's look and with it the former mode.
  const bool wasSeveral = m_view->Look().multiSym;
  m_view->ApplyLook(look);
  m_view->UseFont(chosen.font);
  if (wasSeveral && !look.multiSym && m_filterBar) {
    // The set has to be cleared before SetSymbol. If the box held the first symbol of the set,
    // SetSymbol would see no change and leave the other symbols in.
    m_view->ClearSymbols();
    SetSymbol(m_filterBar->GetSymbolText(), false);
  }
  UpdateTitle();
  if (look.liveSort && m_view->GetSortIndex() >= 0) {
    m_view->SortRows(m_view->ColumnIdAt(m_view->GetSortIndex()), m_view->IsAscending());
  }
}

// Follows the symbol of the window's own group and ignores other groups. If the symbol contains
// ".O", the second text is used instead. The set receives the root, without the share class.
void CMdxFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool, double,
                             int) {
  if (group != GetLinkGroup() || !m_filterBar) return;
  const CString linked = symbol.Find(".O") >= 0 ? second : symbol;
  CString root = linked;
  CString shareClass;
  if (HasGlobal()) StationSymbols().SplitShareClass(linked, root, shareClass);
  m_filterBar->SetSymbolText(root);
  SetSymbol(root, false);
}

void CMdxFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  if (m_filterBar && HasGlobal()) {
    m_filterBar->SymbolBox().SetAutoComplete(StationSettings().General.SymAutoComplete);
  }
  if (m_view) m_view->Invalidate(FALSE);
  UpdateStatusTotals();
  // Side by side stations: this one's caption colours may have changed.
  if (GetCustomCaption()) ShowInstanceCaption();
}

// Does its work on activation in link mode. If the link has no symbol yet, the window joins the
// group and keeps its own.
void CMdxFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  if (state == WA_INACTIVE || !m_filterBar || !HasGlobal()) return;
  CMainFrame* main = StationWindows().GetMainWindow();
  if (!main || !main->IsLinkMode()) return;
  // Activated in link mode, the window joins the group and takes its symbol.
  SetLinkGroup(StationWindows().GetLinkGroup());
  const CString& linkSymbol = main->GetLinkSymbol();
  const CString linked = linkSymbol.Find(".O") >= 0 ? main->GetLinkText() : linkSymbol;
  if (linked.IsEmpty()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(linked, root, shareClass);
  m_filterBar->SetSymbolText(root);
  SetSymbol(root, false);
}

// The place is written before the base class carries out the command. WriteSettings skips it for a
// minimized or maximized window, so this is the record such a window is left with.
void CMdxFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place the window is restored to is the one it keeps.
  if (HasGlobal() && LeavesNormalPlace(*this, id)) {
    WriteWindowPos(*this, StationWindows().GetLayoutFileName(), GetSection(), kMdxTemplateSection);
  }
  CBaseFrame::OnSysCommand(id, lParam);
}

// Brings the alerts stored since the last tick to the screen, and does nothing if there were none.
// The list is sorted again just when live sorting is on and a sort column is set.
void CMdxFrame::OnTimer1s() {
  if (!m_dirty || !m_view) return;
  m_dirty = false;
  m_view->MapRowsToDisplay();
  if (m_view->Look().liveSort && m_view->GetSortIndex() >= 0) {
    m_view->SortRows(m_view->ColumnIdAt(m_view->GetSortIndex()), m_view->IsAscending());
  } else {
    m_view->Invalidate(FALSE);
  }
  UpdateStatusTotals();
}

// Saves the frame's part and then lets the view add its own under the same name. Without a view
// nothing is written, so stored settings are not replaced by incomplete ones.
void CMdxFrame::WriteSettings(const CString& name) {
  if (!HasGlobal() || !m_view) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  CString bars;
  // The values stand for caption, menu, an unused third place and status bar. A window with
  // caption and menu but no status bar is saved as "1,1,0,0".
  bars.Format("%d,%d,%d,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0, 0,
              m_statusBar && m_statusBar->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  // The separate keys go, so that ControlBars alone describes the bars in this section.
  for (const char* key : {"ShowTitle", "ShowMenu", "ShowStatus"}) section.Remove(key);
  m_filter.Save(section);
  if (CFont* font = m_view->GetListCtrl().GetFont()) {
    LOGFONT lf{};
    CClientDC dc(this);
    if (font->GetLogFont(&lf)) section.SetFont(lf, &dc, kMdxFontPrefix);
  }
  // A minimized or maximized window does not have its normal rectangle, and saving the present one
  // would lose the place to restore to.
  if (!IsIconic() && !IsZoomed()) {
    WriteWindowPos(*this, section.File(), name, kMdxTemplateSection);
  }
  m_view->SaveSettings(name);
  if (!section.IsTemplate()) WriteFrameKeys(*this, section.File(), name);
}

void CMdxFrame::SaveSettings() {
  WriteSettings(GetSection());
  // The first window's settings are also where the next new one starts.
  if (GetSection() == kMdxFirstSection) WriteSettings(kMdxTemplateSection);
}

// Moves the window to the section of the given number, so later saves go there as well. Number 1
// also refreshes the template through SaveSettings.
void CMdxFrame::SaveInstance(int number) {
  if (!m_view) return;
  CString section;
  section.Format(kMdxSectionFormat, number);
  SetSection(section);
  SaveSettings();
}

void CMdxFrame::OnClose() {
  // The window closed by hand leaves its settings to the next new one.
  if (!IsSavingInProgress() && WillSaveOnClose()) SetSection(kMdxTemplateSection);
  CBaseFrame::OnClose();
}

// Catches keys before the combo box sees them. Link mode and window keys come first, then Enter
// and Backspace in the symbol box.
BOOL CMdxFrame::PreTranslateMessage(MSG* msg) {
  if (EndLinkModeByEscape(msg) || ActivateWindowByKey(*this, msg)) return TRUE;
  if (msg && msg->message == WM_KEYDOWN && m_filterBar && m_filterBar->IsSymbolWindow(msg->hwnd)) {
    // Bit 30 is set when the key was already down, so holding Enter takes the symbol once and not
    // with every repeat.
    const bool repeat = (msg->lParam & (1 << 30)) != 0;
    if (msg->wParam == VK_RETURN && !repeat) {
      m_filterBar->SymbolBox().ShowDropDown(FALSE);
      SetSymbol(m_filterBar->GetSymbolText(), true);
      return TRUE;
    }
    // Backspace starts the symbol afresh.
    if (msg->wParam == VK_BACK) m_filterBar->SetSymbolText(CString());
  }
  return CBaseFrame::PreTranslateMessage(msg);
}

void CMdxFrame::OnToggleMenu() { ToggleMenuBar(kTemplate); }

void CMdxFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

// A link mode already running is ended first, so the new one starts from this window and its first
// symbol.
void CMdxFrame::OnLinkMode() {
  if (HasGlobal()) {
    if (CMainFrame* main = StationWindows().GetMainWindow(); main && main->IsLinkMode()) {
      StationHub().EndLinkMode();
    }
  }
  StartLinkMode(m_view ? m_view->FirstSymbol() : CString());
}

BOOL CMdxFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

// Keys go to the list when it exists and to the frame until then.
HWND CMdxFrame::HotKeyTarget() {
  return m_view && m_view->GetSafeHwnd() ? m_view->GetSafeHwnd() : m_hWnd;
}

void CMdxFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (OpenMailAt(point)) return;
  CBaseFrame::OnLButtonDblClk(flags, point);
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMdxView, CListWindowView)

BEGIN_MESSAGE_MAP(CMdxView, CListWindowView)
ON_WM_KEYDOWN()
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_COMMAND(CMdxView::kCmdCopy, OnCopy)
ON_UPDATE_COMMAND_UI(CMdxView::kCmdCopy, OnUpdateCopy)
ON_COMMAND(CMdxView::kCmdToOrderWindow, OnToOrderWindow)
ON_COMMAND(CMdxView::kCmdSymbolList, OnSymbolList)
ON_UPDATE_COMMAND_UI(CMdxView::kCmdSymbolList, OnUpdateSymbolList)
END_MESSAGE_MAP()

CMdxView::CMdxView() : m_columns(MdxColumns(), m_ctx) {}

CMdxView::~CMdxView() = default;

// Prepares the list before any columns are built: the view makes itself known to the frame,
// attaches the column set and loads the look, and BuildColumns then uses widths, order and colour
// from that look.
void CMdxView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  m_frame = dynamic_cast<CMdxFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  SetUpList(false);
  UseColumns(&m_columns);
  if (HasGlobal()) {
    m_ctx.formatQuantity = [](int qty) { return StationFormatting().FormatQuantity(qty); };
    m_ctx.formatPrice = [](double price) { return StationFormatting().FormatPrice(price); };
    const CSettingsSection section(StationWindows().GetLayoutFileName(),
                                   m_frame ? m_frame->GetSection() : CString(kMdxTemplateSection));
    m_look.Load(section);
    LOGFONT font{};
    CClientDC dc(this);
    if (section.Font(font, &dc, kMdxFontPrefix)) UseFont(font);
    // The template holds no frame keys, as WriteSettings leaves them out there, so they are read
    // for a numbered section alone.
    if (m_frame && !section.IsTemplate()) {
      ReadFrameKeys(*m_frame, section.File(), section.Name());
      m_frame->ApplyTopmost();
    }
  }
  BuildColumns();
}

// The list has one column more than the look knows: a filler with the index kMdxColumnCount,
// placed last here. The look's order covers the data columns, hence the array with one extra
// place.
void CMdxView::BuildColumns() {
  std::array<int, kMdxColumnCount + 1> order{};
  std::copy(m_look.order.begin(), m_look.order.end(), order.begin());
  order.back() = kMdxColumnCount;
  BuildEveryColumn(m_look.widths, order, kMdxFillerWidth);
  GetListCtrl().SetBkColor(m_look.back);
  ShowSortMark(m_sortIndex, m_ascending);
}

void CMdxView::UseFont(const LOGFONT& font) {
  if (CFont* made = UseListFont(font)) GetListCtrl().SetFont(made, TRUE);
}

// The built columns have to be forgotten before they are built anew from the changed look. The
// rows are then filled in again and repainted.
void CMdxView::ApplyLook(const SMdxLook& look) {
  m_look = look;
  ForgetColumns();
  BuildColumns();
  MapRowsToDisplay();
  Invalidate(FALSE);
}

// Copies the widths and the order from the screen into the look. Before the columns are built
// there is nothing to read, and going on would overwrite the loaded look.
void CMdxView::CaptureLook() {
  if (!GetSafeHwnd() || !AreColumnsBuilt()) return;
  CListCtrl& list = GetListCtrl();
  for (int id = 0; id < kMdxColumnCount; ++id) {
    m_look.widths[static_cast<std::size_t>(id)] = list.GetColumnWidth(id);
  }
  std::array<int, kMdxColumnCount + 1> order{};
  // If the order cannot be read, the former order stays while the widths are already taken over.
  if (!list.GetColumnOrderArray(order.data(), static_cast<int>(order.size()))) return;
  std::size_t place = 0;
  // Leaves out the filler wherever the user dragged it. With three data columns the filler is 3,
  // and a screen order of 2, 3, 0, 1 is kept as 2, 0, 1.
  for (const int index : order) {
    if (index >= 0 && index < kMdxColumnCount) m_look.order[place++] = index;
  }
}

void CMdxView::SaveSettings(const CString& name) {
  if (!HasGlobal()) return;
  CaptureLook();
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  m_look.Save(section);
  // The symbols belong to a numbered window. Keeping them out of the template means that a window
  // starting from it takes the look but not the symbols.
  if (!section.IsTemplate()) {
    section.SetText("SymbolList", MdxSymbolListText(m_symbols));
    section.SetText("Symbol", FirstSymbol());
  }
}

CString CMdxView::RootOf(const CString& symbol) const {
  CString root = symbol;
  CString shareClass;
  if (HasGlobal() && !symbol.IsEmpty()) StationSymbols().SplitShareClass(symbol, root, shareClass);
  return root;
}

// Stores the root in the vector, which keeps the order of entry, and in the index, which answers
// lookups; both have to change together. Returns false for an empty or already listed symbol,
// which tells SetSymbol that the set did not grow.
bool CMdxView::AddSymbol(const CString& symbol) {
  const CString root = RootOf(symbol);
  if (root.IsEmpty() || m_symbolIndex.count(root) != 0) return false;
  m_symbols.push_back(root);
  m_symbolIndex.insert(root);
  if (m_frame && m_frame->GetFilterBar()) m_frame->GetFilterBar()->SymbolBox().AddStringToHistory();
  return true;
}

// A symbol that is not in the index is not in the vector either, so the search can be skipped.
void CMdxView::RemoveSymbol(const CString& symbol) {
  const CString root = RootOf(symbol);
  if (m_symbolIndex.erase(root) == 0) return;
  m_symbols.erase(std::remove(m_symbols.begin(), m_symbols.end(), root), m_symbols.end());
}

void CMdxView::ClearSymbols() {
  m_symbols.clear();
  m_symbolIndex.clear();
  if (m_frame && m_frame->GetFilterBar()) {
    CSymbolCombo& box = m_frame->GetFilterBar()->SymbolBox();
    // Runs from the last entry down, because deleting an entry moves up the ones after it.
    for (int entry = box.GetCount() - 1; entry >= 0; --entry) box.DeleteString(entry);
  }
}

// A symbol given at opening beats the saved ones. Otherwise several symbol mode adds the saved
// list directly, and single symbol mode takes the one saved symbol through SetSymbol like an
// entered one, but without a broadcast.
void CMdxView::LoadSymbols(const CString& initial) {
  if (!m_frame) return;
  CString symbol = initial;
  if (symbol.IsEmpty() && HasGlobal()) {
    const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
    if (m_look.multiSym) {
      if (!section.IsTemplate()) {
        for (const CString& listed : ParseMdxSymbolList(section.Text("SymbolList"))) {
          AddSymbol(listed);
        }
      }
    } else if (!section.IsTemplate()) {
      symbol = section.Text("Symbol").LeftWhole(255);
    }
  }
  // Also the normal way out after a saved list was loaded: the symbols are in the set, and there
  // is no single one to put into the box.
  if (symbol.IsEmpty()) return;
  if (m_frame->GetFilterBar()) m_frame->GetFilterBar()->SetSymbolText(symbol);
  m_frame->SetSymbol(symbol, false);
}

// Stores the row without touching the list; the frame's tick shows it.
void CMdxView::AddAlertRow(const CAlert2Msg& alert, MdxFamily family) {
  m_rows.AddAlert(alert, family);
}

void CMdxView::ApplyListReply(const CMdxListRply2Msg& reply, MdxFamily family) {
  m_rows.ApplyList(reply, family);
  Refilter();
}

void CMdxView::ResetRows() {
  m_rows.Reset();
  // The list items carry pointers to the rows, so the list is rebuilt straight after the rows are
  // dropped. The filter is left out here.
  if (GetSafeHwnd()) MapRowsToDisplay(true);
}

// Passes the index lookup and whether the set holds anything, so that an empty set can be told
// from one that lacks the row's symbol. Without a frame there is no filter and nothing is hidden.
bool CMdxView::IsRowHidden(const CMdxRow& row) const {
  if (!m_frame) return false;
  return IsMdxRowHidden(
      row, m_frame->GetFilter(),
      [this](const CString& symbol) { return m_symbolIndex.count(symbol) != 0; },
      !m_symbols.empty());
}

// Rebuilds the list from the stored rows. Each item keeps a pointer to its row, which RowAt reads
// back, and its text is asked for when needed. An empty function as the test means that no row is
// hidden.
void CMdxView::MapRowsToDisplay(bool showAll) {
  m_rows.Pick(
      m_shown, kShownRows,
      showAll ? std::function<bool(const CMdxRow&)>()
              : [this](const CMdxRow& row) { return IsRowHidden(row); });
  CListCtrl& list = GetListCtrl();
  // Redrawing is off while the items are replaced, so the list does not flicker. It has to be
  // turned on again before leaving.
  SetRedraw(FALSE);
  list.DeleteAllItems();
  int item = 0;
  for (CMdxRow* row : m_shown) {
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, item++, LPSTR_TEXTCALLBACK, 0, 0, 0,
                    reinterpret_cast<LPARAM>(row));
  }
  SetRedraw(TRUE);
}

// Sorts the stored rows, not the list items, so the list has to be filled again to show the new
// order.
void CMdxView::SortRows(int id, bool ascending) {
  m_rows.Sort(id, ascending);
  MapRowsToDisplay();
  Invalidate(FALSE);
}

void CMdxView::SortList(int index, bool ascending) {
  const int id = ColumnIdAt(index);
  // The filler column has no id of its own, and a negative id is not sorted by.
  if (id >= 0) SortRows(id, ascending);
}

// Shows the rows again after a change of filter, symbols or data, ordered by time with the latest
// first, whatever the order was before. The totals and title follow the same change.
void CMdxView::Refilter() {
  MapRowsToDisplay();
  SortRows(kMdxTimeColumn, false);
  if (m_frame) {
    m_frame->UpdateStatusTotals();
    m_frame->UpdateTitle();
    CMdxFilterBar* bar = m_frame->GetFilterBar();
    // While the user is in the symbol box its text is selected, so the next typed symbol replaces
    // it.
    if (bar && bar->IsSymbolWindow(::GetFocus())) bar->SymbolBox().SetEditSel(0, -1);
  }
}

int CMdxView::GetItemCount() const { return GetListCtrl().GetItemCount(); }

// An item outside the list gives null, which DrawRow and BuildDragText check for.
const CMdxRow* CMdxView::RowAt(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  return reinterpret_cast<const CMdxRow*>(GetListCtrl().GetItemData(item));
}

// Copies the selected rows as the user sees them, with columns in screen order, tabs between them
// and a line break between rows. With the order 2, 0, 1 and column 0 hidden, a row gives the text
// of column 2, a tab and the text of column 1.
CString CMdxView::CopyText() const {
  const CListCtrl& list = GetListCtrl();
  std::array<int, kMdxColumnCount + 1> order{};
  if (!list.GetColumnOrderArray(order.data(), static_cast<int>(order.size()))) return {};
  CString text;
  bool firstRow = true;
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    if (!firstRow) text += "\r\n";
    firstRow = false;
    // Every place after the first starts with a tab, so a hidden first column leaves one.
    for (std::size_t place = 0; place < order.size(); ++place) {
      const int index = order[place];
      if (index >= kMdxColumnCount || list.GetColumnWidth(index) <= 0) continue;
      if (place > 0) text += "\t";
      text += CellText(item, index);
    }
  }
  return text;
}

void CMdxView::OnCopy() {
  const CString text = CopyText();
  // Without any text the clipboard keeps what it held.
  if (!text.IsEmpty()) CopyToClipboard(text);
}

void CMdxView::OnUpdateCopy(CCmdUI* cmd) {
  cmd->Enable(GetListCtrl().GetSelectedCount() > 0 ? TRUE : FALSE);
}

// Hands over the text in the symbol box, not the symbol of the selected row.
void CMdxView::SendSymbolToOrderWindow() {
  if (HasGlobal() && m_frame && m_frame->GetFilterBar()) {
    StationHub().SendToOrderWindow(nullptr, m_frame, m_frame->GetFilterBar()->GetSymbolText());
  }
}

// Applies just the differences between the old and new list. From AAA, BBB to BBB, CCC it removes
// AAA and adds CCC, while BBB stays untouched.
void CMdxView::RunSymbolList() {
  if (!m_look.multiSym || !m_frame) return;
  const auto isSpread = [](const CString& name) {
    return HasGlobal() && StationCache().IsSpreadName(name);
  };
  const std::vector<CString> before = m_symbols;
  CMdxSymbolListDlg dialog(isSpread, m_frame);
  dialog.SetSymbols(before);
  const std::intptr_t result =
      HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (result != IDOK) return;
  const SSymbolListChange change = SymbolListChange(before, dialog.GetSymbols());
  for (const CString& symbol : change.removed) RemoveSymbol(symbol);
  for (const CString& symbol : change.added) {
    // The box is given the symbol first, because AddSymbol calls for a history entry without
    // naming the symbol.
    if (CMdxFilterBar* bar = m_frame->GetFilterBar()) bar->SetSymbolText(symbol);
    m_frame->SetSymbol(symbol, false);
  }
  // Needed when symbols were just removed, since RemoveSymbol does not refresh the list.
  Refilter();
}

void CMdxView::OnUpdateSymbolList(CCmdUI* cmd) { cmd->Enable(m_look.multiSym ? TRUE : FALSE); }

void CMdxView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // The high bit of the key state tells that Shift is held down. Shift with Tab leads back from
  // the list to the symbol box.
  if (key == VK_TAB && (::GetKeyState(VK_SHIFT) & 0x8000) != 0 && m_frame &&
      m_frame->GetFilterBar()) {
    m_frame->GetFilterBar()->SymbolBox().SetFocus();
    return;
  }
  CListWindowView::OnKeyDown(key, repeat, flags);
}

void CMdxView::OnRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // The click position is relative to the list, while the popup menu needs screen coordinates.
  CPoint screen = click->ptAction;
  GetListCtrl().ClientToScreen(&screen);
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  const UINT copyFlags =
      MF_STRING | (GetListCtrl().GetSelectedCount() > 0 ? MF_ENABLED : MF_GRAYED);
  menu.AppendMenu(copyFlags, kCmdCopy, LoadResText(kTextMdxCopy));
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Puts each selected row's symbol into both lists of the drag data, so the two stay equally long.
// Rows without a symbol are skipped, and an empty text is returned if none remain.
CString CMdxView::BuildDragText() const {
  CDragAndDropInfo info;
  const CListCtrl& list = GetListCtrl();
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    const CMdxRow* row = RowAt(item);
    if (!row || row->entry.Symbol.IsEmpty()) continue;
    info.Symbols.AddTail(row->entry.Symbol);
    info.SecondTexts.AddTail(row->entry.Symbol);
  }
  return info.Symbols.IsEmpty() ? CString() : info.IncodeFixString();
}

CWnd* CMdxView::HeaderWindow() const { return m_frame; }

SHeaderMenu CMdxView::HeaderMenu() const {
  return {kMdxHeaderMenu, CMdxFrame::kTemplate, TPM_LEFTALIGN | TPM_RIGHTBUTTON, true};
}

// A nonzero lParam marks a message from a control, here possibly the header; zero marks a menu
// command or a key. Hot keys are looked up just in the second case and with a frame present, so
// DoWindowHotKey gets a valid window.
BOOL CMdxView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0 && TakeHeaderCommand(wParam, lParam)) return TRUE;
  const CHotKeyRow* key = lParam == 0 && m_frame ? FindWindowHotKey(LOWORD(wParam)) : nullptr;
  if (key && key->Action == hotkeys::kActionBackToSender) {
    // Here the key hands on the window's symbol, as the command does.
    SendSymbolToOrderWindow();
    return TRUE;
  }
  if (key) {
    StationWindows().DoWindowHotKey(*key, m_frame);
    return TRUE;
  }
  return CListWindowView::OnCommand(wParam, lParam);
}

// Draws a whole row: background, edge strip, then the cells. If the item has no row behind it, the
// background alone is painted.
void CMdxView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const CMdxRow* row = RowAt(item);
  const bool selected = (GetListCtrl().GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : m_look.back;
  const COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_look.text;
  dc->FillSolidRect(rowRect, back);
  // The strip at the left edge keeps the list's background even in a selected row.
  dc->FillSolidRect(CRect(rowRect.left, rowRect.top, rowRect.left + kMdxEdgeWidth, rowRect.bottom),
                    m_look.back);
  dc->SetBkMode(TRANSPARENT);
  CFont* font = GetListCtrl().GetFont();
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  for (const SCell& layout : LayOutCells()) {
    const int id = ColumnIdAt(layout.column);
    if (!row || id < 0) continue;
    // Cell places are relative to the row: with the row at 10, a cell at 60 that is 80 wide covers
    // 70 to 150.
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    // In a selected row the highlight text colour replaces the cell's own, which might not be
    // readable on the highlight.
    const COLORREF colour = selected ? text : MdxCellColour(*row, id, m_look);
    DrawCellText(*dc, cell, CellText(item, layout.column), colour,
                 DrawTextFormat(MdxColumns().Align(id)), kMdxCellInset);
  }
  // The former font has to go back into the device context, which belongs to the caller.
  if (old) dc->SelectObject(old);
}
