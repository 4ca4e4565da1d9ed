#pragma once
// Colour reduction of true-colour bitmaps to at most 256 colours: an octree
// quantizer, a nearest-colour lookup with a 5-6-5 cache, and nearest or
// serpentine Floyd-Steinberg scans.

#include "pressbench/elements/gif/gif_bitmap.h"

#include <memory>
#include <vector>

class TFastColorLookup
{
public:
    explicit TFastColorLookup(const TGIFPalette& Palette);

    int Colors() const { return FColors; }
    // The palette index for Rgb (0xRRGGBB); Res gets its colour.
    int Lookup(quint32 Rgb, TGIFColor& Res);

private:
    TGIFPalette FPaletteEntries;
    int FColors = 0;
    std::vector<qint16> FInverseLookup;
};

class TDitherEngine
{
public:
    TDitherEngine(int AWidth, TFastColorLookup& Lookup);
    virtual ~TDitherEngine() = default;

    int Direction() const { return FDirection; }
    int Column() const { return FColumn; }
    int Width() const { return FWidth; }
    virtual void Reset();
    // The index for Rgb at the current column; Rgb gets the chosen colour.
    virtual int Dither(quint32& Rgb);
    virtual void NextLine();

protected:
    int Limit(int Value) const { return ErrorLimit[size_t(Value + 255)]; }

    int FDirection = 1;
    int FColumn = 0;
    TFastColorLookup& FLookup;
    int FWidth;
    std::vector<int> ErrorLimit;
};

class TFloydSteinbergDitherer : public TDitherEngine
{
public:
    TFloydSteinbergDitherer(int AWidth, TFastColorLookup& Lookup);

    void Reset() override;
    int Dither(quint32& Rgb) override;
    void NextLine() override;

private:
    struct TChannel
    {
        std::vector<int> Errors;
        int Position = 0;
        int CurrentError = 0;
        int BelowError = 0;
        int BelowPrevError = 0;
    };
    std::array<TChannel, 3> FChannels;  // red, green, blue
};

// The octree palette of a 24-bit bitmap, MaxColors at most.
void QuantizePalette(const TGifBitmap& DIB, int MaxColors, int ColorBits, TGIFPalette& Palette);

// A new 8-bit bitmap of Source's colours reduced (rmNone: a 24-bit copy).
std::unique_ptr<TGifBitmap> ReduceColors(TGifBitmap& Source, TColorReduction ColorReduction, TDitherMode DitherMode,
                                         const TGIFPalette& Palette, int ReductionBits);
