// The rules every create and replace passes before its instrument's own, and those of a
// program's order on the immediate path, each a verdict on the order.

#include <cmath>
#include <cstdio>

#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/checks/OrderRules.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

// The rules' texts: question or refusal, and caption (0: the application title).
namespace CommonText {
constexpr UINT kSoftLimit = 2918;
constexpr UINT kSoftLimitCaption = 2919;
constexpr UINT kNoMarketPrice = 7395;
constexpr UINT kNoMarketPriceCaption = 7394;
constexpr UINT kNoQuotePrice = 2634;
constexpr UINT kAboveAsk = 3301;
constexpr UINT kPriceAwayCaption = 3302;
constexpr UINT kBelowBid = 3303;
constexpr UINT kAcctNoLast = 7357;
constexpr UINT kAcctAboveLast = 7358;
constexpr UINT kAcctBelowLast = 7359;
constexpr UINT kAcctAwayCaption = 7392;
constexpr UINT kNoTick = 7703;
constexpr UINT kNoTickCaption = 7704;
constexpr UINT kNoQuoteCaption = 7705;
constexpr UINT kOffTick = 7706;
constexpr UINT kOffTickCaption = 7709;
constexpr UINT kNoBoardLot = 7718;
constexpr UINT kOffLot = 7719;
constexpr UINT kOffLotCaption = 7720;
constexpr UINT kNoLadderRight = 3260;
constexpr UINT kNoOptionsRight = 3261;
constexpr UINT kNoBuyToCoverRight = 3262;
constexpr UINT kNoGtcRight = 3263;
constexpr UINT kCloseOnly = 3264;
constexpr UINT kCloseOnlyCaption = 3265;
constexpr UINT kNoFlaggedStopRight = 5701;
constexpr UINT kNoTrailingRight = 5702;
constexpr UINT kNoTif = 7418;
constexpr UINT kNoOnCloseRight = 7441;
constexpr UINT kJapanOnlyPriceType = 7465;
constexpr UINT kUnknownAccount = 7700;
constexpr UINT kBadSymbol = 7701;
constexpr UINT kNoChangeRight = 7721;
constexpr UINT kNoOpeningRight = 7722;
}  // namespace CommonText

// The station's rights: the word (Features to Features4) and the bit.
struct SCommonRight {
  // Counted from 0, so 0 is Features and 3 is Features4; HasRight answers false for a number
  // outside 0 to 3.
  int word;
  std::uint32_t bit;
};
constexpr SCommonRight kGtcRight{0, 0x20};
constexpr SCommonRight kFlaggedStopRight{0, 0x100};
constexpr SCommonRight kTrailingRight{0, 0x10000};
constexpr SCommonRight kBuyToCoverRight{0, 0x80000};
constexpr SCommonRight kNeedMarketPriceRight{1, 0x2000};
constexpr SCommonRight kOnCloseRight{2, 0x40000};
constexpr SCommonRight kOpeningRight{3, 0x20000000};
constexpr SCommonRight kChangeRight{3, 0x40000000};

// Account bits.
constexpr int kCommonOpenInPosition = 0x8;            // Flags: equity open orders count
constexpr int kCommonOpenInFuturesPosition = 0x8000;  // Flags
// Compared as a whole value, unlike the two flags above: only a status of exactly 2 makes the
// account close-only.
constexpr int kCommonCloseOnlyStatus = 2;             // AcctStatus

// Absolute slack for rounding in double arithmetic, used both for prices against a bound and for
// counts of tick steps.
constexpr double kCommonEpsilon = 1e-10;

using checks::SOrderCase;
using checks::SRuleContext;
using Form = SOrderNotice::Form;
using Audience = SOrderNotice::Audience;

bool HasCommonRight(const SRuleContext& context, SCommonRight right) {
  return context.HasRight(right.word, right.bit);
}

SOrderNotice ReportOf(const CString& text, const CString& caption = CString(),
                      Audience audience = Audience::Requester) {
  return {Form::Report, audience, text, caption};
}

