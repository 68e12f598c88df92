// The message factory and the two notations: received frames become typed messages with
// display symbols and local times; sent messages go out in server notation.

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>

#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/admin/RiskListMsgs.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/Mdx2Item.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/marketdata/TopTenMsgs.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "socketlib/FrameBuffer.h"

namespace {

// Checks the path of a message from raw frame to typed object and back to server notation, through
// the symbol conversions and the factory of m_global. A sent message becomes a generic CBaseMsg,
// and CreateMsgFromBase turns that into a typed object, or returns the same pointer when there is
// nothing to make. Quotes and order updates may be decoded earlier, by DecodeOnReader or through
// the sink at the cut; the factory then only converts that object in place. Several tests
// therefore run one frame down two paths and compare the results. The country code set in m_global
// decides which symbol suffixes change, so tests that depend on it set it first.
class MsgFactory : public SessionTest {
 protected:
  // The factory's message for `generic`, owned here when it is a new one.
  CBaseMsg* Make(std::unique_ptr<CBaseMsg>& generic) {
    // The factory may hand back its own argument. Storing that pointer in m_made too would give
    // the object two owners and delete it twice, so only a different pointer is taken over.
    CBaseMsg* made = m_global->CreateMsgFromBase(generic.get());
    if (made != generic.get()) m_made.emplace_back(made);
    return made;
  }
  // Keeps the made messages alive until the fixture is destroyed, so the raw pointers returned by
  // Make stay usable to the end of a test.
  std::vector<std::unique_ptr<CBaseMsg>> m_made;
};

}  // namespace

