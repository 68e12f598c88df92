/*
 * Implements the tree view control: a tree of nodes owned through their parents, shown as the flat
 * list of rows whose ancestors are all expanded. Messages enter at TreeControlProc, go through
 * Dispatch and TreeMessage to a handler, and the scroll bar is brought up to date afterwards.
 * Painting, hit testing and label editing share the geometry of LayoutOf and LabelRect, so a
 * change there moves all of them together. Selection, expansion and deletion notify the parent
 * window, whose handler may delete nodes or the control itself. Code that goes on after a
 * notification therefore keeps node ids, not pointers, and finds node and model again.
 */
#include "platform/ui/controls/TreeControl.h"

#include <algorithm>
#include <functional>

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/LabelEdit.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/FontMetrics.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<TreeControl>;

constexpr int kButton = 9;
constexpr int kCheckBox = 13;
// Room offered to the parent for a label it supplies on demand, terminator included.
constexpr std::size_t kDispInfoBuffer = 1024;

// A handle is the node's id, not its address, so a handle to a deleted item fails the lookup
// instead of pointing at freed memory.
HTREEITEM Handle(const TreeNode* node) {
  return node ? reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(node->id)) : nullptr;
}

TreeNode* Find(TreeControl& m, HTREEITEM item) {
  auto it = m.nodes.find(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item)));
  return it == m.nodes.end() ? nullptr : it->second;
}

bool Expanded(const TreeNode& n) { return (n.state & TVIS_EXPANDED) != 0; }
// A positive childrenFlag lets an item show a button before it has children, so that the parent
// can add them on TVN_ITEMEXPANDING.
bool HasChildren(const TreeNode& n) { return !n.children.empty() || n.childrenFlag > 0; }

// Counts steps up to the hidden root: a top-level item has depth 0, its child 1, and the root
// itself -1.
int Depth(const TreeNode* n) {
  int depth = -1;
  for (; n && n->parent; n = n->parent) ++depth;
  return depth;
}

// The rows shown: every item whose ancestors are all expanded, in order.
void CollectRows(const TreeNode& parent, std::vector<TreeNode*>& rows) {
  for (const auto& child : parent.children) {
    rows.push_back(child.get());
    // Children of a collapsed item are skipped with their whole subtree, even where items further
    // down are marked expanded.
    if (Expanded(*child)) CollectRows(*child, rows);
  }
}

// Built anew on each call, so a row number or pointer from it holds only until an item is added,
// removed, sorted, expanded or collapsed.
std::vector<TreeNode*> Rows(TreeControl& m) {
  std::vector<TreeNode*> rows;
  CollectRows(m.root, rows);
  return rows;
}

int RowOf(TreeControl& m, const TreeNode* node) {
  const auto rows = Rows(m);
  auto it = std::find(rows.begin(), rows.end(), node);
  // -1 tells that the item lies in a collapsed branch and has no row.
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// A height set by TVM_SETITEMHEIGHT wins. Otherwise the tallest of font, images and check box
// counts: a 13 pixel font gives 16, 16 pixel images raise that to 17, and the result is at least
// 15.
int RowHeight(HWND h, const TreeControl& m) {
  if (m.itemHeight > 0) return m.itemHeight;
  int height = ControlTextMetrics(h).tmHeight + 3;
  for (HIMAGELIST list : {m.normalImages, m.stateImages}) {
    int cx = 0, cy = 0;
    if (list && ImageList_GetIconSize(list, &cx, &cy)) height = std::max(height, cy + 1);
  }
  return std::max(height, kCheckBox + 2);
}

// An empty button, stateIcon or icon rectangle means the row has none; painting and hit testing
// check for that.
struct ItemLayout {
  CRect row;
  CRect button;
  CRect stateIcon;
  CRect icon;
  CRect label;
};

ItemLayout LayoutOf(HWND h, const WindowState& s, TreeControl& m, TreeNode* node, int row) {
  ItemLayout l;
  const int height = RowHeight(h, m);
  const CRect client = WM().GetClientRect(h);
  // Rows count from the top visible one: row 5 with topRow 3 and height 18 starts at 36. Rows
  // scrolled off above get a negative top.
  const int top = (row - m.topRow) * height;
  l.row = CRect(0, top, client.right, top + height);
  // The x where the item's content begins. At depth 2 with an indent of 19 and TVS_LINESATROOT it
  // is 57; without that style it is 38.
  int x = Depth(node) * m.indent + ((s.style & TVS_LINESATROOT) ? m.indent : 0);
  // A top-level item has a column to its left only with TVS_LINESATROOT, so without the style it
  // gets no button.
  if ((s.style & TVS_HASBUTTONS) && HasChildren(*node) &&
      (Depth(node) > 0 || (s.style & TVS_LINESATROOT))) {
    // Centres the button in the indent column left of the content: for x 57 and an indent of 19 it
    // starts at 57 - 19 + 5 = 43.
    const int bx = x - m.indent + (m.indent - kButton) / 2;
    l.button = CRect(bx, top + (height - kButton) / 2, bx + kButton,
                     top + (height - kButton) / 2 + kButton);
  }
  // Check boxes take their space on all items, while plain state images take it only on items that
  // have one.
  const bool stateIcon =
      (s.style & TVS_CHECKBOXES) || (m.stateImages && (node->state & TVIS_STATEIMAGEMASK));
  if (stateIcon) {
    int cx = kCheckBox, cy = kCheckBox;
    if (m.stateImages) ImageList_GetIconSize(m.stateImages, &cx, &cy);
    l.stateIcon = CRect(x, top + (height - cy) / 2, x + cx, top + (height - cy) / 2 + cy);
    x += cx + 2;
  }
  if (m.normalImages) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m.normalImages, &cx, &cy);
    l.icon = CRect(x, top + (height - cy) / 2, x + cx, top + (height - cy) / 2 + cy);
    x += cx + 2;
  }
  return l;
}

// Returns the stored text, or asks the parent with TVN_GETDISPINFO for a callback item. The
// handler runs before this returns, so callers must expect the tree to have changed.
CString NodeText(HWND h, TreeNode* node) {
  if (!node->callback) return node->text;
  std::vector<char> buffer(kDispInfoBuffer, '\0');
  NMTVDISPINFO info;
  info.item.mask = TVIF_TEXT;
  info.item.hItem = Handle(node);
  info.item.lParam = node->lParam;
  info.item.pszText = buffer.data();
  info.item.cchTextMax = static_cast<int>(buffer.size());
  NotifyParent(h, info.hdr, TVN_GETDISPINFO);
  if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK) return CString();
  // The handler may have filled the buffer completely, so its last byte is made the terminator. If
  // it pointed pszText at a string of its own, that string is left untouched.
  if (info.item.pszText == buffer.data()) buffer.back() = '\0';
  return CString(info.item.pszText);
}

