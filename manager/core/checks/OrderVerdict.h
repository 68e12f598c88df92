#pragma once
// What an order rule decides about an order: it goes on, it stays with a word why, the user is
// asked and the answer decides, or it is split in two and its pieces go their own ways. A rule
// reads the order and the cached state and may complete the order; whatever is shown, asked,
// cancelled or sent on its verdict, the order checker does.

#include <memory>
#include <utility>

#include "manager/core/cache/OrderServiceHost.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/base/String.h"

// How a rule splits an order in two. The pieces start as copies of the order.
struct SOrderSplit {
  COrderMsg first;  // goes first, unless `sendFirst` is off
  COrderMsg rest;   // goes after; with `restGoes` off it stays as the order, and is not sent
  bool sendFirst = true;
  bool restGoes = true;
  // Option pieces each meet the option limits (as closing or not, for their quantity) before they
  // go; the rest only once the first went, and only when there is some.
  bool optionLimits = false;
  bool firstClosing = false;
  bool restClosing = false;
  int firstQty = 0;
  int restQty = 0;
};

struct SVerdict {
  enum class Kind {
    Pass,    // the order goes on, after the notice when there is one (a warning)
    Refuse,  // the order stays; the notice says why, or nothing does
    Ask,     // the notice asks: Yes lets the order go on, any other answer refuses it
    Split,   // the order goes no further as it is: its pieces go instead (the split says how)
  };
  Kind kind = Kind::Pass;
  SOrderNotice notice;
  std::shared_ptr<const SOrderSplit> split;
  // The account's open sales in the symbol to cancel before anything else ('=', '>' or '?' as
  // the cancel of open orders takes them); 0 for none.
  char cancelSales = 0;

  static SVerdict Pass() { return {}; }
  static SVerdict Refuse(SOrderNotice notice = {}) { return Of(Kind::Refuse, std::move(notice)); }
  static SVerdict Ask(SOrderNotice notice) { return Of(Kind::Ask, std::move(notice)); }
  static SVerdict Warn(SOrderNotice notice) { return Of(Kind::Pass, std::move(notice)); }
  // `notice`, when there is one, follows the pieces and speaks of the order as the split left
  // it.
  static SVerdict Split(std::shared_ptr<const SOrderSplit> split, SOrderNotice notice = {}) {
    SVerdict verdict = Of(Kind::Split, std::move(notice));
    verdict.split = std::move(split);
    return verdict;
  }
  bool Passes() const { return kind == Kind::Pass; }

 private:
  static SVerdict Of(Kind kind, SOrderNotice notice) {
    SVerdict verdict;
    verdict.kind = kind;
    verdict.notice = std::move(notice);
    return verdict;
  }
};