// Sends a message of the expected class under the case's number and checks that the factory picks
// the class from that number without replacing it. Numbers 19, 144 and 146, for example, all give
// a COrderUpdateMsg, so the class alone could not tell them apart afterwards.
TEST_F(MsgFactory, EachTypeBecomesItsClassAndKeepsTheNumberItCameWith) {
  struct Case {
    int type;
    const std::type_info& cls;
  };
  const Case cases[] = {{19, typeid(COrderUpdateMsg)},  {144, typeid(COrderUpdateMsg)},
                        {146, typeid(COrderUpdateMsg)}, {20, typeid(CTradeUpdateMsg)},
                        {147, typeid(CTradeUpdateMsg)}, {5, typeid(CIdentifyMsg)},
                        {175, typeid(CGeneralMsg)},     {13, typeid(CQuoteMsg)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<CBaseMsg> sent;
    if (c.cls == typeid(COrderUpdateMsg)) sent = std::make_unique<COrderUpdateMsg>();
    if (c.cls == typeid(CTradeUpdateMsg)) sent = std::make_unique<CTradeUpdateMsg>();
    if (c.cls == typeid(CIdentifyMsg)) sent = std::make_unique<CIdentifyMsg>();
    if (c.cls == typeid(CGeneralMsg)) sent = std::make_unique<CGeneralMsg>();
    if (c.cls == typeid(CQuoteMsg)) sent = std::make_unique<CQuoteMsg>();
    // Overwrites the number the constructor chose, because several cases share one class and
    // differ only here.
    sent->MsgType = static_cast<MsgTypes>(c.type);
    std::unique_ptr<CBaseMsg> generic = Received(*sent);
    CBaseMsg* made = Make(generic);
    ASSERT_NE(made, generic.get());
    // typeid needs a reference to the object to report its dynamic class; applied to the pointer
    // it would give the static pointer type.
    const CBaseMsg& typed = *made;
    EXPECT_EQ(typeid(typed), c.cls);
    EXPECT_EQ(made->MsgType, c.type);
  }
  // Types without a class here come back as they are, undecoded.
  for (int type : {7, 195, 0}) {
    // Built directly from a number, with no frame behind it. The factory must return the very same
    // pointer, which Make then leaves to its present owner.
    auto generic = std::make_unique<CBaseMsg>(static_cast<MsgTypes>(type));
    EXPECT_EQ(Make(generic), generic.get()) << type;
  }
}

// With home market XX, a received ABC.XX is shown as ABC, a bare IBM as IBM.US, and VOD.LN, which
// carries another suffix, stays as it is.
TEST_F(MsgFactory, HomeMarketSymbolsLoseTheirSuffixOnScreenAndOthersGainUs) {
  struct Case {
    const char* server;
    const char* display;
  };
  m_global->Settings.General.CountryCode = "XX";
  for (const Case& c : {Case{"ABC.XX", "ABC"}, Case{"IBM", "IBM.US"}, Case{"VOD.LN", "VOD.LN"}}) {
    EXPECT_EQ(m_global->ToDisplaySymbol(c.server), c.display);
  }
  // The way back is not a strict inverse: BRK.B.US goes out as plain BRK, losing its share class
  // along with the suffix. The request conversion in the next test keeps the class.
  for (const Case& c : {Case{"ABC.XX", "ABC"}, Case{"IBM", "IBM.US"}, Case{"BRK", "BRK.B.US"},
                        Case{"VOD.LN", "VOD.LN"}}) {
    EXPECT_EQ(m_global->ToServerSymbol(c.display), c.server);
  }
  // Under this country code both directions return their input, and even IBM.US keeps its suffix.
  m_global->Settings.General.CountryCode = "";
  for (const char* sym : {"ABC.XX", "IBM", "IBM.US"}) {
    EXPECT_EQ(m_global->ToDisplaySymbol(sym), sym);
    EXPECT_EQ(m_global->ToServerSymbol(sym), sym);
  }
}

// ConvertMsgSymbols rewrites the request's symbol list in place, and the result must keep the
// order in which the symbols were added.
TEST_F(MsgFactory, AQuoteRequestsSymbolsAreRebuiltWithTheirShareClass) {
  // The expected results for the pair are stated for a cache that knows both currencies, so the
  // test stops here if one is missing.
  ASSERT_TRUE(m_global->Cache.IsCurrency("EUR") && m_global->Cache.IsCurrency("USD"));
  struct Case {
    const char* home;
    std::vector<CString> in;
    std::vector<CString> out;
  };
  // The share class moves behind an @, and a home suffix goes in front of it: BRK.B becomes BRK@B
  // in the first case and BRK.XX@B in the second. Currency pairs pass unchanged, with or without
  // their @X.
  const Case cases[] = {
      {"", {"BRK.B", "IBM", "EUR/USD"}, {"BRK@B", "IBM", "EUR/USD"}},
      {"XX", {"BRK.B", "ABC", "EUR/USD@X"}, {"BRK.XX@B", "ABC.XX", "EUR/USD@X"}},
  };
  for (const Case& c : cases) {
    m_global->Settings.General.CountryCode = c.home;
    CQuoteRqstMsg request;
    for (const CString& sym : c.in) request.AddSym(sym, "");
    m_global->ConvertMsgSymbols(&request);
    EXPECT_EQ(request.GetSyms(), c.out) << c.home;
  }
}

// Covers three kinds of received record: a currency pair that must not gain a suffix, a home stock
// whose Sym and Object both change, and a trade whose maturity is padded with blanks.
TEST_F(MsgFactory, ReceivedSymbolsAndMaturitiesAreMadeReadyForTheScreen) {
  m_global->Settings.General.CountryCode = "XX";
  CQuoteMsg forex;
  forex.Instrument = 'X';
  forex.Sym = "EUR/USD";
  forex.Object = "EUR/USD@X";
  CQuoteMsg stock;
  stock.Sym = "ABC.XX";
  // Only the part before the @ is a symbol, so ABC.XX@* has to become ABC@* with its market letter
  // kept.
  stock.Object = "ABC.XX@*";
  CTradeUpdateMsg trade;
  trade.Sym = "IBM";
  // Blanks on both sides are to be trimmed, leaving the eight digits.
  trade.Maturity = "  20260320 ";
  std::unique_ptr<CBaseMsg> generics[] = {Received(forex), Received(stock), Received(trade)};
  auto* x = static_cast<CQuoteMsg*>(Make(generics[0]));
  EXPECT_EQ(x->Sym, "EUR/USD");
  EXPECT_EQ(x->Object, "EUR/USD@X");
  auto* s = static_cast<CQuoteMsg*>(Make(generics[1]));
  EXPECT_EQ(s->Sym, "ABC");
  EXPECT_EQ(s->Object, "ABC@*");
  auto* t = static_cast<CTradeUpdateMsg*>(Make(generics[2]));
  EXPECT_EQ(t->Sym, "IBM.US");
  EXPECT_EQ(t->Maturity, "20260320");
}

// Both records are sent with the letter *, and only the one with instrument O may come back with
// the letter O. The E record shows that the replacement depends on the instrument and is not
// applied to the whole reply.
TEST_F(MsgFactory, OptionRecordsOfAQuoteReplyTakeTheOptionMarketLetter) {
  CQuoteRplyMsg reply;
  // The option is added first, and the checks below rely on the reply giving its items back in
  // that order.
  for (char instrument : {'O', 'E'}) {
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = instrument == 'O' ? "IBM 261218C00150000" : "IBM";
    item->Instrument = instrument;
    item->MarketLetter = '*';
    reply.AddQuoteItem(std::move(item));
  }
  std::unique_ptr<CBaseMsg> generic = Received(reply);
  auto* made = static_cast<CQuoteRplyMsg*>(Make(generic));
  const CQuoteItem* option = made->GetFirstQuoteItem();
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->MarketLetter, 'O');
  const CQuoteItem* stock = made->GetNextQuoteItem();
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->MarketLetter, '*');
}

