/*
 * Edits a bar of hot-key buttons and converts such a bar to and from its saved text. The dialog
 * works on copies: m_entries holds the buttons on the bar and m_offers the keys that can still be
 * added, and Add and Remove move a key between them before ShowLists refills both controls.
 * m_entryLabels runs parallel to m_entries, so the two must change together. Control rows are used
 * directly as vector indexes, so neither control may sort its rows. m_bar is written only in OnOK,
 * which leaves it untouched when the dialog is cancelled.
 */
#include "manager/trading/hotkeys/HkButtonBarDlg.h"

#include <algorithm>

#include "manager/core/session/HotKeyTable.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextHeader = 3643;
constexpr UINT kTextEmptyBar = 3644;
constexpr UINT kCaptionEmptyBar = 3645;
constexpr int kMaxValue = 4096;

}  // namespace

CString FormatHkButtons(const CHkButtonBar& bar) {
  CString value;
  for (const SHkButton& button : bar) {
    // Every slot is written, unused ones included, so positions survive; id 5 with colours 255 and
    // 0 gives "~5,255,0,". The id is printed as a signed short, so 40000 appears as -25536, and
    // the cast to WORD in ParseHkButtons turns that back into 40000.
    value.AppendFormat("~%hd,%ld,%ld,", static_cast<short>(button.CommandId),
                       static_cast<long>(button.Background), static_cast<long>(button.Text));
  }
  return value;
}

CHkButtonBar ParseHkButtons(const CString& value) {
  CHkButtonBar bar{};
  const std::string text = value.Str().substr(0, kMaxValue);
  std::size_t entry = 0;
  int field = -1;  // 0 id, 1 background, 2 text colour of the entry being read
  std::size_t start = 0;
  // "<=" also admits the empty piece after a final comma, which changes nothing once the entry has
  // its text colour.
  while (start <= text.size() && entry < bar.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string piece =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!piece.empty() && piece[0] == '~') {
      // The first '~' finds field at -1 and stays on slot 0; each later one moves on a slot, even
      // if the entry before it was cut short. In "~5,255,0,~7,1,2," id 7 therefore lands in slot
      // 1.
      if (field >= 0) ++entry;
      // An entry beyond the last slot ends the parse before anything is written past the array.
      if (entry == bar.size()) break;
      bar[entry].CommandId = static_cast<WORD>(OrvAtoi(piece.substr(1)));
      field = 0;
    } else if (field == 0) {
      bar[entry].Background = static_cast<COLORREF>(OrvAtoll(piece));
      field = 1;
    } else if (field == 1) {
      bar[entry].Text = static_cast<COLORREF>(OrvAtoll(piece));
      field = 2;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return bar;
}

BEGIN_MESSAGE_MAP(CHkButtonBarDlg, CDialog)
ON_MESSAGE(WM_ORV_COLOUR_ACCEPTED, OnColourAccepted)
ON_NOTIFY(LVN_ITEMCHANGED, CHkButtonBarDlg::kButtons, OnButtonsChanged)
ON_NOTIFY(NM_CUSTOMDRAW, CHkButtonBarDlg::kButtons, OnCustomDraw)
END_MESSAGE_MAP()

CHkButtonBarDlg::CHkButtonBarDlg(CHkButtonBar& bar, int rows, bool singleRow, CWnd* parent)
    : CDialog(kTemplate, parent), m_bar(bar), m_rows(rows), m_singleRow(singleRow) {}

BOOL CHkButtonBarDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The labels come from the hot-key file, as the hot-key page shows them, on or off.
  std::vector<CHotKeyRow> rows;
  CHotKeyTable::ReadFile(CHotKeyTable::kFileName, false, rows);
  const auto labelOf = [&](WORD id) {
    for (const CHotKeyRow& row : rows) {
      if (static_cast<WORD>(row.CommandId) == id) return row.Label;
    }
    // A button whose id is not in the file stays on the bar with an empty label.
    return CString();
  };
  for (const SHkButton& button : m_bar) {
    // Id 0 marks an unused slot.
    if (button.CommandId == 0) continue;
    m_entries.push_back(button);
    m_entryLabels.push_back(labelOf(button.CommandId));
  }
  for (const CHotKeyRow& row : rows) {
    const auto id = static_cast<WORD>(row.CommandId);
    const bool onBar = std::any_of(m_bar.begin(), m_bar.end(),
                                   [&](const SHkButton& button) { return button.CommandId == id; });
    // A key without a label could not be told apart in the list, and one already on the bar must
    // not be offered twice.
    if (!row.Label.IsEmpty() && !onBar) m_offers.push_back({row.Label, id});
  }
  m_background.SubclassDlgItem(kBackground, this);
  m_text.SubclassDlgItem(kTextColour, this);
  m_background.SetDefaultColor(GetSysColor(COLOR_BTNFACE));
  m_background.SetDefaultText(LoadResText(2600));
  // These starting colours are also what Add gives a new button as long as no button has been
  // selected.
  m_background.SetColor(GetSysColor(COLOR_BTNFACE));
  m_text.SetDefaultColor(GetSysColor(COLOR_MENUTEXT));
  m_text.SetDefaultText(LoadResText(2600));
  m_text.SetColor(GetSysColor(COLOR_MENUTEXT));
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kButtons))) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect client;
    list->GetClientRect(&client);
    list->InsertColumn(0, LoadResText(kTextHeader), LVCFMT_LEFT, client.Width());
  }
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kRows))) {
    for (const char* count : {"1", "2", "3"}) combo->AddString(count);
    // A row count outside 1 to 3 is pulled into range before it becomes an index: 5 turns into 3
    // and selects index 2.
    combo->SetCurSel(std::clamp(m_rows, 1, 3) - 1);
    combo->EnableWindow(!m_singleRow);
  }
  ShowLists();
  return TRUE;
}

