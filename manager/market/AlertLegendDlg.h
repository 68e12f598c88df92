#pragma once
// CAlertLegendDlg: what each icon of the stock watch's status column means, one line per icon.
// Modeless and owned by one stock watch frame, which opens it once and brings it to the front
// afterwards; the dialog deletes itself when its window goes and tells the frame.

#include <functional>

#include "platform/ui/draw/ImageList.h"
#include "platform/ui/frames/Dialog.h"

class CAlertLegendDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 260;
  static constexpr int kList = 1233;
  static constexpr UINT kSmallIcon = 251;

  // `onGone` runs when the window has gone, before the object deletes itself.
  CAlertLegendDlg(CWnd* owner, std::function<void()> onGone);
  bool Open();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void FitList();

  CWnd* m_owner;
  // The icons, in the order of the lines.
  CImageList m_icons;
  std::function<void()> m_onGone;
  // The caption's icon, loaded for this window and destroyed with it.
  HICON m_smallIcon = nullptr;
};