// Separates two duties: the factory only reports a failed decode through its flag, while the
// dispatcher acts on it by ending the session the frame came from.
TEST_F(MsgFactory, ABodyThatDoesNotDecodeIsReportedAndTheOrderServerPaysForItsOwn) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  // An order update whose quantity is no number.
  auto brokenUpdate = [] {
    auto msg = std::make_unique<CBaseMsg>(MsgTypes::OrderUpdateMsg);
    EXPECT_TRUE(msg->OrvReadFrame("1=000011~2=0019~38=x~12=1~", 27));
    return msg;
  };
  std::unique_ptr<CBaseMsg> broken = brokenUpdate();
  // Starts as true so that the false expected below can only have been written by the factory.
  bool decoded = true;
  CBaseMsg* made = m_global->CreateMsgFromBase(broken.get(), &decoded);
  // Takes ownership only if a new object came back, since broken still owns the generic one.
  std::unique_ptr<CBaseMsg> owned(made != broken.get() ? made : nullptr);
  EXPECT_NE(made, broken.get()) << "the object is still made";
  EXPECT_FALSE(decoded);
  EXPECT_NE(m_global->GetMainConnection(), nullptr) << "the factory itself closes nothing";
  // Dispatched from the order server, the frame ends the order server's session.
  MainFrame().GetMsgHandler().DispatchMain(brokenUpdate().get(), m_global->GetMainConnection());
  EXPECT_EQ(m_global->GetMainConnection(), nullptr);
  // The connection is gone as soon as the dispatch returns, but the server notices the logout in
  // its own time. The reason is read only after the count has risen.
  ASSERT_TRUE(WaitFor([&] { return server.GetLogoutCount() > 0; }));
  EXPECT_EQ(server.GetLastLogoutReason(), LogoutReason::DecodeFailure);
}

// Decodes a text frame and a binary frame of one quote on another thread, then lets the factory
// finish them. The conversion must happen exactly once: ABC.XX becomes ABC, and a second pass
// would see a bare symbol and make it ABC.US.
TEST_F(MsgFactory, AStreamMessageDecodedOnItsReaderIsHandedOnAsThatObjectConvertedOnce) {
  m_global->Settings.General.CountryCode = "XX";
  CQuoteMsg quote;
  quote.Sym = "ABC.XX";
  quote.Object = "ABC.XX@*";
  quote.BidPrice = 12.5;
  quote.BidSize = 300;
  quote.Presence[0] = CQuoteMsg::kHasBid;
  BYTE frame2[kMaxFrame2Len];
  const int length2 = quote.OrvEncode2(frame2, sizeof frame2);
  ASSERT_GT(length2, 0);
  // The text frame and the "2" frame of the same quote.
  auto binary = [&] {
    auto generic = std::make_unique<CBaseMsg>();
    EXPECT_TRUE(generic->OrvReadFrame(reinterpret_cast<const char*>(frame2), length2));
    return generic;
  };
  // Both arrays hold the text frame at index 0 and the binary one at index 1, so the loop below
  // can compare them pairwise. The first set goes through the reader, the second straight to the
  // factory.
  std::unique_ptr<CBaseMsg> early[] = {Received(quote), binary()};
  std::unique_ptr<CBaseMsg> onGuiThread[] = {Received(quote), binary()};
  std::thread reader([&] {
    // DecodeOnReader takes the owning pointer by reference and may put a typed object in place of
    // the generic one.
    for (auto& msg : early) CGlobal::DecodeOnReader(msg);
  });
  // Joining before the messages are touched again makes the reader's writes visible here and rules
  // out a data race.
  reader.join();
  // Made under the display symbol, so ApplyQuote returns this record only if the quote is looked
  // up by its converted text.
  CQuoteInfo& record = m_global->Cache.MakeQuoteInfo("ABC");
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CBaseMsg& decoded = *early[i];
    ASSERT_EQ(typeid(decoded), typeid(CQuoteMsg));
    EXPECT_TRUE(static_cast<const CQuoteMsg&>(decoded).KeyHashes.taken)
        << "the reader hashes the texts the quote is looked up by";
    // Getting the same pointer back shows that the early object is converted in place and not
    // decoded into a second one.
    EXPECT_EQ(m_global->CreateMsgFromBase(early[i].get()), early[i].get());
    auto& got = static_cast<CQuoteMsg&>(*early[i]);
    // The hashes follow the texts' conversion, and find the record of the converted symbol.
    EXPECT_EQ(got.KeyHashes.sym, FlatHash<CString>()(CString("ABC")));
    EXPECT_EQ(got.KeyHashes.object, FlatHash<CString>()(CString("ABC@*")));
    EXPECT_EQ(m_global->Cache.ApplyQuote(&got), &record);
    // The quote that skipped the reader serves as the reference, so both routes must agree on
    // symbols, bid and type.
    const auto& want = static_cast<const CQuoteMsg&>(*Make(onGuiThread[i]));
    EXPECT_EQ(got.Sym, "ABC");
    EXPECT_EQ(got.Object, "ABC@*");
    EXPECT_EQ(got.Sym, want.Sym);
    EXPECT_EQ(got.Object, want.Object);
    EXPECT_DOUBLE_EQ(got.BidPrice, want.BidPrice);
    EXPECT_EQ(got.BidSize, want.BidSize);
    EXPECT_EQ(got.MsgType, want.MsgType);
  }
  // Messages of other types wait for the GUI thread's factory as they came.
  CTradeUpdateMsg trade;
  trade.Sym = "IBM";
  std::unique_ptr<CBaseMsg> generic = Received(trade);
  CBaseMsg* const before = generic.get();
  CGlobal::DecodeOnReader(generic);
  // The pointer itself is compared, because even a generic copy would mean that the reader had
  // replaced the message.
  EXPECT_EQ(generic.get(), before);
  const CBaseMsg& waiting = *generic;
  EXPECT_EQ(typeid(waiting), typeid(CBaseMsg));
}

