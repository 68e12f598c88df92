/*
 * Moves the rights of a trader between check boxes and the editor values, which the pages hold by
 * reference, so the values must outlive the pages. When a page opens, its lists are filled first
 * and UpdateData(FALSE) then shows the values; when it is left, OnKillActive reads the controls
 * back. In between, the click handlers change the controls alone, and the stored states catch up
 * at the next UpdateData(TRUE). The derived pages add lists, a text field and a tip to this
 * exchange, and keep boxes that exclude or need each other in step.
 */
#include "manager/maint/traders/TraderRightsPages.h"

#include "manager/core/login/LoginDialogSupport.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

// The order matters: the exchange stores the position in the list, so 7873 stands for index 1.
// Moving an entry would change what a stored index means.
constexpr UINT kComplexOptionTexts[] = {7872, 7873, 7874};
constexpr UINT kTextBothFeedHalves = 7034;
constexpr UINT kTextBothFeedHalvesCaption = 7035;
constexpr UINT kTextQuoteDefaultsSaved = 7032;
constexpr UINT kTextQuoteCaption = 7871;
constexpr int kRightsTipDelayMs = 250;
// What the keyed box's tip shows while it is ticked: a fixed mark, no key of anyone's.
constexpr char kKeyedBoxMark[] = "0123456789ABCDEF0123456789ABCDEF01234567";

// The quote boxes a station that is not a super manager may still change.
constexpr int kOpenQuoteBoxes[] = {1739, 2350};
// Box 1830 can be used only while 1759 is ticked. Likewise 1764 and 2098 need 1763, and 1797 and
// 1798 need 2266.
constexpr int kQuoteFirstHalfBox = 1759;
constexpr int kQuoteNeedsFirstHalf = 1830;
constexpr int kQuotePairLead = 1763;
constexpr int kQuotePairFirst = 1764;
constexpr int kQuotePairSecond = 2098;
constexpr int kQuoteRegionLead = 2266;
constexpr int kQuoteRegionBoxes[] = {1797, 1798};
// A tick in 1800 brings one in 2263, and losing 2263 takes 1800 with it.
constexpr int kQuoteRequiring = 1800;
constexpr int kQuoteRequired = 2263;

// Picks the boxes that the tick-all and clear-all buttons change; boxes stored in other words of
// the record keep their state.
bool IsEntitlementBox(const TraderEdit::SBox& box) {
  return box.word == TraderEdit::Word::Qe0 || box.word == TraderEdit::Word::Qe1;
}

}  // namespace

// --- Pages of boxes ---------------------------------------------------------------------------

CTlBoxesPage::CTlBoxesPage(UINT templateId, std::span<const TraderEdit::SBox> table,
                           TraderEdit::BoxStates& boxes)
    : CPropertyPage(templateId), m_table(table), m_boxes(boxes) {}

// PrepareControls has to come before UpdateData(FALSE): a combo can select an index only once its
// entries are there.
BOOL CTlBoxesPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  PrepareControls();
  UpdateData(FALSE);
  return TRUE;
}

// One loop serves both directions, as DDX_Check reads or writes the control according to the
// exchange object. A box added to the table therefore needs a control of the same id in the
// template.
void CTlBoxesPage::DoDataExchange(CDataExchange* dx) {
  for (const TraderEdit::SBox& box : m_table) DDX_Check(dx, box.id, m_boxes[box.id]);
}

// Returning FALSE keeps the page in front, so the user cannot leave while a value fails to read.
BOOL CTlBoxesPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  return CPropertyPage::OnKillActive();
}

// Reads what the screen shows now, which may be newer than m_boxes. A control that does not exist
// counts as not ticked.
bool CTlBoxesPage::IsTicked(int id) const {
  const auto* box = static_cast<const CButton*>(GetDlgItem(id));
  return box && box->GetCheck() == BST_CHECKED;
}

// SetCheck sends no BN_CLICKED, so click handlers can change each other's boxes without calling
// one another in a loop.
void CTlBoxesPage::Tick(int id, bool on) {
  if (auto* box = static_cast<CButton*>(GetDlgItem(id))) {
    box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  }
}

