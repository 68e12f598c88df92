// The market scanner: how events become rows, how the 150 lines show them and recycle the rest,
// moving a column, the copied text, its settings keys, and the window in a logged-in station
// against the loopback quote server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guilib/GridCtrl.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/Global.h"
#include "manager/market/scanner/ScannerWindow.h"
#include "msglib/marketdata/ScannerMsg.h"
#include "platform/res/ResourceModule.h"
#include "tools/QuoteServer.h"

namespace {

// Builds one event whose flag bits choose its triggers: 0x01 high, 0x02 low, 0x04 52-week high and
// 0x08 52-week low. A last size above 0 adds a large-trade row of its own, so flags 0x05 with size
// 300 give three rows. The four prices differ, so a row that took the wrong value shows up in the
// text.
CScannerItem Event(const char* symbol, BYTE flags, int lastSize, const char* time = "093000") {
  CScannerItem item;
  item.Symbol = symbol;
  item.ValueFlags = flags;
  item.Count = lastSize;
  item.Value1 = 11.5;  // high
  item.Value2 = 9.25;  // low
  item.Value3 = 21;    // 52-week high
  item.Value4 = 4.75;  // 52-week low
  item.Text = time;
  return item;
}

// The shown lines as "trigger value symbol".
std::vector<std::string> Shown(const CScannerRows& rows) {
  // Reading stops at the first empty line, so the size of the result is the number of filled
  // lines, at most kScannerLines.
  std::vector<std::string> lines;
  for (int line = 0; line < kScannerLines; ++line) {
    const CScannerRow* row = rows.RowOfLine(line);
    if (!row) break;
    lines.push_back(std::string(row->triggerText.Str()) + " " + row->valueText.Str() + " " +
                    row->event.Symbol.Str());
  }
  return lines;
}

// Large trades are hidden by default. Without this switch the "Last Size" rows would exist but not
// reach a line.
SScannerSettings EveryKindShown() {
  SScannerSettings settings;
  settings.showLastSize = true;
  return settings;
}

// A pushed event goes in above the older rows and a snapshot item below the earlier ones, yet the
// rows of one event must read the same from top to bottom either way: last size, low, 52-week low,
// high, 52-week high.
TEST(ScannerRows, EachTriggerOfAnEventIsARowInTheSameOrderPushedOrInTheSnapshot) {
  const SScannerSettings all = EveryKindShown();
  const struct {
    const char* name;
    bool pushed;
    BYTE flags;
    int lastSize;
    std::vector<std::string> lines;
  } cases[] = {
      {"pushed: high, 52-week high, a large trade",
       true,
       0x05,
       300,
       {"Last Size 300 IBM", "High 11.50 IBM", "52 Wk High 21.00 IBM"}},
      {"snapshot: low and 52-week low", false, 0x0A, 0, {"Low 9.25 IBM", "52 Wk Low 4.75 IBM"}},
      {"pushed: every trigger",
       true,
       0x0F,
       1500,
       {"Last Size 1,500 IBM", "Low 9.25 IBM", "52 Wk Low 4.75 IBM", "High 11.50 IBM",
        "52 Wk High 21.00 IBM"}},
      {"snapshot: every trigger",
       false,
       0x0F,
       1500,
       {"Last Size 1,500 IBM", "Low 9.25 IBM", "52 Wk Low 4.75 IBM", "High 11.50 IBM",
        "52 Wk High 21.00 IBM"}},
      {"no trigger at all", true, 0x00, 0, {}},
  };
  // Each case gets its own CScannerRows, so rows from one cannot move the lines of the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CScannerRows rows;
    rows.Create();
    if (c.pushed) {
      rows.PushEvent(Event("IBM", c.flags, c.lastSize));
    } else {
      // The second argument says whether the station may see the item's market; true keeps the
      // prices.
      rows.AppendSnapshotItem(Event("IBM", c.flags, c.lastSize), true);
    }
    // Adding an event only changes the row list. The lines follow when Redisplay applies the
    // settings.
    rows.Redisplay(all);
    EXPECT_EQ(Shown(rows), c.lines);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      // All rows of an event carry its time, turned from "093000" into "09:30:00".
      EXPECT_EQ(rows.RowOfLine(static_cast<int>(i))->timeText, "09:30:00");
    }
  }
}

TEST(ScannerRows, ASnapshotOfAMarketNotSeenListsItsRowsWithoutPrices) {
  CScannerRows rows;
  rows.Create();
  rows.AppendSnapshotItem(Event("IBM", 0x01, 300), false);
  rows.Redisplay(EveryKindShown());
  // The triggers still come from the flags and the size of 300, so both rows are listed; only the
  // numbers in them are replaced by 0.
  EXPECT_EQ(Shown(rows), (std::vector<std::string>{"Last Size 0 IBM", "High 0.00 IBM"}));
}

