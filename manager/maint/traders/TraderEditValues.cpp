/*
 * Turns a trader's station record into the values the editor's pages work on, and those values
 * into a maintenance request. Tables of boxes tie a control id to a bit of a record word:
 * LoadBoxes reads the bits, the pages change the states by id, and WriteBoxes puts them back.
 * LoadValues fills everything from a record or with a new trader's defaults, the ApplyTemplate
 * functions lay another trader's set-up over it, and the checks clean and test what was entered.
 * BuildStationMaint comes last and once, since it moves the routing and the login servers out of
 * the values.
 */
#include "manager/maint/traders/TraderEditValues.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "guilib/TextIds.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/StationItem.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "platform/base/Numbers.h"
#include "utility/DateTimeText.h"

namespace TraderEdit {

namespace {

using W = Word;

// A row is control id, word and bit. Ids repeat between pages: 2266 is bit 11 here, 12 on the misc
// page and 10 on the super page, so a table must be used with the states of its own page. A bit
// belongs in one table, as BuildStationMaint writes the tables in turn and the later one would
// win.
constexpr SBox kGeneralBoxes[] = {
    {2266, W::Features2, 11},
    {2267, W::Features2, 26},
    {1947, W::Features2, 17},
};

// After the bit a row may name a second bit to write along (-1 for none) and then whether the box
// starts ticked for a new trader; a sixth entry, used by the super boxes, forces the bit for a
// super manager's station.
constexpr SBox kMiscBoxes[] = {
    {1832, W::Features, 3},
    {1834, W::Features, 5},
    {1844, W::Features, 8},
    {1842, W::Features, 12},
    {1797, W::Features, 13},
    {1840, W::Features, 14},
    {1947, W::Features, 15},
    {1948, W::Features, 16},
    {1949, W::Features, 17},
    {1980, W::Features, 18},
    {2232, W::Features, 19},
    {1846, W::Features, 20},
    {2098, W::Features, 23},
    {2165, W::Features, 25},
    {2186, W::Features, 26},
    {1835, W::Features, 28},
    {1836, W::Features, 29},
    {1004, W::Features, 30},
    {2324, W::Features2, 0},
    {1950, W::Features2, 4},
    {2231, W::Features2, 6},
    {2266, W::Features2, 12},
    {2305, W::Features2, 13},
    {2284, W::Features2, 19},
    {2304, W::Features2, 21},
    {2311, W::Features2, 23},
    {2350, W::Features3, 14},
    {1005, W::Features3, 17},
    {2233, W::Features3, 18, -1, true},
    {2234, W::Features3, 19, -1, true},
    {1796, W::Features4, 9},
    {2235, W::Features4, 29, -1, true},
    {2352, W::Features4, 30, -1, true},
    {2367, W::Features5, 4},
};

// The rights a super manager's station always gets are marked.
constexpr SBox kSuperBoxes[] = {
    {1773, W::AcctMaint, 0, -1, false, true},
    {1831, W::Features, 2, -1, true},
    {1833, W::Features, 4, -1, true},
    {1836, W::Features, 6, -1, false, true},
    {1947, W::Features, 22, -1, false, true},
    {2098, W::Features, 24, -1, true},
    {2193, W::Features, 27},
    {2243, W::Features2, 1, -1, false, true},
    {2231, W::Features2, 2, -1, false, true},
    {2242, W::Features2, 3, -1, false, true},
    {2254, W::Features2, 5, -1, false, true},
    {2099, W::Features2, 7, -1, false, true},
    {2271, W::Features2, 9, -1, false, true},
    {2266, W::Features2, 10, -1, false, true},
    {2276, W::Features2, 14},
    {2278, W::Features2, 15, -1, false, true},
    {2101, W::Features2, 16, -1, false, true},
    {2303, W::Features2, 22, -1, false, true},
    {2320, W::Features2, 25, -1, false, true},
    {2325, W::Features2, 27, -1, false, true},
    {2100, W::Features2, 30, -1, false, true},
    {2349, W::Features3, 12, -1, false, true},
    {2348, W::Features3, 13, -1, false, true},
    {2350, W::Features3, 20, -1, false, true},
    {2366, W::Features4, 1},
    {2367, W::Features4, 2},
    {2369, W::Features4, 16},
    {2370, W::Features4, 17},
    {2371, W::Features4, 18},
    {2372, W::Features4, 19},
    {2277, W::Features4, 21},
    {2378, W::Features4, 24},
    {2244, W::Features4, 28, -1, false, true},
    {1832, W::Features5, 0},
    {1834, W::Features5, 1},
    {2381, W::Features5, 3},
    {1840, W::Region, 0, -1, false, true},
    {2289, W::Region, 1, -1, false, true},
    {2290, W::Region, 2, -1, false, true},
    {2291, W::Region, 3, -1, false, true},
    {1841, W::Region, 4, -1, false, true},
    {1842, W::Region, 5, -1, false, true},
    {1845, W::Region, 6, -1, false, true},
    {1843, W::Region, 7, -1, false, true},
    {1844, W::Region, 8, -1, false, true},
};

// The first row is the box that switches the trainee mode, named again as kTraineeModeBox below;
// 2193 is the one that switches the symbol limit.
constexpr SBox kTraineeBoxes[] = {
    {2339, W::Features3, 5},  {1833, W::Features3, 0},  {1847, W::Features3, 1},
    {1846, W::Features3, 2},  {1842, W::Features3, 3},  {2193, W::Features3, 4, -1, true},
    {2350, W::Features3, 21}, {2352, W::Features3, 22}, {2353, W::Features3, 23},
    {2354, W::Features3, 24}, {2355, W::Features3, 25}, {2356, W::Features3, 26},
    {2357, W::Features3, 27}, {2358, W::Features3, 28}, {2359, W::Features3, 29},
};

// New traders are billed unless the firm is a demo one (LoadValues).
constexpr SBox kBillingBoxes[] = {
    {1947, W::Features2, 28},
    {2098, W::Features2, 29},
};

// The rows need not follow the bits: they name their own word, here Features3 for the first and
// Features4 for the rest.
constexpr SBox kExtQuoteBoxes[] = {
    {2350, W::Features3, 30}, {2351, W::Features4, 0},  {2367, W::Features4, 3},
    {2378, W::Features4, 5},  {2368, W::Features4, 6},  {2371, W::Features4, 7},
    {2377, W::Features4, 8},  {2376, W::Features4, 11}, {2375, W::Features4, 12},
    {2370, W::Features4, 14}, {2374, W::Features4, 15}, {2372, W::Features4, 10},
    {2373, W::Features4, 4},  {2369, W::Features4, 13}, {2379, W::Features4, 22},
    {2380, W::Features4, 23}, {2352, W::Features4, 25}, {2381, W::Features4, 27},
};

// A box of a feed delivered in two halves shows the first and writes both.
constexpr SBox kQuoteBoxes[] = {
    {1759, W::Qe0, 0, 1},
    {1760, W::Qe0, 2, 3},
    {1763, W::Qe0, 4, 5},
    {1764, W::Qe0, 6},
    {1802, W::Qe0, 8},
    {1799, W::Qe0, 9},
    {1800, W::Qe0, 10},
    {1801, W::Qe0, 11},
    {1739, W::Qe0, 12},
    {1797, W::Qe0, 13},
    {1798, W::Qe0, 14},
    {1803, W::Qe0, 15},
    {1825, W::Qe0, 16},
    {2313, W::Qe0, 17},
    {1830, W::Qe0, 18},
    {1837, W::Qe0, 19},
    {2263, W::Qe0, 20},
    {2331, W::Qe0, 21},
    {1947, W::Qe0, 22},
    {2098, W::Qe0, 24, 29},
    {1949, W::Qe0, 25},
    {1827, W::Qe0, 26},
    {2293, W::Qe0, 27},
    {2294, W::Qe0, 28},
    {1838, W::Qe1, 4},
    {1842, W::Qe1, 6},
    {2261, W::Qe1, 7},
    {2027, W::Qe1, 10},
    {2235, W::Qe1, 11},
    {2236, W::Qe1, 12},
    {2231, W::Qe1, 13},
    {2266, W::Qe1, 16},
    {2280, W::Qe1, 17},
    {2281, W::Qe1, 18},
    {2283, W::Qe1, 19},
    {2284, W::Qe1, 20},
    {2288, W::Qe1, 21},
    {2286, W::Qe1, 22},
    {2287, W::Qe1, 24},
    {2311, W::Qe1, 25},
    {2312, W::Qe1, 26},
    {2314, W::Qe1, 27},
    {1835, W::Features, 1, -1, true},
    {1840, W::Features3, 8, -1, true},
    {1843, W::Features3, 9, -1, true},
    {1839, W::Features3, 10, -1, true},
    {1841, W::Features3, 11, -1, true},
    {2350, W::Features5, 2, -1, true},
};

// Bits that follow from a choice or a date instead of a box, so BuildStationMaint sets them itself
// and the tables must leave them out. The digit ending a name is that of its word: Bit2 lies in
// Features2, and kExpiresBit in Features.
constexpr int kLockedBit2 = 8;
constexpr int kPendingBit4 = 20;
constexpr int kExpiresBit = 9;
constexpr int kLiteExpiresBit2 = 20;
constexpr int kCoveredCallsBit3 = 16;
constexpr int kComplexOptionsBit3 = 15;
constexpr int kTraineeModeBox = 2339;
constexpr int kLiteSymbolLimitBox = 2193;
constexpr int kNewTraderLiteDays = 60;
// The place of a code is the index of its entry in the matching combo, so these arrays and the
// text lists of TraderEditPages.cpp must be changed together.
constexpr char kBillingCodes[] = {'B', 'P'};
constexpr char kStationTypes[] = {'T', 'M', 'S'};
constexpr char kLiteModes[] = {'L', 'T'};

constexpr UINT kTextStationRequired = 7030;
constexpr UINT kTextUnsendable = 7406;
constexpr UINT kTextFirmRequired = 7381;
constexpr UINT kTextFirm2Required = 7407;
constexpr UINT kTextWindowLimit = 7408;
constexpr UINT kTextLiteSymbolLimit = 7409;
constexpr UINT kTextTraineeCaption = 7033;
constexpr UINT kTextShareLimitNegative = 9940;
constexpr UINT kTextDollarLimitNegative = 9941;
// The general page's limits.
constexpr int kShareLimitEdit = 1053;
// Both limit ids must equal the kShareLimit and kDollarLimit of CTlGeneralPage, or a refused limit
// would put the focus on the wrong control.
constexpr int kDollarLimitEdit = 1030;

// Returns a pointer into `f`, valid as long as `f` is. The account maintenance right is a flag of
// its own and no word, so it gives null and GetBit and SetBit deal with it beforehand.
int* WordIn(CStationRecordFields& f, Word word) {
  switch (word) {
    case W::Features:
      return &f.Features;
    case W::Features2:
      return &f.Features2;
    case W::Features3:
      return &f.Features3;
    case W::Features4:
      return &f.Features4;
    case W::Features5:
      return &f.Features5;
    case W::Region:
      return &f.RegionFlags;
    case W::Qe0:
      return &f.QuoteEntitlement0;
    case W::Qe1:
      return &f.QuoteEntitlement1;
    case W::AcctMaint:
      return nullptr;
  }
  return nullptr;
}

// An unknown code gives `otherwise`: callers pass 0 to fall back on the first entry or -1 to
// select none. With the station types, 'M' gives 1.
int IndexOfCode(std::span<const char> codes, char code, int otherwise) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == code) return static_cast<int>(i);
  }
  return otherwise;
}

