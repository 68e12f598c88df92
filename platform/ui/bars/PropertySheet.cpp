/*
 * Runs a set of property pages behind a tab control, either modally with a row of buttons or
 * modelessly without one. Adding, removing or selecting a page while the window exists goes
 * through a PSM_ message that DefWindowProc hands to a private handler; before that, only the list
 * or the start page changes. Activate builds a page's window at its first showing and swaps it
 * with the visible one. The page list, the tab items and m_active share one numbering and must
 * change together. Page handlers can destroy the sheet or alter the list, hence the guards and
 * repeated index lookups after notifications.
 */
#include "platform/ui/bars/PropertySheet.h"

#include <algorithm>
#include <cstring>

#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/DialogTemplates.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_MESSAGE(WM_INITDIALOG, OnInitDialogMessage)
END_MESSAGE_MAP()

namespace {

WindowManager& WM() { return WindowManager::Get(); }

constexpr int kMargin = 7;
constexpr CSize kButtonSize(75, 23);
constexpr int kButtonGap = 6;
constexpr CSize kEmptyPageSize(212, 114);
constexpr int kIconSize = 16;
constexpr DWORD kSheetStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;

// CreateSheet makes the buttons in table order and LayOut places them from the table's end at the
// right edge, so the order of creation is also the order from left to right.
struct SheetButton {
  UINT id;
  const char* text;
};
// The buttons from the right edge leftwards: Help, Apply, Cancel, OK.
constexpr SheetButton kButtons[] = {
    {IDOK, "OK"}, {IDCANCEL, "Cancel"}, {ID_APPLY_NOW, "&Apply"}, {IDHELP, "Help"}};

// The owner is the top-level window above the parent, because DoModal disables it: disabling only
// a child would leave the rest of its frame usable. Without a parent window the main window
// serves.
HWND OwnerFor(CWnd* parent) {
  if (parent && parent->GetSafeHwnd()) return WM().GetAncestorTopLevel(parent->GetSafeHwnd());
  return SafeHwnd(GetMainWnd());
}

// The high bit of the state means the key is held; the low bit is only its toggle state.
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) {
  Construct(captionId, parent, selectPage);
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage) {
  Construct(caption, parent, selectPage);
}

// The window goes first, while the page list is still whole. The sheet does not delete its pages;
// it clears their back pointers so that a page destroyed later does not call ForgetPage on a sheet
// that is gone.
CPropertySheet::~CPropertySheet() {
  if (m_hWnd) DestroyWindow();
  for (CPropertyPage* page : m_pages) {
    if (page->m_pSheet == this) page->m_pSheet = nullptr;
  }
}

void CPropertySheet::Construct(UINT captionId, CWnd* parent, UINT selectPage) {
  Construct(LoadResText(captionId).Str().c_str(), parent, selectPage);
}

void CPropertySheet::Construct(const char* caption, CWnd* parent, UINT selectPage) {
  m_strCaption = caption ? caption : "";
  m_pParentWnd = parent;
  m_psh.nStartPage = selectPage;
  m_psh.pszCaption = nullptr;
}

// --- Pages ---

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  // With a window, the message handler also makes the page's tab. Without one, joining the list is
  // enough, as CreateSheet makes the tabs for the whole list.
  if (m_hWnd) {
    SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(page));
    return;
  }
  page->m_pSheet = this;
  m_pages.push_back(page);
}

// Called from the page's destructor, so the page gets no notification; only the list, the tab and
// m_active are brought in line. With page 2 active, forgetting page 0 makes the active index 1,
// and forgetting page 2 leaves no active page.
void CPropertySheet::ForgetPage(CPropertyPage* page) {
  const int index = GetPageIndex(page);
  if (index < 0) return;
  m_pages.erase(m_pages.begin() + index);
  if (m_tab.GetSafeHwnd()) m_tab.DeleteItem(index);
  if (m_active == index)
    m_active = -1;
  else if (m_active > index)
    --m_active;
}

