/*
 * Lets the user enter or change one line of an allocation, and set the allocation options. The
 * functions in the alloc namespace size list columns, fill combo boxes and switch between the two
 * ways of giving a commission. The line dialog shows what entry holds when it opens, and reads the
 * controls into a separate copy that replaces entry once its checks pass. When adding, it hands
 * the line to the owning allocation dialog and stays open; when editing, it closes with IDOK and
 * leaves the result in entry. It keeps a reference to that owner and asks its book for rows,
 * quantities and prices, so the owner must outlive it.
 */
#include "manager/trading/monitor/AllocLineDlgs.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "guilib/OrderCombos.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/monitor/NewAllocationDlg.h"
#include "msglib/admin/AcctItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

namespace {

constexpr UINT kLineTextAddTitle = 6313;
constexpr UINT kLineTextEditTitle = 6314;
constexpr UINT kLineTextChange = 3524;
constexpr UINT kLineTextCancel = 2651;
constexpr UINT kLineTextCaption = 6357;
// The middle of the range 0 to 32767 given to the spins, so that the arrows have room to move both
// ways.
constexpr int kLineSpinMiddle = 16383;
// Bit 30 of the station's Features4, tested in MayMark.
constexpr std::uint32_t kLineMarkRight = 0x40000000;

}  // namespace

namespace alloc {

// Gives each column its share of the list's width plus its fixed pixels, raises it to fit its
// header, then shrinks the columns with room to spare until the total fits. With a width of 500
// and 8 divisions a part is 62 pixels, and the 4 left over go to restColumn. An index outside the
// columns gives that rest to none of them. The divisions must not be 0.
void InsertColumns(CListCtrl& list, std::span<const SColumn> columns, int divisions,
                   int restColumn) {
  constexpr int kHeaderPadding = 16;
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect client;
  list.GetClientRect(&client);
  // The scroll bar's width is kept free, so that its appearance does not cover the last column.
  const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const int part = width / divisions;
  std::vector<int> widths;
  std::vector<int> least;
  int total = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    int pixels = columns[i].parts * part + columns[i].pixels;
    if (static_cast<int>(i) == restColumn) pixels += width % divisions;
    // The header text and its padding set the floor that the shrinking below respects.
    least.push_back(list.GetStringWidth(LoadResText(columns[i].header)) + kHeaderPadding);
    widths.push_back(std::max(pixels, least.back()));
    total += widths.back();
  }
  // Each pass takes up to half the spare width of the column with the most of it. With an excess
  // of 30 and spares of 40 and 10, the first pass takes 20 and the second the last 10, both from
  // the first column.
  for (int excess = total - width; excess > 0;) {
    std::size_t roomiest = 0;
    for (std::size_t i = 1; i < widths.size(); ++i) {
      if (widths[i] - least[i] > widths[roomiest] - least[roomiest]) roomiest = i;
    }
    const int spare = widths.empty() ? 0 : widths[roomiest] - least[roomiest];
    // With every column at its floor the loop gives up, and the columns stay wider than the list.
    if (spare <= 0) break;
    // At least one pixel goes each time; half of a spare of 1 would be 0 and the loop would not
    // end.
    const int take = std::min(excess, std::max(1, spare / 2));
    widths[roomiest] -= take;
    excess -= take;
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    list.InsertColumn(static_cast<int>(i), LoadResText(columns[i].header), columns[i].format,
                      widths[i]);
  }
}

void FillDestinations(CComboBox& box, const CDestInfoList& destinations) {
  std::set<CString> listed;
  for (const auto& info : destinations) {
    // The null test has to come first and the insert last. A name is remembered once its entry has
    // passed the other tests, so a disabled entry does not hide a later enabled one of the same
    // name.
    if (!info || info->Dest == "*" || info->Type == 'A' || !info->Enabled ||
        (info->Instrument != 'E' && info->Instrument != 'O') || !listed.insert(info->Dest).second) {
      continue;
    }
    box.AddString(info->Dest);
  }
}

// Adds the named accounts and, once each, the BoAcct values they refer to, since several accounts
// may share one. The names are also gathered in vectors for the widening at the end.
void FillAccounts(CComboBox& accounts, CComboBox& boAccounts, CWnd& dialog, CBaseCache& cache,
                  const CString& lastAccountEntry) {
  std::vector<CString> names;
  std::vector<CString> boNames;
  std::set<CString> boListed;
  for (const auto& [name, acct] : cache.GetAccounts()) {
    if (name.IsEmpty()) continue;
    names.push_back(name);
    accounts.AddString(name);
    if (acct && !acct->BoAcct.IsEmpty() && boListed.insert(acct->BoAcct).second) {
      boNames.push_back(acct->BoAcct);
      boAccounts.AddString(acct->BoAcct);
    }
  }
  // This extra entry and the none text come after the real names and are not among the texts
  // passed for widening.
  if (!lastAccountEntry.IsEmpty()) accounts.AddString(lastAccountEntry);
  boAccounts.AddString(NoneText());
  WidenDropDown(accounts, dialog, names);
  WidenDropDown(boAccounts, dialog, boNames);
}

