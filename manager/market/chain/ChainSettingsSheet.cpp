/*
 * Runs the two pages of the options chain's settings sheet. Each page holds a reference to the
 * caller's SChainLook, which must outlive it, fills its controls from the look in OnInitDialog and
 * writes them back in OnKillActive. The pages write different fields, so the order in which they
 * are visited does not matter. The first page also edits columns and a font, which the caller
 * places in its public members before the page opens. The second page checks its input before it
 * stores anything. Small helpers at the top fill and read the boxes by control id.
 */
#include "manager/market/chain/ChainSettingsSheet.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/TextIds.h"
#include "manager/quotes/SwPages.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

namespace {

constexpr UINT kTextChainSettings = 9309;
// The highlight styles 1-3, the highlights' lasting, the double-click actions 0-3.
constexpr UINT kStyleTexts[] = {9310, 3502, 6251};
constexpr UINT kFiniteTexts[] = {6252, 6213};
// The position in this list is the kept action itself, whereas a highlight style is kept as its
// position plus one. Reordering either list changes what saved settings mean.
constexpr UINT kDoubleClickTexts[] = {2681, 6253, 6254, 9311};
constexpr UINT kTextAll = 9312;
constexpr UINT kTextBadExpanded = 9313;
constexpr UINT kTextBadSpotDelta = 9314;
// The button defaults of the first colour and the strikes' background differ on purpose from
// the section's defaults.
constexpr COLORREF kButtonDefaults[8] = {RGB(12, 12, 12),  RGB(24, 24, 24),  RGB(230, 230, 230),
                                         RGB(45, 45, 45),  RGB(64, 64, 64),  RGB(230, 230, 230),
                                         RGB(64, 255, 64), RGB(255, 72, 72)};
// Half of the spin's range of 0 to 32767, rounded down, which leaves room to step both ways.
constexpr int kSpinMiddle = 16383;

CComboBox* ChainCombo(CWnd& page, int id) { return static_cast<CComboBox*>(page.GetDlgItem(id)); }

// The chosen index refers to the order of `texts`, so the combo must not sort its entries. A
// `chosen` of -1 leaves nothing selected.
void FillChainCombo(CWnd& page, int id, const UINT* texts, std::size_t count, int chosen) {
  CComboBox* combo = ChainCombo(page, id);
  if (!combo) return;
  combo->ResetContent();
  for (std::size_t i = 0; i < count; ++i) combo->AddString(LoadResText(texts[i]));
  combo->SetCurSel(chosen);
}

// Gives -1 both for a missing combo and for one without a selection, so callers test for a
// negative index only.
int ChainComboIndex(CWnd& page, int id) {
  CComboBox* combo = ChainCombo(page, id);
  return combo ? combo->GetCurSel() : -1;
}

bool ChainChecked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

void CheckChain(CWnd& page, int id, bool on) {
  page.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

// A count box: the word for all in its list, a number typed in its edit.
void ShowChainCount(CWnd& page, int id, int count) {
  CComboBox* combo = ChainCombo(page, id);
  if (!combo) return;
  combo->ResetContent();
  combo->AddString(LoadResText(kTextAll));
  // The count goes into the edit part as text because the list holds nothing but the word for all;
  // -1 shows that word, 5 shows "5".
  combo->SetWindowText(ChainCountText(count, LoadResText(kTextAll)));
}

// Trimmed here so that the text can be compared directly with the word for all.
CString ChainBoxText(CWnd& page, int id) {
  CString text;
  page.GetDlgItemText(id, text);
  text.Trim();
  return text;
}

}  // namespace

CString ChainSettingsTitle() { return LoadResText(kTextChainSettings); }

// --- Colours -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COcGeneralPg, CPropertyPage)
// The All and None buttons of the three lists.
ON_COMMAND_RANGE(1123, 1124, OnMarkAll)
ON_COMMAND_RANGE(1151, 1151, OnMarkAll)
ON_COMMAND_RANGE(1153, 1153, OnMarkAll)
ON_COMMAND_RANGE(1242, 1243, OnMarkAll)
ON_BN_CLICKED(COcGeneralPg::kFontButton, OnChooseFont)
END_MESSAGE_MAP()

COcGeneralPg::COcGeneralPg(SChainLook& look) : CPropertyPage(kTemplate), m_look(look) {}

// The flags and the shown description change only when PickFont reports success. `hasFont` is set
// as well, because the chain may have come without a font.
void COcGeneralPg::OnChooseFont() {
  int points = 0;
  if (!CSwGeneralPg::PickFont(this, font, hasFont, points)) return;
  hasFont = true;
  fontChosen = true;
  SetDlgItemText(kFontText, CSwGeneralPg::FontDescription(font, points));
}

// One handler serves all six buttons and finds the list by the button's id. For example, 1243
// matches the None button at index 1, so the second list is cleared. A list without a window is
// passed over.
void COcGeneralPg::OnMarkAll(UINT id) {
  for (std::size_t i = 0; i < m_lists.size(); ++i) {
    const bool all = static_cast<int>(id) == kAllButtons[i];
    if ((all || static_cast<int>(id) == kNoneButtons[i]) && m_lists[i].GetSafeHwnd())
      m_lists[i].CheckAll(all);
  }
}

// The order must match kColourButtons and kButtonDefaults, which are indexed alongside it. It is
// not the field order of SChainLook: text comes before grid here. The pointers lead into the look,
// so writing through them changes it.
std::array<COLORREF*, 8> COcGeneralPg::Colours() {
  return {&m_look.first,    &m_look.second,   &m_look.text, &m_look.grid,
          &m_look.descBack, &m_look.descText, &m_look.pos,  &m_look.neg};
}

BOOL COcGeneralPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const std::array<COLORREF*, 8> colours = Colours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColourButtons[i], this);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
    m_buttons[i].SetDefaultColor(kButtonDefaults[i]);
    m_buttons[i].SetColor(*colours[i]);
  }
  CheckChain(*this, kGridLines, m_look.gridLines);
  if (hasFont) {
    constexpr int kScreenPixelsPerInch = 96;
    // Turns the font height from pixels into points at 96 pixels per inch: a height of -16 gives
    // 16 * 72 / 96 = 12. The division drops any fraction.
    SetDlgItemText(kFontText, CSwGeneralPg::FontDescription(
                                  font, std::abs(font.lfHeight) * 72 / kScreenPixelsPerInch));
  }
  for (std::size_t i = 0; i < m_lists.size(); ++i) {
    if (!m_lists[i].Attach(kColumnLists[i], this)) continue;
    std::vector<int> shown;
    shown.reserve(columns[i].size());
    // The width alone tells whether a column is shown, so any positive width becomes a tick.
    for (const COrvColumn& column : columns[i]) shown.push_back(column.Width > 0 ? 1 : 0);
    m_lists[i].ShowChoices(titles[i], shown);
  }
  return TRUE;
}

