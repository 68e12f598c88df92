/*
 * Wraps the common toolbar control, which itself holds the buttons; this class keeps only the
 * borders, the image size and the image list. LoadToolBar shows the needed order: sizes, then the
 * bitmap cut by the image size, then the buttons that number its images. Methods that change
 * buttons ask the docking frame for a new layout, and the frame learns the bar's size from
 * CalcFixedLayout. Button styles cross the interface packed into one number that also carries the
 * button's state, which SetButtonInfo unpacks and GetButtonStyle packs.
 */
#include "platform/ui/bars/ToolBar.h"

#include <algorithm>

#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/BarControls.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/FrameWnd.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// A button of the bar as command updates see it.
class CToolCmdUI : public CCmdUI {
 public:
  // Addresses the button by command id, not by index, as the control's state calls expect.
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    Bar().EnableButton(static_cast<int>(m_nID), on);
  }
  void SetCheck(int check) override {
    Bar().CheckButton(static_cast<int>(m_nID), check == 1);
    // The state is read after CheckButton so that it holds the new checked bit; an earlier copy
    // would write the old one back. A check of 2 ends up unchecked and indeterminate.
    const int state = Bar().GetState(static_cast<int>(m_nID));
    Bar().SetState(static_cast<int>(m_nID),
                   check == 2 ? (state | TBSTATE_INDETERMINATE) : (state & ~TBSTATE_INDETERMINATE));
  }
  // Handlers often set menu wording through this call; ignoring it keeps the button captions as
  // they are.
  void SetText(const char*) override {}

 private:
  CToolBarCtrl& Bar() { return static_cast<CToolBar*>(m_pOther)->GetToolBarCtrl(); }
};

}  // namespace

CToolBar::CToolBar() = default;

// The wrapper's handle is borrowed, so it is dropped before m_ctrl is destroyed.
CToolBar::~CToolBar() { m_ctrl.m_hWnd = nullptr; }

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id) {
  if (!parent) return FALSE;
  m_dwStyle = style & CBRS_ALL;
  // These margins come on top of the bar's own border insets when CalcFixedLayout computes the
  // size.
  m_cxLeftBorder = borders.left;
  m_cyTopBorder = borders.top;
  m_cxRightBorder = borders.right;
  m_cyBottomBorder = borders.bottom;
  const DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD | (ctrlStyle & 0xFFFF);
  if (!CWnd::CreateEx(0, "ToolbarWindow32", nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id))
    return FALSE;
  SetOwner(parent);
  // A bar on the left or right side runs its buttons downward; the control can be told only once
  // its window exists.
  SendMessage(TB_ORV_SETVERTICAL, (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0);
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips(TRUE);
  return TRUE;
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
  m_ctrl.m_hWnd = m_hWnd;
  return m_ctrl;
}

// Only the button size reaches the control now. The image size is kept for the next LoadBitmap and
// does not cut an already loaded list again.
void CToolBar::SetSizes(CSize button, CSize image) {
  m_sizeImage = image;
  GetToolBarCtrl().SetButtonSize(button);
}

BOOL CToolBar::LoadBitmap(UINT id) {
  // The new list is built aside, so a failed load leaves the old images in use. Light grey is the
  // mask colour and turns transparent.
  auto images = std::make_unique<CImageList>();
  if (!images->Create(id, m_sizeImage.cx, 0, RGB(192, 192, 192))) return FALSE;
  m_images = std::move(images);
  GetToolBarCtrl().SetImageList(m_images.get());
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
  const ToolBarTemplate* bar = GetResourceModule()->FindToolBar(id);
  if (!bar || !m_hWnd) return FALSE;
  // The template's size is that of the picture, and 7 is added each way for the button around it:
  // 16 by 15 pictures give buttons of 23 by 22.
  SetSizes(CSize(bar->buttonSize.cx + 7, bar->buttonSize.cy + 7), bar->buttonSize);
  // A template without its own bitmap id uses the toolbar's id. A missing bitmap makes the result
  // FALSE, but the buttons are still set.
  const BOOL pictures = LoadBitmap(bar->bitmapId ? bar->bitmapId : id);
  const BOOL buttons = SetButtons(bar->buttons.data(), static_cast<int>(bar->buttons.size()));
  return pictures && buttons;
}

// Replaces all buttons. Pictures are counted over real buttons only: a command, a separator and
// another command use images 0 and 1, so the bitmap has no gap for the separator.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  CToolBarCtrl& ctrl = GetToolBarCtrl();
  while (ctrl.GetButtonCount() > 0) ctrl.DeleteButton(0);
  int image = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button;
    const UINT command = ids ? ids[i] : 0;
    button.idCommand = static_cast<int>(command);
    if (command == ID_SEPARATOR) {
      button.fsStyle = TBSTYLE_SEP;
      button.iBitmap = 0;
    } else {
      button.iBitmap = image++;
    }
    ctrl.AddButtons(1, &button);
  }
  // Null when the bar has no docking frame; then nothing is laid out here.
  if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
  return TRUE;
}

