/*
 * Runs the mini ticket's window and holds the row, quote and position that its view works from.
 * Loading a symbol ends the old quote subscription, clears the row and requests the new quote; the
 * reply is given to the view, and once confirmed it completes a waiting hot key or transmit. The
 * position belongs to the symbol and account last set as context, and position messages for other
 * pairs are ignored. The stored window place and bars are read before the window is created, while
 * a symbol handed over at opening is held until the frame is ready.
 */
#include "manager/trading/mini/MiniOeFrame.h"

#include "guilib/GuiHelpers.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/AccountRegistration.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/mini/MiniOeView.h"
#include "manager/trading/mini/MiniRules.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/PositionMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/MessageBox.h"

namespace {
// The template section: a ticket that is closed leaves its settings here, and its place is also
// written here before it is minimized or maximized.
constexpr char kMiniTemplateSection[] = "MiniOe-0";
constexpr UINT kCmdMiniMenuBar = 32804;
constexpr UINT kCmdMiniTitleBar = 32920;
constexpr int kMiniClickSlop = 3;
constexpr UINT kCmdMiniLinkMode = 32886;
}  // namespace

IMPLEMENT_DYNCREATE(CMiniOeFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CMiniOeFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_COMMAND(kCmdMiniLinkMode, OnLinkMode)
ON_COMMAND(kCmdMiniMenuBar, OnToggleMenuBar)
ON_UPDATE_COMMAND_UI(kCmdMiniMenuBar, OnUpdateToggleMenuBar)
ON_COMMAND(kCmdMiniTitleBar, OnToggleTitle)
END_MESSAGE_MAP()

CMiniOeFrame::CMiniOeFrame() : CBaseFrame(kKind) {
  // The section comes first because PreCreateWindow reads the stored place from it. Instance
  // number 0 is used when HasGlobal() is false.
  SetInstanceSection("MiniOe", HasGlobal() ? StationWindows().GetInstanceNumber(kKind) : 0);
  // The base has listed this window already.
  m_firstOfKind = !HasGlobal() || StationWindows().CountWindows(kKind) <= 1;
}

CMiniOeFrame::~CMiniOeFrame() = default;

// Null when there is no active view or it is of another type, so callers test the result before
// using it.
CMiniOeView* CMiniOeFrame::GetView() const { return dynamic_cast<CMiniOeView*>(GetActiveView()); }

BOOL CMiniOeFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  CMiniOeView* view = GetView();
  // A zero lParam means the command came from a menu or an accelerator, not from a control. Hot
  // keys are tried before the base class, so a matching id never reaches the message map. The pair
  // carries the key's id and whether to send or only stage.
  if (view && HasGlobal() && lParam == 0) {
    if (const auto key = hotkeys::HotKeyOfCommand(StationHotKeys(), id)) {
      view->OnHotKey(key->first, key->second);
      return TRUE;
    }
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

// --- Creation and the window's section -----------------------------------------------------------

BOOL CMiniOeFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (HasGlobal()) {
    const CString file = StationWindows().GetLayoutFileName();
    const CString section = GetSection();
    const CSettingsSection stored(file, section);
    // The text holds left, top, right and bottom, as SaveWindowPos writes them: "100 80 420 300"
    // gives a window 320 wide and 220 high. If it cannot be parsed, the proposed size and place
    // stand.
    if (const auto place = mini::ParseWindowPos(stored.Text("WindowPos"))) {
      cs.cx = place->Width();
      cs.cy = place->Height();
      // A second ticket from the template takes the system's place rather than covering the
      // first.
      if (OpensAtSavedPlace(section, m_firstOfKind)) {
        cs.x = place->left;
        cs.y = place->top;
      }
    }
    // The bars are only remembered here, as there is no window yet; OnCreate applies them.
    const SControlBars bars = ReadControlBars(file, section);
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
  }
  // The ticket has a fixed size.
  cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  return CBaseFrame::PreCreateWindow(cs);
}

int CMiniOeFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  ApplyControlBars(*this, m_showTitle, m_showMenu, nullptr, false);
  return 0;
}

// A close is ignored while a save is running. Settings are written before the subscription ends,
// because ending it resets the row's quote, and both happen before the base class closes the
// window.
void CMiniOeFrame::OnClose() {
  if (IsSavingInProgress()) return;
  if (WillSaveOnClose()) SaveSettings();
  RequestQuote(GetDisplaySymbol(), false);
  CBaseFrame::OnClose();
}

void CMiniOeFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  CMiniOeView* view = GetView();
  if (state == WA_INACTIVE || !view) return;
  // A ticket brought forward is ready for the next symbol.
  view->SymbolEdit().SetFocus();
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  // Outside link mode, activation does no more than move the focus.
  if (!main || !main->IsLinkMode()) return;
  // Activated while link mode runs, the ticket joins the group and takes its symbol.
  SetLinkGroup(StationWindows().GetLinkGroup());
  const CString& symbol = main->GetLinkSymbol();
  if (symbol.IsEmpty()) return;
  // A link symbol containing ".O" is replaced by the link text when there is one; other symbols
  // are used directly.
  view->SetFieldText(
      CMiniOeView::kSymbolId,
      symbol.Find(".O") >= 0 && !main->GetLinkText().IsEmpty() ? main->GetLinkText() : symbol);
  // The empty argument makes LoadSymbol read the field just set. The last false keeps the ticket
  // from broadcasting the symbol back to the group it came from.
  LoadSymbol("", false, false);
}

void CMiniOeFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of the command internally, so they are masked off before
  // comparing: 0xF022 becomes 0xF020, which is SC_MINIMIZE.
  const UINT command = id & 0xFFF0;
  if ((command == SC_MINIMIZE || command == SC_MAXIMIZE) && !IsIconic() && !IsZoomed()) {
    // The rectangle is saved before the base class acts, since afterwards it would be that of the
    // minimized or maximized window. It goes to the ticket's own section and to the template.
    SaveWindowPos(false);
    SaveWindowPos(true);
  }
  CBaseFrame::OnSysCommand(id, lParam);
}

// Either quick order mode is switched on or the symbol in the field is loaded, not both. Callers
// must therefore fill the symbol field first. Passing false rules out the mode change.
void CMiniOeFrame::TakeSymbol(bool mayEnable) {
  CMiniOeView* view = GetView();
  if (mayEnable && view && HasGlobal() && StationSettings().QuickOE.AutoEnable &&
      !view->IsQuickOeMode()) {
    view->ToggleQuickOeMode();
  } else {
    LoadSymbol("", false);
  }
}

void CMiniOeFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool,
                                double, int) {
  CMiniOeView* view = GetView();
  // A group of 0 or less means unlinked, so two unlinked windows do not count as sharing a group.
  if (group != GetLinkGroup() || group <= 0 || !view) return;
  view->SetFieldText(CMiniOeView::kSymbolId, symbol.Find(".O") >= 0 ? second : symbol);
  // Loaded without passing it on, or the linked windows would keep sending the symbol to each
  // other.
  LoadSymbol("", false, false);
}

void CMiniOeFrame::OnSendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame,
                                       const CString& symbol) {
  CMiniOeView* view = GetView();
  // Only a ticket marked as the order target answers; the others neither come forward nor change
  // their symbol.
  if (!IsOrderTarget() || !view) return;
  BringToFront();
  // Remembered so that the back-to-sender key returns there.
  m_senderId = CFrameHub::SenderIdentity(source, sourceFrame);
  if (!symbol.IsEmpty()) {
    view->SetFieldText(CMiniOeView::kSymbolId, symbol);
    TakeSymbol(true);
  } else if (HasGlobal() && StationSettings().QuickOE.AutoEnable && !view->IsQuickOeMode()) {
    // With no symbol sent there is nothing to load, but quick order mode may still be switched on.
    view->ToggleQuickOeMode();
  }
}

void CMiniOeFrame::OnLinkMode() { StartLinkMode(GetDisplaySymbol()); }

BOOL CMiniOeFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // Returning TRUE stops further cursor handling, so the link cursor is not replaced by the
  // default one.
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CMiniOeFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  if (CMiniOeView* view = GetView()) view->LoadSettings(false, change.pushedDefaults);
}

void CMiniOeFrame::SaveWindowPos(bool toTemplate) {
  // Without a window there is no rectangle to store, and without the station no layout file to
  // store it in.
  if (!GetSafeHwnd() || !HasGlobal()) return;
  CRect r;
  GetWindowRect(&r);
  CString pos;
  pos.Format("%d %d %d %d", r.left, r.top, r.right, r.bottom);
  CSettingsSection(StationWindows().GetLayoutFileName(),
                   toTemplate ? CString(kMiniTemplateSection) : GetSection())
      .SetText("WindowPos", pos);
}

