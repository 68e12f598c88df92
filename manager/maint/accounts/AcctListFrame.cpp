#include "manager/maint/accounts/AcctListFrame.h"

#include "manager/core/session/Global.h"
#include "manager/maint/accounts/AcctListView.h"
#include "msglib/admin/AcctMaintRplyMsg.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/CommMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"

namespace {
constexpr UINT kTextChangeRefused = 5500;
constexpr UINT kTextAcctMaintCaption = 5501;
// The version of the account change the server reads.
constexpr int kAcctMaintVersion = 502;
}  // namespace

IMPLEMENT_DYNCREATE(CAcctListFrame, CBaseFrame)

CAcctListFrame::CAcctListFrame() : CBaseFrame(kKind) { SetSection(kSection); }

BOOL CAcctListFrame::CreateFromTemplate() { return CreateKindWindow(kTemplate); }

void CAcctListFrame::OnFrameReady() {
  if (!HasGlobal()) return;
  CGlobal& global = TheGlobal();
  SetWindowTitle(global.GetUserId());
  if (m_view) m_view->LoadAccounts();
  CDataSocket* main = global.GetMainConnection();
  if (!main) return;
  CCommListRqstMsg request;
  request.Station = global.GetUserId();
  main->SetSourceInfo(&request);
  request.SourceThreadId = GetWireId();
  global.SendToServer(&request);
}

void CAcctListFrame::OnStartupComplete() { OnFrameReady(); }

void CAcctListFrame::OnAccountsReset() {
  if (m_view) m_view->ForgetRecords();
}

void CAcctListFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (msg && m_view && msg->MsgType == MsgTypes::AcctUpdateMsg) {
    m_view->OnAcctUpdate(*static_cast<CAcctMaintRqstMsg*>(msg));
  }
}

void CAcctListFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  switch (msg->MsgType) {
    case MsgTypes::AcctMaintRplyMsg:
      // An accepted change comes back as an account update; only a refusal is told.
      if (!msg->GetRejectReasonString().IsEmpty()) {
        XMessageBox(GetSafeHwnd(), LoadResText(kTextChangeRefused) + msg->GetRejectReasonString(),
                    LoadResText(kTextAcctMaintCaption), MB_OK | MB_ICONWARNING, nullptr);
      }
      break;
    case MsgTypes::CommListRplyMsg: {
      CCommListRplyMsg& reply = *static_cast<CCommListRplyMsg*>(msg);
      m_commissionNames.clear();
      for (const auto& item : reply.CommItems) {
        if (item && !item->CommName.IsEmpty()) m_commissionNames.push_back(item->CommName);
      }
      break;
    }
    default:
      break;
  }
}

bool CAcctListFrame::SendAcctMaint(CAcctMaintRqstMsg& request) {
  if (!HasGlobal()) return false;
  CGlobal& global = TheGlobal();
  if (!global.GetMainConnection()) return false;
  request.MsgVersion = kAcctMaintVersion;
  global.StampFromMainConnection(request);
  request.OriginPid =
      global.CmdLine.OriginPid.IsEmpty() ? global.GetUserId() : global.CmdLine.OriginPid;
  request.OriginHostName = request.SourceHostName;
  request.OriginIp = request.SourceIp;
  request.SourceThreadId = GetWireId();
  return global.SendToServer(request);
}

void CAcctListFrame::SetWindowTitle(const CString& text) {
  // Before a login there is no station to name: the template's title stays.
  if (!text.IsEmpty()) CBaseFrame::SetWindowTitle(text);
}

void CAcctListFrame::SaveSettings() {
  if (m_view) m_view->SaveSettings();
  CBaseFrame::SaveSettings();
}
