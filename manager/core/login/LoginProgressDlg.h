#pragma once
// CLoginProgressDlg: the modeless list of what a login has done so far, one time-stamped row per
// step, important steps in bold. It owns itself: it deletes itself when its window goes and
// tells the session then. Escape is the user's way to give up, which ends the program; Enter
// and the close box do nothing.

#include "manager/core/login/LoginDialogSupport.h"
#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

struct NMHDR;

class CLoginProgressDlg : public CLoginColorDialog {
 public:
  static constexpr UINT kTemplate = 659;
  static constexpr int kList = 2306;
  static constexpr int kTitle = 1155;
  static constexpr int kOpenLogButton = 2314;
  // The item data of a bold row.
  static constexpr DWORD_PTR kBoldRow = 1;

  explicit CLoginProgressDlg(const CString& title);
  // Makes the window (owned by `parent`) and shows it.
  BOOL Create(CWnd* parent);
  // Appends "[time]  text" and shows it at once.
  void AddLine(const CString& text, bool bold);
  bool IsCancelled() const { return m_cancelled; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void PostNcDestroy() override;
  void OnClose() {}
  void OnOpenLog();
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // The dialog's own template is the only one it makes: the creation by template stays out of
  // callers' reach, and naming it here only tells the compiler the hiding is meant.
  BOOL Create(UINT templateId, CWnd* parent) override {
    return CLoginColorDialog::Create(templateId, parent);
  }
  void CentreOnActiveMonitor();

  CString m_title;
  bool m_cancelled = false;
  CFont m_normalFont;
  CFont m_boldFont;
};
