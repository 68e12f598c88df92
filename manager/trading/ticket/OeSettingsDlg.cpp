/*
 * Carries a ticket's order defaults from `values` into the controls and back. OnInitDialog fills
 * the lists and creates the price boxes, then ShowValues turns stored forms (signs, -1, stored
 * words) into what the fields show; OnReload sends the station's general settings down the same
 * path. OnOK checks the fields in turn and writes `values` only when none is refused. UpdateStates
 * runs at idle time and takes enabling and label colours from the controls themselves, since the
 * exchanged members are only as fresh as the last UpdateData.
 */
#include "manager/trading/ticket/OeSettingsDlg.h"

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/ticket/L1Rules.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

// The words the frame stores for the flat side, and what the dialog shows for them.
constexpr UINT kStoredFlatBuys = 2821;
constexpr UINT kStoredFlatShorts = 2822;
constexpr UINT kTextFlatBuys = 7460;
constexpr UINT kTextFlatShorts = 7461;
constexpr UINT kCaption = 2826;
// Shown in place of a negative stored quantity to open; a stored 0 is shown as it is, and OK
// refuses it.
constexpr int kQtyToOpenFallback = 1000;

}  // namespace

BEGIN_MESSAGE_MAP(COeSettingsDlg, CDialog)
ON_BN_CLICKED(COeSettingsDlg::kReloadId, OnReload)
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

COeSettingsDlg::COeSettingsDlg(CWnd* parent) : COeSettingsDlg(parent, kTemplate, kPriceDefId) {}

COeSettingsDlg::COeSettingsDlg(CWnd* parent, UINT templateId, UINT priceDefId)
    : CDialog(templateId, parent), m_priceDefId(priceDefId) {
  // Both start at the plain text colour, which is also what UpdateStates gives an unmarked label,
  // so its first comparison finds a change only if a mode is really selected.
  m_addColor = m_closeColor = GetSysColor(COLOR_WINDOWTEXT);
}

void COeSettingsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kQtyToOpenId, m_qtyToOpen);
  DDX_Text(dx, kCloseId, m_closeMagnitude);
  DDX_CBIndex(dx, kCloseKindId, m_closeKind);
  DDX_CBString(dx, kIncrementId, m_incrementText);
  DDX_CBString(dx, kModeId, m_modeText);
  DDX_CBIndex(dx, kFlatId, m_flatIndex);
  DDX_Check(dx, kAsNumberId, m_asNumber);
  DDX_Check(dx, m_priceDefId, m_priceDef);
  DDX_Check(dx, kUpdatePriceId, m_updatePrice);
  // In a template without the broker fields the members keep what ShowValues put there, so OK
  // hands the stored brokers back, merely trimmed.
  if (GetDlgItem(kListedId)) DDX_Text(dx, kListedId, m_listed);
  if (GetDlgItem(kOtcId)) DDX_Text(dx, kOtcId, m_otc);
  DDX_CBString(dx, kAccountId, m_account);
  DDX_CBString(dx, kDestId, m_dest);
}

BOOL COeSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The order matters: ShowValues selects entries by index and text, so the lists must be filled
  // first, and it writes the price texts only into boxes that already have a window.
  FillLists();
  CreatePriceBox(m_buyPrice, kBuyPlaceId, kBuyPriceId);
  CreatePriceBox(m_sellPrice, kSellPlaceId, kSellPriceId);
  ShowValues(values);
  return TRUE;
}