// A page that is not in the list gives index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  if (m_hWnd) {
    SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(m_pages[static_cast<std::size_t>(index)]));
    return;
  }
  CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
  m_pages.erase(m_pages.begin() + index);
  if (page->m_pSheet == this) page->m_pSheet = nullptr;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

// Before the window exists the start page stands in for the active one, so callers get a useful
// answer in both states.
CPropertyPage* CPropertySheet::GetActivePage() const {
  return m_hWnd ? GetPage(m_active) : GetPage(static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const {
  return m_hWnd ? m_active : static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!m_hWnd) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  // A page that is not in the list arrives here as -1. It is still -1 when the handler casts it
  // back to int, and Activate refuses it because GetPage returns null.
  return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(index)));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
  return SetActivePage(GetPageIndex(page));
}

CTabCtrl* CPropertySheet::GetTabControl() const {
  return m_tab.GetSafeHwnd() ? const_cast<CTabCtrl*>(&m_tab) : nullptr;
}

// --- The window ---

void CPropertySheet::SetTitle(const char* title, UINT) {
  m_strCaption = title ? title : "";
  if (m_hWnd) SetWindowText(m_strCaption);
}

int CPropertySheet::DoModal() {
  HWND owner = OwnerFor(m_pParentWnd);
  // The owner is disabled for the run and enabled again on every way out.
  const bool disableOwner = owner && ::IsWindowEnabled(owner);
  if (disableOwner) ::EnableWindow(owner, FALSE);
  CWndGuard self(this);
  // This value is what the caller gets when the sheet could not be created; otherwise the loop's
  // result replaces it.
  int result = -1;
  m_modal = true;
  if (CreateSheet(owner, kSheetStyle, 0, true)) {
    ShowWindow(SW_SHOWNORMAL);
    result = RunModalLoop();
  }
  // The loop may have ended because the sheet object went away, so the member is written only if
  // the object still exists.
  if (self.ObjectAlive()) m_modal = false;
  // The owner is enabled before the sheet is hidden: a disabled window cannot be activated, and
  // activation would otherwise pass to some other window.
  if (disableOwner && IsWindow(owner)) ::EnableWindow(owner, TRUE);
  if (self.IsAlive()) {
    ShowWindow(SW_HIDE);
    if (disableOwner && IsWindow(owner)) ::SetForegroundWindow(owner);
    DestroyWindow();
  }
  return result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  m_pParentWnd = parent;
  // A style of -1 stands for the default sheet style, shown at once.
  if (style == static_cast<DWORD>(-1)) style = kSheetStyle | WS_VISIBLE;
  m_modal = false;
  // WS_VISIBLE is held back so that the sheet is built, laid out and centred while hidden, then
  // shown once in its final place.
  if (!CreateSheet(OwnerFor(parent), style & ~WS_VISIBLE, exStyle, false)) return FALSE;
  if (style & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
  return TRUE;
}

// Builds everything in a fixed order: window, font, tabs, buttons, layout, first page, initial
// focus. It returns false when a step fails or when a handler destroys the sheet on the way.
bool CPropertySheet::CreateSheet(HWND owner, DWORD style, DWORD exStyle, bool buttons) {
  // The 100 by 100 size is temporary; LayOut sets the real one once the tabs and buttons exist.
  // WS_EX_CONTROLPARENT lets keyboard navigation go down into child windows.
  if (!CreateEx(exStyle | WS_EX_CONTROLPARENT, kDialogClassName, m_strCaption,
                (style | WS_POPUP) & ~WS_CHILD, 0, 0, 100, 100, owner, 0)) {
    return false;
  }
  CWndGuard guard(this);
  // The sheet writes in the font of its first page.
  DialogTemplate font;
  // Pages whose template cannot be found are passed over; if none is found, the defaults of
  // DialogTemplate remain.
  for (CPropertyPage* page : m_pages) {
    if (const DialogTemplate* dialog = GetResourceModule()->FindDialog(page->GetTemplateId())) {
      font.fontFace = dialog->fontFace;
      font.fontPoints = dialog->fontPoints;
      break;
    }
  }
  LOGFONT lf;
  lf.lfHeight = DialogFontHeight(font.fontPoints);
  lf.lfWeight = FW_NORMAL;
  std::strncpy(lf.lfFaceName, font.fontFace, sizeof(lf.lfFaceName) - 1);
  // The object can be run again, so the font of an earlier run is released before a new one is
  // made.
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  SetFont(&m_font, FALSE);
  if (!m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, CRect(), this,
                    IDC_SHEET_TAB)) {
    DestroyWindow();
    return false;
  }
  m_tab.SetFont(&m_font, FALSE);
  // The tabs must be in place before LayOut, because the room they take decides the size of the
  // tab control.
  for (int i = 0; i < GetPageCount(); ++i) InsertTab(i, m_pages[static_cast<std::size_t>(i)]);
  RefreshTabImages();
  if (buttons) {
    for (const SheetButton& button : kButtons) {
      // The two flags work in opposite ways: Apply is there unless it is turned off, Help only if
      // it is asked for.
      if ((button.id == ID_APPLY_NOW && (m_psh.dwFlags & PSH_NOAPPLYNOW)) ||
          (button.id == IDHELP && !(m_psh.dwFlags & PSH_HASHELP))) {
        continue;
      }
      CREATESTRUCT cs;
      cs.lpszClass = "BUTTON";
      cs.lpszName = button.text;
      cs.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                 (button.id == IDOK ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON) |
                 (button.id == ID_APPLY_NOW ? WS_DISABLED : 0);
      cs.hwndParent = m_hWnd;
      cs.hMenuOrId = button.id;
      HWND h = WM().Create(cs, nullptr);
      if (!guard.IsAlive()) return false;
      ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), 0);
    }
  }
  LayOut(buttons);
  CenterWindow(CWnd::FromHandle(owner));
  // The start page, or the first page that can be shown.
  const int count = GetPageCount();
  // With 3 pages, a start page of 5 becomes 2. For an empty sheet the inner max keeps the upper
  // bound at 0, as clamp requires it not to be below the lower bound.
  const int start = std::clamp(static_cast<int>(m_psh.nStartPage), 0, std::max(0, count - 1));
  // A sheet without pages counts as shown; otherwise it would be destroyed below.
  bool shown = count == 0;
  // The search wraps round: with 3 pages and start 2 it tries 2, 0 and 1. No page is active yet,
  // so none is asked to leave.
  for (int i = 0; i < count && !shown && guard.IsAlive(); ++i)
    shown = Activate((start + i) % count, false);
  if (!guard.IsAlive()) return false;
  if (!shown) {
    DestroyWindow();
    return false;
  }
  // Sent only now, so that OnInitDialog finds the first page's controls in place. As with any
  // dialog, a nonzero answer asks for the default focus, and zero means that the handler has set
  // the focus itself.
  if (SendMessage(WM_INITDIALOG) && guard.IsAlive()) {
    CPropertyPage* page = GetPage(m_active);
    CWnd* focus = page && page->GetSafeHwnd() ? page->GetNextDlgTabItem(nullptr) : nullptr;
    if (!focus) focus = &m_tab;
    focus->SetFocus();
    // A control that reports DLGC_HASSETSEL is an edit field; 0 to -1 selects its whole text, so
    // typing replaces it.
    if (focus->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) focus->SendMessage(EM_SETSEL, 0, -1);
  }
  return guard.IsAlive();
}

