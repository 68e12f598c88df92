// The hot-key rows, their file and the key translations built from them.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/tests/SessionTestSupport.h"

namespace {

class HotKeys : public SessionTest {
 protected:
  static CHotKeyRow Read(const char* line) {
    CHotKeyRow row;
    row.FromString(line);
    return row;
  }
  // An order row with the fields the translations depend on. `modifiers` are bits: in the tests
  // below 2 comes out as Ctrl and 4 as Alt. `execStyle` 0 lets the table's mode decide what a
  // press does, while 1 and 3 fix it for the row.
  static CHotKeyRow OrderKey(std::int16_t id, std::int16_t key, std::int16_t modifiers = 0,
                             int execStyle = 0) {
    CHotKeyRow row;
    row.FormatMark = true;
    row.CommandId = id;
    row.KeyCode = key;
    row.Modifiers = modifiers;
    row.Category = CHotKeyRow::kCategoryOrder;
    row.Action = 1;
    row.ExecStyle = execStyle;
    row.Symbol = "ABC";
    row.RepeatCount = 1;
    return row;
  }
  static void WriteRaw(const char* name, const std::string& bytes) {
    // Binary mode keeps line ends and zero bytes as given. The temporary stream closes at the end
    // of the statement, so the file is complete when the next line reads it.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string ReadRaw(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Writes the rows as the hot-key file and builds the table's translations from it.
  void Build(const std::vector<CHotKeyRow>& rows, int mode, int overrideIndex,
             std::span<const ACCEL> fixed = {}) {
    ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, rows));
    // Mode and modifier are set before the build because the translations are made from them;
    // setting them later would leave the built entries as they were.
    m_table.Mode = mode;
    m_table.SetToggleModifierIndex(overrideIndex);
    m_table.BuildAccelerators(true, false, fixed);
  }
  std::vector<ACCEL> Entries() const {
    std::vector<ACCEL> used;
    for (const ACCEL& entry : m_table.GetEntries()) {
      // Places of the table that hold no key have no flags. A built entry has at least FVIRTKEY,
      // so it is kept.
      if (entry.fVirt != 0) used.push_back(entry);
    }
    return used;
  }

  // This table is separate from the one in m_global, which the last test loads through the main
  // window.
  CHotKeyTable m_table;
};

TEST_F(HotKeys, AnOrderRowReadsAndIsWrittenBackWithEveryNumberInTheFixedOrder) {
  const CHotKeyRow row = Read("24=1~1=11000~2=112~3=0~4=2~13=4~6=ABC~");
  EXPECT_TRUE(row.FormatMark);
  EXPECT_EQ(row.CommandId, 11000);
  EXPECT_EQ(row.KeyCode, 112);  // F1
  EXPECT_EQ(row.Action, 2);     // side S
  EXPECT_TRUE(row.IsOrderKey());
  EXPECT_EQ(row.Symbol, "ABC");
  // Numbers the line did not give are written with their defaults, such as 17=-2 and 22=1. Empty
  // texts get no tag at all, which matters because an empty value ends the line when it is read
  // back.
  EXPECT_EQ(row.ToString(),
            "24=1~1=11000~2=112~3=0~4=2~5=0~13=4~14=0~9=0~8=0.0000~19=0.0000~16=0~17=-2~"
            "20=0.0000~22=1~6=ABC~");

  CHotKeyRow full = row;
  full.PriceBase = "(Bid)";
  full.SecondPriceBase = "10.5";
  full.Destination = "NYSE";
  full.Account = "DEMO1";
  full.TimeInForce = "DAY";
  full.Currency = "USD";
  full.UpperCode = "X";
  // FromString takes a label of this length, though ReadFile would skip a line that long.
  full.Label = CString('L', 1024);
  // The outer spaces are dropped both in writing and in reading, so the two rows still give the
  // same string.
  full.Symbol = "  ABC ";
  CHotKeyRow back;
  EXPECT_TRUE(back.FromString(full.ToString().GetString()));
  EXPECT_EQ(back.ToString(), full.ToString());
  EXPECT_EQ(back.Label.GetLength(), 1024);
  EXPECT_EQ(back.Symbol, "ABC");
}

