#pragma once
// CTradeMaintFrame: the trade maintenance window, where a supervisor corrects or deletes a trade
// the order server holds, or enters a trade by hand. One at a time; opened through
// CGlobal::OpenTradeMaintWindow (record number, account, instrument; record 0 for a new trade).
// It asks the server for the account's stations and then for the trade's record, and takes the
// replies to the request its form (CTradeMaintView) sends.

#include <memory>

#include "manager/core/frame/BaseFrame.h"

class COrvStatusBar;
class CTradeMaintView;

class CTradeMaintFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CTradeMaintFrame)

 public:
  static constexpr int kKind = 111;
  static constexpr UINT kTemplate = 137;
  static constexpr const char* kSection = "TradeMaint";
  // The base frame's command that closes the window once the current message is done.
  static constexpr UINT kCmdClose = 32905;

  CTradeMaintFrame();
  ~CTradeMaintFrame() override;

  int GetRecordNumber() const { return m_recordNumber; }
  char GetInstrument() const { return m_instrument; }
  const CString& GetAccount() const { return m_account; }
  CTradeMaintView* GetView() const { return m_view; }
  void SetView(CTradeMaintView* view) { m_view = view; }

  // The account's stations from the cache, else from the server; the record follows either.
  void RequestStationList(const CString& account);
  // Asks for the record to show; the record number is spent.
  void RequestTradeRecord();
  void SetStatusText(const CString& text);
  CString GetStatusText() const;
  // Writes the window's place ("WindowPos") to the layout file.
  void SaveWindowPos();

  // ---- CBaseFrame
  // Number 0 the record, number 1 the instrument letter, text 0 the account.
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  DECLARE_MESSAGE_MAP()

 private:
  int m_recordNumber = 0;
  char m_instrument = 'E';
  CString m_account;
  CTradeMaintView* m_view = nullptr;
  std::unique_ptr<COrvStatusBar> m_statusBar;
};
