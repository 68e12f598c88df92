#pragma once
// COleDataObject: data a drop target or a paste reads, by format: the data being dragged, or
// what the clipboard holds when it was attached.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/services/FormatData.h"
#include "platform/ui/services/GlobalMemory.h"

class COleDataObject {
 public:
  COleDataObject() = default;
  // Reads the clipboard as it is now.
  BOOL AttachClipboard();
  void Attach(std::shared_ptr<const FormatData> data);
  void Release() { m_data.reset(); }
  bool IsAttached() const { return m_data != nullptr; }

  BOOL IsDataAvailable(UINT format) const;
  // A new block holding a copy of the format's data; the caller frees it. Null when absent.
  HGLOBAL GetGlobalData(UINT format) const;
  std::vector<UINT> GetFormats() const;
  // The Unicode text it carries, at most `maxBytes` of it; false when it carries none or more.
  bool ReadUnicodeText(CString& text, std::size_t maxBytes) const;
  // Its Unicode text, else its plain text, at most `maxBytes`; false when it carries neither or
  // the block cannot be read.
  bool ReadText(CString& text, std::size_t maxBytes) const;
  // The data itself (null when nothing is attached).
  const FormatData* Data() const { return m_data.get(); }

 private:
  std::shared_ptr<const FormatData> m_data;
};
