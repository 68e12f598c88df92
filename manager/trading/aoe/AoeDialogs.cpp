/*
 * Runs the dialogs for creating, editing and importing algorithmic orders, for the settings pages
 * and for picking destinations. The caller sets a dialog's members beforehand; OnInitDialog copies
 * them into the controls, and closing or leaving a page copies the controls back after the values
 * have been checked. The import dialog and the general settings page share one set of value
 * controls, filled by ShowValues, read by ReadValues and checked through Accepts. A refused value
 * shows a message, moves the focus to its control and keeps the dialog or page open. Choices that
 * come from the station's data stay empty while there is no global object.
 */
#include "manager/trading/aoe/AoeDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/CodeTables.h"
#include "guilib/GridCtrl.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeOrderView.h"
#include "manager/trading/aoe/AoeStagedView.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

using namespace AoeCol;
namespace ids = AoeValueIds;

constexpr UINT kTextAoeCreateCaption = 9242;
constexpr UINT kTextAoeNoSymbol = 9210;
constexpr UINT kTextAoeNoTotal = 9243;
constexpr UINT kTextAoeNoTemplate = 4806;
constexpr UINT kTextAoeNoCount = 9244;
constexpr UINT kTextAoeSettingsCaption = 9245;
constexpr UINT kTextAoeParameterCaption = 9246;
constexpr UINT kTextAoeImportCaption = 9252;
constexpr UINT kTextAoeListFilter = 9256;
constexpr UINT kTextAoeListExtension = 9259;
constexpr UINT kAoeSideTexts[] = {AoeText::kBuy, AoeText::kSell, AoeText::kShortSell,
                                  AoeText::kCover};

// The side colours of the create dialog, as 0x00BBGGRR.
constexpr COLORREF kAoeBuyBack = 0xFF0000;
// In this byte order the low byte is red, so 0x0000FF is pure red, while 0xC000C0 mixes equal
// parts of blue and red into purple.
constexpr COLORREF kAoeSellBack = 0x0000FF;
constexpr COLORREF kAoeShortBack = 0xC000C0;

CString ItemText(const CWnd& dialog, UINT id) {
  CString text;
  dialog.GetDlgItemText(static_cast<int>(id), text);
  return text;
}

// Replaces the options of a combo box and shows the chosen text. The cast is unchecked, so the id
// must belong to a combo box; a dialog without that control is left alone.
void Fill(CWnd& dialog, UINT id, const std::vector<CString>& options, const CString& chosen) {
  auto* box = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(id)));
  if (!box) return;
  box->ResetContent();
  for (const CString& option : options) box->AddString(option);
  // Nothing chosen leaves the box empty (an empty text would pick the first item).
  if (chosen.IsEmpty()) {
    box->SetCurSel(-1);
  } else if (box->SelectString(-1, chosen) < 0) {
    // A stored text that is not among the options is handed to the box as its text, so a value
    // from earlier is not swapped for some other option.
    box->SetWindowText(chosen);
  }
}

// The names of the enabled destinations with instrument 'E' and type 'A', leaving out the "*"
// entry. ShowValues offers them as a choice and the destination dialog lists them; without the
// global object the list is empty.
std::vector<CString> AlgoDestinations() {
  std::vector<CString> dests;
  if (!HasGlobal()) return dests;
  for (const auto& info : StationDestInfo()) {
    if (info && info->Instrument == 'E' && info->Dest != "*" && info->Type == 'A' &&
        info->Enabled) {
      dests.push_back(info->Dest);
    }
  }
  return dests;
}

// Account names are the keys of the cache's account map; an entry with an empty name is skipped,
// because Fill treats an empty text as nothing chosen.
std::vector<CString> Accounts() {
  std::vector<CString> accounts;
  if (!HasGlobal()) return accounts;
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    if (!name.IsEmpty()) accounts.push_back(name);
  }
  return accounts;
}

// The strategies of the chosen destination; the stored one stays chosen when it is offered.
void FillStrategies(CWnd& dialog, const CString& strategy) {
  // The destination is read from its control, not passed in, so that control must hold its new
  // value before this runs.
  const CString dest = ItemText(dialog, ids::kDest);
  // The strategies depend on the real destination behind the chosen name. Without the global
  // object the lookup is skipped and the choices are those for an empty name.
  const CString realDest = HasGlobal() ? StationDests().GetDestRealDest(dest, 'E') : CString();
  const std::vector<CString> choices = AoeStrategyChoices(realDest);
  auto* box = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(ids::kStrategy)));
  if (!box) return;
  box->ResetContent();
  for (const CString& choice : choices) box->AddString(choice);
  // Start from no selection: unlike Fill, a strategy the new destination does not offer is dropped
  // and the box stays blank, so the old text cannot linger under a destination it does not belong
  // to.
  box->SetCurSel(-1);
  if (!strategy.IsEmpty()) box->SelectString(-1, strategy);
}

