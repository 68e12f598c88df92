/*
 * Runs the window around a list of orders: it restores size and place, feeds incoming messages to
 * the view and turns keys into list actions. PreCreateWindow reads the stored section and OnCreate
 * applies the bars it found; OnOpenArgs or LoadInstance must have supplied the content before
 * OnFrameReady fills the view and subscribes to updates. Afterwards messages and timer ticks go to
 * the view, which is looked up anew through GetView and skipped when absent. The current settings
 * section decides what is loaded and saved, and closing with a save moves it to the template.
 */
#include "manager/trading/listoe/LoeFrame.h"

#include "guilib/GuiHelpers.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/trading/listoe/LoeRules.h"
#include "manager/trading/listoe/LoeView.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"

namespace {
constexpr UINT kCmdLoeMenuBar = 32804;
// Where an opened list stands when its template keeps no place yet.
constexpr int kLoeFirstLeft = 60;
constexpr int kLoeFirstTop = 60;
}  // namespace

IMPLEMENT_DYNCREATE(CLoeFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CLoeFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_COMMAND(kCmdLoeMenuBar, OnToggleMenuBar)
ON_UPDATE_COMMAND_UI(kCmdLoeMenuBar, OnUpdateToggleMenuBar)
END_MESSAGE_MAP()

CLoeFrame::CLoeFrame() : CBaseFrame(kKind) {
  // Without the station's globals there is no instance to number, so the frame starts on section
  // 0, the template.
  SetInstanceSection("Loe", HasGlobal() ? StationWindows().GetInstanceNumber(kKind) : 0);
}

CLoeFrame::~CLoeFrame() = default;

// Null while there is no active view or when it is of another class, so callers test the result
// before use.
CLoeView* CLoeFrame::GetView() const { return dynamic_cast<CLoeView*>(GetActiveView()); }

// --- Creation and the window's section -----------------------------------------------------------

BOOL CLoeFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Defaults go in first, so a missing or malformed stored place still leaves a usable size and
  // position.
  cs.cx = kDefaultWidth;
  cs.cy = kDefaultHeight;
  cs.x = kLoeFirstLeft;
  cs.y = kLoeFirstTop;
  if (HasGlobal()) {
    const CString file = StationWindows().GetLayoutFileName();
    const CSettingsSection stored(file, GetSection());
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Accepted only when four numbers parse and both extents are positive. For example "100 80 500
    // 680" gives a window 400 wide and 600 high.
    if (std::sscanf(stored.Text("WindowPos").Left(80).GetString(), "%d %d %d %d", &left, &top,
                    &right, &bottom) == 4 &&
        right > left && bottom > top) {
      cs.cx = right - left;
      cs.cy = bottom - top;
      // The template lends only its size: a window still on "Loe-0" opens at 60, 60, while a
      // numbered one returns to its stored corner.
      if (GetSection().Find("-0") < 0) {
        cs.x = left;
        cs.y = top;
      }
    }
    const SControlBars bars = ReadControlBars(file, GetSection());
    // Kept in members because the window doesn't exist yet; OnCreate applies them.
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CLoeFrame::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 abandons the creation, so the bars are touched only once the base has built the
  // window.
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  ApplyControlBars(*this, m_showTitle, m_showMenu, nullptr, false);
  return 0;
}

void CLoeFrame::OnClose() {
  // A close that arrives during a save is dropped entirely; the window stays open.
  if (IsSavingInProgress()) return;
  if (WillSaveOnClose()) SaveSettings();
  // Unsubscribes while the frame is still there to be named as the receiver, before the base
  // handles the close.
  RegisterForUpdates(false);
  CBaseFrame::OnClose();
}

void CLoeFrame::SaveWindowPos() {
  if (!GetSafeHwnd() || !HasGlobal()) return;
  CRect r;
  GetWindowRect(&r);
  CString pos;
  pos.Format("%d %d %d %d", r.left, r.top, r.right, r.bottom);
  const CString file = StationWindows().GetLayoutFileName();
  CSettingsSection(file, GetSection()).SetText("WindowPos", pos);
  // The template gets the same rectangle, though PreCreateWindow takes only the size from it.
  CSettingsSection(file, "Loe-0").SetText("WindowPos", pos);
}

void CLoeFrame::SaveInstance(int number) {
  CLoeView* view = GetView();
  if (!view) return;
  // The section must be switched before the view saves, and the frame stays on that number
  // afterwards.
  SetInstanceSection("Loe", number);
  view->SaveSettings(false);
  view->SaveSettings(true);
}

void CLoeFrame::SaveSettings() {
  // A list the trader closes leaves its look as the template of the next one.
  SetSection("Loe-0");
  // The frame is left on the template section, so a later save through GetSection would go there
  // and not to the numbered one.
  if (CLoeView* view = GetView()) view->SaveSettings(false);
}

void CLoeFrame::LoadInstance(int number) {
  SetInstanceSection("Loe", number);
  // A list saved without its keep box is not brought back.
  if (!HasGlobal() || OwnSection().Int("Keep", 0) == 0) {
    CloseWithoutSaving();
    return;
  }
  // Set only once the list is known to be kept. OnFrameReady reads it to leave the side empty, so
  // the restore has to come first.
  m_restored = true;
  if (CLoeView* view = GetView()) view->LoadSettings(true);
}

// --- Start-up ------------------------------------------------------------------------------------

void CLoeFrame::OnOpenArgs(const SWindowArgs& args) {
  // The first text is the side and the rest are symbols: "Sell", "AAA", "BBB" gives side "Sell"
  // and two symbols. With one text or none the range is empty, which also avoids stepping past the
  // end of an empty vector.
  m_side = args.Text(0);
  m_symbols.assign(args.texts.size() > 1 ? args.texts.begin() + 1 : args.texts.end(),
                   args.texts.end());
}

void CLoeFrame::OnFrameReady() {
  CLoeView* view = GetView();
  if (!view || !HasGlobal()) return;
  // Named after the trader whose list it is; before a login, after its kind.
  const CString user = StationSession().GetUserId();
  SetWindowTitle(user.IsEmpty() ? LoadResText(kTextLoeCaption) : user);
  // A list opened on symbols without a side buys; only a restore opens without one.
  const CString side = m_restored ? CString() : !m_side.IsEmpty() ? m_side : LoadResText(kTextBuy);
  view->ApplySymbolList(side, m_symbols, true);
  RegisterForUpdates(true);
  StationWindows().RunIdleOnce();
}

void CLoeFrame::RegisterForUpdates(bool on) {
  // Serves both directions: OnFrameReady passes true and OnClose false, with the same message
  // types and objects built each time.
  if (!HasGlobal()) return;
  CFrameHub& hub = StationHub();
  CRegisterMsg orders;
  orders.Registering = on;
  orders.AddMsgType(MsgTypes::OrderUpdateMsg);
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    // Order updates are requested by account name, so an account without one can't be subscribed
    // to.
    if (!name.IsEmpty()) orders.AddObject(name, false);
  }
  // With no named account the order registration is left out; the alert registration below doesn't
  // depend on accounts and is sent regardless.
  if (!orders.GetObjects().empty()) hub.SendRegistration(&orders, this);
  CRegisterMsg alerts;
  alerts.Registering = on;
  alerts.AddMsgType(MsgTypes::Alert2Msg);
  alerts.AddObject("-ALERT-", false);
  hub.SendRegistration(&alerts, this);
}

