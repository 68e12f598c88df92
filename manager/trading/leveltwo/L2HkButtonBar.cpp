/*
 * Turns the slots of a settings section into a bar of clickable hot keys. LoadButtons fills the
 * slots and row count, LayoutButtons measures the level 1 bar, places the used slots through
 * PlaceHkButtons and stores the size that CalcDynamicLayout reports. A click reaches OnCommand,
 * becomes a slot number, and HkButtonCommand decides whether the view fills the ticket or sends;
 * the idle update asks the same function whether to enable a button. The frame must create the bar
 * before it loads the settings, since loading ends by showing or hiding it.
 */
#include "manager/trading/leveltwo/L2HkButtonBar.h"

#include <algorithm>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/SysColors.h"

// Fills the rows in slot order. Seven used slots on three rows give perRow 2 and one long row, so
// rows of 3, 2 and 2. Two used slots on three rows give perRow 1 and two long rows, so the first
// row takes both and the others stay empty.
std::vector<SHkButtonPlace> PlaceHkButtons(const CHkButtonBar& slots, int rows, int width,
                                           int rowHeight) {
  const int used = static_cast<int>(
      std::count_if(slots.begin(), slots.end(), [](const SHkButton& b) { return b.CommandId; }));
  const int rowCount = std::max(1, rows);
  const int perRow = std::max(1, used / rowCount);
  int longRows = used % rowCount;
  std::vector<SHkButtonPlace> places;
  if (used == 0) return places;
  // The first rows take one button more while the buttons don't divide evenly.
  const auto rowLength = [&] { return longRows > 0 && perRow < used ? perRow + 1 : perRow; };
  int inRow = rowLength();
  int row = 0;
  int column = 0;
  for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) {
    if (!slots[static_cast<std::size_t>(slot)].CommandId) continue;
    if (column == inRow) {
      // A long row is used up only when it is left; once longRows reaches 0, rowLength falls back
      // to perRow for the rest.
      if (inRow > perRow) --longRows;
      ++row;
      column = 0;
      inRow = rowLength();
    }
    // Whole pixels only: three buttons across 300 get 100 each, starting at 1, 101 and 201. Pixels
    // left over by the division stay free at the right.
    const int buttonWidth = width / inRow;
    const int left = buttonWidth * column + 1;
    const int top = row * (rowHeight + 1) + 1;
    places.push_back({slot, CRect(left, top, left + buttonWidth, top + rowHeight)});
    ++column;
  }
  return places;
}

std::optional<std::pair<WORD, bool>> HkButtonCommand(const CHotKeyTable& keys, WORD id) {
  WORD command = id;
  if (const CHotKeyRow* row = keys.FindRow(id)) {
    // Styles 2 and 3 load the ticket even when the table's Mode is 1; style 1 sends even when it
    // is not.
    const bool sends =
        row->ExecStyle == 1 || (row->ExecStyle != 2 && row->ExecStyle != 3 && keys.Mode == 1);
    if (sends) command = static_cast<WORD>(id + CHotKeyTable::kAltOffset);
  }
  if (keys.IsHotKeyCommand(command)) return std::pair{command, false};
  // The alternate id is folded back to the plain one, because the view finds its row by the plain
  // id and learns from the flag that it must send.
  if (keys.IsAltHotKeyCommand(command))
    return std::pair{static_cast<WORD>(command - CHotKeyTable::kAltOffset), true};
  return std::nullopt;
}

IMPLEMENT_DYNAMIC(CL2HkButtonBar, CDialogBar)

BOOL CL2HkButtonBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  for (int slot = 0; slot < kSlots; ++slot) {
    // The button objects attach to controls the template already holds, so a template without one
    // of these ids makes the whole creation fail.
    if (!Button(slot).SubclassDlgItem(kButtonIds[static_cast<std::size_t>(slot)], this))
      return FALSE;
  }
  return TRUE;
}

void CL2HkButtonBar::LoadButtons(const CString& file, const CString& section) {
  const CSettingsSection stored(file, section);
  m_slots = ParseHkButtons(stored.Text("HkButtons"));
  m_rows = stored.Int("NumHkButtonRows", 1);
}

void CL2HkButtonBar::SaveButtons(const CString& file, const CString& section) const {
  const CSettingsSection stored(file, section);
  stored.SetText("HkButtons", FormatHkButtons(m_slots));
  stored.SetInt("NumHkButtonRows", m_rows);
}

