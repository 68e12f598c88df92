#pragma once
// COeSettingsDlg: the order defaults of one level-1 ticket. Quantities to open, close and add,
// whether the proposed quantity closes or adds, the side when flat, the default price words with
// their increments and stop presets, the brokers and the default account and destination. The
// frame fills `values`, runs the dialog and on OK takes `values` back; nothing changes otherwise.

#include "guilib/OrderCombos.h"
#include "guilib/PriceSpinCombo.h"
#include "platform/ui/frames/Dialog.h"

class CDC;

class COeSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 217;
  // The mini ticket's shorter form: quantities, the flat side and the two price words only.
  static constexpr UINT kMiniTemplate = 220;
  static constexpr UINT kQtyToOpenId = 1343;
  static constexpr UINT kCloseId = 1346;
  static constexpr UINT kCloseKindId = 1354;
  static constexpr UINT kIncrementId = 1345;
  static constexpr UINT kModeId = 1347;
  static constexpr UINT kFlatId = 1344;
  static constexpr UINT kBuyPlaceId = 1356;
  static constexpr UINT kSellPlaceId = 1357;
  static constexpr UINT kBuyPriceId = 501;
  static constexpr UINT kSellPriceId = 502;
  static constexpr UINT kBuyStopId = 1358;
  static constexpr UINT kSellStopId = 1359;
  static constexpr UINT kAsNumberId = 1353;
  static constexpr UINT kPriceDefId = 1355;
  static constexpr UINT kUpdatePriceId = 1360;
  static constexpr UINT kListedId = 2260;
  static constexpr UINT kOtcId = 2261;
  static constexpr UINT kAccountId = 1260;
  static constexpr UINT kDestId = 1262;
  static constexpr UINT kReloadId = 1041;
  static constexpr UINT kAddLabelId = 1348;
  static constexpr UINT kCloseLabelId = 1350;

  // What the dialog edits, as the frame keeps it.
  struct SValues {
    int qtyToOpen = 0;
    // Above 0 a percentage of the position, at or below 0 the negated fixed quantity.
    int qtyToClose = 0;
    // -1: up to the next multiple of the quantity to open.
    int qtyToInc = 0;
    bool qtyIsClose = false;
    // The flat-side word the frame stores (its own word for "buy when flat" or the other).
    CString flatPrice;
    CString buyPrice;
    double buyInc = 0;
    CString sellPrice;
    double sellInc = 0;
    int buyStp = 0;
    int sellStp = 0;
    bool priceAsNum = false;
    bool priceDef = false;
    bool updatePrice = false;
    CString defListed;
    CString defOtc;
    CString defAcct;
    CString defDest;
  };

  explicit COeSettingsDlg(CWnd* parent);
  // The same values in another window's template: the price-default box under its own id, the
  // broker fields only where the template has them.
  COeSettingsDlg(CWnd* parent, UINT templateId, UINT priceDefId = kPriceDefId);

  SValues values;
  // The second stop condition (2824) also needs the first flag of the login reply, as the level 2
  // window's lists have it; the tickets offer it on the station's right alone.
  bool secondStopNeedsServerFlag = false;
  // The last refusal of OK (0: none).
  UINT GetLastFault() const { return m_lastFault; }
  // Enables the price controls by the price-default box and colours the mode labels, as the
  // idle time does.
  void UpdateStates();
  COLORREF GetLabelColor(UINT id) const;
  CPriceCombo& BuyPriceBox() { return m_buyPrice.GetCombo(); }
  CPriceCombo& SellPriceBox() { return m_sellPrice.GetCombo(); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnReload();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void FillLists();
  void CreatePriceBox(CPriceSpinCombo& box, UINT placeId, UINT id);
  // The dialog's fields from `v`, and the price boxes' texts.
  void ShowValues(const SValues& v);
  bool Refuse(UINT text, CWnd* focus);
  // A stop preset as stored (0 none, 1 a stop, 2 a stop limit) and the place of its word in a
  // condition list, which leaves out what the station may not use.
  void SelectCondition(UINT id, int stored);
  int StoredCondition(UINT id);
  bool Checked(UINT id);

  UINT m_priceDefId = kPriceDefId;
  CPriceSpinCombo m_buyPrice;
  CPriceSpinCombo m_sellPrice;
  int m_qtyToOpen = 0;
  int m_closeMagnitude = 0;
  int m_closeKind = 0;
  CString m_incrementText;
  CString m_modeText;
  int m_flatIndex = 0;
  BOOL m_asNumber = FALSE;
  BOOL m_priceDef = FALSE;
  BOOL m_updatePrice = FALSE;
  CString m_listed;
  CString m_otc;
  CString m_account;
  CString m_dest;
  COLORREF m_addColor = 0;
  COLORREF m_closeColor = 0;
  UINT m_lastFault = 0;
};