// The reverse of IndexOfCode. A combo without a selection has index -1 and gives '\0'; the range
// is tested before the cast, which would turn -1 into a huge index.
char CodeAt(std::span<const char> codes, int index) {
  return index >= 0 && index < static_cast<int>(codes.size())
             ? codes[static_cast<std::size_t>(index)]
             : '\0';
}

// Looks up without adding: an id that was not loaded counts as off.
bool IsOn(const BoxStates& boxes, int id) {
  const auto it = boxes.find(id);
  return it != boxes.end() && it->second != 0;
}

// Clears as well as sets, so an unticked box takes its right away; bits without a row keep what
// `out` held. Ticking quote box 1759 sets bits 0 and 1 of its word, adding 3 to it.
void WriteBoxes(std::span<const SBox> table, const BoxStates& boxes, bool forceSuper,
                CStationRecordFields& out) {
  for (const SBox& box : table) {
    const bool on = IsOn(boxes, box.id) || (forceSuper && box.forcedForSuper);
    SetBit(out, box.word, box.bit, on);
    if (box.pairedBit >= 0) SetBit(out, box.word, box.pairedBit, on);
  }
}

// Refuses '~' and the control characters, line breaks and tabs among them. The cast keeps accented
// letters allowed: where char is signed they are negative and would pass as smaller than 0x20.
bool CannotTravel(const CString& text) {
  for (const char c : text.Str()) {
    if (c == '~' || (static_cast<unsigned char>(c) < 0x20)) return true;
  }
  return false;
}

}  // namespace

