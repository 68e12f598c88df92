/*
 * Turns an account record into the values the edit pages show, and turns those values back into a
 * maintenance request. LoadValues fills the pages, the page and tier checks refuse bad input,
 * CheckBeforeSend looks across pages, and BuildRequest packs the result and empties the pages'
 * lists. One table of boxes per page maps control ids to flag bits for loading and sending, and
 * for some pages also for saved defaults. The rest converts codes to combo positions, keeps the
 * tier, route and risk row lists, and writes and reads the text lines of defaults and files.
 */
#include "manager/maint/accounts/AcctEditValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>

#include "guilib/TextIds.h"
#include "guilib/WireText.h"
#include "manager/core/services/CodeTexts.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace AcctEdit {

namespace {

// Control ids repeat from table to table: 1947 is one bit here, another on the risk page and a
// third on the margin page. A table therefore goes with its own page's BoxStates and no other.
constexpr SBox kAccountBoxes[] = {
    {1947, Word::Flags2, 0x20000},
    {2098, Word::Flags2, 0x200000},
    {2231, Word::Flags2, 0x10000000},
    {2261, Word::Flags2, 0x20000000},
};

constexpr SBox kFeesBoxes[] = {
    {1232, Word::Flags, 0x100},
    {1068, Word::Flags, 0x400},
};

// A fourth value of true marks a box that starts ticked on a new account. The bits must stay apart
// from those of the margin, third risk, options and compliance tables, because BuildRequest sends
// all of these for an equities account and a later table would overwrite an earlier one.
constexpr SBox kRiskBoxes[] = {
    {1888, Word::Flags, 1U << 2},   {1890, Word::Flags, 1U << 4},
    {1891, Word::Flags, 1U << 5},   {1895, Word::Flags, 1U << 6, true},
    {1912, Word::Flags, 1U << 9},   {1897, Word::Flags, 1U << 11},
    {1913, Word::Flags, 1U << 12},  {1914, Word::Flags, 1U << 13},
    {1947, Word::Flags, 1U << 25},  {1948, Word::Flags, 1U << 26},
    {1981, Word::Flags, 1U << 29},  {1949, Word::Flags2, 1U << 4},
    {1950, Word::Flags2, 1U << 5},  {1951, Word::Flags2, 1U << 13},
    {1952, Word::Flags2, 1U << 14}, {1953, Word::Flags2, 1U << 15},
    {1954, Word::Flags2, 1U << 16}, {2324, Word::Flags2, 1U << 22},
    {2231, Word::Flags2, 1U << 23}, {2241, Word::Flags2, 1U << 24},
    {2255, Word::Flags2, 1U << 25}, {2256, Word::Flags2, 1U << 26},
    {2257, Word::Flags2, 1U << 27}, {2098, Word::Flags2, 1U << 30},
    {2266, Word::Flags3, 1U << 1},  {2258, Word::Flags3, 1U << 2},
    {2275, Word::Flags3, 1U << 5},  {2279, Word::Flags3, 1U << 7},
    {2345, Word::Flags3, 1U << 15}, {2348, Word::Flags3, 1U << 16},
    {2350, Word::Flags3, 1U << 19},
};

constexpr SBox kMarginBoxes[] = {
    {1889, Word::Flags, 1U << 3},   {1921, Word::Flags, 1U << 16},  {1922, Word::Flags, 1U << 17},
    {1936, Word::Flags, 1U << 30},  {1937, Word::Flags, 1U << 14},  {1981, Word::Flags2, 1U << 0},
    {1983, Word::Flags2, 1U << 1},  {1986, Word::Flags2, 1U << 2},  {1984, Word::Flags2, 1U << 12},
    {1947, Word::Flags3, 1U << 0},  {2098, Word::Flags3, 1U << 4},  {2231, Word::Flags3, 1U << 6},
    {2292, Word::Flags3, 1U << 8},  {1985, Word::Flags3, 1U << 9},  {1987, Word::Flags3, 1U << 24},
    {1988, Word::Flags3, 1U << 25}, {1989, Word::Flags3, 1U << 26},
};

constexpr SBox kRisk3Boxes[] = {
    {1938, Word::Flags2, 1U << 19}, {1952, Word::Flags2, 1U << 20}, {1930, Word::Flags, 1U << 18},
    {1932, Word::Flags, 1U << 19},  {1933, Word::Flags, 1U << 23},  {1935, Word::Flags, 1U << 24},
};

// 2097 asks for a one-time change: it is never taken from the record.
constexpr int kOneTimeBox = 2097;
constexpr SBox kOptionsBoxes[] = {
    {2079, Word::Flags2, 1U << 6},         {2095, Word::Flags2, 1U << 9, true},
    {2094, Word::Flags2, 1U << 11, true},  {2360, Word::Flags3, 1U << 20},
    {kOneTimeBox, Word::Flags2, 1U << 10},
};

// Several bits are also in the equities tables, such as 1U << 6 in the risk table and 1U << 16 in
// the margin table. They do not collide, because BuildRequest sends either the equities tables or
// this one, by the account's instrument.
constexpr SBox kFuturesBoxes[] = {
    {1895, Word::Flags, 1U << 6, true}, {1896, Word::Flags, 1U << 7, true},
    {1897, Word::Flags, 1U << 22},      {1921, Word::Flags, 1U << 16},
    {1922, Word::Flags, 1U << 17},      {1923, Word::Flags, 1U << 14},
    {1926, Word::Flags, 1U << 15},      {1930, Word::Flags, 1U << 18},
    {1932, Word::Flags, 1U << 19},      {1933, Word::Flags, 1U << 23},
    {1935, Word::Flags, 1U << 24},      {1938, Word::Flags2, 1U << 19},
    {1952, Word::Flags2, 1U << 20},
};

constexpr SBox kContractBoxes[] = {
    {1936, Word::Flags, 1U << 20},
    {1937, Word::Flags, 1U << 21},
};

constexpr SBox kComplianceBoxes[] = {
    {1915, Word::Flags3, 1U << 12},
};

// Read together with AcctStatus 1: the pair is shown as status entry 3.
constexpr std::uint32_t kStatusGoneBit = 0x8;
constexpr std::uint32_t kMaxLossPercentBit = 0x400;
constexpr std::uint32_t kTraineePercentBit = 0x2000;
constexpr std::uint32_t kTraineeOnBit = 0x4000;
constexpr std::uint32_t kExcessBasisBit = 0x8000000;
// The bits BuildRequest clears before it sets the chosen mode. OptionModeOf does not look at 0x80,
// so that bit selects no mode.
constexpr std::uint32_t kOptionModeBits2 = 0x80 | 0x100 | 0x40000;
constexpr std::uint32_t kOptionModeBits3 = 0x20000 | 0x40000;
// Levels 0, 1 and 2 are these bits in rising order, so BuildRequest can shift 0x200000 by the
// level.
constexpr std::uint32_t kOptionLevelBits3 = 0x200000 | 0x400000 | 0x800000;

// The position of a code in its array is its combo index, so reordering an array changes what a
// chosen entry sends.
constexpr char kOatsCodes[] = {'A', 'C', 'E', 'I', 'O', 'P', 'U', 'X'};
constexpr char kRiskActions[] = {'N', 'M', 'C', 'D'};
// Parallel to kRiskActions: RiskActionText finds the position there and uses it here, so both
// arrays must grow together.
constexpr UINT kRiskActionTexts[] = {4579, 7116, 7117, 7118};
constexpr char kCommUnits[] = {'C', 'D', 'E', 'Y', 'N'};

// Texts of the check on OK.
constexpr UINT kTextAcctExists = 7103;
constexpr UINT kTextTraineeUnitMismatch = 7890;
constexpr UINT kTextAcctMaintError = 7891;
constexpr UINT kTextNoWireBreaker = kNoWireBreakerText;

// The account page's controls the checks name.
constexpr int kAcctEdit = 1717;
constexpr int kAcctDescriptionEdit = 1748;
constexpr int kGroupCombo = 1853;
constexpr int kBoAcctEdit = 1770;
constexpr int kBoGroupCombo = 1855;
constexpr int kClearIdCombo = 1854;
// In the order of SAccountValues::users, because CheckBeforeSend pairs the two by index.
constexpr int kAcctUserEdits[5] = {1852, 1857, 1858, 1869, 1870};
constexpr int kAcctNotesEdit = 1873;
constexpr int kCurrencyCombo = 1874;
constexpr int kCommNameCombo = 1903;
constexpr int kOptionsCommNameCombo = 1913;
constexpr int kTraineeUnitCombo = 2187;

// Returns the record's own word and not a copy, so that SetBit can change it in place.
std::uint32_t& WordOf(CAcctFields& fields, Word word) {
  switch (word) {
    case Word::Flags:
      return reinterpret_cast<std::uint32_t&>(fields.Flags);
    case Word::Flags2:
      return reinterpret_cast<std::uint32_t&>(fields.Flags2);
    case Word::Flags3:
      break;
  }
  return reinterpret_cast<std::uint32_t&>(fields.Flags3);
}

std::uint32_t WordValue(const CAcctFields& fields, Word word) {
  switch (word) {
    case Word::Flags:
      return static_cast<std::uint32_t>(fields.Flags);
    case Word::Flags2:
      return static_cast<std::uint32_t>(fields.Flags2);
    case Word::Flags3:
      break;
  }
  return static_cast<std::uint32_t>(fields.Flags3);
}

// Any masked bit that is set gives 1. Without a record the box takes its newAccount default. Ids
// outside the table keep their state.
void LoadBoxes(BoxStates& boxes, std::span<const SBox> table, const CAcctItem* record) {
  for (const SBox& box : table) {
    boxes[box.id] = record ? ((WordValue(*record, box.word) & box.mask) != 0 ? 1 : 0)
                           : (box.newAccount ? 1 : 0);
  }
}

// Touches just the bits of the mask, which is what lets several pages write into the same word one
// after another.
void SetBit(CAcctFields& fields, Word word, std::uint32_t mask, bool on) {
  std::uint32_t& value = WordOf(fields, word);
  value = on ? (value | mask) : (value & ~mask);
}

// A box missing from the map counts as unticked and clears its bit. The page's boxes must
// therefore have been loaded first, which LoadValues does for every table, even for a new account.
void SendBoxes(const BoxStates& boxes, std::span<const SBox> table, CAcctFields& request) {
  for (const SBox& box : table) {
    const auto found = boxes.find(box.id);
    SetBit(request, box.word, box.mask, found != boxes.end() && found->second != 0);
  }
}

// The bits of `table` in one word, as the page's boxes hold them.
std::uint32_t BoxWord(const BoxStates& boxes, std::span<const SBox> table, Word word) {
  // Collects ticked boxes of the one word and leaves all other bits zero. With 1888 and 1890
  // ticked on the risk page, Flags gives 4 + 16 = 20.
  std::uint32_t value = 0;
  for (const SBox& box : table) {
    const auto found = boxes.find(box.id);
    if (box.word == word && found != boxes.end() && found->second != 0) value |= box.mask;
  }
  return value;
}

// The Word value is the index into `words`, so they must come in the order Flags, Flags2, Flags3.
// Every box of the table is set, so a zero word unticks its boxes.
void BoxesFromWords(BoxStates& boxes, std::span<const SBox> table,
                    const std::array<std::uint32_t, 3>& words) {
  for (const SBox& box : table) {
    boxes[box.id] = (words[static_cast<std::size_t>(box.word)] & box.mask) != 0 ? 1 : 0;
  }
}

// An empty schedule name means the account has its own rates. BuildRequest does the reverse and
// sends an empty name for own rates.
void LoadCommission(SCommission& comm, const CString& schedule, double rate, char unit, double min,
                    double max, double addition) {
  comm.ownRates = schedule.IsEmpty();
  comm.schedule = schedule;
  comm.rate = rate;
  // The trip through the index replaces a unit that is not in kCommUnits by 'C', so the page
  // always holds one it can show.
  comm.unit = IndexToCommUnit(CommUnitToIndex(unit));
  comm.min = min;
  comm.max = max;
  comm.addition = addition;
}

// The page has one maximum loss field for two record fields, and the percent bit decides which of
// them fills it.
void LoadLoss(SLossValues& loss, const CAcctItem& record) {
  loss.percent = (static_cast<std::uint32_t>(record.Flags3) & kMaxLossPercentBit) != 0;
  loss.maxLoss = loss.percent ? record.MaxLossPct : record.MaxLoss;
  loss.maxLossAction = RiskActionToComboIndex(record.MaxLossAction);
  loss.minBal = record.MinBal;
  loss.minBalAction = RiskActionToComboIndex(record.MinBalAction);
  loss.lmpAction = RiskActionToComboIndex(record.LmpAction);
  loss.lmpThreshold = record.LmpThreshold;
  loss.lmpPercent = record.LmpPercent;
}

// Reverses LoadLoss and zeroes the field not in use. A value of 5 with percent on sends MaxLossPct
// 5 and MaxLoss 0; with percent off it sends MaxLoss 5 and MaxLossPct 0.
void SendLoss(const SLossValues& loss, CAcctMaintRqstMsg& request) {
  request.MaxLoss = loss.percent ? 0 : loss.maxLoss;
  request.MaxLossPct = loss.percent ? loss.maxLoss : 0;
  SetBit(request, Word::Flags3, kMaxLossPercentBit, loss.percent);
  request.MinBal = loss.minBal;
  request.MaxLossAction = ComboIndexToRiskAction(loss.maxLossAction);
  request.MinBalAction = ComboIndexToRiskAction(loss.minBalAction);
  request.LmpAction = ComboIndexToRiskAction(loss.lmpAction);
  request.LmpThreshold = loss.lmpThreshold;
  request.LmpPercent = loss.lmpPercent;
}

// Zero and negative values both mean no limit, so a stored -1 loads as off with value 0 and
// LimitValue later sends it as 0.
template <class T>
SLimit<T> LimitOf(T value) {
  return value > 0 ? SLimit<T>{true, value} : SLimit<T>{false, 0};
}

// A value left in a field whose limit is off is not sent.
template <class T>
T LimitValue(const SLimit<T>& limit) {
  return limit.on ? limit.value : 0;
}

// The order of the tests decides when more than one bit is set: flags2 0x100 wins over all others.
// With none set the mode is 4, for which BuildRequest sets no bit.
int OptionModeOf(std::uint32_t flags2, std::uint32_t flags3) {
  if (flags2 & 0x100) return 0;
  if (flags2 & 0x40000) return 1;
  if (flags3 & 0x20000) return 2;
  if (flags3 & 0x40000) return 3;
  return 4;
}

// Level 0 covers both the 0x200000 bit and no level bit at all. 0x400000 is tested first and wins
// over 0x800000.
int OptionLevelOf(std::uint32_t flags3) {
  if (flags3 & 0x400000) return 1;
  if (flags3 & 0x800000) return 2;
  return 0;
}

// Hands the items over to `to`, adding after what is already there, and leaves `from` empty. A
// non-null acct is written into each item on the way.
template <class Item>
void MoveItems(std::vector<std::unique_ptr<Item>>& from, std::vector<std::unique_ptr<Item>>& to,
               const CString* acct) {
  for (auto& item : from) {
    // Lets the template also take item types that have no Acct member.
    if constexpr (requires { item->Acct; }) {
      if (acct) item->Acct = *acct;
    }
    to.push_back(std::move(item));
  }
  // The moved-from pointers are null by now and must not stay in the page's list.
  from.clear();
}

// ---- Settings lines --------------------------------------------------------------------------

// The fields of a comma-separated line, each converted whole; reading stops at the first field
// that does not convert, so what follows it keeps its value.
class CCommaFields {
 public:
  // Holds a view into the line's text, so the line must outlive this object and stay unchanged.
  explicit CCommaFields(const CString& line) : m_rest(line.GetString()) {}

