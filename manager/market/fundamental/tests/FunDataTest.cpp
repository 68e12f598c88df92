// The fundamental data window in a logged-in station against the loopback quote server: what it
// asks for, how it names the symbol, how its cells read, which pushed quotes it takes, and what
// it keeps in its sections.

#include <gtest/gtest.h>

#include <vector>

#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/market/fundamental/FunDataWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "tools/QuoteServer.h"

namespace {

// Open logs in before it asks m_global for the window, so every test begins with it and hands the
// frame on to Load.
class FunData : public LoggedInSession {
 protected:
  CFunDataFrame* Open() {
    LogIn();
    auto* frame = dynamic_cast<CFunDataFrame*>(m_global->OpenFunDataWindow());
    // Only an EXPECT can stand here, as gtest's ASSERT macros need a function returning void; each
    // test therefore asserts the frame again.
    EXPECT_NE(frame, nullptr);
    return frame;
  }
  // Types `text` into the symbol box and loads it, then waits for its company.
  bool Load(CFunDataFrame& frame, const char* text) {
    frame.GetSymbolBar()->SetSymbolText(text);
    // The empty text makes LoadSymbol read the box, the way a typed symbol goes. The wait reads
    // the requested root anew at each poll and ends once the view holds that root's company name.
    frame.LoadSymbol(CString(), false);
    return WaitFor([&] {
      return frame.GetView()->CompanyName() == CQuoteServer::CompanyOf(frame.GetRequestedRoot());
    });
  }
  CSettingsSection Section(const char* name) const {
    return CSettingsSection(m_global->GetLayoutFileName(), name);
  }
};

TEST_F(FunData, ASymbolIsAskedWithItsShareClassAndShownByItsKey) {
  CFunDataFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const struct {
    const char* typed;
    const char* wire;
    const char* key;
  } cases[] = {{"IBM", "IBM@*", "IBM"}, {"MSFT.B", "MSFT@B", "MSFT.B"}};
  // A symbol without a class goes out as "IBM@*", any class, while the dot of "MSFT.B" becomes
  // "MSFT@B". The key turns the wire form back into what was typed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(Load(*frame, c.typed));
    const auto& sent = m_quoteServer->GetQuoteRequests();
    ASSERT_FALSE(sent.empty());
    // Only the last request counts: a change of symbol may also end the earlier subscription, and
    // the one left standing must be the registering one.
    EXPECT_TRUE(sent.back().registering && sent.back().snapshot);
    EXPECT_EQ(sent.back().fundamentalData, 1);
    EXPECT_EQ(sent.back().syms, std::vector<CString>{c.wire});
    EXPECT_EQ(frame->GetKey(), c.key);
    CString title;
    frame->GetWindowText(title);
    // The order of company and key depends on a setting, so each is looked for by itself; Find
    // gives -1 for a missing text.
    EXPECT_GE(title.Find(CQuoteServer::CompanyOf(frame->GetRequestedRoot())), 0) << title.Str();
    EXPECT_GE(title.Find(CString("[") + c.key + "]"), 0) << title.Str();
  }

  // The key loaded already sends nothing and keeps the cells.
  const std::size_t before = m_quoteServer->GetQuoteRequests().size();
  const CString last = frame->GetView()->Cells().Text(CFunDataCells::kLast);
  frame->LoadSymbol("MSFT.B", false);
  // The wait gives an unwanted request time to arrive; without it the unchanged count would prove
  // nothing.
  Advance(200);
  EXPECT_EQ(m_quoteServer->GetQuoteRequests().size(), before);
  EXPECT_EQ(frame->GetView()->Cells().Text(CFunDataCells::kLast), last);
}

