/*
 * Gives market windows their right-button dragging, click menu, mail status bar, hot-key commands,
 * paced cancels and company name lookup. A drag runs from Press through Move to Release, with
 * CListRightDrag turning client points into screen points for CRightDragMover. The drag objects
 * keep state between calls, while the free functions work on what they are passed and on the
 * station's session. SendSpacedCancels runs the message loop while it waits, so windows and orders
 * can vanish in the middle of it.
 */
#include "manager/windows/MarketFrameParts.h"

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/WindowManager.h"
#include "socketlib/DataSocket.h"

namespace {
constexpr UINT kCmdClickMenuClose = 32905;
constexpr UINT kCmdClickMenuExit = 57665;
constexpr int kMarketMailPaneWidth = 15;
// The status a cancel request asks for: adjusted.
constexpr int kSpacedCancelStatus = 16;
}  // namespace

void CRightDragMover::Press(CWnd& capturer, CWnd& frame, CPoint screen) {
  CRect window;
  frame.GetWindowRect(&window);
  // Both pointers are borrowed, so the two windows must outlive the press. Release clears them.
  m_capturer = &capturer;
  m_frame = &frame;
  m_press = screen;
  // The offset keeps the grabbed spot under the pointer. A press at (500,300) on a frame at
  // (400,250) gives (100,50), and moving to (520,310) then puts the frame at (420,260).
  m_offset = CPoint(screen.x - window.left, screen.y - window.top);
  // With the capture held, moves and the release still arrive when the pointer is outside the
  // capturer.
  capturer.SetCapture();
}

bool CRightDragMover::Move(CPoint screen) {
  // If another window has taken the capture, the frame stops following. The press still counts as
  // running until Release.
  if (!m_capturer || CWnd::GetCapture() != m_capturer) return false;
  CRect now;
  m_frame->GetWindowRect(&now);
  m_frame->MoveWindow(screen.x - m_offset.x, screen.y - m_offset.y, now.Width(), now.Height(),
                      TRUE);
  return true;
}

bool CRightDragMover::Release(CPoint screen) {
  if (!m_capturer) return false;
  // The capture is given up only while it is still the capturer's own, as another window may have
  // taken it meanwhile.
  if (CWnd::GetCapture() == m_capturer) ReleaseCapture();
  m_capturer = nullptr;
  m_frame = nullptr;
  return InClickBox(m_press, screen);
}

bool CRightDragMover::InClickBox(CPoint press, CPoint release) {
  // PtInRect leaves out the right and bottom edges: a press at x = 100 accepts releases from 97 to
  // 102, and 103 is already a drag.
  const CRect box(press.x - kClickSlop, press.y - kClickSlop, press.x + kClickSlop,
                  press.y + kClickSlop);
  return box.PtInRect(release) != FALSE;
}

void ShowWindowClickMenu(CBaseFrame& frame, UINT menuId, std::span<const SClickMenuPopup> popups,
                         CPoint screen, std::span<const SClickMenuItem> leading) {
  CMenu source;
  CMenu menu;
  if (!source.LoadMenu(menuId) || !menu.CreatePopupMenu()) return;
  for (const SClickMenuItem& item : leading) {
    menu.AppendMenu(MF_STRING, item.command, LoadResText(item.text));
  }
  if (!leading.empty()) menu.AppendMenu(MF_SEPARATOR);
  for (const SClickMenuPopup& popup : popups) {
    CMenu* sub = source.GetSubMenu(popup.position);
    // A position without a submenu is left out together with its separator.
    if (!sub) continue;
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub->Detach()), LoadResText(popup.text));
    menu.AppendMenu(MF_SEPARATOR);
  }
  // The item count passed below is read before the window popup is appended, so it is the index
  // the popup will get: one popup and its separator give 2.
  const HMENU window = MakeHeaderWindowPopup();
  // The frame greys the window commands its state does not allow.
  SendInitMenuPopup(&frame, window, static_cast<UINT>(menu.GetMenuItemCount()));
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(window), LoadResText(kTextWindowMenu));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCmdClickMenuClose, LoadResText(kTextCloseWindowMenu));
  menu.AppendMenu(MF_STRING, kCmdClickMenuExit, LoadResText(kTextExitMenu));
  // The call returns after the menu has closed, so the local menu objects live long enough.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, &frame);
}

