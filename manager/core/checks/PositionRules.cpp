// The order checker's position rules: how a sale relates to the account's long position (the
// short-sale and long-sale rules, their account-group forms, the open-sell question), and how
// an option order relates to an opposite position (the open/close rules). A rule may turn the
// order's side or code, or send it itself in two pieces.

#include <cmath>
#include <cstdlib>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/checks/OrderChecker.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

constexpr UINT kShortSaleRuleText = 2821;
// The long-sale rule's name (the number the rule's old text had reads "Send Order" here).
constexpr UINT kLongSaleRuleText = 7702;
constexpr UINT kRuleMessageText = 3314;
constexpr UINT kRuleCaptionText = 3315;
constexpr UINT kOpenCloseViolationText = 7723;
constexpr UINT kOpenCloseViolationCaption = 7724;

constexpr int kIdOk = 1;
constexpr int kSentInPieces = -1;
constexpr int kRefused = -12;
constexpr int kRefusedSilently = -13;
constexpr int kOpenCloseRefused = -53;

constexpr int kOpenOrdersCount = 0x4;         // Flags
constexpr int kNoOpenOrdersForLong = 0x10;    // Flags
constexpr int kSwipeMaySplit = 0x20;          // Flags
constexpr int kOptionOpenOrders = 0x100000;   // Flags
constexpr int kOpenCloseStrict = 0x400000;    // Flags
constexpr int kOpenCloseAuto = 0x800000;      // Flags
constexpr int kCancelSellsEqual = 0x4000000;  // Flags2
constexpr int kCancelSellsAbove = 0x400000;   // Flags2

// Modes of the enforcements: 0 none, 1 confirm, 2 strict, 3 automatic.
int ModeOf(int value) { return value == 0 || value == 2 || value == 3 ? value : 1; }

// A create, or a replace that asks for more or moves to another account.
bool RuleApplies(const COrderMsg& order) {
  if (order.IsReason(MsgReasons::Create)) return true;
  return order.IsReason(MsgReasons::Replace) &&
         (order.Qty > order.OldQty || order.Acct != order.OldAcct);
}

int RuleQty(const COrderMsg& order) {
  return order.IsReason(MsgReasons::Replace) ? order.LvsQty : order.Qty;
}

// The price a sale competes with: limit, stop, else what a market order stands for.
double CompetingPrice(double limit, double stop, int priceType) {
  if (limit > 0) return limit;
  if (stop > 0) return stop;
  return priceType == static_cast<int>(PriceTypes::MktClo) ? 999999 : -1;
}

}  // namespace

void COrderChecker::BringDownTo(COrderMsg& order, int leaves) {
  order.Qty -= order.LvsQty - leaves;
  order.LvsQty = leaves;
}

void COrderChecker::SplitAt(const COrderMsg& order, int first, int qty, COrderMsg& firstPart,
                            COrderMsg& rest) {
  if (order.IsReason(MsgReasons::Replace)) {
    BringDownTo(firstPart, first);
    // The rest is a new order beside the changed one.
    rest.SetReason(MsgReasons::Create);
    rest.RecordId = 0;
    rest.Qty = order.LvsQty - first;
    rest.LvsQty = rest.Qty;
  } else {
    firstPart.Qty = first;
    rest.Qty = qty - first;
  }
}

void COrderChecker::SendPiece(COrderMsg piece, const CAcctItem& acct, CMsgSubscriber* program,
                              CBaseFrame* window) {
  if (!SendChecked(&piece, &acct, program, window, true).IsEmpty()) ++m_sentInPass;
}

int COrderChecker::ShowPositionRuleDialog(const COrderMsg& order, CMsgSubscriber* program,
                                          unsigned ruleText, bool strict, CBaseFrame*& window) {
  const CString rule = LoadResText(ruleText);
  m_host.BringToFront(window);
  int answer = 0;
  const CCacheHost* session = m_cache.GetHost();
  const CAppSettings* settings = session ? session->GetSettings() : nullptr;
  const CString text = FormatResText(kRuleMessageText, rule.GetString());
  const CString caption = rule + LoadResText(kRuleCaptionText);
  if (strict) {
    m_host.SignalReject();
    if (settings == nullptr || settings->Misc.RejectBox) {
      answer = m_host.RunPositionRuleDialog(program, window, text, FormatOrderSummary(order),
                                            caption, true);
    }
  } else {
    answer = m_host.RunPositionRuleDialog(program, window, text, FormatOrderSummary(order), caption,
                                          false);
  }
  window = StillOpen(window);
  if (program) {
    m_host.SendGeneralMsgToLocal(15, program);
  } else {
    m_host.BringToFront(window);
  }
  return answer;
}

