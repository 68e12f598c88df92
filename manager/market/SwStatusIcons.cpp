/*
 * Works out which state icons a stock watch row earns and paints them as lettered squares, and
 * paints a cell's strip of tick colours. SwRowIcons turns the row's state into an ordered list,
 * DrawSwStatusIcons places that list in the cell, and DrawSwIcon paints each square. The SwIcon
 * value is the index into kIcons for both drawing and legend text.
 */
#include "manager/market/SwStatusIcons.h"

#include <algorithm>

#include "manager/core/cache/QuoteInfo.h"
#include "manager/market/SwRow.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/DC.h"

namespace {

struct SIcon {
  const char* letter;
  COLORREF color;
  UINT text;
};

// Rows stand in SwIcon order; the size check below notices a missing row but not two swapped ones.
constexpr SIcon kIcons[] = {
    {"N", RGB(0, 160, 255), 6517}, {"!", RGB(255, 128, 0), 6518},   {"B", RGB(0, 128, 255), 6519},
    {"S", RGB(255, 0, 0), 6520},   {"=", RGB(160, 160, 160), 6521}, {"v", RGB(96, 96, 96), 6522},
    {"H", RGB(255, 48, 48), 6523}, {"I", RGB(255, 255, 0), 6524},
};
static_assert(std::size(kIcons) == static_cast<std::size_t>(SwIcon::Count));

}  // namespace

UINT SwIconText(SwIcon icon) { return kIcons[static_cast<int>(icon)].text; }

void DrawSwIcon(CDC* dc, const CRect& box, SwIcon icon) {
  const SIcon& i = kIcons[static_cast<int>(icon)];
  CRect r = box;
  dc->FillSolidRect(r, i.color);
  dc->SetBkMode(TRANSPARENT);
  // Black letters on light squares, white on dark ones.
  const int light =
      (GetRValue(i.color) * 299 + GetGValue(i.color) * 587 + GetBValue(i.color) * 114) / 1000;
  // The weighted sum runs from 0 to 255: (0, 160, 255) gives 122 and a white letter, (255, 128, 0)
  // gives 151 and a black one.
  dc->SetTextColor(light < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  dc->DrawText(i.letter, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

std::vector<SwIcon> SwRowIcons(const CSwRow& row) {
  std::vector<SwIcon> icons;
  if (!row.HasStatus()) return icons;
  if (row.Is(CSwRow::kNewsMark)) icons.push_back(SwIcon::News);
  if (row.Is(CSwRow::kNotifyMark)) icons.push_back(SwIcon::Alert);
  // Runs once per imbalance, so one icon can appear up to three times; other values add nothing.
  const auto side = [&](int value) {
    if (value == 1) icons.push_back(SwIcon::Buy);
    if (value == 2) icons.push_back(SwIcon::Sell);
    if (value == 3) icons.push_back(SwIcon::BothSides);
    if (value == CSwRow::kAcknowledged) icons.push_back(SwIcon::Seen);
  };
  side(row.RegImbalance());
  side(row.InfoImbalance());
  side(row.OpeningImbalance());
  const bool haltedRecord = row.quoteInfo && row.quoteInfo->StatusCounter() > 0;
  if (haltedRecord || row.Halt()) icons.push_back(SwIcon::Halted);
  if (row.Indication() == 1 || row.Indication() == 3) icons.push_back(SwIcon::Indication);
  return icons;
}

void DrawSwStatusIcons(CDC* dc, const CRect& cell, const CSwRow& row) {
  if (cell.Width() < kSwIconStep) return;
  int left = cell.left + 1;
  for (SwIcon icon : SwRowIcons(row)) {
    // A cell 30 wide takes two icons, at offsets 1 and 15; a third would end at 42.
    if (left + kSwIconSize > cell.right) break;
    const int top = cell.CenterPoint().y - kSwIconSize / 2;
    DrawSwIcon(dc, CRect(left, top, left + kSwIconSize, top + kSwIconSize), icon);
    left += kSwIconStep;
  }
}

void DrawSwHistory(CDC* dc, const CRect& cell, const std::array<COLORREF, 10>& colors) {
  // Whole pixels only: a width of 65 gives parts of 6 and leaves 5 pixels over at the right.
  const int part = std::max(1, cell.Width() / static_cast<int>(colors.size()));
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // Zero marks an empty entry, so pure black cannot serve as a tick colour.
    if (colors[i] == 0) continue;
    const int left = cell.left + static_cast<int>(i) * part;
    dc->FillSolidRect(
        CRect(left, cell.top + 2, std::min(left + part - 1, cell.right), cell.bottom - 2),
        colors[i]);
  }
}
