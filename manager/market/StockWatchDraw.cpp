// What the stock watch shows: the text of each cell, its colours by tick, highlight, status and
// sign, the sort order of each column, and the drawing of a row off screen in one copy.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "guilib/ControlPaint.h"
#include "guilib/NumberText.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ExchAlertInfo.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SpreadInfo.h"
#include "manager/core/session/Global.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/SwColumns.h"
#include "manager/quotes/SwStatusIcons.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"

namespace {

// Columns this narrow keep their room but draw nothing.
constexpr int kMinDrawnWidth = 13;
constexpr int kCellInset = 6;
constexpr int kRowBitmapWidth = 4000;
constexpr int kRowBitmapHeight = 64;

COLORREF InvertBlue(COLORREF color) { return color ^ RGB(0, 0, 255); }

bool HasOpened(const CQuoteInfo* record) { return record && record->OpenPrice > 0; }

double Positive(double value) { return value < 0 ? 0 : value; }

int Compare(double a, double b) { return a > b ? 1 : a < b ? -1 : 0; }

// Code-unit order of the texts' UTF-16 forms: the same as comparing UTF-8 bytes, except that
// characters above U+FFFF sort between U+D7FF and U+E000 there.
int CompareTexts(const CString& a, const CString& b) {
  const std::string& x = a.Str();
  const std::string& y = b.Str();
  std::size_t i = 0;
  while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
  if (i == x.size() || i == y.size()) return x.size() == y.size() ? 0 : i == x.size() ? -1 : 1;
  // Rewind to the start of the differing characters.
  std::size_t start = i;
  while (start > 0 && (static_cast<unsigned char>(x[start]) & 0xC0) == 0x80) --start;
  const auto unit = [](const std::string& s, std::size_t at) -> unsigned {
    const auto c = static_cast<unsigned char>(s[at]);
    // Four-byte characters travel as surrogates, which come before U+E000.
    if (c >= 0xF0) return 0xD800;
    if (c >= 0xE0 && at + 1 < s.size()) {
      return ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[at + 1]) & 0x3Fu) << 6);
    }
    return c < 0x80 ? c : 0x80u + c;
  };
  const unsigned ua = unit(x, start);
  const unsigned ub = unit(y, start);
  if (ua != ub) return ua < ub ? -1 : 1;
  return static_cast<unsigned char>(x[i]) < static_cast<unsigned char>(y[i]) ? -1 : 1;
}

// The reference price a column shows, 1 to 4.
int ReferencePriceOf(int column) {
  switch (column) {
    case swcol::kRefPrice1:
      return 1;
    case swcol::kRefPrice2:
      return 2;
    case swcol::kRefPrice3:
      return 3;
    default:
      return 4;
  }
}

// The figure of the symbol's positions a column shows; 0 without a position.
double PositionValue(const CSwRow& row, int column) {
  const CItemInfo* p = row.itemInfo;
  if (!p) return 0;
  switch (column) {
    case swcol::kRealized:
      return p->Real;
    case swcol::kUnrealized:
      return p->Unrealized;
    case swcol::kTotalPnl:
      return p->TotalPnl;
    case swcol::kPnlPerShare:
      return p->AvgUnrealPerShare;
    case swcol::kNetValue:
      return p->NetValue;
    case swcol::kExposure:
      return p->Exposure;
    case swcol::kGrossValue:
      return p->GrossValue;
    default:
      return p->Position;
  }
}

}  // namespace

// --- Cell texts -------------------------------------------------------------------------------

CString CStockWatchView::GetCellText(const CSwRow& row, int column) const {
  if (row.symbol.IsEmpty()) return CString();
  if (column == swcol::kSymbol) return row.symbol;
  if (row.Is(CSwRow::kTextLine)) return CString();
  const CQuoteInfo* q = row.quoteInfo;
  const bool permitted = (row.rowFlags2 & CSwRow::kQuotesPermitted2) != 0;
  const bool market = row.Is(CSwRow::kQuotesPermitted);
  CString text;
  switch (column) {
    case swcol::kLast:
      return row.texts[CSwRow::kTxtLast];
    case swcol::kNetChange:
      return row.texts[CSwRow::kTxtNetChange];
    case swcol::kNetChangePct:
      return row.texts[CSwRow::kTxtNetChangePct];
    case swcol::kBid:
    case swcol::kAsk: {
      if (!q || !permitted) return CString();
      const bool bid = column == swcol::kBid;
      const CString& limit = row.texts[bid ? CSwRow::kTxtIndBid : CSwRow::kTxtIndAsk];
      if (m_settings.opgBidAsk && !HasOpened(q) && !limit.IsEmpty()) return limit;
      return Price(Positive(bid ? q->BidPrice : q->AskPrice));
    }
    case swcol::kVolume:
      return row.texts[CSwRow::kTxtVolume];
    case swcol::kHigh:
      return row.texts[CSwRow::kTxtHigh];
    case swcol::kLow:
      return row.texts[CSwRow::kTxtLow];
    case swcol::kOpen:
      return row.texts[CSwRow::kTxtOpen];
    case swcol::kLastSize:
      return row.texts[CSwRow::kTxtLastSize];
    case swcol::kLastTime:
      return q && market ? CFormatting::FormatTimeText(CString(q->LastTime.GetString()))
                         : CString();
    case swcol::kClose:
      return row.texts[CSwRow::kTxtClose];
    case swcol::kSpread:
      return q && permitted ? Price(q->Spread) : CString();
    case swcol::kChange2:
      return row.texts[CSwRow::kTxtChange4];
    case swcol::kChange2Pct:
      return row.texts[CSwRow::kTxtChangePct4];
    case swcol::kLowerLimit:
      return row.texts[CSwRow::kTxtIndBid];
    case swcol::kUpperLimit:
      return row.texts[CSwRow::kTxtIndAsk];
    case swcol::kBidSize:
    case swcol::kAskSize:
      return q && permitted ? Size(std::max(0, column == swcol::kBidSize ? q->BidSize : q->AskSize))
                            : CString();
    case swcol::kPosition: {
      const int qty = row.itemInfo ? static_cast<int>(row.itemInfo->Position) : 0;
      if (qty < 0)
        text.Format("(%d)", -qty);
      else
        text.Format("%d", qty);
      return text;
    }
    case swcol::kAlertQty: {
      const CExchAlertInfo* alert = q && market ? FindExchAlert(*q) : nullptr;
      if (!alert || alert->CurrentQty == 0) return CString();
      return m_global->FormatQuantity(std::abs(alert->CurrentQty));
    }
    case swcol::kAvgVolume:
      return row.texts[CSwRow::kTxtAvgVolume];
    case swcol::kRealized:
    case swcol::kUnrealized:
    case swcol::kTotalPnl:
      return TwoDecimals(PositionValue(row, column));
    case swcol::kPnlPerShare:
      return m_global ? m_global->FormatNumber(PositionValue(row, column), 4) : CString();
    case swcol::kNetValue:
    case swcol::kExposure:
    case swcol::kGrossValue:
      if (!q || !market || (q->Instrument != 'O' && q->Instrument != 'E')) return CString();
      return TwoDecimals(PositionValue(row, column));
    case swcol::kRefPrice1:
    case swcol::kRefPrice2:
    case swcol::kRefPrice3:
      return q && market ? Price(q->ReferencePrice(ReferencePriceOf(column))) : CString();
    case swcol::kRefPrice4:
      return q && permitted ? Price(q->ReferencePrice(4)) : CString();
    case swcol::kExpiry: {
      if (!q || !market) return CString();
      const CString expiry(q->ExpirationDate.GetString());
      return expiry.GetLength() < 8 ? expiry : ToDateDisplayGui(expiry.Left(8));
    }
    case swcol::kQuoteNumber:
      return q && market && m_global ? m_global->FormatNumberGrouped(q->QuoteNumber(), 0, 0, true)
                                     : CString();
    case 32:
    case 33:
    case 34:
      return row.texts[CSwRow::kTxtAmount1 + (column == 32 ? 0 : column == 33 ? 2 : 1)];
    case 35:
      return q && market ? row.quoteInfo->Description() : CString();
    case 36:
      if (!q || !market) return CString();
      text.Format("%.2f", row.rangePercent);
      return text;
    case 39:
      return row.texts[CSwRow::kTxtBandHigh];
    case 40:
      return row.texts[CSwRow::kTxtBandLow];
    case 50:
      return row.texts[CSwRow::kTxtChange2];
    case 51:
      return row.texts[CSwRow::kTxtChangePct2];
    case 52:
      return row.texts[CSwRow::kTxtChange3];
    case 53:
      return row.texts[CSwRow::kTxtChangePct3];
    case 54:
      return row.texts[CSwRow::kTxtChange1];
    case 55:
      return row.texts[CSwRow::kTxtChangePct1];
    case 57:
      return q && market ? q->Underlying : CString();
    default:
      break;
  }
  if (!q || !market || q->Instrument != 'O') return CString();
  const double greeks[] = {q->Delta, q->Gamma, q->Theta, q->Vega, q->Rho, q->TheoValue};
  if (column >= 41 && column <= 46) {
    text.Format("%.3f", greeks[column - 41]);
  } else if (column == 47) {
    text.Format("%.2f", q->ImpliedVol * 100);
  }
  return text;
}

CString CStockWatchView::TwoDecimals(double value) const {
  if (m_global) return m_global->FormatNumberGrouped(value, 2, 2, true);
  CString text;
  text.Format("%.2f", value);
  return text;
}

// Looked up each time it is needed: the cache may drop its alerts while rows live on.
const CExchAlertInfo* CStockWatchView::FindExchAlert(const CQuoteInfo& quote) const {
  if (!m_global) return nullptr;
  return m_global->Cache.FindExchAlert(quote.Sym, CCodeTexts::GetMarketText(&quote, false));
}

// The value a column sorts by, for the numeric columns.
static bool SortValue(const CSwRow& row, int column, double& value) {
  const CQuoteInfo* q = row.quoteInfo;
  const CSpreadInfo* s = row.spreadInfo;
  switch (column) {
    case swcol::kLast:
      value = q ? q->LastPrice : s ? s->Value : 0;
      return true;
    case swcol::kNetChange:
      value = q ? q->NetChange : s ? s->Change : 0;
      return true;
    case swcol::kNetChangePct:
      value = q ? q->NetChangePct : 0;
      return true;
    case swcol::kBid:
      value = q ? q->BidPrice : 0;
      return true;
    case swcol::kAsk:
      value = q ? q->AskPrice : 0;
      return true;
    case swcol::kVolume:
      value = q ? q->Volume : 0;
      return true;
    case swcol::kHigh:
      value = q ? q->HighPrice : 0;
      return true;
    case swcol::kLow:
      value = q ? q->LowPrice : 0;
      return true;
    case swcol::kOpen:
      value = q ? q->OpenPrice : 0;
      return true;
    case swcol::kLastSize:
      value = q ? q->LastSize : 0;
      return true;
    case swcol::kClose:
      value = q ? q->ClosePrice : 0;
      return true;
    case swcol::kSpread:
      value = q ? q->Spread : 0;
      return true;
    case swcol::kChange2:
      value = q ? q->OpenGap : 0;
      return true;
    case swcol::kBidSize:
      value = q ? q->BidSize : 0;
      return true;
    case swcol::kAskSize:
      value = q ? q->AskSize : 0;
      return true;
    case swcol::kPosition:
      value = row.itemInfo ? row.itemInfo->Position : 0;
      return true;
    case swcol::kChange2Pct:
      value = q ? q->OpenGapPct : 0;
      return true;
    case swcol::kAvgVolume:
      value = q ? q->AvgVolume() : 0;
      return true;
    case swcol::kRealized:
    case swcol::kUnrealized:
    case swcol::kTotalPnl:
    case swcol::kPnlPerShare:
    case swcol::kNetValue:
    case swcol::kExposure:
    case swcol::kGrossValue:
      value = PositionValue(row, column);
      return true;
    case swcol::kRefPrice1:
    case swcol::kRefPrice2:
    case swcol::kRefPrice3:
    case swcol::kRefPrice4:
      value = q ? q->ReferencePrice(ReferencePriceOf(column)) : 0;
      return true;
    case 32:
    case 33:
    case 34: {
      const double statistics[] = {q ? q->ValueD2 : 0, q ? q->ValueD4 : 0, q ? q->ValueD3 : 0};
      value = statistics[column - 32];
      return true;
    }
    case swcol::kRangePercent:
      value = row.rangePercent;
      return true;
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47: {
      if (!q) {
        value = 0;
        return true;
      }
      const double greeks[] = {q->Delta, q->Gamma,     q->Theta,     q->Vega,
                               q->Rho,   q->TheoValue, q->ImpliedVol};
      value = greeks[column - 41];
      return true;
    }
    case 50:
      value = q ? q->HighChange : 0;
      return true;
    case 51:
      value = q ? q->HighChangePct : 0;
      return true;
    case 52:
      value = q ? q->LowChange : 0;
      return true;
    case 53:
      value = q ? q->LowChangePct : 0;
      return true;
    case 54:
      value = q ? q->OpenChange : 0;
      return true;
    case 55:
      value = q ? q->OpenChangePct : 0;
      return true;
    case swcol::kQuoteNumber:
      value = q ? q->QuoteNumber() : 0;
      return true;
    case swcol::kAlertQty:
      value = row.sortKey;
      return true;
    default:
      return false;
  }
}

// The text a column sorts by, for the text columns; empty without the record.
static bool SortText(const CSwRow& row, int column, CString& text) {
  const CQuoteInfo* q = row.quoteInfo;
  switch (column) {
    case swcol::kLastTime:
      text = q ? CString(q->LastTime.GetString()) : CString();
      return true;
    case swcol::kQuoteText:
      text = q ? q->Description() : CString();
      return true;
    case swcol::kUnderlying:
      text = q ? q->Underlying : CString();
      return true;
    case swcol::kExpiry:
      text = q ? CString(q->ExpirationDate.GetString()) : CString();
      return true;
    default:
      return false;
  }
}

int CStockWatchView::CompareRows(LPARAM first, LPARAM second, LPARAM sortWord) {
  const auto* a = reinterpret_cast<const CSwRow*>(first);
  const auto* b = reinterpret_cast<const CSwRow*>(second);
  if (!a || !b) return 0;
  const int column = static_cast<int>(sortWord & 0xFFFF);
  const bool ascending = (sortWord & 0x10000) != 0;
  int result = 0;
  double x = 0;
  double y = 0;
  CString textA;
  CString textB;
  if (column == swcol::kSymbol) {
    result = CompareTexts(a->symbol, b->symbol);
  } else if (SortText(*a, column, textA) && SortText(*b, column, textB)) {
    result = CompareTexts(textA, textB);
  } else if (SortValue(*a, column, x) && SortValue(*b, column, y)) {
    result = Compare(x, y);
  }
  return ascending ? result : -result;
}

// --- Colours ----------------------------------------------------------------------------------

void CStockWatchView::GetTickColors(char tick, COLORREF* text, COLORREF* background) const {
  const int scheme = m_settings.hiliteScheme;
  if (tick == 'U') {
    if (scheme == 1)
      *text = RGB(255, 255, 255), *background = RGB(0, 64, 0);
    else if (scheme == 2)
      *text = RGB(0, 0, 0), *background = RGB(0, 255, 0);
    else
      *text = m_settings.posColor;
  } else if (tick == 'D') {
    if (scheme == 1)
      *text = RGB(255, 255, 255), *background = RGB(64, 0, 0);
    else if (scheme == 2)
      *text = RGB(255, 255, 255), *background = RGB(255, 0, 0);
    else
      *text = m_settings.negColor;
  }
}

bool CStockWatchView::GetRowColors(const CSwRow& row, COLORREF* text, COLORREF* background) const {
  if (row.Is(CSwRow::kTextLine)) return false;
  const int scheme = m_settings.hiliteScheme;
  if (m_settings.hiliteHiLow && row.hiliteHigh != row.hiliteLow) {
    const COLORREF color =
        row.hiliteHigh > row.hiliteLow ? m_settings.highColor : m_settings.lowColor;
    if (scheme == 1)
      *text = RGB(255, 255, 255), *background = RGB(0, 0, 0);
    else if (scheme == 3)
      *text = color;
    else
      *background = color;
    return true;
  }
  char tick = 0;
  switch (m_settings.basedOn) {
    case 2:
      if (!row.quoteInfo) return false;
      if (!HasOpened(row.quoteInfo)) {
        *text = InvertBlue(m_settings.textColor);
        return true;
      }
      tick = m_settings.finiteHilite && row.hiliteLast <= 0 ? '?' : row.quoteInfo->LastTick;
      break;
    case 3:
      tick = row.netChangeTick;
      break;
    case 22:
      tick = row.altChangeTick;
      break;
    default:
      return false;
  }
  GetTickColors(tick, text, background);
  return true;
}

