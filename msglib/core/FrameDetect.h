#pragma once
// Cutting frames out of a received byte stream. A frame's first byte tells its kind: '1' a text
// frame (16-byte header with the body length), '2' a binary frame (3-byte header with a body
// length byte). Anything else is not a frame of this protocol.

#include <cstddef>

constexpr int kTextHeaderLen = 16;
constexpr int kBinHeaderLen = 3;

enum class FrameStatus {
  NeedMore,   // the header or the frame is not complete yet
  Complete,   // the whole frame of info.msgLen bytes is there
  Malformed,  // not a frame: the connection cannot go on
};

struct FrameInfo {
  char encoding = 0;  // '1' or '2'
  int msgLen = 0;     // whole frame; 0 until the header is complete
  int bodyLen = 0;
  int msgType = 0;
};

// Looks at the start of `bytes`, of which `available` have arrived.
FrameStatus OrvDetectFrame(const char* bytes, std::size_t available, FrameInfo& info);

// The "2" frame's header, whose three bytes have arrived: every field of `info` set.
inline FrameStatus OrvDetectFrame2(const char* bytes, std::size_t available, FrameInfo& info) {
  info.encoding = '2';
  info.bodyLen = static_cast<unsigned char>(bytes[1]);
  info.msgType = static_cast<unsigned char>(bytes[2]);
  info.msgLen = info.bodyLen + kBinHeaderLen;
  return available >= static_cast<std::size_t>(info.msgLen) ? FrameStatus::Complete
                                                            : FrameStatus::NeedMore;
}

// OrvDetectFrame with a "2" frame's header read where it is called: a reader cutting a stream of
// quotes pays no call for each.
inline FrameStatus OrvDetectFrameInline(const char* bytes, std::size_t available, FrameInfo& info) {
  if (available >= kBinHeaderLen && bytes[0] == '2') return OrvDetectFrame2(bytes, available, info);
  // Through a copy, so that the caller's FrameInfo can stay in registers.
  FrameInfo other;
  const FrameStatus status = OrvDetectFrame(bytes, available, other);
  info = other;
  return status;
}

// Reads the fields of a text frame header in [text, end) (up to the first NUL when `end` is
// null). True when tags 1 and 2 were read, nothing was malformed and the body length is within
// 0 to 999999; `consumed` is how far the fields went.
bool OrvParseTextHeader(const char* text, const char* end, int& bodyLen, int& msgType,
                        int& consumed);

// The sixteen bytes at `bytes` as every sender writes a text header, "1=" six digits "~2=" four
// digits "~": true, with the two numbers, when they are laid out so; other layouts are read by
// OrvParseTextHeader.
bool OrvReadWrittenHeader(const char* bytes, int& bodyLen, int& msgType);
// Whether the sixteen bytes at `bytes` are laid out so, for a reader that needs not the numbers.
bool OrvIsWrittenHeader(const char* bytes);