// Passes the station's price list when there is one and a null pointer otherwise, so
// AoePriceWordChoices has to accept null.
std::vector<CString> PermittedPriceWords() {
  return AoePriceWordChoices(HasGlobal() ? &StationSettings().PriceList : nullptr);
}

// The defaults into the shared controls, and back.
void ShowValues(CWnd& dialog, const SAoeRowDefaults& values) {
  // The destination goes in first, because FillStrategies reads it back from the dialog to find
  // the strategies. Swapping these two lines would offer the strategies of whatever the box held
  // before.
  Fill(dialog, ids::kDest, AlgoDestinations(), values.dest);
  FillStrategies(dialog, values.strategy);
  Fill(dialog, ids::kPrice, PermittedPriceWords(), values.price);
  Fill(dialog, ids::kAcct, Accounts(), values.acct);
  Fill(dialog, ids::kAggression, AoeAggressionChoices(), values.aggression);
  Fill(dialog, ids::kMarketStructure, {"0", "1", "2", "3"}, values.marketStructure);
  // At most one broker is offered, the default locate broker from the settings; a different stored
  // broker still reaches the box through Fill.
  std::vector<CString> brokers;
  if (HasGlobal() && !StationSettings().Misc.DefLocateBroker.IsEmpty()) {
    brokers.push_back(StationSettings().Misc.DefLocateBroker);
  }
  Fill(dialog, ids::kLocateBroker, brokers, values.locateBroker);
  dialog.SetDlgItemText(ids::kDisplay, values.display);
  dialog.SetDlgItemText(ids::kPctPerSlice, values.pctPerSlice);
  dialog.SetDlgItemText(ids::kMaxPct, values.maxPct);
  dialog.SetDlgItemText(ids::kMinPct, values.minPct);
  dialog.SetDlgItemText(ids::kStart, values.start);
  dialog.SetDlgItemText(ids::kEnd, values.end);
  dialog.SetDlgItemText(ids::kDuration, values.duration);
  dialog.SetDlgItemText(ids::kTargetPct, values.targetPct);
  dialog.SetDlgItemText(ids::kRatio, values.ratio);
  dialog.SetDlgItemText(ids::kPairId, values.pairId);
}

// The counterpart of ShowValues: a field added to one must be added to the other, or it is lost on
// the way through the dialog. Only the price is trimmed here, and nothing is checked; callers pass
// the result to AoeCheckDefaults before storing it.
SAoeRowDefaults ReadValues(const CWnd& dialog) {
  SAoeRowDefaults values;
  values.dest = ItemText(dialog, ids::kDest);
  values.strategy = ItemText(dialog, ids::kStrategy);
  values.price = ItemText(dialog, ids::kPrice).Trim();
  values.acct = ItemText(dialog, ids::kAcct);
  values.aggression = ItemText(dialog, ids::kAggression);
  values.display = ItemText(dialog, ids::kDisplay);
  values.pctPerSlice = ItemText(dialog, ids::kPctPerSlice);
  values.maxPct = ItemText(dialog, ids::kMaxPct);
  values.minPct = ItemText(dialog, ids::kMinPct);
  values.start = ItemText(dialog, ids::kStart);
  values.end = ItemText(dialog, ids::kEnd);
  values.duration = ItemText(dialog, ids::kDuration);
  values.targetPct = ItemText(dialog, ids::kTargetPct);
  values.marketStructure = ItemText(dialog, ids::kMarketStructure);
  values.ratio = ItemText(dialog, ids::kRatio);
  values.pairId = ItemText(dialog, ids::kPairId);
  values.locateBroker = ItemText(dialog, ids::kLocateBroker);
  return values;
}

