// The path functions on arbitrary strings, long ones included: the input is split at its first
// NUL (or in the middle) into a folder and a name.
#include "image/FilePath.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* pBytes = reinterpret_cast<const char*>(data);
    const void* pNul = std::memchr(pBytes, '\0', size);
    const size_t nSplit =
        pNul != nullptr ? static_cast<size_t>(static_cast<const char*>(pNul) - pBytes) : size / 2;
    const std::string strFirst(pBytes, nSplit);
    // The name ends at its own NUL, if any, as the functions read it.
    const std::string strSecond =
        std::string(pBytes + nSplit + (pNul != nullptr ? 1 : 0), pBytes + size).c_str();

    for (const std::string* pPath : {&strFirst, &strSecond})
    {
        const CString strFolder = GetFileFolder(pPath->c_str());
        const CString strExtension = GetFileExtension(pPath->c_str());
        // Both are pieces of the path: never longer than it.
        if (static_cast<size_t>(strFolder.GetLength()) > pPath->size() ||
            static_cast<size_t>(strExtension.GetLength()) > pPath->size())
            std::abort();
    }
    const CString strJoined = JoinPath(strFirst.c_str(), strSecond.c_str());
    const size_t nJoined = static_cast<size_t>(strJoined.GetLength());
    if (nJoined < strFirst.size() + strSecond.size() ||
        nJoined > strFirst.size() + strSecond.size() + 1)
        std::abort();
    return 0;
}
