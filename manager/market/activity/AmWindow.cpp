/*
 * Turns a stream of order messages into two panes of rows. OnUpdateMsg hands each message to the
 * lists and sets changed flags; the timers later turn the flags into pane refreshes, so a burst of
 * messages costs one pass over the rows. A row keeps only the address of a list entry, and the
 * marks live in the entries, so copying and cancelling work from the lists and not from the list
 * control. Layout, font and show rules belong to the frame and are read by both panes, hence they
 * must be set there before a pane rebuilds its columns or its font.
 */
#include "manager/market/activity/AmWindow.h"

#include <algorithm>

#include "guilib/CodeTables.h"
#include "guilib/ColumnTable.h"
#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/SharedDrawing.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/activity/AmSettingsDlg.h"
#include "manager/windows/MarketFrameParts.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/ControlMsgs.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextAmTitle = 3039;
constexpr UINT kTextAmPausedTitle = 5505;
constexpr UINT kTextAmCancelCaption = 5502;
constexpr UINT kTextAmCancelQuestion = 8452;
constexpr UINT kTextAmNothingMarked = 8453;
constexpr UINT kAmOrderMenu = 488;
// Bits tested in the station's Features: this one decides whether the give-up column has any text,
// the next one whether the cancel command is enabled.
constexpr DWORD kAmGiveupRight = 0x1000000;
constexpr DWORD kAmCancelRight = 0x08;
constexpr int kAmCellInset = 4;
constexpr COLORREF kAmBuyColour = RGB(0, 255, 255);
constexpr COLORREF kAmSellColour = RGB(255, 64, 64);
constexpr COLORREF kAmShortColour = RGB(255, 96, 255);
constexpr COLORREF kAmPlainColour = RGB(255, 255, 255);
// Odd and even count rows from one: item 0 is the first row and gets this colour, item 1 gets the
// next. It is also the background of the list control itself.
constexpr COLORREF kAmOddBack = RGB(0, 0, 0);
constexpr COLORREF kAmEvenBack = RGB(24, 24, 24);
constexpr COLORREF kAmGridColour = RGB(64, 64, 64);
// The kinds of message Register asks for. OnUpdateMsg has a case for each; a kind added here
// without a case there would go to the base frame and never reach the lists.
constexpr MsgTypes kAmFlowTypes[] = {MsgTypes::OrderIdMsg, MsgTypes::OrderUpdateMsg,
                                     MsgTypes::GeneralEventMsg, MsgTypes::FuturesOrderUpdateMsg,
                                     MsgTypes::OptionsOrderUpdateMsg};

using AmColumn = SColumn<SAmEntry, SAmContext>;
using AmTable = CColumnTable<SAmEntry, SAmContext>;

CString AmCell(const SAmEntry& entry, const SAmContext& ctx, int id) {
  return AmCellText(entry, id, ctx);
}
// The table's text functions are handed an entry and a context but no column id, so each column
// gets its own instance with the id fixed at compile time.
template <int Id>
CString AmCellOf(const SAmEntry& entry, const SAmContext& ctx) {
  return AmCell(entry, ctx, Id);
}

bool AmStatusColour(const SAmEntry& entry, const SAmContext&, COLORREF& colour) {
  colour = CSharedDrawing::GetOrderStatusColor(&entry.record, 0);
  return true;
}

// Several side codes share a colour, for example 'E' and 'T'. The default branch gives unlisted
// codes the plain colour, so the colour is set on each path that returns true.
bool AmSideColour(const SAmEntry& entry, const SAmContext&, COLORREF& colour) {
  switch (entry.record.Side) {
    case 'B':
    case 'M':
      colour = kAmBuyColour;
      break;
    case 'P':
    case 'S':
      colour = kAmSellColour;
      break;
    case 'E':
    case 'T':
      colour = kAmShortColour;
      break;
    default:
      colour = kAmPlainColour;
      break;
  }
  return true;
}

