/*
 * Exercises the column filters from a single condition up to a saved set: matching one cell, the
 * short header text, the file written and read back, and the commands that edit, remove and
 * toggle. A fake list takes the window's place: it records what the filter set tells it and hands
 * back a prepared condition where a user would fill in a dialog. The file tests run in a temporary
 * folder with the English resource pack installed for each test and removed after it. Several
 * tests check the written file byte for byte, so a change to the format shows up here first.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <map>
#include <string>

#include "manager/core/filter/CbFilter.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/DialogService.h"

namespace {

// Installs the pack for the whole process, so a test that calls this sets the module back to null
// when it ends. On a failed load the current module stays as it was and the caller's ASSERT ends
// the test.
bool LoadEnglishPack() {
  ResLoadError error;
  std::unique_ptr<ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
  if (!pack) return false;
  SetResourceModule(std::shared_ptr<const ResourceCatalog>(std::move(pack)));
  return true;
}

// The text comes before the number, so number conditions pass "" first. Date and time stay empty
// here; the tests that need them set the fields afterwards.
CFilterItem Condition(int kind, int op, const char* text, double number = 0, int flag = 0) {
  CFilterItem item;
  item.m_kind = kind;
  item.m_operator = op;
  item.m_text = text;
  item.m_number = number;
  item.m_flag = flag;
  return item;
}

// One row of the table: the condition, the cell in both its text and number form, and whether the
// two should match.
struct SMatchCase {
  const char* name;
  CFilterItem condition;
  const char* text;
  double number;
  bool caseSensitive;
  bool matches;
};

TEST(FilterCondition, MatchesEachKindAndOperator) {
  using F = CFilterItem;
  CFilterItem accounts = Condition(F::kValueSet, F::kEqual, "");
  accounts.AddValue("ACC1");
  CFilterItem date = Condition(F::kDate, F::kGreaterOrEqual, "");
  date.m_date = "20240115";
  CFilterItem time = Condition(F::kTime, F::kLess, "");
  time.m_time = "093000";
  CFilterItem stamp = Condition(F::kDateTime, F::kGreater, "");
  // Digits running from year to second sort as text the way they sort in time: the cell
  // 20240115093001 comes after 20240115093000, so "greater" holds.
  stamp.m_date = "20240115";
  stamp.m_time = "093000";
  // NaN is unequal to every number, itself included, so "not equal to 5" has to hold for it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Some rows guard rules that are easy to lose. 0.30000000000000004 - 0.2 gives about
  // 0.10000000000000003, which is not 0.1, so numbers compare without a tolerance. Yes/no cuts the
  // fraction off before comparing with the flag: 1.9 becomes 1 and matches, 0.9 becomes 0 and does
  // not, and -1 is not taken for yes merely because it is not zero.
  const SMatchCase cases[] = {
      {"star alone matches empty", Condition(F::kText, F::kEqual, "*"), "", 0, false, true},
      {"prefix", Condition(F::kText, F::kEqual, "AB*"), "ABX", 0, true, true},
      {"prefix exact length", Condition(F::kText, F::kEqual, "AB*"), "AB", 0, true, true},
      {"prefix too short", Condition(F::kText, F::kEqual, "AB*"), "A", 0, false, false},
      {"prefix folds case", Condition(F::kText, F::kEqual, "AB*"), "abx", 0, false, true},
      {"prefix keeps case", Condition(F::kText, F::kEqual, "AB*"), "abx", 0, true, false},
      {"only before first star", Condition(F::kText, F::kEqual, "A*B"), "AX", 0, false, true},
      {"whole text", Condition(F::kText, F::kEqual, "abc"), "ABC", 0, false, true},
      {"contains", Condition(F::kContains, F::kEqual, "B"), "ABC", 0, false, true},
      {"contains keeps case", Condition(F::kContains, F::kEqual, "B"), "abc", 0, false, false},
      {"contains star literally", Condition(F::kContains, F::kEqual, "*"), "AB", 0, false, false},
      {"number exact", Condition(F::kNumber, F::kEqual, "", 0.1), "", 0.30000000000000004 - 0.2,
       false, false},
      {"number greater", Condition(F::kNumber, F::kGreater, "", 1000), "", 1000.5, false, true},
      {"number <= equal", Condition(F::kNumber, F::kLessOrEqual, "", 5), "", 5, false, true},
      {"not a number differs", Condition(F::kNumber, F::kNotEqual, "", 5), "", nan, false, true},
      {"unknown operator", Condition(F::kNumber, 9, "", 5), "", 5, false, false},
      {"yes/no truncates", Condition(F::kYesNo, 0, "", 0, 1), "", 1.9, false, true},
      {"yes/no below one", Condition(F::kYesNo, 0, "", 0, 1), "", 0.9, false, false},
      {"yes/no negative", Condition(F::kYesNo, 0, "", 0, 1), "", -1.0, false, false},
      {"value set exact", accounts, "ACC1", 0, false, true},
      {"value set keeps case", accounts, "acc1", 0, false, false},
      {"date as text", date, "20240115", 0, false, true},
      {"date before", date, "20231231", 0, false, false},
      {"time", time, "092959", 0, false, true},
      {"date and time", stamp, "20240115093001", 0, false, true},
      {"unknown kind", Condition(12, F::kEqual, "A"), "A", 0, false, false},
  };
  for (const SMatchCase& c : cases) {
    // The row's name goes into the message, since a failure inside the loop would otherwise not
    // tell which row it was.
    EXPECT_EQ(c.condition.Matches(c.text, c.number, c.caseSensitive), c.matches) << c.name;
  }
}

TEST(FilterCondition, DescribesItselfForTheHeader) {
  ASSERT_TRUE(LoadEnglishPack());
  using F = CFilterItem;
  CFilterItem one = Condition(F::kValueSet, F::kEqual, "");
  one.AddValue("ACC1");
  CFilterItem two = one;
  two.AddValue("ACC2");
  CFilterItem date = Condition(F::kDate, F::kLess, "");
  date.m_date = "20240115";
  // Keyed by the expected text, so two rows with the same description would collapse into one and
  // the second would go untested. One value is shown by name, two or more shrink to "...", and an
  // unknown kind gives no text, not even the brackets.
  const std::map<std::string, CFilterItem> cases = {
      {"(> 1000.5)", Condition(F::kNumber, F::kGreater, "", 1000.5)},
      {"(AB*)", Condition(F::kText, F::kEqual, "AB*")},
      {"(ACC1)", one},
      {"(...)", two},
      {"(< 01/15/24)", date},
      {"(Yes)", Condition(F::kYesNo, 0, "", 0, 1)},
      {"(*B*)", Condition(F::kContains, F::kEqual, "B")},
      {"", Condition(12, F::kEqual, "B")},
  };
  for (const auto& [expected, condition] : cases) {
    EXPECT_EQ(condition.GetDescription(), CString(expected));
  }
  // The module outlives the test, so it is cleared for the tests that follow.
  SetResourceModule(nullptr);
}

// The list the filters work on: 49 columns titled "C<n>", whose header texts and marks the
// test reads back.
class CFakeList : public IFilterHost {
 public:
  CFakeList() {
    for (int i = 0; i < 49; ++i) m_headers[i] = CString("C") + CString(std::to_string(i));
  }
  // at() throws for a column without a header, so a filter set that asked for the title of column
  // -3 would fail the test and not slip through.
  CString GetColumnHeader(int column) const override { return m_headers.at(column); }
  void SetColumnHeader(int column, const CString& text, bool filtered) override {
    m_headers[column] = text;
    m_marks[column] = filtered;
  }
  int GetColumnCount() const override { return 49; }
  void RebuildRows() override { ++rebuilds; }
  void ShowFilterFile(const CString& path) override { caption = path; }
  int GetFilterColumn() const override { return column; }
  // Notes what it was asked before it decides, so a test can check the title, kind and source of a
  // cancelled edit too. A cancelled edit leaves the condition as it came.
  bool EditCondition(const CString& title, int kind, int source, CFilterItem& c) override {
    editedTitle = title;
    editedKind = kind;
    editedSource = source;
    if (!answer) return false;
    c = *answer;
    return true;
  }
  HWND GetDialogOwner() const override { return nullptr; }

  std::map<int, CString> m_headers;
  std::map<int, bool> m_marks;
  int rebuilds = 0;
  CString caption;
  // No column is chosen until a test sets one.
  int column = -1;
  // Borrowed from the test, which keeps the condition alive while commands run; null plays the
  // user cancelling the dialog.
  const CFilterItem* answer = nullptr;
  CString editedTitle;
  int editedKind = -1;
  int editedSource = -1;
};

// Gives each file test a fresh list and filter set. The folder is made before the pack is loaded
// and goes last, and a pack that fails to load stops the test before its body runs.
class ColumnFilterFile : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(LoadEnglishPack());
  }
  void TearDown() override {
    SetResourceModule(nullptr);
    TempFolderTest::TearDown();
  }
  // Declared before the filter set, which is given its address: members are destroyed in reverse
  // order, so the list goes last.
  CFakeList list;
  CCbFilter filter{&list};
};

TEST_F(ColumnFilterFile, WritesUtf16WithBomAndCrLfByteForByte) {
  CFilterItem account = Condition(CFilterItem::kValueSet, CFilterItem::kEqual, "");
  account.AddValue("ACC1");
  account.AddValue("ACC2");
  // An empty value gets no line in the file: the expected bytes below hold just ACC1 and ACC2, in
  // the sorted order of the set.
  account.AddValue("");
  filter.SetCondition(0, account);
  filter.SetCondition(4, Condition(CFilterItem::kNumber, CFilterItem::kGreater, "", 1.5));
  ASSERT_TRUE(filter.SaveFile("set.ftr"));
  // The second condition reads as column 4, kind 1 (number), operator 3 (greater), flag 0, number
  // 1.5, then one space each for the empty text, date and time.
  EXPECT_EQ(ReadBytes("set.ftr"), Utf16File("~0,3,1,0,0, , , \nACC1\nACC2\n~4,1,3,0,1.5, , , \n"));
  EXPECT_EQ(list.caption, "set.ftr");
  EXPECT_FALSE(filter.IsModified());
  // The writer fills empty fields in the condition itself.
  EXPECT_EQ(filter.GetCondition(4)->m_text, " ");

  // A second list starts with plain titles, so the header and mark checked below can have come
  // from the file alone.
  CFakeList other;
  CCbFilter reread(&other);
  ASSERT_TRUE(reread.LoadFile("set.ftr"));
  ASSERT_EQ(reread.GetConditions().size(), 2u);
  EXPECT_TRUE(reread.GetCondition(0)->HasValue("ACC2"));
  EXPECT_EQ(reread.GetCondition(4)->m_number, 1.5);
  EXPECT_EQ(other.m_headers[4], "C4 (> 1.5)");
  EXPECT_TRUE(other.m_marks[4]);
  ASSERT_TRUE(reread.SaveFile("again.ftr"));
  // Writing a set that was just read must give the same bytes: the single spaces come back as
  // spaces and do not grow or vanish.
  EXPECT_EQ(ReadBytes("again.ftr"), ReadBytes("set.ftr"));
}

TEST_F(ColumnFilterFile, NumbersKeepTheirDecimalPointUnderACommaLocale) {
  // Copied into a string, because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // A refused setlocale changes nothing, so the skip leaves no locale behind to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.utf8")) GTEST_SKIP() << "no German locale here";
  filter.SetCondition(5, Condition(CFilterItem::kNumber, CFilterItem::kEqual, "", 1.5));
  const bool saved = filter.SaveFile("comma.ftr");
  // Restored before the first assertion, which could leave the test early with the German locale
  // still on. With a decimal comma, 1.5 would be written as 1,5 and split into two fields.
  std::setlocale(LC_NUMERIC, previous.c_str());
  ASSERT_TRUE(saved);
  EXPECT_EQ(ReadBytes("comma.ftr"), Utf16File("~5,1,1,0,1.5, , , \n"));
}

TEST_F(ColumnFilterFile, ReaderSkipsWhatTheFormatSkips) {
  // A heading, a blank line, a short condition whose values go with it, a column read twice
  // (the later wins), a comma inside a text, a negative column, a value line with leading
  // blanks, and a value line too long for the format.
  WriteBytes("in.ftr",
             "\xEF\xBB\xBF"
             "Column filters\n"
             "\n"
             "~0,3,1,0,0,x,y\n"
             "LOST\n"
             "~0,3,1,0,0, , , \n"
             "   ACC1\n" +
                 std::string(51, 'V') +
                 "\n"
                 "~2,2,1,0,0,A,B, , \n"
                 "~2,2,1,0,0,Q*,20240101, \n"
                 "~-3,1,1,0,7, , , \n");
  ASSERT_TRUE(filter.LoadFile("in.ftr"));
  const auto& conditions = filter.GetConditions();
  // Five condition lines leave three conditions: the short line for column 0 is dropped, and the
  // second line for column 2 replaces the first. Columns 0, 2 and -3 remain.
  ASSERT_EQ(conditions.size(), 3u);
  const CFilterItem* account = filter.GetCondition(0);
  ASSERT_NE(account, nullptr);
  // LOST went with its rejected condition and the 51 characters were too many, so just ACC1 is
  // left, without its leading blanks.
  EXPECT_EQ(account->GetValues().size(), 1u);
  EXPECT_TRUE(account->HasValue("ACC1"));
  EXPECT_EQ(list.m_headers[0], "C0 (ACC1)") << "the header names the value read with it";
  EXPECT_EQ(filter.GetCondition(2)->m_text, "Q*");
  EXPECT_EQ(filter.GetCondition(2)->m_date, "20240101");
  ASSERT_NE(filter.GetCondition(-3), nullptr);
  // The negative column marks no header and filters nothing.
  EXPECT_TRUE(filter.Apply([](int column) {
    // ACC1 is in the set of column 0 and QX fits "Q*" in column 2. Column -3 wants the number 7
    // while this gives 0, so the row could not pass if that condition took part.
    return column == 0 ? SFilterValue{"ACC1", 0} : SFilterValue{"QX", 0};
  }));
  EXPECT_FALSE(filter.Apply([](int) { return SFilterValue{"ACC2", 0}; }));
  // The one rebuild comes from the load; testing rows with Apply causes none.
  EXPECT_EQ(list.rebuilds, 1);
}

TEST_F(ColumnFilterFile, ACommaInATextMovesItsTailIntoTheDate) {
  filter.SetCondition(0, Condition(CFilterItem::kText, CFilterItem::kEqual, "A,B"));
  ASSERT_TRUE(filter.SaveFile("comma.ftr"));
  ASSERT_TRUE(filter.LoadFile("comma.ftr"));
  const CFilterItem* read = filter.GetCondition(0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_text, "A");
  EXPECT_EQ(read->m_date, "B");
  // The saved line is "~0,2,1,0,0,A,B, , ". A fills the text and B the date, and the last field
  // takes all that remains, its comma included.
  EXPECT_EQ(read->m_time, " , ");
}

TEST_F(ColumnFilterFile, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  filter.SetCondition(4, Condition(CFilterItem::kNumber, CFilterItem::kGreater, "", 1));
  EXPECT_FALSE(filter.LoadFile("missing.ftr"));
  // The old set must survive a failed read, so the file has to prove readable before anything is
  // dropped.
  EXPECT_EQ(filter.GetConditions().size(), 1u);
  EXPECT_TRUE(filter.GetPath().IsEmpty());
  EXPECT_TRUE(filter.GetLastPath().IsEmpty());
}

TEST_F(ColumnFilterFile, CommandsEditRemoveAndToggleTheSet) {
  const CFilterItem wanted = Condition(CFilterItem::kText, CFilterItem::kEqual, "Main*");
  list.column = 2;
  list.answer = &wanted;
  // The list names column 2, a text column by GetColumnKind, so the edit is asked for kind 2 with
  // source 0; column 0, a value set, gives source 1 further down.
  filter.EditColumn();
  EXPECT_EQ(list.editedKind, CFilterItem::kText);
  EXPECT_EQ(list.editedSource, 0);
  EXPECT_EQ(list.m_headers[2], "C2 (Main*)");
  EXPECT_TRUE(filter.IsModified());
  ASSERT_TRUE(filter.SaveFile("mine.ftr"));
  // Saving names the current file; only a read names the file the toggle reloads.
  EXPECT_TRUE(filter.GetLastPath().IsEmpty());
  ASSERT_TRUE(filter.LoadFile("mine.ftr"));

  list.column = 0;
  list.answer = nullptr;
  filter.EditColumn();
  EXPECT_EQ(list.editedSource, 1);
  // A cancelled edit must not leave an empty condition behind on a column that had none.
  EXPECT_EQ(filter.GetCondition(0), nullptr);

  // Removing the last condition drops the file from the caption; the toggle still reloads it.
  list.column = 2;
  // Works on the column the list reports at this moment, which is why it is set back to 2 first.
  filter.RemoveColumn();
  EXPECT_EQ(list.m_headers[2], "C2");
  EXPECT_FALSE(list.m_marks[2]);
  EXPECT_TRUE(list.caption.IsEmpty());
  filter.Toggle();
  EXPECT_EQ(list.caption, "mine.ftr");
  EXPECT_NE(filter.GetCondition(2), nullptr);
  // Switched off again: the set goes without asking, since it was not changed.
  filter.Toggle();
  EXPECT_FALSE(filter.HasConditions());
  EXPECT_TRUE(list.caption.IsEmpty());
}

// Told to end while sets hold changes nobody saved: nothing is asked, a set with a file is
// saved to it, and a new one to a file of its own beside one that has the default name.
TEST_F(ColumnFilterFile, ChangesNobodyCanBeAskedAboutAreSavedUnasked) {
  // The destructor switches asking back on even when an ASSERT leaves the test early; otherwise
  // later tests would run with it still off.
  struct SAskAgain {
    ~SAskAgain() { ResumeAsking(); }
  } askAgain;
  const CFilterItem wanted = Condition(CFilterItem::kText, CFilterItem::kEqual, "Main*");
  list.answer = &wanted;
  list.column = 2;
  filter.EditColumn();
  ASSERT_TRUE(filter.SaveFile("mine.ftr"));
  list.column = 3;
  filter.EditColumn();
  CCbFilter fresh{&list};
  list.column = 5;
  fresh.EditColumn();
  ASSERT_TRUE(filter.IsModified() && fresh.IsModified());
  // Takes the default name, so the new set has to find another one and "kept" is not overwritten.
  ASSERT_TRUE(WriteUtf16TextFile("Filter.ftr", {CString("kept")}));

  StopAsking();
  EXPECT_TRUE(filter.SaveModified(true));
  EXPECT_TRUE(fresh.SaveModified(false));
  EXPECT_FALSE(filter.IsModified());
  EXPECT_FALSE(fresh.IsModified());
  EXPECT_EQ(fresh.GetPath(), "Filter (2).ftr");
  CCbFilter read{&list};
  ASSERT_TRUE(read.LoadFile("mine.ftr"));
  // Column 2 was in the file already; column 3 can have reached it only through the unasked save.
  EXPECT_EQ(read.GetConditions().size(), 2u);
  ASSERT_TRUE(read.LoadFile("Filter (2).ftr"));
  EXPECT_NE(read.GetCondition(5), nullptr);
}

TEST(ColumnFilterKinds, FollowTheMainListsColumns) {
  // Pairs of column and expected kind, numbered as in CFilterItem: 3 a value set, 2 a text, 1 a
  // number. Column 48, the last of the list, and -1 have no kind and give 0.
  const std::pair<int, int> cases[] = {{0, 3}, {1, 3},  {2, 2},  {32, 2}, {34, 2}, {45, 2},
                                       {3, 1}, {47, 1}, {48, 0}, {-1, 0}, {30, 1}};
  for (const auto& [column, kind] : cases) {
    EXPECT_EQ(CCbFilter::GetColumnKind(column), kind) << column;
  }
}

}  // namespace
