#pragma once
// CTraderListFrame: the trader list window, which a supervisor station, a station with the
// trader list right or the super user may open, one at a time. It fetches the stations page by
// page, hands the server's station updates to its list, sends the list's maintenance requests
// and shows the server's answers to them on its status bar. It keeps its settings in one fixed
// section, whatever instance a layout saves.

#include <memory>

#include "manager/core/frame/BaseFrame.h"

class COrvStatusBar;
class CTlAttribLegendDlg;
class CStationMaintRqstMsg;
class CTraderListView;

class CTraderListFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CTraderListFrame)

 public:
  static constexpr int kKind = 110;
  // Its document template: the title, the menu and the frame's resources.
  static constexpr UINT kTemplate = 140;
  static constexpr char kSection[] = "StationManager";
  static constexpr UINT kCmdLegend = 332;

  CTraderListFrame();
  ~CTraderListFrame() override;

  // Creates the window from its template, shown.
  BOOL CreateFromTemplate();

  CTraderListView* GetView() const { return m_view; }
  void SetView(CTraderListView* view) { m_view = view; }

  // Asks the server for the page of stations after `lastStation` (the first page when empty);
  // nothing without a main connection.
  void RequestStationList(const CString& lastStation);
  // Asks the server for one station's full record.
  bool RequestFullRecord(const CString& station);
  // Sends a request of the list's so that its answer comes back to this window; false without a
  // main connection.
  bool SendToServer(CBaseMsg& request);
  // A maintenance request, with the station it comes from.
  bool SendStationMaint(CStationMaintRqstMsg& request);
  // Requests sent since the window opened.
  int GetPagesRequested() const { return m_pagesRequested; }
  void SetStatusText(const CString& text, int pane = 0);
  // The permission legend: brought forward when open, else opened.
  void OnAttribLegend();
  CTlAttribLegendDlg* GetLegend() const { return m_legend; }
  // The legend's window went.
  void LegendClosed() { m_legend = nullptr; }
  CString GetStatusText(int pane = 0) const;

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnStartupComplete() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void SaveSettings() override;
  void SaveInstance(int number) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  DECLARE_MESSAGE_MAP()

 private:
  // The server's answer to a maintenance request (the request itself when it came back).
  void ShowMaintFeedback(const CBaseMsg& msg);
  void SaveWindowPos();

  CTraderListView* m_view = nullptr;
  std::unique_ptr<COrvStatusBar> m_statusBar;
  int m_pagesRequested = 0;
  // Deletes itself when it closes.
  CTlAttribLegendDlg* m_legend = nullptr;
};
