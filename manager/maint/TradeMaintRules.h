#pragma once
// What the trade maintenance window decides without its controls: the form's values, the
// checks a save runs in order, the request a save sends, the contra text in its wire form and
// back, the contra file's lines and the saved form defaults. The window (TradeMaintView.h) moves
// values between its controls and an STradeMaintForm and calls these.

#include <array>
#include <optional>
#include <vector>

#include "guilib/WireText.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CTradeMaintRqstMsg;
class CTradeRecordRplyMsg;

namespace TradeMaintIds {
constexpr int kAction = 1712;
constexpr int kStation = 1691;
constexpr int kSeqNo = 1711;
constexpr int kSide = 1713;
constexpr int kQty = 1714;
constexpr int kQtySpin = 1255;
constexpr int kCoverQtySpin = 1701;
constexpr int kPriceSpin = 1697;
constexpr int kQtyPad = 1168;
constexpr int kPricePad = 1169;
constexpr int kCoverQtyPad = 1170;
constexpr int kCoverQty = 1721;
constexpr int kSymbol = 1008;
constexpr int kPrice = 1716;
constexpr int kAccount = 1717;
constexpr int kDest = 1718;
constexpr int kCommName = 1700;
constexpr int kLiquidity = 1702;
constexpr int kInstrument = 2072;
constexpr int kOpenClose = 1881;
constexpr int kCoverUncover = 1263;
constexpr int kAcronym = 1009;
constexpr int kLocateBroker = 1308;
constexpr int kCurrency = 1309;
constexpr int kSettCurrency = 1310;
constexpr int kSettAmount = 1724;
constexpr int kTradeDate = 1719;
constexpr int kTradeTime = 1720;
constexpr int kOrderDate = 1705;
constexpr int kOrderTime = 1706;
constexpr int kThirdDate = 1707;
constexpr int kThirdTime = 1708;
constexpr int kCurrentTime = 1613;
constexpr int kClearable = 1694;
constexpr int kBillable = 1232;
constexpr int kPrime = 1698;
constexpr int kCns = 1699;
constexpr int kAllocation = 1703;
constexpr int kSolicited = 1004;
constexpr int kCarded = 1544;
constexpr int kContra = 1541;
constexpr int kContraFirm = 1537;
constexpr int kContraBadge = 1539;
constexpr int kContraAck = 1540;
constexpr int kSaveDefaults = 1696;
constexpr int kContraSettings = 2112;
constexpr int kNewTrade = 1722;
constexpr int kSave = 1723;
constexpr int kCloseButton = 1003;
constexpr int kLocateLabel = 1687;
constexpr int kInstrumentLabel = 2073;
constexpr int kOptionBox = 1787;
}  // namespace TradeMaintIds

// The bits of the trade's flag word that the form's boxes carry, and those a save adds.
namespace TradeMaintFlags {
constexpr int kPrime = 1 << 0;
constexpr int kCns = 1 << 1;
constexpr int kAllocation = 1 << 6;
constexpr int kCoverBuy = 1 << 10;
constexpr int kCarded = 1 << 11;
constexpr int kEnteredHere = 1 << 12;
constexpr int kSolicited = 1 << 17;
constexpr int kFormBits = kPrime | kCns | kAllocation | kCarded | kSolicited;
}  // namespace TradeMaintFlags

// The texts of the form's lists the rules compare with.
namespace TradeMaintTexts {
constexpr UINT kAdd = 2648;
constexpr UINT kChange = 3524;
constexpr UINT kDelete = 4418;
constexpr UINT kLiquidityRemove = 4412;
constexpr UINT kLiquidityRouted = 4413;
constexpr UINT kLiquidityOpening = 4414;
constexpr UINT kEquities = 3080;
constexpr UINT kFutures = 3081;
constexpr UINT kOptions = 3082;
constexpr UINT kForex = 3083;
constexpr UINT kOpen = 6542;
constexpr UINT kClose = 6543;
constexpr UINT kCovered = 4415;
constexpr UINT kUncovered = 4416;
constexpr UINT kNoCommission = 2861;
constexpr UINT kNoWireBreaker = kNoWireBreakerText;
}  // namespace TradeMaintTexts

