/*
 * Runs the mini ticket's form: proposes an order for the loaded symbol, shows its bid and ask, and
 * turns the field texts into an order message. A quote reply fills the frame's row, then routing,
 * side, quantity and price are proposed from it; later updates repaint just the quote fields. The
 * edits' modify marks are shared state: Propose leaves a marked field alone, so the trader's
 * typing survives new proposals. Sending runs from Transmit through SendFromFields, which
 * validates, builds, confirms and hands over the order, to AfterSend. OnInitialUpdate must run
 * first, since it finds the frame the other methods work through.
 */
#include "manager/trading/mini/MiniOeView.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "guilib/NumberText.h"
#include "guilib/OrderCombos.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SymInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/OrderAttribDlg.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "manager/trading/mini/MiniOeFrame.h"
#include "manager/trading/mini/MiniRules.h"
#include "manager/trading/mini/MiniSettingsDlg.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/trading/ticket/OeSettingsDlg.h"
#include "manager/windows/OrderFieldLists.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/OrderText.h"

namespace {

// The flat-side word the order defaults store for "buy when flat".
// The side words the quick keys B, S and T put in.
constexpr UINT kTextMiniShortWord = 3779;
// The tips of the fields.
constexpr std::pair<UINT, UINT> kMiniFieldTips[] = {
    {CMiniOeView::kSymbolId, 3519},   {CMiniOeView::kSideId, 2723},
    {CMiniOeView::kQuantityId, 3557}, {CMiniOeView::kPriceId, 2781},
    {CMiniOeView::kAccountId, 7814},  {CMiniOeView::kDestId, 3560},
    {CMiniOeView::kBidSizeId, 7810},  {CMiniOeView::kBidId, 7811},
    {CMiniOeView::kAskId, 7812},      {CMiniOeView::kAskSizeId, 7813}};
// The terminating null counts too, so a tip shows at most 79 characters.
constexpr std::size_t kMiniTipRoom = 80;
constexpr std::uint32_t kMiniTrailingRight = 0x10000;  // Features
// A bit of COrderMsg::OrderFlags: an order that carries it after its price text is applied gets no
// automatic trail in SendFromFields.
constexpr int kMiniTrailTypeFlag = 0x20000;
// Set in OrderFlags by SendFromFields along with the trail amount and increment it fills in.
constexpr int kMiniAutoTrailFlag = 0x40000;

}  // namespace

IMPLEMENT_DYNCREATE(CMiniOeView, CFormView)

BEGIN_MESSAGE_MAP(CMiniOeView, CFormView)
ON_WM_CTLCOLOR()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_EN_KILLFOCUS(CMiniOeView::kSymbolId, OnSymbolKillFocus)
ON_EN_CHANGE(CMiniOeView::kSideId, OnSideChanged)
ON_EN_CHANGE(CMiniOeView::kSymbolId, OnSymbolChanged)
ON_COMMAND(CMiniOeView::kCmdToolTips, OnToggleToolTips)
ON_COMMAND(CMiniOeView::kCmdColours, OnColourSettings)
ON_COMMAND(CMiniOeView::kCmdOrderDefaults, OnOrderDefaults)
ON_UPDATE_COMMAND_UI(CMiniOeView::kCmdToolTips, OnUpdateToolTips)
ON_EN_CHANGE(CMiniOeView::kAccountId, OnAccountChanged)
ON_COMMAND(CMiniOeView::kCmdTransmit, Transmit)
ON_COMMAND(CMiniOeView::kCmdOrderAttributes, OnOrderAttributes)
END_MESSAGE_MAP()

CMiniOeView::CMiniOeView() : CFormView(kTemplate) {}
CMiniOeView::~CMiniOeView() = default;

// Attaches the edit members to the form's controls. Before this has run the members have no
// window, so fonts, limits and modify marks can't be applied to them.
void CMiniOeView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, kSymbolId, m_symbolEdit);
  DDX_Control(dx, kSideId, m_sideEdit);
  DDX_Control(dx, kQuantityId, m_quantityEdit);
  DDX_Control(dx, kPriceId, m_priceEdit);
  DDX_Control(dx, kAccountId, m_accountEdit);
  DDX_Control(dx, kDestId, m_destEdit);
}

// The order matters: the controls are attached by the base call, the frame is found next, the
// fields get their empty state, and then the settings are read, because LoadSettings returns early
// without a frame and works on the edits.
void CMiniOeView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  m_frame = dynamic_cast<CMiniOeFrame*>(GetParentFrame());
  // The fonts are members because a control keeps just the handle it is given; a local font would
  // be destroyed while the field still draws with it.
  m_largeFont.CreateFont(19, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0,
                         "Microsoft Sans Serif");
  m_smallFont.CreateFont(15, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0,
                         "Microsoft Sans Serif");
  m_symbolEdit.SetFont(&m_largeFont);
  m_sideEdit.SetFont(&m_largeFont);
  m_quantityEdit.SetFont(&m_smallFont);
  m_priceEdit.SetFont(&m_smallFont);
  for (UINT id : {kBidSizeId, kBidId, kAskId, kAskSizeId}) {
    if (CWnd* field = GetDlgItem(id)) field->SetFont(&m_smallFont);
  }
  // These limits hold for typing and pasting; a text set in code is not cut by them.
  m_symbolEdit.LimitText(50);
  m_quantityEdit.LimitText(15);
  m_priceEdit.LimitText(50);
  m_accountEdit.LimitText(50);
  m_destEdit.LimitText(50);
  m_dropTarget.Register(this);
  ClearQuoteFields();
  ClearOrderFields(true);
  // With `true` the section is read over the copied program defaults, so a section that lacks a
  // value ends up with the program's.
  LoadSettings(true, mini::AllTicketDefaults());
  // A section without the order defaults gets them now.
  SaveSettings(false, false, true);
  UpdateSideColours();
}

// In quick mode TranslateQuickKey claims each key-down, so Enter gets to the frame's Enter
// handling only while the mode is off.
BOOL CMiniOeView::PreTranslateMessage(MSG* msg) {
  if (msg && m_frame && m_frame->TranslateStationHotKey(msg)) return TRUE;
  if (msg && m_frame && TranslateQuickKey(*msg)) return TRUE;
  if (msg && m_frame && m_frame->TranslateEnterKey(*msg)) return TRUE;
  return CFormView::PreTranslateMessage(msg);
}

