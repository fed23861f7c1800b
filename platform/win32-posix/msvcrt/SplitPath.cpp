// The C run-time's path splitter. Each part is cut to its _MAX_* size, terminator included,
// so no input length can overflow the caller's buffers.
#include "platform/win32-posix/include/SplitPath.h"

#include <algorithm>
#include <cstring>

namespace
{

void CopyPart(char* pszOut, size_t nCapacity, const char* pszStart, const char* pszEnd)
{
    if (!pszOut)
        return;
    const size_t nLength = std::min(static_cast<size_t>(pszEnd - pszStart), nCapacity - 1);
    std::memcpy(pszOut, pszStart, nLength);
    pszOut[nLength] = '\0';
}

} // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    const char* pszRest = path ? path : "";
    const char* pszDrive = pszRest;
    if (pszRest[0] != '\0' && pszRest[1] == ':')
        pszRest += 2;
    CopyPart(drive, _MAX_DRIVE, pszDrive, pszRest);

    const char* pszEnd = pszRest + std::strlen(pszRest);
    const char* pszName = pszRest;
    for (const char* p = pszRest; p != pszEnd; ++p)
    {
        if (*p == '\\' || *p == '/')
            pszName = p + 1;
    }
    CopyPart(dir, _MAX_DIR, pszRest, pszName);

    const char* pszDot = nullptr;
    for (const char* p = pszName; p != pszEnd; ++p)
    {
        if (*p == '.')
            pszDot = p;
    }
    const char* pszExt = pszDot ? pszDot : pszEnd;
    CopyPart(fname, _MAX_FNAME, pszName, pszExt);
    CopyPart(ext, _MAX_EXT, pszExt, pszEnd);
}
