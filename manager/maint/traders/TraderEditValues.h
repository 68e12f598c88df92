#pragma once
// The trader editor's values, page by page, apart from the pages' windows: what each page takes
// from the edited station record (or a new trader's defaults), the checks a page runs when it is
// left, and the one maintenance request that all pages' values make together. The pages show
// and store these values; a page that is never shown still gives what it holds.

#include <array>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "msglib/admin/RoutingItem.h"
#include "msglib/marketdata/LoginServerItem.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CCommItem;
class CPropDestItem;
class CStationItem;
class CStationMaintRqstMsg;
struct CStationRecordFields;

namespace TraderEdit {

// The word of the station record a check box shows a bit of.
enum class Word {
  Features,
  Features2,
  Features3,
  Features4,
  Features5,
  Region,
  Qe0,
  Qe1,
  AcctMaint
};

// The controls the checks name.
constexpr int kStationEdit = 1025;
constexpr int kDescriptionEdit = 1727;
constexpr int kPasswordEdit = 1052;
constexpr int kNotesEdit = 1873;
constexpr int kUserEdits[5] = {1852, 1857, 1858, 1869, 1870};
constexpr int kLargeTraderEdit = 1026;
constexpr int kFirmCombos[5] = {1773, 1774, 1775, 1776, 1777};
constexpr int kLiteSymbolLimitEdit = 2194;
constexpr int kWindowLimitEdit = 2333;
constexpr int kProfileEdits[5] = {1142, 1004, 1005, 1006, 1007};
constexpr int kEqpEdits[4] = {2361, 2362, 2363, 2364};

// A check box of a page: the bit it shows, the second bit a ticked box also writes (-1 none),
// its state for a new trader, and whether a super manager's station always gets it.
struct SBox {
  int id;
  Word word;
  int bit;
  int pairedBit = -1;
  bool newTrader = false;
  bool forcedForSuper = false;
};

std::span<const SBox> GeneralBoxes();
std::span<const SBox> MiscBoxes();
std::span<const SBox> SuperBoxes();
std::span<const SBox> TraineeBoxes();
std::span<const SBox> BillingBoxes();
std::span<const SBox> ExtQuoteBoxes();
std::span<const SBox> QuoteBoxes();

// The ticked state of a page's boxes, by control id.
using BoxStates = std::map<int, int>;

bool GetBit(const CStationRecordFields& fields, Word word, int bit);
void SetBit(CStationRecordFields& fields, Word word, int bit, bool on);

// The status entries of the general page.
enum StatusEntry : int {
  kStatusActive,
  kStatusDisabled,
  kStatusSuspended,
  kStatusLocked,
  kStatusPending
};

struct SGeneralValues {
  CString station;
  CString description;
  CString password;
  int shareLimit = 0;
  double dollarLimit = 0;
  // 0 'B', 1 'P'.
  int billingIndex = 0;
  // 0 'T', 1 'M', 2 'S'.
  int typeIndex = 0;
  // A status entry, or -1 when the record's status has none.
  int statusIndex = kStatusActive;
  // The record's status, kept for a status that no entry shows.
  int recordStatus = 0;
  bool expirySet = false;
  CString expireDate;  // YYYYMMDD
  CString notes;
  std::array<CString, 5> users;
  CString largeTraderId;
  BoxStates boxes;
  CString copyFrom;

