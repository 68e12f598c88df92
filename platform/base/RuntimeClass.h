#pragma once
// Class information at run time: the name of an object's class, whether it derives from another,
// and creation by class (document templates create frames, views and documents this way; views
// are switched and grid cells typed by class).

#include "platform/base/Types.h"

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();  // null for classes that cannot be created by class
  const CRuntimeClass* m_pBaseClass;

  CRuntimeClass(const char* name, int size, CObject* (*create)(), const CRuntimeClass* base);
  // A new object of the class (owned by the caller), or null when it cannot be created.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  // A class made creatable by IMPLEMENT_DYNCREATE, by name; null when unknown.
  static const CRuntimeClass* FromName(const char* name);
};

class CObject {
 public:
  virtual ~CObject() = default;
  static const CRuntimeClass* GetThisClass();
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;
};

#define RUNTIME_CLASS(theClass) (theClass::GetThisClass())

#define DECLARE_DYNAMIC(theClass)             \
 public:                                      \
  static const CRuntimeClass* GetThisClass(); \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(theClass) \
  DECLARE_DYNAMIC(theClass)         \
  static CObject* CreateObject();

#define ORV_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, create)                               \
  const CRuntimeClass* theClass::GetThisClass() {                                             \
    static const CRuntimeClass info(#theClass, static_cast<int>(sizeof(theClass)), create,    \
                                    baseClass::GetThisClass());                               \
    return &info;                                                                             \
  }                                                                                           \
  const CRuntimeClass* theClass::GetRuntimeClass() const { return theClass::GetThisClass(); } \
  [[maybe_unused]] static const CRuntimeClass* const theClass##_runtimeClassRegistered =      \
      theClass::GetThisClass();

#define IMPLEMENT_DYNAMIC(theClass, baseClass) \
  ORV_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, nullptr)

// `theClass` names a type, which parentheses would break.
#define IMPLEMENT_DYNCREATE(theClass, baseClass)                  \
  CObject* theClass::CreateObject() {                             \
    return new theClass; /* NOLINT(bugprone-macro-parentheses) */ \
  }                                                               \
  ORV_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, &theClass::CreateObject)
