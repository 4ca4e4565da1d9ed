#pragma once
// Shared by the media, container and feature query tests.

#include <QString>

// Inner in Depth pairs of parentheses.
inline QString Nested(int Depth, const QString& Inner)
{
    return QString(Depth, u'(') + Inner + QString(Depth, u')');
}