// These views point at constant tables that last as long as the program, so callers may keep them.
std::span<const SBox> GeneralBoxes() { return kGeneralBoxes; }
std::span<const SBox> MiscBoxes() { return kMiscBoxes; }
std::span<const SBox> SuperBoxes() { return kSuperBoxes; }
std::span<const SBox> TraineeBoxes() { return kTraineeBoxes; }
std::span<const SBox> BillingBoxes() { return kBillingBoxes; }
std::span<const SBox> ExtQuoteBoxes() { return kExtQuoteBoxes; }
std::span<const SBox> QuoteBoxes() { return kQuoteBoxes; }

bool GetBit(const CStationRecordFields& fields, Word word, int bit) {
  if (word == W::AcctMaint) return fields.AllowAcctMaint;
  // The const_cast lets one WordIn serve reading and writing; nothing is written through the
  // pointer here.
  const int* value = WordIn(const_cast<CStationRecordFields&>(fields), word);
  return value && (static_cast<unsigned>(*value) & (1U << bit)) != 0;
}

void SetBit(CStationRecordFields& fields, Word word, int bit, bool on) {
  if (word == W::AcctMaint) {
    fields.AllowAcctMaint = on;
    return;
  }
  int* value = WordIn(fields, word);
  if (!value) return;
  // Done in unsigned, where shifting and inverting are defined for the top bit too. A word of 5
  // with bit 1 set becomes 7; with bit 0 cleared it becomes 4.
  const unsigned mask = 1U << bit;
  const unsigned bits = static_cast<unsigned>(*value);
  *value = static_cast<int>(on ? bits | mask : bits & ~mask);
}

