/*
 * Brings the bridge up and takes it down. InitInstance builds the window through the document
 * template, starts the feed API, shows the frame and only then opens the connections; ExitInstance
 * shuts the API down. Both reach the API through the shared context.
 */
#include "dovefeed/DovefeedApp.h"

#include "dovefeed/DovefeedDoc.h"
#include "dovefeed/DovefeedResources.h"
#include "dovefeed/DovefeedView.h"
#include "dovefeed/FeedContext.h"
#include "dovefeed/MainFrame.h"
#include "dovefeed/feed/FeedRecords.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/frames/SingleDocTemplate.h"

CDovefeedApp::CDovefeedApp() : CWinApp("Dovefeed") {}

CMainFrame* CDovefeedApp::GetFrame() const {
  return m_pMainWnd && m_pMainWnd->IsKindOf(RUNTIME_CLASS(CMainFrame))
             ? static_cast<CMainFrame*>(m_pMainWnd)
             : nullptr;
}

BOOL CDovefeedApp::InitInstance() {
  if (!TheFeedContext() || !TheFeedContext()->GetApi()) return FALSE;
  AddDocTemplate(new CSingleDocTemplate(kDovefeedTemplate, RUNTIME_CLASS(CDovefeedDoc),
                                        RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CDovefeedView)));
  OnFileNew();
  // The template creates the frame during OnFileNew, so it can be looked up only from here on.
  CMainFrame* frame = GetFrame();
  if (!frame) return FALSE;
  StartFeedApi();
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  frame->OpenFeedConnections();
  return TRUE;
}

void CDovefeedApp::StartFeedApi() {
  CFeedRecordWriter block(IFeedApi::kAppBlockSize);
  block.Text(AppBlock::kNameAt, AppBlock::kNameWidth, "`Sample");
  block.UInt16(AppBlock::kBuildAt, kRequiredBuild);
  block.Byte(AppBlock::kMonthAt, 9);
  block.Byte(AppBlock::kDayAt, 4);
  block.UInt16(AppBlock::kYearAt, 2013);
  // Zeroed so that a build number Start leaves unwritten reads as 0 and fails the check below.
  BYTE result[IFeedApi::kResultBlockSize] = {};
  IFeedApi& api = *TheFeedContext()->GetApi();
  if (api.Start(kRequiredBuild, reinterpret_cast<const BYTE*>(block.Bytes().data()), result) !=
      kFeedOk) {
    AppMessageBox("Unable to initialize the feed API!", MB_OK | MB_ICONERROR);
    return;
  }
  const CFeedRecord answer(result, sizeof result);
  if (answer.UInt16(IFeedApi::kResultBuildAt) < kRequiredBuild) {
    CString text;
    text.Format("This application requires feed API build %d or greater.\n", kRequiredBuild);
    AppMessageBox(text, MB_OK | MB_ICONERROR);
  }
}

BOOL CDovefeedApp::IsIdleMessage(const MSG* msg) {
  // A range test: the feed's message numbers must stay together between these two, with no other
  // message among them. A null message goes to the base class.
  if (msg && msg->message >= WM_ORV_FEED_LEVEL1 && msg->message <= WM_ORV_FEED_NEWS) return FALSE;
  return CWinApp::IsIdleMessage(msg);
}

int CDovefeedApp::ExitInstance() {
  if (CFeedContext* context = TheFeedContext(); context && context->GetApi()) {
    context->GetApi()->Shutdown();
  }
  return CWinApp::ExitInstance();
}
