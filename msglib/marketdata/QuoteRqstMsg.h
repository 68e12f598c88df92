#pragma once
// CQuoteRqstMsg: asks a quote service for one or more symbols (a snapshot, a registration for
// updates or its withdrawal; level 1, level 2 or time and sales). Each symbol is sent with the
// suffix that names the stream wanted ("@*", "@2", "@&" ...).

#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CQuoteRqstMsg : public CBaseMsg {
 public:
  CQuoteRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CQuoteRqstMsg(CBaseMsg* received);
  CQuoteRqstMsg(const CQuoteRqstMsg&) = default;
  CQuoteRqstMsg& operator=(const CQuoteRqstMsg&) = default;

  // The defaults, no symbols.
  void Clear();

  // Appends a symbol: with a suffix, the text before the symbol's first "@", then "@" and the
  // suffix; with an empty suffix, the symbol as given.
  void AddSym(const char* sym, const char* suffix);
  int GetSymCount() const { return static_cast<int>(m_syms.size()); }
  bool HasSym(const char* sym) const;
  // Removes the first entry equal to `sym`; false when there is none.
  bool RemoveSym(const char* sym);
  // Hands the whole list to the caller and leaves the request without symbols.
  std::vector<CString> TakeSyms();
  const std::vector<CString>& GetSyms() const { return m_syms; }
  // The first symbol (empty when there is none), then each next one (empty at the end).
  CString GetFirstSym();
  CString GetNextSym();

  // False when a value cannot travel; symbols that would be empty are left out.
  bool OrvEncode(CString& out) override;
  // A compressed body is inflated first. False on a malformed field or a body that does not
  // inflate.
  bool OrvDecode() override;

  int RqstId = 0;
  char Market = '*';  // the suffix of a symbol without one at level 1
  int Level = 1;      // 2 asks for the level-2 streams
  bool Registering = false;
  bool SnapQuote = false;
  char TimeSalesType = 'N';  // 'L' or 'Q' and 'T' ask for the time-and-sales streams
  int RecordCnt = 0;
  int RqstFields = -1;
  int FundamentalData = 0;
  CString Time;
  char RqstType = 0;
  int SpecialInst = 0;  // 0x4: the "@r" stream at level 2
  int LongTime = 0;
  int Registration = 2;
  CString Id;

 private:
  // The symbol as it goes on the wire under the request's level and stream.
  CString WireSym(const CString& sym) const;

  std::vector<CString> m_syms;
  std::size_t m_next = 0;
};
