/*
 * Two settings pages, one for filters, mode, font and columns and one for colours, work on copies
 * held in their own fields. OnInitDialog puts those fields into the controls, and OnKillActive
 * reads the controls back when the page is left. The defaults buttons change the fields first and
 * then call Show, so fields and controls agree again. Small update handlers enable a control only
 * while the choice it depends on is ticked.
 */
#include "manager/market/tas/TasSettingsPages.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

// Shown by the general page when the size filter is ticked without a size of at least 1.
constexpr UINT kTextTasThresholdMissing = 7834;
// Indexed by column id, not by position in the grid. A new column needs its title here at the same
// index, because a shorter list would compile and leave 0 as the text number.
constexpr UINT kTasHeaderTexts[kTasColumnCount] = {2619, 2679, 2781, 2843, 7540, 7541, 7333,
                                                   7334, 2609, 7542, 7543, 7544, 7545};

}  // namespace

// An id outside the table gives an empty title, so a layout with an unknown column can still be
// listed. Id 1, for example, loads text 2679.
CString TasColumnTitle(int id) {
  return id >= 0 && id < kTasColumnCount ? LoadResText(kTasHeaderTexts[id]) : CString();
}

// --- The general page ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTasGeneralPage, CPropertyPage)
ON_BN_CLICKED(CTasGeneralPage::kDefaults, OnDefaults)
ON_BN_CLICKED(CTasGeneralPage::kFontButton, OnChooseFont)
ON_CONTROL_RANGE(BN_CLICKED, CTasGeneralPage::kModeRadios[0], CTasGeneralPage::kModeRadios[2],
                 OnModeClicked)
ON_UPDATE_COMMAND_UI(CTasGeneralPage::kMarketList, OnUpdateMarketList)
ON_UPDATE_COMMAND_UI(CTasGeneralPage::kSizeThreshold, OnUpdateSizeThreshold)
ON_UPDATE_COMMAND_UI(CTasGeneralPage::kUseExceptions, OnUpdateUseExceptions)
ON_UPDATE_COMMAND_UI(CTasGeneralPage::kExceptionList, OnUpdateExceptionList)
END_MESSAGE_MAP()

CTasGeneralPage::CTasGeneralPage() : CPropertyPage(kTemplate) {}

// Titles and widths are filled by grid position, but columnsShown by column id. With column 5 in
// first place, its width goes to widths[0] and its mark to columnsShown[5]. A width of 0 means
// hidden.
BOOL CTasGeneralPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_columnList.Attach(static_cast<int>(kColumnList), this);
  // One entry per grid column, in the grid's order.
  std::array<CString, kTasColumnCount> titles;
  std::array<int, kTasColumnCount> widths{};
  for (std::size_t i = 0; i < settings.columns.size(); ++i) {
    const COrvColumn& column = settings.columns[i];
    titles[i] = TasColumnTitle(column.ColumnId);
    widths[i] = column.Width;
    if (column.ColumnId >= 0 && column.ColumnId < kTasColumnCount) {
      columnsShown[static_cast<std::size_t>(column.ColumnId)] = column.Width > 0 ? 1 : 0;
    }
  }
  m_columnList.ShowChoices(titles, widths);
  Show();
  ShowFont(FontPoints(font));
  return TRUE;
}

void CTasGeneralPage::ShowFont(int points) {
  SetDlgItemText(kFontText, FontDescriptionText(font, points));
}

void CTasGeneralPage::OnChooseFont() {
  // Screen fonts that exist, from the cells' font; no effects, no script.
  ChooseShownFont(*this, kFontText, font);
}

// Ticks the columns that suit a mode. The marks come by column id and the list wants a row, so
// each row's id is looked up first. A negative mark leaves the user's tick alone. Only the list
// changes here; columnsShown follows in OnKillActive.
void CTasGeneralPage::MarkColumnsForMode(int mode) {
  if (!m_columnList.GetSafeHwnd()) return;
  const std::array<int, kTasColumnCount> marks = TasColumnsForMode(mode);
  for (std::size_t i = 0; i < settings.columns.size(); ++i) {
    const int id = settings.columns[i].ColumnId;
    if (id < 0 || id >= kTasColumnCount || marks[static_cast<std::size_t>(id)] < 0) continue;
    m_columnList.SetCheck(static_cast<int>(i), marks[static_cast<std::size_t>(id)]);
  }
}

