#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// Window layouts are drawn in twips: 15 twips to a pixel at 96 dpi. Every position and size that a
// window takes from its drawing goes through these, so the whole program rounds the same way.
constexpr int kTwipsPerPixel = 15;

// Nearest pixel; halves round away from zero, so 7 twips is 0 pixels and 8 twips is 1.
constexpr int twips(int t)
{
    return t >= 0 ? (t + kTwipsPerPixel / 2) / kTwipsPerPixel
                  : -((-t + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// Pixels back to twips, for code that reads a size and does arithmetic in twips ("the grid's width
// less 100").
constexpr int pixelsToTwips(int px)
{
    return px * kTwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

inline QPoint twipsPoint(int left, int top)
{
    return QPoint(twips(left), twips(top));
}

inline QSize twipsSize(int width, int height)
{
    return QSize(twips(width), twips(height));
}
