#pragma once
// Trader editor pages of check boxes, each box one right of the station record: the trading
// rights (miscellaneous), the administrative and region rights (supervisor), billing, and the
// market-data entitlements (quotes). Each shows its boxes from the editor values when shown and
// stores them back when left; the boxes that depend on another follow it while the sheet idles.

#include <functional>

#include "guilib/settings/SettingsSection.h"
#include "manager/maint/traders/TraderEditValues.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"

class CCmdUI;

// A page whose boxes are one table of the editor values.
class CTlBoxesPage : public CPropertyPage {
 protected:
  CTlBoxesPage(UINT templateId, std::span<const TraderEdit::SBox> table,
               TraderEdit::BoxStates& boxes);
  BOOL OnInitDialog() override;
  // Fills the page's lists before the values are shown.
  virtual void PrepareControls() {}
  BOOL OnKillActive() override;
  void DoDataExchange(CDataExchange* dx) override;
  bool IsTicked(int id) const;
  void Tick(int id, bool on);

  std::span<const TraderEdit::SBox> m_table;
  TraderEdit::BoxStates& m_boxes;
};

class CTlMiscPage : public CTlBoxesPage {
 public:
  static constexpr UINT kTemplate = 1957;
  static constexpr int kServerStopBox = 1844;
  static constexpr int kOptionsBox = 1846;
  static constexpr int kComplexOptions = 2351;
  static constexpr int kOptionsNote = 2380;
  static constexpr int kScannerBox = 2324;
  static constexpr int kScannerDemoBox = 2367;

  // `serverStop`: the login may stop the server, so its right is shown.
  CTlMiscPage(TraderEdit::SMiscValues& values, bool serverStop);

 protected:
  void PrepareControls() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnUpdateOptions(CCmdUI* cmd);
  void OnUpdateScannerDemo(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  TraderEdit::SMiscValues& m_values;
  bool m_serverStop;
};

class CTlSuperPg : public CTlBoxesPage {
 public:
  static constexpr UINT kTemplate = 1959;
  static constexpr int kSymbolLimit = 2194;
  static constexpr int kLossLimitBox = 2276;
  static constexpr int kProfitLimitBox = 2277;
  static constexpr int kKeyedBox = 2366;

  explicit CTlSuperPg(TraderEdit::SSuperValues& values);

  // What the keyed box's tip says now.
  CString KeyedTipText() const;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnLossLimit();
  void OnProfitLimit();
  void OnKeyedBox();
  DECLARE_MESSAGE_MAP()

 private:
  TraderEdit::SSuperValues& m_values;
  CToolTipCtrl m_tip;
};

class CTlBillingPg : public CTlBoxesPage {
 public:
  static constexpr UINT kTemplate = 1965;
  static constexpr int kTaxCode = 1877;

  explicit CTlBillingPg(TraderEdit::SBillingValues& values);

 protected:
  void PrepareControls() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  TraderEdit::SBillingValues& m_values;
};

class CTlQuotePage : public CTlBoxesPage {
 public:
  static constexpr UINT kTemplate = 329;
  static constexpr int kTickAll = 1767;
  static constexpr int kClearAll = 1766;
  static constexpr int kLoadDefaults = 1793;
  static constexpr int kSaveDefaults = 1696;
  static constexpr char kDefaultsKey[] = "QuoteDefaults";

  // `superManager`: the logged-in station may change every entitlement; others only two.
  CTlQuotePage(TraderEdit::SQuoteValues& values, bool superManager, CSettingsSection defaults);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnTickAll();
  void OnClearAll();
  void OnLoadDefaults();
  void OnSaveDefaults();
  void OnRequiringClicked();
  void OnRequiredClicked();
  void OnFirstOfPairClicked();
  void OnSecondOfPairClicked();
  void OnUpdateNeeds1759(CCmdUI* cmd);
  void OnUpdateNeeds1763(CCmdUI* cmd);
  void OnUpdateNeeds2266(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void SetAllEntitlements(int value);
  // A box that depends on another is enabled while that one is ticked, and never when the
  // window was made with it disabled.
  void EnableDependent(CCmdUI* cmd, int needed);

  bool m_superManager;
  CSettingsSection m_defaults;
};
