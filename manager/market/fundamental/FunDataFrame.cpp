/*
 * Runs a window that follows one symbol, with a symbol box on top, a list view in the middle and a
 * status bar below. A symbol that is typed, chosen, dropped, linked or restored ends in
 * LoadSymbol, which withdraws the old request and sends a new one through RequestQuote. Replies
 * and updates come back through OnReplyMsg and OnUpdateMsg and go on to the view, which matches
 * them against m_requestedRoot and hands the share class and company title back to the frame.
 * GetKey joins m_root and m_shareClass into the text that the box, the caption and the settings
 * share.
 */
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/fundamental/FunDataSettingsDlg.h"
#include "manager/market/fundamental/FunDataWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"

namespace {
constexpr int kFunDataWidth = 440;
constexpr int kFunDataHeight = 330;
constexpr const char* kFunDataTemplateSection = "FunData-0";
}  // namespace

// --- The symbol bar ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFunDataSymbolBar, CDialogBar)

BEGIN_MESSAGE_MAP(CFunDataSymbolBar, CDialogBar)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CFunDataSymbolBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  // The combo exists once the base has built the dialog template, so it can be subclassed only
  // after that call has succeeded. The other methods test its handle and do nothing before then.
  m_symbol.SubclassDlgItem(kSymbolCombo, this);
  return TRUE;
}

CString CFunDataSymbolBar::GetSymbolText() const {
  CString text;
  if (m_symbol.GetSafeHwnd()) m_symbol.GetWindowText(text);
  return text;
}

void CFunDataSymbolBar::SetSymbolText(const CString& text) {
  if (m_symbol.GetSafeHwnd()) m_symbol.SetWindowText(text);
}

// The keys and colour requests of an editable combo come from the edit window inside it, so a
// child of the combo counts as the symbol box too.
bool CFunDataSymbolBar::IsSymbolWindow(HWND h) const {
  return h && m_symbol.GetSafeHwnd() &&
         (h == m_symbol.GetSafeHwnd() || ::IsChild(m_symbol.GetSafeHwnd(), h));
}

