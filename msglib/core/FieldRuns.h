#pragma once
// Field runs: a stretch of fields that several classes write alike is declared once, over the
// struct that holds those members, as a run (a std::array of its field specs); each class's
// table is then put together from runs and fields of its own in its wire order:
//
//   const CFieldTable<CFooMsg> kFooFields = JoinFields<CFooMsg>({
//       Field(MsgTags::Action, &CFooMsg::Action),
//       CAdvancedOrderFields::Run(),
//       Field(MsgTags::Text, &CFooMsg::Text),
//   });
//
// A part may also be a std::tuple of parts, for a class whose run has another class's runs
// inside it. A run holds plain fields only: a field with rules of its own (CustomField) is written
// for the class that owns the rule, so it stays in that class's own list.
//
// The parts are handed over as a list of CFieldPart, each holding only the address of its part:
// a table of a hundred and more parts then costs the compiler no tuple of that many types.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "msglib/core/FieldTable.h"

namespace field_runs {

template <class T, class B>
void Put(std::vector<CFieldSpec<T>>& all, const CFieldSpec<B>& field) {
  all.push_back(CFieldSpec<T>(field));
}
template <class T, class B, std::size_t N>
void Put(std::vector<CFieldSpec<T>>& all, const std::array<CFieldSpec<B>, N>& run) {
  for (const auto& field : run) all.push_back(CFieldSpec<T>(field));
}
template <class T, class... Parts>
void Put(std::vector<CFieldSpec<T>>& all, const std::tuple<Parts...>& parts) {
  std::apply([&](const auto&... part) { (Put(all, part), ...); }, parts);
}

template <class T, class Part>
concept PartOf = requires(std::vector<CFieldSpec<T>>& all, const Part& part) {
  Put(all, part);
};

}  // namespace field_runs

// One part of a table of `T`: a field, a run or a tuple of parts, of `T` or of its bases. It
// refers to the part, which lives until the end of the statement that builds the table.
template <class T>
class CFieldPart {
 public:
  template <class Part>
  requires field_runs::PartOf<T, Part> CFieldPart(const Part& part)
      : m_part(&part), m_put(&PutPart<Part>) {}

  void AppendTo(std::vector<CFieldSpec<T>>& all) const { m_put(all, m_part); }

 private:
  template <class Part>
  static void PutPart(std::vector<CFieldSpec<T>>& all, const void* part) {
    field_runs::Put(all, *static_cast<const Part*>(part));
  }

  const void* m_part;
  void (*m_put)(std::vector<CFieldSpec<T>>&, const void*);
};

// The table of `T` from its parts in order.
template <class T>
CFieldTable<T> JoinFields(std::initializer_list<CFieldPart<T>> parts) {
  std::vector<CFieldSpec<T>> all;
  for (const auto& part : parts) part.AppendTo(all);
  return CFieldTable<T>(std::move(all));
}
template <class T, class... Parts>
CFieldTable<T> JoinFields(const std::tuple<Parts...>& parts) {
  return JoinFields<T>({CFieldPart<T>(parts)});
}