std::unique_ptr<COrvStatusBar> MakeMailStatusBar(CWnd& frame) {
  auto status = std::make_unique<COrvStatusBar>();
  // On failure the unfinished bar is destroyed here and the caller gets null.
  if (!status->Create(&frame)) return nullptr;
  // The order of the ids fixes the pane indexes: the mail pane must stay at kMarketMailPane, and
  // the count passed to SetIndicators must match the array.
  const UINT panes[] = {0, 59142};
  status->SetIndicators(panes, 2);
  status->SetPaneInfo(0, panes[0], SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(kMarketMailPane, panes[kMarketMailPane], SBPS_NORMAL, kMarketMailPaneWidth);
  return status;
}

const CHotKeyRow* FindWindowHotKey(UINT id) {
  // The lookup takes a WORD. Without the range test an id such as 0x10005 would be cut to 5 and
  // could match another command.
  if (!HasGlobal() || id > 0xFFFF) return nullptr;
  const CHotKeyRow* row = StationHotKeys().FindCommandRow(static_cast<WORD>(id));
  return row && row->Category == CHotKeyRow::kCategoryWindow ? row : nullptr;
}

bool RunWindowHotKeyCommand(CBaseFrame& frame, UINT id,
                            const std::function<bool(int action)>& ownAction) {
  const CHotKeyRow* row = FindWindowHotKey(id);
  if (!row) return false;
  // The station runs the key when there is no `ownAction` or it answers false. The command counts
  // as handled either way.
  if (!ownAction || !ownAction(row->Action)) StationWindows().DoWindowHotKey(*row, &frame);
  return true;
}

bool CListRightDrag::Press(CWnd& view, CWnd* frame, CPoint point) {
  if (!frame) return false;
  // Screen points are used because the view moves along with the frame, which would shift client
  // points during the drag.
  view.ClientToScreen(&point);
  m_drag.Press(view, *frame, point);
  return true;
}

bool CListRightDrag::Move(CWnd& view, CPoint point) {
  view.ClientToScreen(&point);
  return m_drag.Move(point);
}

bool CListRightDrag::Release(CWnd& view, CPoint point, std::optional<CPoint>& click) {
  if (!m_drag.IsPressed()) return false;
  view.ClientToScreen(&point);
  // `click` is filled only for a click and otherwise left as it was, so the caller should pass it
  // in empty.
  if (m_drag.Release(point)) click = point;
  return true;
}

bool CListRightDrag::HeaderCommand(CWnd& header, CWnd* frame, WPARAM wParam, LPARAM lParam,
                                   std::optional<CPoint>& click) {
  // The header's command carries the control id and the mouse event in `wParam` and the point in
  // `lParam`.
  if (!header.GetSafeHwnd() || !frame || LOWORD(wParam) != header.GetDlgCtrlID()) return false;
  return m_headerDrag.OnHeaderMouse(
      HIWORD(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), header, frame, &click);
}

bool CListRightDrag::TrackChild(CWnd& child, CWnd* frame, const MSG& msg) {
  if (!child.GetSafeHwnd() || msg.hwnd != child.GetSafeHwnd()) return false;
  const CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
  std::optional<CPoint> click;
  switch (msg.message) {
    case WM_RBUTTONDOWN:
      // The child still takes the press (focus, its click notification on release). A press
      // whose release was served first (the click activated the window) starts no move: the
      // mouse would stay captured.
      if ((GetKeyState(VK_RBUTTON) & 0x8000) != 0) Press(child, frame, point);
      return false;
    case WM_MOUSEMOVE:
      return Move(child, point);
    case WM_LBUTTONDOWN:
      Release(child, point, click);
      return false;
    case WM_RBUTTONUP:
      // Release answers true for any running press, so the empty `click` is what marks a drag.
      // Pressed at (100,100), a release at (102,100) goes on to the child and one at (140,100) is
      // swallowed.
      return Release(child, point, click) && !click;
    default:
      return false;
  }
}

void SendSpacedCancels(CBaseFrame& frame, std::size_t count, int spacingMs, int wireId,
                       const std::function<const COrderUpdateItem*(std::size_t)>& target) {
  if (!HasGlobal()) return;
  CStationSession& session = StationSession();
  COrderChecker& checker = StationOrderChecker();
  // The handle is kept because after a wait `frame` may refer to a destroyed window. Only the
  // handle can still be checked then.
  const HWND self = frame.GetSafeHwnd();
  Clock& clock = GetClock();
  std::int64_t stepStart = clock.TickMs();
  for (std::size_t i = 0; i < count; ++i) {
    // Orders already gone are skipped before the wait, so they cost no time.
    if (!target(i)) continue;
    // The spacing runs from the start of the previous step and includes the time its admission
    // took. With 200 ms spacing and a step begun at 1000, work until 1050 leaves a wait of 150;
    // work beyond 1200 leaves none.
    const std::int64_t wait = stepStart + spacingMs - clock.TickMs();
    if (CMsgLoop* loop = CMsgLoop::Current(); loop && wait > 0) loop->PumpWait(wait);
    if (!WindowManager::Get().IsAlive(self)) return;
    stepStart = clock.TickMs();
    // The order is looked up again because the pointer from before the wait may no longer be
    // valid.
    const COrderUpdateItem* order = target(i);
    if (!order) continue;
    // One request an order a second and the station's send rate hold for these as for every
    // cancel; without an order server the batch ends, which the trader is told once.
    switch (checker.AdmitRecordRequest(*order, &frame)) {
      case COrderChecker::RecordRequest::Unreachable:
        return;
      case COrderChecker::RecordRequest::Refused:
        continue;
      case COrderChecker::RecordRequest::Go:
        break;
    }
    // The rate's wait lets messages in.
    if (!WindowManager::Get().IsAlive(self)) return;
    // Order and connection are both fetched after the last wait. If either is missing, this order
    // is skipped and the batch goes on.
    order = target(i);
    CDataSocket* main = session.GetMainConnection();
    if (!order || !main) continue;
    COrderMaintRqstMsg request;
    // The order's fields are copied first, and the cancel's own values then overwrite some of
    // them. The other way round, the copy could undo them.
    CMsgConversions::OrderItemToMaintRqst(&request, order);
    request.Action = 'C';
    request.Status = kSpacedCancelStatus;
    request.Open = false;
    request.LvsQty = 0;
    // This must come before the origin host and address are set, as they are copied from the
    // source fields.
    main->SetSourceInfo(&request);
    request.OriginPid = StationCmdLine().OriginPid;
    request.OriginHostName = request.SourceHostName.Str();
    request.OriginIp = request.SourceIp.Str();
    request.SourceThreadId = wireId;
    session.SendToServer(&request);
  }
}

bool TakeSnapshotCompanyName(const CQuoteRplyMsg* reply, const CString& symbol, CBaseFrame& frame,
                             CString& name) {
  // The emptiness test also protects the front() call below.
  if (!reply || !HasGlobal() || reply->GetQuoteItems().empty()) return false;
  const CQuoteItem& item = *reply->GetQuoteItems().front();
  if (!symbol.IsEmpty() && item.Sym != symbol) return false;
  // The reply's own company name wins, and the first item's text stands in when it is empty.
  name = reply->CompanyName.IsEmpty() ? CString(item.TextS1.Get()) : reply->CompanyName;
  CQuoteRqstMsg quote;
  // Only a matching reply gets this far. The earlier returns send nothing, so the snapshot's
  // registration stands until its answer comes.
  quote.AddSym(symbol.GetString(), "*");
  quote.Level = 1;
  quote.FundamentalData = 1;
  StationHub().SendQuoteRequest(quote, &frame, false, false);
  return true;
}
