/*
 * Puts a tree in place of a property sheet's tabs. The tab control is hidden but still holds the
 * pages' order, titles and selection, and the tree is rebuilt from it by RefillPageTree. A choice
 * in the tree goes through OnPageTreeSelChanging, which activates a page or hides it for a folder,
 * and then OnPageTreeSelChanged, which updates the caption. A page chosen by program takes the
 * other way, from OnSetCurSel to the tree item. While m_selectionGuard is set, tree changes do not
 * switch pages, which keeps the two ways from setting each other off.
 */
#include "guilib/TreePropSheet.h"

#include <string>

#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/draw/Theme.h"

namespace {

// The wide-character codes of the two tree notifications; the message map sends both forms to the
// same handlers.
constexpr UINT kTvnSelChangingW = 0u - 450u;
constexpr UINT kTvnSelChangedW = 0u - 451u;
constexpr UINT kMeasuringTabId = 4660;
// Item data of a folder without a page. Read as a signed number it is -1, which
// OnPageTreeSelChanging relies on.
constexpr DWORD_PTR kNoPage = static_cast<DWORD_PTR>(-1);

// The search goes on behind the inserted text, so a replacement that contains the searched text
// cannot loop for ever.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

// Cuts a path at its first unescaped "::". For A\::B::C the first mark is escaped and passed over,
// giving "A::B" and the rest "C". The rest keeps its escapes, as it may be split again.
void SplitPagePath(const CString& path, CString* first, CString* rest) {
  const std::string& s = path.Str();
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find("::", from);
    if (at == std::string::npos) {
      *first = path;
      *rest = CString();
      return;
    }
    // An even run of backslashes is made of escaped backslashes and leaves the separator valid; an
    // odd run means the last one escapes it.
    std::size_t backslashes = 0;
    while (backslashes < at && s[at - 1 - backslashes] == '\\') ++backslashes;
    // A separator at the very start does not count, so a cut never leaves an empty first part.
    if (at > 0 && backslashes % 2 == 0) {
      std::string head = s.substr(0, at);
      ReplaceAll(head, "\\::", "::");
      ReplaceAll(head, "\\\\", "\\");
      *first = CString(head);
      *rest = CString(s.substr(at + 2));
      return;
    }
    from = at + 1;
  }
}

IMPLEMENT_DYNAMIC(CTreePropSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CTreePropSheet, CPropertySheet)
ON_WM_DESTROY()
ON_MESSAGE(PSM_ADDPAGE, OnPagesChanged)
ON_MESSAGE(PSM_REMOVEPAGE, OnPagesChanged)
ON_MESSAGE(PSM_SETCURSEL, OnSetCurSel)
ON_MESSAGE(PSM_SETCURSELID, OnSetCurSel)
ON_MESSAGE(PSM_ISDIALOGMESSAGE, OnIsDialogMessage)
ON_NOTIFY(TVN_SELCHANGING, CTreePropSheet::s_unPageTreeId, OnPageTreeSelChanging)
ON_NOTIFY(kTvnSelChangingW, CTreePropSheet::s_unPageTreeId, OnPageTreeSelChanging)
ON_NOTIFY(TVN_SELCHANGED, CTreePropSheet::s_unPageTreeId, OnPageTreeSelChanged)
ON_NOTIFY(kTvnSelChangedW, CTreePropSheet::s_unPageTreeId, OnPageTreeSelChanged)
END_MESSAGE_MAP()

CTreePropSheet::CTreePropSheet() = default;

CTreePropSheet::CTreePropSheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage) {}

