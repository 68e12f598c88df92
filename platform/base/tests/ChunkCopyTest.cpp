#include "platform/base/ChunkCopy.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Sizes under one piece, of whole pieces, and with a part piece after whole ones.
template <int kWords>
struct SWords {
  std::uint64_t word[kWords];
};

template <int kWords>
void ExpectCopied() {
  SWords<kWords> source;
  SWords<kWords> target;
  for (int i = 0; i < kWords; ++i) {
    source.word[i] = 0x1000u + i;
    target.word[i] = 7;
  }
  CopyInChunks(target, source);
  for (int i = 0; i < kWords; ++i) EXPECT_EQ(target.word[i], 0x1000u + i) << kWords << " " << i;
}

TEST(ChunkCopy, CopiesEveryByteOfAnySize) {
  ExpectCopied<3>();
  ExpectCopied<16>();
  ExpectCopied<27>();
}

// A base without tail padding: what the derived class keeps after it stays.
struct SDerived : SWords<9> {
  std::uint32_t after = 5;
};

TEST(ChunkCopy, CopiesABaseAndNothingAfterIt) {
  SDerived target;
  SWords<9> blank{};
  for (auto& w : target.word) w = 3;
  CopyInChunks<SWords<9>>(target, blank);
  for (auto w : target.word) EXPECT_EQ(w, 0u);
  EXPECT_EQ(target.after, 5u);
}

}  // namespace