bool MayMark(const CStationCfg& config) {
  return (static_cast<std::uint32_t>(config.Features4) & kLineMarkRight) != 0;
}

// Checks the radio button of the mode and enables just the controls that belong to it. The type,
// rate and spin ids are fixed here and their controls are used without a null test, so a calling
// dialog must have all three as well as the schedule combo.
void ShowCommissionMode(CWnd& dialog, int mode, int scheduleComboId) {
  constexpr int kTypeId = 2278;
  constexpr int kRateId = 2276;
  constexpr int kRateSpinId = 2277;
  dialog.CheckRadioButton(kByScheduleMode, kByRateMode, mode);
  const bool bySchedule = mode == kByScheduleMode;
  dialog.GetDlgItem(scheduleComboId)->EnableWindow(bySchedule);
  for (int id : {kTypeId, kRateId, kRateSpinId}) dialog.GetDlgItem(id)->EnableWindow(!bySchedule);
  dialog.GetDlgItem(kRateSpinId)->Invalidate();
}

// Schedule is the fallback, also when neither button is checked.
int CheckedCommissionMode(const CWnd& dialog) {
  return dialog.IsDlgButtonChecked(kByRateMode) == BST_CHECKED ? kByRateMode : kByScheduleMode;
}

// Selects the entry that matches the whole text. Otherwise the selection is cleared first and the
// text written afterwards, because clearing the selection also empties the edit field.
void ShowInCombo(CComboBox& box, const CString& text) {
  const int index = text.IsEmpty() ? -1 : box.FindStringExact(-1, text);
  box.SetCurSel(index);
  if (index < 0) box.SetWindowText(text);
}

}  // namespace alloc

BEGIN_MESSAGE_MAP(CAddAllocDlg, CDialog)
ON_BN_CLICKED(CAddAllocDlg::kAcceptId, OnAccept)
ON_BN_CLICKED(CAddAllocDlg::kCloseId, OnClose)
ON_BN_CLICKED(alloc::kByScheduleMode, OnModeChange)
ON_BN_CLICKED(alloc::kByRateMode, OnModeChange)
ON_BN_CLICKED(CAddAllocDlg::kFillQtyId, OnFillQty)
ON_BN_CLICKED(CAddAllocDlg::kFillPriceId, OnFillPrice)
ON_NOTIFY(UDN_DELTAPOS, CAddAllocDlg::kQtySpinId, OnQtySpin)
ON_NOTIFY(UDN_DELTAPOS, CAddAllocDlg::kPriceSpinId, OnPriceSpin)
ON_NOTIFY(UDN_DELTAPOS, CAddAllocDlg::kRateSpinId, OnRateSpin)
END_MESSAGE_MAP()

CAddAllocDlg::CAddAllocDlg(CNewAllocationDlg& allocation, bool addMode)
    : CDialog(kTemplate, &allocation), m_allocation(allocation), m_addMode(addMode) {}

// Only the mark travels as a value. The three edits are bound as control objects, and their
// numbers are read and written as text elsewhere.
void CAddAllocDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kQtyId, m_qtyEdit);
  DDX_Control(dx, kPriceId, m_priceEdit);
  DDX_Control(dx, kRateId, m_rateEdit);
  DDX_Check(dx, kMarkId, m_mark);
}

// Reads the window text rather than the selection, so typed and picked values are treated alike. A
// missing control gives an empty text.
CString CAddAllocDlg::ComboText(int id) const {
  CString text;
  if (CWnd* box = GetDlgItem(id)) box->GetWindowText(text);
  text.Trim();
  return text;
}

