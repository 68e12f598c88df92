/*
 * Turns feed changes into two ordered lists of quotes and, at refresh time, into grid rows.
 * Changes come in through ApplyLevel or ApplyBookChange, which find the entry by key or by list
 * position and end in Add, Resort or Release. The lists own the entries; the key maps and the row
 * vector hold plain pointers to them, so a pointer is good until its entry is released or the
 * lists are cleared. For grouped rows Group must run before AssignRows, which reads the groups as
 * they stand. The theme functions at the end share no state with the lists.
 */
#include "manager/trading/ladder/DomeDepth.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// Time texts compare by their characters ("09:30:00" before "09:30:01").
bool DomeTimeAfter(const CString& a, const CString& b) { return a.Compare(b) > 0; }

// Levels count from 0 and keys from 1, so level 0 is found under "1".
CString DomeLevelKey(int level) {
  CString key;
  key.Format("%d", level + 1);
  return key;
}

}  // namespace

// --- Entries -------------------------------------------------------------------------------------

std::size_t CDomeDepthLists::PlaceOf(const List& list, const SDomeEntry& entry, bool ask,
                                     const SDomeEntry* self) {
  // Stops at the first entry that must come after the new one. With asks 100 at "09:30:00" and
  // 101, a new ask of 100 at "09:30:05" passes the first and stops at the 101, place 1. Equal
  // times do not stop the walk, so the newcomer goes behind them.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const SDomeEntry& other = *list[i];
    if (&other == self) continue;
    const bool worse = ask ? other.price > entry.price : other.price < entry.price;
    if (worse || (other.price == entry.price && DomeTimeAfter(other.time, entry.time))) return i;
  }
  return list.size();
}

void CDomeDepthLists::Insert(bool ask, std::unique_ptr<SDomeEntry> entry) {
  List& list = Side(ask);
  // A requested position wins over price order. Inserting at a filled position moves the entries
  // from there on down by one.
  if (const int at = entry->requested; at >= 0) {
    const auto position = static_cast<std::size_t>(at);
    if (position < list.size()) {
      list.insert(list.begin() + at, std::move(entry));
      return;
    }
    // Positions nobody has filled yet hold blank entries.
    while (list.size() < position) {
      // With one entry held and position 3 asked for, blanks go to 1 and 2 and the new entry lands
      // at 3. A blank has price 0, so Group passes over it, and no key leads to it.
      auto blank = std::make_unique<SDomeEntry>();
      blank->blank = true;
      list.push_back(std::move(blank));
    }
    list.push_back(std::move(entry));
    return;
  }
  const std::size_t at = PlaceOf(list, *entry, ask, nullptr);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

SDomeEntry* CDomeDepthLists::Add(bool ask, const SDomeEntry& entry, const CString& key) {
  std::unique_ptr<SDomeEntry> made;
  if (!m_free.empty()) {
    // The assignment below overwrites every field, so nothing of the recycled quote shows through.
    made = std::move(m_free.back());
    m_free.pop_back();
    *made = entry;
  } else {
    made = std::make_unique<SDomeEntry>(entry);
  }
  made->colour = 5;
  // Taken before Insert receives the ownership. A key already in use leads to the newer entry from
  // here on, while the older one stays in the list.
  SDomeEntry* raw = made.get();
  (ask ? m_askKeys : m_bidKeys)[key.IsEmpty() ? raw->key : key] = raw;
  Insert(ask, std::move(made));
  return raw;
}

// Moves the object without replacing it, so its key and the pointers to it stay valid. An entry
// that is not on this side is ignored.
void CDomeDepthLists::Resort(bool ask, SDomeEntry* entry) {
  List& list = Side(ask);
  const auto old = std::find_if(list.begin(), list.end(),
                                [entry](const auto& held) { return held.get() == entry; });
  if (old == list.end()) return;
  std::unique_ptr<SDomeEntry> taken = std::move(*old);
  // Taken out before the search, so its old place cannot influence the new one.
  list.erase(old);
  const std::size_t at = PlaceOf(list, *taken, ask, nullptr);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(taken));
}