BOOL COcGeneralPg::OnKillActive() {
  const std::array<COLORREF*, 8> colours = Colours();
  // A button or list without a window is skipped, which keeps the colour or widths it stands for.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].GetSafeHwnd()) *colours[i] = m_buttons[i].GetColor();
  }
  m_look.gridLines = ChainChecked(*this, kGridLines);
  for (std::size_t i = 0; i < m_lists.size(); ++i) {
    if (!m_lists[i].GetSafeHwnd()) continue;
    // Sized to the columns beforehand, so that each choice lines up with the column of the same
    // index.
    std::vector<int> shown(columns[i].size());
    m_lists[i].ReadChoices(shown);
    ApplyColumnChoices(columns[i], shown);
  }
  return CPropertyPage::OnKillActive();
}

// --- Highlights and behaviour --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COcMiscPg, CPropertyPage)
ON_NOTIFY(UDN_DELTAPOS, COcMiscPg::kDurationSpin, OnSpin)
ON_UPDATE_COMMAND_UI(COcMiscPg::kDuration, OnUpdateDuration)
ON_UPDATE_COMMAND_UI(COcMiscPg::kDurationSpin, OnUpdateDuration)
END_MESSAGE_MAP()

COcMiscPg::COcMiscPg(SChainLook& look) : CPropertyPage(kTemplate), m_look(look) {}

