// The volatility file of the options chain: what its values give each option, how the commands
// write it, that long values are kept whole and that old months go.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/TestRecords.h"
#include "manager/market/chain/ChainVolatility.h"
#include "msglib/marketdata/QuoteItem.h"
#include "testsupport/TempFolder.h"
#include "utility/DateTimeText.h"

namespace {

// The fixture builds a small chain on XYZ, three expiries by three strikes by two sides, or 18
// options, each with a quote record behind it. The tests put text into the section, run a command
// or ApplyVolatilityFile, and then read the result from the chain's lines, the section or both.
// Member order matters: the chain refers to the records and items declared above it, so these must
// be built before it and destroyed after it.
class ChainVolatility : public ::testing::Test {
 protected:
  ChainVolatility() : chain(Services()), section(kVolatilityFile, "XYZ") {
    // Today is fixed at half a day into 16 December 2026, which keeps all three expiries ahead and
    // makes 202612 the current month for the purge.
    chain.SetToday(TextToDate("20261216") + 12 * 3600);
    underlying.LastPrice = 100;
    chain.Underlying().quoteInfo = quotes.Hold(&underlying);
    std::vector<const CQuoteItem*> series;
    // Two expiries of one month share their keys; a third month has its own.
    for (const char* expiry : {"20261218", "20261224", "20270115"}) {
      for (const double strike : {95.0, 100.0, 105.0}) {
        for (const char side : {'C', 'P'}) series.push_back(Option(expiry, side, strike));
      }
    }
    chain.TakeSeries(series);
    chain.FinishBuild();
    // Quotes are attached only after the series has been taken and the build finished, once for
    // each symbol that Option recorded.
    for (auto& [key, record] : records) chain.AttachQuote(key, quotes.Hold(record));
  }

  SChainServices Services() {
    SChainServices services;
    // The lambda captures this and looks in records when called, so it also finds options added
    // after the chain was constructed. An unknown symbol gives null.
    services.findQuote = [this](const CString& key) -> CQuoteInfo* {
      const auto found = records.find(key);
      return found == records.end() ? nullptr : found->second;
    };
    return services;
  }

  const CQuoteItem* Option(const char* expiry, char side, double strike) {
    CString sym;
    // The symbol carries the expiry without its century and the strike in thousandths padded to
    // eight digits: 20261218, C and 100 give "XYZ 261218C00100000". The volatility entries in the
    // tests must spell it the same way.
    sym.Format("XYZ %s%c%08d", CString(expiry).Mid(2, 6).GetString(), side,
               static_cast<int>(strike * 1000));
    CQuoteInfo* record = &quotes.Add(sym);
    record->Sym = sym;
    record->PutCall = side;
    record->SetStrikePrice(strike);
    record->ExpirationDate = expiry;
    records[sym] = record;
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = sym;
    // The vector owns the items through pointers, so its growth does not move them and the raw
    // pointers handed to TakeSeries stay valid.
    items.push_back(std::move(item));
    return items.back().get();
  }

  // The line of a strike in the expiry's group.
  SChainLine& LineOf(const char* expiry, double strike) {
    for (std::size_t i = 0; i < chain.Lines().size(); ++i) {
      // Header lines are skipped. Comparing strikes with == works because the tests pass the same
      // whole numbers the constructor used.
      const SChainLine& line = chain.Lines()[i];
      if (!line.header && line.expiry == expiry && line.strike == strike) return chain.Line(i);
    }
    ADD_FAILURE() << expiry << " " << strike;
    return chain.Line(0);
  }
  std::size_t IndexOf(const char* expiry, double strike) {
    return static_cast<std::size_t>(&LineOf(expiry, strike) - &chain.Line(0));
  }