BOOL CMiniOeView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // This view of the structure holds for a tip request alone. The flags are read after the code
  // has been tested, since other notifications may be shorter.
  auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
  // Only a tip asked for a control by its window.
  if (!header || header->code != TTN_NEEDTEXT || (tip->uFlags & TTF_IDISHWND) == 0) {
    return CFormView::OnNotify(wParam, lParam, result);
  }
  // With TTF_IDISHWND set, idFrom carries the control's window handle instead of its id, so the id
  // is looked up from the handle.
  const auto id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
  for (const auto& [control, text] : kMiniFieldTips) {
    if (control != id) continue;
    // The text goes in as an argument of "%s", so a percent sign in a resource text is printed as
    // it is; a text that is too long is cut and still terminated.
    std::snprintf(tip->szText, std::min(sizeof tip->szText, kMiniTipRoom), "%s",
                  LoadResText(text).GetString());
    tip->lpszText = tip->szText;
    if (result) *result = 0;
    return TRUE;
  }
  return CFormView::OnNotify(wParam, lParam, result);
}

// Anything dragged over the form gets the copy cursor; the data is first looked at in OnDrop,
// which declines what holds no symbol.
DROPEFFECT CMiniOeView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

BOOL CMiniOeView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  const std::optional<CString> symbol = CLevelOneFrame::DroppedSymbol(data);
  if (!symbol || symbol->IsEmpty() || !m_frame) return FALSE;
  // The field is written first because TakeSymbol loads what the symbol field shows.
  SetFieldText(kSymbolId, *symbol);
  m_frame->TakeSymbol(true);
  m_frame->BringToFront();
  return TRUE;
}

bool CMiniOeView::TranslateQuickKey(const MSG& msg) {
  // Alt combinations come as WM_SYSKEYDOWN, so both messages are taken. The codes compared below
  // are virtual keys, which for letters equal the capitals: B works with or without Shift.
  if (!m_quickOeMode || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)) return false;
  // B, S and T choose the side; every other key is a quick order-entry key.
  const UINT side = msg.wParam == 'B'   ? kTextOpenerBuys
                    : msg.wParam == 'S' ? kTextTsSell
                    : msg.wParam == 'T' ? kTextMiniShortWord
                                        : 0;
  if (side != 0) {
    // Marked as typed, so ApplyPositionDefaults later keeps this side and fits quantity and price
    // to it.
    SetTypedText(kSideId, LoadResText(side));
  } else if (HasGlobal()) {
    StationWindows().HandleQtyFieldKey(msg, &m_quantityEdit, &m_priceEdit, m_frame, nullptr,
                                       &m_destEdit, m_frame->GetPosition(), nullptr);
  }
  // The key counts as handled even when nothing was done with it. It therefore yields no character
  // message, and no letter lands in the field with the focus.
  return true;
}

// A control the form lacks reads as empty text, which ValidateFields treats like a field left
// blank.
CString CMiniOeView::GetFieldText(UINT id) const {
  CString text;
  if (const CWnd* field = GetDlgItem(id)) field->GetWindowText(text);
  return text;
}

void CMiniOeView::SetFieldText(UINT id, const CString& text) {
  if (CWnd* field = GetDlgItem(id)) field->SetWindowText(text);
}

void CMiniOeView::ClearQuoteFields() {
  // Written through ShowQuoteField, not SetFieldText, so the remembered texts stay equal to what
  // the fields show.
  for (UINT id : {kBidSizeId, kBidId, kAskId, kAskSizeId}) ShowQuoteField(id, "0");
}

void CMiniOeView::ClearOrderFields(bool clearPrice) {
  // These writes go past the modify marks: what the trader typed is replaced as well. The symbol
  // field is left alone, and the price stays unless `clearPrice` is set.
  SetFieldText(kSideId, mini::SideWordOf('B'));
  SetFieldText(kAccountId, "");
  SetFieldText(kDestId, "");
  SetFieldText(kQuantityId, "0");
  if (clearPrice) SetFieldText(kPriceId, "");
}

// --- Colours -------------------------------------------------------------------------------------

void CMiniOeView::UpdateSideColours() {
  const mini::SSideColours colours = mini::SideColoursOf(mini::SideCodeOf(GetFieldText(kSideId)));
  const COLORREF back = colours.coloured ? colours.back : GetSysColor(COLOR_WINDOW);
  const COLORREF text = colours.coloured ? colours.text : GetSysColor(COLOR_WINDOWTEXT);
  // The test for a brush lets the first call through even if its colours equal the initial member
  // values; later calls stop here while the colours stay the same.
  if (m_sideBrush.GetSafeHandle() && back == m_sideBack && text == m_sideText) return;
  m_sideBack = back;
  m_sideText = text;
  // The old brush is released before the object takes a new one; otherwise its GDI handle would be
  // lost at each side change.
  m_sideBrush.DeleteObject();
  m_sideBrush.CreateSolidBrush(back);
  if (m_sideEdit.GetSafeHwnd()) m_sideEdit.Invalidate();
}

