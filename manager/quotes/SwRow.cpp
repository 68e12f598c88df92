/*
 * Holds the state of one quote line: values pulled from its quote record, three tick colour
 * histories and the market status. Status arrives either as a pushed alert or as an item from the
 * cache, and both paths end in the bit fields of statusBits and statusBits2, which HasStatus and
 * the icon code read. A field stays set until Reset clears it, a later status overwrites it or
 * AcknowledgeStatus turns it into its seen value.
 */
#include "manager/quotes/SwRow.h"

#include <algorithm>

#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "msglib/marketdata/Alert2Msg.h"

namespace {

int OpeningSideCode(char side) {
  switch (side) {
    case 'B':
      return 1;
    case 'S':
      return 2;
    case 'N':
      return 3;
    default:
      return 0;
  }
}

}  // namespace

CSwRow::CSwRow() { Reset(); }

void CSwRow::Reset() {
  quoteInfo.reset();
  spreadInfo = nullptr;
  itemInfo = nullptr;
  positionItem = nullptr;
  symbol.Empty();
  symbolKey.Empty();
  keyRoot.Empty();
  symbolRoot.Empty();
  rowFlags2 = kQuotesPermitted2;
  // Bits above the status fields belong to others and stay.
  statusBits = static_cast<WORD>(statusBits & ~0x07FF);
  statusBits2 = static_cast<WORD>(statusBits2 & ~0x0007);
  prevLastPrice = indBidPrice = indAskPrice = bandHighPrice = bandLowPrice = 0;
  prevLastSize = 0;
  hiliteLast = hiliteBid = hiliteAsk = hiliteHigh = hiliteLow = hiliteNotify = 0;
  alertCountdown = 0;
  refreshKey = 0;
  sizeValue = 0;
  rowFlags = kQuotesPermitted;
  // '?' stands for no known tick. TickColor turns it into black, which the history drawing leaves
  // unpainted.
  netChangeTick = altChangeTick = prevLastTick = '?';
  rangePercent = 0;
  ClearDisplayTexts();
  lastColors.fill(0);
  bidColors.fill(0);
  askColors.fill(0);
}

void CSwRow::ClearDisplayTexts() {
  for (CString& text : texts) text.Empty();
  staleTexts = 0;
}

bool CSwRow::HasStatus() const {
  if (rowFlags & (kNewsMark | kNotifyMark)) return true;
  // An acknowledged field is still nonzero, so it counts as a status here.
  if (Indication() || Halt() || RegImbalance() || InfoImbalance() || OpeningImbalance()) {
    return true;
  }
  return quoteInfo && quoteInfo->StatusCounter() > 0;
}

void CSwRow::PullPrevLastPrice() { prevLastPrice = quoteInfo ? quoteInfo->PrevLastPrice : 0; }

void CSwRow::PullPrevLastSize() { prevLastSize = quoteInfo ? quoteInfo->PrevLastSize : 0; }

void CSwRow::PullPrevLastTick() {
  prevLastTick = quoteInfo && quoteInfo->PrevLastTick ? quoteInfo->PrevLastTick : '?';
}

COLORREF CSwRow::TickColor(char tick) {
  switch (tick) {
    case '+':
      return RGB(0, 128, 0);
    case '-':
      return RGB(128, 0, 0);
    case 'U':
      return RGB(64, 255, 64);
    case 'D':
      return RGB(255, 72, 72);
    default:
      return RGB(0, 0, 0);
  }
}

void CSwRow::Push(std::array<COLORREF, kHistory>& history, char tick) {
  // Moving from the back keeps each colour from being overwritten before it has moved; the tenth
  // and oldest drops out.
  std::move_backward(history.begin(), history.end() - 1, history.end());
  history[0] = TickColor(tick);
}

void CSwRow::ApplyStatusMsg(const CAlert2Msg& alert) {
  const int f0 = alert.StatusBits & 0xFF;
  const int f1 = alert.StatusBits2 & 0xFF;
  const char type = alert.Code1;
  const bool hasP1 = (alert.PriceFlags & CAlert2Msg::kHasPrice1) != 0;
  const bool hasP2 = (alert.PriceFlags & CAlert2Msg::kHasPrice2) != 0;
  if (f0 & 0x80) {
    rowFlags |= kNewsMark;
    return;
  }
  // For type 'O' the low two bits are passed over, and the side comes from Code2 further down.
  if ((f0 & 0x03) && type != 'O') {
    SetRegImbalance(f0 & 0x03);
    return;
  }
  // Bits 2-3 go first and bits 6-7 count only when those are zero: 0x08 gives 2, and 0x40 gives 1
  // through the second shift.
  int info = (f1 >> 2) & 0x03;
  if (info == 0) info = (f1 >> 6) & 0x03;
  if (info) {
    SetInfoImbalance(info);
    return;
  }
  if (type == 'O') {
    // A side letter other than B, S or N gives 0, which clears the field.
    SetOpeningImbalance(OpeningSideCode(alert.Code2));
    return;
  }
  // StatusBits 0x14 gives (0x14 >> 2) & 7 = 5, which the icon code draws as a pause.
  if (const int halt = (f0 >> 2) & 0x07) {
    SetHalt(halt);
    return;
  }
  if (f0 & 0x20) {
    SetIndication(1);
    // Price2 is the bid and Price1 the ask. A price the alert does not carry leaves the earlier
    // value standing.
    if (hasP2) indBidPrice = alert.Price2;
    if (hasP1) indAskPrice = alert.Price1;
    return;
  }
  if (f1 & 0x10) {
    if (hasP1) bandHighPrice = alert.Price1;
    if (hasP2) bandLowPrice = alert.Price2;
  }
}

void CSwRow::ApplyStatusItem(const CMdxInfo& item) {
  if (item.FirstSide && item.Code1 != 'O') {
    SetRegImbalance(item.FirstSide & 0x7);
  } else if (item.SecondSide) {
    SetInfoImbalance(item.SecondSide & 0x7);
  } else if (item.Code1 == 'O') {
    SetOpeningImbalance(OpeningSideCode(item.Code2));
  } else if (item.Status) {
    SetHalt(item.Status & 0x7);
  } else if (item.RefPrice1 > 0 || item.RefPrice2 > 0) {
    SetIndication(1);
    // Both prices are copied once either is positive, so a zero side replaces the earlier value,
    // unlike in ApplyStatusMsg.
    indBidPrice = item.RefPrice1;
    indAskPrice = item.RefPrice2;
  } else if (item.Price3 > 0 || item.Price4 > 0) {
    bandHighPrice = item.Price3;
    bandLowPrice = item.Price4;
  }
}

void CSwRow::AcknowledgeStatus() {
  // Only fields already set change, so a click cannot create a status. The news and notify marks
  // in rowFlags stay.
  if (Indication()) SetIndication(kIndicationAcknowledged);
  if (Halt()) SetHalt(kAcknowledged);
  if (RegImbalance()) SetRegImbalance(kAcknowledged);
  if (InfoImbalance()) SetInfoImbalance(kAcknowledged);
  if (OpeningImbalance()) SetOpeningImbalance(kAcknowledged);
}