// Works from the inside out: the largest page gives the tab control, the tab control gives the
// button row, and both give the window's size.
void CPropertySheet::LayOut(bool buttons) {
  CSize page(0, 0);
  for (CPropertyPage* p : m_pages) {
    if (const DialogTemplate* dialog = GetResourceModule()->FindDialog(p->GetTemplateId())) {
      const CSize size = DialogClientSize(*dialog);
      // Width and height are taken separately, so pages of 200 by 100 and 150 by 120 give an area
      // of 200 by 120, in which each fits.
      page.cx = std::max(page.cx, size.cx);
      page.cy = std::max(page.cy, size.cy);
    }
  }
  if (page.cx == 0 || page.cy == 0) page = kEmptyPageSize;
  // The tab control around the page area needs its row of tabs: make one if there is none yet.
  const bool probe = m_tab.GetItemCount() == 0;
  if (probe) m_tab.InsertItem(0, "");
  CRect tab(0, 0, page.cx, page.cy);
  // TRUE turns a page area into the tab control around it, so the rectangle grows outwards and its
  // corner can turn negative.
  m_tab.AdjustRect(TRUE, &tab);
  if (probe) m_tab.DeleteItem(0);
  // Moves the corner to the margin whatever it was: a left edge of -4 is shifted by 11 and ends at
  // 7.
  tab.OffsetRect(kMargin - tab.left, kMargin - tab.top);
  // Placed with a repaint: the tab control and the buttons were made empty, so a move without
  // one would leave them with nothing drawn when the sheet shows.
  m_tab.MoveWindow(&tab);
  int bottom = tab.bottom + kMargin;
  if (buttons) {
    int right = tab.right;
    // With a right edge of 300, Help spans 225 to 300 and Apply ends at 219. A button that was not
    // created is skipped before `right` changes, so it leaves no gap.
    for (auto it = std::rbegin(kButtons); it != std::rend(kButtons); ++it) {
      CWnd* button = GetDlgItem(static_cast<int>(it->id));
      if (!button) continue;
      const CRect r(right - kButtonSize.cx, bottom, right, bottom + kButtonSize.cy);
      button->MoveWindow(&r);
      right = r.left - kButtonGap;
    }
    bottom += kButtonSize.cy + kMargin;
  }
  // The sums so far are client coordinates, while SetWindowPos wants the outer size, so the
  // caption and frame are added.
  const CRect insets = WM().NonClientInsets(m_hWnd);
  SetWindowPos(static_cast<HWND>(nullptr), 0, 0, tab.right + kMargin + insets.left + insets.right,
               bottom + insets.top + insets.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives the page area in the sheet's client coordinates, because the pages are children of the
// sheet and not of the tab control. FALSE makes AdjustRect go from the control's rectangle to its
// inside, the reverse of its use in LayOut.
CRect CPropertySheet::PageRect() const {
  CRect r;
  m_tab.GetWindowRect(&r);
  ScreenToClient(&r);
  const_cast<CTabCtrl&>(m_tab).AdjustRect(FALSE, &r);
  return r;
}

// The tab starts with no image (-1); RefreshTabImages gives it one afterwards if the page has an
// icon.
void CPropertySheet::InsertTab(int index, CPropertyPage* page) {
  m_tab.InsertItem(TCIF_TEXT | TCIF_IMAGE, index, page->GetTitle(), -1, 0);
}

void CPropertySheet::RefreshTabImages() {
  // Pages with icons get them on their tabs, from one list the sheet keeps.
  bool icons = false;
  for (CPropertyPage* page : m_pages)
    icons |= (page->m_psp.dwFlags & PSP_USEHICON) && page->m_psp.hIcon;
  // The list is taken off the tab control before it is deleted, so the control does not hold a
  // deleted list meanwhile.
  m_tab.SetImageList(nullptr);
  m_tabImages.DeleteImageList();
  if (icons) m_tabImages.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 0, 1);
  // Every tab's image is set anew, since the list was rebuilt and old positions mean nothing. If
  // only the second and third of three pages have icons, the images are -1, 0 and 1.
  for (int i = 0; i < GetPageCount(); ++i) {
    const PROPSHEETPAGE& psp = m_pages[static_cast<std::size_t>(i)]->m_psp;
    TCITEM item;
    item.mask = TCIF_IMAGE;
    item.iImage =
        icons && (psp.dwFlags & PSP_USEHICON) && psp.hIcon ? m_tabImages.Add(psp.hIcon) : -1;
    m_tab.SetItem(i, &item);
  }
  if (icons) m_tab.SetImageList(&m_tabImages);
}

// Sends the code and waits for the answer. A page without a window gets nothing and counts as
// answering 0, which is consent; so a page that was never shown cannot block the sheet.
LRESULT CPropertySheet::NotifyPage(CPropertyPage* page, UINT code) const {
  if (!page || !page->GetSafeHwnd()) return 0;
  PSHNOTIFY nm;
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = code;
  return ::SendMessage(page->GetSafeHwnd(), WM_NOTIFY, nm.hdr.idFrom,
                       reinterpret_cast<LPARAM>(&nm));
}

// Makes a page the visible one. Until the new page has accepted, the old page stays visible and
// m_active keeps its value, so a refusal needs no undoing here. `askActive` is false when the old
// page has already agreed or has no say.
bool CPropertySheet::Activate(int index, bool askActive) {
  CPropertyPage* page = GetPage(index);
  if (!page || !m_hWnd) return false;
  // The page is already showing; only the tab selection is set, as it may have moved away from the
  // page.
  if (index == m_active && page->GetSafeHwnd()) {
    m_tab.SetCurSel(index);
    return true;
  }
  CWndGuard guard(this);
  CPropertyPage* old = GetPage(m_active);
  if (askActive && old && NotifyPage(old, PSN_KILLACTIVE)) return false;
  // The old page's handler may have closed the sheet or removed the very page that is to be shown.
  if (!guard.IsAlive() || GetPageIndex(page) < 0) return false;
  if (!page->GetSafeHwnd()) {
    if (!page->CreatePage(this, PageRect()) || !guard.IsAlive()) return false;
    // The page lies over the tab control's body: above it, the page is what is painted and
    // what the mouse reaches there (under it, the tab control's body hid every control).
    page->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The window must exist before this is sent, as NotifyPage skips pages without one. A nonzero
  // answer refuses the showing, and the new window stays hidden for another try.
  if (NotifyPage(page, PSN_SETACTIVE) != 0 || !guard.IsAlive() || GetPageIndex(page) < 0)
    return false;
  // Read before the old page is hidden, because hiding a window that holds the focus can move the
  // focus elsewhere.
  const HWND focus = ::GetFocus();
  const bool focusInOld = old && old->GetSafeHwnd() &&
                          (old->GetSafeHwnd() == focus || ::IsChild(old->GetSafeHwnd(), focus));
  old = GetPage(m_active);
  if (old && old != page && old->GetSafeHwnd()) old->ShowWindow(SW_HIDE);
  page->ShowWindow(SW_SHOW);
  // Looked up afresh, since handlers may have added or removed pages and shifted the numbering
  // since `index` was passed in.
  m_active = GetPageIndex(page);
  m_tab.SetCurSel(m_active);
  // The focus follows only if it was inside the old page. A user walking along the tabs with the
  // keyboard keeps it on the tab control.
  if (focusInOld) {
    CWnd* next = page->GetNextDlgTabItem(nullptr);
    (next ? next : static_cast<CWnd*>(&m_tab))->SetFocus();
  }
  return true;
}

// --- Buttons ---

bool CPropertySheet::ApplyPages() {
  CWndGuard guard(this);
  // Goes through a copy, because an apply handler may change m_pages and so invalidate its
  // iterators; the index check skips pages removed meanwhile.
  const std::vector<CPropertyPage*> pages = m_pages;
  for (CPropertyPage* page : pages) {
    if (GetPageIndex(page) < 0 || !page->GetSafeHwnd()) continue;
    const LRESULT answer = NotifyPage(page, PSN_APPLY);
    if (!guard.IsAlive()) return false;
    // Only PSNRET_INVALID brings the refusing page forward. CPropertyPage answers a failed OnApply
    // with PSNRET_INVALID_NOCHANGEPAGE, which stops the run but leaves the active page where it
    // is.
    if (answer == PSNRET_INVALID) Activate(GetPageIndex(page), false);
    // The first refusal ends the run. Pages before it have already saved, and the list of modified
    // pages stays as it was, so Apply is not greyed.
    if (answer != PSNRET_NOERROR) return false;
  }
  m_modifiedPages.clear();
  UpdateApplyButton();
  return true;
}

// Validation comes before saving: the active page's members are filled by PSN_KILLACTIVE, and only
// then do the pages apply them. A refusal at either step keeps the sheet open.
void CPropertySheet::OnOkButton() {
  CWndGuard guard(this);
  // Only the active page validates; every page shown saves.
  if (NotifyPage(GetPage(m_active), PSN_KILLACTIVE) || !guard.IsAlive()) return;
  if (!ApplyPages() || !guard.IsAlive()) return;
  EndDialog(IDOK);
}

void CPropertySheet::OnCancelButton() {
  CWndGuard guard(this);
  // Only the active page can veto the cancel. After that the pages are told to reset, and their
  // answers are not looked at.
  if (NotifyPage(GetPage(m_active), PSN_QUERYCANCEL) || !guard.IsAlive()) return;
  const std::vector<CPropertyPage*> pages = m_pages;
  for (CPropertyPage* page : pages) {
    if (GetPageIndex(page) >= 0) NotifyPage(page, PSN_RESET);
    if (!guard.IsAlive()) return;
  }
  EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyButton() {
  CWndGuard guard(this);
  if (NotifyPage(GetPage(m_active), PSN_KILLACTIVE) || !guard.IsAlive()) return;
  ApplyPages();
}

void CPropertySheet::UpdateApplyButton() {
  // A sheet made without an Apply button has nothing to update here.
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(!m_modifiedPages.empty());
}

BOOL CPropertySheet::PressButton(int button) {
  if (!m_hWnd) return FALSE;
  return static_cast<BOOL>(SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button)));
}

void CPropertySheet::EndDialog(int result) {
  // A modal sheet only ends its loop; DoModal then enables the owner and destroys the window in
  // the right order. A modeless sheet has no such caller and destroys itself.
  if (m_modal) {
    EndModalLoop(result);
  } else if (m_hWnd) {
    DestroyWindow();
  }
}

// --- Messages ---

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

LRESULT CPropertySheet::OnInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The base class comes first, so a command handled there does not reach the button code below.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code != BN_CLICKED) return FALSE;
  // Keys reach buttons the sheet may not have (a modeless sheet has none).
  switch (id) {
    case IDOK:
      if (GetDlgItem(IDOK)) OnOkButton();
      return TRUE;
    case IDCANCEL:
      if (GetDlgItem(IDCANCEL)) OnCancelButton();
      return TRUE;
    case ID_APPLY_NOW:
      if (GetDlgItem(ID_APPLY_NOW)) OnApplyButton();
      return TRUE;
    case IDHELP:
      NotifyPage(GetPage(m_active), PSN_HELP);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  // Only the sheet's own tab control is of interest; notifications from other children are left
  // unhandled.
  if (!nm || !m_tab.GetSafeHwnd() || nm->hwndFrom != m_tab.GetSafeHwnd()) return FALSE;
  if (nm->code == TCN_SELCHANGING) {
    // The page being left may refuse; then the tab stays.
    const bool refused = NotifyPage(GetPage(m_active), PSN_KILLACTIVE) != 0;
    // The tab control sends TCN_SELCHANGING and then TCN_SELCHANGE. The page's consent is
    // remembered between the two, so it is not validated twice for one click.
    m_killedForTabChange = !refused;
    if (result) *result = refused ? TRUE : FALSE;
    return TRUE;
  }
  if (nm->code == TCN_SELCHANGE) {
    const bool asked = m_killedForTabChange;
    m_killedForTabChange = false;
    // By now the tab control has already selected the new tab. If its page cannot be shown, the
    // selection is put back to the page still visible.
    if (!Activate(m_tab.GetCurSel(), !asked) && m_hWnd) m_tab.SetCurSel(m_active);
    return TRUE;
  }
  return FALSE;
}