void CMiniOeView::UpdateSymbolColours() {
  // Three states in rising priority: the chosen colours, the highlight while the typed text
  // differs from the loaded symbol, and white on black in quick mode. With "ABC" loaded, typing
  // "AB" highlights the field until "ABC" stands there again or another symbol is loaded.
  mini::SColourPair colours = m_settings.symbol;
  if (m_quickOeMode) {
    colours = {RGB(0, 0, 0), RGB(255, 255, 255)};
  } else if (m_frame && GetSymbolText().Trim() != m_frame->GetRow().symbol) {
    colours = {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
  }
  if (colours == m_activeSymbol && m_symbolBrush.GetSafeHandle()) return;
  // The brush holds the background only. If just the text colour changed, the old brush is kept
  // and a repaint is enough.
  const bool newBack = colours.back != m_activeSymbol.back || !m_symbolBrush.GetSafeHandle();
  m_activeSymbol = colours;
  if (newBack) {
    m_symbolBrush.DeleteObject();
    m_symbolBrush.CreateSolidBrush(colours.back);
  }
  if (m_symbolEdit.GetSafeHwnd()) m_symbolEdit.Invalidate();
}

void CMiniOeView::RecreateBrushes() {
  // Built from m_activeSymbol, not from the settings, so that pair must be up to date before this
  // call. The side field's brush is left out because it follows the side and not the settings.
  m_symbolBrush.DeleteObject();
  m_symbolBrush.CreateSolidBrush(m_activeSymbol.back);
  m_routingBrush.DeleteObject();
  m_routingBrush.CreateSolidBrush(m_settings.routing.back);
  m_quotesBrush.DeleteObject();
  m_quotesBrush.CreateSolidBrush(m_settings.quotes.back);
  // The brushes can be made before the window exists; the repainting below can't.
  if (!GetSafeHwnd()) return;
  Invalidate(TRUE);
  // The fields paint themselves: each one is told.
  for (UINT id : {kSymbolId, kAccountId, kDestId, kBidSizeId, kBidId, kAskId, kAskSizeId}) {
    if (CWnd* field = GetDlgItem(id)) field->Invalidate(TRUE);
  }
}

// The returned brush fills the field while the background colour is drawn behind the characters,
// so the two have to match. The brushes stay owned by the view and must outlive the painting,
// which is why they are members. A field whose brush is not made yet gets the base class's
// colours.
HBRUSH CMiniOeView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  const UINT id = wnd ? static_cast<UINT>(wnd->GetDlgCtrlID()) : 0;
  const auto paint = [dc](COLORREF text, COLORREF back, CBrush& brush) {
    dc->SetTextColor(text);
    dc->SetBkColor(back);
    return static_cast<HBRUSH>(brush);
  };
  if (id == kSideId && m_sideBrush.GetSafeHandle()) {
    return paint(m_sideText, m_sideBack, m_sideBrush);
  }
  if (id == kSymbolId && m_symbolBrush.GetSafeHandle()) {
    return paint(m_activeSymbol.text, m_activeSymbol.back, m_symbolBrush);
  }
  if ((id == kAccountId || id == kDestId) && m_routingBrush.GetSafeHandle()) {
    return paint(m_settings.routing.text, m_settings.routing.back, m_routingBrush);
  }
  if ((id == kBidSizeId || id == kBidId || id == kAskId || id == kAskSizeId) &&
      m_quotesBrush.GetSafeHandle()) {
    return paint(m_settings.quotes.text, m_settings.quotes.back, m_quotesBrush);
  }
  return CFormView::OnCtlColor(dc, wnd, ctlColor);
}

void CMiniOeView::OnSymbolChanged() { UpdateSymbolColours(); }

// --- The right button ----------------------------------------------------------------------------

BOOL CMiniOeView::OnMouseWheel(UINT flags, short delta, CPoint point) {
  // The wheel steps the field that has the focus, not the one under the pointer. The message goes
  // on to the base class in each case.
  CWnd* focus = GetFocus();
  if (focus == &m_quantityEdit && m_frame) {
    m_quantityEdit.IncrementQty(delta, m_frame->GetPosition(), m_settings.quantities.toOpen);
  } else if (focus == &m_priceEdit) {
    m_priceEdit.IncrementPrice(delta, true, false, true);
  }
  return CFormView::OnMouseWheel(flags, delta, point);
}

void CMiniOeView::OnRButtonDown(UINT, CPoint point) {
  if (!m_frame) return;
  // The frame follows the drag in screen coordinates, since client coordinates would shift with
  // the window being moved.
  ClientToScreen(&point);
  m_frame->BeginRightDrag(point);
}

// --- Settings ------------------------------------------------------------------------------------

void CMiniOeView::LoadSettings(bool fromFile, COrderDefaults copied) {
  if (!HasGlobal() || !m_frame) return;
  // The program's values go in first, so that those read from the section below replace them.
  // Without `fromFile` this copy is the one change to the order defaults.
  mini::CopyGlobalDefaults(StationSettings().VurGeneral, copied, m_settings);
  const CSettingsSection section(StationWindows().GetLayoutFileName(), m_frame->GetSection());
  if (fromFile) {
    mini::ReadColours(section, m_settings);
    // RecreateBrushes reads m_activeSymbol, so it is set here first; UpdateSymbolColours at the
    // end then switches to highlight or quick colours if they apply.
    m_activeSymbol = m_settings.symbol;
    RecreateBrushes();
    m_settings.toolTips = section.Switch("ToolTips", false);
    m_settings.commas = section.Switch("Commas", false);
    m_quantityEdit.SetCommas(m_settings.commas);
    // What follows belongs to one ticket: link group, window switches, quick mode, dialog place
    // and its own order defaults. The template section carries none of them.
    if (!section.IsTemplate()) {
      const int group = section.Int("LinkGroup", 0);
      // Zero or a missing entry leaves the group the frame already has.
      if (group > 0) m_frame->SetLinkGroup(group);
      m_frame->SetOrderTarget(section.Switch("FocusWnd", false));
      m_frame->SetTabStop(section.Switch("Tabstop", false));
      m_frame->SetTopmost(section.Switch("Topmost", false));
      m_frame->ApplyTopmost();
      // The call flips the mode, so it is made only when the saved state is on and the current one
      // is off; a second load would otherwise turn the mode off again.
      if (section.Switch("QuickOeMode", false) && !m_quickOeMode) ToggleQuickOeMode();
      int place[2] = {m_frame->requestDlgPos.x, m_frame->requestDlgPos.y};
      // The current place is replaced only when both numbers were read; with one number or none
      // the dialog keeps the place it had.
      if (l1::ParseIntList(section.Text("RqDlgPos").Left(255), place, 2) == 2) {
        m_frame->requestDlgPos = CPoint(place[0], place[1]);
      }
      mini::ReadOrderDefaults(section, m_settings);
    }
  }
  m_priceEdit.SetDecimal(true);
  EnableToolTips(m_settings.toolTips ? TRUE : FALSE);
  UpdateSymbolColours();
}

