#include "manager/core/checks/OrderChecker.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <utility>

#include "manager/admin/AppSettings.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/checks/OrderRules.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kSwipeNeedsLimitText = 3296;
constexpr UINT kNoSuchSwipeListText = 3297;

constexpr UINT kOneChangePerSecondText = 3298;
constexpr UINT kRecordIdText = 3299;
constexpr UINT kQuoteOfAnotherSymbolText = 7725;
constexpr UINT kNoOrderServerText = 7726;
constexpr UINT kAccountGoneText = 7727;
constexpr UINT kQuoteGoneText = 7728;
constexpr UINT kRecordsKeptChangingText = 7729;
// How often a pass starts again on records a reload replaced under its questions before it
// gives up.
constexpr int kPassRounds = 3;
constexpr UINT kRateWaitCancelText = 7419;
constexpr UINT kRateWaitOrderText = 7420;

// Station rights.
constexpr std::uint32_t kRightNoRateLimit = 0x10000000;  // Features
constexpr std::uint32_t kRightLocateOverride = 0x40;     // Features2

constexpr int kAcctNeedsLocate = 0x1000;  // Flags

// The answers of the rule dialogs.
constexpr int kIdOk = 1;
// The local program's order window may take orders again.
constexpr int kGeneralMsgDone = 15;
constexpr int kSendAsItIs = 100;
constexpr int kSendWithoutRule = 101;

constexpr int kFlag2ShortRestricted = 0x2;
constexpr int kFlag2AnswerOk = 0x10;
constexpr int kFlagDayToExt = 0x400000;

// The order words of the price field and of the order-type qualifier.
constexpr UINT kMarketText = 2879;
constexpr UINT kMarketOnCloseText = 3063;
constexpr UINT kOnCloseText = 3064;
constexpr UINT kPeggedText = 2880;
constexpr UINT kMarketToLimitText = 3065;
constexpr UINT kLimitWithoutPriceText = 2817;
constexpr UINT kStopText = 2823;
constexpr UINT kStopFlaggedText = 2824;
constexpr UINT kStopLimitText = 2712;
constexpr UINT kStopLimitFlaggedText = 2713;
constexpr UINT kTrailingStopText = 2714;

constexpr int kFlagExtraStop = 0x4;
constexpr int kFlagTrailing = 0x20000;

void TrimLeft(CString& text) { text.TrimLeft(); }

bool TextIs(const CString& text, UINT id) {
  const CString word = LoadResText(id);
  return !word.IsEmpty() && text == word;
}

// At most ten significant digits, as the order windows keep a typed price.
double TenDigits(double price) {
  if (price > 0) price += 1e-15;
  if (price < 0) price -= 1e-15;
  char text[64];
  std::snprintf(text, sizeof text, "%.10lg", price);
  return std::strtod(text, nullptr);
}

}  // namespace