  // Writes `out` only on success. For "5,x,7" the first call gives 5, the second fails on x, and
  // from then on each call returns false, so the 7 is not read.
  template <class T>
  bool Next(T& out) {
    if (m_failed || m_done) return false;
    const std::size_t comma = m_rest.find(',');
    const std::string_view field = m_rest.substr(0, comma);
    // A field without a comma after it is the last one. After a trailing comma one empty field is
    // still left, and that fails to convert.
    if (comma == std::string_view::npos) {
      m_done = true;
    } else {
      m_rest.remove_prefix(comma + 1);
    }
    // Converts into a local value, so a field such as "5x", whose digits are read before the rest
    // is refused, does not reach the caller.
    T value{};
    if (!Convert(field, value)) {
      m_failed = true;
      return false;
    }
    out = value;
    return true;
  }

 private:
  // The whole field must be a number. from_chars skips no blanks and takes no plus sign, so " 5"
  // and "+5" are refused like an empty field.
  static bool Convert(std::string_view field, int& value) {
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size() && !field.empty();
  }
  // The defaults lines write flag words with %d, so a word with bit 31 set appears as a negative
  // number. The signed reading comes first for that reason: -2147483648 becomes 0x80000000. The
  // unsigned reading then takes numbers above the int range.
  static bool Convert(std::string_view field, std::uint32_t& value) {
    int signedValue = 0;
    if (Convert(field, signedValue)) {
      value = static_cast<std::uint32_t>(signedValue);
      return true;
    }
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size() && !field.empty();
  }
  static bool Convert(std::string_view field, double& value) {
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size() && !field.empty();
  }