CString CL2HkButtonBar::LabelOf(WORD id, const std::vector<CHotKeyRow>& fileRows) const {
  if (HasGlobal()) {
    // A row in the live table ends the search even when its label is empty; the file's rows are
    // then not asked.
    if (const CHotKeyRow* row = StationHotKeys().FindRow(id)) return row->Label;
  }
  const auto found = std::find_if(fileRows.begin(), fileRows.end(), [id](const CHotKeyRow& row) {
    return static_cast<WORD>(row.CommandId) == id;
  });
  return found == fileRows.end() ? CString() : found->Label;
}

bool HkButtonBarAllowed() { return HasGlobal() && !StationSession().IsRestrictedStation(); }

void CL2HkButtonBar::LayoutButtons() {
  if (!GetSafeHwnd() || !m_frame || !HkButtonBarAllowed()) return;
  CL2LevelOneBar* levelOne = m_frame->GetLevelOneBar();
  // A row is as tall as a line of the level 1 bar (its symbol box), and the bar as wide as that
  // bar's fields (up to the volume's right edge).
  int rowHeight = 22;
  int width = 0;
  if (levelOne && levelOne->GetSafeHwnd()) {
    CRect rect;
    if (CWnd* box = levelOne->GetDlgItem(CL2LevelOneBar::kSymbolId)) {
      box->GetWindowRect(&rect);
      rowHeight = rect.Height();
    }
    if (CWnd* volume = levelOne->GetDlgItem(CL2LevelOneBar::kVolumeId)) {
      volume->GetWindowRect(&rect);
      // The box's screen position becomes one in the level 1 bar, so that `right` counts from that
      // bar's left edge.
      levelOne->ScreenToClient(&rect);
      width = rect.right;
    }
  }
  // One pixel above each row and one below the last: three rows of 22 pixels need 23 * 3 + 1 = 70.
  m_size = CSize(width, (rowHeight + 1) * m_rows + 1);
  // Labels of keys the live table lacks (hot keys off) come from the file.
  std::vector<CHotKeyRow> fileRows;
  const bool tableEmpty = !HasGlobal() || StationHotKeys().GetRows().empty();
  if (tableEmpty) CHotKeyTable::ReadFile(CHotKeyTable::kFileName, false, fileRows);
  // Every button is hidden and emptied first, because PlaceHkButtons returns used slots only and a
  // slot just cleared in the editor would otherwise keep its old button.
  for (int slot = 0; slot < kSlots; ++slot) {
    Button(slot).ShowWindow(SW_HIDE);
    Button(slot).SetWindowText("");
  }
  for (const SHkButtonPlace& place : PlaceHkButtons(m_slots, m_rows, width, rowHeight)) {
    const SHkButton& entry = m_slots[static_cast<std::size_t>(place.slot)];
    COrvButton& button = Button(place.slot);
    button.MoveWindow(place.rect);
    button.m_faceColor = entry.Background;
    button.m_textColor = entry.Text;
    button.SetWindowText(LabelOf(entry.CommandId, fileRows));
    button.EnableWindow(HasGlobal() && HkButtonCommand(StationHotKeys(), entry.CommandId));
    button.ShowWindow(SW_SHOW);
    button.Invalidate();
  }
  // Must come after m_size is set, since the frame learns the bar's new height through
  // CalcDynamicLayout.
  m_frame->RecalcLayout();
}

CSize CL2HkButtonBar::CalcDynamicLayout(int, DWORD mode) {
  const CRect borders = BorderInsets();
  CSize size(m_size.cx + borders.left + borders.right, m_size.cy + borders.top + borders.bottom);
  if (mode & LM_STRETCH) size.cx = 32767;
  return size;
}

void CL2HkButtonBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {
  if (!HasGlobal()) return;
  const CHotKeyTable& keys = StationHotKeys();
  for (int slot = 0; slot < kSlots; ++slot) {
    const WORD id = m_slots[static_cast<std::size_t>(slot)].CommandId;
    COrvButton& button = Button(slot);
    if (!id || !button.GetSafeHwnd()) continue;
    const BOOL live = HkButtonCommand(keys, id) ? TRUE : FALSE;
    // State and label are written only when they differ, so that repeated idle passes don't
    // repaint the buttons.
    if (button.IsWindowEnabled() != live) button.EnableWindow(live);
    // The hot-key page's OK may have renamed the key.
    if (const CHotKeyRow* row = keys.FindRow(id)) {
      CString shown;
      button.GetWindowText(shown);
      if (shown != row->Label) button.SetWindowText(row->Label);
    }
  }
}