namespace checks {

namespace {

// After a dialog about a program's order the program hears that it may go on; a window's comes
// forward again (when it is still open).
void ReleaseRequester(COrderServiceHost& host, CMsgSubscriber* program, CBaseFrame*& window) {
  if (window && !host.IsFrameOpen(window)) window = nullptr;
  if (program) {
    host.SendGeneralMsgToLocal(kGeneralMsgDone, program);
  } else {
    host.BringToFront(window);
  }
}

// The notices that stand over the requester, brought forward first and released after; true
// when the user's answer lets the order go on.
bool ShowOverRequester(COrderServiceHost& host, const SOrderNotice& notice, bool refuse,
                       const COrderMsg& order, const CString& summary, CMsgSubscriber* program,
                       CBaseFrame*& window) {
  host.BringToFront(window);
  bool goOn = false;
  if (notice.form == SOrderNotice::Form::Exposure) {
    host.ShowNotice(notice, program, window, order, summary, refuse);
    // Released without forgetting a closed window.
    CBaseFrame* released = window;
    ReleaseRequester(host, program, released);
    return false;
  }
  if (refuse) host.SignalReject();
  if (!refuse || !notice.boxOff) {
    goOn = host.ShowNotice(notice, program, window, order, summary, refuse);
  }
  ReleaseRequester(host, program, window);
  return goOn;
}

}  // namespace

bool ActOnVerdict(COrderServiceHost& host, const COrderChecker& checker, const SVerdict& verdict,
                  const COrderMsg& order, CMsgSubscriber* program, CBaseFrame*& window) {
  using Form = SOrderNotice::Form;
  using Audience = SOrderNotice::Audience;
  SOrderNotice notice = verdict.notice;
  if (verdict.Passes() && notice.form == Form::None) return true;
  CMsgSubscriber* toProgram = notice.audience == Audience::Window ? nullptr : program;
  CBaseFrame* toWindow = notice.audience == Audience::Program ? nullptr : window;
  if (notice.caption.IsEmpty()) notice.caption = host.GetAppTitle();
  const bool refuse = verdict.kind == SVerdict::Kind::Refuse;
  const CString summary = notice.form == Form::None ? CString() : checker.FormatOrderSummary(order);
  bool goOn = false;
  switch (notice.form) {
    case Form::None:
      break;
    case Form::PositionRule:
    case Form::OpenClose:
      goOn = ShowOverRequester(host, notice, refuse, order, summary, toProgram, window);
      break;
    case Form::Exposure:
      // Nobody to tell: the order only stays.
      if (toProgram || toWindow) {
        ShowOverRequester(host, notice, refuse, order, summary, toProgram, window);
      }
      break;
    case Form::Question:
      // A program's order without a window is asked over the main window, brought forward.
      if (toProgram && toWindow == nullptr) host.BringToFront(nullptr);
      goOn = host.ShowNotice(notice, toProgram, toWindow, order, summary, refuse);
      break;
    case Form::RiskLimit:
      if (notice.acct) goOn = host.ShowNotice(notice, toProgram, toWindow, order, summary, refuse);
      break;
    default:
      goOn = host.ShowNotice(notice, toProgram, toWindow, order, summary, refuse);
      break;
  }
  if (verdict.Passes()) return true;
  if (verdict.kind != SVerdict::Kind::Ask) return false;
  if (window && !host.IsFrameOpen(window)) window = nullptr;
  return goOn;
}

}  // namespace checks

CString CTempIdMaker::Make(const CString& login, OrvTime now) {
  const CTime time(now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", time.GetYear(), time.GetMonth(),
                time.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond());
  CString id;
  id.Format("%s-%s-%d", login.GetString(), stamp + 3, m_next);
  m_next = m_next >= 999999 ? 0 : m_next + 1;
  return id;
}

CBaseFrame* COrderChecker::StillOpen(CBaseFrame* window) const {
  return window && m_host.IsFrameOpen(window) ? window : nullptr;
}

void COrderChecker::Refuse(CMsgSubscriber* program, CBaseFrame* window, const CString& text,
                           const COrderMsg& order, const CString& caption) {
  SOrderNotice notice;
  notice.form = SOrderNotice::Form::Report;
  notice.text = text;
  notice.caption = caption.IsEmpty() ? m_host.GetAppTitle() : caption;
  m_host.ShowNotice(notice, program, window, order, FormatOrderSummary(order), true);
}

void COrderChecker::Refuse(CMsgSubscriber* program, CBaseFrame* window, unsigned textId,
                           const COrderMsg& order, unsigned captionId) {
  Refuse(program, window, LoadResText(textId), order,
         captionId ? LoadResText(captionId) : CString());
}

// --- The pass ------------------------------------------------------------------------------------

CString COrderChecker::CheckAndSend(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window,
                                    bool transmit, CQuoteInfo* quote,
                                    const SOrderAttributes* attributes) {
  const int outerSent = std::exchange(m_sentInPass, 0);
  CString result = RunPass(order, program, window, transmit, quote, attributes);
  m_lastPassSent = !result.IsEmpty() || m_sentInPass > 0;
  m_sentInPass = outerSent;
  return result;
}

CString COrderChecker::RunPass(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window,
                               bool transmit, CQuoteInfo* quote,
                               const SOrderAttributes* attributes) {
  if (order == nullptr) return CString();
  SShareClassHint hint;
  if (quote != nullptr) hint = {quote->Sym, quote->ShareClass()};
  std::swap(m_classHint, hint);
  // Given back however the pass ends.
  struct SRestore {
    SShareClassHint& target;
    SShareClassHint& saved;
    ~SRestore() { std::swap(target, saved); }
  } restore{m_classHint, hint};
  const CAcctItem* acct = Prepare(order, program, window, attributes);
  // An order judged by another symbol's quote would pass or fail checks that are not its own.
  if (quote != nullptr && !QuoteIsTheOrders(*order, *quote)) {
    Refuse(program, window,
           FormatResText(kQuoteOfAnotherSymbolText, order->Sym.GetString(),
                         m_cache.QuoteKey(quote->Sym, quote->ShareClass()).GetString()),
           *order, CString());
    return CString();
  }
  if (order->OrderFlags2 & COrderMsg::kFlag2ComplexOption) {
    return SendImmediate(order, acct, program, window, transmit);
  }

  const bool create = order->IsReason(MsgReasons::Create);
  const bool replace = order->IsReason(MsgReasons::Replace);
  if (create || replace) {
    if (!RunChecks(order, acct, program, window, quote, transmit)) return CString();
  }
  return SendChecked(order, acct, program, window, transmit);
}