// Ctrl+Tab and Ctrl+Page Down go forward, Ctrl+Shift+Tab and Ctrl+Page Up go back. The key is used
// up even when the active page refuses to leave.
bool CPropertySheet::WalkPages(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || !KeyDown(VK_CONTROL) || GetPageCount() == 0)
    return false;
  int step = 0;
  if (msg->wParam == VK_TAB) step = KeyDown(VK_SHIFT) ? -1 : 1;
  if (msg->wParam == VK_NEXT) step = 1;
  if (msg->wParam == VK_PRIOR) step = -1;
  if (!step) return false;
  const int count = GetPageCount();
  // Adding `count` keeps the sum from going negative: with 3 pages, going back from page 0 gives
  // (0 - 1 + 3) % 3 = 2. With no active page the walk starts from 0.
  SetActivePage(((m_active < 0 ? 0 : m_active) + step + count) % count);
  return true;
}

LRESULT CPropertySheet::OnAddPageMessage(CPropertyPage* page) {
  // A page that is already in the list is refused, so it never gets a second tab this way.
  if (!page || GetPageIndex(page) >= 0) return FALSE;
  page->m_pSheet = this;
  m_pages.push_back(page);
  if (m_tab.GetSafeHwnd()) {
    InsertTab(GetPageCount() - 1, page);
    RefreshTabImages();
  }
  return TRUE;
}

