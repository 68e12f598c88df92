// What a trade maintenance save decides: the checks in their order, the request it builds, the
// contra in its wire form and back, the contra file's lines and the saved form defaults.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "guilib/CodeTables.h"
#include "manager/maint/TradeMaintRules.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/services/HeadlessScreen.h"

namespace {

using namespace TradeMaintIds;

// The rules under test are plain functions on a form, so no session or server is needed. The
// headless screen is held by pointer to keep its life inside that of the temporary folder: made
// after the folder is set up, released before it is taken down.
class TradeMaintRules : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_screen = std::make_unique<HeadlessScreen>();
  }
  void TearDown() override {
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  // A new equity trade that passes every check.
  static STradeMaintForm GoodForm() {
    STradeMaintForm f;
    f.action = LoadResText(TradeMaintTexts::kAdd);
    f.station = "DESK1";
    // The check looks at the index and the request is built from the text, so a form needs both.
    f.sideIndex = 0;
    f.side = "BOT";
    f.qty = 300;
    f.symbol = "IBM";
    f.price = "101.25";
    f.account = "ACC1";
    f.dest = "NSDQ";
    f.commName = LoadResText(TradeMaintTexts::kNoCommission);
    f.instrument = LoadResText(TradeMaintTexts::kEquities);
    // The times lie one second apart: third 09:29:59, order 09:30:00, trade 09:30:01. Moving one
    // of them by a second or two is enough to break their order, which the time cases below rely
    // on.
    f.orderDate = f.tradeDate = f.thirdDate = "20260105";
    f.orderTime = "093000";
    f.tradeTime = "093001";
    f.thirdTime = "092959";
    return f;
  }
  // Builds into a fresh message with a fixed current time, 10:15:00, which differs from the form's
  // own times so that a test can tell which was used. A test that needs flags already in the
  // message calls BuildTradeMaintRqst itself.
  static CTradeMaintRqstMsg Build(const STradeMaintForm& f,
                                  const CTradeRecordRplyMsg* loaded = nullptr,
                                  const CString& contra = {}) {
    CTradeMaintRqstMsg out;
    BuildTradeMaintRqst(f, loaded, contra, "20260105101500", out);
    return out;
  }

  std::unique_ptr<HeadlessScreen> m_screen;
};

TEST_F(TradeMaintRules, ChecksRunInOrderAndFocusTheirField) {
  using Edit = std::function<void(STradeMaintForm&)>;
  // Each case spoils a good form in one respect and names the text and the field the check must
  // answer with. The cover quantity may run from 0 to the trade's quantity: with 300 traded, -1
  // and 301 are refused, and 300 is accepted further down.
  const struct {
    Edit edit;
    UINT text;
    int focus;
  } cases[] = {
      {[](auto& f) { f.station.Empty(); }, 4420, kStation},
      {[](auto& f) { f.sideIndex = -1; }, 4421, kSide},
      {[](auto& f) { f.symbol.Empty(); }, 4422, kSymbol},
      {[](auto& f) { f.qty = 0; }, 4423, kQty},
      {[](auto& f) { f.coverQty = -1; }, 4424, kCoverQty},
      {[](auto& f) { f.coverQty = 301; }, 4424, kCoverQty},
      {[](auto& f) { f.price.Empty(); }, 4425, kPrice},
      {[](auto& f) { f.account.Empty(); }, 4426, kAccount},
      {[](auto& f) { f.dest.Empty(); }, 4427, kDest},
      {[](auto& f) { f.commName.Empty(); }, 4428, kCommName},
      {[](auto& f) { f.settAmount = -0.01; }, 4429, kSettAmount},
      {[](auto& f) { f.instrument.Empty(); }, 4430, kInstrument},
      {[](auto& f) { f.instrument = "Options"; }, 4431, kOpenClose},
      {[](auto& f) {
         // Open or close must be filled in here, or the check would stop at 4431 and never reach
         // the cover question.
         f.instrument = "Options";
         f.openClose = "Open";
       },
       4432, kCoverUncover},
      {[](auto& f) { f.orderTime = "093002"; }, 4433, kTradeDate},
      {[](auto& f) { f.thirdTime = "093001"; }, 4434, kThirdDate},
      {[](auto& f) { f.acronym = "A~B"; }, 4439, kAcronym},
      {[](auto& f) { f.contra[2] = "~"; }, 4439, kContraBadge},
      // Two failures: the earlier check speaks.
      {[](auto& f) {
         // The symbol is emptied first, yet the station is reported: the order of the checks
         // decides, not the order of the edits.
         f.symbol.Empty();
         f.station.Empty();
       },
       4420, kStation},
  };
  // The untouched form must pass, or a case could succeed on a failure that was there all along.
  EXPECT_FALSE(CheckTradeMaintForm(GoodForm()));
  for (const auto& c : cases) {
    // A fresh form for each case keeps one edit from leaking into the next.
    STradeMaintForm f = GoodForm();
    c.edit(f);
    const auto check = CheckTradeMaintForm(f);
    ASSERT_TRUE(check) << c.text;
    EXPECT_EQ(check->text, c.text);
    EXPECT_EQ(check->focus, c.focus);
  }
  STradeMaintForm equal = GoodForm();
  // This is the upper bound itself, 300 of 300.
  equal.coverQty = equal.qty;
  EXPECT_FALSE(CheckTradeMaintForm(equal));
  // With the current time the form's times are not compared.
  STradeMaintForm now = GoodForm();
  // An order at 23:59:59 lies after the trade at 09:30:01 and would be refused with 4433 if the
  // times were compared.
  now.orderTime = "235959";
  now.currentTime = true;
  EXPECT_FALSE(CheckTradeMaintForm(now));
}

