/*
 * Translates the one-letter codes of orders, trades and accounts into display words and back,
 * using constant tables that pair each code with a language pack number and an English word.
 * Code-to-text calls go through WordOf. Text-to-code calls go through CodeOf, or through
 * SideCodeOf for sides, and compare against the same GuiWord result that the display side shows.
 * Price types have a table of their own because they are numbers and are only turned into text.
 * The predicates at the end use no table and test the codes directly.
 */
#include "guilib/CodeTables.h"

#include <span>

#include "guilib/GuiText.h"

// The combo order: the three plain sides, then the extended ones.
const GuiCodeWord kOrderSideWords[7] = {
    {'B', 2709, "BUY"},   {'S', 2710, "SELL"},     {'T', 2711, "SSHRT"},  {'M', 2906, "BUY-"},
    {'P', 2907, "SELL+"}, {'E', 2908, "SSHRT EX"}, {'C', 3232, "BUY CVR"}};
// Holds the same codes in the same order as kOrderSideWords. The length is also part of the extern
// declaration, so a new row means changing both.
const GuiCodeWord kTradeSideWords[7] = {
    {'B', 3791, "BOT"},  {'S', 3792, "SLD"},         {'T', 3793, "SLD SHRT"}, {'M', 3794, "BOT-"},
    {'P', 3795, "SLD+"}, {'E', 3796, "SLD SHRT EX"}, {'C', 3797, "BOT CVR"}};

namespace {

// Text-to-code looks for the sides in this order.
constexpr char kSideSearchOrder[] = {'B', 'S', 'T', 'C', 'E', 'M', 'P'};

const GuiCodeWord kAcctTypeWords[] = {{'A', 6610, "Agency"}, {'P', 6611, "Principal"}};

const GuiCodeWord kAcctClassWords[] = {{'A', 6619, "CTI 3 Other Member"},
                                       {'B', 6620, "CTI 4 Non-Member"},
                                       {'C', 6612, "Cash"},
                                       {'D', 6614, "DVP/RVP"},
                                       {'F', 6613, "Firm"},
                                       {'H', 6618, "CTI 2 Firm's Prop Acct"},
                                       {'I', 6616, "Cash When Issued"},
                                       {'M', 3599, "Margin"},
                                       {'N', 7379, "Inventory"},
                                       {'O', 6617, "CTI 1 Member's Own Acct"},
                                       {'S', 6615, "Short Sale"}};

const GuiCodeWord kOriginWords[] = {
    {'A', 6625, "1 - Customer"},          {'B', 6626, "2 - House"},
    {'C', 6621, "Customer/Retail"},       {'E', 7412, "FINRA Member"},
    {'F', 6623, "Firm/Proprietary"},      {'L', 7413, "Affiliate"},
    {'M', 6622, "MarketMaker/Wholesale"}, {'N', 6899, "ECN"},
    {'P', 6624, "Professional"}};

// The letters do not follow the words: 'P' is "Market" and 'M' is "Mid Market", while "Primary" is
// 'R'.
const GuiCodeWord kPegWords[] = {
    {'R', 6538, "Primary"}, {'P', 6539, "Market"}, {'M', 6540, "Mid Market"}, {'T', 6541, "Best"}};

struct PriceTypeWord {
  int type;
  UINT id;
  const char* english;
};
// LmtClo and Clo share number 3064 and "CLO", so this text could not be turned back into a single
// type.
const PriceTypeWord kPriceTypeWords[] = {
    {PriceTypesNs::Mkt, 2879, "MKT"},           {PriceTypesNs::MktClo, 3063, "MKT CLO"},
    {PriceTypesNs::LmtClo, 3064, "CLO"},        {PriceTypesNs::LmtStp, 2823, "STP"},
    {PriceTypesNs::LmtStpLmt, 2712, "STP LMT"}, {PriceTypesNs::Clo, 3064, "CLO"},
    {PriceTypesNs::Pegged, 2880, "PEG"},        {PriceTypesNs::Mtl, 3065, "MTL"}};

// The first row with the code wins. `other` is returned as it stands, without a language pack
// look-up.
CString WordOf(std::span<const GuiCodeWord> words, char code, const char* other) {
  for (const GuiCodeWord& word : words) {
    if (word.code == code) return GuiWord(word.id, word.english);
  }
  return CString(other);
}

// Each candidate is fetched through GuiWord, so the text must be the word currently shown; an
// English word fails once the pack supplies a different one. If two rows show the same word, the
// earlier row wins.
char CodeOf(std::span<const GuiCodeWord> words, const CString& text, char other,
            bool ignoreCase = false) {
  for (const GuiCodeWord& word : words) {
    const CString candidate = GuiWord(word.id, word.english);
    if (ignoreCase ? candidate.CompareNoCase(text) == 0 : candidate == text) return word.code;
  }
  return other;
}

// The outer loop runs over the codes, so kSideSearchOrder and not the table decides between equal
// words. If a pack gave 'M' and 'C' the same word, the result would be 'C', although 'M' stands
// earlier in the table.
char SideCodeOf(std::span<const GuiCodeWord> words, const CString& text) {
  for (char code : kSideSearchOrder) {
    for (const GuiCodeWord& word : words) {
      if (word.code == code && GuiWord(word.id, word.english) == text) return code;
    }
  }
  return '?';
}

}  // namespace

