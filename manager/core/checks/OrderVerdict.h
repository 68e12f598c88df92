#pragma once
// What an order rule decides about an order: it goes on, it stays with a word why, or the user
// is asked and the answer decides. A rule reads the order and the cached state and may complete
// the order; whatever is shown or asked on its verdict, the order checker does.

#include <utility>

#include "platform/base/String.h"

class CAcctItem;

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
};

struct SVerdict {
  enum class Kind {
    Pass,    // the order goes on, after the notice when there is one (a warning)
    Refuse,  // the order stays; the notice says why, or nothing does
    Ask,     // the notice asks: Yes lets the order go on, any other answer refuses it
  };
  Kind kind = Kind::Pass;
  SOrderNotice notice;

  static SVerdict Pass() { return {}; }
  static SVerdict Refuse(SOrderNotice notice = {}) { return {Kind::Refuse, std::move(notice)}; }
  static SVerdict Ask(SOrderNotice notice) { return {Kind::Ask, std::move(notice)}; }
  static SVerdict Warn(SOrderNotice notice) { return {Kind::Pass, std::move(notice)}; }
  bool Passes() const { return kind == Kind::Pass; }
};