TEST_F(HotKeys, FieldsReadAsTheFileMeansThem) {
  struct Case {
    const char* line;
    int repeat;
    const char* symbol;  // null: the current-symbol marker
    bool whole;
  };
  const Case cases[] = {
      {"24=1~22=0~6=A~", 1, "A", true},
      {"24=1~22=1~6=A~", 1, "A", true},
      {"24=1~22=5~6=A~", 5, "A", true},
      {"4=1~13=4~", 1, nullptr, true},          // an older file's row: the window's symbol
      {"24=1~4=1~", 1, "", true},               // this program's row keeps its empty symbol
      {"24=1~6= ABC ~99=7~", 1, "ABC", true},   // unknown tags passed over
      {"24=1~22=3~6=X~5=~", 3, "X", false},     // an empty value ends the line
      {"4=1~22=0~5=~6=Y~", 1, nullptr, false},  // the row keeps what came before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CHotKeyRow row;
    // The result only tells whether the whole line was read. On false the row still holds the
    // fields before the break, so "24=1~22=3~6=X~5=~" leaves repeat 3 and symbol X.
    EXPECT_EQ(row.FromString(c.line), c.whole);
    EXPECT_EQ(row.RepeatCount, c.repeat);
    EXPECT_EQ(row.Symbol, c.symbol ? CString(c.symbol) : CHotKeyTable::MarkerCurrent());
  }
  EXPECT_EQ(CHotKeyTable::MarkerCurrent(), "<Current>");
}

TEST_F(HotKeys, OffsetsAreWrittenWithFourDecimalsRoundingHalfUp) {
  // 0.00015 and 2.00025 have no exact binary form, so rounding the stored value as it is could go
  // either way; the text must still round up as the decimal number would. The closing "~" in each
  // pattern makes sure no further digits follow.
  const std::pair<double, const char*> cases[] = {
      {0.00015, "8=0.0002~"}, {2.00025, "8=2.0003~"}, {0, "8=0.0000~"}, {-1.5, "8=-1.5000~"}};
  for (const auto& [offset, text] : cases) {
    CHotKeyRow row;
    row.PriceOffset = offset;
    EXPECT_NE(row.ToString().Find(text), -1) << text;
  }
}

TEST_F(HotKeys, TheFileIsUtf16WithCommentsBlanksAndOverlongLinesLeftOut) {
  const std::vector<CString> header = {"* hot keys", "* one row a line"};
  std::vector<CHotKeyRow> rows = {OrderKey(11000, 112), OrderKey(11001, 113)};
  rows[1].PriceBase = "(Ask)";
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, header, rows));
  const std::string bytes = ReadRaw("$OrvHotKey.dat");
  ASSERT_GE(bytes.size(), 4u);
  // The UTF-16 little-endian byte-order mark, then '*' as two bytes. The length is passed because
  // the text contains a zero byte, where a plain C string would stop.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE*\0", 4));
  EXPECT_NE(bytes.find(std::string("\r\0\n\0", 4)), std::string::npos);

  std::vector<CHotKeyRow> read;
  ASSERT_TRUE(CHotKeyTable::ReadFile(CHotKeyTable::kFileName, false, read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].ToString(), rows[1].ToString());
  // The vector still holds two rows from the read before; finding one afterwards shows that
  // ReadFile replaces the contents and does not append.
  ASSERT_TRUE(CHotKeyTable::ReadFile(CHotKeyTable::kFileName, true, read));
  ASSERT_EQ(read.size(), 1u);  // the row priced from the ask is left out
  EXPECT_EQ(read[0].CommandId, 11000);

  // Blank and indented lines; a line past 1,023 characters is skipped, the rest read.
  WriteRaw("$OrvHotKey.dat", "\n   \n  24=1~1=11002~6=X~\n24=1~1=11003~21=" +
                                 std::string(1010, 'L') + "~\n24=1~1=11004~\n");
  // This file has no byte-order mark and is read all the same. The line for 11003 has 16
  // characters before its label, 1010 in it and one after, 1027 in all and so past the limit. Only
  // that line is counted as skipped, not the blank ones.
  int skipped = 0;
  ASSERT_TRUE(CHotKeyTable::ReadFile(CHotKeyTable::kFileName, false, read, &skipped));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].CommandId, 11002);
  EXPECT_EQ(read[1].CommandId, 11004);
  EXPECT_EQ(skipped, 1);

  std::filesystem::remove("$OrvHotKey.dat");
  m_table.LoadFile(false);
  EXPECT_TRUE(m_table.GetRows().empty());
}

