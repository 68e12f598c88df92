/*
 * Draws and runs the bars of the level two window: the symbol box with its history, the level 1
 * figures with their tick arrow, the depth strip and the order ticket, and plans the tab order
 * among them. The depth strip and the ticket reach the quote, position and settings through the
 * frame's view, and check for a missing frame or view before using it. Choices on the ticket pass
 * through OnCommand, which updates dependent fields and tells the view of a new account. Lists
 * that come from the station's settings are filled only when HasGlobal() holds.
 */
#include "manager/trading/leveltwo/L2Bars.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>
#include <vector>

#include "guilib/OrderCombos.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/DestInfoList.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/windows/OrderFieldKeys.h"
#include "manager/windows/OrderFieldLists.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"
#include "utility/DateTimeText.h"

namespace {

// The times in force a ticket offers, in this order, where the trader enabled them.
constexpr const char* kTimesInForce[] = {"DAY", "OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK"};
// Bits of the station's Features word. The first two decide which entries FillTimesInForce adds,
// the third is read by FillPriceTypes.
constexpr std::uint32_t kTrailingRight = 0x10000;
constexpr std::uint32_t kSyntheticStopRight = 0x100;
constexpr std::uint32_t kSwipeRight = 0x20000;
// The price words of the price field's list, in this order; the region's two after them.
constexpr UINT kPriceWords[] = {2702, 2703, 2704, 2879, 3063, 2880, 2705, 2706, 2707};
// Offered only when the region flags contain kDatesRegion, and then still only if the trader's
// price list has them.
constexpr UINT kRegionPriceWords[] = {3065, 3064};
// The tooltips of the bar's controls; the account and destination show their own text.
struct SToolTip {
  UINT id;
  UINT text;
};
constexpr SToolTip kToolTips[] = {
    {1317, 3554}, {1607, 3557}, {1009, 3556}, {1880, 3561}, {1691, 2730}, {1700, 3562},
    {1161, 3563}, {2298, 5720}, {1319, 3565}, {1320, 3564}, {1438, 7754}, {1550, 3566},
    {1551, 5723}, {1004, 3558}, {1206, 7755}, {1548, 3559}, {1170, 3555}};
// A tooltip's text buffer holds 80 characters.
constexpr std::size_t kTipRoom = 80;
// Tested against Features2, not Features, so it must not be mixed with the bits above.
constexpr std::uint32_t kCurrencyRight = 0x8000;
// ArrangeSideButtons picks between these captions, because the short button is 39 wide beside the
// exempt and cover buttons and 55 without them.
constexpr UINT kTextShortNarrow = 7750;
constexpr UINT kTextShortWide = 7751;
// The combos' type-ahead tells its owner of a typed character with this code.
constexpr UINT kTypeAheadCode = 0x102;
// The region whose destinations take orders good till a date.
constexpr int kDatesRegion = 0x8;

}  // namespace

// --- The symbol box ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CL2SymbolBox, CBaseCombo)
ON_WM_CHAR()
END_MESSAGE_MAP()

bool CL2SymbolBox::HistoryAccepts(const CString& text) const {
  // Only the first character counts: a leading small letter a to z is refused, while a digit or a
  // sign is accepted. The emptiness test must come first because text[0] is read after it.
  return !text.IsEmpty() && !(text[0] >= 'a' && text[0] <= 'z');
}

// A symbol already listed is deleted and inserted again at the top, so the list runs from the
// newest to the oldest without repeats.
void CL2SymbolBox::AddToHistory(const CString& symbol) {
  if (!GetSafeHwnd() || !HistoryAccepts(symbol)) return;
  const int old = FindStringExact(-1, symbol);
  if (old >= 0) DeleteString(static_cast<UINT>(old));
  InsertString(0, symbol);
}

// Returns the newest symbol first, and an empty list when there is no window. Since AddToHistory
// inserts at the top, feeding this list back to it must start from the end to keep the order.
std::vector<CString> CL2SymbolBox::History() const {
  std::vector<CString> symbols;
  for (int i = 0; GetSafeHwnd() && i < GetCount(); ++i) {
    CString symbol;
    GetLBText(i, symbol);
    symbols.push_back(symbol);
  }
  return symbols;
}

// A combo's edit field is a child window of its own, so both the box and its children count.
// OnCtlColor relies on this to colour the text field.
bool CL2SymbolBox::Holds(HWND h) const {
  return h && GetSafeHwnd() && (h == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), h));
}

// --- The level 1 bar -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CL2LevelOneBar, CDialogBar)

CString CL2LevelOneBar::GetSymbolText() const {
  CString text = GetField(kSymbolId);
  text.Trim();
  return text;
}

void CL2LevelOneBar::SetSymbolText(const CString& text) { SetField(kSymbolId, text); }

void CL2LevelOneBar::SetField(UINT id, const CString& text) {
  CWnd* field = GetDlgItem(id);
  if (!field) return;
  CString old;
  field->GetWindowText(old);
  // A field repaints only when its text changed.
  if (old != text) field->SetWindowText(text);
}

CString CL2LevelOneBar::GetField(UINT id) const {
  CString text;
  if (CWnd* field = GetDlgItem(id)) field->GetWindowText(text);
  return text;
}

// Besides the texts, the colours must go, or an empty field would keep the green or red of the
// last quote.
void CL2LevelOneBar::ClearFigures() {
  for (UINT id :
       {kLastId, kChangeId, kBidId, kAskId, kBidSizeId, kAskSizeId, kHighId, kLowId, kVolumeId}) {
    SetField(id, "");
    ResetFieldColors(id);
  }
  ShowDirection('?');
}

void CL2LevelOneBar::AlignVolume(bool left) {
  CWnd* field = GetDlgItem(kVolumeId);
  if (!field || left == IsVolumeLeft()) return;
  // Left alignment is the style value 0, so turning left only removes SS_RIGHT. The static control
  // draws with the new style only when repainted, hence the Invalidate.
  field->ModifyStyle(left ? SS_RIGHT : 0, left ? 0 : SS_RIGHT);
  field->Invalidate();
}

