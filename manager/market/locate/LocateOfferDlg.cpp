/*
 * Shows one locate update in a modeless dialog and sends the trader's answer. Open copies the
 * update into a heap dialog, OnInitDialog fills it as an offer or as a greyed notice with a single
 * button, and OnOK and OnCancel both go through Answer before they destroy the window. Answer
 * turns the stored update back into an order for the main connection. PostNcDestroy ends the
 * object's life, and the constructor and destructor keep the shared list behind OpenDialogs in
 * step.
 */
#include "manager/market/locate/LocateOfferDlg.h"

#include <algorithm>

#include "guilib/NumberText.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "socketlib/DataSocket.h"
#include "utility/DateTimeText.h"

namespace {

constexpr int kLocateKind = 150;
constexpr UINT kTextOfferCaption = 5067;
constexpr UINT kTextOfferHeadline = 5068;
constexpr UINT kTextRejectCaption = 5069;
constexpr UINT kTextPendingCaption = 5070;
constexpr UINT kTextRejectHeadline = 5071;
constexpr UINT kTextPendingHeadline = 5072;
constexpr UINT kTextClose = 2650;
constexpr int kBoldWeight = 700;
constexpr int kButtonShift = 6;

// The pointers do not own their dialogs. A function-local static is built on first use, so it does
// not depend on start-up order.
std::vector<CLocateOfferDlg*>& LiveOfferDialogs() {
  static std::vector<CLocateOfferDlg*> dialogs;
  return dialogs;
}

// "12/16/26 09:30:05" of a 14-digit moment.
CString OfferMomentText(const CString& moment) {
  return ToDateDisplayGui(moment) + " " + ToTimeDisplayGui(moment);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLocateOfferDlg, CDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()

void CLocateOfferDlg::Open(CStationWindows& windows, const COrderUpdateMsg& update) {
  // Placed over the locate window, else over the newest frame.
  CWnd* placeOver = windows.FindFrameOfKind(kLocateKind);
  if (!placeOver && !windows.GetFrameList().empty()) placeOver = windows.GetFrameList().back();
  auto dialog = std::make_unique<CLocateOfferDlg>(update, placeOver);
  // The dialog owns itself from here: it frees itself once its window is gone.
  if (dialog->Create(kTemplate, nullptr)) dialog.release()->ShowWindow(SW_SHOW);
}

const std::vector<CLocateOfferDlg*>& CLocateOfferDlg::OpenDialogs() { return LiveOfferDialogs(); }

CLocateOfferDlg::CLocateOfferDlg(const COrderUpdateMsg& update, CWnd* placeOver)
    : CDialog(kTemplate, nullptr),
      m_update(std::make_unique<COrderUpdateMsg>(update)),
      m_placeOver(placeOver ? placeOver->GetSafeHwnd() : nullptr) {
  // Listed from construction on, so OpenDialogs can briefly hold a dialog whose window does not
  // exist yet.
  LiveOfferDialogs().push_back(this);
}

CLocateOfferDlg::~CLocateOfferDlg() {
  auto& dialogs = LiveOfferDialogs();
  dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
}

bool CLocateOfferDlg::IsOffer() const { return m_update->IsReason(MsgReasons::LocateOffer); }

BOOL CLocateOfferDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The owner only places the dialog: it may close before the trader answers.
  if (CWnd* over = CWnd::FromHandle(m_placeOver)) CenterWindow(over);
  // The bold font keeps the label's own face and size. It is a member because WM_SETFONT stores
  // the handle without copying the font, so it must outlive its use by the controls.
  if (CWnd* label = GetDlgItem(kOfferLabels[0]); label && label->GetFont()) {
    LOGFONT lf{};
    label->GetFont()->GetLogFont(&lf);
    lf.lfWeight = kBoldWeight;
    if (m_bold.CreateFontIndirect(&lf)) {
      label->SetFont(&m_bold);
      if (CWnd* other = GetDlgItem(kBoldLabel)) other->SetFont(&m_bold);
    }
  }
  const COrderUpdateMsg& update = *m_update;
  SetDlgItemText(kSymbol, update.Sym);
  SetDlgItemText(kAccount, update.Acct);
  SetDlgItemText(kQty, FormatQty(update.Qty, true, false));
  SetDlgItemText(kTime, OfferMomentText(update.OrderTime));
  if (IsOffer()) {
    SetWindowText(LoadResText(kTextOfferCaption));
    SetDlgItemText(kHeadline, LoadResText(kTextOfferHeadline));
    SetDlgItemText(kOfferQty, FormatQty(update.OfferQty, true, false));
    if (HasGlobal()) {
      constexpr int kShownDecimals = 2;
      constexpr int kMostDecimals = 6;
      SetDlgItemText(kOfferPrice, StationFormatting().FormatNumberGrouped(
                                      update.OfferPrice, kShownDecimals, kMostDecimals, false));
      // The offer time is the server's clock when the dialog opens, not a field of the update.
      SetDlgItemText(kOfferTime, OfferMomentText(DateTimeToText(StationSession().GetServerTime())));
    }
    return TRUE;
  }
  const bool rejected = update.IsReason(MsgReasons::LocateReject);
  SetWindowText(LoadResText(rejected ? kTextRejectCaption : kTextPendingCaption));
  SetDlgItemText(kHeadline, LoadResText(rejected ? kTextRejectHeadline : kTextPendingHeadline));
  for (const UINT id : kOfferLabels) {
    if (CWnd* label = GetDlgItem(id)) label->EnableWindow(FALSE);
  }
  for (const UINT id : {kOfferQty, kOfferPrice, kOfferTime}) {
    if (CWnd* field = GetDlgItem(id)) field->EnableWindow(FALSE);
  }
  if (CWnd* decline = GetDlgItem(IDCANCEL)) decline->ShowWindow(SW_HIDE);
  if (CWnd* close = GetDlgItem(IDOK)) {
    close->SetWindowText(LoadResText(kTextClose));
    // GetWindowRect answers in screen coordinates and MoveWindow wants the parent's, hence the
    // conversion. The shift is half the width plus 6: a button 80 wide at 20 moves by 46 to 66.
    CRect place;
    close->GetWindowRect(&place);
    ScreenToClient(&place);
    place.OffsetRect(place.Width() / 2 + kButtonShift, 0);
    close->MoveWindow(place);
  }
  return TRUE;
}

void CLocateOfferDlg::Answer(MsgReasons reason) {
  if (!IsOffer() || !HasGlobal()) return;
  CStationSession& session = StationSession();
  CDataSocket* main = session.GetMainConnection();
  if (!main) return;
  COrderMsg order;
  // The conversion comes first so that the reason and quantity set after it stand. Qty becomes the
  // offered size: with 1,000 asked and 600 offered, the answer carries 600.
  CMsgConversions::OrderUpdateMsgToOrderMsg(&order, m_update.get());
  order.SetReason(reason);
  order.Qty = m_update->OfferQty;
  main->SetSourceInfo(&order);
  order.OriginPid = session.GetUserId();
  // The origin fields are copied from the source fields, so SetSourceInfo has to run before.
  order.OriginHostName = order.SourceHostName.Str();
  order.OriginIp = order.SourceIp.Str();
  session.SendToServer(&order);
}

// For a rejection or a pending state this is the close button, and Answer returns without sending.
void CLocateOfferDlg::OnOK() {
  Answer(MsgReasons::LocateAccept);
  DestroyWindow();
}

void CLocateOfferDlg::OnCancel() {
  Answer(MsgReasons::LocateDecline);
  DestroyWindow();
}

// By default a dialog turns its close box into Cancel, which here would send a decline.
void CLocateOfferDlg::OnClose() { DestroyWindow(); }

void CLocateOfferDlg::PostNcDestroy() { DeleteWhenUnwound(); }