// AmDefaultLayout asks for the width of each id below kAmColumnCount, so a new column needs its
// enum value, its row here, its case in AmCellText and a higher count. The last three start with
// width 0: they are part of the layout but take no room, and a copy leaves them out until they are
// given a width.
constexpr AmColumn kAmColumns[] = {
    {kAmStatusColumn,
     2722,
     ColumnAlign::kLeft,
     70,
     {.text = &AmCellOf<kAmStatusColumn>, .colour = &AmStatusColour}},
    {kAmTimeColumn, 2679, ColumnAlign::kLeft, 70, {.text = &AmCellOf<kAmTimeColumn>}},
    {kAmSideColumn,
     2723,
     ColumnAlign::kLeft,
     70,
     {.text = &AmCellOf<kAmSideColumn>, .colour = &AmSideColour}},
    {kAmQtyColumn, 2724, ColumnAlign::kRight, 70, {.text = &AmCellOf<kAmQtyColumn>}},
    {kAmSymbolColumn, 2619, ColumnAlign::kLeft, 70, {.text = &AmCellOf<kAmSymbolColumn>}},
    {kAmPriceColumn, 2781, ColumnAlign::kRight, 70, {.text = &AmCellOf<kAmPriceColumn>}},
    {kAmAcctColumn, 2729, ColumnAlign::kLeft, 70, {.text = &AmCellOf<kAmAcctColumn>}},
    {kAmDestColumn, 2728, ColumnAlign::kLeft, 70, {.text = &AmCellOf<kAmDestColumn>}},
    {kAmStationColumn, 2730, ColumnAlign::kLeft, 70, {.text = &AmCellOf<kAmStationColumn>}},
    {kAmRecordColumn, 5503, ColumnAlign::kRight, 90, {.text = &AmCellOf<kAmRecordColumn>}},
    {kAmExchIdColumn, 5504, ColumnAlign::kLeft, 90, {.text = &AmCellOf<kAmExchIdColumn>}},
    {kAmTypeColumn, 4593, ColumnAlign::kLeft, 70, {.text = &AmCellOf<kAmTypeColumn>}},
    {kAmTifColumn, 2739, ColumnAlign::kLeft, 0, {.text = &AmCellOf<kAmTifColumn>}},
    {kAmGiveupColumn, 3837, ColumnAlign::kLeft, 0, {.text = &AmCellOf<kAmGiveupColumn>}},
    {kAmSenderColumn, 3838, ColumnAlign::kLeft, 0, {.text = &AmCellOf<kAmSenderColumn>}},
};

// Built on first use and shared by both panes. The two rules answer the same for every entry, so
// the table itself tells no entries apart; which ones a pane lists is settled by its Shows. The
// rules are static too, so they live as long as the table made from them.
const AmTable& AmColumnTable() {
  static const SRowRules<SAmEntry> rules{[](const SAmEntry&) { return true; },
                                         [](const SAmEntry&) { return 0; }};
  static const AmTable table(kAmColumns, rules);
  return table;
}

// Puts the columns in the order of their ids. Only in this default does a place equal an id; once
// the trader has moved columns, a column must be looked up by its ColumnId.
std::array<COrvColumn, kAmColumnCount> AmDefaultLayout() {
  std::array<COrvColumn, kAmColumnCount> layout{};
  for (int id = 0; id < kAmColumnCount; ++id) {
    layout[static_cast<std::size_t>(id)].Set(id, AmColumnTable().Width(id));
  }
  return layout;
}

}  // namespace

CString AmColumnTitle(int id) { return AmColumnTable().Title(id); }