bool CL2LevelOneBar::IsVolumeLeft() const {
  const CWnd* field = GetDlgItem(kVolumeId);
  // The type is a number in the low bits and not a flag, so it is masked and compared whole. A
  // missing field answers false.
  return field && (field->GetStyle() & SS_TYPEMASK) != SS_RIGHT;
}

BEGIN_MESSAGE_MAP(CL2TickArrow, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

bool CL2TickArrow::SetDirection(char direction) {
  if (direction != 'U' && direction != 'D') direction = '?';
  if (direction == m_direction) return false;
  m_direction = direction;
  if (GetSafeHwnd()) Invalidate();
  return true;
}

void CL2TickArrow::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
  const int cx = r.CenterPoint().x;
  // The arrow follows the smaller side of the control, with a half width of at least 2. In a 20 by
  // 16 area, half is 16 / 2 - 3 = 5, and the tip and base lie 3 above and 3 below the centre.
  const int half = std::max(2, std::min(r.Width(), r.Height()) / 2 - 3);
  const int top = r.CenterPoint().y - half / 2 - 1;
  const int bottom = r.CenterPoint().y + half / 2 + 1;
  if (m_direction == '?') {
    dc.FillSolidRect(cx - half, r.CenterPoint().y - 1, 2 * half, 3, RGB(128, 128, 128));
    return;
  }
  const bool up = m_direction == 'U';
  const COLORREF color = up ? RGB(0, 160, 0) : RGB(220, 0, 0);
  CBrush brush;
  brush.CreateSolidBrush(color);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, color);
  CBrush* oldBrush = dc.SelectObject(&brush);
  CPen* oldPen = dc.SelectObject(&pen);
  // The tip comes first, at the top for up and at the bottom for down, then the two corners of the
  // base.
  const CPoint points[3] = {up ? CPoint(cx, top) : CPoint(cx, bottom),
                            up ? CPoint(cx - half, bottom) : CPoint(cx - half, top),
                            up ? CPoint(cx + half, bottom) : CPoint(cx + half, top)};
  dc.Polygon(points, 3);
  // The old objects go back before the local brush and pen are destroyed, since a GDI object must
  // not be deleted while a device context still has it selected.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

BEGIN_MESSAGE_MAP(CL2LevelOneBar, CDialogBar)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CL2LevelOneBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  m_arrow.SubclassDlgItem(kTickArrowId, this);
  m_symbolBox.SubclassDlgItem(kSymbolId, this);
  m_symbolBox.TakeOverEdit();
  return TRUE;
}

// Colours the change field along with the arrow; any direction other than 'D' or 'U' returns the
// field to its default look.
void CL2LevelOneBar::ShowDirection(char direction) {
  m_arrow.SetDirection(direction);
  if (direction == 'D') {
    SetFieldColors(kChangeId, RGB(255, 255, 255), RGB(255, 0, 0));
  } else if (direction == 'U') {
    SetFieldColors(kChangeId, RGB(0, 0, 0), RGB(0, 255, 0));
  } else {
    ResetFieldColors(kChangeId);
  }
}

void CL2LevelOneBar::ShowSizeChange(UINT id, int change, bool hilite) {
  if (hilite && change > 0) {
    SetFieldColors(id, RGB(0, 0, 0), RGB(0, 255, 0));
  } else if (hilite && change < 0) {
    SetFieldColors(id, RGB(255, 255, 255), RGB(255, 0, 0));
  } else {
    ResetFieldColors(id);
  }
}

// An indication comes first and shows yellow even with highlighting off. A tick colours the field
// only with highlighting on, and '+' and 'U' count alike, as do '-' and 'D'.
void CL2LevelOneBar::ShowPriceTick(UINT id, char tick, bool hilite, bool indication) {
  if (indication) {
    SetFieldColors(id, RGB(0, 0, 0), RGB(255, 255, 0));
  } else if (hilite && (tick == '+' || tick == 'U')) {
    SetFieldColors(id, RGB(0, 0, 0), RGB(0, 255, 0));
  } else if (hilite && (tick == '-' || tick == 'D')) {
    SetFieldColors(id, RGB(255, 255, 255), RGB(255, 0, 0));
  } else {
    ResetFieldColors(id);
  }
}

// Gives the colours a field is painted in. The default for prices repeats the list of ids in
// OnCtlColor, so the two must be changed together.
std::pair<COLORREF, COLORREF> CL2LevelOneBar::GetFieldColors(UINT id) const {
  for (const SFieldLook& look : m_looks)
    if (look.id == id) return {look.text, look.back};
  // Prices in blue, sizes and the rest in the window text colour, on the bar.
  const bool price = id == kBidId || id == kAskId || id == kLastId || id == kHighId || id == kLowId;
  return {price ? RGB(0, 0, 255) : GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE)};
}

// Keeps at most one look for each id: an existing entry is overwritten, not added again. Equal
// colours return early, so a steady stream of quotes neither creates brushes nor repaints.
void CL2LevelOneBar::SetFieldColors(UINT id, COLORREF text, COLORREF back) {
  auto it = std::find_if(m_looks.begin(), m_looks.end(), [id](auto& l) { return l.id == id; });
  if (it != m_looks.end() && it->text == text && it->back == back) return;
  // The look owns the brush because OnCtlColor hands out its handle and the system paints with it
  // after that call returns. A local brush would be gone by then.
  auto brush = std::make_shared<CBrush>();
  brush->CreateSolidBrush(back);
  if (it == m_looks.end()) {
    m_looks.push_back({id, text, back, std::move(brush)});
  } else {
    *it = {id, text, back, std::move(brush)};
  }
  if (CWnd* field = GetDlgItem(id)) field->Invalidate();
}

// Repaints only if a look was really removed, so resetting a plain field costs nothing.
void CL2LevelOneBar::ResetFieldColors(UINT id) {
  const auto gone = std::erase_if(m_looks, [id](const SFieldLook& l) { return l.id == id; });
  if (gone == 0) return;
  if (CWnd* field = GetDlgItem(id)) field->Invalidate();
}

