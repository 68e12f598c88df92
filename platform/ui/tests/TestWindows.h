#pragma once
// Windows, views, documents and an application the tests build on, each recording what it
// went through.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/core/WinApp.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/View.h"

constexpr UINT ID_VIEW_ONLY = 33001;
constexpr UINT ID_FRAME_ONLY = 33002;
constexpr UINT ID_APP_ONLY = 33003;
constexpr UINT ID_DOC_ONLY = 33004;
constexpr UINT ID_SHARED = 33005;
constexpr UINT ID_DISABLED_BY_VIEW = 33006;
constexpr UINT ID_RELABELLED = 33007;
constexpr UINT ID_HOT_KEY = 18;
constexpr UINT ID_RUN_HANDLER = 33008;

constexpr UINT kMainTemplate = 110;
constexpr UINT kClockTemplate = 253;
constexpr UINT kBrokenTemplate = 254;

// What the test windows did, in order.
struct Journal {
  std::vector<std::string> events;
  int docsDeleted = 0;
  int viewsDeleted = 0;
  int framesDeleted = 0;
  int initialUpdates = 0;
  int idleUpdates = 0;
  void Add(std::string e) { events.push_back(std::move(e)); }
  bool Has(const std::string& e) const;
  void Clear() { *this = Journal(); }
};
Journal& TheJournal();

class CTestDoc : public CDocument {
  DECLARE_DYNCREATE(CTestDoc)

 public:
  ~CTestDoc() override;

 protected:
  void OnDocCommand();
  DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
  DECLARE_DYNCREATE(CTestView)

 public:
  ~CTestView() override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  CString m_text = "IBM";

 protected:
  void OnViewCommand();
  void OnShared();
  void OnUpdateDisabled(CCmdUI* ui);
  void OnUpdateRelabelled(CCmdUI* ui);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};

class COtherView : public CView {
  DECLARE_DYNCREATE(COtherView)

 public:
  ~COtherView() override;
  void OnInitialUpdate() override;
};

// A view whose creation fails.
class CBrokenView : public CView {
  DECLARE_DYNCREATE(CBrokenView)

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  DECLARE_MESSAGE_MAP()
};

class CTestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CTestFrame)

 public:
  ~CTestFrame() override;
  std::vector<UINT_PTR> m_ticks;
  // Runs inside the frame's handler of ID_RUN_HANDLER, as a command handler's body would.
  std::function<void()> m_whileHandling;

 protected:
  void OnRunHandler();
  void OnFrameCommand();
  void OnShared();
  void OnTimer(UINT_PTR id);
  LRESULT OnIdleUpdate(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
 public:
  CTestApp();
  // The template's new document's frame, or null.
  CTestFrame* Open(UINT templateId);
  // Messages that never start idle work, besides the standard ones.
  UINT m_notIdle = 0;
  BOOL IsIdleMessage(const MSG* msg) override;

 protected:
  void OnAppCommand();
  DECLARE_MESSAGE_MAP()
};
