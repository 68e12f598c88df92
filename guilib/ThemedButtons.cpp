/*
 * Paints two kinds of button from theme parts in answer to the custom-draw notification reflected
 * to them. Each handler starts with the default result and leaves it so when no theme is active or
 * BeginThemedDraw returns null, which lets the platform draw. Once the theme data is open, the
 * handler draws the whole face, closes the data and reports that default drawing is to be skipped.
 */
#include "guilib/ThemedButtons.h"

#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/draw/Theme.h"

namespace {

// Parts and states of the "BUTTON" and "COMBOBOX" theme classes.
constexpr int kThemedButtonsPushButton = 1;
constexpr int kComboDropDown = 1, kComboBorder = 4;
// Both handlers use the first four states; kDefaulted is for the push button alone.
constexpr int kThemedButtonsNormal = 1, kThemedButtonsHot = 2, kThemedButtonsPressed = 3,
              kThemedButtonsDisabled = 4, kDefaulted = 5;

// At the erase and the paint stage: the parent's background behind the button (at the erase
// stage) and the theme data of `themeClass`. Null at other stages, or when the theme cannot be
// opened: then the platform draws the button.
HTHEME BeginThemedDraw(HWND button, const NMCUSTOMDRAW& draw, const char* themeClass) {
  if (draw.dwDrawStage != CDDS_PREERASE && draw.dwDrawStage != CDDS_PREPAINT) return nullptr;
  const CRect bounds(draw.rc);
  // Theme faces can have transparent corners, so what lies behind must be drawn before the face.
  if (draw.dwDrawStage == CDDS_PREERASE) DrawThemeParentBackground(button, draw.hdc, &bounds);
  // The caller owns the returned handle and has to close it.
  return OpenThemeData(button, themeClass);
}

// The size of a button's picture: a bitmap's, or an icon's.
CSize ImageSize(HGDIOBJ image, bool bitmap) {
  if (!image) return CSize(0, 0);
  if (bitmap) {
    BITMAP bm{};
    GetObject(image, sizeof bm, &bm);
    return CSize(bm.bmWidth, bm.bmHeight);
  }
  const GdiObject* icon = FindGdiObject(image, GdiKind::Icon);
  // An icon handle missing from the table counts as 0 by 0.
  return icon ? icon->size : CSize(0, 0);
}

}  // namespace

IMPLEMENT_DYNAMIC(CThemedImageButton, CButton)

BEGIN_MESSAGE_MAP(CThemedImageButton, CButton)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

void CThemedImageButton::OnCustomDraw(NMHDR* header, LRESULT* result) {
  *result = CDRF_DODEFAULT;
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
  const DWORD style = GetStyle();
  // Buttons with text alone have neither style and stay with the platform.
  if (!(style & (BS_ICON | BS_BITMAP)) || !IsThemeActive()) return;
  HTHEME theme = BeginThemedDraw(m_hWnd, *draw, "BUTTON");
  if (!theme) return;
  const CRect bounds(draw->rc);
  // The button type is a number held in the low bits, not a flag, so it is compared after masking.
  const bool defaultButton = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  const bool pushLike = (style & BS_PUSHLIKE) != 0;
  const bool set = pushLike && GetCheck() == BST_CHECKED;
  const bool pressed = (draw->uItemState & CDIS_SELECTED) != 0;
  int state = defaultButton ? kDefaulted : kThemedButtonsNormal;
  // The first match wins: disabled, pressed or checked, hot, then default or normal. A checked
  // button under the pointer shows as hot, so the pointer still has a visible effect on it.
  if (!IsWindowEnabled()) {
    state = kThemedButtonsDisabled;
  } else if (pressed || (set && !(draw->uItemState & CDIS_HOT))) {
    state = kThemedButtonsPressed;
  } else if (draw->uItemState & CDIS_HOT) {
    state = kThemedButtonsHot;
  }
  DrawThemeBackground(theme, draw->hdc, kThemedButtonsPushButton, state, &bounds, nullptr);
  CRect content;
  // The content rectangle depends on the part and state, and has to be read before the theme data
  // is closed.
  GetThemeBackgroundContentRect(theme, draw->hdc, kThemedButtonsPushButton, state, &bounds,
                                &content);
  CloseThemeData(theme);

  const bool bitmap = (style & BS_BITMAP) != 0;
  HGDIOBJ image =
      bitmap ? reinterpret_cast<HGDIOBJ>(GetBitmap()) : reinterpret_cast<HGDIOBJ>(GetIcon());
  if (image) {
    const CSize size = ImageSize(image, bitmap);
    CPoint at;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is likewise top and bottom. So
    // neither bit or both bits mean centred: a 16 pixel picture in a 40 pixel content area starts
    // 12 pixels in.
    const DWORD horizontal = style & BS_CENTER;
    const DWORD vertical = style & BS_VCENTER;
    at.x = horizontal == BS_LEFT    ? content.left
           : horizontal == BS_RIGHT ? content.right - size.cx
                                    : content.left + (content.Width() - size.cx) / 2;
    at.y = vertical == BS_TOP      ? content.top
           : vertical == BS_BOTTOM ? content.bottom - size.cy
                                   : content.top + (content.Height() - size.cy) / 2;
    // The picture moves with the pushed-in look, and stays moved on a checked button even while
    // its face is hot.
    if (pressed || set) at.Offset(1, 1);
    CDC* dc = CDC::FromHandle(draw->hdc);
    const UINT flags = IsWindowEnabled() ? DSS_NORMAL : DSS_DISABLED;
    if (bitmap) {
      dc->DrawState(at, size, CBitmap::FromHandle(reinterpret_cast<HBITMAP>(image)), flags);
    } else {
      dc->DrawState(at, size, reinterpret_cast<HICON>(image), flags);
    }
  }
  *result = CDRF_SKIPDEFAULT;
}

IMPLEMENT_DYNAMIC(CThemedCbButton, CButton)

BEGIN_MESSAGE_MAP(CThemedCbButton, CButton)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

void CThemedCbButton::OnCustomDraw(NMHDR* header, LRESULT* result) {
  *result = CDRF_DODEFAULT;
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
  if (!IsThemeActive()) return;
  HTHEME theme = BeginThemedDraw(m_hWnd, *draw, "COMBOBOX");
  if (!theme) return;
  const CRect bounds(draw->rc);
  const int state = !IsWindowEnabled()                   ? kThemedButtonsDisabled
                    : (draw->uItemState & CDIS_SELECTED) ? kThemedButtonsPressed
                    : (draw->uItemState & CDIS_HOT)      ? kThemedButtonsHot
                                                         : kThemedButtonsNormal;
  DrawThemeBackground(theme, draw->hdc, kComboBorder, state, &bounds, nullptr);
  CRect arrow = bounds;
  // The arrow part lies one pixel inside the border part so as not to cover it: 20 by 20 leaves 18
  // by 18.
  arrow.DeflateRect(1, 1);
  DrawThemeBackground(theme, draw->hdc, kComboDropDown, state, &arrow, nullptr);
  CloseThemeData(theme);
  *result = CDRF_SKIPDEFAULT;
}
