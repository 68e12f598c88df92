#pragma once
// CTmAttribLegendDlg: a small window beside the monitor that says what each attribute letter of
// the order rows, or of the trade rows, means. The frame keeps at most one of each kind; the
// window deletes itself when it closes and tells the frame so.

#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ListCtrl.h"

class CSingleMonitorFrame;

class CTmAttribLegendDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 267;
  static constexpr int kList = 1233;

  CTmAttribLegendDlg(CSingleMonitorFrame* frame, bool trades);
  // Creates the modeless window owned by the frame and shows it.
  BOOL CreateAndShow();
  bool IsTradeLegend() const { return m_trades; }
  CListCtrl& GetList() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // No half row at the bottom: the window gives up what is below the last whole row.
  void FitWholeRows();

  CSingleMonitorFrame* m_frame;
  bool m_trades;
  CListCtrl m_list;
};
