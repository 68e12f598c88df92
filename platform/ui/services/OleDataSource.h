#pragma once
// COleDataSource: data offered by format, for the clipboard or a drag. Cached blocks are taken
// over (the source frees them). SetClipboard hands the whole source to the clipboard, which
// keeps it until its contents change: make such a source with new and let it go.

#include <memory>

#include "platform/base/Types.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/FormatData.h"
#include "platform/ui/services/GlobalMemory.h"

class COleDataSource {
 public:
  COleDataSource();
  virtual ~COleDataSource();
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  // Takes over `block` for `format`. A dead block is ignored (false).
  bool CacheGlobalData(UINT format, HGLOBAL block);
  void Empty();
  const FormatData& Data() const { return *m_data; }

  // Puts the data on the clipboard; the clipboard then owns this source.
  void SetClipboard();
  // Drags the data (the button that is down drags); the effect of the drop, DROPEFFECT_NONE
  // when it was cancelled or refused.
  DROPEFFECT DoDragDrop(DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        const CRect* startRect = nullptr, void* dropSource = nullptr);

  // The source that put the clipboard's contents there, while they are still there.
  static COleDataSource* GetClipboardOwner();
  // Lets the clipboard keep the data without the source.
  static void FlushClipboard();

 private:
  std::shared_ptr<FormatData> m_data;
};
