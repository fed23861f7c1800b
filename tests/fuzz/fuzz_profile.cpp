// The private-profile reader on arbitrary list files. The input's first bytes choose the call:
// flags (NULL section, NULL key), buffer size, section and key names; the rest is the file.
#include "platform/win32-posix/include/PrivateProfile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// Reads a name of up to 15 bytes whose length is the low half of the next byte.
std::string TakeName(const uint8_t*& data, size_t& size)
{
    if (size == 0)
        return std::string();
    size_t nLength = std::min<size_t>(*data & 0x0F, size - 1);
    std::string strName(reinterpret_cast<const char*>(data + 1), nLength);
    data += nLength + 1;
    size -= nLength + 1;
    return strName;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::ScratchFile listFile("fuzz_profile.lst");
    if (size < 2)
        return 0;
    const uint8_t nFlags = data[0];
    const DWORD nSize = data[1];
    data += 2;
    size -= 2;
    const std::string strSection = TakeName(data, size);
    const std::string strKey = TakeName(data, size);
    const std::string& path = listFile.Write(data, size);

    const bool bNames = (nFlags & 3) != 0;
    // Exactly the size asked for, so that a write past it is caught.
    std::unique_ptr<char[]> buffer(new char[nSize == 0 ? 1 : nSize]);
    const DWORD nCopied = GetPrivateProfileStringA(
        (nFlags & 1) ? nullptr : strSection.c_str(), (nFlags & 2) ? nullptr : strKey.c_str(),
        (nFlags & 4) ? nullptr : "  default  ", buffer.get(), nSize, path.c_str());

    // What callers rely on: the count fits and the text (or the last name) is ended.
    if (nSize == 0)
    {
        if (nCopied != 0)
            std::abort();
    }
    else if (!bNames)
    {
        if (nCopied >= nSize || buffer[nCopied] != '\0')
            std::abort();
    }
    else if (nCopied >= nSize || buffer[nCopied] != '\0')
    {
        std::abort();
    }
    return 0;
}