SOrderNotice ReportOf(UINT textId, UINT captionId = 0, Audience audience = Audience::Requester) {
  return ReportOf(LoadResText(textId), captionId ? LoadResText(captionId) : CString(), audience);
}

// ---- The rules of every create and replace, in their order

SVerdict ChangeNeedsRight(const SRuleContext& context, SOrderCase& item) {
  // Only a replace is held to this right; a new order passes. With no station HasRight answers
  // false, so a replace is then refused.
  if (item.order.IsReason(MsgReasons::Replace) && !HasCommonRight(context, kChangeRight)) {
    return checks::RefuseWithReport(CommonText::kNoChangeRight);
  }
  return SVerdict::Pass();
}

SVerdict SoftLimitAsks(const SRuleContext& context, SOrderCase& item) {
  const CAppSettings* settings = context.Settings();
  const int softLimit = settings ? settings->VurGeneral.SoftLmt : 10000;
  const COrderMsg& order = item.order;
  // A limit of 0 or less turns the question off, and a change that does not raise the quantity is
  // not asked about. With a limit of 500, a new order for 600 asks, a change from 800 to 600
  // passes, and one from 600 to 800 asks again. Exactly 500 passes.
  if (softLimit <= 0 || order.Qty <= softLimit || order.OldQty >= order.Qty) {
    return SVerdict::Pass();
  }
  return SVerdict::Ask({Form::Question, Audience::Requester,
                        FormatResText(CommonText::kSoftLimit, softLimit),
                        LoadResText(CommonText::kSoftLimitCaption)});
}

SVerdict CurrencyFilled(const SRuleContext& context, SOrderCase& item) {
  // A currency already on the order is kept. OrderValued needs this done first, because
  // CurrencyRate takes an empty currency as a rate of 1.
  if (item.order.Currency.IsEmpty()) {
    item.order.Currency = context.host.GetSymbolCurrency(item.order, item.quote);
  }
  return SVerdict::Pass();
}

SVerdict MarketPriceNeeded(const SRuleContext& context, SOrderCase& item) {
  const COrderMsg& order = item.order;
  const CQuoteInfo* quote = item.quote;
  // This right adds a demand instead of lifting one: a station without it skips the test. With it,
  // an order with neither limit nor stop needs a last or close price above 0, and a missing quote
  // counts as having neither.
  if (HasCommonRight(context, kNeedMarketPriceRight) && order.LmtPrice <= 0 &&
      order.StpPrice <= 0 &&
      (quote == nullptr || (quote->LastPrice <= 0 && quote->ClosePrice <= 0))) {
    return SVerdict::Refuse(
        ReportOf(CommonText::kNoMarketPrice, CommonText::kNoMarketPriceCaption, Audience::Window));
  }
  return SVerdict::Pass();
}

// The price-away tests weigh a limit order's price; a stop or a swipe order is not weighed.
bool PriceAwayApplies(const COrderMsg& order) {
  return order.LmtPrice > 0 && !checks::IsStopPriceType(order.PriceType) && order.Dest != "SWIPE";
}

// The allowance of a distance setting: an amount, or with unit 1 a percent of the price.
double AwayAllowance(double setting, int unit, double price) {
  // With a setting of 2 and a price of 50, unit 1 allows 1.00 (2 percent), while another unit
  // allows the setting itself, 2.00.
  return unit == 1 ? price * setting / 100 : setting;
}

// A bound reads as the windows show prices.
CString BoundText(const SRuleContext& context, double price) {
  if (const CCacheHost* session = context.Session()) return session->FormatPrice(price);
  CString text;
  text.Format("%g", price);
  return text;
}

SVerdict PriceQuestion(const CString& text) {
  return SVerdict::Ask(
      {Form::PriceWarning, Audience::Window, text, LoadResText(CommonText::kPriceAwayCaption)});
}