CTreePropSheet::CTreePropSheet(const char* caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

CTreePropSheet::~CTreePropSheet() {
  // The window must go while this is still a CTreePropSheet; in the base destructor OnDestroy of
  // this class would no longer be reached.
  if (m_hWnd) DestroyWindow();
}

int CTreePropSheet::SetTreeViewMode(BOOL treeView, BOOL pageCaption, BOOL treeImages) {
  // OnInitDialog reads these settings once, so a change is refused as soon as the window exists.
  if (m_hWnd) return 0;
  m_treeViewMode = treeView;
  if (treeView) {
    m_pageCaption = pageCaption;
    m_treeImages = treeImages;
  }
  return 1;
}

int CTreePropSheet::SetTreeWidth(int width) {
  if (m_hWnd) return 0;
  m_treeWidth = width;
  return 1;
}

DWORD CTreePropSheet::SetEmptyPageTextFormat(DWORD format) {
  // The frame exists only from OnInitDialog to OnDestroy; outside that time nothing is set.
  if (!m_pFrame) return 0;
  const DWORD previous = m_pFrame->GetMessageFormat();
  m_pFrame->SetMessageFormat(format);
  return previous;
}

int CTreePropSheet::SetTreeDefaultImages(CImageList* images) {
  // Exactly two pictures are needed: the first for folders, the second for pages without an icon
  // of their own.
  if (!images || images->GetImageCount() != 2) return 0;
  m_defaultImages.DeleteImageList();
  m_defaultImages.Create(images);
  if (IsTreeMode()) RefillPageTree();
  return 1;
}

int CTreePropSheet::SetTreeDefaultImages(UINT bitmapId, int imageWidth, COLORREF mask) {
  // Unlike the other overload, this one drops the old pictures before the new ones are checked, so
  // a failure leaves the sheet with none.
  m_defaultImages.DeleteImageList();
  if (!m_defaultImages.Create(bitmapId, imageWidth, 0, mask)) return 0;
  if (m_defaultImages.GetImageCount() != 2) {
    m_defaultImages.DeleteImageList();
    return 0;
  }
  if (IsTreeMode()) RefillPageTree();
  return 1;
}

int CTreePropSheet::SetPageIcon(CPropertyPage* page, HICON icon) {
  // The page's structure holds just the handle. DestroyPageIcon is what destroys it, so call that
  // before setting another icon.
  page->m_psp.dwFlags |= PSP_USEHICON;
  page->m_psp.hIcon = icon;
  return 1;
}

int CTreePropSheet::SetPageIcon(CPropertyPage* page, UINT iconId) {
  HICON icon = LoadResIcon(iconId);
  return icon ? SetPageIcon(page, icon) : 0;
}

int CTreePropSheet::SetPageIcon(CPropertyPage* page, CImageList& images, int index) {
  // Extracting makes a new icon, independent of the image list, which the page then holds.
  HICON icon = images.ExtractIcon(index);
  return icon ? SetPageIcon(page, icon) : 0;
}

int CTreePropSheet::DestroyPageIcon(CPropertyPage* page) {
  if (!page || !(page->m_psp.dwFlags & PSP_USEHICON) || !page->m_psp.hIcon) return 0;
  DestroyIcon(page->m_psp.hIcon);
  // Clearing the flag and the handle makes a second call return 0 instead of destroying the icon
  // twice.
  page->m_psp.dwFlags &= ~PSP_USEHICON;
  page->m_psp.hIcon = nullptr;
  return 1;
}

CString CTreePropSheet::GenerateEmptyPageMessage(const CString& format, const CString& caption) {
  // Only "%s" is filled, so a title can never act as a format of its own.
  std::string text = format.Str();
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, caption.Str());
  return CString(text);
}

std::unique_ptr<COrvTreeCtrl> CTreePropSheet::CreatePageTreeObject() {
  return std::make_unique<COrvTreeCtrl>();
}

std::unique_ptr<CPropPageFrame> CTreePropSheet::CreatePageFrame() {
  return std::make_unique<CPropPageFrameDefault>();
}

