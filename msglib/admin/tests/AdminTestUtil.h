#pragma once
// Sending and receiving administrative messages in tests: a message is encoded, its frame read
// by a generic message as a connection would, and the typed message built from that.

#include <memory>
#include <string>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

// The body of an encoded text frame: what follows the routing part.
inline std::string BodyOf(const CString& frame) {
  const std::string& s = frame.Str();
  std::size_t at = s.find("~12=1~");
  return at == std::string::npos ? std::string() : s.substr(at + 6);
}

// The routing part of an encoded text frame, header excluded.
inline std::string RoutingOf(const CString& frame, int headerLen = kTextHeaderLen) {
  const std::string& s = frame.Str();
  std::size_t at = s.find("~12=1~");
  if (at == std::string::npos) return std::string();
  return s.substr(static_cast<std::size_t>(headerLen), at + 6 - headerLen);
}

// A text frame of `type` whose routing part is `routing` (ending with "12=1~") and whose body is
// `body`, with its header filled in.
inline std::string MakeFrame(int type, const std::string& body,
                             const std::string& routing = "12=1~") {
  std::string inner = routing + body;
  CString header;
  header.Format("1=%06d~2=%04d~", static_cast<int>(inner.size()), type);
  return header.Str() + inner;
}

// The typed message a receiver builds from `frame`; null when the frame is not one whole frame.
template <class T>
std::unique_ptr<T> Receive(const std::string& frame) {
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size()))) return nullptr;
  return std::make_unique<T>(&generic);
}

// Encodes `sent` and decodes the frame as the receiver does; null when the encode, the frame or
// the decode fails.
template <class T>
std::unique_ptr<T> RoundTrip(T& sent) {
  CString frame;
  if (!sent.OrvEncode(frame)) return nullptr;
  auto back = Receive<T>(frame.Str());
  if (!back || !back->OrvDecode()) return nullptr;
  return back;
}

// How many fields a text holds.
inline int FieldCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '~';
  return n;
}
