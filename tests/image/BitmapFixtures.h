// Colour tables and bits for the BMP file images the image tests build, a scratch folder, and
// ways to feed them to COXDIB.
#pragma once

#include "image/COXDIB.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

typedef std::vector<BYTE> Bytes;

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
        return WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
};
