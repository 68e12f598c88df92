/*
 * Keeps the station's hot keys as rows in m_rows and shows them in a list control, with m_rows as
 * the master copy. A list index is used directly as an index into m_rows, so adding, deleting and
 * sorting have to change both alike. OnInitDialog loads the key file, or the defaults when it
 * cannot be read, then sorts, fits the list and sets the controls. Add, edit and delete work on
 * the rows in memory. Leaving the page through OnKillActive copies the controls into the page's
 * fields and has SaveFile number the rows and write the temporary file.
 */
#include "manager/trading/hotkeys/HotkeysPage.h"

#include <algorithm>
#include <cstdio>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/hotkeys/HotkeyEditors.h"
#include "platform/base/Time.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/PrintDialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// Indexed by order type minus one, so type 1 reads 2823 and type 9 reads 6541; the range test in
// the order-type column has to change together with the length of this table.
constexpr UINT kOrderTypeTexts[] = {2823, 2824, 2712, 2713, 2714, 6538, 6539, 6540, 6541};
constexpr UINT kModeTexts[] = {6106, 6105, 6107};  // in the combo's order
// Runs parallel to kModeTexts: combo position 0 stands for mode 2, position 1 for mode 1 and
// position 2 for mode 3. OnKillActive indexes it with the combo selection and ShowValues searches
// it the other way, so both tables must be reordered together.
constexpr int kModeValues[] = {2, 1, 3};
constexpr UINT kOverrideTexts[] = {4537, 4538, 4539};  // Ctrl, Shift, Alt
constexpr UINT kFileHeaderTexts[] = {2991, 6536, 6537};
constexpr UINT kTextAltKeyTaken = 4547;
constexpr UINT kCaptionHotKeys = 4548;
constexpr UINT kTextDeleteAll = 4549;
constexpr UINT kCaptionDeleteAll = 4550;
constexpr UINT kCaptionFile = 4551;
constexpr UINT kTextNoMode = 4552;
constexpr UINT kTextNoOverride = 4553;
constexpr UINT kTextTooManyKeys = 7708;
constexpr const char* kQuarterPos = "Quarter Pos";
constexpr int kAlt = 4;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kDeleteKey = 46;
constexpr UINT kContextMenu = 505;
constexpr UINT kPrintDocument = 4554;
constexpr UINT kPrintTitle = 4555;
constexpr UINT kPrintLabelWidth = 3735;
constexpr UINT kPrintPageOf = 3737;
constexpr UINT kPrintStation = 3738;
constexpr UINT kPrintContinued = 3741;
constexpr int kPrintHeaderLines = 11;

// A window key before it becomes a row; key 0 with modifiers 0 means that the action exists
// without a key.
struct SWindowKey {
  int action;
  int key;
  int modifiers;
};

// The keyless window keys after Space, in the order a list adds them; the lists differ only in
// the order of the buy and sell cancels of the most aggressive orders.
std::vector<int> LateWindowActions(bool aggressiveBuysFirst) {
  using namespace hotkeys;
  std::vector<int> actions = {
      kActionToggleFilter,        kActionRestoreAllWindows,   kActionMinimizeAllWindows,
      kActionStopOrder,           kActionStopLimitOrder,      kActionNextDestination,
      kActionPreviousDestination, kActionNextLevelTwo,        kActionNextWindow,
      kActionResetWindow,         kActionCancelSwipeOrders,   kActionClearMark,
      kActionCloseWindow,         kActionQuantityUp,          kActionQuantityDown,
      kActionPriceStepUp,         kActionPriceStepDown,       kActionDestinationForward,
      kActionDestinationBack,     kActionCancelMostAggressive};
  if (aggressiveBuysFirst) {
    actions.insert(actions.end(),
                   {kActionCancelMostAggressiveBuys, kActionCancelMostAggressiveSells});
  } else {
    actions.insert(actions.end(),
                   {kActionCancelMostAggressiveSells, kActionCancelMostAggressiveBuys});
  }
  actions.insert(actions.end(), {kActionPositionSummary, kActionToggleLink, kActionGroupBookByPrice,
                                 kActionCancelLeastAggressive});
  return actions;
}

// A list of window keys: Escape, the Alt keys, the keyless ones, Space and the rest keyless
// (`lateActions` in their order).
std::vector<SWindowKey> WindowKeyList(std::initializer_list<std::pair<int, char>> alt,
                                      const std::vector<int>& lateActions) {
  using namespace hotkeys;
  // The order matters beyond looks: AppendMissingWindowKeys hands out command ids in this
  // sequence, so moving an entry changes the ids that newly added rows get.
  std::vector<SWindowKey> list = {{kActionCancelOrder, kEscape, 0}};
  // An upper-case letter is also its own virtual-key code in Windows ('X' is 0x58), so the char
  // goes into the key field unchanged; a lower-case letter would mean a different key.
  for (const auto& [action, key] : alt) list.push_back({action, key, kAlt});
  for (int action : {kActionSendSymbolToLinks, kActionBackToSender, kActionQuickOrderEntry,
                     kActionClearTicket, kActionNextLinkedWindow}) {
    list.push_back({action, 0, 0});
  }
  list.push_back({kActionChangeSelectedOrder, kSpace, 0});
  for (int action : lateActions) list.push_back({action, 0, 0});
  return list;
}

