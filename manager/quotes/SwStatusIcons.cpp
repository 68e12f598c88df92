/*
 * Turns the status fields of a row into a list of icons and paints them, and paints tick histories
 * as coloured bars. SwRowIcons decides which icons apply and in what order; DrawSwStatusIcons
 * places them from the left and DrawSwIcon paints each one. The bitmaps come from one table
 * indexed by SwIcon and are kept in a static array shared by all callers.
 */
#include "manager/quotes/SwStatusIcons.h"

#include <algorithm>

#include "manager/core/cache/QuoteInfo.h"
#include "manager/quotes/SwRow.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/GdiTable.h"

namespace {

struct SIcon {
  UINT bitmap;
  UINT text;
};

// Indexed by the SwIcon value, so the rows must follow the order of the enumerators. The assertion
// below checks the count but not the order.
constexpr SIcon kIcons[] = {
    {264, 6517}, {275, 6518}, {277, 6520}, {278, 6519}, {280, 6523}, {268, 6522}, {266, 6521},
    {270, 6519}, {293, 6526}, {291, 6525}, {292, 6524}, {272, 6519}, {263, 6529}, {271, 6528},
    {274, 6527}, {593, 6532}, {591, 6531}, {592, 6530}, {281, 6533}, {282, 7741},
};
static_assert(std::size(kIcons) == static_cast<std::size_t>(SwIcon::Count));

// The pictures, loaded once and never deleted (they live as long as the program); a handle the
// drawing table no longer knows is loaded again.
HBITMAP IconBitmap(SwIcon icon) {
  static std::array<HBITMAP, static_cast<std::size_t>(SwIcon::Count)> bitmaps{};
  HBITMAP& bitmap = bitmaps[static_cast<std::size_t>(icon)];
  const GdiObject* known = bitmap ? FindGdi(bitmap, GdiKind::Bitmap) : nullptr;
  // The resource id is compared too, because a freed handle value can come back for another
  // bitmap. A null handle is loaded again on the next call.
  if (!known || known->resourceId != SwIconBitmap(icon)) bitmap = LoadResBitmap(SwIconBitmap(icon));
  return bitmap;
}

// A three-bit imbalance field's icon: the first of its four, by value.
void AddSide(std::vector<SwIcon>& icons, int value, SwIcon buy) {
  // Relies on buy, sell, both and seen being consecutive enumerators: value 2 with DayBuy gives
  // DaySell, and 7 gives DaySeen. Values 0 and 4 to 6 add no icon.
  const int first = static_cast<int>(buy);
  if (value == 1) icons.push_back(static_cast<SwIcon>(first));
  if (value == 2) icons.push_back(static_cast<SwIcon>(first + 1));
  if (value == 3) icons.push_back(static_cast<SwIcon>(first + 2));
  if (value == CSwRow::kAcknowledged) icons.push_back(static_cast<SwIcon>(first + 3));
}

}  // namespace

UINT SwIconBitmap(SwIcon icon) { return kIcons[static_cast<int>(icon)].bitmap; }

UINT SwIconText(SwIcon icon) { return kIcons[static_cast<int>(icon)].text; }

void DrawSwIcon(CDC* dc, CPoint corner, SwIcon icon) {
  if (HBITMAP bitmap = IconBitmap(icon)) {
    dc->DrawState(corner, CSize(kSwIconSize, kSwIconSize), CBitmap::FromHandle(bitmap), DST_BITMAP);
  }
}

std::vector<SwIcon> SwRowIcons(const CSwRow& row) {
  std::vector<SwIcon> icons;
  if (!row.HasStatus()) return icons;
  if (row.Is(CSwRow::kNewsMark)) icons.push_back(SwIcon::News);
  if (row.Is(CSwRow::kNotifyMark)) icons.push_back(SwIcon::Alert);
  AddSide(icons, row.RegImbalance(), SwIcon::ImbalanceBuy);
  AddSide(icons, row.InfoImbalance(), SwIcon::DayBuy);
  AddSide(icons, row.OpeningImbalance(), SwIcon::OpeningBuy);
  // The record's own status, when it has one, is a pause whatever the alerts said.
  const int halt = row.Halt();
  // At most one trading state icon is added, and a pause takes precedence, even over a halt
  // already acknowledged. Halt values 4 and 6 add none.
  if ((row.quoteInfo && row.quoteInfo->StatusCounter() > 0) || halt == 2 || halt == 5) {
    icons.push_back(SwIcon::Paused);
  } else if (halt == 1) {
    icons.push_back(SwIcon::Halted);
  } else if (halt == 3) {
    icons.push_back(SwIcon::Quotation);
  } else if (halt == CSwRow::kAcknowledged) {
    icons.push_back(SwIcon::HaltSeen);
  }
  if (row.Indication() == 1) icons.push_back(SwIcon::Limits);
  if (row.Indication() == CSwRow::kIndicationAcknowledged) icons.push_back(SwIcon::LimitsSeen);
  return icons;
}

void DrawSwStatusIcons(CDC* dc, const CRect& cell, const CSwRow& row) {
  // One icon needs 14 pixels: the one pixel margin and 13 for the picture.
  if (cell.Width() < kSwIconStep) return;
  int left = cell.left + 1;
  const int top = cell.CenterPoint().y - kSwIconSize / 2;
  for (SwIcon icon : SwRowIcons(row)) {
    // Stops before an icon would be cut. In a cell 30 pixels wide, icons start at 1 and 15; a
    // third at 29 would end at 42, so two are drawn.
    if (left + kSwIconSize > cell.right) break;
    DrawSwIcon(dc, CPoint(left, top), icon);
    left += kSwIconStep;
  }
}

void DrawSwHistory(CDC* dc, const CRect& cell, const std::array<COLORREF, 10>& colors) {
  // Whole pixels only: a cell 104 wide gives parts of 10, and the last 4 pixels stay free.
  const int part = std::max(1, cell.Width() / static_cast<int>(colors.size()));
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // Black is both the empty entry and the colour of an unknown tick, so either leaves a gap and
    // the other bars keep their places.
    if (colors[i] == 0) continue;
    const int left = cell.left + static_cast<int>(i) * part;
    // Each bar is one pixel narrower than its part, which separates neighbours.
    dc->FillSolidRect(
        CRect(left, cell.top + 2, std::min(left + part - 1, cell.right), cell.bottom - 2),
        colors[i]);
  }
}
