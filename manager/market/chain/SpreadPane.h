#pragma once
// The options chain's lower pane: the trader's option spreads (SpreadModel.h), each a row of
// the spread grid with its legs in the rows below it, their prices kept current from the legs'
// quotes, sent as one multi-leg order, kept in the window's settings and in spread list files.
// The chain view builds spreads from its focused option (COcCustomSpreadDlg names them).

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "manager/market/chain/SpreadModel.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/FormView.h"

class CCmdUI;
class CGridCtrl;
class COptionsChainFrame;
class COrderMsg;
class CQuoteInfo;
class CQuoteMsg;
class CQuoteRplyMsg;
class CSettingsSection;

class COcSpreadView : public CFormView {
  DECLARE_DYNCREATE(COcSpreadView)

 public:
  // The destination and account choices gathered again after the station's settings changed.
  void RefreshDestinationChoices() { RebuildGrid(); }
  static constexpr UINT kFormTemplate = 300;
  static constexpr UINT kSpreadGridId = 1019;
  static constexpr UINT kSendButton = 1002;
  static constexpr UINT kLoadButton = 1965;
  static constexpr UINT kSaveButton = 1967;
  static constexpr UINT kFilterCheck = 1025;
  static constexpr UINT kContextMenu = 11101;
  static constexpr UINT kCmdDeleteSpread = 40925;
  static constexpr UINT kCmdDeleteAll = 40927;
  static constexpr UINT kCmdAddOptionLeg = 40929;
  static constexpr UINT kCmdAddStockLeg = 40931;
  static constexpr UINT kCmdToggleLock = 40933;
  static constexpr UINT kCmdDeleteLeg = 40942;
  static constexpr UINT kCmdExpandAll = 33179;
  static constexpr UINT kCmdCollapseAll = 33180;
  static constexpr UINT kCmdSelectAll = 57642;
  static constexpr UINT kCmdDefaultWidths = 40947;
  // Quote requests and replies of the pane carry this id.
  static constexpr int kRequestId = -4;
  // The station's rights: complex option orders, covered calls only.
  static constexpr std::uint32_t kComplexOptions = 0x8000;
  static constexpr std::uint32_t kCoveredCallsOnly = 0x10000;

  // The spread grid's columns.
  enum Column : int {
    kColNode = 0,
    kColName,
    kColUnder,
    kColFlip,
    kColQty,
    kColPrice,
    kColType,
    kColAux,
    kColBidAsk,
    kColMid,
    kColDest,
    kColAcct,
    kColTif,
    kColumnCount,
  };
  // What a leg row shows, in the spread row's columns.
  static constexpr int kLegColSeries = kColName;
  static constexpr int kLegColSide = kColFlip;
  static constexpr int kLegColRatio = kColQty;
  static constexpr int kLegColOpenClose = kColPrice;
  static constexpr int kLegColQuote = kColBidAsk;

  COcSpreadView();
  ~COcSpreadView() override;

  int GetSpreadCount() const { return static_cast<int>(m_entries.size()); }
  const SSpread& GetSpread(int index) const { return m_entries[static_cast<std::size_t>(index)]->spread; }
  // The quote record of a spread's leg, found again by the leg's symbol at each call: the cache
  // removes and reuses records, so none is kept. Null while the cache has none (an expired
  // option counts as none).
  const CQuoteInfo* LegQuote(int index, int leg) const;
  const CQuoteInfo* FindLegQuote(const SSpreadLeg& leg) const;
  // The look-up the spread's prices, key and type rules read their legs' quotes with.
  LegQuoteLookup Quotes() const;
  bool IsComplete(int index) const { return GetSpread(index).Complete(Quotes()); }
  // A leg uses the quote record `key`: the window keeps its subscription.
  bool UsesQuote(const CString& key) const { return m_legIndex.count(key) > 0; }
  CGridCtrl* GetSpreadGrid() const { return m_grid.get(); }
  // The grid row of a spread, and of one of its legs; -1 out of range.
  int SpreadRowOf(int index) const;
  int LegRowOf(int index, int leg) const;
  // The spread a grid row belongs to (its own row or one of its legs'), -1 for none.
  int SpreadAtRow(int row) const;