// The question about the limit price against a quote price, when it lies beyond the setting's
// allowance or there is no quote price to weigh it against.
SVerdict AskAgainst(const SRuleContext& context, SOrderCase& item, double marketPrice,
                    double setting, int unit) {
  const bool buying = IsBuyOrder(item.order.Side);
  // A buy also takes a price of kNoAsk or more as no price. Weighed as a real one it would put the
  // bound so high that the limit would pass unasked.
  if (marketPrice <= 0 || (buying && marketPrice >= CQuoteInfo::kNoAsk)) {
    return PriceQuestion(LoadResText(CommonText::kNoQuotePrice));
  }
  const double allowance = AwayAllowance(setting, unit, marketPrice);
  // The bound lies above the market for a buy and below it for a sell, and only the worse side is
  // questioned. For a buy against 50 with 2 percent the bound is 51: a limit of 51 passes and
  // 51.01 asks. For a sell it is 49, and 48.99 asks.
  const double bound = buying ? marketPrice + allowance : marketPrice - allowance;
  const double limit = item.order.LmtPrice;
  const bool away = buying ? limit - bound > kCommonEpsilon : bound - limit > kCommonEpsilon;
  if (!away) return SVerdict::Pass();
  // Tells PriceAwayFromLast that a bound has been put to the user, so that the same limit is not
  // questioned twice. The question about a missing quote price leaves the mark unset, and the last
  // price is then still weighed.
  item.boundAsked = true;
  return PriceQuestion(FormatResText(buying ? CommonText::kAboveAsk : CommonText::kBelowBid,
                                     BoundText(context, bound).GetString()));
}

SVerdict PriceAwayFromQuote(const SRuleContext& context, SOrderCase& item) {
  const CAppSettings* settings = context.Settings();
  // The question is put to a window, so an order without one passes here, as it does when there
  // are no settings.
  if (!PriceAwayApplies(item.order) || item.window == nullptr || settings == nullptr) {
    return SVerdict::Pass();
  }
  const MiscKeys& misc = settings->Misc;
  const bool option = item.order.Instrument == 'O';
  if (!(option ? misc.PriceWarnConfirmOpt : misc.PriceWarnConfirm)) return SVerdict::Pass();
  const bool buying = IsBuyOrder(item.order.Side);
  const CQuoteInfo* quote = item.quote;
  // A buy is weighed against the ask and a sell against the bid. A missing quote gives 0, which
  // AskAgainst turns into the question about having no price. Options have their own switch,
  // distances and units.
  const double marketPrice = quote ? (buying ? quote->AskPrice : quote->BidPrice) : 0;
  const double setting = buying ? (option ? misc.AboveAskOpt : misc.AboveAsk)
                                : (option ? misc.BelowBidOpt : misc.BelowBid);
  const int unit = buying ? (option ? misc.AskUnitOpt : misc.AskUnit)
                          : (option ? misc.BidUnitOpt : misc.BidUnit);
  return AskAgainst(context, item, marketPrice, setting, unit);
}

SVerdict PriceAwayFromLast(const SRuleContext& context, SOrderCase& item) {
  const CAppSettings* settings = context.Settings();
  // Has to run after PriceAwayFromQuote, which sets `boundAsked`. Both sides are weighed against
  // the same last price with one distance, where the quote test has a distance for each side.
  if (!PriceAwayApplies(item.order) || item.window == nullptr || settings == nullptr ||
      item.boundAsked) {
    return SVerdict::Pass();
  }
  const MiscKeys& misc = settings->Misc;
  const bool option = item.order.Instrument == 'O';
  if (!(option ? misc.LastPriceConfirmOpt : misc.LastPriceConfirm)) return SVerdict::Pass();
  const double last = item.quote ? item.quote->LastPrice : 0;
  return AskAgainst(context, item, last, option ? misc.AwayFromLastOpt : misc.AwayFromLast,
                    option ? misc.LastUnitOpt : misc.LastUnit);
}

