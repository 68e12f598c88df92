#pragma once
// CDomeFrame: the depth-of-market ladder's window. It owns the ladder's futures symbol and its
// subscriptions (the level 1 quote twice: by the quote service with its registration, then by
// the exchange feed; the depth once the quote is in; the accounts' positions, futures orders and
// trades), routes what arrives to the view, and paces the repaints: a message only marks the
// window, the 250 ms tick repaints once. Its settings live in its own section ("Dome-%d";
// "Dome-0" is the template new ladders start from).
//
// The station's hot keys reach the view as commands; order presets load its order bar. As the
// order target it loads the symbols other windows send to the order window; a change of the
// program's settings refills its lists (and a pushed ladder quantity becomes its quantity).

#include <memory>

#include "manager/core/frame/BaseFrame.h"
#include "manager/trading/ticket/FrameRightDrag.h"
#include "platform/base/String.h"

class CDomeView;
class COrvStatusBar;
class CPositionMsg;
class CQuoteRplyMsg;

class CDomeFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CDomeFrame)

 public:
  static constexpr int kKind = 135;
  static constexpr UINT kTemplate = 301;

  CDomeFrame();
  ~CDomeFrame() override;

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnQuoteReply(CQuoteRplyMsg* reply) override;
  void OnFastTimer2() override;
  void OnOrderListLoaded(char instrument) override;
  void OnStartupComplete() override;
  void OnAccountsLoaded() override;
  void OnAccountsRecalculated() override;
  void OnDestinationsChanged() override;
  void OnBrokerCodesChanged() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnSendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame,
                           const CString& symbol) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  CString GetLinkStepSymbol() const override { return m_symbol; }

  CDomeView* GetView() const;
  const CString& GetSymbol() const { return m_symbol; }
  // What the window that opened the ladder for one order (the position summary's closing
  // order) handed over: its side, account and quantity. With a side the ladder closes after its
  // first order.
  bool IsOpenedForOneOrder() const { return !m_openerSide.IsEmpty(); }
  const CString& GetOpenerAccount() const { return m_openerAcct; }

  // Loads `text` (the symbol field's text when empty) into the ladder: the old symbol is
  // unsubscribed and forgotten, the new one subscribed. Nothing when it is loaded already,
  // unless forced. With `broadcast` the link group hears of it.
  void SetSymbol(const CString& text, bool force, bool broadcast);
  void SubscribeSymbol(const CString& text, bool subscribe);
  void SubscribeDepth(const CString& text, bool subscribe);
  void RegisterUpdates(bool on);

  // The status bar's line: the ladder contract's last order, trade or log text.
  CString GetStatusText() const;
  COLORREF GetStatusColour() const;
  bool IsStatusBarShown() const;

  // A right press at `screen` moves the window with the mouse. Released within `menuSlop` pixels
  // of the press, it opens the window menu; kNoWindowMenu never does.
  static constexpr int kNoWindowMenu = -1;
  void BeginRightDrag(CPoint screen, int menuSlop);
  bool IsDragging() const { return m_rightDrag.IsDragging(); }

  // The frame's keys of a saved ladder: its bars, its place (here and for new ladders) and, for
  // an open window's section, its link and focus keys.
  void SaveFrameKeys(const CString& section);

  // The view placed or moved a working order: the next tick adds its row.
  void MarkOwnOrdersChanged() { m_ownOrdersChanged = true; }
  void MarkDataChanged() { m_dataChanged = true; }
  bool HasReply() const { return m_replyReceived; }

  // The order bar is set up for a new symbol (and its destinations refilled) only while this
  // holds: every symbol change sets it, data asked for again clears it.
  bool IsOrderBarReset() const { return m_orderBarReset; }
  // The quantity or price field whose typed letter went into the symbol field: Enter there
  // returns to it. Null once a symbol is chosen.
  HWND GetTypedLetterField() const { return m_typedLetterField; }
  void SetTypedLetterField(HWND field) { m_typedLetterField = field; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnToggleMenuBar();
  void OnUpdateToggleMenuBar(CCmdUI* cmd);
  void OnLinkMode();
  void OnToggleStatusBar();
  void OnUpdateToggleStatusBar(CCmdUI* cmd);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void ShowStatusLine(const CString& text, COLORREF colour);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void SaveWindowPos(const CString& section);
  void OnOrderUpdate(const CBaseMsg& msg);
  void OnPositionMsg(const CPositionMsg& position);
  // Takes back what a reply for a symbol no longer shown registered.
  void DropLateSubscription(const CString& symbol, bool depth);
  void UpdateTitle();

  CString m_symbol;
  CString m_handedSymbol;
  CString m_openerSide;
  CString m_openerAcct;
  int m_openerQty = 0;
  // The status line says the last symbol typed is no futures contract.
  bool m_notFuturesShown = false;
  bool m_replyReceived = false;
  bool m_dataChanged = false;
  bool m_ownOrdersChanged = false;
  bool m_firstOfKind = true;
  bool m_orderBarReset = true;
  HWND m_typedLetterField = nullptr;
  bool m_showMenu = true;
  bool m_showTitle = true;
  bool m_showStatus = true;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CFrameRightDrag m_rightDrag;
  int m_menuSlop = kNoWindowMenu;

  DECLARE_MESSAGE_MAP()
};
