// Base of the objects that drive libjpeg: its error manager as virtual operations, reached from
// libjpeg's callbacks through the process-wide map from a library object to its driver.
// Single-threaded: the map has no lock.
#pragma once

#include "jpeg/JPEGLibrary.h"
#include "platform/afx/CMapPtrToPtr.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class COXJPEGProcessor : public CObject
{
public:
    COXJPEGProcessor();
    ~COXJPEGProcessor() override;

    CString GetMessages() const { return m_strMessages; }

    // Prepares a caller-owned error manager in place of jpeg_std_error; the caller registers
    // this object under the library object's address before the first library call.
    BOOL InitErrorMgr(jpeg_error_mgr* err);

    // Destroys the library object and throws COXJPEGException*; never returns.
    [[noreturn]] virtual void ErrorExit(j_common_ptr cinfo);
    virtual void OutputMessage(j_common_ptr cinfo);
    virtual void EmitMessage(j_common_ptr cinfo, int msg_level);
    // buffer must hold JMSG_LENGTH_MAX characters; the text is cut to fit.
    virtual void FormatMessage(j_common_ptr cinfo, char* buffer);
    virtual void ResetErrorMgr(j_common_ptr cinfo);

    // Library object address -> driving COXJPEGProcessor*; block size 10.
    static CMapPtrToPtr& GetProcessorMap();

protected:
    CString m_strMessages;

private:
    static COXJPEGProcessor* FindProcessor(j_common_ptr cinfo);
    static void OnErrorExit(j_common_ptr cinfo);
    static void OnEmitMessage(j_common_ptr cinfo, int msg_level);
    static void OnOutputMessage(j_common_ptr cinfo);
    static void OnFormatMessage(j_common_ptr cinfo, char* buffer);
    static void OnResetErrorMgr(j_common_ptr cinfo);
};
