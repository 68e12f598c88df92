/*
 * Turns a staged order into one line of tagged text and back, driven by a single table that ties
 * each tag to a member and its format. TextForm walks the table to write "tag=value~" pieces, so a
 * quantity of 100 comes out as "2=100~"; Encode and TextLength are both built on it. Decode takes
 * each tag to its table row through an index and stores the value by the member's type. Reset
 * walks the same table, so a member without a row is neither cleared, written nor read. Times
 * without a date are placed on today, with a per-thread cache of the day's bounds.
 */
#include "manager/trading/listoe/StagedOrder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "guilib/FieldParse.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"

namespace {

// An old destination name that stored rows may still carry, and the name it goes by now.
constexpr UINT kTextRenamedDest = 4672;
constexpr UINT kTextRenamedDestNow = 4673;

using StagedMember = std::variant<bool CStagedOrder::*, int CStagedOrder::*, double CStagedOrder::*,
                                  CString CStagedOrder::*, OrvTime CStagedOrder::*>;

// The tag is what stored texts know a member by: rows may be reordered freely, but giving a tag to
// another member makes old texts load into the wrong place. The variant's type picks how the value
// is written and read.
struct SStagedField {
  int tag;
  StagedMember member;
  int decimals = 4;  // doubles: fixed decimals, or kStagedShortest for ten significant digits
};

constexpr int kStagedShortest = -1;

using S = CStagedOrder;
// The fields in the order they are written: numbers and switches always, then doubles always,
// then the texts that are not empty and the times that are set.
const std::array<SStagedField, 70> kStagedFields = {{
    {1, &S::Chosen},
    {2, &S::Qty},
    {3, &S::RefreshInterval},
    {4, &S::PingInterval},
    {5, &S::PctPerSlice},
    {6, &S::MinPctVolume},
    {7, &S::MaxPctVolume},
    {8, &S::Display},
    {9, &S::Duration},
    {24, &S::PriceKind},
    {33, &S::PriceTolerance},
    {34, &S::IgnorePrintsSize},
    {35, &S::IgnorePrintsPct},
    {36, &S::QtyToleranceSize},
    {37, &S::MarketStructure},
    {38, &S::OrderCompletion},
    {39, &S::Auction},
    {40, &S::QtyTolerancePct},
    {41, &S::SizeLow},
    {42, &S::SizeMax},
    {59, &S::ParentRecordId},
    {60, &S::Flag100},
    {70, &S::Flag1000000},
    {65, &S::LocateQty},
    {67, &S::MinQty},
    {31, &S::Spare31},
    {32, &S::QtyPercent},
    {10, &S::Premium, 2},
    {11, &S::Ratio},
    {12, &S::CashComponent, 2},
    {25, &S::PriceOffset, kStagedShortest},
    {26, &S::AuxPrice, kStagedShortest},
    {43, &S::Tilt},
    {44, &S::TargetPctVolume},
    {45, &S::TargetPrice},
    {46, &S::ReactPrice},
    {47, &S::MaxHighPctDeviation},
    {48, &S::MaxLowPctDeviation},
    {49, &S::ExecPriceLmt},
    {50, &S::AvgPriceLmt},
    {61, &S::Spare61},
    {68, &S::PegDiff},
    {69, &S::Discretion},
    {13, &S::PriceText},
    {14, &S::Acct},
    {15, &S::PairId},
    {16, &S::Side},
    {17, &S::Sym},
    {18, &S::Dest},
    {19, &S::Strategy},
    {20, &S::Aggression},
    {23, &S::ExecInst},
    {27, &S::PriceOrderType},
    {28, &S::Tif},
    {29, &S::User},
    {30, &S::Spare30},
    {51, &S::AlgoPriceType},
    {52, &S::SorPreference},
    {53, &S::Moo},
    {54, &S::Moc},
    {55, &S::OpportunisticTrade},
    {56, &S::TakeLiquidity},
    {57, &S::LocateBroker},
    {62, &S::BatchId},
    {63, &S::Urgency},
    {66, &S::StagedOrderType},
    {21, &S::StartTime},
    {22, &S::EndTime},
    {58, &S::OrderRcvdTime},
    {64, &S::LocateTime},
}};

// Position in kStagedFields by tag, -1 for the tags the record doesn't know.
constexpr int kStagedLastTag = 70;
// Built from kStagedFields, so it has to stay below it. A tag above kStagedLastTag would write
// past the end of the array; raise that constant with the table. If two rows shared a tag, Decode
// would reach only the later one.
const std::array<int, kStagedLastTag + 1> kStagedFieldByTag = [] {
  std::array<int, kStagedLastTag + 1> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < kStagedFields.size(); ++i) {
    index[static_cast<std::size_t>(kStagedFields[i].tag)] = static_cast<int>(i);
  }
  return index;
}();

// Writes only "tag="; the closing '~' is added by TextForm once the value is in place.
void AppendStagedTag(std::string& out, int tag) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, tag).ptr;
  out.append(digits, end);
  out += '=';
}

// A value that isn't zero is nudged up before rounding, so 0.125 writes as 0.13 as it always has.
void AppendStagedDouble(std::string& out, double value, int decimals) {
  // Zero is left out because the ten-digit form would show the nudge itself, as 1e-15 instead of
  // 0. On 12.5 the nudge lies beyond the tenth digit and the text stays 12.5.
  if (value != 0) value += 1e-15;
  if (decimals == kStagedShortest) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 10).ptr;
    out.append(digits, end);
  } else {
    out += FormatFixed(value, decimals);
  }
}

// Today at an "HHMMSS" time, as TextToTime reads it. Reloading a list reads a time or two per row
// and the calendar conversion costs microseconds, so the day's bounds are kept while the clock
// stays inside them, the zone is the same and the day has no clock change.
constexpr OrvTime kStagedDaySeconds = OrvTime{24} * 3600;

