/*
 * Judges orders, works out replace and split quantities, reads staged files and order lists,
 * completes column layouts and checks dialog values, all in free functions that keep no state
 * between calls. An order goes through AoeOrderRefusal, whose text id AoeRefusalText then turns
 * into words. The dialog checks work on the cells' texts instead, through two shared helpers and
 * with the same limit constants. Order-list lines are read by small scanners that pass one
 * position along from field to field, and the first that fails ends the line.
 */
#include "manager/trading/aoe/AoeOrders.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "guilib/TextIds.h"
#include "manager/trading/aoe/AoeRules.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

// The longest staged text and date a file line may hold.
constexpr int kAoeMaxStagedLine = 1023;
constexpr int kAoeMaxDateText = 21;
// The limits of an order-list line and its fields.
constexpr int kAoeMaxOrderLine = 511;
constexpr int kAoeMaxSideOrSymbol = 15;
constexpr int kAoeMaxOtherField = 51;
// The top of every percent check below, for orders and dialogs alike; exactly 100 passes.
constexpr int kAoeMaxPctLimit = 100;
constexpr int kAoeMaxDuration = 1000;
constexpr int kAoeMaxPing = 10;
constexpr int kAoeMaxTolerance = 10000;
// The two ends of the refused range of print sizes: 1 to 99 are turned down, while 0 and 100 or
// more pass.
constexpr int kAoeMinPrintsSize = 1;
constexpr int kAoeMaxSmallPrints = 99;
// The venue and strategy whose orders need a volume limit.
constexpr EAoeVenue kAoeVolumeVenue = EAoeVenue::Bravo;
constexpr EAoeStrategy kAoeVolumeStrategy = EAoeStrategy::Volume;
// What the dialogs say of a value out of its range.
constexpr UINT kTextAoeNoPrice = 4808;
constexpr UINT kTextAoeNoQuantity = 4453;
constexpr UINT kTextAoeDurationRange = 9247;
constexpr UINT kTextAoeTargetRange = 9248;
constexpr UINT kTextAoeMinRange = 9249;
constexpr UINT kTextAoeMaxRange = 9250;
constexpr UINT kTextAoeMaxBelowMin = 9251;
constexpr UINT kTextAoeNegativeSlice = 9253;
constexpr UINT kTextAoeSliceRange = 9254;
constexpr UINT kTextAoeNegativeRatio = 9255;

// The text up to the next comma (or the end) from `at`; false when empty or past `limit`.
bool ReadField(const CString& line, int& at, int limit, CString& field) {
  int end = line.Find(',', at);
  if (end < 0) end = line.GetLength();
  // `at` moves only on success and then rests on the comma, which ReadComma has to take before the
  // next field. An empty field fails, so "B,,100" is not an order line.
  if (end == at || end - at > limit) return false;
  field = line.Mid(at, end - at);
  at = end;
  return true;
}

bool ReadComma(const CString& line, int& at) {
  if (at >= line.GetLength() || line[at] != ',') return false;
  ++at;
  return true;
}

// A decimal integer as a scan of "%d" reads it: blanks first, a sign, digits; false without a
// digit or beyond 32 bits.
bool ReadInteger(const CString& line, int& at, int& value) {
  while (at < line.GetLength() && (line[at] == ' ' || line[at] == '\t')) ++at;
  const int start = at;
  if (at < line.GetLength() && (line[at] == '-' || line[at] == '+')) ++at;
  const int digits = at;
  while (at < line.GetLength() && line[at] >= '0' && line[at] <= '9') ++at;
  // Digits are counted from behind the sign, so a lone "-" fails here.
  if (at == digits) return false;
  // strtoll reports an overflow through errno and does not reset it on success, so an old error
  // would otherwise refuse a good number.
  errno = 0;
  const long long read = std::strtoll(line.Mid(start, at - start).GetString(), nullptr, 10);
  if (errno != 0 || read < INT_MIN || read > INT_MAX) return false;
  value = static_cast<int>(read);
  return true;
}

}  // namespace