TEST_F(TradeMaintRules, AnAddIsALimitDayTradeEnteredHere) {
  const CTradeMaintRqstMsg out = Build(GoodForm());
  EXPECT_EQ(out.Action, 'A');
  EXPECT_EQ(out.Side, 'B');
  // The one price of the form fills both the execution price and the limit price.
  EXPECT_DOUBLE_EQ(out.ExecPrice, 101.25);
  EXPECT_DOUBLE_EQ(out.LmtPrice, 101.25);
  EXPECT_EQ(out.PriceType, 5);
  EXPECT_EQ(out.Tif, 'D');
  EXPECT_EQ(out.Source, 'T');
  EXPECT_NE(out.Flags & TradeMaintFlags::kEnteredHere, 0);
  // The form's text for no commission is a choice to display; on the wire it becomes an empty
  // name.
  EXPECT_EQ(out.CommName, "");
  EXPECT_EQ(out.Instrument, 'E');
  EXPECT_EQ(out.BillNoBill, 'N');
  EXPECT_FALSE(out.EcnFee);
  // Date and time are joined into one stamp: 20260105 and 093000 give 20260105093000.
  EXPECT_EQ(out.OrderTime, "20260105093000");
  EXPECT_EQ(out.TradeTime, "20260105093001");
  STradeMaintForm now = GoodForm();
  now.currentTime = true;
  // With the current time chosen, both stamps come from the time passed in, and 093000 and 093001
  // are ignored.
  EXPECT_EQ(Build(now).TradeTime, "20260105101500");
  EXPECT_EQ(Build(now).OrderTime, "20260105101500");
}

TEST_F(TradeMaintRules, AnAddReadsBackAsItWasSent) {
  STradeMaintForm f = GoodForm();
  f.liquidity = "R";
  // The request is taken through its wire form and back: encoded to a frame, read as a generic
  // message, then decoded as its own type. Liquidity is set because GoodForm leaves it empty, and
  // a field lost or shifted on the way would show in it.
  CTradeMaintRqstMsg sent = Build(f);
  CString frame;
  ASSERT_TRUE(sent.OrvEncode(frame));
  CBaseMsg generic;
  ASSERT_TRUE(generic.OrvReadFrame(frame.GetString(), frame.GetLength())) << frame.GetString();
  CTradeMaintRqstMsg back(&generic);
  ASSERT_TRUE(back.OrvDecode()) << frame.GetString();
  EXPECT_EQ(back.Liquidity, 'R');
  EXPECT_EQ(back.PriceType, 5);
}

