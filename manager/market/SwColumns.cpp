#include "manager/market/SwColumns.h"

#include "platform/res/ResourceModule.h"

namespace {

constexpr SwAlign L = SwAlign::Left;
constexpr SwAlign C = SwAlign::Center;
constexpr SwAlign R = SwAlign::Right;

// By column id. The shown columns are wide enough for a four-digit price, a volume in the
// tens of millions and a pair of sizes in the list font. The pack's texts 2834, 2838 and 2839 are
// price keywords in parentheses, so the last, high and low columns name themselves.
const SSwColumn kColumns[swcol::kCount] = {
    {2619, nullptr, L, 90}, {0, "Last", R, 70},     {2835, nullptr, R, 60}, {2841, nullptr, R, 60},
    {7333, nullptr, R, 70}, {7334, nullptr, R, 70}, {2609, nullptr, C, 90}, {2840, nullptr, R, 90},
    {0, "High", R, 70},     {0, "Low", R, 70},      {6700, nullptr, R, 0},  {2843, nullptr, R, 0},
    {2623, nullptr, L, 0},  {2741, nullptr, R, 0},  {2844, nullptr, L, 60}, {2845, nullptr, L, 0},
    {6699, nullptr, R, 0},  {7457, nullptr, R, 0},  {0, "Avg Vol", R, 0},   {0, "Spread", R, 0},
    {2849, nullptr, R, 0},  {2850, nullptr, R, 0},  {2851, nullptr, R, 0},  {2852, nullptr, R, 0},
    {2853, nullptr, R, 0},  {2854, nullptr, R, 0},  {2988, nullptr, R, 0},  {3842, nullptr, R, 0},
    {6282, nullptr, R, 0},  {6283, nullptr, R, 0},  {6442, nullptr, R, 0},  {4828, nullptr, R, 0},
    {6534, nullptr, R, 0},  {6018, nullptr, R, 0},  {6055, nullptr, R, 0},  {3918, nullptr, L, 0},
    {6056, nullptr, R, 0},  {6453, nullptr, R, 0},  {6454, nullptr, R, 0},  {6054, nullptr, R, 0},
    {6057, nullptr, R, 0},  {2796, nullptr, R, 0},  {6270, nullptr, R, 0},  {6271, nullptr, R, 0},
    {6272, nullptr, R, 0},  {6273, nullptr, R, 0},  {6274, nullptr, R, 0},  {6275, nullptr, R, 0},
    {6276, nullptr, R, 0},  {6277, nullptr, R, 0},  {6058, nullptr, R, 0},  {6059, nullptr, R, 0},
    {6060, nullptr, R, 0},  {6061, nullptr, R, 0},  {6063, nullptr, R, 0},  {6064, nullptr, R, 0},
    {6278, nullptr, R, 0},  {3830, nullptr, L, 0},  {6065, nullptr, R, 0},  {5021, nullptr, L, 0},
    {7378, nullptr, R, 0},  {0, "", L, 70},
};

}  // namespace

const SSwColumn& SwColumn(int id) {
  return kColumns[id >= 0 && id < swcol::kCount ? id : swcol::kFiller];
}

CString SwColumnHeader(int id) {
  const SSwColumn& column = SwColumn(id);
  return column.header ? LoadResText(column.header) : CString(column.literal);
}
