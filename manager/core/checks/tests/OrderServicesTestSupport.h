/*
 * Stands in for the session behind the order services: its answers are plain fields and its
 * requests end up in lists and counters. A test sets the answers, runs a service or a check
 * against the cache, then reads what was recorded. ShowNotice is the junction for notices, sorting
 * them by form and giving the answer that fits. Two hooks, duringQuestion and duringWait, let a
 * test make things happen while a service is held up. The fixture declares the hosts before the
 * cache and checker, so they outlive the objects that point to them.
 */
#pragma once
// A cache with its order checker and a session for the cancel, close and swipe services: the
// session answers the user's questions as told and keeps what it was asked to show or send.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "manager/core/checks/OrderChecker.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/res/ResourceModule.h"

// The lists and counters here only grow, so a test that loops over cases sees the sum of all its
// turns unless it clears them itself.
class TestOrderServiceHost : public COrderServiceHost {
 public:
  struct Question {
    CString text;
    CString caption;
  };
  struct SwipeReport {
    int requester = 0;
    CString text;
    CString summary;
  };

  bool CanSwipe() const override { return canSwipe; }
  bool HasBookEntitlement() const override { return bookEntitled; }
  // The counter rises before use, so the first id is "T-1" and no id comes twice from one host.
  CString MakeTempId() override { return CString("T-") + std::to_string(++tempIds).c_str(); }
  void BringToFront(CBaseFrame*) override { ++forwards; }
  bool AskYesNo(CMsgSubscriber*, CBaseFrame*, const CString& text,
                const CString& caption) override {
    questions.push_back({text, caption});
    // What happens while the question is open (messages served meanwhile).
    if (duringQuestion) {
      // The hook is taken out and cleared before it runs. A question asked from inside it
      // therefore does not start it again, and it may set a new hook for the next question. The
      // explicit null is needed because a moved-from std::function has no specified content.
      auto hook = std::move(duringQuestion);
      duringQuestion = nullptr;
      hook();
    }
    // Read after the hook has run, so the hook can still change the answer.
    return answerYes;
  }
  void ReturnToProgram(CMsgSubscriber* program, const COrderMsg& order,
                       const CString& text) override {
    returned.push_back({program, order.Sym, text});
  }
  void SendGeneralMsgToLocal(int action, CMsgSubscriber*) override {
    generalActions.push_back(action);
  }
  void ShowOrderReport(CMsgSubscriber*, CBaseFrame* window, const CString& text, const CString&,
                       const CString& caption) {
    // The three lists grow together, so one index describes the same report in each. The summary
    // is not kept.
    reports.push_back(text);
    reportWindows.push_back(window);
    reportCaptions.push_back(caption);
  }
  const CStationCfg* GetStation() const override { return &station; }
  CString GetAppTitle() const override { return "Rudorar"; }
  bool IsDomeAllowed() const override { return domeAllowed; }
  bool IsOptionsOeAllowed() const override { return optionsAllowed; }
  int GetFrameId(CBaseFrame* window) const override {
    // The id is the low 16 bits of the address: a window at 0x2000 gets 8192, and no window gets
    // 0. The pointer is not followed, so made-up addresses will do.
    return window ? static_cast<int>(reinterpret_cast<std::uintptr_t>(window) & 0xffff) : 0;
  }
  // While closedWindow is null, any real window counts as open and a null window counts as closed.
  bool IsFrameOpen(CBaseFrame* window) const override { return window != closedWindow; }
  // The rate wait: what happens meanwhile (other orders entering), then the clock moves on.
  void WaitForNextSecond(unsigned textId) override {
    waitTexts.push_back(textId);
    if (duringWait) {
      // Runs before the clock moves, so whatever the hook enters still falls in the old second. It
      // is cleared first for the same reason as in AskYesNo.
      auto hook = std::move(duringWait);
      duringWait = nullptr;
      hook();
    }
    // Moves to the next full second: at tick 12340 it adds 660 and reaches 13000, and on an exact
    // second it adds the whole 1000. Without a clock the wait is only recorded.
    if (clock) clock->AdvanceMs(1000 - clock->TickMs() % 1000);
  }
  void ReportSwipeEnd(int requester, const CString& text, const CString& summary) override {
    swipeReports.push_back({requester, text, summary});
  }
  const SClosingPriceDefaults* GetClosingPriceDefaults() const override { return &closing; }
  bool RunLocateDialog(CMsgSubscriber*, CBaseFrame*, CString& broker, int& quantity,
                       CString& time) override {
    // Noted before the arguments are overwritten, so the entry shows what the service proposed. If
    // the dialog is declined, the arguments keep those values.
    locateShown.push_back(broker + " " + std::to_string(quantity).c_str() + " " + time);
    if (!locateOk) return false;
    broker = "GS";
    quantity = 500;
    time = "101500";
    return true;
  }
  void SendOrder(COrderMsg& order, CBaseFrame*, CQuoteInfo* quote) override {
    // The order is copied but the quote is kept as a bare pointer, so the quote must still exist
    // when a test looks into it. Both lists share one index.
    windowOrders.push_back(order);
    windowQuotes.push_back(quote);
  }
  int PercentOfQuantity(int quantity, double percent) const override {
    // Works on the size of the quantity and cuts off the fraction: 33 percent of -250 is 82.5 and
    // gives 82.
    return static_cast<int>(std::abs(quantity) * percent / 100.0);
  }
  // Numbers, and "BID" or "ASK" of the record with an optional "+ n" or "- n".
  double ParsePriceText(const CString& text, const CQuoteInfo* quote) const override;
  CString OrderMsgPriceText(const COrderMsg& order) const override {
    CString text;
    text.Format("%.2f", order.LmtPrice);
    return text;
  }

