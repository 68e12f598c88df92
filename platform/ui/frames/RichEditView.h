#pragma once
// CRichEditView: a view that is a rich edit (the news story). It prints its text by formatted
// ranges inside margins of m_rectMargin (twips, half an inch by default), as many pages as the
// text takes.

#include <vector>

#include "platform/ui/frames/CtrlView.h"
#include "platform/ui/wrappers/RichEditCtrl.h"

class CRichEditView : public CCtrlView {
  DECLARE_DYNCREATE(CRichEditView)

 public:
  CRichEditView();
  ~CRichEditView() override;
  CRichEditCtrl& GetRichEditCtrl() const;

  CRect m_rectMargin{720, 720, 720, 720};

 protected:
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;

 private:
  // Lays out (and draws) one page from `start`; the first character of the next page.
  long FormatPage(CDC* dc, long start, bool render);
  mutable CRichEditCtrl m_rich;
  std::vector<long> m_pageStarts;  // the first character of each page printed so far
};
