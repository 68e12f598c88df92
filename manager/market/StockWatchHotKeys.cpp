// The stock watch's hot keys: window keys run the window's own actions (order windows, closing
// positions, the link, the order-target window) or the program-wide ones; order keys build the
// row's order from the key's fields and the selected line's symbol and send it, once per
// repetition and per destination of a multi-destination list. A refused order is explained, or
// with the level 1 option handed to a level 1 window to be completed there.

#include <optional>

#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/trading/hotkeys/LineHotKeys.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kTextCaption = 251;
constexpr UINT kStockWatchHotKeysBuy = 2709;
constexpr UINT kStockWatchHotKeysSell = 2710;
constexpr UINT kStockWatchHotKeysShort = 2711;

}  // namespace

// --- Commands to keys ---------------------------------------------------------------------------

BOOL CStockWatchView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  // The header's mouse posts carry its id and the point.
  if (lParam != 0 && TakeHeaderCommand(wParam, lParam)) return TRUE;
  if (m_station && lParam == 0) {
    const CHotKeyTable& keys = StationHotKeys();
    if (keys.IsHotKeyCommand(id)) {
      m_lastHotKey = id;
      const CHotKeyRow* row = keys.FindRow(id);
      if (row && row->Category == CHotKeyRow::kCategoryWindow) DoHotKeyAction(*row);
    } else if (keys.IsAltHotKeyCommand(id)) {
      m_lastHotKey = static_cast<WORD>(id - CHotKeyTable::kAltOffset);
      const CHotKeyRow* row = keys.FindRow(m_lastHotKey);
      if (row && row->Category == CHotKeyRow::kCategoryWindow) {
        DoHotKeyAction(*row);
      } else {
        DoAltHotKey(row);
      }
    }
  }
  return CListWindowView::OnCommand(wParam, lParam);
}

namespace {

// The window keys' actions the stock watch runs itself (the numbers the hot-key file stores).
enum SwWindowKeyAction : int {
  kKeyBuyWindow = 13,
  kKeySellWindow = 14,
  kKeyShortWindow = 15,
  kKeyCloseAllRows = 19,
  kKeyCloseLongRows = 20,
  kKeyCloseShortRows = 21,
  kKeyLinkSymbol = 27,
  kKeySendToOrderWindow = 30,
  kKeyClosePutRows = 58,
  kKeyCloseCallRows = 59,
};

}  // namespace

void CStockWatchView::DoHotKeyAction(const CHotKeyRow& row) {
  switch (row.Action) {
    case kKeyBuyWindow:
      OpenOrderEntry(LoadResText(kStockWatchHotKeysBuy));
      break;
    case kKeySellWindow:
      OpenOrderEntry(LoadResText(kStockWatchHotKeysSell));
      break;
    case kKeyShortWindow:
      OpenOrderEntry(LoadResText(kStockWatchHotKeysShort));
      break;
    case kKeyCloseAllRows:
      OnCommandRange(kCmdCloseAllRows);
      break;
    case kKeyCloseLongRows:
      OnCommandRange(kCmdCloseLongRows);
      break;
    case kKeyCloseShortRows:
      OnCommandRange(kCmdCloseShortRows);
      break;
    case kKeyClosePutRows:
      OnCommandRange(kCmdClosePutRows);
      break;
    case kKeyCloseCallRows:
      OnCommandRange(kCmdCloseCallRows);
      break;
    case kKeyLinkSymbol:
      LinkSelectedSymbol();
      break;
    case kKeySendToOrderWindow:
      SendSymbolToOrderWindow();
      break;
    default:
      if (m_station) StationWindows().DoWindowHotKey(row, m_frame);
      break;
  }
}

CSwRow* CStockWatchView::GetFocusRow() const {
  CListCtrl& list = GetListCtrl();
  return list.GetSelectedCount() == 1 ? GetRow(list.GetSelectionMark()) : nullptr;
}

// --- Sending an order key -----------------------------------------------------------------------

// The watch keeps no order fields: a key that leaves one to the window is refused unless a level
// 1 window completes the order.
hotkeys::SLineHotKeyWindow CStockWatchView::HotKeyWindow() {
  hotkeys::SLineHotKeyWindow window;
  window.view = this;
  window.frame = m_frame;
  window.caption = kTextCaption;
  window.defaultQuantity = [this](const CString& sym, const CString& side, int position,
                                  char instrument) {
    return GetDefaultQuantity(sym, side, position, instrument);
  };
  return window;
}

std::optional<hotkeys::SHotKeyLine> CStockWatchView::HotKeyLine(const CSwRow* row) {
  if (!row) return std::nullopt;
  hotkeys::SHotKeyLine line;
  line.quote = row->quoteInfo;
  line.symbol = row->symbol;
  return line;
}

void CStockWatchView::DoAltHotKey(const CHotKeyRow* hotKey) {
  if (!hotKey || !m_station) return;
  hotkeys::SendLineHotKey(m_lastHotKey, HotKeyWindow(),
                          [this] { return HotKeyLine(GetFocusRow()); });
}

bool CStockWatchView::SendHotKeyOrder(const CHotKeyRow* hotKey, CSwRow* row,
                                      const CString& destOverride) {
  if (!m_station) return false;
  const std::optional<hotkeys::SHotKeyLine> line = HotKeyLine(row);
  return hotkeys::SendLineHotKeyOrder(hotKey, line ? &*line : nullptr, destOverride,
                                      HotKeyWindow());
}
