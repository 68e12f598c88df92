#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "msglib/core/CompactText.h"
#include "platform/base/String.h"

namespace {

TEST(CompactText, ReadsAsTheTextItHoldsAndAsEmptyOtherwise) {
  CCompactText text;
  const CString& unset = text;
  EXPECT_TRUE(unset.IsEmpty());
  EXPECT_TRUE(text.IsEmpty());
  text = "IBM";
  const CString& held = text;
  EXPECT_EQ(held, "IBM");
  EXPECT_EQ(text.GetLength(), 3);
  EXPECT_TRUE(text == "IBM");
  EXPECT_TRUE(CString("IBM") == text);
  EXPECT_TRUE(text < CString("MSFT"));
  EXPECT_EQ(text + "-" + CString("A1"), "IBM-A1");
  EXPECT_EQ(text.Mid(1, 1), "B");
  text = CString();
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text, "");
}

TEST(CompactText, CopiesShareOneBufferUntilOneChangesAndMovesLeaveTheSourceEmpty) {
  CCompactText a;
  a = std::string(40, 'x');  // beyond any small-text room
  CCompactText copy = a;
  CCompactText third;
  third = copy;
  EXPECT_TRUE(copy.SharesWith(a));
  EXPECT_EQ(a.UseCount(), 3);
  a.Ref() += "y";
  EXPECT_FALSE(copy.SharesWith(a));
  EXPECT_EQ(copy.Get(), std::string(40, 'x'));
  EXPECT_EQ(a.GetLength(), 41);
  third = std::string(40, 'z');  // a shared buffer is left to its other holder
  EXPECT_EQ(copy.Get(), std::string(40, 'x'));
  EXPECT_EQ(copy.UseCount(), 1);
  const CString* room = &copy.Get();
  copy = std::string(40, 'w');  // held alone: keeps its room
  EXPECT_EQ(&copy.Get(), room);
  copy = copy.Get();  // onto itself
  EXPECT_EQ(copy.Get(), std::string(40, 'w'));
  CCompactText moved = std::move(a);
  EXPECT_EQ(moved.GetLength(), 41);
  EXPECT_EQ(a.UseCount(), 0);  // NOLINT: moved-from state is defined
  const CCompactText& same = copy;
  copy = same;  // self-assignment keeps the text
  EXPECT_EQ(copy.GetLength(), 40);
  copy = "";
  EXPECT_EQ(copy.UseCount(), 0);
}

// Copies of one text taken and dropped on several threads at once: the buffer goes exactly once
// (the sanitizer build reports a double free or a leak).
// Targets holding the same old buffer, another one, none, and the shared one already: each
// ends up holding the shared buffer, with every count as one assignment after another leaves it.
TEST(CompactText, SharedWithSeveralTargetsCountsAsTheAssignmentsWould) {
  const CCompactText now(std::string_view("093001"));
  const CCompactText before(std::string_view("093000"));
  const CCompactText other(std::string_view("092959"));
  CCompactText a = before;
  CCompactText b = before;
  CCompactText c = other;
  CCompactText d;
  CCompactText e = now;
  CCompactText f = before;
  CCompactText* targets[] = {&a, &b, &c, &d, &e, &f};
  now.ShareWith(targets);
  for (const CCompactText* target : targets) {
    EXPECT_TRUE(target->SharesWith(now));
    EXPECT_EQ(*target, "093001");
  }
  EXPECT_EQ(now.UseCount(), 7);
  EXPECT_EQ(before.UseCount(), 1);
  EXPECT_EQ(other.UseCount(), 1);
  // A buffer whose last holders were targets goes with them (the sanitizer build sees a leak
  // otherwise).
  CCompactText alone(std::string_view("092958"));
  CCompactText copy = alone;
  alone.Empty();
  CCompactText* last[] = {&copy};
  now.ShareWith(last);
  EXPECT_EQ(now.UseCount(), 8);
  // The empty text shares its emptiness: the targets let their buffers go.
  const CCompactText none;
  none.ShareWith(targets);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(now.UseCount(), 2);
}

TEST(CompactText, CopiesLiveAndDieOnOtherThreads) {
  CCompactText text;
  text = std::string(40, 'q');
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([copy = text] {
      for (int i = 0; i < 10000; ++i) {
        CCompactText again = copy;
        if (again.GetLength() != 40) std::abort();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(text.UseCount(), 1);
}

TEST(CompactText, FormatsAndIsFormattedAsItsText) {
  CCompactText underlying;
  underlying = "IBM";
  CCompactText description;
  description.Format("%s %d", underlying, 100);
  EXPECT_EQ(description, "IBM 100");
  CCompactText shared = description;
  description.Format("%s/%s", description, underlying);
  EXPECT_EQ(description, "IBM 100/IBM");
  EXPECT_EQ(shared, "IBM 100");
  CString line;
  line.Format("[%s][%s]", shared, CCompactText());
  EXPECT_EQ(line, "[IBM 100][]");
}

}  // namespace