// Without a window the refusal still reaches the requesting program, or the main window: an
// order must never vanish without a word.
SVerdict RefuseAway(const SOrderCase& item, const CString& text) {
  const CString caption = LoadResText(CommonText::kAcctAwayCaption);
  if (item.window) return SVerdict::Refuse({Form::Warning, Audience::Window, text, caption});
  return SVerdict::Refuse(ReportOf(text, caption, Audience::Program));
}

SVerdict AccountPriceAway(const SRuleContext& context, SOrderCase& item) {
  // Uses the same arithmetic as the two questions before it, but the distance is the account's and
  // the verdict is a refusal, given with or without a window.
  if (!PriceAwayApplies(item.order)) return SVerdict::Pass();
  const CAcctItem* acct = item.acct;
  // AccountKnown comes later in the table, so a missing account has to be caught here before its
  // fields are read.
  if (acct == nullptr) return checks::RefuseWithReport(CommonText::kUnknownAccount);
  const bool option = item.order.Instrument == 'O';
  const double away = option ? acct->OptionsAwayValue : acct->AwayValue;
  if (away <= 0) return SVerdict::Pass();
  const int unit = option ? acct->OptionsAwayUnit : acct->AwayUnit;
  const double last = item.quote ? item.quote->LastPrice : 0;
  // The account has a distance set but there is nothing to measure it from, so the order is
  // refused and not let through unweighed.
  if (last <= 0) return RefuseAway(item, LoadResText(CommonText::kAcctNoLast));
  const bool buying = IsBuyOrder(item.order.Side);
  const double allowance = AwayAllowance(away, unit, last);
  // For a sell with a last price of 20 and a distance of 5 percent the bound is 19: a limit of 19
  // passes and 18.99 is refused.
  const double bound = buying ? last + allowance : last - allowance;
  const double limit = item.order.LmtPrice;
  const bool outside = buying ? limit - bound > kCommonEpsilon : bound - limit > kCommonEpsilon;
  if (!outside) return SVerdict::Pass();
  return RefuseAway(item,
                    FormatResText(buying ? CommonText::kAcctAboveLast : CommonText::kAcctBelowLast,
                                  BoundText(context, bound).GetString()));
}

// A lot market's limit, then its stop, on the symbol's tick (the setting PriceInc when the
// symbol has none).
SVerdict LotMarketTick(const SRuleContext& context, SOrderCase& item) {
  const COrderMsg& order = item.order;
  if (!context.host.MarketsOf(order.Sym).hkOrJapan) return SVerdict::Pass();
  const CAppSettings* settings = context.Settings();
  const double defaultTick = settings ? settings->VurGeneral.PriceInc : 0;
  // Without a quote the tick is left at 0, which makes CheckPriceTick refuse a price above 0 under
  // the no-quote caption, even when the settings have a default tick.
  const double tick = item.quoteGiven ? context.host.GetTickSize(order.Sym, defaultTick) : 0;
  const bool hasWindow = item.window != nullptr;
  SVerdict limit =
      checks::CheckPriceTick(context, order.LmtPrice, tick, item.quoteGiven, hasWindow);
  // The first refusal is the one reported, so the stop is looked at only once the limit is on its
  // tick. A limit of 0 passes, which lets an order with only a stop reach the second check.
  if (!limit.Passes()) return limit;
  return checks::CheckPriceTick(context, order.StpPrice, tick, item.quoteGiven, hasWindow);
}

