#include "manager/trading/mini/MiniRules.h"

#include <cstdio>

#include "msglib/orders/PositionMsgs.h"
#include "platform/res/ResourceModule.h"

namespace mini {

namespace {

struct SMiniSideWord {
  UINT text;
  char code;
};

// The ticket's own side words; both short-sale words mean the same order.
constexpr SMiniSideWord kMiniSideWords[] = {{3752, 'B'}, {3753, 'S'}, {3754, 'T'}, {3779, 'T'},
                                            {3783, 'M'}, {3780, 'P'}, {3781, 'E'}, {3782, 'C'}};

}  // namespace

std::optional<CRect> ParseWindowPos(const CString& text) {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  if (std::sscanf(text.Left(80).GetString(), "%d %d %d %d", &left, &top, &right, &bottom) != 4) {
    return std::nullopt;
  }
  const int width = right - left < kMinWidth ? kMinWidth : right - left;
  const int height = bottom - top < kMinHeight ? kMinHeight : bottom - top;
  return CRect(left, top, left + width, top + height);
}

char SideCodeOf(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty()) return 0;
  for (const SMiniSideWord& word : kMiniSideWords) {
    if (trimmed.CompareNoCase(LoadResText(word.text)) == 0) return word.code;
  }
  return 0;
}

CString SideWordOf(char code) {
  for (const SMiniSideWord& word : kMiniSideWords) {
    if (word.code == code) return LoadResText(word.text);
  }
  return {};
}

bool IsBuySide(char code) { return code == 'B' || code == 'C' || code == 'M'; }
bool IsSellSide(char code) { return code == 'S' || code == 'P' || code == 'T' || code == 'E'; }

SSideColours SideColoursOf(char code) {
  const COLORREF white = RGB(255, 255, 255);
  if (IsBuySide(code)) return {true, RGB(0, 0, 255), white};
  if (code == 'S' || code == 'P') return {true, RGB(255, 0, 0), white};
  if (code == 'T' || code == 'E') return {true, RGB(192, 0, 192), white};
  return {};
}

int PositionOf(const CPositionMsg& msg) {
  return msg.OpeningPosition + msg.SharesBot - msg.SharesSld;
}

}  // namespace mini
