// The station and the feed bridge together: a station whose quotes come from the feed starts
// the bridge (the program built beside this test), which replays the sample recording. The
// station marks every quote request it sends as its own; the bridge still tells an option
// chain request and a level 2 request without depth by the bits they carry.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/market/news/NewsWindow.h"
#include "manager/market/tas/TasWindow.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/sys/ChildProcess.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// A window that keeps the quote replies addressed to it: the underlying of each, and the
// symbols of its items.
class CQuoteReplyWindow : public CBaseFrame {
 public:
  CQuoteReplyWindow() : CBaseFrame(139) { Create(nullptr, "Options chain"); }
  void OnReplyMsg(CBaseMsg* msg) override {
    if (msg->MsgType != MsgTypes::QuoteRplyMsg) return;
    const auto* reply = static_cast<const CQuoteRplyMsg*>(msg);
    underlyings.push_back(reply->Underlying);
    for (const auto& item : reply->GetQuoteItems()) symbols.push_back(item->Sym);
  }
  std::vector<CString> underlyings;
  std::vector<CString> symbols;
};

class FeedBridgeRequests : public SessionTest {
 protected:
  void TearDown() override {
    for (DWORD pid : m_global->GetStartedPrograms()) EndChildProcess(pid, 5000);
    SessionTest::TearDown();
  }
  // The station logged in, its quotes from the bridge, which has greeted it.
  void LogInThroughTheBridge() {
    std::filesystem::copy_file(DOVEFEED_SAMPLE_REPLAY, Folder() / "Dovefeed.replay");
    std::ofstream(Folder() / "Dovefeed.ini") << "[Feed]\nSource=replay\nPace=instant\n";
    m_global->Settings.General.ESignalUsername = "feeder";
    m_global->SetEsignalQuotes(true);
    UseOrderServer();
    GiveCredentials();
    StartSession();
    ASSERT_TRUE(WaitFor([&] {
      return LoggedIn() && !m_global->IsLoginInProgress() && m_global->GetEsignalConnection();
    }));
  }
  std::string BridgeLog() const {
    std::ifstream in(Folder() / "Dovefeed.log");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool BridgeLogHas(const std::string& part) const {
    return BridgeLog().find(part) != std::string::npos;
  }
};

TEST_F(FeedBridgeRequests, AChainRequestIsAnsweredWithTheChainAndANoDepthRequestSubscribesNone) {
  ASSERT_NO_FATAL_FAILURE(LogInThroughTheBridge());
  CQuoteReplyWindow window;

  // The option chain of IBM: the chain's rows come back under the underlying.
  CQuoteRqstMsg chain;
  chain.Instrument = 'O';
  chain.Level = 1;
  chain.SnapQuote = true;
  chain.SpecialInst = 2;
  chain.AddSym("IBM", "");
  m_global->FrameHub.SendQuoteRequest(chain, &window, false, false);
  ASSERT_TRUE(WaitFor([&] { return !window.underlyings.empty(); })) << BridgeLog();
  EXPECT_EQ(window.underlyings.front(), "IBM");
  ASSERT_FALSE(window.symbols.empty());
  EXPECT_NE(window.symbols.front().Find("IBM"), -1) << window.symbols.front().GetString();
  EXPECT_TRUE(BridgeLogHas("Chain Request: LIST_IBM")) << BridgeLog();

  // A level 2 request that asks for no depth subscribes none; one without that bit does.
  for (const auto& [sym, special] : {std::pair{"MSFT", 4}, std::pair{"IBM", 0}}) {
    CQuoteRqstMsg book;
    book.Level = 2;
    book.Registering = true;
    book.SnapQuote = true;
    book.SpecialInst = special;
    book.AddSym(sym, "2");
    m_global->FrameHub.SendQuoteRequest(book, &window, false, false);
  }
  ASSERT_TRUE(WaitFor([&] { return BridgeLogHas("SubscribeDepth-L2 (IBM"); })) << BridgeLog();
  EXPECT_FALSE(BridgeLogHas("SubscribeDepth-L2 (MSFT")) << BridgeLog();
}

TEST_F(FeedBridgeRequests, TheTapeAndTheNewsWindowFillFromTheReplay) {
  ASSERT_NO_FATAL_FAILURE(LogInThroughTheBridge());

  // The tape of IBM: the recording's prints.
  auto* tape = dynamic_cast<CTasFrame*>(m_global->OpenTasWindow("IBM"));
  ASSERT_NE(tape, nullptr);
  ASSERT_NE(tape->GetView(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return tape->GetView()->Rows().Size() > 0; })) << BridgeLog();
  EXPECT_EQ(tape->GetView()->Rows().At(0).sym, "IBM");

  // The news of IBM: the recording's headline, and its story when opened.
  auto* news = dynamic_cast<CNewsFrame*>(m_global->OpenNewsWindow("IBM"));
  ASSERT_NE(news, nullptr);
  CNewsHeadlineView& list = *news->GetHeadlineView();
  ASSERT_TRUE(WaitFor([&] { return list.GetItemCount() > 0; })) << BridgeLog();
  EXPECT_EQ(list.RowAt(0)->headline, "IBM rises at the open");
  list.GetListCtrl().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.OpenSelectedStory();
  CNewsArticleView& story = *news->GetArticleView();
  ASSERT_TRUE(WaitFor([&] { return story.GetText().Find("busy morning") >= 0; })) << BridgeLog();
  tape->SendMessage(WM_CLOSE);
  news->SendMessage(WM_CLOSE);
}

}  // namespace