// Finds the control for the column named in a refusal, so that Accepts can move the focus there.
// It covers the numeric fields listed here; another column gives 0, which stands for no control.
UINT ValueControlOf(int logical) {
  switch (logical) {
    case Display:
      return ids::kDisplay;
    case PctPerSlice:
      return ids::kPctPerSlice;
    case Duration:
      return ids::kDuration;
    case TargetPctVolume:
      return ids::kTargetPct;
    case Ratio:
      return ids::kRatio;
    case MinPctVolume:
      return ids::kMinPct;
    case MaxPctVolume:
      return ids::kMaxPct;
    default:
      return 0;
  }
}

// Tells the user why a value is refused and goes back to its control: false then.
bool Accepts(CWnd& dialog, const SAoeValueRefusal& refusal, UINT caption, UINT (*controlOf)(int)) {
  // A refusal with text id 0 means the values were accepted; no message is shown and the column is
  // not looked at.
  if (refusal.text == 0) return true;
  XMessageBox(dialog.GetSafeHwnd(), LoadResText(refusal.text), LoadResText(caption),
              MB_ICONEXCLAMATION | MB_OK, nullptr);
  // The control is looked up through the caller's own mapping, since the edit dialog and the
  // shared value controls use different ids. If none is found, the message has still been shown
  // and false is still returned.
  if (CWnd* control = dialog.GetDlgItem(static_cast<int>(controlOf(refusal.column)))) {
    control->SetFocus();
  }
  return false;
}

// Shows the open or save dialog and returns the chosen path. Cancelling gives an empty string,
// which the callers take as "keep the current path". OFN_NOCHANGEDIR keeps browsing from changing
// the process's working directory, on which relative paths depend.
CString ChooseFile(CWnd* owner, bool open, UINT extension, UINT filter, const CString& current) {
  CFileDialog dialog(open ? TRUE : FALSE, LoadResText(extension), current,
                     OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT, LoadResText(filter),
                     owner);
  return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

}  // namespace

// --- Create
// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAoeCreateOrderDlg, CDialog)
ON_BN_CLICKED(CAoeCreateOrderDlg::kChooseTemplate, OnChooseTemplate)
ON_BN_CLICKED(CAoeCreateOrderDlg::kSplit, OnModeChanged)
ON_BN_CLICKED(CAoeCreateOrderDlg::kUseTemplate, OnModeChanged)
ON_CBN_SELCHANGE(CAoeCreateOrderDlg::kSide, OnSideChanged)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAoeCreateOrderDlg::CAoeCreateOrderDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Fills the controls from the members, so what the caller stored beforehand appears as the
// starting values.
BOOL CAoeCreateOrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(kTextAoeCreateCaption));
  std::vector<CString> sides;
  for (UINT id : kAoeSideTexts) sides.push_back(LoadResText(id));
  Fill(*this, kSide, sides, m_side);
  SetDlgItemText(kSymbol, m_symbol);
  SetDlgItemText(kCount, AoeIntText(m_count));
  // A total of zero or less means none was given, so the field stays blank instead of showing a
  // number that OnOK would refuse.
  if (m_total > 0) SetDlgItemText(kQuantity, AoeIntText(m_total));
  // Only the file name is shown: "C:\lists\a.txt" has its last backslash at 8, so Mid(9) gives
  // "a.txt". With no backslash the whole text is shown.
  const int slash = m_templatePath.ReverseFind('\\');
  SetDlgItemText(kTemplateName, slash >= 0 ? m_templatePath.Mid(slash + 1) : m_templatePath);
  // The call checks one button and clears the others with ids from kSplit to kUseTemplate, so
  // these ids must stay in ascending order with only this group's buttons between them.
  CheckRadioButton(kSplit, kUseTemplate, m_templateMode == 1 ? kUseTemplate : kSplit);
  // Setting buttons and selections from code does not send the click and selection messages, so
  // the dependent states are brought up to date by hand here.
  UpdateModeControls();
  OnSideChanged();
  return TRUE;
}

// Opens the controls of the chosen mode and closes those of the other: the template button and
// name for a template, the count for a split. It reads the radio button itself, so it must run
// after the button has changed.
void CAoeCreateOrderDlg::UpdateModeControls() {
  const bool useTemplate = IsDlgButtonChecked(kUseTemplate) == BST_CHECKED;
  for (UINT id : {kChooseTemplate, kTemplateName}) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(useTemplate);
  }
  if (CWnd* count = GetDlgItem(kCount)) count->EnableWindow(!useTemplate);
}

void CAoeCreateOrderDlg::OnModeChanged() { UpdateModeControls(); }