  char BillingCode() const;
  char StationTypeCode() const;
};

struct SMiscValues {
  BoxStates boxes;
  // 0 disabled, 1 covered calls only, 2 enabled.
  int complexOptions = 0;
};

struct SSuperValues {
  BoxStates boxes;
  int symbolLimit = 0;
  CString scannerExpiry;  // YYYYMMDD
};

struct STraineeValues {
  BoxStates boxes;
  int symbolLimitLite = 5;
  bool windowLimitOn = true;
  int maxWindows = 2;
  // 0 lite, 1 trainee, -1 none.
  int liteModeIndex = 1;
  bool expirySet = true;
  CString expireDateLite;  // YYYYMMDD
};

struct SBillingValues {
  BoxStates boxes;
  CString taxCode;
};

struct SCompValues {
  std::array<CString, 5> firms;
};

struct SProfileValues {
  CString name;
  CString email;
  CString city;
  CString state;
  CString country;
};

struct SExtQuoteValues {
  BoxStates boxes;
  CString userName;
  CString password;
  CString userGroup;
  CString ip;
  int port = 0;
};

struct SQuoteValues {
  BoxStates boxes;
};

// A list page's entries and its no-entries flag.
struct SListValues {
  bool noAccts = false;
  std::vector<CString> accts;
  bool noStations = false;
  std::vector<CString> entitledStations;
  bool noComms = false;
  std::vector<CString> commNames;
  bool noDests = false;
  std::vector<std::unique_ptr<CRoutingItem>> routing;
  bool noLoginServers = false;
  std::vector<std::unique_ptr<CLoginServerItem>> loginServers;
};

// Facts of the logged-in station that a new trader's defaults depend on.
struct SEditorContext {
  // Today as YYYYMMDD.
  CString today;
  // The login reply's demo bit: a demo firm's new traders are billed as no one.
  bool demoLogin = false;
};

struct SValues {
  SGeneralValues general;
  SMiscValues misc;
  SSuperValues super;
  STraineeValues trainee;
  SBillingValues billing;
  SCompValues comp;
  SProfileValues profile;
  SExtQuoteValues extQuote;
  SQuoteValues quote;
  SListValues lists;
};

// Every page's values from `record`, or a new trader's defaults without one.
void LoadValues(const CStationItem* record, const SEditorContext& ctx, SValues& values);
// The boxes of `table` from `record`, or their new-trader states without one.
BoxStates LoadBoxes(std::span<const SBox> table, const CStationRecordFields* record);

// Copying an existing trader's set-up into the editor, in the order its three answers come.
// The copied trader's full record: every page takes what it shows of it, except the station id
// and the copy choice, which stay as typed, the scanner expiry and the window limit's switch,
// which keep their values, and the lists, which come with the later answers (the login servers
// replace the page's at once).
void ApplyTemplate(const CStationItem& copied, const SEditorContext& ctx, SValues& values);
// The firm's destinations: the copied trader's routing entries that the firm still has (same
// destination text and instrument), once per matching destination; none sets the no-entries
// flag.
void ApplyTemplateRouting(std::span<const CRoutingItem> copied,
                          std::span<const std::unique_ptr<CPropDestItem>> firm, SValues& values);
// The copied trader's schedules: their names for a trader, their groups for a manager, each
// once in the order they came; none sets the no-entries flag.
void ApplyTemplateCommissions(std::span<const std::unique_ptr<CCommItem>> schedules,
                              SValues& values);

// The quote page's saved defaults: the two entitlement words of the ticked boxes (each box
// giving the bit it shows), two unused places, the quote right, an unused place and the five
// feed rights.
CString QuoteDefaultsText(const BoxStates& quote);
// Sets the quote boxes the saved `text` reaches: every entitlement box from the two words (all
// clear when none was read), the feed rights as far as they were read.
void ApplyQuoteDefaults(const CString& text, BoxStates& quote);

// A date `days` after a YYYYMMDD date, as YYYYMMDD.
CString AddDays(const CString& date, int days);

// Which check failed on leaving a page: the warning's text (0 for none) and the control at fault.
struct SCheck {
  UINT text = 0;
  int control = 0;
  UINT caption = 0;
  bool Failed() const { return text != 0; }
};

// The general page's check on leaving: trims the texts and removes the description's commas.
SCheck CheckGeneral(SGeneralValues& general);
// The compliance page's: Firm and Firm2 are required.
SCheck CheckCompliance(SCompValues& comp);
// The trainee page's limits, while lite or trainee mode is on.
SCheck CheckTrainee(const STraineeValues& trainee);
// A text that cannot travel in a field of the request ('~' or a control character): the
// check's warning and the control holding it.
SCheck CheckSendable(const SValues& values);

// The one request of an add ('A') or a change ('C') made of every page's values; a change
// starts from `record`'s eight feature words so that bits no page shows reach the server as
// they were. The lists move into the request.
void BuildStationMaint(SValues& values, char action, const CStationRecordFields* record,
                       CStationMaintRqstMsg& request);

}  // namespace TraderEdit
