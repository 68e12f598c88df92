#include "manager/core/services/CodeTexts.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "guilib/CodeTables.h"
#include "manager/core/services/QuoteFields.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/StationItem.h"
#include "msglib/core/BaseMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/Utf.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"
#include "utility/OrderText.h"

namespace {

// The shared texts of an unknown code.
constexpr int kUnknownText = 2886;
constexpr int kUnknownText2 = 6535;

// A code and its text: a pack text by number, or a literal that stays the same in every
// language. A number of 0 without a literal is the empty text.
struct CodeText {
  int code;
  int textId;
  const char* literal = nullptr;
};

CString TextOf(const CodeText& entry) {
  if (entry.literal) return entry.literal;
  return entry.textId ? LoadResText(entry.textId) : CString();
}

// The text of `code` in the table, else the fallback text (a number, or 0 for empty).
CString Lookup(std::span<const CodeText> table, int code, int fallbackId) {
  for (const auto& entry : table) {
    if (entry.code == code) return TextOf(entry);
  }
  return fallbackId ? LoadResText(fallbackId) : CString();
}

// The code of the first entry whose text equals `text` exactly; `none` when none does. An
// empty text matches nothing, so that a text the pack lacks is never taken for a code.
int ReverseLookup(std::span<const CodeText> table, const CString& text, int none) {
  if (text.IsEmpty()) return none;
  for (const auto& entry : table) {
    if (TextOf(entry) == text) return entry.code;
  }
  return none;
}

const CodeText kOrderStatusTexts[] = {
    {OrderStatus::PendingReplace, 6586},
    {OrderStatus::DoneForDay, 3140},
    {OrderStatus::Calculated, 3141},
    {OrderStatus::Filled, 6587},
    {OrderStatus::Stopped, 6589},
    {OrderStatus::Suspended, 5725},
    {OrderStatus::Canceled, 6590},
    {OrderStatus::Expired, 3142},
    {OrderStatus::PartiallyFilled, 6588},
    {OrderStatus::Replaced, 3136},
    {OrderStatus::Rejected, 3137},
    {OrderStatus::PendingNew, 6583},
    {OrderStatus::AcceptedForBidding, 3143},
    {OrderStatus::Adjusted, 3139},
    {OrderStatus::Statused, 3138},
};

// Tested in this order; the first reason the message carries decides.
const CodeText kMsgReasonTexts[] = {
    {MsgReasons::LoginOk, 3145},     {MsgReasons::PropagateRegistration, 3146},
    {MsgReasons::Create, 3147},      {MsgReasons::Cancel, 3148},
    {MsgReasons::Replace, 3149},     {MsgReasons::QtyReduction, 6585},
    {MsgReasons::Acct, 6586},        {MsgReasons::Status, 3150},
    {MsgReasons::Trade, 3151},       {MsgReasons::UrStpd, 3152},
    {MsgReasons::UrOut, 3153},       {MsgReasons::NothingDone, 3154},
    {MsgReasons::Reject, 3155},      {MsgReasons::Tltc, 2923},
    {MsgReasons::Corrected, 3156},   {MsgReasons::BustedOrder, 3157},
    {MsgReasons::BustedTrade, 3158}, {MsgReasons::OrderConfirm, 3159},
    {MsgReasons::Isi, 3160},         {MsgReasons::Fix, 3161},
    {MsgReasons::Cms, 3162},         {MsgReasons::File, 3163},
    {MsgReasons::Maint, 3164},       {MsgReasons::DropTrade, 3165},
    {MsgReasons::QtyIncrease, 3166}, {MsgReasons::CheckNxRules, 3167},
    {MsgReasons::TradeMaint, 5741},  {MsgReasons::Pipeline, 3169},
    {MsgReasons::Ioi, 6591},
};
constexpr int kNoReasonText = 3144;

const CodeText kOrderSourceTexts[] = {
    {'A', 5735}, {'B', 5736}, {'C', 5737}, {'D', 5738}, {'E', 6576}, {'F', 5739}, {'G', 6577},
    {'H', 6578}, {'I', 6579}, {'M', 6606}, {'R', 3120}, {'S', 6605}, {'T', 5740}, {'X', 3119},
};

// The standard side words the side fields accept, first match wins.
const CodeText kSideTexts[] = {
    {'B', 3752}, {'S', 3753}, {'T', 3754}, {'T', 3779},
    {'M', 3783}, {'P', 3780}, {'E', 3781}, {'C', 3782},
};
const CodeText kAlternativeSideTexts[] = {
    {'B', 3752}, {'S', 3753}, {'T', 3754}, {'M', 3798}, {'P', 3799}, {'E', 3800},
};
constexpr int kOtherSideText = 3535;

const CodeText kSettlementTexts[] = {
    {'0', 0, "Regular"}, {'1', 0, "Cash"}, {'2', 0, "T+1"}, {'3', 0, "T+2"},
    {'4', 0, "T+3"},     {'5', 0, "T+4"},  {'9', 0, "T+5"},
};

// In the order the reverse look-up tests them.
const CodeText kInstrumentTexts[] = {
    {'E', 3080}, {'F', 3081}, {'O', 3082}, {'X', 3083}, {'B', 6091}, {'A', 3084}, {'S', 3719},
};

const CodeText kFuturesMonthTexts[] = {
    {'F', 3068}, {'G', 3069}, {'H', 3070}, {'J', 3071}, {'K', 3072}, {'M', 3073},
    {'N', 3074}, {'Q', 3075}, {'U', 3076}, {'V', 3077}, {'X', 3078}, {'Z', 3079},
};

const CodeText kMonthTexts[] = {
    {1, 6573}, {2, 6574}, {3, 6575}, {4, 5726},  {5, 5727},  {6, 5728},
    {7, 5729}, {8, 5730}, {9, 5731}, {10, 5732}, {11, 5733}, {12, 5734},
};

// Venue of an exchange letter: for equities, and for every other instrument.
struct ExchangeVenue {
  char letter;
  const char* equities;
  const char* others;
};
const ExchangeVenue kExchangeVenues[] = {
    {'A', "AMEX", "AMEX"}, {'B', "NQBX", "NQBX"}, {'C', "NSX", "CBOE"},  {'D', "ADFN", "ADFN"},
    {'E', "EDGO", "EDGO"}, {'H', "GEM", "GEM"},   {'I', "ISE", "ISE"},   {'J', "EDGA", "MCRY"},
    {'K', "EDGX", "EDGX"}, {'M', "CHX", "MIAX"},  {'N', "NYSE", "PSEX"}, {'P', "ARCA", "ARCA"},
    {'Q', "NASD", "NASD"}, {'U', "NASD", "NASD"}, {'u', "NASD", "NASD"}, {'T', "NASD", "NQBX"},
    {'W', "CBOE", "C2"},   {'X', "NQPX", "PHLX"}, {'Y', "BYX", "BYX"},   {'Z', "BATS", "BATS"},
};

const CodeText kRegionTexts[] = {
    {0, 6875}, {1, 6876},           {2, 6877},       {3, 6878},        {4, 7482},
    {5, 7483}, {6, 0, "Hong Kong"}, {7, 0, "China"}, {8, 0, "Russia"},
};

const CodeText kAccountTypeTexts[] = {
    {'A', 7343}, {'C', 7344}, {'E', 7345}, {'I', 7346},
    {'O', 7347}, {'P', 7348}, {'U', 6535}, {'X', 7350},
};

const CodeText kBillingTexts[] = {{'B', 3066}, {'P', 3067}};

// In the order the reverse look-up tests them.
const CodeText kStationTypeTexts[] = {{'T', 2730}, {'M', 6606}, {'S', 3456}};

const CodeText kAlgoStyleTexts[] = {{'B', 0, "Block"}, {'P', 0, "Standard"}, {'T', 0, "Targeted"}};
const CodeText kAlgoStrategyTexts[] = {
    {'M', 0, "Momentum"}, {'N', 0, "Neutral"}, {'R', 0, "Reversion"}};
const CodeText kRefPriceTexts[] = {
    {'M', 0, "MID"}, {'B', 0, "BID"}, {'O', 0, "OFFER"}, {'N', 0, "NEAR"}, {'F', 0, "FAR"}};

// Urgency codes and words: one table for the "QMOC" strategy, one for every other.
struct UrgencyWord {
  const char* code;
  const char* text;
};
const UrgencyWord kQmocUrgency[] = {
    {"L", "Start Earlier"}, {"M", "Standard"}, {"G", "Start Later"}};
const UrgencyWord kUrgency[] = {{"L", "Low"},  {"M", "Medium"}, {"S", "Medium"},
                                {"H", "High"}, {"G", "High"},   {"I", "Extreme"}};

// Peg letters in the order they are searched for in an exec-instruction text.
const CodeText kPegTexts[] = {{'R', 6538}, {'P', 6539}, {'M', 6540}, {'T', 6541}};

// Hot-key action names; action 28 has none. The look-up back tests "Close Quarter" right after
// action 8, so it sits there.
const CodeText kHotkeyTexts[] = {
    {1, 2709},  {2, 2710},  {3, 2711},
    {4, 2906},  {5, 2907},  {6, 2908},
    {7, 3230},  {8, 6103},  {64, 0, "Close Quarter"},
    {9, 6108},  {10, 6109}, {11, 6110},
    {12, 6111}, {13, 3565}, {14, 3564},
    {15, 2822}, {16, 6112}, {17, 6113},
    {18, 6114}, {19, 6115}, {20, 6116},
    {21, 6117}, {22, 6118}, {23, 6119},
    {24, 6120}, {25, 6121}, {26, 6122},
    {27, 6123}, {29, 3231}, {30, 6124},
    {31, 6125}, {32, 6126}, {33, 6127},
    {34, 6128}, {35, 6129}, {36, 6130},
    {37, 6131}, {38, 6132}, {39, 6133},
    {40, 6134}, {41, 6135}, {42, 6136},
    {43, 6137}, {44, 6138}, {45, 6139},
    {46, 6140}, {47, 6141}, {48, 6142},
    {49, 6143}, {50, 6144}, {51, 6145},
    {52, 6146}, {53, 6147}, {54, 6148},
    {55, 6149}, {56, 6150}, {57, 3232},
    {58, 6151}, {59, 6152}, {60, 6153},
    {61, 6154}, {62, 7424}, {63, 7449},
};

// A one-letter text; the letter 0 gives the empty text.
CString LetterText(char letter) { return letter ? CString(letter) : CString(); }

// Aggression levels 1-3, 4-6 and 7-10 share a word, followed by the level.
int AggressionWordId(int level) { return level <= 3 ? 3047 : level <= 6 ? 3048 : 3049; }

constexpr int kPendingStationBit4 = 0x100000;

}  // namespace