  // ---- The pass's rules and tests
  struct RuleDialog {
    CString text;
    CString summary;
    CString caption;
    // Holds the refuse argument of ShowNotice.
    bool strict = false;
  };
  struct ExposureNotice {
    double exposure = 0;
    double limit = 0;
    SExposureNotice marks;
  };
  SSymbolMarkets MarketsOf(const CString& sym) const override {
    SSymbolMarkets markets;
    // Both marks are set together by the ".HK" ending; other symbols keep the defaults.
    markets.hkOrJapan = markets.chinaHk = sym.Right(3) == ".HK";
    return markets;
  }
  double GetTickSize(const CString&, double defaultTick) const override {
    // Zero is a usable tick here; a negative value means the caller's default stands.
    return tick >= 0 ? tick : defaultTick;
  }
  const CPropDestItemEx* FindDestInfo(const CString& dest, char) const override {
    auto found = dests.find(dest);
    // The pointer leads into the map itself. Adding further destinations leaves it valid, but
    // erasing its entry does not.
    return found == dests.end() ? nullptr : &found->second;
  }
  double EvalPriceKeyword(const CString& keyword, double offset,
                          const CQuoteInfo* quote) const override {
    // The offset is added to one already in the text: "BID+0.05" with a bid of 10 and an offset of
    // 0.01 gives 10.06. An empty keyword gives 0 whatever the offset, and leaves no entry in
    // parsedPrices.
    return keyword.IsEmpty() ? 0 : ParsePriceText(keyword, quote) + offset;
  }
  bool IsDayBuyingPower() const override { return dayBuyingPower; }
  // Each form into what it was kept in before the notices shared one call.
  bool ShowNotice(const SOrderNotice& notice, CMsgSubscriber* program, CBaseFrame* window,
                  const COrderMsg&, const CString& summary, bool refuse) override {
    using Form = SOrderNotice::Form;
    // Forms that put a question return the answer the test has set; forms that merely tell the
    // user something return false.
    switch (notice.form) {
      case Form::Report:
        ShowOrderReport(program, window, notice.text, summary, notice.caption);
        return false;
      case Form::Warning:
        warningBoxes.push_back({notice.text, notice.caption});
        return false;
      case Form::OpenClose:
        // Shares the list of plain warnings; the summary after the blank line tells the two apart.
        warningBoxes.push_back({notice.text + "\n\n" + summary, notice.caption});
        return false;
      case Form::Question:
        // Goes through AskYesNo, so the question is listed and duringQuestion runs. The price
        // warning and open-sell forms answer directly and do not start that hook.
        return AskYesNo(program, window, notice.text, notice.caption);
      case Form::PriceWarning:
        priceWarnings.push_back({notice.text, notice.caption});
        return answerYes;
      case Form::RiskLimit:
        // Recorded twice: the kind and the refuse flag here, the text among the reports.
        riskLimits.push_back({notice.riskKind, refuse});
        ShowOrderReport(program, window, notice.text, summary, notice.caption);
        return false;
      case Form::PositionRule:
        ruleDialogs.push_back({notice.text, summary, notice.caption, refuse});
        // The refuse flag is recorded but does not affect the answer, which depends on ruleAnswer
        // alone.
        return ruleAnswer == 1;
      case Form::Exposure:
        exposureNotices.push_back({notice.exposure, notice.limit, notice.marks});
        return false;
      case Form::OpenSell:
        ++openSellQuestions;
        return answerYes;
      case Form::None:
        break;
    }
    return false;
  }
  void SignalReject() override { ++rejectSignals; }
  void BroadcastOrderUpdate(const COrderUpdateItem& order, char action) override;
  // Another server question open: the next is declined.
  bool AskForServer(const std::function<void()>& ask, const CString&) override {
    // A declined call never runs ask. Otherwise ask runs at once, before this method returns.
    if (questionOpen) return false;
    ask();
    return true;
  }
  int RunServerRuleDialog(CMsgSubscriber*, CBaseFrame*, const COrderMsg&) override {
    ++serverRuleDialogs;
    return ruleAnswer;
  }
  int RunThirtySecondDialog(CMsgSubscriber*, CBaseFrame*, const COrderMsg&,
                            const CString& startTime) override {
    thirtySecondStarts.push_back(startTime);
    return thirtySecondAnswer;
  }
  int serverRuleDialogs = 0;
  bool questionOpen = false;
  std::vector<CString> thirtySecondStarts;
  int thirtySecondAnswer = 100;