  std::string_view m_rest;
  bool m_failed = false;
  bool m_done = false;
};

// Numbers in the C locale's form whatever the user's is.
CString FormatFixed(double value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // to_chars writes no terminating null, so the length has to come from the end it reports.
  return CString(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// As "%.10g".
CString FormatGeneral(double value) {
  // Ten significant digits without trailing zeros: 0.30000000000000004 becomes 0.3.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  return CString(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// A non-zero limit moves off zero a little before it is rounded, so that a stored
// 0.4999999999999 still reads back as the half it was.
CString FormatRiskDouble(double value) { return FormatGeneral(value != 0 ? value + 1e-15 : value); }

}  // namespace

// The spans point at constant tables with static lifetime, so callers may keep them.
std::span<const SBox> AccountBoxes() { return kAccountBoxes; }
std::span<const SBox> FeesBoxes() { return kFeesBoxes; }
std::span<const SBox> RiskBoxes() { return kRiskBoxes; }
std::span<const SBox> MarginBoxes() { return kMarginBoxes; }
std::span<const SBox> Risk3Boxes() { return kRisk3Boxes; }
std::span<const SBox> OptionsBoxes() { return kOptionsBoxes; }
std::span<const SBox> FuturesBoxes() { return kFuturesBoxes; }
std::span<const SBox> ContractBoxes() { return kContractBoxes; }
std::span<const SBox> ComplianceBoxes() { return kComplianceBoxes; }

// Gives the pages in the order of the candidates below. An equities sheet has the third risk page
// and a futures sheet the futures page whatever the feature bits are. With any other instrument
// just the account, fees, routing and compliance pages are possible.
std::vector<Page> SheetPages(const SRights& r, char instrument, bool keepFirst) {
  const bool equities = instrument == 'E';
  const bool futures = instrument == 'F';
  const std::pair<Page, bool> candidates[] = {
      {Page::Account, !keepFirst && r.allowAcctMaint},
      {Page::Fees, (r.features3 & 0x2000) != 0},
      {Page::Risk, (r.features & 0x40) != 0 && equities},
      {Page::Margin, (r.features & 0x400000) != 0 && equities},
      {Page::Risk3, equities},
      {Page::Symbols, (r.features2 & 0x20) != 0 && equities},
      {Page::OptionsRisk, (r.features4 & 0x10000000) != 0 && equities},
      {Page::FuturesRisk, futures},
      {Page::Contracts, (r.features2 & 0x20) != 0 && futures},
      {Page::Routing, (r.features2 & 0x80) != 0},
      {Page::Compliance, (r.features2 & 0x40000000) != 0},
      {Page::Trainee, r.stationType == 'S' && equities},
  };
  std::vector<Page> pages;
  for (const auto& [page, shown] : candidates) {
    if (shown) pages.push_back(page);
  }
  return pages;
}

// One matching right is enough. The mask 0xAE is 0x80, 0x20, 0x08, 0x04 and 0x02 together; of
// these SheetPages uses 0x20 for symbols and contracts and 0x80 for routing.
bool MayEditAccounts(const SRights& r) {
  return r.allowAcctMaint || (r.features & 0x40) != 0 || (r.features & 0x400000) != 0 ||
         (r.features2 & 0xAE) != 0 || (r.features2 & 0x400000) != 0 ||
         (r.features4 & 0x10000000) != 0;
}

bool MayAddOrDeleteAccounts(const SRights& r) { return r.allowAcctMaint && r.stationType == 'S'; }

// An unknown code gives -1, which ComboIndexToAcctCode turns into 0. The original letter does not
// survive that round trip.
int AcctCodeToComboIndex(char code) {
  for (std::size_t i = 0; i < std::size(kOatsCodes); ++i) {
    if (kOatsCodes[i] == code) return static_cast<int>(i);
  }
  return -1;
}

char ComboIndexToAcctCode(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kOatsCodes)) ? kOatsCodes[index] : 0;
}

// Index 0, no selection (-1) and anything past the end all give 'N', so a valid action comes out
// in every case.
char ComboIndexToRiskAction(int index) {
  return index > 0 && index < static_cast<int>(std::size(kRiskActions)) ? kRiskActions[index] : 'N';
}

// Starts at 1 because 'N' sits at 0, which is also the answer for an unknown action. The result is
// therefore always a valid index into kRiskActionTexts.
int RiskActionToComboIndex(char action) {
  for (std::size_t i = 1; i < std::size(kRiskActions); ++i) {
    if (kRiskActions[i] == action) return static_cast<int>(i);
  }
  return 0;
}

UINT RiskActionText(char action) { return kRiskActionTexts[RiskActionToComboIndex(action)]; }

// An unknown unit gives 0, the entry for 'C', and not -1 as the account codes do. IndexToCommUnit
// falls back to 'C' in the same way.
int CommUnitToIndex(char unit) {
  for (std::size_t i = 0; i < std::size(kCommUnits); ++i) {
    if (kCommUnits[i] == unit) return static_cast<int>(i);
  }
  return 0;
}

char IndexToCommUnit(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kCommUnits)) ? kCommUnits[index] : 'C';
}

// Uses only the part before the first slash, trimmed; without a slash the whole text counts.
char InstrumentOfText(const CString& text) {
  const int slash = text.Find('/');
  CString head = slash >= 0 ? text.Left(slash) : text;
  head.Trim();
  // The account page's own word for equities is not the instrument list's.
  if (head == LoadResText(7104)) return 'E';
  return CCodeTexts::InstrumentStringToCode(head);
}

