#pragma once
// A control that looks like a drop-down combo box but drops down a tree. Items are addressed
// by paths whose parts are joined by a delimiter ("/" unless set), so a list of paths builds a
// hierarchy; items may carry three-state check boxes whose state spreads down to descendants
// and up to ancestors. The parent hears the combo box notification codes (1 selection changed,
// 2 double click, 4 focus lost, 7 drop-down, 9 accepted, 10 cancelled) and 0x88F3 for a check
// changed, as WM_COMMAND sent with the control's window in lParam.
//
// The tree is a bordered popup shown on top of everything; the keyboard focus stays in the
// control's edit while it is down, and the control hands the keys the tree needs on to it.

#include <memory>
#include <vector>

#include "guilib/OrvTreeCtrl.h"
#include "platform/base/String.h"
#include "platform/ui/core/SubclassWnd.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/Edit.h"

class ComboTree;
class CPopupText;

// The window-subclassing kit under the names the tree combo's hooks use. The map of hooks is
// the window manager's, one chain per window.
using CCtSubclassWnd = CSubclassWnd;
class CCtSubclassWndMap {
 public:
  // The hooks of a window, the one that sees messages first last.
  static std::vector<CCtSubclassWnd*> Lookup(HWND hwnd);
  // Unhooks every hook of a window.
  static void RemoveAll(HWND hwnd);
};

class ComboTreeEdit : public CEdit {
  DECLARE_DYNAMIC(ComboTreeEdit)

 public:
  ComboTree* m_pOwner = nullptr;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnLButtonDown(UINT flags, CPoint pt);
  UINT OnGetDlgCode();
  int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
  LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class ComboTreeButton : public CButton {
  DECLARE_DYNAMIC(ComboTreeButton)

 public:
  ComboTree* m_pOwner = nullptr;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void OnKillFocus(CWnd* newWnd);
  UINT OnGetDlgCode();
  void OnClicked();
  DECLARE_MESSAGE_MAP()
};

// Hooks the drop-down tree; a left click puts away the shared popup text.
class ComboTreeTip : public CCtSubclassWnd {
 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// Hooks the control's parent while the tree is down: a click or move there cancels it.
class ComboTreeHook : public CCtSubclassWnd {
 public:
  ComboTree* m_pCombo = nullptr;
  HWND m_hParent = nullptr;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class ComboTreeDropList : public COrvTreeCtrl {
  DECLARE_DYNAMIC(ComboTreeDropList)

 public:
  static constexpr int kCheckImageWidth = 13;

  ~ComboTreeDropList() override;

  ComboTree* m_pOwner = nullptr;
  char m_delimiter = '/';
  // The popup text all tree combos share, owned by the drop-down that made it.
  static CPopupText* SharedTip();

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint pt);
  void OnLButtonDblClk(UINT flags, CPoint pt);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  ComboTreeTip m_tip;
  CImageList m_checkImages;
};

class ComboTree : public CWnd {
  DECLARE_DYNAMIC(ComboTree)

 public:
  static constexpr UINT kButtonId = 4317;
  static constexpr UINT kEditId = 4318;
  static constexpr UINT kTreeId = 4319;
  // Check states: the state image number of an item.
  static constexpr int kNoCheck = 0, kUnchecked = 1, kChecked = 2, kPartlyChecked = 3;

  ComboTree();
  ~ComboTree() override;

  using CWnd::Create;
  int Create(const CRect& rect, int droppedWidth, int droppedHeight, CWnd* parent, UINT id);
  // Takes the place of a combo box of a dialog.
  int SubclassDlgItem(UINT id, CWnd* parent);

  // --- Items ---
  HTREEITEM AddString(const CString& path);
  HTREEITEM FindString(const CString& path, HTREEITEM start = nullptr);
  HTREEITEM SelectString(const CString& path, HTREEITEM start = nullptr);
  HTREEITEM FindChildItem(const CString& text, HTREEITEM parent) const;
  HTREEITEM FindChildItemData(DWORD_PTR data, HTREEITEM parent) const;
  int DeleteString(HTREEITEM item);
  void ResetContent();
  HTREEITEM GetCurSel() const;
  int GetLBText(HTREEITEM item, CString& text) const;
  DWORD_PTR GetItemData(HTREEITEM item) const;
  int SetItemData(HTREEITEM item, DWORD_PTR data);
  CString GetWindowText() const;
  void SetWindowText(const char* text);
  CString GetTreePath(HTREEITEM item) const;
  CString GetCurrentTreePath() const;
  char GetPathDelimiter() const { return m_tree.m_delimiter; }
  void SetPathDelimiter(char delimiter) { m_tree.m_delimiter = delimiter; }

  // --- Walking the tree ---
  HTREEITEM GetNextItem(HTREEITEM item) const;
  HTREEITEM GetPrevItem(HTREEITEM item) const;
  HTREEITEM GetLastItem(HTREEITEM item) const;
  HTREEITEM GetLastSibling(HTREEITEM item) const;
  void ExpandBranch(HTREEITEM item);
  void CollapseBranch(HTREEITEM item);
  void CollapseAllSiblings(HTREEITEM item);

  // --- Check boxes ---
  // Only before the tree exists; 0 when asked to change it afterwards.
  int SetHasCheckboxes(bool on);
  bool GetHasCheckboxes() const { return m_hasCheckboxes; }
  int SetCheck(HTREEITEM item, bool check);
  int IsItemChecked(HTREEITEM item) const;
  int GetCheckState(HTREEITEM item) const;
  HTREEITEM GetFirstCheckedItem() const;
  HTREEITEM GetNextCheckedItem(HTREEITEM item) const;
  HTREEITEM GetPrevCheckedItem(HTREEITEM item) const;
  enum class CheckMode { Check, Uncheck, Toggle, Refresh };
  int ChangeCheck(HTREEITEM item, CheckMode mode);

  // --- The drop-down ---
  void ShowDropDown(bool show);
  bool GetDroppedState() const { return m_dropped; }
  int GetDroppedWidth() const { return m_droppedWidth; }
  int GetDroppedHeight() const { return m_droppedHeight; }
  int SetDroppedWidth(unsigned width);
  int SetDroppedHeight(unsigned height);
  void GetDroppedControlRect(CRect* rect) const;
  void ShowTree();
  void HideTree();
  void DropdownButtonClick();
  void OnSelection();
  void OnCancel();

  ComboTreeDropList& GetTree() { return m_tree; }
  ComboTreeEdit& GetEdit() { return m_edit; }
  ComboTreeButton& GetDropDownButton() { return m_button; }
  // Sends the parent a notification code.
  void SendParentCode(UINT code);
  // The focus is on the control, its edit or its button.
  bool HasFocusWithin() const;

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  // Follows a path from `start` (the roots when null); the deepest item matched and the part
  // of the path left unmatched come back for AddString.
  HTREEITEM FollowPath(const CString& path, HTREEITEM start, HTREEITEM* deepest,
                       CString* rest) const;
  HTREEITEM WalkToChecked(HTREEITEM item) const;
  void SetCheckState(HTREEITEM item, int state);
  void SetSubtreeState(HTREEITEM item, int state);
  void RecomputeAncestors(HTREEITEM item);
  void MoveFocusFromControl(bool previous);
  void RepaintParts();

  ComboTreeDropList m_tree;
  ComboTreeEdit m_edit;
  ComboTreeButton m_button;
  ComboTreeHook m_parentHook;
  CString m_rememberedPath;
  int m_droppedWidth = 200;
  int m_droppedHeight = 200;
  bool m_dropped = false;
  bool m_hasCheckboxes = false;
};
