/*
 * Shows one order record in a dialog form and turns the edited form into a maintenance request.
 * OnOrderRecordReply keeps its own copy of the record in m_loaded and writes the derived form to
 * the controls. OnSave reads the controls back, checks them, and builds the request from the
 * record first and the form second. Three tables tie controls to form fields, so reading and
 * writing follow the same list. UpdateEnabling derives which boxes are live from the texts shown,
 * and runs again after a load, a choice or typing in the price box.
 */
#include "manager/maint/OrderMaintView.h"

#include <cctype>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/maint/MaintControls.h"
#include "manager/maint/OrderMaintFrame.h"
#include "manager/windows/OrderFieldLists.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"

namespace {

namespace OI = OrderMaintIds;
namespace W = OrderMaintTexts;
namespace MC = maintcontrols;

// OrderFlags2 bit 3: the order's prices may be negative.
constexpr int kNegativePricesFlag = 1 << 3;

// The form's texts, in edits or in combos, and the control each lives in.
struct SOrderMaintText {
  int control;
  CString SOrderMaintForm::*field;
  bool combo;
};
// ReadForm and WriteForm both walk this table, so a row added here is shown and read back
// together. The combo mark picks the combo helpers instead of the plain dialog text calls and must
// match the control's real kind.
const SOrderMaintText kOrderMaintTexts[] = {
    {OI::kAction, &SOrderMaintForm::action, true},
    {OI::kStation, &SOrderMaintForm::station, true},
    {OI::kSide, &SOrderMaintForm::side, false},
    {OI::kSymbol, &SOrderMaintForm::symbol, false},
    {OI::kPrice, &SOrderMaintForm::price, true},
    {OI::kStopPrice, &SOrderMaintForm::stop, false},
    {OI::kType, &SOrderMaintForm::type, true},
    {OI::kTif, &SOrderMaintForm::tif, true},
    {OI::kAccount, &SOrderMaintForm::account, true},
    {OI::kDest, &SOrderMaintForm::dest, false},
    {OI::kCommName, &SOrderMaintForm::commName, true},
};
struct SOrderMaintNumber {
  int control;
  int SOrderMaintForm::*field;
};
const SOrderMaintNumber kOrderMaintNumbers[] = {
    {OI::kSeqNo, &SOrderMaintForm::seqNo},
    {OI::kQty, &SOrderMaintForm::qty},
    {OI::kLeaves, &SOrderMaintForm::leaves},
    {OI::kDisplay, &SOrderMaintForm::display},
};
struct SOrderMaintBox {
  int control;
  bool SOrderMaintForm::*field;
};
const SOrderMaintBox kOrderMaintBoxes[] = {
    {OI::kExecG, &SOrderMaintForm::execG},         {OI::kExecF, &SOrderMaintForm::execF},
    {OI::kExecE, &SOrderMaintForm::execE},         {OI::kFlag2Bit2, &SOrderMaintForm::flag2Bit2},
    {OI::kFlag2Bit6, &SOrderMaintForm::flag2Bit6},
};

// One letter anywhere is enough: "12.50" gives false, "12.5a" gives true. The cast matters because
// isalpha is undefined for negative char values.
bool HasLetter(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    if (std::isalpha(static_cast<unsigned char>(text.GetAt(i)))) return true;
  }
  return false;
}

}  // namespace

IMPLEMENT_DYNCREATE(COrderMaintView, CFormView)

BEGIN_MESSAGE_MAP(COrderMaintView, CFormView)
ON_BN_CLICKED(OrderMaintIds::kSave, OnSave)
ON_BN_CLICKED(OrderMaintIds::kCloseButton, OnClose)
ON_CBN_DROPDOWN(OrderMaintIds::kStation, OnStationDropDown)
ON_CBN_SELENDOK(OrderMaintIds::kType, OnTypeChosen)
ON_CBN_SELENDOK(OrderMaintIds::kPrice, OnPriceChosen)
ON_CBN_EDITCHANGE(OrderMaintIds::kPrice, UpdateEnabling)
ON_NOTIFY(UDN_DELTAPOS, 1620, OnQtyStep)
ON_NOTIFY(UDN_DELTAPOS, 1675, OnLeavesStep)
ON_NOTIFY(UDN_DELTAPOS, 1677, OnDisplayStep)
ON_NOTIFY(UDN_DELTAPOS, 1692, OnStopStep)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

COrderMaintView::COrderMaintView() : CFormView(kForm) {}
COrderMaintView::~COrderMaintView() = default;

