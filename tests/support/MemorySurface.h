// A memory device context drawing into a 32-bit top-down DIB section, for pixel-exact tests.
// Written against Win32 only, so the same tests run on our subset and on Windows.
#pragma once

#include "platform/win32api.h"

#include <cstdint>
#include <cstring>

class MemorySurface
{
public:
    MemorySurface(int width, int height, COLORREF fill = RGB(0x12, 0x34, 0x56))
        : m_width(width), m_height(height)
    {
        BITMAPINFO bmi;
        std::memset(&bmi, 0, sizeof bmi);
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = -height; // top-down: row 0 is the top row
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_hdc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_hbm = CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        m_hbmOld = SelectObject(m_hdc, m_hbm);
        Fill(fill);
    }
    ~MemorySurface()
    {
        SelectObject(m_hdc, m_hbmOld);
        DeleteObject(m_hbm);
        DeleteDC(m_hdc);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    HDC hdc() const { return m_hdc; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void Fill(COLORREF color)
    {
        GdiFlush();
        for (int i = 0; i < m_width * m_height; ++i)
            m_bits[i] = ToPixel(color);
    }
    // The colour at (x, y), as a COLORREF (0x00BBGGRR).
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        uint32_t p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    const uint32_t* bits() const
    {
        GdiFlush();
        return m_bits;
    }

    static uint32_t ToPixel(COLORREF c)
    {
        return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    }

private:
    int m_width;
    int m_height;
    HDC m_hdc = nullptr;
    HBITMAP m_hbm = nullptr;
    HGDIOBJ m_hbmOld = nullptr;
    uint32_t* m_bits = nullptr;
};
