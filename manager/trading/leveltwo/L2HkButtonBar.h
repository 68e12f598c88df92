#pragma once
// The level 2 window's hot-key buttons: up to twelve buttons on one to three rows under the
// order-entry bar, each running a hot key of the hot-key file when clicked, exactly as if its
// key had been pressed in the window. The window keeps them in its section ("HkButtons",
// "NumHkButtonRows"); the trader picks them in the hot-key button editor (View menu). A
// button shows its key's label whether hot keys are on or off, and is enabled only while its
// key is one of the live hot keys. A restricted station (every station today) keeps the bar
// hidden and its commands disabled, but reads and writes its settings.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "guilib/OrvButton.h"
#include "manager/trading/hotkeys/HkButtonBarDlg.h"
#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"

class CHotKeyRow;
class CHotKeyTable;
class CLevelTwoFrame;

// Where a bar's used slots go: `rows` rows (a stored 0 counts as 1) of `rowHeight` pixels with
// a pixel between them, across `width` pixels; the first rows take one button more while the
// buttons don't divide evenly. Empty slots get no place.
struct SHkButtonPlace {
  int slot;
  CRect rect;
};
std::vector<SHkButtonPlace> PlaceHkButtons(const CHkButtonBar& slots, int rows, int width,
                                           int rowHeight);

// What a press of a button on hot key `id` runs: the command id and whether it sends at once
// (the key's alternate, sending command) or loads the ticket. None when the id is no live hot
// key. A row sends when its own style says so (1) or, following the table (0 and others but
// 2 and 3), when the table sends (Mode 1).
std::optional<std::pair<WORD, bool>> HkButtonCommand(const CHotKeyTable& keys, WORD id);

// Whether the bar may show, be laid out and be edited: only on a station without the global
// restriction. A restricted station still creates the bar and keeps its settings.
bool HkButtonBarAllowed();

class CL2HkButtonBar : public CDialogBar {
  DECLARE_DYNAMIC(CL2HkButtonBar)

 public:
  static constexpr UINT kTemplate = 534;
  static constexpr UINT kBarId = 505;
  static constexpr int kSlots = 12;
  static constexpr std::array<UINT, kSlots> kButtonIds = {2168, 2169, 2170, 2171, 2172, 2173,
                                                          2174, 2175, 2176, 2177, 1878, 1879};

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  void SetFrame(CLevelTwoFrame* frame) { m_frame = frame; }

  // The two keys of the window's section.
  void LoadButtons(const CString& file, const CString& section);
  void SaveButtons(const CString& file, const CString& section) const;
  CHkButtonBar& Slots() { return m_slots; }
  const CHkButtonBar& Slots() const { return m_slots; }
  int GetRows() const { return m_rows; }
  void SetRows(int rows) { m_rows = rows; }

  // Places, colours and labels the buttons; the bar's size follows the rows and the level 1
  // bar's width, and the frame lays itself out again. Nothing on a restricted station.
  void LayoutButtons();
  // A click on slot `slot` (0 to 11): the key's order or action in the window. Only a shown
  // bar's buttons are clicked, so it needs no gate of its own.
  void OnButton(int slot);
  COrvButton& Button(int slot) { return m_buttons[static_cast<std::size_t>(slot)]; }

  CSize CalcDynamicLayout(int length, DWORD mode) override;
  // Idle time: a button is enabled while its key is live, and takes the key's current label.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The label of hot key `id`: the live table's row, else (hot keys off) the file's.
  CString LabelOf(WORD id, const std::vector<CHotKeyRow>& fileRows) const;

  CLevelTwoFrame* m_frame = nullptr;
  std::array<COrvButton, kSlots> m_buttons;
  CHkButtonBar m_slots{};
  int m_rows = 1;
  CSize m_size{0, 1};
};
