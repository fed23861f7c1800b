// JPEG file stream: opening by path, the 4096-byte libjpeg source and destination over a CFile,
// and thin wrappers of the libjpeg calls on the compressed side.
#include "jpeg/COXJPEGStream.h"

#include "jpeg/StreamFile.h"

namespace
{
// pub must stay the first member: every callback casts cinfo->src, which points at pub, back to
// SourceManager, so moving it would break each of those casts.
struct SourceManager
{
    jpeg_source_mgr pub;
    // Not owned here; ReadHeader copies the stream's m_pFile into it, and the stream alone opens
    // and closes that file.
    CFile* pFile;
    JOCTET* buffer;
    // TRUE until the first fill, which tells an empty file (a fatal error) from a file that ends
    // early (a warning).
    boolean bStartOfFile;
};

// Same first-member layout as SourceManager, for the same casts from cinfo->dest.
struct DestinationManager
{
    jpeg_destination_mgr pub;
    CFile* pFile;
    // Null until InitDestination allocates it from the image pool for each compression.
    JOCTET* buffer;
};

// Every fill asks the file for a whole buffer.
const size_t kBufferSize = 4096;

// libjpeg calls this when reading begins, so the empty-file check holds again for a new image on
// the same manager.
void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<SourceManager*>(cinfo->src)->bStartOfFile = TRUE;
}

// Never returns FALSE, so libjpeg never suspends: each call refills the buffer with up to 4096
// bytes from the file.
boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    SourceManager* src = reinterpret_cast<SourceManager*>(cinfo->src);
    UINT nRead = 0;
    // With no file, nRead stays 0 and the call takes the same path as end of file.
    if (src->pFile != nullptr)
    {
        try
        {
            nRead = src->pFile->Read(src->buffer, kBufferSize);
        }
        catch (CFileException* e)
        {
            // A failed read is an early end of file: the image is completed from what came.
            e->Delete();
            nRead = 0;
        }
    }

    if (nRead == 0)
    {
        // ERREXIT goes to the library's error handler and does not come back here, so an empty
        // file yields no data.
        if (src->bStartOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // Later, two bytes (0xFF, JPEG_EOI) make an end-of-image marker, so the decoder finishes
        // instead of waiting for more input.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        nRead = 2;
    }

    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = nRead;
    // Cleared after any fill, so every later zero-byte read warns rather than failing.
    src->bStartOfFile = FALSE;
    return TRUE;
}

// Drops whole buffers until the rest fits. For example, skipping 5000 with 100 buffered leaves
// 4900, one fill leaves 804 after the next full buffer, and then the pointer moves 804 bytes.
void SkipInputData(j_decompress_ptr cinfo, long nBytes)
{
    jpeg_source_mgr* src = cinfo->src;
    // A count of zero or less skips nothing.
    if (nBytes <= 0)
        return;
    while (nBytes > static_cast<long>(src->bytes_in_buffer))
    {
        nBytes -= static_cast<long>(src->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->next_input_byte += nBytes;
    src->bytes_in_buffer -= static_cast<size_t>(nBytes);
}

// Nothing to release: the file belongs to the stream's Close or Abort, and the buffer to libjpeg's
// pool.
void TermSource(j_decompress_ptr /*cinfo*/)
{
}

// Writes nCount bytes to the file; a missing file or a CFileException both end in JERR_FILE_WRITE
// through the error handler.
void WriteOut(j_compress_ptr cinfo, const JOCTET* pData, size_t nCount)
{
    DestinationManager* dest = reinterpret_cast<DestinationManager*>(cinfo->dest);
    bool bFailed = dest->pFile == nullptr;
    try
    {
        if (!bFailed)
            dest->pFile->Write(pData, static_cast<UINT>(nCount));
    }
    catch (CFileException* e)
    {
        e->Delete();
        bFailed = true;
    }
    if (bFailed)
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

// The image pool is freed when the compression finishes or is aborted, so each compression gets a
// fresh 4096-byte buffer.
void InitDestination(j_compress_ptr cinfo)
{
    DestinationManager* dest = reinterpret_cast<DestinationManager*>(cinfo->dest);
    dest->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kBufferSize * sizeof(JOCTET)));
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kBufferSize;
}

// libjpeg calls this only when the buffer is full, so the whole 4096 bytes are written before it
// is reset.
boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    DestinationManager* dest = reinterpret_cast<DestinationManager*>(cinfo->dest);
    WriteOut(cinfo, dest->buffer, kBufferSize);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kBufferSize;
    return TRUE;
}

// Flushes the partly filled tail: with 1000 bytes still free, 3096 are written; nothing is written
// when the buffer is empty.
void TermDestination(j_compress_ptr cinfo)
{
    DestinationManager* dest = reinterpret_cast<DestinationManager*>(cinfo->dest);
    const size_t nCount = kBufferSize - dest->pub.free_in_buffer;
    if (nCount != 0)
        WriteOut(cinfo, dest->buffer, nCount);
}
} // namespace

