// Run-time class information: derivation tests, dynamic creation and the registry of
// serializable classes by name. The registry is process-wide and not locked.
#include "platform/afx/CObject.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CFileException.h"

#include <cstring>
#include <string>
#include <vector>

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

namespace
{
// A function-local table, so that registration from other files' static initialisers works
// whatever order those run in.
std::vector<CRuntimeClass*>& GetClassRegistry()
{
    static std::vector<CRuntimeClass*> classes;
    return classes;
}

// Longer names are refused when loading: no class of ours comes near it, and a damaged archive
// must not make us allocate at will.
const WORD kMaxClassNameLength = 255;
} // namespace

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (pBaseClass == nullptr)
        return FALSE;
    for (const CRuntimeClass* pClass = this; pClass != nullptr; pClass = pClass->m_pBaseClass)
    {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    for (CRuntimeClass* pClass : GetClassRegistry())
    {
        if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0)
            return pClass;
    }
    return nullptr;
}

// Layout: DWORD schema, WORD name length, the name's bytes without terminator.
void CRuntimeClass::Store(CArchive& ar) const
{
    const WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<DWORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    DWORD dwSchema = 0;
    WORD nLen = 0;
    ar >> dwSchema >> nLen;
    if (pwSchemaNum != nullptr)
        *pwSchemaNum = dwSchema;
    if (nLen == 0 || nLen > kMaxClassNameLength)
        return nullptr;
    std::string name(nLen, '\0');
    if (ar.Read(&name[0], nLen) != nLen)
        AfxThrowFileException(CFileException::endOfFile);
    return FromName(name.c_str());
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    if (pNewClass != nullptr && CRuntimeClass::FromName(pNewClass->m_lpszClassName) == nullptr)
        GetClassRegistry().push_back(pNewClass);
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&)
{
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}
