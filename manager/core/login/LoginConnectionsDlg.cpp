#include "manager/core/login/LoginConnectionsDlg.h"

#include <cstdint>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "guilib/settings/SettingsText.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/services/NetDiagnostics.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr char kGlobalFile[] = ".\\$OrvGlobal.ini";
constexpr char kSection[] = "ConnectSelect";
constexpr char kModeKey[] = "Default";
constexpr int kStoredChoiceChars = 512;

constexpr UINT kTextPing = 7326;
constexpr UINT kTextModeFastest = 7327;
constexpr UINT kTextModeChosen = 7328;
constexpr UINT kTextNoOrderServer = 7329;
constexpr UINT kTextNoMode = 7331;
constexpr UINT kLoginConnectionsDlgCaption = 7332;

constexpr int kMarkColumn = 0;
constexpr int kAddressColumn = 1;
constexpr int kPortColumn = 2;
constexpr int kPingColumn = 3;

constexpr int kModeFastest = 0;
constexpr int kModeChosen = 1;

int CompareAddresses(LPARAM left, LPARAM right, LPARAM) {
  const auto a = static_cast<std::uint32_t>(left);
  const auto b = static_cast<std::uint32_t>(right);
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLoginConnectionsDlg, CLoginColorDialog)
ON_CBN_SELCHANGE(CLoginConnectionsDlg::kModeCombo, OnModeChanged)
ON_NOTIFY_RANGE(LVN_ITEMCHANGED, 2295, 2300, OnItemChanged)
ON_NOTIFY_RANGE(NM_CUSTOMDRAW, 2295, 2300, OnCustomDraw)
END_MESSAGE_MAP()

CLoginConnectionsDlg::CLoginConnectionsDlg(const CLoginMsg* list, CWnd* parent)
    : CLoginColorDialog(kTemplate, parent), m_serverList(list) {}

CListCtrl* CLoginConnectionsDlg::List(int index) const {
  return static_cast<CListCtrl*>(GetDlgItem(kLists[index].id));
}

int CLoginConnectionsDlg::IndexOfList(UINT id) const {
  for (int i = 0; i < kListCount; ++i) {
    if (static_cast<UINT>(kLists[i].id) == id) return i;
  }
  return -1;
}

void CLoginConnectionsDlg::DoDataExchange(CDataExchange* dx) {
  CLoginColorDialog::DoDataExchange(dx);
  DDX_Control(dx, kModeCombo, m_modeCombo);
}

BOOL CLoginConnectionsDlg::OnInitDialog() {
  CLoginColorDialog::OnInitDialog();
  m_marking = true;
  int width = 0;
  if (CListCtrl* first = List(0)) {
    CRect client;
    first->GetClientRect(&client);
    width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  }
  for (int i = 0; i < kListCount; ++i) {
    if (CListCtrl* list = List(i)) {
      list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
      AddColumns(*list, width);
    }
  }
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kModeCombo))) {
    combo->AddString(LoadResText(kTextModeFastest));
    combo->AddString(LoadResText(kTextModeChosen));
  }
  AddServerRows();
  m_mode = CSettingsSection(kGlobalFile, kSection).Int(kModeKey, kModeFastest);
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kModeCombo))) combo->SetCurSel(m_mode);
  MarkFastestRows();
  if (m_mode == kModeChosen) MarkStoredChoices();
  for (int i = 0; i < kListCount; ++i) {
    if (CListCtrl* list = List(i)) list->SortItems(CompareAddresses, 0);
  }
  m_marking = false;
  return TRUE;
}

void CLoginConnectionsDlg::AddColumns(CListCtrl& list, int width) {
  const int quarter = width / 4;
  list.InsertColumn(kMarkColumn, "", LVCFMT_LEFT, 0);
  list.InsertColumn(kAddressColumn, LoadResText(kTextAddress), LVCFMT_LEFT,
                    2 * quarter + width % 4);
  list.InsertColumn(kPortColumn, LoadResText(kTextPort), LVCFMT_RIGHT, quarter);
  list.InsertColumn(kPingColumn, LoadResText(kTextPing), LVCFMT_RIGHT, quarter);
}

void CLoginConnectionsDlg::AddServerRows() {
  if (!m_serverList) return;
  for (const auto& item : m_serverList->LoginServers) {
    if (!item) continue;
    int index = -1;
    if (item->ServerType == "CS") {
      index = 0;
    } else {
      for (int i = 1; i < kListCount && index < 0; ++i) {
        if (item->Region == kLists[i].region) index = i;
      }
    }
    CListCtrl* list = index < 0 ? nullptr : List(index);
    if (!list) continue;
    const int row = list->InsertItem(list->GetItemCount(), "");
    if (row < 0) continue;
    CString number;
    list->SetItemText(row, kAddressColumn, item->Ip);
    number.Format("%d", item->Port);
    list->SetItemText(row, kPortColumn, number);
    number.Format("%d", item->PingTime);
    list->SetItemText(row, kPingColumn, number);
    list->SetItemData(row, CNetDiagnostics::ParseIpAddress(item->Ip));
  }
}

