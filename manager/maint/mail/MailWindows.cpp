/*
 * Registers the messenger's frame class under its window kind, with the conversation pane as its
 * view.
 */
#include "manager/maint/mail/MailWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/maint/mail/MailMsgFrame.h"
#include "manager/maint/mail/MailViews.h"

void RegisterMailWindows(CWindowRegistry& registry) {
  registry.AddKind(CMailMsgFrame::kKind, RUNTIME_CLASS(CMailMsgFrame), RUNTIME_CLASS(CMailInView));
}
