#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/FlatTable.h"
#include "platform/base/LargeArray.h"
#include "platform/base/Sanitizer.h"
#include "platform/base/String.h"

#ifdef ORV_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Few distinct hashes: long runs of equal homes, so probing and the moves after an erase are
// exercised on every operation.
struct CrowdedHash {
  std::size_t operator()(int key) const { return static_cast<std::size_t>(key % 7); }
};

// A value that can neither be copied nor moved, and counts the living ones.
struct Pinned {
  explicit Pinned(int v) : value(v) { ++living; }
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
  ~Pinned() { --living; }
  int value;
  static inline int living = 0;
};

template <class Hash>
void CheckAgainstStandardMap(unsigned seed) {
  CFlatMap<int, int, Hash> table;
  std::unordered_map<int, int> expected;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> key(0, 2000);
  for (int step = 0; step < 60000; ++step) {
    const int k = key(random);
    switch (random() % 3) {
      case 0:
        table[k] = step;
        expected[k] = step;
        break;
      case 1:
        ASSERT_EQ(table.erase(k), expected.erase(k)) << "step " << step;
        break;
      default: {
        const auto* found = table.Find(k);
        const auto it = expected.find(k);
        ASSERT_EQ(found != nullptr, it != expected.end()) << "step " << step;
        if (found) {
          ASSERT_EQ(found->second, it->second);
        }
      }
    }
    ASSERT_EQ(table.size(), expected.size());
  }
  std::map<int, int> walked;
  for (const auto& [k, v] : table) walked[k] = v;
  const std::map<int, int> sorted(expected.begin(), expected.end());
  EXPECT_EQ(walked, sorted);
}

TEST(FlatTable, AddsFindsAndErasesAsTheStandardMapDoes) {
  CheckAgainstStandardMap<std::hash<int>>(1);
  CheckAgainstStandardMap<CrowdedHash>(2);
}

TEST(FlatTable, EntriesStayWhereTheyAreWhileOthersComeAndGo) {
  CFlatMap<CString, Pinned> table;
  std::vector<const Pinned*> kept;
  for (int i = 0; i < 1000; ++i) {
    CString key;
    key.Format("K%d", i);
    auto [it, added] = table.try_emplace(key, i);
    ASSERT_TRUE(added);
    kept.push_back(&it->second);
  }
  for (int i = 1; i < 1000; i += 2) {
    CString key;
    key.Format("K%d", i);
    ASSERT_EQ(table.erase(key), 1u);
  }
  for (int i = 1000; i < 5000; ++i) {
    CString key;
    key.Format("K%d", i);
    table.try_emplace(key, i);
  }
  for (int i = 0; i < 1000; i += 2) {
    CString key;
    key.Format("K%d", i);
    ASSERT_EQ(&table.Find(key)->second, kept[static_cast<std::size_t>(i)]);
    EXPECT_EQ(kept[static_cast<std::size_t>(i)]->value, i);
  }
  EXPECT_FALSE(table.try_emplace("K0", -1).second);
  EXPECT_EQ(Pinned::living, 4500);
  table.clear();
  EXPECT_EQ(Pinned::living, 0);
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.begin(), table.end());
}

TEST(FlatTable, ErasingWhileWalkingVisitsEveryEntryOnce) {
  CFlatSet<int, CrowdedHash> table;
  for (int i = 0; i < 3000; ++i) table.insert(i);
  std::set<int> visited;
  for (auto it = table.begin(); it != table.end();) {
    EXPECT_TRUE(visited.insert(*it).second);
    it = *it % 3 == 0 ? table.erase(it) : std::next(it);
  }
  EXPECT_EQ(visited.size(), 3000u);
  EXPECT_EQ(table.size(), 2000u);
  for (int i = 0; i < 3000; ++i) EXPECT_EQ(table.count(i), i % 3 == 0 ? 0u : 1u) << i;
  for (int i = 0; i < 3000; i += 3) table.insert(i);
  EXPECT_EQ(table.size(), 3000u);
}

