/*
 * Collects data by format in a shared FormatData and offers that one set to the clipboard or to a
 * drag. A single static holding owns the source last put on the clipboard, together with the
 * clipboard serial read at that moment. A later difference in the serial means the contents have
 * changed, and the source is then deleted the next time its owner is asked for.
 */
#include "platform/ui/services/OleDataSource.h"

#include <cstring>

#include "platform/ui/core/WindowManager.h"
#include "platform/ui/services/Clipboard.h"

namespace {

struct ClipboardHolding {
  std::unique_ptr<COleDataSource> source;
  std::uint64_t serial = 0;
};

ClipboardHolding& Holding() {
  static ClipboardHolding holding;
  return holding;
}

}  // namespace

COleDataSource::COleDataSource() : m_data(std::make_shared<FormatData>()) {}

COleDataSource::~COleDataSource() {
  ClipboardHolding& holding = Holding();
  // This source is being destroyed already: the holding lets go of it without deleting it.
  if (holding.source.get() == this) static_cast<void>(holding.source.release());
}

// On success the block has been copied and freed, so the caller must not use it again. On false
// nothing was taken or stored.
bool COleDataSource::CacheGlobalData(UINT format, HGLOBAL block) {
  const void* bytes = GlobalLock(block);
  if (!bytes) return false;
  const std::size_t size = GlobalSize(block);
  std::vector<unsigned char> copy(size);
  if (size) std::memcpy(copy.data(), bytes, size);
  GlobalUnlock(block);
  GlobalFree(block);
  // A drag that is reading the data keeps the version it started with.
  if (m_data.use_count() > 1) m_data = std::make_shared<FormatData>(*m_data);
  m_data->Set(format, std::move(copy));
  return true;
}

void COleDataSource::Empty() { m_data = std::make_shared<FormatData>(); }

void COleDataSource::SetClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    for (UINT format : m_data->Formats()) {
      const std::vector<unsigned char>& bytes = *m_data->Find(format);
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
      if (void* p = GlobalLock(block)) {
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
        SetClipboardData(format, block);
      } else {
        GlobalFree(block);
      }
    }
    CloseClipboard();
  }
  ClipboardHolding& holding = Holding();
  // Resetting to the pointer already held would delete this source, so a repeated call skips it.
  if (holding.source.get() != this) holding.source.reset(this);
  holding.serial = Clipboard::Serial();
}

DROPEFFECT COleDataSource::DoDragDrop(DROPEFFECT allowed, const CRect*, void*) {
  WindowManager& wm = WindowManager::Get();
  return DragDrop::RunDrag(m_data, allowed, wm.GetCapture() ? wm.GetCapture() : wm.GetFocus());
}

// This call may itself delete an outdated source, so a pointer from an earlier call must not be
// kept.
COleDataSource* COleDataSource::GetClipboardOwner() {
  ClipboardHolding& holding = Holding();
  if (holding.source && holding.serial != Clipboard::Serial()) holding.source.reset();
  return holding.source.get();
}

// The clipboard blocks are copies, so they do not depend on the source deleted here.
void COleDataSource::FlushClipboard() { Holding().source.reset(); }