int CLoginConnectionsDlg::FindFastestRow(const CListCtrl& list) {
  int fastest = -1;
  int best = 99999;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    const int ping = OrvAtoi(list.GetItemText(row, kPingColumn));
    if (ping >= 0 && ping < best) {
      best = ping;
      fastest = row;
    }
  }
  return fastest;
}

int CLoginConnectionsDlg::MarkedRow(const CListCtrl& list) {
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (list.GetItemText(row, kMarkColumn) == kMark) return row;
  }
  return -1;
}

void CLoginConnectionsDlg::MarkRow(CListCtrl& list, int row) {
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemText(i, kMarkColumn, "");
  list.SetItemText(row, kMarkColumn, kMark);
  list.Invalidate();
}

void CLoginConnectionsDlg::MarkFastestRows() {
  for (int i = 0; i < kListCount; ++i) {
    CListCtrl* list = List(i);
    if (!list) continue;
    if (const int row = FindFastestRow(*list); row >= 0) MarkRow(*list, row);
  }
}

void CLoginConnectionsDlg::MarkStoredChoices() {
  for (int i = 0; i < kListCount; ++i) {
    CListCtrl* list = List(i);
    if (!list) continue;
    const CString stored = CutToBytes(
        CSettingsSection(kGlobalFile, kSection).Text(kLists[i].settingKey), kStoredChoiceChars);
    if (stored.IsEmpty()) continue;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      if (list->GetItemText(row, kAddressColumn) + ":" + list->GetItemText(row, kPortColumn) ==
          stored) {
        MarkRow(*list, row);
        break;
      }
    }
  }
}

void CLoginConnectionsDlg::OnItemChanged(UINT id, NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  const int index = IndexOfList(id);
  if (m_marking || index < 0 || change->iItem < 0 || !(change->uChanged & LVIF_STATE) ||
      !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) {
    return;
  }
  CListCtrl* list = List(index);
  if (!list) return;
  // The mark alone shows the choice, so the selection is taken away again.
  m_marking = true;
  MarkRow(*list, change->iItem);
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kModeCombo))) combo->SetCurSel(kModeChosen);
  list->SetItemState(change->iItem, 0, LVIS_SELECTED);
  m_marking = false;
}

void CLoginConnectionsDlg::OnModeChanged() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kModeCombo));
  if (combo && combo->GetCurSel() == kModeFastest) MarkFastestRows();
}

void CLoginConnectionsDlg::OnCustomDraw(UINT id, NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  const int index = IndexOfList(id);
  CListCtrl* list = index < 0 ? nullptr : List(index);
  const bool marked =
      list && list->GetItemText(static_cast<int>(draw->nmcd.dwItemSpec), kMarkColumn) == kMark;
  draw->clrText = GetSysColor(marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  draw->clrTextBk = GetSysColor(marked ? COLOR_HIGHLIGHT : COLOR_WINDOW);
}

void CLoginConnectionsDlg::OnOK() {
  std::array<CString, kListCount> results;
  for (int i = 0; i < kListCount; ++i) {
    CListCtrl* list = List(i);
    const int row = list ? MarkedRow(*list) : -1;
    if (i == 0 && row < 0) {
      WarnAndFocus(*this, kTextNoOrderServer, kLoginConnectionsDlgCaption, kLists[0].id);
      return;
    }
    if (row >= 0) {
      results[i].Format("%s:%s", list->GetItemText(row, kAddressColumn).GetString(),
                        list->GetItemText(row, kPortColumn).GetString());
    }
  }
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kModeCombo));
  const int mode = combo ? combo->GetCurSel() : -1;
  if (mode < 0) {
    WarnAndFocus(*this, kTextNoMode, kLoginConnectionsDlgCaption, kModeCombo);
    return;
  }
  CString modeText;
  modeText.Format("%d", mode);
  CSettingsSection(kGlobalFile, kSection).SetText(kModeKey, modeText);
  for (int i = 0; i < kListCount; ++i) {
    CSettingsSection(kGlobalFile, kSection).SetText(kLists[i].settingKey, results[i]);
  }
  m_results = results;
  m_mode = mode;
  EndDialog(IDOK);
}
