#pragma once
// CView: a child of a frame that shows a document. It joins its document when created from a
// create context, paints through OnDraw, routes commands to its document after itself, and
// deletes itself when its window goes (leaving its document, which goes with its last view).
//
// Printing: views that print map ID_FILE_PRINT and ID_FILE_PRINT_DIRECT to OnFilePrint and
// ID_FILE_PRINT_PREVIEW to OnFilePrintPreview. The loop asks OnPreparePrinting (whose default
// shows the print dialog through DoPreparePrinting; Cancel prints nothing), then runs
// OnBeginPrinting, OnPrepareDC and OnPrint for each page (OnPrint draws with OnDraw unless
// overridden) and OnEndPrinting, on a printer DC whose pages go to the print service.

#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/DragDrop.h"

class CDocument;
class COleDataObject;
struct CPrintInfo;

class CView : public CWnd {
  DECLARE_DYNCREATE(CView)

 public:
  CView() = default;
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  BOOL Create(const char* className, const char* windowName, DWORD style, const CRect& rect,
              CWnd* parent, UINT id, void* context = nullptr) override;

  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnDraw(CDC* dc);
  // With `info` (printing) and the page count unknown (0xFFFF), printing stops after page 1.
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  // Shows the print dialog (the default printer without asking for a direct print or a
  // preview); FALSE when the user cancelled.
  BOOL DoPreparePrinting(CPrintInfo* info);
  virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);

  // Drops on the view, through its registered COleDropTarget; by default it accepts nothing.
  virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
  virtual void OnDragLeave();
  virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
  virtual DROPEFFECT OnDropEx(COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                              CPoint point);
  virtual DROPEFFECT OnDragScroll(DWORD keyState, CPoint point);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnPaint();
  int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
  LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
  void OnFilePrint();
  void OnFilePrintPreview();
  DECLARE_MESSAGE_MAP()

 private:
  friend class CDocument;
  void RunPrintLoop(bool direct, bool preview);
  CDocument* m_pDocument = nullptr;
};
