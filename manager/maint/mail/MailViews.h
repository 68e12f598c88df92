#pragma once
// The messenger's two panes: the conversation so far (read-only, what the server delivered) and
// the next message the user writes (at most the longest mail). Both wrap their lines and paint
// in the colours the user chose.

#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/EditView.h"

class CMailItem;
class CMailListRplyMsg;
class CMailMsg;
class CMailMsgFrame;

// A pane in two colours of its own.
class CMailPaneView : public CEditView {
  DECLARE_DYNAMIC(CMailPaneView)

 public:
  void SetColours(COLORREF back, COLORREF text);
  COLORREF GetBackColour() const { return m_back; }
  COLORREF GetTextColour() const { return m_text; }
  CString GetText() const;

 protected:
  CMailPaneView() = default;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  CMailMsgFrame* Frame() const;
  HBRUSH CtlColor(CDC* dc, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_back = RGB(255, 255, 255);
  COLORREF m_text = RGB(0, 0, 0);
  CBrush m_brush;
};

class CMailInView : public CMailPaneView {
  DECLARE_DYNCREATE(CMailInView)

 public:
  // Live mail: nothing while the stored mail loads or for an empty text.
  void AppendMail(const CMailMsg& mail);
  void AppendMailItem(const CMailItem& item);
  // Every item of a page; the record id of its last item (0 for none).
  int AppendMailList(CMailListRplyMsg& reply);
  void Clear();

 protected:
  void OnInitialUpdate() override;

 private:
  void AppendEntry(const CString& time, const CString& origin, char stationType,
                   const CString& station, const CString& text);
};

class CMailOutView : public CMailPaneView {
  DECLARE_DYNCREATE(CMailOutView)

 public:
  void Clear();

 protected:
  void OnInitialUpdate() override;
};
