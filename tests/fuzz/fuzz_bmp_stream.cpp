// The BMP stream's reader on arbitrary files, driven as a compressor drives it: headers read
// by StartInput, then every row fetched and compressed into memory.
#include "jpeg/COXBMPStream.h"
#include "jpeg/COXJPEGException.h"
#include "jpeg/COXJPEGProcessor.h"
#include "platform/afx/CMemFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{

// A compression object under this processor for its lifetime; ErrorExit may destroy it first,
// which makes the destroy below a no-op.
class CompressSession : public COXJPEGProcessor
{
public:
    CompressSession()
    {
        GetProcessorMap().SetAt(&cinfo, this);
        InitErrorMgr(&err);
        cinfo.err = &err;
        jpeg_create_compress(&cinfo);
    }
    ~CompressSession() override
    {
        GetProcessorMap().RemoveKey(&cinfo);
        jpeg_destroy_compress(&cinfo);
    }
    CompressSession(const CompressSession&) = delete;
    CompressSession& operator=(const CompressSession&) = delete;

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
};

void Compress(CompressSession& session, COXBMPStream& stream, unsigned char** ppOut,
              unsigned long* pnOut)
{
    j_compress_ptr cinfo = &session.cinfo;
    cinfo->in_color_space = JCS_RGB;
    cinfo->input_components = 3;
    jpeg_set_defaults(cinfo);
    jpeg_mem_dest(cinfo, ppOut, pnOut);
    stream.InitInput(cinfo);
    stream.StartInput(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height)
    {
        const JDIMENSION nRows = stream.GetPixelRows(cinfo);
        jpeg_write_scanlines(cinfo, stream.m_buffer, nRows);
    }
    stream.FinishInput(cinfo);
    jpeg_finish_compress(cinfo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file;
    fuzzsupport::LoadInput(file, data, size);
    unsigned char* pOut = nullptr;
    unsigned long nOut = 0;
    {
        COXBMPStream stream(&file);
        CompressSession session;
        try
        {
            Compress(session, stream, &pOut, &nOut);
        }
        catch (COXJPEGException* e)
        {
            e->Delete();
        }
    }
    std::free(pOut);
    return 0;
}
