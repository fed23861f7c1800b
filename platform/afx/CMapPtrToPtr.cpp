// CMapPtrToPtr over std::unordered_map; the block size is kept for callers that ask for it.
#include "platform/afx/CMapPtrToPtr.h"

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)

CMapPtrToPtr::CMapPtrToPtr(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
{
}

BOOL CMapPtrToPtr::Lookup(void* key, void*& rValue) const
{
    const auto it = m_map.find(key);
    if (it == m_map.end())
        return FALSE;
    rValue = it->second;
    return TRUE;
}

void*& CMapPtrToPtr::operator[](void* key)
{
    return m_map[key];
}

void CMapPtrToPtr::SetAt(void* key, void* newValue)
{
    m_map[key] = newValue;
}

BOOL CMapPtrToPtr::RemoveKey(void* key)
{
    return m_map.erase(key) != 0 ? TRUE : FALSE;
}

void CMapPtrToPtr::RemoveAll()
{
    m_map.clear();
}