bool COrderChecker::QuoteIsTheOrders(const COrderMsg& order, const CQuoteInfo& quote) const {
  // The tickets send the root of a share class (BRK for BRK.B), which is the record's symbol.
  if (quote.Sym == order.Sym) return true;
  return m_cache.QuoteKey(quote.Sym, quote.ShareClass()) == order.Sym || FindQuote(order) == &quote;
}

const CAcctItem* COrderChecker::Prepare(COrderMsg* order, CMsgSubscriber* program,
                                        CBaseFrame* window, const SOrderAttributes* attributes) {
  order->Sym.Trim();
  order->Acct.Trim();
  if (CCacheHost* session = m_cache.GetHost()) {
    order->Instrument = session->GetSymbolInstrument(order->Sym, order->Instrument);
  }
  order->TifSeconds = order->Tif == '3' ? 180 : order->Tif == '5' ? 300 : 0;
  CString trader = m_host.GetTraderName();
  if (trader.IsEmpty() && m_cache.GetHost()) trader = m_cache.GetHost()->GetUserId();
  order->OriginPid = trader;
  // A program's order carries the program's identity, so that what the server answers to it
  // (the acknowledgement, an order it returns) is relayed back to the program.
  order->SourceThreadId = m_host.GetRequesterId(program, window);
  if (order->Source == 0) order->Source = 'M';
  // Stamped once the symbol and instrument are settled: the destination's defaults and the
  // quote are looked up by them.
  if (order->IsReason(MsgReasons::Create)) StampAttributes(order, attributes);
  m_cache.SetSymInfo(order);
  return m_cache.FindAccount(order->Acct);
}

namespace {
// "%H%M%S" of a time; empty for none.
CString ClockText(OrvTime when) {
  CString text;
  if (when == 0) return text;
  const CTime time(when);
  text.Format("%02d%02d%02d", time.GetHour(), time.GetMinute(), time.GetSecond());
  return text;
}
}  // namespace

namespace {

void AppendExecInst(COrderMsg* order, const CString& code) {
  order->ExecInst += ' ';
  order->ExecInst += code;
  TrimLeft(order->ExecInst);
}

// The locate the user chose, and when the client gave the order; the located flag follows the
// broker.
void StampChosenLocate(COrderMsg* order, const SOrderAttributes* mine) {
  if (mine) {
    order->LocateBroker = mine->locateBroker;
    order->LocateQty = mine->locateQty;
    order->LocateTime = ClockText(mine->locateTime);
    if (mine->rcvdTimeSet) order->OrderRcvdTime = ClockText(mine->rcvdTime);
  }
  if (order->LocateBroker.IsEmpty()) {
    order->OrderFlags &= ~COrderMsg::kFlagLocated;
  } else {
    order->OrderFlags |= COrderMsg::kFlagLocated;
  }
}

// The minimum quantity chosen, else the destination's: whole (all or none included), or, off,
// only for an order that is not all or none.
void StampMinQty(COrderMsg* order, const SOrderAttributes* mine, const CPropDestItemEx* dest,
                 bool whole) {
  const bool chosen = mine && mine->minQty >= -1 && whole;
  const int v = chosen ? mine->minQty : dest ? dest->MinQty : 0;
  if (!whole) {
    if (v > 0 && order->ExecInst.Find('G') < 0) order->MinQty = v;
    return;
  }
  if (v == -1) {
    order->MinQty = order->Qty;
    order->ExecInst = "G";
  } else if (v > 0) {
    order->MinQty = v;
  }
}

// The discretion of an order that is not of a plain type, and a pegged order's peg.
void StampPeg(const COrderServiceHost& host, COrderMsg* order, const SOrderAttributes* mine,
              const CPropDestItemEx* dest, const CQuoteInfo* quote) {
  const int type = order->PriceType;
  const bool plainType = (type >= 1 && type <= 4) || type == 14 || type == 15;
  if (!plainType) {
    if (mine) {
      order->Discretion = mine->discretion;
    } else if (dest->UseDiscretion) {
      order->Discretion = dest->Discretion;
    }
  }
  if (type != static_cast<int>(PriceTypes::Pegged)) return;
  if (mine) {
    order->Discretion = mine->discretion;
    order->PegDiff = mine->pegDiff;
    order->LmtPrice = mine->pegLimit;
    if (mine->pegType) AppendExecInst(order, CString(mine->pegType));
    return;
  }
  if (order->ExecInst.FindOneOf("RPMT") >= 0) return;
  if (dest->PegType) AppendExecInst(order, CString(dest->PegType));
  if (order->PegDiff == 0) order->PegDiff = dest->PegDiff;
  if (order->LmtPrice == 0) {
    order->LmtPrice = host.EvalPriceKeyword(dest->PegLimitRef, dest->PegLimitOffset, quote);
  }
}

// The destination's execution codes and the displayed quantity, chosen or the destination's.
void StampDisplay(COrderMsg* order, const SOrderAttributes* mine, const CPropDestItemEx* dest) {
  if (dest && dest->AddExecInst2) AppendExecInst(order, "2");
  if (dest && dest->AddExecInst6) AppendExecInst(order, "6");
  if (mine && mine->displayQty >= -1) {
    order->Display = mine->displayQty == -1 ? order->Qty : mine->displayQty;
  } else if (dest && order->Display < 0) {
    order->Display = dest->DisplayQty >= 0 ? dest->DisplayQty : order->Qty;
  }
}

}  // namespace

