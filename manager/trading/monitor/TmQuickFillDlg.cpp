/*
 * Collects one fill entered by hand and closes with OK only when quantity, price and time pass
 * their checks. OnInitDialog sets the starting values from the copied order and pushes them to the
 * controls; OnOK pulls them back and stops at the first failure, leaving the dialog open. The
 * stamp joins the server's date to the chosen time of day, and is put in `tradeTime` only after it
 * is accepted.
 */
#include "manager/trading/monitor/TmQuickFillDlg.h"

#include "guilib/NumberText.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kFillTextTitle = 3986;
constexpr UINT kFillTextCaption = 3987;
constexpr UINT kFillTextBadQty = 2893;
constexpr UINT kFillTextAboveLeaves = 3988;
constexpr UINT kFillTextBadPrice = 2903;
constexpr UINT kFillTextAfterNow = 3989;
constexpr UINT kFillTextBeforeOrder = 3990;

}  // namespace

BEGIN_MESSAGE_MAP(CTmQuickFillDlg, CDialog)
ON_NOTIFY(UDN_DELTAPOS, CTmQuickFillDlg::kQtySpinId, OnQtySpin)
END_MESSAGE_MAP()

CTmQuickFillDlg::CTmQuickFillDlg(const COrderUpdateItem& order, CWnd* parent)
    : CDialog(kTemplate, parent), m_station(HasGlobal()), m_order(order) {}

// The date is always the server's current one: at 00:05 on the 6th, a chosen 23:58 becomes the
// evening of the 6th and is refused as later than now.
CString CTmQuickFillDlg::FillStamp(OrvTime serverNow, OrvTime timeOfDay) {
  return DateToText(serverNow) + TimeToText(timeOfDay);
}

// Text order is time order as long as all three stamps are year-first digits of equal length. Both
// ends are allowed: a fill in the very second of the order or of the server's clock passes.
UINT CTmQuickFillDlg::CheckFillTime(const CString& fillStamp, const CString& serverStamp,
                                    const CString& orderTime) {
  if (fillStamp > serverStamp) return kFillTextAfterNow;
  if (orderTime > fillStamp) return kFillTextBeforeOrder;
  return 0;
}

void CTmQuickFillDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kQtyId, m_qtyField);
  DDX_Control(dx, kQtySpinId, m_qtySpin);
  DDX_Control(dx, kPriceId, m_priceField);
  DDX_Control(dx, kTimeId, m_timeControl);
  DDX_Text(dx, kQtyId, fillQty);
  DDX_Text(dx, kPriceId, fillPriceText);
  // The exchange works on a CTime, so `fillTime` goes through a local; when values are being shown
  // it comes back unchanged.
  CTime time(fillTime);
  DDX_DateTimeCtrl(dx, kTimeId, time);
  fillTime = time.GetTime();
  DDX_Text(dx, kContraId, contraText);
  DDX_Check(dx, kClearId, clear);
}

BOOL CTmQuickFillDlg::OnInitDialog() {
  // Has to come first: it runs DoDataExchange, which attaches the controls set up below.
  CDialog::OnInitDialog();
  SetWindowText("[" + m_order.Sym + LoadResText(kFillTextTitle));
  m_qtySpin.SetRange32(0, 32767);
  // Halfway along the range, so both arrows have room to move; the quantity is not read from this
  // position.
  m_qtySpin.SetPos32(16383);
  if (m_station) {
    const auto& general = StationSettings().VurGeneral;
    const int lot = StationSymbols().GetSymbolRoundLot(m_order.Sym);
    m_qtyField.SetIncAmt(lot > 0 ? lot : general.QtyInc);
    // The upper limit is the same LvsQty that OnOK checks again.
    m_qtyField.SetMinMax(lot > 0 ? lot : 100, m_order.LvsQty);
    // For futures only the plain step comes from the symbol and the other three are the settings
    // as they stand; otherwise each setting goes through GetTickSize.
    if (m_order.Instrument == 'F') {
      m_priceField.SetIncAmt(StationSymbols().GetFuturesRootValue(m_order.Sym));
      m_priceField.SetIncAmtLR(general.PriceIncLR);
      m_priceField.SetShiftIncAmt(general.PriceIncShift);
      m_priceField.SetShiftIncAmtLR(general.PriceIncLRShift);
    } else {
      m_priceField.SetIncAmt(StationDests().GetTickSize(m_order.Sym, general.PriceInc));
      m_priceField.SetIncAmtLR(StationDests().GetTickSize(m_order.Sym, general.PriceIncLR));
      m_priceField.SetShiftIncAmt(StationDests().GetTickSize(m_order.Sym, general.PriceIncShift));
      m_priceField.SetShiftIncAmtLR(
          StationDests().GetTickSize(m_order.Sym, general.PriceIncLRShift));
    }
    fillTime = StationSession().GetServerTime();
  }
  m_priceField.SetDecimal(true);
  // These replace whatever the opener had set, while `clear` is left alone and so starts ticked by
  // default.
  fillQty = m_order.LvsQty;
  fillPriceText = DoubleToString(m_order.LmtPrice, false);
  contraText.Empty();
  UpdateData(FALSE);
  return TRUE;
}

void CTmQuickFillDlg::OnQtySpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Only the sign of iDelta counts, so a larger delta still makes one step.
  m_qtyField.IncrementQty(reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1, 100, 100);
}

bool CTmQuickFillDlg::Fail(UINT textId, CWnd* focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(textId), LoadResText(kFillTextCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  // Focus moves after the message box has closed, because the box takes it while open.
  if (focus && focus->GetSafeHwnd()) focus->SetFocus();
  return false;
}

void CTmQuickFillDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (fillQty <= 0) {
    Fail(kFillTextBadQty, &m_qtyField);
    return;
  }
  if (fillQty > m_order.LvsQty) {
    Fail(kFillTextAboveLeaves, &m_qtyField);
    return;
  }
  if (StringToDouble(fillPriceText) <= 0) {
    Fail(kFillTextBadPrice, &m_priceField);
    return;
  }
  // One clock reading serves both the stamp's date and the upper limit, so the day cannot turn
  // between them. Without a station the chosen time stands in for the clock.
  const OrvTime serverNow = m_station ? StationSession().GetServerTime() : fillTime;
  const CString stamp = FillStamp(serverNow, fillTime);
  if (const UINT problem = CheckFillTime(stamp, DateTimeToText(serverNow), m_order.OrderTime)) {
    Fail(problem, &m_timeControl);
    return;
  }
  tradeTime = stamp;
  EndDialog(IDOK);
}
