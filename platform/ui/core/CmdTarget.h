#pragma once
// Anything that handles commands: windows, documents, templates and the application. Commands,
// command updates and notifications are looked up in the object's message map; frames route
// them on to their view, document and the application (CFrameWnd::OnCmdMsg).

#include "platform/base/RuntimeClass.h"
#include "platform/ui/core/MessageMap.h"

// OnCmdMsg codes besides control notification codes.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
// A WM_NOTIFY notification travels as MAKELONG(code, WM_NOTIFY) with a NotifyExtra.
inline int CN_NOTIFY(UINT code) { return static_cast<int>(MAKELONG(code & 0xFFFF, WM_NOTIFY)); }

struct NotifyExtra {
  NMHDR* header = nullptr;
  LRESULT* result = nullptr;
};

// Filled instead of calling the handler when a caller only asks whether one exists.
struct CmdHandlerInfo {
  CCmdTarget* target = nullptr;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // TRUE when this target (or, for routing targets, one it routes to) handled the command.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo);

  // The wait cursor shown while long work runs (sorting, a chain of replies).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  static const MsgMap* GetThisMessageMap();
  virtual const MsgMap* GetMessageMap() const;
  // The first entry of this object's map chain that `match` accepts.
  template <typename Match>
  const MsgMapEntry* FindEntry(Match match) const {
    for (const MsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
      for (const MsgMapEntry* e = map->entries; e && e->kind != MsgEntryKind::End; ++e) {
        if (match(*e)) return e;
      }
    }
    return nullptr;
  }
};