  double tick = -1;
  std::map<CString, CPropDestItemEx> dests;
  bool dayBuyingPower = true;
  std::vector<Question> priceWarnings;
  std::vector<Question> warningBoxes;
  int rejectSignals = 0;
  // ShowNotice takes only 1 as consent to a position rule, while RunServerRuleDialog returns the
  // number as it is.
  int ruleAnswer = 1;
  std::vector<RuleDialog> ruleDialogs;
  int openSellQuestions = 0;
  std::vector<ExposureNotice> exposureNotices;
  // The risk kind and whether the notice refused the order.
  std::vector<std::pair<int, bool>> riskLimits;
  std::vector<std::pair<CString, char>> orderUpdates;  // temporary id, action

  bool canSwipe = true;
  bool bookEntitled = false;
  // One answer serves plain questions, price warnings and the open-sell question.
  bool answerYes = true;
  int tempIds = 0;
  int forwards = 0;
  std::vector<Question> questions;
  std::vector<int> generalActions;
  // Mutable because ParsePriceText is const and still has to record its calls.
  mutable std::vector<CString> parsedPrices;
  std::vector<CString> reports;
  std::vector<CString> reportCaptions;
  std::vector<CBaseFrame*> reportWindows;
  CStationCfg station;
  bool domeAllowed = true;
  bool optionsAllowed = true;
  CBaseFrame* closedWindow = nullptr;
  // Not owned. While it is null, WaitForNextSecond moves no time.
  ManualClock* clock = nullptr;
  std::vector<unsigned> waitTexts;
  std::function<void()> duringWait;
  std::vector<SwipeReport> swipeReports;
  SClosingPriceDefaults closing;
  bool locateOk = true;
  std::vector<CString> locateShown;
  std::vector<COrderMsg> windowOrders;
  std::vector<CQuoteInfo*> windowQuotes;
  // Runs once, at the next question, and must be set again for another.
  std::function<void()> duringQuestion;
  struct Returned {
    CMsgSubscriber* program = nullptr;
    CString sym;
    CString text;
  };
  std::vector<Returned> returned;
};

// The language texts the services use; the fixture installs them while it lives.
void InstallOrderServiceTexts();

class OrderServices : public ::testing::Test {
 protected:
  OrderServices();
  ~OrderServices() override;

  // A working order of the class, filed as the order store files the server's records.
  COrderUpdateItem* AddOpenOrder(int recordId, const char* sym, char side, double limit = 10,
                                 char instrument = 'E', const char* acct = "A1");
  // The orders sent to the order server, in order.
  std::vector<std::shared_ptr<const COrderMsg>> ServerOrders() const;
  // As if a second had passed since the last change and cancel requests: each order may be
  // asked again.
  void ForgetRequests() { cache->GetSendTimes().clear(); }
  // The record ids of the cancels sent to the order server, in order.
  std::vector<int> CancelledIds() const;

  // Declared first, so it is in place before the cache is built and goes away after it.
  ScopedWorkDir dir;
  TestCacheHost host;
  TestOrderServiceHost orderHost;
  std::unique_ptr<CBaseCache> cache;
  // Declared after the cache so that it is destroyed first, while the cache it refers to still
  // exists.
  std::unique_ptr<COrderChecker> checker;
};
