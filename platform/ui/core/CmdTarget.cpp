/*
 * Routes commands, command UI updates and notifications to handlers in an object's message map.
 * OnCmdMsg tells the three apart by the code, finds an entry of a fitting kind, and either reports
 * this object as the target or calls the handler. TRUE means handled; FALSE lets the caller try
 * elsewhere.
 */
#include "platform/ui/core/CmdTarget.h"

#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MsgMap* CCmdTarget::GetThisMessageMap() {
  // Holds nothing but the end marker, so this class itself adds no handlers.
  static const MsgMapEntry entries[] = {{0, 0, 0, 0, MsgEntryKind::End, nullptr, nullptr}};
  static const MsgMap map = {nullptr, entries};
  return &map;
}

const MsgMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
  const bool update = nCode == CN_UPDATE_COMMAND_UI;
  // A notification packs WM_NOTIFY in the high word and its code in the low word: code -2 travels
  // as 0x004EFFFE. Hence only the low words are compared below.
  const bool notify = !update && HIWORD(static_cast<UINT>(nCode)) == WM_NOTIFY;
  const MsgMapEntry* entry = FindEntry([&](const MsgMapEntry& e) {
    if (nID < e.idFirst || nID > e.idLast) return false;
    if (update) return e.kind == MsgEntryKind::UpdateCommandUI;
    if (notify) {
      return e.message == WM_NOTIFY &&
             (e.kind == MsgEntryKind::Notify || e.kind == MsgEntryKind::NotifyEx) &&
             LOWORD(e.code) == LOWORD(static_cast<UINT>(nCode));
    }
    return e.message == WM_COMMAND &&
           (e.kind == MsgEntryKind::Command || e.kind == MsgEntryKind::CommandEx) &&
           e.code == static_cast<UINT>(nCode);
  });
  if (!entry) return FALSE;
  // With handler info the call is only a query: the target is filled in and no handler runs.
  if (pHandlerInfo) {
    pHandlerInfo->target = this;
    return TRUE;
  }
  MsgCall call;
  call.message = entry->message;
  call.id = nID;
  call.code = static_cast<UINT>(nCode);
  if (notify) {
    auto* extra = static_cast<NotifyExtra*>(pExtra);
    call.extra = extra ? extra->header : nullptr;
    call.result = extra ? extra->result : nullptr;
    LRESULT dummy = 0;
    // Gives the handler somewhere to write its result when the caller supplied no place.
    if (!call.result) call.result = &dummy;
    LRESULT r = entry->call(this, call);
    // An Ex handler that returns 0 declines, and FALSE goes back; a plain handler always counts as
    // having handled it.
    return entry->kind == MsgEntryKind::NotifyEx ? r != 0 : TRUE;
  }
  call.extra = pExtra;
  if (update) {
    auto* cmdUI = static_cast<CCmdUI*>(pExtra);
    // Cleared first, so only this handler's own request to continue can make the result FALSE.
    if (cmdUI) cmdUI->m_bContinueRouting = FALSE;
    entry->call(this, call);
    return cmdUI && cmdUI->m_bContinueRouting ? FALSE : TRUE;
  }
  LRESULT r = entry->call(this, call);
  return entry->kind == MsgEntryKind::CommandEx ? r != 0 : TRUE;
}

void CCmdTarget::BeginWaitCursor() { PushWaitCursor(); }
void CCmdTarget::EndWaitCursor() { PopWaitCursor(); }
void CCmdTarget::RestoreWaitCursor() { ReapplyWaitCursor(); }