void CDomeDepthLists::Release(bool ask, SDomeEntry* entry) {
  List& list = Side(ask);
  const auto old = std::find_if(list.begin(), list.end(),
                                [entry](const auto& held) { return held.get() == entry; });
  if (old == list.end()) return;
  // A key left pointing at a reused entry would find somebody else's quote.
  std::erase_if(ask ? m_askKeys : m_bidKeys, [entry](const auto& key) { return key.second == entry; });
  // The object lives on in the free list, and Add may fill it with another quote, so a caller must
  // drop its pointer after a release.
  m_free.push_back(std::move(*old));
  list.erase(old);
}

SDomeEntry* CDomeDepthLists::FindKey(bool ask, const CString& key) const {
  const auto& keys = ask ? m_askKeys : m_bidKeys;
  const auto found = keys.find(key);
  return found == keys.end() ? nullptr : found->second;
}

// Destroys the entries, so pointers from Add, FindKey or AssignRows are dead afterwards and rows
// must be bound again.
void CDomeDepthLists::Clear() {
  m_bids.clear();
  m_asks.clear();
  m_free.clear();
  m_bidGroups.clear();
  m_askGroups.clear();
  m_bidKeys.clear();
  m_askKeys.clear();
  m_bidLevelSizes.clear();
  m_askLevelSizes.clear();
}

// --- Changes -------------------------------------------------------------------------------------

void CDomeDepthLists::ApplyLevel(bool ask, int level, bool present, std::int64_t price, int size,
                                 const CString& time, const CString& maker) {
  const CString key = DomeLevelKey(level);
  SDomeEntry* held = FindKey(ask, key);
  if (present) {
    // Changed in place, which keeps the key map's pointer right; Resort then moves the entry to
    // suit its new price and time.
    if (held) {
      held->time = time;
      held->price = price;
      held->size = size;
      held->level = level;
      held->brokerName = maker;
      Resort(ask, held);
    } else {
      SDomeEntry entry;
      entry.key = key;
      entry.time = time;
      entry.price = price;
      entry.size = size;
      entry.level = level;
      entry.brokerName = maker;
      Add(ask, entry, CString());
    }
  } else if (held) {
    Release(ask, held);
  }
  // SumLevelSizes reads this map and not the entries, so a level that goes must leave it too or it
  // would still be counted.
  auto& sizes = ask ? m_askLevelSizes : m_bidLevelSizes;
  if (present) {
    sizes[level] = size;
  } else {
    sizes.erase(level);
  }
}

void CDomeDepthLists::ApplyBookChange(bool ask, const SDomeBookChange& change) {
  if (change.number < 0) return;
  List& list = Side(ask);
  const auto at = static_cast<std::size_t>(change.number);
  // Null past the end of the list: a change then becomes an add, and a delete does nothing.
  SDomeEntry* held = at < list.size() ? list[at].get() : nullptr;
  switch (change.action) {
    case 'C':
      if (held) {
        held->key = change.maker;
        held->brokerName = change.brokerName;
        held->time = change.time;
        held->entryNumber = change.number;
        held->blank = false;
        // A price of -1 keeps the held price. The entry is not sorted again, because the book
        // itself names the positions.
        if (change.price >= 0) held->price = change.price;
        if (change.size >= 0) held->size = change.size;
        return;
      }
      [[fallthrough]];
    case 'A': {
      // With neither price nor size there is nothing to add; if one of them is missing, it counts
      // as 0 below.
      if (change.price < 0 && change.size < 0) return;
      SDomeEntry entry;
      entry.key = change.maker;
      entry.brokerName = change.brokerName;
      entry.time = change.time;
      entry.entryNumber = change.number;
      entry.requested = change.number;
      entry.price = std::max<std::int64_t>(change.price, 0);
      entry.size = std::max(change.size, 0);
      Add(ask, entry, CString());
      return;
    }
    case 'D':
      // The entries behind it move up by one, so the next change's number must count in the
      // shortened list.
      if (held) Release(ask, held);
      return;
    default:
      return;
  }
}

