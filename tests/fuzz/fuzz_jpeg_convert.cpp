// The JPEG conversion on arbitrary files: written to one temporary ".jpg" file per process and
// loaded as the launcher loads its pictures, conversion and COXDIB read included.
#include "image/LoadDIBFromFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::ScratchFile picture("fuzz_jpeg_convert.jpg");
    fuzzsupport::SilenceMessageBoxes();
    const std::string& path = picture.Write(data, size);
    std::unique_ptr<COXDIB> pDIB(LoadDIBFromFile(path.c_str()));
    return 0;
}
