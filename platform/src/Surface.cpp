/*
 * Gives a surface's default drawing area: the whole image, or an empty rectangle without one.
 */
#include "Surface.h"

QRect KxSurface::area()
{
    const QImage* pixels = image();
    return pixels ? pixels->rect() : QRect();
}
