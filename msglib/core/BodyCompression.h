#pragma once
// zlib bodies of the text frame (zlib format, RFC 1950).

#include <string>
#include <string_view>

// The largest body a compressed frame may announce (tag 267). A receiver allocates what the
// sender announces, so the announcement is checked against this before anything else.
constexpr int kMaxOrigBodyLen = 32 * 1024 * 1024;

// compress2 at `level` (9 for the message bodies); false only when zlib fails.
bool OrvZlibCompress(std::string_view body, int level, std::string& out);

// uncompress of `compressed`, which must inflate to exactly `origLen` bytes. An `origLen`
// outside 0 to kMaxOrigBodyLen, or more than deflate can produce from that many bytes, fails
// before anything is allocated. An `origLen` of 0 is an empty body whatever follows.
bool OrvZlibInflate(std::string_view compressed, int origLen, std::string& out);