void CAoeCreateOrderDlg::OnSideChanged() {
  const CString side = ItemText(*this, kSide);
  // Begin with the system's window colours; a side that contains none of the texts tested below
  // keeps them.
  m_sideText = GetSysColor(COLOR_WINDOWTEXT);
  m_sideBack = GetSysColor(COLOR_WINDOW);
  if (side.Find(LoadResText(AoeText::kBuy)) >= 0) {
    m_sideText = 0xFFFFFF;
    m_sideBack = kAoeBuyBack;
  } else if (side.Find(LoadResText(AoeText::kSell)) >= 0) {
    m_sideText = 0xFFFFFF;
    m_sideBack = kAoeSellBack;
  } else if (side.Find(LoadResText(AoeText::kShortSell)) >= 0) {
    m_sideText = 0xFFFFFF;
    m_sideBack = kAoeShortBack;
  }
  // The old brush has to be released before a new one is created, since a brush object holds one
  // handle at a time. The brush is a member because OnCtlColor hands its handle to the system,
  // which goes on using it after the call returns.
  m_sideBrush.DeleteObject();
  m_sideBrush.CreateSolidBrush(m_sideBack);
  // The colours are fetched only when the box is painted, so it has to be repainted for the new
  // side to show.
  if (CWnd* box = GetDlgItem(kSide)) box->Invalidate();
}

// Colours the side box with what OnSideChanged prepared; other controls keep the brush from the
// base class. The text background is set as well as the brush, or the letters would stand on
// differently coloured cells. The dialog keeps ownership of the returned brush.
HBRUSH CAoeCreateOrderDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
  if (dc && wnd && wnd->GetDlgCtrlID() == static_cast<int>(kSide) && m_sideBrush.GetSafeHandle()) {
    dc->SetTextColor(m_sideText);
    dc->SetBkColor(m_sideBack);
    return static_cast<HBRUSH>(m_sideBrush);
  }
  return brush;
}

void CAoeCreateOrderDlg::OnChooseTemplate() {
  const CString path =
      ChooseFile(this, true, kTextAoeTemplateExtension, kTextAoeTemplateFilter, m_templatePath);
  if (path.IsEmpty()) return;
  // The member keeps the full path while the control shows just the file name, so OnOK tests the
  // member and does not read the path back from the control.
  m_templatePath = path;
  // A backslash is looked for first and a forward slash only when there is none, so
  // "C:/lists/a.txt" is also shown as "a.txt".
  const int slash = path.ReverseFind('\\') >= 0 ? path.ReverseFind('\\') : path.ReverseFind('/');
  SetDlgItemText(kTemplateName, slash >= 0 ? path.Mid(slash + 1) : path);
}

// Copies the controls into the members before checking them, so after a refused OK the members
// already hold what was typed. The caller should use them only when the dialog ended with IDOK.
void CAoeCreateOrderDlg::OnOK() {
  m_side = ItemText(*this, kSide);
  m_symbol = ItemText(*this, kSymbol).LeftWhole(50).Trim();
  m_symbol.MakeUpper();
  // An empty or non-numeric text becomes 0, which the checks below refuse for the total and, when
  // splitting, for the count.
  m_total = std::atoi(ItemText(*this, kQuantity).GetString());
  m_count = std::atoi(ItemText(*this, kCount).GetString());
  m_templateMode = IsDlgButtonChecked(kUseTemplate) == BST_CHECKED ? 1 : 0;
  struct SCheck {
    bool fails;
    UINT text;
    UINT control;
  };
  // The order of the entries decides which message comes first, as the loop stops at the first
  // failure. The last two depend on the mode: with a template the count is ignored, and when
  // splitting the template path is. A split with count 0 therefore fails, while a template order
  // with count 0 passes.
  const SCheck checks[] = {
      {m_side.IsEmpty(), kTextAoeNoSide, kSide},
      {m_symbol.IsEmpty(), kTextAoeNoSymbol, kSymbol},
      {m_total <= 0, kTextAoeNoTotal, kQuantity},
      {m_templateMode == 1 && m_templatePath.IsEmpty(), kTextAoeNoTemplate, kChooseTemplate},
      {m_templateMode == 0 && m_count < 1, kTextAoeNoCount, kCount},
  };
  for (const SCheck& check : checks) {
    if (!check.fails) continue;
    XMessageBox(GetSafeHwnd(), LoadResText(check.text), LoadResText(kTextAoeCreateCaption),
                MB_ICONEXCLAMATION | MB_OK, nullptr);
    if (CWnd* control = GetDlgItem(static_cast<int>(check.control))) control->SetFocus();
    return;
  }
  CDialog::OnOK();
}