void CHkButtonBarDlg::ShowLists() {
  if (auto* keys = static_cast<CListBox*>(GetDlgItem(kKeys))) {
    // Refilling loses the selection, so its index is kept and set again afterwards.
    const int selected = keys->GetCurSel();
    keys->ResetContent();
    for (const SOffer& offer : m_offers) keys->AddString(offer.Label);
    // After the last of four offers is added, index 3 falls back to 2; with no offers left the
    // result is -1, which selects nothing.
    if (selected >= 0) keys->SetCurSel(std::min(selected, keys->GetCount() - 1));
  }
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kButtons))) {
    const int selected = SelectedButton();
    list->DeleteAllItems();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
      list->InsertItem(static_cast<int>(i), m_entryLabels[i]);
    if (selected >= 0 && selected < list->GetItemCount())
      list->SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  UpdateButtons();
}

int CHkButtonBarDlg::SelectedButton() const {
  const auto* list = static_cast<const CListCtrl*>(GetDlgItem(kButtons));
  // -1 means that no button is selected, or that the list is not there.
  return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CHkButtonBarDlg::UpdateButtons() {
  const auto* keys = static_cast<const CListBox*>(GetDlgItem(kKeys));
  const int button = SelectedButton();
  const int count = static_cast<int>(m_entries.size());
  const auto enable = [&](int id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kAdd, keys && keys->GetCurSel() >= 0 && count < static_cast<int>(m_bar.size()));
  enable(kRemove, button >= 0);
  enable(kBackground, button >= 0);
  enable(kTextColour, button >= 0);
  enable(kUp, button > 0);
  enable(kDown, button >= 0 && button < count - 1);
  // Without a selection the pickers keep their last colours, and Add uses those for the next
  // button.
  if (button >= 0) {
    m_background.SetColor(m_entries[static_cast<std::size_t>(button)].Background);
    m_text.SetColor(m_entries[static_cast<std::size_t>(button)].Text);
  }
}

std::vector<CString> CHkButtonBarDlg::OfferedLabels() const {
  std::vector<CString> labels;
  for (const SOffer& offer : m_offers) labels.push_back(offer.Label);
  return labels;
}

void CHkButtonBarDlg::Add() {
  auto* keys = static_cast<CListBox*>(GetDlgItem(kKeys));
  const int at = keys ? keys->GetCurSel() : -1;
  // The full bar is checked again here because a double-click on a key gets to Add even while the
  // Add button is disabled.
  if (at < 0 || at >= static_cast<int>(m_offers.size()) || m_entries.size() >= m_bar.size()) return;
  const SOffer offer = m_offers[static_cast<std::size_t>(at)];
  m_entries.push_back({offer.CommandId, m_background.GetColor(), m_text.GetColor()});
  m_entryLabels.push_back(offer.Label);
  m_offers.erase(m_offers.begin() + at);
  ShowLists();
}

void CHkButtonBarDlg::Remove() {
  const int at = SelectedButton();
  if (at < 0) return;
  const auto index = static_cast<std::size_t>(at);
  // Label and id have to be taken before the erases below. The button's colours are not kept, so
  // adding the key again gives it whatever the pickers show then.
  m_offers.push_back({m_entryLabels[index], m_entries[index].CommandId});
  m_entries.erase(m_entries.begin() + at);
  m_entryLabels.erase(m_entryLabels.begin() + at);
  ShowLists();
}

void CHkButtonBarDlg::Move(int step) {
  const int at = SelectedButton();
  const int to = at + step;
  // Stops a move past either end, and also a move with nothing selected, where at is -1 and a step
  // of 1 would give a valid-looking 0.
  if (at < 0 || to < 0 || to >= static_cast<int>(m_entries.size())) return;
  std::swap(m_entries[static_cast<std::size_t>(at)], m_entries[static_cast<std::size_t>(to)]);
  std::swap(m_entryLabels[static_cast<std::size_t>(at)],
            m_entryLabels[static_cast<std::size_t>(to)]);
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kButtons))) {
    // The selection follows the button before ShowLists runs, since ShowLists restores whichever
    // index it finds selected. The entries are swapped by then, so the pickers load the moved
    // button's colours.
    list->SetItemState(at, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list->SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->SetFocus();
  }
  ShowLists();
}

