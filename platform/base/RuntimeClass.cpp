/*
 * Describes classes by name, size, factory and base, and finds them again by name. Each
 * description adds itself to a shared list when constructed and is never taken off, so it must
 * live as long as lookups are made. Kind tests follow the base pointers and need no lock.
 */
#include "platform/base/RuntimeClass.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct RuntimeClassRegistry {
  std::mutex mutex;
  std::vector<const CRuntimeClass*> classes;
};

RuntimeClassRegistry& RuntimeClasses() {
  // Built on first use, so descriptions constructed during static initialization find it ready.
  static RuntimeClassRegistry registry;
  return registry;
}

}  // namespace

CRuntimeClass::CRuntimeClass(const char* name, int size, CObject* (*create)(),
                             const CRuntimeClass* base)
    : m_lpszClassName(name), m_nObjectSize(size), m_pfnCreateObject(create), m_pBaseClass(base) {
  RuntimeClassRegistry& registry = RuntimeClasses();
  std::lock_guard lock(registry.mutex);
  registry.classes.push_back(this);
}

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
    // A class counts as derived from itself; a null `base` matches nothing.
    if (c == base) return TRUE;
  }
  return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name) {
  if (!name) return nullptr;
  RuntimeClassRegistry& registry = RuntimeClasses();
  std::lock_guard lock(registry.mutex);
  for (const CRuntimeClass* c : registry.classes) {
    // Of two classes with the same name, the one registered first is found.
    if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
  }
  return nullptr;
}

const CRuntimeClass* CObject::GetThisClass() {
  static const CRuntimeClass info("CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr);
  return &info;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
  return cls && GetRuntimeClass()->IsDerivedFrom(cls);
}
