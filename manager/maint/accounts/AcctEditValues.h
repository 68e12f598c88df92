#pragma once
// The account editor's values, page by page, apart from the pages' windows: what each page takes
// from the edited account (or a new account's start values), which pages the sheet shows, the
// checks run on the sheet's OK while it is still open, and the one maintenance request all pages
// make together. A page that is never shown still gives what it holds.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "msglib/admin/MarginTierItem.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/admin/RoutingItem.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAcctItem;
class CAcctMaintRqstMsg;

namespace AcctEdit {

// The flag word of the account a check box shows a bit of.
enum class Word { Flags, Flags2, Flags3 };

// A check box of a page: the bit it shows and whether a new account starts with it ticked.
struct SBox {
  int id;
  Word word;
  std::uint32_t mask;
  bool newAccount = false;
};

// The ticked state of a page's boxes, by control id.
using BoxStates = std::map<int, int>;

std::span<const SBox> AccountBoxes();
std::span<const SBox> FeesBoxes();
std::span<const SBox> RiskBoxes();
std::span<const SBox> MarginBoxes();
std::span<const SBox> Risk3Boxes();
std::span<const SBox> OptionsBoxes();
std::span<const SBox> FuturesBoxes();
std::span<const SBox> ContractBoxes();
std::span<const SBox> ComplianceBoxes();

// What the logged-in station may do; decides the page set.
struct SRights {
  bool allowAcctMaint = false;
  char stationType = 0;
  std::uint32_t features = 0;
  std::uint32_t features2 = 0;
  std::uint32_t features3 = 0;
  std::uint32_t features4 = 0;
};

enum class Page {
  Account,
  Fees,
  Risk,
  Margin,
  Risk3,
  Symbols,
  OptionsRisk,
  FuturesRisk,
  Contracts,
  Routing,
  Compliance,
  Trainee
};

// The pages the sheet shows for `instrument`, in their order; without the account page when it
// stays in place (`keepFirst`).
std::vector<Page> SheetPages(const SRights& rights, char instrument, bool keepFirst);
// Whether the station may open an account's settings.
bool MayEditAccounts(const SRights& rights);
// Whether it may add or delete accounts.
bool MayAddOrDeleteAccounts(const SRights& rights);

// The regulatory account type letters of the account page's list, in its order.
int AcctCodeToComboIndex(char code);
char ComboIndexToAcctCode(int index);
// The actions taken when a limit is crossed, in the order of the pages' lists.
char ComboIndexToRiskAction(int index);
int RiskActionToComboIndex(char action);
UINT RiskActionText(char action);
// The commission unit letters of the fees page's lists, in their order.
int CommUnitToIndex(char unit);
char IndexToCommUnit(int index);
// The instrument letter of an instrument text: the part before the first "/".
char InstrumentOfText(const CString& text);

struct SAccountValues {
  CString acct;
  CString description;
  CString group;
  CString boAcct;
  CString boGroup;
  CString clearId;
  std::array<CString, 5> users;
  CString notes;
  CString currency = "USD";
  char instrument = 'E';
  // 0-2 the status itself; 3 disabled and deleted.
  int statusIndex = 0;
  char acctType = 0;
  char oatsType = 0;
  char acctClass = 0;
  char origin = 0;
  BoxStates boxes;
};

struct SCommission {
  // Own rates rather than a named schedule.
  bool ownRates = true;
  CString schedule;
  double rate = 0;
  char unit = 'C';
  double min = 0;
  double max = 0;
  double addition = 0;
};

struct SFeesValues {
  SCommission equities;
  SCommission options;
  bool passThru = false;
  BoxStates boxes;
};

struct SRiskValues {
  bool carryOver = false;
  bool hardToBorrow = false;
  int shortSale = 3;
  int longSale = 3;
  BoxStates boxes;
};

struct SMarginValues {
  double netLiq = 0;
  double maintExcess = 0;
  double equity = 0;
  double exchSurplus = 0;
  double sma = 0;
  double cashAvailable = 0;
  double dayBuyPower = 0;
  double nightBuyPower = 0;
  double dayMulti = 0;
  double nightMulti = 0;
  double dayFloatBp = 0;
  double nightFloatBp = 0;
  int getBuyPower = 0;
  // 1: buying power from the maintenance excess.
  int excessBasis = 0;
  BoxStates boxes;
  std::vector<std::unique_ptr<CMarginTierItem>> buyTiers;
  std::vector<std::unique_ptr<CMarginTierItem>> sellTiers;
};

template <class T>
struct SLimit {
  bool on = false;
  T value = 0;
};

// A maximum loss in an amount or a percent, a minimum balance and the loss-from-profit rule,
// with the actions taken when each is crossed (list indexes).
struct SLossValues {
  double maxLoss = 0;
  bool percent = false;
  int maxLossAction = 0;
  double minBal = 0;
  int minBalAction = 0;
  int lmpAction = 0;
  int lmpThreshold = 0;
  int lmpPercent = 0;
};

struct SRisk3Values {
  SLossValues loss;
  SLimit<int> openOrders;
  SLimit<int> openQty;
  SLimit<double> minPrice;
  SLimit<double> maxPrice;
  SLimit<int> avgDailyVol;
  BoxStates boxes;
};

struct SOptionsValues {
  int maxPos = 0;
  int maxQty = 0;
  double maxDollar = 0;
  double awayValue = 0;
  int awayUnit = 0;
  int mode = 0;
  int level = 0;
  BoxStates boxes;
};

struct SFuturesValues {
  double exposure = 0;
  SLossValues loss;
  bool carryOver = false;
  BoxStates boxes;
};

struct SComplianceValues {
  int maxQty = 0;
  double maxDollar = 0;
  double awayValue = 0;
  int awayUnit = 0;
  BoxStates boxes;
};

struct STraineeValues {
  bool on = false;
  // 0 "Lite", 1 "Trainee", -1 none.
  int kind = 1;
  double dayBuyPower = 10000.0;
  double nightBuyPower = 0;
  SLimit<int> openOrders{true, 10};
  double maxLoss = 100.0;
  bool percent = false;
};

// The symbol controls or the futures contracts: the rows as risk items, and the mark that tells
// the server an emptied list is meant.
struct SRiskListValues {
  bool noRisk = false;
  std::vector<std::unique_ptr<CRiskItem>> items;
  BoxStates boxes;
};

struct SRoutingValues {
  CString acct;
  bool noRouting = false;
  std::vector<std::unique_ptr<CRoutingItem>> items;
};

struct SValues {
  SAccountValues account;
  SFeesValues fees;
  SRiskValues risk;
  SMarginValues margin;
  SRisk3Values risk3;
  SRiskListValues symbols;
  SOptionsValues options;
  SFuturesValues futures;
  SRiskListValues contracts;
  SRoutingValues routing;
  SComplianceValues compliance;
  STraineeValues trainee;
};

// Every page's values from the record, or a new account's start values without one. The page
// lists (tiers, risk rows, routes) are not touched.
void LoadValues(SValues& values, const CAcctItem* record);
// The margin tier lists: copies of the account's cached tiers, each with `acct`.
void LoadTiers(SMarginValues& values, std::span<const std::unique_ptr<CMarginTierItem>> buys,
               std::span<const std::unique_ptr<CMarginTierItem>> sells, const CString& acct);

// A check that refuses: a text of the pack (or a fixed one), its caption, the control to put the
// focus on and the page that holds it.
struct SCheck {
  UINT text = 0;
  UINT caption = 0;
  int control = 0;
  std::optional<Page> page;
  // Refuses without a word: the user was asked already.
  bool quiet = false;
  bool Failed() const { return text != 0 || quiet; }