// The edits and combos are subclassed here because InitForm works through these members; it must
// run after this method.
void COrderMaintView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // The cast leaves m_frame null under a parent of another kind, which is why the other methods
  // test it before use.
  m_frame = dynamic_cast<COrderMaintFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  m_qty.SubclassDlgItem(OI::kQty, this);
  m_leaves.SubclassDlgItem(OI::kLeaves, this);
  m_display.SubclassDlgItem(OI::kDisplay, this);
  m_stop.SubclassDlgItem(OI::kStopPrice, this);
  m_type.SubclassDlgItem(OI::kType, this);
  m_tif.SubclassDlgItem(OI::kTif, this);
  m_account.SubclassDlgItem(OI::kAccount, this);
  // OnCtlColor needs a brush for the side box even before a record has set the side, so one is
  // made from the starting colour.
  m_sideBrush.CreateSolidBrush(m_sideColour);
}

// Accounts, quantity steps and tick sizes come from the station's globals and are skipped without
// them. The remaining lists are filled either way, and the enabling is worked out last, from the
// filled controls.
void COrderMaintView::InitForm() {
  if (HasGlobal()) {
    auto* accounts = static_cast<CComboBox*>(GetDlgItem(OI::kAccount));
    for (const auto& [name, acct] : StationCache().GetAccounts()) {
      if (accounts && !name.IsEmpty()) accounts->AddString(name);
    }
    const CAppSettings& settings = StationSettings();
    // A setting of zero or less would give no usable step, so it falls back to 100: 50 stays 50, 0
    // becomes 100.
    const int step = settings.VurGeneral.QtyInc > 0 ? settings.VurGeneral.QtyInc : 100;
    m_qty.SetIncAmt(step);
    m_display.SetIncAmt(step);
    orderlists::ApplyTickSizes(m_stop, CString(), false);
  }
  if (auto* comm = static_cast<CComboBox*>(GetDlgItem(OI::kCommName)))
    orderlists::FillCommissions(*comm);
  m_type.Fill(false, false, false, false);
  m_tif.Fill();
  if (auto* action = static_cast<CComboBox*>(GetDlgItem(OI::kAction))) {
    action->AddString(LoadResText(W::kChange));
    action->AddString(LoadResText(W::kCloseOpen));
    action->SetCurSel(0);
  }
  if (auto* prices = static_cast<CComboBox*>(GetDlgItem(OI::kPrice))) {
    // These words share the combo with typed prices. UpdateEnabling tells the two apart by looking
    // for a letter.
    for (UINT word : {W::kMarket, W::kMarketOnClose, W::kClose, W::kPegged, W::kMarketToLimit}) {
      prices->AddString(LoadResText(word));
    }
  }
  for (int id : {OI::kOrderTime, OI::kReceivedTime}) {
    if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id))) picker->SetFormat("HH:mm:ss");
  }
  UpdateEnabling();
}

// Passes the loaded record's station along, or an empty text before a record has come. Unlike
// OnStationListReply, it leaves m_stationReplyArrived as it was.
void COrderMaintView::FillStationsFromList(const CStringList& stations) {
  MC::FillStations(this, OI::kStation, stations, m_loaded ? m_loaded->Station : CString());
}

void COrderMaintView::OnStationListReply(const CStationListRplyMsg& reply) {
  MC::FillStations(this, OI::kStation, reply, m_loaded ? m_loaded->Station : CString());
  m_stationReplyArrived = true;
}

void COrderMaintView::OnStationDropDown() {
  if (m_frame) {
    MC::DropDownStations(this, OI::kStation, MC::ComboText(this, OI::kAccount), *m_frame,
                         m_stationReplyArrived);
  }
}

// The record is copied first because NegativeAllowed reads m_loaded. The combo entries and the
// stop edit's sign rule are then set before WriteForm puts values in them, and the side colour and
// enabling follow from what was written.
void COrderMaintView::OnOrderRecordReply(const COrderRecordRplyMsg& reply) {
  m_loaded = std::make_unique<COrderRecordRplyMsg>(reply);
  const SOrderMaintForm f = OrderMaintFormOf(*m_loaded);
  // The record's commission name and station may not be in the lists, so they are added before
  // WriteForm tries to select them.
  MC::AddIfMissing(this, OI::kCommName, f.commName);
  MC::AddIfMissing(this, OI::kStation, f.station);
  const bool negative = NegativeAllowed();
  m_stop.SetNegative(negative);
  WriteForm(f);
  m_snapshot = ReadForm();
  SetSideColour(f.side);
  UpdateEnabling();
  m_qty.SetFocus();
  // Selects the whole quantity, so that the first key typed replaces it.
  m_qty.SetSel(0, -1);
}

