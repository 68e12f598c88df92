#pragma once
// CDialog: a window built from a dialog template, run modally (DoModal: its owner is disabled
// while it runs, the run keeps serving network messages and timers, and the dialog service
// answers it in tests) or modelessly (Create; a dialog without a parent is owned by the main
// window). Enter presses the default button, Esc cancels, Tab walks the tab stops.
//
// OnInitDialog puts the members into the controls (UpdateData(FALSE)) and OnOK reads and
// validates them first, staying open when a value fails.

#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/GdiObjects.h"

struct DialogTemplate;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  // Runs the dialog; its result (IDOK, IDCANCEL or EndDialog's value), -1 when it could not be
  // created.
  virtual int DoModal();
  // A modeless dialog.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // Ends a modal run with `result` (from the dialog, its handlers or outside) and hides it.
  virtual void EndDialog(int result);
  UINT GetTemplateId() const { return m_nIDTemplate; }
  bool IsModal() const { return m_modal; }

  // The default button (Enter presses it); the buttons' styles follow.
  void SetDefID(UINT id);
  UINT GetDefID() const { return m_defId; }
  void GotoDlgCtrl(CWnd* control);
  void NextDlgCtrl();
  void PrevDlgCtrl();
  BOOL PreTranslateMessage(MSG* msg) override;
  // Template dialog units to pixels, with the template's font.
  void MapDialogRect(CRect* rect) const;

 protected:
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetDefId(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetDefId(WPARAM wParam, LPARAM lParam);
  LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // Builds the window and its controls: a popup owned by `owner`, or (child) a hidden child
  // window of it without a frame, whose controls join its parent's tab order.
  bool CreateFromTemplate(const DialogTemplate& dialog, HWND owner, bool child = false);

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;

 private:
  // The generic window creation stays out of callers' reach, as when this class's own Create
  // hid it; naming it here only tells the compiler the hiding is meant.
  using CWnd::Create;
  CFont m_font;
  UINT m_defId = IDOK;
  bool m_modal = false;
};

// Dialog keyboard handling for a window that holds controls (dialogs, form views, dialog
// bars): Tab and Shift+Tab over the tab stops, arrows inside a group (checking automatic radio
// buttons), Enter for the focused push button or else the default button, Esc for Cancel,
// unless the focus control asks for the key (WM_GETDLGCODE). TRUE when the message was used.
BOOL IsDialogMessageFor(CWnd* dialog, MSG* msg, UINT defaultId);

// The dialog class's own handling: closing a dialog (its close box, Alt+F4) is its Cancel
// button, unless that button is disabled.
LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
