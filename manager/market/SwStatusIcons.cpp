#include "manager/market/SwStatusIcons.h"

#include "platform/base/Types.h"
#include "platform/ui/draw/DC.h"

namespace {

struct SIcon {
  const char* letter;
  COLORREF color;
  UINT text;
};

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
  dc->SetTextColor(light < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  dc->DrawText(i.letter, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