void CL2LevelOneBar::ShowQuickMode(bool on) {
  if (on == m_quickMode) return;
  m_quickMode = on;
  // Created on first use and then kept as a member, since OnCtlColor returns it to the system each
  // time the symbol box is painted.
  if (on && !m_quickBrush.GetSafeHandle()) m_quickBrush.CreateSolidBrush(RGB(0, 0, 0));
  if (CWnd* box = GetDlgItem(kSymbolId)) box->Invalidate();
}

HBRUSH CL2LevelOneBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CDialogBar::OnCtlColor(dc, wnd, kind);
  // Quick mode is tested before the limit to static controls, because the symbol box and its edit
  // field ask for their colours with other kinds.
  if (m_quickMode && wnd && m_symbolBox.Holds(wnd->GetSafeHwnd())) {
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkColor(RGB(0, 0, 0));
    return m_quickBrush;
  }
  if (!wnd || kind != CTLCOLOR_STATIC) return brush;
  const UINT id = static_cast<UINT>(wnd->GetDlgCtrlID());
  for (const SFieldLook& look : m_looks) {
    if (look.id != id) continue;
    dc->SetTextColor(look.text);
    dc->SetBkColor(look.back);
    // The first matching look decides both colours and the background. Without one, prices get
    // blue text on the brush of the base class.
    return *look.brush;
  }
  if (id == kBidId || id == kAskId || id == kLastId || id == kHighId || id == kLowId)
    dc->SetTextColor(RGB(0, 0, 255));
  return brush;
}

// --- The depth bar -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CL2DepthBar, CControlBar)

BEGIN_MESSAGE_MAP(CL2DepthBar, CControlBar)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CL2DepthBar::Create(CWnd* parent, UINT style, UINT id, int height) {
  // The window starts as an empty rectangle; only the height is fixed here, through m_sizeDefault,
  // and the place and width are left to the layout.
  if (!parent) return FALSE;
  m_dwStyle = style & CBRS_ALL;
  m_sizeDefault = CSize(0, height);
  return CreateEx(0, kControlBarClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                  CRect(0, 0, 0, 0), parent, id);
}

// Splits each half of the bar among the levels in proportion to their sizes, bids running left
// from the middle and asks running right. At width 202, half is 100: bids start at 100 and asks at
// 102. A first bid level with 50 of 200 shares gets 25 pixels, from 75 to 100. Negative sizes
// count as 0, and with no size at all the spans stay empty at their start.
std::array<CL2DepthBar::SSpan, CL2DepthBar::kLevels> CL2DepthBar::Spans(
    const std::array<int, kLevels>& sizes, bool ask, int width) {
  std::array<SSpan, kLevels> spans{};
  const int half = width / 2 - 1;
  // Wider than int, so that adding several large sizes cannot overflow.
  long long total = 0;
  for (int size : sizes) total += std::max(0, size);
  const int start = ask ? half + 2 : half;
  for (SSpan& span : spans) span = {start, start};
  if (total <= 0) return spans;
  int edge = start;
  for (int level = 0; level < kLevels; ++level) {
    // The cast cuts off fractions, so the levels together cannot outgrow their half. What rounding
    // leaves over goes to the last level.
    int room = static_cast<int>(static_cast<double>(std::max(0, sizes[level])) / total * half);
    // The last level takes what is left up to the bar's edge.
    if (level == kLevels - 1) room = ask ? std::max(0, width - edge) : std::max(0, edge);
    spans[level] = ask ? SSpan{edge, edge + room} : SSpan{edge - room, edge};
    edge = ask ? edge + room : edge - room;
  }
  return spans;
}

// All drawing happens while the background is erased, from the book as it stands at that moment. A
// changed book therefore shows only after the bar is invalidated with its background. TRUE tells
// the system that erasing is done.
BOOL CL2DepthBar::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  CLevelTwoView* view = m_frame ? m_frame->GetView() : nullptr;
  if (!view) return TRUE;
  const auto& colors = view->Book().LevelBackColors();
  for (bool ask : {false, true}) {
    std::array<int, kLevels> sizes{};
    for (int level = 0; level < kLevels; ++level)
      sizes[level] = CL2Book::LevelSize(view->GridRows(ask), level);
    const auto spans = Spans(sizes, ask, client.Width());
    for (int level = 0; level < kLevels; ++level) {
      const SSpan& s = spans[level];
      if (s.right > s.left)
        dc->FillSolidRect(s.left, client.top, s.right - s.left, client.Height(), colors[level]);
    }
  }
  return TRUE;
}

// --- The tab cycle -------------------------------------------------------------------------------

UINT TabOrderControl(int code) {
  struct SCode {
    int code;
    UINT control;
  };
  static constexpr SCode kCodes[] = {
      {1, COrderEntryDlgBar::kQuantityId},    {2, SL2TabPlan::kSymbolBox},
      {3, COrderEntryDlgBar::kPriceId},       {4, COrderEntryDlgBar::kAccountId},
      {5, COrderEntryDlgBar::kDestinationId}, {9, COrderEntryDlgBar::kTifId},
      {10, COrderEntryDlgBar::kBrokerId},     {12, COrderEntryDlgBar::kClearId},
      {13, COrderEntryDlgBar::kCancelLastId}, {14, COrderEntryDlgBar::kPositionId},
      {15, COrderEntryDlgBar::kTabStopId},    {16, COrderEntryDlgBar::kBuyId},
      {17, COrderEntryDlgBar::kSellId},       {18, COrderEntryDlgBar::kShortId},
      {19, COrderEntryDlgBar::kCommissionId}, {20, COrderEntryDlgBar::kStationId},
      {21, COrderEntryDlgBar::kShowQtyId},    {22, COrderEntryDlgBar::kExemptId},
      {23, COrderEntryDlgBar::kCoverId},      {24, COrderEntryDlgBar::kCurrencyId}};
  for (const SCode& c : kCodes) {
    if (c.code == code) return c.control;
  }
  return 0;
}

