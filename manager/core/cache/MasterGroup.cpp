/*
 * Writes a master group as one tagged line and reads it back. Both directions walk the same table
 * of tags and member pointers, so an amount added there is saved and loaded together.
 */
#include "manager/core/cache/MasterGroup.h"

#include "manager/core/cache/RecordLine.h"
#include "platform/base/Numbers.h"

namespace {

// The amounts of the line, in the order they are written.
struct AmountTag {
  int tag;
  double CMasterGroup::*field;
};
constexpr AmountTag kAmountTags[] = {
    {2, &CMasterGroup::ExposureLimit},    {5, &CMasterGroup::OpenOrderLimit},
    {6, &CMasterGroup::TradedLimit},      {7, &CMasterGroup::TotalLimit},
    {3, &CMasterGroup::PeakExposure},     {9, &CMasterGroup::PeakOpenOrderValue},
    {10, &CMasterGroup::PeakTradedValue}, {11, &CMasterGroup::PeakTotalValue},
};

}  // namespace

void CMasterGroup::Reset() { *this = CMasterGroup(); }

// The running totals and the member pointers are left out: they are worked out again from live
// accounts, trades and orders after a load.
CString CMasterGroup::ToString() const {
  CString line;
  if (!Name.IsEmpty()) AppendLineText(line, 1, Name);
  AppendLineNumber(line, 8, SelectBy);
  for (const AmountTag& a : kAmountTags) AppendLineAmount(line, a.tag, this->*a.field);
  for (const CString& id : MemberIds) AppendLineText(line, 4, id);
  return line;
}

bool CMasterGroup::FromString(const CString& line) {
  return ParseLine(line, [this](int tag, std::string_view value) {
    if (tag == 1) {
      Name = CString(value);
    } else if (tag == 4) {
      // Appends to what is there, so the target should start empty, as the fresh group made for
      // each line in LoadMasterGroups does.
      MemberIds.AddTail(CString(value));
    } else if (tag == 8) {
      SelectBy = OrvAtoi(value);
    } else {
      for (const AmountTag& a : kAmountTags) {
        if (a.tag == tag) this->*a.field = OrvAtof(value);
      }
    }
  });
}

bool CMasterGroup::HasMemberId(const CString& id) const {
  for (const CString& member : MemberIds) {
    if (member == id) return true;
  }
  return false;
}
