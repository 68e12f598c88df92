#pragma once
// CPropertyPage: one page of a property sheet, built from its dialog template as a child of the
// sheet the first time the page is shown (its controls exist only from then on; until then,
// and after it was removed, only its members hold its values).
//
// The sheet asks the page through WM_NOTIFY: PSN_SETACTIVE (OnSetActive, the members shown
// again), PSN_KILLACTIVE (OnKillActive: read and validate; refusing keeps the page),
// PSN_APPLY (OnApply, which calls OnOK), PSN_RESET (OnReset, which calls OnCancel) and
// PSN_QUERYCANCEL (OnQueryCancel).

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/frames/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  CPropertyPage() = default;
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  ~CPropertyPage() override;
  void Construct(UINT templateId, UINT captionId = 0);

  // The flags (PSP_USETITLE, PSP_USEHICON), title and icon the sheet shows on the page's tab.
  PROPSHEETPAGE m_psp;

  // The tab's text: the title given (PSP_USETITLE or the caption id), else the template's caption.
  CString GetTitle() const;
  // The sheet that holds the page (null before it was added).
  CPropertySheet* GetSheet() const { return m_pSheet; }
  // Marks the page changed or unchanged; the sheet's Apply button follows.
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_modified; }
  void CancelToClose();

  // A page is run by its sheet.
  int DoModal() override { return -1; }
  // Builds the window in `sheet` at `rect` (hidden); false when the template is missing or
  // broken.
  BOOL CreatePage(CWnd* sheet, const CRect& rect);

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  // The page's save and discard hooks (called by OnApply and OnReset).
  void OnOK() override;
  void OnCancel() override;

  // The sheet's keyboard handling serves the page.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  friend class CPropertySheet;
  CPropertySheet* m_pSheet = nullptr;
  UINT m_captionId = 0;
  CString m_caption;
  bool m_firstSetActive = true;
  BOOL m_modified = FALSE;
};