// Walks the table once and notes the first and last stop and the stops on either side of the
// symbol box. For quantity, symbol, price, all stops, the box lies between quantity and price. For
// symbol, quantity, price nothing comes before the box, so the wrap makes price its predecessor.
SL2TabPlan PlanTabOrder(const std::array<TabOrderEntry, 30>& table,
                        const std::function<bool(UINT)>& present) {
  SL2TabPlan plan;
  bool symbolSeen = false;
  for (const TabOrderEntry& entry : table) {
    // Negative values mark an entry as unused; a tabStop of 0 is a valid entry whose control is
    // not a stop.
    if (entry.field < 0 || entry.tabStop < 0) continue;
    const UINT control = TabOrderControl(entry.field);
    // An empty present function means that no control is filtered out.
    if (control == 0 || (present && !present(control))) continue;
    const bool stop = entry.tabStop != 0;
    if (control == SL2TabPlan::kSymbolBox) {
      symbolSeen = true;
      // At this point lastStop is the stop nearest before the box, or 0 if there was none. The box
      // itself is kept out of the control list, which is why it has its own fields in the plan.
      plan.beforeSymbol = plan.lastStop;
      plan.symbolStop = entry.tabStop > 0;
      continue;
    }
    plan.controls.emplace_back(control, stop);
    if (!stop) continue;
    if (plan.firstStop == 0) plan.firstStop = control;
    plan.lastStop = control;
    if (symbolSeen && plan.afterSymbol == 0) plan.afterSymbol = control;
  }
  plan.hasTabStops = plan.firstStop != 0 || plan.lastStop != 0;
  plan.symbolOnly = plan.symbolStop && !plan.hasTabStops;
  if (plan.symbolStop) {
    // The cycle wraps around the symbol box.
    if (plan.beforeSymbol == 0) plan.beforeSymbol = plan.lastStop;
    if (plan.afterSymbol == 0) plan.afterSymbol = plan.firstStop;
  } else {
    // When the symbol box is not a stop it has no neighbours, so what the loop collected is
    // dropped.
    plan.beforeSymbol = plan.afterSymbol = 0;
  }
  return plan;
}

// --- The order-entry bar -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COrderEntryDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(COrderEntryDlgBar, CDialogBar)
ON_NOTIFY(UDN_DELTAPOS, COrderEntryDlgBar::kQtySpinId, OnQuantitySpin)
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

BOOL COrderEntryDlgBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  m_quantity.SubclassDlgItem(kQuantityId, this);
  m_priceBox.CreateInPlaceOf(this, kPricePlaceId, kPriceId);
  m_buy.SubclassDlgItem(kBuyId, this);
  m_sell.SubclassDlgItem(kSellId, this);
  m_short.SubclassDlgItem(kShortId, this);
  m_cover.SubclassDlgItem(kCoverId, this);
  m_exempt.SubclassDlgItem(kExemptId, this);
  m_date.SubclassDlgItem(kDateId, this);
  // The date shown whenever the order is not good till a date; OnTimeInForceSelected goes back to
  // it.
  m_built = CTime::GetCurrentTime().GetTime();
  // Steps of the position's size, or of the quantity to open when flat.
  m_quantity.SetIncAmt(-1);
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kQtySpinId))) {
    // From the middle, so that both directions always report a step.
    spin->SetRange32(0, 32767);
    spin->SetPos32(16383);
  }
  if (auto* show = static_cast<CComboBox*>(GetDlgItem(kShowQtyId))) {
    show->AddString(LoadResText(kTextHotKeyAll));
  }
  FillTimesInForce();
  FillPriceTypes();
  EnableToolTips(TRUE);
  SetText(kQuantityId, "0");
  SetText(kShowQtyId, LoadResText(kTextHotKeyAll));
  if (m_currency.SubclassDlgItem(kCurrencyId, this)) {
    m_currency.Fill();
    m_currency.EnableWindow(HasGlobal() && (StationConfig().Features2 & kCurrencyRight) != 0);
  }
  FillCommissions();
  OnTimeInForceSelected();
  ArrangeSideButtons();
  return TRUE;
}

BOOL COrderEntryDlgBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The bar's own combos are the bar's; every other command goes on to the frame.
  if (lParam != 0) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kAccountId && code == CBN_SELCHANGE) {
      OnAccountChosen();
    } else if (id == kAccountId && (code == CBN_EDITCHANGE || code == kTypeAheadCode)) {
      // Typing that the combo completes itself arrives under its own code and must have the same
      // effect as an ordinary edit.
      OnAccountEdited();
    } else if (id == kDestinationId && code == CBN_SELCHANGE) {
      OnDestinationChosen();
    } else if (id == kTifId && code == CBN_SELCHANGE) {
      OnTimeInForceSelected();
    } else if (id == kStationId && code == CBN_DROPDOWN) {
      OnStationDropDown();
    } else {
      return CDialogBar::OnCommand(wParam, lParam);
    }
    return TRUE;
  }
  return CDialogBar::OnCommand(wParam, lParam);
}

BOOL COrderEntryDlgBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == TTN_NEEDTEXT) {
    auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // Only tools given by their window.
    if ((tip->uFlags & TTF_IDISHWND) == 0) return CDialogBar::OnNotify(wParam, lParam, result);
    // With TTF_IDISHWND set, idFrom is a window handle and not a number, so the control id has to
    // be asked of the window.
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    const CString text = ToolTipText(id);
    if (text.IsEmpty()) return CDialogBar::OnNotify(wParam, lParam, result);
    // snprintf cuts a long text to the buffer and still ends it with a terminator.
    std::snprintf(tip->szText, std::min(sizeof tip->szText, kTipRoom + 1), "%s", text.GetString());
    tip->lpszText = tip->szText;
    if (result) *result = 0;
    return TRUE;
  }
  return CDialogBar::OnNotify(wParam, lParam, result);
}

// An empty result means there is no tip here, and OnNotify then passes the request to the base
// class.
CString COrderEntryDlgBar::ToolTipText(UINT id) const {
  if (id == kAccountId || id == kDestinationId) {
    CString own = GetText(id);
    if (!own.IsEmpty()) return own;
    return LoadResText(id == kAccountId ? kTextNoAccountTip : kTextNoDestinationTip);
  }
  for (const SToolTip& tip : kToolTips) {
    if (tip.id == id) return LoadResText(tip.text);
  }
  return {};
}

void COrderEntryDlgBar::FillCommissions() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kCommissionId));
  if (!box) return;
  orderlists::FillCommissions(*box);
  SelectCommission("");
}