BOOL CHkButtonBarDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == BN_CLICKED || (id == kKeys && code == LBN_DBLCLK)) {
    switch (id) {
      case kAdd:
      case kKeys:
        Add();
        return TRUE;
      case kRemove:
        Remove();
        return TRUE;
      case kUp:
        Move(-1);
        return TRUE;
      case kDown:
        Move(1);
        return TRUE;
      default:
        break;
    }
  }
  // The base class goes first for everything not handled above, including the selection change
  // that then decides whether Add is enabled.
  const BOOL handled = CDialog::OnCommand(wParam, lParam);
  if (id == kKeys && code == LBN_SELCHANGE) UpdateButtons();
  return handled;
}

void CHkButtonBarDlg::OnButtonsChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  UpdateButtons();
}

LRESULT CHkButtonBarDlg::OnColourAccepted(WPARAM colour, LPARAM id) {
  const int at = SelectedButton();
  // A colour belongs to the selected button, so without one it is dropped.
  if (at < 0) return 0;
  SHkButton& entry = m_entries[static_cast<std::size_t>(at)];
  (id == kBackground ? entry.Background : entry.Text) = static_cast<COLORREF>(colour);
  // OnCustomDraw reads the colours from m_entries, so a repaint is enough and the rows need no
  // refill.
  if (CWnd* list = GetDlgItem(kButtons)) list->Invalidate();
  return 0;
}

void CHkButtonBarDlg::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  // Per-row notices are sent only if they are asked for at this stage; without this answer the
  // colours below would never be applied.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  const auto index = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
  // The index check covers a paint that comes while the control still has more rows than
  // m_entries, as in Remove before ShowLists.
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT || index >= m_entries.size()) return;
  draw->clrText = m_entries[index].Text;
  draw->clrTextBk = m_entries[index].Background;
}

void CHkButtonBarDlg::OnOK() {
  // An empty bar is accepted only in single-row mode.
  if (m_entries.empty() && !m_singleRow) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextEmptyBar), LoadResText(kCaptionEmptyBar),
                MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* keys = GetDlgItem(kKeys)) GotoDlgCtrl(keys);
    return;
  }
  // Clearing first leaves the slots after the last entry unused. The copy fits because m_entries
  // starts from this bar and Add stops at its size.
  m_bar = CHkButtonBar{};
  std::copy(m_entries.begin(), m_entries.end(), m_bar.begin());
  const auto* combo = static_cast<const CComboBox*>(GetDlgItem(kRows));
  const int chosen = combo ? combo->GetCurSel() + 1 : m_rows;
  // No more rows than buttons, but at least one: 3 rows chosen for 2 buttons gives 2, and an empty
  // single-row bar gives 1. std::clamp would not do here, as its upper bound of 0 would lie below
  // the lower bound of 1.
  m_rows = std::max(1, std::min(chosen, static_cast<int>(m_entries.size())));
  EndDialog(IDOK);
}
