#include "manager/trading/monitor/TmColumns.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "guilib/NumberText.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/Global.h"
#include "manager/trading/monitor/TmRows.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/res/ResourceModule.h"
#include "utility/OrderText.h"

namespace TmColumns {
namespace {

constexpr UINT kTextMark = 6603;
constexpr UINT kTextAllOrNone = 3806;
constexpr std::uint32_t kBrokerColumns = 0x01000000;
constexpr std::uint32_t kEcnFlagColumn = 0x10000;
constexpr std::uint32_t kEcnFeeColumn = 0x20000;

struct SColumnDef {
  int id;
  UINT title;
  const char* literal;
  Align align;
};

constexpr Align L = Align::kLeft;
constexpr Align R = Align::kRight;
constexpr Align C = Align::kCenter;

constexpr SColumnDef kColumns[] = {
    {1, 2679, nullptr, L},      {2, 2730, nullptr, L},       {3, 2734, nullptr, R},
    {4, 2735, nullptr, L},      {5, 2723, nullptr, L},       {6, 2724, nullptr, R},
    {7, 2725, nullptr, R},      {8, 2619, nullptr, L},       {9, 2781, nullptr, R},
    {10, 3805, nullptr, R},     {11, 2739, nullptr, L},      {12, 3806, nullptr, L},
    {13, 3807, nullptr, L},     {14, 3808, nullptr, L},      {15, 2729, nullptr, L},
    {16, 2728, nullptr, L},     {17, 2722, nullptr, L},      {18, 2727, nullptr, R},
    {19, 2740, nullptr, R},     {20, 2741, nullptr, L},      {21, 2742, nullptr, R},
    {22, 2733, nullptr, L},     {23, 2738, nullptr, L},      {24, 2736, nullptr, L},
    {25, 2737, nullptr, L},     {26, 2731, nullptr, L},      {27, 2732, nullptr, L},
    {28, 2721, nullptr, C},     {29, 2743, nullptr, R},      {30, 3810, nullptr, R},
    {31, 6647, nullptr, L},     {32, 2745, nullptr, L},      {33, 3811, nullptr, L},
    {34, 3812, nullptr, L},     {35, 3813, nullptr, L},      {36, 3814, nullptr, R},
    {37, 3815, nullptr, R},     {38, 3816, nullptr, R},      {39, 3817, nullptr, R},
    {40, 3818, nullptr, R},     {41, 3819, nullptr, R},      {42, 2746, nullptr, L},
    {43, 3820, nullptr, R},     {44, 3821, nullptr, R},      {45, 3822, nullptr, R},
    {46, 3823, nullptr, R},     {47, 3824, nullptr, L},      {48, 3825, nullptr, R},
    {49, 3826, nullptr, R},     {200, 3827, nullptr, R},     {201, 3828, nullptr, L},
    {202, 2714, nullptr, L},    {203, 6098, nullptr, L},     {204, 3829, nullptr, L},
    {205, 3831, nullptr, R},    {206, 3832, nullptr, C},     {207, 3830, nullptr, L},
    {208, 3833, nullptr, C},    {209, 3834, nullptr, C},     {210, 2747, nullptr, L},
    {211, 3563, nullptr, L},    {212, 3835, nullptr, L},     {213, 3836, nullptr, L},
    {214, 3837, nullptr, L},    {215, 3839, nullptr, L},     {216, 3840, nullptr, R},
    {217, 3761, nullptr, L},    {218, 3841, nullptr, L},     {219, 3842, nullptr, R},
    {220, 3843, nullptr, R},    {221, 3838, nullptr, L},     {222, 3809, nullptr, L},
    {223, 3844, nullptr, R},    {224, 4776, nullptr, L},     {225, 7080, nullptr, L},
    {226, 7384, nullptr, C},    {227, 4593, nullptr, L},     {228, 0, "Settle Date", L},
    {229, 4736, nullptr, C},    {230, 4785, nullptr, R},     {231, 0, "Min XQty", R},
    {232, 0, "Speed Price", R}, {233, 0, "Speed Target", R}, {234, 0, "GetDone Price", R},
    {235, 0, "Mode", L},        {236, 0, "Scaling", L},      {237, 0, "XLmt Price", L},
    {238, 0, "MOO", C},         {50, 2679, nullptr, L},      {51, 2619, nullptr, L},
    {52, 2723, nullptr, L},     {53, 2724, nullptr, R},      {54, 3845, nullptr, R},
    {55, 2729, nullptr, L},     {56, 2728, nullptr, L},      {57, 2730, nullptr, L},
    {58, 2734, nullptr, R},     {59, 2735, nullptr, L},      {60, 2725, nullptr, R},
    {61, 2781, nullptr, R},     {62, 2739, nullptr, L},      {63, 3806, nullptr, L},
    {64, 3807, nullptr, L},     {65, 3808, nullptr, L},      {66, 3846, nullptr, L},
    {67, 3847, nullptr, L},     {68, 3848, nullptr, L},      {69, 2738, nullptr, L},
    {70, 3849, nullptr, L},     {71, 2741, nullptr, L},      {72, 3850, nullptr, R},
    {73, 2742, nullptr, R},     {74, 2732, nullptr, L},      {75, 2733, nullptr, L},
    {76, 2736, nullptr, L},     {77, 2737, nullptr, L},      {78, 3553, nullptr, L},
    {79, 2731, nullptr, L},     {80, 3851, nullptr, L},      {81, 3852, nullptr, L},
    {82, 3853, nullptr, L},     {83, 3854, nullptr, L},      {84, 3828, nullptr, L},
    {85, 3855, nullptr, R},     {86, 6647, nullptr, L},      {87, 2745, nullptr, L},
    {88, 3856, nullptr, L},     {89, 2746, nullptr, L},      {90, 3811, nullptr, L},
    {91, 3825, nullptr, R},     {92, 3857, nullptr, L},      {93, 6098, nullptr, L},
    {94, 3829, nullptr, L},     {95, 3831, nullptr, R},      {96, 3832, nullptr, C},
    {97, 3830, nullptr, L},     {98, 3833, nullptr, C},      {99, 3834, nullptr, C},
    {100, 3563, nullptr, L},    {101, 3835, nullptr, L},     {102, 3836, nullptr, L},
    {103, 3858, nullptr, R},    {104, 3837, nullptr, L},     {105, 3839, nullptr, L},
    {106, 3840, nullptr, R},    {107, 3809, nullptr, L},     {108, 3761, nullptr, L},
    {109, 7080, nullptr, L},    {110, 7384, nullptr, C},     {111, 7426, nullptr, L},
    {112, 4593, nullptr, L},    {113, 7463, nullptr, L},     {114, 7464, nullptr, R},
};

const SColumnDef* Find(int id) {
  static const auto* table = [] {
    static const SColumnDef* byId[240] = {};
    for (const SColumnDef& c : kColumns) byId[c.id] = &c;
    return byId;
  }();
  return id >= 0 && id < 240 ? table[id] : nullptr;
}

bool IsBrokerColumn(int id) {
  switch (id) {
    case 22:
    case 26:
    case 203:
    case 214:
    case 217:
    case 221:
    case 225:
    case 68:
    case 75:
    case 79:
    case 88:
    case 93:
    case 104:
    case 108:
    case 109:
      return true;
    default:
      return false;
  }
}

using OrderText = CString COrderUpdateItem::*;
using TradeText = CString CTradeUpdateItem::*;
using OrderInt = int COrderUpdateItem::*;
using TradeInt = int CTradeUpdateItem::*;
using OrderReal = double COrderUpdateItem::*;
using TradeReal = double CTradeUpdateItem::*;

// The text fields an order column shows unchanged (and sorts and filters by).
OrderText OrderTextField(int id) {
  switch (id) {
    case 2:
      return &COrderUpdateItem::Station;
    case 4:
      return &COrderUpdateItem::ClOrdId;
    case 8:
      return &COrderUpdateItem::Sym;
    case 15:
      return &COrderUpdateItem::Acct;
    case 16:
      return &COrderUpdateItem::Dest;
    case 22:
      return &COrderUpdateItem::ExecBroker;
    case 24:
      return &COrderUpdateItem::ExchClOrdId;
    case 25:
      return &COrderUpdateItem::ExchOrderId;
    case 31:
      return &COrderUpdateItem::CommName;
    case 32:
      return &COrderUpdateItem::OrderCreator;
    case 33:
      return &COrderUpdateItem::Strategy;
    case 42:
      return &COrderUpdateItem::BatchId;
    case 47:
      return &COrderUpdateItem::PairId;
    case 203:
      return &COrderUpdateItem::LocateBroker;
    case 207:
      return &COrderUpdateItem::Underlying;
    case 211:
      return &COrderUpdateItem::Currency;
    case 212:
      return &COrderUpdateItem::SettCurrency;
    case 214:
      return &COrderUpdateItem::Giveup;
    case 215:
      return &COrderUpdateItem::BasketName;
    case 221:
      return &COrderUpdateItem::SenderPid;
    case 222:
      return &COrderUpdateItem::ExchOrderId2;
    case 224:
      return &COrderUpdateItem::User;
    default:
      return nullptr;
  }
}

// The raw text fields that sort, though the cell shows them formatted.
OrderText OrderRawTextField(int id) {
  switch (id) {
    case 20:
      return &COrderUpdateItem::UpdateTime;
    case 34:
      return &COrderUpdateItem::StartTime;
    case 35:
      return &COrderUpdateItem::EndTime;
    case 204:
      return &COrderUpdateItem::Maturity;
    case 210:
      return &COrderUpdateItem::OrderRcvdTime;
    case 213:
      return &COrderUpdateItem::FutSettDate;
    default:
      return OrderTextField(id);
  }
}

OrderInt OrderIntField(int id) {
  switch (id) {
    case 3:
      return &COrderUpdateItem::SeqNo;
    case 6:
      return &COrderUpdateItem::Qty;
    case 7:
      return &COrderUpdateItem::LvsQty;
    case 18:
      return &COrderUpdateItem::CumExecQty;
    case 21:
      return &COrderUpdateItem::RecordId;
    case 30:
      return &COrderUpdateItem::RefreshQty;
    case 36:
      return &COrderUpdateItem::Duration;
    case 37:
      return &COrderUpdateItem::MaxPctVolume;
    case 38:
      return &COrderUpdateItem::MinPctVolume;
    case 39:
      return &COrderUpdateItem::ExecAggression;
    case 41:
      return &COrderUpdateItem::PingInterval;
    case 43:
      return &COrderUpdateItem::RefreshInterval;
    case 48:
      return &COrderUpdateItem::AllocId;
    case 49:
      return &COrderUpdateItem::PriceTolerance;
    case 200:
      return &COrderUpdateItem::TrailId;
    case 216:
      return &COrderUpdateItem::BasketRecordId;
    case 220:
      return &COrderUpdateItem::OcoId;
    case 223:
      return &COrderUpdateItem::MinQty;
    case 231:
      return &COrderUpdateItem::MinCrossQty;
    default:
      return nullptr;
  }
}

OrderReal OrderRealField(int id) {
  switch (id) {
    case 10:
      return &COrderUpdateItem::UrStpdPrice;
    case 19:
      return &COrderUpdateItem::AvgExecPrice;
    case 40:
      return &COrderUpdateItem::PctPerSlice;
    case 44:
      return &COrderUpdateItem::Premium;
    case 45:
      return &COrderUpdateItem::Ratio;
    case 46:
      return &COrderUpdateItem::CashComponent;
    case 205:
      return &COrderUpdateItem::StrikePrice;
    case 230:
      return &COrderUpdateItem::TargetPctVolume;
    case 232:
      return &COrderUpdateItem::SpeedPrice;
    case 233:
      return &COrderUpdateItem::SpeedTarget;
    case 234:
      return &COrderUpdateItem::GetDonePrice;
    default:
      return nullptr;
  }
}

TradeText TradeTextField(int id) {
  switch (id) {
    case 51:
      return &CTradeUpdateItem::Sym;
    case 55:
      return &CTradeUpdateItem::Acct;
    case 56:
      return &CTradeUpdateItem::Dest;
    case 57:
      return &CTradeUpdateItem::Station;
    case 59:
      return &CTradeUpdateItem::ClOrdId;
    case 67:
      return &CTradeUpdateItem::Specialist;
    case 68:
      return &CTradeUpdateItem::Contra;
    case 75:
      return &CTradeUpdateItem::ExecBroker;
    case 76:
      return &CTradeUpdateItem::ExchClOrdId;
    case 77:
      return &CTradeUpdateItem::ExchOrderId;
    case 80:
      return &CTradeUpdateItem::ExchExecId;
    case 87:
      return &CTradeUpdateItem::OrderCreator;
    case 89:
      return &CTradeUpdateItem::BatchId;
    case 90:
      return &CTradeUpdateItem::Strategy;
    case 92:
      return &CTradeUpdateItem::Acronym;
    case 93:
      return &CTradeUpdateItem::LocateBroker;
    case 97:
      return &CTradeUpdateItem::Underlying;
    case 100:
      return &CTradeUpdateItem::Currency;
    case 101:
      return &CTradeUpdateItem::SettCurrency;
    case 104:
      return &CTradeUpdateItem::Giveup;
    case 105:
      return &CTradeUpdateItem::BasketName;
    case 107:
      return &CTradeUpdateItem::ExchOrderId2;
    case 111:
      return &CTradeUpdateItem::LastMkt;
    case 113:
      return &CTradeUpdateItem::EcnFlag;
    default:
      return nullptr;
  }
}

TradeText TradeRawTextField(int id) {
  switch (id) {
    case 71:
      return &CTradeUpdateItem::UpdateTime;
    case 94:
      return &CTradeUpdateItem::Maturity;
    case 102:
      return &CTradeUpdateItem::FutSettDate;
    default:
      return TradeTextField(id);
  }
}

TradeInt TradeIntField(int id) {
  switch (id) {
    case 53:
      return &CTradeUpdateItem::Qty;
    case 58:
      return &CTradeUpdateItem::SeqNo;
    case 60:
      return &CTradeUpdateItem::LvsQty;
    case 72:
      return &CTradeUpdateItem::OrderRecordId;
    case 73:
      return &CTradeUpdateItem::RecordId;
    case 85:
      return &CTradeUpdateItem::CoverQty;
    case 91:
      return &CTradeUpdateItem::AllocId;
    case 106:
      return &CTradeUpdateItem::BasketRecordId;
    default:
      return nullptr;
  }
}

TradeReal TradeRealField(int id) {
  switch (id) {
    case 54:
      return &CTradeUpdateItem::ExecPrice;
    case 95:
      return &CTradeUpdateItem::StrikePrice;
    case 114:
      return &CTradeUpdateItem::EcnFeeAmt;
    default:
      return nullptr;
  }
}

CString IntText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

CString CharText(char c) {
  CString text;
  if (c) text += c;
  return text;
}

CString Mark(bool on) { return on ? LoadResText(kTextMark) : CString(); }

bool HasInst(const CString& execInst, char letter) { return execInst.Find(letter) >= 0; }

// "Mar 15, 26" of "20260315"; empty when the text holds no date.
CString MaturityText(const CString& text) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (text.GetLength() < 8) return {};
  const int year = std::atoi(text.Left(4).GetString());
  const int month = std::atoi(text.Mid(4, 2).GetString());
  const int day = std::atoi(text.Mid(6, 2).GetString());
  if (month < 1 || month > 12 || day < 1 || day > 31) return {};
  CString out;
  out.Format("%s %02d, %02d", kMonths[month - 1], day, year % 100);
  return out;
}

// The order's own price: limit, else stop, else 0.
double PriceOf(double lmt, double stp) { return lmt > 0 ? lmt : (stp > 0 ? stp : 0); }

double RealValue(const COrderUpdateItem& o, const STmTextContext& ctx) {
  if (!ctx.global) return o.Real;
  auto& g = const_cast<CGlobal&>(*ctx.global);
  const double multiplier = g.GetContractMultiplier(o.Sym, o.Instrument);
  const double rate = g.GetCurrencyRate(o.Sym, o.Instrument, o.Acct, nullptr, nullptr, o.Currency);
  return o.Real * multiplier * rate;
}

CString TradeCommission(const CTmTradeRow& row, const STmTextContext& ctx) {
  if (!row.trade) return {};
  if (!ctx.global) return row.trade->CommName;
  return ctx.global->Cache.FormatTradeCommission(row.trade);
}

template <class T>
int Sign(T a, T b) {
  return a > b ? 1 : (a < b ? -1 : 0);
}

int CompareText(const CString& a, const CString& b) {
  const int r = a.Compare(b);
  return r > 0 ? 1 : (r < 0 ? -1 : 0);
}

// A time key with the record-id tie-break; equal ids compare equal, so the order stays a
// strict weak order.
int CompareTime(const CString& a, const CString& b, int idA, int idB) {
  const int r = CompareText(a, b);
  return r != 0 ? r : Sign(idA, idB);
}

// The numbered list of sortable columns: k, its order column and its trade column (0: none).
struct SSortable {
  int order;
  int trade;
};
constexpr SSortable kSortable[] = {
    {1, 50},    {8, 51},    {5, 52},   {9, 61},    {0, 54},    {15, 55},   {16, 56},   {17, 0},
    {27, 74},   {0, 81},    {0, 82},   {3, 58},    {4, 59},    {6, 53},    {7, 60},    {10, 0},
    {11, 62},   {12, 63},   {13, 64},  {14, 65},   {18, 0},    {19, 0},    {20, 71},   {21, 73},
    {22, 75},   {2, 57},    {23, 69},  {24, 76},   {25, 77},   {26, 79},   {0, 67},    {0, 68},
    {0, 70},    {0, 72},    {0, 80},   {0, 78},    {0, 66},    {0, 83},    {29, 0},    {30, 0},
    {31, 86},   {0, 85},    {32, 87},  {0, 88},    {33, 90},   {34, 0},    {35, 0},    {36, 0},
    {37, 0},    {38, 0},    {39, 0},   {40, 0},    {41, 0},    {42, 89},   {43, 0},    {44, 0},
    {45, 0},    {46, 0},    {47, 0},   {48, 91},   {49, 0},    {200, 0},   {0, 92},    {203, 93},
    {204, 94},  {207, 97},  {205, 95}, {206, 96},  {208, 98},  {209, 99},  {210, 0},   {211, 100},
    {212, 101}, {213, 102}, {0, 103},  {214, 104}, {215, 105}, {216, 106}, {217, 108}, {218, 0},
    {219, 0},   {220, 0},   {221, 0},  {222, 107}, {223, 0},   {224, 0},   {225, 109}, {226, 110},
    {0, 111},   {227, 112}, {0, 113},  {0, 114},   {228, 0},   {229, 0},   {230, 0},   {231, 0},
    {232, 0},   {233, 0},   {234, 0},  {235, 0},   {236, 0},   {237, 0},   {238, 0},
};
constexpr int kSortableCount = static_cast<int>(std::size(kSortable));
static_assert(kSortableCount == 103);

constexpr int kOrderMaster[] = {
    1,   8,   5,   6,   7,   9,   18,  15,  16,  17,  2,   26,  225, 226, 27,  228, 22,  3,
    4,   24,  25,  222, 23,  10,  11,  12,  13,  14,  19,  20,  21,  28,  29,  30,  31,  32,
    33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  200,
    201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218,
    219, 220, 221, 223, 224, 227, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238};
constexpr int kTradeMaster[] = {74, 50,  51,  52,  53,  54,  55,  56,  61,  57,  79,  109, 110,
                                58, 59,  76,  77,  107, 80,  78,  83,  75,  60,  62,  63,  64,
                                65, 66,  67,  68,  69,  70,  71,  81,  82,  72,  73,  84,  85,
                                86, 87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,
                                99, 100, 101, 102, 103, 104, 105, 106, 108, 111, 112, 113, 114};

}  // namespace