// The rules run in a fixed order and the first that fails decides the text. Trimming comes first,
// so a symbol or account of blanks counts as empty, and the trimmed texts stay in the caller's
// order. The duration, percent, ping and tolerance rules test the upper end only, so a zero or
// negative value passes them.
UINT AoeOrderRefusal(COrderMsg& order) {
  using namespace AoeText;
  order.Sym.Trim();
  order.Acct.Trim();
  if (order.Side == 0) return kRefusedSide;
  if (order.Qty <= 0) return kRefusedQty;
  if (order.Sym.IsEmpty()) return kRefusedSym;
  if (order.Acct.IsEmpty()) return kRefusedAcct;
  if (order.Dest.IsEmpty()) return kRefusedDest;
  if (order.Strategy.IsEmpty()) return kRefusedStrategy;
  if (order.Display > order.Qty) return kRefusedDisplay;
  if (order.Duration > kAoeMaxDuration) return kRefusedDuration;
  if (order.MaxPctVolume > kAoeMaxPctLimit) return kRefusedMaxPct;
  if (order.MinPctVolume > kAoeMaxPctLimit) return kRefusedMinPct;
  if (order.PctPerSlice > kAoeMaxPctLimit) return kRefusedSlice;
  if (order.PingInterval > kAoeMaxPing) return kRefusedPing;
  if (order.PriceType == PriceTypes::Lmt && order.LmtPrice <= 0) return kRefusedLimit;
  if (order.PriceTolerance > kAoeMaxTolerance) return kRefusedTolerance;
  if (order.IgnorePrintsSize >= kAoeMinPrintsSize && order.IgnorePrintsSize <= kAoeMaxSmallPrints) {
    return kRefusedPrintsSize;
  }
  if (order.IgnorePrintsPct > kAoeMaxPctLimit) return kRefusedPrintsPct;
  // The two bounds are compared only when both are at least 1: minimum 20 with maximum 10 is
  // refused, minimum 20 with maximum 0 is not, and equal bounds pass.
  if (order.MinPctVolume >= 1 && order.MaxPctVolume >= 1 &&
      order.MaxPctVolume < order.MinPctVolume) {
    return kRefusedMaxBelowMin;
  }
  // The order carries names, not enum values, so the pair is matched against the names from the
  // text pack.
  if (order.Dest == AoeVenueName(kAoeVolumeVenue) &&
      order.Strategy == AoeStrategyName(kAoeVolumeStrategy) && order.MaxPctVolume < 1) {
    return kRefusedVolumeNeedsMax;
  }
  if (order.PriceType == PriceTypes::Pegged && order.ExecInst.IsEmpty()) return kRefusedPegNeedsInst;
  return 0;
}

CString AoeRefusalText(UINT textId, const COrderMsg& order) {
  // Only these two texts are formatted with the order's names; another text with places to fill
  // has to be added to this test.
  if (textId == AoeText::kRefusedVolumeNeedsMax || textId == AoeText::kRefusedPegNeedsInst) {
    return FormatResText(textId, order.Dest, order.Strategy);
  }
  return LoadResText(textId);
}

SAoeReplaceQty AoeReplaceQuantities(int liveQty, int liveLvsQty, int newQty, int display) {
  SAoeReplaceQty out;
  out.qty = newQty;
  out.oldQty = liveQty;
  // What is left moves by the change in the total: 1000 live with 400 left, replaced to 800,
  // leaves 400 + 800 - 1000 = 200, and a display of 300 is then cut to 200. A display of -1 stays
  // as it is while something is left.
  out.lvsQty = liveLvsQty + newQty - liveQty;
  out.display = display > out.lvsQty ? out.lvsQty : display;
  return out;
}

std::vector<int> AoeSplitByCount(int total, int count) {
  std::vector<int> rows;
  if (count < 1 || total < 1) return rows;
  const int each = total / count;
  // The rows add up to the total: 10 in 3 rows gives 4, 3, 3. With 2 in 5 rows each share is 0, so
  // only the first row is made and it holds 2.
  rows.push_back(each + total % count);
  for (int i = 1; i < count && each > 0; ++i) rows.push_back(each);
  return rows;
}

