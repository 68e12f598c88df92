#pragma once
// The tree control: items in a hierarchy with text, data, images and state images (bits 12 to
// 15 of the state: the check states of TVS_CHECKBOXES trees, or any state image list), branches
// expanded and collapsed (TVN_ITEMEXPANDING may refuse), one selected item (TVN_SELCHANGING may
// refuse a change, TVN_SELCHANGED follows it, with the cause: mouse, keyboard or program).
// Item handles are numbers never reused, so a handle kept after its item went finds nothing.
// Hit tests tell the button, the state image, the image, the label and the indent apart.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WindowState.h"

struct TreeNode {
  std::uint64_t id = 0;
  CString text;
  bool callback = false;
  LPARAM lParam = 0;
  int image = 0;
  int selectedImage = 0;
  UINT state = 0;
  int childrenFlag = 0;  // TVIF_CHILDREN: 1 shows a button before children exist
  TreeNode* parent = nullptr;
  std::vector<std::unique_ptr<TreeNode>> children;
};

class TreeControl : public WindowExtension {
 public:
  TreeNode root;
  std::map<std::uint64_t, TreeNode*> nodes;
  TreeNode* selected = nullptr;
  TreeNode* dropHilite = nullptr;
  int topRow = 0;
  int indent = 19;
  int itemHeight = 0;  // 0: from the font
  HIMAGELIST normalImages = nullptr;
  HIMAGELIST stateImages = nullptr;
  COLORREF bkColor = CLR_DEFAULT;
  COLORREF textColor = CLR_DEFAULT;
  HWND edit = nullptr;
  TreeNode* editNode = nullptr;
  bool pressing = false;
  TreeNode* pressNode = nullptr;
  CPoint pressPoint;
  std::uint64_t nextId = 1;
};

LRESULT TreeControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