// --- Miscellaneous --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTlMiscPage, CTlBoxesPage)
ON_UPDATE_COMMAND_UI(CTlMiscPage::kComplexOptions, OnUpdateOptions)
ON_UPDATE_COMMAND_UI(CTlMiscPage::kOptionsNote, OnUpdateOptions)
ON_UPDATE_COMMAND_UI(CTlMiscPage::kScannerDemoBox, OnUpdateScannerDemo)
END_MESSAGE_MAP()

CTlMiscPage::CTlMiscPage(TraderEdit::SMiscValues& values, bool serverStop)
    : CTlBoxesPage(kTemplate, TraderEdit::MiscBoxes(), values.boxes),
      m_values(values),
      m_serverStop(serverStop) {}

void CTlMiscPage::PrepareControls() {
  // The box is hidden rather than destroyed: the exchange still finds its control, and a hidden
  // box hands back the state it was given.
  if (!m_serverStop) {
    if (CWnd* box = GetDlgItem(kServerStopBox)) box->ShowWindow(SW_HIDE);
  }
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kComplexOptions))) {
    // Emptied first, so that the three texts are the whole list and their positions match the
    // stored index.
    combo->ResetContent();
    for (const UINT text : kComplexOptionTexts) combo->AddString(LoadResText(text));
  }
}

void CTlMiscPage::DoDataExchange(CDataExchange* dx) {
  CTlBoxesPage::DoDataExchange(dx);
  DDX_CBIndex(dx, kComplexOptions, m_values.complexOptions);
}

// Follows the box as it stands on screen, so the combo and its note react before anything is
// stored. Disabling the combo does not clear its choice.
void CTlMiscPage::OnUpdateOptions(CCmdUI* cmd) { cmd->Enable(IsTicked(kOptionsBox)); }
void CTlMiscPage::OnUpdateScannerDemo(CCmdUI* cmd) { cmd->Enable(IsTicked(kScannerBox)); }

// --- Supervisor -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTlSuperPg, CTlBoxesPage)
ON_BN_CLICKED(CTlSuperPg::kLossLimitBox, OnLossLimit)
ON_BN_CLICKED(CTlSuperPg::kProfitLimitBox, OnProfitLimit)
ON_BN_CLICKED(CTlSuperPg::kKeyedBox, OnKeyedBox)
END_MESSAGE_MAP()

CTlSuperPg::CTlSuperPg(TraderEdit::SSuperValues& values)
    : CTlBoxesPage(kTemplate, TraderEdit::SuperBoxes(), values.boxes), m_values(values) {}

// The base call comes first because it loads the boxes; the tip's first text depends on whether
// the keyed box is ticked. If the tip window cannot be created, the page works on without it.
BOOL CTlSuperPg::OnInitDialog() {
  CTlBoxesPage::OnInitDialog();
  if (CWnd* keyed = GetDlgItem(kKeyedBox); keyed && m_tip.Create(this)) {
    m_tip.SetDelayTime(kRightsTipDelayMs);
    m_tip.AddTool(keyed, KeyedTipText().GetString());
    m_tip.Activate(TRUE);
  }
  return TRUE;
}

void CTlSuperPg::DoDataExchange(CDataExchange* dx) {
  CTlBoxesPage::DoDataExchange(dx);
  DDX_Text(dx, kSymbolLimit, m_values.symbolLimit);
}

// A tool tip control learns of mouse moves over its tool only from relayed messages. The handle is
// tested because messages can arrive before the tip exists.
BOOL CTlSuperPg::PreTranslateMessage(MSG* msg) {
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(msg);
  return CTlBoxesPage::PreTranslateMessage(msg);
}

CString CTlSuperPg::KeyedTipText() const {
  return IsTicked(kKeyedBox) ? CString(kKeyedBoxMark) : CString();
}

// At most one of the two limits stays ticked after a click. Unticking one leaves the other as it
// was, so both may be off.
void CTlSuperPg::OnLossLimit() {
  if (IsTicked(kLossLimitBox)) Tick(kProfitLimitBox, false);
}

void CTlSuperPg::OnProfitLimit() {
  if (IsTicked(kProfitLimitBox)) Tick(kLossLimitBox, false);
}