OrvTime ReadStagedTime(const CString& value) {
  const std::string& text = value.Str();
  // Only exactly six digits take the quick path; other text is left to TextToTime.
  const bool plain = text.size() == 6 && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
  if (!plain) return TextToTime(text.c_str());
  struct SStagedDay {
    OrvTime begin = 0;
    OrvTime end = 0;
    std::string zone;
  };
  // One cache per thread needs no lock. It starts with begin and end both 0, an empty range, so
  // the first call works out the day.
  thread_local SStagedDay day;
  const OrvTime now = GetClock().Now();
  const char* zoneNow = std::getenv("TZ");
  const std::string_view zone = zoneNow ? zoneNow : "";
  if (now < day.begin || now >= day.end || zone != day.zone) {
    const LocalTimeParts today = ToLocalParts(now);
    day.begin = MakeLocalTime(today.year, today.month, today.day);
    // On the last day of a month this passes a day such as 32, so MakeLocalTime has to carry it
    // into the next month.
    day.end = MakeLocalTime(today.year, today.month, today.day + 1);
    day.zone = zone;
    if (day.end - day.begin != kStagedDaySeconds) {
      // A 23- or 25-hour day can't be handled by adding seconds to midnight. The emptied range
      // keeps the cache from being used, so later calls that day come back here too.
      day.end = day.begin;
      return TextToTime(text.c_str());
    }
  }
  // Reads two digits, and a part out of range counts as 0: "093015" gives 9 * 3600 + 30 * 60 + 15
  // = 34215 seconds after midnight, while "256010" keeps only its 10 seconds.
  const auto part = [&](std::size_t at, OrvTime last) -> OrvTime {
    const OrvTime number = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return number <= last ? number : 0;
  };
  return day.begin + part(0, 23) * 3600 + part(2, 59) * 60 + part(4, 59);
}

}  // namespace

void CStagedOrder::Reset() {
  for (const SStagedField& field : kStagedFields) {
    std::visit(
        [this](auto member) {
          using T = std::remove_cvref_t<decltype(this->*member)>;
          this->*member = T();
        },
        field.member);
  }
  // The one default that isn't zero or empty; it has to follow the loop, which clears Tif as well.
  Tif = "DAY";
}

// The text is built to the end even when `sound` turns false, so the caller must look at the flag
// before using it.
std::string CStagedOrder::TextForm(bool& sound) const {
  std::string out;
  out.reserve(512);
  sound = true;
  for (const SStagedField& field : kStagedFields) {
    std::visit(
        [&](auto member) {
          const auto& value = this->*member;
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, CString>) {
            // This leaves the lambda only: the field is skipped together with its '~', and the
            // loop goes on.
            if (value.IsEmpty()) return;
            // '~' ends a field, so inside a value it would cut the value short on reading.
            if (value.Str().find('~') != std::string::npos) sound = false;
            AppendStagedTag(out, field.tag);
            out += value.Str();
          } else if constexpr (std::is_same_v<T, OrvTime>) {
            if (value == 0) return;
            AppendStagedTag(out, field.tag);
            out += TimeToText(value).Str();
          } else if constexpr (std::is_same_v<T, double>) {
            AppendStagedTag(out, field.tag);
            AppendStagedDouble(out, value, field.decimals);
          } else {
            AppendStagedTag(out, field.tag);
            char digits[16];
            // Switches go through the same cast and are written as 1 or 0.
            const auto end =
                std::to_chars(digits, digits + sizeof digits, static_cast<int>(value)).ptr;
            out.append(digits, end);
          }
          out += '~';
        },
        field.member);
  }
  return out;
}

// Gives the length even for an order Encode refuses, whether for a '~' or for its size.
std::size_t CStagedOrder::TextLength() const {
  bool sound = true;
  return TextForm(sound).size();
}

// A text of exactly kMaxTextLength still passes. On refusal `text` is emptied, so no earlier
// content can be mistaken for this order.
bool CStagedOrder::Encode(CString& text) const {
  bool sound = true;
  std::string out = TextForm(sound);
  if (!sound || out.size() > static_cast<std::size_t>(kMaxTextLength)) {
    text.Empty();
    return false;
  }
  text = CString(std::move(out));
  return true;
}

// Nothing is cleared first: a member whose tag is absent keeps its value. Empty texts and unset
// times are never written, so decoding into a used order without Reset leaves its old ones behind.
bool CStagedOrder::Decode(const char* text) {
  return OrvGuiForEachField(text, [this](int tag, const CString& value) {
    if (tag < 1 || tag > kStagedLastTag) return;
    const int at = kStagedFieldByTag[static_cast<std::size_t>(tag)];
    // Tags without a row are skipped, and the rest of the text is still read.
    if (at < 0) return;
    std::visit(
        [&](auto member) {
          auto& field = this->*member;
          using T = std::remove_cvref_t<decltype(field)>;
          if constexpr (std::is_same_v<T, bool>) {
            field = OrvAtoi(value.Str()) != 0;
          } else if constexpr (std::is_same_v<T, int>) {
            field = OrvAtoi(value.Str());
          } else if constexpr (std::is_same_v<T, double>) {
            field = OrvAtof(value.Str());
          } else if constexpr (std::is_same_v<T, OrvTime>) {
            field = ReadStagedTime(value);
          } else {
            field = value;
          }
        },
        kStagedFields[static_cast<std::size_t>(at)].member);
    // Tag 18 is Dest in the table, and it has just been stored above. The order holds the present
    // name from here on, so the next Encode writes that one.
    if (tag == 18 && Dest == LoadResText(kTextRenamedDest)) Dest = LoadResText(kTextRenamedDestNow);
  });
}