// The window keys every list holds: added when missing, with their keys where no other row has
// taken them.
const std::vector<SWindowKey>& MissingWindowKeys() {
  using namespace hotkeys;
  // Built on the first call and kept for good; callers that adapt an entry have to work on a copy,
  // as AppendMissingWindowKeys does by looping by value.
  static const std::vector<SWindowKey> keys = WindowKeyList({{kActionReversePosition, 'X'},
                                                             {kActionPriceUp, 'O'},
                                                             {kActionFocusQuantity, 'W'},
                                                             {kActionOrderAttributes, 'R'},
                                                             {kActionFlattenAll, 'V'},
                                                             {kActionFlattenLong, 'L'},
                                                             {kActionFlattenShort, 'H'},
                                                             {kActionCancelAll, 'A'},
                                                             {kActionCancelBuys, 'Y'},
                                                             {kActionCancelSells, 'E'},
                                                             {kActionCancelShorts, 'M'},
                                                             {kActionCancelSellsAndShorts, 'N'}},
                                                            LateWindowActions(false));
  return keys;
}

// The window keys of a fresh list. It has more Alt keys than MissingWindowKeys, among them the
// buy, sell and send-order ones, and ends with the aggressive buy cancel before the sell cancel.
const std::vector<SWindowKey>& DefaultWindowKeys() {
  using namespace hotkeys;
  static const std::vector<SWindowKey> keys = WindowKeyList({{kActionCancelAll, 'A'},
                                                             {kActionBuyAtAsk, 'B'},
                                                             {kActionCancelSells, 'E'},
                                                             {kActionFlattenShort, 'H'},
                                                             {kActionFlattenLong, 'L'},
                                                             {kActionCancelShorts, 'M'},
                                                             {kActionCancelSellsAndShorts, 'N'},
                                                             {kActionPriceUp, 'O'},
                                                             {kActionSellAtAsk, 'P'},
                                                             {kActionBuyAtBid, 'Q'},
                                                             {kActionOrderAttributes, 'R'},
                                                             {kActionSellAtBid, 'S'},
                                                             {kActionSendOrder, 'T'},
                                                             {kActionFlattenAll, 'V'},
                                                             {kActionFocusQuantity, 'W'},
                                                             {kActionReversePosition, 'X'},
                                                             {kActionCancelBuys, 'Y'}},
                                                            LateWindowActions(true));
  return keys;
}

// Builds a complete window row for one key. An id of 0 leaves the row unnumbered until SaveFile
// gives it one.
CHotKeyRow WindowKey(const SWindowKey& key, WORD id) {
  CHotKeyRow row;
  row.FormatMark = true;
  // The id is stored in a signed 16-bit field, so ids from 32768 up are held as negative numbers;
  // code that compares ids casts back to WORD first.
  row.CommandId = static_cast<std::int16_t>(id);
  row.KeyCode = static_cast<std::int16_t>(key.key);
  row.Modifiers = static_cast<std::int16_t>(key.modifiers);
  row.Category = CHotKeyRow::kCategoryWindow;
  row.Action = key.action;
  row.RepeatCount = 1;
  return row;
}

// Tells the window and order rows from those of other categories. Only rows that pass count
// towards kMaxKeys, can be edited and are written by SaveFile; the others stay in the list for
// display.
bool Counts(const CHotKeyRow& row) {
  return row.Category == CHotKeyRow::kCategoryWindow || row.Category == CHotKeyRow::kCategoryOrder;
}

// The named codes are tested before the sign, so a special quantity shows its word; what remains
// shows as a number when positive and as an empty text otherwise, which includes 0.
CString QuantityText(int quantity) {
  switch (quantity) {
    case CHotKeyRow::kQtyQuarterPos:
      return kQuarterPos;
    case CHotKeyRow::kQtyText6102:
      return LoadResText(6102);
    case CHotKeyRow::kQtyCurrent:
      return LoadResText(6101);
    case CHotKeyRow::kQtyDefault:
      return LoadResText(2600);
    case CHotKeyRow::kQtyText4448:
      return LoadResText(4448);
    default:
      return quantity > 0 ? CString(std::to_string(quantity)) : CString();
  }
}

// Unlike QuantityText, a value without a meaning of its own shows as "0" and not as an empty cell:
// 300 gives "300", -2 gives text 2600, and both 0 and -7 give "0".
CString SecondQuantityText(int quantity) {
  if (quantity > 0) return std::to_string(quantity);
  if (quantity == -2) return LoadResText(2600);
  if (quantity == -3) return LoadResText(6101);
  if (quantity == -1) return LoadResText(4449);
  return "0";
}

// The numbers 1 to 3 share their texts with the mode combo (1 is 6105, 2 is 6106, 3 is 6107); any
// other value falls back to text 2600.
CString ExecStyleText(int style) {
  switch (style) {
    case 1:
      return LoadResText(6105);
    case 2:
      return LoadResText(6106);
    case 3:
      return LoadResText(6107);
    default:
      return LoadResText(2600);
  }
}

int Warn(CWnd* owner, const CString& text, UINT caption) {
  return XMessageBox(owner->GetSafeHwnd(), text, LoadResText(caption), MB_OK | MB_ICONWARNING,
                     nullptr);
}

// A column of the list: its header, its width against a sixth of the list's, whether it is
// right aligned, and its text of a row.
struct SHotkeyColumn {
  UINT header;
  int widthFromSixth;
  bool right;
  CString (*text)(const CHotKeyRow&);
};