// Checks the row accounting: which rows stay active, which go to the free list, and when new ones
// must be made. The counts hold only after Redisplay, since that call hands rows past the last
// line back.
TEST(ScannerRows, PastTheLastLineRowsGoToTheFreeListAndHiddenKindsComeBack) {
  CScannerRows rows;
  rows.Create();
  SScannerSettings settings;  // the large trades hidden
  // The oldest: a low and a hidden large trade.
  rows.PushEvent(Event("OLD", 0x02, 500));
  // 149 highs and the one visible low fill the 150 lines exactly. The hidden large trade takes no
  // line, so 151 rows are in use.
  for (int i = 0; i < 149; ++i) rows.PushEvent(Event("HI", 0x01, 0));
  rows.Redisplay(settings);
  ASSERT_EQ(Shown(rows).size(), 150U);
  EXPECT_EQ(Shown(rows).back(), "Low 9.25 OLD");

  // Lows hidden and shown again: the low row was kept.
  settings.showLow = false;
  rows.Redisplay(settings);
  // With the low hidden only 149 lines are filled. The end of the lines is not reached, so nothing
  // is handed back and the low can return.
  EXPECT_EQ(Shown(rows).size(), 149U);
  settings.showLow = true;
  rows.Redisplay(settings);
  EXPECT_EQ(Shown(rows).back(), "Low 9.25 OLD");
  EXPECT_EQ(rows.FreeCount(), 150U) << "the empty rows the lines started with";

  // One more shown row pushes the oldest out, and the hidden row behind it goes with it.
  const std::size_t made = rows.MadeCount();
  // NEW takes one of the 150 free rows, leaving 149. It and the 149 highs now fill the lines, so
  // both OLD rows are released and 151 are free.
  rows.PushEvent(Event("NEW", 0x01, 0));
  rows.Redisplay(settings);
  EXPECT_EQ(Shown(rows).front(), "High 11.50 NEW");
  EXPECT_EQ(Shown(rows).back(), "High 11.50 HI");
  EXPECT_EQ(rows.ActiveCount(), 150U);
  EXPECT_EQ(rows.FreeCount(), 149U + 2U) << "the low and the large trade behind it";
  // Further events take their rows from the free list.
  for (int i = 0; i < 100; ++i) rows.PushEvent(Event("MORE", 0x03, 0));
  rows.Redisplay(settings);
  // Each MORE event has flags 0x03, a high and a low, so 100 events need 200 rows. The 151 free
  // ones go first and 49 are made. NEW made none, which is why the count taken before it still
  // serves.
  EXPECT_EQ(rows.MadeCount(), made + 49U) << "151 rows free, 200 taken";
  EXPECT_EQ(Shown(rows).size(), 150U);
}

// ResetAll has to clear the lines at once, without a Redisplay, and a later Redisplay must not
// bring the old rows back.
TEST(ScannerRows, ResettingEmptiesEveryLine) {
  CScannerRows rows;
  rows.Create();
  rows.PushEvent(Event("IBM", 0x01, 0));
  rows.Redisplay(SScannerSettings());
  ASSERT_NE(rows.RowOfLine(0), nullptr);
  rows.ResetAll();
  EXPECT_EQ(rows.RowOfLine(0), nullptr);
  rows.Redisplay(SScannerSettings());
  EXPECT_TRUE(Shown(rows).empty());
}

