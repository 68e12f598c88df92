#pragma once
// CTmActionDlg: the monitor's floating palette over an order row: six buttons move the order's
// price by a fixed step, three re-price it to market, bid or ask, one cancels it. The frame
// creates it hidden; the view sets its order and shows it on a right click when UpdateButtons
// says the order may be cancelled. It keeps the order's keys, not its row: the row may go while
// the palette is shown, so every use looks it up again.

#include "platform/ui/frames/Dialog.h"

class CSingleMonitorFrame;
class CSingleMonitorView;
class CTmOrderRow;

class CTmActionDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 519;
  static constexpr int kUp1 = 1009, kUp2 = 1008, kUp5 = 1007;
  static constexpr int kDown1 = 1006, kDown2 = 1005, kDown5 = 1004;
  static constexpr int kMarket = 1010, kBid = 1011, kAsk = 1012;
  static constexpr int kCancel = 1170;

  explicit CTmActionDlg(CSingleMonitorFrame* frame);

  // Keeps the row's record id and temporary id (an order not yet numbered has only the latter).
  void SetOrder(const CTmOrderRow* row);
  // The order's row as the view holds it now; null once it is gone.
  CTmOrderRow* GetRow() const;
  // Enables the buttons for the row; whether it may be cancelled (the palette shows only then).
  bool UpdateButtons();
  // Whether the row may be cancelled, and re-priced, now.
  bool MayCancel() const;
  bool MayReprice() const;
  void SetHideOnDeactivate(bool on) { m_hideOnDeactivate = on; }

 protected:
  BOOL OnInitDialog() override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnClose();
  void OnStep(UINT id);
  void OnReprice(UINT id);
  void OnCancelOrder();
  DECLARE_MESSAGE_MAP()

 private:
  CSingleMonitorView* View() const;

  CSingleMonitorFrame* m_frame;
  int m_recordId = 0;
  CString m_tempId;
  bool m_hideOnDeactivate = true;
};