// Moves the display off a page about to be removed, without asking that page. It returns false
// only if the sheet was destroyed meanwhile; finding no neighbour still counts as success.
bool CPropertySheet::LeaveActivePage(int index) {
  if (index != m_active) return true;
  CWndGuard guard(this);
  // The active page going shows its neighbour (the next one, else the one before).
  const int count = GetPageCount();
  bool moved = false;
  // For the last of 3 pages, index 2, the next index 3 is out of range, so page 1 is shown.
  for (int next : {index + 1, index - 1}) {
    if (!moved && next >= 0 && next < count) moved = Activate(next, false);
  }
  if (!guard.IsAlive()) return false;
  if (!moved) m_active = -1;
  return true;
}

LRESULT CPropertySheet::OnRemovePageMessage(int index, CPropertyPage* page) {
  // A page pointer wins over the index, which may be out of date by the time the message is
  // handled.
  if (page) index = GetPageIndex(page);
  page = GetPage(index);
  if (!page) return FALSE;
  CWndGuard guard(this);
  if (!LeaveActivePage(index)) return FALSE;
  // Showing the neighbour ran page handlers, so the position is looked up again and the page may
  // even be gone.
  index = GetPageIndex(page);
  if (index < 0) return FALSE;
  const int active = m_active;
  // Done before the window is destroyed, since the list is keyed by the handle and the page no
  // longer has it afterwards.
  std::erase(m_modifiedPages, page->GetSafeHwnd());
  if (page->GetSafeHwnd()) page->DestroyWindow();
  if (!guard.IsAlive()) return FALSE;
  // The page can be added again; its next window gets its values from OnInitDialog, so the first
  // showing must skip the reload once more.
  page->m_firstSetActive = true;
  if (page->m_pSheet == this) page->m_pSheet = nullptr;
  m_pages.erase(m_pages.begin() + index);
  // Removing page 1 while page 2 is active makes the active index 1; removing a page after the
  // active one changes nothing.
  m_active = active > index ? active - 1 : (active == index ? -1 : active);
  if (m_tab.GetSafeHwnd()) {
    m_tab.DeleteItem(index);
    m_tab.SetCurSel(m_active);
    RefreshTabImages();
  }
  UpdateApplyButton();
  return TRUE;
}

