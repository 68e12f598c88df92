#pragma once
// Copies between two record classes every field that both carry under the same tag, by walking
// their field tables: texts are duplicated, numbers, letters and flags assigned, a letter and a
// one-letter text converted into each other. Fields that only one class carries, and the tags
// the caller excludes, keep the destination's values. The pairs of fields are worked out once
// per conversion, so a copy costs one step per shared field.

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

namespace field_copy {

struct Value {
  bool isText = false;
  bool isLetter = false;
  CString text;
  double number = 0;
};

template <class T>
bool Read(const T& obj, const CFieldSpec<T>& f, Value& v) {
  switch (f.form) {
    case FieldForm::Text:
      v.isText = true;
      v.text = obj.*f.text;
      return true;
    case FieldForm::Int:
    case FieldForm::UInt:
      v.number = obj.*f.integer;
      return true;
    case FieldForm::Char:
      v.isLetter = true;
      v.number = static_cast<unsigned char>(obj.*f.character);
      return true;
    case FieldForm::Flag:
      v.number = obj.*f.flag ? 1 : 0;
      return true;
    case FieldForm::Real:
    case FieldForm::Price:
      v.number = obj.*f.real;
      return true;
    case FieldForm::Custom:
      return false;
  }
  return false;
}

template <class T>
void Write(T& obj, const CFieldSpec<T>& f, const Value& v) {
  switch (f.form) {
    case FieldForm::Text:
      if (v.isText) {
        obj.*f.text = v.text;
      } else if (v.isLetter) {
        obj.*f.text = v.number ? CString(static_cast<char>(v.number)) : CString();
      }
      break;
    case FieldForm::Char:
      if (v.isText) {
        obj.*f.character = v.text.IsEmpty() ? '\0' : v.text[0];
      } else {
        obj.*f.character = static_cast<char>(static_cast<int>(v.number));
      }
      break;
    case FieldForm::Int:
    case FieldForm::UInt:
      if (!v.isText) obj.*f.integer = static_cast<int>(v.number);
      break;
    case FieldForm::Flag:
      if (!v.isText) obj.*f.flag = v.number != 0;
      break;
    case FieldForm::Real:
    case FieldForm::Price:
      if (!v.isText) obj.*f.real = v.number;
      break;
    case FieldForm::Custom:
      break;
  }
}

// The storage a form uses: pairs of forms that share it copy member to member.
inline int StorageOf(FieldForm form) {
  switch (form) {
    case FieldForm::Text:
      return 1;
    case FieldForm::Int:
    case FieldForm::UInt:
      return 2;
    case FieldForm::Char:
      return 3;
    case FieldForm::Flag:
      return 4;
    case FieldForm::Real:
    case FieldForm::Price:
      return 5;
    case FieldForm::Custom:
      break;
  }
  return 0;
}

template <class To, class From>
void CopyDirect(To& to, const CFieldSpec<To>& t, const From& from, const CFieldSpec<From>& f) {
  switch (StorageOf(t.form)) {
    case 1:
      to.*t.text = from.*f.text;
      break;
    case 2:
      to.*t.integer = from.*f.integer;
      break;
    case 3:
      to.*t.character = from.*f.character;
      break;
    case 4:
      to.*t.flag = from.*f.flag;
      break;
    case 5:
      to.*t.real = from.*f.real;
      break;
    default:
      break;
  }
}

}  // namespace field_copy

// The shared fields of two classes that expose their field tables (static Fields()).
template <class To, class From>
class CFieldPairs {
 public:
  // `skipTags` are left alone; so is every field the table marks as having rules of its own.
  explicit CFieldPairs(std::initializer_list<int> skipTags = {}) {
    const std::set<int> skip(skipTags);
    const auto& to = To::Fields().Fields();
    const auto& from = From::Fields().Fields();
    for (std::size_t i = 0; i < to.size(); ++i) {
      if (to[i].form == FieldForm::Custom || skip.count(to[i].tag)) continue;
      for (std::size_t j = 0; j < from.size(); ++j) {
        if (from[j].tag == to[i].tag && from[j].form != FieldForm::Custom) {
          const bool direct =
              field_copy::StorageOf(to[i].form) == field_copy::StorageOf(from[j].form);
          m_pairs.push_back({i, j, direct});
          break;
        }
      }
    }
  }

  // Also leaves alone every field of the destination's table from the field of tag `first` to
  // the field of tag `last`, both included, in table order.
  CFieldPairs(std::initializer_list<int> skipTags, int first, int last) : CFieldPairs(skipTags) {
    const auto& to = To::Fields().Fields();
    bool inside = false;
    std::set<std::size_t> range;
    for (std::size_t i = 0; i < to.size(); ++i) {
      if (to[i].tag == first) inside = true;
      if (inside) range.insert(i);
      if (inside && to[i].tag == last) break;
    }
    std::erase_if(m_pairs, [&](const Pair& p) { return range.count(p.to) != 0; });
  }

  void Copy(To& to, const From& from) const {
    const auto& toFields = To::Fields().Fields();
    const auto& fromFields = From::Fields().Fields();
    for (const Pair& p : m_pairs) {
      if (p.direct) {
        field_copy::CopyDirect(to, toFields[p.to], from, fromFields[p.from]);
        continue;
      }
      field_copy::Value value;
      if (field_copy::Read(from, fromFields[p.from], value)) {
        field_copy::Write(to, toFields[p.to], value);
      }
    }
  }

  int Count() const { return static_cast<int>(m_pairs.size()); }

 private:
  // A pair of the same storage (nearly all) is copied member to member, without the detour.
  struct Pair {
    std::size_t to;
    std::size_t from;
    bool direct;
  };
  std::vector<Pair> m_pairs;
};
