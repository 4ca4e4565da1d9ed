#pragma once
// Shared types of the GIF model: versions, options, colours and the failure
// every GIF operation raises.

#include "platform/core/errors.h"

#include <QtGlobal>
#include <cstdint>
#include <vector>

DECLARE_EXCEPTION(EHtGIFException, Exception)

enum THtGIFVersion
{
    gvUnknown,
    gv87a,
    gv89a
};

enum TColorReduction
{
    rmNone,
    rmQuantize,
    rmPalette
};

enum TDitherMode
{
    dmNearest,
    dmFloydSteinberg
};

enum TGIFOptimizeOption
{
    ooCrop = 1,
    ooMerge = 2,
    ooCleanup = 4,
    ooColorTable = 8
};
using TGIFOptimizeOptions = int;

enum TFrameDisposalMethod
{
    fdmUnspecified,
    fdmNoDisposal,
    fdmBackground,
    fdmPreviousFrame
};

struct TGIFColor
{
    quint8 Red = 0;
    quint8 Green = 0;
    quint8 Blue = 0;

    bool operator==(const TGIFColor&) const = default;
};
using TGIFPalette = std::vector<TGIFColor>;

// Colours cross the API as 0x00BBGGRR.
inline TGIFColor ColorToGIFColor(quint32 Color)
{
    return {quint8(Color), quint8(Color >> 8), quint8(Color >> 16)};
}
inline quint32 GIFColorToColor(const TGIFColor& C)
{
    return quint32(C.Red) | (quint32(C.Green) << 8) | (quint32(C.Blue) << 16);
}

// Decoding limits against hostile files: one frame or the logical screen,
// and all decoded frames of one image together.
struct TGifLimits
{
    qint64 MaxPixels = qint64(1) << 26;
    qint64 MaxTotalPixels = qint64(1) << 28;
};
TGifLimits& GifLimits();

// Throws EHtGIFException "Invalid image size" when Width x Height passes the
// per-frame limit.
void CheckGifPixels(qint64 Width, qint64 Height);
