#pragma once
// The record sets of this system's feed sources: each field a 16-bit id, a kind byte and its
// value, little-endian. Texts and lists carry 16-bit lengths. A reader never reads past the
// bytes it holds: a damaged field ends the walk.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dovefeed/feed/FeedApi.h"

enum class FeedFieldKind : BYTE { Char = 1, Int = 2, Time = 3, Double = 4, Text = 5, TextList = 6 };

class CFeedRecordSetWriter {
 public:
  void AddChar(int id, char value);
  void AddInt(int id, std::int32_t value);
  void AddTime(int id, std::int32_t value);
  void AddDouble(int id, double value);
  // Texts longer than 65535 bytes are cut.
  void AddText(int id, std::string_view value);
  void AddTextList(int id, const std::vector<std::string>& values);
  int FieldCount() const { return m_fields; }
  const std::string& Bytes() const { return m_bytes; }
  std::string Take() { return std::move(m_bytes); }

 private:
  void Head(int id, FeedFieldKind kind);
  void PutText(std::string_view value);

  std::string m_bytes;
  int m_fields = 0;
};

class CFeedRecordSet : public IFeedRecordSet {
 public:
  bool Load(const BYTE* data, int size) override;
  bool First() override;
  bool Next() override;
  int FieldId() const override { return m_id; }
  bool ReadChar(char& value) const override;
  bool ReadTime(std::int32_t& value) const override;
  bool ReadInt(std::int32_t& value) const override;
  bool ReadDouble(double& value) const override;
  bool ReadText(char* buffer, int& size) const override;
  bool ReadTextList(std::vector<std::string>& list) const override;

 private:
  // Reads the field at `at`; false when none starts there or it does not fit.
  bool ReadField(std::size_t at);

  std::string m_bytes;
  std::size_t m_next = 0;
  int m_id = 0;
  FeedFieldKind m_kind = FeedFieldKind::Char;
  std::string_view m_value;
};