bool IsOrderColumn(int id) { return (id >= 1 && id <= 49) || (id >= 200 && id <= 238); }
bool IsTradeColumn(int id) { return id >= 50 && id <= 114; }
bool IsKnownColumn(int id) { return IsOrderColumn(id) || IsTradeColumn(id); }

bool IsAvailable(int id, std::uint32_t features, std::uint32_t features4) {
  if (!IsKnownColumn(id)) return false;
  if (IsBrokerColumn(id)) return (features & kBrokerColumns) != 0;
  if (id == 113) return (features4 & kEcnFlagColumn) != 0;
  if (id == 114) return (features4 & kEcnFeeColumn) != 0;
  return true;
}

CString Title(int id) {
  const SColumnDef* c = Find(id);
  if (!c) return {};
  return c->literal ? CString(c->literal) : LoadResText(c->title);
}

int NaturalWidth(int id) {
  if (!IsKnownColumn(id)) return -1;
  switch (id) {
    case 28:
      return 30;
    case 5:
    case 52:
    case 206:
    case 208:
    case 209:
    case 96:
    case 98:
    case 99:
      return 50;
    case 6:
    case 7:
    case 53:
    case 60:
    case 29:
      return 60;
    case 18:
      return 70;
    case 17:
      return 110;
    case 201:
    case 84:
    case 202:
      return 90;
    case 9:
    case 61:
    case 86:
      return 90;
    case 219:
    case 103:
      return 100;
    default:
      return 70;
  }
}

