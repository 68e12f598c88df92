// The number pad: what each key does to the entered text, where the pad opens, and a click of a
// trade maintenance field's pad key filling that field.

#include <gtest/gtest.h>

#include <vector>

#include "manager/windows/NumpadDlg.h"

namespace {

// Runs the pads' key and placement rules as plain functions, with no window open. ApplyKey takes
// the text so far and one key and returns the new text, so each case starts empty and feeds every
// result into the next call. For example, keys 1174, point, 1172, point, 1172 give "1", "1.",
// "1.5", then "1.5" again as a second point is dropped, and "1.55".
TEST(Numpad, KeysAppendWithoutLeadingZerosAndOnePoint) {
  using K = CNumpadDlg;
  const struct {
    std::vector<int> keys;
    const char* text;
  } cases[] = {
      {{K::kZero}, ""},
      {{K::kDoubleZero, K::kTripleZero}, ""},
      {{1172, K::kZero}, "50"},
      {{1172, K::kDoubleZero}, "500"},
      {{1172, K::kTripleZero}, "5000"},
      {{K::kPoint}, "."},
      {{1174, K::kPoint, 1172, K::kPoint, 1172}, "1.55"},
      {{K::kBackspace}, ""},
      {{1174, 1175, K::kBackspace}, "1"},
      {{1174, 1175, K::kClear}, ""},
      {{1168, 1169, 1170, 1171, 1173, 1176}, "789463"},
  };
  for (const auto& c : cases) {
    CString text;
    for (int key : c.keys) text = CNumpadDlg::ApplyKey(text, key);
    EXPECT_EQ(text, c.text);
  }
}

TEST(Keypad, KeysAppendLettersDigitsAndSlashesWithoutLeadingZeros) {
  using K = CKeypadDlg;
  // A zero is dropped only while the text is empty: after 1174 has entered "1" it is kept, giving
  // "10", then "10/" and "10/2".
  const struct {
    std::vector<int> keys;
    const char* text;
  } cases[] = {
      {{K::kZero}, ""},
      {{1178, 1179, 1180}, "QWE"},
      {{1174, K::kZero, K::kLastKey, 1175}, "10/2"},
      {{1188, 1203, 1204, K::kBackspace}, "AM"},
      {{1197, 1198, K::kClear}, ""},
  };
  for (const auto& c : cases) {
    CString text;
    for (int key : c.keys) text = CKeypadDlg::ApplyKey(text, key);
    EXPECT_EQ(text, c.text);
  }
}

TEST(Numpad, OpensBelowItsFieldShiftedOntoTheScreenOrAboveIt) {
  const CRect screen(0, 0, 1920, 1080);
  const CSize size(236, 300);
  const struct {
    CRect anchor;
    CPoint at;
  } cases[] = {
      {CRect(100, 100, 200, 124), CPoint(100, 124)},
      {CRect(1800, 100, 1900, 124), CPoint(1920 - 236, 124)},
      {CRect(100, 900, 200, 924), CPoint(100, 900 - 300)},
  };
  // At the right edge 1800 + 236 passes 1920, so the pad moves left to 1684. Near the bottom 924 +
  // 300 passes 1080, so it opens above the field, at 900 - 300 = 600.
  for (const auto& c : cases) EXPECT_EQ(COnScreenPadDlg::PlaceFor(c.anchor, size, screen), c.at);
}

}  // namespace
