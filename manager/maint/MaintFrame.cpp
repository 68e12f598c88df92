/*
 * Carries a maintenance window from its opening arguments to its record. OnOpenArgs stores the
 * record number, then RequestStationList either shows cached stations at once or asks the server
 * and leaves OnStationListReply to continue. Both ways end in RequestRecordOnce, which spends the
 * number, so a later station reply cannot load the record again over the user's edits. The derived
 * frame supplies the display and the record request.
 */
#include "manager/maint/MaintFrame.h"

#include <cstdio>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "msglib/admin/StationListMsgs.h"
#include "platform/ui/core/MessageMap.h"

IMPLEMENT_DYNAMIC(CMaintFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CMaintFrame, CBaseFrame)
ON_WM_CREATE()
END_MESSAGE_MAP()

CMaintFrame::CMaintFrame(int kind, const char* section) : CBaseFrame(kind) { SetSection(section); }

CMaintFrame::~CMaintFrame() = default;

BOOL CMaintFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The window cannot be resized, so only its corner is restored below.
  cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  if (HasGlobal()) {
    const CString pos = OwnSection().Text("WindowPos", "");
    int left = 0;
    int top = 0;
    // SaveWindowPos writes four numbers but two are read: "100 50 900 650" gives left 100 and top
    // 50. With fewer than two, the place already in `cs` stands.
    if (std::sscanf(pos.GetString(), "%d %d", &left, &top) == 2) {
      cs.x = left;
      cs.y = top;
    }
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CMaintFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  m_statusBar = MakeStretchedStatusBar(*this);
  if (!m_statusBar) return -1;
  if (HasGlobal() && StationCmdLine().Multi) ShowInstanceCaption();
  return 0;
}

void CMaintFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  if (HasGlobal() && StationCmdLine().Multi) ShowInstanceCaption();
}

void CMaintFrame::OnOpenArgs(const SWindowArgs& args) {
  m_recordNumber = args.Number(0);
  const int instrument = args.Number(1);
  // The letter travels as its character code: 79 gives 'O', while zero or less falls back to 'E'.
  m_instrument = instrument > 0 ? static_cast<char>(instrument) : 'E';
  m_account = args.Text(0);
}

void CMaintFrame::RequestStationList(const CString& account) {
  if (!HasGlobal()) return;
  CBaseCache& cache = StationCache();
  CStationSession& session = StationSession();
  auto& lists = cache.AcctStore().GetStationLists();
  if (const auto found = lists.find(account); found != lists.end()) {
    ShowStations(found->second);
    RequestRecordOnce();
    return;
  }
  // No station request can be made here, so no reply would come to trigger the record; it is asked
  // for directly.
  if (!cache.FindAccount(account) || !session.HasMainConnection()) {
    RequestRecordOnce();
    return;
  }
  CStationListRqstMsg request;
  request.Acct = account;
  request.Compressed = false;
  const char type = session.GetStationType();
  // The rights widen by type: 'T' sets Trader only, 'M' adds Rudorar, 'S' sets all three, and
  // other types set none.
  request.Trader = type == 'M' || type == 'S' || type == 'T';
  request.Rudorar = type == 'M' || type == 'S';
  request.SuperManager = type == 'S';
  request.FullRecord = false;
  session.StampFromMainConnection(request);
  request.SourceThreadId = GetWireId();
  session.SendToServer(&request);
}

void CMaintFrame::OnStationListReply(const CStationListRplyMsg& reply) {
  ShowStations(reply);
  RequestRecordOnce();
}

void CMaintFrame::RequestRecordOnce() {
  // Returning without a connection leaves the number unspent, so a later call can still send it.
  if (m_recordNumber <= 0 || !HasGlobal() || !StationSession().HasMainConnection()) return;
  const int number = m_recordNumber;
  // Cleared before sending, so a call made during the send finds nothing left to ask for.
  m_recordNumber = 0;
  SendRecordRequest(number);
}

void CMaintFrame::SetStatusText(const CString& text) {
  if (m_statusBar && m_statusBar->GetSafeHwnd()) m_statusBar->SetPaneText(0, text);
}

CString CMaintFrame::GetStatusText() const {
  return m_statusBar && m_statusBar->GetSafeHwnd() ? m_statusBar->GetPaneText(0) : CString();
}

void CMaintFrame::SaveWindowPos() {
  // A minimised or maximised rectangle is not the window's normal place, so the last saved one is
  // kept.
  if (!HasGlobal() || IsIconic() || IsZoomed()) return;
  CRect rect;
  GetWindowRect(&rect);
  CString pos;
  pos.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  OwnSection().SetText("WindowPos", pos);
}

void CMaintFrame::SaveSettings() { SaveWindowPos(); }
