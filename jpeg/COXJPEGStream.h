// The JPEG file of a conversion, opened by path, and the libjpeg calls made on the compressed
// side. Input goes through a 4096-byte source that never suspends: a file that ends early gets
// one warning and a fake end-of-image marker. The compression side is carried but unused.
#pragma once

#include "jpeg/JPEGLibrary.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class COXJPEGStream : public CObject
{
public:
    explicit COXJPEGStream(CString strPath);
    ~COXJPEGStream() override;

    virtual BOOL InstallDestination(j_compress_ptr cinfo);
    virtual BOOL StartCompress(j_compress_ptr cinfo);
    virtual BOOL FinishCompress(j_compress_ptr cinfo);
    virtual BOOL WriteScanlines(j_compress_ptr cinfo, JSAMPARRAY rows, JDIMENSION nRows);
    // Installs the source on the open file and reads the header; an image is required.
    virtual BOOL ReadHeader(j_decompress_ptr cinfo);
    virtual BOOL StartDecompress(j_decompress_ptr cinfo);
    virtual BOOL FinishDecompress(j_decompress_ptr cinfo);
    virtual JDIMENSION ReadScanlines(j_decompress_ptr cinfo, JSAMPARRAY rows, JDIMENSION nMaxRows);
    virtual jvirt_barray_ptr* ReadCoefficients(j_decompress_ptr cinfo);
    virtual void CopyCriticalParameters(j_decompress_ptr srcinfo, j_compress_ptr dstinfo);
    virtual void WriteCoefficients(j_compress_ptr cinfo, jvirt_barray_ptr* coefArrays);

    // Throws CFileException: badPath for an empty path, or the open failure naming the file.
    virtual void Open(UINT nOpenFlags);
    // Error path: closes without raising file errors.
    virtual void Abort();
    // May throw CFileException; the file is deleted all the same.
    virtual void Close();

    CFile* GetFile() const { return m_pFile; }

protected:
    CFile* m_pFile;
    CString m_strPath;
    BOOL m_bDetachOnClose;
};
