/*
 * Copies the subscription registries into a tree of texts that keeps no pointer back to them. One
 * pass per source fills its own root, and a null source leaves that root in place without
 * children, so a caller can address the four roots by index. Names of windows and programs come
 * from functions the caller supplies.
 */
#include "manager/core/cache/RegistrationTree.h"

#include "manager/core/cache/OldRegistration.h"
#include "manager/core/cache/RegTable.h"
#include "manager/core/cache/SpreadInfo.h"
#include "manager/core/cache/UpdateTarget.h"
#include "utility/EnumNames.h"
#include "utility/MsgEnums.h"

namespace {

CString TypeName(int msgType) {
  CString text;
  text.Format("%s", ToString(static_cast<MsgTypes>(msgType)));
  return text;
}

// An unset function gives an empty text, since calling an empty std::function would throw. The
// node is still added, so the holder stays countable.
template <class T, class F>
CString NameOf(const F& name, const T* item) {
  return name ? name(item) : CString();
}

}  // namespace

std::vector<CRegTreeNode> BuildRegistrationTree(const CRegTreeSources& sources) {
  std::vector<CRegTreeNode> roots(4);
  roots[0].Text = "Sockets";
  roots[1].Text = "Frames";
  roots[2].Text = "Spreads";
  roots[3].Text = "QCS";

  if (sources.Programs) {
    for (const auto& [key, types] : sources.Programs->GetEntries()) {
      // The reference holds only until the same Children vector grows again, so each node is
      // filled completely before its next sibling is added.
      CRegTreeNode& keyNode = roots[0].Children.emplace_back(CRegTreeNode{key, {}});
      for (const auto& type : types) {
        CRegTreeNode& typeNode =
            keyNode.Children.emplace_back(CRegTreeNode{TypeName(type->MsgType), {}});
        for (const CMsgSubscriber* connection : type->GetSubscribers()) {
          typeNode.Children.push_back({NameOf(sources.ProgramKindName, connection), {}});
        }
      }
    }
  }
  if (sources.Windows) {
    for (const auto& [key, entries] : sources.Windows->GetEntries()) {
      CRegTreeNode& keyNode = roots[1].Children.emplace_back(CRegTreeNode{key, {}});
      for (const auto& entry : entries) {
        CRegTreeNode& typeNode =
            keyNode.Children.emplace_back(CRegTreeNode{TypeName(entry->MsgType), {}});
        for (CUpdateTarget* target : entry->Frames()) {
          // A null target adds no node, but its type node stays even when nothing is left under
          // it.
          if (target) {
            typeNode.Children.push_back({NameOf(sources.FrameKindName, target->TargetFrame()), {}});
          }
        }
      }
    }
  }
  if (sources.Spreads) {
    for (const auto& [name, spread] : *sources.Spreads) {
      CRegTreeNode& spreadNode = roots[2].Children.emplace_back(CRegTreeNode{name, {}});
      for (const CBaseFrame* frame : spread->Subscribers) {
        spreadNode.Children.push_back({NameOf(sources.FrameKindName, frame), {}});
      }
    }
  }
  for (const auto& [key, connections] : sources.QuoteRoutes) {
    CRegTreeNode& keyNode = roots[3].Children.emplace_back(CRegTreeNode{key, {}});
    for (const CString& connection : connections) keyNode.Children.push_back({connection, {}});
  }
  return roots;
}