char SGeneralValues::BillingCode() const { return CodeAt(kBillingCodes, billingIndex); }
char SGeneralValues::StationTypeCode() const { return CodeAt(kStationTypes, typeIndex); }

// Gives an entry to each id of the table, on or off. Without a record the table's new trader
// column decides.
BoxStates LoadBoxes(std::span<const SBox> table, const CStationRecordFields* record) {
  BoxStates boxes;
  for (const SBox& box : table) {
    boxes[box.id] = (record ? GetBit(*record, box.word, box.bit) : box.newTrader) ? 1 : 0;
  }
  return boxes;
}

namespace {

// The feed rights of the quote page after its two words and its unused places, by place.
constexpr int kQuoteDefaultsRightBox = 1835;
// Places 2, 3 and 5 carry nothing and are written as 0.
constexpr int kQuoteDefaultsRightPlace = 4;
// The order fixes the places in a saved text: 1839 is at place 6, 1840 at 7, 1841 at 8, 1843 at 9
// and 2350 at 10. Moving an id would give an old text another meaning.
constexpr int kQuoteDefaultsFeedBoxes[] = {1839, 1840, 1841, 1843, 2350};
constexpr int kQuoteDefaultsFeedPlace = 6;
// Six places before the feeds and five feeds.
constexpr std::size_t kQuoteDefaultsPlaces = 11;

// Picks the boxes packed into the first two numbers. The other quote boxes lie in feature words
// shared with other pages, so they get places of their own.
bool IsEntitlementWord(Word word) { return word == W::Qe0 || word == W::Qe1; }

}  // namespace

// Writes eleven numbers with commas between them, the form ApplyQuoteDefaults reads back.
CString QuoteDefaultsText(const BoxStates& quote) {
  CStationRecordFields words;
  for (const SBox& box : kQuoteBoxes) {
    // Only the first bit of a paired box is stored. Reading tests that one too, and WriteBoxes
    // adds the second when the request is built.
    if (IsEntitlementWord(box.word)) SetBit(words, box.word, box.bit, IsOn(quote, box.id));
  }
  std::array<int, kQuoteDefaultsPlaces> places{};
  places[0] = words.QuoteEntitlement0;
  places[1] = words.QuoteEntitlement1;
  places[kQuoteDefaultsRightPlace] = IsOn(quote, kQuoteDefaultsRightBox) ? 1 : 0;
  for (std::size_t i = 0; i < std::size(kQuoteDefaultsFeedBoxes); ++i) {
    places[kQuoteDefaultsFeedPlace + i] = IsOn(quote, kQuoteDefaultsFeedBoxes[i]) ? 1 : 0;
  }
  CString text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0) text += ",";
    CString place;
    place.Format("%d", places[i]);
    text += place;
  }
  return text;
}

void ApplyQuoteDefaults(const CString& text, BoxStates& quote) {
  // The numbers as far as they read, comma after comma.
  std::vector<int> read;
  const std::string_view rest = text.Str();
  std::size_t at = 0;
  // Stops at eleven numbers, at a place without digits or at a character other than a comma:
  // "12,-3,x" gives 12 and -3. What was read before the stop still counts.
  while (read.size() < kQuoteDefaultsPlaces) {
    std::size_t end = at;
    // A sign alone is no number: the digits are counted from behind it.
    if (end < rest.size() && (rest[end] == '-' || rest[end] == '+')) ++end;
    const std::size_t digits = end;
    while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
    if (end == digits) break;
    read.push_back(OrvAtoi(rest.substr(at, end - at)));
    if (end >= rest.size() || rest[end] != ',') break;
    at = end + 1;
  }
  CStationRecordFields words;
  // A missing word counts as 0, so an empty text clears the entitlement boxes.
  words.QuoteEntitlement0 = read.size() > 0 ? read[0] : 0;
  words.QuoteEntitlement1 = read.size() > 1 ? read[1] : 0;
  for (const SBox& box : kQuoteBoxes) {
    if (IsEntitlementWord(box.word)) quote[box.id] = GetBit(words, box.word, box.bit) ? 1 : 0;
  }
  // Unlike the words, a missing place leaves its box as it was. The text "4,0,0,0,1" ticks 1760
  // through bit 2 and 1835 through place 4, and leaves the five feed boxes alone.
  if (read.size() > kQuoteDefaultsRightPlace) {
    quote[kQuoteDefaultsRightBox] = read[kQuoteDefaultsRightPlace] != 0 ? 1 : 0;
  }
  for (std::size_t i = 0; i < std::size(kQuoteDefaultsFeedBoxes); ++i) {
    if (read.size() > kQuoteDefaultsFeedPlace + i) {
      quote[kQuoteDefaultsFeedBoxes[i]] = read[kQuoteDefaultsFeedPlace + i] != 0 ? 1 : 0;
    }
  }
}

CString AddDays(const CString& date, int days) {
  // Seconds in a day, 86400. On a day of 25 hours, midnight plus this is still 23:00 of the same
  // day, while noon plus this is 11:00 of the next.
  constexpr OrvTime kDay = OrvTime{24} * 60 * 60;
  // From noon, so that a clock change on the way moves no day.
  return DateToText(TextToDate(date.GetString()) + kDay / 2 + OrvTime{days} * kDay);
}

