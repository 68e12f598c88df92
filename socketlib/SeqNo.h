#pragma once
// CSeqNo: a 32-bit sequence number that survives restarts. Once Open has named a file, every
// change rewrites the file at once: the value as ten digits ("%010d"), no line end.

#include "platform/base/String.h"

class CSeqNo {
 public:
  CSeqNo() = default;
  // Copies the value and the error text; the file stays with the object that opened it.
  CSeqNo(const CSeqNo& other) : m_error(other.m_error), m_value(other.m_value) {}
  CSeqNo& operator=(const CSeqNo& other);
  virtual ~CSeqNo();

  // Starts at `startValue` unless the file holds a number, which wins; the file is then kept
  // open for the rewrites. False with the reason in GetErrorString when the file holds no
  // number or cannot be written.
  bool Open(const char* path, int startValue);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

  // Writes `value` to the file without changing the member value; false without a file or when
  // the write fails.
  bool Write(int value);

  int operator=(int value);
  int operator++();
  int operator--();
  int operator++(int);
  int operator--(int);
  int operator+=(int delta);
  int operator-=(int delta);

  operator int() const { return m_value; }
  bool operator==(int v) const { return m_value == v; }
  bool operator!=(int v) const { return m_value != v; }
  bool operator<(int v) const { return m_value < v; }
  bool operator<=(int v) const { return m_value <= v; }
  bool operator>(int v) const { return m_value > v; }
  bool operator>=(int v) const { return m_value >= v; }

  CString GetErrorString() const { return m_error; }

 private:
  void Rewrite() { Write(m_value); }

  int m_fd = -1;
  CString m_error;
  int m_value = 0;
};