CString AmCellText(const SAmEntry& entry, int id, const SAmContext& ctx) {
  const COrderUpdateItem& order = entry.record;
  CString text;
  switch (id) {
    case kAmStatusColumn:
      return CCodeTexts::OrderStatusText(&order);
    case kAmTimeColumn:
      return ToTimeDisplayGui(order.OrderTime);
    case kAmSideColumn:
      return OrvGuiOrderSideCodeToString(order.Side);
    case kAmQtyColumn:
      text.Format("%d", order.Qty);
      return text;
    case kAmSymbolColumn:
      // Without a running session there is no symbol service to ask, so the symbol appears as the
      // order carries it.
      return HasGlobal() ? StationSymbols().ToDisplaySymbol(order.Sym) : order.Sym;
    case kAmPriceColumn:
      return CFormatting::OrderItemPriceText(order, true);
    case kAmAcctColumn:
      return order.Acct;
    case kAmDestColumn:
      return order.Dest;
    case kAmStationColumn:
      return order.Station;
    case kAmRecordColumn:
      text.Format("%d", order.RecordId);
      return text;
    case kAmExchIdColumn:
      return order.ExchClOrdId;
    case kAmTypeColumn:
      return CCodeTexts::InstrumentCodeToString(order.Instrument);
    case kAmTifColumn:
      return TifCodeToString(order.Tif, 0, 0);
    case kAmGiveupColumn:
      // A station without the right still has the column, only with empty cells, so a stored
      // layout fits either kind of station.
      return ctx.giveupShown ? order.Giveup : CString();
    case kAmSenderColumn:
      return order.SenderPid;
    default:
      return {};
  }
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CAmFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CAmFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_COMMAND(CAmFrame::kCmdPause, OnPause)
ON_UPDATE_COMMAND_UI(CAmFrame::kCmdPause, OnUpdatePause)
ON_COMMAND(CAmFrame::kCmdCancelMarked, OnCancelMarked)
ON_UPDATE_COMMAND_UI(CAmFrame::kCmdCancelMarked, OnUpdateCancelMarked)
ON_COMMAND(CAmFrame::kCmdRemoveMarked, OnRemoveMarked)
ON_UPDATE_COMMAND_UI(CAmFrame::kCmdRemoveMarked, OnUpdateRemoveMarked)
ON_COMMAND(CAmFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CAmFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(CAmFrame::kCmdSettings, OnSettings)
END_MESSAGE_MAP()

CAmFrame::CAmFrame() : CBaseFrame(kKind), m_layout(AmDefaultLayout()) {
  SetSection(kSection);
  // The flags already set are kept and the one-second timer is added, because OnTimer1s is what
  // brings waiting orders into sight when no message arrives.
  SetPeriodicFlags(GetPeriodicFlags() | kTimer1s);
  // Read once, here; the cells use this stored answer for as long as the window lives.
  if (HasGlobal()) m_ctx.giveupShown = (StationConfig().Features & kAmGiveupRight) != 0;
}

CAmFrame::~CAmFrame() = default;

// Runs before the window exists, so the title, menu and pane heights are only noted in members
// here; OnCreate and OnCreateClient use them later. The fixed place is filled in first for the
// case that no saved one replaces it, and the base class comes last so that it sees the final
// values.
BOOL CAmFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.x = 50;
  cs.y = 50;
  cs.cx = 844;
  cs.cy = 610;
  if (HasGlobal()) {
    const CSettingsSection section(StationWindows().GetLayoutFileName(), kSection);
    TakeSavedPlace(cs, section.File(), section.Name(), true);
    const SControlBars bars = ReadControlBars(section.File(), section.Name());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    int size[2] = {0, 0};
    // The setting holds a width and a height, and only the height is used, as OnCreateClient gives
    // both panes a width of 250. The default text "250 320" therefore yields 320. Unless two
    // numbers are read, the member keeps its value.
    if (section.IntList("TopSize", "250 320", size, 2) == 2) m_topHeight = size[1];
    if (section.IntList("BotSize", "250 220", size, 2) == 2) m_bottomHeight = size[1];
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CAmFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  // The choices noted in PreCreateWindow can be applied only now that the base class has created
  // the window.
  ApplyControlBars(*this, m_showTitle, m_showMenu, nullptr, false);
  return 0;
}

BOOL CAmFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (!m_splitter.CreateStatic(this, 2, 1) ||
      !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CAmTopView), CSize(250, m_topHeight), context) ||
      !m_splitter.CreateView(1, 0, RUNTIME_CLASS(CAmBotView), CSize(250, m_bottomHeight),
                             context)) {
    return FALSE;
  }
  m_top = dynamic_cast<CAmTopView*>(m_splitter.GetPane(0, 0));
  m_bottom = dynamic_cast<CAmBotView*>(m_splitter.GetPane(1, 0));
  // The layout and the font have to be in the frame before OnInitialUpdate of a pane builds its
  // columns from them.
  LoadSettings();
  return m_top && m_bottom;
}

// Without a session there is no layout file, and the values given by the constructor and the
// member initialisers stay.
void CAmFrame::LoadSettings() {
  if (!HasGlobal()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), kSection);
  // Back to the defaults first, because the stored ids and widths are then read into this same
  // array.
  m_layout = AmDefaultLayout();
  section.ColumnIds("TopCols", "", m_layout.data(), kAmColumnCount);
  section.ColumnWidths("TopWidths", m_layout.data(), kAmColumnCount);
  m_topList.SetLimit(section.Int("TopNumOrders", CAmTopList::kDefaultLimit));
  m_unconfirmedSec = section.Int("UnconfirmedSec", 5);
  LOGFONT font{};
  // Cleared so that an empty value means no stored font; ApplyFont then leaves the lists with
  // their own.
  m_windowFont.reset();
  if (section.Font(font, nullptr, "Top")) m_windowFont = font;
  m_excluded.clear();
  CString dests = section.Text("BotExcludeDests");
  // Cuts one name off the front in each round. "A,,B" gives "A", then an empty piece that is
  // skipped, then "B"; with no comma left the rest is taken whole and the text becomes empty,
  // which ends the loop.
  for (CString piece; !dests.IsEmpty();) {
    const int comma = dests.Find(',');
    piece = comma < 0 ? dests : dests.Left(comma);
    dests = comma < 0 ? CString() : dests.Mid(comma + 1);
    if (!piece.IsEmpty()) m_excluded.insert(piece);
  }
}