SVerdict WholeBoardLots(const SRuleContext& context, SOrderCase& item) {
  if (!context.host.MarketsOf(item.order.Sym).chinaHk) return SVerdict::Pass();
  // The lot size comes from the quote, so without one the quantity cannot be judged and the order
  // is refused.
  if (item.quote == nullptr) {
    return SVerdict::Refuse(
        ReportOf(CommonText::kNoBoardLot, CommonText::kNoQuoteCaption, Audience::Window));
  }
  const int lot = item.quote->BoardLot();
  // A lot of 0 or less leaves the quantity unchecked, and testing it first also keeps the
  // remainder from dividing by zero. With a lot of 400, a quantity of 1200 passes and 1000 is
  // refused, being 200 over two lots.
  if (lot > 0 && item.order.Qty % lot != 0) {
    return SVerdict::Refuse(ReportOf(FormatResText(CommonText::kOffLot, lot),
                                     LoadResText(CommonText::kOffLotCaption), Audience::Window));
  }
  return SVerdict::Pass();
}

SVerdict CentGrid(const SRuleContext& context, SOrderCase& item) {
  const CAppSettings* settings = context.Settings();
  COrderMsg& order = item.order;
  if (settings && settings->Misc.SubPennyAdjust &&
      (order.Instrument == 'E' || order.Instrument == 'O')) {
    // Works on the order's own prices. The distance and tick rules ahead of it have weighed them
    // as entered, while OrderValued, next in the table, uses what this leaves.
    COrderChecker::SnapSubPenny(order.LmtPrice, order.StpPrice);
  }
  return SVerdict::Pass();
}

SVerdict OrderValued(const SRuleContext& context, SOrderCase& item) {
  // Does not refuse: when no price can be found, `valueFound` is false and the order goes on. The
  // 0 makes ComputeOrderValue take the quantity from the order.
  item.valueFound = checks::ComputeOrderValue(context, item.order, 0, item.acct);
  return SVerdict::Pass();
}

SVerdict FuturesNeedLadder(const SRuleContext& context, SOrderCase& item) {
  if (item.order.Instrument == 'F' && !context.host.IsDomeAllowed()) {
    return checks::RefuseWithReport(CommonText::kNoLadderRight);
  }
  return SVerdict::Pass();
}

SVerdict OptionsNeedRight(const SRuleContext& context, SOrderCase& item) {
  if (item.order.Instrument == 'O' && !context.host.IsOptionsOeAllowed()) {
    return checks::RefuseWithReport(CommonText::kNoOptionsRight);
  }
  return SVerdict::Pass();
}

SVerdict AccountKnown(const SRuleContext& /*context*/, SOrderCase& item) {
  // Rules ahead of this one must cope with a missing account themselves: AccountPriceAway refuses
  // it, and CurrencyRate falls back to 1.
  return item.acct ? SVerdict::Pass() : checks::RefuseWithReport(CommonText::kUnknownAccount);
}

SVerdict SymbolValid(const SRuleContext& /*context*/, SOrderCase& item) {
  const CString& sym = item.order.Sym;
  // A symbol of one character must be a capital letter, so "F" passes while "7" and "f" are
  // refused. Longer symbols are not looked into.
  if (sym.IsEmpty() || (sym.GetLength() == 1 && !(sym[0] >= 'A' && sym[0] <= 'Z'))) {
    return checks::RefuseWithReport(CommonText::kBadSymbol);
  }
  return SVerdict::Pass();
}

// A buy to cover goes on as a buy with the mark.
SVerdict BuyToCover(const SRuleContext& context, SOrderCase& item) {
  COrderMsg& order = item.order;
  if (order.Side != 'C') return SVerdict::Pass();
  // Tested before the side is rewritten, because afterwards only the flag tells a cover from a
  // plain buy. Rules earlier in the table still see 'C', later ones see 'B'.
  if (!HasCommonRight(context, kBuyToCoverRight)) {
    return checks::RefuseWithReport(CommonText::kNoBuyToCoverRight);
  }
  order.OrderFlags |= COrderMsg::kFlagBuyToCover;
  order.Side = 'B';
  return SVerdict::Pass();
}

