#pragma once
// CGlobalOrderHost: what the cache's cancel, close and swipe services and the order checker ask
// of the running session: the station's rights, the user's questions and reports, the order
// windows' send and the order texts. Held by the central object beside its order checker; GUI
// thread only.

#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/checks/OrderChecker.h"
#include "platform/loop/Handle.h"

class CGlobal;
class CWnd;

class CGlobalOrderHost : public COrderServiceHost {
 public:
  explicit CGlobalOrderHost(CGlobal& global) : m_global(global) {}

  // The firm holds a multi-destination list named "SWIPE".
  bool CanSwipe() const override;
  // Bit 24 of the station's first quote entitlement word.
  bool HasBookEntitlement() const override;
  // "<login>-<local time>-<n>", the counter moving on with every new order.
  CString MakeTempId() override;
  const CStationCfg* GetStation() const override;
  CString GetAppTitle() const override;
  bool IsDomeAllowed() const override;
  bool IsOptionsOeAllowed() const override;
  // The symbol tests of the session, the symbol converted first.
  SSymbolMarkets MarketsOf(const CString& sym) const override;
  double GetTickSize(const CString& sym, double defaultTick) const override;
  CString GetSymbolCurrency(const COrderMsg& order, const CQuoteInfo* quote) const override;
  // By the pair's quote, as positions are valued; 1 while the pair has no quote.
  double GetCurrencyRate(const CString& from, const CString& to) const override;
  const CPropDestItemEx* FindDestInfo(const CString& dest, char instrument) const override;
  double EvalPriceKeyword(const CString& keyword, double offset,
                          const CQuoteInfo* quote) const override;
  bool IsDayBuyingPower() const override;
  int GetFrameId(CBaseFrame* window) const override;
  // A connected program's identity is the thread id of its identification.
  int GetRequesterId(CMsgSubscriber* program, CBaseFrame* window) const override;
  bool IsFrameOpen(CBaseFrame* window) const override;
  // Pumps the thread's loop until the clock second changes (at most a little over a second).
  void WaitForNextSecond(unsigned textId) override;

  void BringToFront(CBaseFrame* window) override;
  bool AskYesNo(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
                const CString& caption) override;
  void SendGeneralMsgToLocal(int action, CMsgSubscriber* program) override;
  // Each form to its report, box or dialog below.
  bool ShowNotice(const SOrderNotice& notice, CMsgSubscriber* program, CBaseFrame* window,
                  const COrderMsg& order, const CString& summary, bool refuse) override;
  void ShowOrderReport(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
                       const CString& summary, const CString& caption);
  void ReportSwipeEnd(int requester, const CString& text, const CString& summary) override;
  bool AskPriceWarning(CBaseFrame* window, const CString& text, const CString& caption);
  void ShowWarningBox(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
                      const CString& caption);
  // The settings' reject beep and sound.
  void SignalReject() override;
  // The shared report popup, not modal, and a line in the log.
  void ReportUnsent(CMsgSubscriber* program, CBaseFrame* window, const COrderMsg& order,
                    const CString& text, const CString& summary) override;
  // The order back on the program's connection, addressed to it, with reject reason
  // CannotRoute.
  void ReturnToProgram(CMsgSubscriber* program, const COrderMsg& order,
                       const CString& text) override;
  int RunPositionRuleDialog(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
                            const CString& summary, const CString& caption, bool strict);
  bool ConfirmOpenSell(CMsgSubscriber* program, CBaseFrame* window, const COrderMsg& order);
  void ShowExposureLimit(CMsgSubscriber* program, CBaseFrame* window, const COrderMsg& order,
                         double exposure, double limit, const SExposureNotice& notice);
  void RaiseOrderRiskLimit(CMsgSubscriber* program, CBaseFrame* window, const COrderMsg& order,
                           const CAcctItem& acct, const CString& text, const CString& summary,
                           const CString& caption, int kind, bool refuse);
  bool AskForServer(const std::function<void()>& ask, const CString& text) override;
  int RunServerRuleDialog(CMsgSubscriber* program, CBaseFrame* window,
                          const COrderMsg& order) override;
  int RunThirtySecondDialog(CMsgSubscriber* program, CBaseFrame* window, const COrderMsg& order,
                            const CString& startTime) override;
  bool RunLocateDialog(CMsgSubscriber* program, CBaseFrame* window, CString& broker, int& quantity,
                       CString& time) override;
  // To the order and trade monitors and the local programs of that kind.
  void BroadcastOrderUpdate(const COrderUpdateItem& order, char action) override;

  void SendOrder(COrderMsg& order, CBaseFrame* window, CQuoteInfo* quote) override;
  int PercentOfQuantity(int quantity, double percent) const override;
  double ParsePriceText(const CString& text, const CQuoteInfo* quote) const override;
  CString OrderMsgPriceText(const COrderMsg& order) const override;

 private:
  // The window a message box about a program's or a window's order stands over.
  HWND OwnerOf(CMsgSubscriber* program, CBaseFrame* window) const;
  // The window while it is on the screen, or null.
  CWnd* LiveWindowOf(CBaseFrame* window) const;

  CGlobal& m_global;
  CTempIdMaker m_tempIds;
};