// The drop place is counted before the column is taken out. Moving 0 to 3 puts it in front of
// column 3, giving 1 2 0 3, and 4 means behind the last column. Dropping a column on its own place
// counts as moved though the order stays. A source outside 0 to 3 is refused and changes nothing.
TEST(ScannerColumns, AMovedColumnLandsLeftOfItsDropPlace) {
  const struct {
    int from;
    int to;
    bool moved;
    std::vector<int> order;
  } cases[] = {
      {0, 3, true, {1, 2, 0, 3}}, {3, 0, true, {3, 0, 1, 2}},  {1, 4, true, {0, 2, 3, 1}},
      {2, 2, true, {0, 1, 2, 3}}, {4, 0, false, {0, 1, 2, 3}}, {-1, 2, false, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    std::array<COrvColumn, kScannerColumns> columns = SScannerSettings().columns;
    EXPECT_EQ(MoveScannerColumn(columns, c.from, c.to), c.moved) << c.from << "->" << c.to;
    std::vector<int> order;
    for (const COrvColumn& column : columns) order.push_back(column.ColumnId);
    EXPECT_EQ(order, c.order) << c.from << "->" << c.to;
    // Column id 3 is looked up wherever it landed. Its default width of 90 differs from the
    // others, so a width left behind at the old position would be noticed.
    EXPECT_EQ(
        columns[static_cast<std::size_t>(std::find(order.begin(), order.end(), 3) - order.begin())]
            .Width,
        90)
        << "a column keeps its width";
  }
}

// The copied text has a tab between columns and a line break between lines. A column of width 0
// loses its text but keeps its tab, so the remaining fields stay in the same places when pasted.
TEST(ScannerColumns, TheCopiedListHasEveryLineAndSkipsHiddenColumns) {
  CScannerRows rows;
  rows.Create();
  rows.PushEvent(Event("IBM", 0x01, 0));
  rows.Redisplay(SScannerSettings());
  std::array<COrvColumn, kScannerColumns> columns = SScannerSettings().columns;
  const CString all = ScannerLinesText(rows, columns);
  EXPECT_EQ(all.Left(all.Find("\r\n")), "09:30:00\tIBM\t11.50\tHigh");
  columns[0].Width = 0;
  const std::string text = ScannerLinesText(rows, columns).Str();
  std::vector<std::string> lines;
  // Splits at each line break and also keeps what follows the last one. A break after the final
  // line would therefore count as a 151st line.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 150U);
  EXPECT_EQ(lines[0], "\tIBM\t11.50\tHigh");
  EXPECT_EQ(lines[1], "\t\t\t") << "an empty line keeps its places";
  for (const std::string& line : lines) EXPECT_EQ(line.front(), '\t');
}

// Fixture for tests that need a logged-in station. They open the window through m_global and read
// the layout file directly, so they check the stored keys and not just the values in memory.
class Scanner : public LoggedInSession {
 protected:
  // Returns null after a recorded failure if no scanner window opened, so callers assert on the
  // result before using it.
  CScannerFrame* Open() {
    auto* frame = dynamic_cast<CScannerFrame*>(m_global->OpenScannerWindow());
    EXPECT_NE(frame, nullptr);
    return frame;
  }
  CSettingsSection Section(const char* name) const {
    return CSettingsSection(m_global->GetLayoutFileName(), name);
  }
  // Markets 1 and 2 may be seen, 3 not.
  void PermitMarkets() { m_global->StationCfg.QuoteEntitlement0 = (1u << 1) | (1u << 2); }
};

// Covers three states of a key: absent gives the default, present but empty or partial gives what
// can be read with zeros for the rest, and a written one comes back unchanged.
TEST_F(Scanner, SettingsKeepTheirKeysAndDefaults) {
  LogIn();
  const CSettingsSection section = Section("Scanner-5");
  SScannerSettings read;
  read.Read(section);
  EXPECT_TRUE(read.showHeader && read.show52High && read.showHigh && read.showLow &&
              read.show52Low && read.gridLines);
  EXPECT_FALSE(read.showLastSize || read.showScroll || read.colorText);
  EXPECT_EQ(read.backColor, RGB(192, 192, 192));
  EXPECT_EQ(read.gridLineColor, RGB(64, 64, 64));
  EXPECT_EQ(read.lastSizeColor, RGB(241, 236, 180));

  SScannerSettings written;
  written.showLastSize = true;
  written.doubleClkAct = 3;
  written.gridLineColor = RGB(1, 2, 3);
  // Each pair is a column id and its width in shown order. They are stored as two parallel lists,
  // so the second entry of both keys, 0 and 0, describes the hidden column 0.
  written.columns = {{{3, 90}, {0, 0}, {1, 60}, {2, 75}}};
  written.Write(section);
  EXPECT_EQ(section.Text("GridLineColor"), "1 2 3");
  EXPECT_EQ(section.Text("LastSz"), "1");
  EXPECT_EQ(section.Text("Columns"), "3 0 1 2");
  EXPECT_EQ(section.Text("ColWidths"), "90 0 60 75") << "hidden columns keep their place";
  // An empty colour differs from a missing key, which would have left the default colour in place.
  section.SetText("LowColor", "");
  section.SetText("HighColor", "10 20");
  SScannerSettings back;
  back.Read(section);
  EXPECT_TRUE(back.showLastSize);
  EXPECT_EQ(back.doubleClkAct, 3);
  EXPECT_EQ(back.columns[0].ColumnId, 3);
  EXPECT_EQ(back.columns[1].Width, 0);
  EXPECT_EQ(back.lowColor, RGB(0, 0, 0)) << "an empty colour is black";
  EXPECT_EQ(back.highColor, RGB(10, 20, 0)) << "missing parts are 0";
}

// Follows events from the quote server to the lines. A snapshot lists items of a market that may
// not be seen, with prices at 0, whereas a pushed event of such a market is dropped altogether.
TEST_F(Scanner, TheSnapshotAndPushedEventsFillTheGridOncePerTick) {
  LogIn();
  PermitMarkets();
  CScannerItem seen = m_quoteServer->MakeScannerEvent("IBM", 0x01, 0);
  seen.Entitlement = 1;
  CScannerItem unseen = m_quoteServer->MakeScannerEvent("MSFT", 0x02, 0);
  unseen.Entitlement = 3;
  m_quoteServer->SetScannerSnapshot({seen, unseen});
  CScannerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CScannerView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(WaitFor([&] { return view->Rows().RowOfLine(1) != nullptr; }));
  EXPECT_EQ(m_quoteServer->GetScannerRequests(), std::vector<int>{1});
  EXPECT_EQ(view->Rows().RowOfLine(0)->event.Symbol, "IBM");
  EXPECT_EQ(view->Rows().RowOfLine(0)->valueText, m_global->FormatPrice(seen.Value1));
  // A market the station may not see lists the event without its price.
  EXPECT_EQ(view->Rows().RowOfLine(1)->event.Symbol, "MSFT");
  EXPECT_EQ(view->Rows().RowOfLine(1)->valueText, m_global->FormatPrice(0));
  EXPECT_EQ(view->GetGrid()->GetItemText(0, 3), "Trigger");

  // Pushed events wait for the tick; one of a market not seen is dropped, market 127 is shown.
  CScannerItem open = m_quoteServer->MakeScannerEvent("AAPL", 0x04, 0);
  open.Entitlement = 127;
  unseen.Symbol = "ORCL";
  // ORCL is sent before AAPL, so once AAPL's row is there ORCL has already been handled and its
  // absence means something.
  m_quoteServer->PushScannerEvent(unseen);
  m_quoteServer->PushScannerEvent(open);
  // The 150 empty starting rows and two snapshot rows make 152. AAPL's single row is the 153rd and
  // ends the wait.
  ASSERT_TRUE(WaitFor([&] { return frame->IsDirty() && view->Rows().ActiveCount() > 152; }));
  EXPECT_EQ(view->Rows().RowOfLine(0)->event.Symbol, "IBM") << "not redrawn before the tick";
  frame->OnFastTimer2();
  EXPECT_FALSE(frame->IsDirty());
  EXPECT_EQ(view->Rows().RowOfLine(0)->event.Symbol, "AAPL");
  EXPECT_EQ(view->Rows().RowOfLine(0)->triggerText, "52 Wk High");
  EXPECT_EQ(view->Rows().RowOfLine(1)->event.Symbol, "IBM");
  EXPECT_EQ(view->Rows().RowOfLine(3), nullptr) << "ORCL's market may not be seen";

  // A refresh empties the list and asks again.
  frame->RefreshView();
  EXPECT_EQ(view->Rows().RowOfLine(0), nullptr);
  ASSERT_TRUE(WaitFor([&] { return view->Rows().RowOfLine(1) != nullptr; }));
  // The second entry is the refresh; opening the window made just the first request.
  EXPECT_EQ(m_quoteServer->GetScannerRequests(), (std::vector<int>{1, 1}));
}

// The window depends on both the action and the instrument. For the equity, actions 3, 4 and 5
// open kinds 101, 102 and 124, while the future gives 135 and the option 141 whichever of the
// tested actions is set. Actions 0 and 9 open nothing.
TEST_F(Scanner, ADoubleClickOpensTheWindowOfTheLinesInstrument) {
  LogIn();
  // The station may show options and the depth-of-market ladder.
  m_global->StationCfg.Features |= (1u << 20) | (1u << 12);
  std::vector<CScannerItem> snapshot;
  for (const char instrument : {'E', 'F', 'O'}) {
    CScannerItem item = m_quoteServer->MakeScannerEvent("IBM", 0x01, 0);
    item.Instrument = instrument;
    snapshot.push_back(item);
  }
  m_quoteServer->SetScannerSnapshot(snapshot);
  CScannerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CScannerView* view = frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view->Rows().RowOfLine(2) != nullptr; }));
  const struct {
    int action;
    int gridRow;  // 1: the equity, 2: the future, 3: the option
    int kind;     // the window that opens, 0: none
  } cases[] = {
      {3, 1, 101}, {3, 2, 135}, {3, 3, 141}, {4, 1, 102}, {4, 2, 135},
      {5, 1, 124}, {5, 3, 141}, {0, 1, 0},   {9, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << ", line " << c.gridRow);
    SScannerSettings settings = view->Settings();
    settings.doubleClkAct = c.action;
    view->ApplySettings(settings, view->Font(), {true, true, true, true});
    const std::size_t before = m_global->GetFrameList().size();
    view->ActOnLine(c.gridRow);
    if (c.kind == 0) {
      EXPECT_EQ(m_global->GetFrameList().size(), before);
      continue;
    }
    CBaseFrame* opened = m_global->FindFrameOfKind(c.kind);
    ASSERT_NE(opened, nullptr);
    // Kinds 135 and 141 occur in more than one case. Closing the window keeps the next search from
    // finding this one.
    opened->SendMessage(WM_CLOSE);
  }
  // An empty line opens nothing.
  SScannerSettings settings = view->Settings();
  settings.doubleClkAct = 3;
  view->ApplySettings(settings, view->Font(), {true, true, true, true});
  const std::size_t before = m_global->GetFrameList().size();
  view->ActOnLine(4);
  EXPECT_EQ(m_global->GetFrameList().size(), before);
}

