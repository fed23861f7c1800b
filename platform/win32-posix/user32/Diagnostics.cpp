// The platform layer's traces; each reads its variable once.
#include "platform/win32-posix/user32/Diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quarn::win32
{

void TraceMessageBox(const char* pszCaption, const char* pszText)
{
    // The static reads the variable only on the first call, so later changes to the environment
    // are ignored. Unset or empty turns the trace off.
    static const char* const s_pszLog = std::getenv("QUARN_MESSAGEBOX_LOG");
    if (s_pszLog == nullptr || *s_pszLog == '\0')
        return;
    std::string strLine = pszCaption;
    strLine += '\t';
    for (const char* p = pszText; *p != '\0'; ++p)
    {
        if (*p == '\n')
            strLine += "\\n";
        else
            strLine += *p;
    }
    strLine += '\n';
    // The file is opened for appending and closed on each call, so each line is written out before
    // the call returns.
    if (std::FILE* pFile = std::fopen(s_pszLog, "a"))
    {
        std::fputs(strLine.c_str(), pFile);
        std::fclose(pFile);
    }
}

void ReportFirstPaint()
{
    static bool s_bReported = false;
    if (s_bReported)
        return;
    // The flag is set before the variable is read, so only the first call can report. Unset, empty
    // or a leading '0' stays silent.
    s_bReported = true;
    const char* pszReport = std::getenv("QUARN_REPORT_FIRST_PAINT");
    if (pszReport != nullptr && *pszReport != '\0' && *pszReport != '0')
    {
        std::fputs("quarn-first-paint\n", stderr);
        // The flush puts the line out at once, even when stderr is buffered.
        std::fflush(stderr);
    }
}

} // namespace quarn::win32
