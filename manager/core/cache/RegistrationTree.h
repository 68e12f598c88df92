#pragma once
// The snapshot the registration window shows: everything Rudorar is subscribed to and for whom,
// as a tree of texts. "Sockets" lists the local programs' registrations (key, message type,
// program), "Frames" the windows' (key, message type, window kind), "Spreads" each open spread
// with the windows that show it, and "QCS" each routing key of the quote connections with their
// host and port.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/String.h"

class CBaseFrame;
class CMsgSubscriber;
class COldRegistration;
class CRegTable;
class CSpreadInfo;

struct CRegTreeNode {
  CString Text;
  std::vector<CRegTreeNode> Children;
};

struct CRegTreeSources {
  const COldRegistration* Programs = nullptr;
  const CRegTable* Windows = nullptr;
  const std::map<CString, std::unique_ptr<CSpreadInfo>>* Spreads = nullptr;
  // Routing key of the quote connections -> "host:port" of each connection.
  std::map<CString, std::vector<CString>> QuoteRoutes;
  // The kind name of a window, and of the program on a connection.
  std::function<CString(const CBaseFrame*)> FrameKindName;
  std::function<CString(const CMsgSubscriber*)> ProgramKindName;
};

// The four root items with everything under them, each level in the order its registry keeps.
std::vector<CRegTreeNode> BuildRegistrationTree(const CRegTreeSources& sources);
