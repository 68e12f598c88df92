/*
 * Checks both wire forms of a quote: a text frame whose binary body starts with a presence mask,
 * and the compact frame that starts with '2' and carries a bitmap. Helpers fill a quote, encode it
 * and run the bytes through a generic message into a typed one, as a receiver does. Encoding can
 * also change the quote it is given, filling in Object or updating TickWord, so a second encode
 * starts from what the first one left. Fixed byte images pin the layouts, while round trips and
 * cut frames test the decoders.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "msglib/core/QuoteMsg.h"
#include "platform/base/FlatHash.h"

namespace {

using Bytes = std::vector<BYTE>;

// The quote of the worked example: ABC on market Q, bid 10.25 x 500 up, ask 10.30 x 300 down.
void FillExample(CQuoteMsg& q) {
  // Object is left unset on purpose: the encoders have to build ABC@Q from the symbol and the
  // market letter.
  q.Sym = "ABC";
  q.MarketLetter = 'Q';
  q.BidPrice = 10.25;
  q.BidSize = 500;
  q.BidTick = 'U';
  q.AskPrice = 10.30;
  q.AskSize = 300;
  q.AskTick = 'D';
  q.UpdateTime = "093015";
  q.Presence[0] = CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
}

// Several tests edit this body by position. Byte 0 counts the mask bytes, which fill bytes 1 to 8,
// and the market code follows at byte 9; a change of layout has to be carried into those tests.
const Bytes kExampleBody = {0x08, 0x19, 0x36, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F,
                            0x03, 0x41, 0x42, 0x43, 0x51, 0x64, 0x90, 0x01, 0x00, 0xF4,
                            0x01, 0x00, 0x00, 0x58, 0x92, 0x01, 0x00, 0x2C, 0x01, 0x00,
                            0x00, 0x09, 0x1E, 0x0F, 0x38, 0x00, 0x02, 0x06, 0x00};

// Field 1 must hold the length behind the 16-byte header. With 25 bytes of routing and the 39-byte
// body that is 64, written over the last two of the six zeros.
std::string QuoteTextFrame(const std::string& routing, const Bytes& body) {
  std::string frame = "1=000000~2=0013~" + routing;
  frame.append(body.begin(), body.end());
  std::string digits = std::to_string(frame.size() - 16);
  frame.replace(8 - digits.size(), digits.size(), digits);
  return frame;
}

// Works on the whole string and not on a C string, because the body contains zero bytes. Only the
// first 12=1~ counts, so the same bytes inside the body do no harm.
Bytes QuoteBodyOf(const CString& frame) {
  const std::string& s = frame.Str();
  std::size_t at = s.find("12=1~") + 5;
  return Bytes(s.begin() + static_cast<std::ptrdiff_t>(at), s.end());
}

// What a receiver builds from the frame; `decoded` is OrvDecode's verdict.
std::unique_ptr<CQuoteMsg> Receive(const std::string& frame, bool* decoded = nullptr) {
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size()))) return nullptr;
  auto q = std::make_unique<CQuoteMsg>(&generic);
  bool ok = q->OrvDecode();
  if (decoded) *decoded = ok;
  // Here decoded is tested as a pointer, not as the verdict: a caller that passes one gets the
  // quote even after a failed decode and can look at what was read. Otherwise a failed decode
  // gives null.
  return ok || decoded ? std::move(q) : nullptr;
}

// OrvEncode2 returns the frame length, or 0 when the quote does not fit, which becomes an empty
// string here.
std::string Encode2(CQuoteMsg& q) {
  BYTE buffer[kMaxFrame2Len];
  int n = q.OrvEncode2(buffer, sizeof buffer);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

TEST(QuoteText, ExampleQuoteIsTheThirtyNineByteBody) {
  CQuoteMsg q;
  FillExample(q);
  CString out;
  ASSERT_TRUE(q.OrvEncode(out));
  EXPECT_EQ(out.Str(), QuoteTextFrame("273=1~3=ABC@Q~690=1~12=1~", kExampleBody));
  EXPECT_EQ(q.Object, "ABC@Q");
}

TEST(QuoteText, ExampleBodyDecodesToTheQuote) {
  auto q = Receive(QuoteTextFrame("273=1~3=ABC@Q~12=1~", kExampleBody));
  ASSERT_TRUE(q);
  EXPECT_EQ(q->MarketCode, 127);
  EXPECT_EQ(q->Sym, "ABC");
  EXPECT_EQ(q->MarketLetter, 'Q');
  EXPECT_DOUBLE_EQ(q->BidPrice, 10.25);
  EXPECT_EQ(q->BidSize, 500);
  EXPECT_EQ(q->BidTick, 'U');
  EXPECT_DOUBLE_EQ(q->AskPrice, 10.30);
  EXPECT_EQ(q->AskSize, 300);
  EXPECT_EQ(q->AskTick, 'D');
  EXPECT_EQ(q->LastTick, '?');
  EXPECT_EQ(q->UpdateTime, "093015");
  EXPECT_EQ(q->Presence[0], 0x06);
  // Members that the body does not carry keep their defaults: -1 for the last price and size, and
  // "US" for the country.
  EXPECT_EQ(q->LastPrice, -1.0);
  EXPECT_EQ(q->LastSize, -1);
  EXPECT_EQ(q->Country, "US");
}

TEST(QuoteText, ClearedQuoteWritesMarketTickWordAndPresenceOnly) {
  CQuoteMsg q;
  q.Object = "X";
  CString out;
  ASSERT_TRUE(q.OrvEncode(out));
  // That makes 15 bytes: the mask count, 8 mask bytes, the market code, 2 for the tick word and 3
  // for the presence flags.
  EXPECT_EQ(QuoteBodyOf(out), (Bytes{0x08, 0x01, 0x00, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x00,
                                0x00, 0x02, 0x00, 0x00}));
}

TEST(QuoteText, DisplayCodeTravelsOnlyWhenNotFourDecimals) {
  CQuoteMsg q;
  FillExample(q);
  q.PriceDisplay = 12;
  CString out;
  ASSERT_TRUE(q.OrvEncode(out));
  Bytes body = QuoteBodyOf(out);
  // Bit 0x02 of the first mask byte announces the display code. The code then takes byte 10, and
  // the fields that were there move back by one.
  EXPECT_EQ(body[1] & 0x02, 0x02);
  EXPECT_EQ(body[10], 12);  // behind the market code
  auto back = Receive(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->PriceDisplay, 12);
  EXPECT_DOUBLE_EQ(back->BidPrice, 10.25);
}

TEST(QuoteText, QuoteWithReasonsOrOversizedTextsIsNotSent) {
  CQuoteMsg q;
  FillExample(q);
  q.AddReason(MsgReasons::Status);
  CString out;
  EXPECT_FALSE(q.OrvEncode(out));
  // The reasons must go first, or they alone would still refuse the quote and the text lengths
  // would not be tested.
  q.ClearReason();
  q.Sym = CString(std::string(200, 'S'));
  q.TextS1 = CString(std::string(60, 'T'));
  EXPECT_FALSE(q.OrvEncode(out));
  // Beside a symbol of 200 characters a text of 60 is refused, but one of 10 still fits.
  q.TextS1 = CString(std::string(10, 'T'));
  EXPECT_TRUE(q.OrvEncode(out));
}

TEST(TickWord, UnknownTickKeepsItsBitsAndUnknownIndicatorClearsItsOwn) {
  CQuoteMsg q;
  q.Object = "X";
  q.TickWord = 0xFFFF;
  q.LastTick = 'x';
  q.BidTick = '*';
  q.AskTick = '+';
  q.TradeIndicator = 'Z';
  q.TradeVsQuote = '3';
  CString out;
  ASSERT_TRUE(q.OrvEncode(out));
  // The encode folds the letters into the quote's own TickWord. The unknown 'x' leaves the last
  // tick's bits set, and they read back as 'D'. The unknown 'Z' clears the indicator's bits, which
  // read back as no letter. '+' shares its code with 'U', so it comes back as 'U'.
  EXPECT_EQ(q.TickWord, 0xFB27);
  auto back = Receive(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->TickWord, 0xFB27);
  EXPECT_EQ(back->LastTick, 'D');
  EXPECT_EQ(back->BidTick, '*');
  EXPECT_EQ(back->AskTick, 'U');
  EXPECT_EQ(back->TradeIndicator, 0);  // 0 leaves the member as it was
  EXPECT_EQ(back->TradeVsQuote, '3');
}

// A mask longer than the reader knows is skipped; a shorter one reads as clear beyond its end.
TEST(QuoteText, MaskLongerOrShorterThanTheReaderKnowsReadsTheSameFields) {
  Bytes longer = kExampleBody;
  longer[0] = 12;
  longer.insert(longer.begin() + 9, {0xFF, 0xFF, 0xFF, 0xFF});  // a third word of unknown fields
  Bytes shorter = kExampleBody;
  shorter[0] = 3;  // the example's fields are all within its first three bytes
  // With 3 mask bytes left at positions 1 to 3, the other five, at 4 to 8, are removed so that the
  // market code follows directly.
  shorter.erase(shorter.begin() + 4, shorter.begin() + 9);
  for (const Bytes& body : {longer, shorter}) {
    auto q = Receive(QuoteTextFrame("273=1~3=ABC@Q~12=1~", body));
    ASSERT_TRUE(q) << body[0];
    EXPECT_EQ(q->Sym, "ABC") << body[0];
    EXPECT_EQ(q->AskSize, 300) << body[0];
    EXPECT_EQ(q->UpdateTime, "093015") << body[0];
    EXPECT_EQ(q->Presence[0], 0x06) << body[0];
  }
}

TEST(QuoteText, BodyCutShortFailsWithoutReadingPastTheFrame) {
  for (std::size_t keep = 0; keep < kExampleBody.size(); ++keep) {
    Bytes body(kExampleBody.begin(), kExampleBody.begin() + static_cast<std::ptrdiff_t>(keep));
    // Starts as true so that only a verdict of false from the decode can satisfy the check. The
    // frame's length field is rebuilt for each cut, so framing succeeds and the body decoder
    // itself has to notice the missing bytes.
    bool decoded = true;
    auto q = Receive(QuoteTextFrame("273=1~3=ABC@Q~12=1~", body), &decoded);
    ASSERT_TRUE(q) << keep;
    EXPECT_FALSE(decoded) << keep;
  }
}

// Every member that the text form carries, away from its default.
void FillEverything(CQuoteMsg& q) {
  FillExample(q);
  q.MarketCode = 12;
  q.PriceDisplay = 13;
  q.QuoteKind = 'S';
  q.LastMarket = 'N';
  q.LastPrice = 10.271;
  q.LastSize = 100;
  q.LastTick = 'U';
  q.TradeIndicator = 'X';
  q.BidMarket = 'P';
  q.AskMarket = 'Z';
  q.TextS1 = "s1";
  q.HighPrice = 11.5;
  q.LowPrice = -0.29;
  q.OpenPrice = 10;
  q.Volume = 123456;
  q.TradeVsQuote = '4';
  // 40000 is above the signed 16-bit limit of 32767, and 65535 in NumberI5 is the largest unsigned
  // 16-bit value; a signed read in the text form would turn both negative.
  q.ConditionCode = 40000;
  q.Country = "CA";
  q.Level = 2;
  q.NumberI5 = 65535;
  q.ValueD2 = 1.5;
  q.ValueD3 = -2.25;
  q.ValueD4 = 1e300;
  // Zero is a real value here and has to be sent: the member's default is something else.
  q.AltLastSize = 0;
  q.TradedValue = 1234567.89;
  q.NumberI7 = -7;
  q.TextS4 = "s4";
  q.Presence[0] = 0xFF;
  q.Presence[1] = 0x07;
}

// Leaves out ConditionCode and NumberI5, since the two wire forms carry different ranges of them
// and each round-trip test checks its own values.
void ExpectTextFormFields(const CQuoteMsg& q) {
  EXPECT_EQ(q.MarketCode, 12);
  EXPECT_EQ(q.PriceDisplay, 13);
  EXPECT_EQ(q.QuoteKind, 'S');
  EXPECT_EQ(q.Sym, "ABC");
  EXPECT_EQ(q.MarketLetter, 'Q');
  EXPECT_EQ(q.LastMarket, 'N');
  EXPECT_DOUBLE_EQ(q.LastPrice, 10.271);
  EXPECT_EQ(q.LastSize, 100);
  EXPECT_EQ(q.LastTick, 'U');
  EXPECT_EQ(q.TradeIndicator, 'X');
  EXPECT_EQ(q.BidMarket, 'P');
  EXPECT_DOUBLE_EQ(q.BidPrice, 10.25);
  EXPECT_EQ(q.BidSize, 500);
  EXPECT_EQ(q.BidTick, 'U');
  EXPECT_EQ(q.AskMarket, 'Z');
  EXPECT_DOUBLE_EQ(q.AskPrice, 10.30);
  EXPECT_EQ(q.AskSize, 300);
  EXPECT_EQ(q.AskTick, 'D');
  EXPECT_EQ(q.TextS1, "s1");
  EXPECT_DOUBLE_EQ(q.HighPrice, 11.5);
  EXPECT_DOUBLE_EQ(q.LowPrice, -0.29);
  EXPECT_DOUBLE_EQ(q.OpenPrice, 10);
  EXPECT_EQ(q.Volume, 123456);
  EXPECT_EQ(q.TradeVsQuote, '4');
  EXPECT_EQ(q.UpdateTime, "093015");
  EXPECT_EQ(q.Country, "CA");
  EXPECT_EQ(q.Level, 2);
  EXPECT_EQ(q.ValueD2, 1.5);
  EXPECT_EQ(q.ValueD3, -2.25);
  EXPECT_EQ(q.ValueD4, 1e300);
  EXPECT_EQ(q.AltLastSize, 0);
  EXPECT_EQ(q.TradedValue, 1234567.89);
  EXPECT_EQ(q.NumberI7, -7);
  EXPECT_EQ(q.TextS4, "s4");
  EXPECT_EQ(q.Presence[0], 0xFF);
  EXPECT_EQ(q.Presence[1], 0x07);
}

TEST(QuoteText, EveryFieldRoundTrips) {
  CQuoteMsg q;
  FillEverything(q);
  CString out;
  ASSERT_TRUE(q.OrvEncode(out));
  auto back = Receive(out.Str());
  ASSERT_TRUE(back);
  ExpectTextFormFields(*back);
  EXPECT_EQ(back->ConditionCode, 40000);  // 16 bits, read unsigned
  EXPECT_EQ(back->NumberI5, 65535);
}

TEST(Quote2, EveryFieldRoundTrips) {
  CQuoteMsg q;
  FillEverything(q);
  q.Object = "ABC@Q";
  q.NumberM2 = 99;
  q.TextS5 = "s5";
  q.TextS10 = "t10";
  q.TextS11 = "t11";
  q.TextS12 = "t12";
  q.TextS13 = "t13";
  q.NumberI11 = -1000000;
  q.PriceP6 = 3.25;
  q.FlagChar = 'F';
  q.Presence[1] = 0x1F;
  // Neither -5 nor the 70000 below fits an unsigned 16-bit field, so they show that this form is
  // not bound to the text form's width.
  q.ConditionCode = -5;
  q.NumberI5 = 70000;
  std::string frame = Encode2(q);
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame[0], '2');
  // The second byte counts what follows the three header bytes: '2', this length and the message
  // type.
  EXPECT_EQ(static_cast<BYTE>(frame[1]), frame.size() - 3);
  auto back = Receive(frame);
  ASSERT_TRUE(back);
  // Presence[1] was sent as 0x1F, five flags, while the shared check expects the three flags of
  // 0x07.
  back->Presence[1] &= 0x07;  // compared as the text form sends it
  ExpectTextFormFields(*back);
  EXPECT_EQ(back->ConditionCode, -5);  // a stop-bit integer here
  EXPECT_EQ(back->NumberI5, 70000);
  EXPECT_EQ(back->NumberM2, 99);
  EXPECT_EQ(back->TextS5, "s5");
  EXPECT_EQ(back->TextS10, "t10");
  EXPECT_EQ(back->TextS13, "t13");
  EXPECT_EQ(back->NumberI11, -1000000);
  EXPECT_DOUBLE_EQ(back->PriceP6, 3.25);
  EXPECT_EQ(back->FlagChar, 'F');
}

// The symbol and the market letter come back as sent, also where the frame carries one of them
// and the object name stands for the other (a symbol other than the name's with the name's
// letter used to come back as the name's symbol).
TEST(Quote2, SymbolAndMarketLetterRoundTripBesideTheObjectName) {
  struct SCase {
    const char* sym;
    const char* object;
    char letter;
  };
  const SCase cases[] = {{"XYZ", "ABC@Q", 'Q'}, {"ABC", "ABC@Q", 'Q'}, {"XYZ", "ABC@Q", 'R'},
                         {"ABC", "ABC@Q", 'R'}, {"XYZ", "ABC", 'Q'},   {"XYZ", "ABC@", 'Q'}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.sym) + " " + c.object + " " + c.letter);
    CQuoteMsg q;
    q.Sym = c.sym;
    q.Object = c.object;
    q.MarketLetter = c.letter;
    auto back = Receive(Encode2(q));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Sym, c.sym);
    EXPECT_EQ(back->Object, c.object);
    EXPECT_EQ(back->MarketLetter, c.letter);
    // The hash must belong to the symbol the quote ends up with, and not to the one in the object
    // name, or a lookup by it would miss.
    EXPECT_EQ(back->SymHash(), FlatHash<CString>()(back->Sym));
  }
}

TEST(Quote2, ExampleQuoteIsCompact) {
  CQuoteMsg q;
  FillExample(q);
  std::string frame = Encode2(q);
  // Each bitmap byte holds seven fields from bit 0x40 down, and bit 0x80 marks the last byte;
  // integers end the same way. The size 500 is 3 * 128 + 116, so it travels as 0x03 and then 0x74
  // with the end bit, 0xF4. Prices are sent as whole numbers of 1/10000: 10.25 becomes 102500.
  const Bytes expected = {
      0x32, 0x1C, 0x0D,                          // '2', body length 28, type 13
      0x07, 0xC0, 0x41, 0x42, 0x43, 0x40, 0xD1,  // object part: ABC@Q
      0x4D, 0xDC,                                // fields 0, 3, 4, 6 | 7, 9, 10, 11
      0x7F,                                      // market code
      0x06, 0x20, 0xE4, 0x03, 0xF4,              // bid 102500 x 500
      0x06, 0x24, 0xD8, 0x02, 0xAC,              // ask 103000 x 300
      0x38, 0x00,                                // tick word
      0x02, 0x06, 0x00,                          // presence flags
      0x09, 0x1E, 0x0F,                          // 09:30:15
  };
  EXPECT_EQ(Bytes(frame.begin(), frame.end()), expected);
  auto back = Receive(frame);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Sym, "ABC");
  EXPECT_EQ(back->MarketLetter, 'Q');
  EXPECT_EQ(back->QuoteKind, 'S');
  EXPECT_EQ(back->Level, 1);
  EXPECT_DOUBLE_EQ(back->AskPrice, 10.30);
  EXPECT_EQ(back->UpdateTime, "093015");
}

TEST(Quote2, GapsAreFilledFromTheObjectName) {
  struct Case {
    const char* object;
    const char* sym;
    char letter;
    char kind;
    int level;
  } const cases[] = {
      {"ABC@O", "ABC", 'O', 'O', 1}, {"ABC@^", "ABC", '^', 'O', 2}, {"ABC@2", "ABC", '2', '2', 2},
      {"ABC@Q", "ABC", 'Q', 'S', 1}, {"ABC", "ABC", 0, 'S', 1},
  };
  for (const auto& c : cases) {
    CQuoteMsg q;
    q.Object = c.object;
    q.Sym = c.sym;
    q.MarketLetter = c.letter;
    std::string frame = Encode2(q);
    auto back = Receive(frame);
    ASSERT_TRUE(back) << c.object;
    EXPECT_EQ(back->Sym, c.sym) << c.object;
    EXPECT_EQ(back->MarketLetter, c.letter) << c.object;
    EXPECT_EQ(back->QuoteKind, c.kind) << c.object;
    EXPECT_EQ(back->Level, c.level) << c.object;
    // The name starts at byte 5, and this search starts beyond that, so a hit would mean a second
    // copy of the symbol among the fields.
    EXPECT_EQ(frame.find(c.sym, 4 + std::string(c.object).size()), std::string::npos)
        << "the symbol travels in the object name only";
  }
}

TEST(Quote2, KindTwoGetsItsObjectNameAndKeepsTheMarketLetterOut) {
  CQuoteMsg q;
  q.Sym = "ABC";
  q.QuoteKind = 'B';
  q.MarketLetter = '2';
  std::string same = Encode2(q);
  EXPECT_EQ(q.Object, "ABC@2");
  q.MarketLetter = 'Q';
  std::string differs = Encode2(q);
  // The letter '2' already stands in the name ABC@2 and is left out, while 'Q' differs from it and
  // costs exactly one byte.
  EXPECT_EQ(differs.size(), same.size() + 1);
  auto back = Receive(differs);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->MarketLetter, 'Q');
}

TEST(Quote2, BitmapGrowsBeyondItsReservationByMovingTheFields) {
  CQuoteMsg q;
  q.Object = "X@Q";
  q.Sym = "X";
  q.LastPrice = 5;
  q.Presence[0] = CQuoteMsg::kHasLast;
  std::string lastOnly = Encode2(q);
  // Byte 3 is the length of the object part and counts itself, so the bitmap begins that many
  // bytes behind the 3-byte header.
  std::size_t bitmapAt = 3 + static_cast<BYTE>(lastOnly[3]);
  EXPECT_EQ(static_cast<BYTE>(lastOnly[bitmapAt + 2]) & 0x80, 0x80) << "three bytes reserved";

  // With seven fields to a bitmap byte, field 39 falls into byte 39 / 7 = 5, the sixth. The end
  // bit therefore moves from the third byte to the sixth, and the last price, which follows the
  // bitmap, has to shift by three bytes and still decode.
  q.NumberI11 = 1;  // field 39: the bitmap needs all six bytes
  std::string grown = Encode2(q);
  EXPECT_EQ(static_cast<BYTE>(grown[bitmapAt + 2]) & 0x80, 0);
  EXPECT_EQ(static_cast<BYTE>(grown[bitmapAt + 5]) & 0x80, 0x80);
  auto back = Receive(grown);
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->LastPrice, 5);
  EXPECT_EQ(back->NumberI11, 1);
}

// The fields of a "2" body that nothing fills from the object name, in the order they travel.
std::vector<std::string> FieldsInWireOrder(const CQuoteMsg& q) {
  auto number = [](double value) {
    char text[40];
    // Hexadecimal floating-point text shows a double exactly, so equal strings mean equal values
    // and not just values that round alike.
    std::snprintf(text, sizeof text, "%a", value);
    return std::string(text);
  };
  // This order has to match the wire: the cut-frame test counts matching entries from the front
  // and takes the rest to be unread.
  return {std::to_string(q.MarketCode),
          std::to_string(q.PriceDisplay),
          std::string(1, q.BidMarket),
          number(q.BidPrice),
          std::to_string(q.BidSize),
          std::string(1, q.AskMarket),
          number(q.AskPrice),
          std::to_string(q.AskSize),
          q.TextS1.Str(),
          std::to_string(q.TickWord),
          std::to_string(q.Presence[0]) + "," + std::to_string(q.Presence[1]),
          q.UpdateTime.Str(),
          std::string(1, q.LastMarket),
          number(q.LastPrice),
          std::to_string(q.LastSize),
          std::to_string(q.Volume),
          number(q.TradedValue),
          std::to_string(q.ConditionCode),
          number(q.HighPrice),
          number(q.LowPrice),
          std::to_string(q.NumberI5),
          number(q.ValueD2),
          number(q.ValueD3),
          number(q.ValueD4),
          std::to_string(q.AltLastSize),
          number(q.OpenPrice),
          std::to_string(q.NumberI7),
          q.TextS4.Str(),
          q.Country.Str(),
          std::to_string(q.NumberM2),
          std::string(q.TextS10.Str()),
          std::to_string(q.NumberI11),
          std::string(1, q.FlagChar),
          number(q.PriceP6)};
}

// Cut anywhere in its body, a frame fails; the fields wholly before the cut are read, and every
// one from the cut on keeps its default: nothing is read past the frame or set from part of a
// field.
TEST(Quote2, FrameCutShortFailsWithoutReadingPastIt) {
  CQuoteMsg q;
  FillEverything(q);
  q.NumberM2 = 99;
  q.TextS10 = "t10";
  q.NumberI11 = -1000000;
  q.PriceP6 = 3.25;
  q.FlagChar = 'F';
  q.Presence[1] = 0x1F;
  std::string frame = Encode2(q);
  ASSERT_FALSE(frame.empty());
  const auto full = FieldsInWireOrder(*Receive(frame));
  // The comparison needs each listed field of the full quote to differ from its default; a field
  // where both agree would look read before its bytes arrived.
  const auto defaults = FieldsInWireOrder(CQuoteMsg());
  std::size_t bodyStart = 3 + static_cast<BYTE>(frame[3]);
  std::size_t readBefore = 0;
  for (std::size_t keep = bodyStart; keep < frame.size(); ++keep) {
    std::string cut = frame.substr(0, keep);
    // The length byte is corrected for the cut, so the frame is accepted as whole and it is the
    // field decoder that runs out of bytes.
    cut[1] = static_cast<char>(keep - 3);
    bool decoded = true;
    auto back = Receive(cut, &decoded);
    ASSERT_TRUE(back) << keep;
    EXPECT_FALSE(decoded) << keep;
    const auto fields = FieldsInWireOrder(*back);
    std::size_t read = 0;
    while (read < fields.size() && fields[read] == full[read]) ++read;
    // One more byte may complete another field but must not lose one that was read from a shorter
    // cut.
    EXPECT_GE(read, readBefore) << keep;
    readBefore = read;
    for (std::size_t i = read; i < fields.size(); ++i) {
      EXPECT_EQ(fields[i], defaults[i]) << "field " << i << " of a frame cut to " << keep;
    }
  }
  // The longest cut lacks a single byte, so at most the last field may be missing.
  EXPECT_GE(readBefore, full.size() - 1);
}

// A "2" quote frame with the object name `name` and the body `body` (bitmap and fields).
std::string Frame2(const std::string& name, const Bytes& body) {
  std::string part(1, static_cast<char>(0xC0));  // the name is present
  part += name.empty() ? std::string(1, static_cast<char>(0x80)) : name;
  // The last character of a text carries the end bit: 'Q' (0x51) becomes 0xD1. An empty name has
  // no character to mark and is sent as a lone 0x80.
  if (!name.empty()) part.back() = static_cast<char>(part.back() | 0x80);
  std::string frame = "2";
  frame += static_cast<char>(1 + part.size() + body.size());
  frame += static_cast<char>(13);
  // This length counts itself: for ABC@Q the part is one flag byte and five characters, so 7 is
  // written.
  frame += static_cast<char>(1 + part.size());
  frame += part;
  frame.append(body.begin(), body.end());
  return frame;
}

// The object name is split into the symbol and the market letter and both key hashes are taken
// in one pass. For names with and without '@', empty and at the length limits, with the symbol
// and the letter in the body or not, and for the frame cut at every byte: the texts, the letter,
// the kind and the level are those of the plain decode, and the hashes those of FlatHash.
TEST(Quote2, ObjectNameIsSplitAndHashedInOnePass) {
  std::vector<std::string> names = {"",
                                    "@",
                                    "A",
                                    "ABC",
                                    "ABC@",
                                    "ABC@Q",
                                    "@Q",
                                    "ABC@QX",
                                    "ABCDEFGHIJKLM@Q",
                                    "ABCDEFGHIJKLMN@Q",
                                    "ABCDEFGHIJKLMNOPQ",
                                    std::string(250, 'L') + "@Q",
                                    std::string(252, 'L')};
  // Symbols of every length up to past the strings' inline room, before an '@' and alone.
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string sym;
    for (std::size_t i = 0; i < n; ++i) sym += static_cast<char>('A' + i % 26);
    names.push_back(sym + "@Q");
    names.push_back(sym);
  }
  const Bytes bodies[] = {
      {0x80},                                         // no field
      {0x00, 0x02, 0x81, 'Z', 'S', 'Y', 'M' | 0x80},  // market letter and symbol
      {0x00, 0x00, 0x81, 'S', 'Y', 'M' | 0x80},       // symbol only
      {0x00, 0x82, 'Z'},                              // market letter only
  };
  auto hashOf = [](const CString& text) { return FlatHash<CString>()(text); };
  for (const auto& name : names) {
    for (const auto& body : bodies) {
      const std::string frame = Frame2(name, body);
      // The length byte could not hold the size, and the cast in Frame2 would have cut it down, so
      // such pairs are skipped.
      if (frame.size() - 3 > 255) continue;  // beyond the body's length byte
      for (std::size_t keep = 3; keep <= frame.size(); ++keep) {
        std::string cut = frame.substr(0, keep);
        cut[1] = static_cast<char>(keep - 3);
        const std::string what = "name of " + std::to_string(name.size()) + " cut to " +
                                 std::to_string(keep) + " body " + std::to_string(body.size());
        CBaseMsg generic;
        // Building a typed quote takes the frame out of its source, so the two decoders need a
        // generic message each, read from the same bytes.
        CBaseMsg same;
        const bool framed = generic.OrvReadFrame(cut.data(), static_cast<int>(cut.size()));
        ASSERT_EQ(same.OrvReadFrame(cut.data(), static_cast<int>(cut.size())), framed) << what;
        if (!framed) continue;
        CQuoteMsg plain(&generic);
        CQuoteMsg onePass(&same);
        const bool decoded = plain.OrvDecode();
        ASSERT_EQ(onePass.OrvDecodeTakingKeyHashes(), decoded) << what;
        EXPECT_EQ(onePass.Object, plain.Object) << what;
        EXPECT_EQ(onePass.Sym, plain.Sym) << what;
        EXPECT_EQ(onePass.MarketLetter, plain.MarketLetter) << what;
        EXPECT_EQ(onePass.QuoteKind, plain.QuoteKind) << what;
        EXPECT_EQ(onePass.Level, plain.Level) << what;
        // The hashes count as taken only when the whole decode succeeded; after a cut frame the
        // flag must stay false, and the hash values are not looked at.
        EXPECT_EQ(onePass.KeyHashes.taken, decoded) << what;
        if (decoded) {
          EXPECT_EQ(onePass.KeyHashes.sym, hashOf(onePass.Sym)) << what;
          EXPECT_EQ(onePass.KeyHashes.object, hashOf(onePass.Object)) << what;
        }
        if (keep == frame.size() && body.size() == 1) {
          // Nothing in the body: the symbol is the name before its '@', the letter the byte
          // after it.
          ASSERT_TRUE(decoded) << what;
          // Without an '@' this is npos, and substr then yields the whole name as the symbol.
          // "ABC@" gives ABC and no letter, "@Q" an empty symbol with 'Q', and "ABC@QX" just the
          // 'Q' behind the '@'.
          const std::size_t at = name.find('@');
          EXPECT_EQ(onePass.Object, name.c_str()) << what;
          EXPECT_EQ(onePass.Sym, name.substr(0, at).c_str()) << what;
          const char letter = at != std::string::npos && at + 1 < name.size() ? name[at + 1] : 0;
          EXPECT_EQ(onePass.MarketLetter, letter) << what;
        }
      }
    }
  }
}

TEST(Quote2, QuoteBeyondTheFrameLimitIsNotEncoded) {
  CQuoteMsg q;
  q.Sym = "ABC";
  q.TextS10 = CString(std::string(120, 'a'));
  q.TextS11 = CString(std::string(120, 'b'));
  BYTE buffer[kMaxFrame2Len];
  // Two texts of 120 characters with the symbol, the name and the other fields exceed the 255
  // bytes that the length byte can express, so 0 is returned and no frame is produced.
  EXPECT_EQ(q.OrvEncode2(buffer, sizeof buffer), 0);
  q.TextS11 = "b";
  EXPECT_GT(q.OrvEncode2(buffer, sizeof buffer), 0);
}

TEST(QuoteCopy, CopiesBaseAndEveryMember) {
  CQuoteMsg q;
  FillEverything(q);
  // Object is set by hand because no encode runs here to build it, and the check after Clear needs
  // a base value that could have been lost.
  q.Object = "ABC@Q";
  CQuoteMsg copy(q);
  ExpectTextFormFields(copy);
  EXPECT_EQ(copy.Object, "ABC@Q");
  EXPECT_TRUE(copy.Binary);
  copy.Clear();
  EXPECT_EQ(copy.BidPrice, -1.0);
  EXPECT_EQ(copy.Country, "US");
  EXPECT_EQ(copy.Object, "ABC@Q");  // the base part is untouched
}

}  // namespace
