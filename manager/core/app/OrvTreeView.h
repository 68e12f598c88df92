#pragma once
// COrvTreeView: the station's tree view, a bordered tree control filling its pane. It adds no
// behaviour; the views that show a tree (the RSS reader's channel tree) derive from it and
// handle the tree's mouse and notifications themselves.

#include "platform/ui/frames/TreeView.h"

class COrvTreeView : public CTreeView {
  DECLARE_DYNCREATE(COrvTreeView)

 public:
  COrvTreeView();
};
