#pragma once
// CLevelOneViewEx: the extended layout of the level-1 form. It shows what the basic layout
// leaves to defaults: order type and stop price, time in force with a good-till date, currency,
// executing broker, station, commission and five order-instruction boxes. The frame shows one
// layout at a time and carries the form's texts across a switch; this layout switches back only
// while nothing on it differs from what the basic layout would send.

#include "guilib/OrderEdits.h"
#include "guilib/OrvDateTimeCtrl.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/Static.h"

class CStationListRplyMsg;

class CLevelOneViewEx : public CLevelOneView {
  DECLARE_DYNCREATE(CLevelOneViewEx)

 public:
  static constexpr UINT kTemplate = 218;
  static constexpr UINT kStationId = 1691;
  static constexpr UINT kCommissionId = 1700;
  static constexpr UINT kBrokerId = 1158;
  static constexpr UINT kDateLabelId = 1003;
  static constexpr UINT kAllOrNoneId = 1683;
  static constexpr UINT kNoIncreaseId = 1684;
  static constexpr UINT kNoReduceId = 1690;
  static constexpr UINT kOptionId = 1004;
  static constexpr UINT kNextDayId = 1005;
  static constexpr UINT kStopId = 1682;
  static constexpr UINT kStopSpinId = 1692;
  static constexpr UINT kTifId = 1317;
  static constexpr UINT kCurrencyId = 1161;
  static constexpr UINT kTypeId = 1139;
  static constexpr UINT kDateId = 2298;
  static constexpr UINT kPriceLabelId = 1324;
  static constexpr UINT kStopLabelId = 1328;

  CLevelOneViewEx();
  ~CLevelOneViewEx() override;

  void OnInitialUpdate() override;
  bool IsExtended() const override { return true; }
  void ClearEntry(bool clearPrice) override;
  void RestoreDefaults() override;
  void LoadPendingHotKey() override;

  // Box 1683 follows the destination's all-or-none default.
  void UpdateAllOrNoneDefault();
  // The destination's currency for the symbol.
  void UpdateCurrencyDefault();
  // The opener's time in force, else the destination's; then the good-till-date rule.
  void UpdateTifDefault();
  // The date control is enabled only for a good-till-date order.
  void ApplyGoodTilDateRule();
  // Rebuilt on each drop-down: the account's stations, asked of the server when unknown.
  void FillStationBox();
  // The station-list reply the frame received.
  void FillStationBox(const CStationListRplyMsg& reply);
  // A price word without a price character leaves no room for a type or a stop price.
  void ClearTypeForWordPrice();
  // Enables the type and stop controls and words their labels as the form now reads.
  void UpdateControlStates() override;
  // The currency box and the option box as the station's rights allow (a currency the station
  // may not choose is cleared).
  void ApplyStationRights();
  CWnd* GetOrderControl(int index) override;
  // The three instruction boxes follow each other in the tab order; the last of them.
  CWnd* PlaceCheckBoxGroup();
  // Whether the basic layout could send what this form now holds.
  bool CanSwitchToBasic();
  void SwitchToBasicLayout();
  // Selects `text` in the type box (none for an empty text).
  void SelectType(const CString& text);

  CTifCombo& TifBox() { return m_tifBox; }
  CTypeCombo& TypeBox() { return m_typeBox; }
  CCurrencyCombo& CurrencyBox() { return m_currencyBox; }
  COrvCombo& StationBox() { return m_stationBox; }
  COrvCombo& CommissionBox() { return m_commissionBox; }
  COrvEdit& BrokerField() { return m_brokerField; }
  CPriceEdit& StopField() { return m_stopField; }
  COrvDateTimeCtrl& DateControl() { return m_dateControl; }
  CButton& CheckBox(UINT id);

 protected:
  std::optional<SExtendedTexts> ExtendedTexts() override;
  void TrimLayoutTexts() override;
  bool CheckBeforePrice() override;
  bool ZeroPriceAllowed() override;
  UINT NoAccountText() const override;
  bool CheckAfterDestination() override;
  void ApplyLayoutFields(COrderMsg& order, const CString& root) override;
  bool HasOwnAllOrNone() const override { return true; }
  UINT ToolTipTextId(UINT controlId) const override;
  void OnAccountTyped() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnAccountChosen();
  void OnAccountEdited();
  void OnDestChosen();
  void OnTifChosen();
  void OnTypeChosen();
  void OnStationDropDown();
  void OnStopStep(NMHDR* header, LRESULT* result);
  void OnBasicCommand() override;
  void OnUpdateBasicCommand(CCmdUI* cmd) override;
  void OnUpdateExtendedCommand(CCmdUI* cmd) override;
  void OnExtendedCommand() {}
  DECLARE_MESSAGE_MAP()

 private:
  CString BoxText(CWnd& box) const;
  bool StopTypeChosen();
  bool IsSwipe();
  bool AllOrNoneDefault();
  void SelectStarting(CComboBox& box, const CString& text);

  COrvCombo m_stationBox;
  COrvCombo m_commissionBox;
  COrvEdit m_brokerField;
  CStatic m_dateLabel;
  CButton m_allOrNoneBox;
  CButton m_noIncreaseBox;
  CButton m_noReduceBox;
  CButton m_optionBox;
  CButton m_nextDayBox;
  CPriceEdit m_stopField;
  CTifCombo m_tifBox;
  CCurrencyCombo m_currencyBox;
  CTypeCombo m_typeBox;
  CSpinButtonCtrl m_stopSpin;
  COrvDateTimeCtrl m_dateControl;
  CString m_tifText;
  CString m_currencyText;
  CString m_typeText;
  CString m_stopText;
  CString m_brokerText;
  CString m_commissionText;
  CString m_stationText;
  // The date the control returns to whenever it is disabled.
  OrvTime m_storedTime;
};
