#pragma once
// What the cancel, close and swipe services of the cache ask of the session beyond the cache's
// own host: the station's rights, the user's questions and reports, the order windows' send
// and the user's default order prices. Every operation has a body that stands for "no session"
// (no rights, no questions asked, nobody to tell); the central object overrides what it has.
//
// Everything here runs on the GUI thread.

#include "platform/base/String.h"

class CAcctItem;
class CBaseFrame;
class CMsgSubscriber;
class COrderUpdateItem;
class CPropDestItemEx;
class CStationCfg;
class COrderMsg;
class CQuoteInfo;

// One set of default order prices: an order-type choice (1 to 5), a price base text (a quote
// keyword such as the bid) and an offset from it.
struct SDefaultOrderPrice {
  int OrderType = 0;
  CString PriceBase;
  double Offset = 0;
};

// The four marks of the exposure-limit notice.
struct SExposureNotice {
  bool SymbolLevel = false;
  bool ExposureKind = false;
  bool BuyingPowerKind = false;
  bool Variant = false;
};

// The user's default prices of closing orders: stocks by side and by whether the symbol has
// opened, options by side.
struct SClosingPriceDefaults {
  bool StockOn = false;
  bool OptionOn = false;
  SDefaultOrderPrice BuyOpened, SellOpened, BuyNotOpened, SellNotOpened;
  SDefaultOrderPrice OptionBuy, OptionSell;
};

class COrderServiceHost {
 public:
  virtual ~COrderServiceHost() = default;

  // ---- The station

  // The station may route to swipe lists ("SWIPE").
  virtual bool CanSwipe() const { return false; }
  // Quote entitlement bit 24: the station's own level 2 book and its "@r" stream.
  virtual bool HasBookEntitlement() const { return false; }
  virtual bool IsBrazilSymbol(const CString& /*sym*/) const { return false; }
  // A temporary id for a new order (the main window's counter moves on).
  virtual CString MakeTempId() = 0;
  // The station's rights words; null when there is no station (no rights at all).
  virtual const CStationCfg* GetStation() const { return nullptr; }
  // The trader name of new orders; empty: the login name.
  virtual CString GetTraderName() const { return CString(); }
  virtual CString GetAppTitle() const { return CString(); }
  // The station may use the ladder window (futures orders) and options order entry.
  virtual bool IsDomeAllowed() const { return false; }
  virtual bool IsOptionsOeAllowed() const { return false; }
  virtual bool IsJapanSymbol(const CString& /*sym*/) const { return false; }

  // ---- Markets, destinations and quotes

  // The symbol carries a market suffix; of Canada; of Hong Kong or Japan; of Hong Kong or China.
  virtual bool HasMarketSuffix(const CString& /*sym*/) const { return false; }
  virtual bool IsCanadaSymbol(const CString& /*sym*/) const { return false; }
  virtual bool IsHkOrJapanSymbol(const CString& /*sym*/) const { return false; }
  virtual bool IsChinaHkSymbol(const CString& /*sym*/) const { return false; }
  // The symbol's price tick, `defaultTick` where no table knows it.
  virtual double GetTickSize(const CString& /*sym*/, double defaultTick) const {
    return defaultTick;
  }
  // The currency of an order without one: its quote's, else its destination's.
  virtual CString GetSymbolCurrency(const COrderMsg& /*order*/, const CQuoteInfo* /*quote*/) const {
    return CString();
  }
  // What one unit of `from` is worth in `to`; 1 when they are the same or unknown.
  virtual double GetCurrencyRate(const CString& /*from*/, const CString& /*to*/) const {
    return 1.0;
  }
  // The destination's order defaults for the instrument; null when it has none.
  virtual const CPropDestItemEx* FindDestInfo(const CString& /*dest*/, char /*instrument*/) const {
    return nullptr;
  }
  // A destination's price choice evaluated against the quote, plus `offset`; 0 for none.
  virtual double EvalPriceKeyword(const CString& /*keyword*/, double /*offset*/,
                                  const CQuoteInfo* /*quote*/) const {
    return 0;
  }
  // The risk alerts are armed (quotes on): the loss limits of the order checks apply.
  virtual bool AreRiskChecksOn() const { return true; }
  // Day buying power is in force (else overnight).
  virtual bool IsDayBuyingPower() const { return true; }

  // ---- The requesting window

  // The identity an order carries so that its answers find the window again; 0 for none.
  virtual int GetFrameId(CBaseFrame* /*window*/) const { return 0; }
  // The window is still open (a question or a wait may have let the user close it).
  virtual bool IsFrameOpen(CBaseFrame* /*window*/) const { return true; }
  // The send's rate wait: shows text `textId` in the main window's status bar, dispatches window
  // messages until the clock second has changed, and clears the text again.
  virtual void WaitForNextSecond(unsigned /*textId*/) {}

  // ---- The user

