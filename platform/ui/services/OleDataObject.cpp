/*
 * Reads from a shared, constant FormatData, either attached by the caller or gathered from the
 * clipboard. Text reading goes through GetGlobalData, which makes a fresh global block per call.
 */
#include "platform/ui/services/OleDataObject.h"

#include <cstring>

#include "platform/ui/services/Clipboard.h"

BOOL COleDataObject::AttachClipboard() {
  auto data = std::make_shared<FormatData>();
  // Gathers the formats into a set of its own, so later clipboard changes do not show here.
  for (UINT format : Clipboard::Formats()) data->Set(format, Clipboard::Data(format));
  m_data = std::move(data);
  return TRUE;
}

void COleDataObject::Attach(std::shared_ptr<const FormatData> data) { m_data = std::move(data); }

BOOL COleDataObject::IsDataAvailable(UINT format) const {
  return m_data && m_data->Find(format) ? TRUE : FALSE;
}

bool COleDataObject::ReadUnicodeText(CString& text, std::size_t maxBytes) const {
  // Tested first because ReadText alone would fall back to CF_TEXT.
  return IsDataAvailable(CF_UNICODETEXT) && ReadText(text, maxBytes);
}

bool COleDataObject::ReadText(CString& text, std::size_t maxBytes) const {
  const UINT format = IsDataAvailable(CF_UNICODETEXT) ? CF_UNICODETEXT : CF_TEXT;
  HGLOBAL block = GetGlobalData(format);
  if (!block) return false;
  const bool read = ReadTextBlock(block, format, maxBytes, text);
  // The block was made for this read only, so it is freed whether or not the text was accepted.
  GlobalFree(block);
  return read;
}

HGLOBAL COleDataObject::GetGlobalData(UINT format) const {
  const std::vector<unsigned char>* bytes = m_data ? m_data->Find(format) : nullptr;
  if (!bytes) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes->size());
  void* p = GlobalLock(block);
  // Reached when the data is above kMaxGlobalBlock, since GlobalAlloc then gives null.
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  if (!bytes->empty()) std::memcpy(p, bytes->data(), bytes->size());
  GlobalUnlock(block);
  // The block passes to the caller, who must free it.
  return block;
}

std::vector<UINT> COleDataObject::GetFormats() const {
  return m_data ? m_data->Formats() : std::vector<UINT>();
}