// --- Parameters ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAoeEditOrderDlg, CDialog)
ON_BN_CLICKED(CAoeEditOrderDlg::kCmdAccept, OnAccept)
ON_BN_CLICKED(IDYES, OnAcceptAndSend)
END_MESSAGE_MAP()

CAoeEditOrderDlg::CAoeEditOrderDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

// The columns this dialog edits, built once on first use. OnInitDialog and ReadAndCheck both walk
// this list, so a column added here also needs a case in ControlOf; otherwise its id would be 0
// and its text would be read from no real control.
const std::vector<int>& CAoeEditOrderDlg::Fields() {
  static const std::vector<int> fields = {StartTime,
                                          EndTime,
                                          MinPctVolume,
                                          MaxPctVolume,
                                          Duration,
                                          Display,
                                          SizeLow,
                                          SizeMax,
                                          MinQty,
                                          ExecPriceLmt,
                                          AvgPriceLmt,
                                          MaxHighPctDeviation,
                                          TargetPctVolume,
                                          ExecAggression,
                                          SorPreference,
                                          Moo,
                                          Moc,
                                          TakeLiquidity,
                                          OpportunisticTrade,
                                          Qty,
                                          Acct,
                                          LocateBroker,
                                          Price};
  return fields;
}

// Maps a column to its control id in the dialog template, with 0 for a column that has none.
// Accepts receives it as a plain function pointer, so its signature must stay UINT(int) with no
// object needed.
UINT CAoeEditOrderDlg::ControlOf(int logical) {
  switch (logical) {
    case StartTime:
      return 1266;
    case EndTime:
      return 1267;
    case MinPctVolume:
      return 1274;
    case MaxPctVolume:
      return 1276;
    case Duration:
      return 1165;
    case Display:
      return 1308;
    case SizeLow:
      return 1694;
    case SizeMax:
      return 1115;
    case MinQty:
      return 1210;
    case ExecPriceLmt:
      return 1696;
    case AvgPriceLmt:
      return 1401;
    case MaxHighPctDeviation:
      return 1402;
    case TargetPctVolume:
      return 1209;
    case ExecAggression:
      return 1261;
    case SorPreference:
      return 1170;
    case Moo:
      return 1703;
    case Moc:
      return 1245;
    case TakeLiquidity:
      return 1168;
    case OpportunisticTrade:
      return 1169;
    case Qty:
      return 1254;
    case Acct:
      return 1260;
    case LocateBroker:
      return 1458;
    case Price:
      return 1278;
    default:
      return 0;
  }
}

// Fills each field by its kind, fixed choices into combo boxes and the rest as text, and then
// decides whether the user may change it. The caller's m_open is the starting point, adjusted by
// whether the order has been sent.
BOOL CAoeEditOrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(kTextAoeParameterCaption));
  const std::vector<CString> yesNo = {LoadResText(AoeText::kYes), LoadResText(AoeText::kNo)};
  std::vector<CString> brokers;
  if (HasGlobal() && !StationSettings().Misc.DefLocateBroker.IsEmpty()) {
    brokers.push_back(StationSettings().Misc.DefLocateBroker);
  }
  for (int logical : Fields()) {
    const UINT id = ControlOf(logical);
    switch (logical) {
      case ExecAggression:
        Fill(*this, id, AoeAggressionChoices(), m_texts[logical]);
        break;
      case SorPreference:
        Fill(*this, id, {AoeListItem(9262, 0), AoeListItem(9262, 1)}, m_texts[logical]);
        break;
      case Moo:
      case Moc:
      case TakeLiquidity:
      case OpportunisticTrade:
        Fill(*this, id, yesNo, m_texts[logical]);
        break;
      case Acct:
        Fill(*this, id, Accounts(), m_texts[logical]);
        break;
      case LocateBroker:
        Fill(*this, id, brokers, m_texts[logical]);
        break;
      case Price:
        Fill(*this, id, PermittedPriceWords(), m_texts[logical]);
        break;
      default:
        SetDlgItemText(static_cast<int>(id), m_texts[logical]);
        break;
    }
    bool open = m_open[logical];
    // A sent order keeps its account, display and locate broker; a locate goes with a short sale.
    if (m_sentRow && (logical == Acct || logical == Display || logical == LocateBroker))
      open = false;
    // For an order not yet sent, the side alone decides on the locate broker: the caller's flag is
    // overwritten, open for a short sale and closed otherwise.
    if (!m_sentRow && logical == LocateBroker) {
      open = m_side.Find(LoadResText(AoeText::kShortSell)) >= 0;
    }
    // Price and quantity are open for every unsent order. For a sent one the caller's flag stands,
    // so a quantity flagged closed opens before sending and stays closed after it.
    if (logical == Price || logical == Qty) open = open || !m_sentRow;
    // The final decision is written back because ReadAndCheck passes m_open to the check, which
    // must see the same flags as the controls show.
    m_open[logical] = open;
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(open);
  }
  return TRUE;
}