void COrderChecker::ShowOpenCloseViolation(const COrderMsg& order, CMsgSubscriber* program,
                                           CBaseFrame*& window) {
  m_host.BringToFront(window);
  m_host.SignalReject();
  const CCacheHost* session = m_cache.GetHost();
  const CAppSettings* settings = session ? session->GetSettings() : nullptr;
  if (settings == nullptr || settings->Misc.RejectBox) {
    m_host.ShowWarningBox(program, window,
                          LoadResText(kOpenCloseViolationText) + "\n\n" + FormatOrderSummary(order),
                          LoadResText(kOpenCloseViolationCaption));
  }
  window = StillOpen(window);
  if (program) {
    m_host.SendGeneralMsgToLocal(15, program);
  } else {
    m_host.BringToFront(window);
  }
}

bool COrderChecker::HasNoBetterOpenSell(const COrderMsg& order, int position) const {
  if (position <= 0) return true;
  const double mine = CompetingPrice(order.LmtPrice, order.StpPrice, order.PriceType);
  const COrderStore* store = m_cache.GetOrderStore(order.Instrument);
  const auto* open = store ? store->GetOpenOrdersOf(order.Acct, order.Sym) : nullptr;
  if (open == nullptr) return true;
  for (const COrderUpdateItem* other : *open) {
    if (!IsSellOrder(other->Side)) continue;
    if (CompetingPrice(other->LmtPrice, other->StpPrice, other->PriceType) > mine + 1e-10) {
      return false;
    }
  }
  return true;
}

bool COrderChecker::ConfirmOpenSell(COrderMsg* order, CMsgSubscriber* program,
                                    CBaseFrame*& window) {
  const CCacheHost* session = m_cache.GetHost();
  const CAppSettings* settings = session ? session->GetSettings() : nullptr;
  if (settings == nullptr || !settings->Misc.OpenSellsBox || !m_cache.HasOpenSellOrder(order)) {
    return true;
  }
  const bool ok = m_host.ConfirmOpenSell(program, window, *order);
  window = StillOpen(window);
  return ok;
}

int COrderChecker::SplitSale(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                             CBaseFrame*& window, int longQty, int qty, unsigned ruleText) {
  if ((window == nullptr && program == nullptr)) return kRefusedSilently;
  if (order->Dest == "SWIPE") {
    ShowPositionRuleDialog(*order, program, ruleText, true, window);
    return kRefused;
  }
  COrderMsg longPart = *order;
  longPart.Side = 'S';
  COrderMsg shortPart = *order;
  shortPart.Side = 'T';
  shortPart.CoverPos = false;
  SplitAt(*order, longQty, qty, longPart, shortPart);
  const bool replace = order->IsReason(MsgReasons::Replace);
  // A quantity increase that leaves the long part as it stood has nothing to change there.
  if (!(replace && order->IsReason(MsgReasons::QtyIncrease) && longPart.Qty == order->OldQty)) {
    SendPiece(longPart, acct, program, window);
    window = StillOpen(window);
  }
  SendPiece(shortPart, acct, program, window);
  return kSentInPieces;
}

int COrderChecker::TurnShortSale(COrderMsg* order, const CAcctItem& acct, CMsgSubscriber* program,
                                 CBaseFrame*& window, int held, int qty, bool transmit) {
  if (held >= qty) {
    order->Side = 'S';
    return 0;
  }
  if (!transmit) return kRefusedSilently;
  return SplitSale(order, acct, program, window, held, qty, kShortSaleRuleText);
}