void COrderChecker::StampAttributes(COrderMsg* order, const SOrderAttributes* mine) {
  StampChosenLocate(order, mine);
  const CPropDestItemEx* dest = m_host.FindDestInfo(order->Dest, order->Instrument);
  // Without a destination record only what the user chose applies.
  if (dest == nullptr && !mine) return;
  const CQuoteInfo* quote = dest ? FindQuote(*order) : nullptr;
  StampMinQty(order, mine, dest, minQtyFull);
  minQtyFull = true;
  StampPeg(m_host, order, mine, dest, quote);
  StampDisplay(order, mine, dest);
}

CString COrderChecker::SendImmediate(COrderMsg* order, const CAcctItem* acct,
                                     CMsgSubscriber* program, CBaseFrame* window, bool transmit) {
  // A window's spread is held to what a program's is: the station's rights, the account's
  // state, one change a second and the send rate, as every other order a window sends.
  checks::SOrderCase item{*order, acct, program, window};
  if (!PassesRules(checks::ImmediatePathRules(), item)) return CString();
  window = StillOpen(item.window);
  if (!transmit) return CString();
  if (!ServerTakes(*order, program, window)) return CString();
  if (!order->IsReason(MsgReasons::Create) && IsSecondRequest(*order, program, window)) {
    return CString();
  }
  TakeSendSlot(*order, window);
  order->SourceThreadId = m_host.GetRequesterId(program, window);
  if (!WriteToServer(order)) {
    ReportNotSent(*order, program, StillOpen(window));
    return CString();
  }
  ++m_sentInPass;
  return CString();
}

bool COrderChecker::PassesRules(std::span<const checks::Rule> rules, checks::SOrderCase& item) {
  const checks::SRuleContext context{m_cache, m_host};
  for (const checks::Rule rule : rules) {
    if (!Act(rule(context, item), item)) return false;
  }
  return true;
}

bool COrderChecker::RunChecks(COrderMsg* order, const CAcctItem*& acct, CMsgSubscriber* program,
                              CBaseFrame*& window, CQuoteInfo* quote, bool transmit) {
  // The rules complete the order as they go: a pass that starts again starts from the order as
  // it came.
  const COrderMsg asGiven = *order;
  const bool quoteGiven = quote != nullptr;
  // The window's quote is followed by its key while it is the cache's record; a record of the
  // window's own stays the window's.
  CString givenKey = quote ? m_cache.QuoteKey(quote->Sym, quote->ShareClass()) : CString();
  if (quote && m_cache.FindQuoteInfo(givenKey) != quote) givenKey.Empty();
  std::vector<CString> shown;
  for (int round = 0; round < kPassRounds; ++round) {
    if (round > 0) {
      *order = asGiven;
      acct = m_cache.FindAccount(order->Acct);
      if (!givenKey.IsEmpty()) quote = m_cache.FindQuoteInfo(givenKey);
    }
    // The tick test wants a quote the window gave; a looked-up one does not count.
    checks::SOrderCase item{*order, acct, program, window, quote, quoteGiven};
    item.transmit = transmit;
    item.shown = &shown;
    if (!quoteGiven) {
      item.quote = checks::FindQuote(m_cache, *order);
      if (item.quote) item.quoteKey = m_cache.AddInstrumentSuffix(order->Sym, order->Instrument);
    } else {
      item.quoteKey = givenKey;
    }
    const bool passed = PassesRules(checks::CommonRules(), item) && RunInstrumentChecks(item);
    window = item.window;
    acct = item.acct;
    if (!item.recordsReplaced) return passed;
    // Nothing of it went yet: a piece sent ends the pass before any record is looked at again.
  }
  Refuse(program, window, kRecordsKeptChangingText, *order);
  return false;
}