TEST_F(TradeMaintRules, ACoverBuyGoesAsABuyCoveringItsWholeQuantity) {
  STradeMaintForm f = GoodForm();
  // The side's text comes from the same code table the forms use, so the test does not depend on
  // its wording.
  f.side = OrvGuiTradeSideCodeToString('C');
  f.coverQty = 0;
  const CTradeMaintRqstMsg out = Build(f);
  EXPECT_EQ(out.Side, 'B');
  EXPECT_NE(out.Flags & TradeMaintFlags::kCoverBuy, 0);
  // The form gave a cover quantity of 0; the request takes the trade's 300 instead, since such a
  // buy covers all of it.
  EXPECT_EQ(out.CoverQty, 300);
  EXPECT_TRUE(out.CoverPos);
}

TEST_F(TradeMaintRules, AChangeKeepsTheRecordsFlagsAndSetsTheBoxes) {
  // The record's option terms differ from those in the form's symbol, so that the result tells
  // which source was used.
  CTradeRecordRplyMsg record;
  record.EcnFee = true;
  record.Underlying = "XYZ";
  record.Maturity = "20270115";
  record.PutCall = 'P';
  record.StrikePrice = 7.5;
  STradeMaintForm f = GoodForm();
  f.action = LoadResText(TradeMaintTexts::kChange);
  f.prime = f.allocation = f.carded = f.solicited = f.billable = true;
  f.instrument = LoadResText(TradeMaintTexts::kOptions);
  f.openClose = "Close";
  f.coverUncover = "Uncovered";
  f.symbol = "ABC1 140118C00055000";
  CTradeMaintRqstMsg out;
  // The bit belongs to no box on the form. It must survive the build, which therefore adds to the
  // flags already there and does not start from zero.
  out.Flags = 1 << 20;  // as copied from the record
  BuildTradeMaintRqst(f, &record, "ABC", "20260105101500", out);
  // A change is marked 'M' and has price type 0, where an add has 'T' and 5.
  EXPECT_EQ(out.Source, 'M');
  EXPECT_EQ(out.PriceType, 0);
  // The whole value is compared, so an extra flag such as kEnteredHere, which belongs to an add,
  // would fail here.
  EXPECT_EQ(out.Flags, (1 << 20) | TradeMaintFlags::kPrime | TradeMaintFlags::kAllocation |
                           TradeMaintFlags::kCarded | TradeMaintFlags::kSolicited);
  EXPECT_TRUE(out.EcnFee);
  EXPECT_EQ(out.BillNoBill, 'B');
  // The contra is the text handed in by the caller, not one joined from the form's parts.
  EXPECT_EQ(out.Contra, "ABC");
  // A loaded option keeps its own terms, whatever the symbol says.
  EXPECT_EQ(out.Underlying, "XYZ");
  EXPECT_EQ(out.PutCall, 'P');
  EXPECT_EQ(out.OpenClose, 'C');
  EXPECT_EQ(out.CoverUncover, 'U');
}