// One entry per column, in the order of the page's column constants, since the position in the
// table is the column number. The texts are lambdas without captures because they have to convert
// to plain function pointers. The last entry is the filler, with no header and a null text
// function that ColumnText must test for.
const SHotkeyColumn kHotkeyColumns[CHotkeysPage::kColumns] = {
    {4540, 0, false,
     [](const CHotKeyRow& row) {
       // Only the low byte of the stored code is used for the key's name, so higher bits in the
       // field do not affect what is shown.
       return CStationWindows::HotKeyText(static_cast<UINT>(row.Modifiers),
                                          static_cast<UINT>(row.KeyCode) & 0xFF);
     }},
    {2792, 6, false, [](const CHotKeyRow& row) { return row.Label; }},
    {2621, 14, false,
     [](const CHotKeyRow& row) { return CCodeTexts::HotkeyActionToText(row.Action); }},
    {2724, -10, true, [](const CHotKeyRow& row) { return QuantityText(row.Quantity); }},
    {2619, -8, false, [](const CHotKeyRow& row) { return row.Symbol; }},
    {2781, 0, false,
     [](const CHotKeyRow& row) { return PriceAndIncToStr(row.PriceBase, row.PriceOffset); }},
    {4541, 0, false,
     [](const CHotKeyRow& row) {
       // The test comes before the table access because a row's type can lie outside 1 to 9; such
       // a row gets an empty cell.
       return row.OrderType >= 1 && row.OrderType <= 9
                  ? LoadResText(kOrderTypeTexts[row.OrderType - 1])
                  : CString();
     }},
    {2783, 0, false,
     [](const CHotKeyRow& row) {
       return PriceAndIncToStr(row.SecondPriceBase, row.SecondPriceOffset);
     }},
    {2729, 0, false, [](const CHotKeyRow& row) { return row.Account; }},
    {2728, 0, false, [](const CHotKeyRow& row) { return row.Destination; }},
    {2739, 0, false, [](const CHotKeyRow& row) { return row.TimeInForce; }},
    {6074, 0, false, [](const CHotKeyRow& row) { return row.Currency; }},
    {4542, 0, false, [](const CHotKeyRow& row) { return row.UpperCode; }},
    {4543, 0, false, [](const CHotKeyRow& row) { return SecondQuantityText(row.SecondQuantity); }},
    {4544, 0, false,
     [](const CHotKeyRow& row) {
       // Zero counts as "not set" here and leaves the cell blank, where the second quantity prints
       // its zero.
       return row.DecimalValue == 0 ? CString() : DoubleToString(row.DecimalValue, false);
     }},
    {4545, 0, false, [](const CHotKeyRow& row) { return ExecStyleText(row.ExecStyle); }},
    {4546, -10, true,
     [](const CHotKeyRow& row) { return CString(std::to_string(row.RepeatCount)); }},
    {0, 0, false, nullptr},
};

UINT HeaderTextOf(int column) { return kHotkeyColumns[static_cast<std::size_t>(column)].header; }

}  // namespace

BEGIN_MESSAGE_MAP(CHotkeysPage, CPropertyPage)
ON_NOTIFY(NM_DBLCLK, CHotkeysPage::kList, OnListDoubleClick)
ON_NOTIFY(LVN_KEYDOWN, CHotkeysPage::kList, OnListKeyDown)
ON_NOTIFY(NM_CUSTOMDRAW, CHotkeysPage::kList, OnCustomDraw)
ON_NOTIFY(NM_RCLICK, CHotkeysPage::kList, OnListRightClick)
END_MESSAGE_MAP()

CHotkeysPage::CHotkeysPage() : CPropertyPage(kTemplate) {}
CHotkeysPage::~CHotkeysPage() = default;

// Null while the control does not exist. Callers test for that, and those that change rows still
// update m_rows, so the data does not depend on the window.
CListCtrl* CHotkeysPage::List() const { return static_cast<CListCtrl*>(GetDlgItem(kList)); }

// The one source of cell texts for both the list and the printout. Columns after the action belong
// to order keys, so a window row returns an empty text there and its unused quantity or repeat
// count does not show.
CString CHotkeysPage::ColumnText(const CHotKeyRow& row, int column) {
  if (column < 0 || column >= kColumns) return CString();
  const SHotkeyColumn& entry = kHotkeyColumns[static_cast<std::size_t>(column)];
  if (!entry.text || (column > kColAction && !row.IsOrderKey())) return CString();
  return entry.text(row);
}

BOOL CHotkeysPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (CListCtrl* list = List()) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    list->GetClientRect(&client);
    // Room for the vertical scroll bar is set aside beforehand, whether or not it is showing, so
    // that its appearance does not cover part of the last visible column.
    const int usable = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
    const int sixth = usable / 6;
    for (int column = 0; column < kColumns; ++column) {
      const SHotkeyColumn& entry = kHotkeyColumns[static_cast<std::size_t>(column)];
      // With 500 usable pixels a sixth is 83 and the remainder 2: the key column becomes 85, the
      // label column 83 + 6 = 89 and the quantity column 83 - 10 = 73.
      int width = sixth + entry.widthFromSixth;
      // The key column takes what the sixths leave; the filler keeps a fixed width.
      if (column == kColKey) width += usable % 6;
      if (column == kColFiller) width = 70;
      list->InsertColumn(column, entry.header ? LoadResText(entry.header) : "",
                         entry.right ? LVCFMT_RIGHT : LVCFMT_LEFT, width);
    }
  }
  if (auto* mode = static_cast<CComboBox*>(GetDlgItem(kMode))) {
    for (UINT text : kModeTexts) mode->AddString(LoadResText(text));
  }
  if (auto* toggle = static_cast<CComboBox*>(GetDlgItem(kOverride))) {
    for (UINT text : kOverrideTexts) toggle->AddString(LoadResText(text));
  }
  // The order of these steps counts: sorting rebuilds the list from the loaded rows, fitting
  // measures the first item and so needs the list filled, and OnEnableChanged reads the check box
  // and mode combo that ShowValues has just set.
  LoadList();
  SortList();
  FitListToRows();
  Initialised = true;
  ShowValues();
  OnEnableChanged();
  return TRUE;
}