bool COrderChecker::RecordsStillThere(checks::SOrderCase& item) {
  const COrderMsg& order = item.order;
  const CAcctItem* acct = m_cache.FindAccount(order.Acct);
  if (item.acct != nullptr && acct == nullptr) {
    Refuse(item.program, item.window, FormatResText(kAccountGoneText, order.Acct.GetString()),
           order, CString());
    return false;
  }
  CQuoteInfo* quote = item.quoteKey.IsEmpty() ? nullptr : m_cache.FindQuoteInfo(item.quoteKey);
  if (!item.quoteKey.IsEmpty() && quote == nullptr) {
    Refuse(item.program, item.window, FormatResText(kQuoteGoneText, item.quoteKey.GetString()),
           order, CString());
    return false;
  }
  const CItemInfo* holder =
      item.holderRead ? m_cache.Positions().FindAccountHolder(order.Acct) : nullptr;
  const CRiskItem* risk =
      item.riskRead ? m_cache.RiskItems().FindRiskItem(order, order.Sym, false) : nullptr;
  if (acct != item.acct || quote != item.quote || holder != item.holder || risk != item.risk) {
    item.recordsReplaced = true;
    return false;
  }
  return true;
}

// --- The send ------------------------------------------------------------------------------------

CString COrderChecker::SendChecked(COrderMsg* order, const CAcctItem* acct, CMsgSubscriber* program,
                                   CBaseFrame* window, bool transmit) {
  if (order == nullptr) return CString();
  // Nothing is filed or counted for an order that cannot leave: it would wait for nothing, and
  // the next login's reload would take it without a word.
  if (transmit && !ServerTakes(*order, program, window)) return CString();
  if (acct == nullptr) acct = m_cache.FindAccount(order->Acct);
  if (order->IsReason(MsgReasons::Cancel) || order->IsReason(MsgReasons::Replace)) {
    if (order->IsReason(MsgReasons::Replace)) order->SetReason(MsgReasons::Replace);
    if (!m_cache.RecordCancelRequest(order)) return CString();
  }
  const bool createOrReplace =
      order->IsReason(MsgReasons::Create) || order->IsReason(MsgReasons::Replace);
  if (order->Instrument == 'E' && IsShortOrder(order->Side) && createOrReplace && acct &&
      (acct->Flags & kAcctNeedsLocate) && !(order->OrderFlags & COrderMsg::kFlagLocated)) {
    if (m_cache.ConfirmOrder(order, program, window) < 0) return CString();
    window = StillOpen(window);
  }
  return SendSwipeOrder(order, program, window, transmit);
}

void COrderChecker::StampQuotePrices(COrderMsg* order) const {
  const CQuoteInfo* quote = FindQuote(*order);
  const char shareClass = m_classHint.shareClass;
  if (quote == nullptr && order->Instrument == 'E' && shareClass != 0 && shareClass != '*' &&
      m_classHint.root == order->Sym) {
    quote = m_cache.FindQuoteInfo(order->Sym, shareClass);
  }
  if (quote == nullptr) return;
  order->LastPrice = quote->LastPrice;
  order->BidPrice = quote->BidPrice;
  order->AskPrice = quote->AskPrice;
}

bool COrderChecker::CanRequestNow(int recordId, const CString& key) {
  if (recordId < 1) return true;
  auto& times = m_cache.GetSendTimes();
  const OrvTime now = GetClock().Now();
  // The rule looks back one second: once a second the old entries go, so the map stays small
  // all day.
  if (now != m_lastPurge) {
    m_lastPurge = now;
    m_cache.PurgeSendTimes();
  }
  CString id;
  id.Format("%d", recordId);
  const CString& name = key.IsEmpty() ? id : key;
  auto found = times.find(name);
  if (found != times.end() && found->second == now) return false;
  times[name] = now;
  return true;
}