  // Brings the window, or Rudorar's main window when there is none, to the front (a question to
  // a local program's user comes over the main window).
  virtual void BringToFront(CBaseFrame* /*window*/) {}
  // A Yes/No question with No as default, over the program's first visible window or the
  // window; true only for Yes.
  virtual bool AskYesNo(CMsgSubscriber* /*program*/, CBaseFrame* /*window*/,
                        const CString& /*text*/, const CString& /*caption*/) {
    return false;
  }
  virtual void SendGeneralMsgToLocal(int /*action*/, CMsgSubscriber* /*program*/) {}
  // The execution report of a refused order.
  virtual void ShowOrderReport(CMsgSubscriber* /*program*/, CBaseFrame* /*window*/,
                               const CString& /*text*/, const CString& /*summary*/,
                               const CString& /*caption*/) {}
  // The report of an ended swipe to its requester: the local program whose connection id is
  // `requester`, else the window it names while that is still open.
  virtual void ReportSwipeEnd(int /*requester*/, const CString& /*text*/,
                              const CString& /*summary*/) {}
  virtual const SClosingPriceDefaults* GetClosingPriceDefaults() const { return nullptr; }
  // The price-away question: Yes and No with No as default and the warning icon; true for Yes.
  virtual bool AskPriceWarning(CBaseFrame* window, const CString& text, const CString& caption) {
    return AskYesNo(nullptr, window, text, caption);
  }
  // A warning with only OK.
  virtual void ShowWarningBox(CMsgSubscriber* /*program*/, CBaseFrame* /*window*/,
                              const CString& /*text*/, const CString& /*caption*/) {}
  // The beep or sound of a refused order, as the user's settings want it.
  virtual void SignalReject() {}
  // The position rules' dialog for `order`: strict only explains (its answer does not let the
  // order go); otherwise it asks, 1 (OK) letting the order go.
  virtual int RunPositionRuleDialog(CMsgSubscriber* /*program*/, CBaseFrame* /*window*/,
                                    const CString& /*text*/, const CString& /*summary*/,
                                    const CString& /*caption*/, bool /*strict*/) {
    return 0;
  }
  // Asks before a sale while another sale of the account in the symbol is open; true for OK.
  virtual bool ConfirmOpenSell(CMsgSubscriber* /*program*/, CBaseFrame* /*window*/,
                               const COrderMsg& /*order*/) {
    return false;
  }
  virtual void ShowExposureLimit(CMsgSubscriber* /*program*/, CBaseFrame* /*window*/,
                                 const COrderMsg& /*order*/, double /*exposure*/, double /*limit*/,
                                 const SExposureNotice& /*notice*/) {}
  // A loss limit of the account reached by `order`: the report (a warning unless `refuse`),
  // and, when refusing, the account's state changed as its action says.
  virtual void RaiseOrderRiskLimit(CMsgSubscriber* program, CBaseFrame* window,
                                   const COrderMsg& /*order*/, const CAcctItem& /*acct*/,
                                   const CString& text, const CString& summary,
                                   const CString& caption, int /*kind*/, bool /*refuse*/) {
    ShowOrderReport(program, window, text, summary, caption);
  }
  // The exchange-rules confirmation of an order the server returned; 1 (OK) sends it again.
  virtual int RunServerRuleDialog(CMsgSubscriber* /*program*/, CBaseFrame* /*window*/,
                                  const COrderMsg& /*order*/) {
    return 0;
  }
  // The thirty-second rule's dialog, counting down from `startTime` (14 digits, year to
  // second): 100 sends the order again as it is, 101 without the rule's check; anything else
  // sends nothing.
  virtual int RunThirtySecondDialog(CMsgSubscriber* /*program*/, CBaseFrame* /*window*/,
                                    const COrderMsg& /*order*/, const CString& /*startTime*/) {
    return 0;
  }
  // The order monitors and their programs learn of an order record with `action`.
  virtual void BroadcastOrderUpdate(const COrderUpdateItem& /*order*/, char /*action*/) {}

  // The locate dialog over the program's first visible window or the window, filled with the
  // order's locate broker, quantity and time ("HHMMSS") and its confirmation option on; true
  // when it ended with OK, the edited values then in the three arguments.
  virtual bool RunLocateDialog(CMsgSubscriber* /*program*/, CBaseFrame* /*window*/,
                               CString& /*broker*/, int& /*quantity*/, CString& /*time*/) {
    return false;
  }

  // ---- Orders and texts

  // The order windows' send (checks included), for the window and its quote record.
  virtual void SendOrder(COrderMsg& order, CBaseFrame* window, CQuoteInfo* quote) = 0;
  virtual int PercentOfQuantity(int quantity, double percent) const = 0;
  // A price text ("10.5", or a quote keyword with an offset) as a price; 0 when it reads as
  // none.
  virtual double ParsePriceText(const CString& text, const CQuoteInfo* quote) const = 0;
  // The order's price as the order windows write it.
  virtual CString OrderMsgPriceText(const COrderMsg& order) const = 0;
};