void CHotkeysPage::FitListToRows() {
  // Whole rows only: a row cut by the list's bottom edge reads as a different key.
  CListCtrl* list = List();
  CRect row;
  // An empty list has no item to measure, so it keeps its size.
  if (!list || list->GetItemCount() == 0 || !list->GetItemRect(0, &row, LVIR_BOUNDS)) return;
  CRect client;
  list->GetClientRect(&client);
  // The top of the first item is the height of the header above it. With a client height of 205, a
  // top of 20 and rows of 18, ten rows fit and 205 - 20 - 180 = 5 pixels are spare, so the window
  // shrinks by 5. The lower bound of 1 guards the division.
  const int rows = (client.Height() - row.top) / std::max(1, row.Height());
  const int spare = client.Height() - row.top - rows * row.Height();
  if (spare <= 0) return;
  CRect window;
  list->GetWindowRect(&window);
  // GetWindowRect answers in screen coordinates while MoveWindow expects those of the parent, here
  // the page.
  ScreenToClient(&window);
  list->MoveWindow(window.left, window.top, window.Width(), window.Height() - spare);
}

// Copies the fields to the controls, the reverse of what OnKillActive does. A mode or override
// value outside its table selects the first entry, so the combos do not end up without a
// selection.
void CHotkeysPage::ShowValues() {
  CheckDlgButton(kEnable, Enable ? 1 : 0);
  CheckDlgButton(kLevelOne, LevelOne ? 1 : 0);
  if (auto* mode = static_cast<CComboBox*>(GetDlgItem(kMode))) {
    const auto at = std::find(std::begin(kModeValues), std::end(kModeValues), ModeValue);
    mode->SetCurSel(at == std::end(kModeValues) ? 0 : static_cast<int>(at - kModeValues));
  }
  if (auto* toggle = static_cast<CComboBox*>(GetDlgItem(kOverride))) {
    // OverrideIndex counts from 1 and the combo from 0: a value of 3 selects position 2, the Alt
    // entry.
    toggle->SetCurSel(OverrideIndex >= 1 && OverrideIndex <= 3 ? OverrideIndex - 1 : 0);
  }
}

// Brings the enabling in line with the Enable check box, the mode and the selected row. It reads
// the controls and not the fields, which only catch up in OnKillActive, so it has to run after
// anything that changes one of them.
void CHotkeysPage::OnEnableChanged() {
  const bool on = IsDlgButtonChecked(kEnable) != 0;
  // This sets Edit and Delete by the check box alone; the lines at the end narrow them by the
  // selected row and must stay after the loop. The Defaults button is not in the list and stays as
  // it is when hot keys are off.
  for (int id : {kMode, kList, kAdd, kEdit, kDelete, kDeleteAll, kPrint, kLevelOne}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
  }
  auto* mode = static_cast<CComboBox*>(GetDlgItem(kMode));
  const bool loadOnly = mode && mode->GetCurSel() == 2;  // mode 3 has no override
  if (CWnd* toggle = GetDlgItem(kOverride)) toggle->EnableWindow(on && !loadOnly ? TRUE : FALSE);
  // The selection decides Edit and Delete.
  const int selected = SelectedIndex();
  const CHotKeyRow* row =
      selected >= 0 ? m_rows[static_cast<std::size_t>(selected)].get() : nullptr;
  if (CWnd* edit = GetDlgItem(kEdit)) edit->EnableWindow(on && row && Counts(*row));
  if (CWnd* remove = GetDlgItem(kDelete)) remove->EnableWindow(on && row && row->IsOrderKey());
  // The row colours depend on the Enable check box, so the list has to be drawn again when that
  // changes.
  if (CListCtrl* list = List()) list->Invalidate();
}

BOOL CHotkeysPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // BN_CLICKED is 0, the same code that a menu command carries. The context menu uses the buttons'
  // ids, so its choices arrive here as well and need no handlers of their own.
  if (code == BN_CLICKED) {
    switch (id) {
      case kEnable:
        OnEnableChanged();
        return TRUE;
      case kAdd: {
        CAddEditHotkeyDlg dialog(nullptr, this);
        // The dialog's result is not looked at: add mode puts its rows into the page while it is
        // still open, so the way it is closed says nothing about whether keys were added.
        StationWindows().DoModal(&dialog, false);
        OnEnableChanged();
        return TRUE;
      }
      case kEdit:
        // SelectedIndex gives -1 unless exactly one row is selected; EditRow and DeleteRow turn
        // that away themselves.
        EditRow(SelectedIndex());
        return TRUE;
      case kDelete:
        DeleteRow(SelectedIndex());
        return TRUE;
      case kDeleteAll:
        if (XMessageBox(GetSafeHwnd(), LoadResText(kTextDeleteAll), LoadResText(kCaptionDeleteAll),
                        MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES) {
          DeleteAllOrderKeys();
        }
        return TRUE;
      case kDefaults:
        OnDefaults();
        return TRUE;
      case kPrint:
        Print();
        return TRUE;
      default:
        break;
    }
  }
  // Mode 3 switches the override combo off, so each change of the mode has to go through the
  // enabling again. The message is then still passed on to the base class.
  if (id == kMode && (code == CBN_SELENDOK || code == CBN_SELCHANGE)) OnEnableChanged();
  return CPropertyPage::OnCommand(wParam, lParam);
}