void COrderChecker::TakeSendSlot(const COrderMsg& order, CBaseFrame*& window) {
  const CStationCfg* station = m_host.GetStation();
  if (station && (station->Features & kRightNoRateLimit)) return;
  bool waited = false;
  for (;;) {
    const OrvTime now = GetClock().Now();
    if (now != m_sendSecond) {
      m_sendSecond = now;
      m_sendCount = 0;
    }
    // An order that waited counts in the second it leaves in, like every other: orders that
    // entered during the wait may have filled that second too.
    if (m_sendCount < kOrdersPerSecond) {
      ++m_sendCount;
      break;
    }
    const bool cancel = !order.IsReason(MsgReasons::Create) && !order.IsReason(MsgReasons::Replace);
    waited = true;
    m_host.WaitForNextSecond(cancel ? kRateWaitCancelText : kRateWaitOrderText);
    if (GetClock().Now() == now) {
      // A clock that does not move (no session to pump) would hold the order for ever.
      ++m_sendCount;
      break;
    }
  }
  if (waited) window = StillOpen(window);
}

bool COrderChecker::WriteToServer(COrderMsg* order) {
  CCacheHost* session = m_cache.GetHost();
  if (session == nullptr || !session->CanCarryOrders()) return false;
  session->StampFromMainConnection(*order);
  order->OriginPid = session->GetUserId();
  order->OriginHostName = order->SourceHostName;
  order->OriginIp = order->SourceIp;
  if (!session->SendToServer(*order)) return false;
  ++m_passedToServer;
  return true;
}

bool COrderChecker::ServerTakes(const COrderMsg& order, CMsgSubscriber* program,
                                CBaseFrame* window) {
  const CCacheHost* session = m_cache.GetHost();
  if (session && session->CanCarryOrders()) return true;
  ReportNotSent(order, program, window);
  return false;
}

void COrderChecker::ReportNotSent(const COrderMsg& order, CMsgSubscriber* program,
                                  CBaseFrame* window) {
  const CString text = LoadResText(kNoOrderServerText);
  m_host.ReportUnsent(program, window, order, text, FormatOrderSummary(order));
  if (program) m_host.ReturnToProgram(program, order, text);
}

bool COrderChecker::IsSecondRequest(const COrderMsg& order, CMsgSubscriber* program,
                                    CBaseFrame* window) {
  if (CanRequestNow(order.RecordId, CString())) return false;
  const COrderUpdateItem* held = m_cache.FindOrderByNumber(order.RecordId);
  CString summary;
  if (held) {
    summary = FormatSummaryLine(held->Side, held->Qty, held->Sym, m_host.OrderMsgPriceText(order),
                                held->Dest, held->Acct);
  } else {
    summary.Format("%s%d", LoadResText(kRecordIdText).GetString(), order.RecordId);
  }
  SOrderNotice notice;
  notice.form = SOrderNotice::Form::Report;
  notice.text = LoadResText(kOneChangePerSecondText);
  notice.caption = m_host.GetAppTitle();
  m_host.ShowNotice(notice, program, window, order, summary, true);
  return true;
}

COrderChecker::RecordRequest COrderChecker::AdmitRecordRequest(const COrderUpdateItem& order,
                                                               CBaseFrame* window) {
  COrderMsg request;
  request.AddReason(MsgReasons::Cancel);
  request.RecordId = order.RecordId;
  request.Instrument = order.Instrument;
  request.Side = order.Side;
  request.Qty = order.Qty;
  request.Sym = order.Sym;
  request.Dest = order.Dest;
  request.Acct = order.Acct;
  request.LmtPrice = order.LmtPrice;
  request.StpPrice = order.StpPrice;
  request.PriceType = order.PriceType;
  if (!ServerTakes(request, nullptr, window)) return RecordRequest::Unreachable;
  if (IsSecondRequest(request, nullptr, window)) return RecordRequest::Refused;
  TakeSendSlot(request, window);
  // The wait may have outlasted the connection.
  if (!ServerTakes(request, nullptr, window)) return RecordRequest::Unreachable;
  ++m_passedToServer;
  return RecordRequest::Go;
}