// Both SaveSettings and SaveInstance end here, so the same section is written whichever way the
// save is started.
void CAmFrame::WriteSettings() {
  if (!HasGlobal()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), kSection);
  CString bars;
  // Title and menu are read from the live window and not from m_showTitle and m_showMenu, which
  // still hold what was loaded; a menu switched off since then is thus saved as off.
  bars.Format("%d,%d,%d,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0, 0, 1);
  section.SetText("ControlBars", bars);
  // A minimised or maximised window has no size worth restoring, so the place and pane sizes saved
  // earlier are left alone.
  if (!IsIconic() && !IsZoomed()) {
    WriteWindowPos(*this, section.File(), kSection, kSection);
    WritePaneSize(m_top, section.File(), kSection, "TopSize");
    WritePaneSize(m_bottom, section.File(), kSection, "BotSize");
  }
  // The trader may have moved or widened columns in the list control, which m_layout does not know
  // until it is fetched from the pane.
  if (m_top) TakeLayoutFrom(*m_top);
  section.SetColumnIds("TopCols", m_layout.data(), kAmColumnCount);
  section.SetColumnWidths("TopWidths", m_layout.data(), kAmColumnCount, true);
  section.SetInt("TopNumOrders", m_topList.GetLimit());
  section.SetInt("UnconfirmedSec", m_unconfirmedSec);
  CString dests;
  // Puts a comma before each name but the first, the form LoadSettings takes apart again: the
  // names A and B become "A,B".
  for (const CString& dest : m_excluded) dests += (dests.IsEmpty() ? "" : ",") + dest;
  section.SetText("BotExcludeDests", dests);
  if (m_windowFont) section.SetFont(*m_windowFont, nullptr, "Top");
}

void CAmFrame::SaveSettings() { WriteSettings(); }

// The window keeps one section whatever number the layout gives it.
void CAmFrame::SaveInstance(int) { WriteSettings(); }

void CAmFrame::OnClose() {
  // A close that comes during a save is dropped, not put off until later.
  if (IsSavingInProgress()) return;
  CBaseFrame::OnClose();
}

void CAmFrame::TakeLayoutFrom(const CAmPaneView& pane) {
  if (!pane.GetSafeHwnd() || !pane.AreColumnsBuilt()) return;
  // Two places more than there are columns, for the lead and the filler around them. The loop
  // skips ids outside 0 to 14 and packs the rest without gaps, so m_layout holds real columns
  // only, in the order shown.
  std::array<COrvColumn, kAmColumnCount + 2> shown{};
  pane.CaptureColumns(shown);
  std::size_t place = 0;
  for (const COrvColumn& column : shown) {
    if (column.ColumnId < 0 || column.ColumnId >= kAmColumnCount) continue;
    if (place < m_layout.size()) m_layout[place++] = column;
  }
}

// The title tells whether the window is paused, so it must be set again after each change of
// m_paused.
void CAmFrame::ShowTitle() {
  CString title = LoadResText(m_paused ? kTextAmPausedTitle : kTextAmTitle);
  if (HasGlobal() && !StationCmdLine().Pid.IsEmpty()) {
    title += " - " + StationCmdLine().Pid;
  }
  SetWindowTitle(title);
}

void CAmFrame::OnFrameReady() {
  ShowTitle();
  Register();
}

// Sends one registration that names the message kinds and the accounts found in the cache at this
// moment. Passing this frame as the receiver is what ties the flow to OnUpdateMsg.
void CAmFrame::Register() {
  if (!HasGlobal()) return;
  CRegisterMsg reg;
  reg.Registering = true;
  for (const MsgTypes type : kAmFlowTypes) reg.AddMsgType(type);
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    if (!name.IsEmpty()) reg.AddObject(name, false);
  }
  StationHub().SendRegistration(&reg, this);
}

// The time given to the lists with an update and the time in the show rules both come from here,
// so they can be compared with each other. Without a session the frame's own clock takes its
// place.
OrvTime CAmFrame::ServerNow() const {
  return HasGlobal() ? StationSession().GetServerTime() : GetClock().Now();
}

// Made afresh for each question because the time in it moves on. It points at the frame's own
// sets, so use it at once and do not keep it.
CAmBottomList::SShowRules CAmFrame::ShowRules() const {
  return {ServerNow(), m_unconfirmedSec, &m_excluded, &m_removed};
}

// The type code picks the case and the cast then checks the class: a message whose class does not
// fit its code is ignored. Futures and options updates are handled as order updates. Only kinds
// not listed here go on to the base frame.
void CAmFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (!msg) return;
  switch (msg->MsgType) {
    case MsgTypes::OrderUpdateMsg:
    case MsgTypes::FuturesOrderUpdateMsg:
    case MsgTypes::OptionsOrderUpdateMsg:
      if (const auto* update = dynamic_cast<const COrderUpdateMsg*>(msg)) {
        ApplyOrderUpdate(*update);
      }
      return;
    case MsgTypes::OrderIdMsg:
      if (const auto* id = dynamic_cast<const COrderIdMsg*>(msg)) ApplyOrderId(*id);
      return;
    case MsgTypes::GeneralEventMsg:
      if (const auto* event = dynamic_cast<const CGeneralEventMsg*>(msg)) {
        ApplyGeneralEvent(*event);
      }
      return;
    default:
      CBaseFrame::OnUpdateMsg(msg, context);
  }
}

