#pragma once
// The advanced order entry's order arithmetic and files, apart from any window: the checks every
// order of the window passes before it leaves, the quantities of a replace, the split of a parent
// order by count or by a template's shares, the staged-order file's lines and the lines of an
// imported order list.

#include <array>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class COrderMsg;

namespace AoeText {
// The window's own checks, in the order they run; 0 passes.
constexpr UINT kRefusedSide = 9208;
constexpr UINT kRefusedQty = 9209;
constexpr UINT kRefusedSym = 9210;
constexpr UINT kRefusedAcct = 9211;
constexpr UINT kRefusedDest = 9212;
constexpr UINT kRefusedStrategy = 9213;
constexpr UINT kRefusedDisplay = 9214;
constexpr UINT kRefusedDuration = 9215;
constexpr UINT kRefusedMaxPct = 9216;
constexpr UINT kRefusedMinPct = 9217;
constexpr UINT kRefusedSlice = 9218;
constexpr UINT kRefusedPing = 9219;
constexpr UINT kRefusedLimit = 9220;
constexpr UINT kRefusedTolerance = 9221;
constexpr UINT kRefusedPrintsSize = 9222;
constexpr UINT kRefusedPrintsPct = 9223;
constexpr UINT kRefusedMaxBelowMin = 9224;
constexpr UINT kRefusedVolumeNeedsMax = 9225;  // formatted with the destination and strategy
constexpr UINT kRefusedPegNeedsInst = 9226;    // the same
}  // namespace AoeText

// Trims the order's symbol and account, then the first rule that refuses it: its text, or 0.
UINT AoeOrderRefusal(COrderMsg& order);
// The reason as the trader reads it (the strategy rules' texts name the order's destination and
// strategy).
CString AoeRefusalText(UINT textId, const COrderMsg& order);

// A replace of a live order to quantity `newQty`: the quantities it carries. The display is capped
// by what is left.
struct SAoeReplaceQty {
  int qty = 0, oldQty = 0, lvsQty = 0, display = -1;
};
SAoeReplaceQty AoeReplaceQuantities(int liveQty, int liveLvsQty, int newQty, int display);

// The quantities of a parent order split into `count` rows: the first takes the remainder. Rows
// that would get nothing are not made, so fewer than `count` may come back.
std::vector<int> AoeSplitByCount(int total, int count);
// The quantity each template line (by its share of 100) gives an order of `total`; the last line
// takes what the others left. Each line is capped by what remains and a line that would get
// nothing gets 0: the caller makes no row for it.
std::vector<int> AoeTemplateQuantities(int total, const std::vector<double>& shares);

// The staged-order file: its date line, then one staged text a row.
std::vector<CString> AoeStagedFileLines(const CString& today, const std::vector<CString>& rows);
struct SAoeStagedFileRead {
  std::vector<CString> rows;
  bool stale = false;  // written on another day and not to be kept: nothing is loaded
  int badLines = 0;    // lines past the record's length, left out
};
// Reads the lines of a staged-order file or template: empty lines are passed over, date lines
// are checked against `today` unless `keepOtherDays` (or for a template, `checkDate` false).
SAoeStagedFileRead AoeReadStagedLines(const std::vector<CString>& lines, const CString& today,
                                      bool checkDate, bool keepOtherDays);

// One line of an imported order list.
struct SAoeOrderLine {
  CString side, symbol, price, dest, strategy;
  int qty = 0;
};
// "side,symbol,qty" (exactly three fields; anything after the quantity's digits is passed over)
// or, in the long form, "side,symbol,qty,price,dest,strategy" (the strategy runs to the end of
// the line, every field at least one character). False for a line that is not one, or too long.
bool AoeParseOrderLine(const CString& line, bool longForm, SAoeOrderLine& out);
// The side of an order-list line as the window shows it: the four side words, whatever their
// case, become the window's side texts; any other word stays, upper-cased.
CString AoeImportSideText(const CString& side);

// A column layout of `count` ids made whole: each known id once, in the layout's order, and the
// ids it lacks added at the end hidden (width 0). Unknown and repeated ids are dropped.
std::vector<COrvColumn> AoeCompleteLayout(const std::vector<COrvColumn>& layout, int count);

// What new rows start from: the window's defaults, or the values of the last import.
struct SAoeRowDefaults {
  CString dest, strategy, price, acct, aggression, display, pctPerSlice, maxPct, minPct;
  CString start = "000000", end = "000000";  // HHMMSS
  CString duration, targetPct, marketStructure, ratio, pairId, locateBroker;
};

// A value of the window's dialogs that fails its check: the text that says why and the logical
// column of the control to go back to. No text: every value passes.
struct SAoeValueRefusal {
  UINT text = 0;
  int column = -1;
};
// The defaults of new rows, as the settings page and the import dialog check them. In relative
// mode the percent per slice only has to be positive.
SAoeValueRefusal AoeCheckDefaults(const SAoeRowDefaults& values, bool relative);
// A row's parameters as the parameter dialog checks them, by logical column; a closed control's
// value is not checked.
SAoeValueRefusal AoeCheckParameters(const std::array<CString, 58>& texts,
                                    const std::array<bool, 58>& open);