void CLoeFrame::RefreshView() {
  if (CLoeView* view = GetView()) view->RequestQuotes(true);
}

void CLoeFrame::OnFastTimer2() {
  if (CLoeView* view = GetView()) view->RefreshMarkedRows();
}

void CLoeFrame::OnDestinationsChanged() {
  if (CLoeView* view = GetView()) view->FillDestinations();
}

void CLoeFrame::OnStationConfig() {
  CBaseFrame::OnStationConfig();
  // A new configuration may change the markets the station sees and its destinations.
  if (CLoeView* view = GetView()) {
    view->RequestQuotes(true);
    view->FillDestinations();
  }
}

void CLoeFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  if (CLoeView* view = GetView()) {
    // What changed isn't examined here: any settings change refills the destinations and reloads
    // the view's settings.
    view->FillDestinations();
    view->LoadSettings(false);
  }
}

// --- Messages ------------------------------------------------------------------------------------

void CLoeFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  CLoeView* view = GetView();
  if (msg && view && HasGlobal()) {
    if (msg->MsgType == MsgTypes::QuoteMsg) {
      // MsgType alone vouches for the class here and in the branches below; the cast itself checks
      // nothing.
      const auto& quote = *static_cast<CQuoteMsg*>(msg);
      // The quote brings symbol and market letter separately, so they are joined before the view
      // is given the symbol.
      view->OnQuote(StationSymbols().JoinShareClass(quote.Sym, quote.MarketLetter),
                    quote.MarketCode);
    } else if (msg->MsgType == MsgTypes::OrderUpdateMsg) {
      const auto& update = *static_cast<COrderUpdateMsg*>(msg);
      view->OnOrderUpdate(update.RecordId, update.Status, update.Acct);
    } else if (msg->MsgType == MsgTypes::Alert2Msg) {
      const auto& alert = *static_cast<CAlert2Msg*>(msg);
      view->OnAlert(alert.Symbol, alert.Entitlement);
    }
  }
  // The base gets the message in every case, including a null one or one the view has already
  // handled.
  CBaseFrame::OnUpdateMsg(msg, context);
}

