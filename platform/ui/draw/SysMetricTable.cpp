/*
 * Keeps one process-wide table of metrics, indexed by the SM_ constants and filled from fixed
 * defaults on first use. Reads and writes check the index against the table's bounds, and a reset
 * copies a freshly built set of defaults over the changes.
 */
#include "platform/ui/draw/SysMetricTable.h"

#include <array>
#include <utility>

namespace {

struct DefaultSysMetrics {
  std::array<int, SM_COUNT> values{};
  DefaultSysMetrics() {
    // Only the listed metrics get a value; the others, SM_CXSCREEN among them, keep the 0 that
    // `values{}` gave them.
    const std::pair<int, int> table[] = {
        {SM_CXVSCROLL, 17},     {SM_CYHSCROLL, 17},  {SM_CYCAPTION, 23},   {SM_CXBORDER, 1},
        {SM_CYBORDER, 1},       {SM_CXDLGFRAME, 3},  {SM_CYDLGFRAME, 3},   {SM_CYVTHUMB, 17},
        {SM_CXHTHUMB, 17},      {SM_CXICON, 32},     {SM_CYICON, 32},      {SM_CXCURSOR, 32},
        {SM_CYCURSOR, 32},      {SM_CYMENU, 20},     {SM_CYVSCROLL, 17},   {SM_CXHSCROLL, 17},
        {SM_SWAPBUTTON, 0},     {SM_CXMIN, 136},     {SM_CYMIN, 39},       {SM_CXSIZE, 36},
        {SM_CYSIZE, 22},        {SM_CXFRAME, 4},     {SM_CYFRAME, 4},      {SM_CXMINTRACK, 136},
        {SM_CYMINTRACK, 39},    {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4},  {SM_CXEDGE, 2},
        {SM_CYEDGE, 2},         {SM_CXSMICON, 16},   {SM_CYSMICON, 16},    {SM_CYSMCAPTION, 17},
        {SM_CXSMSIZE, 16},      {SM_CYSMSIZE, 16},   {SM_CXMENUCHECK, 13}, {SM_CYMENUCHECK, 13},
        {SM_CXPADDEDBORDER, 0},
    };
    for (const auto& [index, value] : table) values[index] = value;
  }
};

std::array<int, SM_COUNT>& SysMetricValues() {
  static std::array<int, SM_COUNT> table = DefaultSysMetrics().values;
  return table;
}

}  // namespace

int TableSystemMetric(int index) {
  // An index out of range also reads as 0, so callers cannot tell it from a metric whose value is
  // 0.
  return index >= 0 && index < SM_COUNT ? SysMetricValues()[index] : 0;
}

void SetSystemMetric(int index, int value) {
  if (index >= 0 && index < SM_COUNT) SysMetricValues()[index] = value;
}

void ResetSystemMetricTable() { SysMetricValues() = DefaultSysMetrics().values; }