  static SCheck Refusal(UINT text, UINT caption, int control, std::optional<Page> page = {}) {
    SCheck check;
    check.text = text;
    check.caption = caption;
    check.control = control;
    check.page = page;
    return check;
  }
  static SCheck Quiet() {
    SCheck check;
    check.quiet = true;
    return check;
  }
};

// The checks of the sheet's OK, run while it is still open: a new account's name already taken,
// the trainee's maximum-loss unit unlike the Risk III page's, and texts the wire cannot carry.
SCheck CheckBeforeSend(const SValues& values, bool isNew,
                       const std::function<bool(const CString&)>& accountExists);

// The request of the pages: an edit ('C') starts the flag words from `record` and names it in
// OldAcct, a new account ('A') starts from the request's defaults. The pages' lists move into the
// request (they end empty).
std::unique_ptr<CAcctMaintRqstMsg> BuildRequest(SValues& values, const CAcctItem* record);

// The checks of the Risk III and futures risk pages when they are left, in their order.
SCheck CheckRisk3(const SRisk3Values& values);
SCheck CheckFutures(const SFuturesValues& values);
// The buying power a multiplier gives over the net liquidation value, as the margin page writes
// it into its edit.
CString BuyingPowerText(double netLiq, double multiplier);

// ---- Margin tiers -----------------------------------------------------------------------------

// What the tier dialog holds: the instrument's text, the floor, the first requirement and the
// optional second one (type indexes: 0 'P', 1 'D', -1 none).
struct STierInput {
  CString instrument;
  double floor = 0;
  double value1 = 100.0;
  int type1 = 0;
  bool second = false;
  double value2 = 0;
  int type2 = 0;
};

int TierTypeToIndex(char type);
char IndexToTierType(int index);
// "25%" or "25% and 3.5 per share" as the list shows a tier's requirements.
CString TierRequirementText(const CMarginTierItem& tier);
// Whether `tiers` hold one of the instrument within 1e-10 of `floor`.
bool HasTier(std::span<const std::unique_ptr<CMarginTierItem>> tiers, char instrument,
             double floor);
// The tier dialog's checks in their order; `taken`: a new tier's floor is used already.
SCheck CheckTier(const STierInput& input, bool isNew, bool taken);
STierInput TierInputOf(const CMarginTierItem& tier);
// The tier takes the dialog's values for `side`; without the second requirement its value and
// type are 0.
void StoreTier(const STierInput& input, char side, CMarginTierItem& tier);
// By the instrument's text, last first, then the higher floor first.
void SortTiers(std::vector<std::unique_ptr<CMarginTierItem>>& tiers);

// ---- Routing ----------------------------------------------------------------------------------

// One destination of the routing page: checked when the account may route there, with its code.
struct SRouteRow {
  CString description;
  CString dest;
  char instrument = 0;
  CString code;
  bool checked = false;
};

// The routing code as shown: the bullet routing table's mark by its name.
CString RoutingCodeShown(const CString& giveup);
// The code as sent: the bullet routing table's name, exactly, by its mark.
CString RoutingCodeSent(const CString& shown);
// A typed code trimmed; the bullet routing table's name in any case as the name itself.
CString TypedRoutingCode(const CString& typed);
// Rows of the destinations, unchecked, each code its destination.
std::vector<SRouteRow> RouteRowsOf(std::span<const std::unique_ptr<CPropDestItem>> dests);
// Checks the rows the account routes to, with their codes; the others are cleared.
void ApplyRoutes(std::vector<SRouteRow>& rows,
                 std::span<const std::unique_ptr<CRoutingItem>> routes);
// The checked rows as the account's routes; with destinations listed and none checked the
// emptied table is marked (and stays marked).
void StoreRoutes(const std::vector<SRouteRow>& rows, bool loaded, SRoutingValues& values);
// A row's defaults key and value, and the value read back: false when it does not parse.
CString RouteDefaultKey(const SRouteRow& row);
CString RouteDefaultValue(const SRouteRow& row);
bool ReadRouteDefault(const CString& value, CString& code, bool& checked);
// Of several values saved under one key, the last that reads; false when none does.
bool LastRouteDefault(std::span<const CString> values, CString& code, bool& checked);

// ---- Risk rows: symbol controls and futures contracts -----------------------------------------

// A limit of a risk row as its dialog edits it: the check that switches it on, its edit, the
// row's field (an int or a double) and the refusal of a value below its least.
struct SLimitField {
  int checkId;
  int editId;
  int CRiskItem::*intField;
  double CRiskItem::*doubleField;
  UINT refusal;
  // The least value taken when the limit is on (the margin percent: 1).
  int least = 0;
};
std::span<const SLimitField> SymbolLimitFields();
std::span<const SLimitField> ContractLimitFields();

// A limit's value as the row dialog shows and stores it: no limit is -1.
double LimitFieldValue(const CRiskItem& row, const SLimitField& field);
void SetLimitField(CRiskItem& row, const SLimitField& field, double value);

// The rows of the page as the request's items (the rows are the page's): type, destination and
// account set; an empty list is marked, and the mark stays.
void StoreRiskRows(std::span<const CRiskItem> rows, SRiskListValues& values, bool contracts);
// A contract row as the contract file keeps it: product, margin percent and the two limits.
CRiskItem ContractRowOf(const CRiskItem& line);

// A file of risk rows, one line a row: the rows of the lines that decode; `skipped` counts those
// that do not. False when the file cannot be read (a missing file reads as no rows).
bool ReadRiskRowFile(const char* path, std::vector<CRiskItem>& rows, int& skipped,
                     CString* error = nullptr);
bool WriteRiskRowFile(const char* path, std::span<const CRiskItem> rows, CString* error = nullptr);

// Settings lines of the pages' defaults, read whole: nothing is taken from a line whose field
// does not read completely, past that field.
CString RiskDefaultsLine(const SRiskValues& values);
void ReadRiskDefaults(SRiskValues& values, const CString& line);
CString Risk2DefaultsLine(const SMarginValues& values);
void ReadRisk2Defaults(SMarginValues& values, const CString& line);
CString Risk3DefaultsLine(const SRisk3Values& values);
void ReadRisk3Defaults(SRisk3Values& values, const CString& line);
// A tier list as "<tier>|<tier>|"; reading drops a piece that does not decode completely.
CString TierListLine(std::span<const std::unique_ptr<CMarginTierItem>> tiers);
std::vector<std::unique_ptr<CMarginTierItem>> ReadTierList(const CString& line,
                                                           int* dropped = nullptr);

// One risk row of the symbol controls' defaults and the contract file: "tag=value~" fields.
CString RiskRowLine(const CRiskItem& item);
// Fields in any order, unknown tags ignored; nothing when the line does not decode.
std::optional<CRiskItem> ReadRiskRowLine(std::string_view line);

}  // namespace AcctEdit
