#pragma once
// The account settings sheet and its pages. Each page shows its part of the editor's values
// (AcctEditValues.h) when it is shown and stores it back when it is left, refusing to be left
// while one of its checks fails. The sheet's OK runs the checks that span pages while the sheet
// is still open, so a refusal keeps everything entered.

#include <functional>
#include <memory>
#include <vector>

#include "guilib/TreePropSheet.h"
#include "manager/maint/accounts/AcctEditValues.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"

class CBaseMsg;
class CDoubleEdit;
class CListCtrl;
struct NMHDR;

// A page bound to its values by a table of its controls, with rules that enable controls while
// it is shown.
class CAlPage : public CPropertyPage {
 public:
  // Stores the controls, when the page has been shown.
  void StoreControls();
  // Shows the values again (after a copy changed them).
  void ShowValues();
  // Enables the controls as the rules say; run while the sheet idles.
  void ApplyRules();
  bool IsTicked(int id) const;
  // The page's Load Defaults and Save as Defaults buttons: `save` keeps the stored values,
  // `load` replaces them before they are shown again.
  void SetDefaults(std::function<void()> save, std::function<void()> load);

  static constexpr int kLoadDefaults = 1793;
  static constexpr int kSaveDefaults = 1696;

 protected:
  explicit CAlPage(UINT templateId);
  ~CAlPage() override;

  void BindBoxes(AcctEdit::BoxStates& boxes, std::span<const AcctEdit::SBox> table);
  void BindBox(int id, int& state);
  void BindBool(int id, bool& value);
  void BindInt(int id, int& value);
  void BindDouble(int id, double& value, int decimals, bool negative);
  void BindText(int id, CString& value, int maxChars);
  // A drop-down list by index, filled with texts of the pack.
  void BindIndex(int id, int& index, std::vector<UINT> texts);
  // A two-entry drop-down list whose second entry means true.
  void BindBoolIndex(int id, bool& value, std::vector<UINT> texts);
  template <class T>
  void BindLimit(int checkId, int editId, AcctEdit::SLimit<T>& limit, int decimals = 0);
  // `ids` are enabled while `when` holds; `clearOff`: check boxes are cleared while disabled.
  void AddRule(std::vector<int> ids, std::function<bool()> when, bool clearOff = false);

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;
  // The page's own checks when it is left.
  virtual AcctEdit::SCheck CheckOnLeave() { return {}; }
  void OnLoadDefaults();
  void OnSaveDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  enum class Kind { Box, Bool, Int, Double, Text, Index, BoolIndex };
  struct SBinding {
    int id = 0;
    Kind kind = Kind::Box;
    void* target = nullptr;
    int decimals = 0;
    bool negative = false;
    int maxChars = 0;
    std::vector<UINT> texts;
  };
  SBinding& AddBinding(int id, Kind kind, void* target);
  struct SRule {
    std::vector<int> ids;
    std::function<bool()> when;
    bool clearOff = false;
  };
  std::vector<SBinding> m_bindings;
  std::vector<SRule> m_rules;
  std::vector<std::unique_ptr<CDoubleEdit>> m_doubleEdits;
  std::function<void()> m_saveDefaults;
  std::function<void()> m_loadDefaults;
};

class CAcctListView;

// The identity and general fields; choosing another instrument rebuilds the sheet's pages.
class CAlAcctPage : public CAlPage {
 public:
  static constexpr UINT kTemplate = 106;
  static constexpr int kAcctEdit = 1717;
  static constexpr int kBoAcctEdit = 1770;
  static constexpr int kInstrument = 1868;
  static constexpr int kStatus = 1875;
  static constexpr int kAcctType = 1809;
  static constexpr int kOatsType = 1810;
  static constexpr int kClass = 1749;
  static constexpr int kOrigin = 1871;
  static constexpr int kGroup = 1853;
  static constexpr int kClearId = 1854;
  static constexpr int kBoGroup = 1855;
  static constexpr int kCurrency = 1874;