// Modes count from 1 and the radio ids must be consecutive: the third button is 2 past the first
// and gives mode 3. settings.mode itself waits for OnKillActive.
void CTasGeneralPage::OnModeClicked(UINT id) {
  MarkColumnsForMode(static_cast<int>(id - kModeRadios[0]) + 1);
}

// Fills the controls from settings, apart from the font text and the column list, which have their
// own methods.
void CTasGeneralPage::Show() {
  const auto check = [this](UINT id, bool on) {
    CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
  };
  for (int i = 0; i < 3; ++i) {
    // Modes run from 1 to 3 but market filters from 0 to 2, hence the + 1 on one line only.
    check(kModeRadios[i], settings.mode == i + 1);
    check(kMarketRadios[i], settings.marketFilter == i);
  }
  SetDlgItemText(kMarketList, settings.marketList);
  check(kSizeFilter, settings.Has(STasSettings::kSizeFilter));
  // The number is written as unsigned, so a negative threshold would appear as a huge one; it is
  // raised to 0 first.
  SetDlgItemInt(kSizeThreshold, static_cast<UINT>(std::max(settings.sizeThreshold, 0)), FALSE);
  check(kMixedLots, settings.Has(STasSettings::kMixedLotFilter));
  check(kIrregular, settings.Has(STasSettings::kIrregularFilter));
  check(kUseExceptions, settings.useExceptions);
  SetDlgItemText(kExceptionList, TasExceptionsText(settings.exceptions));
  check(kSeveralSymbols, settings.Has(STasSettings::kSeveralSymbols));
  check(kNewestAtBottom, settings.Has(STasSettings::kNewestAtBottom));
}

// The size is checked before any field is written. Returning FALSE therefore keeps the page open
// with settings as they were.
BOOL CTasGeneralPage::OnKillActive() {
  const bool sizeFilter = Checked(kSizeFilter);
  CString threshold;
  GetDlgItemText(kSizeThreshold, threshold);
  // Text that is not a number reads as 0 and so counts as no size.
  const int size = std::atoi(threshold.GetString());
  // A size filter without a size would drop nothing, or everything.
  if (sizeFilter && size < 1) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextTasThresholdMissing),
                LoadResText(kTextTasSheetCaption), MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* edit = GetDlgItem(kSizeThreshold)) edit->SetFocus();
    return FALSE;
  }
  // If no button of a group is ticked, the earlier value stays.
  for (int i = 0; i < 3; ++i) {
    if (Checked(kModeRadios[i])) settings.mode = i + 1;
    if (Checked(kMarketRadios[i])) settings.marketFilter = i;
  }
  GetDlgItemText(kMarketList, settings.marketList);
  settings.marketList.Trim();
  settings.marketList.MakeUpper();
  settings.sizeThreshold = std::max(size, 0);
  // Sets or clears a single bit, leaving the option bits this page does not show untouched.
  const auto option = [this](UINT id, unsigned bit) {
    if (Checked(id)) {
      settings.options |= bit;
    } else {
      settings.options &= ~bit;
    }
  };
  option(kSizeFilter, STasSettings::kSizeFilter);
  option(kMixedLots, STasSettings::kMixedLotFilter);
  option(kIrregular, STasSettings::kIrregularFilter);
  option(kSeveralSymbols, STasSettings::kSeveralSymbols);
  option(kNewestAtBottom, STasSettings::kNewestAtBottom);
  settings.useExceptions = Checked(kUseExceptions);
  CString exceptions;
  GetDlgItemText(kExceptionList, exceptions);
  settings.exceptions = ParseTasExceptions(exceptions);
  if (m_columnList.GetSafeHwnd()) {
    // The ticks come back by list row and are stored by column id, the reverse of the lookup in
    // OnInitDialog.
    std::array<int, kTasColumnCount> ticked{};
    m_columnList.ReadChoices(ticked);
    for (std::size_t i = 0; i < settings.columns.size(); ++i) {
      const int id = settings.columns[i].ColumnId;
      if (id >= 0 && id < kTasColumnCount) columnsShown[static_cast<std::size_t>(id)] = ticked[i];
    }
  }
  return CPropertyPage::OnKillActive();
}

