#pragma once
// Two of the level 2 window's dialog bars.
//
// CL2ExQuoteBar: the level 2 window's extra quote bar (template 498, below the level 1 bar):
// the symbol's imbalance at its exchange and, where the station may see it, at the second
// market, the imbalance's reference price and the day's open. Shown from the View menu and kept
// with the window's bars ("DialogBars", sixth flag).

#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"

class CListCtrl;
class CMdxInfo;
class CQuoteInfo;

class CL2ExQuoteBar : public CDialogBar {
  DECLARE_DYNAMIC(CL2ExQuoteBar)

 public:
  static constexpr UINT kTemplate = 498;
  static constexpr UINT kBarId = 506;
  static constexpr UINT kExchangeId = 1010;
  static constexpr UINT kSecondId = 1011;
  static constexpr UINT kPriceId = 1012;
  static constexpr UINT kOpenId = 1013;

  // The bar from its own template under its own id.
  BOOL CreateBar(CWnd* parent, UINT style);
  CString GetField(UINT id) const;
  void SetField(UINT id, const CString& text);
  // The market-status record's figures (none: the three fields empty). A quantity shows its
  // size grouped in thousands, blue for a buy imbalance and red for a sell one; the second
  // market's only with `secondEntitled`; the price at `decimals` with the quote record's display
  // code (none without a quote record).
  void ShowValues(const CMdxInfo* info, const CQuoteInfo* quote, int decimals, bool secondEntitled);
  void Clear();
  COLORREF GetTextColor(UINT id) const;

  // The shown quantity of a signed pair: its first, or its second when the first is 0.
  static int PairQuantity(int first, int second) { return first != 0 ? first : second; }

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowQuantity(UINT id, int quantity);
  COLORREF m_exchangeColor = RGB(0, 0, 255);
  COLORREF m_secondColor = RGB(0, 0, 255);
};

// COpenOrdersBar: the open-orders strip of the level 2 window (template 233): a report list one
// header high (cancel, side, quantity). On this station nothing adds its rows (the own-order
// rows belong to unrestricted stations), so its menu's commands stay disabled. Shown from the
// View menu and kept as the fourth "DialogBars" flag.
class COpenOrdersBar : public CDialogBar {
  DECLARE_DYNAMIC(COpenOrdersBar)

 public:
  static constexpr UINT kTemplate = 233;
  static constexpr UINT kBarId = 503;
  static constexpr UINT kListId = 1201;
  static constexpr UINT kMenu = 385;
  // The menu's actions on the list's top row.
  static constexpr UINT kCmdCancel = 33164;
  static constexpr UINT kCmdChange = 33165;
  static constexpr UINT kCmdHistory = 33166;

  // The bar from its own template under its own id.
  BOOL CreateBar(CWnd* parent, UINT style);
  CListCtrl* List() const;
  // The list in `font` (the view's bold font; none keeps it), the bar one header high and the
  // columns fitted to the bar.
  void RefreshLayout(CFont* font);
  void UpdateHeight();
  void UpdateColumnWidths();
  // Whether the list has a top row its commands could act on.
  bool HasTopRow() const;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnListRightClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
