#pragma once
// The full-depth books: every participant's row under its key (symbol, book, side, participant)
// and, beside it, the rows of each price level, so that Rudorar sees one entry a price and side
// with the level's total size. Levels are a price's ten-thousandths: 10.2499999999 and 10.25
// share a level, 10.24995 is level 102499.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dovefeed/feed/FeedRows.h"
#include "platform/base/String.h"

class CBookStore {
 public:
  // The rows at one price of one side, and their sizes summed as the rows come and go, so that
  // a change costs the same however many share its price.
  struct SLevel {
    std::vector<std::unique_ptr<BOOKRECORD>> rows;
    std::int64_t size = 0;
  };
  struct SLevelRef {
    std::int32_t side = 0;
    std::int64_t level = 0;
    bool operator==(const SLevelRef&) const = default;
  };

  static std::int64_t PriceLevel(double price);

  // Forgets every row and level of one book of a symbol.
  void RemoveBook(const CString& symbol, const CString& book);
  // Stores a copy of `row`: its key names the copy from now on, and the copy joins its level.
  // The level it joined.
  SLevelRef Store(const CString& symbol, const BOOKRECORD& row);
  const SLevel* FindLevel(const CString& symbol, const CString& book, const SLevelRef& level) const;
  const BOOKRECORD* FindRow(const CString& symbol, const CString& book, std::int32_t side,
                            const CString& firstName) const;
  // The level's size as a message carries it: clamped to 32 bits.
  static std::int32_t TotalSize(const SLevel& level);

  // A single full-depth row applied by its action (add, change or delete): the updates it
  // makes, in order, each a copy of the row with the action, price and size to send.
  std::vector<BOOKRECORD> Apply(const CString& symbol, const BOOKRECORD& row);

  std::size_t RowCount() const { return m_rows; }

 private:
  struct SRowKey {
    std::int32_t side;
    std::string name;
    bool operator==(const SRowKey&) const = default;
  };
  struct SKeyHash {
    std::size_t operator()(const SRowKey& k) const {
      return std::hash<std::string>()(k.name) ^
             (static_cast<std::size_t>(k.side) * 0x9E3779B97F4A7C15ull);
    }
    std::size_t operator()(const SLevelRef& k) const {
      return std::hash<std::int64_t>()(k.level) ^
             (static_cast<std::size_t>(k.side) * 0x9E3779B97F4A7C15ull);
    }
  };
  struct SBook {
    std::unordered_map<SRowKey, BOOKRECORD*, SKeyHash> rows;
    std::unordered_map<SLevelRef, SLevel, SKeyHash> levels;
  };
  static std::string BookKey(const CString& symbol, const CString& book);
  SBook* FindBook(const CString& symbol, const CString& book);
  const SBook* FindBook(const CString& symbol, const CString& book) const;
  // Removes the row stored under the key of `row`; the update it makes, if any.
  bool Remove(SBook& book, const BOOKRECORD& row, BOOKRECORD& update);
  BOOKRECORD Add(SBook& book, const BOOKRECORD& row);

  std::unordered_map<std::string, SBook> m_books;
  std::size_t m_rows = 0;
};