// Without a record the pages go to a new account's defaults. The symbol, contract and routing
// lists are left as they are in both cases; of those pages only the contract boxes and the routing
// account are set here.
void LoadValues(SValues& v, const CAcctItem* record) {
  SAccountValues& a = v.account;
  if (!record) {
    a = {};
    v.fees = {};
    v.risk = {};
    // The tiers are loaded separately by LoadTiers, so they are carried over the reset. They must
    // be moved out before v.margin is overwritten.
    SMarginValues fresh;
    fresh.buyTiers = std::move(v.margin.buyTiers);
    fresh.sellTiers = std::move(v.margin.sellTiers);
    v.margin = std::move(fresh);
    v.risk3 = {};
    v.options = {};
    v.futures = {};
    v.compliance = {};
    v.trainee = {};
  }
  LoadBoxes(a.boxes, kAccountBoxes, record);
  LoadBoxes(v.fees.boxes, kFeesBoxes, record);
  LoadBoxes(v.risk.boxes, kRiskBoxes, record);
  LoadBoxes(v.margin.boxes, kMarginBoxes, record);
  LoadBoxes(v.risk3.boxes, kRisk3Boxes, record);
  LoadBoxes(v.options.boxes, kOptionsBoxes, record);
  // Has to follow LoadBoxes, which has just set this box from the record's bit. With the box at 0,
  // BuildRequest clears the bit unless the user ticks it.
  v.options.boxes[kOneTimeBox] = 0;
  LoadBoxes(v.futures.boxes, kFuturesBoxes, record);
  LoadBoxes(v.contracts.boxes, kContractBoxes, record);
  LoadBoxes(v.compliance.boxes, kComplianceBoxes, record);
  v.routing.acct = record ? record->Acct : CString();
  // Everything below reads the record; a new account keeps the values reset above.
  if (!record) return;
  const CAcctItem& r = *record;
  const auto flags3 = static_cast<std::uint32_t>(r.Flags3);

  a.acct = r.Acct;
  a.description = r.Description;
  a.group = r.GroupId;
  a.boAcct = r.BoAcct;
  a.boGroup = r.BoGroupId;
  a.clearId = r.ClearId;
  a.users = {r.User1, r.User2, r.User3, r.User4, r.User5};
  a.notes = r.Notes;
  a.currency = r.BaseCurrency;
  a.instrument = r.Instrument;
  // Status 1 with the bit set is entry 3, and status 1 without it is entry 1. A status outside 0
  // to 2, such as 7, falls back to entry 0.
  a.statusIndex = r.AcctStatus == 1 && (flags3 & kStatusGoneBit) ? 3
                  : r.AcctStatus >= 0 && r.AcctStatus <= 2       ? r.AcctStatus
                                                                 : 0;
  a.acctType = r.AcctType;
  a.oatsType = r.OatsAcctType;
  a.acctClass = r.AcctClass;
  a.origin = r.Origin;

  SFeesValues& f = v.fees;
  LoadCommission(f.equities, r.CommName, r.Rate, r.Unit, r.Min, r.Max, r.Addition);
  LoadCommission(f.options, r.OptionsCommName, r.OptionsRate, r.OptionsUnit, r.OptionsMin,
                 r.OptionsMax, r.OptionsAddition);
  f.passThru = r.PassThru;

  v.risk.carryOver = r.CarryOverPosition;
  v.risk.hardToBorrow = r.HardToBorrow;
  v.risk.shortSale = r.ShortSaleEnforcement;
  v.risk.longSale = r.LongSaleEnforcement;

  SMarginValues& m = v.margin;
  m.netLiq = r.NetLiq;
  m.maintExcess = r.MaintExcess;
  m.equity = r.Equity;
  m.exchSurplus = r.ExchSurplus;
  m.sma = r.SMA;
  m.cashAvailable = r.CashAvailable;
  m.dayBuyPower = r.DayBuyPower;
  m.nightBuyPower = r.NightBuyPower;
  m.dayMulti = r.DayMulti;
  m.nightMulti = r.NightMulti;
  m.dayFloatBp = r.DayFloatBp;
  m.nightFloatBp = r.NightFloatBp;
  m.getBuyPower = r.GetBuyPower;
  // Kept as a combo index, where BuildRequest sets the bit for 1 and clears it for anything else.
  m.excessBasis = (flags3 & kExcessBasisBit) ? 1 : 0;

  SRisk3Values& r3 = v.risk3;
  LoadLoss(r3.loss, r);
  r3.openOrders = LimitOf(r.MaxOpenOrders);
  r3.openQty = LimitOf(r.MaxOpenQty);
  r3.minPrice = LimitOf(r.MinSymPrice);
  r3.maxPrice = LimitOf(r.MaxSymPrice);
  r3.avgDailyVol = LimitOf(r.MinAvgDailyVol);

  SOptionsValues& o = v.options;
  // BuildRequest sends -1 for no limit, and the page shows that as 0.
  o.maxPos = r.MaxOptionsPos > 0 ? r.MaxOptionsPos : 0;
  o.maxQty = r.MaxOptionsQty > 0 ? r.MaxOptionsQty : 0;
  o.maxDollar = r.MaxOptionsDollar;
  o.awayValue = r.OptionsAwayValue;
  o.awayUnit = r.OptionsAwayUnit;
  o.mode = OptionModeOf(static_cast<std::uint32_t>(r.Flags2), flags3);
  o.level = OptionLevelOf(flags3);

  v.futures.exposure = r.ExposureLmt;
  // The same record fields also filled the third risk page's loss values. BuildRequest sends just
  // the copy that belongs to the account's instrument.
  LoadLoss(v.futures.loss, r);
  v.futures.carryOver = r.CarryOverPosition;

  v.compliance.maxQty = r.MaxQty;
  v.compliance.maxDollar = r.MaxDollar;
  v.compliance.awayValue = r.AwayValue;
  v.compliance.awayUnit = r.AwayUnit;

  STraineeValues& t = v.trainee;
  t.on = (flags3 & kTraineeOnBit) != 0;
  // Any other letter gives -1, no kind chosen.
  t.kind = r.LiteMode == 'L' ? 0 : r.LiteMode == 'T' ? 1 : -1;
  t.dayBuyPower = r.DayBuyPowerLite;
  t.nightBuyPower = r.NightBuyPowerLite;
  t.openOrders = LimitOf(r.MaxOpenOrdersLite);
  t.percent = (flags3 & kTraineePercentBit) != 0;
  // Two record fields share one page field, as in LoadLoss.
  t.maxLoss = t.percent ? r.MaxLossPctLite : r.MaxLossLite;
}

// Replaces both lists with copies put under `acct`. The source spans must not be the lists of
// `values` themselves, because those are cleared before the copying starts.
void LoadTiers(SMarginValues& values, std::span<const std::unique_ptr<CMarginTierItem>> buys,
               std::span<const std::unique_ptr<CMarginTierItem>> sells, const CString& acct) {
  const auto copy = [&acct](std::span<const std::unique_ptr<CMarginTierItem>> from,
                            std::vector<std::unique_ptr<CMarginTierItem>>& to) {
    to.clear();
    for (const auto& tier : from) {
      // A deep copy, so edits on the page do not reach the tiers it came from.
      auto kept = std::make_unique<CMarginTierItem>(*tier);
      kept->Acct = acct;
      to.push_back(std::move(kept));
    }
  };
  copy(buys, values.buyTiers);
  copy(sells, values.sellTiers);
}

// Returns the first refusal found, with the page and control to show for it; a default SCheck
// means the values may be sent. accountExists may be empty, and it is asked only for a new
// account.
SCheck CheckBeforeSend(const SValues& v, bool isNew,
                       const std::function<bool(const CString&)>& accountExists) {
  const SAccountValues& a = v.account;
  if (isNew && accountExists && accountExists(a.acct)) {
    return SCheck::Refusal(kTextAcctExists, kTextRowsCaption, kAcctEdit, Page::Account);
  }
  // The trainee's maximum loss and the account's own must both be percents or both be amounts.
  // This needs values from two pages, so neither page's own check can find it.
  if (a.instrument == 'E' && v.trainee.on && v.trainee.percent != v.risk3.loss.percent) {
    return SCheck::Refusal(kTextTraineeUnitMismatch, kTextAcctMaintError, kTraineeUnitCombo,
                           Page::Trainee);
  }
  struct SText {
    const CString* text;
    Page page;
    int control;
  };
  // Holds pointers into `v`, which is fine because the list does not outlive this call. The order
  // decides which field is reported when several are bad.
  std::vector<SText> texts = {
      {&a.acct, Page::Account, kAcctEdit},
      {&a.description, Page::Account, kAcctDescriptionEdit},
      {&a.group, Page::Account, kGroupCombo},
      {&a.clearId, Page::Account, kClearIdCombo},
      {&a.boAcct, Page::Account, kBoAcctEdit},
      {&a.boGroup, Page::Account, kBoGroupCombo},
      {&a.notes, Page::Account, kAcctNotesEdit},
      {&a.currency, Page::Account, kCurrencyCombo},
      {&v.fees.equities.schedule, Page::Fees, kCommNameCombo},
      {&v.fees.options.schedule, Page::Fees, kOptionsCommNameCombo},
  };
  for (std::size_t i = 0; i < a.users.size(); ++i) {
    texts.push_back({&a.users[i], Page::Account, kAcctUserEdits[i]});
  }
  for (const auto& route : v.routing.items) {
    // Routes are rows of a list, so there is no control of their own to name and 0 is passed.
    texts.push_back({&route->Dest, Page::Routing, 0});
    texts.push_back({&route->Giveup, Page::Routing, 0});
  }
  for (const SText& text : texts) {
    if (HasWireBreaker(*text.text)) {
      return SCheck::Refusal(kTextNoWireBreaker, kTextRowsCaption, text.control, text.page);
    }
  }
  return {};
}