// The tip keeps the text it was last given, so each click has to hand it the new one.
void CTlSuperPg::OnKeyedBox() {
  if (CWnd* keyed = GetDlgItem(kKeyedBox); keyed && m_tip.GetSafeHwnd()) {
    m_tip.UpdateTipText(KeyedTipText().GetString(), keyed);
  }
}

// --- Billing --------------------------------------------------------------------------------

CTlBillingPg::CTlBillingPg(TraderEdit::SBillingValues& values)
    : CTlBoxesPage(kTemplate, TraderEdit::BillingBoxes(), values.boxes), m_values(values) {}

void CTlBillingPg::PrepareControls() {
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kTaxCode))) {
    combo->ResetContent();
    combo->AddString("");
    for (char letter = 'A'; letter <= 'Z'; ++letter) combo->AddString(CString(letter));
    // Tax codes are one letter long, and this stops the user from typing more.
    combo->LimitText(1);
  }
}

void CTlBillingPg::DoDataExchange(CDataExchange* dx) {
  CTlBoxesPage::DoDataExchange(dx);
  // Loading writes the text itself instead of searching the list for a matching entry.
  if (!dx->m_bSaveAndValidate) {
    SetDlgItemText(kTaxCode, m_values.taxCode);
    return;
  }
  DDX_CBString(dx, kTaxCode, m_values.taxCode);
  // Trimming must come before the cut: " B" becomes "B", while cutting first would leave only the
  // blank.
  m_values.taxCode.Trim();
  m_values.taxCode = m_values.taxCode.LeftWhole(1);
}

// --- Quotes ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTlQuotePage, CTlBoxesPage)
ON_BN_CLICKED(CTlQuotePage::kTickAll, OnTickAll)
ON_BN_CLICKED(CTlQuotePage::kClearAll, OnClearAll)
ON_BN_CLICKED(CTlQuotePage::kLoadDefaults, OnLoadDefaults)
ON_BN_CLICKED(CTlQuotePage::kSaveDefaults, OnSaveDefaults)
ON_BN_CLICKED(kQuoteRequiring, OnRequiringClicked)
ON_BN_CLICKED(kQuoteRequired, OnRequiredClicked)
ON_BN_CLICKED(kQuotePairFirst, OnFirstOfPairClicked)
ON_BN_CLICKED(kQuotePairSecond, OnSecondOfPairClicked)
ON_UPDATE_COMMAND_UI(kQuoteNeedsFirstHalf, OnUpdateNeeds1759)
ON_UPDATE_COMMAND_UI(kQuotePairFirst, OnUpdateNeeds1763)
ON_UPDATE_COMMAND_UI(kQuotePairSecond, OnUpdateNeeds1763)
ON_UPDATE_COMMAND_UI(kQuoteRegionBoxes[0], OnUpdateNeeds2266)
ON_UPDATE_COMMAND_UI(kQuoteRegionBoxes[1], OnUpdateNeeds2266)
END_MESSAGE_MAP()

CTlQuotePage::CTlQuotePage(TraderEdit::SQuoteValues& values, bool superManager,
                           CSettingsSection defaults)
    : CTlBoxesPage(kTemplate, TraderEdit::QuoteBoxes(), values.boxes),
      m_superManager(superManager),
      m_defaults(std::move(defaults)) {}

// For a station that is not a super manager, all boxes of the table but 1739 and 2350 are
// disabled, and so are the four buttons. Disabled boxes still take part in the exchange, so their
// values come back when the page is left.
BOOL CTlQuotePage::OnInitDialog() {
  CTlBoxesPage::OnInitDialog();
  if (m_superManager) return TRUE;
  for (const TraderEdit::SBox& box : m_table) {
    if (std::ranges::find(kOpenQuoteBoxes, box.id) != std::end(kOpenQuoteBoxes)) continue;
    if (CWnd* control = GetDlgItem(box.id)) control->EnableWindow(FALSE);
  }
  for (const int id : {kTickAll, kClearAll, kLoadDefaults, kSaveDefaults}) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
  }
  return TRUE;
}

void CTlQuotePage::EnableDependent(CCmdUI* cmd, int needed) {
  // The idle pass may only take back what the rule gives: a box made disabled for a station
  // without the right stays so.
  cmd->Enable(m_superManager && IsTicked(needed));
}

