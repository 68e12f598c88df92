#pragma once
// CExeReportDlg: the small window that tells the trader about an order event: a bold main text
// (as a rule the order's summary) coloured by the order's side, a second text (why), an icon and
// a caption of a title and the time. Modal for a refusal of the order checks; modeless for the
// notices of the message dispatcher, where one shared popup collects reports, newest on top,
// and OK steps back through them.
//
// CExeReportPopups shows the session's popups with it.

#include <functional>
#include <vector>

#include "manager/core/session/ExeReport.h"
#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class CExeReportDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 195;
  static constexpr int kMainText = 1154;
  static constexpr int kSecondText = 1155;
  static constexpr int kIcon = 1088;
  // The background at which the statics keep their own text colours.
  static constexpr COLORREF kLightYellow = RGB(255, 255, 64);
  // The reports a popup keeps to step back through; the oldest go first.
  static constexpr std::size_t kMaxReports = 100;

  struct SReport {
    CString SecondText;
    CString MainText;
    CString Title;
    UINT IconId = 0;
    char Side = 0;
    int Background = SExeReportPopup::kNoColour;
  };

  // `now` gives the server time of each report's caption. A modeless popup deletes itself once
  // its window is gone, calling `onGone` first.
  CExeReportDlg(CWnd* owner, const SReport& report, bool modeless, std::function<OrvTime()> now);

  // Pushes a report: its caption (the title with the date and time) and its main text.
  void SetReport(const CString& text);
  // The main text's colour for a side code.
  static COLORREF SideColour(char side);
  std::function<void()> m_onGone;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  // Modeless: drops the newest report, shows the one before or closes when none is left.
  void PopReport();

  CWnd* m_owner;
  SReport m_report;
  bool m_modeless;
  std::function<OrvTime()> m_now;
  COLORREF m_textColour;
  CBrush m_background;
  CFont m_boldFont;
  std::vector<CString> m_captions;
  std::vector<CString> m_texts;
};

class CGlobal;

class CExeReportPopups : public CExeReportPresenter {
 public:
  // Modeless popups open at once; beyond them a server's notices stack into the newest, so that
  // a flood of them costs a bounded number of windows.
  static constexpr std::size_t kMaxOpen = 20;
  explicit CExeReportPopups(CGlobal& global) : m_global(global) {}
  ~CExeReportPopups() override;
  void Show(const SExeReportPopup& popup, CDataSocket* connection, CWnd* window) override;
  // The popup that reused reports stack into; null when none is open.
  CExeReportDlg* Shared() const { return m_shared; }
  std::size_t OpenCount() const { return m_open.size(); }

 private:
  CGlobal& m_global;
  CExeReportDlg* m_shared = nullptr;
  std::vector<CExeReportDlg*> m_open;
};