namespace {

// Cuts the one frame `bytes` as a worker does, into the object `sink` makes for it (a generic
// message without one), and decodes it on the reader.
// Every instrument class's order update, all read by the one class.
constexpr MsgTypes kEveryOrderUpdateType[] = {
    MsgTypes::OrderUpdateMsg, MsgTypes::BulletOrderUpdateMsg, MsgTypes::FuturesOrderUpdateMsg,
    MsgTypes::OptionsOrderUpdateMsg, MsgTypes::ForexOrderUpdateMsg};

// The message a connection cuts from `bytes`, not prepared yet.
std::unique_ptr<CBaseMsg> CutOnly(const std::string& bytes, CReceivedMsgSink* sink) {
  // Copies the bytes into a fresh frame buffer and commits them, which stands in for a socket
  // read. The bytes must hold one whole frame, or the cut does not report FrameCut::Frame.
  CFrameBuffer buffer;
  std::memcpy(buffer.WritePos(), bytes.data(), bytes.size());
  buffer.Commit(static_cast<int>(bytes.size()));
  std::unique_ptr<CBaseMsg> msg;
  FrameInfo info;
  // EXPECT and not ASSERT, because googletest's ASSERT macros can only return from functions
  // without a result.
  EXPECT_EQ(buffer.Cut(msg, info, sink), FrameCut::Frame);
  return msg;
}

// Runs the two routes that the tests compare. With a sink, the sink may choose the object at the
// cut and then prepares it; without one, a generic message is cut and DecodeOnReader converts it.
// Despite the name, it works on the calling thread.
std::unique_ptr<CBaseMsg> CutOnReader(const std::string& bytes, CReceivedMsgSink* sink) {
  std::unique_ptr<CBaseMsg> msg = CutOnly(bytes, sink);
  if (sink) {
    sink->PrepareReceivedMsg(msg);
  } else {
    CGlobal::DecodeOnReader(msg);
  }
  return msg;
}

// Every member, doubles to the bit.
void ExpectSameQuote(const CQuoteMsg& got, const CQuoteMsg& want) {
#define ORV_SAME(member) EXPECT_EQ(got.member, want.member) << #member
// Comparing bit patterns is stricter than ==: it tells 0.0 from -0.0 and lets identical NaNs
// match, so a different rounding in either route shows up.
#define ORV_SAME_BITS(member)                                                                    \
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got.member), std::bit_cast<std::uint64_t>(want.member)) \
      << #member
  ORV_SAME(MsgLen);
  ORV_SAME(MsgBodyLen);
  ORV_SAME(MsgType);
  ORV_SAME(Object);
  ORV_SAME(SourceHostName);
  ORV_SAME(SourceIp);
  ORV_SAME(SourcePort);
  ORV_SAME(SourceThreadId);
  ORV_SAME(DestHostName);
  ORV_SAME(DestIp);
  ORV_SAME(DestPort);
  ORV_SAME(DestThreadId);
  ORV_SAME(Reasons);
  ORV_SAME(RejectReasons);
  ORV_SAME(ParsePos);
  ORV_SAME(Compressed);
  ORV_SAME(OrigBodyLen);
  ORV_SAME(Binary);
  ORV_SAME(Instrument);
  ORV_SAME(MsgVersion);
  ORV_SAME(BaseFlags);
  ORV_SAME(VezNo);
  ORV_SAME(Encoding);
  ORV_SAME(ObjectPartLen);
  ORV_SAME(ObjectBitmap);
  // Both routes must also reach the same verdict on the decode, which matters for frames that
  // fail.
  ORV_SAME(Early);
  // Compares the raw bytes by content and explicit length, since binary frames may contain zero
  // bytes and the two messages hold separate buffers.
  EXPECT_EQ(std::string(got.GetRawMsg(), static_cast<std::size_t>(got.GetRawLen())),
            std::string(want.GetRawMsg(), static_cast<std::size_t>(want.GetRawLen())));
  ORV_SAME(MarketCode);
  ORV_SAME(QuoteKind);
  ORV_SAME(Sym);
  ORV_SAME(MarketLetter);
  ORV_SAME(LastMarket);
  ORV_SAME_BITS(LastPrice);
  ORV_SAME(LastSize);
  ORV_SAME(BidMarket);
  ORV_SAME_BITS(BidPrice);
  ORV_SAME(BidSize);
  ORV_SAME(AskMarket);
  ORV_SAME_BITS(AskPrice);
  ORV_SAME(AskSize);
  ORV_SAME(TextS1);
  ORV_SAME_BITS(HighPrice);
  ORV_SAME_BITS(LowPrice);
  ORV_SAME_BITS(OpenPrice);
  ORV_SAME(Volume);
  ORV_SAME(ConditionCode);
  ORV_SAME(UpdateTime);
  ORV_SAME(PriceDisplay);
  ORV_SAME(Country);
  ORV_SAME(Level);
  ORV_SAME(NumberI5);
  ORV_SAME_BITS(ValueD2);
  ORV_SAME_BITS(ValueD3);
  ORV_SAME_BITS(ValueD4);
  ORV_SAME(Presence[0]);
  ORV_SAME(Presence[1]);
  ORV_SAME(AltLastSize);
  ORV_SAME_BITS(TradedValue);
  ORV_SAME(NumberI7);
  ORV_SAME(TextS4);
  ORV_SAME(NumberM2);
  ORV_SAME(TextS5);
  ORV_SAME(TextS10);
  ORV_SAME(TextS11);
  ORV_SAME(TextS12);
  ORV_SAME(TextS13);
  ORV_SAME(NumberI11);
  ORV_SAME_BITS(PriceP6);
  ORV_SAME(FlagChar);
  ORV_SAME(TickWord);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got.Bitmap2[i], want.Bitmap2[i]) << "Bitmap2 " << i;
  ORV_SAME(LastTick);
  ORV_SAME(BidTick);
  ORV_SAME(AskTick);
  ORV_SAME(TradeIndicator);
  ORV_SAME(TradeVsQuote);
  ORV_SAME(KeyHashes.sym);
  ORV_SAME(KeyHashes.object);
  ORV_SAME(KeyHashes.taken);
