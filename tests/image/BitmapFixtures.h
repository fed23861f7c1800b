// Small BMP file images built in memory, a scratch folder, and ways to feed them to COXDIB.
#pragma once

#include "image/COXDIB.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

typedef std::vector<BYTE> Bytes;

// Every field as written to the file; nothing is derived, so hostile values stay possible.
struct BmpFixture
{
    DWORD headerSize = 40;
    LONG width = 1;
    LONG height = 1;
    WORD planes = 1;
    WORD bitCount = 24;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    DWORD clrUsed = 0;
    LONG xPels = 2835;
    LONG yPels = 2835;
    DWORD clrImportant = 0;
    // Colour masks: after a 40-byte header, inside a longer one at its byte 40.
    std::vector<DWORD> masks;
    std::vector<RGBQUAD> colors; // written as triples for a 12-byte header
    Bytes gap;                   // between the colour table and the bits
    Bytes bits;
    BYTE headerFill = 0xEE; // bytes of a header longer than 40 past its first 40 and masks
    LONG offBitsShift = 0;  // added to the pixel-data offset the file header gives
};

inline void PutLE(Bytes& out, uint32_t value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        out.push_back(BYTE(value >> (8 * i)));
}

inline Bytes BuildBmp(const BmpFixture& f)
{
    bool core = f.headerSize == 12;
    DWORD tableBytes = DWORD(f.colors.size()) * (core ? 3 : 4);
    DWORD maskBytes = f.headerSize == 40 ? DWORD(4 * f.masks.size()) : 0;
    DWORD offBits = 14 + f.headerSize + maskBytes + tableBytes + DWORD(f.gap.size());
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    PutLE(out, offBits + DWORD(f.bits.size()), 4);
    PutLE(out, 0, 4);
    PutLE(out, offBits + uint32_t(f.offBitsShift), 4);
    PutLE(out, f.headerSize, 4);
    if (core)
    {
        PutLE(out, uint32_t(f.width), 2);
        PutLE(out, uint32_t(f.height), 2);
        PutLE(out, f.planes, 2);
        PutLE(out, f.bitCount, 2);
    }
    else
    {
        PutLE(out, uint32_t(f.width), 4);
        PutLE(out, uint32_t(f.height), 4);
        PutLE(out, f.planes, 2);
        PutLE(out, f.bitCount, 2);
        PutLE(out, f.compression, 4);
        PutLE(out, f.sizeImage, 4);
        PutLE(out, uint32_t(f.xPels), 4);
        PutLE(out, uint32_t(f.yPels), 4);
        PutLE(out, f.clrUsed, 4);
        PutLE(out, f.clrImportant, 4);
        DWORD i = 40;
        for (DWORD mask : f.masks)
            if (f.headerSize == 40 || i + 4 <= f.headerSize)
                PutLE(out, mask, 4), i += 4;
        for (; i < f.headerSize; ++i)
            out.push_back(f.headerFill);
    }
    for (const RGBQUAD& c : f.colors)
    {
        out.push_back(c.rgbBlue);
        out.push_back(c.rgbGreen);
        out.push_back(c.rgbRed);
        if (!core)
            out.push_back(c.rgbReserved);
    }
    out.insert(out.end(), f.gap.begin(), f.gap.end());
    out.insert(out.end(), f.bits.begin(), f.bits.end());
    return out;
}

// Distinct, recognisable colours: entry i is (i, 255 - i, i * 7) with reserved byte 0.
inline std::vector<RGBQUAD> MakeColors(int n)
{
    std::vector<RGBQUAD> colors;
    for (int i = 0; i < n; ++i)
        colors.push_back(RGBQUAD{BYTE(i * 7), BYTE(255 - i), BYTE(i), 0});
    return colors;
}

inline Bytes Pattern(size_t n, BYTE seed = 1)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = BYTE(seed + i * 13);
    return b;
}

// Reads a BMP file image held in memory, as the picture loader does with a JPEG's.
inline BOOL ReadBytes(COXDIB& dib, const Bytes& bytes)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), UINT(bytes.size()));
    file.Seek(0, CFile::begin);
    return dib.ReadFromFile(&file);
}

// What Write produces, through a storing archive on a memory file.
inline Bytes WriteBytes(COXDIB& dib, BOOL* pResult = nullptr)
{
    CMemFile file;
    BOOL bResult;
    {
        CArchive ar(&file, CArchive::store);
        bResult = dib.Write(ar);
        ar.Close();
    }
    if (pResult != nullptr)
        *pResult = bResult;
    return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

// The packed DIB as held in the object's block.
inline Bytes BlockBytes(const COXDIB& dib)
{
    HGLOBAL h = dib.GetDIBHandle();
    if (h == nullptr)
        return Bytes();
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    Bytes b(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return b;
}

inline BITMAPINFOHEADER StoredHeader(const COXDIB& dib)
{
    BITMAPINFOHEADER bih;
    std::memset(&bih, 0, sizeof bih);
    Bytes b = BlockBytes(dib);
    if (b.size() >= sizeof bih)
        std::memcpy(&bih, b.data(), sizeof bih);
    return bih;
}

// A fresh folder under the system's temporary folder, removed with its contents.
class ScratchFolder : public TempFolder
{
public:
    ScratchFolder() : TempFolder("quarn-image-") {}

    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        std::string path = Path(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
};
