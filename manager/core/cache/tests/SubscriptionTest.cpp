/*
 * Checks the two tables that decide who gets a message and when the server must be asked: one for
 * windows, one for local programs. Registering and unregistering report whether the first holder
 * came or the last one went, and closing a window or program sends cancels only for what nobody
 * else holds in either table. Many tests have windows change the table from inside the push they
 * are receiving. The last ones compare dispatching through a kept link with looking the pair up,
 * and follow such a link through changes of windows and quote records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "manager/core/frame/BaseFrame.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"

namespace {

// A window that counts what it is pushed, and can act from inside a push.
class TestFrame : public CBaseFrame {
 public:
  explicit TestFrame(int kind = 101) : CBaseFrame(kind) {}
  void OnUpdateMsg(CBaseMsg* msg, void* context) override {
    ++updates;
    lastContext = context;
    if (onUpdate) onUpdate(msg);
  }
  int updates = 0;
  void* lastContext = nullptr;
  std::function<void(CBaseMsg*)> onUpdate;
};

class Subscriptions : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
  }

  ScopedWorkDir dir;
  TestCacheHost host;
  std::unique_ptr<CBaseCache> cache;
  CRegTable& windows() { return cache->RegTable; }
  COldRegistration& programs() { return cache->OldRegistration; }
};

TEST_F(Subscriptions, FirstWindowOnAKeySubscribesAndTheLastOneCancels) {
  TestFrame a;
  TestFrame b;
  // True means that the pair now has to be subscribed upstream: its first window gives true, the
  // second false.
  EXPECT_TRUE(windows().Register("IBM@*", 13, &a));
  EXPECT_FALSE(windows().Register("IBM@*", 13, &b));
  EXPECT_FALSE(windows().Register("IBM@*", 13, &b)) << "a window is recorded once";
  // Taking a off returns false as b still holds the pair; true comes only with the last window.
  EXPECT_FALSE(windows().Unregister("IBM@*", 13, &a));
  EXPECT_TRUE(windows().Unregister("IBM@*", 13, &b));
  EXPECT_FALSE(windows().IsKeyRegistered("IBM@*"));
  EXPECT_TRUE(windows().Unregister("NEVER@*", 13, &a)) << "an unknown key has nothing left";
}

TEST_F(Subscriptions, OrderTypesAreRecordedButNeverSubscribedUpstream) {
  TestFrame a;
  for (int type : {6, 152}) {
    // False even for the first window, unlike type 13, though the window is recorded. Leaving
    // still returns true, as nothing is left of the pair.
    EXPECT_FALSE(windows().Register("ACCT1", type, &a));
    EXPECT_TRUE(windows().IsRegistered("ACCT1", type, &a));
    EXPECT_TRUE(windows().Unregister("ACCT1", type, &a));
    EXPECT_FALSE(programs().AddRegistration("ACCT1", type, nullptr));
  }
}

TEST_F(Subscriptions, UnregisterOfAMissingTypeOrWindowLeavesOthersInPlace) {
  TestFrame a;
  TestFrame b;
  windows().Register("IBM@*", 13, &a);
  // No window has type 45 here, yet the answer is false, because the key still has its window of
  // type 13.
  EXPECT_FALSE(windows().Unregister("IBM@*", 45, &a));
  EXPECT_FALSE(windows().Unregister("IBM@*", 13, &b));
  EXPECT_TRUE(windows().IsRegistered("IBM@*", 13, &a));
}

TEST_F(Subscriptions, DispatchReachesTheWindowsOfTheKeyAndTypeInOrder) {
  TestFrame a;
  TestFrame b;
  TestFrame other;
  windows().Register("IBM@*", 13, &a);
  windows().Register("IBM@*", 13, &b);
  windows().Register("IBM@*", 45, &other);
  CQuoteMsg quote;
  int context = 0;
  // The result is the number of windows reached: a and b, but not the one with type 45.
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", &context), 2);
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(b.lastContext, &context);
  EXPECT_EQ(other.updates, 0);
  EXPECT_EQ(windows().Dispatch(&quote, "MSFT@*", nullptr), 0);
  windows().Unregister("IBM@*", 13, &a);
  windows().Unregister("IBM@*", 13, &b);
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", nullptr), 0) << "only other types are left";
}

TEST_F(Subscriptions, WindowMayUnregisterItselfAndOthersFromInsideADispatch) {
  TestFrame a;
  TestFrame b;
  TestFrame c;
  windows().Register("IBM@*", 13, &a);
  windows().Register("IBM@*", 13, &b);
  windows().Register("IBM@*", 13, &c);
  // The first window removes itself and the one after it, so the walk has to go on past both
  // places to c: a and c make 2.
  a.onUpdate = [&](CBaseMsg*) {
    windows().Unregister("IBM@*", 13, &a);
    windows().Unregister("IBM@*", 13, &b);
  };
  CQuoteMsg quote;
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", nullptr), 2);
  EXPECT_EQ(b.updates, 0);
  EXPECT_EQ(c.updates, 1);
  c.onUpdate = [&](CBaseMsg*) { windows().Unregister("IBM@*", 13, &c); };
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", nullptr), 1);
  EXPECT_FALSE(windows().IsKeyRegistered("IBM@*"));
}

// A dispatch of the same key from inside a dispatch, after a window left: the inner one walks
// the list with the leaver's place empty, the outer one goes on past it.
TEST_F(Subscriptions, NestedDispatchAfterAWindowLeftSkipsItsPlace) {
  TestFrame a;
  TestFrame b;
  TestFrame c;
  for (TestFrame* frame : {&a, &b, &c}) windows().Register("IBM@*", 13, frame);
  CQuoteMsg quote;
  int inner = -1;
  bool nested = false;
  a.onUpdate = [&](CBaseMsg*) {
    // The inner dispatch calls this hook again; the flag makes that second call return, or the
    // dispatches would nest without end.
    if (std::exchange(nested, true)) return;
    windows().Unregister("IBM@*", 13, &b);
    inner = windows().Dispatch(&quote, "IBM@*", nullptr);
  };
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", nullptr), 2);
  // Both dispatches reach a and c: the inner one runs to its end within a's turn, and the outer
  // one then goes on to c. Hence 2 pushes each and none for b.
  EXPECT_EQ(inner, 2);
  EXPECT_EQ(a.updates, 2);
  EXPECT_EQ(b.updates, 0);
  EXPECT_EQ(c.updates, 2);
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", nullptr), 2);
}

// Wherever a window stands in the list when it takes the next one off from inside the dispatch,
// the others hear the message once and the one taken off does not.
TEST_F(Subscriptions, WindowTakingItsNeighbourOffAnywhereInTheListLeavesOthersTheirMessage) {
  CQuoteMsg quote;
  for (int count = 2; count <= 5; ++count) {
    // The taker needs a neighbour behind it, so it stops one short of the end: 1, 2, 3 and 4
    // takers for lists of 2 to 5 windows, 10 cases in all.
    for (int taker = 0; taker + 1 < count; ++taker) {
      CString key;
      // Each case has its own key, so no list meets the windows of another: the second of three
      // windows taking off the third gives K31@*.
      key.Format("K%d%d@*", count, taker);
      std::vector<std::unique_ptr<TestFrame>> frames;
      for (int i = 0; i < count; ++i) {
        frames.push_back(std::make_unique<TestFrame>());
        windows().Register(key, 13, frames.back().get());
      }
      TestFrame* taken = frames[static_cast<std::size_t>(taker) + 1].get();
      frames[static_cast<std::size_t>(taker)]->onUpdate = [&](CBaseMsg*) {
        windows().Unregister(key, 13, taken);
      };
      SCOPED_TRACE(key.GetString());
      // The one taken off stands after the taker and is not reached, so 3 windows give 2.
      EXPECT_EQ(windows().Dispatch(&quote, key, nullptr), count - 1);
      for (const auto& frame : frames) EXPECT_EQ(frame->updates, frame.get() == taken ? 0 : 1);
    }
  }
}

// A window that a dispatch's window registers on the same key hears the message under way too,
// after those before it; one that registers on another key does not.
TEST_F(Subscriptions, WindowRegisteredFromInsideADispatchHearsItsMessage) {
  TestFrame a;
  TestFrame b;
  TestFrame c;
  windows().Register("IBM@*", 13, &a);
  // b is not there when the dispatch begins, and the walk still has to reach it: a and b make 2.
  a.onUpdate = [&](CBaseMsg*) {
    windows().Register("IBM@*", 13, &b);
    windows().Register("MSFT@*", 13, &c);
  };
  CQuoteMsg quote;
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", nullptr), 2);
  EXPECT_EQ(b.updates, 1);
  EXPECT_EQ(c.updates, 0);
  a.onUpdate = nullptr;
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", nullptr), 2);
  EXPECT_EQ(a.updates, 2);
  EXPECT_EQ(b.updates, 2);
}

// Keys the same windows registered for, in the same order, and one of them changed: by a window
// leaving it, by another joining it from inside a dispatch of a neighbour, and by a window leaving
// from inside its own dispatch. Every other key keeps its windows and their order.
TEST_F(Subscriptions, KeysWithTheSameWindowsChangeOneAtATime) {
  TestFrame a;
  TestFrame b;
  TestFrame c;
  // Three keys with equal lists, so that a table holding such a list once for all of them would be
  // caught changing more than one key.
  const CString keys[] = {"IBM@*", "MSFT@*", "AAPL@*"};
  for (const CString& key : keys) {
    for (TestFrame* frame : {&a, &b}) windows().Register(key, 13, frame);
  }
  std::vector<const TestFrame*> heard;
  for (TestFrame* frame : {&a, &b, &c}) {
    frame->onUpdate = [&heard, frame](CBaseMsg*) { heard.push_back(frame); };
  }
  const auto dispatched = [&](const CString& key) {
    heard.clear();
    CQuoteMsg quote;
    windows().Dispatch(&quote, key, nullptr);
    return heard;
  };
  using Heard = std::vector<const TestFrame*>;

  windows().Unregister("MSFT@*", 13, &a);
  EXPECT_EQ(dispatched("IBM@*"), (Heard{&a, &b}));
  EXPECT_EQ(dispatched("MSFT@*"), (Heard{&b}));

  a.onUpdate = [&](CBaseMsg*) {
    heard.push_back(&a);
    // A change of two lists at once, one being walked and one not: AAPL gains c, IBM loses b
    // before its turn.
    windows().Register("AAPL@*", 13, &c);
    windows().Unregister("IBM@*", 13, &b);
  };
  EXPECT_EQ(dispatched("IBM@*"), (Heard{&a})) << "b left before its turn";
  a.onUpdate = [&](CBaseMsg*) { heard.push_back(&a); };
  EXPECT_EQ(dispatched("IBM@*"), (Heard{&a}));
  EXPECT_EQ(dispatched("AAPL@*"), (Heard{&a, &b, &c}));
  EXPECT_EQ(dispatched("MSFT@*"), (Heard{&b}));

  c.onUpdate = [&](CBaseMsg*) {
    heard.push_back(&c);
    // c has had its message when it leaves, so it is heard in this dispatch and missing from the
    // next one.
    windows().Unregister("AAPL@*", 13, &c);
  };
  EXPECT_EQ(dispatched("AAPL@*"), (Heard{&a, &b, &c}));
  EXPECT_EQ(dispatched("AAPL@*"), (Heard{&a, &b}));
  EXPECT_EQ(dispatched("IBM@*"), (Heard{&a}));
}

// The last window leaves during a dispatch and windows register afresh: the registration is
// new (it subscribes again) and hears only the messages that come after.
TEST_F(Subscriptions, PairEmptiedInsideADispatchStartsAfreshForWhoRegistersThen) {
  TestFrame a;
  TestFrame b;
  TestFrame c;
  windows().Register("IBM@*", 13, &a);
  bool subscribedAgain = false;
  a.onUpdate = [&](CBaseMsg*) {
    // a is the only window, so the key is gone at this point, with the dispatch that called the
    // hook still under way.
    windows().Unregister("IBM@*", 13, &a);
    EXPECT_FALSE(windows().IsKeyRegistered("IBM@*"));
    // Registering again makes a new pair: it returns true, and neither b nor c is reached by the
    // old dispatch, whose count stays 1.
    subscribedAgain = windows().Register("IBM@*", 13, &b);
    windows().Register("IBM@*", 13, &c);
  };
  CQuoteMsg quote;
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", nullptr), 1);
  EXPECT_TRUE(subscribedAgain);
  EXPECT_EQ(b.updates + c.updates, 0);
  EXPECT_EQ(windows().Dispatch(&quote, "IBM@*", nullptr), 2);
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(b.updates, 1);
  EXPECT_EQ(c.updates, 1);
  ASSERT_NE(windows().FindEntries("IBM@*"), nullptr);
  // One entry, for type 13: the emptied pair has not stayed beside the new one.
  EXPECT_EQ(windows().FindEntries("IBM@*")->size(), 1u);
}

TEST_F(Subscriptions, ClosingWindowCancelsOnlyWhatNobodyElseHolds) {
  TestSubscriber dde;
  auto frame = std::make_unique<TestFrame>();
  TestFrame stays;
  windows().Register("IBM@*", 13, frame.get());
  windows().Register("MSFT@*", 13, frame.get());
  windows().Register("AAPL@*", 13, frame.get());
  windows().Register("AAPL@*", 13, &stays);
  // A program holds MSFT and another window holds AAPL, so of the three quote keys only IBM may be
  // cancelled.
  programs().AddRegistration("MSFT@*", 13, &dde);
  windows().Register("IBM@ISB-1", 45, frame.get());
  // One key has no symbol before the @ and the next has no @ at all, so neither gives a book
  // request.
  windows().Register("@ISB-1", 45, frame.get());
  windows().Register("NOBOOK", 45, frame.get());
  windows().Register("-NEWS-", 76, frame.get());
  windows().Register("-ALERT-", 90, frame.get());
  windows().Register("-ALERT-", 167, frame.get());
  windows().Register("ACCT1", 35, frame.get());
  // Sends the cancels for the window, sorted by channel: quotes, books, news, alerts and the rest
  // each go out in a message of their own.
  windows().ReleaseFrame(frame.get());

  auto quotes = host.SentOn("quoterqst");
  ASSERT_EQ(quotes.size(), 1u);
  EXPECT_EQ(quotes[0]->syms, std::vector<CString>{"IBM@*"});
  EXPECT_FALSE(quotes[0]->registering);
  auto books = host.SentOn("bookrqst");
  ASSERT_EQ(books.size(), 1u);
  // The key IBM@ISB-1 is taken apart: IBM is the symbol and ISB the origin, without the -1.
  EXPECT_EQ(books[0]->bookSym, "IBM");
  EXPECT_EQ(books[0]->bookOrigin, "ISB");
  EXPECT_EQ(books[0]->object, "-BOOKISLD-");
  auto news = host.SentOn("quote:-NEWS-");
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0]->types, std::vector<int>{76});
  auto alerts = host.SentOn("allquotes");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->types, (std::vector<int>{90, 167}));
  // Objects and types run in step, so the key is named twice, once for each of its two types.
  EXPECT_EQ(alerts[0]->objects, (std::vector<CString>{"-ALERT-", "-ALERT-"}));
  auto others = host.SentOn("server");
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0]->objects, std::vector<CString>{"ACCT1"});
  EXPECT_EQ(windows().GetFrameDests(frame.get()), nullptr);
  EXPECT_TRUE(windows().IsRegistered("AAPL@*", 13, &stays));
}

TEST_F(Subscriptions, LocalProgramsCountLikeWindows) {
  TestSubscriber dde;
  TestSubscriber chart;
  EXPECT_TRUE(programs().AddRegistration("IBM@*", 13, &dde));
  EXPECT_FALSE(programs().AddRegistration("IBM@*", 13, &chart));
  EXPECT_FALSE(programs().RemoveRegistration("IBM@*", 13, &dde));
  EXPECT_TRUE(programs().RemoveRegistration("IBM@*", 13, &chart));
  EXPECT_TRUE(programs().RemoveRegistration("NEVER@*", 13, &chart));
}

TEST_F(Subscriptions, ClosingProgramCancelsItsQuoteKeysThatNoWindowHolds) {
  TestSubscriber dde;
  TestFrame window;
  // -NEWS- gets the quote type as well, so that only its key can keep it out of the cancel.
  for (const char* key : {"IBM@*", "MSFT@*", "AAPL@*", "-NEWS-"}) {
    programs().AddRegistration(key, 13, &dde);
  }
  windows().Register("MSFT@*", 13, &window);
  programs().RemoveClient(&dde);
  auto forwarded = host.SentOn("forward");
  ASSERT_EQ(forwarded.size(), 1u);
  // Sorted because the order in which the table gives up its keys is not part of what is checked.
  std::vector<CString> syms = forwarded[0]->syms;
  std::sort(syms.begin(), syms.end());
  EXPECT_EQ(syms, (std::vector<CString>{"AAPL@*", "IBM@*"}));
  EXPECT_FALSE(forwarded[0]->registering);
  EXPECT_TRUE(programs().GetEntries().empty());
  EXPECT_TRUE(dde.GetMsgTypes().empty());

  TestSubscriber news;
  programs().AddRegistration("-NEWS-", 76, &news);
  // The forward of the first program is dropped, so an empty list means that this one sent
  // nothing.
  host.sent.clear();
  programs().RemoveClient(&news);
  EXPECT_TRUE(host.SentOn("forward").empty());
}

TEST_F(Subscriptions, ProgramsGetBinaryFramesOnlyOfTheThreeQuoteAndBookTypes) {
  TestSubscriber a;
  TestSubscriber b;
  programs().AddRegistration("IBM@*", 13, &a);
  programs().AddRegistration("IBM@*", 13, &b);
  programs().AddRegistration("-ALERT-", 90, &a);

  CQuoteMsg text;
  text.Object = "IBM@*";
  text.Sym = "IBM";
  text.LastPrice = 10;
  text.Presence[0] = CQuoteMsg::kHasLast;
  EXPECT_EQ(programs().ForwardToRegistrants(&text, "IBM@*"), 2);
  ASSERT_EQ(a.frames.size(), 1u);
  EXPECT_EQ(a.frames[0], b.frames[0]) << "encoded once, the same bytes to each";
  EXPECT_NE(a.frames[0].find('~'), std::string::npos) << "a text frame";

  CQuoteMsg binary = text;
  binary.Encoding = '2';
  EXPECT_EQ(programs().ForwardToRegistrants(&binary, "IBM@*"), 2);
  ASSERT_EQ(a.frames.size(), 2u);
  EXPECT_NE(a.frames[1], a.frames[0]);
  EXPECT_LT(a.frames[1].size(), a.frames[0].size()) << "the compact form";

  // This type is not among those programs get in the compact form: with encoding '2' it reaches
  // nobody, with '1' the one registrant.
  CAlert2Msg alert;
  alert.Encoding = '2';
  EXPECT_EQ(programs().ForwardToRegistrants(&alert, "-ALERT-"), 0);
  alert.Encoding = '1';
  EXPECT_EQ(programs().ForwardToRegistrants(&alert, "-ALERT-"), 1);
}

TEST_F(Subscriptions, MainFrameKeepsQuoteSubscriptionsReferencedWithoutSending) {
  TestFrame mainFrame;
  host.mainFrame = &mainFrame;
  cache->SubscribeQuote("BRK.B");
  // The share class behind the dot becomes the part after the @, and a symbol without one gets the
  // *.
  EXPECT_TRUE(windows().IsRegistered("BRK@B", 13, &mainFrame));
  cache->SubscribeQuote("IBM");
  EXPECT_TRUE(windows().IsRegistered("IBM@*", 13, &mainFrame));
  EXPECT_TRUE(host.sent.empty());
}


// What windows do from inside a dispatch of a pair's message, set up on a fresh table. The same
// scenes go through a linked dispatch and one that looks the pair up.
struct SDispatchScene {
  const char* name;
  // Registers the windows of "IBM@*"; returns what they do during the dispatch under test.
  std::function<std::function<void()>(CRegTable&, std::vector<TestFrame*>&)> setUp;
};

const SDispatchScene kDispatchScenes[] = {
    {"first takes itself and the second off",
     [](CRegTable& table, std::vector<TestFrame*>& w) {
       for (TestFrame* frame : w) table.Register("IBM@*", 13, frame);
       return std::function<void()>([&table, &w] {
         w[0]->onUpdate = [&table, &w](CBaseMsg*) {
           table.Unregister("IBM@*", 13, w[0]);
           table.Unregister("IBM@*", 13, w[1]);
         };
       });
     }},
    {"second takes the third off",
     [](CRegTable& table, std::vector<TestFrame*>& w) {
       for (TestFrame* frame : w) table.Register("IBM@*", 13, frame);
       return std::function<void()>([&table, &w] {
         w[1]->onUpdate = [&table, &w](CBaseMsg*) { table.Unregister("IBM@*", 13, w[2]); };
       });
     }},
    {"first registers the third here and another key",
     [](CRegTable& table, std::vector<TestFrame*>& w) {
       table.Register("IBM@*", 13, w[0]);
       table.Register("IBM@*", 13, w[1]);
       return std::function<void()>([&table, &w] {
         w[0]->onUpdate = [&table, &w](CBaseMsg*) {
           table.Register("IBM@*", 13, w[2]);
           table.Register("MSFT@*", 13, w[1]);
         };
       });
     }},
    {"the last leaves and two register afresh",
     [](CRegTable& table, std::vector<TestFrame*>& w) {
       // Only one window stands at first, so its leaving empties the pair and the next two
       // registrations start a new one.
       table.Register("IBM@*", 13, w[0]);
       return std::function<void()>([&table, &w] {
         w[0]->onUpdate = [&table, &w](CBaseMsg*) {
           table.Unregister("IBM@*", 13, w[0]);
           table.Register("IBM@*", 13, w[1]);
           table.Register("IBM@*", 13, w[2]);
         };
       });
     }},
    {"first dispatches the key again after the second left",
     [](CRegTable& table, std::vector<TestFrame*>& w) {
       for (TestFrame* frame : w) table.Register("IBM@*", 13, frame);
       return std::function<void()>([&table, &w] {
         // Shared, because the hook outlives the function that makes the flag.
         auto nested = std::make_shared<bool>(false);
         w[0]->onUpdate = [&table, &w, nested](CBaseMsg*) {
           if (std::exchange(*nested, true)) return;
           table.Unregister("IBM@*", 13, w[1]);
           CQuoteMsg inner;
           // This inner dispatch looks the pair up in both runs; only the outer one differs.
           table.Dispatch(&inner, "IBM@*", nullptr);
         };
       });
     }},
};

// A dispatch through a link made before it reaches the windows a look-up would reach, in the
// same order, when they change the table meanwhile; so does the dispatch after it.
TEST(DispatchLinks, LinkedDispatchDeliversWhatTheLookUpDoes) {
  for (const SDispatchScene& scene : kDispatchScenes) {
    SCOPED_TRACE(scene.name);
    std::vector<std::vector<int>> heard[2];
    for (bool linked : {false, true}) {
      // Outlives the table, which knows it.
      SDispatchLink link;
      ScopedWorkDir dir;
      CBaseCache cache;
      CRegTable& table = cache.RegTable;
      TestFrame a;
      TestFrame b;
      TestFrame c;
      std::vector<TestFrame*> w{&a, &b, &c};
      std::vector<int> order;
      const std::function<void()> act = scene.setUp(table, w);
      const auto dispatch = [&] {
        order.clear();
        for (std::size_t i = 0; i < w.size(); ++i) {
          // The scene's own hook is kept by copy and called after the index is noted, so the order
          // is that of the pushes and not of the returns.
          auto own = w[i]->onUpdate;
          w[i]->onUpdate = [&order, i, own](CBaseMsg* msg) {
            order.push_back(static_cast<int>(i));
            if (own) own(msg);
          };
        }
        CQuoteMsg quote;
        const std::size_t hash = CRegTable::KeyHash("IBM@*");
        const int count = linked ? table.Dispatch(&quote, "IBM@*", hash, nullptr, link)
                                 : table.Dispatch(&quote, "IBM@*", hash, nullptr);
        // Taken off after each dispatch, so the scene's hooks act in the middle one of the three
        // only; the last shows what they left behind.
        for (TestFrame* frame : w) frame->onUpdate = nullptr;
        // The windows in the order they heard it (an inner dispatch's too), then the count.
        order.push_back(-count);
        heard[linked].push_back(order);
      };
      dispatch();
      EXPECT_EQ(link.IsLinked(), linked) << "made by the first dispatch";
      act();
      dispatch();
      dispatch();
    }
    EXPECT_EQ(heard[1], heard[0]);
  }
}

// A link names its pair's windows until they change: a change of another pair's windows leaves
// it, a change of its own empties it, and the next linked dispatch makes it again.
TEST(DispatchLinks, LinkFollowsTheWindowsOfItsPairOnly) {
  SDispatchLink link;
  ScopedWorkDir dir;
  CBaseCache cache;
  CRegTable& table = cache.RegTable;
  TestFrame a;
  TestFrame b;
  CQuoteMsg quote;
  const std::size_t hash = CRegTable::KeyHash("IBM@*");
  EXPECT_EQ(table.Dispatch(&quote, "IBM@*", hash, nullptr, link), 0);
  EXPECT_FALSE(link.IsLinked()) << "no windows, nothing to link";
  table.Register("IBM@*", 13, &a);
  EXPECT_EQ(table.Dispatch(&quote, "IBM@*", hash, nullptr, link), 1);
  EXPECT_TRUE(link.IsLinked());
  // A different key and then a different type of the same key: a pair is both together, so the
  // link stays.
  table.Register("MSFT@*", 13, &b);
  table.Register("IBM@*", 45, &b);
  EXPECT_TRUE(link.IsLinked()) << "other pairs";
  table.Register("IBM@*", 13, &b);
  // This link belongs to no quote record, so it stays empty until the next linked dispatch.
  EXPECT_FALSE(link.IsLinked());
  EXPECT_EQ(table.Dispatch(&quote, "IBM@*", hash, nullptr, link), 2);
  EXPECT_TRUE(link.IsLinked());
  table.ReleaseFrame(&b);
  EXPECT_FALSE(link.IsLinked());
  EXPECT_EQ(table.Dispatch(&quote, "IBM@*", hash, nullptr, link), 1);
  table.Unregister("IBM@*", 13, &a);
  EXPECT_FALSE(link.IsLinked());
  EXPECT_EQ(table.Dispatch(&quote, "IBM@*", hash, nullptr, link), 0);
  // Three dispatches found a, with 1, 2 and 1 windows; b was there for the middle one only.
  EXPECT_EQ(a.updates, 3);
  EXPECT_EQ(b.updates, 1);
}

// A quote record keeps the link of its usual object's quotes, and only of those; it is linked
// as soon as both it and a window on its quotes are there, whichever came first, and again when
// the windows change. The record going (alone or with all the others) takes its link out of the
// table first, so that a later change of the windows writes nothing where the record was.
TEST_F(Subscriptions, QuoteRecordKeepsTheLinkOfItsUsualObjectUntilItGoes) {
  const auto load = [&](const char* sym) {
    CQuoteRplyMsg reply;
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = sym;
    item->MarketLetter = '*';
    reply.AddQuoteItem(std::move(item));
    cache->LoadQuoteList(&reply, nullptr);
    return cache->FindQuoteInfo(sym);
  };
  const auto quoteOf = [](const char* sym, char letter, const char* object) {
    CQuoteMsg quote;
    quote.Sym = sym;
    quote.MarketLetter = letter;
    quote.Object = object;
    return quote;
  };
  TestFrame window;
  windows().Register("IBM@*", 13, &window);
  CQuoteInfo* record = load("IBM");
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->DispatchLink.IsLinked()) << "the window came first";
  CQuoteInfo* unwatched = load("MSFT");
  EXPECT_FALSE(unwatched->DispatchLink.IsLinked());
  TestFrame late;
  windows().Register("MSFT@*", 13, &late);
  EXPECT_TRUE(unwatched->DispatchLink.IsLinked()) << "the record came first";
  // The list changes and the link is made again at once, without a dispatch, unlike a link that no
  // record owns.
  windows().Register("MSFT@*", 13, &window);
  EXPECT_TRUE(unwatched->DispatchLink.IsLinked()) << "linked to the new list";
  windows().ReleaseFrame(&late);
  CQuoteMsg msft = quoteOf("MSFT", '*', "MSFT@*");
  ASSERT_EQ(cache->ApplyQuote(&msft), unwatched);
  EXPECT_EQ(windows().Dispatch(&msft, msft.Object, msft.ObjectHash(), unwatched,
                               *CBaseCache::QuoteDispatchLink(msft, unwatched)),
            1);
  EXPECT_EQ(late.updates, 0);
  windows().Unregister("MSFT@*", 13, &window);
  EXPECT_FALSE(unwatched->DispatchLink.IsLinked()) << "no windows left";
  struct SCase {
    char letter;
    const char* object;
    bool usual;
  };
  // A market letter of * or 0 with the object IBM@* gives the link. Another market, a longer
  // symbol or an object without the @ part gives null, since the link would lead to the windows of
  // IBM@*.
  for (const SCase& c : {SCase{'*', "IBM@*", true}, SCase{0, "IBM@*", true},
                         SCase{'*', "IBM@N", false}, SCase{'N', "IBM@N", false},
                         SCase{'*', "IBMX@*", false}, SCase{'*', "IBM", false}}) {
    const CQuoteMsg quote = quoteOf("IBM", c.letter, c.object);
    EXPECT_EQ(CBaseCache::QuoteDispatchLink(quote, record) != nullptr, c.usual) << c.object;
  }

  for (bool all : {false, true}) {
    SCOPED_TRACE(all ? "all records cleared" : "the record removed");
    // Loaded again for each pass, because the pass before has removed the record and its pointer
    // is dead.
    record = load("IBM");
    CQuoteMsg quote = quoteOf("IBM", '*', "IBM@*");
    ASSERT_EQ(cache->ApplyQuote(&quote), record);
    SDispatchLink* link = CBaseCache::QuoteDispatchLink(quote, record);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(windows().Dispatch(&quote, quote.Object, quote.ObjectHash(), record, *link), 1);
    EXPECT_TRUE(link->IsLinked());
    if (all) {
      cache->ClearQuoteInfos();
    } else {
      cache->RemoveQuoteInfo("IBM");
    }
    TestFrame other;
    // A link left in the table would be written to here, after its record has gone; registering
    // and leaving both change the list.
    windows().Register("IBM@*", 13, &other);
    windows().Unregister("IBM@*", 13, &other);
  }
  // One push for MSFT and one for IBM in each of the two passes: 1 + 2 = 3.
  EXPECT_EQ(window.updates, 3);
}

}  // namespace
