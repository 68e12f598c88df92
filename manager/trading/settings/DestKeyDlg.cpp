/*
 * Lets the user pick a letter and a destination from two lists and closes with OK only when both
 * are chosen and neither is in use. The caller sets key and dest before the dialog opens and reads
 * them after OK. Whether a text is in use is decided by the two callbacks handed to the
 * constructor.
 */
#include "manager/trading/settings/DestKeyDlg.h"

#include <utility>

#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextAddDestKey = 8522;
constexpr UINT kTextEditDestKey = 4639;
constexpr UINT kTextNoKeyLetter = 4640;
constexpr UINT kTextDestKeyCaption = 4641;
constexpr UINT kTextKeyLetterTaken = 4642;
constexpr UINT kTextNoKeyDest = 8523;
constexpr UINT kTextDestHasKey = 4444;
// The letters quick order entry leaves free for destinations; the others are its own commands.
constexpr const char* kDestKeyLetters[] = {"A", "D", "E", "F", "G", "I", "J", "L", "N", "O",
                                           "P", "Q", "R", "U", "V", "W", "X", "Y", "Z"};

}  // namespace

CAddEditDestKeyDlg::CAddEditDestKeyDlg(bool adding, std::vector<CString> offered, InUse keyInUse,
                                       InUse destInUse, CWnd* parent)
    : CDialog(kTemplate, parent),
      m_adding(adding),
      m_offered(std::move(offered)),
      m_keyInUse(std::move(keyInUse)),
      m_destInUse(std::move(destInUse)) {}

BOOL CAddEditDestKeyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_adding ? kTextAddDestKey : kTextEditDestKey));
  auto* keys = static_cast<CComboBox*>(GetDlgItem(kKey));
  auto* dests = static_cast<CComboBox*>(GetDlgItem(kDest));
  for (const char* letter : kDestKeyLetters) keys->AddString(letter);
  for (const CString& offered : m_offered) dests->AddString(offered);
  // A value missing from the list gives -1, which leaves the list without a choice; OnOK then
  // refuses until one is picked.
  keys->SetCurSel(keys->FindStringExact(-1, key));
  dests->SetCurSel(dests->FindStringExact(-1, dest));
  return TRUE;
}

void CAddEditDestKeyDlg::OnOK() {
  const auto chosen = [this](int id) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(id));
    CString text;
    if (list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), text);
    return text;
  };
  // Both members are overwritten before the checks, so after a refusal followed by Cancel they
  // hold the refused choice.
  key = chosen(kKey);
  dest = chosen(kDest);
  struct SRefusal {
    bool refused;
    UINT text;
    int control;
  };
  // The order decides which message comes first: with no destination and a taken letter, the
  // missing destination is reported. All four conditions are evaluated here, and the emptiness
  // tests keep the callbacks from being asked about an empty text.
  const SRefusal refusals[] = {
      {key.IsEmpty(), kTextNoKeyLetter, kKey},
      {dest.IsEmpty(), kTextNoKeyDest, kDest},
      {!key.IsEmpty() && m_keyInUse(key, m_adding), kTextKeyLetterTaken, kKey},
      {!dest.IsEmpty() && m_destInUse(dest, m_adding), kTextDestHasKey, kDest},
  };
  for (const SRefusal& r : refusals) {
    if (!r.refused) continue;
    XMessageBox(GetSafeHwnd(), LoadResText(r.text), LoadResText(kTextDestKeyCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    GetDlgItem(r.control)->SetFocus();
    // Returning without the base call keeps the dialog open for another try.
    return;
  }
  CDialog::OnOK();
}
