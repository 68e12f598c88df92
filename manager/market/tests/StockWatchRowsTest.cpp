/*
 * Drives a stock watch window through a shared fixture and checks what its lines hold and show. A
 * test opens the window before it types or inserts lines, hands it replies that bind quote records
 * to those lines, then pushes quotes and reads cells, row fields or repaint counters. Pushed
 * quotes change a line's values, but the cell texts are formatted on reading, and repaints wait in
 * a queue that OnFastTimer2 empties. A symbol limit or resource pack that a test needs is put in
 * place before the window opens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/market/SwColumns.h"
#include "manager/market/tests/StockWatchTestSupport.h"
#include "manager/quotes/SwStatusIcons.h"
#include "platform/base/Sanitizer.h"
#include "platform/profile/Profile.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/res/ResourceModule.h"

namespace {

using StockWatchRows = StockWatchTest;

TEST_F(StockWatchRows, AReplyBindsRowsByKeyAndShareClass) {
  OpenWindow();
  Type({"IBM", "BRK.B", "*Tech", "MSFT"});
  // Position -1 appends, so the blank line becomes row 4. SymbolCount is then 3, for IBM, BRK.B
  // and MSFT: neither the text line nor the blank one counts.
  m_view->InsertRow(CSwRow(), true, -1);
  Reply({"IBM", "MSFT"});
  // The item is named by its root, BRK, and the class comes separately as 'B'. It finds the line
  // through keyRoot plus class, although the line was typed as BRK.B.
  Reply({"BRK"}, 'B');
  EXPECT_TRUE(Row(0).IsQuoted());
  EXPECT_TRUE(Row(1).IsQuoted());
  EXPECT_EQ(Row(1).symbolKey, "BRK.B");
  EXPECT_EQ(Row(1).keyRoot, "BRK");
  EXPECT_FALSE(Row(2).quoteInfo) << "a text line is never quoted";
  EXPECT_EQ(Cell(2, swcol::kSymbol), "Tech");
  EXPECT_TRUE(Cell(2, swcol::kLast).IsEmpty());
  EXPECT_FALSE(Row(4).quoteInfo);
  EXPECT_EQ(m_view->SymbolCount(), 3);
  EXPECT_EQ(Cell(0, swcol::kLast), "20.00");
  EXPECT_EQ(Cell(0, swcol::kBid), "19.99");
  EXPECT_EQ(Cell(0, swcol::kHigh), "21.00");
  // Last 20 halfway up to the high of 21 puts the reply's low at 19: (20 - 19) / (21 - 19) = 50%.
  EXPECT_EQ(Cell(0, 36), "50.00") << "(last - low) / (high - low)";
}

// A watch of 100,000 lines (its limit raised): a reply for every one of them, a symbol typed and
// the window closed each took the GUI thread for minutes, as each walked all the lines once for
// every item, line or symbol. The times are printed; the benchmark holds the goal.
TEST_F(StockWatchRows, AHundredThousandLinesAreBoundTypedToAndClosedInProportion) {
  // The limit must cover the inserted lines and the symbol typed at the end, 100,001 in the larger
  // run.
  ASSERT_TRUE(
      WritePrivateProfileString("SpecialValues", "MaxStocks", "200000", CAppSettings::kValuesFile));
  OpenWindow();
#ifdef ORV_ASAN
  // The same paths on fewer lines: the sanitizer's build is ten times slower, and the release
  // build meets the attack's size.
  constexpr int kLines = 20000;
#else
  constexpr int kLines = 100000;
#endif
  std::vector<CString> symbols;
  // The index is written as four base-26 letters after the S, so the names are distinct, which the
  // SymbolCount check below relies on. For example 27 gives SAABB and 99999 gives SFRYD. The first
  // of the four has no modulo, so it stays a letter only below 26^4 = 456,976 lines.
  for (int i = 0; i < kLines; ++i) {
    // Letters only: a digit after a month letter would name a future.
    const char name[] = {'S',
                         static_cast<char>('A' + i / 17576),
                         static_cast<char>('A' + i / 676 % 26),
                         static_cast<char>('A' + i / 26 % 26),
                         static_cast<char>('A' + i % 26),
                         0};
    symbols.emplace_back(name);
    CSwRow row;
    // These rows do not go through Type, so the key that a reply is matched by is filled in here.
    row.symbol = row.symbolKey = name;
    m_view->InsertRow(row, false, -1);
  }
  m_view->RenumberRows();
  auto start = std::chrono::steady_clock::now();
  // Prints the time since start and then moves start forward, so consecutive calls time separate
  // steps. It holds start by reference, which lets the test restart the clock itself.
  const auto took = [&start](const char* what) {
    const auto now = std::chrono::steady_clock::now();
    std::printf("%s: %.3f s\n", what, std::chrono::duration<double>(now - start).count());
    start = now;
  };
  Reply(symbols);
  took("a reply for every line");
  int bound = 0;
  for (int i = 0; i < kLines; ++i) bound += Row(i).IsQuoted() ? 1 : 0;
  EXPECT_EQ(bound, kLines);
  EXPECT_EQ(m_view->SymbolCount(), kLines);
  EXPECT_EQ(Cell(kLines - 1, swcol::kLast), "20.00");
  // A later reply of a few finds them again.
  Reply({symbols[7].GetString(), symbols[kLines - 1].GetString()}, '*', 127,
        [](CQuoteItem& item) { item.LastPrice = 25; });
  // Row 8 is not named in this reply and keeps 20.00, so only the two named lines move to 25.00.
  EXPECT_EQ(Cell(7, swcol::kLast), "25.00");
  EXPECT_EQ(Cell(kLines - 1, swcol::kLast), "25.00");
  EXPECT_EQ(Cell(8, swcol::kLast), "20.00");
  // Restarts the clock so that the checks since the last measurement are not charged to the
  // typing.
  start = std::chrono::steady_clock::now();
  Type({"NEWSYM"});
  took("a symbol typed");
  // Rows count from 0, so index kLines is the line just after the inserted ones.
  EXPECT_EQ(Row(kLines).symbolKey, "NEWSYM");
  m_frame->DestroyWindow();
  took("the window closed");
  EXPECT_TRUE(m_global->GetFrameList().empty());
}

TEST_F(StockWatchRows, AReplyWithTheNewsBitMarksItsLinesAndDrawsTheNewsIcon) {
  OpenWindow();
  Type({"IBM", "MSFT", "IBM"});
  Reply({"IBM"}, '*', 127, [](CQuoteItem& item) { item.Status[0] = 0x80; });
  Reply({"MSFT"});
  for (int line : {0, 2}) {
    EXPECT_TRUE(Row(line).Is(CSwRow::kNewsMark)) << line;
    const std::vector<SwIcon> icons = SwRowIcons(Row(line));
    // Stops the test on an empty list, since calling front() on an empty vector is undefined.
    ASSERT_FALSE(icons.empty());
    EXPECT_EQ(icons.front(), SwIcon::News);
  }
  EXPECT_FALSE(Row(1).Is(CSwRow::kNewsMark));
  // A later reply without the bit leaves the unread news marked.
  Reply({"IBM"});
  EXPECT_TRUE(Row(0).Is(CSwRow::kNewsMark));
}

// A line typed with the marker as its class is rewritten to the replied class only when the item's
// QuoteKind equals that class. BRK has N and N, so BRK.~ becomes BRK.N; AAPL has Q against N and
// stays as typed, without a quote.
TEST_F(StockWatchRows, TheOtherClassMarkerTakesTheItemsListingExchange) {
  // A pack whose marker is one letter, as a line's class can be.
  const std::filesystem::path packs = Folder() / "packs";
  std::filesystem::create_directories(packs);
  // Works on a copy in the test's folder, so the edit below leaves the installed pack untouched.
  std::filesystem::copy(FindResourceFolder("MgrRes_ENG"), packs / "MgrRes_ENG",
                        std::filesystem::copy_options::recursive);
  const std::filesystem::path texts = packs / "MgrRes_ENG" / "session-services.orvres";
  std::ifstream in(texts, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string marker = "text 3535 \"Other\"";
  // Without this check a missing marker would pass npos to replace, which throws
  // std::out_of_range.
  ASSERT_NE(body.find(marker), std::string::npos);
  body.replace(body.find(marker), marker.size(), "text 3535 \"~\"");
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the pack is loaded from it.
  std::ofstream(texts, std::ios::binary) << body;
  SetResourceSearchPath({packs.string()});
  ResLoadError error;
  std::unique_ptr<ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
  // Cleared before the assertion below, so a failed load does not leave the test's folder in the
  // search path.
  SetResourceSearchPath({});
  ASSERT_NE(pack, nullptr);
  SetResourceModule(std::shared_ptr<const ResourceCatalog>(std::move(pack)));

  OpenWindow();
  Type({"BRK.~", "AAPL.~"});
  Reply({"BRK"}, 'N', 127, [](CQuoteItem& item) { item.QuoteKind = 'N'; });
  Reply({"AAPL"}, 'N', 127, [](CQuoteItem& item) { item.QuoteKind = 'Q'; });
  EXPECT_EQ(Row(0).symbolKey, "BRK.N");
  EXPECT_EQ(Row(0).symbol, "BRK.N");
  EXPECT_TRUE(Row(0).IsQuoted());
  EXPECT_FALSE(Row(1).quoteInfo) << "the listing exchange Q is not the item's class N";
  EXPECT_EQ(Row(1).symbolKey, "AAPL.~");
}

// Quotes only mark the texts of the values they carry; a cell formats them when it is read, so a
// burst of quotes between two paints costs one formatting, and shows each value's latest.
TEST_F(StockWatchRows, QuotesBetweenTwoReadsShowEachValuesLatest) {
  OpenWindow();
  Type({"IBM"});
  Reply({"IBM"});
  EXPECT_EQ(Cell(0, swcol::kLast), "20.00");
  CQuoteMsg trade = Quote("IBM", CQuoteMsg::kHasLast | CQuoteMsg::kHasHigh);
  trade.LastPrice = 22;
  trade.LastSize = 200;
  trade.HighPrice = 22;
  Push(trade);
  CQuoteMsg low = Quote("IBM", CQuoteMsg::kHasLow);
  low.LowPrice = 18.5;
  // The message's flags name only the low, yet the volume it carries shows in the cell below.
  low.Volume = 15000;
  Push(low);
  CQuoteMsg next = Quote("IBM", CQuoteMsg::kHasLast);
  next.LastPrice = 21.5;
  next.LastSize = 100;
  Push(next);
  // Reads the stored text directly. Going through Cell would format it and hide whether the pushes
  // had done so.
  EXPECT_EQ(Row(0).texts[CSwRow::kTxtLast], "20.00") << "no quote formats a text";
  EXPECT_EQ(Cell(0, swcol::kLast), "21.50");
  EXPECT_EQ(Row(0).staleTexts, 0u) << "one read formats every stale text of the row";
  // High comes from the first quote, low from the second and last from the third, so a later quote
  // does not undo values it does not carry.
  EXPECT_EQ(Cell(0, swcol::kHigh), "22.00");
  EXPECT_EQ(Cell(0, swcol::kLow), "18.50");
  EXPECT_EQ(Cell(0, swcol::kLastSize), "100");
  // 21.50 less the reference of 19.50 that the reply left in place.
  EXPECT_EQ(Cell(0, swcol::kNetChange), "2.00");
  EXPECT_EQ(Cell(0, swcol::kVolume), m_global->FormatQuantity(15000));
  EXPECT_EQ(Cell(0, swcol::kOpen), "19.50") << "no quote carried the open";
}

TEST_F(StockWatchRows, AnUpdateChangesOnlyWhatItCarries) {
  OpenWindow();
  Type({"IBM"});
  Reply({"IBM"});
  CQuoteMsg bid = Quote("IBM", CQuoteMsg::kHasBid);
  bid.BidPrice = 19.95;
  bid.BidTick = 'D';
  Push(bid);
  EXPECT_EQ(Cell(0, swcol::kLast), "20.00");
  EXPECT_EQ(Cell(0, swcol::kBid), "19.95");
  EXPECT_EQ(Row(0).bidColors[0], CSwRow::TickColor('D'));
  EXPECT_EQ(Row(0).lastColors[0], 0u) << "no trade, no last tick";

  CQuoteMsg trade = Quote("IBM", CQuoteMsg::kHasLast | CQuoteMsg::kHasHigh);
  trade.LastPrice = 22;
  trade.LastSize = 200;
  trade.LastTick = '+';
  trade.HighPrice = 22;
  Push(trade);
  EXPECT_EQ(Cell(0, swcol::kLast), "22.00");
  EXPECT_EQ(Cell(0, swcol::kHigh), "22.00");
  // 22.00 - 19.50 = 2.50. The net change follows the last price although the message does not
  // carry it.
  EXPECT_EQ(Cell(0, swcol::kNetChange), "2.50");
  EXPECT_EQ(Row(0).netChangeTick, 'U');
  EXPECT_EQ(Row(0).lastColors[0], CSwRow::TickColor('+'));
  // The size of 200 appears in hundreds, as 2s, ahead of the price.
  EXPECT_EQ(Row(0).texts[CSwRow::kTxtLastSale], "2s  22.00");
  // Last and high are both 22 and the low is still 19, so (22 - 19) / (22 - 19) = 100%.
  EXPECT_EQ(Cell(0, 36), "100.00");
}

TEST_F(StockWatchRows, ManyUpdatesOfARowWithinATickRepaintItOnce) {
  OpenWindow();
  Type({"IBM", "MSFT"});
  Reply({"IBM", "MSFT"});
  // Empties what typing and the reply may have queued, so the count taken next covers only the
  // quotes pushed below.
  m_frame->OnFastTimer2();
  const long long before = m_view->GetRepaintedRowCount();
  for (int i = 0; i < 20; ++i) {
    CQuoteMsg q = Quote("IBM", CQuoteMsg::kHasLast);
    // Prices run from 20.00 to 20.19, so the quotes after the first do change the value, and still
    // the row is queued once.
    q.LastPrice = 20 + i / 100.0;
    Push(q);
  }
  EXPECT_EQ(m_view->QueuedCount(), 1);
  EXPECT_TRUE(m_view->IsQueued(0));
  EXPECT_FALSE(m_view->IsQueued(1));
  m_frame->OnFastTimer2();
  EXPECT_EQ(m_view->GetRepaintedRowCount() - before, 1);
  EXPECT_EQ(m_view->QueuedCount(), 0);
}

// Quote records created or their greeks recalculated repaint the option lines once, at the next
// tick: a burst of replies does not walk the lines once per reply.
TEST_F(StockWatchRows, RecalculatedOptionRecordsRepaintTheOptionLinesAtTheNextTick) {
  OpenWindow();
  Type({"IBM", "IBMAAC"});
  Reply({"IBM"});
  Reply({"IBMAAC"}, '*', 127, [](CQuoteItem& item) { item.Instrument = 'O'; });
  ASSERT_TRUE(Row(1).IsQuoted());
  // The instrument code is what makes row 1 an option line; IBM on row 0 must stay out of the
  // repaint.
  ASSERT_EQ(Row(1).quoteInfo->Instrument, 'O');
  m_frame->OnFastTimer2();
  const long long before = m_view->GetRepaintedRowCount();
  for (int i = 0; i < 50; ++i) m_frame->OnQuoteRecordsUpdated();
  EXPECT_EQ(m_view->QueuedCount(), 0) << "nothing is walked before the tick";
  m_frame->OnFastTimer2();
  EXPECT_EQ(m_view->GetRepaintedRowCount() - before, 1) << "the option line alone, once";
  // A second tick adds nothing, so the first one used up the request left by the fifty calls.
  m_frame->OnFastTimer2();
  EXPECT_EQ(m_view->GetRepaintedRowCount() - before, 1);
}

TEST_F(StockWatchRows, QuotesOfAMarketTheStationMayNotSeeReachNoRow) {
  OpenWindow();
  Type({"IBM"});
  Reply({"IBM"});
  m_frame->OnFastTimer2();
  CQuoteMsg q = Quote("IBM", CQuoteMsg::kHasLast, 33);
  q.LastPrice = 30;
  m_frame->OnUpdateMsg(&q, nullptr);
  // A refused quote neither changes the value nor queues the row. Once the entitlement bit is set,
  // the same message gets through.
  EXPECT_EQ(Cell(0, swcol::kLast), "20.00");
  EXPECT_EQ(m_view->QueuedCount(), 0);
  // Code 33 is bit 1 of the second entitlement word.
  m_global->StationCfg.QuoteEntitlement1 = 1u << 1;
  Push(q);
  EXPECT_EQ(Cell(0, swcol::kLast), "30.00");
}

// With a limit of 3, AAA, BBB and CCC fill it. The second AAA and the text line use none of it, so
// five rows stand when DDD is refused.
TEST_F(StockWatchRows, TheSymbolLimitCountsDistinctSymbolsAndFileLines) {
  WritePrivateProfileString("SpecialValues", "MaxStocks", "3", CAppSettings::kValuesFile);
  OpenWindow();
  Type({"AAA", "BBB", "AAA", "*Tech"});
  Reply({"AAA", "BBB"});
  m_dialogs.ExpectMessageBox(IDOK, "as many symbols");
  Type({"CCC"});
  EXPECT_EQ(m_view->GetRowCount(), 5) << "a duplicate costs nothing, a text line neither";
  Reply({"CCC"});
  Type({"DDD"});
  EXPECT_EQ(m_view->GetRowCount(), 5);
  EXPECT_EQ(m_dialogs.Boxes().size(), 1u);

  std::vector<CString> lines;
  for (int i = 0; i < 5; ++i) lines.push_back("S" + CString(std::to_string(i).c_str()));
  lines.emplace_back("~~~");
  ASSERT_TRUE(WriteUtf16TextFile("five.lst", lines));
  m_dialogs.ExpectMessageBox(IDOK, "more symbols than a list may");
  // A list cut short still loads: the call returns true, the box tells the user, and three rows
  // replace the five that stood there.
  ASSERT_TRUE(m_view->LoadListFile("five.lst", true, true));
  EXPECT_EQ(m_view->GetRowCount(), 3) << "reading stops at the limit";
  EXPECT_EQ(m_dialogs.Boxes().size(), 2u);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(StockWatchRows, AListFileKeepsBlankTextSymbolAndSpreadLines) {
  OpenWindow();
  Type({"IBM", "*Tech", "BRK.B"});
  // Goes in between IBM and the text line. The file has one line per row, with ~~~ for a blank and
  // a leading * for text, so positions survive a save.
  m_view->InsertRow(CSwRow(), true, 1);
  ASSERT_TRUE(m_view->SaveListFile("mine.lst"));
  EXPECT_FALSE(m_view->IsModified());
  std::ifstream in("mine.lst", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2)) << "UTF-16LE with its mark";
  std::vector<CString> lines;
  ASSERT_TRUE(ReadUtf16TextFile("mine.lst", lines));
  EXPECT_EQ(lines, (std::vector<CString>{"IBM", "~~~", "*Tech", "BRK.B"}));

  // Loading replaces the rows in the window, so the count is 4 and not 8.
  ASSERT_TRUE(m_view->LoadListFile("mine.lst", true, true));
  ASSERT_EQ(m_view->GetRowCount(), 4);
  EXPECT_EQ(Row(0).symbol, "IBM");
  EXPECT_TRUE(Row(1).symbol.IsEmpty());
  EXPECT_TRUE(Row(2).Is(CSwRow::kTextLine));
  EXPECT_EQ(Row(2).symbol, "Tech");
  EXPECT_EQ(Row(3).symbol, "BRK.B");
}

// Blanks before a line's mark do not make a text or blank line a symbol, which a save would write
// back as something else (a list file found by fuzzing).
TEST_F(StockWatchRows, AListFileReadsTheSameAfterItIsSaved) {
  OpenWindow();
  // Blanks around a symbol or a ~~~ are dropped, as are those before a *. What follows the * is
  // kept as it stands, so the note keeps two blanks on either side.
  ASSERT_TRUE(WriteUtf16TextFile("typed.lst", {"\t*Tech", " ~~~ ", "  IBM ", "*  note  "}));
  ASSERT_TRUE(m_view->LoadListFile("typed.lst", true, true));
  ASSERT_EQ(m_view->GetRowCount(), 4);
  EXPECT_TRUE(Row(0).Is(CSwRow::kTextLine));
  EXPECT_EQ(Row(0).symbol, "Tech");
  EXPECT_TRUE(Row(1).symbol.IsEmpty());
  EXPECT_EQ(Row(2).symbol, "IBM");
  EXPECT_EQ(Row(3).symbol, "  note  ");
  ASSERT_TRUE(m_view->SaveListFile("saved.lst"));
  ASSERT_TRUE(m_view->LoadListFile("saved.lst", true, true));
  ASSERT_EQ(m_view->GetRowCount(), 4);
  EXPECT_TRUE(Row(0).Is(CSwRow::kTextLine));
  EXPECT_EQ(Row(0).symbol, "Tech");
  EXPECT_TRUE(Row(1).symbol.IsEmpty());
  EXPECT_FALSE(Row(1).Is(CSwRow::kTextLine));
  EXPECT_EQ(Row(2).symbol, "IBM");
  EXPECT_EQ(Row(3).symbol, "  note  ");
}

TEST_F(StockWatchRows, AnUnreadableFileChangesNothing) {
  OpenWindow();
  Type({"IBM"});
  m_dialogs.ExpectMessageBox(IDOK, "missing.lst");
  EXPECT_FALSE(m_view->LoadListFile("missing.lst", true, true));
  EXPECT_EQ(m_view->GetRowCount(), 1);
  // The name of a file that could not be read is not taken over as the window's list file.
  EXPECT_TRUE(m_view->GetListFile().IsEmpty());
}

// Capitals come before small letters in code units, so ibm ends up behind Zeta. A text line is
// ordered by its text without the *, and rowIndex is renumbered to match the new places.
TEST_F(StockWatchRows, SortingDropsBlankLinesAndOrdersByCodeUnits) {
  OpenWindow();
  Type({"ibm", "IBM", "*Zeta", "AA"});
  m_view->InsertRow(CSwRow(), true, 2);
  m_view->SortRows(swcol::kSymbol, true);
  ASSERT_EQ(m_view->GetRowCount(), 4);
  EXPECT_EQ(Row(0).symbol, "AA");
  EXPECT_EQ(Row(1).symbol, "IBM");
  EXPECT_EQ(Row(2).symbol, "Zeta");
  EXPECT_EQ(Row(3).symbol, "ibm");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Row(i).rowIndex, i);
}

TEST_F(StockWatchRows, ARowWithoutQuoteSortsAsZero) {
  OpenWindow();
  Type({"IBM", "NEW"});
  Reply({"IBM"});
  // NEW has no quote and counts as 0, below IBM's 20, so it comes first ascending and last
  // descending.
  m_view->SortRows(swcol::kLast, true);
  EXPECT_EQ(Row(0).symbol, "NEW");
  m_view->SortRows(swcol::kLast, false);
  EXPECT_EQ(Row(0).symbol, "IBM");
}

TEST_F(StockWatchRows, CellsForSizesPositionsAndRange) {
  OpenWindow();
  Type({"IBM"});
  Reply({"IBM"});
  m_global->Settings.General.SizeHundreds = true;
  // The texts were made under the old setting, so they have to be rebuilt before the sizes show in
  // hundreds.
  m_view->ReformatAllRows();
  EXPECT_EQ(Cell(0, swcol::kBidSize), "5");
  EXPECT_EQ(Cell(0, swcol::kLastSize), "3");
  CQuoteMsg q = Quote("IBM", CQuoteMsg::kHasLast);
  q.LastPrice = 20;
  q.LastSize = 250;
  Push(q);
  // 250 is not a whole number of hundreds, so it is shown in full with a star instead of being
  // rounded.
  EXPECT_EQ(Cell(0, swcol::kLastSize), "250*");
  EXPECT_EQ(Cell(0, swcol::kPosition), "0");
  CItemInfo holder;
  holder.Position = -200;
  Row(0).itemInfo = &holder;
  EXPECT_EQ(Cell(0, swcol::kPosition), "(200)");
  // The holder is a local of this test. The row must drop its pointer before the holder goes out
  // of scope, or the window would be left with a dangling one.
  Row(0).itemInfo = nullptr;
  CQuoteMsg flat = Quote("IBM", CQuoteMsg::kHasHigh | CQuoteMsg::kHasLow);
  flat.HighPrice = flat.LowPrice = 20;
  Push(flat);
  // The range is the divisor here, so a high equal to the low needs its own result, 0.
  EXPECT_EQ(Row(0).rangePercent, 0) << "high equal to low";
}

TEST_F(StockWatchRows, SubscriptionsOfADuplicateSymbolGoWithItsLastRow) {
  OpenWindow();
  Type({"IBM", "IBM"});
  Reply({"IBM"});
  // The reply registered the window as the main loop does.
  m_global->Cache.RegTable.Register("IBM@*", MsgTypes::QuoteMsg, m_frame);
  CListCtrl& list = m_view->GetListCtrl();
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetSelectionMark(0);
  m_view->DeleteSelectedRow(true);
  EXPECT_TRUE(m_global->Cache.RegTable.IsKeyRegistered("IBM@*"));
  // The second IBM line has moved up to index 0, so the selection and its mark are set again.
  // Deleting this last line of the symbol is what ends the registration.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetSelectionMark(0);
  m_view->DeleteSelectedRow(true);
  EXPECT_FALSE(m_global->Cache.RegTable.IsKeyRegistered("IBM@*"));
  EXPECT_EQ(m_view->GetRowCount(), 0);
}

}  // namespace
