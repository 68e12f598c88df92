/*
 * Implements test windows that record what happens to them in one shared journal. CTestApp opens a
 * template, which creates a document, a frame and a view; commands sent afterwards travel through
 * the message maps, and the handler that takes one adds a line naming itself. Destructors and
 * update handlers raise counters instead. The journal outlasts the windows, so a test has to clear
 * it or compare with earlier counts.
 */
#include "platform/ui/tests/TestWindows.h"

#include <algorithm>

#include "platform/ui/core/CmdUI.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/MultiDocTemplate.h"

// Created on first use and kept until the process ends, so destructors of windows can still write
// to it.
Journal& TheJournal() {
  static Journal journal;
  return journal;
}

// Compares whole entries: "view key" does not find "view key 65".
bool Journal::Has(const std::string& e) const {
  return std::find(events.begin(), events.end(), e) != events.end();
}

// The dynamic creation entry lets a document template make the object from its runtime class
// alone.
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND(ID_DOC_ONLY, OnDocCommand)
END_MESSAGE_MAP()

CTestDoc::~CTestDoc() { ++TheJournal().docsDeleted; }
void CTestDoc::OnDocCommand() { TheJournal().Add("doc command"); }

// ID_SHARED is in the frame's map as well, so the journal's entry shows which of the two was asked
// first.
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND(ID_VIEW_ONLY, OnViewCommand)
ON_COMMAND(ID_SHARED, OnShared)
ON_UPDATE_COMMAND_UI(ID_DISABLED_BY_VIEW, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_RELABELLED, OnUpdateRelabelled)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CTestView::~CTestView() { ++TheJournal().viewsDeleted; }

// Counted before the base call, so whatever that call sets off already sees the new number.
void CTestView::OnInitialUpdate() {
  ++TheJournal().initialUpdates;
  CView::OnInitialUpdate();
}

void CTestView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // The background has to be filled first, because the text is drawn transparently over it.
  dc->FillSolidRect(client, RGB(0, 0, 64));
  dc->SetTextColor(RGB(255, 255, 0));
  dc->SetBkMode(TRANSPARENT);
  CRect cell(10, 10, 110, 30);
  dc->DrawText(m_text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CTestView::OnViewCommand() { TheJournal().Add("view command"); }
void CTestView::OnShared() { TheJournal().Add("view shared"); }
void CTestView::OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
void CTestView::OnUpdateRelabelled(CCmdUI* ui) { ui->SetText("Trade..."); }

// The key code is written in decimal, so the A key gives "view key 65". The base class is not
// called.
void CTestView::OnKeyDown(UINT ch, UINT, UINT) {
  TheJournal().Add("view key " + std::to_string(ch));
}

IMPLEMENT_DYNCREATE(COtherView, CView)
COtherView::~COtherView() { ++TheJournal().viewsDeleted; }
// Leaves an entry instead of raising initialUpdates, which keeps the two view classes apart;
// viewsDeleted counts both.
void COtherView::OnInitialUpdate() {
  TheJournal().Add("other view initial update");
  CView::OnInitialUpdate();
}

// Its OnCreate returns -1, which makes the creation of the window fail.
IMPLEMENT_DYNCREATE(CBrokenView, CView)
BEGIN_MESSAGE_MAP(CBrokenView, CView)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CBrokenView::OnCreate(LPCREATESTRUCT) { return -1; }

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_COMMAND(ID_FRAME_ONLY, OnFrameCommand)
ON_COMMAND(ID_SHARED, OnShared)
ON_COMMAND(ID_RUN_HANDLER, OnRunHandler)
ON_WM_TIMER()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

CTestFrame::~CTestFrame() { ++TheJournal().framesDeleted; }
void CTestFrame::OnFrameCommand() { TheJournal().Add("frame command"); }
void CTestFrame::OnShared() { TheJournal().Add("frame shared"); }
// Calling an empty std::function would throw, so without a body the command does nothing.
void CTestFrame::OnRunHandler() {
  if (m_whileHandling) m_whileHandling();
}
// Ticks are kept in the frame and not in the journal, so each frame has its own list and it goes
// with the frame.
void CTestFrame::OnTimer(UINT_PTR id) { m_ticks.push_back(id); }

// Only counts, then passes the message on so that the usual command updates still happen.
LRESULT CTestFrame::OnIdleUpdate(WPARAM wParam, LPARAM lParam) {
  ++TheJournal().idleUpdates;
  return CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_APP_ONLY, OnAppCommand)
END_MESSAGE_MAP()

CTestApp::CTestApp() : CWinApp("Rudorar") {
  // The first two templates differ only in their id. The third differs in its view class, so
  // opening it gets as far as the view and fails there.
  AddDocTemplate(new CMultiDocTemplate(kMainTemplate, RUNTIME_CLASS(CTestDoc),
                                       RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView)));
  AddDocTemplate(new CMultiDocTemplate(kClockTemplate, RUNTIME_CLASS(CTestDoc),
                                       RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView)));
  AddDocTemplate(new CMultiDocTemplate(kBrokenTemplate, RUNTIME_CLASS(CTestDoc),
                                       RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CBrokenView)));
}

// Any failure on the way gives null: an unknown id, no document, a document without views, or a
// parent that is not a CTestFrame.
CTestFrame* CTestApp::Open(UINT templateId) {
  CDocTemplate* t = FindTemplate(templateId);
  CDocument* doc = t ? t->OpenDocumentFile(nullptr) : nullptr;
  if (!doc || doc->GetViews().empty()) return nullptr;
  auto* frame = dynamic_cast<CTestFrame*>(doc->GetViews().front()->GetParentFrame());
  // The first frame opened becomes the main window; later ones leave it alone.
  if (frame && !m_pMainWnd) m_pMainWnd = frame;
  return frame;
}

BOOL CTestApp::IsIdleMessage(const MSG* msg) {
  // Zero means no extra message is set. It is tested first so that a message numbered 0 still goes
  // to the base class.
  if (m_notIdle && msg && msg->message == m_notIdle) return FALSE;
  return CWinApp::IsIdleMessage(msg);
}

void CTestApp::OnAppCommand() { TheJournal().Add("app command"); }