char OrderSideToCode(int number) {
  switch (number) {
    case 1:
      return 'B';
    case 2:
      return 'S';
    case 3:
      return 'T';
    case 4:
      return 'M';
    case 5:
      return 'P';
    case 6:
      return 'E';
    case 57:
      return 'C';
    default:
      return 0;
  }
}

int TraineeKindFromCode(char letter) { return letter == 'L' ? 0 : letter == 'T' ? 1 : -1; }

void ParseExecInst(const CString& execInst, int& flagG, int& flagF, int& flagE) {
  flagG = execInst.Find('G') >= 0 ? 1 : 0;
  flagF = execInst.Find('F') >= 0 ? 1 : 0;
  flagE = execInst.Find('E') >= 0 ? 1 : 0;
}

CString PositionEffectText(char letter) {
  if (letter == 'O') return LoadResText(6542);
  if (letter == 'C') return LoadResText(6543);
  return {};
}

bool UsesExtendedRights(unsigned word, bool stationWord) {
  return (word & (stationWord ? 0x20u : 0x4000u)) != 0;
}

// ---- Orders and messages

CString CCodeTexts::OrderStatusText(const COrderUpdateItem* order) {
  if (!order) return LoadResText(kUnknownText2);
  switch (order->Status) {
    case OrderStatus::PendingCancel:
      return LoadResText((order->OrderFlags2 & 0x01) ? 6584 : 6585);
    case OrderStatus::New: {
      const int flags = order->OrderFlags;
      if (!(flags & 0x08)) {
        if (flags & 0x04) return LoadResText(6580);
        if (flags & 0x200) return LoadResText(6581);
        if (flags & 0x20000) return LoadResText(6582);
      }
      return LoadResText(6583);
    }
    default:
      return Lookup(kOrderStatusTexts, order->Status, kUnknownText2);
  }
}

