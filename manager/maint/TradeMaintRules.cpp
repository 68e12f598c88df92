/*
 * Holds the trade form's rules apart from any window: each function works on the values passed in
 * and keeps no state between calls. A form is trimmed, checked and then turned into a request by
 * BuildTradeMaintRqst, which draws on the option symbol and liquidity helpers. The other half
 * reads and writes comma lines for contra parties and saved defaults. Those formats depend on each
 * other, since the scanner stops at an empty field and the writers therefore put a blank in its
 * place.
 */
#include "manager/maint/TradeMaintRules.h"

#include <cctype>
#include <cstdlib>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/res/ResourceModule.h"

namespace {

using namespace TradeMaintIds;
namespace T = TradeMaintTexts;
namespace F = TradeMaintFlags;

// An empty text never matches, even if the resource itself is empty.
bool IsResText(const CString& text, UINT id) { return !text.IsEmpty() && text == LoadResText(id); }

bool StartsWithLetter(const CString& text, char letter) {
  return !text.IsEmpty() && text.GetAt(0) == letter;
}

// Clears the bit as well as setting it, so an unticked box removes a flag the request already
// held.
void SetBit(int& flags, int bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

// The form's texts that travel on the wire with the control each is typed in.
struct SWireText {
  const CString STradeMaintForm::*field;
  int control;
};
constexpr SWireText kTradeMaintWireTexts[] = {
    {&STradeMaintForm::acronym, kAcronym},
    {&STradeMaintForm::locateBroker, kLocateBroker},
    {&STradeMaintForm::currency, kCurrency},
    {&STradeMaintForm::settCurrency, kSettCurrency},
};

// The cut comes before the trim, so leading blanks count towards the limit. A field holding only a
// blank, as the writers put for an empty one, comes back empty.
CString CutContraPart(CString text) {
  text = text.LeftWhole(kContraPartMax);
  text.TrimLeft();
  return text;
}

// The fields of a comma line as a scan of "%[^,]" after "%[^,]" reads them: each ends at the
// next comma, and an empty one ends the reading.
std::vector<CString> ScanCommaFields(const CString& line) {
  std::vector<CString> fields;
  int start = 0;
  while (start < line.GetLength()) {
    int comma = line.Find(',', start);
    if (comma < 0) comma = line.GetLength();
    // "A,,B" therefore yields only "A": whatever follows an empty field is lost.
    if (comma == start) break;
    fields.push_back(line.Mid(start, comma - start));
    start = comma + 1;
  }
  return fields;
}

// Needs at least one digit but ignores what follows the number: "12x" gives 12. On failure `value`
// keeps what it had.
bool ReadWholeNumber(const CString& text, int& value) {
  const char* s = text.GetString();
  while (*s == ' ') ++s;
  char* end = nullptr;
  const long number = std::strtol(s, &end, 10);
  if (end == s) return false;
  value = static_cast<int>(number);
  return true;
}

// Keeps a field from being empty, which would make ScanCommaFields stop there when the line is
// read back.
CString BlankIfEmpty(const CString& text) { return text.IsEmpty() ? CString(" ") : text; }

}  // namespace

// CheckTradeMaintForm tests for empty texts without trimming, so a station of blanks is caught
// only if this has run first. The symbol is also put in upper case.
void STradeMaintForm::Trim() {
  for (CString* text : {&station, &symbol, &price, &account, &commName, &acronym, &locateBroker,
                        &currency, &settCurrency, &contra[0], &contra[1], &contra[2], &contra[3]}) {
    text->Trim();
  }
  symbol.MakeUpper();
}

// The first failed rule in table order is the one reported, so the order of the rows decides which
// field is pointed out first.
std::optional<SMaintCheck> CheckTradeMaintForm(const STradeMaintForm& f) {
  const bool option = StartsWithLetter(f.instrument, 'O');
  // Date and time are joined and compared as text, which follows real time only if the parts have
  // a fixed width with the largest unit first: "09:30:00" sorts before "10:00:00", but "9:30:00"
  // would not. Equal times pass.
  const CString order = f.orderDate + f.orderTime;
  const CString trade = f.tradeDate + f.tradeTime;
  const CString third = f.thirdDate + f.thirdTime;
  const struct {
    bool failed;
    SMaintCheck check;
  } rules[] = {
      {f.station.IsEmpty(), {4420, kStation}},
      {f.sideIndex < 0, {4421, kSide}},
      {f.symbol.IsEmpty(), {4422, kSymbol}},
      {f.qty <= 0, {4423, kQty}},
      {f.coverQty < 0 || f.coverQty > f.qty, {4424, kCoverQty}},
      {f.price.IsEmpty(), {4425, kPrice}},
      {f.account.IsEmpty(), {4426, kAccount}},
      {f.dest.IsEmpty(), {4427, kDest}},
      {f.commName.IsEmpty(), {4428, kCommName}},
      {f.settAmount < 0, {4429, kSettAmount}},
      {f.instrument.IsEmpty(), {4430, kInstrument}},
      {option && f.openClose.IsEmpty(), {4431, kOpenClose}},
      {option && f.coverUncover.IsEmpty(), {4432, kCoverUncover}},
      {!f.currentTime && order > trade, {4433, kTradeDate}},
      {!f.currentTime && third > order, {4434, kThirdDate}},
  };
  for (const auto& rule : rules) {
    if (rule.failed) return rule.check;
  }
  // What the server's fields could not carry, at the field it was typed in.
  for (const SWireText& wire : kTradeMaintWireTexts) {
    if (HasWireBreaker(f.*wire.field)) return SMaintCheck{T::kNoWireBreaker, wire.control};
  }
  // Must stay in the order of the contra array, since the same index picks the text and the
  // control to focus.
  const int contraControls[] = {kContra, kContraFirm, kContraBadge, kContraAck};
  for (int i = 0; i < 4; ++i) {
    if (HasWireBreaker(f.contra[i])) return SMaintCheck{T::kNoWireBreaker, contraControls[i]};
  }
  return std::nullopt;
}

// Reads a root, a blank, six date characters, the put or call letter and the strike in
// thousandths. "ABC1 301220C00150000" gives underlying "ABC", maturity "20301220", 'C' and strike
// 150.0.
std::optional<SOptionSymbol> ParseOptionSymbol(const CString& symbol) {
  // The wire's underlying holds at most 31 characters.
  constexpr int kRootMax = 31;
  const int blank = symbol.Find(' ');
  // The blank's position is also the root's length, so this turns away a missing blank, an empty
  // root and one too long for the wire.
  if (blank <= 0 || blank > kRootMax) return std::nullopt;
  const CString terms = symbol.Mid(blank + 1);
  // Eight is the least that can hold the date, the letter and one strike digit.
  if (terms.GetLength() < 8) return std::nullopt;
  const CString date = terms.Left(6);
  for (int i = 0; i < 6; ++i) {
    if (date.GetAt(i) == ' ') return std::nullopt;
  }
  SOptionSymbol option;
  option.putCall = terms.GetAt(6);
  int strike = 0;
  const CString digits = terms.Mid(7);
  // Nine digits at most keep the number within an int: 999999999 fits, ten digits might not.
  if (digits.GetLength() > 9 || !ReadWholeNumber(digits, strike)) return std::nullopt;
  option.underlying = symbol.Left(blank);
  const char last = option.underlying.GetAt(option.underlying.GetLength() - 1);
  // Just one trailing digit is dropped: "ABC1" becomes "ABC", "ABC12" becomes "ABC1".
  if (std::isdigit(static_cast<unsigned char>(last))) {
    option.underlying = option.underlying.Left(option.underlying.GetLength() - 1);
  }
  option.maturity = "20" + date;
  option.strike = strike / 1000.0;
  return option;
}

// Accepts either the resource word or the bare code letter; both give the code and the same letter
// as native text. The letter must be upper case: "a" matches nothing and goes out as native text
// with code 0.
void LiquidityToWire(const CString& text, char& code, CString& native) {
  const struct {
    UINT word;
    char code;
  } words[] = {{T::kAdd, 'A'},
               {T::kLiquidityRemove, 'R'},
               {T::kLiquidityRouted, 'X'},
               {T::kLiquidityOpening, 'O'}};
  for (const auto& word : words) {
    const char letter[] = {word.code, 0};
    if (IsResText(text, word.word) || text == letter) {
      code = word.code;
      native = letter;
      return;
    }
  }
  code = 0;
  native = text;
}

CString LiquidityText(char code, const CString& native) {
  // The native text wins over the code, so a trade sent with the word for 'A' shows as "A" when it
  // comes back with both.
  if (!native.IsEmpty()) return native;
  switch (code) {
    case 'A':
      return LoadResText(T::kAdd);
    case 'O':
      return LoadResText(T::kLiquidityOpening);
    case 'R':
      return LoadResText(T::kLiquidityRemove);
    case 'X':
      return LoadResText(T::kLiquidityRouted);
    default:
      return {};
  }
}

// 0 stands for an empty or unknown text, which BuildTradeMaintRqst treats as not an option.
char InstrumentOfText(const CString& text) {
  if (IsResText(text, T::kEquities)) return 'E';
  if (IsResText(text, T::kFutures)) return 'F';
  if (IsResText(text, T::kOptions)) return 'O';
  if (IsResText(text, T::kForex)) return 'X';
  return 0;
}

// Writes onto `out` without resetting it, so flags and option fields not set here keep what the
// caller put there. `loaded` and `quoted` may both be null.
void BuildTradeMaintRqst(const STradeMaintForm& f, const CTradeRecordRplyMsg* loaded,
                         const CString& contra, const CString& now, CTradeMaintRqstMsg& out,
                         const SOptionSymbol* quoted) {
  out.Action = f.action.IsEmpty() ? 0 : f.action.GetAt(0);
  out.Station = f.station;
  out.SeqNo = f.seqNo;
  out.Qty = f.qty;
  out.CoverQty = f.coverQty;
  out.SettCurrAmt = f.settAmount;
  out.Sym = f.symbol;
  out.Acct = f.account;
  out.Dest = f.dest;
  out.Acronym = f.acronym;
  out.LocateBroker = f.locateBroker;
  out.Currency = f.currency;
  out.SettCurrency = f.settCurrency;
  out.Side = OrvGuiTradeSideStringToCode(f.side);
  // A cover buy travels as a plain buy with a flag and covers the whole quantity: with 300 typed
  // as quantity and 100 as cover, 300 is sent as cover. This must come before CoverPos is worked
  // out below.
  if (out.Side == 'C') {
    out.Side = 'B';
    out.Flags |= F::kCoverBuy;
    out.CoverQty = out.Qty;
  }
  out.ExecPrice = StringToDouble(f.price);
  // Only an added trade gets order terms here, with its limit price equal to its execution price.
  if (out.Action == 'A') {
    out.LmtPrice = out.ExecPrice;
    out.PriceType = 5;
    out.Tif = 'D';
  }
  out.Contra = contra;
  // The word for no commission is for the screen only; the wire carries an empty name.
  out.CommName = IsResText(f.commName, T::kNoCommission) ? CString() : f.commName;
  out.ClearFlag = f.clearable;
  // The form has no field for this fee mark, so it is carried over from the record, or false for a
  // new trade.
  out.EcnFee = loaded ? loaded->EcnFee : false;
  out.BillNoBill = f.billable ? 'B' : 'N';
  SetBit(out.Flags, F::kPrime, f.prime);
  SetBit(out.Flags, F::kCns, f.cns);
  SetBit(out.Flags, F::kAllocation, f.allocation);
  SetBit(out.Flags, F::kSolicited, f.solicited);
  SetBit(out.Flags, F::kCarded, f.carded);
  out.CoverPos = out.CoverQty > 0;
  out.Source = out.Action == 'A' ? 'T' : 'M';
  if (out.Action == 'A') out.Flags |= F::kEnteredHere;
  // One `now` fills both times, so they cannot differ.
  if (f.currentTime) {
    out.TradeTime = now;
    out.OrderTime = now;
  } else {
    out.OrderTime = f.orderDate + f.orderTime;
    out.TradeTime = f.tradeDate + f.tradeTime;
  }
  LiquidityToWire(f.liquidity, out.Liquidity, out.NativeLiq);
  out.Instrument = InstrumentOfText(f.instrument);
  // What follows applies to options only; for the rest the option fields are left untouched.
  if (out.Instrument != 'O') return;
  out.OpenClose = f.openClose.IsEmpty() ? 0 : f.openClose.GetAt(0);
  out.CoverUncover = f.coverUncover.IsEmpty() ? 0 : f.coverUncover.GetAt(0);
  // The terms from a quote come first, then those of the loaded record, and the symbol text is
  // parsed only when there is neither. If parsing fails too, the fields stay as they were.
  if (quoted) {
    out.Underlying = quoted->underlying;
    out.Maturity = quoted->maturity;
    out.PutCall = quoted->putCall;
    out.StrikePrice = quoted->strike;
  } else if (loaded) {
    out.Underlying = loaded->Underlying;
    out.Maturity = loaded->Maturity;
    out.PutCall = loaded->PutCall;
    out.StrikePrice = loaded->StrikePrice;
  } else if (const auto option = ParseOptionSymbol(f.symbol)) {
    out.Underlying = option->underlying;
    out.Maturity = option->maturity;
    out.PutCall = option->putCall;
    out.StrikePrice = option->strike;
  }
}

// "abc,xyz" gives code ABC and display XYZ; "abc" alone, or any line when `oneField` is set, gives
// the whole text for both. Only the first comma splits, so "a,b,c" displays "B,C".
std::optional<SContraEntry> ParseContraLine(const CString& line, bool oneField) {
  if (line.IsEmpty() || line.GetLength() > kContraLineMax) return std::nullopt;
  CString upper = line;
  upper.MakeUpper();
  SContraEntry entry;
  const int comma = upper.Find(',');
  if (oneField || comma < 0) {
    entry.code = upper;
    entry.display = upper;
  } else {
    entry.code = upper.Left(comma);
    entry.display = upper.Mid(comma + 1);
  }
  entry.code.Trim();
  entry.display.Trim();
  // The display text is required; the code may be empty, as in ",xyz".
  if (entry.display.IsEmpty()) return std::nullopt;
  // Measured after trimming, so padding does not count here, though it does count towards the line
  // limit above.
  if (entry.code.GetLength() > kContraCodeMax || entry.display.GetLength() > kContraCodeMax) {
    return std::nullopt;
  }
  return entry;
}

// An empty path or a file that cannot be read gives an empty list and leaves `skipped` alone, so
// the caller cannot tell that from a file with no entries.
std::vector<SContraEntry> ReadContraFile(const CString& path, bool oneField,
                                         std::vector<int>* skipped) {
  std::vector<SContraEntry> entries;
  std::vector<CString> lines;
  if (path.IsEmpty() || !ReadUtf16TextFile(path.GetString(), lines)) return entries;
  int number = 0;
  for (const CString& line : lines) {
    // Counted before the empty line test, so the numbers in `skipped` start at 1 and match the
    // lines of the file.
    ++number;
    if (line.IsEmpty()) continue;
    if (auto entry = ParseContraLine(line, oneField)) {
      entries.push_back(std::move(*entry));
    } else if (skipped) {
      skipped->push_back(number);
    }
  }
  return entries;
}

// Returns how many parts were set and leaves the others as they were, so the caller has to clear
// them if old values matter. Fields after the fourth are ignored.
int SplitContra(const CString& contra, std::array<CString, 4>& parts) {
  const std::vector<CString> fields = ScanCommaFields(contra);
  int read = 0;
  for (; read < 4 && read < static_cast<int>(fields.size()); ++read) {
    parts[read] = CutContraPart(fields[read]);
  }
  return read;
}

// Without `carded` only the first part is used. Otherwise all four are written, so "AB", "", "7",
// "" becomes "AB, ,7, " and SplitContra reads four parts again.
CString JoinContra(bool carded, const std::array<CString, 4>& parts) {
  if (!carded) return parts[0];
  CString text;
  text.Format("%s,%s,%s,%s", BlankIfEmpty(parts[0]), BlankIfEmpty(parts[1]), BlankIfEmpty(parts[2]),
              BlankIfEmpty(parts[3]));
  return text;
}

// Writes 25 fields in the order of the table in ParseOtherDefaults; the two must be changed
// together. The texts go in as they stand, so none may contain a comma.
CString FormatOtherDefaults(const STradeMaintForm& f) {
  CString line;
  line.Format("%d,%s,%s,%d,%d,%d,%s,%s,%s,%d,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s",
              f.actionIndex, BlankIfEmpty(f.account), BlankIfEmpty(f.station), f.seqNo, f.sideIndex,
              f.qty, BlankIfEmpty(f.symbol), BlankIfEmpty(f.price), BlankIfEmpty(f.dest),
              f.coverQty, BlankIfEmpty(f.commName), BlankIfEmpty(f.liquidity),
              BlankIfEmpty(f.orderDate), BlankIfEmpty(f.orderTime), BlankIfEmpty(f.tradeDate),
              BlankIfEmpty(f.tradeTime), BlankIfEmpty(f.acronym), BlankIfEmpty(f.locateBroker),
              BlankIfEmpty(f.instrument), BlankIfEmpty(f.openClose), BlankIfEmpty(f.coverUncover),
              BlankIfEmpty(f.thirdDate), BlankIfEmpty(f.thirdTime), BlankIfEmpty(f.currency),
              BlankIfEmpty(f.settCurrency));
  return line;
}

// Returns the number of fields taken. Reading ends at a short line or at a number that does not
// parse; fields before that point are already in `f`, and later ones keep their earlier values.
int ParseOtherDefaults(const CString& line, STradeMaintForm& f) {
  // The saved dates and times are read only to keep the later fields in position; they are not put
  // into `f`.
  CString dates[6];
  struct SField {
    int* number;
    CString* text;
  };
  const SField fields[] = {
      {&f.actionIndex, nullptr},  {nullptr, &f.account},   {nullptr, &f.station},
      {&f.seqNo, nullptr},        {&f.sideIndex, nullptr}, {&f.qty, nullptr},
      {nullptr, &f.symbol},       {nullptr, &f.price},     {nullptr, &f.dest},
      {&f.coverQty, nullptr},     {nullptr, &f.commName},  {nullptr, &f.liquidity},
      {nullptr, &dates[0]},       {nullptr, &dates[1]},    {nullptr, &dates[2]},
      {nullptr, &dates[3]},       {nullptr, &f.acronym},   {nullptr, &f.locateBroker},
      {nullptr, &f.instrument},   {nullptr, &f.openClose}, {nullptr, &f.coverUncover},
      {nullptr, &dates[4]},       {nullptr, &dates[5]},    {nullptr, &f.currency},
      {nullptr, &f.settCurrency},
  };
  const std::vector<CString> values = ScanCommaFields(line);
  int read = 0;
  for (const SField& field : fields) {
    if (read >= static_cast<int>(values.size())) break;
    if (field.number) {
      if (!ReadWholeNumber(values[read], *field.number)) break;
    } else {
      *field.text = CutContraPart(values[read]);
    }
    ++read;
  }
  return read;
}

// Tokenize moves `start` on and sets it to -1 at the end, which stops the loop. Empty entries are
// passed over, so "A,,B," gives A and B, where ScanCommaFields would stop after A.
std::vector<CString> SplitCommaList(const CString& value) {
  std::vector<CString> entries;
  int start = 0;
  while (start >= 0 && start < value.GetLength()) {
    CString token = value.Tokenize(",", start);
    if (!token.IsEmpty()) entries.push_back(token);
  }
  return entries;
}

// Each entry is followed by a comma, the last one too: A and B give "A,B,", which SplitCommaList
// reads back as the same two.
CString JoinCommaList(const std::vector<CString>& entries) {
  CString value;
  for (const CString& entry : entries) value += entry + ",";
  return value;
}