Align AlignmentOf(int id) {
  const SColumnDef* c = Find(id);
  return c ? c->align : Align::kLeft;
}

const int* MasterOrder(bool orders, int& count) {
  count = orders ? static_cast<int>(std::size(kOrderMaster))
                 : static_cast<int>(std::size(kTradeMaster));
  return orders ? kOrderMaster : kTradeMaster;
}

CString OrderCellText(const CTmOrderRow& row, int id, const STmTextContext& ctx) {
  const COrderUpdateItem* o = row.order;
  if (!o || !IsOrderColumn(id)) return {};
  if (!IsAvailable(id, ctx.features, ctx.features4)) return {};
  if (OrderText f = OrderTextField(id)) return o->*f;
  switch (id) {
    case 1:
      return ToTimeDisplayGui(o->OrderTime);
    case 5:
      return CCodeTexts::OrderSideDisplayText(o->Side, ctx.abbrevSide);
    case 9:
      return CFormatting::OrderItemPriceText(*o, true);
    case 10:
      return o->UrStpdPrice == -1 ? CString("OPG") : DoubleToString(o->UrStpdPrice, false);
    case 11:
      return o->Tif == 'T' ? ToDateDisplayGui(o->GoodTilDate)
                           : CString(TifCodeToString(o->Tif, o->OrderFlags, 0));
    case 12:
      return Mark(HasInst(o->ExecInst, 'G'));
    case 13:
      return Mark(HasInst(o->ExecInst, 'F'));
    case 14:
      return Mark(HasInst(o->ExecInst, 'E'));
    case 17:
      return CCodeTexts::OrderStatusText(o);
    case 19: {
      CString text;
      text.Format("%.*f", ctx.avgPricePrec, o->AvgExecPrice);
      return text;
    }
    case 20:
      return ToTimeDisplayGui(o->UpdateTime);
    case 23:
      return CCodeTexts::OrderSourceText(o->Source);
    case 26:
      return row.groupId;
    case 27:
      return ToDateDisplayGui(o->OrderTime);
    case 29:
      return IntText(std::abs(o->Display));
    case 34:
      return ToTimeDisplayGui(o->StartTime);
    case 35:
      return ToTimeDisplayGui(o->EndTime);
    case 201:
      return row.GetAttributeText();
    case 202:
      return row.GetTrailText();
    case 204:
      return MaturityText(o->Maturity);
    case 206:
      return CharText(o->PutCall);
    case 208:
      return CharText(o->OpenClose);
    case 209:
      return CharText(o->CoverUncover);
    case 210:
      return ToTimeDisplayGui(o->OrderRcvdTime);
    case 213:
      return ToDateDisplayGui(o->FutSettDate);
    case 217:
      return row.boAcct;
    case 218:
      return CCodeTexts::AlgoUrgencyText(o->RiskFactor, o->Strategy);
    case 219:
      return FormatCurrency(RealValue(*o, ctx), false, true);
    case 220:
      return o->OcoId > 0 ? IntText(o->OcoId) : CString();
    case 223:
      return HasInst(o->ExecInst, 'G') ? LoadResText(kTextAllOrNone) : IntText(o->MinQty);
    case 225:
      return row.boGroupId;
    case 226:
      return (o->OrderFlags2 & 0x04) ? CString("Y") : CString();
    case 227:
      return CCodeTexts::InstrumentCodeToString(o->Instrument);
    case 228:
      return CCodeTexts::GetSettlementText(o);
    case 229:
      return o->Moc ? CString("Y") : CString();
    case 231:
      return o->MinCrossQty >= 0 ? IntText(o->MinCrossQty) : CString();
    case 230:
    case 232:
    case 233:
    case 234: {
      const double value = o->*OrderRealField(id);
      return value >= 0 ? DoubleToString(value, false) : CString();
    }
    case 235:
      return CCodeTexts::AlgoStyleText(o->Mode);
    case 236:
      return CCodeTexts::AlgoStrategyText(o->Scaling);
    case 237:
      return CCodeTexts::RefPriceCodeToText(o->CrossLmtPrice);
    case 238:
      return o->Moo ? CString("Y") : CString();
    default:
      break;
  }
  if (OrderInt f = OrderIntField(id)) return IntText(o->*f);
  if (OrderReal f = OrderRealField(id)) return DoubleToString(o->*f, false);
  return {};
}