void COrderEntryDlgBar::SelectCommission(const CString& account) {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kCommissionId));
  if (!box) return;
  // An empty account stands for the one now in the account field. Callers that know better, such
  // as OnAccountChosen, pass the name.
  orderlists::SelectAccountCommission(*box, account.IsEmpty() ? GetText(kAccountId) : account);
}

void COrderEntryDlgBar::ApplyDestinationCurrency(const CString& dest) {
  if (!HasGlobal()) return;
  CQuoteInfo* quote =
      m_frame && m_frame->GetView() ? m_frame->GetView()->GetQuoteRecord() : nullptr;
  // A currency the list does not hold leaves the box without a selection, because SelectText
  // clears on a miss.
  SelectText(kCurrencyId, StationDests().GetSymbolCurrency(dest, 'E', quote));
}

// The bar's height is measured from a control: it ends 2 below the station field when the third
// row shows and 2 below the quantity when it does not. The new height takes effect only when the
// frame lays out its bars again.
void COrderEntryDlgBar::SetThirdRow(bool shown) {
  m_thirdRow = shown;
  const CWnd* edge = GetDlgItem(shown ? kStationId : kQuantityId);
  if (!edge) return;
  CRect rect;
  edge->GetWindowRect(&rect);
  ScreenToClient(&rect);
  m_sizeDefault.cy = rect.bottom + 2;
  if (m_frame && m_frame->GetSafeHwnd()) m_frame->RecalcLayout();
}

// The date field is open only for good-till-date orders; any other choice puts back the date the
// bar was built and disables it. Selecting an entry from code sends no CBN_SELCHANGE, so
// ClearTicket and ApplyAccountAndDestination call this themselves.
void COrderEntryDlgBar::OnTimeInForceSelected() {
  if (!m_date.GetSafeHwnd()) return;
  if (GetText(kTifId) == LoadResText(kTextGtd)) {
    m_date.EnableWindow(TRUE);
    return;
  }
  const CTime built(m_built);
  m_date.SetTime(&built);
  m_date.EnableWindow(FALSE);
}

bool COrderEntryDlgBar::IsDateEnabled() const {
  return m_date.GetSafeHwnd() && m_date.IsWindowEnabled();
}

// Returns a date even while the field is disabled; IsDateEnabled tells whether it applies to the
// order.
CString COrderEntryDlgBar::GetGoodTilDate() const {
  CTime date;
  m_date.GetTime(date);
  return DateToText(date.GetTime());
}

void COrderEntryDlgBar::OnStationDropDown() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kStationId));
  if (!box || !m_frame) return;
  orderlists::DropDownStations(*box, GetText(kAccountId), *m_frame, m_frame->stationListLoaded,
                               *this);
}

void COrderEntryDlgBar::FillStations(const CStationListRplyMsg& reply) {
  if (auto* box = static_cast<CComboBox*>(GetDlgItem(kStationId))) {
    orderlists::FillStations(*box, reply);
  }
}

void COrderEntryDlgBar::OnAccountChosen() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kAccountId));
  CString account;
  // Read from the list by index, because at CBN_SELCHANGE the edit field may still show the
  // previous text. The account is then passed on by name for the same reason.
  if (box && box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), account);
  SelectCommission(account);
  if (m_frame && m_frame->GetView()) m_frame->GetView()->OnOrderAccountChanged(account);
}

void COrderEntryDlgBar::OnAccountEdited() {
  SelectCommission("");
  if (m_frame && m_frame->GetView()) m_frame->GetView()->OnOrderAccountChanged(GetText(kAccountId));
}

void COrderEntryDlgBar::OnDestinationChosen() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kDestinationId));
  CString dest;
  if (box && box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), dest);
  ApplyDestinationCurrency(dest);
}

bool COrderEntryDlgBar::ExemptShown() const {
  return HasGlobal() && StationSettings().LevelTwo.ExemptBtn;
}