// Reads disabled boxes like enabled ones, so a value that must not be sent has to be cleared, not
// just disabled.
SOrderMaintForm COrderMaintView::ReadForm() {
  SOrderMaintForm f;
  for (const auto& text : kOrderMaintTexts) {
    if (text.combo) {
      f.*text.field = MC::ComboText(this, text.control);
    } else {
      GetDlgItemText(text.control, f.*text.field);
    }
  }
  for (const auto& number : kOrderMaintNumbers) {
    CString text;
    GetDlgItemText(number.control, text);
    // An empty box reads as 0 here, so a cleared quantity and a typed 0 look the same to the
    // check.
    f.*number.field = std::atoi(text.GetString());
  }
  for (const auto& box : kOrderMaintBoxes) {
    f.*box.field = IsDlgButtonChecked(box.control) == BST_CHECKED;
  }
  f.orderDate = MC::PickerDate(this, OI::kOrderDate);
  f.orderTime = MC::PickerTime(this, OI::kOrderTime);
  f.receivedTime = MC::PickerTime(this, OI::kReceivedTime);
  return f;
}

void COrderMaintView::WriteForm(const SOrderMaintForm& f) {
  for (const auto& text : kOrderMaintTexts) {
    if (text.combo) {
      MC::SelectText(this, text.control, f.*text.field);
    } else {
      SetDlgItemText(text.control, f.*text.field);
    }
  }
  for (const auto& number : kOrderMaintNumbers) {
    CString text;
    text.Format("%d", f.*number.field);
    SetDlgItemText(number.control, text);
  }
  for (const auto& box : kOrderMaintBoxes) {
    CheckDlgButton(box.control, f.*box.field ? BST_CHECKED : BST_UNCHECKED);
  }
  MC::SetPickers(this, OI::kOrderDate, OI::kOrderTime, f.orderDate, f.orderTime);
  // The received time has no date control of its own: 0 is passed in its place, and the order's
  // date supplies the date part.
  MC::SetPickers(this, 0, OI::kReceivedTime, f.orderDate, f.receivedTime);
}

// Looks for the buy and sell words inside the side text, ignoring case, so a longer side that
// contains the buy word is blue too. Buy is tested before sell, and a side with neither word gets
// the purple.
void COrderMaintView::SetSideColour(const CString& side) {
  const CString upper = CString(side).MakeUpper();
  const auto holds = [&](UINT word) {
    const CString text = CString(LoadResText(word)).MakeUpper();
    // An empty resource text could be found in any side, so it never counts as a match.
    return !text.IsEmpty() && upper.Find(text.GetString()) >= 0;
  };
  m_sideColour = holds(kTextBuy)    ? RGB(0, 0, 255)
                 : holds(kTextSell) ? RGB(255, 0, 0)
                                    : RGB(192, 0, 192);
  // The one brush member is reused for each colour, so the old handle is released before the new
  // one is created.
  m_sideBrush.DeleteObject();
  m_sideBrush.CreateSolidBrush(m_sideColour);
  // The new colour shows only once the box asks for its brush again through OnCtlColor.
  if (CWnd* sideBox = GetDlgItem(OI::kSide)) sideBox->Invalidate();
}

// The text background and the brush use the same colour, so the area behind the letters matches
// the rest of the box. The brush is a member because it must outlive this call while the control
// paints.
HBRUSH COrderMaintView::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CFormView::OnCtlColor(dc, wnd, kind);
  if (wnd && wnd->GetDlgCtrlID() == OI::kSide) {
    dc->SetBkColor(m_sideColour);
    dc->SetTextColor(RGB(255, 255, 255));
    return m_sideBrush;
  }
  return brush;
}

// False while no record is loaded. With one, only bit value 8 counts: flags of 12 allow negative
// prices, flags of 4 do not.
bool COrderMaintView::NegativeAllowed() const {
  return m_loaded && (m_loaded->OrderFlags2 & kNegativePricesFlag) != 0;
}

// A price containing a letter takes the place of a type, so the type combo is disabled for it. The
// stop box is live only while the type combo shows exactly the stop limit word from the resources.
void COrderMaintView::UpdateEnabling() {
  if (CWnd* type = GetDlgItem(OI::kType))
    type->EnableWindow(!HasLetter(MC::ComboText(this, OI::kPrice)));
  const bool stopLimit = MC::ComboText(this, OI::kType) == LoadResText(W::kStopLimit);
  if (CWnd* stop = GetDlgItem(OI::kStopPrice)) stop->EnableWindow(stopLimit);
}

// ReadForm would still pick up a stop price left in the disabled box, so it is emptied for types
// other than stop limit.
void COrderMaintView::OnTypeChosen() {
  if (MC::ComboText(this, OI::kType) != LoadResText(W::kStopLimit))
    SetDlgItemText(OI::kStopPrice, "");
  UpdateEnabling();
}

