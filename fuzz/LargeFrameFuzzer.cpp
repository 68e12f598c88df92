// Text frames of the sizes the station receives, up to the largest a header can announce
// (kMaxTextBodyLen): list and table replies of hundreds of kilobytes, plain and compressed. An
// input that size would take the fuzzer most of its time to mutate and to run, so a small one
// describes the frame and is grown into it:
//
//   bytes 0-1   the message type (little-endian, taken modulo 10000)
//   bytes 2-3   how many times the item repeats (little-endian; at most kMaxItems)
//   byte 4      bit 0: the body is compressed (the 267= announcement is added)
//   the rest    the routing part, the body's head, one item and the body's tail, separated by NUL
//               bytes (the parts missing are empty)
//
// The frame is then cut and decoded as the station would (MsgDecoders.h), as the classes of its
// own type. The seeds (fuzz/large-corpus) are the list replies of the message seeds, cut so.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/MsgDecoders.h"
#include "msglib/core/BaseMsg.h"
#include "msglib/core/BodyCompression.h"

namespace {

// The items a frame grows to, at most: the decoders' cost is their items', and a minute must
// hold many frames. A long item still grows a frame to the largest size there is.
constexpr int kMaxItems = 20000;

// The next part up to a NUL byte (or the end); `rest` moves past it.
std::string_view NextPart(std::string_view& rest) {
  const std::size_t end = rest.find('\0');
  const std::string_view part = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 5) return 0;
  const int type = (bytes[0] | (bytes[1] << 8)) % 10000;
  const int repeat = std::min(bytes[2] | (bytes[3] << 8), kMaxItems);
  const bool compressed = (bytes[4] & 1) != 0;
  std::string_view rest(reinterpret_cast<const char*>(bytes) + 5, size - 5);
  const std::string_view routing = NextPart(rest);
  const std::string_view head = NextPart(rest);
  const std::string_view item = NextPart(rest);
  const std::string_view tail = rest;

  // Room for the announcement of a compressed body ("267=" ten digits "~").
  const std::size_t room = static_cast<std::size_t>(kMaxTextBodyLen) - routing.size() - 15;
  std::string body(head.substr(0, room));
  for (int i = 0; i < repeat && body.size() + item.size() <= room && !item.empty(); ++i) {
    body += item;
  }
  body += tail.substr(0, room - body.size());
  std::string payload;
  if (compressed) {
    std::string deflated;
    if (!OrvZlibCompress(body, 1, deflated) || deflated.size() > room) return 0;
    char announcement[32];
    std::snprintf(announcement, sizeof announcement, "267=%010zu~", body.size());
    payload = announcement;
    payload += routing;
    payload += deflated;
  } else {
    payload = std::string(routing) + body;
  }
  char header[32];
  std::snprintf(header, sizeof header, "1=%06zu~2=%04d~", payload.size(), type);
  const std::string frame = header + payload;
  FuzzFrames(frame.data(), frame.size(), false);
  return 0;
}