BOOL COcMiscPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CheckChain(*this, kHiliteLast, m_look.hiliteLast);
  CheckChain(*this, kHiliteBidAsk, m_look.hiliteBidAsk);
  // A kept style outside 1 to 3 is pulled to the nearest valid one before it becomes an index: 3
  // selects entry 2, and 7 does too.
  FillChainCombo(*this, kStyle, kStyleTexts, std::size(kStyleTexts),
                 std::clamp(m_look.hilite, 1, 3) - 1);
  FillChainCombo(*this, kFinite, kFiniteTexts, std::size(kFiniteTexts), m_look.finiteHilite ? 1 : 0);
  // The box shows a second less than kept: a kept 1 and a kept 0 both show 0.
  CString duration;
  duration.Format("%d", m_look.hiliteDuration < 2 ? 0 : m_look.hiliteDuration - 1);
  SetDlgItemText(kDuration, duration);
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kDurationSpin))) {
    spin->SetRange32(0, 32767);
    spin->SetPos32(kSpinMiddle);
  }
  CheckChain(*this, kShowZeroBids, m_look.showZeroBids);
  ShowChainCount(*this, kExpanded, m_look.expanded);
  ShowChainCount(*this, kStrikes, m_look.strikes);
  // An unknown action leaves the box without a selection, and OnKillActive then refuses the page
  // until the trader picks one.
  const int action = m_look.doubleClick;
  FillChainCombo(*this, kDoubleClick, kDoubleClickTexts, std::size(kDoubleClickTexts),
                 action >= 0 && action < 4 ? action : -1);
  // The actions' words are longer than the box is wide.
  if (auto* actions = static_cast<CComboBox*>(GetDlgItem(kDoubleClick))) {
    // Widens the dropped list by a third, for example from 120 to 160.
    actions->SetDroppedWidth(static_cast<UINT>(actions->GetDroppedWidth() * 4 / 3));
  }
  // The edit is subclassed and given its limits before the text is set. A move of 0.03 shows as
  // "0.0300".
  m_spotDelta.SubclassDlgItem(kSpotDelta, this);
  m_spotDelta.SetNegative(false);
  m_spotDelta.SetPrecision(4);
  CString spot;
  spot.Format("%.4f", m_look.spotDelta);
  SetDlgItemText(kSpotDelta, spot);
  CheckChain(*this, kSortTabs, m_look.sortTabs);
  CheckChain(*this, kShowInTheMoney, m_look.showInTheMoney);
  m_inTheMoney.SubclassDlgItem(kInTheMoneyColour, this);
  m_inTheMoney.SetDefaultText(LoadResText(kTextDefaultColour));
  m_inTheMoney.SetDefaultColor(RGB(0, 64, 0));
  m_inTheMoney.SetColor(m_look.inTheMoney);
  CheckChain(*this, kSymRoot, m_look.symRoot);
  CheckChain(*this, kMiniOptions, m_look.miniOptions);
  CheckChain(*this, kJumboOptions, m_look.jumboOptions);
  return TRUE;
}

void COcMiscPg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* spin = reinterpret_cast<const NMUPDOWN*>(header);
  // The new value comes from the text in the box, not from the spin's position, so a typed number
  // is stepped correctly. A box with 4 goes to 5 or 3, and 0 stays 0 on a downward step.
  const int value = std::max(ChainCountOf(ChainBoxText(*this, kDuration), CString()) +
                                 (spin->iDelta > 0 ? 1 : -1),
                             0);
  CString text;
  text.Format("%d", value);
  SetDlgItemText(kDuration, text);
  // Selects the whole number, so that typing replaces it.
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kDuration))) edit->SetSel(0, -1);
}