void CHotkeysPage::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  EditRow(SelectedIndex());
}

void CHotkeysPage::OnListKeyDown(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == kDeleteKey) DeleteRow(SelectedIndex());
  OnEnableChanged();
}

void CHotkeysPage::OnListRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CMenu menu;
  if (!menu.LoadMenu(kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  const int selected = SelectedIndex();
  const CHotKeyRow* row =
      selected >= 0 ? m_rows[static_cast<std::size_t>(selected)].get() : nullptr;
  const bool on = IsDlgButtonChecked(kEnable) != 0;
  // The same conditions as in OnEnableChanged, worked out afresh for the row under the selection;
  // a change to what may be edited or deleted has to be made in both places.
  popup->EnableMenuItem(kAdd, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  popup->EnableMenuItem(kEdit, MF_BYCOMMAND | (on && row && Counts(*row) ? MF_ENABLED : MF_GRAYED));
  popup->EnableMenuItem(kDelete,
                        MF_BYCOMMAND | (on && row && row->IsOrderKey() ? MF_ENABLED : MF_GRAYED));
  CPoint at;
  GetCursorPos(&at);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CHotkeysPage::Print() {
  CPrintDialog dialog(
      FALSE,
      PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
      this);
  if (dialog.DoModal() != IDOK) return;
  CDC dc;
  if (!dc.CreatePrinterDC(dialog.GetDeviceName(), dialog.GetCopies())) return;
  if (!m_printFont) {
    LOGFONT font{};
    // A negative height asks for the character height without internal leading, here 8 points: at
    // 600 dots per inch MulDiv(8, 600, 72) rounds to 67, giving -67.
    font.lfHeight = -MulDiv(8, dc.GetDeviceCaps(LOGPIXELSY), 72);
    std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", "Microsoft Sans Serif");
    m_printFont = std::make_unique<CFont>();
    m_printFont->CreateFontIndirect(&font);
  }
  if (dc.StartDoc(LoadResText(kPrintDocument).LeftWhole(31)) <= 0) return;
  CFont* old = dc.SelectObject(m_printFont.get());
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  const int h = std::max<int>(metrics.tmHeight, 1);
  const int rowsPerPage = std::max(dc.GetDeviceCaps(VERTRES) / h - kPrintHeaderLines, 1);
  const int rows = static_cast<int>(m_rows.size());
  // Rounds up: 72 rows at 71 per page give (72 + 70) / 71 = 2 pages. An empty list still prints
  // one page with its headings.
  const int pages = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
  const int left = 2 * h;
  const int right = dc.GetDeviceCaps(HORZRES) - 2 * h;
  // Each column as wide as its widest text; narrowed in proportion when they do not fit.
  const int pad = h / 3;
  std::vector<int> widths;
  for (int column = 0; column <= kLastPrintedColumn; ++column) {
    int widest = dc.GetTextExtent(LoadResText(HeaderTextOf(column))).cx;
    for (const auto& row : m_rows)
      widest = std::max<int>(widest, dc.GetTextExtent(ColumnText(*row, column)).cx);
    widths.push_back(widest + 2 * pad);
  }
  int total = 0;
  for (int width : widths) total += width;
  // Holds one more entry than there are columns, as PrintPage reads the right side of a column
  // from the next edge. If the columns need 6000 and only 4500 are there, a column of 600 is
  // narrowed to 450.
  std::vector<int> edges = {left};
  for (int width : widths)
    edges.push_back(edges.back() +
                    (total > right - left ? MulDiv(width, right - left, total) : width));
  for (int page = 1; page <= pages; ++page) {
    dc.StartPage();
    PrintPage(dc, page, pages, rowsPerPage, edges);
    dc.EndPage();
  }
  dc.SelectObject(old);
  dc.EndDoc();
}

// Draws one page, counted from 1, with the font that Print has selected into the device. It works
// out the line height and margins by the same formulas as Print, so the edges passed in fit only
// while both agree.
void CHotkeysPage::PrintPage(CDC& dc, int page, int pages, int rowsPerPage,
                             const std::vector<int>& edges) {
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  const int h = std::max<int>(metrics.tmHeight, 1);
  const int left = 2 * h;
  const int right = dc.GetDeviceCaps(HORZRES) - 2 * h;
  int y = 2 * h;
  // The header: what, when, the page, and the station.
  const int labelWidth = dc.GetTextExtent(LoadResText(kPrintLabelWidth)).cx;
  CString title = LoadResText(kPrintTitle);
  if (page > 1) title += LoadResText(kPrintContinued);
  dc.TextOut(left, y, title);
  dc.TextOut(left + labelWidth + dc.GetTextExtent(title).cx, y,
             CString(FormatLocalTime(GetClock().Now(), "%c").c_str()));
  const CString pageText = FormatResText(kPrintPageOf, page, pages);
  dc.TextOut(right - dc.GetTextExtent(pageText).cx, y, pageText);
  dc.TextOut(left, y + h, LoadResText(kPrintStation));
  if (HasGlobal()) dc.TextOut(left + labelWidth, y + h, StationCmdLine().Pid);
  y += 4 * h;

  // Prints one table line, taking each cell's text from the function passed in, so headings and
  // rows share their layout. The third of a line kept free on both sides matches the padding that
  // Print added to the widths. DT_NOPREFIX prints an ampersand as it stands, and a text too long
  // for a narrowed column ends in an ellipsis.
  const auto printLine = [&](int lineY, auto textOf) {
    for (int column = 0; column <= kLastPrintedColumn; ++column) {
      CRect cell(edges[column] + h / 3, lineY, edges[column + 1] - h / 3, lineY + h);
      const UINT align = column == kColQuantity ? DT_RIGHT : DT_LEFT;
      dc.DrawText(textOf(column), &cell, align | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  };
  const int top = y;
  printLine(y, [](int column) { return LoadResText(HeaderTextOf(column)); });
  y += h;
  dc.MoveTo(left, y);
  dc.LineTo(edges.back(), y);
  // With 71 rows per page, page 2 starts at index 71; the upper bound is cut to the number of
  // rows, so the last page can be short.
  const int first = (page - 1) * rowsPerPage;
  const int end = std::min(first + rowsPerPage, static_cast<int>(m_rows.size()));
  for (int i = first; i < end; ++i, y += h) {
    const CHotKeyRow& row = *m_rows[static_cast<std::size_t>(i)];
    printLine(y, [&row](int column) { return ColumnText(row, column); });
  }
  // The columns ruled apart.
  for (int edge : edges) {
    dc.MoveTo(edge, top);
    dc.LineTo(edge, y);
  }
  for (int lineY : {top, y}) {
    dc.MoveTo(left, lineY);
    dc.LineTo(edges.back(), lineY);
  }
}

void CHotkeysPage::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  const auto index = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
  if (index >= m_rows.size()) return;
  const int category = m_rows[index]->Category;
  COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
  // Later tests override earlier ones: the category picks blue or red, and a cleared Enable check
  // box then turns every row grey whatever its category.
  if (category == CHotKeyRow::kCategoryWindow || category == 1) colour = RGB(0, 0, 255);
  if (category == 5) colour = RGB(255, 0, 0);
  if (IsDlgButtonChecked(kEnable) == 0) colour = GetSysColor(COLOR_GRAYTEXT);
  draw->clrText = colour;
}

// Gives the index of the selected row, which is also its index in m_rows, or -1 when none or
// several are selected.
int CHotkeysPage::SelectedIndex() const {
  const CListCtrl* list = List();
  if (!list || list->GetSelectedCount() != 1) return -1;
  return list->GetNextItem(-1, LVNI_SELECTED);
}

int CHotkeysPage::KeyCount() const {
  return static_cast<int>(
      std::count_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return Counts(*row); }));
}

// Looks through all rows, including one that is being edited, so an editor should ask only when
// the key has changed. Rows without a key hold 0 and 0, which means that a query for key 0 without
// modifiers matches them.
bool CHotkeysPage::IsKeyInUse(int keyCode, int modifiers) const {
  return std::any_of(m_rows.begin(), m_rows.end(), [&](const auto& row) {
    return row->KeyCode == keyCode && row->Modifiers == modifiers;
  });
}

bool CHotkeysPage::IsActionInUse(int action) const {
  return std::any_of(m_rows.begin(), m_rows.end(),
                     [&](const auto& row) { return row->Action == action; });
}

// The comparison is exact, and an empty label matches any row that has none.
bool CHotkeysPage::IsLabelInUse(const CString& label) const {
  return std::any_of(m_rows.begin(), m_rows.end(),
                     [&](const auto& row) { return row->Label == label; });
}

// Stores a copy of the row at the end of m_rows and appends its line to the list, so the two
// indexes stay equal. Returns false, after a warning, when a window or order row would exceed
// kMaxKeys; rows of other categories are not limited.
bool CHotkeysPage::AddRowToList(const CHotKeyRow& row) {
  // Past the id space a row could only share an id with another one.
  if (Counts(row) && KeyCount() >= kMaxKeys) {
    Warn(this, LoadResText(kTextTooManyKeys), kCaptionHotKeys);
    return false;
  }
  // Each row has its own allocation, so the pointer or reference that an open editor holds stays
  // valid when m_rows grows or is sorted.
  m_rows.push_back(std::make_unique<CHotKeyRow>(row));
  if (CListCtrl* list = List()) {
    const int index = list->InsertItem(list->GetItemCount(), ColumnText(row, 0));
    for (int column = 1; column < kColumns; ++column)
      list->SetItemText(index, column, ColumnText(row, column));
  }
  return true;
}

void CHotkeysPage::RefillList() {
  CListCtrl* list = List();
  if (!list) return;
  const int selected = SelectedIndex();
  // Remembers the row by its address, since the items, and the selection with them, are deleted
  // before the list is filled again.
  const CHotKeyRow* keep =
      selected >= 0 ? m_rows[static_cast<std::size_t>(selected)].get() : nullptr;
  list->DeleteAllItems();
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    const int index = list->InsertItem(static_cast<int>(i), ColumnText(*m_rows[i], 0));
    for (int column = 1; column < kColumns; ++column)
      list->SetItemText(index, column, ColumnText(*m_rows[i], column));
    if (m_rows[i].get() == keep) list->SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
  }
}

void CHotkeysPage::SortList() {
  // Order keys come first whatever number their category has; the other rows follow in the order
  // of their category numbers.
  const auto rank = [](const CHotKeyRow& row) {
    return row.Category == CHotKeyRow::kCategoryOrder ? 0 : row.Category;
  };
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
    if (rank(*a) != rank(*b)) return rank(*a) < rank(*b);
    // Window rows go by the displayed action text, so their order follows the loaded texts and not
    // the action numbers. The rest go by modifiers and then key code, which puts plain F3 before
    // Ctrl+F1. Equal rows keep their order because the sort is stable.
    if (a->Category == CHotKeyRow::kCategoryWindow && b->Category == CHotKeyRow::kCategoryWindow)
      return CCodeTexts::HotkeyActionToText(a->Action).Str() <
             CCodeTexts::HotkeyActionToText(b->Action).Str();
    if (a->Modifiers != b->Modifiers) return a->Modifiers < b->Modifiers;
    return a->KeyCode < b->KeyCode;
  });
  RefillList();
}

