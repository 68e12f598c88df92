/*
 * Drives the common status bar control from a list of pane records, which is the master copy of
 * each pane's id, style, width and text. Changes go into the record first and then to the control
 * by two routes: UpdateParts sends the right edges, PushText sends text and drawing style. The
 * window should exist before SetIndicators, because both routes do nothing without it and creation
 * does not send stored texts later. At idle time OnUpdateCmdUI offers each pane with a command to
 * the handlers through a small adapter.
 */
#include "platform/ui/bars/StatusBar.h"

#include <algorithm>

#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/FrameWnd.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kGap = 2;
// Added to the width of a bordered pane only; see PaneWidth.
constexpr int kPanePadding = 6;

// A pane of the bar as command updates see it.
class CStatusCmdUI : public CCmdUI {
 public:
  // Changes one bit and keeps the others, so a pane's stretch or border style survives being
  // disabled.
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    bar->SetPaneStyle(static_cast<int>(m_nIndex),
                      on ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
  }
  // Any nonzero check, including the indeterminate 2, shows the pane popped out.
  void SetCheck(int check) override {
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    bar->SetPaneStyle(static_cast<int>(m_nIndex),
                      check ? style | SBPS_POPOUT : style & ~SBPS_POPOUT);
  }
  void SetText(const char* text) override {
    static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), text, TRUE);
  }
};

}  // namespace

// m_ctrl only borrows the bar's handle; clearing it leaves m_ctrl's own destructor no window to
// act on.
CStatusBar::~CStatusBar() { m_ctrl.m_hWnd = nullptr; }

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CreateEx(parent, 0, style, id);
}

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id) {
  if (!parent) return FALSE;
  // The style holds two sets of bits: the CBRS_ ones stay in the bar object, the rest go to the
  // window. From ctrlStyle only the low word, where a control's own styles live, is passed on.
  m_dwStyle = style & CBRS_ALL;
  const DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD | (ctrlStyle & 0xFFFF);
  if (!CWnd::CreateEx(0, "msctls_statusbar32", nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id))
    return FALSE;
  SetOwner(parent);
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips(TRUE);
  return TRUE;
}

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const {
  // The handle is copied at each call, so the wrapper follows the bar's window when it is created
  // or destroyed. This is why m_ctrl is mutable.
  m_ctrl.m_hWnd = m_hWnd;
  return m_ctrl;
}

// Replaces all panes. A null `ids` makes `count` panes with id 0, and a separator pane keeps an
// empty text and width 0.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    Pane pane;
    pane.id = ids ? ids[i] : 0;
    if (pane.id != ID_SEPARATOR) {
      pane.text = LoadResText(pane.id);
      pane.width = ControlTextWidth(m_hWnd, pane.text.Str());
    }
    m_panes.push_back(pane);
  }
  // The first pane holds messages and takes what the others leave.
  if (!m_panes.empty()) m_panes.front().style = SBPS_NOBORDERS | SBPS_STRETCH;
  // The parts must exist in the control before a text can be set on them.
  UpdateParts();
  for (int i = 0; i < GetCount(); ++i) PushText(i);
  return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_panes[static_cast<std::size_t>(i)].id == id) return i;
  }
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

// Asks the control, so the rectangle reflects the last parts sent and not the stored widths.
void CStatusBar::GetItemRect(int index, CRect* rect) const {
  GetStatusBarCtrl().GetRect(index, rect);
}

// Overwrites the whole style: leaving out SBPS_STRETCH stops the pane from stretching. `width` is
// the content width, without the padding PaneWidth adds.
void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& pane = m_panes[static_cast<std::size_t>(index)];
  pane.id = id;
  pane.style = style;
  pane.width = width;
  UpdateParts();
  PushText(index);
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  if (index < 0 || index >= GetCount()) {
    id = style = 0;
    width = 0;
    return;
  }
  const Pane& pane = m_panes[static_cast<std::size_t>(index)];
  id = pane.id;
  style = pane.style;
  width = pane.width;
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount()) return;
  Pane& pane = m_panes[static_cast<std::size_t>(index)];
  // Idle updates set the same style again and again; stopping here keeps them from redrawing the
  // pane.
  if (pane.style == style) return;
  // The XOR leaves just the bits that differ, so the parts are laid out again when stretching was
  // switched on or off.
  const bool layout = (pane.style ^ style) & SBPS_STRETCH;
  pane.style = style;
  if (layout) UpdateParts();
  PushText(index);
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update) {
  if (index < 0 || index >= GetCount()) return FALSE;
  Pane& pane = m_panes[static_cast<std::size_t>(index)];
  const CString value = text ? CString(text) : CString();
  // Unchanged text counts as success and causes no repaint. Null was turned into an empty text
  // above, so it clears the pane.
  if (pane.text == value) return TRUE;
  pane.text = value;
  PushText(index);
  // Paints now instead of waiting for the message loop, so progress text shows during a long
  // command.
  if (update) UpdateWindow();
  return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].text
                                          : CString();
}

