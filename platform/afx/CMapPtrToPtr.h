// The framework's hash map from pointer to pointer.
#pragma once

#include "CObject.h"

#include <unordered_map>

// A pointer to an opaque type that is only declared.
typedef struct __POSITION* POSITION;

class CMapPtrToPtr : public CObject
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    // A block size of zero or less becomes 10; the hash map does not use it to store anything.
    explicit CMapPtrToPtr(int nBlockSize = 10);

    int GetCount() const { return static_cast<int>(m_map.size()); }
    BOOL IsEmpty() const { return m_map.empty(); }
    BOOL Lookup(void* key, void*& rValue) const;
    // A missing key is inserted with a null value and returned by reference.
    void*& operator[](void* key);
    void SetAt(void* key, void* newValue);
    BOOL RemoveKey(void* key);
    void RemoveAll();
    int GetBlockSize() const { return m_nBlockSize; }

private:
    int m_nBlockSize;
    std::unordered_map<void*, void*> m_map;
};