CString COrderChecker::SendSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window,
                                      bool transmit) {
  if (order == nullptr) return CString();
  CCacheHost* session = m_cache.GetHost();
  const CAppSettings* settings = session ? session->GetSettings() : nullptr;
  if (settings && settings->Misc.DayToExt) order->OrderFlags |= kFlagDayToExt;
  if (const CMdxInfo* status = m_cache.FindMdxInfo(order->Sym)) {
    order->Imbalance = status->ExchQty1;
    order->HaltReason = status->Code1;
    // The state as the quote rows show it: the status value's three bits.
    if (IsShortSaleRestricted(status->Status & 0x7)) order->OrderFlags2 |= kFlag2ShortRestricted;
  }
  const bool create = order->IsReason(MsgReasons::Create);
  if (create) {
    StampQuotePrices(order);
    const bool swipe =
        order->Dest == "SWIPE" && m_host.CanSwipe() && !m_host.MarketsOf(order->Sym).brazil;
    // A refused order leaves nothing behind: it is filed only once it passed.
    if (swipe && !CheckSwipeOrder(order, program, window)) return CString();
    if (order->TempId.IsEmpty()) order->TempId = m_host.MakeTempId();
    m_cache.AddPendingOrder(order);
    if (order->Display < 0 || order->Display > order->Qty) order->Display = order->Qty;
    if (swipe) {
      m_cache.AddSwipeOrder(order);
      CString tempId = order->TempId;
      order->TempId.Empty();
      return tempId;
    }
  } else if (order->IsReason(MsgReasons::Replace)) {
    if (order->Display < 0 || order->Display > order->LvsQty) order->Display = order->LvsQty;
  }
  if (!create && IsSecondRequest(*order, program, window)) return CString();
  if (transmit) {
    TakeSendSlot(*order, window);
    // The connection may have gone while the order waited its turn: it goes nowhere then, and
    // is said to have gone nowhere.
    if (!WriteToServer(order)) {
      if (create) m_cache.RemovePendingOrder(order);
      order->TempId.Empty();
      ReportNotSent(*order, program, StillOpen(window));
      return CString();
    }
    if (create) SendOrderUpdate(m_cache.FindOrderByKey(order->TempId), 'A');
  }
  CString tempId = order->TempId;
  order->TempId.Empty();
  if (order->IsReason(MsgReasons::Replace) && (order->OrderFlags2 & kFlag2AnswerOk)) return "OK";
  return tempId;
}

bool COrderChecker::AnswerReturnedOrder(COrderMsg* order, CMsgSubscriber* program,
                                        CBaseFrame* window) {
  if (order == nullptr) return false;
  // The answer's send: as a new request, with nothing of the refusal left on it.
  auto sendAgain = [&] {
    order->ClearRejectReason();
    order->DestHostName.Empty();
    order->DestIp.Empty();
    order->DestPort = 0;
    order->DestThreadId = 0;
    CheckAndSend(order, program, StillOpen(window), true, nullptr);
  };
  auto released = [&] {
    if (program) {
      m_host.SendGeneralMsgToLocal(15, program);
    } else {
      m_host.BringToFront(StillOpen(window));
    }
  };
  // A question the trader cannot answer now leaves the order refused, as if declined.
  const CString asked = "Returned order " + order->Sym + " " + order->GetRejectReasonString();
  if (order->IsRejectReason(MsgRejectReasons::NxRules)) {
    if (program == nullptr && window == nullptr) return true;
    int answer = 0;
    m_host.AskForServer([&] { answer = m_host.RunServerRuleDialog(program, window, *order); },
                        asked);
    released();
    if (answer == kIdOk) {
      order->RemoveReason(MsgReasons::CheckNxRules);
      sendAgain();
    }
    return true;
  }
  if (order->IsRejectReason(MsgRejectReasons::Nx30SecRule)) {
    const COrderUpdateItem* earlier = m_cache.FindRecentDuplicateOrder(order);
    if (earlier == nullptr || (program == nullptr && window == nullptr)) return true;
    const CString startTime = earlier->OrderTime;
    int answer = 0;
    m_host.AskForServer(
        [&] { answer = m_host.RunThirtySecondDialog(program, window, *order, startTime); }, asked);
    released();
    if (answer == kSendWithoutRule) order->RemoveReason(MsgReasons::CheckNx30SecRule);
    if (answer == kSendAsItIs || answer == kSendWithoutRule) sendAgain();
    return true;
  }
  const CStationCfg* station = m_host.GetStation();
  if (order->IsRejectReason(MsgRejectReasons::HardToBorrow) && order->LocateBroker.IsEmpty() &&
      station && (station->Features2 & kRightLocateOverride)) {
    int confirmed = -1;
    m_host.AskForServer([&] { confirmed = m_cache.ConfirmOrder(order, program, window); }, asked);
    if (confirmed >= 0) sendAgain();
    return true;
  }
  return false;
}

void COrderChecker::SendOrderUpdate(const COrderUpdateItem* order, char action) {
  if (order == nullptr) return;
  m_host.BroadcastOrderUpdate(*order, action);
}

