/*
 * Collects corrections as pairs of a tick and a value, and closes with OK once at least one tick
 * is set and the checked values are present. OnInitDialog fills the lists from the station's
 * accounts, the commission schedules and the contra settings, and leaves them without a selection.
 * During idle time a combo is enabled while its tick is set. OnOK moves the controls into the
 * public members first and then tests them, and Warn reports the first problem found and keeps the
 * dialog open.
 */
#include "manager/trading/monitor/TmChgSelectedTradesDlg.h"

#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/maint/TradeMaintFrame.h"
#include "manager/maint/TradeMaintRules.h"
#include "manager/windows/OrderFieldLists.h"
#include "msglib/admin/AcctItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kTrdTextCleared = 3960;
constexpr UINT kTrdTextNotCleared = 3961;
constexpr UINT kTrdTextFlagOn = 7780;
constexpr UINT kTrdTextFlagOff = 7781;
constexpr UINT kTrdTextNothingTicked = 3962;
constexpr UINT kTrdTextCaption = 3963;
constexpr UINT kTrdTextNoAccount = 3964;
constexpr UINT kTrdTextNoClear = 3965;
constexpr UINT kTrdTextNoFlag = 7462;
constexpr int kTrdAccountMax = 50;

// Each combo follows its tick.
constexpr struct {
  // These numbers repeat the control ids of the header, and the message map lists the same combos.
  // A new pair needs an entry in both places, or its combo will not follow its tick.
  int combo;
  int tick;
} kTrdComboTicks[] = {{1260, 1947}, {1261, 2098}, {1262, 1013}, {1700, 2099}, {1541, 1015}};

}  // namespace

BEGIN_MESSAGE_MAP(CTmChgSelectedTradesDlg, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_UPDATE_COMMAND_UI(1260, OnUpdateCombo)
ON_UPDATE_COMMAND_UI(1261, OnUpdateCombo)
ON_UPDATE_COMMAND_UI(1262, OnUpdateCombo)
ON_UPDATE_COMMAND_UI(1700, OnUpdateCombo)
ON_UPDATE_COMMAND_UI(1541, OnUpdateCombo)
END_MESSAGE_MAP()

CTmChgSelectedTradesDlg::CTmChgSelectedTradesDlg(CWnd* parent)
    : CDialog(kTemplate, parent), m_station(HasGlobal()) {}

void CTmChgSelectedTradesDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kAccountId, m_accountBox);
  DDX_CBString(dx, kAccountId, accountText);
  DDV_MaxChars(dx, accountText, kTrdAccountMax);
  // The ticks are ints because DDX_Check transfers an int: 0 is clear and 1 is ticked.
  DDX_Check(dx, kChangeAccountId, changeAccount);
  DDX_Check(dx, kChangeClearId, changeClear);
  DDX_Check(dx, kChangeFlagId, changeFlag);
  DDX_Check(dx, kChangeCommissionId, changeCommission);
  DDX_Check(dx, kChangeContraId, changeContra);
  DDX_CBIndex(dx, kClearId, clearIndex);
  DDX_CBIndex(dx, kFlagId, flagIndex);
  DDX_CBString(dx, kCommissionId, commissionText);
  DDX_CBString(dx, kContraId, contraText);
}

void CTmChgSelectedTradesDlg::FillContras() {
  auto* contras = static_cast<CComboBox*>(GetDlgItem(kContraId));
  if (!contras) return;
  contras->ResetContent();
  // Emptied together with the list, so no code outlives the name it belongs to.
  contraCodes.clear();
  const CString layoutFile = m_station ? StationWindows().GetLayoutFileName() : CString();
  const CSettingsSection layout(layoutFile, CTradeMaintFrame::kSection);
  loadContra = layout.Switch("LoadContra", false);
  fileOneField = layout.Switch("FileOneField", false);
  if (loadContra) {
    std::vector<int> skipped;
    const CString path = layout.Text("ContraFile", "").LeftWhole(1023);
    // The reader wants a place for skipped entries; nothing here looks at them afterwards.
    for (const SContraEntry& entry : ReadContraFile(path, fileOneField, &skipped)) {
      contras->AddString(entry.display);
      // The shown name is the key, so of two entries with the same name the later code wins.
      // One-field files leave the map empty.
      if (!fileOneField) contraCodes[entry.display] = entry.code;
    }
    return;
  }
  // When the layout does not ask for a contra file, the names come from a comma list in the global
  // settings instead, and they carry no codes.
  const CSettingsSection global(CAppSettings::kGlobalFile, CTradeMaintFrame::kSection);
  for (const CString& entry : SplitCommaList(global.Text("Contra", "").LeftWhole(1023))) {
    contras->AddString(entry);
  }
}

