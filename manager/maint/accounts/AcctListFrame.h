#pragma once
// CAcctListFrame: the account list window, which a supervisor station, a station with the
// account list right or the super user may open, one at a time. It lists the cache's accounts,
// follows the server's account updates, reports the server's refusals of the changes sent from
// it, and keeps the commission schedules' names for the account settings.

#include <memory>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "platform/base/String.h"

class CAcctListView;
class CAlAttribLegendDlg;
class COrvStatusBar;
class CAcctMaintRqstMsg;

class CAcctListFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CAcctListFrame)

 public:
  static constexpr int kKind = 117;
  // Its document template: the title and the frame's resources.
  static constexpr UINT kTemplate = 194;
  static constexpr const char* kSection = "AcctMaint";
  static constexpr UINT kCmdLegend = 332;

  CAcctListFrame();
  ~CAcctListFrame() override;

  // Creates the window from its template, shown.
  BOOL CreateFromTemplate();

  CAcctListView* GetView() const { return m_view; }
  void SetView(CAcctListView* view) { m_view = view; }
  // The row count in the status bar.
  void ShowRowCount(int rows);
  COrvStatusBar* GetStatusBar() const { return m_statusBar.get(); }
  // The schedules the server named, in its order.
  const std::vector<CString>& CommissionNames() const { return m_commissionNames; }
  // Stamps an account change as this window's, so that the server's answer comes back here, and
  // sends it; false without a main connection (nothing is sent).
  bool SendAcctMaint(CAcctMaintRqstMsg& request);
  // The attribute legend, opened once and brought to the front afterwards.
  void ShowLegend();
  CAlAttribLegendDlg* GetLegend() const { return m_legend; }
  // Sends a request whose reply comes back to this window; false without a main connection.
  bool SendToServer(CBaseMsg& request);

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnStartupComplete() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnAccountsReset() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void SetWindowTitle(const CString& text) override;
  void SaveSettings() override;

 protected:
  // The window takes the place it was saved at.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CAcctListView* m_view = nullptr;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  std::vector<CString> m_commissionNames;
  CAlAttribLegendDlg* m_legend = nullptr;
};