// Serves live messages and the replay after a pause alike. A replayed update is given the time of
// the replay as now, not the time it arrived.
void CAmFrame::ApplyOrderUpdate(const COrderUpdateMsg& update) {
  if (m_paused) {
    auto held = std::make_unique<COrderUpdateMsg>();
    // Only the fields the panes read are needed; the message's received frame stays its own.
    static_cast<COrderUpdateFields&>(*held) = update;
    // These are copied one by one, beside the fields assigned above. If a list comes to read
    // another value that the assignment does not cover, it must be added here, or a replayed
    // update would differ from a live one.
    held->RecordId = update.RecordId;
    held->Action = update.Action;
    held->MsgConfirm = update.MsgConfirm;
    m_heldUpdates.push_back(std::move(held));
    return;
  }
  const OrvTime now = ServerNow();
  m_topList.ApplyUpdate(update, now);
  m_bottomList.ApplyUpdate(update, now);
  // Only the flags are set here; the rows follow at the next timer.
  m_topChanged = m_bottomChanged = true;
}

void CAmFrame::ApplyOrderId(const COrderIdMsg& msg) {
  if (m_paused) {
    // The held copy carries these four values only, so whatever ApplyOrderId of the lists reads
    // must be among them.
    auto held = std::make_unique<COrderIdMsg>();
    held->RecordId = msg.RecordId;
    held->MsgConfirm = msg.MsgConfirm;
    held->ExchClOrdId = msg.ExchClOrdId;
    held->SenderPid = msg.SenderPid;
    m_heldIds.push_back(std::move(held));
    return;
  }
  m_topList.ApplyOrderId(msg);
  m_bottomList.ApplyOrderId(msg);
  m_topChanged = m_bottomChanged = true;
}

void CAmFrame::ApplyGeneralEvent(const CGeneralEventMsg& msg) {
  if (m_paused) {
    m_heldEvents.push_back(std::make_unique<CGeneralEventMsg>(msg));
    return;
  }
  m_topList.ApplyGeneralEvent(msg);
  m_bottomList.ApplyGeneralEvent(msg);
  m_topChanged = m_bottomChanged = true;
}

void CAmFrame::PauseOrResume() {
  // Flipped before anything is replayed: the Apply methods look at m_paused, and while it is still
  // true they would put each message back into a queue.
  m_paused = !m_paused;
  ShowTitle();
  if (m_paused) return;
  // Updates first, so that an order-id message held before its order's first update finds
  // the order.
  auto updates = std::move(m_heldUpdates);
  // Moving the queues into locals leaves the members empty, so HeldCount returns to 0 and the next
  // pause starts without old messages.
  auto ids = std::move(m_heldIds);
  auto events = std::move(m_heldEvents);
  for (const auto& update : updates) ApplyOrderUpdate(*update);
  for (const auto& id : ids) ApplyOrderId(*id);
  for (const auto& event : events) ApplyGeneralEvent(*event);
  m_topChanged = m_bottomChanged = true;
  // Calls the timer handlers directly so that both panes catch up at once and not at their next
  // tick.
  OnFastTimer2();
  OnTimer1s();
}

// The top pane follows this timer, the bottom pane the one-second timer.
void CAmFrame::OnFastTimer2() {
  // An idle desk costs nothing.
  if (!m_topChanged || !m_top) return;
  m_topChanged = false;
  m_top->Refresh();
}

void CAmFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  ShowStationCaption(*this);
}

// When the list is empty the flag alone decides: after the last entry has left, one more refresh
// is needed to take its row away.
void CAmFrame::OnTimer1s() {
  // Waiting orders come into sight as the seconds pass, so a pane with any is looked at again.
  if (!m_bottom || (!m_bottomChanged && m_bottomList.Size() == 0)) return;
  m_bottomChanged = false;
  m_bottom->Refresh();
}

bool CAmFrame::AnyBottomMarked() const { return !m_bottomList.MarkedIds().empty(); }

void CAmFrame::OnUpdatePause(CCmdUI* cmd) { cmd->SetCheck(m_paused); }

void CAmFrame::OnUpdateCancelMarked(CCmdUI* cmd) {
  cmd->Enable(HasGlobal() && (StationConfig().Features & kAmCancelRight) != 0 && AnyBottomMarked());
}

void CAmFrame::OnUpdateRemoveMarked(CCmdUI* cmd) { cmd->Enable(AnyBottomMarked()); }

// The loop runs over a list of ids, not over the entries, so removing an entry does not disturb
// it. Each id is also kept in m_removed, which goes into the show rules, so a later message about
// a dropped order can be told from one about a new order.
void CAmFrame::RemoveMarked() {
  for (const int id : m_bottomList.MarkedIds()) {
    m_bottomList.Remove(id);
    m_removed.insert(id);
  }
  m_bottomChanged = true;
  // The rows still hold the addresses of the entries just removed, so they are bound again now and
  // not at the next second.
  OnTimer1s();
}

