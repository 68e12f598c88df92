#pragma once
// CBaseMsg: what every message shares. The header (type and lengths), the routing part, the
// reasons, the flags that shape the frame and, for a received message, the received frame with
// the position where decoding goes on.
//
// Sending: fill a message, call OrvEncode (the class's override calls the base first, appends
// its body and ends with OrvFinalEncode), send the text. Receiving: the connection cuts one
// frame (OrvDetectFrame, FrameDetect.h), hands it to a generic CBaseMsg with OrvReadFrame, the
// factory builds the typed message from it (TransferData) and calls the typed OrvDecode.
//
// Text frame: "1=" body length (6 digits) "~2=" type (4 digits) "~", then, for a compressed
// body, 267=<10 digits>~, the routing part ending with 12=1~, the reasons, and the body. The
// "2" frame: '2', body length byte, type byte, the object part, the body.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "msglib/core/BinCode.h"
#include "msglib/core/CompactList.h"
#include "msglib/core/CompactText.h"
#include "msglib/core/FieldCodec.h"
#include "msglib/core/FieldTable.h"
#include "msglib/core/FrameDetect.h"
#include "msglib/core/FramePool.h"
#include "msglib/core/MsgPool.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "utility/MsgEnums.h"

constexpr int kCompressedHeaderLen = 31;
constexpr int kMaxTextBodyLen = 999999;
constexpr int kMaxBinBodyLen = 255;
constexpr int kMaxFrame2Len = kBinHeaderLen + kMaxBinBodyLen;

// Where a class decoder starts: behind the routing part, or at the first byte of the frame (the
// classes whose header and routing fields pass through their decoder once more).
enum class BodyStart { ParsePos, FrameStart };

class CBaseMsg {
 public:
  CBaseMsg(MsgTypes type = MsgTypes::Unknown);
  CBaseMsg(const CBaseMsg& other);
  CBaseMsg& operator=(const CBaseMsg& other);
  virtual ~CBaseMsg();

  // Received messages are made on a reader's thread and deleted on the GUI thread.
  static void* operator new(std::size_t size) { return CMsgPool::Allocate(size); }
  static void operator delete(void* object) noexcept { CMsgPool::Free(object); }

  // The start of a text frame: the header placeholder, the routing part and the reasons (a ping
  // is the placeholder alone). False when a routing value cannot travel (see FieldCodec.h).
  virtual bool OrvEncode(CString& out);
  // Decodes the received frame into the members; a class reads its body from ParsePos. The base
  // version reads the header of the received frame (OrvDecodeHeader).
  virtual bool OrvDecode();
  // Reads a frame header text: true when tags 1 and 2 were read and nothing was malformed; a
  // body length outside 0 to 999999 fails.
  bool OrvDecodeHeader(const char* text);

  // Every member back to its default; the received frame is freed only with `freeRaw`.
  void Clear(bool freeRaw);
  // Takes over a received generic message: its header, routing, reasons and flags are copied
  // and its frame moves here.
  void TransferData(CBaseMsg* from);
  // A received message becomes its own reply: the source address becomes the destination.
  void GetDestFromSource();
  // Addresses this message to the sender of `request`.
  void GetDestFromSource(const CBaseMsg* request);

  // The received frame: MsgLen bytes followed by a NUL, or none for a message built locally.
  bool HasRawMsg() const { return m_raw != nullptr; }
  const char* GetRawMsg() const { return m_raw.get(); }
  int GetRawLen() const { return m_rawLen; }
  // Stores a copy of `frame` as the received frame; the header members are left alone.
  void SetRawMsg(std::string_view frame);
  void FreeRawMsg() {
    m_raw.reset();
    m_rawLen = 0;
    m_routingRead = 0;
  }

  // Takes one whole received frame: reads its header, stores it, and decodes its routing part
  // (text) or object part ("2") when it has a body. False for anything malformed or for a
  // `length` other than the header's frame length.
  bool OrvReadFrame(const char* frame, int length);
  // The same for a frame a connection has cut already (`info` as OrvDetectFrame gave it for
  // `frame`), stored in a buffer of `pool` when one is free and the frame fits. Inline: a
  // reader cutting a stream of frames keeps what it knows of each in registers.
  bool OrvReadFrame(const char* frame, const FrameInfo& info, CFramePool* pool) {
    if (!frame || info.msgLen <= 0) return false;
    MsgBodyLen = info.bodyLen;
    MsgLen = info.msgLen;
    MsgType = static_cast<MsgTypes>(info.msgType);
    Encoding = info.encoding;
    ParsePos = info.encoding == '2' ? kBinHeaderLen : kTextHeaderLen;
    const std::size_t length = static_cast<std::size_t>(info.msgLen);
    bool pooled = false;
    m_routingRead = 0;
    if (pool && length < pool->BufferSize()) {
      m_raw = pool->Take();
      pooled = m_raw != nullptr;
    }
    if (pooled) {
      CopyFrameBytes(m_raw.get(), frame, length);
      m_raw[length] = '\0';
      m_rawLen = info.msgLen;
    } else {
      StoreRaw(frame, length);
    }
    if (MsgBodyLen == 0) return true;
    return info.encoding == '2' ? OrvDecodeBase2() : OrvDecodeRoutingInfo();
  }

