#pragma once
// Field runs: a stretch of fields that several classes write alike is declared once, over the
// struct that holds those members, as a run (a std::array of its field specs); each class's
// table is then put together from runs and fields of its own in its wire order:
//
//   const CFieldTable<CFooMsg> kFooFields = JoinFields<CFooMsg>(std::tuple{
//       Field(MsgTags::Action, &CFooMsg::Action),
//       CAdvancedOrderFields::Run(),
//       Field(MsgTags::Text, &CFooMsg::Text),
//   });
//
// A part may also be a std::tuple of parts, for a class whose run has another class's runs
// inside it. A run holds plain fields only: a field with rules of its own (CustomField) is written
// for the class that owns the rule, so it stays in that class's own list.

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "msglib/core/FieldTable.h"

namespace field_runs {

template <class Part>
struct PartSize : std::integral_constant<std::size_t, 1> {};
template <class B, std::size_t N>
struct PartSize<std::array<CFieldSpec<B>, N>> : std::integral_constant<std::size_t, N> {};
template <class... Parts>
struct PartSize<std::tuple<Parts...>>
    : std::integral_constant<std::size_t, (PartSize<Parts>::value + ... + 0)> {};

template <class T, std::size_t N, class B>
void Put(std::array<CFieldSpec<T>, N>& all, std::size_t& at, const CFieldSpec<B>& field) {
  all[at++] = CFieldSpec<T>(field);
}
template <class T, std::size_t N, class B, std::size_t M>
void Put(std::array<CFieldSpec<T>, N>& all, std::size_t& at,
         const std::array<CFieldSpec<B>, M>& run) {
  for (const auto& field : run) all[at++] = CFieldSpec<T>(field);
}
template <class T, std::size_t N, class... Parts>
void Put(std::array<CFieldSpec<T>, N>& all, std::size_t& at, const std::tuple<Parts...>& parts) {
  std::apply([&](const auto&... part) { (Put(all, at, part), ...); }, parts);
}

}  // namespace field_runs

// The table of `T` from its parts in order: single fields, runs and tuples of parts, of `T` or
// of its bases.
template <class T, class... Parts>
CFieldTable<T> JoinFields(const std::tuple<Parts...>& parts) {
  constexpr std::size_t kCount = field_runs::PartSize<std::tuple<Parts...>>::value;
  std::array<CFieldSpec<T>, kCount> all;
  std::size_t at = 0;
  field_runs::Put(all, at, parts);
  return [&all]<std::size_t... I>(std::index_sequence<I...>) { return CFieldTable<T>({all[I]...}); }
  (std::make_index_sequence<kCount>{});
}
