#pragma once
// The station's one settings object: every global preference of Rudorar that is not the private
// setting of one window, the order-entry lists and maps, and the fee tables. Every window and
// most of the core read its members directly; nobody keeps a second copy. It lives inside the
// central object for the whole run and is used on the user-interface thread only.
//
// Values come from four profile files in the working folder: the layout file (".\$OrvLast.ini"
// or the instance's own), ".\$OrvGlobal.ini", ".\$OrvDef.ini" and ".\$OrvValues.ini", and from
// the UTF-16 data files beside them (fees, destination information, interest rates, listing
// exchanges, the order-server list).

#include <array>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "manager/admin/PsFee.h"
#include "manager/admin/SecretStore.h"
#include "manager/admin/SettingsGroups.h"
#include "manager/admin/SettingsHost.h"
#include "manager/admin/SettingsKey.h"
#include "manager/admin/SocketInfo.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/GdiTable.h"

// One field of an order-entry area in tab order; -1 in both marks an empty entry.
struct TabOrderEntry {
  int field = -1;
  int tabStop = -1;
  friend bool operator==(const TabOrderEntry&, const TabOrderEntry&) = default;
};
using TabOrderTable = std::array<TabOrderEntry, 30>;

class CPropDestListRplyMsg;
class CSettingsWrites;

// Destination name and instrument letter of each destination the server offers.
using CDestKeySet = std::set<std::pair<CString, char>>;

class CAppSettings {
 public:
  static constexpr const char* kLastLayoutFile = ".\\$OrvLast.ini";
  static constexpr const char* kGlobalFile = ".\\$OrvGlobal.ini";
  static constexpr const char* kDefaultsFile = ".\\$OrvDef.ini";
  static constexpr const char* kValuesFile = ".\\$OrvValues.ini";
  static constexpr const char* kFeesFile = ".\\$OrvFees.dat";
  static constexpr const char* kDestInfoFile = ".\\$OrvDestInfo.dat";
  static constexpr const char* kIntRatesFile = ".\\$OrvIntRates.dat";
  static constexpr const char* kListExchFile = ".\\$OrvListExchInfo.dat";
  static constexpr const char* kServerListFile = ".\\$OrvScsd.dat";
  static constexpr const char* kMainSection = "ZevIdav";
  // Name of the feed password in the secret store.
  static constexpr const char* kFeedPasswordSecret = "ESignalPassword";

  // Nothing is read here; `host` is only used from LoadAll on.
  explicit CAppSettings(CSettingsHost& host);
  ~CAppSettings();
  CAppSettings(const CAppSettings&) = delete;
  CAppSettings& operator=(const CAppSettings&) = delete;

  // ---- The store

  // Reads every key of the key list in its order, with the loaders of the order-entry lists and
  // the firm data files at their places. With `applyWindowPos` the main window first goes back
  // to its saved place. Missing files and keys only give defaults.
  void LoadAll(bool applyWindowPos);
  // With the Multi switch: fixes the instance section name, copies its section in
  // ".\$OrvValues.ini" from a section with the same TitleLabel when it is missing, and loads the
  // caption colours.
  void ResolveInstanceSection();
  // The layout file of this instance; a new instance's file starts as a copy of `defaultName`.
  CString GetLayoutFileName(const char* defaultName);
  // Takes the next entry of the server list. False when every entry has been tried (without the
  // Quasmire switch): the user has been told and the program is closing.
  bool NextOrderServer();

  void ClearFees();
  void ClearMultiLists();
  void ClearSocketInfoList();
  void ClearDestinationMaps();
  void ClearSwipeLists();

  // The key list, in reading order, and the value of one key in its stored form.
  static std::span<const SettingsKey> KeyList();
  static const SettingsKey* FindKey(const char* section, const char* key);
  CString FormatKeyValue(const SettingsKey& key) const;
  // Writes the member of `key` to its file in its form (a secret to the secret store). False
  // when the file or the store did not take it.
  bool SaveKey(const SettingsKey& key);
  // Writes the keys in their order with one rewrite of each file they live in (secrets to the
  // secret store); false when a file or the store did not take them.
  bool SaveKeys(const std::vector<const SettingsKey*>& keys);
  // Adds the key's value to `writes` (a secret goes to the secret store at once); false when
  // the store did not take a secret.
  bool AddKeyToWrites(CSettingsWrites& writes, const SettingsKey& key);
  // Writes every key of one section; false when any was not taken.
  bool SaveSection(const char* section);
  // The file path of a key's file.
  CString FileOf(SettingsFile file) const;

  // ---- Order-entry lists, routes and destination maps

  void LoadSwipeLists();
  bool SaveSwipeLists();
  void BuildDestinationMaps();
  void BuildListDestinationMap(const CString& listName, const CStringList& dests);
  void LoadMultiLists();
  bool SaveMultiLists();
  void LoadPriceTypes();
  bool SavePriceTypes();
  void LoadQuickOeDestMap();
  void LoadRoutes();
  // Replaces one route map and its profile section together, so a deleted route is gone at once
  // and stays gone.
  bool SaveRoutes(bool options, const std::map<CString, CString>& routes);
  void LoadLevelOneTabOrder();
  void LoadLevelTwoTabOrder();
  // The "%d_%d," form of a tab-order table, as the order-entry pages write it.
  static CString FormatTabOrder(const TabOrderTable& table);
  // The "field_flag," pairs of a "TabOrder" value in their order, without any fill-in.
  static TabOrderTable ParseTabOrder(CString text);

