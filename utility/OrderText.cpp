/*
 * Builds the short display texts of orders and trades, reads a time-in-force word back into its
 * code, and computes a fee on sales. The long ToString takes its main text from PriceTypeText,
 * which hands pegged orders to PeggedText, and then adds the discretion. Prices in these texts go
 * through Price, and so through the ToString for numbers. The functions share no changing state,
 * and most code lookups answer an unknown code with a question-mark text instead of failing.
 */
#include "utility/OrderText.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kPriceDigits = 10;

CString Price(double value) { return ToString(value, false, kPriceDigits); }

bool Contains(const char* text, char letter) {
  // strchr also finds the terminator when asked for '\0', so that letter has to be ruled out
  // separately.
  return text != nullptr && std::strchr(text, letter) != nullptr && letter != '\0';
}

CString PeggedText(double lmtPrice, double pegDiff, const char* execInst) {
  struct PegKind {
    char letter;
    const char* word;
  };
  // Tested in this order; the first letter present names the peg.
  static constexpr PegKind kPegKinds[] = {
      {'R', " PRIM"}, {'P', " MKT"},  {'L', " LAST"}, {'M', " MID"},
      {'O', " OPG"},  {'T', " BEST"}, {'W', " VWAP"},
  };
  CString text = "PEG";
  // Stops at the first match in table order, whatever the order in execInst: both "RM" and "MR"
  // give " PRIM".
  for (const PegKind& kind : kPegKinds) {
    if (Contains(execInst, kind.letter)) {
      text += kind.word;
      break;
    }
  }
  // For execInst "R", a difference of 0.05 and a limit of 20 the result is "PEG PRIM+0.05 LMT 20";
  // a zero difference or limit leaves its part out.
  if (pegDiff != 0) {
    if (pegDiff > 0) text += "+";
    text += Price(pegDiff);  // a negative difference carries its own minus
  }
  if (lmtPrice != 0) text += " LMT " + Price(lmtPrice);
  return text;
}

CString PriceTypeText(PriceTypes priceType, double lmtPrice, double stpPrice, double pegDiff,
                      const char* execInst, int orderFlags, double trailAmt, double trailInc,
                      double triggerPrice) {
  constexpr int kTrailingStop = 0x20000;
  constexpr int kSyntheticStop = 0x4;
  const bool synthetic = (orderFlags & kSyntheticStop) != 0;
  switch (priceType) {
    case PriceTypes::Mkt:
      // The trailing-stop bit matters for this price type alone. A nonzero trigger price takes the
      // place of the trail amount and increment.
      if (!(orderFlags & kTrailingStop)) return "MKT";
      if (triggerPrice != 0) return "T-STP " + Price(triggerPrice);
      return "T-STP " + Price(trailAmt) + " Inc " + Price(trailInc);
    case PriceTypes::MktClo:
      return "MKT CLO";
    case PriceTypes::MktOb:
      return "MKT OB";
    case PriceTypes::MktWow:
      return "MKT WOW";
    case PriceTypes::Lmt:
      return Price(lmtPrice);
    case PriceTypes::LmtClo:
      return Price(lmtPrice) + " CLO";
    case PriceTypes::LmtStp:
      return Price(stpPrice) + (synthetic ? " S-STP" : " STP");
    case PriceTypes::LmtStpLmt:
      // The stop price comes first: stop 20 and limit 19.5 give "20 STP 19.5", or "20 S-STP 19.5"
      // with the synthetic bit.
      return Price(stpPrice) + (synthetic ? " S-STP " : " STP ") + Price(lmtPrice);
    case PriceTypes::LmtOb:
      return Price(lmtPrice) + " OB";
    case PriceTypes::Wow:
      return "WOW";
    case PriceTypes::LmtWow:
      return Price(lmtPrice) + " WOW";
    case PriceTypes::Bas:
      return "BAS";
    case PriceTypes::Clo:
      return "CLO";
    case PriceTypes::Pegged:
      return PeggedText(lmtPrice, pegDiff, execInst);
    case PriceTypes::Mtl:
      return "MTL";
    case PriceTypes::Funari:
      return Price(lmtPrice) + " FUNARI";
    default:
      return CString();
  }
}

}  // namespace

// Zero is handled before the nudge, which would otherwise show it as "1e-15"; negative zero
// compares equal to 0 and so also prints without a sign.
CString ToString(double value, bool /*unusedFlag*/, int digits) {
  // The nudge settles halfway cases the way traders expect to read them (2.675 -> 2.68).
  if (value == 0) return CString(FormatC("%.*g", digits, 0.0));
  // The example above holds for 3 digits: 2.675 is stored slightly below the half, and the nudge
  // lifts it just over.
  return CString(FormatC("%.*g", digits, value + 0.000000000000001));
}

CString ToString(PriceTypes priceType, double lmtPrice, double stpPrice, bool /*unusedFlag*/,
                 double discretion, double pegDiff, const char* execInst, int orderFlags,
                 double trailAmt, double trailInc, double triggerPrice) {
  CString text = PriceTypeText(priceType, lmtPrice, stpPrice, pegDiff, execInst, orderFlags,
                               trailAmt, trailInc, triggerPrice);
  // Follows whatever price text was built: a limit of 20 with a discretion of 0.05 gives "20
  // D:0.05".
  if (discretion != 0) text += " D:" + Price(discretion);
  return text;
}

