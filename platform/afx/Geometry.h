// CPoint, CSize and CRect: the framework's geometry over POINT, SIZE and RECT.
#pragma once

#include "../win32api.h"

class CSize : public tagSIZE
{
public:
    CSize() { cx = cy = 0; }
    CSize(int initCX, int initCY) { cx = initCX, cy = initCY; }
    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
};

class CPoint : public tagPOINT
{
public:
    CPoint() { x = y = 0; }
    CPoint(int initX, int initY) { x = initX, y = initY; }
    CPoint(POINT initPt) { x = initPt.x, y = initPt.y; }
    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
};

// Stores edges rather than an origin and a size, so Width and Height are differences that come out
// negative when right is left of left or bottom above top.
class CRect : public tagRECT
{
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    CRect(const RECT& srcRect) { CopyRect(&srcRect); }

    // CRect(10, 20, 30, 25) gives Width 20, Height 5.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Empty when either extent is zero or negative: CRect(5, 0, 5, 10) is empty even though its
    // height is 10.
    BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    // Left and top edges are inside, right and bottom edges outside, as PtInRect has it.
    BOOL PtInRect(POINT point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // Copies all four edges through the RECT base; lpSrcRect must point to a RECT.
    void CopyRect(LPCRECT lpSrcRect) { *static_cast<RECT*>(this) = *lpSrcRect; }
    // Moving both edges of each axis keeps the size unchanged.
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    bool operator==(const RECT& rect) const
    {
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
    }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    // These conversions let a CRect be passed wherever a RECT pointer is taken, such as
    // GetClientRect(rect).
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
