#pragma once
// CAboutDlg: the about box: the program's icon, title and version on a grey that darkens
// downwards.

#include "platform/ui/frames/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 100;
  static constexpr UINT kTextControl = 1081;
  static constexpr UINT kLinkControl = 2245;
  static constexpr UINT kFootControl = 2242;

  // The program's icon, drawn at the box's top left corner.
  static constexpr UINT kIcon = 110;
  static constexpr int kIconInset = 9;

  CAboutDlg() : CDialog(kTemplate) {}
  ~CAboutDlg() override;
  // The version as the box shows it ("%d.%d"); the long form adds a last part.
  static CString VersionText(bool full);
  // The grey of row `row` of `rows`: 252 at the top, darker downwards.
  static int BackgroundLevel(int row, int rows);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  DECLARE_MESSAGE_MAP()

 private:
  HICON m_icon = nullptr;
};