SVerdict StopKindsNeedRights(const SRuleContext& context, SOrderCase& item) {
  const int flags = item.order.OrderFlags;
  // The two marks are tested independently, so an order that carries both needs both rights.
  if ((flags & COrderMsg::kFlagSyntheticStop) && !HasCommonRight(context, kFlaggedStopRight)) {
    return checks::RefuseWithReport(CommonText::kNoFlaggedStopRight);
  }
  if ((flags & COrderMsg::kFlagTrailingStop) && !HasCommonRight(context, kTrailingRight)) {
    return checks::RefuseWithReport(CommonText::kNoTrailingRight);
  }
  return SVerdict::Pass();
}

SVerdict PriceTypeAllowed(const SRuleContext& context, SOrderCase& item) {
  const int type = item.order.PriceType;
  if ((type == 2 || type == 6 || type == 13) && !HasCommonRight(context, kOnCloseRight)) {
    return checks::RefuseWithReport(CommonText::kNoOnCloseRight);
  }
  // Depends on the symbol's market, not on a right of the station.
  if (type == 28 && !context.host.MarketsOf(item.order.Sym).japan) {
    return checks::RefuseWithReport(CommonText::kJapanOnlyPriceType);
  }
  return SVerdict::Pass();
}

// The time in force as the server takes it; a change whose code is none of the rewritten ones
// loses the "now" mark.
SVerdict TimeInForce(const SRuleContext& context, SOrderCase& item) {
  COrderMsg& order = item.order;
  bool otherCode = false;
  switch (order.Tif) {
    case 0:
    case '?':
      return checks::RefuseWithReport(CommonText::kNoTif);
    case 'C':
      // The flag keeps the trace of 'C', since the order goes on with the plain code 'D'.
      order.OrderFlags |= COrderMsg::kFlagTifChxp;
      order.Tif = 'D';
      break;
    case 'G':
    case 'X':
      if (!HasCommonRight(context, kGtcRight))
        return checks::RefuseWithReport(CommonText::kNoGtcRight);
      otherCode = true;
      break;
    case 'N':
      order.OrderFlags |= COrderMsg::kFlagTifNow;
      order.Tif = 'I';
      // The mark is added only when it is not there yet. An empty ExecInst becomes " 1" and
      // TrimLeft makes it "1"; "G" becomes "G 1".
      if (order.ExecInst.Find('1') < 0) {
        order.ExecInst += " 1";
        order.ExecInst.TrimLeft();
      }
      break;
    case 'O':
      if (!HasCommonRight(context, kOpeningRight))
        return checks::RefuseWithReport(CommonText::kNoOpeningRight);
      otherCode = true;
      break;
    default:
      otherCode = true;
      break;
  }
  // A replace can still carry the marks of the order it changes. Going from 'N' to 'D', an
  // ExecInst of "G 1" becomes "G" and the flag is cleared, or the order would keep saying "now"
  // beside its new code. A new order's ExecInst is left as given.
  if (order.IsReason(MsgReasons::Replace) && otherCode) {
    order.ExecInst.Remove('1');
    order.ExecInst.Trim();
    order.OrderFlags &= ~COrderMsg::kFlagTifNow;
  }
  return SVerdict::Pass();
}

// The order matters. CurrencyFilled and CentGrid come before OrderValued, which reads the currency
// and prices they leave; PriceAwayFromQuote comes before PriceAwayFromLast, which reads its
// `boundAsked`. Rules that rewrite the order change what the ones after them see, so a new rule's
// place decides which values it weighs.
constexpr checks::Rule kCommonRules[] = {
    ChangeNeedsRight,  SoftLimitAsks,       CurrencyFilled,   MarketPriceNeeded, PriceAwayFromQuote,
    PriceAwayFromLast, AccountPriceAway,    LotMarketTick,    WholeBoardLots,    CentGrid,
    OrderValued,       FuturesNeedLadder,   OptionsNeedRight, AccountKnown,      SymbolValid,
    BuyToCover,        StopKindsNeedRights, PriceTypeAllowed, TimeInForce,
};

// ---- The immediate path