void COrderMaintView::OnPriceChosen() {
  auto* prices = static_cast<CComboBox*>(GetDlgItem(OI::kPrice));
  if (prices && prices->GetCurSel() >= 0) {
    // Setting the selection from code sends no notification, so OnTypeChosen does not run and the
    // stop price has to be cleared here.
    m_type.SetCurSel(-1);
    SetDlgItemText(OI::kStopPrice, "");
  }
  UpdateEnabling();
}

// Only the direction of the spin is used, so a larger delta still moves one step. A result of 0
// lets the spin control's own change go ahead.
void COrderMaintView::OnQtyStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_qty.IncrementQty(reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1, 100, 100);
}

// InitForm sets no step for this edit, unlike the quantity and the display.
void COrderMaintView::OnLeavesStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_leaves.IncrementQty(reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1, 100, 100);
}

void COrderMaintView::OnDisplayStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_display.IncrementQty(reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1, 100, 100);
}

// Here the delta is passed on whole, not cut to its sign as in the quantity handlers.
void COrderMaintView::OnStopStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_stop.IncrementPrice(reinterpret_cast<NMUPDOWN*>(header)->iDelta, true, false, true);
}

// Posted, not sent, so this button handler returns before the frame handles the close.
void COrderMaintView::OnClose() {
  if (m_frame) m_frame->PostMessage(WM_COMMAND, COrderMaintFrame::kCmdClose, 0);
}

// The focus is set after the box is dismissed, since a closing message box gives the focus back to
// its owner's side.
void COrderMaintView::Warn(UINT text, int focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextOrderMaintCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* control = GetDlgItem(focus)) control->SetFocus();
}

void COrderMaintView::OnSave() {
  // The request takes its instrument and identity from the record: without one nothing goes.
  if (!m_loaded) {
    Warn(W::kNoRecord, OI::kAction);
    return;
  }
  SOrderMaintForm form = ReadForm();
  // The form is not const because the check can lower its display; both the box and the request
  // below take the corrected value.
  if (const auto check = CheckOrderMaintForm(form, NegativeAllowed())) {
    Warn(check->text, check->focus);
    return;
  }
  // A display above the leaves was lowered without a word.
  CString display;
  display.Format("%d", form.display);
  SetDlgItemText(OI::kDisplay, display);
  // The checks above need no session, so the supervisor gets their warnings even when nothing can
  // be sent.
  if (!m_frame || !HasGlobal()) return;
  CStationSession& session = StationSession();
  COrderMaintRqstMsg request;
  // The order matters: the record fills the request, the form's edits overwrite it, and the
  // instrument is then worked out from the symbol as typed, with the record's instrument passed
  // in.
  CMsgConversions::OrderRecordToMaintRqst(&request, m_loaded.get());
  BuildOrderMaintRqst(form, request);
  request.Instrument = StationSymbols().GetInstrumentType(form.symbol, m_loaded->Instrument);
  if (!session.HasMainConnection()) return;
  session.StampFromMainConnection(request);
  request.OriginPid = StationCmdLine().OriginPid;
  // The origin fields copy the source fields, so this has to come after the stamp.
  request.OriginHostName = request.SourceHostName.Get();
  request.OriginIp = request.SourceIp.Get();
  request.SourceThreadId = m_frame->GetWireId();
  session.SendToServer(&request);
}

// A true return means the key was used up, even if OnSave only showed a warning or sent nothing.
bool COrderMaintView::OnEnterKey(const MSG* msg) {
  if (!HasGlobal()) return false;
  const auto& misc = StationSettings().Misc;
  // Bit 24 of lParam marks an extended key, which for Enter is the one on the number pad. It has
  // its own setting and skips the focus rules below.
  if ((msg->lParam & (1 << 24)) != 0) {
    if (!misc.TransmitKey) return false;
    OnSave();
    return true;
  }
  CWnd* focus = GetFocus();
  const bool onSave = focus && focus == GetDlgItem(OI::kSave);
  const bool inSymbol = focus && focus == GetDlgItem(OI::kSymbol);
  // Ctrl+Enter saves wherever the focus is. Without Ctrl, EnterXmit off saves only from the Save
  // button; EnterXmit on saves from anywhere, except the symbol box when EnterXmitSymbol is also
  // on.
  const bool saves = GetKeyState(VK_CONTROL) < 0 || (!misc.EnterXmit && onSave) ||
                     (misc.EnterXmit && !(misc.EnterXmitSymbol && inSymbol));
  if (!saves) return false;
  OnSave();
  return true;
}
