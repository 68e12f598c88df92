/*
 * Writes and reads a symbol's last quantity as tagged fields. Decode advances by the length the
 * field parser reports and does not clear the object first, so a tag missing from the line leaves
 * that member's earlier value.
 */
#include "manager/core/cache/SymInfo.h"

#include <cstdlib>

#include "msglib/core/BaseMsg.h"

namespace {
constexpr int kSymInfoMaxValueChars = 1024;
}

void CSymInfo::Clear() {
  Sym.Empty();
  Qty = 0;
}

CString CSymInfo::Encode() const {
  CString text;
  if (!Sym.IsEmpty()) text.AppendFormat("%d=%s~", 1, Sym);
  text.AppendFormat("%d=%d~", 2, Qty);
  return text;
}

bool CSymInfo::Decode(const CString& line) {
  const char* p = line.GetString();
  for (;;) {
    MsgTags tag;
    CString value;
    const int used = CBaseMsg::OrvFieldParse(p, tag, value, kSymInfoMaxValueChars);
    if (used == 0) return true;
    if (used < 0) return false;
    if (static_cast<int>(tag) == 1) {
      Sym = value;
    } else if (static_cast<int>(tag) == 2) {
      Qty = std::atoi(value);
    }
    p += used;
  }
}
