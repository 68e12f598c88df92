/*
 * Shows the ticket's position, two status texts and a mail icon in a dialog bar under the options
 * window. Colours are kept in members and applied when a field asks for them in OnCtlColor, so the
 * methods that show something set the colour first and the text after it. Create records the
 * starting width, which OnSize needs to work out how far to move the fields. Clicks on the
 * position and the mail icon act on the ticket and the station through the frame pointer and the
 * station's windows.
 */
#include "manager/trading/optoe/OptionsOeStatusBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "manager/trading/ticket/L1Bars.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiTable.h"

namespace {
// The tips of the bar's fields, by control id.
constexpr std::pair<UINT, UINT> kOoeStatusTips[] = {{COptionsOeStatusBar::kPositionId, 3576},
                                                    {COptionsOeStatusBar::kMailId, 3575},
                                                    {COptionsOeStatusBar::kStatusId, 3573},
                                                    {COptionsOeStatusBar::kStatus2Id, 3574}};
}  // namespace

IMPLEMENT_DYNAMIC(COptionsOeStatusBar, CDialogBar)

BEGIN_MESSAGE_MAP(COptionsOeStatusBar, CDialogBar)
ON_WM_CTLCOLOR()
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL COptionsOeStatusBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  // The template's width is the baseline for OnSize, which does nothing while it is 0 or less.
  m_laidOutWidth = m_sizeDefault.cx;
  m_statusColour = GetSysColor(COLOR_MENUTEXT);
  EnableToolTips(TRUE);
  Reset();
  UpdateMailIcon();
  return TRUE;
}

void COptionsOeStatusBar::SetPositionLook(const CString& text, COLORREF back, COLORREF fore) {
  m_positionBack = back;
  m_positionText = fore;
  // The old brush is released before a new one is made, as a brush object holds one handle at a
  // time. It stays a member because OnCtlColor returns it and the system paints with it
  // afterwards.
  m_positionBrush.DeleteObject();
  m_positionBrush.CreateSolidBrush(back);
  SetItemText(kPositionId, text);
}

void COptionsOeStatusBar::Reset() {
  SetItemText(kStatusId, "");
  SetItemText(kStatus2Id, "");
  // Only the text of a zero position is taken from PositionLook; the colours are the plain system
  // ones, unlike in ShowPosition.
  SetPositionLook(PositionLook(0).text, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_MENUTEXT));
  Invalidate();
  UpdateWindow();
}

void COptionsOeStatusBar::ShowPosition() {
  // Without a frame the bar shows the look of a zero position.
  const SPositionLook look = PositionLook(m_frame ? m_frame->GetPosition() : 0);
  SetPositionLook(look.text, look.back, look.fore);
  UpdateWindow();
}

void COptionsOeStatusBar::ShowStatus(const CString& text, COLORREF colour) {
  m_statusColour = colour;
  SetItemText(kStatusId, text);
  UpdateWindow();
}

void COptionsOeStatusBar::ShowStatus2(const CString& text) { SetItemText(kStatus2Id, text); }

void COptionsOeStatusBar::UpdateMailIcon() {
  // The current icon is passed in and the returned one kept, so the next update starts from what
  // is on display.
  m_mailIcon = UpdateMailIconOf(GetDlgItem(kMailId), m_mailIcon);
}

CString COptionsOeStatusBar::ItemText(UINT id) const {
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  return text;
}

void COptionsOeStatusBar::SetItemText(UINT id, const CString& text) {
  SetDlgItemText(static_cast<int>(id), text);
}

HBRUSH COptionsOeStatusBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  // The base runs first, and its brush serves every field but the position.
  HBRUSH brush = CDialogBar::OnCtlColor(dc, wnd, kind);
  if (!wnd || !dc) return brush;
  const int id = wnd->GetDlgCtrlID();
  if (id == static_cast<int>(kPositionId)) {
    dc->SetTextColor(m_positionText);
    // The text background has to match the brush, or the letters would stand in boxes of another
    // colour.
    dc->SetBkColor(m_positionBack);
    return m_positionBrush;
  }
  if (id == static_cast<int>(kStatusId)) dc->SetTextColor(m_statusColour);
  return brush;
}

// Widening the bar widens the status line; the fields right of it keep their place at the edge.
void COptionsOeStatusBar::OnSize(UINT type, int cx, int cy) {
  CDialogBar::OnSize(type, cx, cy);
  // A width of 0, as when minimised, is skipped without being recorded, so the next real size is
  // still measured against the last good layout.
  if (m_laidOutWidth <= 0 || cx <= 0) return;
  // Only the change counts. From 600 to 650, d is 50: the status line grows by 50 and the other
  // three move right by 50. Narrowing gives a negative d.
  const int d = cx - m_laidOutWidth;
  if (d == 0) return;
  m_laidOutWidth = cx;
  for (UINT id : {kStatusId, kStatus2Id, kMailId, kPositionId}) {
    CWnd* item = GetDlgItem(id);
    if (!item) continue;
    CRect r;
    item->GetWindowRect(&r);
    ScreenToClient(&r);
    if (id == kStatusId) {
      // The width stops at 0, since a strong narrowing could otherwise make it negative.
      item->MoveWindow(r.left, r.top, std::max(0, r.Width() + d), r.Height());
    } else {
      item->MoveWindow(r.left + d, r.top, r.Width(), r.Height());
    }
  }
}

BOOL COptionsOeStatusBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kPositionId && code == STN_CLICKED) {
    COptionsOeView* view = m_frame ? m_frame->GetView() : nullptr;
    // A quantity has no sign, so a position of -5 puts 5 in the ticket. The side is not touched
    // here.
    if (view) view->PutQuantity(std::abs(m_frame->GetPosition()));
    return TRUE;
  }
  if (id == kMailId && code == STN_DBLCLK) {
    if (HasGlobal()) StationWindows().OpenMailWindow();
    return TRUE;
  }
  return CDialogBar::OnCommand(wParam, lParam);
}

BOOL COptionsOeStatusBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->code != TTN_NEEDTEXT) return CDialogBar::OnNotify(wParam, lParam, result);
  auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
  // Without this flag idFrom is a plain id and not a window handle, and the cast below would be
  // wrong.
  if ((tip->uFlags & TTF_IDISHWND) == 0) return CDialogBar::OnNotify(wParam, lParam, result);
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
  const auto* found = std::find_if(std::begin(kOoeStatusTips), std::end(kOoeStatusTips),
                                   [id](const auto& tipOf) { return tipOf.first == id; });
  if (found == std::end(kOoeStatusTips)) return CDialogBar::OnNotify(wParam, lParam, result);
  // The text is copied into the structure's own buffer, which outlives the loaded string; a longer
  // tip is cut to fit.
  std::snprintf(tip->szText, sizeof tip->szText, "%s", LoadResText(found->second).GetString());
  tip->lpszText = tip->szText;
  if (result) *result = 0;
  return TRUE;
}
