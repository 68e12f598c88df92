#pragma once
// CMaintFrame: what the trade and order maintenance windows share: the record they open on (its
// number, account and instrument), the account's stations asked for before the record, a
// one-pane status bar and the window's place in the layout file. One window of each kind.

#include <memory>

#include "manager/core/frame/BaseFrame.h"

class COrvStatusBar;
class CStationListRplyMsg;
class CStringList;

class CMaintFrame : public CBaseFrame {
  DECLARE_DYNAMIC(CMaintFrame)

 public:
  // The base frame's command that closes the window once the current message is done.
  static constexpr UINT kCmdClose = 32905;

  CMaintFrame(int kind, const char* section);
  ~CMaintFrame() override;

  int GetRecordNumber() const { return m_recordNumber; }
  char GetInstrument() const { return m_instrument; }
  const CString& GetAccount() const { return m_account; }

  // The account's stations from the cache, else from the server; the record follows either.
  void RequestStationList(const CString& account);
  // Asks for the record to show (when there is one); the record number is spent.
  void RequestRecordOnce();
  void SetStatusText(const CString& text);
  CString GetStatusText() const;
  // Writes the window's place ("WindowPos") to the layout file.
  void SaveWindowPos();

  // ---- CBaseFrame
  // Number 0 the record, number 1 the instrument letter, text 0 the account.
  void OnOpenArgs(const SWindowArgs& args) override;
  void SaveSettings() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // With several instances running, the caption takes this instance's colours again.
  void OnSettingsChanged(const SSettingsChange& change) override;

 protected:
  // The form's share of the station list and the record request.
  virtual void ShowStations(const CStringList& stations) = 0;
  virtual void ShowStations(const CStationListRplyMsg& reply) = 0;
  virtual void SendRecordRequest(int recordNumber) = 0;
  // A station list reply: shown, then the record asked for.
  void OnStationListReply(const CStationListRplyMsg& reply);

  int OnCreate(LPCREATESTRUCT cs);
  DECLARE_MESSAGE_MAP()

 private:
  int m_recordNumber = 0;
  char m_instrument = 'E';
  CString m_account;
  std::unique_ptr<COrvStatusBar> m_statusBar;
};