void CTlQuotePage::OnUpdateNeeds1759(CCmdUI* cmd) { EnableDependent(cmd, kQuoteFirstHalfBox); }
// Serves both 1764 and 2098, since the two depend on the same box.
void CTlQuotePage::OnUpdateNeeds1763(CCmdUI* cmd) { EnableDependent(cmd, kQuotePairLead); }
void CTlQuotePage::OnUpdateNeeds2266(CCmdUI* cmd) { EnableDependent(cmd, kQuoteRegionLead); }

// With OnRequiredClicked this keeps one rule after each click: 1800 is ticked only together with
// 2263. Unticking 1800 leaves 2263 alone, as 2263 may stand by itself.
void CTlQuotePage::OnRequiringClicked() {
  if (IsTicked(kQuoteRequiring)) Tick(kQuoteRequired, true);
}
void CTlQuotePage::OnRequiredClicked() {
  if (!IsTicked(kQuoteRequired)) Tick(kQuoteRequiring, false);
}
// The pair works like two radio buttons that may both be off: ticking 1764 unticks 2098, and the
// other way round.
void CTlQuotePage::OnFirstOfPairClicked() {
  if (IsTicked(kQuotePairFirst)) Tick(kQuotePairSecond, false);
}
void CTlQuotePage::OnSecondOfPairClicked() {
  if (IsTicked(kQuotePairSecond)) Tick(kQuotePairFirst, false);
}

// The controls are read first; otherwise UpdateData(FALSE) would undo clicks not yet stored in the
// other boxes. Setting states this way runs no click handler, so the rule for the pair is left to
// OnKillActive.
void CTlQuotePage::SetAllEntitlements(int value) {
  if (!UpdateData(TRUE)) return;
  for (const TraderEdit::SBox& box : m_table) {
    if (IsEntitlementBox(box)) m_boxes[box.id] = value;
  }
  UpdateData(FALSE);
}

void CTlQuotePage::OnTickAll() { SetAllEntitlements(1); }
void CTlQuotePage::OnClearAll() { SetAllEntitlements(0); }

// Reads the screen first for the same reason as SetAllEntitlements, then lays the saved defaults
// over those states.
void CTlQuotePage::OnLoadDefaults() {
  if (!UpdateData(TRUE)) return;
  TraderEdit::ApplyQuoteDefaults(m_defaults.Text(kDefaultsKey), m_boxes);
  UpdateData(FALSE);
}

// Saves the boxes as they are on screen at this moment, before OnKillActive has cleared dependent
// ones. The text goes to the settings section, apart from the trader's own values.
void CTlQuotePage::OnSaveDefaults() {
  if (!UpdateData(TRUE)) return;
  m_defaults.SetText(kDefaultsKey, TraderEdit::QuoteDefaultsText(m_boxes).GetString());
  XMessageBox(GetSafeHwnd(), LoadResText(kTextQuoteDefaultsSaved), LoadResText(kTextQuoteCaption),
              MB_OK | MB_ICONINFORMATION, nullptr);
}

BOOL CTlQuotePage::OnKillActive() {
  // A box whose feed is not taken cannot stay ticked.
  if (!IsTicked(kQuoteRegionLead)) {
    for (const int id : kQuoteRegionBoxes) Tick(id, false);
  }
  // These changes have to precede UpdateData(TRUE) to reach m_boxes. For example, with 1763 off
  // and both 1764 and 2098 ticked, both are cleared here and no warning follows.
  if (!IsTicked(kQuoteFirstHalfBox)) Tick(kQuoteNeedsFirstHalf, false);
  if (!IsTicked(kQuotePairLead)) {
    Tick(kQuotePairFirst, false);
    Tick(kQuotePairSecond, false);
  }
  if (!UpdateData(TRUE)) return FALSE;
  // Reached with both set only while 1763 is ticked. The user must untick one before the page lets
  // go.
  if (m_boxes[kQuotePairFirst] != 0 && m_boxes[kQuotePairSecond] != 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextBothFeedHalves),
                LoadResText(kTextBothFeedHalvesCaption), MB_OK | MB_ICONWARNING, nullptr);
    return FALSE;
  }
  return CTlBoxesPage::OnKillActive();
}
