/*
 * Connects the order form to the server. OnFrameReady prepares the view and starts the base
 * frame's chain of station list, then record; the answers arrive in OnReplyMsg, which hands data
 * to the view and reports the outcome of a change itself. A refusal opens a warning box, while an
 * acceptance only changes the status bar. The view pointer may be null and is tested before each
 * use.
 */
#include "manager/maint/OrderMaintFrame.h"

#include "guilib/TextIds.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/OrderMaintView.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTextRecordReturned = 6964;
constexpr UINT kTextAccepted = 6965;
constexpr UINT kTextRefused = 6966;
constexpr UINT kTextChangeReturned = 7094;

// The word of a maintenance action in the reply's messages.
CString ActionWord(char action) {
  switch (action) {
    case 'A':
      return LoadResText(3386);
    case 'C':
      return LoadResText(6967);
    case 'D':
      return LoadResText(6968);
    // An unknown action gives an empty word, and OnReplyMsg then shows an empty text instead of a
    // sentence with a gap.
    default:
      return {};
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(COrderMaintFrame, CMaintFrame)

COrderMaintFrame::COrderMaintFrame() : CMaintFrame(kKind, kSection) {}

COrderMaintFrame::~COrderMaintFrame() = default;

void COrderMaintFrame::OnFrameReady() {
  if (m_view) {
    m_view->ResizeParentToFit(FALSE);
    m_view->InitForm();
  }
  ReallySetForegroundWindow(GetSafeHwnd());
  if (HasGlobal()) SetWindowTitle(StationSession().GetUserId());
  // Comes after InitForm because cached stations reach the view, and the record request goes out,
  // before this call returns.
  RequestStationList(GetAccount());
}

void COrderMaintFrame::ShowStations(const CStringList& stations) {
  if (m_view) m_view->FillStationsFromList(stations);
}

void COrderMaintFrame::ShowStations(const CStationListRplyMsg& reply) {
  if (m_view) m_view->OnStationListReply(reply);
}

void COrderMaintFrame::SendRecordRequest(int recordNumber) {
  CStationSession& session = StationSession();
  COrderRecordRqstMsg request;
  // Account and instrument are those the window was opened with, not what the form now shows. The
  // record number must come from the parameter, as GetRecordNumber() is already 0 by now.
  request.Acct = GetAccount();
  request.RecordId = recordNumber;
  request.Instrument = GetInstrument();
  session.StampFromMainConnection(request);
  request.SourceThreadId = GetWireId();
  session.SendToServer(&request);
}

void COrderMaintFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  const auto warn = [this](const CString& text, const CString& caption) {
    ShowServerReplyBox(this, text, caption, MB_OK | MB_ICONWARNING);
  };
  // MsgType alone decides each cast, with no runtime check, so a case label and its message class
  // must stay matched.
  switch (msg->MsgType) {
    case MsgTypes::StationListRplyMsg:
      OnStationListReply(*static_cast<CStationListRplyMsg*>(msg));
      break;
    // The request itself has come back in place of a reply. Its number is already spent, so a
    // later station reply does not send it again.
    case MsgTypes::OrderRecordRqstMsg:
      warn(LoadResText(kTextRecordReturned), CStationWindows::FrameKindName(kKind));
      break;
    case MsgTypes::OrderRecordRplyMsg:
      if (m_view) m_view->OnOrderRecordReply(*static_cast<COrderRecordRplyMsg*>(msg));
      break;
    case MsgTypes::OrderMaintRqstMsg:
      MessageBeep(MB_ICONEXCLAMATION);
      warn(LoadResText(kTextChangeReturned), CStationWindows::FrameKindName(kKind));
      break;
    case MsgTypes::OrderMaintRplyMsg: {
      const auto& reply = *static_cast<COrderMaintRplyMsg*>(msg);
      const CString word = ActionWord(reply.Action);
      // One reject reason is enough to count as a refusal; an empty list means the change was
      // accepted.
      if (!reply.RejectReasons.empty()) {
        MessageBeep(MB_ICONEXCLAMATION);
        warn(word.IsEmpty() ? CString() : FormatResText(kTextRefused, word.GetString()),
             LoadResText(kTextOrderMaintCaption));
      } else {
        SetStatusText(word.IsEmpty() ? CString() : FormatResText(kTextAccepted, word.GetString()));
      }
      break;
    }
    default:
      break;
  }
}

BOOL COrderMaintFrame::PreTranslateMessage(MSG* msg) {
  // Bit 30 of lParam is set when the key was already down, so holding Enter acts only once.
  // OnEnterKey is tested last because it does the work; if it declines, the key goes on to the
  // base frame.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_view &&
      (msg->lParam & (1 << 30)) == 0 && m_view->OnEnterKey(msg)) {
    return TRUE;
  }
  return CBaseFrame::PreTranslateMessage(msg);
}