CString CCodeTexts::MsgReasonText(const CBaseMsg* msg) {
  if (msg) {
    for (const auto& entry : kMsgReasonTexts) {
      if (msg->IsReason(static_cast<MsgReasons>(entry.code))) return TextOf(entry);
    }
  }
  return LoadResText(kNoReasonText);
}

CString CCodeTexts::OrderSourceText(char letter) {
  return Lookup(kOrderSourceTexts, letter, kUnknownText2);
}

// The pack's side words, as the side lists and the monitor's filter offer them.
CString CCodeTexts::OrderSideDisplayText(char side, bool alternative) {
  return alternative ? AlternativeSideText(side) : OrvGuiOrderSideCodeToString(side);
}

CString CCodeTexts::TradeSideDisplayText(char side, bool alternative) {
  return alternative ? AlternativeSideText(side) : OrvGuiTradeSideCodeToString(side);
}

CString CCodeTexts::AlternativeSideText(char side) {
  return Lookup(kAlternativeSideTexts, side, kOtherSideText);
}

char CCodeTexts::SideCodeFromText(const CString& text) {
  return static_cast<char>(ReverseLookup(kSideTexts, text, 0));
}

CString CCodeTexts::GetSettlementText(const COrderUpdateItem* order) {
  if (!order) return {};
  const CString& date = order->SettlementDate;
  if (date.GetLength() == 1) return SettlementCodeText(date[0]);
  if (date.GetLength() > 1) return ToDateDisplay(date);
  return (order->OrderFlags2 & 0x40) ? CString("T+1") : CString();
}