// Not a read-only step: the tiers, risk rows and routes move out of `v` into the request. A second
// call on the same values would send those lists empty.
std::unique_ptr<CAcctMaintRqstMsg> BuildRequest(SValues& v, const CAcctItem* record) {
  auto request = std::make_unique<CAcctMaintRqstMsg>();
  CAcctMaintRqstMsg& q = *request;
  if (record) {
    q.Action = 'C';
    // The page may hold a new account name, so the old one goes along with the change.
    q.OldAcct = record->Acct;
    // Bits no page owns keep the account's values.
    q.Flags = record->Flags;
    q.Flags2 = record->Flags2;
    q.Flags3 = record->Flags3;
    q.Flags4 = record->Flags4;
  } else {
    q.Action = 'A';
  }

  const SAccountValues& a = v.account;
  q.Acct = a.acct;
  q.Description = a.description;
  q.GroupId = a.group;
  q.ClearId = a.clearId;
  q.BoAcct = a.boAcct;
  q.BoGroupId = a.boGroup;
  q.User1 = a.users[0];
  q.User2 = a.users[1];
  q.User3 = a.users[2];
  q.User4 = a.users[3];
  q.User5 = a.users[4];
  q.Notes = a.notes;
  q.BaseCurrency = a.currency;
  q.AcctType = a.acctType;
  q.AcctClass = a.acctClass;
  q.Origin = a.origin;
  q.OatsAcctType = a.oatsType;
  q.AcctStatus = a.statusIndex == 3 ? 1 : a.statusIndex;
  // The else side matters as well: Flags3 was copied from the record, and a status changed from
  // entry 3 to entry 1 would otherwise still carry the bit and load as 3 again.
  SetBit(q, Word::Flags3, kStatusGoneBit, a.statusIndex == 3);
  SendBoxes(a.boxes, kAccountBoxes, q);
  q.Instrument = a.instrument;

  const SFeesValues& f = v.fees;
  q.Rate = f.equities.rate;
  q.Min = f.equities.min;
  q.Max = f.equities.max;
  q.Addition = f.equities.addition;
  q.Unit = f.equities.unit;
  // The empty name is what LoadCommission reads back as own rates, so a schedule still held on the
  // page is not sent with them.
  q.CommName = f.equities.ownRates ? CString() : f.equities.schedule;
  q.PassThru = f.passThru;
  SendBoxes(f.boxes, kFeesBoxes, q);
  q.OptionsRate = f.options.rate;
  q.OptionsMin = f.options.min;
  q.OptionsMax = f.options.max;
  q.OptionsAddition = f.options.addition;
  q.OptionsUnit = f.options.unit;
  q.OptionsCommName = f.options.ownRates ? CString() : f.options.schedule;

  // Only the pages of the account's instrument are packed. For the others the request's fields
  // stay as constructed and, on a change, the flag bits stay as the record had them.
  if (a.instrument == 'E') {
    const SRiskValues& r = v.risk;
    q.CarryOverPosition = r.carryOver;
    q.HardToBorrow = r.hardToBorrow;
    q.ShortSaleEnforcement = r.shortSale;
    q.LongSaleEnforcement = r.longSale;
    SendBoxes(r.boxes, kRiskBoxes, q);

    SMarginValues& m = v.margin;
    q.NetLiq = m.netLiq;
    q.MaintExcess = m.maintExcess;
    q.Equity = m.equity;
    q.ExchSurplus = m.exchSurplus;
    q.SMA = m.sma;
    q.CashAvailable = m.cashAvailable;
    q.DayBuyPower = m.dayBuyPower;
    q.NightBuyPower = m.nightBuyPower;
    q.DayMulti = m.dayMulti;
    q.NightMulti = m.nightMulti;
    q.GetBuyPower = m.getBuyPower;
    q.DayFloatBp = m.dayFloatBp;
    q.NightFloatBp = m.nightFloatBp;
    SendBoxes(m.boxes, kMarginBoxes, q);
    SetBit(q, Word::Flags3, kExcessBasisBit, m.excessBasis == 1);
    // Buy and sell tiers go out in one list, buys first. The Side that StoreTier writes into each
    // tier is what tells them apart.
    MoveItems(m.buyTiers, q.MarginTiers, &q.Acct);
    MoveItems(m.sellTiers, q.MarginTiers, &q.Acct);

    const SRisk3Values& r3 = v.risk3;
    q.MaxOpenOrders = LimitValue(r3.openOrders);
    q.MaxOpenQty = LimitValue(r3.openQty);
    q.MinAvgDailyVol = LimitValue(r3.avgDailyVol);
    q.MinSymPrice = LimitValue(r3.minPrice);
    q.MaxSymPrice = LimitValue(r3.maxPrice);
    SendLoss(r3.loss, q);
    SendBoxes(r3.boxes, kRisk3Boxes, q);

    q.NoRisk = v.symbols.noRisk;
    MoveItems(v.symbols.items, q.RiskItems, &q.Acct);

    const SOptionsValues& o = v.options;
    // Zero on the page means no limit and is sent as -1, which LoadValues turns back into 0.
    q.MaxOptionsPos = o.maxPos > 0 ? o.maxPos : -1;
    q.MaxOptionsQty = o.maxQty > 0 ? o.maxQty : -1;
    q.MaxOptionsDollar = o.maxDollar;
    q.OptionsAwayValue = o.awayValue;
    q.OptionsAwayUnit = o.awayUnit;
    SendBoxes(o.boxes, kOptionsBoxes, q);
    // The modes exclude each other, so the record's bits must go first. If the record had mode 0
    // (0x100) and the page chose mode 2, a 0x100 left in place would make OptionModeOf read mode 0
    // again.
    SetBit(q, Word::Flags2, kOptionModeBits2, false);
    SetBit(q, Word::Flags3, kOptionModeBits3, false);
    switch (o.mode) {
      case 0:
        SetBit(q, Word::Flags2, 0x100, true);
        break;
      case 1:
        SetBit(q, Word::Flags2, 0x40000, true);
        break;
      case 2:
        SetBit(q, Word::Flags3, 0x20000, true);
        break;
      case 3:
        SetBit(q, Word::Flags3, 0x40000, true);
        break;
      default:
        break;
    }
    SetBit(q, Word::Flags3, kOptionLevelBits3, false);
    // Level 1 gives 0x200000 << 1 = 0x400000, the bit OptionLevelOf reads as 1. A level out of
    // range sets none and reads back as 0.
    if (o.level >= 0 && o.level <= 2) SetBit(q, Word::Flags3, 0x200000U << o.level, true);

    const SComplianceValues& c = v.compliance;
    q.MaxQty = c.maxQty;
    q.MaxDollar = c.maxDollar;
    q.AwayValue = c.awayValue;
    q.AwayUnit = c.awayUnit;
    SendBoxes(c.boxes, kComplianceBoxes, q);

    const STraineeValues& t = v.trainee;
    q.LiteMode = CCodeTexts::TraineeKindToCode(t.kind);
    q.DayBuyPowerLite = t.dayBuyPower;
    q.NightBuyPowerLite = t.nightBuyPower;
    // As in SendLoss, the field not in use is sent as 0 so that amount and percent are not both
    // filled.
    q.MaxLossLite = t.percent ? 0 : t.maxLoss;
    q.MaxLossPctLite = t.percent ? t.maxLoss : 0;
    SetBit(q, Word::Flags3, kTraineePercentBit, t.percent);
    q.MaxOpenOrdersLite = LimitValue(t.openOrders);
    SetBit(q, Word::Flags3, kTraineeOnBit, t.on);
  } else if (a.instrument == 'F') {
    const SFuturesValues& fu = v.futures;
    // The exposure goes out twice, also as NetLiq. LoadValues reads it back from ExposureLmt.
    q.ExposureLmt = fu.exposure;
    q.NetLiq = fu.exposure;
    SendLoss(fu.loss, q);
    q.CarryOverPosition = fu.carryOver;
    SendBoxes(fu.boxes, kFuturesBoxes, q);

    SendBoxes(v.contracts.boxes, kContractBoxes, q);
    q.NoRisk = v.contracts.noRisk;
    MoveItems(v.contracts.items, q.RiskItems, &q.Acct);
  }

  q.NoRouting = v.routing.noRouting;
  // Routes are sent for every instrument, and without an account written into them.
  MoveItems(v.routing.items, q.RoutingItems, nullptr);
  return request;
}

// ---- Page checks ------------------------------------------------------------------------------

namespace {
// Both the third risk page and the futures page have this box, on the same bit, so CheckLmp serves
// both.
constexpr int kLmpBox = 1938;

// Names no page, unlike the refusals of CheckBeforeSend, because these checks each concern a
// single page.
SCheck PageRefusal(UINT text, int control) {
  return SCheck::Refusal(text, kTextErrorCaption, control);
}

// The loss-from-profit rule's threshold and percent, checked only while the rule is on.
SCheck CheckLmp(const BoxStates& boxes, const SLossValues& loss) {
  const auto lmp = boxes.find(kLmpBox);
  if (lmp == boxes.end() || lmp->second == 0) return {};
  if (loss.lmpThreshold < 0) return PageRefusal(7234, 1100);
  // Both ends are allowed: 0 and 100 pass.
  if (loss.lmpPercent < 0 || loss.lmpPercent > 100) return PageRefusal(7235, 1171);
  return {};
}
}  // namespace

// A limit that is on must be above zero, since LimitOf reads a stored 0 as no limit and the box
// would come back unticked. Limits that are off are not looked at, whatever value they hold.
SCheck CheckRisk3(const SRisk3Values& v) {
  if (v.openOrders.on && v.openOrders.value < 1) return PageRefusal(7244, 2269);
  if (v.openQty.on && v.openQty.value <= 0) return PageRefusal(7245, 2270);
  if (v.minPrice.on && v.minPrice.value <= 0) return PageRefusal(7246, 2272);
  if (v.maxPrice.on && v.maxPrice.value <= 0) return PageRefusal(7247, 2274);
  if (v.avgDailyVol.on && v.avgDailyVol.value <= 0) return PageRefusal(7896, 2276);
  return CheckLmp(v.boxes, v.loss);
}

// An exposure of zero is accepted; only a negative one is refused.
SCheck CheckFutures(const SFuturesValues& v) {
  if (v.exposure < 0) return PageRefusal(7233, 1925);
  return CheckLmp(v.boxes, v.loss);
}