int COrderChecker::CheckShortSaleRule(COrderMsg* order, const CAcctItem& acct,
                                      CMsgSubscriber* program, CBaseFrame*& window, int position,
                                      bool transmit) {
  if (!RuleApplies(*order)) return 0;
  if (m_host.HasMarketSuffix(order->Sym) && !m_host.IsCanadaSymbol(order->Sym)) return 0;
  const int mode = ModeOf(acct.LongSaleEnforcement);
  if (mode == 0) return 0;
  int held = position;
  bool blocked = false;
  if (acct.Flags & kOpenOrdersCount) {
    held += m_cache.GetOpenOrderExposure(order, true, true, true, false);
    blocked = !HasNoBetterOpenSell(*order, position);
  }
  if (held <= 0 && !blocked) return 0;
  const int qty = RuleQty(*order);
  if (mode == 2) {
    ShowPositionRuleDialog(*order, program, kShortSaleRuleText, true, window);
    return kRefused;
  }
  if (mode == 1) {
    return ShowPositionRuleDialog(*order, program, kShortSaleRuleText, false, window) == kIdOk
               ? 0
               : kRefused;
  }
  if (order->IsReason(MsgReasons::Replace)) return 0;
  if (blocked) {
    const bool asked = window || program;
    if (held >= 1 && (acct.Flags & kSwipeMaySplit) && order->Dest != "SWIPE" && asked && transmit) {
      COrderMsg longPart = *order;
      longPart.Side = 'S';
      longPart.Qty = held;
      SendPiece(longPart, acct, program, window);
      window = StillOpen(window);
      order->Side = 'T';
      order->Qty = qty - held;
    }
    if (!asked) return kRefusedSilently;
    ShowPositionRuleDialog(*order, program, kShortSaleRuleText, true, window);
    return kSentInPieces;
  }
  return TurnShortSale(order, acct, program, window, held, qty, transmit);
}

int COrderChecker::CheckShortSaleRuleGroup(COrderMsg* order, const CAcctItem& acct,
                                           CMsgSubscriber* program, CBaseFrame*& window,
                                           bool transmit) {
  const int held = m_cache.Positions().GetGroupPosition(order->Sym, acct.BoGroupId, 'E');
  if (held <= 0 || !order->IsReason(MsgReasons::Create)) return 0;
  const int qty = order->Qty;
  return TurnShortSale(order, acct, program, window, held, qty, transmit);
}

int COrderChecker::CheckLongSaleRule(COrderMsg* order, const CAcctItem& acct,
                                     CMsgSubscriber* program, CBaseFrame*& window, int position,
                                     bool transmit) {
  if (!RuleApplies(*order)) return 0;
  if (m_host.HasMarketSuffix(order->Sym) && !m_host.IsCanadaSymbol(order->Sym)) return 0;
  const int mode = ModeOf(acct.ShortSaleEnforcement);
  const int qty = RuleQty(*order);
  const int cancelBits = acct.Flags2 & (kCancelSellsEqual | kCancelSellsAbove);
  // The sales that would be cancelled below do not hold the position.
  const int openSales = m_cache.GetOpenOrderExposure(order, false, true, true, false);
  int held = position;
  if ((acct.Flags & kOpenOrdersCount) && !(acct.Flags & kNoOpenOrdersForLong)) {
    held += m_cache.GetOpenOrderExposure(order, cancelBits == 0, cancelBits == 0, cancelBits == 0,
                                         false);
  }
  if (cancelBits && position > 0 && ((mode == 2 && position >= qty) || mode == 3) &&
      position + openSales < qty) {
    const char cancelMode = cancelBits == (kCancelSellsEqual | kCancelSellsAbove) ? '?'
                            : cancelBits == kCancelSellsEqual                     ? '='
                                                                                  : '>';
    m_cache.CancelOpenOrders(order->Sym, cancelMode, order->Acct, 'E', order, nullptr);
  }
  if (held >= qty || mode == 0) return 0;
  if (mode == 2) {
    ShowPositionRuleDialog(*order, program, kLongSaleRuleText, true, window);
    return kRefused;
  }
  if (mode == 1) {
    return ShowPositionRuleDialog(*order, program, kLongSaleRuleText, false, window) == kIdOk
               ? 0
               : kRefused;
  }
  const bool blocked = (acct.Flags & kOpenOrdersCount) && !(acct.Flags2 & kCancelSellsEqual) &&
                       !HasNoBetterOpenSell(*order, position);
  const bool replace = order->IsReason(MsgReasons::Replace);
  if (blocked) {
    const bool asked = window || program;
    if (held > 0 && (acct.Flags & kSwipeMaySplit) && order->Dest != "SWIPE" && asked && transmit) {
      COrderMsg longPart = *order;
      if (replace) {
        BringDownTo(longPart, held);
      } else {
        longPart.Qty = held;
      }
      if (!(replace && order->IsReason(MsgReasons::QtyIncrease) && longPart.Qty == order->OldQty)) {
        SendPiece(longPart, acct, program, window);
        window = StillOpen(window);
      }
      order->Side = 'T';
      order->Qty = qty - held;
    }
    if (!asked) return kRefusedSilently;
    ShowPositionRuleDialog(*order, program, kShortSaleRuleText, true, window);
    return kSentInPieces;
  }
  if (held <= 0) {
    if (!replace) {
      order->Side = 'T';
      return 0;
    }
    ShowPositionRuleDialog(*order, program, kLongSaleRuleText, true, window);
    return kRefused;
  }
  if (!transmit) return kRefusedSilently;
  return SplitSale(order, acct, program, window, held, qty, kLongSaleRuleText);
}

