#pragma once
// The on-screen pads: a value entered by clicking keys, for a field of an order window. Each
// opens just below the field it fills (above it when there is no room below, shifted left to
// stay on the screen); on OK the opener takes the entered text into the field. CNumpadDlg
// enters a number, CKeypadDlg a short text of digits, capital letters and slashes.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class COnScreenPadDlg : public CDialog {
 public:
  static constexpr int kFirstKey = 1168;  // "7"
  static constexpr int kZero = 1177;
  static constexpr int kBackspace = 1022;
  static constexpr int kClear = 1206;

  // Where a pad of `size` opens for `anchor` on the screen `screen`.
  static CPoint PlaceFor(const CRect& anchor, CSize size, const CRect& screen);

  CString entered;

 protected:
  COnScreenPadDlg(UINT templateId, int entryId, const CRect& anchor, CWnd* parent);
  // What a key does to `text`, the key adding `keyText`: zeros only after something, one point
  // at most; backspace takes the last character, clear everything.
  static CString ApplyKeyText(const CString& text, int key, const char* keyText);
  // The text a key adds; null for no key of this pad.
  virtual const char* KeyText(int key) const = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnKey(UINT id);
  // The entry on white; the keys' texts in blue, backspace and clear in red.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  int m_entryId;
  CRect m_anchor;
  CBrush m_white;
};

class CNumpadDlg : public COnScreenPadDlg {
 public:
  static constexpr UINT kTemplate = 394;
  static constexpr int kEntry = 1677;
  static constexpr int kDoubleZero = 1178;
  static constexpr int kTripleZero = 1179;
  static constexpr int kPoint = 1180;

  // `anchor` in screen coordinates. With `decimal` the point key works and the zero groups do
  // not; without, the reverse.
  CNumpadDlg(const CRect& anchor, bool decimal, CWnd* parent = nullptr);

  static CString ApplyKey(const CString& text, int key);

 protected:
  const char* KeyText(int key) const override;
  BOOL OnInitDialog() override;

 private:
  bool m_decimal;
};

class CKeypadDlg : public COnScreenPadDlg {
 public:
  static constexpr UINT kTemplate = 414;
  static constexpr int kEntry = 1991;
  static constexpr int kLastKey = 1204;  // "/"

  explicit CKeypadDlg(const CRect& anchor, CWnd* parent = nullptr);

  static CString ApplyKey(const CString& text, int key);

 protected:
  const char* KeyText(int key) const override;
};