// The control's font as a node's bold and italic states change it.
LOGFONT LabelFont(HWND h, const TreeNode& node) {
  LOGFONT font = ControlLogFont(h);
  if (node.state & TVIS_BOLD) font.lfWeight = FW_BOLD;
  if (node.state & TVIS_ITALIC) font.lfItalic = TRUE;
  return font;
}

CRect LabelRect(HWND h, const WindowState& s, TreeControl& m, TreeNode* node, int row) {
  const ItemLayout l = LayoutOf(h, s, m, node, row);
  // The label follows the last element present: the icon, else the state image, else the bare
  // indent.
  const int x = !l.icon.IsRectEmpty() ? l.icon.right + 1
                : !l.stateIcon.IsRectEmpty()
                    ? l.stateIcon.right + 2
                    : Depth(node) * m.indent + ((s.style & TVS_LINESATROOT) ? m.indent : 0);
  // A bold (or italic) label is painted wider than the control's font measures it.
  const LOGFONT font = LabelFont(h, *node);
  // The 4 pixels are padding, of which PaintTreeLabel uses 2 on the left. A text 40 wide after an
  // icon ending at 59 gives a label from 60 to 104.
  const int width = GetFontMetrics().TextWidth(font, node->text.Str()) + 4;
  return CRect(x, l.row.top, x + width, l.row.bottom);
}

// Sets neither mask nor pszText, so callers that send a label fill those in themselves.
void FillItem(TreeNode* node, TVITEM& item) {
  item.hItem = Handle(node);
  item.lParam = node->lParam;
  item.state = node->state;
  item.iImage = node->image;
  item.iSelectedImage = node->selectedImage;
}

// A null node leaves its half of the record at its defaults. The result is the parent's answer,
// which refuses the action when nonzero for TVN_SELCHANGING and TVN_ITEMEXPANDING.
LRESULT NotifyTree(HWND h, UINT code, UINT action, TreeNode* oldNode, TreeNode* newNode,
                   CPoint pt = CPoint()) {
  NMTREEVIEW nm;
  nm.action = action;
  if (oldNode) FillItem(oldNode, nm.itemOld);
  if (newNode) FillItem(newNode, nm.itemNew);
  nm.ptDrag = pt;
  return NotifyParent(h, nm.hdr, code);
}

// Finds a node again after a notification (the handler may have deleted it).
TreeNode* Refind(HWND h, std::uint64_t id) {
  TreeControl* m = ControlModel<TreeControl>(h);
  // Id 0 stands for no node, which lets callers pass on the id of a missing selection unchecked.
  if (!m || !id) return nullptr;
  auto it = m->nodes.find(id);
  return it == m->nodes.end() ? nullptr : it->second;
}

// Declared early because the three call each other: SelectNode scrolls its node into view, that
// expands ancestors, and ExpandNode may select. The circle ends because ExpandNode selects only
// when collapsing.
void EnsureVisibleNode(HWND h, TreeNode* node);

// Selects as the tree does: TVN_SELCHANGING (refusable), the change, TVN_SELCHANGED.
bool SelectNode(HWND h, TreeNode* node, UINT action) {
  TreeControl* m = ControlModel<TreeControl>(h);
  // Selecting what is already selected succeeds without any notification.
  if (!m || m->selected == node) return m != nullptr;
  // Ids are taken before the parent is asked, since its handler may delete either node.
  const std::uint64_t oldId = m->selected ? m->selected->id : 0;
  const std::uint64_t newId = node ? node->id : 0;
  if (NotifyTree(h, TVN_SELCHANGING, action, m->selected, node)) return false;
  if (!(m = ControlModel<TreeControl>(h))) return false;
  TreeNode* oldNode = Refind(h, oldId);
  // Null if the handler deleted the target; the selection then becomes empty.
  node = Refind(h, newId);
  if (oldNode) oldNode->state &= ~TVIS_SELECTED;
  // The selected pointer and the TVIS_SELECTED bit must change together: painting reads the
  // pointer, while state queries return the bit.
  m->selected = node;
  if (node) node->state |= TVIS_SELECTED;
  ControlChanged(h, ControlChange::Selection);
  if (node) EnsureVisibleNode(h, node);
  // Looked up once more, as scrolling into view may have expanded branches and run further
  // handlers.
  NotifyTree(h, TVN_SELCHANGED, action, Refind(h, oldId), Refind(h, newId));
  return true;
}

// Opens or closes a branch: TVN_ITEMEXPANDING (refusable) and TVN_ITEMEXPANDED.
bool ExpandNode(HWND h, TreeNode* node, UINT code) {
  TreeControl* m = ControlModel<TreeControl>(h);
  if (!m || !node) return false;
  // Any code other than expand or toggle collapses.
  const bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !Expanded(*node));
  // A branch already in the wanted state counts as success, and the parent hears nothing.
  if (open == Expanded(*node)) return true;
  // An item without children cannot be opened, but one marked expanded whose children are gone can
  // still be closed.
  if (!HasChildren(*node) && open) return false;
  const std::uint64_t id = node->id;
  if (NotifyTree(h, TVN_ITEMEXPANDING, open ? TVE_EXPAND : TVE_COLLAPSE, nullptr, node))
    return false;
  if (!(node = Refind(h, id)) || !(m = ControlModel<TreeControl>(h))) return false;
  // TVIS_EXPANDEDONCE is set on the first opening and survives a collapse, so it records that the
  // branch was once open.
  node->state =
      open ? (node->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (node->state & ~TVIS_EXPANDED);
  ControlChanged(h, ControlChange::Expanded);
  // Closing a branch over the selection moves the selection to the branch.
  if (!open && m->selected) {
    // The walk starts at the selection's parent, so a selection on the closed item itself stays as
    // it is.
    for (TreeNode* p = m->selected->parent; p; p = p->parent) {
      if (p == node) {
        // Selecting brings the item into view, which opens only its ancestors and so does not
        // reopen the branch just closed.
        SelectNode(h, node, TVC_UNKNOWN);
        break;
      }
    }
  }
  if ((node = Refind(h, id)))
    NotifyTree(h, TVN_ITEMEXPANDED, open ? TVE_EXPAND : TVE_COLLAPSE, nullptr, node);
  return true;
}

