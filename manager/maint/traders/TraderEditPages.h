#pragma once
// The trader editor: a tree sheet of pages over one set of editor values (TraderEditValues.h).
// Each page shows its part of the values when it is shown and stores it back when it is left,
// refusing to be left while a check fails. The sheet's OK runs the checks that span pages (the
// firms, texts that cannot travel, the caller's own) while the sheet is still open, so a
// refusal keeps everything entered.

#include <functional>
#include <vector>

#include "guilib/TreePropSheet.h"
#include "manager/maint/traders/TraderEditValues.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"

class CCmdUI;

// What the logged-in station may change on the pages.
struct STraderEditRights {
  bool superManager = false;
  // A manager who may set the trading limits.
  bool limits = false;
};

class CTlGeneralPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 193;
  static constexpr int kShowPassword = 1804;
  static constexpr int kShareLimit = 1053;
  static constexpr int kDollarLimit = 1030;
  static constexpr int kBilling = 1771;
  static constexpr int kStationType = 1772;
  static constexpr int kStatus = 1875;
  static constexpr int kExpiry = 1845;
  static constexpr int kShareLimitLabel = 2321;
  static constexpr int kDollarLimitLabel = 2322;
  static constexpr int kCopyFrom = 2075;
  static constexpr int kCopyButton = 1268;

  // `editing`: the station id stays as the record has it. `copyChoices`: the traders whose
  // set-up may be copied; `onCopy` asks for the chosen one's (the values hold the choice).
  CTlGeneralPage(TraderEdit::SGeneralValues& values, bool editing, STraderEditRights rights,
                 std::vector<CString> copyChoices = {}, std::function<void()> onCopy = {});

  // Shows the values again, after a copy changed them.
  void ShowValues();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnShowPassword();
  void OnCopyFrom();
  DECLARE_MESSAGE_MAP()

 private:
  TraderEdit::SGeneralValues& m_values;
  bool m_editing;
  STraderEditRights m_rights;
  std::vector<CString> m_copyChoices;
  std::function<void()> m_onCopy;
  CDateTimeCtrl m_expiry;
};

class CTlCompPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 1209;

  // `inUse`: the firms of every listed trader, offered in each list.
  CTlCompPage(TraderEdit::SCompValues& values, std::vector<TraderEdit::SCompValues> inUse);

  // Stores the controls, when the page has been shown.
  void StoreControls();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  TraderEdit::SCompValues& m_values;
  std::vector<TraderEdit::SCompValues> m_inUse;
};

// A page of plain text fields, each limited to a record field's length.
class CTlTextsPage : public CPropertyPage {
 public:
  struct SField {
    int id;
    CString* text;
  };

 protected:
  // `trim`: the texts lose their blanks at either end when the page is left.
  CTlTextsPage(UINT templateId, std::vector<SField> fields, bool trim);
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  std::vector<SField> m_fields;
  bool m_trim;
};

class CTlExtQuotePg : public CTlTextsPage {
 public:
  static constexpr UINT kTemplate = 1968;
  static constexpr int kPort = 2365;
  static constexpr int kTickAll = 1767;
  static constexpr int kClearAll = 1766;

  explicit CTlExtQuotePg(TraderEdit::SExtQuoteValues& values);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnTickAll();
  void OnClearAll();
  DECLARE_MESSAGE_MAP()

 private:
  void SetAllBoxes(int value);

  TraderEdit::SExtQuoteValues& m_values;
};

class CTlTraineePg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 1966;
  static constexpr int kMode = 2339;
  static constexpr int kKind = 1418;
  static constexpr int kWindowLimit = 2336;
  static constexpr int kSymbolLimit = 2193;
  static constexpr int kExpiry = 1845;

  explicit CTlTraineePg(TraderEdit::STraineeValues& values);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnUpdateWhileOn(CCmdUI* cmd);
  void OnUpdateWindowLimit(CCmdUI* cmd);
  void OnUpdateSymbolLimit(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsTicked(int id) const;

  TraderEdit::STraineeValues& m_values;
  CDateTimeCtrl m_expiry;
};

class CTlProfilePg : public CTlTextsPage {
 public:
  static constexpr UINT kTemplate = 1210;

  explicit CTlProfilePg(TraderEdit::SProfileValues& values);
};

class CTlSettingsSheet : public CTreePropSheet {
  DECLARE_DYNAMIC(CTlSettingsSheet)

 public:
  CTlSettingsSheet(const char* caption, CWnd* parent, TraderEdit::SValues& values);

  // The compliance page, when the sheet shows it.
  void SetCompliancePage(CTlCompPage* page) { m_compPage = page; }
  // The caller's own check on OK (the general page's values are stored): false keeps the sheet
  // open.
  void SetOkCheck(std::function<bool()> check) { m_okCheck = std::move(check); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Shows `check`'s warning over the page holding its control (the active one when the sheet
  // does not show that page); false when `check` passed.
  bool Refuse(const TraderEdit::SCheck& check, CPropertyPage* page);

  TraderEdit::SValues& m_values;
  CTlCompPage* m_compPage = nullptr;
  std::function<bool()> m_okCheck;
};