  // Append one ready field ("94=x~") to a received text frame and rewrite its body length.
  // False when there is no text frame, the field is not one well-formed field, or the body
  // would outgrow the header. The value forms refuse values that cannot travel.
  bool AppendField(std::string_view field);
  bool AppendTagValue(MsgTags tag, std::string_view value);
  bool AppendTagValue(MsgTags tag, double value);
  bool AppendTagValue(MsgTags tag, int value);

  void AddReason(MsgReasons reason) { Reasons.push_back(reason); }
  void SetReason(MsgReasons reason);
  void RemoveReason(MsgReasons reason);
  void ClearReason() { Reasons.clear(); }
  bool IsReason(MsgReasons reason) const;
  void AddRejectReason(MsgRejectReasons reason) { RejectReasons.push_back(reason); }
  void SetRejectReason(MsgRejectReasons reason);
  void RemoveRejectReason(MsgRejectReasons reason);
  void ClearRejectReason() { RejectReasons.clear(); }
  bool IsRejectReason(MsgRejectReasons reason) const;
  bool IsReject() const { return !RejectReasons.empty(); }
  // "*Create*Cancel*", or empty without reasons.
  CString GetReasonString() const;
  CString GetRejectReasonString() const;

  // The tags any message may carry (27, 28, 239, 487, 492, 690); false for any other tag,
  // which the caller then ignores.
  bool OrvDecodeCommonInfo(int tag, std::string_view value);

  // One field of a NUL-terminated text (see OrvParseField): characters consumed, 0 at the end,
  // -1 when malformed.
  static int OrvFieldParse(const char* text, MsgTags& tag, CString& value,
                           int maxLen = kDefaultMaxValueLen);
  static int OrvFieldParse(const char* text, MsgTags& tag, std::string_view& value,
                           int maxLen = kDefaultMaxValueLen);
  // The object name of a text frame without decoding it: the characters behind the first "~3="
  // up to the next "~", within the first `limit` bytes (or up to the first NUL when `limit` is
  // below 1). The frame is only read. True when a name was found.
  static bool OrvDecodeObject(const char* frame, int limit, CString& out);

  // Writes the header into the first 16 bytes of a finished frame (31 when compressed). False
  // when the frame cannot be framed: a body over 999999 bytes, a type over 4 digits, or no
  // placeholder where the header goes.
  bool OrvFinalEncode(CString& frame);
  // Reads the routing part of the received text frame up to 12=1~ and leaves ParsePos behind
  // it. True at once without a frame; false when the frame ends or a field is malformed first.
  bool OrvDecodeRoutingInfo();

  // "2" frame: the frame's start and object part into `out` (which starts at the frame's first
  // byte); returns 3 + the object part's length, or 0 when it does not fit.
  int OrvEncode2(CBinWriter& out);
  // Writes the body length of a finished "2" frame of `total` bytes; false when the body is over
  // 255 bytes.
  bool OrvFinalEncode2(BYTE* buffer, int total);
  // 0 header read, 1 header incomplete (wait for more), 2 not a "2" frame.
  int OrvDecodeHeader2(const char* bytes, int available);
  // Reads the object part of the received "2" frame; false when it does not fit the frame.
  bool OrvDecodeBase2();
  // The object name of a "2" frame from its object part (offset 3), `available` bytes long.
  bool OrvDecodeObject2(const char* objectPart, int available, CString& out);

  // For class decoders: a reader over the received frame from ParsePos (or its first byte) to
  // its end. Without a frame, or with ParsePos outside it, the reader is empty (BodyInFrame
  // tells the two apart).
  CFieldReader BodyReader(BodyStart start = BodyStart::ParsePos,
                          int maxLen = kDefaultMaxValueLen) const {
    if (!BodyInFrame(start)) return CFieldReader(std::string_view(), maxLen);
    std::size_t first = start == BodyStart::FrameStart ? 0 : static_cast<std::size_t>(ParsePos);
    return CFieldReader(RawView().substr(first), maxLen);
  }

