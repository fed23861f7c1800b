// The JPEG conversion on arbitrary files: written to one temporary ".jpg" file per process and
// loaded as the launcher loads its pictures, conversion and COXDIB read included. Inputs whose
// header claims a picture of more than a few megapixels but no more than the BMP writer takes
// are skipped: a few of those bytes keep an instrumented decoder busy for seconds.
#include "image/LoadDIBFromFile.h"
#include "jpeg/COXBMPStream.h"
#include "tests/fuzz/FuzzSupport.h"

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
// Four megapixels of colour: several times the launcher's largest picture.
const unsigned long long kMaxDecodedBytes = 4ULL * 1024 * 1024 * 3;

struct HeaderProbe
{
    jpeg_error_mgr err;
    std::jmp_buf jump;
};

void OnProbeError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<HeaderProbe*>(cinfo->err)->jump, 1);
}

void OnProbeMessage(j_common_ptr, int)
{
}

// Pixel bytes the header claims, 0 when it does not read; no object here has a destructor, so
// leaving by longjmp is safe.
unsigned long long GetClaimedBytes(const uint8_t* data, size_t size)
{
    jpeg_decompress_struct cinfo;
    HeaderProbe probe;
    cinfo.err = jpeg_std_error(&probe.err);
    probe.err.error_exit = OnProbeError;
    probe.err.emit_message = OnProbeMessage;
    jpeg_create_decompress(&cinfo);
    unsigned long long nBytes = 0;
    if (setjmp(probe.jump) == 0)
    {
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        jpeg_read_header(&cinfo, TRUE);
        jpeg_calc_output_dimensions(&cinfo);
        nBytes = static_cast<unsigned long long>(cinfo.output_width) * cinfo.output_height *
                 cinfo.output_components;
    }
    jpeg_destroy_decompress(&cinfo);
    return nBytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Claims past the writer's cap still run: their refusal is cheap and is what to exercise.
    const unsigned long long nClaimed = GetClaimedBytes(data, size);
    if (nClaimed > kMaxDecodedBytes && nClaimed <= OXBMP_MAX_PIXEL_BYTES)
        return -1;
    static const fuzzsupport::ScratchFile picture("fuzz_jpeg_convert.jpg");
    fuzzsupport::SilenceMessageBoxes();
    const std::string& path = picture.Write(data, size);
    std::unique_ptr<COXDIB> pDIB(LoadDIBFromFile(path.c_str()));
    return 0;
}