void CLoeFrame::OnReplyMsg(CBaseMsg* msg) {
  CLoeView* view = GetView();
  if (!msg || !view) return;
  if (msg->MsgType == MsgTypes::AckMsg) {
    const auto& ack = *static_cast<CAckMsg*>(msg);
    // Only the server's word that it took a new order adds to the list; the answers to the
    // list's own cancels don't.
    if (ack.MsgConfirm != 'C' && ack.MsgConfirm != 'R') {
      view->AddSentOrder(ack.OrderRecordId, ack.Acct, ack.Sym);
    }
  } else if (msg->MsgType == MsgTypes::OrderMsg) {
    const auto& echo = *static_cast<COrderMsg*>(msg);
    // An order echoed back with this particular reject reason is still listed as sent; echoes with
    // other reasons are ignored.
    if (echo.IsRejectReason(MsgRejectReasons::TenSecRule)) {
      view->AddSentOrder(echo.RecordId, echo.Acct, echo.Sym);
    }
  } else if (msg->MsgType == MsgTypes::QuoteRplyMsg) {
    view->OnQuoteReply();
    if (HasGlobal()) StationWindows().RunIdleOnce();
  }
}

// --- Keys ----------------------------------------------------------------------------------------

namespace {

// The focus is an open combo box's, or its edit's.
bool IsInOpenDropList(CWnd* focus) {
  // The focus may be the edit inside a combo box, hence the look at its parent. A null window is
  // skipped, and windows that don't know the message answer 0.
  for (CWnd* box : {focus, focus ? focus->GetParent() : nullptr}) {
    if (box && box->SendMessage(CB_GETDROPPEDSTATE, 0, 0) != 0) return true;
  }
  return false;
}

}  // namespace

bool CLoeFrame::TranslateListKeys(const MSG& msg) {
  CLoeView* view = GetView();
  if (!view || !HasGlobal()) return false;
  const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  // Bit 30 says the key was already down. A held Enter therefore sends the list once and not again
  // with each repeat.
  const bool repeat = (msg.lParam & (1 << 30)) != 0;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && !repeat) {
    CWnd* focus = CWnd::GetFocus();
    // Enter on an open drop list takes its item: sending the list then would surprise.
    if (IsInOpenDropList(focus)) return false;
    // Tested before the send keys, so Enter in the symbol field adds a row even with Ctrl held.
    if (focus && focus->GetDlgCtrlID() == static_cast<int>(CLoeView::kAddSymbolId)) {
      view->AddTypedSymbol();
      return true;
    }
    const auto& misc = StationSettings().Misc;
    // Two separate settings apply. An Enter recognised as the transmit key obeys TransmitKey
    // alone, so with TransmitKey 0 it sends nothing even when EnterXmit is 1; any other Enter
    // sends with Ctrl held or with EnterXmit on.
    const bool send = IsTransmitKey(&msg)
                          ? misc.TransmitKey != 0
                          : ((GetKeyState(VK_CONTROL) & 0x8000) != 0 || misc.EnterXmit != 0);
    if (send) {
      view->SendAll();
      return true;
    }
    // Not consumed, so Enter keeps its usual meaning in the form.
    return false;
  }
  if (keyDown) return HandleArrowKey(msg);
  return false;
}

bool CLoeFrame::HandleArrowKey(const MSG& msg) {
  CLoeView* view = GetView();
  CWnd* focus = CWnd::GetFocus();
  if (!view || !focus) return false;
  const int id = focus->GetDlgCtrlID();
  const bool listFocus =
      id == static_cast<int>(CLoeView::kGridId) || id == static_cast<int>(CLoeView::kCmdSendAll) ||
      id == static_cast<int>(CLoeView::kCmdReload) ||
      id == static_cast<int>(CLoeView::kCmdDeselect) ||
      id == static_cast<int>(CLoeView::kCmdCancelAll) ||
      id == static_cast<int>(CLoeView::kKeepId) || id == static_cast<int>(CLoeView::kLivePricesId);
  // In other controls, such as the symbol field, the arrows must keep moving the caret or the
  // selection.
  if (!listFocus) return false;
  // The high bit of GetKeyState means the key is down; the low bit is only the toggle state and is
  // masked out.
  const SLoeModifiers held{(GetKeyState(VK_SHIFT) & 0x8000) != 0,
                           (GetKeyState(VK_CONTROL) & 0x8000) != 0,
                           (GetKeyState(VK_MENU) & 0x8000) != 0};
  // With Alt the keys come as system keys; a system key without Alt is the system's.
  if (msg.message == WM_SYSKEYDOWN && !held.alt) return false;
  const auto& quick = StationSettings().QuickKeys;
  const SLoeArrowStep step =
      LoeArrowStep(static_cast<UINT>(msg.wParam), held, quick.QtyIncs, quick.PriceIncs);
  // Keys that give no step return false and go on to normal handling.
  if (!step.handled) return false;
  // Zero means no change, so a step may move the quantity, the price or both.
  if (step.quantity != 0) view->AdjustQuantity(step.quantity);
  if (step.price != 0) view->AdjustPrice(step.price);
  return true;
}

// --- Bars ----------------------------------------------------------------------------------------

void CLoeFrame::OnToggleMenuBar() { ToggleMenuBar(kTemplate); }

// The check mark follows the menu actually attached, since m_showMenu holds only the state read at
// creation.
void CLoeFrame::OnUpdateToggleMenuBar(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }
