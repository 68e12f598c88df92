#include "manager/trading/positions/PsColumns.h"

#include <cmath>
#include <cstdlib>

#include "guilib/NumberText.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/Global.h"
#include "manager/trading/positions/PosRow.h"
#include "platform/base/Time.h"
#include "utility/DateTimeText.h"

namespace PsColumns {
namespace {

enum Fmt : char {
  kNone,
  kQty,       // grouped
  kQtyParen,  // grouped, negatives in parentheses
  kMoney,
  kPrice,
  kAvg,
  kNum2,
  kNum3,
  kNum4,
  kChange,
  kSize,
  kVol,
  kPct2,
  kText,
  kSpecial,  // the cell's own rule
};

// The quote conditions of a cell: without them it is empty.
enum Cond : unsigned char {
  kL = 1,    // a quote with last-trade data
  kB = 2,    // a quote with a bid and an ask
  kQ = 4,    // a quote
  kP = 8,    // the station may see the quote's market
  kO = 16,   // an option quote
  kOE = 32,  // an option or equity quote
  kG = 64,   // the station's group columns
};

struct SColumn {
  UINT title;
  Align align;
  Fmt cell;
  Fmt total;
  unsigned char cond;
  bool quoteKey;  // sorts by a value of the quote record
};

// Titles are the pack's texts; where a number another window words its own way would mislead
// here, the column has a text of its own.
constexpr SColumn kColumns[kColumnCount] = {
    {2619, kLeft, kText, kNone, 0, false},                 // 0 symbol
    {2729, kLeft, kText, kNone, 0, false},                 // 1 account
    {6423, kRight, kQty, kQty, 0, false},                  // 2 bought
    {6424, kRight, kQty, kQty, 0, false},                  // 3 sold
    {6269, kRight, kQtyParen, kQtyParen, 0, false},        // 4 position
    {6282, kRight, kMoney, kMoney, 0, false},              // 5 unrealized
    {3842, kRight, kMoney, kMoney, 0, false},              // 6 realized
    {6425, kRight, kQty, kQty, 0, false},                  // 7 executions
    {2772, kRight, kMoney, kMoney, 0, false},              // 8 money bought
    {2773, kRight, kMoney, kMoney, 0, false},              // 9 money sold
    {4531, kRight, kQtyParen, kQtyParen, 0, false},        // 10 opening position
    {6283, kRight, kMoney, kMoney, 0, false},              // 11 total
    {7500, kRight, kSpecial, kNone, kL, true},             // 12 last
    {6426, kRight, kChange, kNone, kL, true},              // 13 last - close
    {2731, kLeft, kText, kNone, kG, false},                // 14 group
    {6427, kRight, kPrice, kNone, 0, false},               // 15 close
    {6428, kRight, kAvg, kAvg, 0, false},                  // 16 average cost
    {6429, kRight, kQty, kQty, 0, false},                  // 17 sold long
    {6430, kRight, kQty, kQty, 0, false},                  // 18 sold short
    {6431, kRight, kMoney, kMoney, 0, false},              // 19 money sold long
    {6432, kRight, kMoney, kMoney, 0, false},              // 20 money sold short
    {6433, kRight, kAvg, kAvg, 0, false},                  // 21 average buy
    {6434, kRight, kAvg, kAvg, 0, false},                  // 22 average sell
    {6435, kRight, kAvg, kAvg, 0, false},                  // 23 average sell long
    {6436, kRight, kAvg, kAvg, 0, false},                  // 24 average sell short
    {7335, kRight, kQty, kQty, 0, false},                  // 25 volume
    {6438, kRight, kMoney, kMoney, 0, false},              // 26 fees
    {6439, kRight, kMoney, kMoney, 0, false},              // 27 net
    {6092, kRight, kQty, kQty, 0, false},                  // 28 locate
    {6440, kRight, kNone, kNone, 0, false},                // 29
    {6441, kRight, kNone, kNone, 0, false},                // 30
    {6442, kRight, kNum4, kNum4, 0, false},                // 31 per share
    {6443, kRight, kQtyParen, kQtyParen, 0, false},        // 32 net quantity
    {7510, kRight, kSpecial, kSpecial, 0, false},          // 33 exposure weight
    {6445, kRight, kMoney, kMoney, 0, false},              // 34 cost exposure
    {6446, kRight, kMoney, kMoney, 0, false},              // 35 day exposure
    {2835, kRight, kChange, kNone, kL, true},              // 36 net change
    {6699, kRight, kPrice, kNone, kL, true},               // 37 previous close
    {7511, kLeft, kText, kNone, 0, false},                 // 38 spare
    {6447, kRight, kPrice, kNone, 0, false},               // 39 from high or low
    {7333, kRight, kPrice, kNone, kB, true},               // 40 bid
    {7334, kRight, kPrice, kNone, kB, true},               // 41 ask
    {2609, kCenter, kNone, kNone, 0, false},               // 42 sizes (drawn)
    {2853, kRight, kSize, kNone, kB, true},                // 43 bid size
    {2854, kRight, kSize, kNone, kB, true},                // 44 ask size
    {2843, kRight, kSize, kNone, kL, true},                // 45 last size
    {6700, kRight, kPrice, kNone, kL, true},               // 46 open
    {7501, kRight, kPrice, kNone, kL, true},               // 47 high
    {7502, kRight, kPrice, kNone, kL, true},               // 48 low
    {2840, kRight, kVol, kNone, kL, true},                 // 49 day volume
    {2849, kRight, kChange, kNone, kL, true},              // 50 open change
    {7507, kRight, kPrice, kNone, kQ, true},               // 51 average price of the day
    {6448, kRight, kSpecial, kNone, 0, false},             // 52 buys against it
    {6449, kRight, kSpecial, kNone, 0, false},             // 53 sells against it
    {6450, kRight, kPrice, kNone, 0, false},               // 54 percent from cost
    {6325, kRight, kMoney, kMoney, 0, false},              // 55 day's result
    {6451, kRight, kMoney, kMoney, 0, false},              // 56 market value
    {3829, kLeft, kSpecial, kNone, kQ | kP, true},         // 57 expiry
    {3830, kLeft, kText, kNone, kQ | kP, true},            // 58 underlying
    {3831, kRight, kSpecial, kNone, kQ | kP | kO, true},   // 59 strike
    {3832, kCenter, kSpecial, kNone, kQ | kP | kO, true},  // 60 put or call
    {4593, kLeft, kSpecial, kNone, 0, false},              // 61 instrument
    {7503, kRight, kMoney, kMoney, 0, false},              // 62 margin
    {2841, kRight, kPct2, kNone, kL, true},                // 63 percent change
    {3918, kLeft, kText, kNone, kQ, true},                 // 64 description
    {7508, kRight, kPrice, kNone, kL, true},               // 65 highest
    {7509, kRight, kPrice, kNone, kL, true},               // 66 lowest
    {6455, kRight, kPct2, kPct2, 0, false},                // 67 percent of equity
    {2796, kRight, kNum3, kNone, kQ | kP | kOE, true},     // 68 delta
    {6270, kRight, kNum3, kNone, kQ | kP | kO, true},      // 69 gamma
    {6271, kRight, kNum3, kNone, kQ | kP | kO, true},      // 70 theta
    {6272, kRight, kNum3, kNone, kQ | kP | kO, true},      // 71 vega
    {6273, kRight, kNum3, kNone, kQ | kP | kO, true},      // 72 rho
    {6274, kRight, kNum3, kNone, kQ | kP | kO, true},      // 73 model value
    {6275, kRight, kNum2, kNone, kQ | kP | kO, true},      // 74 implied volatility
    {7504, kRight, kMoney, kMoney, kQ | kP | kOE, false},  // 75 delta position
    {7411, kRight, kPrice, kNone, 0, false},               // 76 mark to market
    {7505, kRight, kMoney, kMoney, kQ | kP | kOE, false},  // 77 gamma position
    {3563, kLeft, kText, kNone, 0, false},                 // 78 currency
    {6456, kLeft, kText, kNone, 0, false},                 // 79 account description
    {6098, kLeft, kText, kNone, kG, false},                // 80 locate broker
    {7506, kRight, kMoney, kMoney, kQ | kP | kOE, false},  // 81 theta position
    {6457, kRight, kMoney, kMoney, kQ | kP | kOE, false},  // 82 delta dollars
    {6458, kRight, kMoney, kMoney, kQ | kP | kOE, false},  // 83 delta dollars weight
    {6459, kRight, kMoney, kMoney, 0, false},              // 84 realized, symbol currency
    {6460, kRight, kMoney, kMoney, 0, false},              // 85 unrealized, symbol currency
    {6461, kRight, kMoney, kMoney, 0, false},              // 86 total, symbol currency
    {6462, kRight, kMoney, kMoney, 0, false},              // 87 net, symbol currency
    {6463, kRight, kMoney, kMoney, 0, false},              // 88 margin, symbol currency
    {7080, kLeft, kText, kNone, kG, false},                // 89 back-office group
};

constexpr std::uint32_t kGroupFeature = 0x01000000;

bool IsValidId(int id) { return id >= 0 && id < kColumnCount; }

// The columns without a value of their own.
bool IsBlankColumn(int id) { return id == 29 || id == 30 || id == 42; }

bool IsTextColumn(int id) {
  switch (id) {
    case 0:
    case 1:
    case 14:
    case 38:
    case 57:
    case 58:
    case 60:
    case 61:
    case 64:
    case 78:
    case 79:
    case 80:
    case 89:
      return true;
    default:
      return false;
  }
}

double ExposureValue(double value, bool expAbs) { return expAbs ? std::fabs(value) : value; }

// A value of the position record by column id; the record's own names where they differ.
double RecordValue(const CPositionItemEx& p, int id, bool expAbs) {
  switch (id) {
    case 2:
      return p.SharesBot;
    case 3:
      return p.SharesSld;
    case 4:
      return p.Position;
    case 5:
      return p.Unrealized;
    case 6:
      return p.Real;
    case 7:
      return p.Tickets;
    case 8:
      return p.DollarsBot;
    case 9:
      return p.DollarsSld;
    case 10:
      return p.OpeningPosition;
    case 11:
      return p.TotalPnl;
    case 15:
      return p.ClosePrice;
    case 16:
      return p.AvgCost;
    case 17:
      return p.SharesSldLong;
    case 18:
      return p.SharesSldShort;
    case 19:
      return p.DollarsSldLong;
    case 20:
      return p.DollarsSldShort;
    case 21:
      return p.AvgBuyPrice;
    case 22:
      return p.AvgSellPrice;
    case 23:
      return p.AvgSellLongPrice;
    case 24:
      return p.AvgSellShortPrice;
    case 25:
      return p.Volume;
    case 26:
      return p.Fees;
    case 27:
      return p.NetPnl;
    case 28:
      return p.Locate;
    case 31:
      return p.UnrealPerShare;
    case 32:
      return p.Net;
    case 33:
      return p.CostPct;
    case 34:
      return ExposureValue(p.CostBasis, expAbs);
    case 35:
      return ExposureValue(p.DayCost, expAbs);
    case 39:
      return p.FromHighLow;
    case 52:
      return p.BuyVsVwap;
    case 53:
      return p.SellVsVwap;
    case 54:
      return p.PctGain;
    case 55:
      return p.DayPnl;
    case 56:
      return p.MarketValue;
    case 61:
      return static_cast<unsigned char>(p.Instrument);
    case 62:
      return p.Exposure;
    case 75:
      return p.PosDelta;
    case 76:
      return p.MarkToMkt;
    case 77:
      return p.PosGamma;
    case 81:
      return p.PosTheta;
    case 82:
      return p.DeltaDollars;
    case 83:
      return p.DeltaDollarsPct;
    case 84:
      return p.RealSym;
    case 85:
      return p.UnrealizedSym;
    case 86:
      return p.TotalPnlSym;
    case 87:
      return p.NetPnlSym;
    case 88:
      return p.ExposureSym;
    default:
      return 0;
  }
}

// A value of the quote record by column id (column 13 also reads the position's close).
double QuoteValue(const CQuoteInfo& q, const CPositionItemEx& p, int id) {
  switch (id) {
    case 12:
      return q.LastPrice;
    case 13:
      return q.LastPrice - p.ClosePrice;
    case 36:
      return q.NetChange;
    case 37:
      return q.ClosePrice;
    case 40:
      return q.BidPrice;
    case 41:
      return q.AskPrice;
    case 43:
      return q.BidSize;
    case 44:
      return q.AskSize;
    case 45:
      return q.LastSize;
    case 46:
      return q.OpenPrice;
    case 47:
      return q.HighPrice;
    case 48:
      return q.LowPrice;
    case 49:
      return q.Volume;
    case 50:
      return q.OpenChange;
    case 51:
      return q.AvgPrice;
    case 59:
      return q.StrikePrice;
    case 60:
      return static_cast<unsigned char>(q.PutCall);
    case 63:
      return q.NetChangePct;
    case 65:
      return q.High52Week;
    case 66:
      return q.Low52Week;
    case 68:
      return q.Delta;
    case 69:
      return q.Gamma;
    case 70:
      return q.Theta;
    case 71:
      return q.Vega;
    case 72:
      return q.Rho;
    case 73:
      return q.TheoValue;
    case 74:
      return q.ImpliedVol;
    default:
      return 0;
  }
}

CString ExpiryText(const CQuoteInfo& q) {
  const CString date = q.ExpirationDate.GetString();
  if (date.IsEmpty()) return CString();
  return CString(FormatLocalTime(TextToDate(date), "%b %d, %y").c_str());
}

CString RowText(const CPosRow& row, int id) {
  const CPositionItemEx& p = *row.PosItem;
  switch (id) {
    case 0:
      return p.Sym;
    case 1:
      return p.Acct;
    case 14:
      return row.GroupId;
    case 38:
      return row.SpareText;
    case 78:
      return row.Currency;
    case 79:
      return row.AcctDescription;
    case 80:
      return p.LocateBroker;
    case 89:
      return row.BoGroupId;
    default:
      return CString();
  }
}

CString QuoteText(const CQuoteInfo& q, int id) {
  switch (id) {
    case 57:
      return q.ExpirationDate.GetString();
    case 58:
      return q.Underlying;
    case 64:
      return q.Description();
    default:
      return CString();
  }
}

CString Format(double value, Fmt fmt, const SPsContext& ctx, int priceCode) {
  const CGlobal* g = ctx.global;
  switch (fmt) {
    case kQty:
      return FormatQty(static_cast<int>(value), true, false);
    case kQtyParen:
      return FormatQty(static_cast<int>(value), true, true);
    case kMoney:
      return FormatCurrency(value, false, true);
    case kPrice:
      return g ? g->FormatPrice(value) : QuoteToString(value, true, ctx.precision, 0, false, false);
    case kAvg:
      return g ? g->FormatNumber(value, ctx.avgPricePrec)
               : QuoteToString(value, true, ctx.avgPricePrec, 0, false, false);
    case kNum2:
      return g ? g->FormatNumber(value, 2) : QuoteToString(value, true, 2, 0, false, false);
    case kNum3:
      return g ? g->FormatNumber(value, 3) : QuoteToString(value, true, 3, 0, false, false);
    case kNum4:
      return g ? g->FormatNumber(value, 4) : QuoteToString(value, true, 4, 0, false, false);
    case kChange:
      return QuoteToString(value, true, ctx.precision, priceCode, false, ctx.minPrecision);
    case kSize:
      return ConvertSize(static_cast<int>(value), ctx.sizeHundreds, false);
    case kVol:
      return FormatVolume(value > 0 ? static_cast<unsigned>(value) : 0, ctx.volThousands,
                          static_cast<unsigned>(ctx.volThreshold));
    case kPct2: {
      CString text;
      text.Format("%.2lf", value);
      return text;
    }
    default:
      return CString();
  }
}

bool ConditionsHold(const CPosRow& row, unsigned char cond, const SPsContext& ctx) {
  if ((cond & kG) && !(ctx.features & kGroupFeature)) return false;
  if (cond & (kL | kB | kQ)) {
    const CQuoteInfo* q = row.QuoteInfo;
    if (!q) return false;
    if ((cond & kL) && !HasLastTrade(row)) return false;
    if ((cond & kB) && !HasBidAsk(row)) return false;
    if ((cond & kP) && ctx.global && !ctx.global->HasMarketPermission(q->MarketCode)) return false;
    if ((cond & kO) && q->Instrument != 'O') return false;
    if ((cond & kOE) && q->Instrument != 'O' && q->Instrument != 'E') return false;
  }
  return true;
}

int Sign(double a, double b) { return a > b ? 1 : (a < b ? -1 : 0); }

}  // namespace

UINT Title(int id) { return IsValidId(id) ? kColumns[id].title : 0; }

int DefaultWidth(int id) {
  if (id == kFillerId) return kFillerWidth;
  // The first eight columns show; each wide enough for its title in the list font.
  if (id == 0) return 70;
  if (id == 1) return 80;
  return id >= 2 && id <= 7 ? 84 : 0;
}

int AlignOfPosition(int position) {
  const int id = position - 1;
  if (!IsValidId(id)) return kLeft;
  return kColumns[id].align;
}

bool HasLastTrade(const CPosRow& row) {
  const CQuoteInfo* q = row.QuoteInfo;
  return q && ((q->Presence[0] & CQuoteItem::kHasLast) || q->LastPrice > 0);
}

bool HasBidAsk(const CPosRow& row) {
  const CQuoteInfo* q = row.QuoteInfo;
  return q && q->BidPrice > 0 && q->AskPrice > 0 && q->AskPrice != CQuoteInfo::kNoAsk;
}

double PctOfEquity(const CPosRow& row, const CGlobal* global) {
  if (!row.PosItem || !global) return 0;
  const CItemInfo* holder =
      const_cast<CGlobal*>(global)->Cache.Positions().FindAccountHolder(row.PosItem->Acct);
  if (!holder || std::fabs(holder->AcctValue) <= 1e-10) return 0;
  return std::fabs(row.PosItem->MarketValue) / holder->AcctValue * 100;
}

CString CellText(const CPosRow& row, int id, const SPsContext& ctx) {
  if (!row.PosItem || row.PosItem->Sym.IsEmpty() || !IsValidId(id)) return CString();
  const SColumn& column = kColumns[id];
  if (column.cell == kNone) return CString();
  if (!ConditionsHold(row, column.cond, ctx)) return CString();
  const CPositionItemEx& p = *row.PosItem;
  const CQuoteInfo* q = row.QuoteInfo;
  const int priceCode = q ? q->PriceDisplay : 0;
  if (column.cell == kText) return column.quoteKey ? QuoteText(*q, id) : RowText(row, id);
  switch (id) {
    case 12: {
      CString price = Format(q->LastPrice, kPrice, ctx, priceCode);
      if (ctx.showLastTick && q->LastTick == 'U') return "+ " + price;
      if (ctx.showLastTick && q->LastTick == 'D') return "- " + price;
      return price;
    }
    case 33:
      return p.CostPct == 0 ? CString("N/A") : Format(p.CostPct, kMoney, ctx, 0);
    case 52:
      return p.SharesBot >= 1 ? Format(p.BuyVsVwap, kPrice, ctx, 0) : CString();
    case 53:
      return p.SharesSld >= 1 ? Format(p.SellVsVwap, kPrice, ctx, 0) : CString();
    case 57:
      return ExpiryText(*q);
    case 59:
      return DoubleToString(q->StrikePrice, false);
    case 60: {
      CString text;
      text.Format("%c", q->PutCall);
      return text;
    }
    case 61:
      return CCodeTexts::InstrumentCodeToString(p.Instrument);
    case 67:
      return Format(PctOfEquity(row, ctx.global), kPct2, ctx, 0);
    case 74:
      return Format(q->ImpliedVol * 100, kNum2, ctx, 0);
    default:
      break;
  }
  const double value = column.quoteKey ? QuoteValue(*q, p, id) : RecordValue(p, id, ctx.expAbs);
  return Format(value, column.cell, ctx, priceCode);
}

CString TotalsText(const CPositionItemEx& totals, int id, const SPsContext& ctx) {
  if (id < 2 || id > 88) return CString();
  const Fmt fmt = kColumns[id].total;
  if (fmt == kNone) return CString();
  if (id == 33)
    return totals.CostPct == 0 ? CString("N/A") : Format(totals.CostPct, kMoney, ctx, 0);
  // The totals row keeps its percentage of equity where no position keeps one.
  if (id == 67) return Format(totals.GrossValuePct, kPct2, ctx, 0);
  return Format(RecordValue(totals, id, false), fmt, ctx, 0);
}

double ColumnValue(const CPosRow& row, int id, bool expAbs) {
  if (!row.PosItem || !IsValidId(id) || IsTextColumn(id) || IsBlankColumn(id)) return 0;
  if (id == 67) return 0;
  if (kColumns[id].quoteKey) {
    return row.QuoteInfo ? QuoteValue(*row.QuoteInfo, *row.PosItem, id) : 0;
  }
  return RecordValue(*row.PosItem, id, expAbs);
}

int CompareRows(const CPosRow* a, const CPosRow* b, int id, bool ascending, bool expAbs) {
  if (!a || !b || !a->PosItem || !b->PosItem) return 0;
  if (!IsValidId(id) || IsBlankColumn(id)) return 0;
  const SColumn& column = kColumns[id];
  int result = 0;
  if (column.quoteKey && (!a->QuoteInfo || !b->QuoteInfo)) return 0;
  if (IsTextColumn(id) && id != 61 && id != 60) {
    const CString ta = column.quoteKey ? QuoteText(*a->QuoteInfo, id) : RowText(*a, id);
    const CString tb = column.quoteKey ? QuoteText(*b->QuoteInfo, id) : RowText(*b, id);
    result = ta.Compare(tb);
    result = result > 0 ? 1 : (result < 0 ? -1 : 0);
  } else if (id == 4 || id == 32) {
    const int va = id == 4 ? a->PosItem->Position : a->PosItem->Net;
    const int vb = id == 4 ? b->PosItem->Position : b->PosItem->Net;
    // Flat rows go last whichever way the list is sorted, and tie among themselves so that
    // the comparison stays an ordering.
    if (va == 0 || vb == 0) return (va == 0 ? 1 : 0) - (vb == 0 ? 1 : 0);
    result = Sign(va, vb);
  } else if (id == 67) {
    result = Sign(std::fabs(a->PosItem->MarketValue), std::fabs(b->PosItem->MarketValue));
  } else {
    const double va = column.quoteKey ? QuoteValue(*a->QuoteInfo, *a->PosItem, id)
                                      : RecordValue(*a->PosItem, id, expAbs);
    const double vb = column.quoteKey ? QuoteValue(*b->QuoteInfo, *b->PosItem, id)
                                      : RecordValue(*b->PosItem, id, expAbs);
    result = Sign(va, vb);
  }
  return ascending ? result : -result;
}

COLORREF CellColor(const CPosRow* row, int id, const SPsColors& colors, bool colorRow,
                   int colorRowBy, bool expAbs) {
  if (!row || !row->PosItem) return colors.text;
  const CPositionItemEx& p = *row->PosItem;
  auto bySign = [&colors](double value, COLORREF plus, COLORREF minus) {
    return value > 0 ? plus : (value < 0 ? minus : colors.text);
  };
  if (colorRow) {
    if (colorRowBy == 0) return bySign(p.Position, colors.longColor, colors.shortColor);
    if (colorRowBy == 1 && HasLastTrade(*row)) {
      const char tick = row->QuoteInfo->LastTick;
      if (tick == 'U') return colors.pos;
      if (tick == 'D') return colors.neg;
    }
    return colors.text;
  }
  switch (id) {
    case 0:
    case 1:
    case 4:
      return bySign(p.Position, colors.longColor, colors.shortColor);
    case 10:
    case 32:
    case 75:
    case 77:
    case 81:
      return bySign(RecordValue(p, id, false), colors.longColor, colors.shortColor);
    case 13:
    case 36:
    case 50:
    case 63:
      if (!row->QuoteInfo) return colors.text;
      return bySign(QuoteValue(*row->QuoteInfo, p, id), colors.pos, colors.neg);
    case 5:
    case 6:
    case 11:
    case 27:
    case 31:
    case 34:
    case 35:
    case 55:
    case 82:
    case 84:
    case 85:
    case 86:
    case 87:
      return bySign(RecordValue(p, id, expAbs), colors.pos, colors.neg);
    default:
      return colors.text;
  }
}

int FilterKind(int id) {
  switch (id) {
    case 0:
    case 1:
    case 14:
    case 58:
    case 89:
      return 3;
    case 38:
    case 57:
    case 60:
    case 61:
    case 64:
    case 78:
    case 79:
    case 80:
      return 2;
    case 42:
      return 0;
    default:
      return IsValidId(id) ? 1 : 0;
  }
}

bool FilterValue(const CPosRow& row, int id, const SPsContext& ctx, SFilterCell& cell) {
  if (!row.PosItem || !IsValidId(id) || IsBlankColumn(id)) return false;
  const CPositionItemEx& p = *row.PosItem;
  const CQuoteInfo* q = row.QuoteInfo;
  cell = SFilterCell{};
  switch (id) {
    case 0:
      cell.text = p.Sym;
      cell.caseSensitive = true;
      return true;
    case 1:
    case 14:
    case 38:
    case 78:
    case 79:
    case 80:
    case 89:
      cell.text = RowText(row, id);
      return true;
    case 57:
      if (q) cell.text = ExpiryText(*q);
      return true;
    case 58:
      if (q) cell.text = q->Underlying;
      cell.caseSensitive = true;
      return true;
    case 60:
      if (q) cell.text.Format("%c", q->PutCall);
      return true;
    case 61:
      cell.text = CCodeTexts::InstrumentCodeToString(p.Instrument);
      return true;
    case 64:
      if (q) cell.text = q->Description();
      return true;
    case 50:
      cell.number = q ? q->LastPrice - q->OpenPrice : 0;
      return true;
    case 67:
      cell.number = PctOfEquity(row, ctx.global);
      return true;
    default:
      cell.number = ColumnValue(row, id, ctx.expAbs);
      return true;
  }
}

}  // namespace PsColumns
