// The options ticket's form layout: the bars the trader shows stacked from the top, the grids
// below them, the hot-key buttons on their rows, and the View commands that switch bars.

#include <algorithm>

#include "guilib/GridCtrl.h"
#include "guilib/OrvButton.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/leveltwo/L2HkButtonBar.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/SysMetrics.h"

namespace {

// The View menu's command of each bar, by bar.
constexpr UINT kOoeBarCommands[optoe::kBarCount] = {32803, 33146, 59149, 32789, 33158,
                                                    33220, 33263, 40102, 33170};
constexpr int kOoeFirstBarTop = 3;
constexpr int kOoeGridMargin = 2;
constexpr int kOoeHkRowHeight = 22;

// A hot-key button shows its key's label, empty while the key is not in the live table.
CString HotKeyButtonLabel(WORD id) {
  if (!HasGlobal()) return {};
  const CHotKeyRow* row = StationHotKeys().FindRow(id);
  return row ? row->Label : CString();
}

}  // namespace

namespace optoe {

SStack StackBars(const std::array<bool, kBarCount>& bars, int hkButtonRows) {
  SStack stack;
  stack.top.fill(-1);
  int y = kOoeFirstBarTop;
  for (const SBand& band : kBands) {
    if (!bars[band.bar]) continue;
    stack.top[band.bar] = y;
    y += band.bar == kHkButtonBar ? band.height * std::max(hkButtonRows, 1) : band.height;
  }
  stack.gridTop = y + kOoeGridMargin;
  return stack;
}

SGridPlaces PlaceGrids(const CRect& client, int gridTop, int scrollWidth) {
  const int half = client.Width() / 2;
  const int sb = scrollWidth / 2;
  const int bottom = std::max(gridTop, static_cast<int>(client.bottom));
  SGridPlaces places;
  places.bid = CRect(0, gridTop, half - sb - 1, bottom);
  places.ask = CRect(half - sb + 1, gridTop, half - sb + 1 + half + sb - 1, bottom);
  places.exch = CRect(0, gridTop, client.Width(), bottom);
  return places;
}

}  // namespace optoe

void COptionsOeView::CollectBands() {
  for (auto& controls : m_bandControls) controls.clear();
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow(GW_HWNDNEXT)) {
    const int id = child->GetDlgCtrlID();
    // The history list is never shown: the history button drops its entries down.
    if (id == static_cast<int>(kBidGridId) || id == static_cast<int>(kAskGridId) ||
        id == static_cast<int>(kExchGridId) || id == static_cast<int>(kHistoryListId)) {
      continue;
    }
    CRect r;
    child->GetWindowRect(&r);
    ScreenToClient(&r);
    // The lowest band that starts at or above the control's top holds it.
    const optoe::SBand* holder = nullptr;
    for (const optoe::SBand& band : optoe::kBands) {
      if (band.templateTop <= r.top && (!holder || band.templateTop > holder->templateTop)) {
        holder = &band;
      }
    }
    if (!holder) continue;
    m_bandControls[holder->bar].push_back({child->GetSafeHwnd(), r.top - holder->templateTop});
  }
}

void COptionsOeView::LayoutPanes() {
  if (!m_bidGrid || !m_bidGrid->GetSafeHwnd()) return;
  const optoe::SStack stack = optoe::StackBars(m_settings.bars, m_settings.hkButtonRows);
  for (int bar = 0; bar < optoe::kBarCount; ++bar) {
    const int top = stack.top[static_cast<std::size_t>(bar)];
    for (const SBandControl& control : m_bandControls[static_cast<std::size_t>(bar)]) {
      CWnd* wnd = CWnd::FromHandle(control.hwnd);
      if (!wnd) continue;
      // The greek fields and the hot-key buttons show as their own layouts decide.
      const bool ownLayout = bar == optoe::kGreekBar || bar == optoe::kHkButtonBar;
      if (top < 0) {
        wnd->ShowWindow(SW_HIDE);
        continue;
      }
      CRect r;
      wnd->GetWindowRect(&r);
      ScreenToClient(&r);
      if (r.top != top + control.offset) {
        wnd->MoveWindow(r.left, top + control.offset, r.Width(), r.Height());
      }
      if (!ownLayout) wnd->ShowWindow(SW_SHOW);
    }
  }
  LayoutGreekBar();
  LayoutHotKeyButtons(stack.top[optoe::kHkButtonBar]);
  m_gridTop = stack.gridTop;
  PlaceGrids();
  Invalidate();
}

void COptionsOeView::PlaceGrids() {
  if (!m_bidGrid || !m_bidGrid->GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int scroll = m_settings.showScroll ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const optoe::SGridPlaces places = optoe::PlaceGrids(client, m_gridTop, scroll);
  m_bidGrid->MoveWindow(places.bid);
  m_askGrid->MoveWindow(places.ask);
  m_exchGrid->MoveWindow(places.exch);
  const bool shown = m_settings.bars[optoe::kGridsBar];
  const bool exch = m_frame && m_frame->IsExchView();
  m_bidGrid->ShowWindow(shown && !exch ? SW_SHOW : SW_HIDE);
  m_askGrid->ShowWindow(shown && !exch ? SW_SHOW : SW_HIDE);
  m_exchGrid->ShowWindow(shown && exch ? SW_SHOW : SW_HIDE);
  AutoSizeColumns(false);
}

void COptionsOeView::LayoutHotKeyButtons(int top) {
  for (std::size_t slot = 0; slot < m_hkButtons.size(); ++slot) {
    if (m_hkButtons[slot].GetSafeHwnd()) m_hkButtons[slot].ShowWindow(SW_HIDE);
  }
  if (top < 0) return;
  CRect client;
  GetClientRect(&client);
  const auto places = PlaceHkButtons(m_settings.hkButtons, m_settings.hkButtonRows,
                                     client.Width() - 3, kOoeHkRowHeight);
  for (const SHkButtonPlace& place : places) {
    COrvButton& button = m_hkButtons[static_cast<std::size_t>(place.slot)];
    if (!button.GetSafeHwnd()) continue;
    CRect r = place.rect;
    r.OffsetRect(2, top);
    button.MoveWindow(r);
    const SHkButton& entry = m_settings.hkButtons[static_cast<std::size_t>(place.slot)];
    button.m_faceColor = entry.Background;
    button.m_textColor = entry.Text;
    button.SetWindowText(HotKeyButtonLabel(entry.CommandId));
    button.ShowWindow(SW_SHOW);
  }
}

void COptionsOeView::ToggleBar(optoe::Bar bar) {
  m_settings.bars[bar] = !m_settings.bars[bar];
  LayoutPanes();
}

void COptionsOeView::OnToggleBarCommand(UINT id) {
  for (int bar = 0; bar < optoe::kBarCount; ++bar) {
    // The desk-order bar comes and goes with desk orders only.
    if (kOoeBarCommands[bar] != id) continue;
    // Desk mode starts with a desk order; the command only leaves it.
    if (bar == optoe::kDeskOrderBar) {
      if (IsDeskMode()) SetDeskMode(false);
    } else {
      ToggleBar(static_cast<optoe::Bar>(bar));
    }
  }
}

void COptionsOeView::OnUpdateBar(CCmdUI* cmd) {
  for (int bar = 0; bar < optoe::kBarCount; ++bar) {
    if (kOoeBarCommands[bar] != cmd->m_nID) continue;
    cmd->Enable(bar != optoe::kDeskOrderBar || IsDeskMode());
    cmd->SetCheck(m_settings.bars[static_cast<std::size_t>(bar)] ? 1 : 0);
  }
}