bool COrderChecker::CheckSwipeOrder(COrderMsg* order, CMsgSubscriber* program, CBaseFrame* window) {
  if (order->LmtPrice <= 0 && order->PriceType != static_cast<int>(PriceTypes::Lmt)) {
    Refuse(program, window, kSwipeNeedsLimitText, *order);
    return false;
  }
  const CCacheHost* session = m_cache.GetHost();
  const CAppSettings* settings = session ? session->GetSettings() : nullptr;
  CString list = order->ExecBroker;
  const bool option = order->Instrument == 'O';
  if (list.IsEmpty() && settings)
    list = option ? settings->Misc.DefSwipeOpt : settings->Misc.DefSwipe;
  const CString key = option ? list + "_^" : list;
  if (settings == nullptr || settings->SwipeLists.count(key) == 0) {
    Refuse(program, window, FormatResText(kNoSuchSwipeListText, list.GetString()), *order,
           CString());
    return false;
  }
  order->ExecBroker = list;
  return true;
}

void COrderChecker::ApplyOrderTypeText(COrderMsg* order, const CString& priceText,
                                       const CString& qualifier, double secondPrice,
                                       const CQuoteInfo* quote) const {
  if (order == nullptr) return;
  order->OrderFlags &= ~(kFlagExtraStop | kFlagTrailing);
  order->LmtPrice = 0;
  order->StpPrice = 0;
  static constexpr struct {
    UINT text;
    PriceTypes type;
  } kPriceWords[] = {
      {kMarketText, PriceTypes::Mkt},        {kMarketOnCloseText, PriceTypes::MktClo},
      {kOnCloseText, PriceTypes::Clo},       {kPeggedText, PriceTypes::Pegged},
      {kMarketToLimitText, PriceTypes::Mtl}, {kLimitWithoutPriceText, PriceTypes::Lmt},
  };
  for (const auto& word : kPriceWords) {
    if (!TextIs(priceText, word.text)) continue;
    order->PriceType = static_cast<int>(word.type);
    if (word.text == kPeggedText) order->LmtPrice = secondPrice;
    if (word.text == kLimitWithoutPriceText) order->LmtPrice = -1.0;
    return;
  }
  const double price = TenDigits(m_host.ParsePriceText(priceText, quote));
  order->LmtPrice = price;
  if (TextIs(qualifier, kStopText) || TextIs(qualifier, kStopFlaggedText)) {
    order->StpPrice = price;
    order->LmtPrice = 0;
    order->PriceType = static_cast<int>(PriceTypes::LmtStp);
    if (TextIs(qualifier, kStopFlaggedText)) order->OrderFlags |= kFlagExtraStop;
  } else if (TextIs(qualifier, kStopLimitText) || TextIs(qualifier, kStopLimitFlaggedText)) {
    order->StpPrice = price;
    order->LmtPrice = secondPrice;
    order->PriceType = static_cast<int>(PriceTypes::LmtStpLmt);
    if (TextIs(qualifier, kStopLimitFlaggedText)) order->OrderFlags |= kFlagExtraStop;
  } else if (TextIs(qualifier, kTrailingStopText)) {
    order->OrderFlags |= kFlagTrailing;
    order->TrailAmt = price;
    order->TrailInc = secondPrice;
    order->PriceType = static_cast<int>(PriceTypes::Mkt);
    order->LmtPrice = 0;
    order->StpPrice = 0;
  } else if (TextIs(qualifier, kOnCloseText)) {
    order->PriceType = static_cast<int>(PriceTypes::LmtClo);
  } else if (qualifier == "FUNARI") {
    order->PriceType = static_cast<int>(PriceTypes::Funari);
  } else {
    order->PriceType = static_cast<int>(PriceTypes::Lmt);
  }
}

bool COrderChecker::IsClosingOrder(COrderMsg* order, int position, int withOpen, int* openingQty) {
  const bool selling = !IsBuyOrder(order->Side);
  if ((position > 0 && selling) || (position < 0 && !selling)) order->CoverPos = true;
  if (!((withOpen > 0 && selling) || (withOpen < 0 && !selling))) return false;
  const int qty = order->IsReason(MsgReasons::Replace) ? order->LvsQty : order->Qty;
  const int held = withOpen < 0 ? -withOpen : withOpen;
  if (held >= qty) return true;
  if (openingQty) *openingQty = qty - held;
  return false;
}

CString COrderChecker::FormatOrderSummary(const COrderMsg& order) const {
  return FormatSummaryLine(order.Side, order.Qty, order.Sym, m_host.OrderMsgPriceText(order),
                           order.Dest, order.Acct);
}
