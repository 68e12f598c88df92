/*
 * Encodes and decodes the full order message and renders it as one line for the log. One large
 * table joins the order's own fields with runs shared by other order classes, and the legs of a
 * complex option follow as a list outside that table. The same class carries new orders, cancels,
 * status requests and changes; the message's reason decides which members FormatLog prints, with
 * the Old members describing the order being replaced.
 */
#include "msglib/orders/OrderMsg.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/DateTimeText.h"
#include "utility/MsgEnums.h"
#include "utility/OrderText.h"

namespace {

// Entry order is wire order, including where the shared runs are spliced in, so moving an entry
// changes the text sent. Display has -1 as its default, which leaves 0 as a value of its own. The
// Old entries carry the replaced order's terms beside the new ones, so a change travels as one
// message.
const CFieldTable<COrderMsg> kOrderFields = JoinFields<COrderMsg>({
    // Identity, quantities, instrument, prices and routing.
    Field(MsgTags::Acct, &COrderMsg::Acct),
    Field(MsgTags::BoAcct, &COrderMsg::BoAcct),
    Field(MsgTags::SeqNo, &COrderMsg::SeqNo),
    Field(MsgTags::ClOrdId, &COrderMsg::ClOrdId),
    Field(MsgTags::OrderDate, &COrderMsg::OrderDate),
    Field(MsgTags::Side, &COrderMsg::Side),
    Field(MsgTags::OrigLvsQty, &COrderMsg::OrigLvsQty),
    Field(MsgTags::Qty, &COrderMsg::Qty),
    Field(MsgTags::LvsQty, &COrderMsg::LvsQty),
    Field(MsgTags::MinQty, &COrderMsg::MinQty),
    Field(MsgTags::Display, &COrderMsg::Display).Default(-1),
    Field(MsgTags::RefreshQty, &COrderMsg::RefreshQty),
    Field(MsgTags::CoverQty, &COrderMsg::CoverQty),
    Field(MsgTags::Sym, &COrderMsg::Sym),
    Field(MsgTags::ListingExch, &COrderMsg::ListingExch),
    Field(MsgTags::LmtPrice, &COrderMsg::LmtPrice),
    Field(MsgTags::StpPrice, &COrderMsg::StpPrice),
    Field(MsgTags::PriceType, &COrderMsg::PriceType),
    Field(MsgTags::ApproxPrice, &COrderMsg::ApproxPrice),
    Field(MsgTags::Tif, &COrderMsg::Tif),
    Field(MsgTags::TifSeconds, &COrderMsg::TifSeconds),
    Field(MsgTags::ExecInst, &COrderMsg::ExecInst),
    Field(MsgTags::AcctType, &COrderMsg::AcctType),
    Field(MsgTags::Dest, &COrderMsg::Dest),
    Field(MsgTags::RealDest, &COrderMsg::RealDest),
    Field(MsgTags::ExecBroker, &COrderMsg::ExecBroker),
    Field(MsgTags::Giveup, &COrderMsg::Giveup),
    Field(MsgTags::PossDupe, &COrderMsg::PossDupe).Read(FlagRead::EqualsOne),
    Field(MsgTags::Status, &COrderMsg::Status),
    Field(MsgTags::MsgSeqNo, &COrderMsg::MsgSeqNo),
    Field(MsgTags::PriceQtyOverride, &COrderMsg::PriceQtyOverride).Read(FlagRead::EqualsOne),
    Field(MsgTags::PriceCheck, &COrderMsg::PriceCheck).Read(FlagRead::EqualsOne),
    Field(MsgTags::Text, &COrderMsg::Text),
    Field(MsgTags::Discretion, &COrderMsg::Discretion),
    Field(MsgTags::PegDiff, &COrderMsg::PegDiff),
    // Record ids and the replaced values of a change.
    Field(MsgTags::RecordId, &COrderMsg::RecordId),
    Field(MsgTags::SenderPid, &COrderMsg::SenderPid),
    Field(MsgTags::ParentRecordId, &COrderMsg::ParentRecordId),
    Field(MsgTags::OldSeqNo, &COrderMsg::OldSeqNo),
    Field(MsgTags::OldClOrdId, &COrderMsg::OldClOrdId),
    Field(MsgTags::OldOrderId, &COrderMsg::OldOrderId),
    Field(MsgTags::OldOrderId2, &COrderMsg::OldOrderId2),
    Field(MsgTags::OldOrderDate, &COrderMsg::OldOrderDate),
    Field(MsgTags::OldOrigLvsQty, &COrderMsg::OldOrigLvsQty),
    Field(MsgTags::OldQty, &COrderMsg::OldQty),
    Field(MsgTags::OldLvsQty, &COrderMsg::OldLvsQty),
    Field(MsgTags::OldMinQty, &COrderMsg::OldMinQty),
    Field(MsgTags::OldDisplay, &COrderMsg::OldDisplay),
    Field(MsgTags::OldRefreshQty, &COrderMsg::OldRefreshQty),
    Field(MsgTags::OldLmtPrice, &COrderMsg::OldLmtPrice),
    Field(MsgTags::OldStpPrice, &COrderMsg::OldStpPrice),
    Field(MsgTags::OldPriceType, &COrderMsg::OldPriceType),
    Field(MsgTags::OldTif, &COrderMsg::OldTif),
    Field(MsgTags::OldTifSeconds, &COrderMsg::OldTifSeconds),
    Field(MsgTags::OldExecInst, &COrderMsg::OldExecInst),
    Field(MsgTags::OldAcctType, &COrderMsg::OldAcctType),
    Field(MsgTags::OldAcct, &COrderMsg::OldAcct),
    Field(MsgTags::OldDiscretion, &COrderMsg::OldDiscretion),
    Field(MsgTags::OldPegDiff, &COrderMsg::OldPegDiff),
    // Origin, flag words and references.
    Field(MsgTags::TankIndexRecNo, &COrderMsg::TankIndexRecNo),
    Field(MsgTags::Source, &COrderMsg::Source),
    Field(MsgTags::OriginPid, &COrderMsg::OriginPid),
    Field(MsgTags::OriginHostName, &COrderMsg::OriginHostName),
    Field(MsgTags::OriginIp, &COrderMsg::OriginIp),
    Field(MsgTags::VezNo, &COrderMsg::VezNo),
    Field(MsgTags::CoverPos, &COrderMsg::CoverPos),
    Field(MsgTags::OrderFlags, &COrderMsg::OrderFlags),
    Field(MsgTags::OrderFlags2, &COrderMsg::OrderFlags2),
    Field(MsgTags::TempId, &COrderMsg::TempId),
    Field(MsgTags::Imbalance, &COrderMsg::Imbalance),
    Field(MsgTags::CommName, &COrderMsg::CommName),
    Field(MsgTags::Station, &COrderMsg::Station),
    Field(MsgTags::OrigClOrdId, &COrderMsg::OrigClOrdId),
    Field(MsgTags::OrigOrderId, &COrderMsg::OrigOrderId),
    Field(MsgTags::OrigOrderId2, &COrderMsg::OrigOrderId2),
    Field(MsgTags::HaltReason, &COrderMsg::HaltReason),
    Field(MsgTags::BatchId, &COrderMsg::BatchId),
    Field(MsgTags::ClearId, &COrderMsg::ClearId),
    Field(MsgTags::Origin, &COrderMsg::Origin),
    Field(MsgTags::AcctClass, &COrderMsg::AcctClass),
    Field(MsgTags::User, &COrderMsg::User),
    // Trailing stop and short-sale locate.
    Field(MsgTags::TrailAmt, &COrderMsg::TrailAmt),
    Field(MsgTags::TrailInc, &COrderMsg::TrailInc),
    Field(MsgTags::TrailId, &COrderMsg::TrailId),
    Field(MsgTags::OldTrailAmt, &COrderMsg::OldTrailAmt),
    Field(MsgTags::OldTrailInc, &COrderMsg::OldTrailInc),
    Field(MsgTags::LocateBroker, &COrderMsg::LocateBroker),
    Field(MsgTags::LocateQty, &COrderMsg::LocateQty),
    Field(MsgTags::LocateTime, &COrderMsg::LocateTime),
    // Account and station attributes.
    Field(MsgTags::AcctUser1, &COrderMsg::AcctUser1),
    Field(MsgTags::AcctUser2, &COrderMsg::AcctUser2),
    Field(MsgTags::AcctUser3, &COrderMsg::AcctUser3),
    Field(MsgTags::AcctUser4, &COrderMsg::AcctUser4),
    Field(MsgTags::AcctUser5, &COrderMsg::AcctUser5),
    Field(MsgTags::AcctFlags, &COrderMsg::AcctFlags),
    Field(MsgTags::AcctFlags2, &COrderMsg::AcctFlags2),
    Field(MsgTags::AcctFlags3, &COrderMsg::AcctFlags3),
    Field(MsgTags::AcctFlags4, &COrderMsg::AcctFlags4),
    Field(MsgTags::StationUser1, &COrderMsg::StationUser1),
    Field(MsgTags::StationUser2, &COrderMsg::StationUser2),
    Field(MsgTags::StationUser3, &COrderMsg::StationUser3),
    Field(MsgTags::StationUser4, &COrderMsg::StationUser4),
    Field(MsgTags::StationUser5, &COrderMsg::StationUser5),
    // Advanced order entry.
    CAdvancedOrderFields::Run(),
    // Option terms.
    COptionTermFields::Run(),
    // The spread, time received, currencies, basket, the market at entry, the latest additions.
    COrderContextFields::SpreadRun(),
    COrderContextFields::BasketRun(),
    Field(MsgTags::BasketId, &COrderMsg::BasketId),
    Field(MsgTags::OrderTime, &COrderMsg::OrderTime),
    Field(MsgTags::OrderSentTime, &COrderMsg::OrderSentTime),
    COrderContextFields::MarketRun(),
    Field(MsgTags::SettlementDateT1, &COrderMsg::SettlementDateT1),
    Field(MsgTags::SettlementDate, &COrderMsg::SettlementDate),
    Field(MsgTags::GoodTilDate, &COrderMsg::GoodTilDate),
    Field(MsgTags::OldGoodTilDate, &COrderMsg::OldGoodTilDate),
});

}  // namespace

