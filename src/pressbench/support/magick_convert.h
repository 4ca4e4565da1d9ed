#pragma once
// Picture conversion through ImageMagick when the engine's own converters
// cannot read a picture, with ffmpeg first for 12- and 16-bit JPEG. Each run
// is a hidden child with its own MAGICK_TMPDIR (magick_temp_dirs.h).
//
// ImageMagick is the program the setting [Magick] App of the settings file
// names, else "magick" on PATH, else ImageMagick 6's "convert" (with
// "identify" for queries). ffmpeg lies beside the program, else where
// [Magick] Ffmpeg says, else on PATH.

#include <QString>

// Process-wide last resort for pictures the engine cannot read: converts
// Src into Dest (the format follows Dest's extension). Set at start-up to
// the ImageMagick conversion with a minimum output of 255 bytes.
using TImageConverterFallback = bool (*)(const QString& Src, const QString& Dest, int Flag);
extern TImageConverterFallback ImageConverterFallback;

// Converts Src into Dest with ImageMagick; true when Dest ends larger than
// MinSize. PreOptions go before the input, PostOptions after it (both split
// into arguments at blanks outside double quotes). SrcExtOverride replaces
// Src's extension in the decisions; RotationOrdered keeps camera RAW
// pictures as they are. Flag and Extra are handed on unchanged to the retry
// through ffmpeg. Notes about skipped or cut conversions go to
// AppendInfoFile("!Info.txt").
bool TryImageMagick(const QString& Src, const QString& Dest, int Flag, const QString& PostOptions, int MinSize,
                    const QString& Extra = QString(), const QString& SrcExtOverride = QString(),
                    bool RotationOrdered = false, const QString& PreOptions = QString());

// Longest run of one ImageMagick conversion (333000 ms unless changed);
// returns the value before. Runs killed at this limit give no output.
int SetMagickTimeout(int TimeoutMs);

// "magick" on PATH, else "convert" on PATH; "" when neither is there.
QString FindImageMagick();
// True when MagickPath cannot write pictures with extension Ext: a probe
// fails while a PNG control run works. Answers are cached per program and
// extension; undecided probes are not.
bool MagickHasNoEncoder(const QString& MagickPath, const QString& Ext);
// The EXIF orientation of Src as ImageMagick names it (TopLeft, RightTop,
// ...); "" when unknown.
QString MagickOrientation(const QString& MagickPath, const QString& Src);

// Converts the first frame of Src through ffmpeg into a 16-bit PPM and
// writes it, stretched over the range its samples use, as a 24-bit BMP.
// True when DestBmp is larger than its headers.
bool FfmpegJpegToBmp(const QString& Src, const QString& DestBmp, int TimeoutMs);
// Bits per sample of a JPEG file (its first start-of-frame marker); 0 for
// anything else.
int JpegSamplePrecision(const QString& FileName);