SVerdict ImmediateNeedsOptionsRight(const SRuleContext& context, SOrderCase& /*item*/) {
  // The instrument is not looked at, so on this path the right is needed for every class, where
  // OptionsNeedRight asks it of 'O' alone.
  return context.host.IsOptionsOeAllowed() ? SVerdict::Pass()
                                           : checks::RefuseWithReport(CommonText::kNoOptionsRight);
}

// A close-only account's order must reduce its position. A window's spread has sent each of
// its legs through the checks, which weigh this for every leg; the spread's own symbol holds no
// position to weigh.
SVerdict CloseOnlyAccount(const SRuleContext& context, SOrderCase& item) {
  const CAcctItem* acct = item.acct;
  if (item.program == nullptr) return SVerdict::Pass();
  // A missing account passes here because AccountKnown, just ahead in the table, has already
  // refused it.
  if (acct == nullptr || acct->AcctStatus != kCommonCloseOnlyStatus) return SVerdict::Pass();
  COrderMsg& order = item.order;
  const bool futures = order.Instrument == 'F';
  const int position =
      context.cache.Positions().GetPosition(order.Sym, order.Acct, order.Instrument, futures);
  const int openBit = futures ? kCommonOpenInFuturesPosition : kCommonOpenInPosition;
  // The account's flag decides whether open orders count, with a separate bit for futures. When it
  // is clear `open` stays 0, and IsClosingOrder gets the same figure for the position with and
  // without open orders.
  const int open = (acct->Flags & openBit)
                       ? context.cache.GetOpenOrderExposure(&order, true, true, true, futures)
                       : 0;
  int opening = 0;
  if (COrderChecker::IsClosingOrder(&order, position, position + open, &opening)) {
    return SVerdict::Pass();
  }
  return checks::RefuseWithReport(CommonText::kCloseOnly, CommonText::kCloseOnlyCaption);
}

// AccountKnown stands before CloseOnlyAccount, which lets a missing account pass.
constexpr checks::Rule kImmediatePathRules[] = {
    ChangeNeedsRight,
    ImmediateNeedsOptionsRight,
    AccountKnown,
    CloseOnlyAccount,
};

}  // namespace

