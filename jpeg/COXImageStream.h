// Abstract stream between libjpeg and an uncompressed image file: a one-row sample buffer
// shared with libjpeg, the file's open / abort / close rules, and byte reads and writes that
// absorb file exceptions (the caller raises the library error). Other exceptions pass through.
#pragma once

#include "jpeg/JPEGLibrary.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class COXImageStream : public CObject
{
public:
    // A file handed in stays the caller's: the stream never closes or deletes it.
    explicit COXImageStream(CFile* pFile);
    ~COXImageStream() override;

    virtual BOOL StartInput(j_compress_ptr cinfo) = 0;
    virtual BOOL FinishInput(j_compress_ptr cinfo) = 0;
    virtual JDIMENSION GetPixelRows(j_compress_ptr cinfo) = 0;
    virtual BOOL StartOutput(j_decompress_ptr cinfo) = 0;
    virtual BOOL FinishOutput(j_decompress_ptr cinfo) = 0;
    virtual BOOL PutPixelRows(j_decompress_ptr cinfo, JDIMENSION nRows) = 0;
    virtual BOOL InitInput(j_compress_ptr cinfo) = 0;
    virtual BOOL InitOutput(j_decompress_ptr cinfo, int nUnused) = 0;

    // Throws CFileException (badPath without file and path, or the open failure).
    virtual void Open(UINT nOpenFlags);
    virtual void Abort();
    virtual void Close();

    UINT ReadBytes(void* pBuf, UINT nCount);
    BOOL WriteBytes(const void* pBuf, UINT nCount);

    CFile* GetFile() const { return m_pFile; }

    // Read directly by the decoder; owned by the library's image pool.
    JSAMPARRAY m_buffer;
    JDIMENSION m_nBufferHeight;

protected:
    CFile* m_pFile;
    CString m_strPath;
    BOOL m_bDetachOnClose;
};
