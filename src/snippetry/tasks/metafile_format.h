#pragma once
// The metafile picture format of the image layer: enhanced metafiles (EMF),
// placeable Windows metafiles (WMF) and their gzip forms (EMZ, WMZ), drawn
// at a bounded size and, while four times the size still fits, four-fold
// and resampled.

#include <QByteArray>
#include <QSize>

class QIODevice;
class QImage;
struct TPictureReadParams;

// The file-type number of the format.
inline constexpr int MetafileFileType = 10237;
// The largest side a metafile is drawn at.
extern int MetafileMaxSize;
// The largest inflated size of a compressed metafile.
inline constexpr qsizetype MaxInflatedMetafile = qsizetype(64) << 20;

// Removes the layer's own metafile formats (9 and 10) and registers this
// one: "Windows Metafile", extensions "emf;wmf;emz;wmz".
void RegisterMetafileFormat();

// An EMF (header record and " EMF" signature at offset 40) or a placeable
// WMF with a valid header checksum at the stream's position (restored).
bool MetafileProbe(QIODevice& Stream);

// Reads a metafile, gzip-compressed or not, into Params (resolution, size,
// 8 bits per sample, 3 samples) and, unless ParamsOnly, Bitmap (24-bit RGB).
// Raises on data that is no metafile or inflates beyond its cap.
void MetafileRead(QIODevice& Stream, QImage& Bitmap, TPictureReadParams& Params, bool ParamsOnly);

// How a picture of Size is drawn under MaxSize: the fitted size, the size it
// is drawn at, and whether the quick path (drawn once) is taken.
struct TMetafileDrawing
{
    QSize Fitted;
    QSize Drawn;
    bool Quick = false;
};
TMetafileDrawing PlanMetafileDrawing(const QSize& Size, int MaxSize, bool Thumbnail);

// The bytes of a gzip stream, at most Limit of them; raises beyond it or on
// a malformed stream. The CRC is not checked.
QByteArray InflateGzip(const QByteArray& Data, qsizetype Limit);
