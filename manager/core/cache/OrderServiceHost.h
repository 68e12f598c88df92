#pragma once
// What the cancel, close and swipe services of the cache ask of the session beyond the cache's
// own host: the station's rights, the user's questions and reports, the order windows' send
// and the user's default order prices. Every operation has a body that stands for "no session"
// (no rights, no questions asked, nobody to tell); the central object overrides what it has.
//
// Everything here runs on the GUI thread.

#include <functional>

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

// What the user is told or asked, and in which form.
struct SOrderNotice {
  enum class Form {
    None,          // nothing is shown
    Report,        // the execution report of a refused order
    Warning,       // a warning with OK only
    Question,      // Yes and No, No the default
    PriceWarning,  // the price-away question: Yes and No with the warning icon
    RiskLimit,     // an account's loss limit reached: a warning, or with a refusal the account's
                   // state changed as its action says
    PositionRule,  // a position rule's dialog: asked, OK lets the order go; with a refusal it
                   // only explains, after the reject signal
    OpenClose,     // the option open/close rule broken: the reject signal and a warning
    Exposure,      // an exposure or buying-power limit passed, over a requester only
    OpenSell,      // the question before a sale while another of the account's is open
  };
  // Who hears of it: the program that sent the order and the window that asked, or only one of
  // them.
  enum class Audience { Requester, Window, Program };

  Form form = Form::None;
  Audience audience = Audience::Requester;
  CString text;
  CString caption;  // empty: the application title
  // The loss limit: the account and its kind (CRiskAlertArms).
  const CAcctItem* acct = nullptr;
  int riskKind = 0;
  // A refusal's box the user's settings turned off: only the reject signal tells.
  bool boxOff = false;
  // The exposure limit: what the account would hold against what it may.
  double exposure = 0;
  double limit = 0;
  SExposureNotice marks{};
};

// The markets a symbol belongs to, as the order rules ask.
struct SSymbolMarkets {
  bool suffixed = false;  // it carries a market suffix
  bool canada = false;
  bool brazil = false;
  bool japan = false;
  bool hkOrJapan = false;  // Hong Kong or Japan
  bool chinaHk = false;    // Hong Kong or China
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

  // ---- Markets, destinations and quotes

  virtual SSymbolMarkets MarketsOf(const CString& /*sym*/) const { return {}; }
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
  // The identity of whoever asked for an order, which the server's answers to it (the
  // acknowledgement, an order it returns) carry back: the window's, else the local program's own
  // (the thread id it identified itself with), else 0.
  virtual int GetRequesterId(CMsgSubscriber* /*program*/, CBaseFrame* window) const {
    return GetFrameId(window);
  }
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
  // Shows `notice` about `order` (`summary` its line) to the program or over the window, in the
  // form the notice names; `refuse` when the order stays (a position rule's dialog then only
  // explains, a loss limit changes the account's state). True for Yes or OK.
  virtual bool ShowNotice(const SOrderNotice& notice, CMsgSubscriber* program, CBaseFrame* window,
                          const COrderMsg& /*order*/, const CString& /*summary*/, bool /*refuse*/) {
    using Form = SOrderNotice::Form;
    const bool question = notice.form == Form::Question || notice.form == Form::PriceWarning;
    return question && AskYesNo(program, window, notice.text, notice.caption);
  }
  // The report of an ended swipe to its requester: the local program whose connection id is
  // `requester`, else the window it names while that is still open.
  virtual void ReportSwipeEnd(int /*requester*/, const CString& /*text*/,
                              const CString& /*summary*/) {}
  virtual const SClosingPriceDefaults* GetClosingPriceDefaults() const { return nullptr; }
  // The beep or sound of a refused order, as the user's settings want it.
  virtual void SignalReject() {}
  // An order the station could not send, for want of an order server to take it: said over the
  // requester, in one report that a burst of them (a cancel of every order) keeps up to date
  // rather than piling up boxes, and written to the log.
  virtual void ReportUnsent(CMsgSubscriber* program, CBaseFrame* window, const COrderMsg& order,
                            const CString& text, const CString& summary) {
    SOrderNotice notice;
    notice.form = SOrderNotice::Form::Report;
    notice.text = text;
    ShowNotice(notice, program, window, order, summary, true);
  }
  // A local program's order that did not go comes back to it refused with `text`, as the order
  // server returns the orders it refuses, so that the program is not left waiting for it.
  virtual void ReturnToProgram(CMsgSubscriber* /*program*/, const COrderMsg& /*order*/,
                               const CString& /*text*/) {}
  // Runs `ask`, a question a server's returned order raises, unless another such question is
  // open: it is then declined (and `text` logged), as a server can return orders without end
  // and each question would open inside the last. True when `ask` ran.
  virtual bool AskForServer(const std::function<void()>& ask, const CString& /*text*/) {
    ask();
    return true;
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