// Market list, exceptions and column order are not reset. Of the options just the five named bits
// are cleared; the others keep their state.
void CTasGeneralPage::OnDefaults() {
  const STasSettings defaults;
  settings.mode = defaults.mode;
  settings.marketFilter = defaults.marketFilter;
  settings.sizeThreshold = 0;
  settings.options &=
      ~(STasSettings::kSeveralSymbols | STasSettings::kSizeFilter | STasSettings::kMixedLotFilter |
        STasSettings::kIrregularFilter | STasSettings::kNewestAtBottom);
  font = defaultFont;
  Show();
  ShowFont(FontPoints(font));
  // Show does not touch the column list, so the ticks for the default mode are set separately.
  MarkColumnsForMode(settings.mode);
}

void CTasGeneralPage::OnUpdateMarketList(CCmdUI* cmd) {
  cmd->Enable(Checked(kMarketRadios[STasSettings::kByMarketList]));
}

void CTasGeneralPage::OnUpdateSizeThreshold(CCmdUI* cmd) { cmd->Enable(Checked(kSizeFilter)); }

// Exceptions refine the filter for irregular trades, so they can be chosen only while it is on.
// The list of exceptions below needs both boxes ticked.
void CTasGeneralPage::OnUpdateUseExceptions(CCmdUI* cmd) { cmd->Enable(Checked(kIrregular)); }

void CTasGeneralPage::OnUpdateExceptionList(CCmdUI* cmd) {
  cmd->Enable(Checked(kIrregular) && Checked(kUseExceptions));
}

// --- The colour page -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTasColourPage, CPropertyPage)
ON_BN_CLICKED(CTasColourPage::kDefaults, OnDefaults)
// The class colours are 1016 to 1020, the tick colours 1035 to 1038.
ON_UPDATE_COMMAND_UI_RANGE(1016, 1020, OnUpdateClassColour)
ON_UPDATE_COMMAND_UI_RANGE(1035, 1038, OnUpdateTickColour)
END_MESSAGE_MAP()

CTasColourPage::CTasColourPage() : CPropertyPage(kTemplate) {}

// The page's own defaults replace two of the colours STasColours starts with. OnInitDialog and
// OnDefaults both take them from here, so a button's default colour matches what the defaults
// button sets.
STasColours TasColourPageDefaults() {
  STasColours defaults;
  defaults.colour[STasColours::kGrid] = RGB(45, 45, 45);
  defaults.colour[STasColours::kNeutralMinus] = RGB(255, 0, 0);
  return defaults;
}

BOOL CTasColourPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const STasColours defaults = TasColourPageDefaults();
  // One index links the button, its control id and its colour, so kColourButtons must keep the
  // order of the colours in STasColours.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColourButtons[i], this);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
    m_buttons[i].SetDefaultColor(defaults.colour[i]);
  }
  Show();
  return TRUE;
}

// One flag drives both radio buttons, so exactly one of them is ticked after this.
void CTasColourPage::Show() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SetColor(colours.colour[i]);
  CheckDlgButton(kByClass, byTick ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kByTick, byTick ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kGridLines, gridLines ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CTasColourPage::OnKillActive() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) colours.colour[i] = m_buttons[i].GetColor();
  // Reading the one button is enough: anything but a ticked kByTick means colouring by class.
  byTick = IsDlgButtonChecked(kByTick) == BST_CHECKED;
  gridLines = IsDlgButtonChecked(kGridLines) == BST_CHECKED;
  return CPropertyPage::OnKillActive();
}

void CTasColourPage::OnDefaults() {
  colours = TasColourPageDefaults();
  byTick = false;
  gridLines = false;
  Show();
}

// The opposite of OnUpdateTickColour, so at any moment one group of colour buttons can be used and
// the other is greyed.
void CTasColourPage::OnUpdateClassColour(CCmdUI* cmd) {
  cmd->Enable(IsDlgButtonChecked(kByTick) != BST_CHECKED);
}

void CTasColourPage::OnUpdateTickColour(CCmdUI* cmd) {
  cmd->Enable(IsDlgButtonChecked(kByTick) == BST_CHECKED);
}