std::vector<int> AoeTemplateQuantities(int total, const std::vector<double>& shares) {
  std::vector<int> quantities(shares.size(), 0);
  // Never below zero, because std::clamp needs its upper bound to be no lower than its lower one.
  int remaining = std::max(total, 0);
  // Stops before the last line, whose own share is not read. Writing i + 1 also keeps an empty
  // list from wrapping the unsigned size.
  for (std::size_t i = 0; i + 1 < shares.size(); ++i) {
    // Rounds half up, then caps by what remains: 5 at shares 50 and 50 gives floor(3.0) = 3, then
    // 2. Shares 80, 80, 20 of 100 give 80, 20 and 0.
    const int wanted = static_cast<int>(std::floor(total * shares[i] / 100.0 + 0.5));
    quantities[i] = std::clamp(wanted, 0, remaining);
    remaining -= quantities[i];
  }
  if (!shares.empty()) quantities.back() = remaining;
  return quantities;
}

std::vector<CString> AoeStagedFileLines(const CString& today, const std::vector<CString>& rows) {
  std::vector<CString> lines;
  lines.reserve(rows.size() + 1);
  // The leading "~" is how AoeReadStagedLines tells the date line from a row.
  lines.push_back("~" + today);
  lines.insert(lines.end(), rows.begin(), rows.end());
  return lines;
}

SAoeStagedFileRead AoeReadStagedLines(const std::vector<CString>& lines, const CString& today,
                                      bool checkDate, bool keepOtherDays) {
  SAoeStagedFileRead read;
  for (const CString& raw : lines) {
    CString line = raw;
    // Only the left side is trimmed, so blanks at the end of a row are kept as part of its text.
    line.TrimLeft();
    if (line.IsEmpty()) continue;
    if (line[0] == '~') {
      if (!checkDate || keepOtherDays) continue;
      const CString date = line.Mid(1);
      // Must equal today's text exactly. A mismatch drops the rows already read as well, so the
      // result is never part of a stale file.
      if (date.GetLength() > kAoeMaxDateText || date != today) {
        read.rows.clear();
        read.stale = true;
        return read;
      }
      continue;
    }
    if (line.GetLength() > kAoeMaxStagedLine) {
      ++read.badLines;
      continue;
    }
    read.rows.push_back(line);
  }
  return read;
}

bool AoeParseOrderLine(const CString& line, bool longForm, SAoeOrderLine& out) {
  if (line.GetLength() > kAoeMaxOrderLine) return false;
  // Parsed into a local first, so `out` keeps its old values when the line fails.
  SAoeOrderLine parsed;
  int at = 0;
  if (!ReadField(line, at, kAoeMaxSideOrSymbol, parsed.side) || !ReadComma(line, at) ||
      !ReadField(line, at, kAoeMaxSideOrSymbol, parsed.symbol) || !ReadComma(line, at) ||
      !ReadInteger(line, at, parsed.qty)) {
    return false;
  }
  if (longForm) {
    if (!ReadComma(line, at) || !ReadField(line, at, kAoeMaxOtherField, parsed.price) ||
        !ReadComma(line, at) || !ReadField(line, at, kAoeMaxOtherField, parsed.dest) ||
        !ReadComma(line, at)) {
      return false;
    }
    // The strategy runs to the end of the line, commas and all.
    parsed.strategy = line.Mid(at);
    if (parsed.strategy.IsEmpty() || parsed.strategy.GetLength() > kAoeMaxOtherField) return false;
  }
  out = parsed;
  return true;
}

CString AoeImportSideText(const CString& side) {
  struct SSideWord {
    UINT word;
    UINT shown;
  };
  static constexpr SSideWord kWords[] = {
      {3752, AoeText::kBuy}, {3753, AoeText::kSell}, {3779, AoeText::kShortSell}, {3782, AoeText::kCover}};
  CString upper = side;
  upper.MakeUpper();
  for (const SSideWord& word : kWords) {
    CString text = LoadResText(word.word);
    // MakeUpper changes `text` in place, so the pack's word and the line's word are both
    // upper-cased when compared.
    if (text.MakeUpper() == upper) return LoadResText(word.shown);
  }
  return upper;
}

// The first entry of an id wins. With count 4, the entries 2 (width 80), 2 (50), 9 (10) and 0 (-5)
// give 2 (80), 0 (0), 1 (0), 3 (0).
std::vector<COrvColumn> AoeCompleteLayout(const std::vector<COrvColumn>& layout, int count) {
  std::vector<COrvColumn> whole;
  std::vector<bool> seen(static_cast<std::size_t>(std::max(count, 0)), false);
  for (const COrvColumn& entry : layout) {
    if (entry.ColumnId < 0 || entry.ColumnId >= count || seen[static_cast<std::size_t>(entry.ColumnId)]) {
      continue;
    }
    seen[static_cast<std::size_t>(entry.ColumnId)] = true;
    COrvColumn column;
    column.Set(entry.ColumnId, std::max(entry.Width, 0));
    whole.push_back(column);
  }
  for (int id = 0; id < count; ++id) {
    if (seen[static_cast<std::size_t>(id)]) continue;
    COrvColumn column;
    column.Set(id, 0);
    whole.push_back(column);
  }
  return whole;
}