CString CCodeTexts::SettlementCodeText(char code) {
  for (const auto& entry : kSettlementTexts) {
    if (entry.code == code) return entry.literal;
  }
  return LetterText(code);
}

// ---- Instruments, months and venues

CString CCodeTexts::InstrumentCodeToString(char letter) {
  return Lookup(kInstrumentTexts, letter, kUnknownText);
}

char CCodeTexts::InstrumentStringToCode(const CString& text) {
  return static_cast<char>(ReverseLookup(kInstrumentTexts, text, 0));
}

CString CCodeTexts::FuturesMonthCodeToText(char letter) {
  return Lookup(kFuturesMonthTexts, letter, kUnknownText);
}

CString CCodeTexts::MonthName(int month) { return Lookup(kMonthTexts, month, kUnknownText); }

int CCodeTexts::MonthFromName(const CString& text) {
  if (text.IsEmpty()) return 0;
  for (const auto& entry : kMonthTexts) {
    if (TextOf(entry).CompareNoCase(text) == 0) return entry.code;
  }
  return 0;
}

CString CCodeTexts::ExchangeCodeToName(int letter, char instrument) {
  for (const auto& venue : kExchangeVenues) {
    if (venue.letter == letter) return instrument == 'E' ? venue.equities : venue.others;
  }
  return LetterText(static_cast<char>(letter));
}

CString CCodeTexts::RegionText(int region) { return Lookup(kRegionTexts, region, 0); }

// ---- Accounts and stations

CString CCodeTexts::AcctStatusToText(const CAcctItem* acct) {
  if (!acct) return LoadResText(kUnknownText);
  switch (acct->AcctStatus) {
    case 0:
      return LoadResText(3085);
    case 1:
      return LoadResText((acct->Flags3 & 0x08) ? 3087 : 5742);
    case 2:
      return LoadResText(3086);
    default:
      return LoadResText(kUnknownText);
  }
}

CString CCodeTexts::AccountTypeText(char letter) { return Lookup(kAccountTypeTexts, letter, 0); }

CString CCodeTexts::BillingCodeText(char letter) { return Lookup(kBillingTexts, letter, 0); }

char CCodeTexts::BillingCodeFromText(const CString& text) {
  return static_cast<char>(ReverseLookup(kBillingTexts, text, 0));
}

CString CCodeTexts::StationStatusText(const CStationItem* station) {
  if (!station) return LoadResText(kUnknownText);
  switch (station->Status) {
    case 0:
      return LoadResText(3085);
    case 1:
      if (station->Features2 & 0x100) return LoadResText(3087);
      if (station->Features2 & 0x40000) return LoadResText(3090);
      if (station->Features4 & kPendingStationBit4) return "Pending";
      return LoadResText(5742);
    case 2:
      return LoadResText(5725);
    default:
      return LoadResText(kUnknownText);
  }
}

CString CCodeTexts::StationTypeText(char letter) { return Lookup(kStationTypeTexts, letter, 0); }

char CCodeTexts::StationTypeFromText(const CString& text) {
  return static_cast<char>(ReverseLookup(kStationTypeTexts, text, 0));
}

CString CCodeTexts::GetStationDisplayName(const CStationItem* station) {
  if (!station) return {};
  return UsesExtendedRights(static_cast<unsigned>(station->Features3), true)
             ? station->ExpireDateLite
             : station->ExpireDate;
}

char CCodeTexts::TraineeKindToCode(int kind) { return kind == 1 ? 'T' : kind == 0 ? 'L' : 0; }

CString CCodeTexts::TraineeKindText(char letter, unsigned rightsWord, bool stationWord) {
  if (!UsesExtendedRights(rightsWord, stationWord)) return {};
  if (letter == 'L') return "Lite";
  if (letter == 'T') return "Trainee";
  return {};
}

// ---- Algorithmic orders

CString CCodeTexts::AlgoStyleText(char letter) {
  for (const auto& entry : kAlgoStyleTexts) {
    if (entry.code == letter) return entry.literal;
  }
  return LetterText(letter);
}

