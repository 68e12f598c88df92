#pragma once
// CMailMsgFrame: the messenger, the stations' mail carried by the order server. The upper pane
// shows the conversation, the stored mail loaded page by page when the window opens and then
// what the server delivers; the lower pane holds the next message, and the bar on top says
// whom it goes to. One window at most, with the one settings section "Messenger-0".

#include <memory>

#include "manager/core/frame/BaseFrame.h"
#include "manager/maint/mail/MailSettingsDlg.h"
#include "platform/ui/bars/SplitterWnd.h"

class CMailInView;
class CMailListRplyMsg;
class CMailOutView;
class CMailRecipientDlgBar;
class COrvStatusBar;

class CMailMsgFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CMailMsgFrame)

 public:
  static constexpr int kKind = 108;
  static constexpr UINT kTemplate = 255;
  static constexpr UINT kCmdSend = 32787;
  static constexpr UINT kCmdNewMessage = 32788;
  static constexpr UINT kCmdSettings = 32789;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdToOrderWindow = 32851;

  CMailMsgFrame();
  ~CMailMsgFrame() override;

  CMailInView* GetInView() const { return m_inView; }
  CMailOutView* GetOutView() const { return m_outView; }
  CMailRecipientDlgBar* GetBar() const { return m_bar.get(); }
  const SMailSettings& GetSettings() const { return m_settings; }
  bool IsListLoading() const { return m_listLoading; }
  int GetPagesRequested() const { return m_pagesRequested; }

  // Asks for the stored mail after `lastRecordId` (0: from the first, emptying the in-box).
  void RequestMailList(int lastRecordId);
  // Asks for the stations the server lists, a page at a time after `lastStation` (empty: from
  // the first), which the station box offers.
  void RequestStations(const CString& lastStation);
  void OnMailListReply(CMailListRplyMsg& reply);
  // Reads the section's settings and gives the panes their colours.
  void LoadSettings();
  void SaveSettings() override;
  // The place and the panes' sizes, the bars and the window marks.
  void SaveWindowSettings();
  void SaveWindowPos();
  // Settings as the dialog returned them: kept, shown and saved.
  void ApplySettings(const SMailSettings& settings);

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnMailIndicatorChanged() override;
  void LoadInstance(int number) override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  // A hot key's command runs its window action here.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnSend();
  void OnNewMessage();
  void OnSettings();
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnToOrderWindow();
  void OnSysCommand(UINT id, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Stamps `request` from the main connection, names this window as the one the answer comes
  // to, and sends it; false without a connection.
  bool SendRequest(CBaseMsg& request);
  // What the keys of the window do before the focus has them; true when taken.
  bool TranslateMailKey(const MSG& msg);

  CSplitterWnd m_splitter;
  std::unique_ptr<CMailRecipientDlgBar> m_bar;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  CMailInView* m_inView = nullptr;
  CMailOutView* m_outView = nullptr;
  SMailSettings m_settings;
  bool m_listLoading = false;
  bool m_active = false;
  int m_pagesRequested = 0;
  CSize m_inSize{200, 150};
  CSize m_outSize{200, 150};
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_showStatus = false;
};