TEST_F(TradeMaintRules, ANewOptionTakesItsTermsFromTheSymbol) {
  STradeMaintForm f = GoodForm();
  f.instrument = LoadResText(TradeMaintTexts::kOptions);
  f.openClose = "Open";
  f.coverUncover = "Covered";
  // The symbol reads as a root, a blank, a date as yymmdd, C or P and a strike in thousandths. The
  // root ABC1 loses its digit and gives ABC, 140118 becomes 20140118, and 00055000 is 55.
  f.symbol = "ABC1 140118C00055000";
  const CTradeMaintRqstMsg out = Build(f);
  EXPECT_EQ(out.Instrument, 'O');
  EXPECT_EQ(out.Underlying, "ABC");
  EXPECT_EQ(out.Maturity, "20140118");
  EXPECT_EQ(out.PutCall, 'C');
  EXPECT_DOUBLE_EQ(out.StrikePrice, 55);
  // Refused in turn: no terms at all, terms cut short, an empty root, a root of 33 letters, a
  // strike of 13 digits and a strike that is no number.
  const char* refused[] = {"ABC",
                           "ABC 1401",
                           " 140118C00055000",
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG 140118C00055000",
                           "ABC 140118C1234567890123",
                           "ABC 140118CX"};
  for (const char* symbol : refused) EXPECT_FALSE(ParseOptionSymbol(symbol)) << symbol;
  // The symbol's quote, when one came, says better than the text.
  const SOptionSymbol quoted{"ABCU", "20140215", 'P', 60};
  CTradeMaintRqstMsg fromQuote;
  BuildTradeMaintRqst(f, nullptr, "", "20260105093000", fromQuote, &quoted);
  EXPECT_EQ(fromQuote.Underlying, "ABCU");
  EXPECT_EQ(fromQuote.Maturity, "20140215");
  EXPECT_EQ(fromQuote.PutCall, 'P');
  EXPECT_DOUBLE_EQ(fromQuote.StrikePrice, 60);
}

TEST_F(TradeMaintRules, LiquidityWordsAndLettersGoAsCodesOtherTextAsItIs) {
  // A known word or a single letter becomes a code, and its letter is also the native text. Longer
  // unknown text, such as ZZ, has code 0 and travels in the native text only.
  const struct {
    CString text;
    char code;
    const char* native;
  } cases[] = {
      {"R", 'R', "R"},
      {LoadResText(TradeMaintTexts::kLiquidityRemove), 'R', "R"},
      {LoadResText(TradeMaintTexts::kAdd), 'A', "A"},
      {"X", 'X', "X"},
      {LoadResText(TradeMaintTexts::kLiquidityOpening), 'O', "O"},
      {"ZZ", 0, "ZZ"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    // The code starts as a character that no case expects, so a call that left it unset for ZZ or
    // the empty text would fail.
    char code = '?';
    CString native;
    LiquidityToWire(c.text, code, native);
    EXPECT_EQ(code, c.code) << c.text.GetString();
    EXPECT_EQ(native, c.native);
  }
  // For display a native text wins over the code: R with Q shows Q. The code's word is used only
  // when there is no native text, and an unknown code shows nothing.
  EXPECT_EQ(LiquidityText('R', ""), LoadResText(TradeMaintTexts::kLiquidityRemove));
  EXPECT_EQ(LiquidityText('R', "Q"), "Q");
  EXPECT_EQ(LiquidityText('Z', ""), "");
}

TEST_F(TradeMaintRules, ContraLinesAreUpperCaseTrimmedAndBounded) {
  // With false the line splits at its comma into code and display name, each trimmed; with true
  // the whole line stays together as the display text.
  const auto two = ParseContraLine(" abc , Smith Clearing ", false);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->code, "ABC");
  EXPECT_EQ(two->display, "SMITH CLEARING");
  const auto one = ParseContraLine("abc, Smith", true);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->display, "ABC, SMITH");
  EXPECT_FALSE(ParseContraLine(CString(std::string(256, 'A')), true));
  // The limit is 127 characters: 127 pass and 128 do not. The display name after a comma is
  // refused at 128 as well.
  EXPECT_TRUE(ParseContraLine(CString(std::string(127, 'A')), true));
  EXPECT_FALSE(ParseContraLine(CString(std::string(128, 'A')), true));
  EXPECT_FALSE(ParseContraLine("X," + CString(std::string(128, 'B')), false));

  // The file has a good line, an empty one, one of 300 characters and another good one.
  WriteBytes("contras.txt",
             Utf16File("abc, Smith Clearing\n\n" + std::string(300, 'Q') + "\nxyz,Jones\n"));
  std::vector<int> skipped;
  const auto entries = ReadContraFile("contras.txt", false, &skipped);
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[1].code, "XYZ");
  EXPECT_EQ(entries[1].display, "JONES");
  // Skipped lines are counted from 1 with empty lines included, so the overlong one is 3. The
  // empty line itself is passed over without being reported.
  EXPECT_EQ(skipped, std::vector<int>{3});
  EXPECT_TRUE(ReadContraFile("missing.txt", false, nullptr).empty());
}

