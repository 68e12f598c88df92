#pragma once
// CAlAttribLegendDlg: what each letter of the account list's attributes column stands for, one
// row a letter. Modeless beside one account list window, which opens it once and brings it to
// the front afterwards; it deletes itself when its window goes and tells the window so.

#include <functional>
#include <span>

#include "platform/ui/frames/Dialog.h"

class CAlAttribLegendDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 109;
  static constexpr int kList = 1233;

  struct SRow {
    const char* letters;
    UINT text;
  };
  // The rows in their order.
  static std::span<const SRow> Rows();

  // `onGone` runs when the window has gone, before the object deletes itself.
  CAlAttribLegendDlg(CWnd* owner, std::function<void()> onGone);
  bool Open();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void FitList();
  void FitWholeRows();

  CWnd* m_owner;
  std::function<void()> m_onGone;
};