namespace {

// Starts from fresh values so that nothing of an earlier trader stays; a new trader keeps those
// defaults and the boxes' own.
void LoadGeneral(const CStationItem* r, SGeneralValues& g) {
  g = SGeneralValues{};
  g.boxes = LoadBoxes(kGeneralBoxes, r);
  if (!r) return;
  g.billingIndex = IndexOfCode(kBillingCodes, r->TraderType, 0);
  g.typeIndex = IndexOfCode(kStationTypes, r->StationType, 0);
  g.expirySet = !r->ExpireDate.IsEmpty();
  g.expireDate = r->ExpireDate;
  g.station = r->Station;
  g.description = r->Description;
  g.password = r->Password;
  g.shareLimit = r->ShareLimit;
  g.dollarLimit = r->DollarLimit;
  g.notes = r->Notes;
  g.users = {r->User1, r->User2, r->User3, r->User4, r->User5};
  g.largeTraderId = r->LargeTraderId;
  // Kept beside the index because a status without an entry in the list has to be sent back
  // unchanged.
  g.recordStatus = r->Status;
  // The two bits are tested before the status number, since a locked or pending trader is sent
  // with status 1 and would otherwise show as an ordinary one. Locked wins when both bits are set.
  if (GetBit(*r, W::Features2, kLockedBit2)) {
    g.statusIndex = kStatusLocked;
  } else if (GetBit(*r, W::Features4, kPendingBit4)) {
    g.statusIndex = kStatusPending;
  } else if (r->Status >= kStatusActive && r->Status <= kStatusSuspended) {
    g.statusIndex = r->Status;
  } else {
    // Selects no entry; BuildStationMaint then falls back on recordStatus.
    g.statusIndex = -1;
  }
}

}  // namespace

// `r` may be null for a new trader. The record's login servers are not taken here; ApplyTemplate
// copies those of a copied trader.
void LoadValues(const CStationItem* r, const SEditorContext& ctx, SValues& v) {
  LoadGeneral(r, v.general);

  v.misc.boxes = LoadBoxes(kMiscBoxes, r);
  // One choice of three kept in two bits: bit 15 gives 2, bit 16 alone gives 1, neither gives 0.
  // BuildStationMaint sets one bit at most.
  v.misc.complexOptions = 0;
  if (r && GetBit(*r, W::Features3, kComplexOptionsBit3)) {
    v.misc.complexOptions = 2;
  } else if (r && GetBit(*r, W::Features3, kCoveredCallsBit3)) {
    v.misc.complexOptions = 1;
  }

  v.super.boxes = LoadBoxes(kSuperBoxes, r);
  v.super.symbolLimit = r ? r->SymbolLimit : 0;
  // Starts at today's date when there is no record or its date is empty.
  v.super.scannerExpiry = r && !r->ExpireDateScanner.IsEmpty() ? r->ExpireDateScanner : ctx.today;

  v.trainee = STraineeValues{};
  v.trainee.boxes = LoadBoxes(kTraineeBoxes, r);
  // Sixty days from today for a new trader; with a record the block below replaces it by the
  // record's date or today.
  v.trainee.expireDateLite = AddDays(ctx.today, kNewTraderLiteDays);
  if (r) {
    v.trainee.symbolLimitLite = r->SymbolLimitLite;
    // The record has no bit for this tick: a count above zero means the limit is on, and
    // BuildStationMaint sends 0 when it is off.
    v.trainee.windowLimitOn = r->MaxWndPerType > 0;
    v.trainee.maxWindows = r->MaxWndPerType;
    v.trainee.liteModeIndex = IndexOfCode(kLiteModes, r->LiteMode, -1);
    v.trainee.expirySet = !r->ExpireDateLite.IsEmpty();
    v.trainee.expireDateLite = v.trainee.expirySet ? r->ExpireDateLite : ctx.today;
  }

  v.billing.boxes = LoadBoxes(kBillingBoxes, r);
  if (!r) {
    // Overrides what LoadBoxes took from the table, as the start state depends on the login and
    // not on the box.
    for (auto& [id, on] : v.billing.boxes) on = ctx.demoLogin ? 0 : 1;
  }
  // The record holds one character, with '\0' for none; the editor keeps it as a text that is then
  // empty.
  v.billing.taxCode = r && r->TaxCode ? CString(r->TaxCode) : CString();

  // The firms, profile, external quotes and lists are reset before the return for a new trader, so
  // values used for an earlier trader do not show through.
  v.comp.firms = {};
  v.profile = SProfileValues{};
  v.extQuote = SExtQuoteValues{};
  v.extQuote.boxes = LoadBoxes(kExtQuoteBoxes, r);
  v.quote.boxes = LoadBoxes(kQuoteBoxes, r);
  v.lists = SListValues{};
  if (!r) return;
  v.comp.firms = {r->Firm, r->Firm2, r->Firm3, r->Firm4, r->Firm5};
  v.profile = {r->Name, r->Email, r->City, r->State, r->Country};
  v.extQuote.userName = r->EqpUserName;
  v.extQuote.password = r->EqpPassword;
  v.extQuote.userGroup = r->EqpUserGroup;
  v.extQuote.ip = r->EqpIp;
  v.extQuote.port = r->EqpPort;
  // The routing goes back as it came unless its page changes it.
  for (const auto& item : r->RoutingItems) {
    // Copies the items, because BuildStationMaint later moves them out of the values and the
    // record must keep its own.
    if (item) v.lists.routing.push_back(std::make_unique<CRoutingItem>(*item));
  }
}

