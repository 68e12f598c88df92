/*
 * Keeps each book in two linked views: rows looked up by side and participant, and levels looked
 * up by side and price. The levels own the row copies; the row index only borrows pointers to
 * them, so both must change together. Apply hands a row to Add, Remove or both, or rewrites the
 * stored copy in place, and returns the level totals to send on. Store fills a book without making
 * updates.
 */
#include "dovefeed/BookStore.h"

#include <algorithm>
#include <climits>

std::int64_t CBookStore::PriceLevel(double price) {
  // The small addition lifts a price just under a ten-thousandth before the cast cuts off the
  // rest: 10.25 becomes about 102500.000001 and gives 102500.
  const double level = (price + 0.0000000001) * 10000;
  // Written as a negated test so that NaN, for which a comparison is false, gives 0 like an
  // out-of-range price; casting either to an integer would be undefined.
  if (!(level > static_cast<double>(LLONG_MIN) && level < static_cast<double>(LLONG_MAX))) return 0;
  return static_cast<std::int64_t>(level);
}

std::int32_t CBookStore::TotalSize(const SLevel& level) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(level.size, INT32_MIN, INT32_MAX));
}

std::string CBookStore::BookKey(const CString& symbol, const CString& book) {
  std::string key = symbol.Str();
  // The null character keeps apart pairs that would otherwise join alike, such as AB with C and A
  // with BC.
  key += '\0';
  key += book.Str();
  return key;
}

CBookStore::SBook* CBookStore::FindBook(const CString& symbol, const CString& book) {
  auto it = m_books.find(BookKey(symbol, book));
  return it == m_books.end() ? nullptr : &it->second;
}

const CBookStore::SBook* CBookStore::FindBook(const CString& symbol, const CString& book) const {
  auto it = m_books.find(BookKey(symbol, book));
  return it == m_books.end() ? nullptr : &it->second;
}

void CBookStore::RemoveBook(const CString& symbol, const CString& book) {
  auto it = m_books.find(BookKey(symbol, book));
  if (it == m_books.end()) return;
  // The levels own the rows, so they are counted off before the erase frees them.
  for (const auto& [ref, level] : it->second.levels) m_rows -= level.rows.size();
  m_books.erase(it);
}

CBookStore::SLevelRef CBookStore::Store(const CString& symbol, const BOOKRECORD& row) {
  SBook& book = m_books[BookKey(symbol, row.BookName)];
  auto copy = std::make_unique<BOOKRECORD>(row);
  book.rows[SRowKey{row.Side, row.FirstName.Str()}] = copy.get();
  const SLevelRef ref{row.Side, PriceLevel(row.Price)};
  SLevel& level = book.levels[ref];
  level.rows.push_back(std::move(copy));
  level.size += row.Size;
  ++m_rows;
  return ref;
}

const CBookStore::SLevel* CBookStore::FindLevel(const CString& symbol, const CString& book,
                                                const SLevelRef& level) const {
  const SBook* found = FindBook(symbol, book);
  if (!found) return nullptr;
  auto it = found->levels.find(level);
  return it == found->levels.end() ? nullptr : &it->second;
}

const BOOKRECORD* CBookStore::FindRow(const CString& symbol, const CString& book, std::int32_t side,
                                      const CString& firstName) const {
  const SBook* found = FindBook(symbol, book);
  if (!found) return nullptr;
  auto it = found->rows.find(SRowKey{side, firstName.Str()});
  return it == found->rows.end() ? nullptr : it->second;
}

BOOKRECORD CBookStore::Add(SBook& book, const BOOKRECORD& row) {
  auto copy = std::make_unique<BOOKRECORD>(row);
  book.rows[SRowKey{row.Side, row.FirstName.Str()}] = copy.get();
  SLevel& level = book.levels[SLevelRef{row.Side, PriceLevel(row.Price)}];
  level.rows.push_back(std::move(copy));
  level.size += row.Size;
  ++m_rows;
  BOOKRECORD update = row;
  update.Size = TotalSize(level);
  update.Action = level.rows.size() > 1 ? BOOKRECORD::kChange : BOOKRECORD::kAdd;
  return update;
}

bool CBookStore::Remove(SBook& book, const BOOKRECORD& row, BOOKRECORD& update) {
  auto key = book.rows.find(SRowKey{row.Side, row.FirstName.Str()});
  if (key == book.rows.end()) return false;
  const BOOKRECORD* stored = key->second;
  // The price comes from the stored copy, since the incoming row may carry another one and would
  // then lead to the wrong level.
  const double leftPrice = stored->Price;
  book.rows.erase(key);
  update = row;
  update.Price = leftPrice;
  auto level = book.levels.find(SLevelRef{row.Side, PriceLevel(leftPrice)});
  if (level == book.levels.end()) {
    update.Action = BOOKRECORD::kDelete;
    return true;
  }
  SLevel& left = level->second;
  auto it = std::find_if(left.rows.begin(), left.rows.end(),
                         [stored](const auto& r) { return r.get() == stored; });
  if (it != left.rows.end()) {
    // The size is read first because erasing the entry destroys the stored copy.
    left.size -= stored->Size;
    left.rows.erase(it);
    --m_rows;
  }
  if (left.rows.empty()) {
    book.levels.erase(level);
    update.Action = BOOKRECORD::kDelete;
  } else {
    update.Action = BOOKRECORD::kChange;
    update.Size = TotalSize(left);
  }
  return true;
}

std::vector<BOOKRECORD> CBookStore::Apply(const CString& symbol, const BOOKRECORD& row) {
  std::vector<BOOKRECORD> updates;
  SBook& book = m_books[BookKey(symbol, row.BookName)];
  BOOKRECORD update;
  switch (row.Action) {
    case BOOKRECORD::kChange: {
      auto key = book.rows.find(SRowKey{row.Side, row.FirstName.Str()});
      if (key != book.rows.end()) {
        BOOKRECORD* stored = key->second;
        auto level = book.levels.find(SLevelRef{row.Side, PriceLevel(stored->Price)});
        if (level != book.levels.end()) {
          if (PriceLevel(stored->Price) == PriceLevel(row.Price)) {
            // Only the difference is added: a row going from 300 to 500 in a level of 800 makes it
            // 1000. The copy is overwritten in place, so the index pointer stays valid.
            level->second.size += static_cast<std::int64_t>(row.Size) - stored->Size;
            *stored = row;
            update = row;
            update.Action = BOOKRECORD::kChange;
            update.Size = TotalSize(level->second);
            updates.push_back(update);
            return updates;
          }
          // A move to another price gives two updates, the old level first: 300 leaving 10.25,
          // where 200 remain, for an empty 10.26 gives a change to 200 and then an add of 300.
          if (Remove(book, row, update)) updates.push_back(update);
        }
      }
      // A change whose key is unknown also ends here and counts as an add.
      updates.push_back(Add(book, row));
      return updates;
    }
    case BOOKRECORD::kDelete:
      if (Remove(book, row, update)) updates.push_back(update);
      return updates;
    case BOOKRECORD::kAdd:
      updates.push_back(Add(book, row));
      return updates;
    default:
      return updates;
  }
}