TEST_F(TradeMaintRules, ContraPartsJoinWithBlanksAndSplitIntoTheFirstFields) {
  // With true the four parts are joined, an empty one as a blank so that later parts keep their
  // place; with false only the first is used.
  EXPECT_EQ(JoinContra(true, {"c", "f", "", "a"}), "c,f, ,a");
  EXPECT_EQ(JoinContra(false, {"c", "f", "", "a"}), "c");
  std::array<CString, 4> parts = {"old0", "old1", "old2", "old3"};
  // The result is the number of parts filled. Parts beyond it keep their old text, so a caller who
  // wants them empty clears them first.
  EXPECT_EQ(SplitContra("GS, JOHN", parts), 2);
  EXPECT_EQ(parts, (std::array<CString, 4>{"GS", "JOHN", "old2", "old3"}));
  // Of five parts the fifth is dropped, and the first is cut to the longest text a part may have.
  EXPECT_EQ(SplitContra(CString(std::string(60, 'Z')) + ",B,C,D,E", parts), 4);
  EXPECT_EQ(parts[0].GetLength(), kContraPartMax);
  EXPECT_EQ(parts[3], "D");
  // A letter that would cross the end is left out whole.
  const CString accented = CString('Z', kContraPartMax - 1) + "\xC3\x89";
  // The accented letter takes two bytes and only one is left before the limit. Cutting at the
  // limit itself would leave half a letter, so both bytes go.
  EXPECT_EQ(SplitContra(accented + ",B", parts), 2);
  EXPECT_EQ(parts[0], CString('Z', kContraPartMax - 1));
}

TEST_F(TradeMaintRules, OtherDefaultsRoundTripWithBlanksForEmptyTexts) {
  STradeMaintForm f = GoodForm();
  f.actionIndex = 0;
  f.station.Empty();
  f.acronym = "ACR";
  f.currency = "USD";
  const CString line = FormatOtherDefaults(f);
  // The line opens with the action's index, the account and the station, whose empty text is
  // written as a blank.
  EXPECT_EQ(line.Left(8), "0,ACC1, ");
  STradeMaintForm read;
  // The old value shows that a blank in the line really empties the field on reading.
  read.station = "stale";
  // The result is the number of fields read.
  EXPECT_EQ(ParseOtherDefaults(line, read), 25);
  EXPECT_EQ(read.station, "");
  EXPECT_EQ(read.account, "ACC1");
  EXPECT_EQ(read.qty, 300);
  EXPECT_EQ(read.acronym, "ACR");
  EXPECT_EQ(read.currency, "USD");
  EXPECT_EQ(read.instrument, f.instrument);
  // The saved times are read past, never applied.
  EXPECT_EQ(read.tradeTime, "");
  // A line that stops early fills what it has; an overlong text is cut.
  STradeMaintForm partial;
  // The line has four fields, but x is not a number where the sequence number is expected: the
  // count stays at 3 and seqNo at 0.
  EXPECT_EQ(ParseOtherDefaults("2," + CString(std::string(80, 'K')) + ",ST,x", partial), 3);
  EXPECT_EQ(partial.actionIndex, 2);
  EXPECT_EQ(partial.account.GetLength(), kContraPartMax);
  EXPECT_EQ(partial.station, "ST");
  EXPECT_EQ(partial.seqNo, 0);
}

TEST_F(TradeMaintRules, CommaListsDropEmptyEntries) {
  // Empty entries are dropped in the middle and at the end alike. JoinCommaList puts a comma after
  // the last entry too, and this is why its lines still split back into the same list.
  EXPECT_EQ(SplitCommaList("A,B,,C,"), (std::vector<CString>{"A", "B", "C"}));
  EXPECT_EQ(JoinCommaList({"A", "B"}), "A,B,");
  EXPECT_TRUE(SplitCommaList("").empty());
}

}  // namespace
