#include "msglib/core/BodyCompression.h"

#include <zlib.h>

namespace {

// Deflate expands at most about 1032:1; an announcement beyond that is a lie.
constexpr unsigned long long kMaxInflateRatio = 1032;
constexpr std::size_t kInflateStep = std::size_t{64} * 1024;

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
  // Inflated in steps, so that an announcement the data does not back costs no memory; the
  // result is what uncompress gives for the same bytes.
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  const std::size_t want = static_cast<std::size_t>(origLen);
  int rc = Z_OK;
  while (rc == Z_OK) {
    std::size_t have = out.size();
    if (have == want) {
      // Full: the stream must end here and produce nothing more.
      unsigned char probe;
      stream.next_out = &probe;
      stream.avail_out = 1;
      rc = inflate(&stream, Z_FINISH);
      if (stream.avail_out == 0) rc = Z_BUF_ERROR;
      break;
    }
    std::size_t step = have < kInflateStep ? kInflateStep : have;
    out.resize(have + (step < want - have ? step : want - have));
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + have);
    stream.avail_out = static_cast<uInt>(out.size() - have);
    rc = inflate(&stream, Z_NO_FLUSH);
    out.resize(out.size() - stream.avail_out);
    // Z_BUF_ERROR here means the data ended before the stream did.
  }
  inflateEnd(&stream);
  if (rc != Z_STREAM_END || out.size() != want) {
    out.clear();
    return false;
  }
  return true;
}
