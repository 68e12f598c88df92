// The drawing services of the central object: the two-part gradient, colour darkening, the
// colour of an order row by its status, the helpers of the destination combos and lists, and
// the fixed colours and pictures of the login dialogs and the banner.

#include <algorithm>
#include <vector>

#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/Global.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "utility/MsgEnums.h"

// Gives windows their shared drawing objects, computed colours and list helpers. The colour
// functions work from their arguments alone and return a value, while the combo and list box
// helpers change the control they are given and do nothing on null. Stepping through destinations
// and filling the name combo read the current Settings on each call, so a change there shows at
// the next call.
void CGlobal::CreateGdiObjects() { Drawing.Create(m_buttonFace); }

void CSharedDrawing::DrawGradient(CDC* dc, const CRect& rect, COLORREF solid, WORD red1,
                                  WORD green1, WORD blue1, WORD red2, WORD green2, WORD blue2) {
  if (!dc) return;
  // The split lies one pixel below the middle: top 0 and bottom 20 give 11, so the solid part
  // fills rows 11 to 19.
  const int split = rect.top + (rect.bottom - rect.top) / 2 + 1;
  TRIVERTEX vertices[2];
  vertices[0].x = rect.left;
  vertices[0].y = rect.top;
  vertices[0].Red = red1;
  vertices[0].Green = green1;
  vertices[0].Blue = blue1;
  vertices[1].x = rect.right;
  vertices[1].y = split;
  vertices[1].Red = red2;
  vertices[1].Green = green2;
  vertices[1].Blue = blue2;
  GRADIENT_RECT mesh;
  dc->GradientFill(vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  dc->FillSolidRect(CRect(rect.left, split, rect.right, rect.bottom), solid);
}

COLORREF CSharedDrawing::DarkenColor(COLORREF color, int amount) {
  int channels[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
  // The darkening is spread over the channels that still have light; a channel that reaches 0
  // hands its part to the others on the next pass.
  while (amount > 0 && CountEmptyChannels(channels[0], channels[1], channels[2]) < 3) {
    // RGB(10, 100, 200) darkened by 90: the share is 30, but the first channel has only 10 to
    // give, leaving (0, 70, 170) and 20 to go. Two channels then give 10 each, for RGB(0, 60,
    // 160).
    const int share = amount / (3 - CountEmptyChannels(channels[0], channels[1], channels[2]));
    // An amount smaller than the number of lit channels divides to 0; without this exit the loop
    // would never end. That remainder, 2 at most, is dropped.
    if (share <= 0) break;
    for (int& channel : channels) {
      if (channel <= 0) continue;
      const int taken = std::min(channel, share);
      channel -= taken;
      amount -= taken;
    }
  }
  return RGB(channels[0], channels[1], channels[2]);
}

COLORREF CSharedDrawing::GetOrderStatusColor(const COrderUpdateItem* order, int cellKind) {
  if (!order) return GetSysColor(COLOR_WINDOWTEXT);
  const bool dark = cellKind == 7 || cellKind == 11;
  const bool locate = cellKind == 100;
  // A partly executed order that is still working shows its executions.
  if (order->CumExecQty > 0 && order->Status != OrderStatus::Filled &&
      order->Status != OrderStatus::PartiallyFilled) {
    // This comes before the switch, so executions outrank the status: a Canceled order with
    // CumExecQty 300 is green here, not grey.
    return dark ? RGB(64, 128, 64) : RGB(128, 255, 128);
  }
  switch (order->Status) {
    case OrderStatus::PendingCancel:
    case OrderStatus::PendingReplace:
    case OrderStatus::PendingNew:
      return dark ? RGB(128, 128, 0) : RGB(255, 255, 32);
    case OrderStatus::DoneForDay:
    case OrderStatus::Canceled:
    case OrderStatus::Expired:
      return dark ? RGB(128, 128, 128) : RGB(176, 176, 176);
    case OrderStatus::Filled:
    case OrderStatus::PartiallyFilled:
      return locate ? RGB(64, 255, 64) : (dark ? RGB(0, 128, 0) : RGB(32, 255, 32));
    case OrderStatus::Stopped:
    case OrderStatus::Suspended:
    case OrderStatus::Replaced:
    case OrderStatus::New:
    case OrderStatus::AcceptedForBidding:
      return locate ? RGB(230, 230, 230) : (dark ? RGB(0, 0, 0) : RGB(255, 255, 255));
    case OrderStatus::Adjusted:
      return dark ? RGB(228, 114, 0) : RGB(255, 169, 83);
    default:
      // Any status without a case of its own ends up red.
      return locate ? RGB(255, 72, 72) : (dark ? RGB(255, 0, 0) : RGB(255, 64, 64));
  }
}

void CGlobal::FillBracketedNameCombo(CComboBox* combo, char instrument) {
  if (!combo || (instrument != 'E' && instrument != 'O')) return;
  const auto& lists = instrument == 'E' ? Settings.MultiLists : Settings.OptMultiLists;
  CStringList names;
  for (const auto& [name, contents] : lists) {
    CString bare = name;
    // Names are compared and sorted bare, so "[A]" and "A" both end as the one entry "[A]".
    bare.Remove('[');
    bare.Remove(']');
    names.AddTail(bare);
  }
  CCodeTexts::SortStringList(names);
  for (const CString& name : names) {
    const CString entry = "[" + name + "]";
    // The combo is not cleared first; entries already in it stay, and a repeated call adds no
    // duplicates.
    if (combo->FindStringExact(-1, entry) < 0) combo->AddString(entry);
  }
}

void CStationWindows::ComboMoveToTop(CComboBox* combo, const CString& text) {
  if (!combo || text.IsEmpty()) return;
  if (const int found = combo->FindStringExact(-1, text); found >= 0) {
    // The old entry goes before the new one is inserted, so the text stands in the list once.
    combo->DeleteString(static_cast<UINT>(found));
  }
  combo->InsertString(0, text);
  combo->SetCurSel(0);
}

void CStationWindows::SetListBoxExtent(CListBox* list) {
  if (!list) return;
  CDC* dc = list->GetDC();
  if (!dc) return;
  // Widths must be measured in the list's own font, as a fresh DC has another one selected; the
  // old font goes back before the DC is released.
  CFont* old = dc->SelectObject(list->GetFont());
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  int extent = 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString text;
    list->GetText(i, text);
    extent =
        std::max(extent, static_cast<int>(dc->GetTextExtent(text).cx + metrics.tmAveCharWidth));
  }
  dc->SelectObject(old);
  list->ReleaseDC(dc);
  // A list box does not widen its scroll range by itself when texts are added, so call this after
  // filling it; an empty list gets 0.
  list->SetHorizontalExtent(extent);
}

CString CGlobal::GetNextListEntry(const CString& text) const {
  const std::vector<CString> list(Settings.QuickOeDests.begin(), Settings.QuickOeDests.end());
  if (list.empty()) return {};
  const auto found = std::find(list.begin(), list.end(), text);
  // With A, B, C the entry after B is C; after C, or after a text not in the list, it is A.
  if (found == list.end() || found + 1 == list.end()) return list.front();
  return *(found + 1);
}

CString CGlobal::GetPrevListEntry(const CString& text) const {
  const std::vector<CString> list(Settings.QuickOeDests.begin(), Settings.QuickOeDests.end());
  if (list.empty()) return {};
  // Searching backwards makes found + 1 the entry before: B gives A, while A or an unknown text
  // wraps to the last entry.
  const auto found = std::find(list.rbegin(), list.rend(), text);
  if (found == list.rend() || found + 1 == list.rend()) return list.back();
  return *(found + 1);
}

UINT CGlobal::GetBannerBitmapId() const {
  // This test comes first, so it decides over the command line's choice.
  if (HasSungardMarkets()) return 2360;
  return CmdLine.Vivedora ? 615 : 652;
}