CString TradeCellText(const CTmTradeRow& row, int id, const STmTextContext& ctx) {
  const CTradeUpdateItem* t = row.trade;
  if (!t || !IsTradeColumn(id)) return {};
  if (!IsAvailable(id, ctx.features, ctx.features4)) return {};
  if (TradeText f = TradeTextField(id)) return t->*f;
  switch (id) {
    case 50:
      return ToTimeDisplayGui(t->TradeTime);
    case 52:
      return CCodeTexts::TradeSideDisplayText(t->Side, ctx.abbrevSide);
    case 61:
      return CFormatting::TradeItemPriceText(*t, true);
    case 62:
      return t->Tif == 'T' ? ToDateDisplayGui(t->GoodTilDate)
                           : CString(TifCodeToString(t->Tif, t->TradeFlags, 0));
    case 63:
      return Mark(HasInst(t->ExecInst, 'G'));
    case 64:
      return Mark(HasInst(t->ExecInst, 'F'));
    case 65:
      return Mark(HasInst(t->ExecInst, 'E'));
    case 66:
      return CharText(t->AcctType);
    case 69:
      return CCodeTexts::OrderSourceText(t->Source);
    case 70:
      return Mark(t->PossDupe);
    case 71:
      return ToTimeDisplayGui(t->UpdateTime);
    case 74:
      return ToDateDisplayGui(t->TradeTime);
    case 78:
      return Mark(t->ClearFlag);
    case 79:
      return row.groupId;
    case 81:
      return ToDateDisplayGui(t->OrderTime);
    case 82:
      return ToTimeDisplayGui(t->OrderTime);
    case 83:
      return Mark(t->EcnFee);
    case 84:
      return row.GetAttributeText();
    case 85:
      return t->CoverQty > 0 ? IntText(t->CoverQty) : CString();
    case 86:
      return TradeCommission(row, ctx);
    case 88:
      return t->NativeLiq.IsEmpty() ? CharText(t->Liquidity) : t->NativeLiq;
    case 94:
      return MaturityText(t->Maturity);
    case 96:
      return CharText(t->PutCall);
    case 98:
      return CharText(t->OpenClose);
    case 99:
      return CharText(t->CoverUncover);
    case 102:
      return ToDateDisplayGui(t->FutSettDate);
    case 103:
      return FormatCurrency(row.tradeValue, false, true);
    case 108:
      return row.boAcct;
    case 109:
      return row.boGroupId;
    case 110:
      return (t->TradeFlags & 0x20000) ? CString("Y") : CString();
    case 112:
      return CCodeTexts::InstrumentCodeToString(t->Instrument);
    default:
      break;
  }
  if (TradeInt f = TradeIntField(id)) return IntText(t->*f);
  if (TradeReal f = TradeRealField(id)) return DoubleToString(t->*f, false);
  return {};
}

