/*
 * Shows and collects the notification switches and the sound file of each kind of event. One table
 * ties check boxes to members, another ties each sound box to its browse button, label and file.
 * Switches are read when the page is left, while a browsed file goes into its member at once. A
 * ticked sound without a file keeps the user on the page. The desk-order controls are hidden, and
 * their visibility is what exempts them from reading and checking.
 */
#include "manager/trading/settings/GsNotifPg.h"

#include <algorithm>

#include "guilib/TextIds.h"
#include "manager/trading/settings/PageWarning.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/services/FileDialog.h"

namespace {

struct SNotifSwitch {
  int id;
  bool CGsNotifPg::*member;
};
// Holds no defaults: OnDefaults clears the whole table and then turns a few boxes on by name.
constexpr SNotifSwitch kNotifSwitches[] = {
    {1070, &CGsNotifPg::MailSound},     {1074, &CGsNotifPg::MailBeep},
    {1071, &CGsNotifPg::MailPopup},     {1067, &CGsNotifPg::TradeSound},
    {1173, &CGsNotifPg::TradeBeep},     {1150, &CGsNotifPg::TradePopup},
    {1068, &CGsNotifPg::RejectSound},   {1175, &CGsNotifPg::RejectBeep},
    {1151, &CGsNotifPg::RejectBox},     {1077, &CGsNotifPg::DeskSound},
    {1116, &CGsNotifPg::DeskBeep},      {1072, &CGsNotifPg::DeskBox},
    {1472, &CGsNotifPg::AlertBox},      {1473, &CGsNotifPg::PriceChangeBox},
    {2326, &CGsNotifPg::AcctStatusBox},
};

// One sound row: its box, browse button, label, file and the message when the file is missing.
struct SSoundRow {
  int sound;
  int browse;
  int label;
  CString CGsNotifPg::*file;
  UINT missing;
};
// The order of the rows is the order in which missing files are reported, one at a time.
constexpr SSoundRow kSoundRows[] = {
    {1070, 1216, 1073, &CGsNotifPg::MailFile, 3637},
    {1067, 1152, 1069, &CGsNotifPg::TradeFile, 3636},
    {1068, 1153, 1075, &CGsNotifPg::RejectFile, 3638},
    {1077, 1078, 1082, &CGsNotifPg::DeskFile, 3639},
};
// The desk-order row's controls, not offered on this station.
constexpr int kDeskRow[] = {1077, 1078, 1082, 1116, 1072, 1629};

}  // namespace

// ON_COMMAND_EX passes the button's id to its handler, which is how OnBrowse serves four buttons
// and finds its row.
BEGIN_MESSAGE_MAP(CGsNotifPg, CPropertyPage)
ON_BN_CLICKED(CGsNotifPg::kDefaults, OnDefaults)
ON_BN_CLICKED(CGsNotifPg::kMailSound, OnSound)
ON_BN_CLICKED(CGsNotifPg::kTradeSound, OnSound)
ON_BN_CLICKED(CGsNotifPg::kRejectSound, OnSound)
ON_BN_CLICKED(CGsNotifPg::kDeskSound, OnSound)
ON_COMMAND_EX(CGsNotifPg::kMailBrowse, OnBrowse)
ON_COMMAND_EX(CGsNotifPg::kTradeBrowse, OnBrowse)
ON_COMMAND_EX(CGsNotifPg::kRejectBrowse, OnBrowse)
ON_COMMAND_EX(CGsNotifPg::kDeskBrowse, OnBrowse)
END_MESSAGE_MAP()

CString CGsNotifPg::FileNameOf(const CString& path) {
  // With no separator both searches give -1, so Mid(0) returns the text whole; an empty path gives
  // an empty label.
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return path.Mid(slash + 1);
}

BOOL CGsNotifPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int id : kDeskRow) {
    // OnKillActive goes by visibility, so hiding these also keeps their members from being
    // overwritten.
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  }
  ShowValues();
  return TRUE;
}

void CGsNotifPg::ShowValues() {
  for (const SNotifSwitch& s : kNotifSwitches) CheckDlgButton(s.id, this->*s.member ? 1 : 0);
  for (const SSoundRow& row : kSoundRows) SetDlgItemText(row.label, FileNameOf(this->*row.file));
  // Must follow the loop over the switches, because it looks at the boxes themselves and not at
  // the members.
  EnableBrowse();
}

void CGsNotifPg::EnableBrowse() {
  for (const SSoundRow& row : kSoundRows) {
    if (CWnd* browse = GetDlgItem(row.browse)) {
      browse->EnableWindow(IsDlgButtonChecked(row.sound) == BST_CHECKED ? TRUE : FALSE);
    }
  }
}

void CGsNotifPg::OnSound() { EnableBrowse(); }

BOOL CGsNotifPg::OnBrowse(UINT id) {
  for (const SSoundRow& row : kSoundRows) {
    if (row.browse != static_cast<int>(id)) continue;
    CFileDialog dialog(TRUE, LoadResText(kTextSoundExtension), LoadResText(kTextSoundFileName),
                       OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                       LoadResText(kTextSoundFilter), this);
    if (dialog.DoModal() == IDOK) {
      // Stored straight away, so a later check in OnKillActive finds the file; cancelling the
      // dialog keeps the earlier one.
      this->*row.file = dialog.GetPathName();
      SetDlgItemText(row.label, FileNameOf(this->*row.file));
    }
  }
  return TRUE;
}

void CGsNotifPg::OnDefaults() {
  // Covers the hidden desk switches too; the boxes that are on by default are set after this loop,
  // or it would clear them.
  for (const SNotifSwitch& s : kNotifSwitches) this->*s.member = false;
  RejectBox = true;
  AlertBox = AlertBoxByDefault;
  PriceChangeBox = true;
  AcctStatusBox = true;
  for (const SSoundRow& row : kSoundRows) (this->*row.file).Empty();
  ShowValues();
}

BOOL CGsNotifPg::OnKillActive() {
  for (const SNotifSwitch& s : kNotifSwitches) {
    // The hidden desk row keeps what it was given.
    const CWnd* control = GetDlgItem(s.id);
    // IsWindowVisible is also false when a parent window is hidden, so this has to run while the
    // page is still on screen.
    if (control && control->IsWindowVisible()) {
      this->*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
    }
  }
  for (const SSoundRow& row : kSoundRows) {
    CWnd* browse = GetDlgItem(row.browse);
    if (!browse || !browse->IsWindowVisible()) continue;
    // A file is required just for a ticked sound. With TradeSound ticked and TradeFile empty,
    // message 3636 appears and the focus goes to button 1152.
    if (IsDlgButtonChecked(row.sound) != BST_CHECKED || !(this->*row.file).IsEmpty()) continue;
    WarnOnSettingsPage(*this, row.missing);
    browse->SetFocus();
    return FALSE;
  }
  return CPropertyPage::OnKillActive();
}
