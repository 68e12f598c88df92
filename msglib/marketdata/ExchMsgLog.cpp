// The exchange report's log line.

#include "msglib/marketdata/ExchMsg.h"
#include "utility/EnumNames.h"
#include "utility/OrderText.h"

namespace {

constexpr int kLogDigits = 10;

CString Number(double value) { return ToString(value, false, kLogDigits); }

}  // namespace

CString CExchMsg::SymbolText() const {
  // Only options need the longer description built from underlying, maturity, strike and put or
  // call; other instruments are named by Sym alone.
  if (Instrument != 'O') return Sym;
  return OptionsSymDesc(Underlying, Maturity, Sym, StrikePrice, PutCall);
}

CString CExchMsg::OrderPriceText() const {
  return ToString(static_cast<PriceTypes>(PriceType), LmtPrice, StpPrice, true, Discretion, PegDiff,
                  ExecInst, 0, 0.0, 0.0, 0.0);
}

CString CExchMsg::CurrencyPart() const {
  // US dollars are taken for granted: USD or no currency adds nothing, while CAD adds "CAD " with
  // the space that parts it from the next word.
  if (Currency.IsEmpty() || Currency == "USD") return CString();
  return Currency + " ";
}

// The number comes from the caller because some lines name the order by OldSeqNo. Account A1 with
// number 7 gives " (A1-7)", or " (A1-7-3)" when VezNo is 3.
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