LRESULT CPropertySheet::OnSetCurSelIdMessage(UINT templateId) {
  for (int i = 0; i < GetPageCount(); ++i) {
    // If several pages share a template, the first is taken, and the search ends there even if it
    // cannot be activated.
    if (m_pages[static_cast<std::size_t>(i)]->GetTemplateId() == templateId)
      return Activate(i, true) ? TRUE : FALSE;
  }
  return FALSE;
}

// Runs the same code as the clicks, but without looking for the button itself, so a modeless sheet
// can be told to apply or close too.
LRESULT CPropertySheet::OnPressButtonMessage(int button) {
  switch (button) {
    case PSBTN_OK:
      OnOkButton();
      return TRUE;
    case PSBTN_CANCEL:
      OnCancelButton();
      return TRUE;
    case PSBTN_APPLYNOW:
      OnApplyButton();
      return TRUE;
    case PSBTN_HELP:
      NotifyPage(GetPage(m_active), PSN_HELP);
      return TRUE;
    default:
      return FALSE;
  }
}

// Keeps the list free of duplicates: a page that reports a change twice is still cleared by a
// single PSM_UNCHANGED.
void CPropertySheet::MarkPageModified(HWND page, bool modified) {
  const bool listed =
      std::find(m_modifiedPages.begin(), m_modifiedPages.end(), page) != m_modifiedPages.end();
  if (!modified) {
    std::erase(m_modifiedPages, page);
  } else if (!listed) {
    m_modifiedPages.push_back(page);
  }
  UpdateApplyButton();
}