// `unsubscribe` also ends the quote subscription, `toTemplate` writes the look new tickets start
// from, and `defaultsOnly` stops after the order defaults. A template save leaves the order
// defaults out.
void CMiniOeView::SaveSettings(bool unsubscribe, bool toTemplate, bool defaultsOnly) {
  if (!HasGlobal() || !m_frame) return;
  const CString own = m_frame->GetSection();
  // Only the first ticket of a saved layout leaves its look to new tickets.
  if (toTemplate && own != "MiniOe-1") return;
  const CString file = StationWindows().GetLayoutFileName();
  const CSettingsSection section(file, toTemplate ? CString("MiniOe-0") : own);
  if (unsubscribe) m_frame->RequestQuote(m_frame->GetDisplaySymbol(), false);
  if (!section.IsTemplate()) mini::WriteOrderDefaults(section, m_settings);
  if (defaultsOnly) return;
  CString bars;
  // Title bar first, menu second: a ticket with its title hidden and its menu shown writes
  // "0,1,0,0".
  bars.Format("%d,%d,0,0", (m_frame->GetStyle() & WS_CAPTION) ? 1 : 0, m_frame->GetMenu() ? 1 : 0);
  section.SetText("ControlBars", bars);
  section.SetSwitch("Commas", m_settings.commas);
  section.SetSwitch("ToolTips", m_settings.toolTips);
  mini::WriteColours(section, m_settings);
  if (!section.IsTemplate()) {
    // An empty ticket writes no symbol, so the entry saved earlier stays in the section.
    if (!m_frame->GetRow().symbol.IsEmpty()) section.SetText("Symbol", m_frame->GetRow().symbol);
    section.SetInt("LinkGroup", m_frame->GetLinkGroup());
    section.SetSwitch("FocusWnd", m_frame->IsOrderTarget());
    section.SetSwitch("Tabstop", m_frame->IsTabStop());
    section.SetSwitch("Topmost", m_frame->IsTopmost());
    section.SetSwitch("QuickOeMode", m_quickOeMode);
    CString place;
    place.Format("%d %d", m_frame->requestDlgPos.x, m_frame->requestDlgPos.y);
    CSettingsSection(file, own).SetText("RqDlgPos", place);
  }
  // The rectangle of a minimised or maximised window is not the place to come back to; the frame
  // has kept the earlier one when the state changed.
  if (m_frame->GetSafeHwnd() && !m_frame->IsIconic() && !m_frame->IsZoomed()) {
    m_frame->SaveWindowPos(toTemplate);
  }
  section.Remove("InitValues");
}

void CMiniOeView::OnToggleToolTips() {
  // The switch works at once but reaches the layout file with the next full save.
  m_settings.toolTips = !m_settings.toolTips;
  EnableToolTips(m_settings.toolTips ? TRUE : FALSE);
}

void CMiniOeView::OnUpdateToolTips(CCmdUI* cmd) { cmd->SetCheck(m_settings.toolTips ? 1 : 0); }

void CMiniOeView::OnColourSettings() {
  if (!HasGlobal() || !m_frame) return;
  CMoeSettingsDlg dialog(m_frame);
  mini::SColourPair* pairs[] = {&m_settings.symbol, &m_settings.routing, &m_settings.quotes};
  for (std::size_t i = 0; i < 3; ++i) {
    // The dialog holds the pairs in one flat array, background at 2i and text at 2i + 1: the
    // quotes pair, i = 2, sits at 4 and 5. The loop after the dialog reads them back by the same
    // rule.
    dialog.colours[2 * i] = pairs[i]->back;
    dialog.colours[2 * i + 1] = pairs[i]->text;
  }
  dialog.commas = m_settings.commas ? TRUE : FALSE;
  // The dialog runs its own message loop, in which the ticket may be closed. After that the
  // members are gone, so the guard is asked before any of them is touched.
  CWndGuard guard(this);
  if (StationWindows().DoModal(&dialog, false) != IDOK || !guard.IsAlive()) return;
  for (std::size_t i = 0; i < 3; ++i) {
    *pairs[i] = {dialog.colours[2 * i], dialog.colours[2 * i + 1]};
  }
  m_settings.commas = dialog.commas != 0;
  m_quantityEdit.SetCommas(m_settings.commas);
  // The quantity shown again with or without its separators.
  CString plain;
  // The shown text is first reduced to its number, so "1,500" becomes "1500"; the reformat message
  // then writes it in the style just given to SetCommas.
  plain.Format("%d", m_quantityEdit.QtyToNum(GetFieldText(kQuantityId)));
  SetFieldText(kQuantityId, plain);
  m_quantityEdit.SendMessage(WM_ORV_QTY_REFORMAT, 0, 0);
  m_activeSymbol = {};
  // This has to come before RecreateBrushes, which builds the symbol brush from the pair chosen
  // here.
  UpdateSymbolColours();
  RecreateBrushes();
}

void CMiniOeView::OnOrderDefaults() {
  if (!HasGlobal() || !m_frame) return;
  COeSettingsDlg dialog(m_frame, COeSettingsDlg::kMiniTemplate);
  COeSettingsDlg::SValues& v = dialog.values;
  // The dialog works on copies, so Cancel leaves the ticket's defaults as they were. After OK the
  // fields keep their texts; the new values count from the next proposal on.
  const l1::SDefQuantities& q = m_settings.quantities;
  l1::SDefPrices& p = m_settings.prices;
  v.qtyToOpen = q.toOpen;
  v.qtyToClose = q.toClose;
  v.qtyToInc = q.toInc;
  v.qtyIsClose = q.isClose;
  v.flatPrice = p.flat;
  v.buyPrice = p.buy;
  v.buyInc = p.buyInc;
  v.sellPrice = p.sell;
  v.sellInc = p.sellInc;
  v.priceDef = m_settings.priceDef;
  CWndGuard guard(this);
  if (StationWindows().DoModal(&dialog, false) != IDOK || !guard.IsAlive()) return;
  // Filled by position: the order here must stay that of the members of SDefQuantities.
  m_settings.quantities = {v.qtyToOpen, v.qtyToClose, v.qtyToInc, v.qtyIsClose};
  p.flat = v.flatPrice;
  p.buy = v.buyPrice;
  p.buyInc = v.buyInc;
  p.sell = v.sellPrice;
  p.sellInc = v.sellInc;
  m_settings.priceDef = v.priceDef;
  // Two full saves: this one stores the ticket's own section with the new order defaults, the next
  // passes the look on to the template and does nothing unless this is ticket 1.
  SaveSettings(false, false, false);
  SaveSettings(false, true, false);
}

// --- Quick order entry ---------------------------------------------------------------------------

void CMiniOeView::ToggleQuickOeMode() {
  // Flipped before the colours are updated, since UpdateSymbolColours picks them by the new mode.
  m_quickOeMode = !m_quickOeMode;
  UpdateSymbolColours();
  if (!GetSafeHwnd()) return;
  if (m_quickOeMode) {
    m_priceEdit.SetFocus();
    if (m_frame) {
      // Moving the focus loads a typed symbol only if the symbol field had the focus. When another
      // field had it, the pending text is loaded here, because in quick mode keys no longer reach
      // the symbol field.
      CString typed = GetSymbolText();
      typed.Trim();
      if (!typed.IsEmpty() && typed != m_frame->GetRow().symbol) m_frame->LoadSymbol(typed, false);
    }
  } else {
    m_symbolEdit.SetFocus();
  }
}

void CMiniOeView::OnSideChanged() { UpdateSideColours(); }