void CL2HkButtonBar::OnButton(int slot) {
  if (slot < 0 || slot >= kSlots || !m_frame || !m_frame->GetView() || !HasGlobal()) return;
  const WORD id = m_slots[static_cast<std::size_t>(slot)].CommandId;
  if (!id) return;
  if (const auto command = HkButtonCommand(StationHotKeys(), id))
    m_frame->GetView()->OnHotKeyCommand(command->first, command->second);
}

BOOL CL2HkButtonBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The control ids are not one unbroken run (the last two are 1878 and 1879), so the slot is the
  // position in kButtonIds and not a difference of ids.
  const auto found = std::find(kButtonIds.begin(), kButtonIds.end(), LOWORD(wParam));
  if (found != kButtonIds.end() && HIWORD(wParam) == BN_CLICKED) {
    OnButton(static_cast<int>(found - kButtonIds.begin()));
    return TRUE;
  }
  return CDialogBar::OnCommand(wParam, lParam);
}

// --- The frame's side ----------------------------------------------------------------------------

bool CLevelTwoFrame::CreateHkButtonBar() {
  // The bar reaches m_hkBar only once its window exists; after a failed Create the local pointer
  // destroys it and m_hkBar stays as it was.
  auto bar = std::make_unique<CL2HkButtonBar>();
  if (!bar->Create(this, CL2HkButtonBar::kTemplate, CBRS_TOP | CBRS_SIZE_DYNAMIC,
                   CL2HkButtonBar::kBarId)) {
    return false;
  }
  bar->SetFrame(this);
  m_hkBar = std::move(bar);
  // Shown by the window's settings once they are read.
  ShowControlBar(m_hkBar.get(), FALSE, FALSE);
  return true;
}

void CLevelTwoFrame::LoadHkButtons() {
  if (!m_hkBar || !m_view) return;
  const CString file = SL2Settings::FileOf(GetSection(), LayoutFile());
  m_hkBar->LoadButtons(file, GetSection());
  // A restricted station leaves the bar hidden and its saved flag as it was.
  ShowHkButtonBar(m_view->Settings().showHkBar);
}

void CLevelTwoFrame::SaveHkButtons() {
  if (!m_hkBar) return;
  m_hkBar->SaveButtons(SL2Settings::FileOf(GetSection(), LayoutFile()), GetSection());
}

bool CLevelTwoFrame::IsHkButtonBarShown() const {
  return m_hkBar && m_hkBar->GetSafeHwnd() && m_hkBar->IsWindowVisible();
}

void CLevelTwoFrame::ShowHkButtonBar(bool show) {
  if (!m_hkBar || !m_hkBar->GetSafeHwnd() || !HkButtonBarAllowed()) return;
  ShowControlBar(m_hkBar.get(), show ? TRUE : FALSE, FALSE);
  if (m_view) m_view->Settings().showHkBar = show;
  if (show) {
    // LayoutButtons ends with the frame's RecalcLayout, so only the hiding branch has to call it
    // itself.
    m_hkBar->LayoutButtons();
  } else {
    RecalcLayout();
  }
}

void CLevelTwoFrame::OnToggleHkButtonBar() { ShowHkButtonBar(!IsHkButtonBarShown()); }

void CLevelTwoFrame::EditHkButtons() {
  if (!m_hkBar || !HkButtonBarAllowed()) return;
  // The dialog edits a copy, so a cancelled edit leaves the bar's slots and rows untouched.
  CHkButtonBar slots = m_hkBar->Slots();
  CHkButtonBarDlg dialog(slots, m_hkBar->GetRows(), false, this);
  // The window can be closed while the modal dialog runs; the guard is asked before any member is
  // used again.
  CWndGuard guard(this);
  if (StationWindows().DoModal(&dialog, false) != IDOK || !guard.IsAlive()) return;
  m_hkBar->Slots() = slots;
  m_hkBar->SetRows(dialog.GetRows());
  SaveHkButtons();
  // The trader chose buttons to use them: the bar shows.
  ShowHkButtonBar(true);
}

void CLevelTwoFrame::OnUpdateHkButtonBar(CCmdUI* ui) {
  ui->Enable(m_hkBar != nullptr && HkButtonBarAllowed());
  ui->SetCheck(IsHkButtonBarShown() ? 1 : 0);
}