int CDomeDepthLists::SumLevelSizes(int level, bool ask) const {
  int sum = 0;
  for (const auto& [number, size] : ask ? m_askLevelSizes : m_bidLevelSizes) {
    // The map is ordered by level, so the first one beyond the limit ends the sum. With sizes 5, 3
    // and 7 at levels 0, 1 and 2, level 1 gives 8.
    if (number > level) break;
    sum += size;
  }
  return sum;
}

// --- Rows ----------------------------------------------------------------------------------------

const std::vector<SDomeEntry>& CDomeDepthLists::Group(bool ask) {
  // Merges neighbours, which is enough while equal prices stand together. Bids of 100 x 5, 100 x 3
  // and 99 x 2 become 100 x 8 and 99 x 2. The vector's old elements are overwritten in place
  // before it grows.
  std::vector<SDomeEntry>& groups = ask ? m_askGroups : m_bidGroups;
  std::size_t used = 0;
  for (const auto& held : Side(ask)) {
    const SDomeEntry& entry = *held;
    if (entry.price <= 0) continue;
    if (used > 0 && groups[used - 1].price == entry.price) {
      SDomeEntry& group = groups[used - 1];
      group.size += entry.size;
      if (DomeTimeAfter(entry.time, group.time)) group.time = entry.time;
      continue;
    }
    if (used < groups.size()) {
      groups[used] = entry;
    } else {
      groups.push_back(entry);
    }
    groups[used].key = kGroupKey;
    groups[used].brokerName.Empty();
    ++used;
  }
  // Cuts off groups left from a longer earlier call. The returned reference shows the new content
  // after the next call for this side.
  groups.resize(used);
  return groups;
}

void CDomeDepthLists::AssignRows(bool ask, bool grouped, std::size_t rows,
                                 std::vector<const SDomeEntry*>& out) {
  out.assign(rows, nullptr);
  // The pointers are not const because the running total and colour are written into the entries
  // or groups themselves.
  std::vector<SDomeEntry*> shown;
  if (grouped) {
    for (SDomeEntry& group : ask ? m_askGroups : m_bidGroups) shown.push_back(&group);
  } else {
    for (const auto& held : Side(ask)) shown.push_back(held.get());
  }
  int total = 0;
  int colour = -1;
  int round = 1;
  // Start values that a real price beats on either side, so the first row opens a level and gets
  // colour 0.
  std::int64_t previous = ask ? -1 : std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < shown.size() && i < rows; ++i) {
    SDomeEntry& entry = *shown[i];
    total += entry.size;
    entry.cumSize = total;
    if (round > 2) {
      colour = 5;
    } else if (ask ? entry.price > previous : entry.price < previous) {
      // A new price: the next level's colour, the six colours twice, then the last for good.
      ++colour;
      previous = entry.price;
      // Prices 1 to 6 take colours 0 to 5. The seventh brings the count to 6, which starts round 2
      // at colour 0; the thirteenth starts round 3, where colour 5 stays.
      if (colour == 6) {
        ++round;
        colour = round <= 2 ? 0 : 5;
      }
    }
    entry.colour = std::clamp(colour, 0, 5);
    out[i] = &entry;
  }
}

// --- Themes --------------------------------------------------------------------------------------