int SortNumberOf(int id) {
  for (int k = 0; k < kSortableCount; ++k) {
    if (id != 0 && (kSortable[k].order == id || kSortable[k].trade == id)) return k;
  }
  return -1;
}

int ColumnOfSortNumber(int k, bool orders) {
  if (k < 0 || k >= kSortableCount) return -1;
  const int id = orders ? kSortable[k].order : kSortable[k].trade;
  return id != 0 ? id : -1;
}

int CompareOrderRows(const CTmOrderRow& ra, const CTmOrderRow& rb, int id,
                     const STmTextContext& ctx) {
  const COrderUpdateItem* a = ra.order;
  const COrderUpdateItem* b = rb.order;
  if (!a || !b) return 0;
  switch (id) {
    case 1:
    case 27:
      return CompareTime(a->OrderTime, b->OrderTime, a->RecordId, b->RecordId);
    case 26:
      return CompareText(ra.groupId, rb.groupId);
    case 217:
      return CompareText(ra.boAcct, rb.boAcct);
    case 225:
      return CompareText(ra.boGroupId, rb.boGroupId);
    case 29:
      return Sign(std::abs(a->Display), std::abs(b->Display));
    case 206:
      return Sign<unsigned>(static_cast<unsigned char>(a->PutCall),
                            static_cast<unsigned char>(b->PutCall));
    case 208:
      return Sign<unsigned>(static_cast<unsigned char>(a->OpenClose),
                            static_cast<unsigned char>(b->OpenClose));
    case 209:
      return Sign<unsigned>(static_cast<unsigned char>(a->CoverUncover),
                            static_cast<unsigned char>(b->CoverUncover));
    case 9:
      return Sign(PriceOf(a->LmtPrice, a->StpPrice), PriceOf(b->LmtPrice, b->StpPrice));
    case 219:
      return Sign(RealValue(*a, ctx), RealValue(*b, ctx));
    case 5:
      return CompareText(CCodeTexts::OrderSideDisplayText(a->Side, ctx.abbrevSide),
                         CCodeTexts::OrderSideDisplayText(b->Side, ctx.abbrevSide));
    case 11:
      return CompareText(TifCodeToString(a->Tif, a->OrderFlags, 0),
                         TifCodeToString(b->Tif, b->OrderFlags, 0));
    case 12:
    case 13:
    case 14: {
      const char letter = id == 12 ? 'G' : (id == 13 ? 'F' : 'E');
      return Sign<int>(HasInst(a->ExecInst, letter), HasInst(b->ExecInst, letter));
    }
    case 17:
      return CompareText(CCodeTexts::OrderStatusText(a), CCodeTexts::OrderStatusText(b));
    case 23:
      return CompareText(CCodeTexts::OrderSourceText(a->Source),
                         CCodeTexts::OrderSourceText(b->Source));
    case 218:
      return CompareText(CCodeTexts::AlgoUrgencyText(a->RiskFactor, a->Strategy),
                         CCodeTexts::AlgoUrgencyText(b->RiskFactor, b->Strategy));
    case 226:
      return Sign<int>((a->OrderFlags2 & 0x04) != 0, (b->OrderFlags2 & 0x04) != 0);
    case 227:
      return CompareText(CCodeTexts::InstrumentCodeToString(a->Instrument),
                         CCodeTexts::InstrumentCodeToString(b->Instrument));
    case 228:
      return CompareText(CCodeTexts::GetSettlementText(a), CCodeTexts::GetSettlementText(b));
    case 229:
      return static_cast<int>(a->Moc) - static_cast<int>(b->Moc);
    case 238:
      return static_cast<int>(a->Moo) - static_cast<int>(b->Moo);
    case 235:
      return CompareText(CCodeTexts::AlgoStyleText(a->Mode), CCodeTexts::AlgoStyleText(b->Mode));
    case 236:
      return CompareText(CCodeTexts::AlgoStrategyText(a->Scaling),
                         CCodeTexts::AlgoStrategyText(b->Scaling));
    case 237:
      return CompareText(CCodeTexts::RefPriceCodeToText(a->CrossLmtPrice),
                         CCodeTexts::RefPriceCodeToText(b->CrossLmtPrice));
    default:
      break;
  }
  if (OrderText f = OrderRawTextField(id)) return CompareText(a->*f, b->*f);
  if (OrderInt f = OrderIntField(id)) return Sign(a->*f, b->*f);
  if (OrderReal f = OrderRealField(id)) return Sign(a->*f, b->*f);
  return 0;
}

