#pragma once
// The check the ImageMagick conversion makes before it hands an EPS file on:
// a picture whose bounding box is empty has nothing to convert.

#include <QString>

// True when the "%%BoundingBox:" line within the first 16384 bytes gives an
// empty box (right - left <= 0 or top - bottom <= 0). False for no such line,
// a deferred "(atend)" box, fewer than four numbers, anything unreadable or
// a missing file. Never raises.
bool EpsHasEmptyBoundingBox(const QString& FileName);
