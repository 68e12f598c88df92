#pragma once
// CTmQuickChangeDlg: a small box in the tooltip colours over a working order. Left and Right
// step its quantity by the round lot, Up and Down its price by the tick; Enter accepts, Escape
// lets it go. The opener reads the quantity and price after OK and sends the change.

#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class CFont;
class COrderUpdateItem;

class CTmQuickChangeDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 662;
  static constexpr int kTextId = 1083;

  // `price` is the order's working price (its stop for a stop order).
  CTmQuickChangeDlg(const COrderUpdateItem& order, double price, CWnd* parent);

  int GetQty() const { return m_qty; }
  double GetPrice() const { return m_price; }
  // Placed below `anchor` (screen coordinates), or above it.
  void SetAnchor(const CRect& anchor, bool above) {
    m_anchor = anchor;
    m_above = above;
  }
  void SetTextFont(CFont* font) { m_font = font; }
  // The order changed at the server (its record id came again): the box closes unchanged.
  void CloseIfOrder(int recordId);
  // One arrow key's step; false for any other key.
  bool Step(UINT key);
  CString GetText() const;

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void Refresh();
  int QtyStep() const;
  double PriceStep() const;

  // Opened in a running station: its parts (StationParts.h) are there to be used.
  bool m_station;
  // What the steps need of the order, copied: its record may be freed while the box is open.
  CString m_sym;
  char m_instrument;
  int m_recordId;
  bool m_netPrice;
  int m_qty;
  double m_price;
  bool m_above = false;
  CRect m_anchor;
  CFont* m_font = nullptr;
  CBrush m_infoBrush;
};
