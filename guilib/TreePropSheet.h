#pragma once
// A property sheet that can show its pages as a tree on the left, with a framed page area and
// an optional caption bar on the right. Page titles are paths: "::" separates levels (a title
// "Orders::Entry" is a child of a folder "Orders" that has no page of its own); "\::" is a
// literal "::" and "\\" a backslash. Choosing a folder hides the page and shows a text in the
// empty area. Ctrl+Tab and Ctrl+Shift+Tab walk the tree. With tree mode off it is an ordinary
// sheet.

#include <memory>

#include "guilib/OrvTreeCtrl.h"
#include "guilib/PropPageFrame.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/draw/ImageList.h"

class CPropertyPage;

class CTreePropSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CTreePropSheet)

 public:
  static constexpr UINT s_unPageTreeId = 32494;
  static constexpr UINT kPageFrameId = 65535;

  CTreePropSheet();
  explicit CTreePropSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CTreePropSheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CTreePropSheet() override;

  // Only before the sheet's window exists (0 afterwards).
  int SetTreeViewMode(BOOL treeView = TRUE, BOOL pageCaption = FALSE, BOOL treeImages = FALSE);
  int SetTreeWidth(int width);
  // The text of the empty page area, with one "%s" for the chosen folder's title.
  void SetEmptyPageText(const CString& format) { m_emptyPageText = format; }
  // Needs the page frame (an open sheet); the previous format.
  DWORD SetEmptyPageTextFormat(DWORD format);
  int SetTreeDefaultImages(CImageList* images);
  int SetTreeDefaultImages(UINT bitmapId, int imageWidth, COLORREF mask);
  COrvTreeCtrl* GetPageTreeControl() { return m_pwndPageTree.get(); }
  CPropPageFrame* GetPageFrame() { return m_pFrame.get(); }

  static int SetPageIcon(CPropertyPage* page, HICON icon);
  static int SetPageIcon(CPropertyPage* page, UINT iconId);
  static int SetPageIcon(CPropertyPage* page, CImageList& images, int index);
  static int DestroyPageIcon(CPropertyPage* page);

 protected:
  // The format applied to the folder's caption: its first "%s" becomes the caption.
  virtual CString GenerateEmptyPageMessage(const CString& format, const CString& caption);
  virtual std::unique_ptr<COrvTreeCtrl> CreatePageTreeObject();
  virtual std::unique_ptr<CPropPageFrame> CreatePageFrame();
  BOOL OnInitDialog() override;

  // A page added or removed: the tree is built again.
  LRESULT OnPagesChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
  LRESULT OnIsDialogMessage(WPARAM wParam, LPARAM lParam);
  void OnPageTreeSelChanging(NMHDR* nm, LRESULT* result);
  void OnPageTreeSelChanged(NMHDR* nm, LRESULT* result);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void RefillPageTree();
  HTREEITEM CreatePageTreeItem(const CString& path, HTREEITEM parent);
  HTREEITEM FindPageTreeItem(int page, HTREEITEM from = nullptr) const;
  void SelectCurrentPageItem();
  void UpdateCaption();
  bool ActivatePage(int index);
  bool DeactivatePage();
  bool IsTreeMode() const {
    return m_treeViewMode && m_pwndPageTree && m_pwndPageTree->GetSafeHwnd();
  }
  HTREEITEM NextItem(HTREEITEM item) const;
  HTREEITEM PrevItem(HTREEITEM item) const;
  HTREEITEM DeepestLast(HTREEITEM item) const;

  BOOL m_treeViewMode = TRUE;
  std::unique_ptr<COrvTreeCtrl> m_pwndPageTree;
  std::unique_ptr<CPropPageFrame> m_pFrame;
  bool m_selectionGuard = false;
  BOOL m_pageCaption = FALSE;
  BOOL m_treeImages = FALSE;
  CImageList m_images;
  CImageList m_defaultImages;
  CString m_emptyPageText;
  int m_treeWidth = 150;
};

// The first part of a page path and the rest; see the sheet's description for the escapes.
void SplitPagePath(const CString& path, CString* first, CString* rest);