void CAmFrame::CancelMarked() {
  if (!HasGlobal()) return;
  // Ids are kept, not entries: the question box below stays open as long as the trader likes, and
  // the list may change behind it.
  const std::vector<int> marked = m_bottomList.MarkedIds();
  if (marked.empty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextAmNothingMarked), LoadResText(kTextAmCancelCaption),
                MB_OK | MB_ICONINFORMATION, nullptr);
    return;
  }
  CString question;
  question.Format(LoadResText(kTextAmCancelQuestion).GetString(), static_cast<int>(marked.size()));
  // The second button is the default, so pressing Enter by reflex answers No and sends nothing.
  if (XMessageBox(GetSafeHwnd(), question, LoadResText(kTextAmCancelCaption),
                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr) != IDYES) {
    return;
  }
  // Oldest first. Each order is found again by its record id at its turn: an entry the pane
  // freed or reused meanwhile is another order's now and is not touched.
  SendSpacedCancels(*this, marked.size(), kCancelSpacingMs, StationHub().MainWireId(),
                    [&](std::size_t i) -> const COrderUpdateItem* {
                      // The ids come newest first, so they are read from the back: with 30, 20, 10
                      // marked, turn 0 takes index 2, order 10, and turn 2 takes index 0, order
                      // 30. The ids are captured by reference and last only as long as this call.
                      const SAmEntry* entry = m_bottomList.Find(marked[marked.size() - 1 - i]);
                      // Null stands for an order that is gone or can no longer be cancelled, as
                      // judged at its own turn and not when the trader agreed.
                      return entry && AmMayCancel(entry->record) ? &entry->record : nullptr;
                    });
}

void CAmFrame::OnSettings() {
  // Fetches the columns as they stand in the top pane, so that the dialog starts from what the
  // trader sees. This stays in m_layout even if the dialog is then cancelled.
  if (m_top) TakeLayoutFrom(*m_top);
  SAmSettings settings;
  settings.layout = m_layout;
  settings.topLimit = m_topList.GetLimit();
  settings.unconfirmedSec = m_unconfirmedSec;
  settings.excludedDests = m_excluded;
  settings.font = m_windowFont;
  LOGFONT listFont{};
  CFont* current = m_top ? m_top->GetListCtrl().GetFont() : nullptr;
  // With no font chosen yet, the dialog is offered the one the list is using.
  if (!settings.font && current && current->GetLogFont(&listFont)) settings.font = listFont;
  CAmSettingsDlg dialog(settings, this);
  const std::intptr_t answer =
      HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (answer != IDOK) return;
  const SAmSettings& chosen = dialog.GetSettings();
  m_topList.SetLimit(chosen.topLimit);
  m_unconfirmedSec = chosen.unconfirmedSec;
  m_excluded = chosen.excludedDests;
  m_windowFont = chosen.font;
  // An order of an excluded destination is no longer in sight: its mark goes.
  for (const auto& entry : m_bottomList.Entries()) {
    // Cancel and remove go by marks, not by rows in sight, so a mark left on a hidden order would
    // still be acted on.
    if (m_excluded.count(entry->record.Dest) != 0) entry->marked = false;
  }
  // Layout and font are stored in the frame before this loop because BuildColumns and ApplyFont
  // read them from there.
  m_layout = chosen.layout;
  for (CAmPaneView* pane :
       {static_cast<CAmPaneView*>(m_top), static_cast<CAmPaneView*>(m_bottom)}) {
    if (pane) {
      pane->BuildColumns();
      pane->ApplyFont();
    }
  }
  // A new limit, waiting time or set of destinations can change which rows belong in the panes
  // even though no message came, so both are refreshed by force.
  m_topChanged = m_bottomChanged = true;
  OnFastTimer2();
  OnTimer1s();
}

void CAmFrame::OnToggleMenu() { ToggleMenuBar(kTemplate); }

void CAmFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

// --- The panes -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CAmPaneView, CListWindowView)
IMPLEMENT_DYNCREATE(CAmTopView, CAmPaneView)
IMPLEMENT_DYNCREATE(CAmBotView, CAmPaneView)

BEGIN_MESSAGE_MAP(CAmPaneView, CListWindowView)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedsMark)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_COMMAND(CAmPaneView::kCmdHistory, OnHistory)
ON_UPDATE_COMMAND_UI(CAmPaneView::kCmdHistory, OnUpdateNeedsMark)
END_MESSAGE_MAP()

CAmPaneView::CAmPaneView() = default;
CAmPaneView::~CAmPaneView() = default;

// Null until OnInitialUpdate has found the frame; callers have to check for it.
CAmOrderList* CAmTopView::List() const { return m_frame ? &m_frame->TopList() : nullptr; }
CAmOrderList* CAmBotView::List() const { return m_frame ? &m_frame->BottomList() : nullptr; }

bool CAmBotView::Shows(const SAmEntry& entry) const {
  return m_frame && CAmBottomList::IsShown(entry, m_frame->ShowRules());
}

