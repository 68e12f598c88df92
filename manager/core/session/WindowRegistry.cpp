/*
 * Keeps what the window folders register, by kind or command id; registering a key again replaces
 * its entry. A lookup that misses gives null classes, a null pointer or nullopt.
 */
#include "manager/core/session/WindowRegistry.h"

#include <utility>

void CWindowRegistry::AddKind(int kind, const CRuntimeClass* frame, const CRuntimeClass* view) {
  m_kinds[kind] = {frame, view};
}

CWindowRegistry::SKindClasses CWindowRegistry::KindClasses(int kind) const {
  const auto found = m_kinds.find(kind);
  return found == m_kinds.end() ? SKindClasses{} : found->second;
}

void CWindowRegistry::AddCommand(UINT id, SCommand command) { m_commands[id] = std::move(command); }

const CWindowRegistry::SCommand* CWindowRegistry::FindCommand(UINT id) const {
  const auto found = m_commands.find(id);
  return found == m_commands.end() ? nullptr : &found->second;
}

std::optional<SSettingsChange> CWindowRegistry::RunSettingsSheet(
    CGlobal& global, CWnd* parent, const std::vector<CPropertyPage*>& ownerPages) const {
  // Calling an empty std::function would throw, so the missing sheet is caught here.
  if (!m_settingsSheet) return std::nullopt;
  return m_settingsSheet(global, parent, ownerPages);
}
