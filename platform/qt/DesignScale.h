// DesignScale: a window laid out in pixels at 96 dpi, grown alike when the fonts are set larger.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <algorithm>

class DesignScale
{
public:
    // The scale of widget's screen fonts against 96 dpi, never below 1 (a smaller setting keeps the
    // designed pixels, which its fonts fit).
    explicit DesignScale(const QWidget &widget) : m_scale(std::max(1.0, widget.logicalDpiY() / 96.0)) {}

    qreal factor() const { return m_scale; }
    int operator()(int pixels) const { return qRound(pixels * m_scale); }
    // Edges are scaled, not sizes, so that controls that touch in the design still touch.
    QRect rect(int x, int y, int w, int h) const
    {
        return QRect((*this)(x), (*this)(y), (*this)(x + w) - (*this)(x), (*this)(y + h) - (*this)(y));
    }
    QRect rect(const QRect &r) const { return rect(r.x(), r.y(), r.width(), r.height()); }
    QSize size(int w, int h) const { return {(*this)(w), (*this)(h)}; }

private:
    qreal m_scale;
};
