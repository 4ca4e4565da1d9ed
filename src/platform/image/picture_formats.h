#pragma once
// The picture file formats that units add to the image layer beside what
// QImage reads: each with its file-type number, name, extensions, a reader
// and a probe that recognises its content.

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;

// What a reader reports besides the picture.
struct TPictureReadParams
{
    int DpiX = 0;
    int DpiY = 0;
    int Width = 0;
    int Height = 0;
    int BitsPerSample = 0;
    int SamplesPerPixel = 0;
    // Asked for as a thumbnail; readers set it when they took a quick path.
    bool IsThumbnail = false;
};

struct TPictureFormat
{
    int FileType = 0;
    QString FullName;
    // ";"-separated, without dots; the first is the suitable one.
    QString Extensions;
    // Fills Params and, unless ParamsOnly, Bitmap; raises on failure.
    std::function<void(QIODevice& Stream, QImage& Bitmap, TPictureReadParams& Params, bool ParamsOnly)> Reader;
    // Recognises the content at the stream's position (restored).
    std::function<bool(QIODevice& Stream)> Probe;
};

class TPictureFormats
{
public:
    // A format of the same file type is replaced.
    void Register(TPictureFormat Format);
    void Remove(int FileType);
    const TPictureFormat* Find(int FileType) const;
    // By extension, with or without dot, letter case ignored.
    const TPictureFormat* FindByExtension(const QString& Ext) const;
    // The first format whose probe recognises Stream.
    const TPictureFormat* FindByContent(QIODevice& Stream) const;

private:
    std::vector<TPictureFormat> FFormats;
};

// The process-wide list.
TPictureFormats& PictureFormats();