void COeSettingsDlg::FillLists() {
  const auto combo = [this](UINT id) { return static_cast<CComboBox*>(GetDlgItem(id)); };
  if (CComboBox* accounts = combo(kAccountId); accounts && HasGlobal()) {
    for (const auto& [name, item] : StationCache().GetAccounts()) {
      if (!name.IsEmpty()) accounts->AddString(name);
    }
    // Inserted after the names, because InsertString places an entry exactly where it is told even
    // in a sorted box; "*" and the empty entry thus stay on top.
    accounts->InsertString(0, "*");
    accounts->InsertString(1, "");
  }
  if (CComboBox* dests = combo(kDestId); dests && HasGlobal()) {
    for (const auto& info : StationDestInfo()) {
      // The "*" destination is left out here because it gets its fixed place at the top below.
      if (info && info->Instrument == 'E' && info->Dest != "*" && info->Type != 'A' &&
          info->Enabled) {
        dests->AddString(info->Dest);
      }
    }
    dests->InsertString(0, "*");
    dests->InsertString(1, "");
    if ((StationConfig().Features2 & 0x1u) != 0) {
      StationWindows().FillBracketedNameCombo(dests, 'E');
    }
  }
  if (CComboBox* box = combo(kIncrementId)) box->AddString(LoadResText(kTextNextMultiple));
  // The order of these two entries is part of the data: m_closeKind is the index, 0 for a
  // percentage and 1 for a fixed quantity. The flat side's list further down depends on its order
  // in the same way.
  if (CComboBox* box = combo(kCloseKindId)) {
    box->AddString(LoadResText(kTextClosePercent));
    box->AddString(LoadResText(kTextFixed));
  }
  if (CComboBox* box = combo(kModeId)) {
    box->AddString(LoadResText(kTextAdd));
    box->AddString(LoadResText(kTextClosesPosition));
  }
  if (CComboBox* box = combo(kFlatId)) {
    box->AddString(LoadResText(kTextFlatBuys));
    box->AddString(LoadResText(kTextFlatShorts));
  }
  const char type = HasGlobal() ? StationSession().GetStationType() : 0;
  const bool stopLimits = HasGlobal() && (StationConfig().Features & 0x100u) != 0 &&
                          (!secondStopNeedsServerFlag || StationSession().IsServerStop());
  // The list's length varies with the station. For type 'L' with stop limits allowed it holds the
  // empty entry and the synthetic stop, so a stored 2 sits at index 1; other types have it at
  // index 2. SelectCondition and StoredCondition therefore go by the word.
  for (UINT id : {kBuyStopId, kSellStopId}) {
    CComboBox* box = combo(id);
    if (!box) continue;
    box->AddString("");
    if (type != 'L') box->AddString(LoadResText(kTextStop));
    if (stopLimits) box->AddString(LoadResText(kTextSyntheticStop));
  }
}

void COeSettingsDlg::CreatePriceBox(CPriceSpinCombo& box, UINT placeId, UINT id) {
  // After a failed creation the other methods skip this box through their GetSafeHwnd tests, and
  // its text reads as empty, which OK refuses.
  if (!box.CreateInPlaceOf(this, placeId, id)) return;
  CPriceEdit& edit = box.GetCombo().GetEdit();
  if (HasGlobal()) {
    const auto& general = StationSettings().VurGeneral;
    edit.SetIncAmt(general.PriceInc);
    edit.SetIncAmtLR(general.PriceIncLR);
    edit.SetShiftIncAmt(general.PriceIncShift);
    edit.SetShiftIncAmtLR(general.PriceIncLRShift);
  }
  edit.SetDecimal(true);
  edit.SetAllowEdit(false);
  box.GetCombo().Fill(false, true);
}

// Replaces every field with `v`, converted to its displayed form; `values` itself is not written,
// so OnReload can show other settings without committing them.
void COeSettingsDlg::ShowValues(const SValues& v) {
  m_qtyToOpen = v.qtyToOpen < 0 ? kQtyToOpenFallback : v.qtyToOpen;
  // A negative increment appears as the next-multiple word, any other as its digits: -1 gives the
  // word, 100 gives "100".
  m_incrementText = v.qtyToInc < 0 ? LoadResText(kTextNextMultiple) : CString();
  if (v.qtyToInc >= 0) m_incrementText.Format("%d", v.qtyToInc);
  // The sign of the stored quantity picks the kind: 50 shows as 50 percent, -300 as a fixed 300. A
  // stored 0 becomes a fixed 0, which OK refuses until a quantity is entered.
  m_closeKind = v.qtyToClose <= 0 ? 1 : 0;
  m_closeMagnitude = v.qtyToClose <= 0 ? -v.qtyToClose : v.qtyToClose;
  m_modeText = LoadResText(v.qtyIsClose ? kTextClosesPosition : kTextAdd);
  // Any stored word other than the one for shorts, an empty one included, shows as the first
  // entry.
  m_flatIndex = v.flatPrice == LoadResText(kStoredFlatShorts) ? 1 : 0;
  m_asNumber = v.priceAsNum;
  m_priceDef = v.priceDef;
  m_updatePrice = v.updatePrice;
  m_listed = v.defListed;
  m_otc = v.defOtc;
  m_account = v.defAcct;
  m_dest = v.defDest;
  UpdateData(FALSE);
  SelectCondition(kBuyStopId, v.buyStp);
  SelectCondition(kSellStopId, v.sellStp);
  if (m_buyPrice.GetSafeHwnd()) {
    m_buyPrice.GetCombo().SetWindowText(PriceAndIncToStr(v.buyPrice, v.buyInc));
  }
  if (m_sellPrice.GetSafeHwnd()) {
    m_sellPrice.GetCombo().SetWindowText(PriceAndIncToStr(v.sellPrice, v.sellInc));
  }
  // Run at once rather than left to idle time, so that enabling matches the new values from the
  // start.
  UpdateStates();
}

