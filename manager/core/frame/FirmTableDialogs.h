#pragma once
// The main window's firm-table dialogs: tick sizes and broker codes (kept by the station), and
// traders' login status, account allocation schemes, commission schedules, interest rates and
// proprietary destinations (kept by the order server, asked for when the dialog opens and shown
// as the replies arrive).

#include <map>
#include <memory>

#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "guilib/OrvDateTimeCtrl.h"
#include "manager/core/cache/CacheDataFile.h"
#include "manager/core/frame/FirmTableDlg.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/StationItem.h"
#include "msglib/orders/AcctAllocMsgs.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/services/OleDataSource.h"
#include "platform/ui/wrappers/TreeCtrl.h"

class CTickSizeDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 697;
  static constexpr int kList = 2305;
  explicit CTickSizeDlg(CGlobal& global);
  // The background a row is drawn on.
  COLORREF RowBackColor(int row) const;

 protected:
  void Load() override;
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CBrokerCodeListDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 757;
  static constexpr int kList = 2305;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kDeleteAll = 1105;
  static constexpr int kImport = 1965;
  static constexpr int kExport = 1967;
  explicit CBrokerCodeListDlg(CGlobal& global);
  // The row of `market` and `code`, or -1.
  int FindRow(const CString& market, const CString& code) const;
  // The rows as the list shows them.
  std::vector<SBrokerCode> Entries() const;

 protected:
  // The rows from the file, whatever the cache made of it: entries of one market and code stay
  // side by side until OK.
  void Load() override;
  // By the broker's name; of two equal names the later stays later.
  void SortByName();
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDeleteAll();
  // Another file's entries replace the rows, in its order; a file that cannot be read changes
  // nothing.
  void OnImport();
  void OnExport();
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  // Writes the file, refills the cache's map from the rows and tells every window.
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};

// A broker code of the Brazilian market picked from the file's entries, by name.
class CBrokerCodeLookupDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 760;
  static constexpr int kList = 2305;
  CBrokerCodeLookupDlg(CGlobal& global, CWnd* parent);
  // After OK: the code chosen.
  const CString& GetCode() const { return m_code; }

 protected:
  void Load() override;
  void OnOK() override;
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_code;
};

// One broker code, added or changed.
class CBrokerCodeDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 758;
  static constexpr int kMarket = 2304;
  static constexpr int kCode = 2305;
  static constexpr int kName = 2306;
  CBrokerCodeDlg(CBrokerCodeListDlg& list, bool adding);

  CString m_market;
  CString m_code;
  CString m_name;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CBrokerCodeListDlg& m_list;
  bool m_adding;
};

class CLoginStatusMaintDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 190;
  static constexpr int kList = 1144;
  static constexpr int kRowCount = 1150;
  static constexpr int kLoggedInCount = 1151;
  static constexpr int kShutdown = 1145;
  static constexpr int kReconnect = 33369;
  static constexpr int kRefresh = 33370;
  static constexpr int kCopy = 57634;
  static constexpr int kSelectAll = 57642;
  static constexpr UINT kMenu = 319;
  static constexpr int kOnlineColumn = 7;
  explicit CLoginStatusMaintDlg(CGlobal& global);
  ~CLoginStatusMaintDlg() override;
  void TakeReply(CBaseMsg& reply) override;
  // A column header's click: the same column again reverses the order.
  void OnColumnClick(int column);
  int GetLoggedInCount() const { return m_loggedIn; }

 protected:
  BOOL OnInitDialog() override;
  void Load() override;
  int CompareRows(DWORD_PTR first, DWORD_PTR second, int column) const override;
  void RequestStationList(const CString& lastStation);
  // Asks the server to shut down or reconnect the selected stations, after the user agrees.
  void SendLoginStatusMaint(int reason);
  void OnShutdown();
  void OnReconnect();
  void OnRefresh() { Load(); }
  void OnEditCopy();
  void OnEditSelectAll();
  void OnUpdateEditCopy(CCmdUI* ui);
  void OnUpdateEditSelectAll(CCmdUI* ui);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  void OnHeaderClick(NMHDR* header, LRESULT* result);
  void OnBeginDrag(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowCounts();

  int m_loggedIn = 0;
  int m_sortColumn = 0;
  // Starts set, so the first click on the first column sorts it ascending and a first click on
  // any other column descending.
  bool m_sortFlag = true;
  CFont m_bold;
  std::unique_ptr<COleDataSource> m_dragSource;
  // The listed stations by name; each row's item data is its station's copy.
  std::map<CString, std::unique_ptr<CStationItem>> m_stations;
};