  // `choices`: the groups, clearing ids and back-office groups the list's accounts use.
  struct SChoices {
    std::vector<CString> groups;
    std::vector<CString> clearIds;
    std::vector<CString> boGroups;
  };
  static constexpr int kCopyFrom = 2075;
  static constexpr int kCopyButton = 1268;

  // `copyChoices`: the accounts whose settings may be copied; `onCopy` copies the named one's.
  CAlAcctPage(AcctEdit::SValues& values, bool editing, const AcctEdit::SRights& rights,
              SChoices choices, std::function<void(char)> onInstrument,
              std::vector<CString> copyChoices = {},
              std::function<void(const CString&)> onCopy = {});
  // Shows the values a copy brought, the class and origin lists those of its instrument.
  void ShowCopied();
  // Shows the account's name in full when the pointer rests on it.
  CToolTipCtrl& GetNameTip() { return m_nameTip; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;
  AcctEdit::SCheck CheckOnLeave() override;
  void OnInstrumentChange();
  void OnCopyFrom();
  DECLARE_MESSAGE_MAP()

 private:
  // Class and origin lists follow the instrument.
  void FillCodeLists(char instrument);

  AcctEdit::SAccountValues& m_values;
  bool m_editing;
  AcctEdit::SRights m_rights;
  SChoices m_choices;
  std::function<void(char)> m_onInstrument;
  std::vector<CString> m_copyChoices;
  std::function<void(const CString&)> m_onCopy;
  CString m_instrumentText;
  int m_acctTypeIndex = -1;
  int m_oatsIndex = -1;
  int m_classIndex = -1;
  int m_originIndex = -1;
  CToolTipCtrl m_nameTip;
};

class CAlFeesPg : public CAlPage {
 public:
  static constexpr UINT kTemplate = 1717;
  CAlFeesPg(AcctEdit::SFeesValues& values, std::vector<CString> schedules);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  AcctEdit::SCheck CheckOnLeave() override;

 private:
  AcctEdit::SFeesValues& m_values;
  std::vector<CString> m_schedules;
  int m_equitiesMode = 0;
  int m_optionsMode = 0;
  int m_equitiesUnit = 0;
  int m_optionsUnit = 0;
};

class CAlRiskPage : public CAlPage {
 public:
  static constexpr UINT kTemplate = 104;
  explicit CAlRiskPage(AcctEdit::SRiskValues& values);