// The base call comes first because it binds the edit controls used below. The lists are filled
// before the entry is shown, as ShowInCombo can select only what a box already holds.
BOOL CAddAllocDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const auto combo = [&](int id) -> CComboBox& { return *static_cast<CComboBox*>(GetDlgItem(id)); };
  std::set<CString> sides;
  std::set<CString> symbols;
  std::set<CString> effects;
  // Sides, symbols and position effects are offered only as they occur in the book's rows, each
  // once.
  for (const auto& row : m_allocation.Book().Rows()) {
    if (sides.insert(row->SideText).second) combo(kSideId).AddString(row->SideText);
    if (symbols.insert(row->Symbol).second) combo(kSymbolId).AddString(row->Symbol);
    const CString effect = PositionEffectText(static_cast<char>(row->PosEffect));
    if (!effect.IsEmpty() && effects.insert(effect).second) combo(kPosEffectId).AddString(effect);
  }
  // When no row has an effect text there is nothing to choose, and the box is disabled.
  combo(kPosEffectId).EnableWindow(!effects.empty());
  GetDlgItem(kMarkId)->EnableWindow(alloc::MayMark(StationConfig()));
  alloc::FillDestinations(combo(kDestId), StationDestInfo());
  for (const CString& name : m_allocation.Book().commNames) combo(kCommNameId).AddString(name);
  combo(kCommNameId).AddString(alloc::NoneText());
  for (char type : {'D', 'C', 'G'})
    combo(kCommTypeId).AddString(alloc::CommTypeToText(type, false));
  if (entry.boAcct.IsEmpty()) entry.boAcct = alloc::NoneText();
  // The mode follows from the entry's commission type: a type means by rate, none means by
  // schedule. The entry's own commMode is not consulted.
  if (!entry.commType.IsEmpty()) {
    m_commMode = alloc::kByRateMode;
  } else {
    m_commMode = alloc::kByScheduleMode;
    if (entry.commName.IsEmpty()) entry.commName = alloc::NoneText();
  }
  alloc::FillAccounts(combo(kAccountId), combo(kBoAccountId), *this, StationCache(), CString());
  m_priceEdit.SetPrecision(m_allocation.PriceDecimals());
  m_priceEdit.SetDecimal(true);
  m_rateEdit.SetPrecision(6);
  m_rateEdit.SetDecimal(true);
  for (int id : {kQtySpinId, kPriceSpinId, kRateSpinId}) {
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id));
    spin->SetRange32(0, 32767);
    spin->SetPos32(kLineSpinMiddle);
  }
  SetWindowText(LoadResText(m_addMode ? kLineTextAddTitle : kLineTextEditTitle));
  if (!m_addMode) {
    SetDlgItemText(kAcceptId, LoadResText(kLineTextChange));
    SetDlgItemText(kCloseId, LoadResText(kLineTextCancel));
  }
  alloc::ShowInCombo(combo(kSideId), entry.side);
  alloc::ShowInCombo(combo(kSymbolId), entry.symbol);
  alloc::ShowInCombo(combo(kAccountId), entry.acct);
  alloc::ShowInCombo(combo(kDestId), entry.dest);
  alloc::ShowInCombo(combo(kBoAccountId), entry.boAcct);
  alloc::ShowInCombo(combo(kPosEffectId), entry.posEffect);
  alloc::ShowInCombo(combo(kCommNameId), entry.commName);
  alloc::ShowInCombo(combo(kCommTypeId), entry.commType);
  CString qty;
  // A quantity of 0 is shown as a blank field, which OnAccept turns back into 0.
  if (entry.qty != 0) qty.Format("%d", entry.qty);
  SetDlgItemText(kQtyId, qty);
  SetDlgItemText(kPriceId, alloc::PriceText(entry.price, m_allocation.PriceDecimals()));
  SetDlgItemText(kRateId, entry.commRate != 0 ? alloc::PriceText(entry.commRate, 6) : CString());
  // A mark on the entry is dropped when the station may not mark. This must precede UpdateData,
  // which carries the value to the check box.
  m_mark = entry.mark && alloc::MayMark(StationConfig());
  UpdateData(FALSE);
  alloc::ShowCommissionMode(*this, m_commMode, kCommNameId);
  return TRUE;
}

void CAddAllocDlg::OnModeChange() {
  m_commMode = alloc::CheckedCommissionMode(*this);
  alloc::ShowCommissionMode(*this, m_commMode, kCommNameId);
}

// Replaces the typed quantity with what the book reports as unallocated for the side and symbol
// now in the boxes.
void CAddAllocDlg::OnFillQty() {
  CString text;
  text.Format("%d", m_allocation.Book().UnallocatedQty(ComboText(kSideId), ComboText(kSymbolId)));
  SetDlgItemText(kQtyId, text);
}

void CAddAllocDlg::OnFillPrice() {
  const double price = m_allocation.Book().AveragePrice(ComboText(kSideId), ComboText(kSymbolId));
  SetDlgItemText(kPriceId, alloc::PriceText(price, m_allocation.PriceDecimals()));
}

void CAddAllocDlg::OnQtySpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Only the direction counts: a delta of 5 is still one step. The price and rate handlers pass
  // the delta on as it is.
  m_qtyEdit.IncrementQty(reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1, 100, 100);
}