BOOL CTreePropSheet::OnInitDialog() {
  if (m_treeViewMode) {
    // Stacking is turned off before the base class sets up the tab control. The single row also
    // agrees with the later measuring of one tab's height.
    EnableStackedTabs(FALSE);
    m_images.DeleteImageList();
    // Tab icons and default pictures go into one list, so the default pictures set its size when
    // there are any.
    const CSize size =
        m_defaultImages.GetSafeHandle() ? m_defaultImages.GetIconSize() : CSize(16, 16);
    m_images.Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
  }
  const BOOL result = CPropertySheet::OnInitDialog();
  if (!m_treeViewMode) return result;
  CTabCtrl* tab = GetTabControl();
  if (!tab) return result;
  // The control is hidden and disabled but not destroyed, because the page list and the current
  // page are still read from it.
  tab->ShowWindow(SW_HIDE);
  tab->EnableWindow(FALSE);
  CRect frameRect;
  tab->GetWindowRect(&frameRect);
  ScreenToClient(&frameRect);

  // A derived sheet that makes no frame or tree gets the ordinary sheet back.
  m_pFrame = CreatePageFrame();
  if (!m_pFrame) {
    tab->EnableWindow(TRUE);
    tab->ShowWindow(SW_SHOW);
    return result;
  }
  m_pFrame->CreateFrameWnd(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (IsXPTheme() ? 0 : WS_BORDER),
                           frameRect, this, kPageFrameId);
  m_pFrame->ShowPageCaption(m_pageCaption);

  // Room for the tree on the left: the sheet grows and everything in it moves right.
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(static_cast<HWND>(nullptr), 0, 0, window.Width() + m_treeWidth, window.Height(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
  // Moves every child there is at the time of the call, including the frame and the hidden tab
  // control. The tree is created later and so is placed by treeRect alone.
  auto moveChildren = [this](int dx, int dy) {
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
      CRect r;
      child->GetWindowRect(&r);
      ScreenToClient(&r);
      r.OffsetRect(dx, dy);
      child->MoveWindow(&r, FALSE);
    }
  };
  moveChildren(m_treeWidth, 0);
  // The rectangle of the frame dates from before the shift, so the tree fills the freed room less
  // a gap of 5. With left 10 and a tree width of 150, the tree spans 10 to 155 and the frame
  // starts at 160.
  CRect treeRect(frameRect.left, frameRect.top, frameRect.left + m_treeWidth - 5, frameRect.bottom);

  // The caption bar takes the height of one tab.
  CTabCtrl measure;
  // A temporary control with one empty tab gives the height even when the sheet has no pages.
  measure.Create(WS_CHILD | WS_VISIBLE, frameRect, this, kMeasuringTabId);
  measure.InsertItem(0, "");
  CRect tabItem;
  measure.GetItemRect(0, &tabItem);
  measure.DestroyWindow();
  const int h = tabItem.Height();
  m_pFrame->SetPageCaptionHeight(h);
  // Without a caption its height is taken out of the sheet. The frame loses h at the top,
  // everything moves up by h, and the window shrinks by h around its middle: for h = 21, 10 at the
  // top and 11 at the bottom.
  if (!m_pageCaption) {
    CWnd* frameWnd = m_pFrame->GetFrameWnd();
    CRect r;
    frameWnd->GetWindowRect(&r);
    ScreenToClient(&r);
    r.top += h;
    frameWnd->MoveWindow(&r, FALSE);
    moveChildren(0, -h);
    treeRect.bottom -= h + 1;
    GetWindowRect(&window);
    window.top += h / 2;
    window.bottom -= h - h / 2;
    MoveWindow(&window, FALSE);
  }

  m_pwndPageTree = CreatePageTreeObject();
  if (!m_pwndPageTree) return result;
  m_pwndPageTree->CreateEx(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, "SysTreeView32", "PageTree",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                           treeRect, this, s_unPageTreeId);
  if (m_treeImages) {
    m_pwndPageTree->SetImageList(&m_images, TVSIL_NORMAL);
    m_pwndPageTree->SetImageList(&m_images, TVSIL_STATE);
  }
  RefillPageTree();
  // Opens the first two levels; deeper folders stay closed.
  for (HTREEITEM root = m_pwndPageTree->GetRootItem(); root;
       root = m_pwndPageTree->GetNextSiblingItem(root)) {
    m_pwndPageTree->Expand(root, TVE_EXPAND);
    for (HTREEITEM child = m_pwndPageTree->GetChildItem(root); child;
         child = m_pwndPageTree->GetNextSiblingItem(child))
      m_pwndPageTree->Expand(child, TVE_EXPAND);
  }
  if (tab->GetCurSel() >= 0) {
    SelectCurrentPageItem();
    m_pwndPageTree->SetFocus();
  }
  return result;
}

// --- The tree ---

void CTreePropSheet::RefillPageTree() {
  if (!m_pwndPageTree || !m_pwndPageTree->GetSafeHwnd()) return;
  // Deleting items can change the selection, and without the guard that would switch pages during
  // the rebuild.
  m_selectionGuard = true;
  m_pwndPageTree->DeleteAllItems();
  m_selectionGuard = false;
  CTabCtrl* tab = GetTabControl();
  if (!tab) return;
  if (m_treeImages) {
    // The tab's pictures go in first so that their indexes stay the same, and the defaults take
    // the last two places. With three tab pictures, 0 to 2 are theirs, 3 is the folder and 4 the
    // plain page.
    m_images.Remove(-1);
    if (CImageList* tabImages = tab->GetImageList()) {
      for (int i = 0; i < tabImages->GetImageCount(); ++i) {
        HICON icon = tabImages->ExtractIcon(i);
        m_images.Add(icon);
        // The image list keeps its own copy, so the extracted icon has to be destroyed.
        DestroyIcon(icon);
      }
    }
    if (m_defaultImages.GetSafeHandle()) {
      for (int i = 0; i < 2; ++i) {
        HICON icon = m_defaultImages.ExtractIcon(i);
        m_images.Add(icon);
        DestroyIcon(icon);
      }
    }
  }
  for (int i = 0; i < tab->GetItemCount(); ++i) {
    char text[261] = {};
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = 260;
    tab->GetItem(i, &item);
    HTREEITEM node = CreatePageTreeItem(CString(text), TVI_ROOT);
    // The item at the end of the path gets the tab's index, replacing the folder mark. An item
    // that already has children can thus be a page as well.
    m_pwndPageTree->SetItemData(node, static_cast<DWORD_PTR>(i));
    if (m_treeImages) {
      const int count = m_images.GetImageCount();
      int image = -1;
      // An index outside the list falls back to the plain page picture, or to no picture when
      // there are no defaults.
      if (item.iImage >= 0 && item.iImage < count)
        image = item.iImage;
      else if (m_defaultImages.GetSafeHandle())
        image = count - 1;
      m_pwndPageTree->SetItemImage(node, image, image);
    }
  }
}

// Takes one part of the path per level, reusing a child with the same text or adding one at the
// end, and calls itself for the rest. "Mail::Send" and "Mail::Receive" therefore share one "Mail"
// item.
HTREEITEM CTreePropSheet::CreatePageTreeItem(const CString& path, HTREEITEM parent) {
  CString first, rest;
  SplitPagePath(path, &first, &rest);
  HTREEITEM found = nullptr;
  for (HTREEITEM child = parent == TVI_ROOT ? m_pwndPageTree->GetRootItem()
                                            : m_pwndPageTree->GetChildItem(parent);
       child && !found; child = m_pwndPageTree->GetNextSiblingItem(child)) {
    if (m_pwndPageTree->GetItemText(child) == first) found = child;
  }
  if (!found) {
    found = m_pwndPageTree->InsertItem(first, parent, TVI_LAST);
    m_pwndPageTree->SetItemData(found, kNoPage);
    // Something left of the path means this item is a folder; its picture is the last but one in
    // the list.
    if (!rest.IsEmpty() && m_treeImages && m_defaultImages.GetSafeHandle()) {
      const int folder = m_images.GetImageCount() - 2;
      m_pwndPageTree->SetItemImage(found, folder, folder);
    }
  }
  return rest.IsEmpty() ? found : CreatePageTreeItem(rest, found);
}

// Searches an item, its children and then its next siblings. An empty `from` means the roots, so
// the recursion is entered only with a real child; a null one would start the search over.
HTREEITEM CTreePropSheet::FindPageTreeItem(int page, HTREEITEM from) const {
  if (page < 0 || page >= GetPageCount() || !m_pwndPageTree) return nullptr;
  for (HTREEITEM item = from ? from : m_pwndPageTree->GetRootItem(); item;
       item = m_pwndPageTree->GetNextSiblingItem(item)) {
    if (m_pwndPageTree->GetItemData(item) == static_cast<DWORD_PTR>(page)) return item;
    if (HTREEITEM child = m_pwndPageTree->GetChildItem(item)) {
      if (HTREEITEM found = FindPageTreeItem(page, child)) return found;
    }
  }
  return nullptr;
}

void CTreePropSheet::SelectCurrentPageItem() {
  CTabCtrl* tab = GetTabControl();
  if (!tab || !IsTreeMode()) return;
  m_selectionGuard = true;
  // With no current page the search gives null, which clears the selection. The guard keeps this
  // selection from activating the page a second time.
  m_pwndPageTree->SelectItem(FindPageTreeItem(tab->GetCurSel()));
  m_selectionGuard = false;
  UpdateCaption();
}

void CTreePropSheet::UpdateCaption() {
  if (!m_pFrame || !IsTreeMode()) return;
  CPropertyPage* page = GetActivePage();
  // The active page may be hidden, since choosing a folder hides it without making another page
  // active.
  const bool pageShown = page && page->GetSafeHwnd() && page->IsWindowVisible();
  HTREEITEM item = m_pwndPageTree->GetSelectedItem();
  const CString text = item ? m_pwndPageTree->GetItemText(item) : CString();
  // A shown page shorter than the frame would leave the folder's text visible below it; the
  // page the sheet opens on is selected before it becomes visible.
  const bool pageItem = item && m_pwndPageTree->GetItemData(item) != kNoPage;
  m_pFrame->SetMessageText(pageShown || pageItem ? CString()
                                                 : GenerateEmptyPageMessage(m_emptyPageText, text));
  CTabCtrl* tab = GetTabControl();
  if (!m_pFrame->IsPageCaptionShown() || !tab) return;
  HICON icon = nullptr;
  if (m_treeImages) {
    int image = -1, selected = -1;
    if (item) m_pwndPageTree->GetItemImage(item, image, selected);
    if (image >= 0) icon = m_images.ExtractIcon(image);
  } else if (pageShown && tab->GetImageList() && item) {
    TCITEM tabItem;
    tabItem.mask = TCIF_IMAGE;
    // The item data can serve as a tab index here because a page is shown, and choosing a folder
    // hides the page first.
    tab->GetItem(static_cast<int>(m_pwndPageTree->GetItemData(item)), &tabItem);
    if (tabItem.iImage >= 0) icon = tab->GetImageList()->ExtractIcon(tabItem.iImage);
  }
  m_pFrame->SetPageCaption(text, icon);
  // Either branch extracted a new icon, which must be released after use.
  if (icon) DestroyIcon(icon);
}

bool CTreePropSheet::DeactivatePage() {
  CPropertyPage* page = GetActivePage();
  // With no page showing, as when going from one folder to another, there is nothing to ask and
  // the move is allowed.
  if (!page || !page->GetSafeHwnd() || !page->IsWindowVisible()) return true;
  PSHNOTIFY nm;
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = PSN_KILLACTIVE;
  // A nonzero answer to PSN_KILLACTIVE means the page refuses to be left, for instance because its
  // input is not valid. It then stays visible and the tree keeps its selection.
  if (page->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0) return false;
  page->ShowWindow(SW_HIDE);
  return true;
}

bool CTreePropSheet::ActivatePage(int index) {
  // Calling the base window procedure directly goes past OnSetCurSel, which would select a tree
  // item while the tree is still changing its selection.
  if (!CPropertySheet::DefWindowProc(PSM_SETCURSEL, static_cast<WPARAM>(index), 0)) return false;
  // Coming back from a folder to the page that was active: it was only hidden.
  CPropertyPage* page = GetActivePage();
  if (page && page->GetSafeHwnd() && !page->IsWindowVisible()) page->ShowWindow(SW_SHOW);
  return true;
}

void CTreePropSheet::OnPageTreeSelChanging(NMHDR* nm, LRESULT* result) {
  *result = FALSE;
  if (m_selectionGuard) return;
  m_selectionGuard = true;
  const auto* change = reinterpret_cast<NMTREEVIEW*>(nm);
  const auto data = static_cast<std::intptr_t>(m_pwndPageTree->GetItemData(change->itemNew.hItem));
  const bool folder = data < 0 || data >= static_cast<std::intptr_t>(m_pwndPageTree->GetCount());
  const bool moved = folder ? DeactivatePage() : ActivatePage(static_cast<int>(data));
  // TRUE stops the tree from moving, so it stays on the item whose page refused.
  if (!moved) *result = TRUE;
  // Activating a page can move the focus into it; taking it back lets the arrow keys go on through
  // the tree.
  if (m_pwndPageTree && m_pwndPageTree->GetSafeHwnd()) m_pwndPageTree->SetFocus();
  m_selectionGuard = false;
}

void CTreePropSheet::OnPageTreeSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  // The caption waits for this second notification because during the first one the tree still
  // reports the old item as selected.
  UpdateCaption();
}