BOOL CTmChgSelectedTradesDlg::OnInitDialog() {
  // The base class runs the first data exchange here, before the lists are filled, so the
  // selections are set again below.
  CDialog::OnInitDialog();
  m_accountBox.ResetContent();
  if (m_station) {
    for (const auto& [name, acct] : StationCache().GetAccounts()) {
      if (!name.IsEmpty()) m_accountBox.AddString(name);
    }
  }
  m_accountBox.SetCurSel(-1);
  if (auto* commissions = static_cast<CComboBox*>(GetDlgItem(kCommissionId))) {
    orderlists::FillCommissions(*commissions);
    commissions->SetCurSel(-1);
  }
  FillContras();
  // The order of the two texts fixes the meaning of clearIndex and flagIndex: 0 is the first text,
  // 1 the second, and -1 means nothing chosen.
  const auto fillPair = [&](int id, UINT first, UINT second) {
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(id))) {
      box->ResetContent();
      box->AddString(LoadResText(first));
      box->AddString(LoadResText(second));
      box->SetCurSel(-1);
    }
  };
  fillPair(kClearId, kTrdTextCleared, kTrdTextNotCleared);
  fillPair(kFlagId, kTrdTextFlagOn, kTrdTextFlagOff);
  // Runs after the lists are filled, because the width is worked out from the names they hold by
  // then.
  for (int id : {kAccountId, kCommissionId, kContraId}) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    if (!box) continue;
    std::vector<CString> names;
    for (int i = 0; i < box->GetCount(); ++i) {
      CString name;
      box->GetLBText(i, name);
      names.push_back(name);
    }
    WidenDropDown(*box, *this, names);
  }
  return TRUE;
}

LRESULT CTmChgSelectedTradesDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CTmChgSelectedTradesDlg::OnUpdateCombo(CCmdUI* cmd) {
  for (const auto& pair : kTrdComboTicks) {
    if (static_cast<int>(cmd->m_nID) == pair.combo) {
      cmd->Enable(IsDlgButtonChecked(pair.tick) == BST_CHECKED);
    }
  }
}

// Shows the message, then puts the focus on the control that needs attention.
bool CTmChgSelectedTradesDlg::Warn(UINT textId, int focusId) {
  XMessageBox(GetSafeHwnd(), LoadResText(textId), LoadResText(kTrdTextCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* focus = GetDlgItem(focusId)) focus->SetFocus();
  return false;
}

void CTmChgSelectedTradesDlg::OnOK() {
  // A failed exchange has told the trader already; the dialog stays as it is.
  if (!UpdateData(TRUE)) return;
  // Trimmed before the tests, so an account of blanks counts as empty.
  accountText.Trim();
  if (!changeAccount && !changeClear && !changeFlag && !changeCommission && !changeContra) {
    Warn(kTrdTextNothingTicked, kChangeAccountId);
    return;
  }
  // A value is required just for a ticked field. Account, clearing and flag are tested in turn,
  // and the first one missing ends the attempt.
  if (changeAccount && accountText.IsEmpty()) {
    Warn(kTrdTextNoAccount, kAccountId);
    return;
  }
  if (changeClear && clearIndex < 0) {
    Warn(kTrdTextNoClear, kClearId);
    return;
  }
  if (changeFlag && flagIndex < 0) {
    Warn(kTrdTextNoFlag, kFlagId);
    return;
  }
  EndDialog(IDOK);
}
