// Helpers for the JPEG layer's tests: JPEG files made with libjpeg at test time, the BMP files
// the reader starts from, BMP files parsed byte by byte, a scratch folder, a djpeg runner, and
// libjpeg objects driven under a COXJPEGProcessor.
#pragma once

#include "jpeg/COXJPEGException.h"
#include "jpeg/COXJPEGProcessor.h"
#include "jpeg/COXJPEGStream.h"
#include "platform/afx/CFileException.h"
#include "platform/afx/CMemFile.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/FrameworkExceptions.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jpegtest
{
typedef std::vector<uint8_t> Bytes;

struct JPEGOptions
{
    int nWidth = 64;
    int nHeight = 48;
    int nComponents = 3; // 1 gray, 3 RGB (stored YCbCr), 4 CMYK
    int nHSamp = 2;      // luma sampling: 1x1 is 4:4:4, 2x1 4:2:2, 2x2 4:2:0
    int nVSamp = 2;
    bool bProgressive = false;
    int nRestartInterval = 0;
    int nDensityUnit = 0;
    int nXDensity = 1;
    int nYDensity = 1;
    int nQuality = 90;
};

// A picture with gradients and noise, so that it compresses to some thousands of bytes.
Bytes MakeJPEG(const JPEGOptions& options);
// SOI, tables and EOI, no frame.
Bytes MakeTablesOnlyJPEG();

// 3 x 2 pixels of 24 bits without resolution: the BMP reader tests' starting point.
BmpFixture SmallBmp(const Bytes& bits = Bytes());
// Entry i is blue i, green 255 - i, red i / 2, reserved 0x77.
std::vector<RGBQUAD> RampColors(int nEntries);

struct ParsedBMP
{
    uint32_t nFileSize = 0, nDataOffset = 0, nHeaderSize = 0, nCompression = 0, nColorsUsed = 0;
    int32_t nWidth = 0, nHeight = 0, nXPels = 0, nYPels = 0;
    int nPlanes = 0, nBitCount = 0;
    Bytes colorTable;        // 4 bytes an entry, as stored
    std::vector<Bytes> rows; // pixel bytes of each row, in file order (bottom row first)
    std::vector<Bytes> pads; // the padding bytes of each row
    size_t nRowWidth = 0;
};

// Fails the current test (and returns false) when the bytes are not a BMP it can read.
bool ParseBMP(const Bytes& bytes, ParsedBMP& bmp);

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
Bytes MemFileBytes(const CMemFile& file);
void FillMemFile(CMemFile& file, const Bytes& bytes);

// A fresh folder under the temporary directory, removed on destruction.
class ScratchDir : public TempFolder
{
public:
    ScratchDir() : TempFolder("quarn_jpeg_") {}
};

// Runs "djpeg -bmp -dct fast -nosmooth" found on PATH; empty result and a message on failure.
Bytes RunDjpeg(const std::string& jpegPath, const std::string& bmpPath, std::string& error);

// Registers itself for a libjpeg object for its lifetime: error manager set, object created on
// construction, destroyed and unregistered at the end (ErrorExit may have done both).
class DecompressSession : public COXJPEGProcessor
{
public:
    DecompressSession();
    ~DecompressSession() override;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
};

class CompressSession : public COXJPEGProcessor
{
public:
    CompressSession();
    ~CompressSession() override;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
};

// Files that fail on purpose.
class FailingMemFile : public CMemFile
{
public:
    enum Failure
    {
        fileError,
        memoryError
    };
    // Writes fail once more than nAllowedBytes would be in the file.
    FailingMemFile(Failure failure, DWORD nAllowedBytes, bool* pbDeleted = nullptr);
    ~FailingMemFile() override;
    void Write(const void* lpBuf, UINT nCount) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    bool m_bFailReads = false;

private:
    Failure m_failure;
    DWORD m_nAllowedBytes;
    bool* m_pbDeleted;
};

// A JPEG file stream on a file of the test's making instead of the one its path names; the
// stream owns it as its own, closing and deleting it when it closes.
class PlantedJPEGStream : public COXJPEGStream
{
public:
    PlantedJPEGStream(LPCSTR lpszPath, CFile* pFile) : COXJPEGStream(lpszPath), m_pPlanted(pFile) {}
    ~PlantedJPEGStream() override;
    void Open(UINT) override
    {
        if (m_pFile == nullptr)
            m_pFile = m_pPlanted, m_pPlanted = nullptr;
    }

private:
    CFile* m_pPlanted;
};

// A memory file that tells whether it was closed, and can fail its close with a file error.
class ClosingSpyFile : public FailingMemFile
{
public:
    ClosingSpyFile(bool* pbClosed, bool* pbDeleted)
        : FailingMemFile(fileError, 0xFFFFFFFF, pbDeleted), m_pbClosed(pbClosed)
    {
    }
    void Close() override;
    void Abort() override;
    bool m_bFailClose = false;

private:
    bool* m_pbClosed;
};

struct CaughtJPEG
{
    bool bThrown = false;
    int nCode = 0;
    std::string text;
};

// Runs f and keeps the code and text of a COXJPEGException* it threw.
template <class F> CaughtJPEG CatchJPEG(F&& f)
{
    CaughtJPEG caught;
    try
    {
        f();
    }
    catch (COXJPEGException* e)
    {
        caught.bThrown = true;
        caught.nCode = e->m_nCode;
        caught.text = static_cast<LPCSTR>(e->m_strMessage);
        e->Delete();
    }
    return caught;
}

// "<name>: expected X, got Y" for failure messages of byte comparisons.
std::string DescribeFirstDifference(const Bytes& expected, const Bytes& actual);
} // namespace jpegtest