void CMiniOeView::OnAccountChanged() {
  // The position depends on symbol and account together, so both are passed. The proposals of
  // ApplyPositionDefaults write side, quantity and price but not the account; writing it there
  // would lead back into this handler.
  if (m_frame) m_frame->SetAccountContext(GetSymbolText(), GetFieldText(kAccountId).Trim(), true);
}

void CMiniOeView::OnSymbolKillFocus() {
  if (!m_frame) return;
  CString typed = GetSymbolText();
  typed.Trim();
  // Leaving the field loads what was typed. An emptied field loads nothing, so the ticket keeps
  // its symbol.
  if (!typed.IsEmpty() && typed != m_frame->GetRow().symbol) m_frame->LoadSymbol(typed, false);
}

// --- What the ticket proposes -------------------------------------------------------------------

bool CMiniOeView::HasLoadedSymbol() const { return m_frame && !m_frame->GetRow().symbol.IsEmpty(); }

CString CMiniOeView::DefaultDestination(const CString& symbol) const {
  if (!HasGlobal() || !m_frame) return CString();
  const CDestServices& dests = StationDests();
  // A destination kept for the symbol wins. The fallback goes by the loaded row's quote record and
  // not by `symbol`, so it fits only when the two belong together.
  CString dest = dests.GetSymbolDest(symbol);
  if (dest.IsEmpty()) dest = dests.GetListExchDest(m_frame->GetRow().quoteInfo.get(), 'E');
  return dest;
}

CString CMiniOeView::DefaultAccount(const CString& symbol, const CString& dest) const {
  // Three sources are asked in turn and the first that isn't empty wins: the symbol's record, an
  // account found by position, then the destination's entry. As `dest` decides the last step,
  // ResetRouting settles the destination before it asks for the account.
  if (symbol.IsEmpty() || !HasGlobal()) return CString();
  const CDestServices& dests = StationDests();
  CString account = dests.GetQuoteRecordText(symbol);
  if (!account.IsEmpty()) return account;
  account = orderlists::AccountByPosition(symbol);
  if (!account.IsEmpty()) return account;
  return dests.GetDestInfoText(dest, 'E');
}

int CMiniOeView::DefaultQuantity(const CString& sideText, const CString& symbol) const {
  if (!HasGlobal() || !m_frame) return 0;
  const CSymbolTests& symbols = StationSymbols();
  const CAppSettings& settings = StationSettings();
  const CFormatting& formatting = StationFormatting();
  l1::SQuantitySources sources;
  sources.lotSize = symbols.GetSymbolLotSize(symbol);
  sources.roundLot = symbols.GetSymbolRoundLot(symbol);
  // The per-symbol quantity is filled in only with the setting on and a record for the symbol in
  // the cache; otherwise it keeps its initial value.
  if (settings.VurGeneral.QtyPerSym) {
    if (const CSymInfo* info = StationCache().FindSymInfo(symbol)) sources.perSymbol = info->Qty;
  }
  // The rule calls back for half a position, which is how the RoundUp setting gets into the
  // calculation.
  const l1::SQuantityRule rule =
      mini::QuantityRuleOf(m_settings, [&formatting, &settings](int position) {
        return formatting.HalfQuantity(position, settings.Misc.RoundUp);
      });
  return l1::DefaultQuantity(mini::IsBuySide(mini::SideCodeOf(sideText)), m_frame->GetPosition(),
                             rule, sources);
}

CString CMiniOeView::DefaultPriceWords(char side) const {
  if (!m_frame) return CString();
  const CQuoteInfo* quote = m_frame->GetRow().quoteInfo.get();
  // A symbol without a quote record, or with a reference price of 0, counts as not opened, which
  // DefaultPriceText takes into account.
  const bool opened = quote && GetQuoteRefPrice(quote) != 0;
  return mini::DefaultPriceText(side, opened, m_settings);
}

CString CMiniOeView::DefaultPriceFor(char side) const {
  if (!HasGlobal() || !m_frame) return CString();
  // For display: a numeric text comes back as the number it makes, a keyword as it is.
  // ValidateFields uses DefaultPriceWords instead, so that the price is worked out at sending.
  return NumberOrKeyword(DefaultPriceWords(side));
}

CString CMiniOeView::NumberOrKeyword(const CString& text) const {
  // Empty texts and keywords go back unchanged, to be evaluated against the quote when the order
  // is built.
  if (text.IsEmpty() || !HasGlobal() || !CFormatting::IsNumericPriceText(text)) return text;
  // A plain number with an offset is shown as the number it makes.
  const double value = StationFormatting().ParsePriceText(
      text, m_frame ? m_frame->GetRow().quoteInfo.get() : nullptr, nullptr);
  // A result of 0 or less is not shown as a price; the caller gets the original text back.
  return value > 0 ? DoubleToDisplayString(value) : text;
}

void CMiniOeView::ShowDefaultQuantity(int quantity) {
  CString text;
  // A negative result is shown as 0, which ValidateFields refuses, so it can't go out as a
  // quantity.
  text.Format("%d", std::max(0, quantity));
  SetFieldText(kQuantityId, text);
  m_quantityEdit.SendMessage(WM_ORV_QTY_REFORMAT, 0, 0);
}

COrvEdit* CMiniOeView::OrderField(UINT id) {
  // The five fields whose typing is tracked. The symbol field is not among them: it gives null, so
  // IsTyped reports it as not typed.
  switch (id) {
    case kSideId:
      return &m_sideEdit;
    case kQuantityId:
      return &m_quantityEdit;
    case kPriceId:
      return &m_priceEdit;
    case kAccountId:
      return &m_accountEdit;
    case kDestId:
      return &m_destEdit;
    default:
      return nullptr;
  }
}

bool CMiniOeView::IsTyped(UINT id) {
  // The edit knows: typing marks it, a text set in code does not.
  const COrvEdit* field = OrderField(id);
  return field && field->GetSafeHwnd() && field->GetModify();
}

void CMiniOeView::Propose(UINT id, const CString& text) {
  // A field the trader has emptied by hand counts as typed too and stays empty until ForgetTyping
  // or a text set in code clears the mark.
  if (!IsTyped(id)) SetFieldText(id, text);
}

void CMiniOeView::SetTypedText(UINT id, const CString& text) {
  // The text goes first and the mark second, because setting an edit's text clears its modify
  // flag.
  SetFieldText(id, text);
  if (COrvEdit* field = OrderField(id); field && field->GetSafeHwnd()) field->SetModify(TRUE);
}