// Always two decimals: a net liquidation of 1000 and a multiplier of 2.5 give 2500.00.
CString BuyingPowerText(double netLiq, double multiplier) {
  return FormatFixed(multiplier * netLiq, 2);
}

// ---- Margin tiers -----------------------------------------------------------------------------

namespace {
// Parallel to kTierTypes, which TierTypeToIndex searches for the position used here.
constexpr UINT kTierTypeSuffixes[] = {7238, 7239};
constexpr char kTierTypes[] = {'P', 'D'};
constexpr UINT kTextSecondRequirement = 7240;
constexpr UINT kTextTierCaption = 7262;
constexpr int kTierInstrumentCombo = 2072;
constexpr int kTierFloorEdit = 1258;
constexpr int kTierValue1Edit = 2236;
constexpr int kTierType1Combo = 2237;
constexpr int kTierValue2Edit = 2238;
constexpr int kTierType2Combo = 1160;

// An unknown type has no suffix, and the check keeps -1 from being used as an index.
CString TierTypeSuffix(char type) {
  const int index = TierTypeToIndex(type);
  return index >= 0 ? LoadResText(kTierTypeSuffixes[index]) : CString();
}
}  // namespace

int TierTypeToIndex(char type) {
  for (std::size_t i = 0; i < std::size(kTierTypes); ++i) {
    if (kTierTypes[i] == type) return static_cast<int>(i);
  }
  return -1;
}

// The reverse of TierTypeToIndex: no selection (-1) becomes type 0.
char IndexToTierType(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kTierTypes)) ? kTierTypes[index] : 0;
}

// The second requirement is added only when it has both a value above zero and a type, which
// matches the zeros StoreTier writes when there is none.
CString TierRequirementText(const CMarginTierItem& tier) {
  CString text = FormatGeneral(tier.Value1) + TierTypeSuffix(tier.Type1);
  if (tier.Value2 > 0 && tier.Type2 != 0) {
    text += FormatResText(kTextSecondRequirement, FormatGeneral(tier.Value2).GetString(),
                          TierTypeSuffix(tier.Type2).GetString());
  }
  return text;
}

// Floors are compared with a small tolerance, because decimal prices need not be equal to the last
// bit as doubles. Side is not compared, so the caller passes the list of one side.
bool HasTier(std::span<const std::unique_ptr<CMarginTierItem>> tiers, char instrument,
             double floor) {
  return std::any_of(tiers.begin(), tiers.end(), [&](const auto& tier) {
    return tier->Instrument == instrument && std::fabs(tier->FloorPrice - floor) < 1e-10;
  });
}

// Checks run in a fixed order and the first failure is reported. `taken` counts only for a new
// tier, since an edited one would find its own floor in the list. A floor of 0 is allowed, but
// requirements must be above zero.
SCheck CheckTier(const STierInput& in, bool isNew, bool taken) {
  const auto refuse = [](UINT text, int control) {
    return SCheck::Refusal(text, kTextTierCaption, control);
  };
  if (in.instrument.IsEmpty()) return refuse(4624, kTierInstrumentCombo);
  if (in.floor < 0) return refuse(7263, kTierFloorEdit);
  if (isNew && taken) return refuse(7264, kTierFloorEdit);
  if (in.value1 <= 0) return refuse(7265, kTierValue1Edit);
  if (in.type1 < 0) return refuse(7266, kTierType1Combo);
  if (in.second && in.value2 <= 0) return refuse(7265, kTierValue2Edit);
  if (in.second && in.type2 < 0) return refuse(7266, kTierType2Combo);
  return {};
}

STierInput TierInputOf(const CMarginTierItem& tier) {
  STierInput in;
  in.instrument = CCodeTexts::InstrumentCodeToString(tier.Instrument);
  in.floor = tier.FloorPrice;
  in.value1 = tier.Value1;
  in.type1 = TierTypeToIndex(tier.Type1);
  in.second = tier.Value2 > 0;
  in.value2 = tier.Value2;
  // Without a second requirement the type is the first entry and not -1, so switching the second
  // one on starts with a valid choice.
  in.type2 = in.second ? TierTypeToIndex(tier.Type2) : 0;
  return in;
}

// The reverse of TierInputOf. It does not set the account, which BuildRequest writes into each
// tier when it moves the lists.
void StoreTier(const STierInput& in, char side, CMarginTierItem& tier) {
  tier.Side = side;
  tier.Instrument = CCodeTexts::InstrumentStringToCode(in.instrument);
  tier.FloorPrice = in.floor;
  tier.Value1 = in.value1;
  tier.Type1 = IndexToTierType(in.type1);
  tier.Value2 = in.second ? in.value2 : 0;
  tier.Type2 = in.second ? IndexToTierType(in.type2) : 0;
}

// Sorts by instrument text in descending order, then by highest floor first: floors 5, 25 and 0 of
// one instrument end up as 25, 5, 0. Tiers equal in both keep their order.
void SortTiers(std::vector<std::unique_ptr<CMarginTierItem>>& tiers) {
  std::stable_sort(tiers.begin(), tiers.end(), [](const auto& a, const auto& b) {
    const CString textA = CCodeTexts::InstrumentCodeToString(a->Instrument);
    const CString textB = CCodeTexts::InstrumentCodeToString(b->Instrument);
    if (textA != textB) return textB < textA;
    return a->FloorPrice > b->FloorPrice;
  });
}

// ---- Routing ----------------------------------------------------------------------------------

namespace {
constexpr const char* kBulletRoutingMark = "<BRT>";
constexpr UINT kTextBulletRoutingTable = 7901;
}  // namespace

// Users see the resource text in place of the stored mark, and RoutingCodeSent turns it back. All
// other codes pass through both ways unchanged.
CString RoutingCodeShown(const CString& giveup) {
  return giveup == kBulletRoutingMark ? LoadResText(kTextBulletRoutingTable) : giveup;
}

CString RoutingCodeSent(const CString& shown) {
  return shown == LoadResText(kTextBulletRoutingTable) ? CString(kBulletRoutingMark) : shown;
}

// Gives the table's name its exact spelling whatever case was typed. RoutingCodeSent compares
// exactly and would otherwise send the typed words as an ordinary code.
CString TypedRoutingCode(const CString& typed) {
  CString code = typed;
  code.Trim();
  const CString table = LoadResText(kTextBulletRoutingTable);
  return code.CompareNoCase(table) == 0 ? table : code;
}

// Each row starts unticked, with the destination's own name as its routing code. Null entries are
// skipped, so row numbers need not match positions in `dests`.
std::vector<SRouteRow> RouteRowsOf(std::span<const std::unique_ptr<CPropDestItem>> dests) {
  std::vector<SRouteRow> rows;
  for (const auto& dest : dests) {
    if (!dest) continue;
    rows.push_back({dest->Description, dest->Dest, dest->Instrument, dest->Dest, false});
  }
  return rows;
}

// A row matches on destination and instrument together, and the first matching route wins. Rows
// without a route are unticked but keep their code, ready for when they are ticked.
void ApplyRoutes(std::vector<SRouteRow>& rows,
                 std::span<const std::unique_ptr<CRoutingItem>> routes) {
  for (SRouteRow& row : rows) {
    const auto found = std::find_if(routes.begin(), routes.end(), [&row](const auto& route) {
      return route && route->Dest == row.dest && route->Instrument == row.instrument;
    });
    row.checked = found != routes.end();
    if (row.checked) row.code = RoutingCodeShown((*found)->Giveup);
  }
}

// Rebuilds the list from the ticked rows, so whatever `values.items` held before is replaced.
void StoreRoutes(const std::vector<SRouteRow>& rows, bool loaded, SRoutingValues& values) {
  values.items.clear();
  for (const SRouteRow& row : rows) {
    if (!row.checked) continue;
    auto route = std::make_unique<CRoutingItem>();
    route->Dest = row.dest;
    route->Instrument = row.instrument;
    route->Giveup = RoutingCodeSent(row.code);
    values.items.push_back(std::move(route));
  }
  // Tells having no routes apart from not having loaded them: before the rows are loaded an empty
  // list says nothing about the account.
  if (loaded && values.items.empty()) values.noRouting = true;
}

CString RouteDefaultKey(const SRouteRow& row) {
  // One destination keeps its defaults under the name earlier versions saved them by.
  const CString dest =
      row.dest == LoadResText(kTextSharedDest) ? LoadResText(kTextRouteDestKey) : row.dest;
  return dest + "," + CCodeTexts::InstrumentCodeToString(row.instrument);
}

// A ticked row with code ABC gives "ABC,1", the form ReadRouteDefault takes apart.
CString RouteDefaultValue(const SRouteRow& row) { return row.code + (row.checked ? ",1" : ",0"); }