void CMiniOeFrame::SaveInstance(int number) {
  // The section is switched first so that the saves below go under the new instance number.
  SetInstanceSection("MiniOe", number);
  if (CMiniOeView* view = GetView()) {
    view->SaveSettings(false, false, false);
    view->SaveSettings(false, true, false);
  }
}

// This changes the frame's section for good, which suits its use in OnClose. Without a view, only
// the window's place can be saved.
void CMiniOeFrame::SaveSettings() {
  // A ticket the user closes leaves its settings as the template of the next one.
  SetSection(kMiniTemplateSection);
  if (CMiniOeView* view = GetView()) {
    view->SaveSettings(true, false, false);
  } else {
    SaveWindowPos(true);
  }
}

// --- Start-up ------------------------------------------------------------------------------------

void CMiniOeFrame::OnOpenArgs(const SWindowArgs& args) {
  // The symbol and account are kept until OnFrameReady, where the view's fields are filled.
  m_handedSymbol = args.symbol;
  m_handedAccount = args.account;
  if (args.linkGroup > 0) SetLinkGroup(args.linkGroup);
}

void CMiniOeFrame::OnFrameReady() {
  RegisterForUpdates(true);
  UpdateTitle();
  FitToForm();
  CMiniOeView* view = GetView();
  if (view && !m_handedSymbol.IsEmpty()) {
    // A symbol handed over takes precedence over the saved one. The fields are set before
    // TakeSymbol because the load reads the symbol from its field.
    view->SetFieldText(CMiniOeView::kSymbolId, m_handedSymbol);
    if (!m_handedAccount.IsEmpty()) view->SetFieldText(CMiniOeView::kAccountId, m_handedAccount);
    // A layout being restored keeps each ticket's own mode.
    TakeSymbol(!HasGlobal() || StationWindows().GetInstanceNumber(kKind) <= 0);
  } else if (view) {
    const CString saved = SavedSymbol();
    if (!saved.IsEmpty()) {
      view->SetFieldText(CMiniOeView::kSymbolId, saved);
      LoadSymbol("", false);
    }
  }
  if (HasGlobal()) StationWindows().RunIdleOnce();
}

void CMiniOeFrame::FitToForm() {
  // The layout is brought up to date first, so the view's resize starts from the bars as they now
  // are. FALSE lets the frame grow as well as shrink.
  RecalcLayout();
  if (CMiniOeView* view = GetView()) view->ResizeParentToFit(FALSE);
}

void CMiniOeFrame::RefreshView() {
  // Before the first reply the request made by LoadSymbol is still outstanding, so it is not
  // repeated.
  if (m_quoteReplied) RequestQuote(m_row.symbol, true);
}

void CMiniOeFrame::RegisterForUpdates(bool on) {
  if (!HasGlobal()) return;
  RegisterForAccounts(this, on, {MsgTypes::PositionMsg});
}

void CMiniOeFrame::OnAccountsReset() { m_position = 0; }

// --- The symbol ----------------------------------------------------------------------------------

CString CMiniOeFrame::GetDisplaySymbol() const {
  // The name is taken from the quote, not from the typed text, so it is empty until a quote is
  // present. LoadSymbol and UpdateTitle both rely on this.
  if (!m_row.quoteInfo || !HasGlobal()) return CString();
  return StationSymbols().JoinShareClass(m_row.quoteInfo->Sym, m_row.quoteInfo->ShareClass());
}

// An empty argument stands for the text in the symbol field. Force reloads even the same symbol
// and also clears the order fields; link decides whether the symbol is passed to the ticket's
// group.
void CMiniOeFrame::LoadSymbol(const CString& symbolArg, bool force, bool link) {
  CMiniOeView* view = GetView();
  CString symbol = symbolArg;
  if (symbol.IsEmpty() && view) symbol = view->GetSymbolText();
  symbol.Trim();
  // Both the requested symbol and the quote's own name must match. If ABC was requested but has no
  // quote yet, the display symbol is empty and ABC is requested again.
  if (!force && m_row.symbol == symbol && GetDisplaySymbol() == symbol) return;
  // This must precede the reset, because the old symbol's name is read from the quote that the
  // reset drops.
  RequestQuote(GetDisplaySymbol(), false);
  m_row.Reset();
  m_row.symbol = symbol;
  m_quoteReplied = false;
  // The old symbol's position must not serve the new one; SetAccountContext or a matching position
  // message fills it again.
  m_position = 0;
  if (view) {
    view->ClearQuoteFields();
    // A new symbol is a new order: the ticket proposes every field for it.
    view->ForgetTyping();
    if (force) view->ClearOrderFields(true);
    view->UpdateSymbolColours();
  }
  RequestQuote(symbol, true);
  if (link && GetLinkGroup() > 0 && HasGlobal()) {
    StationHub().BroadcastLinkSymbol(symbol, "", GetLinkGroup(), nullptr, this, false, 0, 0);
  }
}