#undef ORV_SAME
#undef ORV_SAME_BITS
}

}  // namespace

// Cuts each frame once directly into a quote and once by way of a generic message, and demands
// equal members. Damaged and bodiless frames are included, so the routes have to agree on failures
// as well.
TEST_F(MsgFactory, AQuoteFrameCutStraightIntoAQuoteIsTheQuoteMadeFromItsGenericMessage) {
  CQuoteMsg full;
  full.Object = "ABC@N";
  full.Sym = "ABC";
  full.MarketLetter = 'N';
  full.PriceDisplay = 14;
  full.BidPrice = 12.3456;
  full.BidSize = 300;
  full.AskPrice = 12.3457;
  full.AskSize = 0;
  full.LastPrice = 12.3401;
  full.LastSize = 7;
  full.HighPrice = 13.0;
  full.LowPrice = 0.0001;
  full.OpenPrice = 12.5;
  full.Volume = 123456789;
  // One third has no exact binary or short decimal form, so a difference in how the routes handle
  // doubles would show in its last bits.
  full.TradedValue = 1.0 / 3.0;
  full.ValueD2 = -2.5e-7;
  full.TextS1 = "t1";
  full.TextS4 = "a longer text";
  full.UpdateTime = "093015";
  full.Country = "CA";
  // Flags everything in the first presence byte but the alternative last size, which this quote
  // does not set.
  full.Presence[0] = 0xFF & ~CQuoteMsg::kHasAltLast;
  full.Presence[1] = CQuoteMsg::kHasD2;
  // The opposite extreme to the full quote: nothing but the object is set.
  CQuoteMsg bare;
  bare.Object = "XYZ@*";
  auto frame2 = [](CQuoteMsg& quote) {
    BYTE bytes[kMaxFrame2Len];
    const int length = quote.OrvEncode2(bytes, sizeof bytes);
    EXPECT_GT(length, 0);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  };
  auto text = [](CQuoteMsg& quote) {
    // Changes the caller's quote. The braced list below is evaluated left to right, so both binary
    // frames are encoded before host and port are filled in.
    quote.SourceHostName = "qs1";
    quote.SourcePort = 7001;
    CString frame;
    EXPECT_TRUE(quote.OrvEncode(frame));
    return frame.Str();
  };
  // A "2" frame three bytes short of what its bitmap says, its length byte told so.
  std::string shortened = frame2(full);
  shortened.resize(shortened.size() - 3);
  // The length byte drops by the same 3 as the string, so the cut still finds a complete frame and
  // the shortfall is left for the decoder to meet. The cast to BYTE keeps values above 127 from
  // being read as negative.
  shortened[1] = static_cast<char>(static_cast<BYTE>(shortened[1]) - 3);
  const std::string frames[] = {frame2(full), frame2(bare), text(full),
                                text(bare),   shortened,    "1=000005~2=0013~12=1~"};
  for (const std::string& frame : frames) {
    SCOPED_TRACE(frame);
    std::unique_ptr<CBaseMsg> direct = CutOnReader(frame, m_global.get());
    std::unique_ptr<CBaseMsg> converted = CutOnReader(frame, nullptr);
    const CBaseMsg& made = *direct;
    const CBaseMsg& want = *converted;
    ASSERT_EQ(typeid(made), typeid(CQuoteMsg));
    ASSERT_EQ(typeid(want), typeid(CQuoteMsg));
    // Only None is ruled out here, because the shortened and the bodiless frame need not decode;
    // the comparison that follows covers the exact verdict.
    EXPECT_NE(made.Early, CBaseMsg::EarlyDecode::None);
    ExpectSameQuote(static_cast<const CQuoteMsg&>(made), static_cast<const CQuoteMsg&>(want));
  }
  // Frames of other types are cut into generic messages as before.
  CTradeUpdateMsg trade;
  trade.Sym = "IBM";
  CString tradeFrame;
  ASSERT_TRUE(trade.OrvEncode(tradeFrame));
  // Even with the sink present, a trade update must stay a plain CBaseMsg.
  const std::unique_ptr<CBaseMsg> other = CutOnReader(tradeFrame.Str(), m_global.get());
  const CBaseMsg& waiting = *other;
  EXPECT_EQ(typeid(waiting), typeid(CBaseMsg));
}