const CFieldTable<COrderMsg>& COrderMsg::Fields() { return kOrderFields; }

COrderMsg::COrderMsg() : CBaseMsg(MsgTypes::OrderMsg) {}

COrderMsg::COrderMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) { TransferData(received); }

void COrderMsg::Clear() {
  kOrderFields.Clear(*this);
  // The legs are not in the table, so clearing the fields alone would leave the last order's legs
  // to be sent with the next one.
  Legs.clear();
}

bool COrderMsg::OrvEncode(CString& out) {
  // This fills Object in the message itself; an order reused for another account keeps the first
  // one until Object is changed.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(*this, out, [this](CString& body) {
    // Room for the fields and 128 characters a leg: four legs ask for 512 + 512 = 1024 beyond the
    // present size. It only saves reallocations; longer text still fits.
    body.Str().reserve(body.Str().size() + 512 + 128 * Legs.size());
    // The legs are written after the fields, and not at all when a field fails to encode.
    return kOrderFields.Encode(*this, body) &&
           OrvEncodeListItems(body, Legs, MsgListTypes::OrderLegItem);
  });
}

bool COrderMsg::OrvDecode() {
  // The list reader gets Legs because the table knows only single fields.
  return OrvDecodeBody(kOrderFields, OrvListItemReader(Legs), BodyStart::FrameStart);
}