  // A spread shown at the end; its legs' quotes asked for where no record is known. -1 at the
  // limit of spreads.
  int AddSpread(SSpread spread);
  void RemoveSpread(int index);
  void RemoveAllSpreads();
  void FlipSpread(int index);
  void ToggleSpread(int index);
  void ExpandAll(bool expand);
  // Spreads of other underlyings than the chain's hidden while the filter is on.
  void SetSymbolFilter(bool on);
  bool GetSymbolFilter() const { return m_filter; }
  void ApplySymbolFilter();
  // Spreads shown, selected and complete: those the send button sends.
  std::vector<int> SelectedSpreads() const;

  void OnQuoteReply(const CQuoteRplyMsg& reply);
  void OnQuoteUpdate(const CQuoteMsg& update);
  // A position or an account of `account` (empty: of any) changed: the legs that open or close
  // by the position held show it anew; a leg the trader set stays as set.
  void OnAccountChanged(const CString& account);
  // The spreads whose legs were quoted since the last call: their prices and legs drawn again.
  void RefreshDirtySpreads();
  bool HasDirtySpreads() const { return !m_dirty.empty(); }

  CString SpreadListText() const;
  void LoadSpreadListText(const CString& text);
  // A spread list file in place of the pane's spreads; false (the trader told) when it could
  // not be read.
  bool LoadSpreadList(const CString& path);
  bool SaveSpreadList(const CString& path);
  // "FilterBySym", "SpreadWidths" and, for a window's own section, "SpreadList".
  void ReadSettings(const CSettingsSection& section, bool own);
  void WriteSettings(const CSettingsSection& section, bool own) const;

  // Checks and sends one spread as a multi-leg order; every refusal was shown to the trader.
  void SendSpreadOrder(int index);
  // The order a spread goes out as, legs without their temporary ids; false with the reason's
  // text when a leg cannot go.
  bool BuildSpreadOrder(const SSpread& spread, COrderMsg& order, CString& refusal) const;

  // "JAN 19, 24 50.00 Call": an option's expiry, strike and side as the legs show them.
  static CString SeriesText(const CString& expiry, double strike, char putCall);
  // The list delimiter ([General] "Delimiter"; "," when it is empty).
  static char Delimiter();