// Does the same comparison for order updates, once for each of the five type numbers that share
// the class.
TEST_F(MsgFactory, AnOrderUpdateFrameCutStraightIntoItsClassIsTheUpdateMadeFromItsGenericMessage) {
  for (MsgTypes type : kEveryOrderUpdateType) {
    SCOPED_TRACE(static_cast<int>(type));
    COrderUpdateMsg update;
    update.MsgType = type;
    update.SourceHostName = "os1";
    update.Station = "TRD01";
    update.Acct = "A1";
    update.ClOrdId = "TRD01-7";
    update.Sym = "ABC";
    update.Qty = 1000;
    update.LvsQty = 600;
    update.LmtPrice = 12.37;
    update.AvgExecPrice = 12.3625;
    update.UpdateTime = "20240611 093000";
    update.RecordId = 42;
    CString frame;
    ASSERT_TRUE(update.OrvEncode(frame));
    // Looks at the message before any preparation, to show that the class is already settled at
    // the cut.
    const std::unique_ptr<CBaseMsg> cut = CutOnly(frame.Str(), m_global.get());
    const CBaseMsg& made = *cut;
    EXPECT_EQ(typeid(made), typeid(COrderUpdateMsg)) << "made its class by the connection";
    std::unique_ptr<CBaseMsg> direct = CutOnReader(frame.Str(), m_global.get());
    std::unique_ptr<CBaseMsg> converted = CutOnReader(frame.Str(), nullptr);
    // Both decodes must have succeeded before the casts below, which are not checked at run time.
    ASSERT_EQ(direct->Early, CBaseMsg::EarlyDecode::Decoded);
    ASSERT_EQ(converted->Early, CBaseMsg::EarlyDecode::Decoded);
    auto& got = static_cast<COrderUpdateMsg&>(*direct);
    auto& want = static_cast<COrderUpdateMsg&>(*converted);
    EXPECT_EQ(got.MsgType, type);
    EXPECT_EQ(got.MsgLen, want.MsgLen);
    EXPECT_EQ(got.ParsePos, want.ParsePos);
    CString gotFrame;
    CString wantFrame;
    // Encoding both objects again compares all the fields the notation carries in one step. MsgLen
    // and ParsePos are checked separately above, since they describe the received frame.
    ASSERT_TRUE(got.OrvEncode(gotFrame));
    ASSERT_TRUE(want.OrvEncode(wantFrame));
    EXPECT_EQ(gotFrame, wantFrame);
    // Matching the original frame as well shows that the round trip loses nothing; two routes with
    // the same mistake would still agree with each other.
    EXPECT_EQ(gotFrame, frame);
  }
}

