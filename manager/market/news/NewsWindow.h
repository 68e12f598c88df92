#pragma once
// The news window (kind 120): the headlines of one symbol, of a set of symbols or of every
// symbol, newest first, and below them the story of the headline the trader opens. The frame
// holds the filter bar with the symbol box, the requests and the registration for pushed
// headlines; the upper pane lists the headlines (NewsHeadlines.h keeps their rows), the lower
// one shows the story with its header in bold and its web links.

#include <array>
#include <memory>
#include <vector>

#include "guilib/ColumnTable.h"
#include "guilib/OrderCombos.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/ViewDropTarget.h"
#include "manager/core/lists/ListWindowView.h"
#include "manager/market/news/NewsHeadlines.h"
#include "platform/base/String.h"
#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/bars/SplitterWnd.h"
#include "platform/ui/frames/RichEditView.h"

class CFont;
struct LOGFONT;
class CNewsArticleView;
class CNewsHeadlineMsg;
class CNewsHeadlineRplyMsg;
class CNewsHeadlineView;
class CNewsStoryRplyMsg;
class COrvStatusBar;
class CSettingsSection;

// The bar above the headlines: the symbol box and, in several-symbol mode, the buttons that
// add the box's symbol to the set, remove it and empty the set.
class CNewsFilterBar : public CDialogBar {
  DECLARE_DYNAMIC(CNewsFilterBar)

 public:
  static constexpr UINT kTemplate = 209;
  static constexpr UINT kBarId = 501;
  static constexpr UINT kSymbolCombo = 1950;
  static constexpr UINT kClearButton = 1017;
  static constexpr UINT kRemoveButton = 1971;
  static constexpr UINT kAddButton = 1090;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  CSymbolCombo& SymbolBox() { return m_symbol; }
  CString GetSymbolText() const;
  void SetSymbolText(const CString& text);
  // The box or its edit field.
  bool IsSymbolWindow(HWND h) const;
  void ShowListButtons(bool several);

 private:
  CSymbolCombo m_symbol;
};

class CNewsFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CNewsFrame)

 public:
  static constexpr int kKind = 120;
  static constexpr UINT kTemplate = 362;
  static constexpr UINT kCmdOpenStory = 32798;
  static constexpr UINT kCmdToggleFilterBar = 32803;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdToOrderWindow = 32851;
  static constexpr UINT kCmdMultiSymbol = 32980;
  static constexpr UINT kCmdSettings = 32783;
  static constexpr UINT kCmdSymbolList = 32802;
  static constexpr UINT kSymbolListTemplate = 211;
  // Before any request: the next one goes out whatever the box holds.
  static constexpr const char* kNothingRequested = "***";

  CNewsFrame();
  ~CNewsFrame() override;

  CNewsHeadlineView* GetHeadlineView() const { return m_headlineView; }
  CNewsArticleView* GetArticleView() const { return m_articleView; }
  CNewsFilterBar* GetFilterBar() const { return m_filterBar.get(); }
  const CString& GetCurrentSymbol() const { return m_symbol; }
  const CString& GetCompanyName() const { return m_companyName; }
  bool IsSeveralSymbols() const { return m_several; }
  const std::vector<CString>& GetSymbolSet() const { return m_symbolSet; }
  const SNewsServiceFilter& GetServiceFilter() const { return m_services; }
  bool ShowsBothPanes() const { return m_bothPanes; }

  // The headlines of the symbol in the box (or its chosen list entry); a symbol shown already
  // is not asked for again unless forced. `broadcast` tells the window's link group.
  void RequestHeadlines(bool fromList, bool broadcast, bool force);
  void RequestAllSymbols();
  // Several-symbol mode: the box's symbol joins the set; one leaves it (empty: the box's).
  void AddSymbol();
  // A symbol dropped on the headlines: added to the set, or the window's symbol.
  void TakeDroppedSymbol(const CString& symbol);
  void RemoveSymbol(const CString& symbol);
  void ClearSymbols(bool clearBox);
  void SetSeveralSymbols(bool several);
  // One-pane layout: the story alone, or the headlines alone.
  void ShowStoryPane();
  void ShowHeadlinePane();

  // ---- CBaseFrame
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void SetWindowTitle(const CString& text) override;
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) override;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnClearSymbols();
  void OnRemoveSymbol() { RemoveSymbol(CString()); }
  void OnToggleFilterBar();
  void OnUpdateToggleFilterBar(CCmdUI* cmd);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnToggleMultiSymbol() { SetSeveralSymbols(!m_several); }
  void OnUpdateMultiSymbol(CCmdUI* cmd);
  void OnToOrderWindow();
  void OnSettings();
  void OnSymbolList();
  void OnUpdateSymbolList(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void RegisterNews(bool registering);
  // One pane at a time, or both.
  void ShowBothPanes(bool both);
  void EmptyHeadlines();
  void LoadSettings();
  void WriteSettings(const CString& section);
  // The symbol set's symbol, once, in the combo's list too.
  void EnterSymbol(const CString& symbol);
  void ShowCompanyTitle();

  CSplitterWnd m_splitter;
  std::unique_ptr<CNewsFilterBar> m_filterBar;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CNewsHeadlineView* m_headlineView = nullptr;
  CNewsArticleView* m_articleView = nullptr;
  CString m_symbol = kNothingRequested;
  CString m_startSymbol;
  CString m_companyName;
  SNewsServiceFilter m_services;
  std::vector<CString> m_symbolSet;
  bool m_several = false;
  bool m_bothPanes = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = false;
  CSize m_listSize{500, 100};
  CSize m_storySize{500, 200};
  // The fonts the section names for the headlines and the story; null: the window font.
  std::unique_ptr<CFont> m_headlineFont;
  std::unique_ptr<CFont> m_articleFont;

  // The pane shows the font, which the window keeps (the old one goes after the pane lets go).
  void UseFont(const LOGFONT& lf, std::unique_ptr<CFont>& font, CWnd* pane);
  void LoadFont(const CSettingsSection& section, const char* prefix, std::unique_ptr<CFont>& font,
                CWnd* pane);
};