int CompareTradeRows(const CTmTradeRow& ra, const CTmTradeRow& rb, int id,
                     const STmTextContext& ctx) {
  const CTradeUpdateItem* a = ra.trade;
  const CTradeUpdateItem* b = rb.trade;
  if (!a || !b) return 0;
  auto flag = [](bool x, bool y) { return Sign<int>(x, y); };
  auto code = [](char x, char y) {
    return Sign<unsigned>(static_cast<unsigned char>(x), static_cast<unsigned char>(y));
  };
  switch (id) {
    case 50:
    case 74:
      return CompareTime(a->TradeTime, b->TradeTime, a->RecordId, b->RecordId);
    case 81:
    case 82:
      return CompareTime(a->OrderTime, b->OrderTime, a->RecordId, b->RecordId);
    case 79:
      return CompareText(ra.groupId, rb.groupId);
    case 108:
      return CompareText(ra.boAcct, rb.boAcct);
    case 109:
      return CompareText(ra.boGroupId, rb.boGroupId);
    case 66:
      return code(a->AcctType, b->AcctType);
    case 96:
      return code(a->PutCall, b->PutCall);
    case 98:
      return code(a->OpenClose, b->OpenClose);
    case 99:
      return code(a->CoverUncover, b->CoverUncover);
    case 61:
      return Sign(PriceOf(a->LmtPrice, a->StpPrice), PriceOf(b->LmtPrice, b->StpPrice));
    case 103:
      return Sign(ra.tradeValue, rb.tradeValue);
    case 52:
      return CompareText(CCodeTexts::TradeSideDisplayText(a->Side, ctx.abbrevSide),
                         CCodeTexts::TradeSideDisplayText(b->Side, ctx.abbrevSide));
    case 62:
      return CompareText(TifCodeToString(a->Tif, 0, a->TradeFlags),
                         TifCodeToString(b->Tif, 0, b->TradeFlags));
    case 63:
    case 64:
    case 65: {
      const char letter = id == 63 ? 'G' : (id == 64 ? 'F' : 'E');
      return flag(HasInst(a->ExecInst, letter), HasInst(b->ExecInst, letter));
    }
    case 69:
      return CompareText(CCodeTexts::OrderSourceText(a->Source),
                         CCodeTexts::OrderSourceText(b->Source));
    case 70:
      return flag(a->PossDupe, b->PossDupe);
    case 78:
      return flag(a->ClearFlag, b->ClearFlag);
    case 83:
      return flag(a->EcnFee, b->EcnFee);
    case 86:
      return CompareText(TradeCommission(ra, ctx), TradeCommission(rb, ctx));
    case 88:
      return CompareText(a->NativeLiq.IsEmpty() ? CharText(a->Liquidity) : a->NativeLiq,
                         b->NativeLiq.IsEmpty() ? CharText(b->Liquidity) : b->NativeLiq);
    case 110:
      return CompareText((a->TradeFlags & 0x20000) ? "Y" : "",
                         (b->TradeFlags & 0x20000) ? "Y" : "");
    case 112:
      return CompareText(CCodeTexts::InstrumentCodeToString(a->Instrument),
                         CCodeTexts::InstrumentCodeToString(b->Instrument));
    default:
      break;
  }
  if (TradeText f = TradeRawTextField(id)) return CompareText(a->*f, b->*f);
  if (TradeInt f = TradeIntField(id)) return Sign(a->*f, b->*f);
  if (TradeReal f = TradeRealField(id)) return Sign(a->*f, b->*f);
  return 0;
}