// Lays out the side buttons in a row to the right of the position button, either five narrow ones
// or three wide ones. Both rows end at the same place: 147 + 24 and 116 + 55 are both 171.
void COrderEntryDlgBar::ArrangeSideButtons() {
  const CWnd* reference = GetDlgItem(kPositionId);
  if (!reference) return;
  CRect ref;
  reference->GetWindowRect(&ref);
  ScreenToClient(&ref);
  struct SPlace {
    COrvButton* button;
    int offset;
    int width;
  };
  const bool exempt = ExemptShown();
  if (m_short.GetSafeHwnd()) {
    m_short.SetWindowText(LoadResText(exempt ? kTextShortNarrow : kTextShortWide));
  }
  const std::array<SPlace, 5> places =
      exempt ? std::array<SPlace, 5>{SPlace{&m_exempt, 2, 24}, SPlace{&m_short, 27, 39},
                                     SPlace{&m_sell, 67, 39}, SPlace{&m_buy, 107, 39},
                                     SPlace{&m_cover, 147, 24}}
             : std::array<SPlace, 5>{SPlace{&m_short, 2, 55}, SPlace{&m_sell, 59, 55},
                                     SPlace{&m_buy, 116, 55}, SPlace{nullptr, 0, 0},
                                     SPlace{nullptr, 0, 0}};
  for (const SPlace& place : places) {
    if (!place.button || !place.button->GetSafeHwnd()) continue;
    // Moved without repainting, since the redraw at the end covers the whole bar at once.
    place.button->MoveWindow(ref.right + place.offset, ref.top, place.width, ref.Height(), FALSE);
  }
  for (COrvButton* extra : {&m_cover, &m_exempt}) {
    if (extra->GetSafeHwnd()) extra->ShowWindow(exempt ? SW_SHOW : SW_HIDE);
  }
  // Selecting the side again drops a cover or exempt side whose button has just been hidden, and
  // refreshes the colours.
  SelectSide(m_side);
  // The whole bar repaints: the buttons moved over what it painted.
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Copies a clicked quote into the ticket: 'B' takes the bid, 'A' the ask, any other letter the
// last trade. The three Disable settings each hold back one part, and a missing quote record skips
// only size and price. The focus ends in the price field in each case that gets past the first
// checks.
void COrderEntryDlgBar::FillFromQuote(char which) {
  CLevelTwoView* view = m_frame ? m_frame->GetView() : nullptr;
  if (!view || view->GetSymbol().IsEmpty() || !HasGlobal()) return;
  const LevelTwoKeys& keys = StationSettings().LevelTwo;
  if (const CQuoteInfo* quote = view->GetQuoteRecord()) {
    const int size = which == 'B'   ? quote->BidSize
                     : which == 'A' ? quote->AskSize
                                    : quote->LastSize;
    const double price = which == 'B'   ? quote->BidPrice
                         : which == 'A' ? quote->AskPrice
                                        : quote->LastPrice;
    if (!keys.DisableQty && size >= 0) {
      CString text;
      text.Format("%d", size);
      SetText(kQuantityId, text);
    }
    // Zero, negative prices and the kNoAsk marker are not real prices, so the field keeps its old
    // text.
    if (!keys.DisablePrices && price > 0 && price != CQuoteInfo::kNoAsk) {
      SetText(kPriceId,
              StationFormatting().FormatPriceEx(price, view->Settings().LocalPrecision()));
    }
  }
  if (!keys.DisableSides && which != 'L') SelectClickedSide(which == 'B', view->GetPosition());
  PriceField().SetFocus();
}

void COrderEntryDlgBar::SelectClickedSide(bool bidSide, int position) {
  // With TakeJoin off a bid click buys and an ask click sells; with it on the two swap. A sale is
  // 'S' only while the position is long, otherwise it is a short sale, 'T'.
  const bool buy = bidSide != (HasGlobal() && StationSettings().VurGeneral.TakeJoin);
  SelectSide(buy ? 'B' : position > 0 ? 'S' : 'T');
}

void COrderEntryDlgBar::ApplyPositionSize(int position) {
  CString text;
  text.Format("%d", std::abs(position));
  SetText(kQuantityId, text);
  // Selecting the text lets the next typed digit replace the quantity if the trader is already in
  // the field.
  if (GetFocus() == &m_quantity) m_quantity.SetSel(0, -1);
}

void COrderEntryDlgBar::OnQuantitySpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* step = reinterpret_cast<NMUPDOWN*>(header);
  const int position = m_frame && m_frame->GetView() ? m_frame->GetView()->GetPosition() : 0;
  const int toOpen = m_frame && m_frame->GetView() ? m_frame->GetView()->Settings().qtyToOpen : 100;
  // Only the sign of the step counts. The position goes in without its sign, so a short position
  // steps by the same size as a long one.
  StepQuantity(step->iDelta > 0 ? 1 : -1, std::abs(position), toOpen);
}

void COrderEntryDlgBar::StepQuantity(int direction, int position, int qtyToOpen) {
  if (m_quantity.GetSafeHwnd()) m_quantity.IncrementQty(direction, position, qtyToOpen);
}

// A negative DisplayQty, like an unknown destination, shows the word for all; 0 is a real value
// and is shown as such.
void COrderEntryDlgBar::ApplyDestinationDisplay(const CString& dest) {
  CString text = LoadResText(kTextHotKeyAll);
  if (HasGlobal()) {
    if (const CPropDestItemEx* record = StationDests().FindDestInfo(dest, 'E')) {
      if (record->DisplayQty >= 0) text.Format("%d", record->DisplayQty);
    }
  }
  SetText(kShowQtyId, text);
}

void COrderEntryDlgBar::FillAccounts() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kAccountId));
  if (!box || !HasGlobal()) return;
  // ResetContent empties the text too, so it is kept here. SetText puts it back at the end, so an
  // account typed by hand survives even if the list does not hold it.
  const CString kept = GetText(kAccountId);
  box->ResetContent();
  std::vector<CString> names;
  for (const auto& [name, acct] : StationCache().GetAccounts()) {
    if (name.IsEmpty()) continue;
    box->AddString(name);
    names.push_back(name);
  }
  WidenDropDown(*box, *this, names);
  SetText(kAccountId, kept);
}

void COrderEntryDlgBar::FillDestinations(const CString& symbol) {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kDestinationId));
  if (!box || !HasGlobal()) return;
  const CString kept = GetText(kDestinationId);
  CString sym = symbol;
  if (sym.IsEmpty() && m_frame && m_frame->GetLevelOneBar()) {
    sym = m_frame->GetLevelOneBar()->GetSymbolText();
  }
  orderlists::FillEquityDestinations(*box, StationSymbols().GetSymbolMarket(sym));
  // Measured over every destination, listed or not, so the width does not change with the
  // symbol's market.
  std::vector<CString> names;
  for (const auto& info : StationDestInfo()) {
    if (info) names.push_back(info->Dest);
  }
  WidenDropDown(*box, *this, names);
  // Unlike the account, the destination must be in the new list; one that the symbol's market does
  // not offer is cleared.
  SelectText(kDestinationId, kept);
}

void COrderEntryDlgBar::OnMouseMove(UINT flags, CPoint point) {
  PassMouseToView(WM_MOUSEMOVE, flags, point);
}
void COrderEntryDlgBar::OnRButtonDown(UINT flags, CPoint point) {
  PassMouseToView(WM_RBUTTONDOWN, flags, point);
}
void COrderEntryDlgBar::OnRButtonUp(UINT flags, CPoint point) {
  PassMouseToView(WM_RBUTTONUP, flags, point);
}