void CStatusBar::GetPaneText(int index, CString& text) const { text = GetPaneText(index); }

// The index is not checked here; callers must pass a valid one.
void CStatusBar::PushText(int index) {
  if (!m_hWnd) return;
  const Pane& pane = m_panes[static_cast<std::size_t>(index)];
  // Only the bits the control knows are sent; SBPS_STRETCH and SBPS_DISABLED are the bar's own.
  const int type = static_cast<int>(pane.style & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW));
  // A disabled pane shows nothing.
  GetStatusBarCtrl().SetText((pane.style & SBPS_DISABLED) ? "" : pane.text.GetString(), index,
                             type);
}

int CStatusBar::PaneWidth(const Pane& pane) {
  // A content width of 40 takes 46 with borders and 40 without.
  return pane.width + ((pane.style & SBPS_NOBORDERS) ? 0 : kPanePadding);
}

int CStatusBar::CalcPanesWidth() const {
  if (m_panes.empty()) return 0;
  int total = kGap * (GetCount() - 1);
  for (const Pane& pane : m_panes) total += PaneWidth(pane);
  return total;
}

// The control wants right edges, not widths. In a bar 300 wide with an empty stretching pane and
// bordered panes of 40 and 30, fixed is 4 + 46 + 36 = 86, so the first pane gets 214 and the edges
// are 214, 262 and 300.
void CStatusBar::UpdateParts() {
  if (!m_hWnd || m_panes.empty()) return;
  CRect client;
  GetClientRect(&client);
  int fixed = kGap * (GetCount() - 1);
  for (const Pane& pane : m_panes) {
    if (!(pane.style & SBPS_STRETCH)) fixed += PaneWidth(pane);
  }
  std::vector<int> rights;
  int left = 0;
  for (const Pane& pane : m_panes) {
    const int width = (pane.style & SBPS_STRETCH)
                          ? std::max(PaneWidth(pane), client.Width() - fixed)
                          : PaneWidth(pane);
    rights.push_back(left + width);
    left += width + kGap;
  }
  GetStatusBarCtrl().SetParts(static_cast<int>(rights.size()), rights.data());
}

void CStatusBar::OnSize(UINT type, int cx, int cy) {
  CControlBar::OnSize(type, cx, cy);
  // The edges are absolute positions, so each new width needs them computed again.
  UpdateParts();
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  const CRect borders = BorderInsets();
  // Text 16 high with no border insets gives a bar 24 high.
  CSize size(0, ControlTextMetrics(m_hWnd).tmHeight + 8 + borders.top + borders.bottom);
  // 32767 asks for all the width there is.
  size.cx = stretch && horz ? 32767 : 0;
  return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  // The count and id are read anew on each turn, so a handler that removes panes can't send the
  // loop past the end.
  for (int i = 0; i < GetCount(); ++i) {
    const UINT id = m_panes[static_cast<std::size_t>(i)].id;
    if (id == ID_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = id;
    // Panes no handler claims keep their state.
    state.DoUpdate(target, FALSE);
  }
}

// Draws nothing by default; a bar with SBPS_OWNERDRAW panes overrides it.
void CStatusBar::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatusBar::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_DRAWITEM) {
    // The base class gets the first chance, and DrawItem runs only if it declines. Either way the
    // message is reported as handled.
    if (!CControlBar::OnChildNotify(msg, wParam, lParam, result))
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CControlBar::OnChildNotify(msg, wParam, lParam, result);
}
