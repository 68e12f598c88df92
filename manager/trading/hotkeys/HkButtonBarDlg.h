#pragma once
// The on-screen hot-key buttons of an order window (up to 12, each running a hot key when
// clicked): their entries, how a window keeps them in its settings ("HkButtons"), and the
// editor that picks which hot keys the bar shows, in which order and colours, on how many rows.
// The window owns the entries; the editor changes them only on OK.

#include <array>
#include <vector>

#include "guilib/ColourButton.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

struct SHkButton {
  WORD CommandId = 0;  // 0: an empty entry
  COLORREF Background = 0;
  COLORREF Text = 0;
  friend bool operator==(const SHkButton&, const SHkButton&) = default;
};

using CHkButtonBar = std::array<SHkButton, 12>;

// "~%hd,%ld,%ld," for each of the 12 entries, empty ones included.
CString FormatHkButtons(const CHkButtonBar& bar);
// The entries of a stored value (at most 4,096 characters read); missing entries stay empty.
CHkButtonBar ParseHkButtons(const CString& value);

class CHkButtonBarDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 493;
  static constexpr int kKeys = 2095;
  static constexpr int kButtons = 2098;
  static constexpr int kBackground = 1022;
  static constexpr int kTextColour = 1003;
  static constexpr int kAdd = 1090;
  static constexpr int kRemove = 1092;
  static constexpr int kUp = 1291;
  static constexpr int kDown = 1292;
  static constexpr int kRows = 2282;

  // `rows` 1 to 3; a single-row bar (the ladder) has no rows choice and may be left empty.
  CHkButtonBarDlg(CHkButtonBar& bar, int rows, bool singleRow, CWnd* parent);
  int GetRows() const { return m_rows; }

  // What the buttons do, for the tests as for the user.
  void Add();
  void Remove();
  void Move(int step);
  // The bar list's entries in order, and the offered keys' labels.
  const std::vector<SHkButton>& Entries() const { return m_entries; }
  std::vector<CString> OfferedLabels() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnColourAccepted(WPARAM colour, LPARAM id);
  void OnButtonsChanged(NMHDR* header, LRESULT* result);
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  struct SOffer {
    CString Label;
    WORD CommandId;
  };
  void ShowLists();
  void UpdateButtons();
  int SelectedButton() const;

  CHkButtonBar& m_bar;
  int m_rows;
  bool m_singleRow;
  std::vector<SOffer> m_offers;  // in file order
  std::vector<SHkButton> m_entries;
  std::vector<CString> m_entryLabels;
  CColourButton m_background;
  CColourButton m_text;
};
