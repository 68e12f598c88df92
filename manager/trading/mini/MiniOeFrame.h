#pragma once
// CMiniOeFrame: the mini ticket's window. It owns what is not a control of the form: the loaded
// symbol with its quote subscription, the account context whose position the ticket follows,
// and the window's place and bars in its section ("MiniOe-%d"; "MiniOe-0" is the template new
// tickets start from). The form, CMiniOeView, builds and sends the order.

#include "manager/core/frame/BaseFrame.h"
#include "manager/quotes/SwRow.h"
#include "manager/trading/ticket/FrameRightDrag.h"
#include "platform/base/String.h"

class CBaseMsg;
class CMiniOeView;
class CPositionMsg;
class CQuoteRplyMsg;

class CMiniOeFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CMiniOeFrame)

 public:
  static constexpr int kKind = 124;
  static constexpr UINT kTemplate = 377;

  CMiniOeFrame();
  ~CMiniOeFrame() override;

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnAccountsReset() override;
  void SaveInstance(int number) override;
  void SaveSettings() override;
  // A symbol chosen in a window of the ticket's link group loads here.
  void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                    double price, int size) override;
  CString GetLinkStepSymbol() const override { return m_row.symbol; }
  // As the order target the ticket comes forward and takes the symbol sent to it (with quick
  // mode's auto-enable the mode goes on, which loads it).
  void OnSendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame,
                           const CString& symbol) override;
  // The program's order defaults that the change pushes replace the ticket's copy.
  void OnSettingsChanged(const SSettingsChange& change) override;
  // Enter: the typed symbol is sent at once when it is loaded, else loaded and then sent once
  // its quote is in.
  void ApplySymbolEntry() override;
  // The keypad's Enter (with "TransmitKey"), Ctrl+Enter and, with "EnterXmit", Enter send;
  // false for any other key, which the form handles.
  bool TranslateEnterKey(const MSG& msg);

  CMiniOeView* GetView() const;
  // The symbol field's text is loaded; with `mayEnable` and "AutoEnable" quick mode goes on
  // instead, which loads it.
  void TakeSymbol(bool mayEnable);
  // Hot keys reach the form before its quick order-entry keys take every key.
  bool TranslateStationHotKey(MSG* msg) { return TranslateHotKey(msg); }

  // Makes `symbol` (the symbol field's text when empty) the ticket's symbol: the old quote
  // subscription ends and the new one starts. Nothing when it is loaded already, unless forced.
  // A symbol loaded from the link group (`link` false) is not told to the group again.
  void LoadSymbol(const CString& symbol, bool force, bool link = true);
  void RequestQuote(const CString& symbol, bool subscribe);
  // The account whose position the ticket follows.
  // With `applyDefaults` (and unless the symbol or account keeps the fields) the form proposes
  // the order the new position calls for.
  void SetAccountContext(const CString& symbol, const CString& account, bool applyDefaults);
  void UpdateTitle();
  CString GetDisplaySymbol() const;
  // Writes "WindowPos" to the window's section, or to the template section.
  void SaveWindowPos(bool toTemplate);

  // The right button pressed at `screen` over the form: the window follows the mouse until it
  // is released; released where it was pressed, the window's menu opens.
  void BeginRightDrag(CPoint screen) { m_rightDrag.Press(*this, screen); }
  bool IsDragging() const { return m_rightDrag.IsDragging(); }

  CSwRow& GetRow() { return m_row; }
  int GetPosition() const { return m_position; }
  bool HasQuoteReply() const { return m_quoteReplied; }
  const CString& GetHandedAccount() const { return m_handedAccount; }
  // The window that last handed the ticket, as the order target, a symbol (0: none).
  long GetSenderId() const { return m_senderId; }
  // Where the order attributes dialog last stood ("RqDlgPos"; negative: centred).
  CPoint requestDlgPos{-1, -1};

 protected:
  // The hot keys' commands go to the form.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  // Brought forward: the symbol field takes the focus; in link mode the ticket joins the group.
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  // The place before a minimise or maximise is kept, for the window and as the template's.
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnToggleMenuBar();
  void OnUpdateToggleMenuBar(CCmdUI* cmd);
  void OnToggleTitle();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLinkMode();
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnRButtonUp(UINT flags, CPoint point);
  void ApplyPositionMsg(const CPositionMsg& msg);
  void RegisterForUpdates(bool on);
  // The frame fits around the form.
  void FitToForm();

  CSwRow m_row;
  int m_position = 0;
  bool m_quoteReplied = false;
  // Enter loaded a new symbol: its quote reply completes the send.
  bool m_transmitPending = false;
  CString m_contextSymbol;
  CString m_contextAccount;
  CString m_handedSymbol;
  CString m_handedAccount;
  long m_senderId = 0;
  bool m_firstOfKind = true;
  bool m_showTitle = true;
  bool m_showMenu = true;
  CFrameRightDrag m_rightDrag;

  DECLARE_MESSAGE_MAP()
};