bool CAoeEditOrderDlg::ReadAndCheck() {
  // Work on a copy: columns without a control here keep their texts, and a refused value leaves
  // m_texts as it was.
  std::array<CString, Count> texts = m_texts;
  for (int logical : Fields()) {
    CString text = ItemText(*this, ControlOf(logical));
    texts[logical] = logical == Price ? text.Trim() : text;
  }
  const SAoeValueRefusal refusal = AoeCheckParameters(texts, m_open);
  if (!Accepts(*this, refusal, kTextAoeParameterCaption, &CAoeEditOrderDlg::ControlOf))
    return false;
  m_texts = texts;
  return true;
}

// Ends with a result of its own, so the caller can tell accepting from accepting and sending
// (IDYES). A failed check leaves the dialog open.
void CAoeEditOrderDlg::OnAccept() {
  if (ReadAndCheck()) EndDialog(kCmdAccept);
}

void CAoeEditOrderDlg::OnAcceptAndSend() {
  if (ReadAndCheck()) EndDialog(IDYES);
}

// --- Import --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAoeImportDlg, CDialog)
ON_BN_CLICKED(CAoeImportDlg::kChooseFile, OnChooseFile)
ON_BN_CLICKED(CAoeImportDlg::kChooseTemplate, OnChooseTemplate)
ON_BN_CLICKED(CAoeImportDlg::kUseTemplate, OnTemplateChanged)
ON_CBN_SELCHANGE(AoeValueIds::kDest, OnDestChanged)
END_MESSAGE_MAP()

CAoeImportDlg::CAoeImportDlg(CAoeFrame* frame) : CDialog(kTemplate, frame) {}

BOOL CAoeImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(kTextAoeImportCaption));
  ShowValues(*this, m_values);
  SetDlgItemText(kFile, m_file);
  SetDlgItemText(kTemplateFile, m_templatePath);
  CheckDlgButton(kLongLines, m_longLines ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kUseTemplate, m_useTemplate ? BST_CHECKED : BST_UNCHECKED);
  // Checking the box from code sends no click, so the controls are opened and closed here for the
  // starting state.
  OnTemplateChanged();
  return TRUE;
}

// The template and the value controls exclude one another: ticking the box closes the shared value
// controls and opens the template path and its button. The list file and the long-lines box stay
// as they are in both cases.
void CAoeImportDlg::OnTemplateChanged() {
  const bool useTemplate = IsDlgButtonChecked(kUseTemplate) == BST_CHECKED;
  for (UINT id :
       {ids::kDest, ids::kStrategy, ids::kPrice, ids::kAcct, ids::kAggression, ids::kDisplay,
        ids::kPctPerSlice, ids::kMaxPct, ids::kMinPct, ids::kStart, ids::kEnd, ids::kDuration,
        ids::kTargetPct, ids::kMarketStructure, ids::kRatio, ids::kPairId, ids::kLocateBroker}) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(!useTemplate);
  }
  for (UINT id : {kTemplateFile, kChooseTemplate}) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(useTemplate);
  }
}

// The current strategy is read before FillStrategies empties the box, so it stays chosen when the
// new destination offers it too.
void CAoeImportDlg::OnDestChanged() { FillStrategies(*this, ItemText(*this, ids::kStrategy)); }

void CAoeImportDlg::OnChooseFile() {
  const CString path = ChooseFile(this, true, kTextAoeListExtension, kTextAoeListFilter, m_file);
  if (path.IsEmpty()) return;
  m_file = path;
  SetDlgItemText(kFile, path);
}