// Splits the work in two: the reader decodes the update, and the factory later converts its symbol
// and times in that same object.
TEST_F(MsgFactory, AnOrderUpdateOfEachClassIsDecodedOnItsReaderAndConvertedOnTheGuiThread) {
  m_global->Settings.General.CountryCode = "XX";
  for (MsgTypes type : kEveryOrderUpdateType) {
    SCOPED_TRACE(static_cast<int>(type));
    COrderUpdateMsg update;
    update.MsgType = type;
    update.RecordId = 42;
    update.Acct = "A1";
    update.Sym = "ABC.XX";
    update.LvsQty = 300;
    update.OrderTime = "20240611 093000";
    std::unique_ptr<CBaseMsg> early = Received(update);
    std::unique_ptr<CBaseMsg> onGuiThread = Received(update);
    std::thread reader([&] { CGlobal::DecodeOnReader(early); });
    reader.join();
    const CBaseMsg& decoded = *early;
    ASSERT_EQ(typeid(decoded), typeid(COrderUpdateMsg));
    // Read before CreateMsgFromBase is called, so the value can only come from the reader's
    // decode.
    EXPECT_EQ(static_cast<const COrderUpdateMsg&>(decoded).RecordId, 42)
        << "the record id is known before the GUI thread's turn";
    EXPECT_EQ(m_global->CreateMsgFromBase(early.get()), early.get());
    const auto& got = static_cast<const COrderUpdateMsg&>(*early);
    const auto& want = static_cast<const COrderUpdateMsg&>(*Make(onGuiThread));
    EXPECT_EQ(got.Sym, "ABC");
    EXPECT_EQ(got.Sym, want.Sym);
    // The time is checked against the other route and not against a fixed text.
    EXPECT_EQ(got.OrderTime, want.OrderTime);
    EXPECT_EQ(got.LvsQty, want.LvsQty);
    EXPECT_EQ(got.MsgType, type);
  }
}

// A decode failure on the reader is only recorded in the message and takes effect at dispatch. It
// then costs the quote connection alone, whereas a bad frame from the order server ends the main
// session.
TEST_F(MsgFactory, AStreamMessageThatFailsOnItsReaderDropsItsQuoteConnectionWhenDispatched) {
  UseQuoteServer();
  UseOrderServer();
  GiveCredentials();
  StartSession();
  // Login and the quote connection are separate events, so both are awaited before front() is used
  // on the list.
  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && !m_global->GetQuoteConnections().empty(); }));
  // Borrowed from the list's owning pointer, and so not used again once the dispatch has removed
  // the connection.
  CSocketThread* quotes = m_global->GetQuoteConnections().front().get();
  // A quote frame without a body.
  auto broken = std::make_unique<CBaseMsg>();
  // The 5 in the length field matches the closing 12=1~, and the 21 passed here is the whole
  // frame: 9 + 7 + 5 characters.
  ASSERT_TRUE(broken->OrvReadFrame("1=000005~2=0013~12=1~", 21));
  std::thread reader([&] { CGlobal::DecodeOnReader(broken); });
  reader.join();
  const CBaseMsg& decoded = *broken;
  ASSERT_EQ(typeid(decoded), typeid(CQuoteMsg));
  EXPECT_EQ(m_global->GetQuoteConnections().size(), 1u) << "the reader reports nothing itself";
  MainFrame().GetMsgHandler().DispatchQueued(broken.get(), quotes);
  EXPECT_TRUE(m_global->GetQuoteConnections().empty()) << "the quote server that sent it goes";
  EXPECT_TRUE(LoggedIn()) << "the order server's session stays";
}