namespace checks {

const CCacheHost* SRuleContext::Session() const { return cache.GetHost(); }

// Null when the cache has no host, so each caller needs its own fallback: the soft limit becomes
// 10000, the default tick 0, and the price questions are not asked.
const CAppSettings* SRuleContext::Settings() const {
  const CCacheHost* session = Session();
  return session ? session->GetSettings() : nullptr;
}

bool SRuleContext::HasRight(int word, std::uint32_t bit) const {
  const CStationCfg* station = host.GetStation();
  if (station == nullptr) return false;
  const std::uint32_t words[] = {station->Features, station->Features2, station->Features3,
                                 station->Features4};
  // The range test has to come first, as it guards the index into `words`.
  return word >= 0 && word < 4 && (words[word] & bit) != 0;
}

SVerdict RefuseWithReport(UINT textId, UINT captionId) {
  return SVerdict::Refuse(ReportOf(textId, captionId));
}

std::span<const Rule> CommonRules() { return kCommonRules; }

std::span<const Rule> ImmediatePathRules() { return kImmediatePathRules; }

// Goes by the price type alone: an order of another type that carries a stop price still has its
// limit weighed.
bool IsStopPriceType(int priceType) {
  return priceType == static_cast<int>(PriceTypes::LmtStp) ||
         priceType == static_cast<int>(PriceTypes::LmtStpLmt);
}

// Quotes are looked up by the symbol with its class's suffix, not by the bare symbol. Callers must
// be ready for null.
CQuoteInfo* FindQuote(const CBaseCache& cache, const COrderMsg& order) {
  return cache.FindQuoteInfo(cache.AddInstrumentSuffix(order.Sym, order.Instrument));
}

double CurrencyRate(const COrderServiceHost& host, const COrderMsg& order, const CAcctItem* acct) {
  // With no account or no currency there is nothing to convert between, so the value stays in the
  // order's own currency.
  if (acct == nullptr || order.Currency.IsEmpty() || order.Currency == acct->BaseCurrency) {
    return 1.0;
  }
  return host.GetCurrencyRate(order.Currency, acct->BaseCurrency);
}

// Prices the order from its limit, then its stop, then the quote, and writes the value in the
// account's currency to ApproxPrice. When it returns false, ApproxPrice keeps its earlier value,
// so callers must look at the result before relying on it.
bool ComputeOrderValue(const SRuleContext& context, COrderMsg& order, int qty,
                       const CAcctItem* acct) {
  // A positive `qty` overrides the order's own. Otherwise a replace is valued on LvsQty and a new
  // order on Qty.
  if (qty <= 0) qty = order.IsReason(MsgReasons::Replace) ? order.LvsQty : order.Qty;
  const CQuoteInfo* quote = FindQuote(context.cache, order);
  double price = order.LmtPrice > 0 ? order.LmtPrice : order.StpPrice > 0 ? order.StpPrice : 0;
  if (price <= 0 && quote) {
    const double side = IsBuyOrder(order.Side) ? quote->AskPrice : quote->BidPrice;
    const bool noAsk = IsBuyOrder(order.Side) && side >= CQuoteInfo::kNoAsk;
    // The first price above 0 wins: the side's quote, then the last, then the close. A kNoAsk ask
    // is put in as 0 so that a buy falls through to the last price and is not valued at the
    // marker.
    for (double candidate : {noAsk ? 0.0 : side, quote->LastPrice, quote->ClosePrice}) {
      if (candidate > 0) {
        price = candidate;
        break;
      }
    }
  }
  if (price <= 0) return false;
  double value = qty * price;
  // Five options at 2.50 with a multiplier of 100 come to 1250, and a currency rate of 1.1 makes
  // that 1375. Without a quote the multiplier is unknown and the value stays at quantity times
  // price.
  if (quote && (order.Instrument == 'F' || order.Instrument == 'O') && quote->Multiplier() > 0) {
    value *= quote->Multiplier();
  }
  order.ApproxPrice = value * CurrencyRate(context.host, order, acct);
  return true;
}

SVerdict CheckPriceTick(const SRuleContext& context, double price, double tick, bool quoteGiven,
                        bool hasWindow) {
  // A price of 0 means the order has none of this kind, so there is nothing to hold to a tick.
  if (price <= 0) return SVerdict::Pass();
  if (tick <= 0) {
    // Without a window the refusal carries no notice, here and for a price off its tick.
    if (!hasWindow) return SVerdict::Refuse();
    return SVerdict::Refuse(ReportOf(
        CommonText::kNoTick, quoteGiven ? CommonText::kNoTickCaption : CommonText::kNoQuoteCaption,
        Audience::Window));
  }
  const double steps = price / tick;
  // The slack keeps truncation from losing a step: 0.3 / 0.1 gives 2.9999999999999996, which would
  // be cut to 2, but becomes 3 and passes. A price of 10.03 on a tick of 0.05 gives about 200.6
  // steps, is 0.6 from 200, and is refused. `whole > 0` also refuses a price so small that it
  // rounds to no step at all.
  const long long whole = static_cast<long long>(steps + kCommonEpsilon);
  if (std::fabs(steps - static_cast<double>(whole)) < kCommonEpsilon && whole > 0) {
    return SVerdict::Pass();
  }
  if (!hasWindow) return SVerdict::Refuse();
  CString tickText;
  if (const CCacheHost* session = context.Session()) {
    tickText = session->FormatNumberGrouped(tick, 0, 6, false);
  } else {
    tickText.Format("%g", tick);
  }
  return SVerdict::Refuse(ReportOf(FormatResText(CommonText::kOffTick, tickText.GetString()),
                                   LoadResText(CommonText::kOffTickCaption), Audience::Window));
}

}  // namespace checks
