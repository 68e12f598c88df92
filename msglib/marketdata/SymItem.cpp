/*
 * Turns the reference data of one symbol into text fields and back, using one table for both
 * directions. The symbol and its two alternatives have functions of their own because their values
 * depend on each other; the other members are plain fields. The table's order matters, since
 * reading the symbol also sets the alternatives.
 */
#include "msglib/marketdata/SymItem.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// The symbol comes first and stands for both alternative texts until they arrive themselves:
// an alternative equal to the symbol is not sent.
bool WriteSym(const CSymItem& item, CString& out) {
  return OrvAppendText(out, MsgTags::Sym, item.Sym.Str());
}
// Overwrites both alternatives, so their own fields have to come later. With Sym "A", HyperSym "A"
// and ActivSym "B", only Sym and ActivSym are sent; reading Sym sets all three to "A", then
// ActivSym becomes "B".
void ReadSym(CSymItem& item, std::string_view value) {
  item.Sym.Str().assign(value);
  item.HyperSym = item.Sym;
  item.ActivSym = item.Sym;
}
bool WriteHyperSym(const CSymItem& item, CString& out) {
  // Leaving the field out counts as success; false would fail the whole item.
  return item.HyperSym == item.Sym || OrvAppendText(out, MsgTags::HyperSym, item.HyperSym.Str());
}
void ReadHyperSym(CSymItem& item, std::string_view value) { item.HyperSym.Str().assign(value); }
bool WriteActivSym(const CSymItem& item, CString& out) {
  return item.ActivSym == item.Sym || OrvAppendText(out, MsgTags::ActivSym, item.ActivSym.Str());
}
void ReadActivSym(CSymItem& item, std::string_view value) { item.ActivSym.Str().assign(value); }

const CFieldTable<CSymItem> kSymItemFields = {
    CustomField<CSymItem>(MsgTags::Sym, WriteSym, ReadSym),
    CustomField<CSymItem>(MsgTags::HyperSym, WriteHyperSym, ReadHyperSym),
    CustomField<CSymItem>(MsgTags::ActivSym, WriteActivSym, ReadActivSym),
    Field(MsgTags::Category, &CSymItem::Category),
    Field(MsgTags::CompanyName, &CSymItem::CompanyName),
    Field(MsgTags::TickInc, &CSymItem::TickInc),
    Field(MsgTags::Decimals, &CSymItem::Decimals),
    Field(MsgTags::PointValue, &CSymItem::PointValue),
    Field(MsgTags::Margin, &CSymItem::Margin),
    Field(MsgTags::MarginMulti, &CSymItem::MarginMulti).As(RealForm::Digits10Plain),
};

}  // namespace

int CSymItem::OrvEncode(CString& out) const {
  int before = out.GetLength();
  // `out` may already hold earlier text, so the length is a difference: growing from 120 to 165
  // characters returns 45. After -1, fields appended before the failure may remain in `out`.
  return kSymItemFields.Encode(*this, out) ? out.GetLength() - before : -1;
}

int CSymItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kSymItemFields, text, end);
}