void CMiniOeView::ForgetTyping() {
  // Just the marks go, the texts stay on screen; the next proposal may then overwrite all five
  // fields.
  for (UINT id : {kSideId, kQuantityId, kPriceId, kAccountId, kDestId}) {
    if (COrvEdit* field = OrderField(id); field && field->GetSafeHwnd()) field->SetModify(FALSE);
  }
}

void CMiniOeView::SelectFocusedField() {
  CWnd* focus = GetFocus();
  // A proposal may have replaced the text under the cursor. Selecting it lets the next typed digit
  // replace the whole value instead of joining it.
  if (focus == &m_quantityEdit) m_quantityEdit.SetSel(0, -1);
  if (focus == &m_priceEdit) m_priceEdit.SetSel(0, -1);
}

void CMiniOeView::ResetRouting(bool useSide, bool skipDefaults, CString dest) {
  if (!HasLoadedSymbol()) return;
  const CString symbol = GetSymbolText().Trim();
  // A destination handed in overrides even a typed one; without it the default is merely proposed.
  if (!dest.IsEmpty()) {
    SetFieldText(kDestId, dest);
  } else {
    Propose(kDestId, DefaultDestination(symbol));
    // Read back from the field, since a typed destination may have outlasted the proposal and the
    // account has to follow the one that will be used.
    dest = GetFieldText(kDestId).Trim();
  }
  // An account handed to the ticket goes before the default one, but still gives way to a typed
  // account.
  const CString handed = m_frame->GetHandedAccount();
  Propose(kAccountId, handed.IsEmpty() ? DefaultAccount(symbol, dest) : handed);
  if (!skipDefaults) {
    // With `useSide` quantity and price follow the side now shown; otherwise the position picks
    // the side as well.
    if (useSide) {
      ApplySideDefaults(GetFieldText(kSideId), false);
    } else {
      ApplyPositionDefaults();
    }
  }
  // Called even when the account text stayed the same, because the symbol may have changed and the
  // position followed depends on both.
  OnAccountChanged();
}

void CMiniOeView::ApplyPositionDefaults() {
  const CQuoteInfo* quote = m_frame ? m_frame->GetRow().quoteInfo.get() : nullptr;
  if (!HasLoadedSymbol() || !quote || quote->Sym.IsEmpty() || !HasGlobal()) return;
  // A side the trader chose is kept: the quantity and price follow it instead of the position.
  if (IsTyped(kSideId)) {
    ApplySideDefaults(GetFieldText(kSideId), false);
    return;
  }
  const CSymbolTests& symbols = StationSymbols();
  const CAppSettings& settings = StationSettings();
  const CFormatting& formatting = StationFormatting();
  const bool flatBuys = m_settings.prices.flat == LoadResText(kTextFlatPrice);
  const l1::SQuantityRule rule =
      mini::QuantityRuleOf(m_settings, [&formatting, &settings](int position) {
        return formatting.HalfQuantity(position, settings.Misc.RoundUp);
      });
  // The position gives side and quantity together; `flatBuys` is passed along for the side of a
  // flat position.
  const l1::SSideAndQuantity pick = l1::PositionRule(m_frame->GetPosition(), flatBuys, rule);
  int quantity = pick.quantity;
  if (settings.VurGeneral.QtyPerSym) {
    if (const CSymInfo* info = StationCache().FindSymInfo(quote->Sym); info && info->Qty >= 1) {
      quantity = info->Qty;
    }
  }
  const CString symbol = GetSymbolText().Trim();
  // The last source that applies wins: rule, then per-symbol quantity, then lot size or, without
  // one, round lot. With 300 from the rule, 500 per symbol, no lot size and a round lot of 100,
  // the ticket proposes 100.
  if (const int lot = symbols.GetSymbolLotSize(symbol); lot >= 1) {
    quantity = lot;
  } else if (const int round = symbols.GetSymbolRoundLot(symbol); round >= 1) {
    quantity = round;
  }
  Propose(kSideId, mini::SideWordOf(pick.side));
  // Not sent through Propose, because a new quantity also needs the reformat message that
  // ShowDefaultQuantity sends.
  if (!IsTyped(kQuantityId)) ShowDefaultQuantity(quantity);
  if (m_settings.priceDef) Propose(kPriceId, DefaultPriceFor(pick.side));
  SelectFocusedField();
}

void CMiniOeView::ApplySideDefaults(const CString& sideText, bool keepQuantity) {
  const CQuoteInfo* quote = m_frame ? m_frame->GetRow().quoteInfo.get() : nullptr;
  if (!HasLoadedSymbol() || !quote) return;
  // The quantity is kept either on the caller's wish or because it was typed; the price below
  // follows its own mark and the priceDef switch.
  if (!keepQuantity && !IsTyped(kQuantityId)) {
    ShowDefaultQuantity(DefaultQuantity(sideText, quote->Sym));
  }
  if (m_settings.priceDef) Propose(kPriceId, DefaultPriceFor(mini::SideCodeOf(sideText)));
  SelectFocusedField();
}

void CMiniOeView::ApplyStepSizes(const CString& symbol) {
  orderlists::ApplyTickSizes(m_priceEdit, symbol, false);
  orderlists::ApplyRoundLot(m_quantityEdit, symbol);
}

// --- Quotes --------------------------------------------------------------------------------------

bool CMiniOeView::ApplyQuoteReply(const CQuoteRplyMsg& reply) {
  // False means the reply was not for this ticket and nothing was changed.
  if (!m_frame || !HasGlobal() || reply.GetQuoteItems().empty()) return false;
  CSwRow& row = m_frame->GetRow();
  const CQuoteItem& item = *reply.GetQuoteItems().front();
  CString root;
  CString shareClass;
  const CSymbolTests& symbols = StationSymbols();
  symbols.SplitShareClass(row.symbol, root, shareClass);
  // A missing market letter is read as '*', so it can be compared with the class split from the
  // ticket's symbol.
  const char itemClass = item.MarketLetter ? item.MarketLetter : '*';
  // Root and class must both match the symbol now loaded, which drops a late reply for one the
  // trader has already left.
  if (item.Sym != root || shareClass.GetLength() != 1 || shareClass[0] != itemClass) return false;
  const CString key = symbols.JoinShareClass(item.Sym, itemClass);
  // The key keeps the class letter in any case, while the shown symbol leaves '*' out: for root
  // "ABC" with class '*' the key is joined with '*' and the symbol with 0.
  row.symbol = symbols.JoinShareClass(item.Sym, shareClass[0] == '*' ? 0 : itemClass);
  row.symbolKey = key;
  CBaseCache& cache = StationCache();
  // The record has to be in the row before the routing is reset, since default destination,
  // quantity and price are read from it.
  row.quoteInfo = cache.HoldQuote(cache.FindQuoteInfo(key));
  // Written after the row is updated: the change handler compares this field with the row's symbol
  // and would otherwise highlight it.
  SetFieldText(kSymbolId, row.symbol);
  if (GetFocus() == &m_symbolEdit) m_symbolEdit.SetSel(0, -1);
  // With SymAcctChg on the order fields are not reset here; just the account context moves to the
  // new symbol.
  if (!StationSettings().LevelTwo.SymAcctChg) {
    ResetRouting(true, false, "");
  } else {
    OnAccountChanged();
  }
  ShowQuoteTexts();
  ApplyStepSizes(row.symbol);
  return true;
}