TEST_F(HotKeys, KeyTranslationsFollowTheModeAndTheOverrideModifier) {
  constexpr WORD kF2 = 113;
  const BYTE plain = FVIRTKEY | FNOINVERT;
  struct Case {
    int mode;
    std::vector<std::pair<BYTE, WORD>> entries;  // flags and command, in order
  };
  // An override command is the row's id plus 2000, so 11005 pairs with 13005. Mode 2 puts the
  // row's own command on the plain key and the override on Ctrl, mode 1 swaps them, and mode 3
  // makes no override entry.
  const Case cases[] = {
      {2, {{plain, 11005}, {plain | FCONTROL, 13005}}},
      {1, {{plain, 13005}, {plain | FCONTROL, 11005}}},
      {3, {{plain, 11005}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Build({OrderKey(11005, kF2)}, c.mode, 1);
    const std::vector<ACCEL> entries = Entries();
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].key, kF2);
      EXPECT_EQ(entries[i].fVirt, c.entries[i].first);
      EXPECT_EQ(entries[i].cmd, c.entries[i].second);
    }
    // With no buffer, CopyAcceleratorTable returns the number of entries, which shows that the
    // real handle matches the list.
    EXPECT_EQ(CopyAcceleratorTable(m_table.GetAccelerators(), nullptr, 0),
              static_cast<int>(entries.size()));
    EXPECT_TRUE(m_table.IsHotKeyCommand(11005));
    EXPECT_EQ(m_table.IsAltHotKeyCommand(13005), c.mode != 3);
    EXPECT_FALSE(m_table.IsHotKeyCommand(13005));
    EXPECT_FALSE(m_table.IsAltHotKeyCommand(11005));
  }

  // A row already holding the override modifier, a window key and rows of their own style get
  // no override entry; the fixed entries come first.
  CHotKeyRow window = OrderKey(11002, 'X', 4);
  window.Category = CHotKeyRow::kCategoryWindow;
  const ACCEL fixed[] = {{FVIRTKEY | FNOINVERT | FALT, 'R', 18}};
  Build({OrderKey(11000, kF2, 2), window, OrderKey(11003, 114, 0, 1), OrderKey(11004, 115, 0, 3)},
        2, 1, fixed);
  const std::vector<ACCEL> entries = Entries();
  // One fixed entry and one for each of the four rows. In mode 2 an order row of style 0 without
  // the modifier would have taken two.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].cmd, 18);
  EXPECT_EQ(entries[1].fVirt, plain | FCONTROL);
  EXPECT_EQ(entries[2].fVirt, plain | FALT);
  EXPECT_EQ(entries[3].cmd, 13003);  // its own style: send at once
  EXPECT_EQ(entries[4].cmd, 11004);
}

TEST_F(HotKeys, RangesAreEmptyUntilBuiltAndRowsAreFoundByTheirCommand) {
  // The ids include 0 and both ends of the hot-key numbers, so a range that merely started out as
  // zero to zero would be caught as well.
  for (WORD id : {WORD{0}, WORD{11000}, WORD{13000}, WORD{15999}, WORD{16000}, WORD{65535}}) {
    EXPECT_FALSE(m_table.IsHotKeyCommand(id));
    EXPECT_FALSE(m_table.IsAltHotKeyCommand(id));
  }
  EXPECT_EQ(m_table.FindRow(11000), nullptr);

  std::vector<CHotKeyRow> rows = {OrderKey(11000, 112), OrderKey(11007, 113), OrderKey(11007, 114)};
  Build(rows, 2, 1);
  ASSERT_NE(m_table.FindRow(11007), nullptr);
  EXPECT_EQ(m_table.FindRow(11007)->KeyCode, 113);  // the first of two with one id
  EXPECT_EQ(m_table.FindRow(11001), nullptr);
  // The range runs from the lowest to the highest id and ignores gaps: 11003 counts as a hot-key
  // command although no row has it. Code that gets such a command must still expect null from
  // FindRow.
  EXPECT_TRUE(m_table.IsHotKeyCommand(11003));  // within the range
  EXPECT_FALSE(m_table.IsHotKeyCommand(11008));

  // Switched off: no rows, empty ranges, only the fixed keys.
  const ACCEL fixed[] = {{FVIRTKEY | FNOINVERT | FALT, 'R', 18}};
  m_table.BuildAccelerators(false, false, fixed);
  EXPECT_EQ(m_table.FindRow(11000), nullptr);
  EXPECT_FALSE(m_table.IsHotKeyCommand(11000));
  EXPECT_EQ(CopyAcceleratorTable(m_table.GetAccelerators(), nullptr, 0), 1);
}

TEST_F(HotKeys, EntriesPastTheTableSizeAreLeftOut) {
  std::vector<CHotKeyRow> rows;
  // All the rows may share one key, since the table's size is what is tested. 1500 rows ask for
  // 3000 entries, and the rows 11000 to 11999 alone take 2000.
  for (int i = 0; i < 1500; ++i) rows.push_back(OrderKey(static_cast<std::int16_t>(11000 + i), 65));
  Build(rows, 2, 1);  // two entries a row
  EXPECT_EQ(Entries().size(), static_cast<std::size_t>(CHotKeyTable::kMaxEntries));
  EXPECT_EQ(CopyAcceleratorTable(m_table.GetAccelerators(), nullptr, 0), CHotKeyTable::kMaxEntries);
  EXPECT_TRUE(m_table.IsHotKeyCommand(11999));
  EXPECT_FALSE(m_table.IsHotKeyCommand(12000));  // its row got no key
  // The last row, 11000 + 1499, is still found: the limit applies to the key entries and not to
  // the rows that were loaded.
  EXPECT_NE(m_table.FindRow(12499), nullptr);
}