void EnsureVisibleNode(HWND h, TreeNode* node) {
  WindowState* s = WM().Find(h);
  TreeControl* m = ControlModel<TreeControl>(h);
  if (!s || !m || !node) return;
  const std::uint64_t id = node->id;
  // Ids again, because each expansion below can run a handler that deletes other ancestors.
  std::vector<std::uint64_t> parents;
  for (TreeNode* p = node->parent; p && p != &m->root; p = p->parent) parents.push_back(p->id);
  // Outermost first, so that parents hear of the expansions from the top down.
  for (auto it = parents.rbegin(); it != parents.rend(); ++it)
    ExpandNode(h, Refind(h, *it), TVE_EXPAND);
  if (!(m = ControlModel<TreeControl>(h)) || !(node = Refind(h, id))) return;
  const int row = RowOf(*m, node);
  // Counts whole rows only, and at least one: a height of 100 with rows of 18 gives 5.
  const int visible = std::max(1, WM().GetClientRect(h).Height() / RowHeight(h, *m));
  const int before = m->topRow;
  // Scrolls by the least amount needed. With 5 visible rows and topRow 0, row 7 moves topRow to 3,
  // making it the last visible row.
  if (row < m->topRow) m->topRow = row;
  if (row >= m->topRow + visible) m->topRow = row - visible + 1;
  if (before != m->topRow) ControlChanged(h, ControlChange::Scroll);
}

// Removes an item with its subtree. The node must not be the hidden root, because its parent is
// dereferenced.
void DeleteNode(HWND h, TreeNode* node) {
  TreeControl* m = ControlModel<TreeControl>(h);
  if (!m || !node) return;
  // Every item that goes is told, children first, while it still exists.
  std::vector<std::uint64_t> order;
  // Children are recorded before their parent: deleting A with children B and C announces B, C, A.
  std::function<void(TreeNode*)> collect = [&](TreeNode* n) {
    for (auto& c : n->children) collect(c.get());
    order.push_back(n->id);
  };
  collect(node);
  for (std::uint64_t id : order) {
    // An item that an earlier handler already deleted is not found and not announced again.
    if (TreeNode* n = Refind(h, id)) NotifyTree(h, TVN_DELETEITEM, 0, n, nullptr);
  }
  if (!(m = ControlModel<TreeControl>(h)) || !(node = Refind(h, node->id))) return;
  bool selectionGone = false;
  // The model's plain pointers into the subtree must be dropped before the nodes are freed. With
  // editNode cleared, a label edit still open ends without writing its text.
  for (std::uint64_t id : order) {
    if (m->selected && m->selected->id == id) selectionGone = true;
    if (m->dropHilite && m->dropHilite->id == id) m->dropHilite = nullptr;
    if (m->editNode && m->editNode->id == id) m->editNode = nullptr;
    if (m->pressNode && m->pressNode->id == id) m->pressNode = nullptr;
  }
  // The selection moves to a neighbour: the next sibling, else the previous one, else the parent.
  TreeNode* parent = node->parent;
  TreeNode* successor = nullptr;
  auto& siblings = parent->children;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [node](const auto& c) { return c.get() == node; });
  if (selectionGone) {
    // All candidates lie outside the deleted subtree. A top-level item without siblings leaves no
    // successor, as the hidden root cannot be selected.
    if (it + 1 != siblings.end()) {
      successor = (it + 1)->get();
    } else if (it != siblings.begin()) {
      successor = (it - 1)->get();
    } else if (parent != &m->root) {
      successor = parent;
    }
    m->selected = nullptr;
  }
  // The id map holds plain pointers, so the entries go first; erasing the sibling entry then frees
  // the node and its whole subtree.
  for (std::uint64_t id : order) m->nodes.erase(id);
  siblings.erase(it);
  ControlChanged(h, ControlChange::Items);
  if (selectionGone) {
    if (successor) successor->state |= TVIS_SELECTED;
    m->selected = successor;
    ControlChanged(h, ControlChange::Selection);
    // The parent is only informed: there is no TVN_SELCHANGING, since a deletion forces the move,
    // and the old item is left out because it no longer exists.
    NotifyTree(h, TVN_SELCHANGED, TVC_UNKNOWN, nullptr, successor);
  }
}

