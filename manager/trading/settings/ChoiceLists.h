#pragma once
// The pick-only lists of an order window's settings (what happens after an order and on
// changes), kept as tables over the settings struct: filled with their entries, shown at the
// stored place, read back, and the first one left without a choice refused with its own text.

#include <initializer_list>

#include "manager/trading/settings/PageWarning.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/wrappers/ComboBox.h"

template <class Keys>
struct SChoiceList {
  int id;
  int Keys::*member;
  int byDefault;  // what a Defaults button sets
  std::initializer_list<UINT> texts;
  UINT refusal;  // shown when nothing is chosen
};

template <class Keys, std::size_t N>
void FillChoiceLists(CWnd& dialog, const SChoiceList<Keys> (&lists)[N]) {
  for (const SChoiceList<Keys>& choice : lists) {
    auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(choice.id));
    if (!list) continue;
    list->ResetContent();
    for (UINT text : choice.texts) list->AddString(LoadResText(text));
  }
}

// A stored place the list does not have leaves it without a choice.
template <class Keys, std::size_t N>
void ShowChoiceLists(CWnd& dialog, const SChoiceList<Keys> (&lists)[N], const Keys& keys) {
  for (const SChoiceList<Keys>& choice : lists) {
    if (auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(choice.id))) {
      list->SetCurSel(keys.*choice.member);
    }
  }
}

// Reads every list; false after refusing the first one without a choice, which takes the focus.
template <class Keys, std::size_t N>
bool TakeChoiceLists(CWnd& dialog, const SChoiceList<Keys> (&lists)[N], Keys& keys, UINT caption) {
  for (const SChoiceList<Keys>& choice : lists) {
    if (auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(choice.id))) {
      keys.*choice.member = list->GetCurSel();
    }
  }
  for (const SChoiceList<Keys>& choice : lists) {
    if (keys.*choice.member >= 0) continue;
    WarnOnSettingsPage(dialog, choice.refusal, caption);
    if (CWnd* list = dialog.GetDlgItem(choice.id)) list->SetFocus();
    return false;
  }
  return true;
}

// The chart's link box follows the chart box: it takes its check and is usable only with it.
inline void LinkBoxFollowsChart(CWnd& page, int chart, int link, bool takeCheck) {
  const bool on = page.IsDlgButtonChecked(chart) == BST_CHECKED;
  if (takeCheck) page.CheckDlgButton(link, on ? 1 : 0);
  if (CWnd* box = page.GetDlgItem(link)) box->EnableWindow(on ? TRUE : FALSE);
}
