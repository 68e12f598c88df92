#pragma once
// CLoeView: the list order entry's form. An entry panel on top sets one value for every row (or
// the rows whose symbol is selected); the grid below holds one prepared order per symbol. "Send
// All" checks and sends every ticked row, "Cancel All" cancels what the last send produced. The
// rows and the panel are kept in the window's layout section as staged-order texts.

#include <array>
#include <memory>
#include <vector>

#include "guilib/OrderEdits.h"
#include "guilib/OrvHeaderCtrl.h"
#include "guilib/settings/OrvColumn.h"
#include "manager/trading/listoe/LoeLivePrices.h"
#include "manager/trading/listoe/LoeOrderCheck.h"
#include "manager/trading/listoe/LoeRules.h"
#include "platform/ui/frames/FormView.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"

class CCancelDialog;
class CGridCtrl;
class CLoeFrame;
class COrderMsg;
class CQuoteInfo;
class CStagedOrder;

// One prepared order: everything but the side, which the panel gives the whole window.
struct SLoeRow {
  CString symbol;
  int qty = 0;
  bool send = true;
  int kind = 0;  // the price kind (LoeLivePrices.h)
  double offset = 0;
  CString priceText;  // a fixed price or price word; for a reference kind the price last worked out
  double auxPrice = 0;
  CString orderType;
  CString tif;
  CString dest;
  CString account;
};

class CLoeView : public CFormView {
  DECLARE_DYNCREATE(CLoeView)

 public:
  static constexpr UINT kTemplate = 128;
  static constexpr UINT kGridId = 1623;
  static constexpr UINT kSideId = 1253;
  static constexpr UINT kQuantityId = 1254;
  static constexpr UINT kPriceId = 1278;
  static constexpr UINT kOrderTypeId = 1159;
  static constexpr UINT kAuxPriceId = 1309;
  static constexpr UINT kQtySpinId = 1255;
  static constexpr UINT kAuxPriceSpinId = 1257;
  static constexpr UINT kTifId = 1317;
  static constexpr UINT kDestId = 1624;
  static constexpr UINT kAccountId = 1260;
  static constexpr UINT kAddSymbolId = 1093;
  static constexpr UINT kKeepId = 1625;
  static constexpr UINT kLivePricesId = 1628;
  static constexpr UINT kCmdSendAll = 1002;
  static constexpr UINT kCmdCancelAll = 1170;
  static constexpr UINT kCmdReload = 1168;
  static constexpr UINT kCmdDeselect = 1206;
  static constexpr UINT kCmdColumns = 32937;
  // Column ids, as "Cols" keeps them.
  enum EColumn { kSymbolColumn = 0, kQtyColumn = 1, kPriceColumn = 2, kSendColumn = 3 };
  static constexpr int kColumnCount = 4;

  CLoeView();
  ~CLoeView() override;

  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // A new list (a side and its symbols), or with an empty side the saved instance's panel and
  // rows.
  void ApplySymbolList(const CString& side, const std::vector<CString>& symbols, bool newList);
  // A row for `symbol` with its own defaults; false for an empty symbol.
  bool AddSymbolRow(const CString& symbol);
  // The symbol typed into the panel's symbol field becomes a row.
  void AddTypedSymbol();

  void SendAll();
  void CancelAll();
  void AddSentOrder(int recordId, const CString& account, const CString& symbol);
  void OnOrderUpdate(int recordId, int status, const CString& account);
  const CLoeSentOrders& SentOrders() const { return m_sent; }
  // The progress box while "Cancel All" walks the list; null otherwise.
  CCancelDialog* GetCancelProgress() const { return m_cancelProgress; }

  // Prices and quantities of the affected rows stepped by the arrow keys.
  void AdjustPrice(double step);
  void AdjustQuantity(int step);

  // Live prices: quotes mark rows, the quarter-second tick works out the marked rows again.
  void OnQuote(const CString& symbolText, int marketCode);
  void OnAlert(const CString& root, int marketCode);
  void RefreshMarkedRows();
  // The rows' quotes came: their prices are worked out at once.
  void OnQuoteReply() { RefreshGrid(); }
  void RequestQuotes(bool registering);
  void FillDestinations();

  // The layout section: the template keys always, the panel and rows for an instance.
  void SaveSettings(bool templateCopy);
  void LoadSettings(bool full);
  void LoadFields();

