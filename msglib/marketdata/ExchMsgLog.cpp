// The exchange report's log line.

#include "msglib/marketdata/ExchMsg.h"
#include "utility/EnumNames.h"
#include "utility/OrderText.h"

namespace {

constexpr int kLogDigits = 10;

CString Number(double value) { return ToString(value, false, kLogDigits); }

}  // namespace

CString CExchMsg::SymbolText() const {
  if (Instrument != 'O') return Sym;
  return OptionsSymDesc(Underlying, Maturity, Sym, StrikePrice, PutCall);
}

CString CExchMsg::OrderPriceText() const {
  return ToString(static_cast<PriceTypes>(PriceType), LmtPrice, StpPrice, true, Discretion, PegDiff,
                  ExecInst, 0, 0.0, 0.0, 0.0);
}

CString CExchMsg::CurrencyPart() const {
  if (Currency.IsEmpty() || Currency == "USD") return CString();
  return Currency + " ";
}

CString CExchMsg::IdSuffix(bool withIds, int seqNo) const {
  CString s;
  if (!withIds) return s;
  if (VezNo != 0) {
    s.Format(" (%s-%d-%d)", Acct, seqNo, VezNo);
  } else {
    s.Format(" (%s-%d)", Acct, seqNo);
  }
  return s;
}

CString CExchMsg::FormatBasicInfo(bool orderForm, bool current, bool execQty) const {
  const char* side = orderForm ? OrderSideCodeToString(Side) : TradeSideCodeToString(Side);
  CString price = orderForm ? OrderPriceText() : Number(ExecPrice);
  int qty = execQty ? ExecQty : current ? Qty : OldQty;
  CString s;
  s.Format("%s %d %s %s ", side, qty, SymbolText(), price);
  s += CurrencyPart();
  s += TifCodeToString(current ? Tif : OldTif, 0, 0);
  const CString& inst = current ? ExecInst : OldExecInst;
  if (!inst.IsEmpty()) {
    s += ' ';
    s += ExecInstCodeToString(inst);
  }
  return s;
}

CString CExchMsg::FormatLog(bool withIds) const {
  CString line;
  switch (Instrument) {
    case 'B':
      line = "LOCATE: ";
      break;
    case 'F':
      line = "FUTURES: ";
      break;
    case 'X':
      line = "FOREX: ";
      break;
    default:
      break;
  }
  if (PossDupe) line = "POSS DUPE";
  if (!Text.IsEmpty()) {
    if (!line.IsEmpty()) line += ' ';
    line += Text;
    if (Text.Right(1) != ":") line += ':';
  }
  if (IsReason(MsgReasons::Fix)) {
    if (!line.IsEmpty()) line += ' ';
    CString price = ToString(static_cast<PriceTypes>(PriceType), LmtPrice, StpPrice, true, 0.0, 0.0,
                             "", 0, 0.0, 0.0, 0.0);
    CString symbol = OptionsSymDesc(Underlying, Maturity, Sym, StrikePrice, PutCall);
    line.AppendFormat(
        "%s %d %s %s LVS %d LastQty/Px=%d/%.10lg, CumQty/AvgPx=%d/%.15lg, )Acct=%s, "
        "ClOrdId=%s, Orig=%s, Status=%s",
        OrderSideCodeToString(Side), Qty, symbol, price, LvsQty, ExecQty,
        ExecPrice != 0 ? ExecPrice + 1e-15 : 0.0, CumExecQty,
        AvgExecPrice != 0 ? AvgExecPrice + 1e-15 : 0.0, Acct, ClOrdId, OldClOrdId,
        ToString(static_cast<OrderStatus>(Status)));
    return line;
  }
  if (IsReason(MsgReasons::OrderConfirm)) {
    if (!line.IsEmpty()) line += ' ';
    line += "ORDER CONFIRM:";
  }
  if (!line.IsEmpty()) line += ' ';

  if (IsReason(MsgReasons::Trade)) {
    line.AppendFormat("%s %d %s %s ON %s", TradeSideCodeToString(Side), ExecQty, SymbolText(),
                      Number(ExecPrice), OrderPriceText());
    line += ' ';
    line += CurrencyPart();
    line += TifCodeToString(Tif, 0, 0);
    if (!ExecInst.IsEmpty()) {
      line += ' ';
      line += ExecInstCodeToString(ExecInst);
    }
    if (LvsQty > 0) line.AppendFormat(" LVS %d", LvsQty);
    line += IdSuffix(withIds, SeqNo);
  } else if (IsReason(MsgReasons::UrStpd)) {
    if (GenericPrice < 0) {
      line += "AT OPG ";
    } else if (GenericPrice > 0) {
      line += "AT " + Number(GenericPrice) + " ";
    }
    line += FormatBasicInfo(true, true, false);
    line += IdSuffix(withIds, SeqNo);
  } else if (IsReason(MsgReasons::UrOut)) {
    line += FormatBasicInfo(true, true, false);
    if (UrOutQty > 0) line.AppendFormat(" UROUT %d", UrOutQty);
    if (LvsQty > 0) line.AppendFormat(" LVS %d", LvsQty);
    line += IdSuffix(withIds, OldSeqNo);
  } else if (IsReason(MsgReasons::Tltc)) {
    line += "CXL " + FormatBasicInfo(true, true, false);
    line += IdSuffix(withIds, SeqNo);
  } else if (IsReason(MsgReasons::BustedTrade)) {
    line += FormatBasicInfo(false, true, true);
    line += IdSuffix(withIds, SeqNo);
  } else if (IsReason(MsgReasons::Reject)) {
    switch (ExchMsgType) {
      case StatusRejectKinds::StatusRejectCxl:
        line += "CXL " + FormatBasicInfo(true, true, false);
        line += IdSuffix(withIds, SeqNo);
        break;
      case StatusRejectKinds::StatusRejectCxlLvs:
        line += "CXL " + FormatBasicInfo(true, true, false);
        line.AppendFormat(" LVS %d", LvsQty);
        line += IdSuffix(withIds, SeqNo);
        break;
      case StatusRejectKinds::StatusRejectCxlReplace:
        line += FormatBasicInfo(true, true, false);
        line += IdSuffix(withIds, SeqNo);
        line += "CXL " + FormatBasicInfo(true, false, false);
        line += IdSuffix(withIds, OldSeqNo);
        break;
      default:
        line += FormatBasicInfo(true, true, false);
        line += IdSuffix(withIds, SeqNo);
        break;
    }
  } else if (IsReason(MsgReasons::Corrected)) {
    line += Number(GenericPrice) + " " + FormatBasicInfo(true, true, true);
    line += IdSuffix(withIds, SeqNo);
  } else {
    if (GenericPrice > 0) line += Number(GenericPrice) + " ";
    line += FormatBasicInfo(true, true, false);
    line += IdSuffix(withIds, SeqNo);
  }
  return line;
}
