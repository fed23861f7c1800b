// Helpers for the shell and HTML Help tests: scripts that record how they were started, a
// bounded wait for what a program not waited for writes, and the shared environment changes
// undone at the end of a test. POSIX only.
#pragma once

#include "KernelTempFolder.h"
#include "tests/support/ScopedEnvironment.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

// Writes an executable #! script; returns its POSIX path.
inline std::string WriteScript(const KernelTempFolder& folder, const std::string& strName,
                               const std::string& strBody)
{
    const std::string strPath = folder.Path() + "/" + strName;
    std::ofstream(strPath) << "#!/bin/sh\n" << strBody;
    chmod(strPath.c_str(), 0755);
    return strPath;
}

inline std::optional<std::string> ReadTextFile(const std::string& strPath)
{
    std::ifstream file(strPath);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What a program not waited for wrote, once it holds nLines lines; a bound keeps a fault from
// hanging the test, and is no timing claim.
inline std::string WaitForLines(const std::string& strPath, size_t nLines = 1)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;)
    {
        const std::optional<std::string> text = ReadTextFile(strPath);
        size_t nCount = 0;
        for (char ch : text.value_or(""))
            nCount += ch == '\n';
        if ((text && nCount >= nLines) || std::chrono::steady_clock::now() > deadline)
            return text.value_or("(nothing written to " + strPath + ")");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
