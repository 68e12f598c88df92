/*
 * Keeps the clipboard as one in-process store of byte copies by format and translates between
 * those bytes, memory blocks and text. The Win32-style calls change it only between OpenClipboard
 * and CloseClipboard, while the Clipboard functions write to it directly. Edits go through
 * Changed, which drops the blocks handed out and tells the observers; Reset is the exception.
 * Reading doesn't need an open clipboard.
 */
#include "platform/ui/services/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/base/Utf.h"
#include "platform/ui/core/WindowManager.h"

namespace {

struct Store {
  // A vector rather than a map, so that the formats keep the order they were set in. Put holds it
  // to one entry for each format.
  std::vector<std::pair<UINT, std::vector<unsigned char>>> formats;
  std::map<UINT, HGLOBAL> handedOut;  // blocks GetClipboardData gave, freed on change
  HWND owner = nullptr;
  bool open = false;
  std::uint64_t serial = 0;
  std::map<CString, UINT> registered;
};

Store& TheStore() {
  // Allocated once and never deleted, so the store can still be used while other static objects
  // are being destroyed.
  static Store* store = new Store;
  return *store;
}

void FreeHandedOut(Store& s) {
  for (auto& [format, block] : s.handedOut) GlobalFree(block);
  s.handedOut.clear();
}

// Observers come last, so one that reads the clipboard from its callback finds the new serial and
// no stale block.
void Changed(Store& s) {
  FreeHandedOut(s);
  ++s.serial;
  WindowManager::Get().Notify([](ModelObserver& o) { o.OnClipboardChanged(); });
}

std::vector<unsigned char>* Find(Store& s, UINT format) {
  for (auto& [f, bytes] : s.formats) {
    if (f == format) return &bytes;
  }
  return nullptr;
}

// Replacing a format keeps its place in the order. Nothing is announced here; the caller calls
// Changed once its edits are complete.
void Put(Store& s, UINT format, std::vector<unsigned char> bytes) {
  if (auto* existing = Find(s, format)) {
    *existing = std::move(bytes);
  } else {
    s.formats.emplace_back(format, std::move(bytes));
  }
}

std::vector<unsigned char> Utf16Bytes(const CString& text) {
  std::u16string wide;
  if (!Utf8ToUtf16(text.Str(), wide)) {
    // Text that is not UTF-8 goes over byte by byte rather than being lost.
    wide.clear();
    // Each byte becomes one 16-bit unit, so 0xE9 turns into U+00E9.
    for (unsigned char c : text.Str()) wide.push_back(c);
  }
  // The zero fill supplies the 16-bit NUL, and the low byte of each unit goes first: "A" gives 41
  // 00 00 00.
  std::vector<unsigned char> bytes((wide.size() + 1) * 2, 0);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    bytes[2 * i] = static_cast<unsigned char>(wide[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(wide[i] >> 8);
  }
  return bytes;
}

std::vector<unsigned char> TextBytes(const CString& text) {
  std::vector<unsigned char> bytes(text.Str().begin(), text.Str().end());
  bytes.push_back(0);
  return bytes;
}

HGLOBAL BlockOf(const std::vector<unsigned char>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  if (!bytes.empty()) GlobalUnlock(block);
  return block;
}

bool DecodeText(const unsigned char* data, std::size_t size, UINT format, std::size_t maxBytes,
                CString& text, std::string* error) {
  // The limit applies before decoding, so longer text is cut rather than refused. A NUL ends the
  // text early but isn't required.
  size = std::min(size, maxBytes);
  if (format == CF_UNICODETEXT) {
    std::u16string wide;
    // An odd last byte is ignored: 5 bytes give the units at 0 and 2.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
      char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
      if (c == 0) break;
      wide.push_back(c);
    }
    std::string utf8;
    if (!Utf16ToUtf8(wide, utf8, error)) return false;
    text = CString(std::move(utf8));
    return true;
  }
  if (format == CF_TEXT || format == CF_OEMTEXT) {
    const unsigned char* end = std::find(data, data + size, 0);
    text = CString(std::string(reinterpret_cast<const char*>(data), end - data));
    return true;
  }
  if (error) *error = "not a text format";
  return false;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Store& s = TheStore();
  // Opening isn't counted: a second open fails, even for the same window, until CloseClipboard.
  if (s.open) return FALSE;
  s.open = true;
  s.owner = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Store& s = TheStore();
  if (!s.open) return FALSE;
  s.open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  Store& s = TheStore();
  if (!s.open) return FALSE;
  s.formats.clear();
  Changed(s);
  return TRUE;
}

// Refusal returns null and leaves the block with the caller. On success the bytes are copied
// before the block is freed, so the returned handle only signals success and must not be used as
// memory.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block) {
  Store& s = TheStore();
  if (!s.open || format == 0) return nullptr;
  const std::size_t size = GlobalSize(block);
  void* data = GlobalLock(block);
  if (!data) return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(data);
  Put(s, format, std::vector<unsigned char>(bytes, bytes + size));
  GlobalUnlock(block);
  GlobalFree(block);
  Changed(s);
  return block;
}

