#pragma once
// The library's tree control: the base of the tree combo's drop-down and the tree property
// sheet's page tree.

#include "platform/ui/wrappers/TreeCtrl.h"

class COrvTreeCtrl : public CTreeCtrl {
  DECLARE_DYNAMIC(COrvTreeCtrl)
};