namespace {

// A text without a leading number reads as 0, so an empty cell passes the range checks that allow
// 0 but fails the quantity check, which wants at least 1.
int IntValue(const CString& text) { return std::atoi(text.GetString()); }
double RealValue(const CString& text) { return std::atof(text.GetString()); }
bool Outside(int value, int low, int high) { return value < low || value > high; }

// The checks the settings page, the import dialog and the parameter dialog share, in their order.
SAoeValueRefusal CheckVolumes(const CString& duration, const CString& target, bool durationOpen,
                              bool targetOpen) {
  using namespace AoeCol;
  if (durationOpen && Outside(IntValue(duration), 0, kAoeMaxDuration)) {
    return {kTextAoeDurationRange, Duration};
  }
  if (targetOpen && (RealValue(target) < 0 || RealValue(target) > kAoeMaxPctLimit)) {
    return {kTextAoeTargetRange, TargetPctVolume};
  }
  return {};
}

SAoeValueRefusal CheckMinMax(const CString& minPct, const CString& maxPct, bool minOpen,
                             bool maxOpen) {
  using namespace AoeCol;
  const int min = IntValue(minPct);
  const int max = IntValue(maxPct);
  if (minOpen && Outside(min, 0, kAoeMaxPctLimit)) return {kTextAoeMinRange, MinPctVolume};
  if (maxOpen && Outside(max, 0, kAoeMaxPctLimit)) return {kTextAoeMaxRange, MaxPctVolume};
  // Zero stands for no bound here, so the two are compared only when both are above it. When they
  // clash, the minimum's control is the one named.
  if (minOpen && maxOpen && min > 0 && max > 0 && max < min) {
    return {kTextAoeMaxBelowMin, MinPctVolume};
  }
  return {};
}

}  // namespace

SAoeValueRefusal AoeCheckDefaults(const SAoeRowDefaults& values, bool relative) {
  using namespace AoeCol;
  if (IntValue(values.display) < 0) return {kTextNegativeShow, Display};
  const int slice = IntValue(values.pctPerSlice);
  // A slice of 150 passes in relative mode and is refused otherwise; 0 passes in both.
  if (relative && slice < 0) return {kTextAoeNegativeSlice, PctPerSlice};
  if (!relative && Outside(slice, 0, kAoeMaxPctLimit)) return {kTextAoeSliceRange, PctPerSlice};
  // The page's values count as open controls, hence the true flags: nothing is skipped as it is
  // for a row's closed cells.
  const SAoeValueRefusal volumes = CheckVolumes(values.duration, values.targetPct, true, true);
  if (volumes.text != 0) return volumes;
  if (RealValue(values.ratio) < 0) return {kTextAoeNegativeRatio, Ratio};
  return CheckMinMax(values.minPct, values.maxPct, true, true);
}

SAoeValueRefusal AoeCheckParameters(const std::array<CString, 58>& texts,
                                    const std::array<bool, 58>& open) {
  using namespace AoeCol;
  // A copy, because Trim changes the string and `texts` is const.
  CString price = texts[Price];
  if (open[Price] && price.Trim().IsEmpty()) return {kTextAoeNoPrice, Price};
  if (open[Acct] && texts[Acct].IsEmpty()) return {kTextAoeNoAccount, Acct};
  if (open[Qty] && IntValue(texts[Qty]) < 1) return {kTextAoeNoQuantity, Qty};
  if (open[Display] && IntValue(texts[Display]) < 0) return {kTextNegativeShow, Display};
  const SAoeValueRefusal volumes =
      CheckVolumes(texts[Duration], texts[TargetPctVolume], open[Duration], open[TargetPctVolume]);
  if (volumes.text != 0) return volumes;
  return CheckMinMax(texts[MinPctVolume], texts[MaxPctVolume], open[MinPctVolume],
                     open[MaxPctVolume]);
}
