#pragma once
// CNumpadDlg: a number entered by clicking keys on the screen, for a field of an order window.
// It opens just below the field it fills (above it when there is no room below, shifted left to
// stay on the screen); on OK the opener takes the entered text into the field.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/frames/Dialog.h"

class CNumpadDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 394;
  static constexpr int kEntry = 1677;
  static constexpr int kFirstKey = 1168;  // "7"; the keys run to "." (1180)
  static constexpr int kZero = 1177;
  static constexpr int kDoubleZero = 1178;
  static constexpr int kTripleZero = 1179;
  static constexpr int kPoint = 1180;
  static constexpr int kBackspace = 1022;
  static constexpr int kClear = 1206;

  // `anchor` in screen coordinates. With `decimal` the point key works and the zero groups do
  // not; without, the reverse.
  CNumpadDlg(const CRect& anchor, bool decimal, CWnd* parent = nullptr);

  // What a key does to the entered text: digits are appended, zeros only after something, one
  // point at most; backspace takes the last character, clear everything.
  static CString ApplyKey(const CString& text, int key);
  // Where a pad of `size` opens for `anchor` on the screen `screen`.
  static CPoint PlaceFor(const CRect& anchor, CSize size, const CRect& screen);

  CString entered;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnKey(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  CRect m_anchor;
  bool m_decimal;
};
