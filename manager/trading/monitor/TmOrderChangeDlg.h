#pragma once
// CTmOrderChangeDlg: the monitor's dialog in which a trader changes one working order. It shows
// the order's fixed facts (symbol, account, destination, side, leaves), lets the quantity,
// display, price, stop type and stop price, time in force with its date, the execution
// instructions and the trailing amounts be edited, checks them on Send and hands them back; the
// opener builds and sends the replace.

#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "guilib/OrvDateTimeCtrl.h"
#include "guilib/PriceSpinCombo.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

class CCmdUI;

// What the dialog edits, as the opener fills it from the order and reads it back after OK.
struct STmOrderChange {
  CString symbol;
  CString account;
  CString destination;
  CString sideText;
  char instrument = 'E';
  int qty = 0;
  int leavesQty = 0;
  int displayQty = 0;
  int sendDisplayQty = 0;
  int recordId = 0;
  int orderFlags = 0;
  int orderFlags2 = 0;
  CString typeText;
  CString tifText;
  int allOrNone = 0;
  int doNotIncrease = 0;
  int doNotReduce = 0;
  int trailing = 0;
  double trailAmt = 0;
  double trailInc = 0;
  CString stopPriceText;
  CString priceText;
  OrvTime goodTilDate = 0;

  // Two price texts name the same price: the same text, the same value above 0, or "0"
  // against an empty text.
  static bool SamePrice(const CString& a, const CString& b);
  // Everything but the quantity is as in `before`.
  bool SameButQty(const STmOrderChange& before) const;
};

class CTmOrderChangeDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 315;
  static constexpr int kSymbolId = 1678;
  static constexpr int kAccountId = 1047;
  static constexpr int kDestId = 1685;
  static constexpr int kSideId = 1686;
  static constexpr int kLeavesId = 1679;
  static constexpr int kQtyId = 1607;
  static constexpr int kQtySpinId = 1620;
  static constexpr int kDisplayId = 2224;
  static constexpr int kPriceId = 101;
  static constexpr int kPricePlaceId = 1259;
  static constexpr int kTypeId = 1139;
  static constexpr int kStopId = 1682;
  static constexpr int kStopSpinId = 1692;
  static constexpr int kTifId = 1317;
  static constexpr int kDateId = 2298;
  static constexpr int kDateLabelId = 1003;
  static constexpr int kAllOrNoneId = 1683;
  static constexpr int kNoIncreaseId = 1684;
  static constexpr int kNoReduceId = 1690;
  static constexpr int kTrailingId = 1613;
  static constexpr int kTrailAmtId = 1336;
  static constexpr int kTrailAmtSpinId = 1364;
  static constexpr int kTrailIncId = 1360;
  static constexpr int kTrailIncSpinId = 1365;
  static constexpr int kTrailAmtLabelId = 1329;
  static constexpr int kTrailIncLabelId = 1330;
  static constexpr int kSendId = 1002;
  static constexpr int kPriceLabelId = 1324;
  static constexpr int kStopLabelId = 1328;

  // `openMode` 1 starts in the price box. `place` is where the window's last change dialog
  // stood (negative: centred); Send and Escape write the dialog's place back into it.
  CTmOrderChangeDlg(int openMode, CPoint& place, CWnd* parent);
  ~CTmOrderChangeDlg() override;

  STmOrderChange values;
  // The order's values as the dialog opened.
  const STmOrderChange& Original() const { return m_original; }
  void SnapshotOriginal() { m_original = values; }
  // After OK: only the quantity grew.
  bool IsQtyIncreaseOnly();
  // The order changed at the server: the dialog closes without a change.
  void CloseIfOrder(int recordId);
  // The checks of Send; true when the change may go.
  bool ValidateChange();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The default button does nothing: only Send sends.
  void OnOK() override {}
  void OnCancel() override;
  void OnSend();
  void OnTypeChosen();
  void OnTifChosen();
  void OnQtySpin(NMHDR* header, LRESULT* result);
  void OnStopSpin(NMHDR* header, LRESULT* result);
  void OnTrailAmtSpin(NMHDR* header, LRESULT* result);
  void OnTrailIncSpin(NMHDR* header, LRESULT* result);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  void OnUpdateType(CCmdUI* cmd);
  void OnUpdateStop(CCmdUI* cmd);
  void OnUpdateTrailing(CCmdUI* cmd);
  void OnUpdateTrailAmounts(CCmdUI* cmd);
  void OnUpdatePriceLabel(CCmdUI* cmd);
  void OnUpdateStopLabel(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpIncrements();
  void FillLists();
  bool Fail(UINT textId, CWnd* focus);
  CString PriceBoxText();
  CString TypeBoxText() const;
  bool IsStopTypeChosen() const;
  bool IsTrailingType() const;
  bool TrailingAllowed() const;
  bool GtdAllowed() const;
  void RememberPlace();
  void KeepDateNow();

  // Opened in a running station: its parts (StationParts.h) are there to be used.
  bool m_station;
  int m_openMode;
  CPoint& m_place;
  STmOrderChange m_original;
  COLORREF m_sideColour = RGB(192, 0, 192);
  CBrush m_sideBrush;

  COrvEdit m_symbolField;
  COrvEdit m_accountField;
  COrvEdit m_destField;
  COrvEdit m_sideField;
  COrvEdit m_leavesField;
  CQtyEdit m_qtyField;
  CSpinButtonCtrl m_qtySpin;
  CQtyCombo m_displayBox;
  CPriceSpinCombo m_priceBox;
  CTypeCombo m_typeBox;
  CPriceEdit m_stopField;
  CSpinButtonCtrl m_stopSpin;
  CTifCombo m_tifBox;
  COrvDateTimeCtrl m_dateControl;
  CDoubleEdit m_trailAmtField;
  CSpinButtonCtrl m_trailAmtSpin;
  CDoubleEdit m_trailIncField;
  CSpinButtonCtrl m_trailIncSpin;
};