// Loads the copied trader into values of its own, puts back what must not change and then moves
// whole pages over. The profile, the quote boxes and the lists other than the login servers are
// left as they are in `v`.
void ApplyTemplate(const CStationItem& copied, const SEditorContext& ctx, SValues& v) {
  SValues from;
  LoadValues(&copied, ctx, from);
  // The trader being made keeps its own id and the choice it copied from.
  from.general.station = v.general.station;
  from.general.copyFrom = v.general.copyFrom;
  v.general = std::move(from.general);
  v.misc = std::move(from.misc);
  // The scanner date stays with the trader being made; it is put into `from` first because the
  // move replaces the whole page.
  from.super.scannerExpiry = v.super.scannerExpiry;
  v.super = std::move(from.super);
  v.billing = std::move(from.billing);
  v.comp = std::move(from.comp);
  v.extQuote = std::move(from.extQuote);
  // The tick stays as it was while the count comes from the copied trader; the count is sent only
  // when the tick is on.
  from.trainee.windowLimitOn = v.trainee.windowLimitOn;
  v.trainee = std::move(from.trainee);
  // The copied trader's servers replace the page's, whether or not it was shown before.
  v.lists.loginServers.clear();
  // Copied one by one, since the list owns its servers and `copied` keeps its own; empty places
  // are skipped.
  for (const auto& server : copied.LoginServers) {
    if (server) v.lists.loginServers.push_back(std::make_unique<CLoginServerItem>(*server));
  }
}

// Keeps a copied route only where the firm has a destination with the same Dest and the same
// Instrument, so no route is sent that the given list lacks.
void ApplyTemplateRouting(std::span<const CRoutingItem> copied,
                          std::span<const std::unique_ptr<CPropDestItem>> firm, SValues& v) {
  v.lists.routing.clear();
  for (const CRoutingItem& item : copied) {
    for (const auto& dest : firm) {
      if (dest && dest->Dest == item.Dest && dest->Instrument == item.Instrument) {
        v.lists.routing.push_back(std::make_unique<CRoutingItem>(item));
      }
    }
  }
  // Says outright that there are no destinations, which an empty list alone would not tell; it
  // goes out as NoDest.
  if (v.lists.routing.empty()) v.lists.noDests = true;
}

// Depends on the station type, so it has to run after ApplyTemplate, which may change typeIndex.
// Type 0, a trader, takes the schedule's own name; the other types take its group.
void ApplyTemplateCommissions(std::span<const std::unique_ptr<CCommItem>> schedules, SValues& v) {
  v.lists.commNames.clear();
  const bool trader = v.general.typeIndex == 0;
  for (const auto& item : schedules) {
    if (!item) continue;
    const CString& name = trader ? item->CommName : item->CommGroupId;
    // Several schedules can share a group, so a name is added once, in the order it first appears.
    if (std::find(v.lists.commNames.begin(), v.lists.commNames.end(), name) ==
        v.lists.commNames.end()) {
      v.lists.commNames.push_back(name);
    }
  }
  if (v.lists.commNames.empty()) v.lists.noComms = true;
}

// Cleans the values as it goes and stops at the first failure, so the fields further down are
// trimmed only once those above them pass.
SCheck CheckGeneral(SGeneralValues& g) {
  g.station.Trim();
  if (g.station.IsEmpty()) return {kTextStationRequired, kStationEdit, kTextErrorCaption};
  g.password.Trim();
  if (g.password.IsEmpty()) return {kTextNoNewPassword, kPasswordEdit, kTextErrorCaption};
  // A '~' would end the field on the wire, whatever the strong-password rule says.
  if (CannotTravel(g.password)) return {kTextUnsendable, kPasswordEdit, kTextErrorCaption};
  // The rule applies only when its box on the general page is ticked; 1947 means other rights in
  // the tables of other pages.
  if (IsOn(g.boxes, 1947) && !IsValidPassword(g.password)) {
    return {kTextBreaksRule, kPasswordEdit, kTextErrorCaption};
  }
  // A limit below zero is no limit a server can apply: refused rather than sent.
  if (g.shareLimit < 0) return {kTextShareLimitNegative, kShareLimitEdit, kTextErrorCaption};
  if (g.dollarLimit < 0) return {kTextDollarLimitNegative, kDollarLimitEdit, kTextErrorCaption};
  g.notes.Trim();
  for (CString& user : g.users) user.Trim();
  g.largeTraderId.Trim();
  // Commas go first and blanks after: ", Desk" becomes " Desk" and then "Desk". The other way
  // round would leave the blank.
  g.description.Remove(',');
  g.description.Trim();
  return {};
}