// The order matters: the frame is found first, as the layout, context and font come from it, and
// the column set is handed over before the columns are built. The pane owns that set and the base
// class gets a plain pointer, so the set must outlast its use there.
void CAmPaneView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  m_frame = dynamic_cast<CAmFrame*>(GetParentFrame());
  SetUpList(false);
  if (!m_frame) return;
  m_columns =
      std::make_unique<CBoundColumns<SAmEntry, SAmContext>>(AmColumnTable(), m_frame->Context());
  UseColumns(m_columns.get());
  BuildColumns();
  GetListCtrl().SetBkColor(kAmOddBack);
  ApplyFont();
}

void CAmPaneView::ApplyFont() {
  CListCtrl& list = GetListCtrl();
  if (m_frame && m_frame->WindowFont()) {
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&*m_frame->WindowFont());
    list.SetFont(&m_font);
  }
  // Derived from the font the list has by now, chosen or its own, which is why this follows
  // SetFont. If that font cannot be read, the slanted one is left as it was.
  LOGFONT italic{};
  CFont* font = list.GetFont();
  if (!font || !font->GetLogFont(&italic)) return;
  italic.lfItalic = TRUE;
  m_italic.DeleteObject();
  m_italic.CreateFontIndirect(&italic);
}

void CAmPaneView::BuildColumns() {
  if (!m_frame) return;
  // Starts with one blank column as the lead, so the fifteen stored ones follow from index 1 and
  // the vector holds sixteen.
  std::vector<COrvColumn> layout(1);
  layout.insert(layout.end(), m_frame->Layout().begin(), m_frame->Layout().end());
  ForgetColumns();
  BuildListColumns(layout, {0, 0, 50});
  // The widths as stored: the list would give a column of no width, or one past its first
  // client width, a width of its own.
  for (const COrvColumn& column : m_frame->Layout()) {
    // Looked up by id because the lead shifts the indexes and the trader may have changed the
    // order. A negative index means the list does not have the column; a negative stored width
    // counts as 0.
    const int index = ColumnIndexOf(column.ColumnId);
    if (index >= 0) GetListCtrl().SetColumnWidth(index, std::max(column.Width, 0));
  }
}

// Makes the rows match the shown entries without emptying the list: surplus rows go from the end,
// the others are bound to their entry where it differs, and missing ones are added. With five rows
// and three entries, items 4 and 3 are deleted and items 0 to 2 checked.
void CAmPaneView::Refresh() {
  CAmOrderList* list = List();
  if (!list || !GetSafeHwnd()) return;
  std::vector<const SAmEntry*> shown;
  for (const auto& entry : list->Entries()) {
    if (Shows(*entry)) shown.push_back(entry.get());
  }
  CListCtrl& items = GetListCtrl();
  while (items.GetItemCount() > static_cast<int>(shown.size())) {
    items.DeleteItem(items.GetItemCount() - 1);
  }
  for (int item = 0; item < static_cast<int>(shown.size()); ++item) {
    // A row stores the address of an entry that the list owns, so rows have to be bound again
    // after entries leave the list.
    const auto data = reinterpret_cast<DWORD_PTR>(shown[static_cast<std::size_t>(item)]);
    if (item >= items.GetItemCount()) {
      // The text is left to a callback, so a changed order needs only a redraw and no new text in
      // the row.
      items.InsertItem(LVIF_TEXT | LVIF_PARAM, item, LPSTR_TEXTCALLBACK, 0, 0, 0,
                       static_cast<LPARAM>(data));
    } else if (items.GetItemData(item) != data) {
      items.SetItemData(item, data);
    }
  }
  // Rows bound to the same entries still show their changed texts.
  Invalidate(FALSE);
}

int CAmPaneView::GetItemCount() const { return GetListCtrl().GetItemCount(); }

// A click beside the rows gives item -1, which ends here as null.
const SAmEntry* CAmPaneView::EntryAt(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  return reinterpret_cast<const SAmEntry*>(GetListCtrl().GetItemData(item));
}

void CAmPaneView::MarkOnly(int item) {
  CAmOrderList* list = List();
  if (!list) return;
  list->MarkAll(false);
  if (const SAmEntry* entry = EntryAt(item)) {
    // EntryAt gives a read-only entry, so the one to change is looked up in the list by its record
    // id. For an item without an entry, all marks are simply cleared.
    if (SAmEntry* held = list->Find(entry->record.RecordId)) held->marked = true;
  }
  Invalidate(FALSE);
}

void CAmPaneView::OnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  MarkOnly(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
}