  // The standard body decoder: every field from the reader; the tags `table` knows set their
  // members, the rest go to `hook` (a callable taking the CFieldReader and returning 1 handled,
  // 0 not handled, -1 failed; lists live there) and then to OrvDecodeCommonInfo. True at the
  // end of the frame, false on a malformed field, a failed hook or no frame.
  template <class T, class Hook>
  bool OrvDecodeFields(CFieldReader& reader, const CFieldTable<T>& table, Hook&& hook) {
    static_assert(std::is_base_of_v<CBaseMsg, T>);
    T& self = static_cast<T&>(*this);
    const auto decoder = table.Decoder();
    // Walked as a local whose address is never taken, the reader stays in registers while the
    // members are stored; the hook gets a copy to move, and `reader` the end state.
    CFieldReader walk = reader;
    walk.ReadFor(&table.Keys());
    bool ok = true;
    for (;;) {
      const int r = walk.Next();
      if (r <= 0) {
        ok = r == 0;
        break;
      }
      if (decoder.Decode(self, walk)) continue;
      CFieldReader lent = walk;
      const int handled = hook(lent);
      walk = lent;
      if (handled < 0) {
        ok = false;
        break;
      }
      if (handled == 0) OrvDecodeCommonInfo(walk.Tag(), walk.Value());
    }
    walk.ReadFor(nullptr);
    reader = walk;
    return ok;
  }
  template <class T, class Hook>
  bool OrvDecodeBody(const CFieldTable<T>& table, Hook&& hook,
                     BodyStart start = BodyStart::ParsePos) {
    if (!BodyInFrame(start)) return false;
    CFieldReader reader = BodyReader(start, table.MaxValueLen());
    return OrvDecodeFields(reader, table, hook);
  }
  template <class T>
  bool OrvDecodeBody(const CFieldTable<T>& table, BodyStart start = BodyStart::ParsePos) {
    const auto none = [](CFieldReader&) { return 0; };
    if (start != BodyStart::FrameStart) return OrvDecodeBody(table, none, start);
    if (!BodyInFrame(start)) return false;
    CFieldReader reader = BodyReader(start, table.MaxValueLen());
    // The header's two fields set nothing in a class that reads neither tag (nor does the
    // common part): a header as senders write it is stepped over rather than read.
    // So do the routing part's fields, once read into the base, in a class that reads none of
    // them: they would only be set again to the values they hold.
    if (!table.Reads(MsgTags::MsgBodyLen) && !table.Reads(MsgTags::MsgType) &&
        StartsWithWrittenHeader(table.MaxValueLen())) {
      reader.Advance(RoutingReadAgainChangesNothing(table) ? RoutingEnd() : kTextHeaderLen);
    }
    return OrvDecodeFields(reader, table, none);
  }
  // The same for a class with a compressed path: a Compressed frame is inflated first and its
  // fields read from the inflated body.
  template <class T, class Hook>
  bool OrvDecodeCompressedBody(const CFieldTable<T>& table, Hook&& hook) {
    if (!Compressed) return OrvDecodeBody(table, hook);
    std::string body;
    if (!OrvInflateBody(body)) return false;
    CFieldReader reader(body, table.MaxValueLen());
    return OrvDecodeFields(reader, table, hook);
  }

  // For class encoders: appends the body behind what the base OrvEncode wrote into `out`. With
  // Compressed set the body is zlib-compressed at `level`, with the reasons moved in front of
  // it so that the receiver, which inflates everything behind 12=1~, reads them back; an empty
  // body (and no reasons) clears Compressed and sends the routing part alone. False when the
  // body is too large to carry.
  bool OrvAppendBody(CString& out, std::string_view body, int level = 9);
  // The inflated body of a received compressed frame: everything from ParsePos to the frame's
  // end, which must inflate to exactly OrigBodyLen bytes (checked against a cap first).
  bool OrvInflateBody(std::string& body) const;