void CFunDataSymbolBar::MarkUnloaded(bool unloaded) {
  // OnUpdateSymbolBox calls this again and again while the window is idle; without this test the
  // box would be redrawn each time.
  if (unloaded == m_unloaded) return;
  m_unloaded = unloaded;
  if (m_symbol.GetSafeHwnd())
    m_symbol.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The base runs first and its brush serves every window but the marked symbol box. The brush
// returned for the mark belongs to the system, so nobody has to delete it.
HBRUSH CFunDataSymbolBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CDialogBar::OnCtlColor(dc, wnd, kind);
  if (!m_unloaded || !wnd || !IsSymbolWindow(wnd->GetSafeHwnd())) return brush;
  dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
  dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
  return ::GetSysColorBrush(COLOR_HIGHLIGHT);
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFunDataFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CFunDataFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
ON_COMMAND(CFunDataFrame::kCmdLinkMode, OnLinkMode)
ON_COMMAND(CFunDataFrame::kCmdSettings, OnSettings)
ON_COMMAND(CFunDataFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CFunDataFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_CBN_SELENDOK(CFunDataSymbolBar::kSymbolCombo, OnSymbolChosen)
ON_CBN_KILLFOCUS(CFunDataSymbolBar::kSymbolCombo, OnSymbolLeft)
ON_UPDATE_COMMAND_UI(CFunDataSymbolBar::kSymbolCombo, OnUpdateSymbolBox)
END_MESSAGE_MAP()

CFunDataFrame::CFunDataFrame() : CBaseFrame(kKind) {
  // Before a symbol names the company the caption still says which window this is.
  NameWindowInCaption();
  CString section = kFunDataTemplateSection;
  // Without the global state there is no instance number to ask for, and the window stays on the
  // template section.
  if (HasGlobal()) {
    section = InstanceSection("FunData", StationWindows().GetInstanceNumber(kKind));
    // The base has listed this window already.
    m_firstOfKind = StationWindows().CountWindows(kKind) <= 1;
  }
  SetSection(section);
}

CFunDataFrame::~CFunDataFrame() = default;

// An empty result means that no symbol is loaded, and callers test for it. The wildcard class '*'
// is passed on as 0, the same as no class, so the star does not get into the caption or the
// settings.
CString CFunDataFrame::GetKey() const {
  if (m_root.IsEmpty() || !HasGlobal()) return m_root;
  return StationSymbols().JoinShareClass(m_root, m_shareClass == '*' ? 0 : m_shareClass);
}

BOOL CFunDataFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The default size goes in first, so that TakeSavedPlace works on a filled structure. The three
  // Show switches are read here because OnCreate, which runs later while the window is being made,
  // applies them.
  cs.cx = kFunDataWidth;
  cs.cy = kFunDataHeight;
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    TakeSavedPlace(cs, section.File(), section.Name(), m_firstOfKind);
    m_showTitle = section.Switch("ShowTitle", true);
    m_showMenu = section.Switch("ShowMenu", true);
    m_showStatus = section.Switch("ShowStatus", false);
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CFunDataFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  m_statusBar = MakeMailStatusBar(*this);
  if (!m_statusBar) return -1;
  SetMailPane(m_statusBar.get(), kMarketMailPane);
  // The bar stays in a local pointer until Create succeeds, so OnCreate stores only a bar that has
  // its window. Returning -1 makes Windows give up the frame.
  auto bar = std::make_unique<CFunDataSymbolBar>();
  if (!bar->Create(this, CFunDataSymbolBar::kTemplate, CBRS_TOP, CFunDataSymbolBar::kBarId)) {
    return -1;
  }
  m_symbolBar = std::move(bar);
  OnMailIndicatorChanged();
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  return 0;
}

void CFunDataFrame::OnFrameReady() {
  CBaseFrame::OnFrameReady();
  if (HasGlobal() && m_symbolBar) {
    m_symbolBar->SymbolBox().SetAutoComplete(StationSettings().General.SymAutoComplete);
    m_symbolBar->SymbolBox().SetFocus();
  }
  // The caption is reset first: a symbol the cache answers at once names its company below.
  SetWindowTitle(CString());
  RefreshView();
}

// Switches the window to another symbol; an empty argument means the text in the box. The old
// request is withdrawn before the new one is sent, because withdrawing empties the root. With ABC
// loaded and XYZ typed, the first RequestQuote clears ABC and the second sets XYZ; the other way
// round the window would end with no root.
void CFunDataFrame::LoadSymbol(const CString& typed, bool broadcast) {
  CString text = typed;
  if (text.IsEmpty() && m_symbolBar) text = m_symbolBar->GetSymbolText();
  text.Trim();
  // The key is copied before the requests below change m_root. Text equal to it returns early, so
  // losing the focus after Enter does not load the same symbol twice.
  const CString key = GetKey();
  // An emptied box (Backspace, then the focus elsewhere) keeps the loaded symbol.
  if (!m_view || text.IsEmpty() || text == key) return;
  m_view->ForgetRecord();
  m_view->ClearValues();
  RequestQuote(key, false);
  RequestQuote(text, true);
  // OnLinkSymbol passes false here, so a symbol received from the link group is not sent round the
  // group again. A group of 0 sends nothing.
  if (broadcast && GetLinkGroup() > 0 && HasGlobal()) {
    StationHub().BroadcastLinkSymbol(text, CString(), GetLinkGroup(), nullptr, this, false, 0, 0);
  }
}

// Sends one request for the symbol: registering asks for a snapshot and for updates, not
// registering withdraws. Blank text returns before any member changes.
void CFunDataFrame::RequestQuote(const CString& typed, bool registering) {
  CString text = typed;
  text.Trim();
  if (text.IsEmpty() || !HasGlobal()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(text, root, shareClass);
  // A missing class becomes the wildcard, which also makes sure that there is a first character to
  // read below.
  if (shareClass.IsEmpty()) shareClass = "*";
  m_root = root;
  m_shareClass = shareClass[0];
  m_requestedRoot = root;
  CQuoteRqstMsg request;
  request.AddSym(m_requestedRoot, shareClass.Left(1));
  request.Market = '*';
  request.Level = 1;
  request.Registering = registering;
  request.SnapQuote = registering;
  request.TimeSalesType = 'N';
  request.RqstFields = -1;
  request.FundamentalData = 1;
  if (StationSettings().General.UseClosePrice) request.SpecialInst = 1;
  // The request already carries the symbol, so the members can be emptied before it goes out. With
  // m_requestedRoot empty, the view turns away late answers for the old symbol.
  if (!registering) {
    m_root.Empty();
    m_shareClass = 0;
    m_requestedRoot.Empty();
  }
  // Reset before the request: the hub may answer it from the cache before it returns.
  SetWindowTitle(CString());
  StationHub().SendQuoteRequest(request, this, true, false);
}

void CFunDataFrame::Resubscribe() {
  if (!m_view) return;
  // The first call empties the root, so the key has to be kept for the second. Asking anew lets
  // the request pick up settings read in RequestQuote, such as UseClosePrice. With nothing loaded
  // both calls return at once.
  const CString key = GetKey();
  RequestQuote(key, false);
  RequestQuote(key, true);
}

// For the key ABC and the company Sample Co the caption is "[ABC] Sample Co" with SymOnLeft set,
// otherwise "Sample Co [ABC]".
void CFunDataFrame::ShowCompanyTitle(const CString& company) {
  const CString key = GetKey();
  const bool left = HasGlobal() && StationSettings().General.SymOnLeft;
  SetWindowTitle(left ? "[" + key + "] " + company : company + " [" + key + "]");
}

// Does one of two things. Once a quote reply has come, it asks again for the loaded symbol; before
// that, it restores the symbol saved in the window's section, provided that none has been loaded
// yet.
void CFunDataFrame::RefreshView() {
  if (m_answered) {
    if (!m_root.IsEmpty()) RequestQuote(GetKey(), true);
    return;
  }
  if (!m_root.IsEmpty() || !HasGlobal()) return;
  const CSettingsSection section = OwnSection();
  // A window opened new rather than restored shows nothing until a symbol is typed.
  if (section.IsTemplate()) return;
  const CString saved = section.Words("Symbol", "", 255);
  if (saved.IsEmpty() || !m_symbolBar) return;
  // LoadSymbol does not write to the box, so the text is put there first.
  m_symbolBar->SetSymbolText(saved);
  LoadSymbol(saved, false);
  m_symbolBar->SymbolBox().SetFocus();
}

void CFunDataFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (!msg) return;
  if (msg->MsgType == MsgTypes::QuoteMsg && m_view) {
    if (const auto* quote = dynamic_cast<const CQuoteMsg*>(msg)) {
      // The context arrives as an untyped pointer, so whoever sends a quote message has to pass a
      // CQuoteInfo or null. The view tests for null.
      m_view->OnQuoteUpdate(*quote, static_cast<CQuoteInfo*>(context));
    }
  } else if (msg->MsgType == MsgTypes::StationConfigMsg) {
    Resubscribe();
  }
}

void CFunDataFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || msg->MsgType != MsgTypes::QuoteRplyMsg) return;
  // Set on any quote reply, even one the view then turns away; from here on RefreshView renews the
  // request instead of restoring the saved symbol.
  m_answered = true;
  const auto* reply = dynamic_cast<const CQuoteRplyMsg*>(msg);
  if (reply && m_view) m_view->OnQuoteReply(*reply);
}

void CFunDataFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool,
                                 double, int) {
  if (group != GetLinkGroup() || !m_symbolBar) return;
  // The test finds ".O" anywhere in the text, so both ABC.O and ABC.OLD make the window take the
  // second text instead. OnActivate chooses in the same way.
  const CString linked = symbol.Find(".O") >= 0 ? second : symbol;
  m_symbolBar->SetSymbolText(linked);
  LoadSymbol(linked, false);
}

void CFunDataFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (!OpenMailAt(point)) {
    CBaseFrame::OnLButtonDblClk(flags, point);
  }
}

void CFunDataFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  if (HasGlobal() && m_symbolBar) {
    m_symbolBar->SymbolBox().SetAutoComplete(StationSettings().General.SymAutoComplete);
  }
  if (m_view) {
    // Both the cell formats and the side on which the symbol stands in the caption come from the
    // settings, so the values and the title are made again from the held record.
    m_view->FillValues();
    if (!m_root.IsEmpty()) ShowCompanyTitle(m_view->CompanyName());
  }
  if (HasGlobal() && StationCmdLine().Multi && (GetStyle() & WS_CAPTION) != 0) {
    ShowInstanceCaption();
  }
}

void CFunDataFrame::SaveInstance(int number) {
  if (!m_view) return;
  // The section must be set first, because the view writes to whatever section the frame names.
  // The second save reaches the template only from the window whose section is FunData-1.
  SetInstanceSection("FunData", number);
  m_view->SaveSettings(false);
  m_view->SaveSettings(true);
}

