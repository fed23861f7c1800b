// Kernel objects behind Win32 HANDLEs (files, searches, processes). A handle is the object's
// address and is honoured only while registered, so stale or forged handles are refused.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#include <memory>

namespace quarn::win32
{

class KernelObject
{
public:
    virtual ~KernelObject() = default;
    // Search handles are closed by FindClose alone, as on Windows.
    virtual bool IsClosedByCloseHandle() const { return true; }
};

HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> pObject);

// Callers hold the returned reference for the length of a call, so a CloseHandle on another
// thread cannot free the object under them.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE hObject);

// Unregisters and returns the object; the last reference released closes it.
std::shared_ptr<KernelObject> UnregisterKernelObject(HANDLE hObject);

template <class T> std::shared_ptr<T> FindKernelObjectAs(HANDLE hObject)
{
    return std::dynamic_pointer_cast<T>(FindKernelObject(hObject));
}

} // namespace quarn::win32