HGLOBAL GetClipboardData(UINT format) {
  Store& s = TheStore();
  const auto* bytes = Find(s, format);
  if (!bytes) return nullptr;
  // Repeated requests share one block until the next change. The caller must not free it, because
  // FreeHandedOut will.
  auto it = s.handedOut.find(format);
  if (it != s.handedOut.end()) return it->second;
  HGLOBAL block = BlockOf(*bytes);
  if (block) s.handedOut[format] = block;
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) { return Find(TheStore(), format) ? TRUE : FALSE; }
HWND GetClipboardOwner() { return TheStore().owner; }
int CountClipboardFormats() { return static_cast<int>(TheStore().formats.size()); }

UINT RegisterClipboardFormat(const char* name) {
  if (!name || !*name) return 0;
  Store& s = TheStore();
  auto it = s.registered.find(name);
  if (it != s.registered.end()) return it->second;
  // Names are never removed, so the count gives each new name an unused number: the third one gets
  // 0xC002.
  const UINT number = 0xC000 + static_cast<UINT>(s.registered.size());
  s.registered.emplace(name, number);
  return number;
}

HGLOBAL GlobalAllocUnicodeText(const CString& text) { return BlockOf(Utf16Bytes(text)); }
HGLOBAL GlobalAllocText(const CString& text) { return BlockOf(TextBytes(text)); }

bool ReadTextBlock(HGLOBAL block, UINT format, std::size_t maxBytes, CString& text,
                   std::string* error) {
  const std::size_t size = GlobalSize(block);
  void* data = GlobalLock(block);
  if (!data) {
    if (error) *error = "no such block";
    return false;
  }
  const bool ok =
      DecodeText(static_cast<const unsigned char*>(data), size, format, maxBytes, text, error);
  // The block is unlocked whether or not the text could be decoded.
  GlobalUnlock(block);
  return ok;
}

namespace Clipboard {

std::vector<UINT> Formats() {
  std::vector<UINT> out;
  for (const auto& [f, bytes] : TheStore().formats) out.push_back(f);
  return out;
}

std::vector<unsigned char> Data(UINT format) {
  const auto* bytes = Find(TheStore(), format);
  return bytes ? *bytes : std::vector<unsigned char>();
}

CString Text() {
  CString text;
  for (UINT format : {CF_UNICODETEXT, CF_TEXT}) {
    const auto* bytes = Find(TheStore(), format);
    // UTF-16 that doesn't convert isn't final; the loop goes on to the 8-bit form.
    if (bytes && DecodeText(bytes->data(), bytes->size(), format, bytes->size(), text, nullptr))
      return text;
  }
  return CString();
}

void SetText(const CString& text) {
  Store& s = TheStore();
  s.formats.clear();
  s.owner = nullptr;
  Put(s, CF_UNICODETEXT, Utf16Bytes(text));
  Put(s, CF_TEXT, TextBytes(text));
  // Called once after both forms are in, so observers never see half of the text and the serial
  // moves by one.
  Changed(s);
}

bool SetExternalData(UINT format, const std::vector<unsigned char>& bytes) {
  if (bytes.size() > kMaxExternalClipboardBytes || format == 0) return false;
  Store& s = TheStore();
  s.formats.clear();
  s.owner = nullptr;
  Put(s, format, bytes);
  Changed(s);
  return true;
}

std::uint64_t Serial() { return TheStore().serial; }

// Observers aren't told and the serial stays. Registered names stay too, so format numbers already
// given out keep their meaning.
void Reset() {
  Store& s = TheStore();
  FreeHandedOut(s);
  s.formats.clear();
  s.owner = nullptr;
  s.open = false;
}

}  // namespace Clipboard