// --- The sheet's page messages ---

LRESULT CTreePropSheet::OnPagesChanged(WPARAM, LPARAM) {
  // The base class has to change the tab control first, as the tree is read from it. A full
  // rebuild is needed because indexes shift: with page 1 removed, the former page 2 becomes page
  // 1.
  const LRESULT result = Default();
  if (IsTreeMode()) {
    RefillPageTree();
    SelectCurrentPageItem();
  }
  return result;
}

LRESULT CTreePropSheet::OnSetCurSel(WPARAM, LPARAM) {
  const LRESULT result = Default();
  if (IsTreeMode()) {
    // A page the tree hid for a folder shows again when chosen by program.
    CPropertyPage* page = GetActivePage();
    if (result && page && page->GetSafeHwnd() && !page->IsWindowVisible())
      page->ShowWindow(SW_SHOW);
    SelectCurrentPageItem();
  }
  return result;
}

// Follows the last child down to the bottom, which is the item just before the next sibling in
// tree order.
HTREEITEM CTreePropSheet::DeepestLast(HTREEITEM item) const {
  while (HTREEITEM child = m_pwndPageTree->GetChildItem(item)) {
    item = child;
    while (HTREEITEM next = m_pwndPageTree->GetNextSiblingItem(item)) item = next;
  }
  return item;
}