void CHotkeysPage::LoadList() {
  m_rows.clear();
  if (CListCtrl* list = List()) list->DeleteAllItems();
  std::vector<CHotKeyRow> rows;
  // Without a readable file the page shows the default keys but leaves hot keys off, so they do
  // not take effect until the user switches them on.
  if (!CHotKeyTable::ReadFile(CHotKeyTable::kFileName, false, rows)) {
    LoadDefaults();
    Enable = false;
    return;
  }
  int highest = CHotKeyTable::kFirstCommandId;
  for (const CHotKeyRow& row : rows) {
    AddRowToList(row);
    // Through WORD because the field is signed: an id of 40000 is stored as -25536 and would
    // otherwise lose against every positive id.
    highest = std::max(highest, static_cast<int>(static_cast<WORD>(row.CommandId)));
  }
  AppendMissingWindowKeys(highest);
}

// Adds the window actions that the loaded rows lack and numbers them upwards from highestId, which
// has to be the highest id in use so that no id is given twice.
void CHotkeysPage::AppendMissingWindowKeys(int highestId) {
  const CString layout = HasGlobal() ? StationWindows().GetLayoutFileName() : CString();
  // Without a layout file, or without an entry in it, Escape keeps cancelling; only a switch that
  // is turned off takes the key away below.
  const bool escapeCancels =
      layout.IsEmpty() || CSettingsSection(layout, "VUR-Misc").Switch("EscKeyCxl", true);
  std::vector<CHotKeyRow> added;
  bool altTaken = false;
  int next = highestId;
  for (SWindowKey key : MissingWindowKeys()) {
    // The test is on the action and not on the key, so an action the user has moved to another key
    // is left alone, and a second load finds nothing more to add.
    if (IsActionInUse(key.action)) continue;
    if (key.action == 9 && !escapeCancels) key.key = 0;
    // If an order key already uses Alt+X, for instance, the window action planned for Alt+X is
    // still added but without a key, and one warning at the end covers all such cases.
    if (key.modifiers == kAlt && IsKeyInUse(key.key, kAlt)) {
      key.key = 0;
      key.modifiers = 0;
      altTaken = true;
    }
    const CHotKeyRow row = WindowKey(key, static_cast<WORD>(++next));
    // A refusal means that the limit is reached and the user has been told, so trying the
    // remaining keys would only repeat the warning. The rows added so far are still written.
    if (!AddRowToList(row)) break;
    added.push_back(row);
  }
  if (added.empty()) return;
  // Straight into the hot-key file, as the keys are part of every list.
  std::vector<CString> lines;
  CString error;
  // The whole file is read and written back with the new rows at the end, which keeps the lines
  // already in it.
  if (ReadUtf16TextFile(CHotKeyTable::kFileName, lines, &error)) {
    for (const CHotKeyRow& row : added) lines.push_back(row.ToString());
    if (!WriteUtf16TextFile(CHotKeyTable::kFileName, lines, &error)) {
      Warn(this, FormatResText(kTextFileNotOpened, CHotKeyTable::kFileName), kCaptionFile);
    }
  }
  if (altTaken) Warn(this, LoadResText(kTextAltKeyTaken), kCaptionHotKeys);
}