// Splits at the first comma and refuses a value with no comma or nothing before it. The outputs
// are written only on success.
bool ReadRouteDefault(const CString& value, CString& code, bool& checked) {
  const int comma = value.Find(',');
  if (comma <= 0) return false;
  const std::string_view number(value.GetString() + comma + 1,
                                static_cast<std::size_t>(value.GetLength() - comma - 1));
  int state = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), state);
  // Needs at least one digit but ignores what follows the number, so "ABC,1x" still reads as code
  // ABC, ticked.
  if (ec != std::errc() || end == number.data()) return false;
  code = value.Left(comma);
  checked = state != 0;
  return true;
}

// The last readable value wins and unreadable ones are passed over, so a bad entry at the end does
// not hide a good one before it. When none can be read the outputs stay untouched.
bool LastRouteDefault(std::span<const CString> values, CString& code, bool& checked) {
  bool found = false;
  for (const CString& value : values) {
    CString readCode;
    bool readChecked = false;
    if (!ReadRouteDefault(value, readCode, readChecked)) continue;
    code = readCode;
    checked = readChecked;
    found = true;
  }
  return found;
}

// ---- Risk rows --------------------------------------------------------------------------------

namespace {
constexpr UINT kTextContractDest = 7224;
// In each row one of the two member pointers is set and the other is null. LimitFieldValue and
// SetLimitField choose the int or the double member by that.
constexpr SLimitField kSymbolLimitFields[] = {
    {1935, 1930, &CRiskItem::PosLmt, nullptr, 7124},
    {1934, 1929, &CRiskItem::QtyLmt, nullptr, 7130},
    // No open orders at all is no limit to the checks: the least limit is one order.
    {2267, 2269, &CRiskItem::OpenOrderLmt, nullptr, 7131, 1},
    {1936, 1989, nullptr, &CRiskItem::DollarLmt, 7132},
    {1937, 1990, nullptr, &CRiskItem::DayMulti, 7133},
    {1938, 1991, nullptr, &CRiskItem::NightMulti, 7134},
    {1939, 1992, nullptr, &CRiskItem::PositionCostLmt, 7135},
    {1940, 1932, &CRiskItem::MarginAdj, nullptr, 7910, 1},
};
constexpr SLimitField kContractLimitFields[] = {
    {1934, 1929, &CRiskItem::QtyLmt, nullptr, 7123},
    {1935, 1930, &CRiskItem::PosLmt, nullptr, 7124},
};
}  // namespace

std::span<const SLimitField> SymbolLimitFields() { return kSymbolLimitFields; }
std::span<const SLimitField> ContractLimitFields() { return kContractLimitFields; }

double LimitFieldValue(const CRiskItem& row, const SLimitField& field) {
  return field.intField ? row.*field.intField : row.*field.doubleField;
}

// An int member drops the fraction, so 12.9 is stored as 12. The value must fit an int.
void SetLimitField(CRiskItem& row, const SLimitField& field, double value) {
  if (field.intField) {
    row.*field.intField = static_cast<int>(value);
  } else {
    row.*field.doubleField = value;
  }
}

// Replaces the page's items with copies of the rows, shaped for either contracts or symbols.
void StoreRiskRows(std::span<const CRiskItem> rows, SRiskListValues& values, bool contracts) {
  values.items.clear();
  for (const CRiskItem& row : rows) {
    auto item = std::make_unique<CRiskItem>();
    if (contracts) {
      *item = ContractRowOf(row);
      item->Dest = LoadResText(kTextContractDest);
    } else {
      *item = row;
      item->Type = 'E';
      // No margin percent is no limit.
      if (item->MarginAdj <= 0) item->MarginAdj = -1;
    }
    // The rows may come from another account. BuildRequest writes the right one in when the items
    // are sent.
    item->Acct.Empty();
    values.items.push_back(std::move(item));
  }
  // Marks the empty list as meant, and BuildRequest passes this on as NoRisk.
  if (rows.empty()) values.noRisk = true;
}

// Copies only the fields a contract row uses; the others stay as a new item has them. Any negative
// limit becomes -1, so -5 gives -1, while 0 stays 0.
CRiskItem ContractRowOf(const CRiskItem& line) {
  CRiskItem row;
  row.Product = line.Product;
  row.Type = 'F';
  row.MarginAdj = line.MarginAdj;
  row.QtyLmt = line.QtyLmt < 0 ? -1 : line.QtyLmt;
  row.PosLmt = line.PosLmt < 0 ? -1 : line.PosLmt;
  row.OpenOrderLmt = 0;
  return row;
}

// Returns false only when an existing file cannot be read. Lines that do not parse are counted in
// `skipped` and the rest are still taken; blank lines are not counted.
bool ReadRiskRowFile(const char* path, std::vector<CRiskItem>& rows, int& skipped, CString* error) {
  rows.clear();
  skipped = 0;
  // A file that does not exist yet is an empty list and not an error.
  if (!std::filesystem::exists(LocalFilePath(path).GetString())) return true;
  std::vector<CString> lines;
  if (!ReadUtf16TextFile(path, lines, error)) return false;
  for (const CString& line : lines) {
    if (line.IsEmpty()) continue;
    auto row = ReadRiskRowLine(
        std::string_view(line.GetString(), static_cast<std::size_t>(line.GetLength())));
    if (!row) {
      ++skipped;
      continue;
    }
    rows.push_back(*row);
  }
  return true;
}

// Success is known only at Commit, so its result decides and the lines written before it are not
// checked. RiskRowLine leaves the account out, so the file holds none.
bool WriteRiskRowFile(const char* path, std::span<const CRiskItem> rows, CString* error) {
  Utf16TextWriter writer(path);
  for (const CRiskItem& row : rows) writer.WriteLine(RiskRowLine(row).GetString());
  if (writer.Commit()) return true;
  if (error) *error = writer.GetError();
  return false;
}

// ---- Defaults lines --------------------------------------------------------------------------

CString RiskDefaultsLine(const SRiskValues& r) {
  // The field order is a contract with ReadRiskDefaults. With only boxes 1888 and 1890 ticked,
  // carry over on and the other values zero, the line is "20,0,0,1,0,0,0".
  CString line;
  line.Format("%d,%d,%d,%d,%d,%d,%d", static_cast<int>(BoxWord(r.boxes, kRiskBoxes, Word::Flags)),
              static_cast<int>(BoxWord(r.boxes, kRiskBoxes, Word::Flags2)),
              static_cast<int>(BoxWord(r.boxes, kRiskBoxes, Word::Flags3)), r.carryOver ? 1 : 0,
              r.shortSale, r.longSale, r.hardToBorrow ? 1 : 0);
  return line;
}

// Words that cannot be read count as zero, so an empty line unticks every risk box. The four
// values after the words keep what they had when their field is missing.
void ReadRiskDefaults(SRiskValues& r, const CString& line) {
  CCommaFields fields(line);
  std::array<std::uint32_t, 3> words{};
  std::array<std::uint32_t, 3> read{};
  for (std::uint32_t& word : read) {
    if (!fields.Next(word)) break;
  }
  words = read;
  BoxesFromWords(r.boxes, kRiskBoxes, words);
  int number = 0;
  if (fields.Next(number)) r.carryOver = number != 0;
  if (fields.Next(number)) r.shortSale = number;
  if (fields.Next(number)) r.longSale = number;
  if (fields.Next(number)) r.hardToBorrow = number != 0;
}

// Writes 17 fields: three flag words, getBuyPower, twelve amounts and the excess basis. The tiers
// are not among them; TierListLine writes those.
CString Risk2DefaultsLine(const SMarginValues& m) {
  CString line;
  line.Format("%d,%d,%d,%d", static_cast<int>(BoxWord(m.boxes, kMarginBoxes, Word::Flags)),
              static_cast<int>(BoxWord(m.boxes, kMarginBoxes, Word::Flags2)),
              static_cast<int>(BoxWord(m.boxes, kMarginBoxes, Word::Flags3)), m.getBuyPower);
  for (const double amount :
       {m.netLiq, m.maintExcess, m.equity, m.exchSurplus, m.dayBuyPower, m.nightBuyPower,
        m.dayMulti, m.nightMulti, m.dayFloatBp, m.nightFloatBp, m.sma, m.cashAvailable}) {
    line += "," + FormatFixed(amount, 2);
  }
  CString basis;
  basis.Format(",%d", m.excessBasis);
  return line + basis;
}