  CWorkFolder work{"orv-chain-vol"};
  CTestQuoteRecords quotes;
  std::map<CString, CQuoteInfo*> records;
  std::vector<std::unique_ptr<CQuoteItem>> items;
  CQuoteInfo& underlying = quotes.Add("XYZ");
  COcChain chain;
  CSettingsSection section;
};

TEST_F(ChainVolatility, ValuesGiveModes) {
  struct SCase {
    const char* text;
    int mode;
    double fixed;
    std::size_t options;
  };
  // The part before the first comma picks the mode and the rest are symbol_value entries. Mode
  // words are case-sensitive, so "imp," is read as a fixed number and gives 0. In the last case
  // "_0.3" has no symbol and "C" has no value, so only A and B count.
  const SCase cases[] = {
      {"", kVolUnderlying, 0, 0},
      {"SVR,", kVolUnderlying, 0, 0},
      {"IMP,", kVolImplied, 0, 0},
      {"ATM,XYZ 261218C00100000_0.2500,", kVolAtMoney, 0, 1},
      {"0.4000,,", kVolFixed, 0.4, 0},
      {"imp,", kVolFixed, 0, 0},
      {"0.3,A_0.1,B_0.2,_0.3,C", kVolFixed, 0.3, 2},
  };
  for (const SCase& c : cases) {
    const SVolatilityValue value = ParseVolatilityValue(c.text);
    EXPECT_EQ(value.mode, c.mode) << c.text;
    EXPECT_DOUBLE_EQ(value.fixed, c.fixed) << c.text;
    EXPECT_EQ(value.options.size(), c.options) << c.text;
  }
  // The day is dropped from the key, so the expiries of the 18th and the 24th both fall under
  // 202612, with C or P for the side.
  EXPECT_EQ(VolatilityKey("20261218", true), "202612C");
  EXPECT_EQ(VolatilityKey("20261224", false), "202612P");
}

TEST_F(ChainVolatility, TheFileGivesEachOptionItsVolatility) {
  // The leading 0.4000 serves every call of the month except the one listed, whose own 0.2500
  // wins.
  section.SetText("202612C", "0.4000,XYZ 261218C00100000_0.2500,");
  section.SetText("202612P", "IMP,");
  // Implied mode takes the option's own implied volatility, so this put is given one before the
  // file is applied.
  LineOf("20261218", 95).put->impliedVol = 0.33;
  LineOf("20261218", 95).put->valuesShown = true;
  // The last argument is the underlying's volatility, used by options whose month and side have no
  // key.
  ApplyVolatilityFile(chain, section, 0.5);
  const SChainLine& atMoney = LineOf("20261218", 100);
  EXPECT_EQ(atMoney.call->volMode, kVolFixed);
  EXPECT_EQ(atMoney.call->volUsed, 0.25);
  // The other calls of both December expiries share the key.
  EXPECT_EQ(LineOf("20261224", 95).call->volMode, kVolFixed);
  EXPECT_EQ(LineOf("20261224", 95).call->volUsed, 0.4);
  EXPECT_EQ(LineOf("20261218", 95).put->volMode, kVolImplied);
  EXPECT_EQ(LineOf("20261218", 95).put->volUsed, 0.33);
  // No key: the underlying's volatility.
  EXPECT_EQ(LineOf("20270115", 105).put->volMode, kVolUnderlying);
  EXPECT_EQ(LineOf("20270115", 105).put->volUsed, 0.5);
  // An underlying without a volatility gives the default.
  ApplyVolatilityFile(chain, section, 0);
  EXPECT_EQ(LineOf("20270115", 105).put->volUsed, kDefaultUnderlyingVol);
}

TEST_F(ChainVolatility, OneOptionSetTwiceKeepsOneEntryAndLongValuesStayWhole) {
  // A value past a thousand characters is read and written back whole.
  CString value = "ATM,";
  // Sixty entries of 27 characters plus "ATM," make 1624. The one at strike 100, i = 50, falls on
  // day 23, so none of them is the option set below and that one has to be added as the 61st.
  for (int i = 0; i < 60; ++i) {
    CString entry;
    entry.Format("XYZ 2612%02dC%08d_0.3000,", i % 28 + 1, 50000 + i * 1000);
    value += entry;
  }
  ASSERT_GT(value.GetLength(), 1023);
  section.SetText("202612C", value.GetString());
  const std::size_t line = IndexOf("20261218", 100);
  SetFixedVolatility(chain, section, line, true, false, 0, 0.2);
  // The second call must replace the 0.2000 entry; otherwise the text would end in two entries for
  // one symbol.
  SetFixedVolatility(chain, section, line, true, false, 0, 0.25);
  const CString written = section.Text("202612C");
  // The sixty older entries and the ATM mode come back unchanged, with the new entry at the end.
  EXPECT_EQ(written, value + "XYZ 261218C00100000_0.2500,");
  EXPECT_EQ(LineOf("20261218", 100).call->volMode, kVolFixed);
  EXPECT_EQ(LineOf("20261218", 100).call->volUsed, 0.25);
  EXPECT_EQ(ParseVolatilityValue(written).options.size(), 61u);
  EXPECT_FALSE(section.Has("202612P")) << "one side only";
}

TEST_F(ChainVolatility, ScopesReachTheirExpiries) {
  section.SetText("202612P", "IMP,");
  // This expiry, calls only: the put key keeps its value.
  SetFixedVolatility(chain, section, IndexOf("20270115", 95), true, false, 1, 0.3);
  // Scope 1 writes the value as the key's leading number instead of a symbol entry, so it reaches
  // strike 105 although the command was given on the line of 95.
  EXPECT_EQ(section.Text("202701C"), "0.3000,");
  EXPECT_FALSE(section.Has("202701P"));
  EXPECT_EQ(LineOf("20270115", 105).call->volUsed, 0.3);
  EXPECT_NE(LineOf("20261218", 105).call->volUsed, 0.3);
  // Every expiry, both sides.
  SetFixedVolatility(chain, section, IndexOf("20261218", 95), true, true, 2, 0.45);
  // Scope 2 overwrites what was there, both the "IMP," of the December puts and the 0.3000 of the
  // January calls.
  for (const char* key : {"202612C", "202612P", "202701C", "202701P"}) {
    EXPECT_EQ(section.Text(key), "0.4500,") << key;
  }
  EXPECT_EQ(LineOf("20261224", 105).put->volMode, kVolFixed);
  // A mode for the whole chain replaces the section.
  section.SetText("202611C", "IMP,");
  SetChainVolatilityMode(chain, section, kVolAtMoney, 0);
  EXPECT_FALSE(section.Has("202611C"));
  EXPECT_EQ(section.Text("202612P"), "ATM,");
  // The chain's lines already show the new mode without a separate ApplyVolatilityFile, since the
  // command updates them as well as the section.
  EXPECT_EQ(LineOf("20261224", 105).put->volMode, kVolAtMoney);
}

TEST_F(ChainVolatility, MonthsBeforeTodaysArePurged) {
  section.SetText("202611C", "IMP,");
  section.SetText("202612C", "IMP,");
  section.SetText("202701P", "SVR,");
  // The purge happens while the file is applied. With today in December 2026 only 202611C is
  // older; the current month stays, as does a later one.
  ApplyVolatilityFile(chain, section, 0.3);
  EXPECT_FALSE(section.Has("202611C"));
  EXPECT_TRUE(section.Has("202612C"));
  EXPECT_TRUE(section.Has("202701P"));
}

}  // namespace