// Appends the default rows without clearing or sorting, so the caller has to empty m_rows first
// and sort afterwards.
void CHotkeysPage::LoadDefaults() {
  // Id 0 marks the rows as unnumbered; SaveFile gives them ids.
  for (const SWindowKey& key : DefaultWindowKeys()) AddRowToList(WindowKey(key, 0));
  const std::pair<int, int> orders[] = {{0x70, 2}, {0x71, 3}, {0x72, 1}};  // F1 S, F2 T, F3 B
  for (const auto& [key, action] : orders) {
    CHotKeyRow row;
    row.FormatMark = true;
    row.KeyCode = static_cast<std::int16_t>(key);
    row.Category = CHotKeyRow::kCategoryOrder;
    row.Action = action;
    row.Quantity = 1000;
    row.Symbol = CHotKeyTable::MarkerCurrent();
    row.PriceBase = LoadResText(2879);
    row.Account = row.Destination = row.TimeInForce = row.Currency = CHotKeyTable::MarkerDefault();
    row.RepeatCount = 1;
    AddRowToList(row);
  }
}

void CHotkeysPage::OnDefaults() {
  m_rows.clear();
  if (CListCtrl* list = List()) list->DeleteAllItems();
  LoadDefaults();
  SortList();
  // Has to come before ShowValues, which puts it on the check box, and that in turn before
  // OnEnableChanged, which reads the box.
  Enable = false;
  ShowValues();
  OnEnableChanged();
}

