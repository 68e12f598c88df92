#pragma once
// The clipboard: one in-process store of data blocks by format, filled and read through the
// familiar calls (open, empty, set data, get data, close). List windows copy rows as UTF-16 text
// (CF_UNICODETEXT, with tabs and CRLF and a 16-bit NUL); the grid copies 8-bit text (CF_TEXT).
// Observers hear of every change, so the presenter can mirror the store to the desktop's
// clipboard and put what other programs copy into it (bounded, see SetExternalData).

#include <string>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/services/GlobalMemory.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;

// The most a block from another program may hold: 1 MiB.
constexpr std::size_t kMaxExternalClipboardBytes = std::size_t{1} << 20;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Drops every format; the opener becomes the owner. Needs an open clipboard.
BOOL EmptyClipboard();
// Takes over `block` (it is freed; the store keeps a copy of its bytes). Needs an open clipboard.
// Returns the block handle, or null when refused.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
// A block the clipboard owns, valid until the clipboard changes; null when the format is absent.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
int CountClipboardFormats();
// Formats are numbered from 0xC000 by name.
UINT RegisterClipboardFormat(const char* name);

// --- Text blocks ---
// New blocks holding `text` as UTF-16 (with a 16-bit NUL) or as its bytes (with a NUL).
HGLOBAL GlobalAllocUnicodeText(const CString& text);
HGLOBAL GlobalAllocText(const CString& text);
// The text of a block of `format` (CF_UNICODETEXT or CF_TEXT), read up to its NUL and at most
// `maxBytes` bytes. False, with the reason in `error`, for a dead block, an unknown format or
// UTF-16 that does not convert.
bool ReadTextBlock(HGLOBAL block, UINT format, std::size_t maxBytes, CString& text,
                   std::string* error = nullptr);

// --- The store, for tests and the presenter ---
namespace Clipboard {
// The formats present, in the order they were set.
std::vector<UINT> Formats();
// A copy of a format's bytes; empty when absent.
std::vector<unsigned char> Data(UINT format);
// The text: CF_UNICODETEXT when present, else CF_TEXT; empty when neither.
CString Text();
// Replaces the contents by text in both forms (what the desktop clipboard brings in).
void SetText(const CString& text);
// Replaces the contents by one block that came from another program. Refused (false, nothing
// changed) when it is larger than kMaxExternalClipboardBytes.
bool SetExternalData(UINT format, const std::vector<unsigned char>& bytes);
// Changes so far: every change moves it on.
std::uint64_t Serial();
// Empties the store and forgets the owner (test fixtures).
void Reset();
}  // namespace Clipboard