void CMiniOeView::ShowQuoteTexts() { ShowQuoteFields(true, true, true, true); }

void CMiniOeView::ShowQuoteFields(bool bid, bool ask, bool bidSize, bool askSize) {
  // The texts come from the cached record, not from a message; the four switches only say which
  // fields to refresh.
  const CQuoteInfo* quote = m_frame ? m_frame->GetRow().quoteInfo.get() : nullptr;
  if (!quote || !HasGlobal()) return;
  const CFormatting& formatting = StationFormatting();
  const bool hundreds = StationSettings().General.SizeHundreds;
  if (bid) ShowQuoteField(kBidId, formatting.FormatPrice(quote->BidPrice));
  // An ask at or above kNoAsk marks that there is none, and is shown as "0" instead of a huge
  // price.
  if (ask) {
    ShowQuoteField(kAskId, quote->AskPrice >= CQuoteInfo::kNoAsk
                               ? CString("0")
                               : formatting.FormatPrice(quote->AskPrice));
  }
  // Negative sizes are shown as 0: a stored -1 becomes max(0, -1) = 0 before the conversion.
  if (bidSize)
    ShowQuoteField(kBidSizeId, ConvertSize(std::max(0, quote->BidSize), hundreds, false));
  if (askSize)
    ShowQuoteField(kAskSizeId, ConvertSize(std::max(0, quote->AskSize), hundreds, false));
}

void CMiniOeView::ShowQuoteField(UINT id, const CString& text) {
  // A field whose text stays is not touched: the update costs only the texts that change.
  const std::size_t slot = id == kBidSizeId ? 0 : id == kBidId ? 1 : id == kAskId ? 2 : 3;
  if (m_quoteTexts[slot] == text) return;
  m_quoteTexts[slot] = text;
  SetFieldText(id, text);
}

void CMiniOeView::ApplyQuoteUpdate(const CQuoteMsg& quote) {
  const CQuoteInfo* record = m_frame ? m_frame->GetRow().quoteInfo.get() : nullptr;
  if (!record || !HasGlobal()) return;
  // Code 127 passes without the permission test; for other codes an update the session has no
  // permission for is dropped.
  if (quote.MarketCode != 127 && !StationSession().HasMarketPermission(quote.MarketCode)) return;
  const char letter = quote.MarketLetter ? quote.MarketLetter : '*';
  const char recordLetter = record->MarketLetter ? record->MarketLetter : '*';
  // Symbol and market letter must both match, with a missing letter read as '*' on either side.
  if (record->Sym != quote.Sym || letter != recordLetter) return;
  // Every update is shown at once, only in the fields it reached: a trader watches them.
  const BYTE presence = quote.Presence[0];
  // Prices are flagged by presence bits, sizes by not being negative. The message just selects the
  // fields; the values are the record's, which must hold the new ones by the time this runs.
  ShowQuoteFields((presence & CQuoteMsg::kHasBid) != 0, (presence & CQuoteMsg::kHasAsk) != 0,
                  quote.BidSize >= 0, quote.AskSize >= 0);
}

// --- Sending -------------------------------------------------------------------------------------

bool CMiniOeView::ShowOrderError(UINT textId, CWnd* control, const COrderMsg* order) {
  // A refused order that can be handed to a ticket takes the place of the message box. The result
  // is false on each path, so a check can end with `return ShowOrderError(...)`.
  if (order && HasGlobal() && hotkeys::HandRefusedOrderToTicket(*order, m_hotKeyId, m_frame)) {
    return false;
  }
  XMessageBox(GetSafeHwnd(), LoadResText(textId), LoadResText(kTextMiniTitle), MB_ICONWARNING,
              nullptr);
  // Done after the box has closed, so that the focus ends up on the field to correct.
  if (control && control->GetSafeHwnd()) control->SetFocus();
  return false;
}

bool CMiniOeView::ValidateFields() {
  const CString side = GetFieldText(kSideId).Trim();
  const CString symbol = GetSymbolText().Trim();
  const CString account = GetFieldText(kAccountId).Trim();
  const CString dest = GetFieldText(kDestId).Trim();
  // The checks stop at the first failure, so the trader sees one message at a time with the focus
  // on its field.
  if (side.IsEmpty()) return ShowOrderError(kTextAoeNoSide, &m_sideEdit);
  if (m_quantityEdit.QtyToNum(GetFieldText(kQuantityId)) <= 0) {
    return ShowOrderError(kTextNoQuantity, &m_quantityEdit);
  }
  if (symbol.IsEmpty()) return ShowOrderError(kTextAddEmpty, &m_symbolEdit);
  // Orders to "SWIPE" skip the price checks; for other destinations a sweep-only price word is
  // refused below.
  if (GetFieldText(kDestId) != "SWIPE") {
    const CString price = GetFieldText(kPriceId).Trim();
    // No price: the side's default price is taken as its words, evaluated when the order is
    // built. Without one (a side that neither buys nor sells, no price word) the price is
    // refused below rather than sent empty.
    const CString fallback = (price.IsEmpty() || price == "0") && m_settings.priceDef
                                 ? DefaultPriceWords(mini::SideCodeOf(side))
                                 : CString();
    if (!fallback.IsEmpty()) {
      // The check writes to the form here: SendFromFields reads the price field again afterwards
      // and so picks up these words.
      SetFieldText(kPriceId, fallback);
    } else if (price == LoadResText(kTextSweepOnlyPrice)) {
      return ShowOrderError(kTextSwipeOpening, &m_priceEdit);
    } else if (!IsValidPrice(price, false)) {
      return ShowOrderError(kTextBadPrice, &m_priceEdit);
    }
  }
  if (account.IsEmpty()) return ShowOrderError(kTextNoAccountEx, &m_accountEdit);
  // A filled-in account is not enough: the cache must know it, or the order stops here.
  if (HasGlobal() && !StationCache().FindAccount(account)) {
    return ShowOrderError(kTextUnknownAccount, &m_accountEdit);
  }
  if (dest.IsEmpty()) return ShowOrderError(kTextNoDest, &m_destEdit);
  return true;
}

