#include "msglib/core/FrameDetect.h"

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldCodec.h"

bool OrvParseTextHeader(const char* text, const char* end, int& bodyLen, int& msgType,
                        int& consumed) {
  consumed = 0;
  if (!text) return false;
  bool sawLength = false;
  bool sawType = false;
  for (;;) {
    int tag = 0;
    std::string_view value;
    int n = OrvParseField(text + consumed, end, tag, value);
    if (n == 0) return sawLength && sawType;
    if (n < 0) return false;
    consumed += n;
    if (tag == MsgTags::MsgBodyLen) {
      bodyLen = OrvFieldToInt(value);
      if (bodyLen < 0 || bodyLen > kMaxTextBodyLen) return false;
      sawLength = true;
    } else if (tag == MsgTags::MsgType) {
      msgType = OrvFieldToInt(value);
      sawType = true;
    }
  }
}

FrameStatus OrvDetectFrame(const char* bytes, std::size_t available, FrameInfo& info) {
  info = FrameInfo{};
  if (!bytes || available == 0) return FrameStatus::NeedMore;
  if (bytes[0] == '2') {
    if (available >= kBinHeaderLen) return OrvDetectFrame2(bytes, available, info);
    info.encoding = '2';
    return FrameStatus::NeedMore;
  }
  if (bytes[0] == '1') {
    info.encoding = '1';
    if (available < kTextHeaderLen) return FrameStatus::NeedMore;
    int consumed = 0;
    if (!OrvParseTextHeader(bytes, bytes + kTextHeaderLen, info.bodyLen, info.msgType, consumed)) {
      return FrameStatus::Malformed;
    }
    info.msgLen = info.bodyLen + kTextHeaderLen;
    return available >= static_cast<std::size_t>(info.msgLen) ? FrameStatus::Complete
                                                              : FrameStatus::NeedMore;
  }
  return FrameStatus::Malformed;
}