// The allocation schemes of the user's own station as a tree: a scheme (its parent account)
// over its allocations (child account and rate). Changes stay here until OK, which replaces
// every scheme of the station at the server.
class CAcctAllocDlg : public CDialog, public CReplyTaker {
 public:
  static constexpr UINT kTemplate = 228;
  static constexpr int kTree = 1200;
  static constexpr int kAddScheme = 1198;
  static constexpr int kAddAllocation = 1199;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kDeleteAll = 1105;
  explicit CAcctAllocDlg(CGlobal& global);
  ~CAcctAllocDlg() override;
  void TakeReply(CBaseMsg& reply) override;

  CTreeCtrl& Tree() const;
  // The first scheme named `parent`, or null.
  HTREEITEM FindScheme(const CString& parent) const;
  // What a new allocation of the scheme may take: 100 less its allocations, not below 0.
  double GetRemainingRate(HTREEITEM scheme) const;
  // The sum of a scheme's rates in ten-thousandths of a percent.
  long long SchemeTenThousandths(HTREEITEM scheme) const;
  bool IsSchemeNameFree(const CString& parent, HTREEITEM edited) const;
  bool IsAllocationFree(const CString& child, HTREEITEM scheme, HTREEITEM edited) const;
  // The tree as lines: a scheme's text, then its allocations' texts each after two blanks.
  std::vector<CString> DescribeTree() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Each scheme needs an allocation, and its rates must add up to 100 exactly.
  bool ValidateSchemes();
  HTREEITEM AddScheme(const CString& parent);
  HTREEITEM AddAllocation(HTREEITEM scheme, const CString& child, double rate);
  void ExpandAll();
  void OnAddScheme();
  void OnAddAllocation();
  void OnEdit();
  void OnDelete();
  void OnDeleteAll();
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CGlobal& m_global;
  CImageList m_images;
  int m_schemeImage = -1;
  int m_allocationImage = -1;
  // Whether the server's list of the schemes has come.
  bool m_listed = false;
  // The allocations' records; each allocation item's data is one of them.
  std::vector<std::unique_ptr<CAcctAllocItem>> m_items;
};

// A scheme (its parent account) or an allocation (child account and rate), added or changed.
class CAddEditAcctAllocDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 229;
  static constexpr int kParent = 1201;
  static constexpr int kChild = 1202;
  static constexpr int kRate = 1203;
  static constexpr int kSpin = 1204;
  CAddEditAcctAllocDlg(CGlobal& global, CAcctAllocDlg& owner);

  bool m_schemeMode = false;
  CString m_parent;
  CString m_child;
  double m_rate = 0;
  HTREEITEM m_edited = nullptr;
  HTREEITEM m_scheme = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CGlobal& m_global;
  CAcctAllocDlg& m_owner;
  CDoubleEdit m_rateEdit;
};

class CCommissionDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 237;
  static constexpr int kList = 1211;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  explicit CCommissionDlg(CGlobal& global);
  // The list reply has gone into the cache already; the rows are the cache's. A maintenance
  // reply changes the one row it names.
  void TakeReply(CBaseMsg& reply) override;
  // The row whose name is `name` exactly, or -1.
  int FindRow(const CString& name) const;
  // The distinct groups the rows name, each once.
  std::vector<CString> GetGroups() const;

 protected:
  void Load() override;
  void FillFromCache();
  void ShowSchedule(int row, const CCommItem& item);
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// One commission schedule, added or changed; OK sends it to the server, whose reply changes the
// list.
class CAddEditCommDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 238;
  static constexpr int kName = 1142;
  static constexpr int kDescription = 1051;
  static constexpr int kGroup = 1227;
  static constexpr int kUnit = 1063;
  static constexpr int kRate = 1062;
  static constexpr int kMin = 1064;
  static constexpr int kMax = 1171;
  static constexpr int kAddition = 1220;
  static constexpr int kPassThru = 1067;
  static constexpr int kFlag0 = 1232;
  static constexpr int kFlag1 = 1068;
  CAddEditCommDlg(CGlobal& global, CCommissionDlg& list, bool adding);

  CCommItem m_item;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CGlobal& m_global;
  CCommissionDlg& m_list;
  bool m_adding;
  CDoubleEdit m_numbers[4];
};

class CInterestRateDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 499;
  static constexpr int kList = 1807;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kClear = 1105;
  static constexpr int kReload = 1268;
  static constexpr UINT kMenu = 1140;
  explicit CInterestRateDlg(CGlobal& global);
  // The row showing `month` ("JAN-26"), or -1.
  int FindMonth(const CString& month) const;
  // Before it is shown: the user's own table (month key to rate), which the dialog shows and
  // OK writes back, sending nothing; Reload then offers the server's table to start from.
  void SetLocalRates(std::map<CString, double>* rates) { m_localRates = rates; }

 protected:
  BOOL OnInitDialog() override;
  void Load() override;
  void FillRows(const std::map<CString, double>& rates);
  void OnReload();
  int CompareRows(DWORD_PTR first, DWORD_PTR second, int column) const override;
  // A row of the month key (YYYYMM) and the rate in percent; the rows stay in month order.
  void AddRate(int key, double percent);
  // The whole table goes back to the server in one request.
  void OnOK() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnClear();
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnListKey(NMHDR* header, LRESULT* result);
  void OnRightClick(NMHDR* header, LRESULT* result);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  std::map<CString, double>* m_localRates = nullptr;
};

// One month's rate, added or changed: the month (chosen only when adding) and the rate in
// percent.
class CAddEditIntRateDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 500;
  static constexpr int kDate = 2102;
  static constexpr int kRate = 2103;
  CAddEditIntRateDlg(CInterestRateDlg& list, bool adding, const CTime& month);

  CString m_key;  // YYYYMM
  double m_rate = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CInterestRateDlg& m_list;
  bool m_adding;
  CTime m_month;
  COrvDateTimeCtrl m_date;
  CDoubleEdit m_rateEdit;
};

class CPropDestDlg : public CFirmTableDlg {
 public:
  static constexpr UINT kTemplate = 188;
  static constexpr int kList = 1141;
  static constexpr int kFilter = 1159;
  static constexpr int kAdd = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  explicit CPropDestDlg(CGlobal& global);
  ~CPropDestDlg() override;
  void TakeReply(CBaseMsg& reply) override;
  // A column header's click: the same column again reverses the order, another sorts ascending.
  void OnColumnClick(int column);
  // The entry of `name` and `instrument`, or null.
  const CPropDestItem* FindEntry(const CString& name, char instrument) const;
  // The destination types offered: the usual ones, then those the entries use.
  std::vector<CString> GetDestTypes() const;

 protected:
  BOOL OnInitDialog() override;
  void Load() override;
  int CompareRows(DWORD_PTR first, DWORD_PTR second, int column) const override;
  // The rows of the entries the instrument filter lets through, sorted.
  void RefillView();
  void SelectEntry(const CPropDestItem* entry);
  void OnFilterChange();
  void OnAdd();
  void OnEdit();
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnHeaderClick(NMHDR* header, LRESULT* result);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnSize(UINT type, int cx, int cy);
  // The whole list, every instrument's entries, goes back to the server.
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::unique_ptr<CPropDestItem>> m_entries;
  int m_sortColumn = 0;
  bool m_descending = false;
};

// One proprietary destination, added or changed.
class CAddEditPropDestDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 189;
  static constexpr int kDescription = 1142;
  static constexpr int kName = 1143;
  static constexpr int kRealDest = 1144;
  static constexpr int kInstrument = 1159;
  static constexpr int kDestType = 1160;
  static constexpr int kCurrency = 1161;
  static constexpr int kRegion = 1162;
  static constexpr int kOrderTime = 1944;
  static constexpr int kTypeA = 1947;
  static constexpr int kFlagW = 2266;
  static constexpr int kFlagNY = 1961;
  // `entry` null: a new entry with the usual starting values.
  CAddEditPropDestDlg(CPropDestDlg& list, const CPropDestItem* entry);

  CPropDestItem m_item;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CPropDestDlg& m_list;
  bool m_adding;
  COrvDateTimeCtrl m_time;
  CCurrencyCombo m_currency;
};
