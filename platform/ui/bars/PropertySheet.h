#pragma once
// CPropertySheet: pages on tabs in one window, with OK, Cancel and Apply when run modally
// (a modeless sheet has no buttons). Pages can be added and removed while it is open; a page's
// window is made the first time it is shown.
//
// Leaving a page asks it (PSN_KILLACTIVE) and a refusal keeps it. OK asks only the active page,
// then applies every page that was shown (PSN_APPLY, a refusal shows that page and keeps the
// sheet open); Cancel asks the active page (PSN_QUERYCANCEL) and resets the shown pages.
// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp walk the pages.
//
// The page work runs in the sheet's own handling of the PSM_ messages (DefWindowProc), so a
// derived sheet that handles one of them can still call Default().

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/wrappers/TabCtrl.h"

class CButton;
class CPropertyPage;

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  CPropertySheet() = default;
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;
  void Construct(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  void Construct(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);

  // PSH_NOAPPLYNOW, PSH_HASHELP, PSH_PROPTITLE; the start page.
  PROPSHEETHEADER m_psh;

  // --- Pages ---
  // The sheet borrows the pages; their owners keep them (and their members) after removal.
  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  // Shows a page, asking the active one first; false when it refused or the page could not be
  // made.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  CTabCtrl* GetTabControl() const;

  // --- The sheet ---
  void SetTitle(const char* title, UINT style = 0);
  void EnableStackedTabs(BOOL stacked) { m_stacked = stacked; }
  // Presses OK, Apply, Cancel or Help as the user does.
  BOOL PressButton(int button);
  // Ends the modal run with `result` (a modeless sheet is destroyed).
  void EndDialog(int result);
  // Runs the sheet: IDOK, IDCANCEL or EndDialog's value; -1 when it could not be made.
  virtual int DoModal();
  // A modeless sheet; `style` (DWORD)-1 for the default.
  virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1),
                      DWORD exStyle = 0);
  bool IsModal() const { return m_modal; }
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // After the tab control, the start page and the buttons exist.
  virtual BOOL OnInitDialog();
  LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  CWnd* m_pParentWnd = nullptr;
  CString m_strCaption;

 private:
  // The generic window creation stays out of callers' reach, as when this class's own Create
  // hid it; naming it here only tells the compiler the hiding is meant.
  using CWnd::Create;
  bool CreateSheet(HWND owner, DWORD style, DWORD exStyle, bool buttons);
  void LayOut(bool buttons);
  CRect PageRect() const;
  void InsertTab(int index, CPropertyPage* page);
  void RefreshTabImages();
  // Shows page `index`; `askActive` asks the active page to let go first.
  bool Activate(int index, bool askActive);
  LRESULT NotifyPage(CPropertyPage* page, UINT code) const;
  bool ApplyPages();
  void OnOkButton();
  void OnCancelButton();
  void OnApplyButton();
  void UpdateApplyButton();
  bool WalkPages(MSG* msg);
  // The sheet's own messages (PSM_*) that take more than a line.
  LRESULT OnAddPageMessage(CPropertyPage* page);
  LRESULT OnRemovePageMessage(int index, CPropertyPage* page);
  LRESULT OnSetCurSelIdMessage(UINT templateId);
  LRESULT OnPressButtonMessage(int button);
  // Before page `index` goes: when it is the active one, a neighbour shows instead. False when
  // the sheet went away meanwhile.
  bool LeaveActivePage(int index);
  // A page's changes since the last apply, which the Apply button follows.
  void MarkPageModified(HWND page, bool modified);
  // A page going away before its sheet (pages are often members of a class derived from the
  // sheet, so they are destroyed first): the sheet must not reach it afterwards.
  friend class CPropertyPage;
  void ForgetPage(CPropertyPage* page);

  std::vector<CPropertyPage*> m_pages;
  int m_active = -1;
  bool m_modal = false;
  BOOL m_stacked = TRUE;
  CTabCtrl m_tab;
  CImageList m_tabImages;
  CFont m_font;
  std::vector<HWND> m_modifiedPages;
  bool m_killedForTabChange = false;
};