// The duration counts only while the second entry, the finite one, is selected.
void COcMiscPg::OnUpdateDuration(CCmdUI* cmd) { cmd->Enable(ChainComboIndex(*this, kFinite) == 1); }

// Shows the warning, then moves the focus to the control at fault. The result is always false, so
// OnKillActive can return it directly to keep the page active.
bool COcMiscPg::Refuse(UINT text, int control) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), ChainSettingsTitle(), MB_OK | MB_ICONWARNING,
              nullptr);
  if (CWnd* focus = GetDlgItem(control)) GotoDlgCtrl(focus);
  return false;
}

// Everything that can be refused is read into locals and checked before the first write to the
// look, so a refused page leaves the look as it was. The checks run in order and only the first
// failure is reported.
BOOL COcMiscPg::OnKillActive() {
  const bool hiliteLast = ChainChecked(*this, kHiliteLast);
  const bool hiliteBidAsk = ChainChecked(*this, kHiliteBidAsk);
  const int finite = ChainComboIndex(*this, kFinite);
  const int duration = ChainCountOf(ChainBoxText(*this, kDuration), CString());
  const int action = ChainComboIndex(*this, kDoubleClick);
  const CString all = LoadResText(kTextAll);
  const CString expandedText = ChainBoxText(*this, kExpanded);
  const int expanded = ChainCountOf(expandedText, all);
  const double spot = std::strtod(ChainBoxText(*this, kSpotDelta).GetString(), nullptr);
  // How long highlights last matters only if at least one kind of highlight is on; with both off,
  // these two checks are passed over.
  if ((hiliteLast || hiliteBidAsk) && finite < 0) return Refuse(kTextNoFinite, kFinite);
  if ((hiliteLast || hiliteBidAsk) && finite == 1 && duration < 1)
    return Refuse(kTextNoDuration, kDuration);
  if (action < 0) return Refuse(kTextChooseDoubleClick, kDoubleClick);
  // The word for all also counts as -1, so the text is compared first. That lets the word through
  // while 0, a typed negative or text without a number is refused.
  if (expandedText != all && expanded <= 0) return Refuse(kTextBadExpanded, kExpanded);
  // Written as a negated comparison so that a NaN is refused along with zero and negatives.
  if (!(spot > 0)) return Refuse(kTextBadSpotDelta, kSpotDelta);
  m_look.hiliteLast = hiliteLast;
  m_look.hiliteBidAsk = hiliteBidAsk;
  // With no style selected the index is -1, which is raised to 0 and kept as style 1.
  m_look.hilite = std::max(ChainComboIndex(*this, kStyle), 0) + 1;
  m_look.finiteHilite = finite == 1;
  // Kept one higher than shown, the reverse of the step in OnInitDialog: a typed 5 is kept as 6
  // and shows as 5 next time. Both places must change together.
  m_look.hiliteDuration = duration + 1;
  m_look.showZeroBids = ChainChecked(*this, kShowZeroBids);
  m_look.expanded = expanded;
  m_look.strikes = ChainCountOf(ChainBoxText(*this, kStrikes), all);
  m_look.doubleClick = action;
  m_look.spotDelta = spot;
  m_look.sortTabs = ChainChecked(*this, kSortTabs);
  m_look.showInTheMoney = ChainChecked(*this, kShowInTheMoney);
  m_look.inTheMoney = m_inTheMoney.GetColor();
  m_look.symRoot = ChainChecked(*this, kSymRoot);
  m_look.miniOptions = ChainChecked(*this, kMiniOptions);
  m_look.jumboOptions = ChainChecked(*this, kJumboOptions);
  return CPropertyPage::OnKillActive();
}
