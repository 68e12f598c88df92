#pragma once
// The bitmap body: a mask-length byte L, a presence mask of L bytes (little-endian; field n is
// bit n % 8 of byte n / 8), then the present fields in increasing field number, back to back.
// The same layout serves list records, with a length prefix of one byte (record form 1) or two
// (record form 2) holding the record's whole length, prefix included.
//
// A writer must never mark a field it does not write, and a reader skips marked fields it does
// not know without moving: fields carry no lengths of their own.

#include <cstddef>

#include "msglib/core/BinCode.h"
#include "platform/base/Types.h"

constexpr int kMaxMaskBytes = 16;

class CBitmapBodyWriter {
 public:
  // Starts a body (or a record, with `prefixBytes` 1 or 2) announcing `maskBytes` mask bytes.
  CBitmapBodyWriter(void* buffer, std::size_t capacity, int maskBytes, int prefixBytes = 0);

  CBinWriter& Out() { return m_out; }
  // Announces a field that was written; a field beyond the announced mask fails the body.
  void Mark(int field) {
    if (field < 0 || field / 8 >= m_maskBytes) {
      m_out.failed = true;
      return;
    }
    m_mask[field / 8] |= static_cast<BYTE>(1u << (field % 8));
  }
  // Writes the mask (and the record length); the body's size, or 0 when the body or the record
  // length did not fit.
  std::size_t Finish();

 private:
  CBinWriter m_out;
  BYTE* m_prefix = nullptr;
  BYTE* m_maskAt = nullptr;
  int m_prefixBytes = 0;
  int m_maskBytes = 0;
  BYTE m_mask[kMaxMaskBytes] = {};
};

class CBitmapBodyReader {
 public:
  // Reads the (prefix,) mask-length byte and the mask of a body in `data`. `knownBytes` is how
  // many mask bytes the reader knows; a longer mask is skipped, a shorter one reads as clear.
  CBitmapBodyReader(const void* data, std::size_t size, int knownBytes, int prefixBytes = 0);

  bool Ok() const { return m_in.Ok(); }
  bool Has(int field) const {
    return field >= 0 && field / 8 < kMaxMaskBytes && (m_mask[field / 8] >> (field % 8) & 1) != 0;
  }
  int MaskBytes() const { return m_maskBytes; }
  // The record's whole length from its prefix (0 for a plain body).
  std::size_t RecordLen() const { return m_recordLen; }
  // Positioned at the first field; bounded by the body or the record.
  CBinReader& In() { return m_in; }

 private:
  CBinReader m_in;
  int m_maskBytes = 0;
  std::size_t m_recordLen = 0;
  BYTE m_mask[kMaxMaskBytes] = {};
};