COLORREF CStockWatchView::GetCellColors(const CSwRow& row, int column, COLORREF* background) const {
  const SSwSettings& s = m_settings;
  COLORREF text = s.textColor;
  COLORREF back = background ? *background : s.firstColor;
  const auto done = [&](COLORREF color) {
    if (background) *background = back;
    return color;
  };
  if (row.Is(CSwRow::kTextLine)) {
    return done(column == swcol::kSymbol ? InvertBlue(s.textColor) : s.textColor);
  }
  const CQuoteInfo* q = row.quoteInfo;
  if (!q && !row.Is(CSwRow::kSpreadRow)) return done(text);
  if (column != swcol::kLastTicks && column != swcol::kBidAskTicks && column != swcol::kFiller) {
    const int reg = row.RegImbalance();
    const int info = row.InfoImbalance();
    const int opening = row.OpeningImbalance();
    struct SState {
      bool on;
      COLORREF text, back;
    };
    const SState states[] = {
        {s.hiliteAlerts && row.alertCountdown > 0, s.alertColorTxt, s.alertColorBg},
        {s.hiliteBuy && reg == 1, RGB(255, 255, 255), s.buyColor},
        {s.hiliteSell && reg == 2, RGB(255, 255, 255), s.sellColor},
        {s.hiliteOpgInd && row.Indication() && !HasOpened(q), RGB(0, 0, 0), s.opgIndColor},
        {s.hiliteBuyDay && info == 1, RGB(255, 255, 255), s.dayBuyColor},
        {s.hiliteSellDay && info == 2, RGB(255, 255, 255), s.daySellColor},
        {s.hiliteOpenBuy && opening == 1, RGB(255, 255, 255), s.openBuyColor},
        {s.hiliteOpenSell && opening == 2, RGB(255, 255, 255), s.openSellColor},
    };
    for (const SState& state : states) {
      if (!state.on) continue;
      back = state.back;
      if (column != swcol::kStatus) return done(state.text);
      text = state.text;
      break;
    }
  }
  if (s.hiliteType == 2 && column != swcol::kFiller && column != swcol::kLastTicks &&
      column != swcol::kBidAskTicks) {
    GetRowColors(row, &text, &back);
    return done(text);
  }
  const bool cells = s.hiliteType == 3;
  const bool spread = row.Is(CSwRow::kSpreadRow);
  const auto byTick = [&](char tick) {
    if (tick == 'U') text = s.posColor;
    if (tick == 'D') text = s.negColor;
  };
  const auto bySign = [&](double value, COLORREF positive) {
    if (value > 0) text = positive;
    if (value < 0) text = s.negColor;
  };
  switch (column) {
    case swcol::kSymbol:
      if (q && q->Instrument == 'O' && !q->ExpiryValid) {
        text = RGB(0, 0, 0);
        back = RGB(255, 128, 0);
      } else if (cells && s.hiliteSymbol) {
        byTick(row.netChangeTick);
      }
      break;
    case swcol::kLast:
    case swcol::kBid:
    case swcol::kAsk: {
      if (!cells || spread || !q) break;
      const bool last = column == swcol::kLast;
      const bool on = last ? s.hiliteLast : s.hiliteBidAsk;
      const int countdown = last                    ? row.hiliteLast
                            : column == swcol::kBid ? row.hiliteBid
                                                    : row.hiliteAsk;
      const char tick = last ? q->LastTick : column == swcol::kBid ? q->BidTick : q->AskTick;
      if (on && (!s.finiteHilite || countdown > 0) && (tick == 'U' || tick == 'D')) {
        GetTickColors(tick, &text, &back);
      } else if (!HasOpened(q) && (last || s.opgBidAsk)) {
        text = InvertBlue(s.textColor);
      }
      break;
    }
    case swcol::kHigh:
    case swcol::kLow: {
      if (!cells || spread || !s.hiliteHiLow) break;
      const bool high = column == swcol::kHigh;
      if ((high ? row.hiliteHigh : row.hiliteLow) <= 0) break;
      if (s.hiliteScheme == 1) {
        text = RGB(255, 255, 255);
        back = high ? RGB(0, 64, 0) : RGB(64, 0, 0);
      } else if (s.hiliteScheme == 3) {
        text = high ? s.posColor : s.negColor;
      } else {
        text = high ? RGB(0, 0, 0) : RGB(255, 255, 255);
        back = high ? RGB(0, 255, 0) : RGB(255, 0, 0);
      }
      break;
    }
    case swcol::kNetChange:
    case swcol::kNetChangePct:
      byTick(row.netChangeTick);
      break;
    case swcol::kChange2:
    case swcol::kChange2Pct:
      byTick(row.altChangeTick);
      break;
    case swcol::kPosition:
      if (row.itemInfo) bySign(row.itemInfo->Position, s.PositiveColor());
      break;
    default:
      break;
  }
  return done(text);
}