namespace {

bool TimeNumber(const CString& text, double& key) {
  if (text.GetLength() != 14) return false;
  double value = 0;
  for (int i = 0; i < 14; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  key = value;
  return true;
}

}  // namespace

bool IsTimeSortColumn(int id) {
  return id == 1 || id == 27 || id == 50 || id == 74 || id == 81 || id == 82;
}

bool OrderSortNumber(const CTmOrderRow& row, int id, double& key) {
  const COrderUpdateItem* o = row.order;
  if (!o) return false;
  if (id == 1 || id == 27) return TimeNumber(o->OrderTime, key);
  if (id == 29) {
    key = std::abs(o->Display);
    return true;
  }
  if (id == 9) {
    key = PriceOf(o->LmtPrice, o->StpPrice);
    return true;
  }
  if (OrderInt f = OrderIntField(id)) {
    key = o->*f;
    return true;
  }
  if (OrderReal f = OrderRealField(id)) {
    key = o->*f;
    return key == key;
  }
  return false;
}

bool TradeSortNumber(const CTmTradeRow& row, int id, double& key) {
  const CTradeUpdateItem* t = row.trade;
  if (!t) return false;
  if (id == 50 || id == 74) return TimeNumber(t->TradeTime, key);
  if (id == 81 || id == 82) return TimeNumber(t->OrderTime, key);
  if (id == 103) {
    key = row.tradeValue;
    return true;
  }
  if (id == 61) {
    key = PriceOf(t->LmtPrice, t->StpPrice);
    return true;
  }
  if (TradeInt f = TradeIntField(id)) {
    key = t->*f;
    return true;
  }
  if (TradeReal f = TradeRealField(id)) {
    key = t->*f;
    return key == key;
  }
  return false;
}

// --- The column filter ------------------------------------------------------------------------

int FilterKind(int id) {
  static const int* kinds = [] {
    static int table[240] = {};
    auto set = [](int kind, std::initializer_list<int> ids) {
      for (int id : ids) table[id] = kind;
    };
    set(1, {3,   6,   7,   10,  18,  19,  21,  29,  30,  36,  37,  38,  39,  40, 41,
            43,  44,  45,  46,  48,  49,  53,  54,  58,  60,  72,  73,  85,  91, 95,
            103, 106, 114, 200, 205, 216, 219, 220, 223, 230, 231, 232, 233, 234});
    set(2, {2,   4,   22,  23,  24,  25,  32,  33,  42,  47,  57,  59,  66,  67,  68,
            69,  75,  76,  77,  80,  87,  89,  90,  92,  93,  94,  96,  97,  98,  99,
            100, 101, 102, 104, 105, 107, 108, 110, 111, 113, 203, 204, 206, 208, 209,
            211, 212, 213, 214, 215, 217, 218, 221, 222, 224, 226, 235, 236, 237});
    set(3, {5, 8, 11, 15, 16, 17, 26, 31, 51, 52, 55, 56, 62, 79, 86, 88, 109, 112, 207, 225, 227});
    set(4, {27, 74, 81, 228});
    set(5, {1, 34, 35, 50, 82, 210});
    set(6, {12, 13, 14, 63, 64, 65, 70, 78, 83, 229, 238});
    set(7, {20, 71});
    set(8, {9, 61});
    return table;
  }();
  return id >= 0 && id < 240 ? kinds[id] : 0;
}

int TwinColumn(int id) {
  static constexpr int kTwins[][2] = {
      {1, 82},    {2, 57},    {3, 58},    {4, 59},    {5, 52},    {6, 53},    {7, 60},
      {8, 51},    {9, 61},    {11, 62},   {12, 63},   {13, 64},   {14, 65},   {15, 55},
      {16, 56},   {20, 71},   {21, 72},   {22, 75},   {23, 69},   {24, 76},   {25, 77},
      {26, 79},   {27, 81},   {31, 86},   {33, 90},   {42, 89},   {48, 91},   {203, 93},
      {204, 94},  {205, 95},  {206, 96},  {207, 97},  {208, 98},  {209, 99},  {211, 100},
      {212, 101}, {213, 102}, {214, 104}, {215, 105}, {216, 106}, {222, 107}, {225, 109},
      {226, 110}, {227, 112},
  };
  for (const auto& pair : kTwins) {
    if (pair[0] == id) return pair[1];
    if (pair[1] == id) return pair[0];
  }
  return -1;
}

int ValueListOf(int id) {
  switch (id) {
    case 15:
    case 55:
      return 1;
    case 26:
    case 79:
      return 2;
    case 16:
    case 56:
      return 3;
    case 11:
    case 62:
      return 4;
    case 52:
      return 5;
    case 5:
      return 6;
    case 17:
      return 7;
    case 31:
    case 86:
      return 8;
    case 88:
      return 9;
    case 109:
    case 225:
      return 10;
    case 112:
    case 227:
      return 12;
    default:
      return 0;
  }
}

bool FilterGateOpen(int id, std::uint32_t features, std::uint32_t features4) {
  if (id == 113) return (features4 & kEcnFlagColumn) != 0;
  if (id == 114) return (features4 & kEcnFeeColumn) != 0;
  if (IsBrokerColumn(id)) return (features & kBrokerColumns) != 0;
  return true;
}

namespace {

// A value made for the test.
void Text(SFilterCell& cell, CString text, bool caseSensitive = false) {
  cell.text = std::move(text);
  cell.field = nullptr;
  cell.number = 0;
  cell.caseSensitive = caseSensitive;
}

// A field of the record or the row, read where it is.
void Field(SFilterCell& cell, const CString& field, bool caseSensitive = false) {
  cell.field = &field;
  cell.number = 0;
  cell.caseSensitive = caseSensitive;
}

void Number(SFilterCell& cell, double number) {
  cell.text.Empty();
  cell.field = nullptr;
  cell.number = number;
  cell.caseSensitive = false;
}

}  // namespace

bool OrderFilterValue(const CTmOrderRow& row, int id, const STmTextContext& ctx,
                      SFilterCell& cell) {
  const COrderUpdateItem* o = row.order;
  if (!o) return false;
  switch (id) {
    case 8:
      Field(cell, o->Sym, true);
      return true;
    case 207:
      Field(cell, o->Underlying, true);
      return true;
    case 20:
      Field(cell, o->UpdateTime);
      return true;
    case 213:
      Field(cell, o->FutSettDate);
      return true;
    case 26:
      Field(cell, row.groupId);
      return true;
    case 225:
      Field(cell, row.boGroupId);
      return true;
    case 217:
      Field(cell, row.boAcct);
      return true;
    case 1:
      Text(cell, o->OrderTime.Mid(8));
      return true;
    case 34:
      Text(cell, o->StartTime.Mid(8));
      return true;
    case 35:
      Text(cell, o->EndTime.Mid(8));
      return true;
    case 210:
      Text(cell, o->OrderRcvdTime.Mid(8));
      return true;
    case 27:
      Text(cell, o->OrderTime.Left(8));
      return true;
    case 5:
      Text(cell, CCodeTexts::OrderSideDisplayText(o->Side, false));
      return true;
    case 9:
      Text(cell, CFormatting::OrderItemPriceText(*o, true));
      return true;
    case 11:
      Text(cell, TifCodeToString(o->Tif, o->OrderFlags, 0));
      return true;
    case 12:
      Number(cell, HasInst(o->ExecInst, 'G') ? 1 : 0);
      return true;
    case 13:
      Number(cell, HasInst(o->ExecInst, 'F') ? 1 : 0);
      return true;
    case 14:
      Number(cell, HasInst(o->ExecInst, 'E') ? 1 : 0);
      return true;
    case 17:
      Text(cell, CCodeTexts::OrderStatusText(o));
      return true;
    case 23:
      Text(cell, CCodeTexts::OrderSourceText(o->Source));
      return true;
    case 204:
      Text(cell, MaturityText(o->Maturity));
      return true;
    case 206:
      Text(cell, CharText(o->PutCall));
      return true;
    case 208:
      Text(cell, CharText(o->OpenClose));
      return true;
    case 209:
      Text(cell, CharText(o->CoverUncover));
      return true;
    case 218:
      Text(cell, CCodeTexts::AlgoUrgencyText(o->RiskFactor, o->Strategy));
      return true;
    case 226:
      Text(cell, (o->OrderFlags2 & 0x04) ? "Y" : "");
      return true;
    case 227:
      Text(cell, CCodeTexts::InstrumentCodeToString(o->Instrument));
      return true;
    case 228:
      Text(cell, CCodeTexts::GetSettlementText(o));
      return true;
    case 235:
      Text(cell, CCodeTexts::AlgoStyleText(o->Mode));
      return true;
    case 236:
      Text(cell, CCodeTexts::AlgoStrategyText(o->Scaling));
      return true;
    case 237:
      Text(cell, CCodeTexts::RefPriceCodeToText(o->CrossLmtPrice));
      return true;
    case 29:
      Number(cell, std::abs(o->Display));
      return true;
    case 229:
      Number(cell, o->Moc ? 1 : 0);
      return true;
    case 238:
      Number(cell, o->Moo ? 1 : 0);
      return true;
    case 219:
      Number(cell, RealValue(*o, ctx));
      return true;
    default:
      break;
  }
  if (OrderText f = OrderTextField(id)) {
    Field(cell, o->*f);
    return true;
  }
  if (OrderInt f = OrderIntField(id)) {
    Number(cell, o->*f);
    return true;
  }
  if (OrderReal f = OrderRealField(id)) {
    Number(cell, o->*f);
    return true;
  }
  return false;
}

bool TradeFilterValue(const CTmTradeRow& row, int id, const STmTextContext& ctx,
                      SFilterCell& cell) {
  const CTradeUpdateItem* t = row.trade;
  if (!t) return false;
  switch (id) {
    case 51:
      Field(cell, t->Sym, true);
      return true;
    case 97:
      Field(cell, t->Underlying, true);
      return true;
    case 71:
      Field(cell, t->UpdateTime);
      return true;
    case 102:
      Field(cell, t->FutSettDate);
      return true;
    case 79:
      Field(cell, row.groupId);
      return true;
    case 109:
      Field(cell, row.boGroupId);
      return true;
    case 108:
      Field(cell, row.boAcct);
      return true;
    case 88:
      Text(cell, t->NativeLiq.IsEmpty() ? CharText(t->Liquidity) : t->NativeLiq);
      return true;
    case 50:
      Text(cell, t->TradeTime.Mid(8));
      return true;
    case 82:
      Text(cell, t->OrderTime.Mid(8));
      return true;
    case 74:
      Text(cell, t->TradeTime.Left(8));
      return true;
    case 81:
      Text(cell, t->OrderTime.Left(8));
      return true;
    case 52:
      Text(cell, CCodeTexts::TradeSideDisplayText(t->Side, false));
      return true;
    case 61:
      Text(cell, CFormatting::TradeItemPriceText(*t, true));
      return true;
    case 62:
      Text(cell, TifCodeToString(t->Tif, t->TradeFlags, 0));
      return true;
    case 63:
      Number(cell, HasInst(t->ExecInst, 'G') ? 1 : 0);
      return true;
    case 64:
      Number(cell, HasInst(t->ExecInst, 'F') ? 1 : 0);
      return true;
    case 65:
      Number(cell, HasInst(t->ExecInst, 'E') ? 1 : 0);
      return true;
    case 66:
      Text(cell, CharText(t->AcctType));
      return true;
    case 96:
      Text(cell, CharText(t->PutCall));
      return true;
    case 98:
      Text(cell, CharText(t->OpenClose));
      return true;
    case 99:
      Text(cell, CharText(t->CoverUncover));
      return true;
    case 69:
      Text(cell, CCodeTexts::OrderSourceText(t->Source));
      return true;
    case 86:
      Text(cell, TradeCommission(row, ctx));
      return true;
    case 94:
      Text(cell, MaturityText(t->Maturity));
      return true;
    case 110:
      Text(cell, (t->TradeFlags & 0x20000) ? "Y" : "");
      return true;
    case 112:
      Text(cell, CCodeTexts::InstrumentCodeToString(t->Instrument));
      return true;
    case 103:
      Number(cell, row.tradeValue);
      return true;
    case 70:
      Number(cell, t->PossDupe ? 1 : 0);
      return true;
    case 78:
      Number(cell, t->ClearFlag ? 1 : 0);
      return true;
    case 83:
      Number(cell, t->EcnFee ? 1 : 0);
      return true;
    default:
      break;
  }
  if (TradeText f = TradeTextField(id)) {
    Field(cell, t->*f);
    return true;
  }
  if (TradeInt f = TradeIntField(id)) {
    Number(cell, t->*f);
    return true;
  }
  if (TradeReal f = TradeRealField(id)) {
    Number(cell, t->*f);
    return true;
  }
  return false;
}

}  // namespace TmColumns
