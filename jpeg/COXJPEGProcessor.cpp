// libjpeg's error manager routed to COXJPEGProcessor objects: errors become thrown
// COXJPEGException*, warnings and trace messages are kept as text, one line each.
#include "jpeg/COXJPEGProcessor.h"

#include "jpeg/COXJPEGException.h"

// Exported by libjpeg but not declared in its public headers.
extern "C" const char* const jpeg_std_message_table[];

namespace
{
// Created at start-up, as the rest of the process expects the map to exist before any decode.
CMapPtrToPtr g_processorMap(10);
} // namespace

CMapPtrToPtr& COXJPEGProcessor::GetProcessorMap()
{
    return g_processorMap;
}

COXJPEGProcessor::COXJPEGProcessor() = default;

COXJPEGProcessor::~COXJPEGProcessor() = default;

BOOL COXJPEGProcessor::InitErrorMgr(jpeg_error_mgr* err)
{
    err->error_exit = OnErrorExit;
    err->emit_message = OnEmitMessage;
    err->output_message = OnOutputMessage;
    err->format_message = OnFormatMessage;
    err->reset_error_mgr = OnResetErrorMgr;
    err->trace_level = 0;
    err->num_warnings = 0;
    err->msg_code = 0;
    err->jpeg_message_table = jpeg_std_message_table;
    err->last_jpeg_message = static_cast<int>(JMSG_LASTMSGCODE) - 1;
    err->addon_message_table = nullptr;
    err->first_addon_message = 0;
    err->last_addon_message = 0;
    return TRUE;
}

void COXJPEGProcessor::ErrorExit(j_common_ptr cinfo)
{
    // Unregister first: callbacks made while the object is destroyed must find nothing.
    GetProcessorMap().RemoveKey(cinfo);
    OutputMessage(cinfo);
    jpeg_destroy(cinfo);
    char buffer[JMSG_LENGTH_MAX];
    FormatMessage(cinfo, buffer);
    throw new COXJPEGException(cinfo->err->msg_code, buffer);
}

void COXJPEGProcessor::OutputMessage(j_common_ptr cinfo)
{
    char buffer[JMSG_LENGTH_MAX];
    FormatMessage(cinfo, buffer);
    m_strMessages += buffer;
    m_strMessages += "\n";
}

void COXJPEGProcessor::EmitMessage(j_common_ptr cinfo, int msg_level)
{
    jpeg_error_mgr* err = cinfo->err;
    if (msg_level < 0)
    {
        // Corrupt data tends to repeat a warning per block: keep the first only.
        if (err->num_warnings == 0 || err->trace_level >= 3)
            OutputMessage(cinfo);
        err->num_warnings++;
    }
    else if (err->trace_level >= msg_level)
    {
        OutputMessage(cinfo);
    }
}

void COXJPEGProcessor::FormatMessage(j_common_ptr cinfo, char* buffer)
{
    jpeg_error_mgr* err = cinfo->err;
    const int nCode = err->msg_code;
    const char* pszText = nullptr;
    if (nCode > 0 && nCode <= err->last_jpeg_message)
        pszText = err->jpeg_message_table[nCode];
    else if (err->addon_message_table != nullptr && nCode >= err->first_addon_message &&
             nCode <= err->last_addon_message)
        pszText = err->addon_message_table[nCode - err->first_addon_message];

    if (pszText == nullptr)
    {
        err->msg_parm.i[0] = nCode;
        pszText = err->jpeg_message_table[0];
    }

    bool bStringParam = false;
    for (const char* p = pszText; *p != '\0'; ++p)
    {
        if (*p == '%')
        {
            bStringParam = p[1] == 's';
            break;
        }
    }

    // The table's texts are formats with at most one string or eight integers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (bStringParam)
    {
        // The string parameter is not guaranteed to be terminated within its array.
        char szParam[JMSG_STR_PARM_MAX + 1];
        for (int i = 0; i < JMSG_STR_PARM_MAX; ++i)
            szParam[i] = err->msg_parm.s[i];
        szParam[JMSG_STR_PARM_MAX] = '\0';
        std::snprintf(buffer, JMSG_LENGTH_MAX, pszText, szParam);
    }
    else
    {
        const int* p = err->msg_parm.i;
        std::snprintf(buffer, JMSG_LENGTH_MAX, pszText, p[0], p[1], p[2], p[3], p[4], p[5], p[6],
                      p[7]);
    }
#pragma GCC diagnostic pop
}

void COXJPEGProcessor::ResetErrorMgr(j_common_ptr cinfo)
{
    cinfo->err->num_warnings = 0;
    cinfo->err->msg_code = 0;
    m_strMessages.Empty();
}

COXJPEGProcessor* COXJPEGProcessor::FindProcessor(j_common_ptr cinfo)
{
    void* pValue = nullptr;
    if (!GetProcessorMap().Lookup(cinfo, pValue))
        return nullptr;
    return static_cast<COXJPEGProcessor*>(pValue);
}

void COXJPEGProcessor::OnErrorExit(j_common_ptr cinfo)
{
    if (COXJPEGProcessor* pProcessor = FindProcessor(cinfo))
        pProcessor->ErrorExit(cinfo);
}

void COXJPEGProcessor::OnEmitMessage(j_common_ptr cinfo, int msg_level)
{
    if (COXJPEGProcessor* pProcessor = FindProcessor(cinfo))
        pProcessor->EmitMessage(cinfo, msg_level);
}

void COXJPEGProcessor::OnOutputMessage(j_common_ptr cinfo)
{
    if (COXJPEGProcessor* pProcessor = FindProcessor(cinfo))
        pProcessor->OutputMessage(cinfo);
}

void COXJPEGProcessor::OnFormatMessage(j_common_ptr cinfo, char* buffer)
{
    if (COXJPEGProcessor* pProcessor = FindProcessor(cinfo))
        pProcessor->FormatMessage(cinfo, buffer);
}

void COXJPEGProcessor::OnResetErrorMgr(j_common_ptr cinfo)
{
    if (COXJPEGProcessor* pProcessor = FindProcessor(cinfo))
        pProcessor->ResetErrorMgr(cinfo);
}