void CAoeImportDlg::OnChooseTemplate() {
  const CString path =
      ChooseFile(this, true, kTextAoeTemplateExtension, kTextAoeTemplateFilter, m_templatePath);
  if (path.IsEmpty()) return;
  m_templatePath = path;
  // The full path goes into the control here, because OnOK reads m_templatePath back from it; a
  // shortened name would lose the folder.
  SetDlgItemText(kTemplateFile, path);
}

void CAoeImportDlg::OnOK() {
  m_file = ItemText(*this, kFile);
  m_templatePath = ItemText(*this, kTemplateFile);
  m_longLines = IsDlgButtonChecked(kLongLines) == BST_CHECKED;
  m_useTemplate = IsDlgButtonChecked(kUseTemplate) == BST_CHECKED;
  // With a template the value controls are closed and not checked.
  if (!m_useTemplate) {
    // The values are stored only after they pass. When a template is used, or a value is refused,
    // m_values keeps what it had before.
    const SAoeRowDefaults values = ReadValues(*this);
    if (!Accepts(*this, AoeCheckDefaults(values, m_relative), kTextAoeImportCaption,
                 &ValueControlOf)) {
      return;
    }
    m_values = values;
  }
  CDialog::OnOK();
}

// --- Settings ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAoeGeneralPg, CPropertyPage)
ON_CBN_SELCHANGE(AoeValueIds::kDest, OnDestChanged)
END_MESSAGE_MAP()

CAoeGeneralPg::CAoeGeneralPg() : CPropertyPage(kTemplate) {}

BOOL CAoeGeneralPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  ShowValues(*this, m_values);
  CheckDlgButton(kKeepOtherDays, m_keepOtherDays ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kGtc, m_gtc ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CAoeGeneralPg::OnDestChanged() { FillStrategies(*this, ItemText(*this, ids::kStrategy)); }

// The framework calls this when the user leaves the page or confirms the sheet; returning FALSE
// keeps the page in front. The members are therefore written here, after the check, and a refusal
// changes none of them.
BOOL CAoeGeneralPg::OnKillActive() {
  const SAoeRowDefaults values = ReadValues(*this);
  if (!Accepts(*this, AoeCheckDefaults(values, m_relative), kTextAoeSettingsCaption,
               &ValueControlOf)) {
    return FALSE;
  }
  m_values = values;
  m_keepOtherDays = IsDlgButtonChecked(kKeepOtherDays) == BST_CHECKED;
  m_gtc = IsDlgButtonChecked(kGtc) == BST_CHECKED;
  return CPropertyPage::OnKillActive();
}

BEGIN_MESSAGE_MAP(CAoeDisplayPg, CPropertyPage)
ON_BN_CLICKED(CAoeDisplayPg::kStagedAll, OnStagedAll)
ON_BN_CLICKED(CAoeDisplayPg::kStagedNone, OnStagedNone)
ON_BN_CLICKED(CAoeDisplayPg::kOrderAll, OnOrderAll)
ON_BN_CLICKED(CAoeDisplayPg::kOrderNone, OnOrderNone)
END_MESSAGE_MAP()

CAoeDisplayPg::CAoeDisplayPg() : CPropertyPage(kTemplate) {}

// Takes over the header texts that label the lines of the two lists. It must be called before the
// page is first shown, since OnInitDialog reads them once; the sheet's constructor does so.
void CAoeDisplayPg::SetHeaders(std::vector<CString> staged, std::vector<CString> orders) {
  m_stagedHeaders = std::move(staged);
  m_orderHeaders = std::move(orders);
}

BOOL CAoeDisplayPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_staged.SubclassDlgItem(kStagedList, this);
  m_orders.SubclassDlgItem(kOrderList, this);
  // The tuples hold pointers, so the loop works on the page's own lists and layouts and not on
  // copies.
  for (auto [list, layout, headers] : {std::tuple{&m_staged, &m_stagedLayout, &m_stagedHeaders},
                                       std::tuple{&m_orders, &m_orderLayout, &m_orderHeaders}}) {
    for (std::size_t i = 0; i < layout->size(); ++i) {
      // A column without a header still gets a line, with an empty text, so that it can be shown
      // or hidden and its settings are not skipped.
      const int line = list->AddString(i < headers->size() ? (*headers)[i] : CString());
      // The column's index travels with the line, so OnKillActive finds the right column without
      // relying on the line's position in the list.
      list->SetItemData(line, static_cast<DWORD_PTR>(i));
      list->SetCheck(line, (*layout)[i].Width > 0 ? 1 : 0);
    }
  }
  return TRUE;
}

