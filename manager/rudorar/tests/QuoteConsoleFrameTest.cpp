// The headless station's window: its symbols' quotes arrive, and after the quote server comes
// back the window asks it again.

#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/rudorar/QuoteConsoleFrame.h"
#include "msglib/core/QuoteMsg.h"
#include "socketlib/SocketThread.h"

TEST(QuoteConsoleSymbols, AreSplitAtCommasAndBlanksUpperCasedAndKeptOnce) {
  struct Case {
    const char* text;
    std::vector<CString> symbols;
  };
  const Case cases[] = {
      {"IBM,msft, AAPL", {"IBM", "MSFT", "AAPL"}}, {" ibm  IBM,,", {"IBM"}}, {"", {}}};
  for (const Case& c : cases) {
    EXPECT_EQ(CQuoteConsoleFrame::ParseSymbols(c.text), c.symbols) << c.text;
  }
}

class QuoteConsole : public SessionTest {};

TEST_F(QuoteConsole, ShowsItsSymbolsQuotesAndAsksAgainWhenTheQuoteServerComesBack) {
  CQuoteServer& quotes = UseQuoteServer();
  UseOrderServer();
  GiveCredentials();
  CQuoteConsoleFrame console({"IBM", "MSFT"}, nullptr);
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  ASSERT_TRUE(WaitFor([&] { return console.GetQuoteCount() >= 2; }));
  for (const char* sym : {"IBM", "MSFT"}) {
    EXPECT_NEAR(console.GetLastPrice(sym), CQuoteServer::MakeQuote(sym, 0).LastPrice, 1e-9) << sym;
  }

  // The quote server's connection is lost; timer 2 connects it again and the window asks anew.
  ASSERT_EQ(m_global->GetQuoteConnections().size(), 1u);
  m_global->RemoveQuoteConnection(m_global->GetQuoteConnections().front().get());
  ASSERT_TRUE(WaitFor([&] { return quotes.GetClientCount() == 0; }));
  const std::uint64_t before = console.GetQuoteCount();
  Advance(10000);
  ASSERT_TRUE(WaitFor([&] { return console.GetQuoteCount() >= before + 2; }));
  EXPECT_TRUE(m_global->AreQuoteConnectionsUp());

  // The keep-alive ping at 20 s comes back inside the compressed stream, which stays readable:
  // a snapshot asked for after it still arrives.
  Advance(10000);
  const std::uint64_t afterPing = console.GetQuoteCount();
  ASSERT_TRUE(console.Subscribe());
  ASSERT_TRUE(WaitFor([&] { return console.GetQuoteCount() >= afterPing + 2; }));
  EXPECT_EQ(m_global->GetQuoteConnections().size(), 1u);
}

TEST(QuoteConsoleOutput, PrintsAServersEscapeSequencesAsText) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    CQuoteConsoleFrame console({}, out);
    CQuoteMsg quote;
    quote.Sym = "\x1B[2JIBM";
    quote.Presence[0] = CQuoteMsg::kHasLast;
    quote.LastPrice = 1;
    console.OnUpdateMsg(&quote, nullptr);
  }
  std::rewind(out);
  char line[200] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_STREQ(line, "Quote \\x1B[2JIBM: last 1.00 bid 0.00 ask 0.00\n");
  std::fclose(out);
}