void CAmPaneView::OnRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  const SAmEntry* entry = EntryAt(click->iItem);
  // A right click on a marked row keeps the whole marked group for the menu, on an unmarked row it
  // marks that one alone, and beside the rows it leaves the marks as they are.
  if (entry && !entry->marked) MarkOnly(click->iItem);
  CMenu menu;
  if (!m_frame || !menu.LoadMenu(kAmOrderMenu)) return;
  // The menu resource holds one popup for each pane: 0 for the top, 1 for the bottom.
  CMenu* popup = menu.GetSubMenu(dynamic_cast<CAmBotView*>(this) ? 1 : 0);
  if (!popup) return;
  CPoint screen = click->ptAction;
  // The click comes in the list's client coordinates, while TrackPopupMenu wants screen
  // coordinates.
  GetListCtrl().ClientToScreen(&screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, m_frame);
}

void CAmPaneView::OnDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (const SAmEntry* entry = EntryAt(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem)) {
    OpenHistory(*entry);
  }
}

void CAmPaneView::OpenHistory(const SAmEntry& entry) const {
  if (!HasGlobal()) return;
  SWindowArgs args;
  args.numbers = {entry.record.RecordId, 0};
  args.instrument = entry.record.Instrument;
  StationWindows().OpenOrderHistoryWindow(args);
}

void CAmPaneView::OnHistory() {
  CAmOrderList* list = List();
  if (!list) return;
  for (const auto& entry : list->Entries()) {
    // Only the first marked entry in list order gets a window, however many are marked.
    if (entry->marked) return OpenHistory(*entry);
  }
}

void CAmPaneView::OnUpdateNeedsMark(CCmdUI* cmd) {
  const CAmOrderList* list = List();
  cmd->Enable(list && !list->MarkedIds().empty());
}

void CAmPaneView::OnSelectAll() {
  if (CAmOrderList* list = List()) list->MarkAll(true);
  Invalidate(FALSE);
}

CString CAmPaneView::MarkedText() const {
  const CAmOrderList* list = List();
  if (!list || !m_frame) return {};
  std::vector<int> ids;
  // Columns of width 0 are left out, as they are not visible in the pane either.
  for (const COrvColumn& column : m_frame->Layout()) {
    if (column.Width > 0) ids.push_back(column.ColumnId);
  }
  // Titles and rows go through the same function, so their columns cannot get out of step. Three
  // shown columns give two tabs and a line end; with nothing marked the result is the title line
  // alone.
  const auto line = [&](const auto& cellOf) {
    CString text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i > 0) text += "\t";
      text += cellOf(ids[i]);
    }
    return text + "\r\n";
  };
  CString text = line([](int id) { return AmColumnTable().Title(id); });
  for (const auto& entry : list->Entries()) {
    if (!entry->marked) continue;
    text += line([&](int id) { return AmCellText(*entry, id, m_frame->Context()); });
  }
  return text;
}

void CAmPaneView::OnCopy() {
  // Fetches this pane's columns first, so the copied text has the order and the columns the trader
  // is looking at.
  if (m_frame) m_frame->TakeLayoutFrom(*this);
  CopyToClipboard(MarkedText());
}

void CAmPaneView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const SAmEntry* entry = EntryAt(item);
  const bool marked = entry && entry->marked;
  const COLORREF back =
      marked ? GetSysColor(COLOR_HIGHLIGHT) : (item % 2 == 0 ? kAmOddBack : kAmEvenBack);
  dc->FillSolidRect(rowRect, back);
  dc->SetBkMode(TRANSPARENT);
  CFont* font = GetListCtrl().GetFont();
  // A station of type 'S' tells its unconfirmed orders by their slanted writing.
  const bool unconfirmed = entry && entry->record.MsgConfirm != 'X';
  // The handle is checked because ApplyFont may not have been able to make the slanted font; the
  // row then keeps the normal one.
  if (unconfirmed && HasGlobal() && StationSession().IsStationTypeS() && m_italic.GetSafeHandle()) {
    font = &m_italic;
  }
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  CGridLines grid;
  for (const SCell& layout : LayOutCells()) {
    // Cell places are relative to the row: with the row at 0, a cell at 70 of width 70 spans 70 to
    // 140 and its grid line stands at 139, the last pixel inside it.
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    grid.AddVertical(cell.right - 1, cell.top, cell.bottom);
    const int id = ColumnIdAt(layout.column);
    // A column without an id, or a row without an entry, gets its background and grid but no text.
    if (!entry || id < 0) continue;
    COLORREF text = kAmPlainColour;
    if (marked) {
      // A marked row takes the system's highlight text colour in each cell, in place of the status
      // and side colours, which were chosen for the dark rows.
      text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (m_frame) {
      AmColumnTable().Colour(*entry, id, m_frame->Context(), text);
    }
    DrawCellText(*dc, cell, CellText(item, layout.column), text,
                 DrawTextFormat(AmColumnTable().Align(id)), kAmCellInset);
  }
  grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
  // The lines are gathered while the cells are drawn and painted afterwards in one go, so no cell
  // text lies over them.
  grid.Draw(*dc, kAmGridColour);
  // Puts the former font back, since m_font and m_italic may be deleted and made anew by ApplyFont
  // and must not stay selected in the device context.
  if (old) dc->SelectObject(old);
}