  // The members are laid out by size, so that no padding lies between them.
  int MsgLen = 0;
  int MsgBodyLen = 0;
  MsgTypes MsgType = MsgTypes::Unknown;
  int ParsePos = kTextHeaderLen;
  CString Object;
  // The routing texts are empty on every received quote and on most messages: one pointer each
  // while empty. They read, compare and take values as CString members do.
  CCompactText SourceHostName;
  CCompactText SourceIp;
  int SourcePort = 0;
  int SourceThreadId = 0;
  CCompactText DestHostName;
  CCompactText DestIp;
  int DestPort = 0;
  int DestThreadId = 0;
  // As vectors; one pointer each while no reason was ever added.
  CCompactList<MsgReasons> Reasons;
  CCompactList<MsgRejectReasons> RejectReasons;
  int OrigBodyLen = 0;
  int MsgVersion = 0;
  int BaseFlags = 0;
  int VezNo = 0;
  bool Compressed = false;
  bool Binary = false;
  char Instrument = 'E';
  char Encoding = '1';
  BYTE ObjectPartLen = 0;
  BYTE ObjectBitmap = 0;
  // A received message its reader's thread already made into its class and decoded: the
  // factory on the GUI thread then only finishes it. A copy starts without it.
  enum class EarlyDecode : BYTE { None, Decoded, Failed };
  EarlyDecode Early = EarlyDecode::None;

  // True when there is a received frame and the start lies within it.
  bool BodyInFrame(BodyStart start = BodyStart::ParsePos) const {
    if (!m_raw) return false;
    return start == BodyStart::FrameStart || (ParsePos >= 0 && ParsePos <= m_rawLen);
  }
  // True when the received frame begins with the header as senders write it, two well-formed
  // fields "1=" six digits "~2=" four digits "~", whose values a reader limited to `maxLen`
  // takes.
  bool StartsWithWrittenHeader(int maxLen) const;
  // True when the routing part of the received frame was read (OrvDecodeRoutingInfo), held
  // fields of the routing table only, and none that `table` reads: reading it again, as a class
  // decoder from the frame's first byte does, would change nothing.
  template <class T>
  bool RoutingReadAgainChangesNothing(const CFieldTable<T>& table) const {
    if (m_routingRead == 0 || table.MaxValueLen() < kDefaultMaxValueLen) return false;
    return ((m_routingRead >> kRoutingEndBits) & RoutingFieldsReadBy(table)) == 0;
  }
  // The fields of the routing table that `table` reads too, as bits by field number; worked out
  // once for each table (several threads may do so at once, to the same result).
  template <class T>
  static std::uint32_t RoutingFieldsReadBy(const CFieldTable<T>& table) {
    const std::uint32_t note = table.RoutingNote().load(std::memory_order_relaxed);
    if (note & kRoutingNoteWorkedOut) return note & ~kRoutingNoteWorkedOut;
    return WorkOutRoutingNote(table);
  }
  template <class T>
  [[gnu::cold, gnu::noinline]] static std::uint32_t WorkOutRoutingNote(
      const CFieldTable<T>& table) {
    std::uint32_t note = 0;
    for (int field = 0; field < 32 - kRoutingEndBits; ++field) {
      const int tag = RoutingTag(field);
      if (tag >= 0 && table.Reads(tag)) note |= 1u << field;
    }
    table.RoutingNote().store(note | kRoutingNoteWorkedOut, std::memory_order_relaxed);
    return note;
  }
  static constexpr std::uint32_t kRoutingNoteWorkedOut = 1u << 31;
  // Where the routing part ends when RoutingReadAgainChangesNothing is true.
  int RoutingEnd() const { return static_cast<int>(m_routingRead & kRoutingEndMask); }
  // The tag of the routing table's field number `field`; -1 beyond its last field.
  static int RoutingTag(int field);

 private:
  void CopyBase(const CBaseMsg& other);
  std::string_view RawView() const { return {m_raw.get(), static_cast<std::size_t>(m_rawLen)}; }
  // Copies `length` bytes into a new heap buffer (with the NUL) that becomes the frame.
  void StoreRaw(const char* bytes, std::size_t length);
  // A frame of 16 to 64 bytes (a quote's) in four overlapping 16-byte moves at most, rather than
  // through a call to the C library for each.
  static void CopyFrameBytes(char* to, const char* from, std::size_t length) {
    if (length < 16 || length > 64) {
      std::memcpy(to, from, length);
      return;
    }
    if (length > 32) {
      std::memcpy(to + 16, from + 16, 16);
      std::memcpy(to + length - 32, from + length - 32, 16);
    }
    std::memcpy(to, from, 16);
    std::memcpy(to + length - 16, from + length - 16, 16);
  }

  // The frame and its closing NUL, in a pool's buffer or on the heap.
  CFrameStore m_raw;
  int m_rawLen = 0;
  // What the frame's routing part held when it was read: in the low bits, where it ends, and
  // above them a bit for each field of the routing table it held. 0 when it was not read (or
  // ends too far for those bits, or held another field), as for every frame newly stored.
  static constexpr int kRoutingEndBits = 15;
  static constexpr std::uint32_t kRoutingEndMask = (1u << kRoutingEndBits) - 1;
  std::uint32_t m_routingRead = 0;
};