// --- Drawing ----------------------------------------------------------------------------------

namespace {

bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

}  // namespace

void CStockWatchView::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      LayOutCells();
      m_active =
          !m_frame || !m_frame->GetSafeHwnd() || ::GetActiveWindow() == m_frame->GetSafeHwnd();
      // Looked up once a paint, not once a row; the measured widths hold for one font.
      m_paintFont = GetListCtrl().GetFont();
      if (LOGFONT font{}; m_paintFont && m_paintFont->GetLogFont(&font)) {
        if (!SameFont(font, m_widthsFont)) {
          m_textWidths.clear();
          m_widthsFont = font;
        }
      }
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT: {
      const int item = static_cast<int>(draw->nmcd.dwItemSpec);
      // The list gives the item's bounds, state and row with the notice.
      const CRect rowRect = draw->nmcd.rc;
      const auto* row = reinterpret_cast<const CSwRow*>(draw->nmcd.lItemlParam);
      const bool selected = (draw->nmcd.uItemState & CDIS_SELECTED) != 0;
      PaintRowOffscreen(*CDC::FromHandle(draw->nmcd.hdc), rowRect, m_paintFont,
                        CSize(kRowBitmapWidth, kRowBitmapHeight),
                        [&](CDC& dc) { DrawRow(&dc, row, item, selected, rowRect); });
      *result = CDRF_SKIPDEFAULT;
      return;
    }
    default:
      *result = CDRF_DODEFAULT;
  }
}

void CStockWatchView::LayOutCells() {
  CListCtrl& list = GetListCtrl();
  std::array<int, SSwSettings::kColumnSlots> order{};
  list.GetColumnOrderArray(order.data(), SSwSettings::kColumnSlots);
  m_cells.clear();
  int left = 0;
  for (int column : order) {
    const int width = list.GetColumnWidth(column);
    if (width <= 0) continue;
    m_cells.push_back({column, left, width});
    left += width;
  }
}

int CStockWatchView::TextWidth(CDC* dc, const CString& text) {
  // Prices change all day: the widths are kept up to a bound, then measured anew.
  constexpr std::size_t kMaxWidths = 8192;
  if (m_textWidths.size() >= kMaxWidths) m_textWidths.clear();
  const auto [at, added] = m_textWidths.try_emplace(text, 0);
  if (added) at->second = dc->GetTextExtent(text).cx;
  return at->second;
}

void CStockWatchView::DrawHistory(CDC* dc, const CRect& cell,
                                  const std::array<COLORREF, CSwRow::kHistory>& colors) {
  DrawSwHistory(dc, cell, colors);
}

void CStockWatchView::DrawStatusIcons(CDC* dc, const CRect& cell, const CSwRow& row) {
  DrawSwStatusIcons(dc, cell, row);
}