void COeSettingsDlg::OnReload() {
  if (!HasGlobal()) return;
  const auto& general = StationSettings().VurGeneral;
  // What is not copied below keeps its initial value: the update-price box is cleared and both
  // broker fields are emptied.
  SValues v;
  v.qtyToOpen = general.QtyToOpen;
  v.qtyToClose = general.QtyToClose;
  v.qtyToInc = general.QtyToInc;
  v.qtyIsClose = general.QtyIsClose;
  v.buyStp = general.BuyStp;
  v.sellStp = general.SellStp;
  v.priceAsNum = general.PriceAsNum;
  v.priceDef = general.PriceDef;
  v.flatPrice = general.FlatPrice;
  v.buyPrice = general.BuyPrice;
  v.buyInc = general.BuyInc;
  v.sellPrice = general.SellPrice;
  v.sellInc = general.SellInc;
  v.defAcct = v.defDest = "*";
  ShowValues(v);
  for (UINT id : {kBuyStopId, kSellStopId}) {
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(id))) box->SetCurSel(-1);
  }
}

bool COeSettingsDlg::Refuse(UINT text, CWnd* focus) {
  // Recorded before the message box, since OnOK tells a refusal from success by this member and
  // not by the return value.
  m_lastFault = text;
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kCaption), MB_ICONWARNING, nullptr);
  if (focus) focus->SetFocus();
  return false;
}

void COeSettingsDlg::OnOK() {
  m_lastFault = 0;
  // When the exchange itself fails, the dialog stays open with no fault recorded.
  if (!UpdateData(TRUE)) return;
  CString buyText;
  CString sellText;
  if (m_buyPrice.GetSafeHwnd()) m_buyPrice.GetCombo().GetWindowText(buyText);
  if (m_sellPrice.GetSafeHwnd()) m_sellPrice.GetCombo().GetWindowText(sellText);
  buyText.Trim();
  sellText.Trim();
  const bool nextMultiple = m_incrementText == LoadResText(kTextNextMultiple);
  std::size_t used = 0;
  const double increment = OrvStrtod(std::string_view(m_incrementText.GetString()), &used);
  // The whole text must be a number: "100" passes, while "100x" stops the parse at 3 of 4
  // characters and an empty text uses none.
  const bool incrementNumber =
      used > 0 && used == static_cast<std::size_t>(m_incrementText.GetLength());
  // A single chain, so only the first failing field is reported and focused.
  if (m_qtyToOpen <= 0) {
    Refuse(2825, GetDlgItem(kQtyToOpenId));
  } else if (m_closeKind == 0 && (m_closeMagnitude < 1 || m_closeMagnitude > 100)) {
    Refuse(2827, GetDlgItem(kCloseId));
  } else if (m_closeKind == 1 && m_closeMagnitude < 1) {
    Refuse(2828, GetDlgItem(kCloseId));
  } else if (!nextMultiple && !(incrementNumber && increment >= 1)) {
    Refuse(2829, GetDlgItem(kIncrementId));
  } else if (m_modeText.IsEmpty()) {
    Refuse(2830, GetDlgItem(kModeId));
  } else if (m_flatIndex < 0) {
    Refuse(2831, GetDlgItem(kFlatId));
  } else if (buyText.IsEmpty()) {
    Refuse(2832, &m_buyPrice.GetCombo());
  } else if (sellText.IsEmpty()) {
    Refuse(2833, &m_sellPrice.GetCombo());
  }
  if (m_lastFault) return;
  values.qtyToOpen = m_qtyToOpen;
  // The reverse of ShowValues: a fixed 300 is stored as -300, 50 percent as 50.
  values.qtyToClose = m_closeKind == 1 ? -m_closeMagnitude : m_closeMagnitude;
  // The cast drops a fraction, so 2.5 is stored as 2.
  values.qtyToInc = nextMultiple ? -1 : static_cast<int>(increment);
  values.qtyIsClose = m_modeText == LoadResText(kTextClosesPosition);
  values.flatPrice = LoadResText(m_flatIndex == 1 ? kStoredFlatShorts : kStoredFlatBuys);
  const l1::SPriceWord buy = l1::SplitPriceWord(buyText);
  const l1::SPriceWord sell = l1::SplitPriceWord(sellText);
  values.buyPrice = buy.word;
  values.buyInc = buy.increment;
  values.sellPrice = sell.word;
  values.sellInc = sell.increment;
  values.buyStp = StoredCondition(kBuyStopId);
  values.sellStp = StoredCondition(kSellStopId);
  values.priceAsNum = m_asNumber != 0;
  values.priceDef = m_priceDef != 0;
  values.updatePrice = m_updatePrice != 0;
  values.defListed = m_listed.Trim();
  values.defOtc = m_otc.Trim();
  values.defAcct = m_account.Trim();
  values.defDest = m_dest.Trim();
  CDialog::OnOK();
}