CString CCodeTexts::AlgoStrategyText(char letter) { return Lookup(kAlgoStrategyTexts, letter, 0); }

CString CCodeTexts::AlgoUrgencyText(const CString& code, const CString& strategy) {
  const std::span<const UrgencyWord> table =
      strategy == "QMOC" ? std::span<const UrgencyWord>(kQmocUrgency) : kUrgency;
  for (const auto& word : table) {
    if (code == word.code) return word.text;
  }
  return code;
}

CString CCodeTexts::AlgoUrgencyToCode(const CString& text, const CString& strategy) {
  if (strategy != "QMOC" && text == "High") return strategy == "GETDONE" ? "G" : "H";
  const std::span<const UrgencyWord> table =
      strategy == "QMOC" ? std::span<const UrgencyWord>(kQmocUrgency) : kUrgency;
  for (const auto& word : table) {
    if (text == word.text) return word.code;
  }
  return text;
}

CString CCodeTexts::AggressionLevelToText(int level) {
  if (level < 1 || level > 10) return {};
  CString text = LoadResText(AggressionWordId(level));
  text.AppendFormat(" (%d)", level);
  return text;
}

int CCodeTexts::AggressionTextToLevel(const CString& text) {
  if (text.IsEmpty()) return 0;
  for (int level = 1; level <= 10; ++level) {
    if (AggressionLevelToText(level) == text) return level;
  }
  return 0;
}

CString CCodeTexts::RefPriceCodeToText(char letter) { return Lookup(kRefPriceTexts, letter, 0); }

char CCodeTexts::PegTypeToExecInst(int pegType) {
  switch (pegType) {
    case 6:
      return 'R';
    case 7:
      return 'P';
    case 8:
      return 'M';
    case 9:
      return 'T';
    default:
      return 0;
  }
}

CString CCodeTexts::PegTypeToText(const CString& execInst) {
  for (const auto& entry : kPegTexts) {
    if (execInst.Find(static_cast<char>(entry.code)) >= 0) return TextOf(entry);
  }
  return {};
}

CString CCodeTexts::ExecInstFlagsToText(int flagG, int flagF, int flagE) {
  const std::pair<int, char> flags[] = {{flagE, 'E'}, {flagF, 'F'}, {flagG, 'G'}};
  CString text;
  for (const auto& [flag, letter] : flags) {
    if (!flag) continue;
    if (!text.IsEmpty()) text += ' ';
    text += letter;
  }
  return text;
}

// ---- Currencies and markets

CString CCodeTexts::NormalizeCurrency(const CString& currency) {
  const CString alias = LoadResText(3247);
  if (!alias.IsEmpty() && currency == alias) return LoadResText(2983);
  return currency;
}

CString CCodeTexts::FormatCurrencyPair(const CString& first, const CString& second) {
  return NormalizeCurrency(first) + "/" + NormalizeCurrency(second);
}

CString CCodeTexts::GetMarketText(const CQuoteItem* quote, bool alternate) {
  if (!quote) return {};
  const CString& exchange = ExchangeTextOf(*quote);
  if (!exchange.IsEmpty() && exchange != "*") return exchange;
  return LetterText(alternate ? AltMarketLetterOf(*quote) : QuoteTypeOf(*quote));
}

// ---- Hot keys and letter lists

CString CCodeTexts::HotkeyActionToText(int action) { return Lookup(kHotkeyTexts, action, 0); }

int CCodeTexts::HotkeyTextToAction(const CString& text) {
  return ReverseLookup(kHotkeyTexts, text, 0);
}

CString CCodeTexts::SetLetterInList(const CString& list, char letter, bool add) {
  CString result = list;
  // No letter: nothing to add or remove (a NUL inside the text would cut it short on the wire).
  if (letter != 0) {
    if (!add) {
      result.Remove(letter);
    } else if (result.Find(letter) < 0) {
      result += ' ';
      result += letter;
    }
  }
  result.Trim(' ');
  return result;
}

void CCodeTexts::SortStringList(CStringList& list) {
  // UTF-8 bytes order characters above U+FFFF after U+E000..U+FFFF, UTF-16 code units before.
  std::vector<std::pair<std::u16string, CString>> texts;
  for (auto pos = list.GetHeadPosition(); pos;) {
    const CString& text = list.GetNext(pos);
    std::u16string units;
    Utf8ToUtf16(text.Str(), units);
    texts.emplace_back(std::move(units), text);
  }
  std::stable_sort(texts.begin(), texts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  list.RemoveAll();
  for (const auto& entry : texts) list.AddTail(entry.second);
}