void ReadRisk2Defaults(SMarginValues& m, const CString& line) {
  CCommaFields fields(line);
  std::array<std::uint32_t, 3> words{};
  for (std::uint32_t& word : words) {
    if (!fields.Next(word)) break;
  }
  BoxesFromWords(m.boxes, kMarginBoxes, words);
  fields.Next(m.getBuyPower);
  // The same order as in Risk2DefaultsLine; swapping two names in one of the lists alone would
  // exchange their values on reading.
  for (double* amount :
       {&m.netLiq, &m.maintExcess, &m.equity, &m.exchSurplus, &m.dayBuyPower, &m.nightBuyPower,
        &m.dayMulti, &m.nightMulti, &m.dayFloatBp, &m.nightFloatBp, &m.sma, &m.cashAvailable}) {
    if (!fields.Next(*amount)) break;
  }
  // After a failed or last field this call does nothing, so a shorter line keeps the current
  // basis.
  fields.Next(m.excessBasis);
}

// Writes sixteen whole numbers and then four decimals. The page has no box in Flags3, so the third
// word carries just the percent bit of the maximum loss.
CString Risk3DefaultsLine(const SRisk3Values& r) {
  CString line;
  line.Format("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d",
              static_cast<int>(BoxWord(r.boxes, kRisk3Boxes, Word::Flags)),
              static_cast<int>(BoxWord(r.boxes, kRisk3Boxes, Word::Flags2)),
              r.loss.percent ? static_cast<int>(kMaxLossPercentBit) : 0, r.openOrders.on ? 1 : 0,
              r.openQty.on ? 1 : 0, r.minPrice.on ? 1 : 0, r.maxPrice.on ? 1 : 0,
              r.avgDailyVol.on ? 1 : 0, r.openOrders.value, r.openQty.value, r.avgDailyVol.value,
              r.loss.lmpAction, r.loss.lmpThreshold, r.loss.lmpPercent, r.loss.maxLossAction,
              r.loss.minBalAction);
  return line + "," + FormatFixed(r.minPrice.value, 4) + "," + FormatFixed(r.maxPrice.value, 4) +
         "," + FormatFixed(r.loss.maxLoss, 2) + "," + FormatFixed(r.loss.minBal, 2);
}

// Stops at the first field that cannot be read, so a short line sets the leading values and leaves
// the later ones as they were. The boxes and the percent choice are set in any case, from zero
// words if need be.
void ReadRisk3Defaults(SRisk3Values& r, const CString& line) {
  CCommaFields fields(line);
  std::array<std::uint32_t, 3> words{};
  for (std::uint32_t& word : words) {
    if (!fields.Next(word)) break;
  }
  BoxesFromWords(r.boxes, kRisk3Boxes, words);
  r.loss.percent = (words[2] & kMaxLossPercentBit) != 0;
  int on = 0;
  for (bool* limitOn :
       {&r.openOrders.on, &r.openQty.on, &r.minPrice.on, &r.maxPrice.on, &r.avgDailyVol.on}) {
    if (!fields.Next(on)) return;
    *limitOn = on != 0;
  }
  for (int* number :
       {&r.openOrders.value, &r.openQty.value, &r.avgDailyVol.value, &r.loss.lmpAction,
        &r.loss.lmpThreshold, &r.loss.lmpPercent, &r.loss.maxLossAction, &r.loss.minBalAction}) {
    if (!fields.Next(*number)) return;
  }
  for (double* amount : {&r.minPrice.value, &r.maxPrice.value, &r.loss.maxLoss, &r.loss.minBal}) {
    if (!fields.Next(*amount)) return;
  }
}

// Each tier's text is followed by a bar, the last one too. A tier whose encoding reports a
// negative result is left out.
CString TierListLine(std::span<const std::unique_ptr<CMarginTierItem>> tiers) {
  CString line;
  for (const auto& tier : tiers) {
    CString piece;
    if (tier->OrvEncode(piece) < 0) continue;
    line += piece + "|";
  }
  return line;
}

// The caller owns the returned tiers. `dropped` may be null; otherwise it receives the number of
// pieces refused, and empty pieces do not count among them.
std::vector<std::unique_ptr<CMarginTierItem>> ReadTierList(const CString& line, int* dropped) {
  std::vector<std::unique_ptr<CMarginTierItem>> tiers;
  int bad = 0;
  std::string_view rest(line.GetString(), static_cast<std::size_t>(line.GetLength()));
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    const std::string_view piece = rest.substr(0, bar);
    // Without another bar the rest becomes empty and ends the loop, so a last piece with no bar
    // after it is still read.
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    if (piece.empty()) continue;
    auto tier = std::make_unique<CMarginTierItem>();
    const std::string text(piece);
    // A piece is taken only when it decodes to its end field and nothing is left over.
    const int used = tier->OrvDecode(text.c_str(), text.c_str() + text.size());
    if (used != static_cast<int>(text.size())) {
      ++bad;
      continue;
    }
    tiers.push_back(std::move(tier));
  }
  if (dropped) *dropped = bad;
  return tiers;
}

// Writes each field as tag=value~. Empty texts and a zero type are left out, but numbers are
// written even when they are zero: a quantity limit of 100 gives "6=100~".
CString RiskRowLine(const CRiskItem& item) {
  CString line;
  CString field;
  if (!item.Dest.IsEmpty()) line += "1=" + item.Dest + "~";
  if (!item.Product.IsEmpty()) line += "2=" + item.Product + "~";
  if (item.Type != 0) {
    field.Format("3=%c~", item.Type);
    line += field;
  }
  // Grouped by C++ type and so not in tag order, which is harmless because ReadRiskRowLine goes by
  // the tag.
  const std::pair<int, double> doubles[] = {{4, item.Margin},
                                            {8, item.DollarLmt},
                                            {9, item.DayMulti},
                                            {10, item.NightMulti},
                                            {11, item.PositionCostLmt}};
  for (const auto& [tag, value] : doubles) {
    field.Format("%d=", tag);
    line += field + FormatRiskDouble(value) + "~";
  }
  const std::pair<int, int> ints[] = {
      {5, item.MarginAdj}, {6, item.QtyLmt}, {7, item.PosLmt}, {12, item.OpenOrderLmt}};
  for (const auto& [tag, value] : ints) {
    field.Format("%d=%d~", tag, value);
    line += field;
  }
  return line;
}

// Refuses the whole line on any malformed field, so that a row is never taken with part of its
// limits missing. Fields may come in any order, and a repeated tag overwrites the earlier value.
std::optional<CRiskItem> ReadRiskRowLine(std::string_view line) {
  CRiskItem item;
  item.Clear();
  // Lines without tags 11 and 12 get zero for these two limits, whatever Clear leaves in them.
  item.PositionCostLmt = 0;
  item.OpenOrderLmt = 0;
  bool any = false;
  while (!line.empty()) {
    const std::size_t tilde = line.find('~');
    // Every field must end in a tilde, so a line cut off in the middle of a number is refused and
    // not read with a shorter one.
    if (tilde == std::string_view::npos) return std::nullopt;
    const std::string_view field = line.substr(0, tilde);
    line.remove_prefix(tilde + 1);
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    int tag = 0;
    const std::string_view tagText = field.substr(0, equals);
    const auto [tagEnd, tagError] =
        std::from_chars(tagText.data(), tagText.data() + tagText.size(), tag);
    if (tagError != std::errc() || tagEnd != tagText.data() + tagText.size()) return std::nullopt;
    const std::string_view value = field.substr(equals + 1);
    // The value must be a number to its last character, so "5=~" and "5=10x~" both refuse the
    // line.
    const auto readInt = [&value](int& out) {
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
      return ec == std::errc() && end == value.data() + value.size();
    };
    const auto readDouble = [&value](double& out) {
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
      return ec == std::errc() && end == value.data() + value.size();
    };
    bool ok = true;
    switch (tag) {
      case 1:
        item.Dest = CString(value);
        break;
      case 2:
        item.Product = CString(value);
        break;
      case 3:
        // Only the first character counts, and an empty value means no type.
        item.Type = value.empty() ? 0 : value.front();
        break;
      case 4:
        ok = readDouble(item.Margin);
        break;
      case 8:
        ok = readDouble(item.DollarLmt);
        break;
      case 9:
        ok = readDouble(item.DayMulti);
        break;
      case 10:
        ok = readDouble(item.NightMulti);
        break;
      case 11:
        ok = readDouble(item.PositionCostLmt);
        break;
      case 5:
        ok = readInt(item.MarginAdj);
        break;
      case 6:
        ok = readInt(item.QtyLmt);
        break;
      case 7:
        ok = readInt(item.PosLmt);
        break;
      case 12:
        ok = readInt(item.OpenOrderLmt);
        break;
      default:
        break;  // a field of a later version
    }
    if (!ok) return std::nullopt;
    // A field with an unknown tag counts too, so a line holding nothing else still gives a row
    // with the starting values.
    any = true;
  }
  if (!any) return std::nullopt;
  return item;
}

}  // namespace AcctEdit
