#include "guilib/DragAndDropInfo.h"

#include "guilib/FieldParse.h"

namespace {

// Appends one field when it fits whole; false when it does not.
bool AppendField(CString& text, int tag, const CString& value) {
  CString field;
  field.Format("%d=%s~", tag, value.GetString());
  if (text.GetLength() + field.GetLength() > CDragAndDropInfo::kMaxText) return false;
  text += field;
  return true;
}

}  // namespace

CString CDragAndDropInfo::IncodeFixString() const {
  CString text;
  auto second = SecondTexts.GetHeadPosition();
  auto third = ThirdTexts.GetHeadPosition();
  auto row = Symbols.GetHeadPosition();
  while (row) {
    if (!AppendField(text, 1, Symbols.GetNext(row))) break;
    if (second && !AppendField(text, 2, SecondTexts.GetNext(second))) break;
    if (third && !AppendField(text, 3, ThirdTexts.GetNext(third))) break;
  }
  return text;
}

bool CDragAndDropInfo::DecodeFixString(const CString& text) {
  const char* rest = text.GetString();
  for (;;) {
    int tag = 0;
    CString value;
    const int used = OrvGuiFieldParse(rest, tag, value, 1024);
    if (used == 0) return true;
    if (used < 0) return false;
    if (tag == 1) Symbols.AddTail(value);
    if (tag == 2) SecondTexts.AddTail(value);
    if (tag == 3) ThirdTexts.AddTail(value);
    rest += used;
  }
}

void CDragAndDropInfo::Clear() {
  Symbols.RemoveAll();
  SecondTexts.RemoveAll();
  ThirdTexts.RemoveAll();
}