void CAddAllocDlg::OnPriceSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_priceEdit.IncrementPrice(reinterpret_cast<NMUPDOWN*>(header)->iDelta, true, false, true);
}

void CAddAllocDlg::OnRateSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_rateEdit.IncrementPrice(reinterpret_cast<NMUPDOWN*>(header)->iDelta, true, false, true);
}

// The focus moves after the message box has returned, so the user lands in the field to correct.
bool CAddAllocDlg::Refuse(UINT textId, int focusId) {
  XMessageBox(GetSafeHwnd(), LoadResText(textId), LoadResText(kLineTextCaption), MB_OK, nullptr);
  if (CWnd* focus = GetDlgItem(focusId)) focus->SetFocus();
  return false;
}

void CAddAllocDlg::OnAccept() {
  // A blank becomes 0 so that a missing quantity or price meets its own check below, while a blank
  // rate still passes in schedule mode.
  for (int id : {kRateId, kQtyId, kPriceId}) {
    CString text;
    GetDlgItemText(id, text);
    if (text.Trim().IsEmpty()) SetDlgItemText(id, "0");
  }
  // Brings the check box into m_mark, so it has to run before the mark is copied.
  if (!UpdateData(TRUE)) return;
  // Filled apart from entry, so a refused line leaves entry as it was.
  SAllocEntry typed;
  typed.side = ComboText(kSideId);
  typed.symbol = ComboText(kSymbolId);
  typed.acct = ComboText(kAccountId);
  typed.dest = ComboText(kDestId);
  typed.boAcct = ComboText(kBoAccountId);
  typed.posEffect = ComboText(kPosEffectId);
  typed.commName = ComboText(kCommNameId);
  typed.commType = ComboText(kCommTypeId);
  typed.commMode = m_commMode;
  typed.mark = m_mark != 0;
  CString text;
  GetDlgItemText(kQtyId, text);
  typed.qty = CFormatting::ParseGroupedInt(text);
  GetDlgItemText(kPriceId, text);
  typed.price = CFormatting::TextToDouble(text);
  GetDlgItemText(kRateId, text);
  typed.commRate = CFormatting::TextToDouble(text);
  // Only the chosen mode's fields are demanded: a schedule name in one, a type and a rate other
  // than 0 in the other.
  const bool byName = typed.commMode == alloc::kByScheduleMode;
  const bool byRate = typed.commMode == alloc::kByRateMode;
  // The first check that fails names the field to mend.
  const struct {
    bool failed;
    UINT text;
    int focus;
  } checks[] = {
      {typed.side.IsEmpty(), 6358, kSideId},
      {typed.symbol.IsEmpty(), 8354, kSymbolId},
      {typed.acct.IsEmpty(), 3964, kAccountId},
      {typed.dest.IsEmpty(), 2896, kDestId},
      {typed.qty <= 0, 4453, kQtyId},
      {typed.price <= 0, 4808, kPriceId},
      {byName && typed.commName.IsEmpty(), 6359, kCommNameId},
      {byRate && typed.commType.IsEmpty(), 6360, kCommTypeId},
      {byRate && typed.commRate == 0, 6361, kRateId},
  };
  for (const auto& check : checks) {
    if (check.failed) {
      Refuse(check.text, check.focus);
      return;
    }
  }
  entry = typed;
  if (!m_addMode) {
    EndDialog(IDOK);
    return;
  }
  // The dialog stays open with its values in place, and the focus returns to the side so that the
  // next line can be entered.
  m_allocation.AddLineFromEntry(entry);
  GetDlgItem(kSideId)->SetFocus();
}

// ---- Options --------------------------------------------------------------------------------

CAllocSettingsDlg::CAllocSettingsDlg(const SAllocOptions& initial)
    : CDialog(kTemplate, nullptr), options(initial) {}

// Runs both ways over the same table, whose pointers lead straight into options, so a save changes
// the caller-visible flags without a further copy.
void CAllocSettingsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  const std::pair<int, bool*> boxes[] = {{kNewClearId, &options.newClear},
                                         {kOldClearId, &options.oldClear},
                                         {kNonClearId, &options.nonClear},
                                         {kEnforceTotalId, &options.enforceTotalQty},
                                         {kAutoBuyToCoverId, &options.autoBuyToCvr}};
  for (const auto& [id, value] : boxes) {
    // The exchange works on an int, not a bool. Starting from the present value makes the
    // assignment afterwards harmless when the boxes are being filled, since it writes the same
    // flag back.
    int checked = *value ? 1 : 0;
    DDX_Check(dx, id, checked);
    *value = checked != 0;
  }
}