struct STradeMaintForm {
  int actionIndex = 0;
  CString action;
  CString station;
  int seqNo = 0;
  int sideIndex = -1;
  CString side;
  int qty = 0;
  int coverQty = 0;
  CString symbol;
  CString price;
  CString account;
  CString dest;
  CString commName;
  CString liquidity;
  CString instrument;
  CString openClose;
  CString coverUncover;
  CString acronym;
  CString locateBroker;
  CString currency;
  CString settCurrency;
  double settAmount = 0;
  // "%Y%m%d" and "%H%M%S".
  CString tradeDate, tradeTime, orderDate, orderTime, thirdDate, thirdTime;
  bool currentTime = false;
  bool clearable = true;
  bool billable = false;
  bool prime = false;
  bool cns = false;
  bool allocation = false;
  bool solicited = false;
  bool carded = false;
  std::array<CString, 4> contra;  // contra, firm, badge, acknowledgement

  bool operator==(const STradeMaintForm&) const = default;
  // Blanks cut at both ends of the texts a save sends; the symbol in upper case.
  void Trim();
};

// A failed check: the text to show and the control to focus.
struct SMaintCheck {
  UINT text = 0;
  int focus = 0;
};

// The checks of a save, in their order; nothing when the form may go.
std::optional<SMaintCheck> CheckTradeMaintForm(const STradeMaintForm& form);

struct SOptionSymbol {
  CString underlying;
  CString maturity;  // "%Y%m%d"
  char putCall = 0;
  double strike = 0;
};
// "root yymmddCssssssss" (one trailing digit of the root dropped, the strike in thousandths);
// nothing when the text is not of that form or a part is longer than the wire holds.
std::optional<SOptionSymbol> ParseOptionSymbol(const CString& symbol);

// The liquidity word to its wire code and native text, and a record's back to the word.
void LiquidityToWire(const CString& text, char& code, CString& native);
CString LiquidityText(char code, const CString& native);
char InstrumentOfText(const CString& text);

// The request a save sends, from the form, the loaded record (null for a new trade), the
// contra text and the time now ("%Y%m%d%H%M%S"). An option's attributes come from the quote of
// its symbol when one came (`quoted`), else from the record, else from the symbol's text.
// Routing is the caller's.
void BuildTradeMaintRqst(const STradeMaintForm& form, const CTradeRecordRplyMsg* loaded,
                         const CString& contra, const CString& now, CTradeMaintRqstMsg& out,
                         const SOptionSymbol* quoted = nullptr);

// ---- Contra

// The longest contra file line, code or display text, and contra part the window keeps.
constexpr int kContraLineMax = 255;
constexpr int kContraCodeMax = 127;
constexpr int kContraPartMax = 51;

struct SContraEntry {
  CString code;
  CString display;
};
// One line of the contra file, upper case and trimmed; nothing for an empty line or one over
// the bounds (the reader skips it). Two-field lines are "code,display".
std::optional<SContraEntry> ParseContraLine(const CString& line, bool oneField);
// The entries of the contra file; the numbers (from 1) of lines skipped for their length go to
// `skipped`. Empty when the file cannot be read.
std::vector<SContraEntry> ReadContraFile(const CString& path, bool oneField,
                                         std::vector<int>* skipped);
// A record's contra into its four parts: as many as it holds, each cut at kContraPartMax and
// trimmed on the left; the parts it lacks keep their value. The number of parts read.
int SplitContra(const CString& contra, std::array<CString, 4>& parts);
// The wire's contra: the contra alone, or (carded) the four parts with a blank for an empty one.
CString JoinContra(bool carded, const std::array<CString, 4>& parts);

// ---- Saved defaults

CString FormatOtherDefaults(const STradeMaintForm& form);
// Reads what the line holds into `form` (texts cut at kContraPartMax, trimmed on the left),
// stopping at the first field that does not read; the dates are read but not used. The number
// of fields read.
int ParseOtherDefaults(const CString& line, STradeMaintForm& form);
// A comma list of ".\$OrvGlobal.ini" ("a,b,") into its entries, and back.
std::vector<CString> SplitCommaList(const CString& value);
CString JoinCommaList(const std::vector<CString>& entries);
