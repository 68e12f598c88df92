#pragma once
// The top-ten window (kind 126): one ranked list of a market that the quote server keeps (most
// active, net or percent gainers and losers), twenty ranks with live quotes. The frame holds the
// list and quote subscriptions and merges pushed rankings; the view paints the rows as
// TopTenLook.h says and carries the trader's commands. Its settings live in "TopTen-%d"
// ("TopTen-0" is what new windows start from).

#include <array>
#include <memory>
#include <set>

#include "guilib/ReportListView.h"
#include "manager/market/topten/TopTenList.h"
#include "manager/market/topten/TopTenLook.h"
#include "manager/windows/MarketFrame.h"
#include "manager/windows/MarketFrameParts.h"
#include "platform/ui/frames/Dialog.h"

class CAlert2Msg;
class CQuoteInfo;
class CQuoteMsg;
class CQuoteRplyMsg;
class CTopTenView;
class COrvStatusBar;

class CTopTenFrame : public CMarketFrame {
  DECLARE_DYNCREATE(CTopTenFrame)

 public:
  static constexpr int kKind = 126;
  static constexpr UINT kTemplate = 201;

  CTopTenFrame();
  ~CTopTenFrame() override;

  CTopTenView* GetView() const { return m_view; }
  void SetView(CTopTenView* view) { m_view = view; }
  const CString& GetListCode() const { return m_listCode; }

  // Subscribes to the list `code` (it becomes the current one), or cancels it together with the
  // quotes of its symbols; the rows are cleared either way.
  void SelectList(const CString& code, bool subscribe);
  void SubscribeQuotes(const std::vector<CString>& symbols, bool subscribe);

  // ---- CBaseFrame
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnAccountsReset() override;
  void OnFastTimer2() override;
  void OnTimer1s() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnClose();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  DECLARE_MESSAGE_MAP()

 private:
  void RegisterAlerts(bool on);

  CTopTenView* m_view = nullptr;
  CString m_listCode;
};

class CTopTenView : public CReportListView {
  DECLARE_DYNCREATE(CTopTenView)

 public:
  static constexpr int kColumns = STopTenSettings::kColumns;
  static constexpr UINT kCmdBuy = 32901;
  static constexpr UINT kCmdSell = 32902;
  static constexpr UINT kCmdShort = 32903;
  static constexpr UINT kCmdLinkSymbol = 32913;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr UINT kCmdChooseList = 33018;
  static constexpr UINT kCmdSettings = 32919;
  static constexpr UINT kFirstListCommand = 32978;
  static constexpr UINT kLastListCommand = 33970;

  CTopTenView();
  ~CTopTenView() override;

  void OnInitialUpdate() override;
  CTopTenRows& Rows() { return m_rows; }
  const STopTenSettings& Settings() const { return m_settings; }
  int Decimals() const { return m_decimals; }
  // Builds the list of the chosen kind and market; a list already shown is asked for again
  // only when `force`.
  void ApplyListChoice(bool force);
  void ChooseList(int kind, int market);

  void OnTopTenList(const std::vector<CString>& ranking, bool reply);
  void OnQuoteReply(const CQuoteRplyMsg& reply);
  void OnQuoteUpdate(const CQuoteMsg& quote, CQuoteInfo* record);
  void OnAlert(const CAlert2Msg& alert);
  // The row's texts of the values named (all by default).
  static constexpr unsigned kTradeTexts = 1;
  static constexpr unsigned kOpenTexts = 2;
  static constexpr unsigned kHighText = 4;
  static constexpr unsigned kLowText = 8;
  static constexpr unsigned kAllTexts = 0xFF;
  void FillRowTexts(CSwRow& row, unsigned parts = kAllTexts);
  void RefillRows();
  void RepaintDirtyRows();
  void CountDownHighlights();
  void ForgetAccounts();
  // The text of a cell (list position, column id).
  CString CellText(int position, int column) const;
  // The selected rows' symbols with their underlyings, as a drag carries them; empty when no
  // selected row has a symbol.
  CString DragText() const;
  bool IsDirty(int position) const { return m_dirty.count(position) != 0; }

  void LoadSettings();
  // What the settings dialog chose: the record, the list font and the shown columns (a column
  // shown again comes back at a readable width); saved at once.
  void ApplySettings(const STopTenSettings& settings, const LOGFONT& font,
                     const std::array<int, kColumns>& shown);
  // Into the frame's section, or (`toTemplate`, from window 1 only) into "TopTen-0".
  void SaveSettings(bool toTemplate);

 protected:
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnDividerDoubleClick(NMHDR* header, LRESULT* result);
  void OnBeginDrag(NMHDR* header, LRESULT* result);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnChooseList();
  void OnSettings();
  void OnLinkSymbol();
  void OnToOrderWindow();
  void OnUpdateOneRow(CCmdUI* cmd);
  void OnOrder(UINT id);
  void OnUpdateOrder(CCmdUI* cmd);
  BOOL OnListCommand(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildColumns();
  void CollectColumnLayout();
  // The width that shows a column's heading and its widest text whole.
  int FittingWidth(int column);
  // The drawn columns: status icons (12), last ticks (14), bid and ask ticks (15).
  void DrawPicture(CDC& dc, const CSwRow& row, int column, const CRect& box) const;
  // The bid and ask sizes with the "x" between them at the cell's middle.
  void DrawSizes(CDC& dc, const CSwRow& row, const CRect& box, COLORREF colour) const;
  // The one selected row with a quote record and a symbol, or null.
  CSwRow* SelectedRow() const;
  void OpenOrder(const CSwRow& row, UINT sideText);
  // The order window of the one selected row, or with the list order switch one list order of
  // every selected row.
  void OrderSelected(UINT sideText);
  void ShowMenu(CPoint screen);

  CTopTenFrame* m_frame = nullptr;
  CTopTenRows m_rows;
  STopTenSettings m_settings;
  int m_decimals = 5;
  std::set<int> m_dirty;
  LOGFONT m_font{};
  CListRightDrag m_mouse;
};

// The list choice: a kind and a market (-1: none).
class CSelectTopTenDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 200;
  static constexpr UINT kKindCombo = 1159;
  static constexpr UINT kMarketCombo = 1166;

  CSelectTopTenDlg(int kind, int market, CWnd* parent);
  int Kind() const { return m_kind; }
  int Market() const { return m_market; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int m_kind;
  int m_market;
};
