#pragma once

#include <QPoint>
#include <QRect>

// A rectangle as Windows gives it: left and top inside, right and bottom just
// outside. Page layouts, chart geometry and hit tests use this form.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int left, int top, int right, int bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    // The Windows hit test: left and top inside, right and bottom outside; an
    // empty rectangle contains no point.
    constexpr bool Contains(int x, int y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    constexpr bool Contains(const QPoint& p) const { return Contains(p.x(), p.y()); }

    QRect toQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect fromQRect(const QRect& r) {
        return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }

    constexpr bool operator==(const TRect&) const = default;
};