CString OrvGuiOrderSideCodeToString(char side) { return WordOf(kOrderSideWords, side, "???"); }
char OrvGuiOrderSideStringToCode(const CString& text) { return SideCodeOf(kOrderSideWords, text); }
CString OrvGuiTradeSideCodeToString(char side) { return WordOf(kTradeSideWords, side, "???"); }
char OrvGuiTradeSideStringToCode(const CString& text) { return SideCodeOf(kTradeSideWords, text); }

CString OrvGuiAcctTypeCodeToString(char type) { return WordOf(kAcctTypeWords, type, ""); }
char OrvGuiAcctTypeStringToCode(const CString& text) { return CodeOf(kAcctTypeWords, text, 0); }
CString OrvGuiAcctClassCodeToString(char accountClass) {
  return WordOf(kAcctClassWords, accountClass, "");
}
char OrvGuiAcctClassStringToCode(const CString& text) { return CodeOf(kAcctClassWords, text, 0); }
CString OrvGuiOriginCodeToString(char origin) { return WordOf(kOriginWords, origin, ""); }
char OrvGuiOriginStringToCode(const CString& text) { return CodeOf(kOriginWords, text, 0, true); }
CString PegTypeToString(char peg) { return WordOf(kPegWords, peg, "???"); }
char PegTypeToChar(const CString& text) { return CodeOf(kPegWords, text, 0); }

CString PriceTypeToString(int priceType) {
  // This word has no pack number, so it is the same in every language.
  if (priceType == PriceTypesNs::Funari) return "FUNARI";
  for (const PriceTypeWord& word : kPriceTypeWords) {
    if (word.type == priceType) return GuiWord(word.id, word.english);
  }
  return {};
}

// The range test relies on the numeric order of the constants: any type numbered between Mkt and
// MktWow counts as a market order.
bool IsMarketOrder(int priceType) {
  return (priceType >= PriceTypesNs::Mkt && priceType <= PriceTypesNs::MktWow) ||
         priceType == PriceTypesNs::Mtl;
}

int TifCodeToSeconds(char tif) { return tif == '3' ? 180 : tif == '5' ? 300 : 0; }

// The three side tests do not overlap and together cover the seven side codes. A short sale is not
// a sell here: 'T' passes IsShortOrder but fails IsSellOrder, and an unknown code fails all three.
bool IsBuyOrder(char side) { return side == 'B' || side == 'C' || side == 'M'; }
bool IsSellOrder(char side) { return side == 'P' || side == 'S'; }
bool IsShortOrder(char side) { return side == 'E' || side == 'T'; }
bool IsTrader(char stationType) { return stationType == 'T'; }

// An unknown `required` is refused even for station '*'. A station of type 'T' passes only when
// 'S' is required.
bool IsValidStationType(char stationType, char required) {
  switch (required) {
    case 'M':
      return stationType == '*' || stationType == 'M';
    case 'S':
      return true;
    case 'T':
      return stationType == '*';
    default:
      return false;
  }
}