int CToolBar::GetCount() const { return GetToolBarCtrl().GetButtonCount(); }

int CToolBar::CommandToIndex(UINT id) const {
  return static_cast<int>(GetToolBarCtrl().CommandToIndex(id));
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button;
  if (!GetToolBarCtrl().GetButton(index, &button)) return 0;
  // A separator reports ID_SEPARATOR even if it was given a command id for a control placed over
  // it. GetButtonInfo returns that id as stored.
  return (button.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
}

void CToolBar::GetItemRect(int index, CRect* rect) const {
  GetToolBarCtrl().GetItemRect(index, rect);
}

// For a separator `image` is its width in pixels, not a picture index.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  TBBUTTONINFO info;
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE | TBIF_SIZE;
  info.idCommand = static_cast<int>(id);
  info.fsStyle = static_cast<BYTE>(style & 0xFF);
  // Styles carry states above the low word; "disabled" is the enabled bit turned round.
  const BYTE states = static_cast<BYTE>(style >> 16);
  // Style 0 therefore means a plain enabled button. 0x00010000 gives state 1 | 4 = 5, checked and
  // enabled; 0x00040000 gives state 0, disabled.
  info.fsState = static_cast<BYTE>((states & ~TBSTATE_ENABLED) |
                                   ((states & TBSTATE_ENABLED) ? 0 : TBSTATE_ENABLED));
  info.iImage = (style & TBSTYLE_SEP) ? 0 : image;
  // The width field is an unsigned word, so a negative width is raised to 0 instead of wrapping to
  // a huge one.
  info.cx = (style & TBSTYLE_SEP) ? static_cast<WORD>(std::max(0, image)) : 0;
  GetToolBarCtrl().SetButtonInfo(index, &info);
  if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON button;
  if (!GetToolBarCtrl().GetButton(index, &button)) {
    id = 0;
    style = 0;
    image = 0;
    return;
  }
  id = static_cast<UINT>(button.idCommand);
  style = GetButtonStyle(index);
  // Gives a separator's present width, the same meaning `image` has in SetButtonInfo, so the
  // values can be passed back.
  image = (button.fsStyle & TBSTYLE_SEP) ? ToolButtonRect(m_hWnd, index).Width() : button.iBitmap;
}

UINT CToolBar::GetButtonStyle(int index) const {
  TBBUTTON button;
  if (!GetToolBarCtrl().GetButton(index, &button)) return 0;
  // The XOR turns the enabled bit round: state 5 becomes 1 and is returned as 0x00010000 plus the
  // style byte.
  const BYTE states = static_cast<BYTE>(button.fsState ^ TBSTATE_ENABLED);
  return button.fsStyle | (static_cast<UINT>(states) << 16);
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  UINT id = 0, old = 0;
  int image = 0;
  // Reads the id and image first because SetButtonInfo writes all the fields together.
  GetButtonInfo(index, id, old, image);
  SetButtonInfo(index, id, style, image);
}

