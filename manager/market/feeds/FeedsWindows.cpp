#include "manager/market/feeds/FeedsWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "manager/market/feeds/SeekingAlphaWindow.h"

void RegisterFeedsWindows(CWindowRegistry& registry) {
  // The reader's panes are its own; the view class only satisfies the template.
  registry.AddKind(CRssFeedFrame::kKind, RUNTIME_CLASS(CRssFeedFrame),
                   RUNTIME_CLASS(CRssFeedListView));
  registry.AddKind(CSeekingAlphaFrame::kKind, RUNTIME_CLASS(CSeekingAlphaFrame),
                   RUNTIME_CLASS(CSeekingAlphaListView));
}