const char* TifCodeToString(char tif, int flags, int flags2) {
  // Flags outrank the code, so 'D' with bit 0x1 in flags shows "NOW", not "DAY". Bit 0x4 counts in
  // flags2 only, while 0x80 counts in either word, and "NOW" wins when both tests would match.
  if ((flags & 0x1) || (flags2 & 0x4)) return "NOW";
  if ((flags | flags2) & 0x80) return "CHXP";
  switch (tif) {
    case '1':
      return "OS";
    case 'A':
      return "AEX";
    case 'C':
      return "CHXP";
    case 'D':
      return "DAY";
    case 'E':
      return "EXT";
    case 'F':
      return "FOK";
    case 'G':
      return "GTC";
    case 'I':
      return "IOC";
    case 'N':
      return "NOW";
    case 'O':
      return "OPG";
    case 'T':
      return "GTD";
    case 'X':
      return "GTX";
    default:
      return "???";
  }
}

char TifStringToCode(const char* text) {
  struct Tif {
    const char* text;
    char code;
  };
  // Holds the same twelve pairs as the switch in TifCodeToString, so a code shown without flags
  // reads back as itself. A new code has to go into both.
  static constexpr Tif kTifs[] = {
      {"DAY", 'D'}, {"AEX", 'A'}, {"GTC", 'G'}, {"GTX", 'X'}, {"FOK", 'F'},  {"IOC", 'I'},
      {"OPG", 'O'}, {"OS", '1'},  {"EXT", 'E'}, {"NOW", 'N'}, {"CHXP", 'C'}, {"GTD", 'T'},
  };
  if (text == nullptr) return '?';
  for (const Tif& tif : kTifs) {
    // The match is exact and case-sensitive: "day" gives '?'.
    if (std::strcmp(text, tif.text) == 0) return tif.code;
  }
  return '?';
}

CString ExecInstCodeToString(const char* execInst) {
  struct Word {
    char letter;
    const char* word;
  };
  static constexpr Word kWords[] = {{'G', "AON"}, {'E', "DNI"}, {'F', "DNR"}, {'1', "NOT HELD"}};
  CString text;
  // Walks the table, not execInst, so words come out in table order and once each: "FG" gives "AON
  // DNR".
  for (const Word& word : kWords) {
    if (!Contains(execInst, word.letter)) continue;
    if (!text.IsEmpty()) text += ' ';
    text += word.word;
  }
  return text;
}

const char* OrderSideCodeToString(char side) {
  switch (side) {
    case 'B':
      return "BUY";
    case 'S':
      return "SELL";
    case 'T':
      return "SSHRT";
    case 'C':
      return "BUY CVR";
    case 'E':
      return "SSHRT EX";
    case 'M':
      return "BUY-";
    case 'P':
      return "SELL+";
    default:
      return "???";
  }
}

// Takes the same seven codes as OrderSideCodeToString but words them as completed trades; keep the
// two in step when adding a side.
const char* TradeSideCodeToString(char side) {
  switch (side) {
    case 'B':
      return "BOT";
    case 'S':
      return "SLD";
    case 'T':
      return "SLD SHRT";
    case 'C':
      return "BOT CVR";
    case 'E':
      return "SLD SHRT EX";
    case 'M':
      return "BOT-";
    case 'P':
      return "SLD+";
    default:
      return "???";
  }
}

CString OptionsSymDesc(const char* root, const char* expiryDate, const char* fallback,
                       double strike, char putCall) {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (root == nullptr || *root == '\0' || putCall == 0) return CString(fallback);
  if (expiryDate == nullptr || std::strlen(expiryDate) != 8) return "???";
  // The arithmetic on the month characters is only valid for digits, and the range test after it
  // keeps the index inside kMonths.
  for (int i = 0; i < 8; ++i) {
    if (expiryDate[i] < '0' || expiryDate[i] > '9') return "???";
  }
  const int month = (expiryDate[4] - '0') * 10 + (expiryDate[5] - '0');
  if (month < 1 || month > 12) return "???";
  // Root "ABC", expiry "20240621", strike 50 and 'C' give "ABC JUN-24 50 CALL"; the day is not
  // shown.
  return CString(FormatC("%s %s-%c%c %.10g %s", root, kMonths[month - 1], expiryDate[2],
                         expiryDate[3], strike + 0.000000000000001,
                         putCall == 'P' ? "PUT" : "CALL"));
}

double ComputeSecFee(char side, int qty, double price, double rate) {
  if (rate == 0 || side == 'B' || side == 'M') return 0;
  // The rate applies per million of trade value. 100 at 12.34 with rate 20 gives 0.02468, which is
  // 2.468 cents; adding 0.999999 and truncating makes 3, so the fee is 0.03. An exact 2 cents
  // becomes 2.999999 and stays 2.
  const double amount = qty * price * rate / 1000000;
  // Up to the next cent; the margin keeps an exact cent amount from rising a cent.
  return std::trunc(amount * 100 + 0.999999) / 100;
}