// Receives the PSM_ messages that the sheet's own methods and its pages send, with page pointers
// and window handles cast into the parameters. Anything else goes to the base class.
LRESULT CPropertySheet::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case PSM_ADDPAGE:
      return OnAddPageMessage(reinterpret_cast<CPropertyPage*>(lParam));
    case PSM_REMOVEPAGE:
      return OnRemovePageMessage(static_cast<int>(wParam),
                                 reinterpret_cast<CPropertyPage*>(lParam));
    case PSM_SETCURSEL: {
      // A page in lParam takes precedence; the index in wParam counts only when lParam is null.
      const int index = lParam ? GetPageIndex(reinterpret_cast<CPropertyPage*>(lParam))
                               : static_cast<int>(wParam);
      return Activate(index, true) ? TRUE : FALSE;
    }
    case PSM_SETCURSELID:
      return OnSetCurSelIdMessage(static_cast<UINT>(lParam));
    case PSM_GETTABCONTROL:
      return reinterpret_cast<LRESULT>(m_tab.GetSafeHwnd());
    case PSM_GETCURRENTPAGEHWND: {
      CPropertyPage* page = GetPage(m_active);
      return reinterpret_cast<LRESULT>(page ? page->GetSafeHwnd() : nullptr);
    }
    case PSM_ISDIALOGMESSAGE: {
      auto* message = reinterpret_cast<MSG*>(lParam);
      // Tried before the ordinary dialog keys, which would otherwise take Tab as a move between
      // controls.
      if (WalkPages(message)) return TRUE;
      return IsDialogMessageFor(this, message, IDOK);
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED:
      MarkPageModified(reinterpret_cast<HWND>(wParam), msg == PSM_CHANGED);
      return 0;
    case PSM_APPLY: {
      CWndGuard guard(this);
      // The same steps as the Apply button, but the sender learns whether the pages saved.
      if (NotifyPage(GetPage(m_active), PSN_KILLACTIVE) || !guard.IsAlive()) return FALSE;
      return ApplyPages() ? TRUE : FALSE;
    }
    case PSM_CANCELTOCLOSE:
      // What was applied cannot be taken back: Cancel goes and OK closes.
      if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
      if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText("Close");
      return 0;
    case PSM_SETTITLE:
      SetTitle(reinterpret_cast<const char*>(lParam), static_cast<UINT>(wParam));
      return 0;
    case PSM_PRESSBUTTON:
      return OnPressButtonMessage(static_cast<int>(wParam));
    default:
      return CWnd::DefWindowProc(msg, wParam, lParam);
  }
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  if (CWnd::PreTranslateMessage(msg)) return TRUE;
  // Goes through the message rather than a direct call, so keys take the same path as a
  // PSM_ISDIALOGMESSAGE sent by other code.
  return SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}

// Resets what belongs to the window that has gone and keeps m_pages, so the same sheet object can
// be run again with its pages.
void CPropertySheet::PostNcDestroy() {
  // The page windows went with the sheet; a new run builds them again.
  m_active = -1;
  m_modifiedPages.clear();
  for (CPropertyPage* page : m_pages) page->m_firstSetActive = true;
  CWnd::PostNcDestroy();
}