// Subscribing records the symbol in the row, while unsubscribing drops the quote but leaves the
// row's symbol. An empty symbol sends nothing and only refreshes the title.
void CMiniOeFrame::RequestQuote(const CString& symbolArg, bool subscribe) {
  CString symbol = symbolArg;
  symbol.Trim();
  if (symbol.IsEmpty() || !HasGlobal()) {
    UpdateTitle();
    return;
  }
  if (subscribe) m_row.symbol = symbol;
  CLevelOneFrame::SendLevelOneRequest(this, symbol, subscribe);
  if (!subscribe) m_row.quoteInfo.reset();
  UpdateTitle();
}

void CMiniOeFrame::UpdateTitle() {
  if (!GetSafeHwnd()) return;
  const CString symbol = GetDisplaySymbol();
  const CString description = m_row.quoteInfo ? m_row.quoteInfo->Description() : CString();
  // A ticket without a symbol is named after its kind.
  CString title =
      symbol.IsEmpty() ? LoadResText(kTextMiniTitle) : SymbolTitle(symbol, description, CString());
  // A ticket in group 3 gets " - (3)" after its name; an unlinked one gets no suffix.
  if (GetLinkGroup() > 0) {
    CString link;
    link.Format(" - (%d)", GetLinkGroup());
    title += link;
  }
  title = WithTitleMarks(title);
  if (CDocument* doc = GetActiveDocument()) doc->SetTitle(title);
  SetWindowText(title);
}

// Looks up the position for the pair and stores it before any defaults are applied, since those
// depend on it. An account without a position item counts as 0.
void CMiniOeFrame::SetAccountContext(const CString& symbol, const CString& account,
                                     bool applyDefaults) {
  if (!HasGlobal()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(symbol, root, shareClass);
  // The root is stored rather than the full symbol, because ApplyPositionMsg compares it with the
  // message's Sym.
  m_contextSymbol = root;
  m_contextAccount = account;
  const char instrument = m_row.quoteInfo ? m_row.quoteInfo->Instrument : 0;
  // Without a quote, or with an instrument of 0, the lookup falls back to 'E'.
  const CPositionItemEx* item =
      StationCache().Positions().FindPositionItem(root, account, instrument ? instrument : 'E');
  m_position = item ? item->Position : 0;
  CMiniOeView* view = GetView();
  // The defaults are proposed only if the caller asks for them and the SymAcctChg setting is off.
  if (applyDefaults && view && !StationSettings().LevelTwo.SymAcctChg)
    view->ApplyPositionDefaults();
}

// --- Messages ------------------------------------------------------------------------------------

void CMiniOeFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || msg->MsgType != MsgTypes::QuoteRplyMsg) return;
  m_quoteReplied = true;
  CMiniOeView* view = GetView();
  // Stays false when there is no view, which is why the steps below can use view after testing
  // only this.
  const bool confirmed = view && view->ApplyQuoteReply(*static_cast<CQuoteRplyMsg*>(msg));
  if (view) view->UpdateSymbolColours();
  UpdateTitle();
  // A hot key that loaded its symbol completes first, then a send that did.
  if (confirmed && view->CompletePendingHotKey()) return;
  if (confirmed && m_transmitPending) {
    // Cleared before the transmit, so that another reply arriving meanwhile cannot send the same
    // entry twice.
    m_transmitPending = false;
    view->Transmit();
    return;
  }
  if (HasGlobal()) StationWindows().RunIdleOnce();
}