// Moves the point from the bar's coordinates to the view's through the screen. With the bar's top
// at 50 and the view's at 90, y 10 becomes -30, so the view can receive negative coordinates.
void COrderEntryDlgBar::PassMouseToView(UINT message, UINT flags, CPoint point) {
  CLevelTwoView* view = m_frame ? m_frame->GetView() : nullptr;
  if (!view || !view->GetSafeHwnd()) return;
  CRect bar;
  CRect body;
  GetWindowRect(&bar);
  view->GetWindowRect(&body);
  point.Offset(bar.left - body.left, bar.top - body.top);
  view->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

void COrderEntryDlgBar::FillTimesInForce() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kTifId));
  if (!box || !HasGlobal()) return;
  const CStationCfg& config = StationConfig();
  const CString kept = GetText(kTifId);
  box->ResetContent();
  const bool syntheticStops = (config.Features & kSyntheticStopRight) != 0;
  // Stations of type 'L' get DAY and perhaps the synthetic stop, whatever the trader's lists
  // contain.
  if (StationSession().GetStationType() == 'L') {
    box->AddString("DAY");
    if (syntheticStops) box->AddString(LoadResText(kTextSyntheticStop));
  } else {
    const CStringList& tifs = StationSettings().TifList;
    for (const char* tif : kTimesInForce) {
      if (tifs.Find(tif)) box->AddString(tif);
    }
    const CString dated = LoadResText(kTextGtd);
    if ((config.RegionFlags & kDatesRegion) != 0 && tifs.Find(dated)) {
      box->AddString(dated);
    }
    const CStringList& types = StationSettings().TypeList;
    // These order conditions share the box with the times in force but are enabled through
    // TypeList, and the last two need their right as well.
    const std::pair<UINT, bool> conditions[] = {
        {kTextStop, true},
        {kTextOnClose, true},
        {kTextSyntheticStop, syntheticStops},
        {kTextTrailing, (config.Features & kTrailingRight) != 0}};
    for (const auto& [text, allowed] : conditions) {
      const CString word = LoadResText(text);
      if (allowed && types.Find(word)) box->AddString(word);
    }
  }
  // ResetContent has removed this entry, so it must be added again before the kept text is
  // selected, or a chosen FUNARI would be lost.
  if (m_frame && m_frame->GetView()) UpdateFunariEntry(m_frame->GetView()->GetSymbol());
  SelectText(kTifId, kept);
}

// Keeps the entry in the box only for Japanese symbols. Looking it up first prevents a second copy
// when the function runs again for the same symbol; an empty symbol removes it.
void COrderEntryDlgBar::UpdateFunariEntry(const CString& symbol) {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kTifId));
  if (!box || !HasGlobal()) return;
  const int at = box->FindStringExact(-1, "FUNARI");
  const bool japanese = !symbol.IsEmpty() && StationSymbols().IsJapanSymbol(symbol, true);
  if (japanese && at < 0) box->AddString("FUNARI");
  if (!japanese && at >= 0) box->DeleteString(static_cast<UINT>(at));
}

void COrderEntryDlgBar::FillPriceTypes() {
  if (!m_priceBox.GetSafeHwnd() || !HasGlobal()) return;
  const CStationCfg& config = StationConfig();
  const CString kept = GetText(kPriceId);
  CPriceCombo& combo = m_priceBox.GetCombo();
  combo.ResetContent();
  const CStringList& enabled = StationSettings().PriceList;
  auto add = [&](UINT text) {
    const CString word = LoadResText(text);
    if (enabled.Find(word)) combo.AddString(word);
  };
  for (UINT text : kPriceWords) add(text);
  if ((config.RegionFlags & kDatesRegion) != 0) {
    for (UINT text : kRegionPriceWords) add(text);
  }
  // This word depends on the right alone and is not looked up in the trader's price list.
  if ((config.Features & kSwipeRight) != 0) {
    combo.AddString(LoadResText(kTextSweepOnlyPrice));
  }
  SetPriceText(kept);
}

void COrderEntryDlgBar::SetPriceText(const CString& text) {
  if (!m_priceBox.GetSafeHwnd()) return;
  CPriceCombo& combo = m_priceBox.GetCombo();
  const int at = text.IsEmpty() ? -1 : combo.FindStringExact(-1, text);
  // The selection is set before the text, because selecting -1 empties the field and would wipe a
  // typed price such as 100.25.
  combo.SetCurSel(at);
  combo.SetWindowText(text);
}

void COrderEntryDlgBar::ClearTicket(bool clearPrice) {
  for (UINT id : {kAccountId, kDestinationId, kTifId, kStationId, kCurrencyId}) {
    SelectText(id, CString());
    // Clearing the selection is enough for time in force and currency; the other three also get an
    // empty text.
    if (id != kTifId && id != kCurrencyId) SetText(id, "");
  }
  SetText(kQuantityId, "0");
  SetText(kBrokerId, "");
  SelectText(kCommissionId, LoadResText(kTextNoCommission));
  SetText(kShowQtyId, LoadResText(kTextHotKeyAll));
  const bool priceDef = m_frame && m_frame->GetView() && m_frame->GetView()->Settings().priceDef;
  if (clearPrice || priceDef) SetText(kPriceId, "");
  OnTimeInForceSelected();
  SelectSide(0);
}

// Acts only with priceDef on and highlight mode 3, the mode in which a single side's button is
// coloured. It then replaces whatever the price field holds: with the side's default price, or,
// when no side is chosen, with a computed price or an empty text.
void COrderEntryDlgBar::RefreshSidePrice() {
  CLevelTwoView* view = m_frame ? m_frame->GetView() : nullptr;
  if (!view || view->GetSymbol().IsEmpty() || !HasGlobal()) return;
  const SL2Settings& settings = view->Settings();
  if (!settings.priceDef || settings.buttonHilite != 3) return;
  CString price;
  if (m_side != 0) {
    price = view->DefaultSidePrice(m_side);
  } else if (settings.priceAsNum) {
    // An empty text is worth nothing: the field stays empty rather than showing 0.
    const double value =
        StationFormatting().ParsePriceText(CString(), view->GetQuoteRecord(), view);
    if (value > 0) price = PlainPriceText(value);
  }
  SetText(kPriceId, price);
  if (GetFocus() == &PriceField()) PriceField().SetSel(0, -1);
}

