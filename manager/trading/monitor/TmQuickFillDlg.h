#pragma once
// CTmQuickFillDlg: a fill of a working order entered by hand: quantity, price, time, contra
// party and whether the trade is cleared. The monitor reads the answer after OK and books the
// trade at the order server.

#include "guilib/OrderEdits.h"
#include "guilib/OrvDateTimeCtrl.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

class CTmQuickFillDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 290;
  static constexpr int kQtyId = 1714;
  static constexpr int kQtySpinId = 1255;
  static constexpr int kPriceId = 1716;
  static constexpr int kPriceSpinId = 1697;
  static constexpr int kTimeId = 1720;
  static constexpr int kContraId = 1707;
  static constexpr int kClearId = 2226;

  CTmQuickFillDlg(const COrderUpdateItem& order, CWnd* parent);

  // The fill's "%Y%m%d%H%M%S": the server's date with the time of day chosen. Date and time
  // come from one clock, so a fill keyed near midnight is not stamped with the wrong day.
  static CString FillStamp(OrvTime serverNow, OrvTime timeOfDay);
  // The text that refuses a fill at `fillStamp`: 3989 after the server's `serverStamp`, 3990
  // before the order's `orderTime`; 0 when the time is sound.
  static UINT CheckFillTime(const CString& fillStamp, const CString& serverStamp,
                            const CString& orderTime);

  int fillQty = 0;
  CString fillPriceText;
  OrvTime fillTime = 0;
  CString contraText;
  int clear = 1;
  // The stamp the checks accepted, as the trade is to carry it.
  CString tradeTime;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnQtySpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool Fail(UINT textId, CWnd* focus);

  // Opened in a running station: its parts (StationParts.h) are there to be used.
  bool m_station;
  // A copy: the order's record may be freed while the dialog is up.
  const COrderUpdateItem m_order;
  CQtyEdit m_qtyField;
  CSpinButtonCtrl m_qtySpin;
  CPriceEdit m_priceField;
  COrvDateTimeCtrl m_timeControl;
};
