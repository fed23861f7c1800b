// The root of the framework's classes: run-time class information, dynamic creation and
// serialization through CArchive.
#pragma once

#include "../win32api.h"

class CObject;
class CArchive;

// Describes one class for the run-time checks: each class that uses the IMPLEMENT_ macros owns one
// static instance, and the m_pBaseClass links form a chain that ends at CObject's record, whose
// base is null.
struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    // The sizeof of the described class, as the macros record it.
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that are not serializable
    // Null for classes made with IMPLEMENT_DYNAMIC, and CreateObject then returns null instead of
    // calling it.
    CObject* (*m_pfnCreateObject)();
    // IsDerivedFrom compares these records by address, so each class must have exactly one record
    // for the test to hold.
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    // Walks from this class up through its bases; TRUE for the class itself and for any ancestor,
    // FALSE for a null argument.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Serializable classes are found by name when an archive loads them.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    // Writes the schema as a DWORD, then a WORD name length, then the name's bytes, the layout
    // that Load reads back.
    void Store(CArchive& ar) const;
    // Stores the schema in *pwSchemaNum first, then returns null for an empty name, a name over
    // 255 bytes or an unregistered name; a short read of the name throws endOfFile.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Registers a serializable class so that CRuntimeClass::FromName finds it.
struct AFX_CLASSINIT
{
    // Ignores null and any class whose name is already registered, so the first class registered
    // under a name is the one FromName finds.
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject
{
public:
    // Each DECLARE_DYNAMIC class overrides this to return its own static record; IsKindOf and
    // IsSerializable depend on that override.
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    // TRUE unless the schema is 0xFFFF, so classes made with IMPLEMENT_DYNAMIC or
    // IMPLEMENT_DYNCREATE are never serializable.
    BOOL IsSerializable() const;

    static CRuntimeClass classCObject;

protected:
    // Protected, so only derived objects are built.
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// Pastes the class name onto "class": RUNTIME_CLASS(CWnd) becomes &CWnd::classCWnd, the member
// that DECLARE_DYNAMIC declares.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                 \
    DECLARE_DYNCREATE(class_name)                                                                  \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

// The initialiser follows the field order of CRuntimeClass; the base class needs its own record
// too, since RUNTIME_CLASS(base_class_name) must name one.
#define QUARN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                 \
    CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), wSchema,       \
                                                   pfnNew, RUNTIME_CLASS(base_class_name)};        \
    CRuntimeClass* class_name::GetRuntimeClass() const                                             \
    {                                                                                              \
        return RUNTIME_CLASS(class_name);                                                          \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    QUARN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    QUARN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// Only this macro registers the class by name, through a file-scope AFX_CLASSINIT, and defines the
// operator>> that reads an object through CArchive::ReadObject with this class as the expected
// one.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    QUARN_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)   \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                      \
    CArchive& operator>>(CArchive& ar, class_name*& pOb)                                           \
    {                                                                                              \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                  \
        return ar;                                                                                 \
    }