TEST(FlatTable, EntriesLargerThanALineStartOnOne) {
  // Entries of 68 and 132 bytes, which side by side would start anywhere in a line.
  struct Wide {
    char bytes[64];
  };
  CFlatMap<int, Wide> oneLine;
  CFlatMap<int, std::pair<Wide, Wide>> twoLines;
  for (int i = 0; i < 300; ++i) {
    oneLine.try_emplace(i);
    twoLines.try_emplace(i);
  }
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(oneLine.Find(i)) % 64, 0u) << i;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(twoLines.Find(i)) % 64, 0u) << i;
  }
  // Erased cells are taken again, still on their lines.
  for (int i = 0; i < 300; i += 2) oneLine.erase(i);
  for (int i = 300; i < 450; ++i) oneLine.try_emplace(i);
  for (const auto& entry : oneLine) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&entry) % 64, 0u) << entry.first;
  }
  EXPECT_EQ(oneLine.size(), 300u);
}

TEST(FlatTable, LargeTablesLieInHugePagesAndGiveThemBack) {
  // Entries of a kilobyte, as quote records are: past a thousand of them the chunks, and past
  // 131,072 slots the slots, are mapped on their own.
  struct Record {
    int id;
    char bytes[1020];
  };
  const std::size_t before = LargeArrayBytesInUse();
  {
    CFlatMap<int, Record> table;
    for (int i = 0; i < 60000; ++i) table.try_emplace(i).first->second.id = i;
    const std::size_t mapped = LargeArrayBytesInUse() - before;
    // The chunks after the first 16,384 entries (up to 1,024 a chunk) hold the rest.
    EXPECT_GE(mapped, (60000 - 16384) * sizeof(Record));
    EXPECT_EQ(mapped % kHugePageBytes, 0u);
    // Every entry found, itself, on its line, in one piece.
    for (int i = 0; i < 60000; i += 7) {
      const auto* entry = table.Find(i);
      ASSERT_NE(entry, nullptr) << i;
      EXPECT_EQ(entry->second.id, i);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(entry) % 64, 0u) << i;
    }
    for (int i = 0; i < 60000; i += 2) table.erase(i);
    for (int i = 60000; i < 90000; ++i) table.try_emplace(i).first->second.id = i;
    EXPECT_EQ(table.size(), 60000u);
    int walked = 0;
    for (const auto& [key, record] : table) walked += key == record.id;
    EXPECT_EQ(walked, 60000);
    table.clear();
    EXPECT_EQ(table.Find(1), nullptr);
  }
  EXPECT_EQ(LargeArrayBytesInUse(), before);
}

TEST(FlatTable, ChunksMappedOnTheirOwnFillTheirPages) {
  // Entries of eight lines: a chunk of 2,048 of them is 1 MiB, mapped in a page of 2 MiB.
  struct Record {
    int id;
    char bytes[504];
  };
  static_assert(sizeof(std::pair<int, Record>) == 512);
  CFlatMap<int, Record> table;
  table.reserve(60000);  // the slots stay as they are from here on
  for (int i = 0; i < 40000; ++i) table.try_emplace(i);
  const std::size_t before = LargeArrayBytesInUse();
  for (int i = 40000; i < 60000; ++i) table.try_emplace(i).first->second.id = i;
  // What the added entries take, and at most one chunk's pages that are not full yet.
  EXPECT_LE(LargeArrayBytesInUse() - before, 20000 * 512 + kHugePageBytes);
  EXPECT_EQ(table.Find(59999)->second.id, 59999);
}

// Records of a kilobyte, as quote records are, in a table that hands out handles.
struct Held {
  int id = 0;
  char bytes[1020] = {};
};
using CHeldTable =
    CFlatMap<CString, Held, FlatHash<CString>, FlatEqual<CString>, FlatHandles::Kept>;

CString KeyOf(int i) {
  CString key;
  key.Format("K%d", i);
  return key;
}

TEST(FlatTableHandles, ResolveToTheirEntryUntilItIsErasedAndNeverToTheNextInItsCell) {
  CHeldTable table;
  std::vector<SFlatHandle> handles;
  for (int i = 0; i < 3000; ++i) {
    auto [it, added] = table.try_emplace(KeyOf(i));
    it->second.id = i;
    // From the entry, from a member of it, and from the iterator alike.
    const SFlatHandle handle = table.HandleOf(&it->second.bytes[500]);
    ASSERT_EQ(handle, table.HandleOf(&*it)) << i;
    ASSERT_EQ(handle, table.HandleOf(CHeldTable::const_iterator(it))) << i;
    handles.push_back(handle);
  }
  for (int i = 0; i < 3000; i += 2) table.erase(KeyOf(i));
  // The erased entries' cells go to these.
  for (int i = 3000; i < 4500; ++i) table.try_emplace(KeyOf(i)).first->second.id = i;
  for (int i = 0; i < 3000; ++i) {
    const auto* entry = table.Resolve(handles[static_cast<std::size_t>(i)]);
    if (i % 2 == 0) {
      EXPECT_EQ(entry, nullptr) << i;
    } else {
      ASSERT_NE(entry, nullptr) << i;
      EXPECT_EQ(entry->second.id, i);
    }
  }
  // An entry added again under an erased key is another entry.
  table.try_emplace(KeyOf(0));
  EXPECT_EQ(table.Resolve(handles[0]), nullptr);
  table.clear();
  for (int i = 0; i < 100; ++i) table.try_emplace(KeyOf(i));
  for (const SFlatHandle& handle : handles) EXPECT_EQ(table.Resolve(handle), nullptr);
}

