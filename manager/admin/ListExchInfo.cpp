/*
 * Turns one listing-exchange record into a line of tagged fields and back, and forms its map key.
 */
#include "manager/admin/ListExchInfo.h"

#include "guilib/FieldParse.h"

bool CListExchInfo::Decode(const CString& line) {
  const char* at = line.GetString();
  for (;;) {
    int tag = 0;
    CString value;
    const int used = OrvGuiFieldParse(at, tag, value);
    if (used == 0) return true;
    if (used < 0) return false;
    // The parser returns the length it used, 0 at the end and a negative number for a malformed
    // field. Other tags are skipped, and a repeated tag overwrites.
    at += used;
    if (tag == 1) ListExch = value;
    if (tag == 2) Instrument = value[0];
    if (tag == 3) Dest = value;
    if (tag == 4) CoverDest = value;
  }
}

// For example "1=N~3=NYSE~4=ARCA~2=E~", whose key is "N_E".
CString CListExchInfo::Encode() const {
  CString line;
  if (!ListExch.IsEmpty()) line.AppendFormat("%d=%s~", 1, ListExch);
  if (!Dest.IsEmpty()) line.AppendFormat("%d=%s~", 3, Dest);
  if (!CoverDest.IsEmpty()) line.AppendFormat("%d=%s~", 4, CoverDest);
  if (Instrument) line.AppendFormat("%d=%c~", 2, Instrument);
  return line;
}

CString CListExchInfo::Key() const { return ListExchKey(ListExch, Instrument); }

CString ListExchKey(const CString& listExch, char instrument) {
  CString key;
  key.Format("%s_%c", listExch, instrument);
  return key;
}