TEST_F(FunData, CellsReadAsTheSettingsSay) {
  CFunDataFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  // Each form alone.
  EXPECT_EQ(CFunDataCells::LastText("10.00", 'U', true), "+ 10.00");
  EXPECT_EQ(CFunDataCells::LastText("10.00", 'D', true), "- 10.00");
  for (const char tick : {'+', '-', '?'}) {
    EXPECT_EQ(CFunDataCells::LastText("10.00", tick, true), "10.00") << tick;
  }
  EXPECT_EQ(CFunDataCells::LastText("10.00", 'U', false), "10.00");
  // With the switch on, 300 reads as 3 hundreds, but 250 is no whole number of hundreds and stays
  // as it is with a star.
  EXPECT_EQ(CFunDataCells::SizesText(300, 250, true), "3x250*");
  EXPECT_EQ(CFunDataCells::SizesText(300, 250, false), "300x250");
  // A base of zero gives 0.00% instead of a division by zero; with a base of 10, a change of -0.5
  // is -5.00%.
  EXPECT_EQ(CFunDataCells::ChangeText(0.25, 0, 2, false), "0.25 (0.00%)");
  EXPECT_EQ(CFunDataCells::ChangeText(-0.5, 10, 2, false), "-0.50 (-5.00%)");
  EXPECT_EQ(CFunDataCells::DateText("2024031"), "2024031") << "shorter than a date: as it is";
  for (const char* longer : {"202403151", "2024031512345"}) {
    EXPECT_EQ(CFunDataCells::DateText(longer), "") << longer;
  }
  EXPECT_EQ(CFunDataCells::DateText("20240315"), ToDateDisplayGui("20240315"));
  EXPECT_EQ(CFunDataCells::FrequencyText(5), "");
  EXPECT_EQ(CFunDataCells::FrequencyText(4), "Quarterly");

  // The record's figures in their lines; a change of nothing paints as a gain.
  m_quoteServer->EditQuoteItems("IBM", [](CQuoteItem& item) {
    item.Presence[1] |= CQuoteItem::kHasD2;
    item.SetValueD2(1.23456);
    item.SetDivFreq(5);
    item.SetText(CQuoteItem::TextField::DateT1, "20240315");
    // Equal prices make a change of exactly zero, the border between the gain and the loss colour.
    item.ClosePrice = item.LastPrice;
  });
  ASSERT_TRUE(Load(*frame, "IBM"));
  const CFunDataView& view = *frame->GetView();
  // 1.23456 is rounded to three decimals, not cut, which would give 1.234.
  EXPECT_EQ(view.CellText(3, 2), "1.235");
  EXPECT_EQ(view.CellText(4, 2), ToDateDisplayGui("20240315"));
  EXPECT_EQ(view.CellText(6, 2), "");
  EXPECT_EQ(view.Cells().Change(), 0);
  EXPECT_EQ(view.TextColour(1, 4), view.Look().posText);
  EXPECT_EQ(view.TextColour(1, 3), view.Look().text);
  EXPECT_EQ(view.TextColour(0, 4), view.Look().valueText);
}

TEST_F(FunData, OnlyUpdatesOfTheLoadedSymbolReachTheCells) {
  CFunDataFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(Load(*frame, "IBM"));
  CFunDataView& view = *frame->GetView();
  const CString first = view.Cells().Text(CFunDataCells::kLast);

  // A stray update with another symbol's record: the window neither shows it nor keeps it.
  CQuoteInfo* other = m_global->Cache.FindQuoteInfo("MSFT");
  CQuoteInfo stray;
  // The cache may hold no MSFT record, and then a local one takes its place. The price of 999
  // would show in the last price cell if the view took either.
  if (!other) other = &stray;
  other->LastPrice = 999;
  CQuoteMsg quote = CQuoteServer::MakeQuote("MSFT", 3);
  view.OnQuoteUpdate(quote, other);
  EXPECT_EQ(view.Cells().Text(CFunDataCells::kLast), first);
  // FillValues reads the record the view holds, so a record swapped by the stray update would show
  // its 999 only now.
  view.FillValues();
  EXPECT_EQ(view.Cells().Text(CFunDataCells::kLast), first) << "the record stayed the loaded one";

  // The loaded symbol's pushed quotes come in.
  const CString volume = view.Cells().Text(CFunDataCells::kVolume);
  m_quoteServer->PushQuote("IBM");
  ASSERT_TRUE(WaitFor([&] { return view.Cells().Text(CFunDataCells::kVolume) != volume; }));
  EXPECT_EQ(view.Cells().Text(CFunDataCells::kVolume),
            m_global->FormatQuantity(CQuoteServer::MakeQuote("IBM", 1).Volume));
}

TEST_F(FunData, TheFirstWindowAloneRefreshesWhatNewWindowsStartFrom) {
  CFunDataFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(Load(*frame, "IBM"));
  // Saving as window 1 writes two sections: the window's own and the defaults for new windows.
  frame->SaveInstance(1);
  const CSettingsSection window = Section("FunData-1");
  const CSettingsSection defaults = Section("FunData-0");
  EXPECT_EQ(window.Text("Symbol"), "IBM");
  EXPECT_TRUE(window.Has("WindowPos"));
  EXPECT_TRUE(window.Has("LinkGroup"));
  EXPECT_EQ(defaults.Text("Symbol"), "IBM");
  EXPECT_EQ(defaults.Text("BackColor"), "0 0 0");
  // These keys belong to one window, so the defaults must not pass them on to each new one.
  for (const char* key : {"WindowPos", "LinkGroup", "Topmost", "Tabstop"}) {
    EXPECT_FALSE(defaults.Has(key)) << key;
  }

  // With the defaults emptied first, any entry found afterwards could only come from the save as
  // window 2.
  defaults.RemoveAll();
  frame->SaveInstance(2);
  EXPECT_TRUE(Section("FunData-2").Has("Symbol"));
  EXPECT_TRUE(defaults.Entries().empty()) << "window 2 leaves the defaults alone";
}

}  // namespace