void CStockWatchView::DrawRow(CDC* dc, const CSwRow* row, int item, bool selectedItem,
                              const CRect& rowRect) {
  if (m_cells.empty()) LayOutCells();
  CListCtrl& list = GetListCtrl();
  if (!row) return;
  const SSwSettings& s = m_settings;
  const bool selected = m_active && selectedItem;
  const bool filled = selected && (!m_global || m_global->Settings.General.RowHilite == 0);
  const COLORREF rowColor =
      filled ? GetSysColor(COLOR_HIGHLIGHT) : (item % 2 ? s.secondColor : s.firstColor);
  dc->FillSolidRect(CRect(rowRect.left, rowRect.top, rowRect.left + 2, rowRect.bottom),
                    s.firstColor);
  dc->FillSolidRect(CRect(rowRect.left + 2, rowRect.top, rowRect.right, rowRect.bottom), rowColor);
  dc->SetBkMode(TRANSPARENT);
  const bool graphics = !row->Is(CSwRow::kTextLine) && !row->symbol.IsEmpty();
  const bool spread = row->Is(CSwRow::kSpreadRow);
  const bool permitted = (row->rowFlags2 & CSwRow::kQuotesPermitted2) != 0;
  for (const SCell& layout : m_cells) {
    const int column = layout.column;
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    if (column == swcol::kFiller || layout.width < kMinDrawnWidth) continue;
    COLORREF back = rowColor;
    COLORREF fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (!filled) fore = GetCellColors(*row, column, &back);
    if (back != rowColor) dc->FillSolidRect(cell, back);
    if (graphics && !spread && column == swcol::kLastTicks && row->Is(CSwRow::kQuotesPermitted)) {
      DrawHistory(dc, cell, row->lastColors);
      continue;
    }
    if (graphics && !spread && column == swcol::kBidAskTicks && permitted) {
      const int middle = cell.top + cell.Height() / 2;
      DrawHistory(dc, CRect(cell.left, cell.top, cell.right, middle + 2), row->bidColors);
      DrawHistory(dc, CRect(cell.left, middle - 2, cell.right, cell.bottom), row->askColors);
      continue;
    }
    if (graphics && column == swcol::kStatus) {
      DrawStatusIcons(dc, cell, *row);
      continue;
    }
    CString text;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    CRect textRect = cell;
    textRect.DeflateRect(kCellInset, 0);
    if (column == swcol::kSizes) {
      if (!graphics || spread || !permitted || !row->quoteInfo) continue;
      const CString bid = Size(std::max(0, row->quoteInfo->BidSize));
      text = bid + "x" + Size(std::max(0, row->quoteInfo->AskSize));
      // The "x" sits at the middle of the cell.
      const int left = cell.CenterPoint().x - TextWidth(dc, bid) - TextWidth(dc, CString("x")) / 2;
      textRect.left = std::max(cell.left, left);
    } else {
      text = GetCellText(*row, column);
      // A title runs on over the empty cells of its line.
      if (row->Is(CSwRow::kTextLine) && column == swcol::kSymbol) {
        textRect.right = rowRect.right - kCellInset;
      }
      const SwAlign align = SwColumn(column).align;
      if (align == SwAlign::Center) {
        format |= DT_CENTER;
      } else if (align == SwAlign::Right && TextWidth(dc, text) <= textRect.Width()) {
        format |= DT_RIGHT;
      }
    }
    if (text.IsEmpty()) continue;
    dc->SetTextColor(fore);
    dc->DrawText(text, &textRect, format);
  }
  if (s.gridLines) {
    CPen pen(PS_SOLID, 1, s.gridColor);
    CPen* old = dc->SelectObject(&pen);
    for (const SCell& layout : m_cells) {
      dc->MoveTo(rowRect.left + layout.left, rowRect.top);
      dc->LineTo(rowRect.left + layout.left, rowRect.bottom);
    }
    dc->MoveTo(rowRect.left, rowRect.bottom - 1);
    dc->LineTo(rowRect.right, rowRect.bottom - 1);
    dc->SelectObject(old);
  }
  if (row->Is(CSwRow::kDropTarget)) {
    const bool below = row->Is(CSwRow::kDropBelow) && item == list.GetItemCount() - 1;
    const int y = below ? rowRect.bottom - 1 : rowRect.top;
    dc->FillSolidRect(CRect(rowRect.left, y, rowRect.right, y + 1), InvertBlue(s.textColor));
  }
}