void SetStateImage(HWND h, TreeNode* node, UINT image) {
  // The image index sits in bits 12 to 15 of the state. For check boxes 1 is unticked and 2
  // ticked, so a ticked box carries 0x2000.
  node->state = (node->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(image);
  ControlChanged(h, ControlChange::Check);
}

// The defaults describe a miss; row is meaningful only together with a node.
struct Hit {
  TreeNode* node = nullptr;
  int row = -1;
  UINT flags = TVHT_NOWHERE;
};

Hit HitTest(HWND h, const WindowState& s, TreeControl& m, CPoint pt) {
  Hit hit;
  const CRect client = WM().GetClientRect(h);
  if (pt.y < 0) {
    hit.flags = TVHT_ABOVE;
    return hit;
  }
  if (pt.y >= client.bottom) {
    hit.flags = TVHT_BELOW;
    return hit;
  }
  const auto rows = Rows(m);
  // A point at y 40 with rows of 18 and topRow 3 falls on row 3 + 2 = 5. Points below the last row
  // keep TVHT_NOWHERE.
  const int row = m.topRow + pt.y / RowHeight(h, m);
  if (row < 0 || row >= static_cast<int>(rows.size())) return hit;
  TreeNode* node = rows[static_cast<std::size_t>(row)];
  const ItemLayout l = LayoutOf(h, s, m, node, row);
  const CRect label = LabelRect(h, s, m, node, row);
  hit.node = node;
  hit.row = row;
  // Tested first and widened by 2 pixels on both sides. Only x is compared, so the button's column
  // reacts over the full height of the row.
  if (!l.button.IsRectEmpty() && pt.x >= l.button.left - 2 && pt.x < l.button.right + 2) {
    hit.flags = TVHT_ONITEMBUTTON;
  } else if (l.stateIcon.PtInRect(pt)) {
    hit.flags = TVHT_ONITEMSTATEICON;
  } else if (l.icon.PtInRect(pt)) {
    hit.flags = TVHT_ONITEMICON;
  } else if (label.PtInRect(pt)) {
    hit.flags = TVHT_ONITEMLABEL;
  } else if (pt.x < label.left) {
    // Left of the label but on no icon or button; what remains, to the right of the label, is
    // reported by the last branch.
    hit.flags = TVHT_ONITEMINDENT;
  } else {
    hit.flags = TVHT_ONITEMRIGHT;
  }
  return hit;
}

void EndLabelEdit(HWND h, bool accept) {
  TreeControl* m = ControlModel<TreeControl>(h);
  if (!m || !m->edit) return;
  HWND edit = m->edit;
  TreeNode* node = m->editNode;
  // Cleared before the parent is told and the edit closed, so a nested call, such as one caused by
  // the edit losing focus, returns at the check above.
  m->edit = nullptr;
  m->editNode = nullptr;
  std::string buffer = LabelEditText(edit).Str();
  NMTVDISPINFO info;
  info.item.mask = TVIF_TEXT;
  info.item.pszText = accept ? buffer.data() : nullptr;
  const std::uint64_t id = node ? node->id : 0;
  if (node) FillItem(node, info.item);
  // A null text tells the parent that the edit was cancelled. It is set after FillItem because the
  // item record is complete only then.
  info.item.pszText = accept ? buffer.data() : nullptr;
  const LRESULT keep = NotifyParent(h, info.hdr, TVN_ENDLABELEDIT);
  // The new text is kept only if the edit was accepted, the parent answered nonzero and the node
  // still exists.
  if (accept && keep && (node = Refind(h, id))) {
    node->text = CString(buffer);
    // A callback item becomes an ordinary one, or the typed text would never be shown.
    node->callback = false;
    ControlChanged(h, ControlChange::Items);
  }
  CloseLabelEdit(h, edit);
}

HWND BeginLabelEdit(HWND h, TreeNode* node) {
  // Only one label can be edited at a time, so an open edit is accepted before the next begins.
  EndLabelEdit(h, true);
  WindowState* s = WM().Find(h);
  TreeControl* m = ControlModel<TreeControl>(h);
  if (!s || !m || !node) return nullptr;
  const std::uint64_t id = node->id;
  std::string buffer = NodeText(h, node).Str();
  NMTVDISPINFO info;
  FillItem(node, info.item);
  info.item.mask = TVIF_TEXT;
  info.item.pszText = buffer.data();
  // A nonzero answer from the parent forbids the edit.
  if (NotifyParent(h, info.hdr, TVN_BEGINLABELEDIT)) return nullptr;
  if (!(node = Refind(h, id)) || !(m = ControlModel<TreeControl>(h)) || !(s = WM().Find(h)))
    return nullptr;
  // Must come before the rectangle is computed, because scrolling or expanding changes the item's
  // row.
  EnsureVisibleNode(h, node);
  const CRect r = LabelRect(h, *s, *m, node, RowOf(*m, node));
  // Leaves room to type: a label 44 wide gets an edit of 64, and one of 30 gets the minimum of 60.
  HWND edit = CreateLabelEdit(h, r, std::max(r.Width() + 20, 60), buffer.c_str());
  if (!edit || !(m = ControlModel<TreeControl>(h))) return nullptr;
  m->edit = edit;
  m->editNode = Refind(h, id);
  FocusLabelEdit(edit);
  return edit;
}

// What every row of one paint of a tree shares.
struct TreePaintContext {
  HWND h;
  CDC& dc;
  CFont* font;
  COLORREF textColor;
  bool focused;
  int rowHeight;
};

// The line from a node to its parent's level, where the tree shows lines.
void PaintTreeLine(const TreePaintContext& p, const WindowState& s, const TreeControl& m,
                   TreeNode* node, const ItemLayout& l) {
  if (!(s.style & TVS_HASLINES) || Depth(node) == 0) return;
  // The middle of the indent column left of the content. At depth 2 with an indent of 19 and root
  // lines it is 57 - 9 = 48, and the horizontal part runs on from there to 57.
  const int x =
      Depth(node) * m.indent + ((s.style & TVS_LINESATROOT) ? m.indent : 0) - m.indent / 2;
  const int middle = l.row.top + p.rowHeight / 2;
  p.dc.FillSolidRect(CRect(x, l.row.top, x + 1, middle), GetSysColor(COLOR_GRAYTEXT));
  p.dc.FillSolidRect(CRect(x, middle, x + m.indent / 2, middle + 1), GetSysColor(COLOR_GRAYTEXT));
}

// The expand button (a minus, a plus while collapsed) and the state image or check box.
void PaintTreeButtonAndState(const TreePaintContext& p, const TreeControl& m, TreeNode* node,
                             const ItemLayout& l) {
  if (!l.button.IsRectEmpty()) {
    p.dc.FrameRect(&l.button, CBrush::FromHandle(GetSysColorBrush(COLOR_GRAYTEXT)));
    const int cy = l.button.CenterPoint().y, cx = l.button.CenterPoint().x;
    p.dc.FillSolidRect(CRect(l.button.left + 2, cy, l.button.right - 2, cy + 1), p.textColor);
    // The horizontal bar is drawn in both states; the vertical one turns the minus into a plus.
    if (!Expanded(*node))
      p.dc.FillSolidRect(CRect(cx, l.button.top + 2, cx + 1, l.button.bottom - 2), p.textColor);
  }
  const UINT stateImage = (node->state & TVIS_STATEIMAGEMASK) >> 12;
  if (l.stateIcon.IsRectEmpty()) return;
  // Without a state image list the system check box is drawn, ticked for index 2 only.
  if (!m.stateImages) {
    CRect box = l.stateIcon;
    p.dc.DrawFrameControl(&box, DFC_BUTTON,
                          DFCS_BUTTONCHECK | (stateImage == 2 ? DFCS_CHECKED : 0));
  } else if (stateImage) {
    ImageList_Draw(m.stateImages, static_cast<int>(stateImage), p.dc.GetSafeHdc(), l.stateIcon.left,
                   l.stateIcon.top, ILD_TRANSPARENT);
  }
}

// A node's label: highlighted when selected (or the drop target), bold or italic where the node
// asks.
void PaintTreeLabel(const TreePaintContext& p, const WindowState& s, const TreeControl& m,
                    TreeNode* node, bool selected, CRect label, const CString& text) {
  const bool dropTarget = node == m.dropHilite;
  // Without the focus, a selected label is highlighted only under TVS_SHOWSELALWAYS, and then in
  // the paler button colour. A drop target is highlighted regardless of focus.
  const bool highlight = (selected && (p.focused || (s.style & TVS_SHOWSELALWAYS))) || dropTarget;
  if (highlight) {
    p.dc.FillSolidRect(label,
                       GetSysColor(p.focused || dropTarget ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  }
  p.dc.SetBkMode(TRANSPARENT);
  p.dc.SetTextColor(highlight && p.focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : p.textColor);
  CFont styled;
  if (node->state & (TVIS_BOLD | TVIS_ITALIC)) {
    const LOGFONT lf = LabelFont(p.h, *node);
    styled.CreateFontIndirect(&lf);
    p.dc.SelectObject(&styled);
  }
  label.left += 2;
  p.dc.DrawText(text, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The shared font goes back into the DC before styled is destroyed at the end of the function; a
  // font must not be deleted while selected, and the next row expects the plain one.
  p.dc.SelectObject(p.font);
  if (selected && p.focused) p.dc.DrawFocusRect(&label);
}

void Paint(HWND h) {
  WindowState* s = WM().Find(h);
  TreeControl* m = ControlModel<TreeControl>(h);
  if (!s || !m) return;
  CPaintDC dc(CWnd::FromHandle(h));
  CFont* font = CFont::FromHandle(ControlFontHandle(h));
  dc.SelectObject(font);
  const CRect client = WM().GetClientRect(h);
  const COLORREF back = m->bkColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m->bkColor;
  const COLORREF textColor =
      m->textColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m->textColor;
  dc.FillSolidRect(client, back);
  const TreePaintContext context{h, dc, font, textColor, WM().GetFocus() == h, RowHeight(h, *m)};
  const auto rows = Rows(*m);
  // Starts at the first visible row and stops at the first one below the client area, so hidden
  // rows cost no drawing or text requests.
  for (int row = m->topRow; row < static_cast<int>(rows.size()); ++row) {
    TreeNode* node = rows[static_cast<std::size_t>(row)];
    const ItemLayout l = LayoutOf(h, *s, *m, node, row);
    if (l.row.top >= client.bottom) break;
    PaintTreeLine(context, *s, *m, node, l);
    PaintTreeButtonAndState(context, *m, node, l);
    const bool selected = node == m->selected;
    if (m->normalImages) {
      ImageList_Draw(m->normalImages, selected ? node->selectedImage : node->image, dc.GetSafeHdc(),
                     l.icon.left, l.icon.top, ILD_TRANSPARENT);
    }
    const CString text = NodeText(h, node);
    // For a callback item the text came from the parent, whose handler may have destroyed the
    // control.
    if (!(m = ControlModel<TreeControl>(h)) || !(s = WM().Find(h))) return;
    PaintTreeLabel(context, *s, *m, node, selected, LabelRect(h, *s, *m, node, row), text);
  }
}

// The row a navigation key moves the selection to, from `row` (-1: none selected) by lines,
// pages of `page` rows or to either end; none for another key.
TreeNode* TreeRowForKey(const std::vector<TreeNode*>& rows, int row, int page, UINT vk) {
  // Clamps a row number into the list, which must not be empty; OnKey returns early in that case.
  // With nothing selected row is -1, so both up and down lead to the first row.
  const auto at = [&rows](int r) {
    return rows[static_cast<std::size_t>(std::clamp(r, 0, static_cast<int>(rows.size()) - 1))];
  };
  switch (vk) {
    case VK_UP:
      return at(row - 1);
    case VK_DOWN:
      return at(row + 1);
    case VK_PRIOR:
      // Paging keeps one row in common: from row 10 with 5 rows to a page it goes to 6, and page
      // down goes to 14.
      return at(row - page + 1);
    case VK_NEXT:
      return at(row + page - 1);
    case VK_HOME:
      return rows.front();
    case VK_END:
      return rows.back();
    default:
      return nullptr;
  }
}

// The keys that act on the selected node: collapse or go up, expand or go down, expand and
// collapse, tick its box, edit its label.
void OnTreeNodeKey(HWND h, DWORD style, const TreeNode* root, TreeNode* current, UINT vk) {
  switch (vk) {
    case VK_LEFT:
      if (Expanded(*current)) {
        ExpandNode(h, current, TVE_COLLAPSE);
      } else if (current->parent && current->parent != root) {
        SelectNode(h, current->parent, TVC_BYKEYBOARD);
      }
      return;
    case VK_RIGHT:
      if (!HasChildren(*current)) return;
      if (!Expanded(*current)) {
        ExpandNode(h, current, TVE_EXPAND);
      } else if (!current->children.empty()) {
        SelectNode(h, current->children.front().get(), TVC_BYKEYBOARD);
      }
      return;
    case VK_ADD:
    case VK_SUBTRACT:
      ExpandNode(h, current, vk == VK_ADD ? TVE_EXPAND : TVE_COLLAPSE);
      return;
    case VK_SPACE:
      // Ticks any box that is not ticked: index 2 becomes 1, and both 0 and 1 become 2.
      if (style & TVS_CHECKBOXES)
        SetStateImage(h, current, ((current->state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? 1 : 2);
      return;
    case VK_F2:
      if (style & TVS_EDITLABELS) BeginLabelEdit(h, current);
      return;
    default:
      return;
  }
}

void OnKey(HWND h, UINT vk) {
  NMTVKEYDOWN key;
  key.wVKey = static_cast<WORD>(vk);
  // The parent hears of the key before the tree acts on it, so state, model and rows are read only
  // afterwards.
  NotifyParent(h, key.hdr, TVN_KEYDOWN);
  WindowState* s = WM().Find(h);
  TreeControl* m = ControlModel<TreeControl>(h);
  if (!s || !m) return;
  const auto rows = Rows(*m);
  if (rows.empty()) return;
  TreeNode* current = m->selected;
  const int row = current ? RowOf(*m, current) : -1;
  const int page = std::max(1, WM().GetClientRect(h).Height() / RowHeight(h, *m));
  // Navigation keys are tried first and work without a selection; the remaining keys need a
  // current item.
  if (TreeNode* target = TreeRowForKey(rows, row, page, vk)) {
    SelectNode(h, target, TVC_BYKEYBOARD);
  } else if (current) {
    OnTreeNodeKey(h, s->style, &m->root, current, vk);
  }
}

// Answers the TVGN queries in two steps: those about the whole tree come first and ignore the
// node, the others need one and return null without it.
HTREEITEM Relation(TreeControl& m, UINT code, TreeNode* node) {
  auto siblingsOf = [&](TreeNode* n) -> std::vector<std::unique_ptr<TreeNode>>& {
    return n->parent->children;
  };
  auto indexIn = [&](TreeNode* n) {
    auto& siblings = siblingsOf(n);
    return static_cast<int>(std::find_if(siblings.begin(), siblings.end(),
                                         [n](const auto& c) { return c.get() == n; }) -
                            siblings.begin());
  };
  switch (code) {
    case TVGN_ROOT:
      return m.root.children.empty() ? nullptr : Handle(m.root.children.front().get());
    case TVGN_CARET:
      return Handle(m.selected);
    case TVGN_DROPHILITE:
      return Handle(m.dropHilite);
    case TVGN_FIRSTVISIBLE: {
      const auto rows = Rows(m);
      return m.topRow < static_cast<int>(rows.size())
                 ? Handle(rows[static_cast<std::size_t>(m.topRow)])
                 : nullptr;
    }
    case TVGN_LASTVISIBLE: {
      const auto rows = Rows(m);
      // Refers to the last expanded row of the whole tree, even when it is scrolled out of the
      // client area.
      return rows.empty() ? nullptr : Handle(rows.back());
    }
    default:
      break;
  }
  if (!node) return nullptr;
  switch (code) {
    case TVGN_NEXT: {
      auto& siblings = siblingsOf(node);
      const int i = indexIn(node);
      return i + 1 < static_cast<int>(siblings.size())
                 ? Handle(siblings[static_cast<std::size_t>(i) + 1].get())
                 : nullptr;
    }
    case TVGN_PREVIOUS: {
      const int i = indexIn(node);
      return i > 0 ? Handle(siblingsOf(node)[static_cast<std::size_t>(i - 1)].get()) : nullptr;
    }
    case TVGN_PARENT:
      // The hidden root is never given out as a handle, so a top-level item has no parent.
      return node->parent == &m.root ? nullptr : Handle(node->parent);
    case TVGN_CHILD:
      return node->children.empty() ? nullptr : Handle(node->children.front().get());
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      const auto rows = Rows(m);
      auto it = std::find(rows.begin(), rows.end(), node);
      // An item inside a collapsed branch has no row and so no visible neighbours.
      if (it == rows.end()) return nullptr;
      if (code == TVGN_NEXTVISIBLE) return it + 1 == rows.end() ? nullptr : Handle(*(it + 1));
      return it == rows.begin() ? nullptr : Handle(*(it - 1));
    }
    default:
      return nullptr;
  }
}

// Cancels an open label edit, then deletes the top-level items one by one so that the parent gets
// TVN_DELETEITEM for the items and can free what it attached to them. The model is looked up in
// each round because those handlers run in between.
LRESULT OnDestroy(Msg& c) {
  EndLabelEdit(c.h, false);
  while ((c.m = ControlModel<TreeControl>(c.h)) && !c.m->root.children.empty())
    DeleteNode(c.h, c.m->root.children.front().get());
  return 0;
}

LRESULT OnLButtonDown(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  // Accepting the edit and taking the focus both notify other windows, so hit testing waits until
  // state and model have been fetched again.
  if (c.m->edit) EndLabelEdit(c.h, true);
  if (WM().GetFocus() != c.h) WM().SetFocus(c.h);
  if (!(c.s = WM().Find(c.h)) || !(c.m = ControlModel<TreeControl>(c.h))) return 0;
  const Hit hit = HitTest(c.h, *c.s, *c.m, pt);
  if (!hit.node) return 0;
  const std::uint64_t id = hit.node->id;
  if (hit.flags == TVHT_ONITEMBUTTON) {
    ExpandNode(c.h, hit.node, TVE_TOGGLE);
  } else if (hit.flags == TVHT_ONITEMSTATEICON && (c.s->style & TVS_CHECKBOXES)) {
    // Only the plain press toggles the box; the second press of a double click arrives as
    // WM_LBUTTONDBLCLK and is not counted.
    if (c.msg == WM_LBUTTONDOWN)
      SetStateImage(c.h, hit.node, ((hit.node->state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? 1 : 2);
  } else if (hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)) {
    SelectNode(c.h, hit.node, TVC_BYMOUSE);
  }
  if (!(c.m = ControlModel<TreeControl>(c.h))) return 0;
  if (c.msg == WM_LBUTTONDBLCLK) {
    NMHDR nm;
    const LRESULT handled = NotifyParent(c.h, nm, NM_DBLCLK);
    // A double click on the button was already handled as a toggle above; a second one here would
    // undo it.
    if (!handled && hit.flags != TVHT_ONITEMBUTTON) ExpandNode(c.h, Refind(c.h, id), TVE_TOGGLE);
    return 0;
  }
  // Remembers the press for a later drag or click. The capture makes the release arrive here even
  // when the mouse has left the window.
  c.m->pressing = true;
  c.m->pressNode = Refind(c.h, id);
  c.m->pressPoint = pt;
  WM().SetCapture(c.h);
  return 0;
}

LRESULT OnMouseMove(Msg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  // A drag needs more than 4 pixels in one direction: from x 10, moving to 14 is still a click and
  // 15 starts the drag.
  if (c.m->pressing && c.m->pressNode &&
      (std::abs(pt.x - c.m->pressPoint.x) > 4 || std::abs(pt.y - c.m->pressPoint.y) > 4) &&
      !(c.s->style & TVS_DISABLEDRAGDROP)) {
    c.m->pressing = false;
    if (WM().GetCapture() == c.h) WM().ReleaseCapture();
    // Reports the place of the press, not the current one, so the parent sees the item where it
    // was grabbed. With pressing cleared, one press starts one drag at most.
    NotifyTree(c.h, TVN_BEGINDRAG, 0, nullptr, c.m->pressNode, c.m->pressPoint);
  }
  return 0;
}

LRESULT OnLButtonUp(Msg& c) {
  // True only if the press hit an item and has not become a drag, so empty space and drags produce
  // no NM_CLICK.
  if (c.m->pressing) {
    c.m->pressing = false;
    if (WM().GetCapture() == c.h) WM().ReleaseCapture();
    NMHDR nm;
    NotifyParent(c.h, nm, NM_CLICK);
  }
  return 0;
}

LRESULT OnCaptureChanged(Msg& c) {
  // Another window took the mouse, so the release may never arrive and the press is dropped.
  if (reinterpret_cast<HWND>(c.lParam) != c.h) c.m->pressing = false;
  return 0;
}

LRESULT OnRButtonUp(Msg& c) {
  NMHDR nm;
  // Default handling runs only if the parent answered zero and its handler left the window alive.
  if (!NotifyParent(c.h, nm, NM_RCLICK) && WM().IsAlive(c.h)) c.Default();
  return 0;
}

int VisibleRows(HWND h, const TreeControl& m) {
  return std::max(1, WM().GetClientRect(h).Height() / RowHeight(h, m));
}

LRESULT OnVScroll(Msg& c) {
  return ScrollLines(c.h, c.wParam, c.m->topRow, static_cast<int>(Rows(*c.m).size()),
                     VisibleRows(c.h, *c.m));
}

// The bar shows the rows open now, unless the style says no scrolling.
void FollowBars(HWND h) {
  WindowState* s = WM().Find(h);
  TreeControl* m = ControlModel<TreeControl>(h);
  // Called after each message, including those that tear the window down, so a missing or dying
  // window is passed over.
  if (!s || !m || s->destroying || (s->style & TVS_NOSCROLL)) return;
  FollowScrollBar(h, SB_VERT, static_cast<int>(Rows(*m).size()), VisibleRows(h, *m), m->topRow);
}

LRESULT OnMouseWheel(Msg& c) {
  const int count = static_cast<int>(Rows(*c.m).size());
  // Moves three rows per message whatever the size of the delta. From topRow 1 a turn up gives -2
  // and is clamped to 0; downwards the last row may become the top one.
  c.m->topRow = std::clamp(c.m->topRow + (GET_WHEEL_DELTA_WPARAM(c.wParam) > 0 ? -3 : 3), 0,
                           std::max(0, count - 1));
  ControlChanged(c.h, ControlChange::Scroll);
  return 0;
}

LRESULT OnInsertItem(Msg& c) {
  const auto* in = reinterpret_cast<const TVINSERTSTRUCT*>(c.lParam);
  if (!in) return 0;
  TreeNode* parent =
      (!in->hParent || in->hParent == TVI_ROOT) ? &c.m->root : Find(*c.m, in->hParent);
  // An unknown parent handle makes the insertion fail with a null handle instead of falling back
  // to the root.
  if (!parent) return 0;
  auto node = std::make_unique<TreeNode>();
  node->id = c.m->nextId++;
  node->parent = parent;
  const TVITEM& item = in->item;
  if (item.mask & TVIF_TEXT) {
    node->callback = item.pszText == LPSTR_TEXTCALLBACK;
    if (!node->callback && item.pszText) node->text = item.pszText;
  }
  if (item.mask & TVIF_PARAM) node->lParam = item.lParam;
  if (item.mask & TVIF_IMAGE) node->image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
  // Only bits named in stateMask are taken. TVIS_SELECTED is dropped because the selection is also
  // held in the model and must go through SelectNode.
  if (item.mask & TVIF_STATE) node->state = item.state & item.stateMask & ~TVIS_SELECTED;
  if (item.mask & TVIF_CHILDREN) node->childrenFlag = item.cChildren;
  // Gives a new item an unticked box unless its creator chose a state image.
  if ((c.s->style & TVS_CHECKBOXES) && !(node->state & TVIS_STATEIMAGEMASK))
    node->state |= INDEXTOSTATEIMAGEMASK(1);
  auto& siblings = parent->children;
  auto at = siblings.end();
  if (in->hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (in->hInsertAfter == TVI_SORT) {
    // Inserts before the first sibling whose text is greater, ignoring case, so equal texts keep
    // their order of arrival. The position is right only if the siblings are sorted already.
    at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& sibling) {
      return sibling->text.CompareNoCase(node->text) > 0;
    });
  } else if (in->hInsertAfter && in->hInsertAfter != TVI_LAST) {
    TreeNode* after = Find(*c.m, in->hInsertAfter);
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [after](const auto& sibling) { return sibling.get() == after; });
    // If the given item is not among this parent's children, the new one goes to the end.
    if (it != siblings.end()) at = it + 1;
  }
  // Taken before the move, which leaves the unique pointer empty.
  TreeNode* raw = node.get();
  c.m->nodes[raw->id] = raw;
  siblings.insert(at, std::move(node));
  ControlChanged(c.h, ControlChange::Items);
  return reinterpret_cast<LRESULT>(Handle(raw));
}

LRESULT OnDeleteItem(Msg& c) {
  HTREEITEM item = reinterpret_cast<HTREEITEM>(c.lParam);
  // A null handle empties the whole tree, just as TVI_ROOT does.
  if (!item || item == TVI_ROOT) {
    while ((c.m = ControlModel<TreeControl>(c.h)) && !c.m->root.children.empty())
      DeleteNode(c.h, c.m->root.children.front().get());
    return TRUE;
  }
  TreeNode* node = Find(*c.m, item);
  if (!node) return FALSE;
  DeleteNode(c.h, node);
  return TRUE;
}

LRESULT OnExpand(Msg& c) {
  return ExpandNode(c.h, Find(*c.m, reinterpret_cast<HTREEITEM>(c.lParam)),
                    static_cast<UINT>(c.wParam & 3))
             ? TRUE
             : FALSE;
}

LRESULT OnGetNextItem(Msg& c) {
  return reinterpret_cast<LRESULT>(Relation(*c.m, static_cast<UINT>(c.wParam),
                                            Find(*c.m, reinterpret_cast<HTREEITEM>(c.lParam))));
}

LRESULT OnSelectItem(Msg& c) {
  TreeNode* node = c.lParam ? Find(*c.m, reinterpret_cast<HTREEITEM>(c.lParam)) : nullptr;
  // A handle that is no longer known is an error, whereas a null one with TVGN_CARET clears the
  // selection.
  if (c.lParam && !node) return FALSE;
  switch (c.wParam) {
    case TVGN_CARET:
      return SelectNode(c.h, node, TVC_UNKNOWN) ? TRUE : FALSE;
    case TVGN_DROPHILITE:
      c.m->dropHilite = node;
      WM().Invalidate(c.h, nullptr, true);
      return TRUE;
    case TVGN_FIRSTVISIBLE:
      if (node) {
        EnsureVisibleNode(c.h, node);
        // Overrides the minimal scroll just made, so that the item ends up on the top row.
        if ((c.m = ControlModel<TreeControl>(c.h))) c.m->topRow = std::max(0, RowOf(*c.m, node));
        ControlChanged(c.h, ControlChange::Scroll);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT OnGetItem(Msg& c) {
  auto* item = reinterpret_cast<TVITEM*>(c.lParam);
  TreeNode* node = item ? Find(*c.m, item->hItem) : nullptr;
  if (!node) return FALSE;
  if (item->mask & TVIF_PARAM) item->lParam = node->lParam;
  if (item->mask & TVIF_IMAGE) item->iImage = node->image;
  if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = node->selectedImage;
  if (item->mask & TVIF_STATE) item->state = node->state & item->stateMask;
  if (item->mask & TVIF_CHILDREN) item->cChildren = HasChildren(*node) ? 1 : 0;
  // The text comes last because fetching it may run the parent's handler; the other fields have
  // been read from the node by then.
  if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0)
    CopyTextOut(NodeText(c.h, node), item->pszText, static_cast<std::size_t>(item->cchTextMax));
  return TRUE;
}

LRESULT OnSetItem(Msg& c) {
  const auto* item = reinterpret_cast<const TVITEM*>(c.lParam);
  TreeNode* node = item ? Find(*c.m, item->hItem) : nullptr;
  if (!node) return FALSE;
  if (item->mask & TVIF_TEXT) {
    node->callback = item->pszText == LPSTR_TEXTCALLBACK;
    node->text = node->callback || !item->pszText ? CString() : CString(item->pszText);
  }
  if (item->mask & TVIF_PARAM) node->lParam = item->lParam;
  if (item->mask & TVIF_IMAGE) node->image = item->iImage;
  if (item->mask & TVIF_SELECTEDIMAGE) node->selectedImage = item->iSelectedImage;
  if (item->mask & TVIF_CHILDREN) node->childrenFlag = item->cChildren;
  if (item->mask & TVIF_STATE) {
    // Selection and expansion bits cannot simply be copied: the first belongs to SelectNode, and
    // the second goes through ExpandNode so that the parent is asked. A mask of bold and expanded
    // with only bold set makes the label bold and closes the branch.
    const UINT mask = item->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    node->state = (node->state & ~mask) | (item->state & mask);
    if ((item->stateMask & TVIS_EXPANDED))
      ExpandNode(c.h, node, (item->state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
  }
  ControlChanged(c.h, ControlChange::Items);
  return TRUE;
}

LRESULT OnGetItemState(Msg& c) {
  TreeNode* node = Find(*c.m, reinterpret_cast<HTREEITEM>(c.wParam));
  return node ? static_cast<LRESULT>(node->state & static_cast<UINT>(c.lParam)) : 0;
}

LRESULT OnGetItemRect(Msg& c) {
  auto* r = reinterpret_cast<CRect*>(c.lParam);
  if (!r) return FALSE;
  // On input the first bytes of the rectangle hold the item handle, so it must be read before the
  // result overwrites it.
  TreeNode* node = Find(*c.m, *reinterpret_cast<HTREEITEM*>(r));
  const int row = node ? RowOf(*c.m, node) : -1;
  // Unknown items and items in collapsed branches have no rectangle.
  if (row < 0) return FALSE;
  *r = c.wParam ? LabelRect(c.h, *c.s, *c.m, node, row) : LayoutOf(c.h, *c.s, *c.m, node, row).row;
  return TRUE;
}

LRESULT OnSetIndent(Msg& c) {
  // At least 1, so that deeper levels are always set further in.
  c.m->indent = std::max(1, static_cast<int>(c.wParam));
  ControlChanged(c.h, ControlChange::Layout);
  return 0;
}

LRESULT OnSetImageList(Msg& c) {
  HIMAGELIST& slot = c.wParam == TVSIL_STATE ? c.m->stateImages : c.m->normalImages;
  // The previous list is returned, not destroyed, so the caller decides what becomes of it.
  HIMAGELIST old = slot;
  slot = reinterpret_cast<HIMAGELIST>(c.lParam);
  ControlChanged(c.h, ControlChange::Layout);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnGetImageList(Msg& c) {
  return reinterpret_cast<LRESULT>(c.wParam == TVSIL_STATE ? c.m->stateImages : c.m->normalImages);
}

LRESULT OnHitTest(Msg& c) {
  auto* info = reinterpret_cast<TVHITTESTINFO*>(c.lParam);
  if (!info) return 0;
  const Hit hit = HitTest(c.h, *c.s, *c.m, info->pt);
  info->flags = hit.flags;
  info->hItem = Handle(hit.node);
  return reinterpret_cast<LRESULT>(info->hItem);
}

LRESULT OnSortChildren(Msg& c) {
  TreeNode* parent = (!c.lParam || reinterpret_cast<HTREEITEM>(c.lParam) == TVI_ROOT)
                         ? &c.m->root
                         : Find(*c.m, reinterpret_cast<HTREEITEM>(c.lParam));
  if (!parent) return FALSE;
  std::function<void(TreeNode*)> sort = [&](TreeNode* n) {
    // Stable, so items whose texts differ only in case keep their order. Handles stay valid
    // because they are ids, not positions.
    std::stable_sort(n->children.begin(), n->children.end(), [](const auto& a, const auto& b) {
      return a->text.CompareNoCase(b->text) < 0;
    });
    // A nonzero wParam sorts all levels below the parent too, collapsed branches included.
    if (c.wParam) {
      for (auto& child : n->children) sort(child.get());
    }
  };
  sort(parent);
  ControlChanged(c.h, ControlChange::Items);
  return TRUE;
}

LRESULT OnSetItemHeight(Msg& c) {
  const int old = RowHeight(c.h, *c.m);
  // Read as a signed word: -1, like any value not above zero, returns to the computed height. The
  // result is the height in effect before.
  c.m->itemHeight = static_cast<int>(static_cast<short>(LOWORD(c.wParam)));
  ControlChanged(c.h, ControlChange::Layout);
  return old;
}

LRESULT OnEditLabel(Msg& c) {
  return reinterpret_cast<LRESULT>(
      BeginLabelEdit(c.h, Find(*c.m, reinterpret_cast<HTREEITEM>(c.lParam))));
}

LRESULT TreeMessage(Msg& c) {
  switch (c.msg) {
    case TVM_INSERTITEM:
      return OnInsertItem(c);
    case TVM_DELETEITEM:
      return OnDeleteItem(c);
    case TVM_EXPAND:
      return OnExpand(c);
    case TVM_GETNEXTITEM:
      return OnGetNextItem(c);
    case TVM_SELECTITEM:
      return OnSelectItem(c);
    case TVM_GETITEM:
      return OnGetItem(c);
    case TVM_SETITEM:
      return OnSetItem(c);
    case TVM_GETITEMSTATE:
      return OnGetItemState(c);
    case TVM_GETITEMRECT:
      return OnGetItemRect(c);
    case TVM_GETCOUNT:
      // Counts all items, including those in collapsed branches.
      return static_cast<LRESULT>(c.m->nodes.size());
    case TVM_GETVISIBLECOUNT:
      return WM().GetClientRect(c.h).Height() / RowHeight(c.h, *c.m);
    case TVM_GETINDENT:
      return c.m->indent;
    case TVM_SETINDENT:
      return OnSetIndent(c);
    case TVM_SETIMAGELIST:
      return OnSetImageList(c);
    case TVM_GETIMAGELIST:
      return OnGetImageList(c);
    case TVM_HITTEST:
      return OnHitTest(c);
    case TVM_ENSUREVISIBLE:
      EnsureVisibleNode(c.h, Find(*c.m, reinterpret_cast<HTREEITEM>(c.lParam)));
      return TRUE;
    case TVM_SORTCHILDREN:
      return OnSortChildren(c);
    case TVM_SETITEMHEIGHT:
      return OnSetItemHeight(c);
    case TVM_GETITEMHEIGHT:
      return RowHeight(c.h, *c.m);
    case TVM_SETBKCOLOR:
      return SetControlColor(c.h, c.m->bkColor, c.lParam);
    case TVM_SETTEXTCOLOR:
      return SetControlColor(c.h, c.m->textColor, c.lParam);
    case TVM_EDITLABEL:
      return OnEditLabel(c);
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(c.m->edit);
    default:
      return c.Default();
  }
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_DESTROY:
      return OnDestroy(c);
    case WM_GETDLGCODE:
      // Claims arrow keys and characters, which a dialog would otherwise use to move between
      // controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return NotifyFocusChange(c.h, c.msg);
    case WM_COMMAND:
    case WM_ORV_ENDLABELEDIT:
      // The edit's own messages come back here; EndLabelEdit is passed along as the function that
      // finishes the edit.
      EndLabelEditOn(c.h, c.m->edit, c.msg, c.wParam, c.lParam, EndLabelEdit);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnLButtonDown(c);
    case WM_MOUSEMOVE:
      return OnMouseMove(c);
    case WM_LBUTTONUP:
      return OnLButtonUp(c);
    case WM_CAPTURECHANGED:
      return OnCaptureChanged(c);
    case WM_RBUTTONUP:
      return OnRButtonUp(c);
    case WM_KEYDOWN:
      OnKey(c.h, static_cast<UINT>(c.wParam));
      return 0;
    case WM_MOUSEWHEEL:
      return OnMouseWheel(c);
    case WM_VSCROLL:
      return OnVScroll(c);
    case WM_ERASEBKGND:
      // Paint fills the client area itself, so erasing first would only flicker.
      return TRUE;
    case WM_PAINT:
      Paint(c.h);
      return 0;
    default:
      return TreeMessage(c);
  }
}

}  // namespace

LRESULT TreeControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DispatchToControl(h, msg, wParam, lParam, Dispatch);
  // Done after each message, so handlers that change rows or topRow need not update the scroll bar
  // themselves.
  FollowBars(h);
  return result;
}
