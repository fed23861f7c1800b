// Test helpers of the JPEG layer: libjpeg compression for fixtures, BMP parsing, djpeg.
#include "JPEGTestSupport.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
// posix_spawnp hands djpeg this process's environment, so PATH and the rest reach the child
// unchanged.
extern char** environ;
#endif

namespace jpegtest
{
namespace
{
// The fixtures are made with libjpeg's own error manager: a failure there is a broken test.
Bytes Compress(jpeg_compress_struct& cinfo, const std::vector<JSAMPLE>& pixels, int nRowBytes)
{
    unsigned char* pOut = nullptr;
    unsigned long nOut = 0;
    // libjpeg allocates the output buffer itself and stores its address and size in pOut and nOut;
    // nOut holds the full length only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &pOut, &nOut);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        // Rows are interleaved samples, nRowBytes apart; next_scanline advances by one per
        // jpeg_write_scanlines call, which ends the loop after image_height rows.
        JSAMPROW row = const_cast<JSAMPLE*>(&pixels[cinfo.next_scanline * size_t(nRowBytes)]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied out before the compressor is destroyed and the libjpeg buffer is
    // released with free.
    Bytes result(pOut, pOut + nOut);
    jpeg_destroy_compress(&cinfo);
    std::free(pOut);
    return result;
}

// Little-endian read of nSize bytes, taking the highest byte first: bytes 0x36 0x04 at nOffset
// with nSize 2 give 0x0436, 1078. The caller must make sure nOffset + nSize is within bytes.
uint32_t GetLE(const Bytes& bytes, size_t nOffset, int nSize)
{
    uint32_t nValue = 0;
    for (int i = nSize - 1; i >= 0; --i)
        nValue = (nValue << 8) | bytes[nOffset + i];
    return nValue;
}
} // namespace

Bytes MakeJPEG(const JPEGOptions& options)
{
    jpeg_compress_struct cinfo{};
    // err must outlive cinfo, whose err field points at it until Compress destroys the object.
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    cinfo.image_width = static_cast<JDIMENSION>(options.nWidth);
    cinfo.image_height = static_cast<JDIMENSION>(options.nHeight);
    cinfo.input_components = options.nComponents;
    // Any component count other than 1 or 4 is fed to libjpeg as RGB.
    cinfo.in_color_space = options.nComponents == 1   ? JCS_GRAYSCALE
                           : options.nComponents == 4 ? JCS_CMYK
                                                      : JCS_RGB;
    // jpeg_set_defaults reads in_color_space and resets the component settings, so it comes after
    // the colour space and before the sampling, restart and density overrides.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.nQuality, TRUE);
    if (options.nComponents == 3)
    {
        // Component 0 is luma after the defaults; the chroma components keep their 1x1 factors, so
        // nHSamp and nVSamp alone choose 4:4:4, 4:2:2 or 4:2:0.
        cinfo.comp_info[0].h_samp_factor = options.nHSamp;
        cinfo.comp_info[0].v_samp_factor = options.nVSamp;
    }
    if (options.bProgressive)
        jpeg_simple_progression(&cinfo);
    // Counted in MCUs; 0 writes no restart markers.
    cinfo.restart_interval = static_cast<unsigned>(options.nRestartInterval);
    cinfo.density_unit = static_cast<UINT8>(options.nDensityUnit);
    cinfo.X_density = static_cast<UINT16>(options.nXDensity);
    cinfo.Y_density = static_cast<UINT16>(options.nYDensity);

    const int nRowBytes = options.nWidth * options.nComponents;
    std::vector<JSAMPLE> pixels(size_t(nRowBytes) * options.nHeight);
    // A fixed seed makes the same options give the same JPEG bytes on every run.
    std::minstd_rand noise(12345);
    for (int y = 0; y < options.nHeight; ++y)
        for (int x = 0; x < options.nWidth; ++x)
            for (int c = 0; c < options.nComponents; ++c)
            {
                // For x 1, y 2, c 0 this is 3 + 10 + 0 plus noise 0 to 47; values past 255 wrap
                // through the mask, so 300 becomes 44.
                const int v = x * (3 + c) + y * (5 - c) + c * 60 + int(noise() % 48);
                pixels[size_t(y) * nRowBytes + size_t(x) * options.nComponents + c] =
                    static_cast<JSAMPLE>(v & 0xFF);
            }
    // Compress finishes and destroys cinfo, so it must not be used afterwards.
    return Compress(cinfo, pixels, nRowBytes);
}

Bytes MakeTablesOnlyJPEG()
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    unsigned char* pOut = nullptr;
    unsigned long nOut = 0;
    jpeg_mem_dest(&cinfo, &pOut, &nOut);
    // Without jpeg_start_compress only the tables are written, which is why no width or height is
    // set above.
    jpeg_write_tables(&cinfo);
    Bytes result(pOut, pOut + nOut);
    jpeg_destroy_compress(&cinfo);
    std::free(pOut);
    return result;
}

BmpFixture SmallBmp(const Bytes& bits)
{
    BmpFixture fixture;
    fixture.width = 3;
    fixture.height = 2;
    fixture.xPels = 0;
    fixture.yPels = 0;
    fixture.bits = bits;
    return fixture;
}

std::vector<RGBQUAD> RampColors(int nEntries)
{
    std::vector<RGBQUAD> colors;
    for (int i = 0; i < nEntries; ++i)
        colors.push_back(RGBQUAD{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0x77});
    return colors;
}

bool ParseBMP(const Bytes& bytes, ParsedBMP& bmp)
{
    // 54 bytes hold the 14-byte file header and the 40-byte info header, so every GetLE read below
    // stays in range.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
    {
        ADD_FAILURE() << "not a BMP file image of at least 54 bytes (" << bytes.size() << ")";
        return false;
    }
    bmp.nFileSize = GetLE(bytes, 2, 4);
    bmp.nDataOffset = GetLE(bytes, 10, 4);
    bmp.nHeaderSize = GetLE(bytes, 14, 4);
    bmp.nWidth = int32_t(GetLE(bytes, 18, 4));
    bmp.nHeight = int32_t(GetLE(bytes, 22, 4));
    bmp.nPlanes = int(GetLE(bytes, 26, 2));
    bmp.nBitCount = int(GetLE(bytes, 28, 2));
    bmp.nCompression = GetLE(bytes, 30, 4);
    bmp.nXPels = int32_t(GetLE(bytes, 38, 4));
    bmp.nYPels = int32_t(GetLE(bytes, 42, 4));
    bmp.nColorsUsed = GetLE(bytes, 46, 4);
    // A negative height, which marks a top-down BMP, is refused along with every depth but 8 and
    // 24 bits.
    if (bmp.nWidth <= 0 || bmp.nHeight <= 0 || (bmp.nBitCount != 8 && bmp.nBitCount != 24))
    {
        ADD_FAILURE() << "unexpected BMP: " << bmp.nWidth << "x" << bmp.nHeight << ", "
                      << bmp.nBitCount << " bits";
        return false;
    }
    // The colour table lies between the info header and the pixel data: a 40-byte header and an
    // offset of 1078 give 1024 bytes, 256 entries; at 24 bits it is usually empty.
    const size_t nTableStart = 14 + size_t(bmp.nHeaderSize);
    if (bmp.nDataOffset < nTableStart || bmp.nDataOffset > bytes.size())
    {
        ADD_FAILURE() << "pixel data offset " << bmp.nDataOffset << " out of the file";
        return false;
    }
    bmp.colorTable.assign(bytes.begin() + long(nTableStart), bytes.begin() + bmp.nDataOffset);
    const size_t nDataWidth = size_t(bmp.nWidth) * size_t(bmp.nBitCount / 8);
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 9 data bytes in a 12-byte
    // row, with 3 pad bytes.
    bmp.nRowWidth = (nDataWidth + 3) & ~size_t(3);
    if (bmp.nDataOffset + bmp.nRowWidth * size_t(bmp.nHeight) > bytes.size())
    {
        ADD_FAILURE() << "pixel rows run past the end of the " << bytes.size() << " bytes";
        return false;
    }
    // bmp may hold an earlier parse, so its rows and pads are emptied before refilling.
    bmp.rows.clear();
    bmp.pads.clear();
    for (int32_t y = 0; y < bmp.nHeight; ++y)
    {
        auto row = bytes.begin() + long(bmp.nDataOffset + size_t(y) * bmp.nRowWidth);
        bmp.rows.emplace_back(row, row + long(nDataWidth));
        bmp.pads.emplace_back(row + long(nDataWidth), row + long(bmp.nRowWidth));
    }
    return true;
}

Bytes ReadFileBytes(const std::string& path)
{
    // A missing or unreadable file gives an empty result rather than an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes MemFileBytes(const CMemFile& file)
{
    const BYTE* p = file.GetData();
    // A file with no buffer gives an empty result.
    return p == nullptr ? Bytes() : Bytes(p, p + file.GetLength());
}

void FillMemFile(CMemFile& file, const Bytes& bytes)
{
    file.Write(bytes.data(), UINT(bytes.size()));
    // The bytes go in at the current position; rewinding lets readers start at byte 0.
    file.SeekToBegin();
}

Bytes RunDjpeg(const std::string& jpegPath, const std::string& bmpPath, std::string& error)
{
#ifdef _WIN32
    (void)jpegPath;
    (void)bmpPath;
    error = "djpeg is only run on Linux";
    return Bytes();
#else
    // The input path comes last, after every option; argv points into these strings, so args must
    // live until the spawn returns.
    std::vector<std::string> args = {"djpeg",     "-bmp",     "-dct",  "fast",
                                     "-nosmooth", "-outfile", bmpPath, jpegPath};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // djpeg's standard error goes to /dev/null, keeping its warnings out of the test output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number itself instead of setting errno.
    const int nSpawn = posix_spawnp(&pid, "djpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nSpawn != 0)
    {
        error = "cannot run djpeg (" + std::string(std::strerror(nSpawn)) +
                "): install libjpeg-turbo-progs so that djpeg is on PATH";
        return Bytes();
    }
    int nStatus = 0;
    // Waiting for the child ensures the BMP is fully written before it is read.
    waitpid(pid, &nStatus, 0);
    // djpeg exits with 2 after warnings, as for a truncated file.
    if (!WIFEXITED(nStatus) || (WEXITSTATUS(nStatus) != 0 && WEXITSTATUS(nStatus) != 2))
    {
        error = "djpeg failed on " + jpegPath + " with status " + std::to_string(nStatus);
        return Bytes();
    }
    return ReadFileBytes(bmpPath);
#endif
}

DecompressSession::DecompressSession()
{
    // The map is keyed by cinfo's address and filled before jpeg_create_decompress, so the entry
    // exists from the libjpeg object's first call on.
    GetProcessorMap().SetAt(&cinfo, this);
    InitErrorMgr(&err);
    // libjpeg requires the error manager to be in place before the object is created.
    cinfo.err = &err;
    jpeg_create_decompress(&cinfo);
}

DecompressSession::~DecompressSession()
{
    GetProcessorMap().RemoveKey(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

CompressSession::CompressSession()
{
    GetProcessorMap().SetAt(&cinfo, this);
    InitErrorMgr(&err);
    cinfo.err = &err;
    jpeg_create_compress(&cinfo);
}

CompressSession::~CompressSession()
{
    GetProcessorMap().RemoveKey(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

FailingMemFile::FailingMemFile(Failure failure, DWORD nAllowedBytes, bool* pbDeleted)
    : m_failure(failure), m_nAllowedBytes(nAllowedBytes), m_pbDeleted(pbDeleted)
{
}

FailingMemFile::~FailingMemFile()
{
    if (m_pbDeleted != nullptr)
        *m_pbDeleted = true;
}

void FailingMemFile::Write(const void* lpBuf, UINT nCount)
{
    // The check uses the end position of this write: with 100 allowed, writing 20 bytes at
    // position 90 throws, and none of the 20 are written.
    if (GetPosition() + nCount > m_nAllowedBytes)
    {
        if (m_failure == memoryError)
            throw new CMemoryException;
        throw new CFileException(CFileException::diskFull, -1);
    }
    CMemFile::Write(lpBuf, nCount);
}

UINT FailingMemFile::Read(void* lpBuf, UINT nCount)
{
    // Reads fail only once a test sets m_bFailReads.
    if (m_bFailReads)
        throw new CFileException(CFileException::hardIO, -1);
    return CMemFile::Read(lpBuf, nCount);
}

PlantedJPEGStream::~PlantedJPEGStream()
{
    // Open clears m_pPlanted when the stream takes the file, so only a file never handed over is
    // deleted here.
    delete m_pPlanted; // never opened
}

void ClosingSpyFile::Close()
{
    *m_pbClosed = true;
    // The flag is set before the planted failure, so a close that throws still counts as closed.
    if (m_bFailClose)
        throw new CFileException(CFileException::diskFull, -1, "planted.jpg");
    FailingMemFile::Close();
}

void ClosingSpyFile::Abort()
{
    *m_pbClosed = true;
    FailingMemFile::Abort();
}

std::string DescribeFirstDifference(const Bytes& expected, const Bytes& actual)
{
    std::ostringstream out;
    // Expected {1, 2, 3} against {1, 5} gives "size: expected 3, got 2; first difference at byte
    // 1: expected 2, got 5"; equal inputs give an empty string.
    if (expected.size() != actual.size())
        out << "size: expected " << expected.size() << ", got " << actual.size() << "; ";
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        if (expected[i] != actual[i])
        {
            out << "first difference at byte " << i << ": expected " << int(expected[i]) << ", got "
                << int(actual[i]);
            break;
        }
    return out.str();
}
} // namespace jpegtest