// Goes to the first child, else to the next sibling of the item or of its nearest ancestor that
// has one, else back to the first root. With B and C under A, and D after A, C leads to D and D to
// A.
HTREEITEM CTreePropSheet::NextItem(HTREEITEM item) const {
  if (!item) return m_pwndPageTree->GetRootItem();
  if (HTREEITEM child = m_pwndPageTree->GetChildItem(item)) return child;
  for (HTREEITEM h = item; h; h = m_pwndPageTree->GetParentItem(h))
    if (HTREEITEM next = m_pwndPageTree->GetNextSiblingItem(h)) return next;
  return m_pwndPageTree->GetRootItem();
}

// The reverse of NextItem: D leads back to C, B to its parent A, and A, being first, round to D.
HTREEITEM CTreePropSheet::PrevItem(HTREEITEM item) const {
  if (item) {
    if (HTREEITEM previous = m_pwndPageTree->GetPrevSiblingItem(item)) return DeepestLast(previous);
    if (HTREEITEM parent = m_pwndPageTree->GetParentItem(item)) return parent;
  }
  HTREEITEM last = m_pwndPageTree->GetRootItem();
  if (!last) return nullptr;
  while (HTREEITEM next = m_pwndPageTree->GetNextSiblingItem(last)) last = next;
  return DeepestLast(last);
}