  const std::vector<SLoeRow>& Rows() const { return m_rows; }
  CGridCtrl* GetGrid() const { return m_grid.get(); }
  // The text the row's price cell shows.
  CString RowPriceText(int index) const;
  std::array<COrvColumn, kColumnCount> GetColumns() const;
  void SetColumnWidths(const std::array<COrvColumn, kColumnCount>& columns);
  int ColumnIndexOf(int id) const;
  bool IsNotSentReported() const { return m_notSentBox; }
  void SetNotSentReported(bool on) { m_notSentBox = on; }
  bool IsKept() const;
  CString GetPanelText(UINT id) const;
  // The tip a trader sees over one of the panel's buttons.
  CString ButtonTip(UINT id) const;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSize(UINT type, int cx, int cy);
  void InitControls();
  void FillAccounts();
  void FillPriceChoice();
  void BuildColumns();
  void RefreshGrid();
  void ShowRow(int index);
  void StripeRows();
  void RebuildSymbolIndex();
  void FitFrameToGrid();
  void ResetPanelDefaults();
  // Order type and second price are open only where they mean something.
  void UpdatePanelStates();
  void ApplyDefaultPrice();
  void ApplyDefaultPriceToRow(SLoeRow& row) const;
  bool IsBuy() const;
  // Works out a reference price again; false when it can't be (no quote yet).
  bool FormatRowPrice(SLoeRow& row) const;
  CString DefaultDestination(const CString& symbol) const;
  CString DefaultAccount(const CString& symbol, const CString& dest) const;
  CString DefaultTif(const CString& dest) const;
  CString DefaultQuantity(const CString& symbol, const CString& dest) const;
  // Rows the panel's change reaches: the rows whose symbol is selected, or all.
  std::vector<int> AffectedRows() const;
  bool IsAutomatic(const CString& text) const;
  // The text a combo box's change chose.
  CString ChosenText(const CComboBox& box) const;
  void ReadSendChecks();
  void RowToStagedOrder(int index, CStagedOrder& order) const;
  void AddRow(const CStagedOrder& order);
  void SaveOrders(const CString& section);
  void LoadOrders();
  void SendCancel(const CLoeSentOrders::SEntry& entry);
  // The order a ticked row makes, and why the list's own check refuses it (kNone: it may go).
  ELoeRefusal BuildOrder(const SLoeRow& row, COrderMsg& order) const;
  // A row the list refused is told to the trader like any refused order.
  void ReportRefusal(const COrderMsg& order, ELoeRefusal refusal);

  void OnSideChanged();
  // Send All shows the side its rows go out with.
  void ShowSideOnSendButton();
  void OnQuantityChanged();
  void OnPriceChanged();
  void OnOrderTypeChanged();
  void OnAuxPriceChanged();
  void OnDestinationChanged();
  void OnAccountChanged();
  void OnTifChanged();
  void OnDeselectAll();
  // The spins step their edits by the edits' own rules; the edits' change reaches the rows.
  void OnQuantitySpin(NMHDR* header, LRESULT* result);
  void OnAuxPriceSpin(NMHDR* header, LRESULT* result);
  // The keep and live-price boxes' tips follow their state.
  void UpdateButtonTips();
  void OnReloadList();
  void OnLiveQuotes();
  void OnColumnSettings();
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  // A header dragged to another place (the grid's notice): the rows keep their ticks and prices.
  LRESULT OnColumnDropped(WPARAM id, LPARAM places);
  void OnGridRightClick(NMHDR* header, LRESULT* result);
  void OnGridClick(NMHDR* header, LRESULT* result);
  void OnGridHeaderClick(NMHDR* header, LRESULT* result);
  // The rows in the order of one column, ticks and prices going with them.
  void SortRows(int columnId, bool ascending);
  void ShowContextMenu(CPoint screen);

  CLoeFrame* m_frame = nullptr;
  std::unique_ptr<CGridCtrl> m_grid;
  CComboBox m_sideBox;
  CQtyEdit m_quantityEdit;
  CComboBox m_priceBox;
  CComboBox m_orderTypeBox;
  CPriceEdit m_auxPriceEdit;
  CSpinButtonCtrl m_quantitySpin;
  CSpinButtonCtrl m_auxPriceSpin;
  CComboBox m_tifBox;
  CComboBox m_destBox;
  CComboBox m_accountBox;
  CSymbolEdit m_addSymbolEdit;
  std::vector<SLoeRow> m_rows;
  std::array<COrvColumn, kColumnCount> m_columns;
  CString m_openedSide;
  std::vector<CString> m_openedSymbols;
  bool m_notSentBox = false;
  bool m_livePrices = true;
  // Panel changes made by the window itself reach no row.
  bool m_settingPanel = false;
  CLoeSymbolIndex m_symbolIndex;
  CLoeSentOrders m_sent;
  CCancelDialog* m_cancelProgress = nullptr;
  CToolTipCtrl m_buttonTips;
  CHeaderWindowDrag m_windowDrag;

  DECLARE_MESSAGE_MAP()
};