void CHotkeysPage::EditRow(int index) {
  if (index < 0 || index >= static_cast<int>(m_rows.size())) return;
  CHotKeyRow& row = *m_rows[static_cast<std::size_t>(index)];
  if (!Counts(row)) return;
  if (row.IsOrderKey()) {
    CAddEditHotkeyDlg dialog(&row, this);
    // An order key is sorted by its modifiers and key code, which the editor can change, so the
    // list is sorted again.
    if (StationWindows().DoModal(&dialog, false) == IDOK) SortList();
    return;
  }
  // The cancel key has its own editor because the choice of which order goes first belongs to the
  // page and not to the row; it is passed in and taken back only after OK.
  if (row.Action == hotkeys::kActionCancelOrder) {
    CEditSpecialHotkeyExDlg dialog(&row, this, CxlSeqLifo);
    if (StationWindows().DoModal(&dialog, false) != IDOK) return;
    CxlSeqLifo = dialog.m_cxlSeqLifo;
  } else {
    CEditSpecialHotkeyDlg dialog(&row, this);
    if (StationWindows().DoModal(&dialog, false) != IDOK) return;
  }
  // Window rows are sorted by action text, which these editors leave unchanged, so filling the
  // list again is enough.
  RefillList();
}

// Removes an order key from m_rows and the list together and returns false for a bad index or any
// other kind of row, so window keys stay whatever the caller passes.
bool CHotkeysPage::DeleteRow(int index) {
  if (index < 0 || index >= static_cast<int>(m_rows.size())) return false;
  if (!m_rows[static_cast<std::size_t>(index)]->IsOrderKey()) return false;
  m_rows.erase(m_rows.begin() + index);
  if (CListCtrl* list = List()) list->DeleteItem(index);
  OnEnableChanged();
  return true;
}

void CHotkeysPage::DeleteAllOrderKeys() {
  // From the end backwards, because each deletion moves the later rows down by one; counting
  // upwards would skip the row after a deleted one.
  for (int i = static_cast<int>(m_rows.size()) - 1; i >= 0; --i) {
    if (m_rows[static_cast<std::size_t>(i)]->IsOrderKey()) DeleteRow(i);
  }
}

// Returns the lowest id that no counted row holds, or 0 when all are taken: with the first two ids
// in use it gives kFirstCommandId + 2.
WORD CHotkeysPage::NextFreeCommandId() const {
  // One flag per id, at the place id minus kFirstCommandId, so kMaxKeys must cover the whole span
  // up to kLastCommandId or the access below would run past the end.
  std::vector<bool> used(kMaxKeys, false);
  for (const auto& row : m_rows) {
    const WORD id = static_cast<WORD>(row->CommandId);
    if (Counts(*row) && id >= CHotKeyTable::kFirstCommandId && id <= CHotKeyTable::kLastCommandId)
      used[id - CHotKeyTable::kFirstCommandId] = true;
  }
  const auto free = std::find(used.begin(), used.end(), false);
  return free == used.end()
             ? 0
             : static_cast<WORD>(CHotKeyTable::kFirstCommandId + (free - used.begin()));
}

bool CHotkeysPage::SaveFile() {
  std::vector<CHotKeyRow> rows;
  for (const auto& row : m_rows) {
    if (!Counts(*row)) continue;
    // The id is stored in the page's own row before the next search, so the next unnumbered row
    // sees it as taken and gets another one.
    if (static_cast<WORD>(row->CommandId) < CHotKeyTable::kFirstCommandId)
      row->CommandId = static_cast<std::int16_t>(NextFreeCommandId());
    rows.push_back(*row);
  }
  std::vector<CString> header;
  for (UINT text : kFileHeaderTexts) header.push_back(LoadResText(text));
  CString error;
  if (!HasGlobal() || !StationHotKeys().WriteTempFile(header, rows, &error)) {
    Warn(this, FormatResText(kTextFileNotOpened, CHotKeyTable::kTempFileName), kCaptionFile);
    return false;
  }
  return true;
}

// Returning FALSE keeps the page active, so a missing choice stops the user from leaving. Both
// combos are checked before any field is written, which means a refusal leaves the fields as they
// were.
BOOL CHotkeysPage::OnKillActive() {
  auto* mode = static_cast<CComboBox*>(GetDlgItem(kMode));
  auto* toggle = static_cast<CComboBox*>(GetDlgItem(kOverride));
  if (!mode || mode->GetCurSel() < 0) {
    Warn(this, LoadResText(kTextNoMode), kCaptionHotKeys);
    if (mode) mode->SetFocus();
    return FALSE;
  }
  if (!toggle || toggle->GetCurSel() < 0) {
    Warn(this, LoadResText(kTextNoOverride), kCaptionHotKeys);
    toggle->SetFocus();
    return FALSE;
  }
  Enable = IsDlgButtonChecked(kEnable) != 0;
  LevelOne = IsDlgButtonChecked(kLevelOne) != 0;
  // Relies on the selection check above, as a selection of -1 would index before the table.
  // Position 0 gives mode 2, while the override is simply the position plus one.
  ModeValue = kModeValues[mode->GetCurSel()];
  OverrideIndex = toggle->GetCurSel() + 1;
  SaveFile();
  m_printFont.reset();
  return CPropertyPage::OnKillActive();
}