TEST_F(HotKeys, TheToggleModifierIndexMapsToItsFlag) {
  // Pairs of the index set and the index read back. 1 to 3 come back unchanged, and the values
  // outside them, 0 and 5, fall back to 1.
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {5, 1}, {0, 1}};
  for (const auto& [set, get] : cases) {
    m_table.SetToggleModifierIndex(set);
    EXPECT_EQ(m_table.GetToggleModifierIndex(), get) << set;
  }
  // Written straight into the field, past the setter's fallback, a flag that matches no modifier
  // reads as -1.
  m_table.ToggleModifier = 0;
  EXPECT_EQ(m_table.GetToggleModifierIndex(), -1);
}

TEST_F(HotKeys, OnlyATemporaryFileWrittenInThisRunReplacesTheHotKeyFile) {
  const std::vector<CHotKeyRow> mine = {OrderKey(11000, 112)};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, mine));
  const std::string original = ReadRaw("$OrvHotKey.dat");

  // A temporary file left by an earlier run is never committed.
  WriteRaw("$OrvHotKey.tmp", "24=1~1=11009~\n");
  CString error;
  // This table has written no temporary file yet, so the one lying there is refused, a message is
  // given and the hot-key file stays byte for byte the same.
  EXPECT_FALSE(m_table.CommitFile(&error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(ReadRaw("$OrvHotKey.dat"), original);

  // Written, then changed behind the table's back: refused too.
  ASSERT_TRUE(m_table.WriteTempFile({"* header"}, mine));
  WriteRaw("$OrvHotKey.tmp", "24=1~1=11009~6=CHANGED~\n");
  // Having written a temporary file is not enough; its contents must still be what this table
  // wrote.
  EXPECT_FALSE(m_table.CommitFile(&error));
  EXPECT_EQ(ReadRaw("$OrvHotKey.dat"), original);

  const std::vector<CHotKeyRow> next = {OrderKey(11000, 112), OrderKey(11001, 113)};
  ASSERT_TRUE(m_table.WriteTempFile({"* header"}, next));
  EXPECT_TRUE(m_table.CommitFile(&error)) << error.GetString();
  EXPECT_FALSE(std::filesystem::exists("$OrvHotKey.tmp"));
  m_table.LoadFile(false);
  EXPECT_EQ(m_table.GetRows().size(), 2u);
  // The commit used up the temporary file, so another needs a new WriteTempFile first.
  EXPECT_FALSE(m_table.CommitFile());  // once only
}

TEST_F(HotKeys, TheMainWindowAddsTheFilesKeysOnlyWhileHotKeysAreOn) {
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {},
                                      std::vector{OrderKey(11000, 112), OrderKey(11001, 113)}));
  // Mode and modifier are set on the global before the main window loads the keys, as the load
  // builds the entries from them.
  m_global->SetHotKeyMode(2);
  m_global->SetHotKeyToggleModifier(3);
  CMainFrame& main = MainFrame();
  main.LoadHotKeyAccelerators();
  EXPECT_EQ(CopyAcceleratorTable(m_global->GetHotKeyAccelerators(), nullptr, 0), 1);  // Alt+R
  EXPECT_FALSE(m_global->HotKeys.IsHotKeyCommand(11000));

  m_global->Settings.HotKeys.Enable = true;
  main.LoadHotKeyAccelerators();
  std::vector<ACCEL> entries(8);
  // Alt+R and two entries for each of the two rows make five; the buffer of eight leaves room to
  // notice extra ones. The order is the fixed key, then each row's plain entry followed by its
  // override, so entry 2 is the override of row 11000.
  ASSERT_EQ(CopyAcceleratorTable(m_global->GetHotKeyAccelerators(), entries.data(), 8), 5);
  EXPECT_EQ(entries[0].cmd, 18);
  EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FNOINVERT | FALT);  // the override modifier: Alt
  EXPECT_EQ(entries[2].cmd, 13000);
  EXPECT_TRUE(m_global->HotKeys.IsHotKeyCommand(11001));
  ASSERT_NE(m_global->HotKeys.FindRow(11001), nullptr);
  EXPECT_EQ(m_global->HotKeys.FindRow(11001)->KeyCode, 113);
}

}  // namespace
