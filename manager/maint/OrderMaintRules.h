#pragma once
// What the order maintenance window decides without its controls: how a loaded order record's
// price type shows as a price text, a type word and a stop text, the checks of a save in order,
// and the request a save sends. The window (OrderMaintView.h) moves values between its controls
// and an SOrderMaintForm and calls these.

#include <optional>

#include "manager/maint/TradeMaintRules.h"
#include "platform/base/String.h"

class COrderMaintRqstMsg;
class COrderRecordRplyMsg;

namespace OrderMaintIds {
constexpr int kAction = 1606;
constexpr int kStation = 1691;
constexpr int kSeqNo = 1687;
constexpr int kSide = 1686;
constexpr int kSymbol = 1678;
constexpr int kQty = 1607;
constexpr int kLeaves = 1679;
constexpr int kDisplay = 1689;
constexpr int kPrice = 501;
constexpr int kPricePlace = 1259;
constexpr int kStopPrice = 1682;
constexpr int kType = 1139;
constexpr int kTif = 1317;
constexpr int kAccount = 1260;
constexpr int kDest = 1685;
constexpr int kCommName = 1693;
constexpr int kExecG = 1683;
constexpr int kExecF = 1690;
constexpr int kExecE = 1684;
constexpr int kFlag2Bit2 = 1004;
constexpr int kFlag2Bit6 = 1005;
constexpr int kOrderDate = 1674;
constexpr int kOrderTime = 1688;
constexpr int kReceivedTime = 1694;
constexpr int kSave = 1002;
constexpr int kCloseButton = 1003;
}  // namespace OrderMaintIds

// The price and type words of the order windows.
namespace OrderMaintTexts {
constexpr UINT kChange = 3524;
constexpr UINT kCloseOpen = 2612;
constexpr UINT kMarket = 2879;
constexpr UINT kMarketOnClose = 3063;
constexpr UINT kClose = 3064;
constexpr UINT kPegged = 2880;
constexpr UINT kMarketToLimit = 3065;
constexpr UINT kStop = 2823;
constexpr UINT kStopShown = 3417;
constexpr UINT kStopLimit = 2712;
constexpr UINT kNone = 2701;
constexpr UINT kNoRecord = 6975;
}  // namespace OrderMaintTexts

struct SOrderMaintForm {
  CString action;
  CString station;
  int seqNo = 0;
  CString side;
  CString symbol;
  int qty = 0;
  int leaves = 0;
  int display = 0;
  CString price;
  CString stop;
  CString type;
  CString tif;
  CString account;
  CString dest;
  CString commName;
  bool execG = false;
  bool execF = false;
  bool execE = false;
  bool flag2Bit2 = false;
  bool flag2Bit6 = false;
  // "%Y%m%d" and "%H%M%S".
  CString orderDate, orderTime, receivedTime;

  bool operator==(const SOrderMaintForm&) const = default;
};

// The form of a loaded record: its price type as price, stop and type texts, its time in force,
// execution instructions, flags and times.
SOrderMaintForm OrderMaintFormOf(const COrderRecordRplyMsg& record);
// Whether the price text may go: a price word, a number above zero, or (a stop order) zero with
// a stop price; any price when the record allows negative prices.
bool IsValidMaintPrice(const CString& price, double stop, bool negativeAllowed);
// The checks of a save, in their order; a display above the leaves is lowered in `form`.
std::optional<SMaintCheck> CheckOrderMaintForm(SOrderMaintForm& form, bool negativeAllowed);
// The request from the form over the loaded record's copy already in `out`.
void BuildOrderMaintRqst(const SOrderMaintForm& form, COrderMaintRqstMsg& out);