void CAoeDisplayPg::OnStagedAll() {
  for (int i = 0; i < m_staged.GetCount(); ++i) m_staged.SetCheck(i, 1);
}

void CAoeDisplayPg::OnStagedNone() {
  for (int i = 0; i < m_staged.GetCount(); ++i) m_staged.SetCheck(i, 0);
}

void CAoeDisplayPg::OnOrderAll() {
  for (int i = 0; i < m_orders.GetCount(); ++i) m_orders.SetCheck(i, 1);
}

void CAoeDisplayPg::OnOrderNone() {
  // The first column, the tick box, stays.
  for (int i = 1; i < m_orders.GetCount(); ++i) m_orders.SetCheck(i, 0);
}

// Turns the ticks back into column widths, where 0 means hidden. A column 80 wide that stays
// ticked keeps its 80; once unticked it becomes 0, and ticking it after that gives
// kShownAgainWidth, as the old width is not remembered.
BOOL CAoeDisplayPg::OnKillActive() {
  for (auto [list, layout] :
       {std::pair{&m_staged, &m_stagedLayout}, std::pair{&m_orders, &m_orderLayout}}) {
    for (int line = 0; line < list->GetCount(); ++line) {
      const auto i = static_cast<std::size_t>(list->GetItemData(line));
      if (i >= layout->size()) continue;
      COrvColumn& column = (*layout)[i];
      if (list->GetCheck(line) == 0) {
        column.Width = 0;
      } else if (column.Width <= 0) {
        column.Width = kShownAgainWidth;
      }
    }
  }
  return CPropertyPage::OnKillActive();
}

// Takes the column titles for the display page from the grids of the open frame, so the frame's
// views should have their grids by the time the sheet is built. The layouts themselves are not set
// here.
CAoeSettingsSheet::CAoeSettingsSheet(CAoeFrame& frame)
    : CSwSettingsSheet(kTextAoeSettingsCaption, &frame) {
  AddPage(&m_general);
  AddPage(&m_display);
  std::vector<CString> staged;
  std::vector<CString> orders;
  for (auto [view, headers] :
       {std::pair<CAoeGridView*, std::vector<CString>*>{frame.GetStagedView(), &staged},
        std::pair<CAoeGridView*, std::vector<CString>*>{frame.GetOrderView(), &orders}}) {
    // A missing view or grid gives an empty header list, and the display page then shows lines
    // without text.
    CGridCtrl* grid = view ? view->GetGrid() : nullptr;
    for (int col = 0; grid && col < grid->GetColumnCount(); ++col) {
      // Row 0 of the grid is read as its heading row, one title for each column in the grid's own
      // order; the display page matches them to the layout by index.
      headers->push_back(grid->GetItemText(0, col));
    }
  }
  m_display.SetHeaders(std::move(staged), std::move(orders));
}

// --- Destinations --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAoeDestDlg, CDialog)
ON_BN_CLICKED(CAoeDestDlg::kAll, OnAll)
ON_BN_CLICKED(CAoeDestDlg::kNone, OnNone)
END_MESSAGE_MAP()

CAoeDestDlg::CAoeDestDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CAoeDestDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list object must be attached to the dialog's control before lines are added through it.
  m_list.SubclassDlgItem(kList, this);
  for (const CString& dest : AlgoDestinations()) m_list.AddString(dest);
  return TRUE;
}

void CAoeDestDlg::OnAll() {
  for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetCheck(i, 1);
}

void CAoeDestDlg::OnNone() {
  for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetCheck(i, 0);
}

// Collects the ticked destinations into m_chosen, which the caller reads after IDOK. At least one
// is required, so with an empty list the dialog can only be cancelled.
void CAoeDestDlg::OnOK() {
  // Emptied first, so names from an earlier run of the same dialog object are not kept or added
  // twice.
  m_chosen.clear();
  for (int i = 0; i < m_list.GetCount(); ++i) {
    if (m_list.GetCheck(i) == 0) continue;
    CString text;
    m_list.GetText(i, text);
    m_chosen.push_back(text);
  }
  if (m_chosen.empty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNoListDests), LoadResText(kTextAoeSettingsCaption),
                MB_ICONEXCLAMATION | MB_OK, nullptr);
    m_list.SetFocus();
    return;
  }
  CDialog::OnOK();
}