// Builds the part that the event and reject lines share. With orderForm the side and price are
// worded as an order's; without it they are a trade's, priced at ExecPrice.
CString CExchMsg::FormatBasicInfo(bool orderForm, bool current, bool execQty) const {
  const char* side = orderForm ? OrderSideCodeToString(Side) : TradeSideCodeToString(Side);
  CString price = orderForm ? OrderPriceText() : Number(ExecPrice);
  // execQty wins over current: with Qty 500, OldQty 300 and ExecQty 100, execQty gives 100;
  // without it current gives 500, and neither gives 300.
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

CString CExchMsg::LogPrefix() const {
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
  // Replaces the instrument's label instead of following it; with the text Late the prefix becomes
  // "POSS DUPE Late:".
  if (PossDupe) line = "POSS DUPE";
  if (!Text.IsEmpty()) {
    if (!line.IsEmpty()) line += ' ';
    line += Text;
    if (Text.Right(1) != ":") line += ':';
  }
  return line;
}

CString CExchMsg::FixLogText() const {
  CString price = ToString(static_cast<PriceTypes>(PriceType), LmtPrice, StpPrice, true, 0.0, 0.0,
                           "", 0, 0.0, 0.0, 0.0);
  CString symbol = OptionsSymDesc(Underlying, Maturity, Sym, StrikePrice, PutCall);
  CString text;
  // The 1e-15 nudges small prices that sit just under a decimal step; from 16 upwards doubles lie
  // more than 3e-15 apart and the sum is unchanged. Zero is kept out of it, or it would print as
  // 1e-15.
  text.Format(
      "%s %d %s %s LVS %d LastQty/Px=%d/%.10lg, CumQty/AvgPx=%d/%.15lg, )Acct=%s, "
      "ClOrdId=%s, Orig=%s, Status=%s",
      OrderSideCodeToString(Side), Qty, symbol, price, LvsQty, ExecQty,
      ExecPrice != 0 ? ExecPrice + 1e-15 : 0.0, CumExecQty,
      AvgExecPrice != 0 ? AvgExecPrice + 1e-15 : 0.0, Acct, ClOrdId, OldClOrdId,
      ToString(static_cast<OrderStatus>(Status)));
  return text;
}

CString CExchMsg::TradeLogText(bool withIds) const {
  CString text;
  text.Format("%s %d %s %s ON %s", TradeSideCodeToString(Side), ExecQty, SymbolText(),
              Number(ExecPrice), OrderPriceText());
  text += ' ';
  text += CurrencyPart();
  text += TifCodeToString(Tif, 0, 0);
  if (!ExecInst.IsEmpty()) {
    text += ' ';
    text += ExecInstCodeToString(ExecInst);
  }
  if (LvsQty > 0) text.AppendFormat(" LVS %d", LvsQty);
  text += IdSuffix(withIds, SeqNo);
  return text;
}

CString CExchMsg::RejectLogText(bool withIds) const {
  CString text;
  switch (ExchMsgType) {
    case StatusRejectKinds::StatusRejectCxl:
      text = "CXL " + FormatBasicInfo(true, true, false);
      text += IdSuffix(withIds, SeqNo);
      break;
    case StatusRejectKinds::StatusRejectCxlLvs:
      text = "CXL " + FormatBasicInfo(true, true, false);
      text.AppendFormat(" LVS %d", LvsQty);
      text += IdSuffix(withIds, SeqNo);
      break;
    // Puts two parts on one line: the replacement with SeqNo, then after CXL the Old quantity,
    // time in force and instructions with OldSeqNo.
    case StatusRejectKinds::StatusRejectCxlReplace:
      text = FormatBasicInfo(true, true, false);
      text += IdSuffix(withIds, SeqNo);
      text += "CXL " + FormatBasicInfo(true, false, false);
      text += IdSuffix(withIds, OldSeqNo);
      break;
    default:
      text = FormatBasicInfo(true, true, false);
      text += IdSuffix(withIds, SeqNo);
      break;
  }
  return text;
}

CString CExchMsg::EventLogText(bool withIds) const {
  // The tests run in order and the first match decides, so a report with both Trade and Reject is
  // logged as a trade.
  if (IsReason(MsgReasons::Trade)) return TradeLogText(withIds);
  if (IsReason(MsgReasons::Reject)) return RejectLogText(withIds);
  CString text;
  if (IsReason(MsgReasons::UrStpd)) {
    // The sign is a marker here: below 0 prints "AT OPG", above 0 is printed as a price, and 0
    // adds nothing.
    if (GenericPrice < 0) {
      text = "AT OPG ";
    } else if (GenericPrice > 0) {
      text = "AT " + Number(GenericPrice) + " ";
    }
    text += FormatBasicInfo(true, true, false);
  } else if (IsReason(MsgReasons::UrOut)) {
    text = FormatBasicInfo(true, true, false);
    if (UrOutQty > 0) text.AppendFormat(" UROUT %d", UrOutQty);
    if (LvsQty > 0) text.AppendFormat(" LVS %d", LvsQty);
    // Returns at once because its identifier uses OldSeqNo, while the branches around it fall
    // through to the SeqNo suffix.
    return text + IdSuffix(withIds, OldSeqNo);
  } else if (IsReason(MsgReasons::Tltc)) {
    text = "CXL " + FormatBasicInfo(true, true, false);
  } else if (IsReason(MsgReasons::BustedTrade)) {
    text = FormatBasicInfo(false, true, true);
  } else if (IsReason(MsgReasons::Corrected)) {
    text = Number(GenericPrice) + " " + FormatBasicInfo(true, true, true);
  } else {
    if (GenericPrice > 0) text = Number(GenericPrice) + " ";
    text += FormatBasicInfo(true, true, false);
  }
  return text + IdSuffix(withIds, SeqNo);
}

CString CExchMsg::FormatLog(bool withIds) const {
  CString line = LogPrefix();
  // Such a line ends here, so withIds has no effect on it; FixLogText prints the account itself.
  if (IsReason(MsgReasons::Fix)) {
    if (!line.IsEmpty()) line += ' ';
    return line + FixLogText();
  }
  if (IsReason(MsgReasons::OrderConfirm)) {
    if (!line.IsEmpty()) line += ' ';
    line += "ORDER CONFIRM:";
  }
  if (!line.IsEmpty()) line += ' ';
  return line + EventLogText(withIds);
}
