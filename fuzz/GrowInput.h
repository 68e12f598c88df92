#pragma once
// The text targets' way to inputs of real size: a small input may describe a large one. An input
// that starts with "\x7fG" and a size byte is "head\x7f" "body\x7f" "tail": the body is repeated
// until the whole is about k² KiB, k = size byte % 45 + 1, from 1 KiB to 2 MiB (a feed or a list
// of megabytes; most sizes small, so that most runs stay quick), and any other input is taken as
// it is. The fuzzer so mutates a few hundred bytes while the reader works through megabytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline std::string GrowInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  if (in.size() < 3 || in[0] != '\x7f' || in[1] != 'G') return std::string(in);
  const std::size_t k = static_cast<std::uint8_t>(in[2]) % 45 + 1;
  const std::size_t target = k * k * 1024;
  const std::string_view rest = in.substr(3);
  const std::size_t headEnd = rest.find('\x7f');
  const std::size_t bodyEnd =
      headEnd == std::string_view::npos ? headEnd : rest.find('\x7f', headEnd + 1);
  if (bodyEnd == std::string_view::npos || bodyEnd == headEnd + 1) return std::string(rest);
  const std::string_view head = rest.substr(0, headEnd);
  const std::string_view body = rest.substr(headEnd + 1, bodyEnd - headEnd - 1);
  const std::string_view tail = rest.substr(bodyEnd + 1);
  std::string out;
  out.reserve(target + body.size() + tail.size());
  out.append(head);
  while (out.size() < target) out.append(body);
  out.append(tail);
  return out;
}
