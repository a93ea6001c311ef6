// Points, sizes and rectangles of the platform vocabulary. The plain records
// keep the original layout (32-bit fields) because they are stored in files and
// records; the C classes add the framework's members on the same layout.
#pragma once

#include "kxplat/Types.h"

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
// Stores edges, not a size: CRect takes the width as right - left, so {10, 20, 30, 50} is 20 wide
// and 30 high.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
// Stops the build if a field changes width or padding appears, since either would make stored
// records unreadable.
static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16);

using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT pt);
// Both return FALSE and leave an empty rectangle when the result is empty.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL OffsetRect(RECT* rect, int dx, int dy);
// Must accept negative amounts as shrinking: CRect::DeflateRect passes -dx and -dy here.
BOOL InflateRect(RECT* rect, int dx, int dy);

// CPoint's operators name these classes as return types before they are complete. That is enough
// for a declaration, but the bodies have to wait until the classes are defined further down.
class CSize;
class CRect;

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int px, int py) : POINT{px, py} {}
    CPoint(POINT pt) : POINT(pt) {}
    CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // The packed form of mouse messages: x in the low word, y in the high word, signed.
    explicit CPoint(DWORD packed)
        : POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    void SetPoint(int px, int py) { x = px; y = py; }

    bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const { return !(*this == pt); }
    void operator+=(SIZE size) { Offset(size); }
    // Subtracting is an offset by the negated size: (5, 5) -= (2, 3) calls Offset(-2, -3) and
    // leaves (3, 2).
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT pt) { Offset(pt); }
    void operator-=(POINT pt) { Offset(-pt.x, -pt.y); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    // The difference of two points is a size, whereas the sum of two points stays a point.
    inline CSize operator-(POINT pt) const;
    CPoint operator-() const { return CPoint(-x, -y); }
    inline CRect operator+(const RECT& rect) const;
    // The operands act in reverse: the result is the rectangle moved back by this point, not the
    // point minus the edges. Point (5, 5) - {10, 10, 20, 20} gives {5, 5, 15, 15}.
    inline CRect operator-(const RECT& rect) const;
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int w, int h) : SIZE{w, h} {}
    CSize(SIZE size) : SIZE(size) {}
    CSize(POINT pt) : SIZE{pt.x, pt.y} {}

    void SetSize(int w, int h) { cx = w; cy = h; }
    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    void operator+=(SIZE size) { cx += size.cx; cy += size.cy; }
    void operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT pt) const { return CPoint(cx + pt.x, cy + pt.y); }
    CPoint operator-(POINT pt) const { return CPoint(cx - pt.x, cy - pt.y); }
};

inline CSize CPoint::operator-(POINT pt) const { return CSize(x - pt.x, y - pt.y); }

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    CRect(const RECT* rect) : RECT(*rect) {}
    // The far corner is derived from the size: (10, 20) with size (30, 40) gives {10, 20, 40, 60}.
    // A negative size is kept as it is, leaving right below left.
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when right is less than left, because the constructors store the edges in the order
    // given.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Views the adjacent left and top fields as one point. The reference is live, so writing
    // through it moves those two edges and changes the size. It depends on the field order of RECT
    // and on CPoint having no data of its own.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the half towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    // The :: is needed here and in the wrappers below, because the member of the same name hides
    // the free function inside the class.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than having no area: {5, 5, 5, 5} has zero width and height but is not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    BOOL EqualRect(const RECT* rect) const { return ::EqualRect(this, rect); }

    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(const RECT* rect) { ::CopyRect(this, rect); }
    void NormalizeRect();

    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    void InflateRect(const RECT* rect);
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
    void DeflateRect(const RECT* rect);
    void DeflateRect(int l, int t, int r, int b);

    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // right must be set first, while left still holds the old value that Width() reads. With left
    // 10, right 30 and x 50, right becomes 20 + 50 = 70, then left becomes 50. Setting left first
    // would make the width -20 and leave right at 30.
    void MoveToX(int x) { right = Width() + x; left = x; }
    void MoveToY(int y) { bottom = Height() + y; top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT pt) { MoveToXY(pt.x, pt.y); }

    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }

    // Serves plain RECT sources; assigning one CRect to another picks the implicit copy assignment
    // instead. It returns void, so an assignment from a RECT cannot be used inside a larger
    // expression.
    void operator=(const RECT& rect) { ::CopyRect(this, &rect); }
    bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != 0; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    void operator+=(POINT pt) { OffsetRect(pt); }
    void operator+=(SIZE size) { OffsetRect(size); }
    // Unlike the two overloads above, which move the rectangle, a rectangle pointer on the right
    // changes its size by an amount for each edge.
    void operator+=(const RECT* rect) { InflateRect(rect); }
    void operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(const RECT* rect) { DeflateRect(rect); }
    // This rectangle is both destination and first source, so ::IntersectRect has to finish
    // reading its inputs before it writes the result; the same holds for ::UnionRect below.
    void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }
    CRect operator+(POINT pt) const { CRect r(*this); r.OffsetRect(pt); return r; }
    CRect operator-(POINT pt) const { CRect r(*this); r.OffsetRect(-pt.x, -pt.y); return r; }
    CRect operator+(SIZE size) const { CRect r(*this); r.OffsetRect(size); return r; }
    CRect operator-(SIZE size) const { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
    // The BOOL result is dropped, so the caller learns that there is no overlap only by finding
    // the returned rectangle empty.
    CRect operator&(const RECT& rect) const { CRect r; ::IntersectRect(&r, this, &rect); return r; }
    CRect operator|(const RECT& rect) const { CRect r; ::UnionRect(&r, this, &rect); return r; }
};
// The classes may add members but no data or virtual functions: TopLeft() and BottomRight()
// reinterpret RECT fields as a CPoint, which a larger CPoint would break.
static_assert(sizeof(CPoint) == 8 && sizeof(CSize) == 8 && sizeof(CRect) == 16);

// Defined after CRect because it builds one and uses its operators, which move a copy and leave
// the argument untouched.
inline CRect CPoint::operator+(const RECT& rect) const { return CRect(rect) + *this; }
inline CRect CPoint::operator-(const RECT& rect) const { return CRect(rect) - *this; }

#pragma GCC visibility pop