// Builds the line in three stages: prefixes for basket, instrument and source, then a body chosen
// by the message's reason, then suffixes for locate and advanced entry. A reason outside the chain
// yields prefixes and suffixes alone. Changes print their ids even when `withIds` is false.
CString COrderMsg::FormatLog(bool withIds) const {
  CString line;
  line.Str().reserve(256);
  const char* side = OrderSideCodeToString(Side);
  const bool option = Instrument == 'O';
  CString dest = Dest;
  // Dest "X" with broker "Y" prints as "X-Y"; without a broker it stays "X".
  if (!ExecBroker.IsEmpty()) dest += "-" + ExecBroker;
  // An option's price text leaves out the equity-only peg and trailing amounts.
  CString newPrice = ToString(static_cast<PriceTypes>(PriceType), LmtPrice, StpPrice, true,
                              Discretion, option ? 0 : PegDiff, ExecInst, OrderFlags,
                              option ? 0 : TrailAmt, option ? 0 : TrailInc, 0);
  CString sym = Sym;
  // A single option is described by underlying, maturity, strike and put or call. A complex one
  // has those terms per leg, so it keeps the order's own symbol.
  if (option && !(OrderFlags2 & kFlag2ComplexOption)) {
    sym = OptionsSymDesc(Underlying, Maturity, Sym, StrikePrice, PutCall);
  }
  // Starts with a space because the price text comes just before it. Each optional part brings its
  // own space, so missing ones leave no gap.
  auto appendTerms = [&] {
    line += ' ';
    // US dollars are taken as read: "CAD" is printed before the time in force, while "USD" or an
    // empty currency is left out.
    if (!Currency.IsEmpty() && Currency != "USD") line += Currency + " ";
    line += TifCodeToString(Tif, OrderFlags, 0);
    if (!GoodTilDate.IsEmpty()) line += " " + GoodTilDate;
    if (!ExecInst.IsEmpty()) line += " " + ExecInstCodeToString(ExecInst);
  };
  auto appendIdentity = [&] {
    // For destination X, account A1 and SeqNo 12, a VezNo of 3 gives " (X, A1-12-3)" and a VezNo
    // of 0 gives " (X, A1-12)".
    if (VezNo != 0) {
      line.AppendFormat(" (%s, %s-%d-%d)", dest, Acct, SeqNo, VezNo);
    } else {
      line.AppendFormat(" (%s, %s-%d)", dest, Acct, SeqNo);
    }
  };

  if (!BasketName.IsEmpty()) line += "BASKET: ";
  // Other instruments get no prefix, and an option gets one only when it is complex.
  switch (Instrument) {
    case 'B':
      line += "LOCATE: ";
      break;
    case 'F':
      line += "FUTURES: ";
      break;
    case 'O':
      if (OrderFlags2 & kFlag2ComplexOption) line += "COMPLEX OPT: ";
      break;
    case 'X':
      line += "FOREX: ";
      break;
    default:
      break;
  }
  if (PossDupe) line += "POSS DUPE ";
  if (Source == kSourceOco) line += "OCO ";
  // Tested apart from the chain below, so this prefix can stand before whichever body follows.
  if (IsReason(MsgReasons::WashTrades)) line += "WASH TRADES: ";

  // The tests run in order and the first match picks the body, so their order matters if a message
  // ever answers to more than one reason.
  if (IsReason(MsgReasons::Create)) {
    if (option) {
      line.AppendFormat("%s %d %s %s", side, Qty, sym, newPrice);
    } else {
      // The flag counts only with side 'B'; on another side it prints nothing. A cover of 100 puts
      // " COVER 100" after the side text.
      bool cover = Side == 'B' && (OrderFlags & kFlagBuyToCover);
      line.AppendFormat("%s%s%d %s %s", side, cover ? " COVER " : " ", Qty, Sym, newPrice);
    }
    appendTerms();
    // Only a new order reports its leg count; the cancel, status and change bodies leave it out.
    if (OrderFlags2 & kFlag2ComplexOption) {
      line.AppendFormat(" (%d LEGS)", static_cast<int>(Legs.size()));
    }
    if (withIds) appendIdentity();
  } else if (IsReason(MsgReasons::Cancel)) {
    line.AppendFormat("CXL %s %d %s %s", side, Qty, sym, newPrice);
    appendTerms();
    // SeqNo is the cancel's own number and OldSeqNo the order it refers to: 12 cancelling 9 under
    // account A1 at X reads " (X, A1 12, RE 9)".
    if (withIds) line.AppendFormat(" (%s, %s %d, RE %d)", dest, OldAcct, SeqNo, OldSeqNo);
  } else if (IsReason(MsgReasons::Status)) {
    line.AppendFormat("REPORT STATUS %s %d %s %s", side, Qty, sym, newPrice);
    appendTerms();
    if (withIds) appendIdentity();
  } else if (IsReason(MsgReasons::Replace) || IsReason(MsgReasons::QtyReduction)) {
    // A change always names both orders: the new terms, then the replaced ones.
    line.AppendFormat("%s %d %s %s", side, Qty, sym, newPrice);
    appendTerms();
    appendIdentity();
    line += " CXL ";
    // The table has Old members for prices, discretion, peg and trailing amounts but none for the
    // flag words, so the replaced order's text is built with the current OrderFlags.
    CString oldPrice =
        ToString(static_cast<PriceTypes>(OldPriceType), OldLmtPrice, OldStpPrice, true,
                 OldDiscretion, OldPegDiff, OldExecInst, OrderFlags, OldTrailAmt, OldTrailInc, 0);
    // Side and symbol are shared by both halves. A change from 200 to 300 shows 300 with the new
    // terms, then " CXL " and 200 with the old ones.
    line.AppendFormat("%s %d %s %s", side, OldQty, sym, oldPrice);
    line += ' ';
    line += TifCodeToString(OldTif, OrderFlags, 0);
    if (!OldGoodTilDate.IsEmpty()) line += " " + OldGoodTilDate;
    if (!OldExecInst.IsEmpty()) line += " " + ExecInstCodeToString(OldExecInst);
    // The old id uses the replaced account and SeqNo but the same VezNo, and the destination is
    // not repeated.
    if (VezNo != 0) {
      line.AppendFormat(" (%s-%d-%d)", OldAcct, OldSeqNo, VezNo);
    } else {
      line.AppendFormat(" (%s-%d)", OldAcct, OldSeqNo);
    }
  }

  if (OrderFlags & kFlagLocated) {
    line += " (LOCATED: " + LocateBroker;
    // A locate without a quantity names just the broker; with 500 the text goes on with " 500
    // SHARES" and the time.
    if (LocateQty > 0) {
      line.AppendFormat(" %d SHARES %s", LocateQty, ToTimeDisplay(LocateTime));
    }
    line += ")";
  }
  // Stands outside the reason chain, so a cancel or change of such an order shows its strategy
  // too.
  if (OrderFlags & kFlagAdvancedEntry) line += " (AOE-" + Strategy + ")";
  return line;
}