  void OnInitialUpdate() override;
  // An option dragged from the chain (or any window) onto an option leg of its underlying's
  // spread becomes that leg.
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnDraw(CDC*) override {}
  void OnSize(UINT type, int cx, int cy);
  void OnGridClick(NMHDR* header, LRESULT* result);
  void OnGridRightClick(NMHDR* header, LRESULT* result);
  void OnGridEndEdit(NMHDR* header, LRESULT* result);
  void OnSend();
  void OnLoad();
  void OnSave();
  void OnFilter();
  void OnDeleteSpread();
  void OnDeleteAll();
  void OnAddOptionLeg() { AddLegToFocus(false); }
  void OnAddStockLeg() { AddLegToFocus(true); }
  void OnToggleLock();
  void OnDeleteLeg();
  void OnExpandAll() { ExpandAll(true); }
  void OnCollapseAll() { ExpandAll(false); }
  void OnSelectAll();
  void OnDefaultWidths();
  void OnUpdateFocusCmd(CCmdUI* cmd);
  void OnUpdateSend(CCmdUI* cmd);
  void OnUpdateDeleteAll(CCmdUI* cmd);
  void OnUpdateListCmd(CCmdUI* cmd);
  void OnUpdateAddLeg(CCmdUI* cmd);
  void OnUpdateToggleLock(CCmdUI* cmd);
  void OnUpdateDeleteLeg(CCmdUI* cmd);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  struct SEntry {
    SSpread spread;
    int row = -1;  // the spread row; its legs follow
    bool shown = true;
  };
  // The grid rebuilt from the spreads: rows, cells, texts, heights.
  void RebuildGrid();
  void GatherChoices();
  void FormatSpreadRow(int index);
  void FormatLegRow(int index, int leg);
  void WritePrices(int index);
  void WriteLegQuote(int index, int leg);
  // "17.95/18.05": a leg's bid and ask in the option's own decimals.
  static CString LegQuoteText(const CQuoteInfo* quote);
  static CString OpenCloseText(char effect);
  void ApplyRowHeights(int index);
  // The index of the legs by symbol, and the subscriptions that follow it: each symbol a leg
  // uses is subscribed once, and one no leg uses any more is cancelled (unless the chain above
  // shows it).
  void RebuildLegIndex();
  void SyncLegSubscriptions();
  // The spreads read from a list in place of the pane's.
  void TakeSpreads(std::vector<SSpread>& spreads);
  // The leg under the last right click: its spread and leg, -1 when it was no leg.
  bool ContextLeg(int& index, int& leg) const;
  void AddLegToFocus(bool stock);
  // The spread of the focus row, -1 for none.
  int FocusSpread() const;
  CString SideText(char side) const;
  char SideCode(const CString& text) const;
  CString LegSeriesText(const SSpreadLeg& leg) const;
  // The options listed for an underlying, asked for once; the legs pick their series there.
  void RequestOptionList(const CString& underlying);
  void RequestMissingLists();
  void PickSeries(int index, int leg, const CString& text);
  // The leg becomes the option or shares of `symbol` (a quote record key), asked for when new.
  void SetLegSymbol(int index, int leg, const CString& symbol);
  // The account lets the trader choose open or close.
  bool AccountChoosesOpenClose(const CString& account) const;
  char PositionEffect(const SSpread& spread, const SSpreadLeg& leg) const;
  void UpdateOpenClose(SSpread& spread);
  // Legs that passed the order checks filed as pending orders: taken back when the spread does
  // not go.
  void DropPendingLegs(const COrderMsg& order) const;
  bool Warn(const CString& text) const;

  COptionsChainFrame* m_frame = nullptr;
  std::unique_ptr<CGridCtrl> m_grid;
  std::vector<std::unique_ptr<SEntry>> m_entries;
  // The grid's rows: spread and leg (-1 for the spread row); the heading row first.
  std::vector<std::pair<int, int>> m_rows;
  // Legs by the quote record key of their symbol.
  std::map<CString, std::vector<std::pair<int, int>>> m_legIndex;
  std::set<int> m_dirty;
  struct SListedOption {
    CString symbol;
    CString text;
  };
  std::map<CString, std::vector<SListedOption>> m_optionLists;
  // The account and destination choices of the spread rows, gathered once a rebuild.
  std::vector<CString> m_accountChoices;
  std::vector<CString> m_destChoices;
  std::set<CString> m_pendingLists;
  // The quote record keys the pane subscribed for its legs.
  std::set<CString> m_subscribed;
  int m_contextRow = -1;
  // The spread a Shift click on a leg picks the spreads from.
  int m_anchorSpread = -1;
  bool m_filter = false;
  CString m_listPath;
  int m_widths[kColumnCount];
};

// Names a spread before it is built: its name and, for a custom spread, how many option legs
// it has and whether a stock leg comes with them.
class COcCustomSpreadDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 11102;
  static constexpr int kLegCount = 1020;
  static constexpr int kStockCheck = 1022;
  static constexpr int kNameEdit = 1142;
  static constexpr int kMaxName = 50;

  explicit COcCustomSpreadDlg(CWnd* parent = nullptr);

  CString name;
  int legCount = 2;
  BOOL stock = FALSE;
  int type = 0;
  char delimiter = ',';

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
};