// An empty field brings a warning and returns the focus. A symbol that already has its quote is
// transmitted at once; any other is loaded first, and OnReplyMsg transmits it once the view
// confirms the quote.
void CMiniOeFrame::ApplySymbolEntry() {
  CMiniOeView* view = GetView();
  if (!view) return;
  CString typed = view->GetSymbolText();
  typed.Trim();
  if (typed.IsEmpty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextAddEmpty), LoadResText(kTextMiniTitle),
                MB_ICONWARNING, nullptr);
    view->SymbolEdit().SetFocus();
    return;
  }
  if (typed == m_row.symbol && m_row.quoteInfo) {
    view->Transmit();
    return;
  }
  // Set before the load so that the flag is in place whenever the reply comes.
  m_transmitPending = true;
  LoadSymbol(typed, false);
}

bool CMiniOeFrame::TranslateEnterKey(const MSG& msg) {
  // Bit 30 of lParam tells that the key was already down, so holding Enter does not transmit again
  // and again.
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN || (msg.lParam & (1 << 30)) != 0 ||
      !HasGlobal()) {
    return false;
  }
  const auto& misc = StationSettings().Misc;
  // The dedicated transmit key obeys the TransmitKey setting alone. Any other Enter transmits if
  // Ctrl is held or EnterXmit is on; otherwise false leaves the key to normal handling.
  const bool send = IsTransmitKey(&msg)
                        ? misc.TransmitKey != 0
                        : ((GetKeyState(VK_CONTROL) & 0x8000) != 0 || misc.EnterXmit != 0);
  if (!send) return false;
  ApplySymbolEntry();
  return true;
}

// The ticket takes what it needs from quote and position messages, then the base class receives
// each message as well.
void CMiniOeFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (!msg) return;
  if (msg->MsgType == MsgTypes::QuoteMsg) {
    if (CMiniOeView* view = GetView()) view->ApplyQuoteUpdate(*static_cast<CQuoteMsg*>(msg));
  } else if (msg->MsgType == MsgTypes::PositionMsg) {
    ApplyPositionMsg(*static_cast<CPositionMsg*>(msg));
  }
  CBaseFrame::OnUpdateMsg(msg, context);
}

void CMiniOeFrame::ApplyPositionMsg(const CPositionMsg& msg) {
  // Only the context's own position counts.
  if (msg.Sym != m_contextSymbol || msg.Acct != m_contextAccount || !m_row.quoteInfo ||
      m_row.quoteInfo->Sym != msg.Sym) {
    return;
  }
  const int position = mini::PositionOf(msg);
  // An unchanged position proposes nothing, so fields the trader has edited are not overwritten.
  // At 100, a message for 100 ends here, while one for 300 is stored and may propose new defaults.
  if (position == m_position) return;
  m_position = position;
  CMiniOeView* view = GetView();
  // The new position is stored in any case; the PosChg setting only holds back the defaults.
  if (view && HasGlobal() && !StationSettings().LevelTwo.PosChg) view->ApplyPositionDefaults();
}

// --- Bars ----------------------------------------------------------------------------------------

void CMiniOeFrame::OnToggleMenuBar() {
  ToggleMenuBar(kTemplate);
  // Showing or hiding the menu changes the room left for the form, so the frame is fitted again.
  FitToForm();
}

void CMiniOeFrame::OnUpdateToggleMenuBar(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

void CMiniOeFrame::OnMouseMove(UINT flags, CPoint point) {
  CPoint screen = point;
  // The drag works in screen coordinates, since client coordinates would shift along with the
  // moving window.
  ClientToScreen(&screen);
  if (!m_rightDrag.Move(*this, screen)) CBaseFrame::OnMouseMove(flags, point);
}

void CMiniOeFrame::OnRButtonUp(UINT flags, CPoint point) {
  // Without a drag in progress, the release is an ordinary one for the base class.
  if (!m_rightDrag.IsDragging()) {
    CBaseFrame::OnRButtonUp(flags, point);
    return;
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  // Released within a few pixels of the press, the drag was a click.
  if (m_rightDrag.Release(*this, screen, kMiniClickSlop)) {
    ShowOrderWindowMenu(*this, kTemplate, screen);
  }
}

void CMiniOeFrame::OnToggleTitle() {
  const bool shown = (GetStyle() & WS_CAPTION) != 0;
  // The caption bit is passed as the style to remove when shown and as the one to add when hidden.
  // SWP_FRAMECHANGED makes Windows recompute the frame, after which the size is fitted to the
  // form.
  ModifyStyle(shown ? WS_CAPTION : 0, shown ? 0 : WS_CAPTION, SWP_FRAMECHANGED);
  FitToForm();
}
