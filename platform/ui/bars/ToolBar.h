#pragma once
// CToolBar: a control bar of buttons from a toolbar resource (its command ids and an image
// strip), along the top of the frame or down its left side. Buttons take their enabled and
// checked states from command updates at idle time; their clicks are commands routed through
// the frame to the view; their tips are the text after '\n' of the pack text with the
// command's number.

#include <memory>

#include "platform/ui/bars/ControlBar.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/wrappers/ToolBarCtrl.h"

// Button styles and states as one value (style in the low word, state bits above).
constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
constexpr UINT TBBS_CHECKGROUP = TBSTYLE_CHECKGROUP;
constexpr UINT TBBS_DROPDOWN = TBSTYLE_DROPDOWN;
constexpr UINT TBBS_CHECKED = static_cast<UINT>(TBSTATE_CHECKED) << 16;
constexpr UINT TBBS_PRESSED = static_cast<UINT>(TBSTATE_PRESSED) << 16;
constexpr UINT TBBS_DISABLED = static_cast<UINT>(TBSTATE_ENABLED) << 16;
constexpr UINT TBBS_INDETERMINATE = static_cast<UINT>(TBSTATE_INDETERMINATE) << 16;
constexpr UINT TBBS_HIDDEN = static_cast<UINT>(TBSTATE_HIDDEN) << 16;

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  CToolBar();
  ~CToolBar() override;

  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = IDW_TOOLBAR);
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect borders = CRect(0, 0, 0, 0), UINT id = IDW_TOOLBAR);
  // The buttons and pictures of a toolbar resource.
  BOOL LoadToolBar(UINT id);
  BOOL LoadBitmap(UINT id);
  // Command ids in order, 0 for a separator; images are taken in order by the buttons.
  BOOL SetButtons(const UINT* ids, int count);
  void SetSizes(CSize button, CSize image);

  int GetCount() const;
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, CRect* rect) const;
  // For a separator, `image` is its width.
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  BOOL SetButtonText(int index, const char* text);
  CString GetButtonText(int index) const;
  CToolBarCtrl& GetToolBarCtrl() const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  CSize CalcDynamicLayout(int length, DWORD mode) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

 private:
  // The generic window creation stays out of callers' reach, as when this class's own Create and
  // CreateEx hid it; naming it here only tells the compiler the hiding is meant.
  using CControlBar::Create;
  using CControlBar::CreateEx;
  CSize Extent(bool horz) const;
  mutable CToolBarCtrl m_ctrl;
  std::unique_ptr<CImageList> m_images;
  CSize m_sizeImage{16, 15};
};