// Requires the first two firms and trims just those.
SCheck CheckCompliance(SCompValues& comp) {
  comp.firms[0].Trim();
  if (comp.firms[0].IsEmpty()) return {kTextFirmRequired, kFirmCombos[0], kTextErrorCaption};
  comp.firms[1].Trim();
  if (comp.firms[1].IsEmpty()) return {kTextFirm2Required, kFirmCombos[1], kTextErrorCaption};
  return {};
}

// Limits matter only while their box and the trainee mode are on, so a zero left behind an
// unticked box does not stop the page.
SCheck CheckTrainee(const STraineeValues& t) {
  if (!IsOn(t.boxes, kTraineeModeBox)) return {};
  if (t.windowLimitOn && t.maxWindows <= 0) {
    return {kTextWindowLimit, kWindowLimitEdit, kTextTraineeCaption};
  }
  if (IsOn(t.boxes, kLiteSymbolLimitBox) && t.symbolLimitLite <= 0) {
    return {kTextLiteSymbolLimit, kLiteSymbolLimitEdit, kTextTraineeCaption};
  }
  return {};
}

SCheck CheckSendable(const SValues& v) {
  const SGeneralValues& g = v.general;
  // Pairs a text with the control it came from, so that a refusal can name the control. The order
  // is the order of reporting: the first bad text wins. A new text field of the request needs a
  // row here.
  const std::pair<const CString*, int> texts[] = {
      {&g.station, kStationEdit},
      {&g.description, kDescriptionEdit},
      {&g.password, kPasswordEdit},
      {&g.notes, kNotesEdit},
      {&g.users[0], kUserEdits[0]},
      {&g.users[1], kUserEdits[1]},
      {&g.users[2], kUserEdits[2]},
      {&g.users[3], kUserEdits[3]},
      {&g.users[4], kUserEdits[4]},
      {&g.largeTraderId, kLargeTraderEdit},
      {&v.comp.firms[0], kFirmCombos[0]},
      {&v.comp.firms[1], kFirmCombos[1]},
      {&v.comp.firms[2], kFirmCombos[2]},
      {&v.comp.firms[3], kFirmCombos[3]},
      {&v.comp.firms[4], kFirmCombos[4]},
      {&v.profile.name, kProfileEdits[0]},
      {&v.profile.email, kProfileEdits[1]},
      {&v.profile.city, kProfileEdits[2]},
      {&v.profile.state, kProfileEdits[3]},
      {&v.profile.country, kProfileEdits[4]},
      {&v.extQuote.userName, kEqpEdits[0]},
      {&v.extQuote.password, kEqpEdits[1]},
      {&v.extQuote.userGroup, kEqpEdits[2]},
      {&v.extQuote.ip, kEqpEdits[3]},
  };
  for (const auto& [text, control] : texts) {
    if (CannotTravel(*text)) return {kTextUnsendable, control, kTextErrorCaption};
  }
  return {};
}

