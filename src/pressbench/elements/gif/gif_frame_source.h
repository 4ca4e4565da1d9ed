#pragma once
// The canvas's GIF frame source, filled from the engine's own GIF reader.

#include "pressbench/canvas/direct2d/dx_images.h"

// Decodes Data into frames of their own rectangles, delays in milliseconds,
// disposal, transparency and the loop count; False for unreadable data.
bool ReadGifFrames(const QByteArray& Data, THtGifFrames& Frames);

// Installs ReadGifFrames as the canvas's frame source; Uninstall clears it.
void InstallGifFrameSource();
void UninstallGifFrameSource();