void COeSettingsDlg::SelectCondition(UINT id, int stored) {
  auto* box = static_cast<CComboBox*>(GetDlgItem(id));
  if (!box) return;
  const CString word = stored == 1   ? LoadResText(kTextStop)
                       : stored == 2 ? LoadResText(kTextSyntheticStop)
                                     : CString();
  // FindStringExact returns -1 for a word the station's list lacks, which leaves the box without a
  // selection. A stored 0 selects the empty entry at the top.
  box->SetCurSel(stored >= 1 && stored <= 2 ? box->FindStringExact(-1, word)
                 : stored == 0              ? 0
                                            : -1);
}

int COeSettingsDlg::StoredCondition(UINT id) {
  auto* box = static_cast<CComboBox*>(GetDlgItem(id));
  const int at = box ? box->GetCurSel() : -1;
  // No selection (-1) and the empty entry (0) both mean no preset.
  if (at <= 0) return 0;
  CString word;
  box->GetLBText(at, word);
  // By its word, not its place: without the stop the stop limit is second in the list.
  return word == LoadResText(kTextSyntheticStop) ? 2 : word == LoadResText(kTextStop) ? 1 : 0;
}

bool COeSettingsDlg::Checked(UINT id) {
  const CWnd* box = GetDlgItem(id);
  return box && IsDlgButtonChecked(id) == BST_CHECKED;
}

void COeSettingsDlg::UpdateStates() {
  const bool priceDef = Checked(m_priceDefId);
  const auto priceText = [](CPriceSpinCombo& box) {
    CString text;
    if (box.GetSafeHwnd()) box.GetCombo().GetWindowText(text);
    return text;
  };
  const std::pair<UINT, CPriceSpinCombo*> stops[] = {{kBuyStopId, &m_buyPrice},
                                                     {kSellStopId, &m_sellPrice}};
  for (const auto& [id, price] : stops) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    if (!box) continue;
    // A stop preset applies to a price word, not to a fixed price.
    const bool word = priceText(*price).Find('(') >= 0;
    box->EnableWindow(priceDef && word);
    // With the selection gone StoredCondition returns 0, so a preset chosen for a word is not
    // stored with a fixed price.
    if (!word) box->SetCurSel(-1);
    if (price->GetSafeHwnd()) {
      price->EnableWindow(priceDef);
      price->GetCombo().EnableWindow(priceDef);
      price->GetSpin().EnableWindow(priceDef);
    }
  }
  if (CWnd* asNumber = GetDlgItem(kAsNumberId)) asNumber->EnableWindow(priceDef);
  if (CWnd* update = GetDlgItem(kUpdatePriceId)) {
    // Depends on two boxes: the price default must be on and the as-number box ticked.
    update->EnableWindow(priceDef && Checked(kAsNumberId));
  }
  CString mode;
  if (CWnd* box = GetDlgItem(kModeId)) box->GetWindowText(mode);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const bool closing = mode == LoadResText(kTextClosesPosition);
  const COLORREF close = closing ? RGB(0, 0, 255) : text;
  const COLORREF add = !closing && mode == LoadResText(kTextAdd) ? RGB(0, 0, 255) : text;
  // This runs on each idle message, so the dialog is repainted only when a colour has changed;
  // otherwise it would repaint again and again.
  if (add != m_addColor || close != m_closeColor) {
    m_addColor = add;
    m_closeColor = close;
    Invalidate();
  }
}

COLORREF COeSettingsDlg::GetLabelColor(UINT id) const {
  // Any id but the add label's gets the closing colour, so OnCtlColor filters the ids before
  // asking.
  return id == kAddLabelId ? m_addColor : m_closeColor;
}

HBRUSH COeSettingsDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  // The base class goes first because it may set the text colour itself; the label's colour must
  // come after it to last.
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
  if (!wnd) return brush;
  const UINT id = static_cast<UINT>(wnd->GetDlgCtrlID());
  if (id == kAddLabelId || id == kCloseLabelId) dc->SetTextColor(GetLabelColor(id));
  return brush;
}

LRESULT COeSettingsDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateStates();
  // Zero tells the modal loop that no more idle work is wanted until further messages arrive.
  return 0;
}