// Closing writes the window's look to section "Scanner-0", which the next new window reads. The
// link group is left out, so a new window does not inherit it.
TEST_F(Scanner, ClosedItsSettingsAreWhereTheNextWindowStarts) {
  LogIn();
  CScannerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CScannerView* view = frame->GetView();
  view->MoveColumn(0, 3);
  view->SendMessage(WM_COMMAND, CScannerView::kCmdToggleHeader);
  EXPECT_EQ(view->GetGrid()->GetRowHeight(0), 0);
  frame->SendMessage(WM_CLOSE);
  const CSettingsSection defaults = Section("Scanner-0");
  EXPECT_EQ(defaults.Text("Columns"), "1 2 0 3");
  EXPECT_EQ(defaults.Text("ColWidths"), "60 60 70 90");
  EXPECT_EQ(defaults.Text("ShowHeader"), "0");
  EXPECT_EQ(defaults.Text("ControlBars"), "1,1,0,0");
  EXPECT_FALSE(defaults.Has("LinkGroup"));
  auto* next = dynamic_cast<CScannerFrame*>(m_global->OpenScannerWindow());
  ASSERT_NE(next, nullptr);
  // After the move, grid column 2 holds column id 0, so its title must be there in the new window
  // too.
  EXPECT_EQ(next->GetView()->GetGrid()->GetItemText(0, 2), LoadResText(2679));
  EXPECT_EQ(next->GetView()->GetGrid()->GetRowHeight(0), 0);
}

