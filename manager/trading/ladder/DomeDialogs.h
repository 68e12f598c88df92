#pragma once
// The ladder's confirmation of a new order: the order in one bold line coloured by its side, and
// three answers: send it, send it the other way round (a buy becomes a sell and back), or not.

#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class COrderMsg;

class CDomeConfirmDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 316;
  static constexpr int kSummary = 1051;
  static constexpr int kSend = 1002;
  static constexpr int kReverse = 1367;

  // The order is borrowed for the run; the reverse answer changes its side.
  CDomeConfirmDlg(COrderMsg* order, CWnd* parent);

  COLORREF GetSideColour() const { return m_sideColour; }

 protected:
  BOOL OnInitDialog() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnSend() { EndDialog(IDOK); }
  void OnReverse();

 private:
  COrderMsg* m_order;
  CFont m_boldFont;
  COLORREF m_sideColour = 0;

  DECLARE_MESSAGE_MAP()
};
