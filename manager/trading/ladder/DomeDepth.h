#pragma once
// The ladder's depth lists: the book as two lists side by side, one entry a row, for traders who
// read a book as makers' and brokers' quotes rather than as a price ladder. Entries of one side
// are kept best first (bids highest, asks lowest), entries at one price in time order; a book
// that names list positions gets its entries at those positions. Entries taken out are kept for
// reuse, so a busy book recycles them instead of allocating. The rows a grid shows are bound to
// the entries at each refresh, with the running total and the colour of the entry's depth level
// (the first six prices take colours 0-5, the next six again, every later price colour 5).
//
// Also here: the colour themes that paint the depth levels.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

// One entry of a depth list: a maker's or broker's quote, or a price level of a feed that sends
// levels (its key is then the level number + 1).
struct SDomeEntry {
  CString key;
  CString brokerName;
  CString time;
  std::int64_t price = 0;
  int size = 0;
  int cumSize = 0;
  // The list position a book asks for; -1 for none.
  int requested = -1;
  // The level number of a level-based feed; -1 for a book entry.
  int level = -1;
  int entryNumber = -1;
  // Index into the theme's level colours.
  int colour = 5;
  // A padding entry that holds a position nobody has filled.
  bool blank = false;
};

// The changes a book entry carries: its price and size only when not negative.
struct SDomeBookChange {
  char action = 0;  // 'A' add, 'C' change, 'D' delete
  int number = -1;  // the list position
  CString maker;
  CString brokerName;
  CString time;
  std::int64_t price = -1;
  int size = -1;
};

class CDomeDepthLists {
 public:
  // The key grouped entries carry.
  static constexpr const char* kGroupKey = "BVMF";

  CDomeDepthLists() = default;
  CDomeDepthLists(const CDomeDepthLists&) = delete;
  CDomeDepthLists& operator=(const CDomeDepthLists&) = delete;

  // A copy of `entry` joins the side (a recycled one when there is one), under `key` or, when
  // that is empty, its own key.
  SDomeEntry* Add(bool ask, const SDomeEntry& entry, const CString& key);
  // The entry moved in price or time: it goes to its place again.
  void Resort(bool ask, SDomeEntry* entry);
  // The entry leaves its list for reuse; its key no longer finds it.
  void Release(bool ask, SDomeEntry* entry);
  // Everything goes, the reused entries too.
  void Clear();

  // A level-based feed's level: `present` adds or moves the entry keyed by level + 1, otherwise
  // that entry goes; the level's size is kept for the totals either way.
  void ApplyLevel(bool ask, int level, bool present, std::int64_t price, int size,
                  const CString& time, const CString& maker);
  // A book's change of the entry at a list position; a negative position is ignored.
  void ApplyBookChange(bool ask, const SDomeBookChange& change);
  // The sizes of a level-based side's levels up to `level`.
  int SumLevelSizes(int level, bool ask) const;

  // One entry per price, its size the sum of the price's entries and its time the latest.
  const std::vector<SDomeEntry>& Group(bool ask);
  // Binds `rows` grid rows to the side's entries (grouped by price with `grouped`): the running
  // totals and level colours are worked out; rows beyond the entries show nothing.
  void AssignRows(bool ask, bool grouped, std::size_t rows, std::vector<const SDomeEntry*>& out);

  const std::vector<std::unique_ptr<SDomeEntry>>& Entries(bool ask) const {
    return ask ? m_asks : m_bids;
  }
  std::size_t GetFreeCount() const { return m_free.size(); }
  SDomeEntry* FindKey(bool ask, const CString& key) const;

 private:
  using List = std::vector<std::unique_ptr<SDomeEntry>>;
  List& Side(bool ask) { return ask ? m_asks : m_bids; }
  // Where an entry belongs among `list` (skipping `self`): before the first worse price, or the
  // first at its price with a later time.
  static std::size_t PlaceOf(const List& list, const SDomeEntry& entry, bool ask,
                             const SDomeEntry* self);
  void Insert(bool ask, std::unique_ptr<SDomeEntry> entry);

  List m_bids;
  List m_asks;
  List m_free;
  std::map<CString, SDomeEntry*> m_bidKeys;
  std::map<CString, SDomeEntry*> m_askKeys;
  std::vector<SDomeEntry> m_bidGroups;
  std::vector<SDomeEntry> m_askGroups;
  std::map<int, int> m_bidLevelSizes;
  std::map<int, int> m_askLevelSizes;
};

namespace dome {

// Six depth-level colours and the text colour.
using ThemeTable = std::array<COLORREF, 7>;

// The stored theme tables in their storage order: 0 the trader's own colours, then Classic,
// Soft, Dark, Ocean, Storm, Fog, Copper, Gold and Lava.
std::array<ThemeTable, 10> DefaultThemeTables();

struct SLevelColours {
  std::array<COLORREF, 6> back{};
  std::array<COLORREF, 6> text{};
  // The lists' background: black under the dark themes.
  COLORREF listBack = RGB(255, 255, 255);
};
// The level colours of theme `theme` (its own numbering; any number outside 0-10 is Soft).
SLevelColours ApplyTheme(int theme, const std::array<ThemeTable, 10>& stored);

// A table as saved: seven decimal COLORREF values separated by commas.
CString FormatThemeTable(const ThemeTable& table);
// A saved table read over `table`; values stop at the first that is not a number, and only
// seven are read.
void ParseThemeTable(const CString& text, ThemeTable& table);

}  // namespace dome
