#include "msglib/core/BodyCompression.h"

#include <zlib.h>

namespace {

// Deflate expands at most about 1032:1; an announcement beyond that is a lie.
constexpr unsigned long long kMaxInflateRatio = 1032;

}  // namespace

bool OrvZlibCompress(std::string_view body, int level, std::string& out) {
  uLongf size = compressBound(static_cast<uLong>(body.size()));
  out.resize(size);
  int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                     reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()),
                     level);
  if (rc != Z_OK) {
    out.clear();
    return false;
  }
  out.resize(size);
  return true;
}

bool OrvZlibInflate(std::string_view compressed, int origLen, std::string& out) {
  out.clear();
  if (origLen < 0 || origLen > kMaxOrigBodyLen) return false;
  if (origLen == 0) return true;
  if (static_cast<unsigned long long>(origLen) > compressed.size() * kMaxInflateRatio + 64) {
    return false;
  }
  out.resize(static_cast<std::size_t>(origLen));
  uLongf size = static_cast<uLongf>(origLen);
  int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                      reinterpret_cast<const Bytef*>(compressed.data()),
                      static_cast<uLong>(compressed.size()));
  if (rc != Z_OK || size != static_cast<uLongf>(origLen)) {
    out.clear();
    return false;
  }
  return true;
}
