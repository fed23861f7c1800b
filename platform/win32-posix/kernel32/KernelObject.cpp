// The process-wide handle table and CloseHandle.
#include "platform/win32-posix/kernel32/KernelObject.h"

#include "platform/win32-posix/include/Files.h"
#include "platform/win32-posix/include/LastError.h"

#include <mutex>
#include <unordered_map>

namespace quarn::win32
{
namespace
{

// The map's shared_ptr keeps each registered object alive until it is unregistered; m_mutex guards
// every access to the map.
struct HandleTable
{
    std::mutex m_mutex;
    std::unordered_map<HANDLE, std::shared_ptr<KernelObject>> m_objects;
};

HandleTable& GetHandleTable()
{
    // Never destroyed: handles may still be closed by other static destructors.
    static HandleTable* pTable = new HandleTable;
    return *pTable;
}

} // namespace

// The handle is the object's address; emplace leaves any entry already under that address
// untouched.
HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> pObject)
{
    HANDLE hObject = pObject.get();
    HandleTable& table = GetHandleTable();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    table.m_objects.emplace(hObject, std::move(pObject));
    return hObject;
}

// The reference is copied under the lock, so the object outlives a later unregister for as long as
// the caller holds it.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE hObject)
{
    HandleTable& table = GetHandleTable();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    auto it = table.m_objects.find(hObject);
    return it == table.m_objects.end() ? nullptr : it->second;
}

std::shared_ptr<KernelObject> UnregisterKernelObject(HANDLE hObject)
{
    HandleTable& table = GetHandleTable();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    auto it = table.m_objects.find(hObject);
    if (it == table.m_objects.end())
        return nullptr;
    // Because the reference is returned rather than dropped here, the caller releases it after the
    // lock is gone, so the object is never destroyed while the lock is held.
    std::shared_ptr<KernelObject> pObject = std::move(it->second);
    table.m_objects.erase(it);
    return pObject;
}

} // namespace quarn::win32

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    using namespace quarn::win32;
    // INVALID_HANDLE_VALUE is the current process's pseudo-handle: closing it is a no-op.
    if (hObject == INVALID_HANDLE_VALUE)
        return TRUE;
    std::shared_ptr<KernelObject> pObject = FindKernelObject(hObject);
    // Objects that refuse CloseHandle stay registered. Unregister fails if another thread closed
    // the handle since the lookup, so only one of two racing closes returns TRUE.
    if (!pObject || !pObject->IsClosedByCloseHandle() || !UnregisterKernelObject(hObject))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