  // ---- Firm data files

  void MigrateFeesFile();
  void LoadFees();
  bool SaveFees();
  // A fee file's rows in file order and its single rates over `rates`; false when the file is
  // missing or unreadable (logged).
  bool ReadFeeFile(const char* path, std::vector<CPsFee>& rows, SFeeRates& rates);
  // The single rates of the fee file, as one value.
  SFeeRates FeeRates() const;
  void SetFeeRates(const SFeeRates& rates);
  // The schedule of that name, else the "*" schedule, else null.
  const CPsFee* FindFee(const CString& name) const;
  // Loads the records of the destination-information file that the server still offers into
  // the cache's list (which the caller has emptied); creates the file when it is missing.
  void LoadDestInfo(const CPropDestListRplyMsg& reply);
  void LoadDestInfo(const CDestKeySet& offered);
  bool SaveDestInfo();
  void LoadInterestRates();
  bool SaveInterestRates();
  void LoadListExchInfo();
  bool SaveListExchInfo();
  void MigrateListExchInfo();
  // Fills the session's server list and picks where the rotation starts. False when the file
  // is missing: the user has been told and the program is closing.
  bool LoadServerList();
  // Picks the rotation's start among n entries; random unless a test sets it.
  void SetStartPicker(std::function<int(int)> pick) { m_pickStart = std::move(pick); }

  // ---- Where secrets go (the user's keyring or a private file)
  void SetSecretStore(std::unique_ptr<CSecretStore> store) { m_secrets = std::move(store); }
  CSecretStore& GetSecretStore();

  // ---- Members

  GeneralKeys General;
  MiscKeys Misc;
  VurGeneralKeys VurGeneral;
  PositionSummaryKeys PositionSummary;
  LevelOneKeys LevelOne;
  LevelTwoKeys LevelTwo;
  FoeKeys Foe;
  OoeKeys Ooe;
  BasketKeys Basket;
  DestsKeys Dests;
  QuickOEKeys QuickOE;
  QuickKeysKeys QuickKeys;
  HotKeysKeys HotKeys;
  ReportsKeys Reports;
  DeskKeys Desk;
  RMKeys RM;
  AllocationKeys Allocation;

  // 0 English, 1 Portuguese, 2 Chinese; read by the start-up before the language pack loads.
  int Language = 0;

  // Order-server selection.
  int ConnectAttempts = 0;
  int ServerIndex = 0;
  CString OrderServerHost;  // at most kMaxHostChars characters
  unsigned OrderServerPort = 0;
  static constexpr int kMaxHostChars = 30;
  // The quote servers connected; built and walked by the session.
  std::list<std::unique_ptr<SOCKETINFO>> SocketInfoList;

  // With the Multi switch: the instance section and the caption colours of its windows.
  CString InstanceSection;
  COLORREF ActiveColor;
  COLORREF InactiveColor;
  bool CountryCodePending = true;

  // Swipe lists: list name to destinations; a name holding "_^" is an options list.
  std::map<CString, CStringList> SwipeLists;
  // Per swipe list: venue to the list's destination that reaches it.
  std::map<CString, std::map<CString, CString>> DestinationMaps;
  // Multi-destination lists by "[name]".
  std::map<CString, CStringList> MultiLists;
  std::map<CString, CStringList> OptMultiLists;
  TabOrderTable LevelOneTabOrder;
  TabOrderTable LevelTwoTabOrder;
  std::map<CString, CString> LevelTwoRoutes;
  std::map<CString, CString> OptionRoutes;
  // Quick order entry: key to destination, and the destinations in stored order.
  std::map<CString, CString> QuickOeDestMap;
  CStringList QuickOeDests;
  CStringList PriceList;
  CStringList TypeList;
  CStringList TifList;

  // The fee file: schedules by name and the five single values.
  std::map<CString, CPsFee> FeeMap;
  bool SecFee = false;
  double SecRate = 0;
  double EquityComm = 0;
  int EquityCommMode = 0;
  double FutureComm = 0;
  double OptionsComm = 0;

 private:
  struct ReadValue {
    double number = 0;
    CString text;
  };
  using ReadValues = std::map<std::pair<std::string, std::string>, ReadValue>;

  void RestoreMainWindow();
  void LoadKey(const SettingsKey& key, ReadValues& values);
  void RunLoaders(ThenLoad then);
  CString LoadFeedPassword(const SettingsKey& key);
  void SkipMalformedLine(const char* file, const CString& line);
  void ShowFileWriteError(const char* file);
  bool CommitDataFile(const char* file, const std::vector<CString>& lines);
  void LoadTabOrder(const char* section, TabOrderTable& table, const char* defaultText,
                    std::initializer_list<std::pair<int, int>> fills);

  CSettingsHost& m_host;
  std::unique_ptr<CSecretStore> m_secrets;
  std::function<int(int)> m_pickStart;
};
