/*
 * Lets the trader act on one order of the list with a click: step its price, re-price it or cancel
 * it. The order is held by its keys, turned back into the view's row at each use, and the buttons
 * are enabled from that row's state at that moment. A click hides the palette first; a price click
 * then leaves a rule with the view and passes it the row, while a cancel runs the view's own
 * cancel command.
 */
#include "manager/trading/monitor/TmActionDlg.h"

#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmRows.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/wrappers/Button.h"

namespace {

// Both masks are the same bit but belong to different fields: this one is tested in OrderFlags2,
// the trailing one in OrderFlags.
constexpr int kComplexFlag = 0x08;
constexpr int kTrailingFlag = 0x8;

// The pictures of the step buttons and the cancel button.
struct SPaletteIcon {
  int button;
  UINT icon;
};
constexpr SPaletteIcon kPaletteIcons[] = {
    {CTmActionDlg::kUp1, 8820},    {CTmActionDlg::kUp2, 8821},   {CTmActionDlg::kUp5, 8822},
    {CTmActionDlg::kDown1, 8823},  {CTmActionDlg::kDown2, 8824}, {CTmActionDlg::kDown5, 8825},
    {CTmActionDlg::kCancel, 8826},
};

bool IsMarketType(int priceType) {
  return priceType == 1 || priceType == 2 || priceType == 3 || priceType == 4 || priceType == 15;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTmActionDlg, CDialog)
ON_WM_ACTIVATE()
ON_WM_CLOSE()
ON_COMMAND_RANGE(CTmActionDlg::kDown5, CTmActionDlg::kUp1, OnStep)
ON_COMMAND_RANGE(CTmActionDlg::kMarket, CTmActionDlg::kAsk, OnReprice)
ON_BN_CLICKED(CTmActionDlg::kCancel, OnCancelOrder)
END_MESSAGE_MAP()

CTmActionDlg::CTmActionDlg(CSingleMonitorFrame* frame)
    : CDialog(kTemplate, nullptr), m_frame(frame) {}

CSingleMonitorView* CTmActionDlg::View() const { return m_frame ? m_frame->GetView() : nullptr; }

BOOL CTmActionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const SPaletteIcon& picture : kPaletteIcons) {
    if (auto* button = static_cast<CButton*>(GetDlgItem(picture.button))) {
      button->SetIcon(LoadResIcon(picture.icon));
    }
  }
  return TRUE;
}

// A null row, or one without a record, clears both keys, so that GetRow finds nothing from then
// on.
void CTmActionDlg::SetOrder(const CTmOrderRow* row) {
  const COrderUpdateItem* order = row ? row->order.get() : nullptr;
  m_recordId = order ? order->RecordId : 0;
  m_tempId = order ? order->TempId : CString();
}

CTmOrderRow* CTmActionDlg::GetRow() const {
  const CSingleMonitorView* view = View();
  if (!view) return nullptr;
  // Record ids start at 1; below that the order is looked up among the pending rows by its
  // temporary id.
  CTmOrderRow* row = m_recordId >= 1 ? view->FindOrderRow(m_recordId) : nullptr;
  if (!row && !m_tempId.IsEmpty()) row = view->FindPendingOrderRow(m_tempId);
  return row;
}

bool CTmActionDlg::MayCancel() const {
  const CSingleMonitorView* view = View();
  const CTmOrderRow* row = GetRow();
  // The view's cancel works on the list's focused row and not on the keys kept here, hence the
  // demand for a single selected row.
  return row && row->order && view->GetListCtrl().GetSelectedCount() == 1 &&
         view->MayCancelRow(row);
}

// The view keeps one price rule for all orders waiting on a quote, so a new rule set meanwhile
// would replace theirs. MayCancel has already shown that the row and its record exist, which is
// why they are used here without a check.
bool CTmActionDlg::MayReprice() const {
  if (!MayCancel()) return false;
  const COrderUpdateItem* order = GetRow()->order.get();
  return !(order->OrderFlags & kTrailingFlag) && !IsMarketType(order->PriceType) &&
         !View()->HasRowsWaitingForQuote();
}

bool CTmActionDlg::UpdateButtons() {
  const bool cancel = MayCancel();
  const bool reprice = MayReprice();
  const bool complex = reprice && GetRow()->order->Instrument == 'O' &&
                       (GetRow()->order->OrderFlags2 & kComplexFlag);
  auto enable = [this](int id, bool on) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(on);
  };
  for (int id : {kUp1, kUp2, kUp5, kDown1, kDown2, kDown5, kMarket}) enable(id, reprice);
  // A complex option order keeps the steps and the market button but gets neither bid nor ask.
  enable(kBid, reprice && !complex);
  enable(kAsk, reprice && !complex);
  enable(kCancel, cancel);
  return cancel;
}

void CTmActionDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CDialog::OnActivate(state, other, minimized);
  if (state == WA_INACTIVE && m_hideOnDeactivate && IsWindowVisible()) ShowWindow(SW_HIDE);
}

// Left empty so that a close message does not reach the base class and the palette stays as it is.
void CTmActionDlg::OnClose() {}

void CTmActionDlg::OnStep(UINT id) {
  // Ordered by button id from kDown5 (1004) to kUp1 (1009): kDown2 is 1005, so index 1 gives
  // -0.02.
  static constexpr double kSteps[] = {-0.05, -0.02, -0.01, 0.05, 0.02, 0.01};
  const int index = static_cast<int>(id) - kDown5;
  if (index < 0 || index > 5) return;
  ShowWindow(SW_HIDE);
  CSingleMonitorView* view = View();
  if (CTmOrderRow* row = GetRow()) {
    view->SetPendingAction(0, kSteps[index]);
    view->ApplyPendingAction(row);
  }
}

void CTmActionDlg::OnReprice(UINT id) {
  ShowWindow(SW_HIDE);
  CTmOrderRow* row = GetRow();
  if (!row) return;
  CSingleMonitorView* view = View();
  // The rule must be set before the call, as the order may have to wait for its quote and is
  // changed by the stored rule later.
  view->SetPendingAction(id == kMarket ? 4 : (id == kBid ? 2 : 3), 0);
  view->RepriceWithQuote(row);
}

void CTmActionDlg::OnCancelOrder() {
  ShowWindow(SW_HIDE);
  if (CSingleMonitorView* view = View()) view->CancelOrder();
}