void CMiniOeView::Transmit() {
  if (!m_frame || !HasGlobal()) return;
  const CString dest = GetFieldText(kDestId).Trim();
  // A destination that names a list gives its entries; otherwise there is no value and one plain
  // send is made.
  const auto walk = CLevelOneView::MultiListDestinations(dest);
  if (!walk) {
    SendFromFields();
    return;
  }
  const std::vector<CString>& entries = *walk;
  CWndGuard guard(this);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Only the last send runs the after-send step.
    m_multiSendActive = i + 1 < entries.size();
    // SendFromFields reads the destination from the form, so each entry is put into the field
    // before its send.
    SetFieldText(kDestId, entries[i]);
    const bool sent = SendFromFields();
    // Asked before anything else, because a send can close the ticket. A refused send ends the
    // walk; orders already sent stay sent.
    if (!guard.IsAlive()) return;
    if (!sent) break;
  }
  // A walk broken off early leaves the flag set, and the next single send would then skip its
  // after-send step.
  m_multiSendActive = false;
  // Action 2 keeps the fields as they were, so the list's name comes back in place of its last
  // entry.
  if (StationSettings().LevelTwo.AfterAction == 2) SetFieldText(kDestId, dest);
}

bool CMiniOeView::SendFromFields() {
  // Validation comes before any field is read into the order, as it may fill in the price.
  if (!m_frame || !HasGlobal() || !ValidateFields()) return false;
  CAppSettings& settings = StationSettings();
  CFrameHub& hub = StationHub();
  COrderChecker& checker = StationOrderChecker();
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(GetSymbolText().Trim(), root, shareClass);
  const CString dest = GetFieldText(kDestId).Trim();
  const CQuoteInfo* quote = m_frame->GetRow().quoteInfo.get();
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Side = mini::SideCodeOf(GetFieldText(kSideId));
  order.Qty = m_quantityEdit.QtyToNum(GetFieldText(kQuantityId));
  order.Sym = root;
  order.Dest = dest;
  order.Tif = DestinationTif(dest);
  order.Acct = GetFieldText(kAccountId).Trim();
  // Without a quote record the order goes on with a listing exchange of 0.
  order.ListingExch = quote ? QuoteTypeOf(*quote) : 0;
  // This must run before the trailing test below, which looks at the flags the price text may have
  // set.
  checker.ApplyOrderTypeText(&order, GetFieldText(kPriceId).Trim(), "", 0.0, quote);
  // Attributes another window chose are not this ticket's.
  const SOrderAttributes* attributes = hub.OrderAttributes.For(m_frame);
  // Attributes chosen for this ticket decide on the trail; only without them do the station's
  // AutoTstp, amount and increment apply. Attributes with trailing off therefore overrule an
  // AutoTstp that is on.
  const bool trailing = attributes ? attributes->trailing : settings.Misc.AutoTstp;
  if (!(order.OrderFlags & kMiniTrailTypeFlag) && trailing &&
      (StationConfig().Features & kMiniTrailingRight) != 0) {
    order.TrailAmt = attributes ? attributes->trailAmount : settings.Misc.TrailAmt;
    order.TrailInc = attributes ? attributes->trailIncrement : settings.Misc.TrailInc;
    order.OrderFlags |= kMiniAutoTrailFlag;
  }
  // A nested wait (the confirmation, the send-rate wait) may close the ticket.
  CWndGuard guard(this);
  // The order is already built at this point, so edits made during the confirmation don't change
  // what is sent.
  if (!COrderConfirmDlg::ConfirmIfAsked(&order, m_frame) || !guard.IsAlive()) return false;
  hub.SendOrder(&order, m_frame, m_frame->GetRow().quoteInfo.get(), true);
  if (!guard.IsAlive()) return false;
  // Whether the order went out is known from the checker after the hub's call. A false result
  // keeps the fields for correction and stops a list walk.
  if (!checker.LastPassSent()) return false;
  if (!m_multiSendActive) AfterSend();
  return true;
}

void CMiniOeView::AfterSend() {
  if (!m_frame || !HasGlobal()) return;
  // Action 2 has no case of its own: the fields stay as sent and just the focus moves.
  switch (StationSettings().LevelTwo.AfterAction) {
    case 0:
      SetFieldText(kSymbolId, "");
      // The field is emptied first because LoadSymbol takes the field's text when given an empty
      // symbol, and would load the old one again.
      m_frame->LoadSymbol("", true);
      break;
    case 1:
      SetFieldText(kQuantityId, "0");
      SetFieldText(kPriceId, "");
      // With the side empty, the next order is refused until a side has been chosen.
      SetFieldText(kSideId, "");
      break;
    case 3:
      // The next order starts from what the ticket proposes for the symbol and position.
      ForgetTyping();
      // The marks had to be dropped first, or the values typed for the last order would survive as
      // typed. With `useSide` false the position picks the next side.
      ResetRouting(false, false, "");
      break;
    default:
      break;
  }
  m_priceEdit.SetFocus();
}

void CMiniOeView::OnOrderAttributes() {
  if (!m_frame || !HasGlobal()) return;
  const CString price = GetFieldText(kPriceId).Trim();
  COrderAttribDlg dialog(m_frame, StationSession().GetServerTime());
  dialog.m_dest = GetFieldText(kDestId).Trim();
  // The market word may stand anywhere in the price text, while a pegged price must be exactly its
  // word.
  dialog.m_market = price.Find(LoadResText(kTextMarketWord)) >= 0;
  dialog.m_pegged = price == LoadResText(kTextPeg);
  dialog.m_trailingAllowed = (StationConfig().Features & kMiniTrailingRight) != 0;
  // The dialog gets a pointer into the frame, so its place is shared with the value the settings
  // save as "RqDlgPos".
  dialog.m_ownerPosition = &m_frame->requestDlgPos;
  dialog.FillDefaults(m_quantityEdit.QtyToNum(GetFieldText(kQuantityId)),
                      m_frame->GetRow().quoteInfo.get());
  CWndGuard guard(this);
  // The callback refers to the guard on this stack frame, so it must not be kept beyond this call.
  // It goes through Transmit, so a destination list is walked here too.
  dialog.RunFor(m_frame, [&] {
    if (guard.IsAlive()) Transmit();
  });
}