// Expects values that passed the checks and a `q` with empty lists, as the items are appended. The
// words are filled in layers: the record's bits, then the status, then the tables and the bits
// that follow from dates or choices.
void BuildStationMaint(SValues& v, char action, const CStationRecordFields* record,
                       CStationMaintRqstMsg& q) {
  q.Action = action;
  // A change starts from the record's words, so that rights without a box in the editor survive
  // it. Features6 to Features8 have no box in these tables and pass through whole.
  if (record && action == 'C') {
    q.Features = record->Features;
    q.Features2 = record->Features2;
    q.Features3 = record->Features3;
    q.Features4 = record->Features4;
    q.Features5 = record->Features5;
    q.Features6 = record->Features6;
    q.Features7 = record->Features7;
    q.Features8 = record->Features8;
    q.RegionFlags = record->RegionFlags;
  }
  const SGeneralValues& g = v.general;
  const char type = g.StationTypeCode();
  q.Station = g.station;
  q.Description = g.description;
  q.Password = g.password;
  q.ShareLimit = g.shareLimit;
  q.DollarLimit = g.dollarLimit;
  q.User1 = g.users[0];
  q.User2 = g.users[1];
  q.User3 = g.users[2];
  q.User4 = g.users[3];
  q.User5 = g.users[4];
  q.Notes = g.notes;
  q.LargeTraderId = g.largeTraderId;
  q.TraderType = g.BillingCode();
  q.StationType = type;
  // Both bits are cleared first, as a change has just copied them from the record and a trader set
  // back to active would otherwise stay locked or pending.
  SetBit(q, W::Features2, kLockedBit2, false);
  SetBit(q, W::Features4, kPendingBit4, false);
  if (g.statusIndex == kStatusLocked) {
    // Locked and pending have no status number of their own here: both go out as 1, and the bit
    // tells them apart.
    q.Status = 1;
    SetBit(q, W::Features2, kLockedBit2, true);
  } else if (g.statusIndex == kStatusPending) {
    q.Status = 1;
    SetBit(q, W::Features4, kPendingBit4, true);
  } else {
    // A status no entry shows goes back as it came.
    q.Status = g.statusIndex >= 0 ? g.statusIndex : g.recordStatus;
  }
  // The bit tells whether a date applies and must agree with it; without one ExpireDate is left
  // alone.
  SetBit(q, W::Features, kExpiresBit, g.expirySet);
  if (g.expirySet) q.ExpireDate = g.expireDate;
  WriteBoxes(kGeneralBoxes, g.boxes, false, q);
  q.Chart = true;

  WriteBoxes(kMiscBoxes, v.misc.boxes, false, q);
  // Both bits are written whatever the choice, so going from 2 to 1 clears bit 15 and sets bit 16,
  // and 0 clears the two.
  SetBit(q, W::Features3, kComplexOptionsBit3, v.misc.complexOptions == 2);
  SetBit(q, W::Features3, kCoveredCallsBit3, v.misc.complexOptions == 1);

  // For type 'S' the marked rights are set even when their boxes are unticked; box 1773, for one,
  // gives AllowAcctMaint.
  WriteBoxes(kSuperBoxes, v.super.boxes, type == 'S', q);
  q.SymbolLimit = v.super.symbolLimit;
  q.ExpireDateScanner = v.super.scannerExpiry;

  WriteBoxes(kBillingBoxes, v.billing.boxes, false, q);
  // The empty test comes first, since an empty text has no first character to take.
  q.TaxCode = v.billing.taxCode.IsEmpty() ? '\0' : v.billing.taxCode[0];

  q.Firm = v.comp.firms[0];
  q.Firm2 = v.comp.firms[1];
  q.Firm3 = v.comp.firms[2];
  q.Firm4 = v.comp.firms[3];
  q.Firm5 = v.comp.firms[4];

  const STraineeValues& t = v.trainee;
  q.LiteMode = CodeAt(kLiteModes, t.liteModeIndex);
  // Zero means no limit, which LoadValues reads back as an unticked box.
  q.MaxWndPerType = t.windowLimitOn ? t.maxWindows : 0;
  // The count is dropped with its tick, even if a number is still in the field.
  q.SymbolLimitLite = IsOn(t.boxes, kLiteSymbolLimitBox) ? t.symbolLimitLite : 0;
  SetBit(q, W::Features2, kLiteExpiresBit2, t.expirySet);
  if (t.expirySet) q.ExpireDateLite = t.expireDateLite;
  WriteBoxes(kTraineeBoxes, t.boxes, false, q);

  q.Name = v.profile.name;
  q.Email = v.profile.email;
  q.City = v.profile.city;
  q.State = v.profile.state;
  q.Country = v.profile.country;

  q.EqpUserName = v.extQuote.userName;
  q.EqpPassword = v.extQuote.password;
  q.EqpUserGroup = v.extQuote.userGroup;
  q.EqpIp = v.extQuote.ip;
  q.EqpPort = v.extQuote.port;
  WriteBoxes(kExtQuoteBoxes, v.extQuote.boxes, false, q);

  // The entitlements are built afresh from the boxes; the last two words carry none.
  q.QuoteEntitlement0 = 0;
  // Cleared before the quote boxes are written, so no entitlement without a box gets through,
  // unlike the feature words above.
  q.QuoteEntitlement1 = 0;
  q.QuoteEntitlement2 = 0;
  q.QuoteEntitlement3 = 0;
  // This table also reaches into Features, Features3 and Features5, so it must come after those
  // words were copied from the record.
  WriteBoxes(kQuoteBoxes, v.quote.boxes, false, q);

  SListValues& l = v.lists;
  // The flags go out for any station type, while the lists below depend on it.
  q.NoAcct = l.noAccts;
  q.NoStation = l.noStations;
  q.NoComm = l.noComms;
  q.NoDest = l.noDests;
  q.NoLoginServer = l.noLoginServers;
  // A super manager's station sees every account, station and schedule.
  if (type != 'S') {
    // Copied and not moved, so these lists are still in the values afterwards.
    q.Accts.insert(q.Accts.end(), l.accts.begin(), l.accts.end());
    q.EntitledStations.insert(q.EntitledStations.end(), l.entitledStations.begin(),
                              l.entitledStations.end());
    q.CommNames.insert(q.CommNames.end(), l.commNames.begin(), l.commNames.end());
  }
  // Hands the items over to the request. The clear afterwards removes the null pointers the moves
  // leave behind, so later readers of the list do not meet them.
  for (auto& item : l.routing) q.RoutingItems.push_back(std::move(item));
  l.routing.clear();
  for (auto& item : l.loginServers) q.LoginServers.push_back(std::move(item));
  l.loginServers.clear();
}

}  // namespace TraderEdit