void CFunDataFrame::SaveSettings() {
  // Closed by the trader: the next new window starts from this one.
  if (!m_view) return;
  // The frame stays on the template section after this, so a later SaveWindowPos writes there too.
  SetSection(kFunDataTemplateSection);
  m_view->SaveSettings(false);
}

void CFunDataFrame::SaveWindowPos() {
  if (HasGlobal()) {
    WriteWindowPos(*this, StationWindows().GetLayoutFileName(), GetSection(), GetSection());
  }
}

void CFunDataFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place is saved before the base carries out the command, while the window still has its
  // normal place.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  CBaseFrame::OnSysCommand(id, lParam);
}

BOOL CFunDataFrame::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  if (EndLinkModeByEscape(msg)) return TRUE;
  if (TranslateHotKey(msg)) return TRUE;
  // Neither key is swallowed here: both go on to the box afterwards. Enter loads with an empty
  // argument, which makes LoadSymbol read the box.
  if (msg->message == WM_KEYDOWN && m_symbolBar && m_symbolBar->IsSymbolWindow(msg->hwnd)) {
    if (msg->wParam == VK_RETURN) {
      m_symbolBar->SymbolBox().ShowDropDown(FALSE);
      LoadSymbol(CString(), true);
    } else if (msg->wParam == VK_BACK) {
      // Backspace starts the symbol afresh.
      m_symbolBar->SetSymbolText(CString());
    }
  }
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  // The hot keys were offered above.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

BOOL CFunDataFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A zero lParam means a menu or accelerator command; notifications from controls carry a window
  // handle and go straight to the base.
  if (lParam == 0 && RunWindowHotKeyCommand(*this, LOWORD(wParam))) return TRUE;
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CFunDataFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  if (state == WA_INACTIVE || !m_symbolBar || !HasGlobal()) return;
  m_symbolBar->SymbolBox().SetFocus();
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
  // Splitting and joining brings the text into the form GetKey gives, so LoadSymbol can recognise
  // a symbol that is already loaded.
  const CString symbol =
      StationSymbols().JoinShareClass(root, shareClass.IsEmpty() ? 0 : shareClass[0]);
  m_symbolBar->SetSymbolText(symbol);
  LoadSymbol(symbol, true);
}

void CFunDataFrame::OnLinkMode() {
  if (m_symbolBar) StartLinkMode(m_symbolBar->GetSymbolText());
}

BOOL CFunDataFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CFunDataFrame::OnSymbolChosen() {
  if (!m_symbolBar) return;
  CSymbolCombo& box = m_symbolBar->SymbolBox();
  const int chosen = box.GetCurSel();
  if (chosen < 0) return;
  CString text;
  // The edit part may still hold the old text when this notification arrives, so the text is taken
  // from the chosen list entry.
  box.GetLBText(chosen, text);
  LoadSymbol(text, true);
}

void CFunDataFrame::OnSymbolLeft() { LoadSymbol(CString(), true); }

void CFunDataFrame::OnToggleMenu() {
  ToggleMenuBar(kTemplate);
  RecalcLayout();
}

void CFunDataFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }

void CFunDataFrame::OnSettings() {
  if (!m_view || !HasGlobal()) return;
  SFunDataSettings settings{m_view->Look(), m_view->GetFontRecord()};
  // The dialog works on a copy, so leaving it by anything but OK changes nothing in the view.
  CFunDataSettingsDlg dialog(settings, this);
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  m_view->SetFontRecord(dialog.GetSettings().font);
  m_view->SetLook(dialog.GetSettings().look);
}

void CFunDataFrame::OnUpdateSymbolBox(CCmdUI* cmd) {
  cmd->Enable(TRUE);
  // With ABC loaded, typing ABCD makes the two texts differ and marks the box; once the loaded key
  // reads the same as the box, the next update takes the mark away.
  if (m_symbolBar) m_symbolBar->MarkUnloaded(m_symbolBar->GetSymbolText() != GetKey());
}