int COrderChecker::CheckLongSaleRuleGroup(COrderMsg* order, const CAcctItem& acct,
                                          CMsgSubscriber* program, CBaseFrame*& window,
                                          bool transmit) {
  if (!RuleApplies(*order)) return 0;
  const int held = m_cache.Positions().GetGroupPosition(order->Sym, acct.BoGroupId, 'E');
  const int qty = RuleQty(*order);
  if (held >= qty) return 0;
  if (held <= 0) {
    if (order->IsReason(MsgReasons::Create)) order->Side = 'T';
    return 0;
  }
  if (!transmit) return kRefusedSilently;
  return SplitSale(order, acct, program, window, held, qty, kLongSaleRuleText);
}

int COrderChecker::CheckOpenCloseOpening(COrderMsg* order, const CAcctItem& acct,
                                         CMsgSubscriber* program, CBaseFrame*& window,
                                         const SPositionData& data, bool transmit) {
  if (!RuleApplies(*order)) return 0;
  int held = data.position;
  if (acct.Flags & kOptionOpenOrders) {
    held += m_cache.GetOpenOrderExposure(order, true, true, true, false);
  }
  const bool opposite = data.buying ? held < 0 : held > 0;
  if (!opposite) return 0;
  if (acct.Flags & kOpenCloseStrict) {
    ShowOpenCloseViolation(*order, program, window);
    return kOpenCloseRefused;
  }
  if (!(acct.Flags & kOpenCloseAuto)) return 0;
  const int qty = RuleQty(*order);
  const int cover = std::abs(held);
  if (cover >= qty) {
    order->OpenClose = 'C';
    order->CoverPos = true;
    openCloseDecided = true;
    return 0;
  }
  if ((window == nullptr && program == nullptr) || !transmit) return kOpenCloseRefused;
  COrderMsg closing = *order;
  closing.OpenClose = 'C';
  closing.CoverPos = true;
  COrderMsg opening = *order;
  SplitAt(*order, cover, qty, closing, opening);
  openCloseDecided = true;
  // The opening piece follows only a closing piece that went.
  if (!CheckOptionLimits(&closing, acct, program, window, data.closing, cover, data)) {
    return kSentInPieces;
  }
  SendPiece(closing, acct, program, window);
  window = StillOpen(window);
  if (opening.Qty > 0 &&
      CheckOptionLimits(&opening, acct, program, window, data.closing, opening.Qty, data)) {
    SendPiece(opening, acct, program, window);
  }
  return kSentInPieces;
}

int COrderChecker::CheckOpenCloseClosing(COrderMsg* order, const CAcctItem& acct,
                                         CMsgSubscriber* program, CBaseFrame*& window,
                                         const SPositionData& data, bool transmit) {
  if (!RuleApplies(*order)) return 0;
  int held = data.position;
  if (acct.Flags & kOptionOpenOrders) {
    held += m_cache.GetOpenOrderExposure(order, true, true, true, false);
  }
  const bool opposite = data.buying ? held < 0 : held > 0;
  const int qty = RuleQty(*order);
  const int cover = std::abs(held);
  if (acct.Flags & kOpenCloseStrict) {
    if (!opposite || cover < qty) {
      ShowOpenCloseViolation(*order, program, window);
      return kOpenCloseRefused;
    }
    return 0;
  }
  if (!(acct.Flags & kOpenCloseAuto)) return 0;
  if (!opposite) {
    order->OpenClose = 'O';
    order->CoverPos = false;
    openCloseDecided = true;
    return 0;
  }
  if (cover >= qty) return 0;
  if ((window == nullptr && program == nullptr) || !transmit) return kOpenCloseRefused;
  COrderMsg closing = *order;
  COrderMsg opening = *order;
  opening.OpenClose = 'O';
  opening.CoverPos = false;
  SplitAt(*order, cover, qty, closing, opening);
  if (!CheckOptionLimits(&closing, acct, program, window, data.closing, cover, data)) {
    return kSentInPieces;
  }
  SendPiece(closing, acct, program, window);
  window = StillOpen(window);
  if (opening.Qty > 0) {
    openCloseDecided = true;
    if (CheckOptionLimits(&opening, acct, program, window, false, opening.Qty, data)) {
      SendPiece(opening, acct, program, window);
    }
  }
  return kSentInPieces;
}
