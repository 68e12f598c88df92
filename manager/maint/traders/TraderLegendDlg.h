#pragma once
// CTlAttribLegendDlg: a small window beside the trader list that says what each letter of the
// list's attribute column means. The list keeps at most one; the window deletes itself when it
// closes and tells the list's frame so.

#include "manager/maint/traders/TraderListRows.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ListCtrl.h"

class CTraderListFrame;

class CTlAttribLegendDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 321;
  static constexpr int kList = 1233;

  // `ctx`: the viewer the rows are for, fixed once they are built.
  CTlAttribLegendDlg(CTraderListFrame* frame, const STraderListContext& ctx);
  // Creates the modeless window and shows it.
  BOOL CreateAndShow();
  CListCtrl& GetList() { return m_list; }
  // The frame is going: the window no longer reports to it.
  void ForgetFrame() { m_frame = nullptr; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void FillLegend();
  void ShowWholeRows();

  CTraderListFrame* m_frame;
  STraderListContext m_ctx;
  CListCtrl m_list;
};