namespace dome {

std::array<ThemeTable, 10> DefaultThemeTables() {
  const COLORREF black = RGB(0, 0, 0);
  const ThemeTable soft{RGB(255, 255, 96),  RGB(96, 255, 96),   RGB(128, 255, 255), RGB(255, 96, 96),
                        RGB(128, 128, 255), RGB(255, 96, 255), black};
  return {{
      soft,
      {RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 255, 255), RGB(255, 0, 0), RGB(0, 128, 255),
       RGB(192, 0, 192), black},
      soft,
      {RGB(128, 128, 0), RGB(0, 128, 0), RGB(0, 128, 128), RGB(128, 0, 0), RGB(0, 0, 128),
       RGB(128, 0, 128), RGB(255, 255, 255)},
      {RGB(255, 255, 255), RGB(220, 237, 237), RGB(183, 219, 219), RGB(146, 201, 201),
       RGB(112, 184, 184), RGB(83, 166, 166), black},
      {RGB(255, 255, 255), RGB(222, 233, 243), RGB(188, 208, 231), RGB(153, 184, 219),
       RGB(120, 162, 207), RGB(86, 137, 194), black},
      {RGB(255, 255, 255), RGB(235, 235, 235), RGB(215, 215, 215), RGB(195, 195, 195),
       RGB(175, 175, 175), RGB(155, 155, 155), black},
      {RGB(255, 255, 255), RGB(235, 231, 222), RGB(215, 205, 189), RGB(196, 182, 157),
       RGB(175, 156, 124), RGB(156, 133, 95), black},
      {RGB(255, 255, 176), RGB(255, 255, 0), RGB(230, 230, 0), RGB(205, 205, 0), RGB(180, 180, 0),
       RGB(155, 155, 0), black},
      {RGB(255, 255, 255), RGB(255, 213, 213), RGB(255, 171, 171), RGB(255, 129, 129),
       RGB(255, 87, 87), RGB(255, 0, 0), black},
  }};
}

SLevelColours ApplyTheme(int theme, const std::array<ThemeTable, 10>& stored) {
  SLevelColours colours;
  // Handled before the lookup below, whose -1 for theme 3 is therefore never used as an index.
  if (theme == 3) {
    // The built-in dark theme: a colour of its own for each level's text.
    colours.back = {RGB(48, 48, 0), RGB(0, 48, 0), RGB(0, 48, 48),
                    RGB(48, 0, 0),  RGB(0, 0, 48), RGB(48, 0, 48)};
    colours.text = {RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 255, 255),
                    RGB(255, 0, 0),   RGB(0, 128, 255), RGB(255, 0, 255)};
    colours.listBack = RGB(0, 0, 0);
    return colours;
  }
  // Theme numbers as the trader picks them, against the tables as they are stored.
  static constexpr int kStoredOfTheme[11] = {0, 1, 3, -1, 2, 6, 4, 8, 7, 9, 5};
  // Theme 4 reads stored table 2 and theme 10 table 5; a number such as 11 falls back to table 2.
  const int table = theme >= 0 && theme <= 10 ? kStoredOfTheme[theme] : 2;
  const ThemeTable& chosen = stored[static_cast<std::size_t>(table)];
  std::copy_n(chosen.begin(), 6, colours.back.begin());
  colours.text.fill(chosen[6]);
  colours.listBack = theme == 2 ? RGB(0, 0, 0) : RGB(255, 255, 255);
  return colours;
}

CString FormatThemeTable(const ThemeTable& table) {
  CString text;
  text.Format("%lu,%lu,%lu,%lu,%lu,%lu,%lu", static_cast<unsigned long>(table[0]),
              static_cast<unsigned long>(table[1]), static_cast<unsigned long>(table[2]),
              static_cast<unsigned long>(table[3]), static_cast<unsigned long>(table[4]),
              static_cast<unsigned long>(table[5]), static_cast<unsigned long>(table[6]));
  return text;
}

void ParseThemeTable(const CString& text, ThemeTable& table) {
  const char* at = text.GetString();
  // Values replace the table one by one, so a text that breaks off keeps the rest as it was:
  // "255,65280,x" sets the first two colours and leaves five.
  for (std::size_t i = 0; i < table.size() && *at; ++i) {
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good value.
    errno = 0;
    const unsigned long value = std::strtoul(at, &end, 10);
    // A colour has three bytes; anything else is not one.
    if (end == at || errno == ERANGE || value > 0xFFFFFFul) return;
    table[i] = static_cast<COLORREF>(value);
    while (*end == ' ') ++end;
    at = *end == ',' ? end + 1 : end;
  }
}

}  // namespace dome
