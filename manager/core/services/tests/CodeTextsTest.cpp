/*
 * Checks how codes, flags and dates become display texts and how texts are read back into codes.
 * Many expected texts are loaded by number with LoadResText, so those checks pin down which text
 * is chosen and not its wording. Texts written out here must match letter for letter. Where both
 * directions exist, tests send a code through its text and back, which also fails if two codes
 * share a text.
 */
#include <gtest/gtest.h>

#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/StationItem.h"
#include "msglib/core/BaseMsg.h"
#include "msglib/orders/OrderUpdateItem.h"

namespace {

class CodeTexts : public LanguagePackSuite {
 protected:
  CCodeTexts texts;
};

struct OrderStatusCase {
  int status;
  int orderFlags;
  int orderFlags2;
  int textId;
};

TEST_F(CodeTexts, OrderStatusTextFollowsTheStatusAndItsFlags) {
  // Flags count only beside certain statuses. New with 0x04 has its own text, but 0x0C, which adds
  // 0x08, gives the same text as no flags, and PendingNew ignores 0x04. The unlisted status 99
  // shares the text of Unknown.
  const OrderStatusCase cases[] = {
      {OrderStatus::PendingCancel, 0, 0x01, 6584},
      {OrderStatus::PendingCancel, 0, 0, 6585},
      {OrderStatus::PendingReplace, 0, 0, 6586},
      {OrderStatus::DoneForDay, 0, 0, 3140},
      {OrderStatus::Filled, 0, 0, 6587},
      {OrderStatus::Canceled, 0, 0, 6590},
      {OrderStatus::PartiallyFilled, 0, 0, 6588},
      {OrderStatus::Rejected, 0, 0, 3137},
      {OrderStatus::New, 0x04, 0, 6580},
      {OrderStatus::New, 0x200, 0, 6581},
      {OrderStatus::New, 0x20000, 0, 6582},
      {OrderStatus::New, 0x0C, 0, 6583},
      {OrderStatus::New, 0, 0, 6583},
      {OrderStatus::PendingNew, 0x04, 0, 6583},
      {OrderStatus::Statused, 0, 0, 3138},
      {OrderStatus::Unknown, 0, 0, 6535},
      {99, 0, 0, 6535},
  };
  for (const auto& c : cases) {
    COrderUpdateItem order;
    order.Status = c.status;
    order.OrderFlags = c.orderFlags;
    order.OrderFlags2 = c.orderFlags2;
    EXPECT_EQ(texts.OrderStatusText(&order), LoadResText(c.textId))
        << "status " << c.status << " flags " << c.orderFlags;
  }
}

TEST_F(CodeTexts, MsgReasonTextTakesTheFirstListedReason) {
  CBaseMsg msg;
  EXPECT_EQ(texts.MsgReasonText(&msg), LoadResText(3144));
  msg.AddReason(MsgReasons::Trade);
  msg.AddReason(MsgReasons::Cancel);
  EXPECT_EQ(texts.MsgReasonText(&msg), LoadResText(3148));
  // A message whose only reason is LastOrderLeg reads the same as one with no reason at all.
  CBaseMsg leg;
  leg.AddReason(MsgReasons::LastOrderLeg);
  EXPECT_EQ(texts.MsgReasonText(&leg), LoadResText(3144));
  CBaseMsg maint;
  maint.AddReason(MsgReasons::TradeMaint);
  EXPECT_EQ(texts.MsgReasonText(&maint), LoadResText(5741));
}

TEST_F(CodeTexts, ExchangeLettersNameVenuesByInstrument) {
  // The venue depends on letter and instrument together: 'N' is PSEX for 'O' but NYSE for 'E'.
  // Letter case matters too, and an unlisted letter such as 'q' comes back as itself.
  struct Case {
    char letter;
    char instrument;
    const char* venue;
  } const cases[] = {
      {'N', 'O', "PSEX"}, {'N', 'E', "NYSE"}, {'C', 'E', "NSX"},  {'C', 'F', "CBOE"},
      {'u', 'E', "NASD"}, {'T', 'O', "NQBX"}, {'W', 'O', "C2"},   {'Z', 'O', "BATS"},
      {'q', 'E', "q"},    {'J', 'O', "MCRY"}, {'X', 'E', "NQPX"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(texts.ExchangeCodeToName(c.letter, c.instrument), c.venue) << c.letter;
  }
}

TEST_F(CodeTexts, AlgoUrgencyDependsOnTheStrategy) {
  EXPECT_EQ(CCodeTexts::AlgoUrgencyToCode("High", "GETDONE"), "G");
  EXPECT_EQ(CCodeTexts::AlgoUrgencyToCode("High", "VWAP"), "H");
  // High is not an urgency of QMOC, so the text is handed back unchanged instead of being turned
  // into a code. The same holds the other way for the unlisted code Z below.
  EXPECT_EQ(CCodeTexts::AlgoUrgencyToCode("High", "QMOC"), "High");
  EXPECT_EQ(CCodeTexts::AlgoUrgencyToCode("Start Later", "QMOC"), "G");
  EXPECT_EQ(CCodeTexts::AlgoUrgencyText("S", "VWAP"), "Medium");
  EXPECT_EQ(CCodeTexts::AlgoUrgencyText("G", "VWAP"), "High");
  EXPECT_EQ(CCodeTexts::AlgoUrgencyText("G", "QMOC"), "Start Later");
  EXPECT_EQ(CCodeTexts::AlgoUrgencyText("Z", "QMOC"), "Z");
  EXPECT_EQ(CCodeTexts::AlgoStyleText('B'), "Block");
  EXPECT_EQ(CCodeTexts::AlgoStyleText('Q'), "Q");
}

TEST_F(CodeTexts, ReverseLookupsCompareExactlyExceptMonths) {
  EXPECT_EQ(texts.MonthFromName("jan"), 1);
  EXPECT_EQ(texts.MonthFromName("Dec"), 12);
  EXPECT_EQ(texts.MonthFromName(""), 0);
  EXPECT_EQ(texts.InstrumentStringToCode(LoadResText(3082)), 'O');
  CString lower = LoadResText(3082);
  // This check needs a resource text with at least one capital. If lowering changed nothing, the
  // look-up would still find 'O' and the next line would fail.
  lower.MakeLower();
  EXPECT_EQ(texts.InstrumentStringToCode(lower), 0);
  EXPECT_EQ(texts.HotkeyTextToAction(""), 0);
  EXPECT_EQ(texts.HotkeyTextToAction("Close Quarter"), 64);
  EXPECT_EQ(texts.HotkeyTextToAction("close quarter"), 0);
}

TEST_F(CodeTexts, EveryHotkeyActionReadsBackExceptTheOneWithoutText) {
  // The range ends at 64, and 28 is the one number without a text. An action added after 64 needs
  // this bound and the check of 65 below moved with it.
  for (int action = 1; action <= 64; ++action) {
    const CString text = texts.HotkeyActionToText(action);
    if (action == 28) {
      EXPECT_TRUE(text.IsEmpty());
      continue;
    }
    EXPECT_EQ(texts.HotkeyTextToAction(text), action) << text.GetString();
  }
  EXPECT_TRUE(texts.HotkeyActionToText(0).IsEmpty());
  EXPECT_TRUE(texts.HotkeyActionToText(65).IsEmpty());
}

TEST_F(CodeTexts, SideWordsAndTheirAlternatives) {
  // Two texts, 3754 and 3779, both read as 'T', so a side code alone does not tell which word it
  // came from.
  const struct {
    int textId;
    char side;
  } accepted[] = {{3752, 'B'}, {3753, 'S'}, {3754, 'T'}, {3779, 'T'},
                  {3783, 'M'}, {3780, 'P'}, {3781, 'E'}, {3782, 'C'}};
  for (const auto& c : accepted) EXPECT_EQ(texts.SideCodeFromText(LoadResText(c.textId)), c.side);
  CString upper = LoadResText(3752);
  upper.MakeUpper();
  EXPECT_EQ(texts.SideCodeFromText(upper), 0);
  EXPECT_EQ(texts.AlternativeSideText('M'), LoadResText(3798));
  EXPECT_EQ(texts.AlternativeSideText('C'), LoadResText(3535));
  EXPECT_EQ(texts.OrderSideDisplayText('E', true), LoadResText(3800));
  EXPECT_EQ(texts.OrderSideDisplayText('B', false), LoadResText(2709));
  // The same letter has separate display texts for orders and trades: 'B' is 2709 on an order and
  // 3791 on a trade.
  EXPECT_EQ(texts.TradeSideDisplayText('B', false), LoadResText(3791));
}

TEST_F(CodeTexts, SettlementTexts) {
  // Codes '2' to '5' read as T plus the digit less one, so '5' is T+4. '9' breaks that pattern
  // with T+5, and '6' to '8' come back as the bare digit.
  const struct {
    char code;
    const char* text;
  } codes[] = {{'0', "Regular"}, {'1', "Cash"}, {'2', "T+1"}, {'5', "T+4"},
               {'6', "6"},       {'7', "7"},    {'8', "8"},   {'9', "T+5"}};
  for (const auto& c : codes) EXPECT_EQ(CCodeTexts::SettlementCodeText(c.code), c.text);

  COrderUpdateItem order;
  // A single character goes through the code table, so "3" gives T+2. Eight digits are read as
  // YYYYMMDD and shown as month, day and two-digit year.
  order.SettlementDate = "3";
  EXPECT_EQ(texts.GetSettlementText(&order), "T+2");
  order.SettlementDate = "20240315";
  EXPECT_EQ(texts.GetSettlementText(&order), "03/15/24");
  order.SettlementDate = "";
  EXPECT_EQ(texts.GetSettlementText(&order), "");
  // With the date still empty, this flag alone turns the result from an empty text into T+1.
  order.OrderFlags2 = 0x40;
  EXPECT_EQ(texts.GetSettlementText(&order), "T+1");
}

TEST_F(CodeTexts, AccountAndStationStates) {
  CAcctItem acct;
  // Flags3 splits status 1 into two texts: 3087 with 0x08 set and 5742 without it.
  const struct {
    int status;
    int flags3;
    int textId;
  } accts[] = {{0, 0, 3085}, {1, 0x08, 3087}, {1, 0, 5742}, {2, 0, 3086}, {3, 0, 2886}};
  for (const auto& c : accts) {
    acct.AcctStatus = c.status;
    acct.Flags3 = c.flags3;
    EXPECT_EQ(texts.AcctStatusToText(&acct), LoadResText(c.textId)) << c.status;
  }

  CStationItem station;
  station.Status = 1;
  // Earlier flags stay set while later ones are added, so the steps fix an order of precedence:
  // 0x40000 in Features2 wins over this flag, 0x100 wins over both, and Status 2 wins over all
  // three. Clearing a flag between steps would lose that check.
  station.Features4 = 0x100000;
  EXPECT_EQ(texts.StationStatusText(&station), "Pending");
  station.Features2 = 0x40000;
  EXPECT_EQ(texts.StationStatusText(&station), LoadResText(3090));
  station.Features2 |= 0x100;
  EXPECT_EQ(texts.StationStatusText(&station), LoadResText(3087));
  station.Status = 2;
  EXPECT_EQ(texts.StationStatusText(&station), LoadResText(5725));

  station.ExpireDate = "20250101";
  station.ExpireDateLite = "20240601";
  EXPECT_EQ(texts.GetStationDisplayName(&station), "20250101");
  // Both dates are filled in; this flag switches the result from ExpireDate to ExpireDateLite.
  station.Features3 = 0x20;
  EXPECT_EQ(texts.GetStationDisplayName(&station), "20240601");
  EXPECT_EQ(texts.TraineeKindText('T', 0x20, true), "Trainee");
  EXPECT_EQ(texts.TraineeKindText('T', 0x4000, true), "");
  EXPECT_EQ(texts.TraineeKindText('L', 0x4000, false), "Lite");
}

TEST_F(CodeTexts, CodesAndTextsGoBothWays) {
  for (char letter : {'M', 'S', 'T'}) {
    EXPECT_EQ(texts.StationTypeFromText(texts.StationTypeText(letter)), letter);
  }
  for (char letter : {'B', 'P'}) {
    EXPECT_EQ(texts.BillingCodeFromText(texts.BillingCodeText(letter)), letter);
  }
  for (char letter : {'E', 'F', 'O', 'X', 'B', 'A', 'S'}) {
    EXPECT_EQ(texts.InstrumentStringToCode(texts.InstrumentCodeToString(letter)), letter);
  }
  for (int level = 1; level <= 10; ++level) {
    EXPECT_EQ(texts.AggressionTextToLevel(texts.AggressionLevelToText(level)), level);
  }
  // The level's word is followed by its number in brackets. Level 11 lies past the last one and
  // gives an empty text.
  EXPECT_EQ(texts.AggressionLevelToText(5), LoadResText(3048) + " (5)");
  EXPECT_EQ(texts.AggressionLevelToText(11), "");
  EXPECT_EQ(texts.StationTypeFromText(""), 0);
  EXPECT_EQ(CCodeTexts::TraineeKindToCode(TraineeKindFromCode('T')), 'T');
  // -1 marks an unlisted code, so a caller must test for it before using the result as a kind.
  EXPECT_EQ(TraineeKindFromCode('X'), -1);
}

TEST_F(CodeTexts, ExecInstFlagsGoBothWays) {
  EXPECT_EQ(CCodeTexts::ExecInstFlagsToText(1, 0, 1), "E G");
  // The middle argument is F: it is the only one that differs from the line above. The letters
  // come out in alphabetical order with single spaces between them.
  EXPECT_EQ(CCodeTexts::ExecInstFlagsToText(1, 1, 1), "E F G");
  EXPECT_EQ(CCodeTexts::ExecInstFlagsToText(0, 0, 0), "");
  // Starting from -1 shows that the parser writes all three values, including 0 for the letter
  // that is absent.
  int g = -1, f = -1, e = -1;
  ParseExecInst("E G", g, f, e);
  EXPECT_EQ(g, 1);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(texts.PegTypeToText("TMR"), LoadResText(6538));
  EXPECT_EQ(texts.PegTypeToText(CString(CCodeTexts::PegTypeToExecInst(8))), LoadResText(6540));
  EXPECT_EQ(texts.PegTypeToText("GE"), "");
}

TEST_F(CodeTexts, LetterListsKeepEachLetterOnce) {
  EXPECT_EQ(CCodeTexts::SetLetterInList("", 'B', true), "B");
  EXPECT_EQ(CCodeTexts::SetLetterInList("B S", 'S', true), "B S");
  EXPECT_EQ(CCodeTexts::SetLetterInList(" B S ", 'S', true), "B S");
  // Removing takes out each occurrence, so "S B S" becomes "B" with no spaces left over.
  EXPECT_EQ(CCodeTexts::SetLetterInList("S B S", 'S', false), "B");
  EXPECT_EQ(CCodeTexts::SetLetterInList("B", 'B', false), "");
  // Letter 0 adds nothing, but the list is still tidied of its outer spaces.
  EXPECT_EQ(CCodeTexts::SetLetterInList(" B ", 0, true), "B");
}

TEST_F(CodeTexts, TextListsSortByUtf16CodeUnits) {
  CStringList list;
  // U+FF21 (a full-width A) and U+1F600 (outside the basic plane): in UTF-16 the second comes
  // first, in UTF-8 bytes it would not.
  for (const char* text : {"b", "\xEF\xBC\xA1", "B", "a", "\xF0\x9F\x98\x80", "A"}) {
    list.AddTail(text);
  }
  CCodeTexts::SortStringList(list);
  std::vector<CString> sorted;
  for (auto pos = list.GetHeadPosition(); pos;) sorted.push_back(list.GetNext(pos));
  // U+1F600 begins with the unit 0xD83D, which is below 0xFF21, while its first UTF-8 byte 0xF0 is
  // above 0xEF. Capitals come before small letters because 'B' is 0x42 and 'a' is 0x61.
  EXPECT_EQ(sorted, (std::vector<CString>{"A", "B", "a", "b", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"}));
}

TEST_F(CodeTexts, MarketTextOfAQuoteRecord) {
  CQuoteItem quote;
  quote.QuoteKind = 'Q';
  quote.CharC1 = 'A';
  EXPECT_EQ(CCodeTexts::GetMarketText(&quote, false), "Q");
  EXPECT_EQ(CCodeTexts::GetMarketText(&quote, true), "A");
  // A star in TextS4 counts as no market, so the result falls back to QuoteKind, or to CharC1 when
  // the second argument is true. A real name such as NYSE wins over both letters.
  quote.TextS4 = "*";
  EXPECT_EQ(CCodeTexts::GetMarketText(&quote, false), "Q");
  quote.TextS4 = "NYSE";
  EXPECT_EQ(CCodeTexts::GetMarketText(&quote, true), "NYSE");
  EXPECT_EQ(CCodeTexts::GetMarketText(nullptr, true), "");
}

TEST_F(CodeTexts, CurrencyAliasIsNormalisedInPairs) {
  EXPECT_EQ(texts.NormalizeCurrency(LoadResText(3247)), LoadResText(2983));
  // The pair normalises its second currency itself, so callers can pass the alias straight in.
  EXPECT_EQ(texts.FormatCurrencyPair("EUR", LoadResText(3247)), "EUR/" + LoadResText(2983));
  EXPECT_EQ(texts.NormalizeCurrency(""), "");
}

}  // namespace
