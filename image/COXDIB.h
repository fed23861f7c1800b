// One picture as a packed DIB (40-byte header, colour table, bits) in movable global memory,
// with a palette made from its colour table. Reads BMP file images with 12-, 40-, 52-, 56-,
// 64-, 108- and 124-byte headers, uncompressed, RLE or bit fields, bottom-up or top-down, and
// stores them in one form: 40-byte header, no bit fields, rows bottom-up.
#pragma once

#include "platform/afx/afx.h"

class COXDIB : public CObject
{
    DECLARE_SERIAL(COXDIB)
public:
    COXDIB();
    ~COXDIB() override;

    void Empty();
    BOOL IsEmpty() const { return m_hDIB == nullptr; }
    HGLOBAL GetDIBHandle() const { return m_hDIB; }
    CPalette* GetPalette() const { return m_pPalette; }

    // Queries on a locked packed DIB; GetSize with NULL locks the object's own block.
    CSize GetSize(LPBYTE lpbi = nullptr) const;
    WORD GetNumColors(LPBYTE lpbi) const;
    WORD GetPaletteSize(LPBYTE lpbi) const;
    LPBYTE FindBits(LPBYTE lpbi) const;

    BOOL ReadFromPath(LPCTSTR lpszPathName);
    BOOL ReadFromFile(CFile* pFile);
    BOOL Read(CArchive& ar);
    // A new block, locked, holding the canonical header and the colour table; NULL when the
    // file image is short or holds a bitmap outside what is supported. The archive is left at
    // the pixel bits as the file stores them.
    LPBYTE ReadDIBHeader(CArchive& ar);
    BOOL MakePalette(LPBYTE lpbi);
    // Throws the archive's exceptions on to the caller, the block unlocked.
    BOOL Write(CArchive& ar);
    void Serialize(CArchive& ar) override;

    DWORD ReadInChunks(CArchive& ar, LPVOID lpBuf, DWORD dwCount);
    void WriteInChunks(CArchive& ar, LPCVOID lpBuf, DWORD dwCount);

    // Result of the transfer call; 0 for an empty object, whose DC is left untouched.
    int Paint(CDC* pDC, LPRECT lpDCRect, LPRECT lpDIBRect);

protected:
    HGLOBAL m_hDIB;
    CPalette* m_pPalette;
};
