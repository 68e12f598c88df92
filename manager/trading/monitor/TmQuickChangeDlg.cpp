/*
 * Edits a quantity and a price by keyboard alone, keeping both as numbers in the object and
 * showing them as one line of text. PreTranslateMessage sees each key first and tries Escape, the
 * station's hot keys, an accepting Enter and then Step, which changes a number and has Refresh
 * redraw and resize the box. A hot key comes back as a command through OnCommand. Without a
 * running station the step sizes are 0 and neither hot keys nor Enter are handled here.
 */
#include "manager/trading/monitor/TmQuickChangeDlg.h"

#include <climits>

#include "guilib/GuiHelpers.h"
#include "guilib/NumberText.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/SysColorTable.h"

namespace {

constexpr UINT kTextQuickChange = 3985;

}  // namespace

BEGIN_MESSAGE_MAP(CTmQuickChangeDlg, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTmQuickChangeDlg::CTmQuickChangeDlg(const COrderUpdateItem& order, double price, CWnd* parent)
    : CDialog(kTemplate, parent),
      m_station(HasGlobal()),
      m_sym(order.Sym),
      m_instrument(order.Instrument),
      m_recordId(order.RecordId),
      // A multi-leg option parent's net price may go below zero.
      m_netPrice(CSymbolTests::IsComplexOptionOrder(&order)),
      m_qty(order.Qty),
      m_price(price),
      m_infoBrush(GetSysColor(COLOR_INFOBK)) {}

CString CTmQuickChangeDlg::GetText() const {
  return FormatResText(kTextQuickChange, m_qty, DoubleToString(m_price, false).GetString());
}

void CTmQuickChangeDlg::Refresh() {
  CWnd* text = GetDlgItem(kTextId);
  if (!text) return;
  const CString shown = GetText();
  CClientDC dc(this);
  // Measured in the font the text control is given, or the box would not fit its text; the old
  // font goes back before the DC is released.
  CFont* old = m_font ? dc.SelectObject(m_font) : nullptr;
  const CSize size = dc.GetTextExtent(shown);
  if (old) dc.SelectObject(old);
  // Above the anchor, the full box height comes off so that its bottom edge meets the anchor's
  // top: top 300 and text 16 high give 276 for a box 24 high.
  const int top = m_above ? m_anchor.top - size.cy - 8 : m_anchor.bottom;
  MoveWindow(m_anchor.left, top, size.cx + 10, size.cy + 8);
  text->MoveWindow(3, 3, size.cx + 3, size.cy + 2);
  text->SetWindowText(shown);
}

BOOL CTmQuickChangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* text = GetDlgItem(kTextId); text && m_font) text->SetFont(m_font);
  Refresh();
  return TRUE;
}

// The symbol's round lot wins; the configured increment is used only when there is none above 0.
int CTmQuickChangeDlg::QtyStep() const {
  const int lot = m_station ? StationSymbols().GetSymbolRoundLot(m_sym) : 0;
  if (lot > 0) return lot;
  return m_station ? StationSettings().VurGeneral.QtyInc : 0;
}

double CTmQuickChangeDlg::PriceStep() const {
  if (!m_station) return 0;
  if (m_instrument == 'F') return StationSymbols().GetFuturesRootValue(m_sym);
  return StationDests().GetTickSize(m_sym, StationSettings().VurGeneral.PriceInc);
}

bool CTmQuickChangeDlg::Step(UINT key) {
  switch (key) {
    case VK_LEFT:
      // Stops at 0 instead of going negative: with a step of 100, 250 goes to 150, 50 and then 0.
      m_qty = m_qty > QtyStep() ? m_qty - QtyStep() : 0;
      break;
    case VK_RIGHT:
      // The room left is tested by subtraction, since adding first could overflow the int.
      m_qty = m_qty > INT_MAX - QtyStep() ? INT_MAX : m_qty + QtyStep();
      break;
    case VK_UP:
      m_price += PriceStep();
      break;
    case VK_DOWN:
      m_price -= PriceStep();
      if (m_price < 0 && !m_netPrice) m_price = 0;
      break;
    default:
      return false;
  }
  Refresh();
  return true;
}

BOOL CTmQuickChangeDlg::PreTranslateMessage(MSG* msg) {
  // Bit 30 of a key message's lParam is set when the key was already down, which marks an
  // auto-repeat.
  constexpr LPARAM kRepeat = 1 << 30;
  const bool keyDown = msg->message == WM_KEYDOWN;
  if (keyDown && msg->wParam == VK_ESCAPE) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  const bool repeat = (msg->lParam & kRepeat) != 0;
  if (!repeat && m_station && (keyDown || msg->message == WM_SYSKEYDOWN)) {
    // TranslateAccelerator sends the command to this window. As it runs before the Enter and arrow
    // tests, a hot key bound to one of those keys wins.
    HACCEL table = StationHotKeys().GetAccelerators();
    if (table && ::TranslateAccelerator(m_hWnd, table, msg)) return TRUE;
  }
  if (keyDown && msg->wParam == VK_RETURN && !repeat && m_station) {
    const bool keypad = IsTransmitKey(msg);
    const auto& misc = StationSettings().Misc;
    // The keypad key obeys TransmitKey alone, any other Enter the alternate key test or EnterXmit.
    // If neither accepts, the key goes on to the base class.
    if ((keypad && misc.TransmitKey) || (!keypad && (IsAltTransmitKey(msg) || misc.EnterXmit))) {
      EndDialog(IDOK);
      return TRUE;
    }
  }
  // Repeats are let through here, so holding an arrow keeps stepping.
  if (keyDown && Step(static_cast<UINT>(msg->wParam))) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

BOOL CTmQuickChangeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A control's notice carries its window in lParam; 0 leaves menu and accelerator commands, so a
  // control id is not mistaken for a hot key.
  if (m_station && lParam == 0) {
    const auto id = static_cast<WORD>(LOWORD(wParam));
    const CHotKeyTable& keys = StationHotKeys();
    const CHotKeyRow* row = keys.FindCommandRow(id);
    // The quick-change key again lets the box go.
    if (row && row->Category == CHotKeyRow::kCategoryWindow &&
        row->Action == hotkeys::kActionChangeSelectedOrder) {
      EndDialog(IDCANCEL);
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CTmQuickChangeDlg::OnCtlColor(CDC* dc, CWnd* /*wnd*/, UINT /*kind*/) {
  dc->SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc->SetBkMode(TRANSPARENT);
  // The brush stays owned by the dialog, so it must live as long as the window paints.
  return reinterpret_cast<HBRUSH>(m_infoBrush.GetSafeHandle());
}

void CTmQuickChangeDlg::CloseIfOrder(int recordId) {
  if (recordId == m_recordId && GetSafeHwnd()) EndDialog(IDCANCEL);
}
