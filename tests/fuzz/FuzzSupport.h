// What the fuzz targets share: message boxes answered at once and kept nowhere, so that a run
// neither blocks nor prints on its normal path, and one scratch file per process for readers
// that only take a path.
#pragma once

#include "platform/afx/afx.h"
#include "platform/win32-posix/testhooks/TestHooks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzsupport
{

inline int AnswerMessageBox(HWND, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// Cheap enough to call for every input.
inline void SilenceMessageBoxes()
{
    QuarnSetMessageBoxHandler(AnswerMessageBox);
}

// The input as a file read from its start, for the readers that take a CFile.
inline void LoadInput(CMemFile& file, const uint8_t* data, size_t size)
{
    SilenceMessageBoxes();
    file.Write(data, static_cast<UINT>(size));
    file.Seek(0, CFile::begin);
}

// Named after the process, so that parallel jobs never share it; removed on destruction.
class ScratchFile
{
public:
    explicit ScratchFile(const std::string& strName)
        : m_strPath((std::filesystem::temp_directory_path() /
                     (std::to_string(::getpid()) + "-" + strName))
                        .string())
    {
    }
    ~ScratchFile()
    {
        std::error_code error;
        std::filesystem::remove(m_strPath, error);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the contents; a file that cannot be written stops the run, as nothing after it
    // would test what it claims to.
    const std::string& Write(const uint8_t* data, size_t size) const
    {
        std::FILE* pFile = std::fopen(m_strPath.c_str(), "wb");
        if (pFile == nullptr || (size > 0 && std::fwrite(data, 1, size, pFile) != size))
            std::abort();
        std::fclose(pFile);
        return m_strPath;
    }

private:
    std::string m_strPath;
};

} // namespace fuzzsupport