// No file is opened here; Open must come before ReadHeader or InstallDestination, which copy
// m_pFile.
COXJPEGStream::COXJPEGStream(CString strPath)
    : m_pFile(nullptr), m_strPath(std::move(strPath)), m_bDetachOnClose(TRUE)
{
}

COXJPEGStream::~COXJPEGStream()
{
    // A destructor must not throw: a failing close is dropped here.
    try
    {
        COXJPEGStream::Close();
    }
    catch (CException* e)
    {
        e->Delete();
    }
}

void COXJPEGStream::Open(UINT nOpenFlags)
{
    // Does nothing when a file is already set.
    OpenStreamFile(m_pFile, m_strPath, nOpenFlags);
}

void COXJPEGStream::Close()
{
    // Releases without bAbort, so file errors from the close can throw.
    ReleaseStreamFile(m_pFile, m_strPath, m_bDetachOnClose, false);
}

void COXJPEGStream::Abort()
{
    ReleaseStreamFile(m_pFile, m_strPath, m_bDetachOnClose, true);
}

// The manager and its buffer are allocated once per decompression object; callbacks and file are
// set again on every call.
BOOL COXJPEGStream::ReadHeader(j_decompress_ptr cinfo)
{
    if (cinfo->src == nullptr)
    {
        // Once per decompression object, from its permanent pool: freed with the object.
        SourceManager* src = static_cast<SourceManager*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(SourceManager)));
        src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kBufferSize * sizeof(JOCTET)));
        cinfo->src = &src->pub;
    }
    SourceManager* src = reinterpret_cast<SourceManager*>(cinfo->src);
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->pFile = m_pFile;
    src->bStartOfFile = TRUE;
    // An empty buffer makes libjpeg's first read call FillInputBuffer, and it drops any bytes left
    // over from an earlier use.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;

    // The returned status is ignored: with TRUE an image is required, and failures reach the
    // caller through the error handler.
    jpeg_read_header(cinfo, TRUE);
    return TRUE;
}

// Like the other wrappers, it returns TRUE whenever the libjpeg call comes back; errors go through
// the error handler.
BOOL COXJPEGStream::StartDecompress(j_decompress_ptr cinfo)
{
    jpeg_start_decompress(cinfo);
    return TRUE;
}

BOOL COXJPEGStream::FinishDecompress(j_decompress_ptr cinfo)
{
    jpeg_finish_decompress(cinfo);
    return TRUE;
}

JDIMENSION COXJPEGStream::ReadScanlines(j_decompress_ptr cinfo, JSAMPARRAY rows,
                                        JDIMENSION nMaxRows)
{
    // May return fewer rows than nMaxRows; the caller loops until output_scanline reaches
    // output_height.
    return jpeg_read_scanlines(cinfo, rows, nMaxRows);
}

jvirt_barray_ptr* COXJPEGStream::ReadCoefficients(j_decompress_ptr cinfo)
{
    return jpeg_read_coefficients(cinfo);
}

void COXJPEGStream::CopyCriticalParameters(j_decompress_ptr srcinfo, j_compress_ptr dstinfo)
{
    jpeg_copy_critical_parameters(srcinfo, dstinfo);
}

// Must run before StartCompress or WriteCoefficients; the buffer stays null until InitDestination.
BOOL COXJPEGStream::InstallDestination(j_compress_ptr cinfo)
{
    if (cinfo->dest == nullptr)
    {
        DestinationManager* dest = static_cast<DestinationManager*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(DestinationManager)));
        dest->buffer = nullptr;
        cinfo->dest = &dest->pub;
    }
    DestinationManager* dest = reinterpret_cast<DestinationManager*>(cinfo->dest);
    dest->pub.init_destination = InitDestination;
    dest->pub.empty_output_buffer = EmptyOutputBuffer;
    dest->pub.term_destination = TermDestination;
    dest->pFile = m_pFile;
    return TRUE;
}

BOOL COXJPEGStream::StartCompress(j_compress_ptr cinfo)
{
    // TRUE writes a complete set of tables into the output.
    jpeg_start_compress(cinfo, TRUE);
    return TRUE;
}

BOOL COXJPEGStream::WriteScanlines(j_compress_ptr cinfo, JSAMPARRAY rows, JDIMENSION nRows)
{
    // The count of rows accepted is not checked.
    jpeg_write_scanlines(cinfo, rows, nRows);
    return TRUE;
}

BOOL COXJPEGStream::FinishCompress(j_compress_ptr cinfo)
{
    jpeg_finish_compress(cinfo);
    return TRUE;
}

// Used in place of StartCompress and WriteScanlines when coefficients are copied rather than
// pixels.
void COXJPEGStream::WriteCoefficients(j_compress_ptr cinfo, jvirt_barray_ptr* coefArrays)
{
    jpeg_write_coefficients(cinfo, coefArrays);
}