LRESULT CTreePropSheet::OnIsDialogMessage(WPARAM, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (!msg || msg->message != WM_KEYDOWN || msg->wParam != VK_TAB ||
      !(GetKeyState(VK_CONTROL) & 0x8000)) {
    return Default();
  }
  const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (!IsTreeMode()) {
    const int count = GetPageCount();
    // Going back adds count - 1 so that the remainder cannot be negative: from page 0 of 4, (0 +
    // 3) % 4 gives page 3.
    if (count > 0) SetActivePage((GetActiveIndex() + (back ? count - 1 : 1)) % count);
    return TRUE;
  }
  HTREEITEM selected = m_pwndPageTree->GetSelectedItem();
  // The guard is not set here, so the selection passes through OnPageTreeSelChanging like a click,
  // and the page can still refuse.
  if (HTREEITEM target = back ? PrevItem(selected) : NextItem(selected))
    m_pwndPageTree->SelectItem(target);
  return TRUE;
}

void CTreePropSheet::OnDestroy() {
  CPropertySheet::OnDestroy();
  m_images.DeleteImageList();
  // Each window is destroyed before its object is released. Without tree mode both pointers are
  // empty and these steps do nothing.
  if (m_pwndPageTree && m_pwndPageTree->GetSafeHwnd()) m_pwndPageTree->DestroyWindow();
  m_pwndPageTree.reset();
  if (m_pFrame && m_pFrame->GetFrameWnd()->GetSafeHwnd()) m_pFrame->GetFrameWnd()->DestroyWindow();
  m_pFrame.reset();
}
