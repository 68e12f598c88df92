// Arbitrary received bytes against frame cutting and every decoder of the message library
// (MsgDecoders.h), and the field, binary and compression readers on the raw bytes too. Nothing
// may crash, leak, hang or read outside the frame.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/MsgDecoders.h"
#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/core/BaseMsg.h"
#include "msglib/core/BinCode.h"
#include "msglib/core/BitmapBody.h"
#include "msglib/core/BodyCompression.h"
#include "msglib/core/FieldCodec.h"

namespace {

// Reads the same bytes twice: first with a reader that is given an end, then with the parser that
// takes only a pointer.
void FuzzFieldReaders(const char* data, std::size_t size) {
  CFieldReader reader(data, data + size);
  int guard = 0;
  // The guard stops after 99999 fields, which bounds the time one input can take.
  while (reader.Next() > 0 && ++guard < 100000) {
    OrvFieldToInt(reader.Value());
    OrvFieldToReal(reader.Value());
  }
  // OrvFieldParse and OrvDecodeHeader receive no length, so they get a copy that ends in NUL. A
  // NUL inside the input ends the loop early.
  std::string terminated(data, size);
  MsgTags tag;
  std::string_view value;
  for (const char* p = terminated.c_str(); *p;) {
    int n = CBaseMsg::OrvFieldParse(p, tag, value);
    // A result of zero or less would leave `p` in place or move it back, so parsing stops there.
    if (n <= 0) break;
    p += n;
  }
  CBaseMsg header;
  header.OrvDecodeHeader(terminated.c_str());
  // Item decoders that no message decoder reaches.
  CBulletRoutingItem().OrvDecode(data, data + size);
  CStationConfigItem().OrvDecode(data, data + size);
}

// The input acts as its own script: a selector byte names the decoder that reads the bytes after
// it, and so on until the reader fails or runs out.
void FuzzBinaryReaders(const char* data, std::size_t size) {
  CBinReader in(data, size);
  CString text;
  BYTE bytes[6];
  int value = 0;
  double real = 0;
  while (in.Ok() && in.Remaining() > 0) {
    BYTE which = 0;
    CBinCode::DecodeByte(in, which);
    // A selector of 23 leaves 3 and reads a short string; the default case is remainder 9.
    switch (which % 10) {
      case 0:
        CBinCode::DecodeInt(in, value);
        break;
      case 1:
        CBinCode::DecodeStopBitString(in, text);
        break;
      case 2:
        CBinCode::DecodeStopBitBytes(in, bytes, 6);
        break;
      case 3:
        CBinCode::DecodeShortString(in, text);
        break;
      case 4:
        CBinCode::DecodeLongString(in, text);
        break;
      case 5:
        CBinCode::DecodeTime(in, text);
        break;
      case 6:
        CBinCode::DecodeDate(in, text);
        break;
      case 7:
        CBinCode::DecodeCountedBytes(in, bytes, 2);
        break;
      case 8:
        CBinCode::DecodeDouble(in, real);
        break;
      default:
        CBinCode::DecodeInt16(in, value);
        break;
    }
  }
  for (int prefix = 0; prefix <= 2; ++prefix) {
    CBitmapBodyReader body(data, size, 12, prefix);
    body.In().Skip(body.In().Remaining());
  }
  CBaseMsg router;
  router.OrvDecodeObject2(data, static_cast<int>(size), text);
  if (size >= 4) {
    // The first two bytes give the announced size, low byte first: 0x10 0x27 means 10000. It is
    // independent of the compressed bytes after it, so both matching and wrong sizes are tried.
    int announced = static_cast<int>(static_cast<unsigned char>(data[0]) |
                                     (static_cast<unsigned char>(data[1]) << 8));
    std::string out;
    OrvZlibInflate(std::string_view(data + 2, size - 2), announced, out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const char* data = reinterpret_cast<const char*>(bytes);
  FuzzFrames(data, size, true);
  FuzzFieldReaders(data, size);
  FuzzBinaryReaders(data, size);
  return 0;
}