TEST(FlatTableHandles, NameNothingForWhatIsNoLiveEntryOfTheTable) {
  CHeldTable table;
  const Held elsewhere;
  EXPECT_EQ(table.HandleOf(&elsewhere), SFlatHandle{});
  EXPECT_EQ(table.Resolve(SFlatHandle{}), nullptr);
  Held* first = &table.try_emplace("A").first->second;
  table.erase("A");
  EXPECT_EQ(table.HandleOf(first), SFlatHandle{});
  EXPECT_EQ(table.HandleOf(table.end()), SFlatHandle{});
}

#ifdef ORV_ASAN
TEST(FlatTable, AFreeCellIsOffLimitsToTheSanitizerUntilItIsTakenAgain) {
  CFlatMap<int, Held> table;
  for (int i = 0; i < 50; ++i) table.try_emplace(i);
  const Held* erased = &table.Find(7)->second;
  const Held* kept = &table.Find(8)->second;
  table.erase(7);
  EXPECT_TRUE(__asan_address_is_poisoned(erased));
  EXPECT_TRUE(__asan_address_is_poisoned(&erased->bytes[1000]));
  EXPECT_FALSE(__asan_address_is_poisoned(kept));
  const Held* next = &table.try_emplace(100).first->second;
  ASSERT_EQ(next, erased);
  EXPECT_FALSE(__asan_address_is_poisoned(&next->bytes[1000]));
}
#endif

TEST(LargeArray, IsZeroedAndAlignedToAHugePage) {
  const std::size_t before = LargeArrayBytesInUse();
  for (const std::size_t bytes : {std::size_t{1000}, kLargeArrayBytes, 3 * kHugePageBytes + 1}) {
    auto* array = static_cast<unsigned char*>(AllocateLargeArray(bytes));
    ASSERT_NE(array, nullptr);
    const bool large = bytes >= kLargeArrayBytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array) % (large ? kHugePageBytes : 16), 0u);
    EXPECT_EQ(array[0], 0);
    EXPECT_EQ(array[bytes / 2], 0);
    EXPECT_EQ(array[bytes - 1], 0);
    array[bytes - 1] = 1;
    const std::size_t pages = (bytes + kHugePageBytes - 1) / kHugePageBytes;
    EXPECT_EQ(LargeArrayBytesInUse() - before, large ? pages * kHugePageBytes : 0u);
    FreeLargeArray(array, bytes);
    EXPECT_EQ(LargeArrayBytesInUse(), before);
  }
  EXPECT_EQ(AllocateLargeArray(0), nullptr);
}

}  // namespace

// Texts of every length up to three words, equal and differing in one byte at each place (the
// word compare's first, middle, overlapping last word and the byte loop of short texts).
TEST(FlatSameText, AgreesWithTheStandardComparisonAtEveryLengthAndPlace) {
  const std::string base = "ABCDEFGHIJKLMNOPQRSTUVWX";
  for (std::size_t length = 0; length <= base.size(); ++length) {
    const std::string text = base.substr(0, length);
    EXPECT_TRUE(FlatSameText(text, std::string(text))) << length;
    EXPECT_FALSE(FlatSameText(text, text + "Y")) << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = text;
      other[at] = 'z';
      EXPECT_FALSE(FlatSameText(text, other)) << length << " at " << at;
    }
  }
  EXPECT_TRUE((FlatEqual<CString>()(CString("S0001234"), CString("S0001234"))));
  EXPECT_FALSE((FlatEqual<CString>()(CString("S0001234"), CString("S0001235"))));
}