// What the headline cells read besides their row: nothing yet.
struct SNewsListContext {};

class CNewsHeadlineView : public CListWindowView {
  DECLARE_DYNCREATE(CNewsHeadlineView)

 public:
  enum ColumnId : int { kTimeColumn, kHeadlineColumn, kSymbolsColumn, kServiceColumn, kSeqColumn };
  static constexpr int kColumnCount = 5;

  CNewsHeadlineView();
  ~CNewsHeadlineView() override;

  void OnInitialUpdate() override;
  // A pushed headline: on top when it belongs to the window.
  void OnHeadlineMsg(const CNewsHeadlineMsg& headline);
  // A headline list: appended, then the newest 500 shown newest first.
  void OnHeadlineReply(const CNewsHeadlineRplyMsg& reply);
  void Clear();
  void RemoveSymbolRows(const CString& symbol);
  // Asks for the story of the one selected headline.
  void OpenSelectedStory();
  const CNewsHeadlines& Rows() const { return m_rows; }
  int GetItemCount() const;
  const SNewsRow* RowAt(int item) const;
  void SaveSettings(const CString& section) const;
  // The columns by id: whether each is shown (1), their titles; a column chosen again comes
  // back, one not chosen is narrowed to nothing.
  std::array<int, kColumnCount> ShownColumns() const;
  std::array<CString, kColumnCount> ColumnTitles() const;
  void ShowColumns(const std::array<int, kColumnCount>& shown);

  COLORREF BackColour() const { return m_back; }
  COLORREF TextColour() const { return m_text; }
  COLORREF HotColour() const { return m_hotBack; }
  void SetColours(COLORREF back, COLORREF text, COLORREF hot);

 protected:
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  bool CanSortBy(int) const override { return false; }
  void OnClick(NMHDR* header, LRESULT* result);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSize(UINT type, int cx, int cy);
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  void OnCopy();
  void OnUpdateCopy(CCmdUI* cmd);
  void OnUpdateOpenStory(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  bool Entitled(int code) const;
  // The list shows the rows again, from the first.
  void ShowAllRows();
  void LoadSettings();
  void BuildColumns();
  // The order and the widths (by id) the list shows now.
  struct SColumnState {
    std::array<int, kColumnCount> order;
    std::array<int, kColumnCount> widths;
  };
  SColumnState LiveColumns() const;

  CNewsFrame* m_frame = nullptr;
  CNewsHeadlines m_rows;
  SNewsListContext m_ctx;
  CBoundColumns<SNewsRow, SNewsListContext> m_columns;
  COLORREF m_back = RGB(255, 255, 255);
  COLORREF m_text = RGB(0, 0, 0);
  COLORREF m_hotBack = RGB(255, 255, 128);
  std::array<int, kColumnCount> m_widths{-1, -1, -1, -1, -1};  // -1: the natural width
  std::array<int, kColumnCount> m_order{0, 1, 2, 3, 4};
  CViewDropTarget m_dropTarget;
};

// The symbol a drag from another window carries: its second text, else its symbol (empty: none).
CString NewsDroppedSymbol(const CString& dragText);

// The headline columns in the order the trader left them ("NewsColumns"): stored places first,
// the others at their own; a broken list gives the plain order.
std::array<int, CNewsHeadlineView::kColumnCount> ReadNewsColumnOrder(
    const CSettingsSection& section);

class CNewsArticleView : public CRichEditView {
  DECLARE_DYNCREATE(CNewsArticleView)

 public:
  CNewsArticleView();
  ~CNewsArticleView() override;

  void OnInitialUpdate() override;
  void ShowStory(const CNewsStoryRplyMsg& story);
  // The header line of a story: when, which service and number, and its symbols.
  static CString StoryHeader(const CNewsStoryRplyMsg& story);
  void SetText(const CString& text);
  CString GetText() const;
  int GetBoldEnd() const { return m_boldEnd; }
  void SaveSettings(const CString& section) const;
  COLORREF BackColour() const { return m_back; }
  COLORREF TextColour() const { return m_text; }
  void SetColours(COLORREF back, COLORREF text);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnLink(NMHDR* header, LRESULT* result);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // The text in the pane's colour, bold up to the "---" line.
  void ApplyColours();

  CNewsFrame* m_frame = nullptr;
  COLORREF m_back = RGB(255, 255, 224);
  COLORREF m_text = RGB(0, 0, 0);
  int m_boldEnd = 0;
};