// Fills only the fields that are still empty, in a fixed order: the account depends on the
// destination, and so does the time in force.
void COrderEntryDlgBar::ApplyAccountAndDestination(const CString& defAcct, const CString& defDest) {
  auto first = [this](UINT id) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    CString text;
    if (box && box->GetCount() > 0) box->GetLBText(0, text);
    return text;
  };
  CLevelTwoView* view = m_frame ? m_frame->GetView() : nullptr;
  CString root;
  CString shareClass;
  if (view && HasGlobal()) StationSymbols().SplitShareClass(view->GetSymbol(), root, shareClass);
  // The symbol's own destination and account where it has them, else the window's defaults
  // ("*": the listing exchange's, the destination's account); the lists' first when those name
  // nothing the lists hold.
  const bool newDest = GetText(kDestinationId).IsEmpty();
  if (newDest) {
    const CString wanted = view ? view->DestinationForSymbol(root) : defDest;
    if (wanted.IsEmpty() || wanted == "*" || !SelectText(kDestinationId, wanted)) {
      SelectText(kDestinationId, first(kDestinationId));
    }
  }
  const CString dest = GetText(kDestinationId);
  if (GetText(kAccountId).IsEmpty()) {
    const CString wanted = view ? view->AccountForSymbol(root, dest) : defAcct;
    if (wanted.IsEmpty() || wanted == "*" || !SelectText(kAccountId, wanted)) {
      SelectText(kAccountId, first(kAccountId));
    }
  }
  if (newDest) ApplyDestinationDisplay(dest);
  if (GetText(kTifId).IsEmpty()) {
    // The destination's own time in force, or the day.
    CString tif = HasGlobal() ? StationDests().GetDestInfoTif(dest, 'E') : CString();
    tif.Trim();
    // A time in force that the box does not offer falls back to DAY, the first entry of the table.
    if (tif.IsEmpty() || !SelectText(kTifId, tif)) SelectText(kTifId, kTimesInForce[0]);
    OnTimeInForceSelected();
  }
}

// A ticket without a quantity empties the field instead of showing 0, while an empty price leaves
// the present price alone.
void COrderEntryDlgBar::ApplyTicket(const SDefaultTicket& ticket, const CString& price) {
  CString qty;
  if (ticket.hasQty) qty.Format("%d", ticket.qty);
  SetText(kQuantityId, qty);
  SelectSide(ticket.side);
  if (!price.IsEmpty()) SetText(kPriceId, price);
}

CString COrderEntryDlgBar::GetText(UINT id) const {
  CString text;
  // The price sits in a combo inside m_priceBox, so it is read there and not through GetDlgItem.
  // The cast only gives a const method access to that inner combo.
  if (id == kPriceId) {
    auto& box = const_cast<CPriceSpinCombo&>(m_priceBox);
    if (box.GetSafeHwnd()) box.GetCombo().GetWindowText(text);
  } else if (CWnd* field = GetDlgItem(id)) {
    field->GetWindowText(text);
  }
  text.Trim();
  return text;
}

void COrderEntryDlgBar::SetText(UINT id, const CString& text) {
  if (id == kPriceId) {
    SetPriceText(text);
  } else if (CWnd* field = GetDlgItem(id)) {
    field->SetWindowText(text);
  }
}

// Returns false for an empty text and for one the list does not hold, and in both cases leaves
// nothing selected. Callers use the false to try their next choice.
bool COrderEntryDlgBar::SelectText(UINT id, const CString& text) {
  auto* box = static_cast<CComboBox*>(GetDlgItem(id));
  if (!box) return false;
  const int at = text.IsEmpty() ? -1 : box->FindStringExact(-1, text);
  box->SetCurSel(at);
  if (at < 0) return false;
  box->SetWindowText(text);
  return true;
}

// The whole text must be a number: "100" gives 100, while "1,000", an empty field or a number too
// large for int gives 0. A minus sign is accepted, so "-5" comes back as -5.
int COrderEntryDlgBar::GetQuantity() const {
  const CString text = GetText(kQuantityId);
  int value = 0;
  const auto [end, error] =
      std::from_chars(text.GetString(), text.GetString() + text.GetLength(), value);
  // Anything but a whole number is no quantity.
  if (error != std::errc() || end != text.GetString() + text.GetLength()) return 0;
  return value;
}

// Stores the side and colours the buttons by highlight mode: 1 colours them all, 3 only the chosen
// one, other values none. Side 0 means no choice. With mode 3 and 'S', sell turns red and the
// others take the plain button face.
void COrderEntryDlgBar::SelectSide(char side) {
  const int hilite =
      m_frame && m_frame->GetView() ? m_frame->GetView()->Settings().buttonHilite : 3;
  struct SSideButton {
    COrvButton* button;
    char side;
    COLORREF face;
  };
  // Cover and exempt only while their buttons are shown.
  if ((side == 'C' || side == 'E') && !ExemptShown()) side = 0;
  m_side = side;
  // Buys and covers blue, sales red, short sales purple, each under white text.
  const SSideButton buttons[] = {{&m_buy, 'B', RGB(0, 0, 255)},
                                 {&m_sell, 'S', RGB(255, 0, 0)},
                                 {&m_short, 'T', RGB(128, 0, 128)},
                                 {&m_cover, 'C', RGB(0, 0, 255)},
                                 {&m_exempt, 'E', RGB(128, 0, 128)}};
  bool changed = false;
  for (const SSideButton& b : buttons) {
    if ((b.side == 'C' || b.side == 'E') && !ExemptShown()) continue;
    const bool coloured = hilite == 1 || (hilite == 3 && b.side == side);
    const COLORREF face = coloured ? b.face : GetSysColor(COLOR_BTNFACE);
    const COLORREF text = coloured ? RGB(255, 255, 255) : GetSysColor(COLOR_MENUTEXT);
    // Buttons that already look right are passed over, so choosing the same side again does not
    // redraw the bar.
    if (b.button->m_faceColor == face && b.button->m_textColor == text) continue;
    b.button->m_faceColor = face;
    b.button->m_textColor = text;
    changed = true;
  }
  // The whole bar repaints: a themed button alone paints its parent's background over the
  // bar's other controls in the window model.
  if (changed && GetSafeHwnd()) {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

// Gives the face the button has now and not the side's own colour: in mode 3 with 'S' chosen, 'B'
// returns the plain button face.
COLORREF COrderEntryDlgBar::GetSideFace(char side) const {
  switch (side) {
    case 'B':
      return m_buy.m_faceColor;
    case 'S':
      return m_sell.m_faceColor;
    case 'T':
      return m_short.m_faceColor;
    case 'C':
      return m_cover.m_faceColor;
    case 'E':
      return m_exempt.m_faceColor;
    default:
      return GetSysColor(COLOR_BTNFACE);
  }
}