 protected:
  // Two rules that exclude each other: ticking one clears the other.
  void OnExclusive(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CAlRisk2Page : public CAlPage {
 public:
  static constexpr UINT kTemplate = 395;
  static constexpr int kDayBpButton = 1268;
  static constexpr int kNightBpButton = 1982;
  static constexpr int kDayBuyPower = 1882;
  static constexpr int kNightBuyPower = 1883;
  static constexpr int kTiersButton = 2377;
  // `supervising`: the logged-in station is a supervisor's ('S'), the only one to set the
  // margin tiers' own checks.
  CAlRisk2Page(AcctEdit::SMarginValues& values, bool supervising);

 protected:
  BOOL OnInitDialog() override;
  void OnDayBuyPower();
  void OnNightBuyPower();
  void OnExclusive(UINT id);
  void OnTiers();
  DECLARE_MESSAGE_MAP()

 private:
  AcctEdit::SMarginValues& m_values;
};

class CAlRisk3Pg : public CAlPage {
 public:
  static constexpr UINT kTemplate = 1958;
  CAlRisk3Pg(AcctEdit::SRisk3Values& values, std::uint32_t features2);

 protected:
  AcctEdit::SCheck CheckOnLeave() override;

 private:
  AcctEdit::SRisk3Values& m_values;
};

class CAlOptionsRiskPg : public CAlPage {
 public:
  static constexpr UINT kTemplate = 1962;
  explicit CAlOptionsRiskPg(AcctEdit::SOptionsValues& values);
};

class CAlFuturesRiskPg : public CAlPage {
 public:
  static constexpr UINT kTemplate = 112;
  CAlFuturesRiskPg(AcctEdit::SFuturesValues& values, const AcctEdit::SRights& rights);

 protected:
  AcctEdit::SCheck CheckOnLeave() override;

 private:
  AcctEdit::SFuturesValues& m_values;
};

class CAlCompliancePg : public CAlPage {
 public:
  static constexpr UINT kTemplate = 1207;
  // `futures`: the option box does not apply.
  CAlCompliancePg(AcctEdit::SComplianceValues& values, std::function<bool()> futures);
};

class CAlTraineePg : public CAlPage {
 public:
  static constexpr UINT kTemplate = 1967;
  static constexpr int kOn = 2339;
  static constexpr int kOpenOrdersEdit = 2269;
  explicit CAlTraineePg(AcctEdit::STraineeValues& values);

 protected:
  AcctEdit::SCheck CheckOnLeave() override;

 private:
  AcctEdit::STraineeValues& m_values;
};

// The account's routing table: the firm's destinations, checked where the account may route,
// each with its routing code. The destinations and the account's routes come from the server.
class CAlRoutingPage : public CAlPage {
 public:
  static constexpr UINT kTemplate = 107;
  static constexpr int kList = 1747;
  static constexpr int kChangeCode = 117;
  static constexpr int kClearAll = 1766;
  static constexpr int kCheckAll = 1767;

  // `send`: sends a request, its reply addressed to the account list window; false when it
  // could not be sent.
  CAlRoutingPage(AcctEdit::SRoutingValues& values, std::function<bool(CBaseMsg&)> send,
                 std::function<CString(const char*)> readDefault,
                 std::function<void(const char*, const CString&)> writeDefault);

  // The server's destinations, then (for a known account) its routes.
  void OnDestinations(const std::vector<std::unique_ptr<CPropDestItem>>& dests);
  void OnRoutes(const std::vector<std::unique_ptr<CRoutingItem>>& routes);
  const std::vector<AcctEdit::SRouteRow>& Rows() const { return m_rows; }
  // The rows shown, their checks taken from the list.
  void StoreChecks();
  // The routes and the emptied mark from the rows.
  void StoreRoutes();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnChangeCode();
  void OnClearAll() { CheckAll(false); }
  void OnCheckAll() { CheckAll(true); }
  void OnListDoubleClick(NMHDR* nm, LRESULT* result);
  void OnColumnClick(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void CheckAll(bool on);
  void ShowRows();
  void SortRows();
  void LoadRouteDefaults();
  void SaveRouteDefaults();
  CListCtrl* List() const;

  AcctEdit::SRoutingValues& m_values;
  std::function<bool(CBaseMsg&)> m_send;
  std::function<CString(const char*)> m_readDefault;
  std::function<void(const char*, const CString&)> m_writeDefault;
  std::vector<AcctEdit::SRouteRow> m_rows;
  bool m_loaded = false;
  int m_sortColumn = 0;
  bool m_ascending = true;
};

// A routing code of one destination.
class CChangeRoutingCodeDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 108;
  static constexpr int kDest = 1718;
  static constexpr int kCode = 1894;
  CChangeRoutingCodeDlg(const CString& dest, CString& code, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString m_dest;
  CString& m_code;
};

class CAlAcctSheet : public CTreePropSheet {
  DECLARE_DYNAMIC(CAlAcctSheet)

 public:
  // `pageOf`: the page object of a page of the set, which shows what a check names.
  CAlAcctSheet(const char* caption, CWnd* parent, std::function<CAlPage*(AcctEdit::Page)> pageOf);

  // The checks run on OK after the pages stored their controls; a failed one keeps the sheet.
  void SetOkCheck(std::function<AcctEdit::SCheck()> check) { m_okCheck = std::move(check); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  std::function<CAlPage*(AcctEdit::Page)> m_pageOf;
  std::function<AcctEdit::SCheck()> m_okCheck;
};