// Each row builds a message that holds ABC.XX in its own field or list and names the place to read
// it back from. One loop can then check that it arrives as ABC, whichever class carries it.
TEST_F(MsgFactory, SymbolsOfListsAlertsAndRecordsReachTheScreenInDisplayNotation) {
  m_global->Settings.General.CountryCode = "XX";
  struct Row {
    const char* name;
    std::function<std::unique_ptr<CBaseMsg>()> make;
    std::function<CString(CBaseMsg&)> read;
  };
  const Row rows[] = {
      {"alert (Nasdaq)",
       [] {
         auto m = std::make_unique<CAlert2Msg>();
         m->MsgType = static_cast<MsgTypes>(167);
         m->Symbol = "ABC.XX";
         return m;
       },
       [](CBaseMsg& m) { return static_cast<CAlert2Msg&>(m).Symbol; }},
      {"market status list (Bovespa)",
       [] {
         auto m = std::make_unique<CMdxListRply2Msg>();
         m->MsgType = static_cast<MsgTypes>(180);
         auto item = std::make_unique<CMdx2Item>();
         item->Symbol = "ABC.XX";
         m->Items.push_back(std::move(item));
         return m;
       },
       [](CBaseMsg& m) { return static_cast<CMdxListRply2Msg&>(m).Items.at(0)->Symbol; }},
      {"risk list",
       [] {
         auto m = std::make_unique<CRiskListRplyMsg>();
         auto item = std::make_unique<CRiskItem>();
         item->Product = "ABC.XX";
         m->RiskItems.push_back(std::move(item));
         return m;
       },
       [](CBaseMsg& m) { return static_cast<CRiskListRplyMsg&>(m).RiskItems.at(0)->Product; }},
      {"top ten",
       [] {
         auto m = std::make_unique<CTopTenMsg>();
         m->SymList = {"ABC.XX"};
         return m;
       },
       [](CBaseMsg& m) { return static_cast<CTopTenMsg&>(m).SymList.at(0); }},
      {"news headline",
       [] {
         auto m = std::make_unique<CNewsHeadlineMsg>();
         m->Key = {"ABC.XX"};
         return m;
       },
       [](CBaseMsg& m) { return static_cast<CNewsHeadlineMsg&>(m).Key.at(0); }},
      {"symbol information",
       [] {
         auto m = std::make_unique<CSymInfoRplyMsg>();
         m->MsgType = static_cast<MsgTypes>(174);
         auto item = std::make_unique<CSymItem>();
         item->Sym = "ABC.XX";
         m->SymItems.push_back(std::move(item));
         return m;
       },
       [](CBaseMsg& m) { return static_cast<CSymInfoRplyMsg&>(m).SymItems.at(0)->Sym; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<CBaseMsg> sent = row.make();
    std::unique_ptr<CBaseMsg> generic = Received(*sent);
    CBaseMsg* made = Make(generic);
    ASSERT_NE(made, generic.get());
    // The reader function casts without a check, so it relies on the factory having made the row's
    // own class.
    EXPECT_EQ(row.read(*made), "ABC");
  }
}

// Converts three requests in place, each keeping its symbol in a different field. ABC gains the
// home suffix, IBM.US loses its own, and VOD.LN already is in server notation.
TEST_F(MsgFactory, RequestsGoToTheServersInServerNotation) {
  m_global->Settings.General.CountryCode = "XX";
  CTradeListRqstMsg trades;
  trades.Sym = "ABC";
  CSymLookupRqstMsg lookup;
  lookup.Text = "IBM.US";
  CNewsHeadlineRqstMsg news;
  news.Key = "VOD.LN";
  // The element type is spelled out because the three addresses have different pointer types, from
  // which no common one could be deduced.
  for (CBaseMsg* msg : std::initializer_list<CBaseMsg*>{&trades, &lookup, &news}) {
    m_global->ConvertMsgSymbols(msg);
  }
  EXPECT_EQ(trades.Sym, "ABC.XX");
  EXPECT_EQ(lookup.Text, "IBM");
  EXPECT_EQ(news.Key, "VOD.LN");
}