BOOL CToolBar::SetButtonText(int index, const char* text) {
  TBBUTTONINFO info;
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  // The structure takes a writable pointer, so the text is copied; the copy must live until the
  // call below returns. Null clears the caption.
  std::string copy = text ? text : "";
  info.pszText = copy.data();
  const BOOL done = GetToolBarCtrl().SetButtonInfo(index, &info);
  if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
  return done;
}

CString CToolBar::GetButtonText(int index) const {
  // Starts zeroed, so a failed call returns an empty text. The buffer size bounds how much of a
  // caption is read.
  char buffer[256] = {};
  TBBUTTONINFO info;
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = buffer;
  info.cchText = sizeof(buffer);
  GetToolBarCtrl().GetButtonInfo(index, &info);
  return CString(buffer);
}

// Finds the farthest right and bottom edge of the buttons. Across the bar's direction it is at
// least one button, so an empty horizontal bar still has a height.
CSize CToolBar::Extent(bool horz) const {
  CSize extent;
  for (int i = 0; i < GetCount(); ++i) {
    const CRect r = ToolButtonRect(m_hWnd, i);
    extent.cx = std::max<int>(extent.cx, r.right);
    extent.cy = std::max<int>(extent.cy, r.bottom);
  }
  // The size comes packed, with the width in the low word and the height in the high word.
  const DWORD size = GetToolBarCtrl().GetButtonSize();
  if (horz) extent.cy = std::max<int>(extent.cy, HIWORD(size));
  if (!horz) extent.cx = std::max<int>(extent.cx, LOWORD(size));
  return extent;
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  // Must come before measuring, since the button rectangles depend on the direction. Asking for a
  // size thus also turns the control.
  SendMessage(TB_ORV_SETVERTICAL, horz ? FALSE : TRUE);
  const CRect borders = BorderInsets();
  const CSize extent = Extent(horz != FALSE);
  // An extent of 200 by 22 with margins of 1 and no insets gives 202 by 24.
  CSize size(extent.cx + borders.left + borders.right + m_cxLeftBorder + m_cxRightBorder,
             extent.cy + borders.top + borders.bottom + m_cyTopBorder + m_cyBottomBorder);
  if (stretch && horz) size.cx = 32767;
  if (stretch && !horz) size.cy = 32767;
  return size;
}

// The requested length is ignored, so the bar isn't wrapped to fit; only the stretch and direction
// bits count.
CSize CToolBar::CalcDynamicLayout(int, DWORD mode) {
  return CalcFixedLayout((mode & LM_STRETCH) ? TRUE : FALSE, (mode & LM_HORZ) ? TRUE : FALSE);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CToolCmdUI state;
  state.m_pOther = this;
  const int count = GetCount();
  state.m_nIndexMax = static_cast<UINT>(count);
  for (int i = 0; i < count; ++i) {
    TBBUTTON button;
    // Separators are skipped here, and so is an index that stopped existing because a handler
    // removed buttons during the loop.
    if (!GetToolBarCtrl().GetButton(i, &button) || (button.fsStyle & TBSTYLE_SEP)) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = static_cast<UINT>(button.idCommand);
    state.DoUpdate(target, disableIfNoHandler);
  }
  // Controls on the bar (combos over separators) update like dialog controls.
  UpdateDialogControls(target, disableIfNoHandler);
}

// Finds the button under a client point for tooltips and returns its command id as the hit. `info`
// may be null when only the hit matters.
INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  for (int i = 0; i < GetCount(); ++i) {
    TBBUTTON button;
    if (!GetToolBarCtrl().GetButton(i, &button) || (button.fsStyle & TBSTYLE_SEP)) continue;
    const CRect r = ToolButtonRect(m_hWnd, i);
    if (!r.PtInRect(point)) continue;
    if (info) {
      info->hwnd = m_hWnd;
      info->uId = static_cast<UINT_PTR>(button.idCommand);
      info->rect = r;
      info->uFlags = 0;
      // The tip's text is asked for when it is about to show, so none is stored here.
      info->lpszText = LPSTR_TEXTCALLBACK;
    }
    return button.idCommand;
  }
  // Separators and empty space fall through to the base class.
  return CControlBar::OnToolHitTest(point, info);
}