// Saving as instance 1 writes its own section and the defaults; other instances write only their
// own. The link group goes to the instance's section alone.
TEST_F(Scanner, SavedAsTheFirstInstanceItAlsoWritesTheDefaults) {
  LogIn();
  CScannerFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->SetLinkGroup(2);
  frame->SaveInstance(1);
  EXPECT_EQ(Section("Scanner-1").Text("LinkGroup"), "2");
  EXPECT_EQ(Section("Scanner-0").Text("Columns"), "0 1 2 3");
  EXPECT_FALSE(Section("Scanner-0").Has("LinkGroup"));
  // A column order the window never had serves as a marker: if saving instance 2 wrote the
  // defaults, it would be replaced by 0 1 2 3.
  Section("Scanner-0").SetText("Columns", "3 2 1 0");
  frame->SaveInstance(2);
  EXPECT_EQ(Section("Scanner-0").Text("Columns"), "3 2 1 0") << "only window 1 writes them";

  // A saved layout opens the window again from its instance's section.
  Section("Scanner-1").SetText("Columns", "2 3 0 1");
  frame->CloseWithoutSaving();
  // With no scanner window left, the one found below must be the restored one.
  ASSERT_EQ(m_global->CountWindows(CScannerFrame::kKind), 0);
  ASSERT_TRUE(m_global->OpenWindowOfKind(CScannerFrame::kKind));
  auto* restored = dynamic_cast<CScannerFrame*>(m_global->FindFrameOfKind(CScannerFrame::kKind));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetSection(), "Scanner-1");
  EXPECT_EQ(restored->GetLinkGroup(), 2);
  EXPECT_EQ(restored->GetView()->Settings().columns[0].ColumnId, 2);
}

}  // namespace
