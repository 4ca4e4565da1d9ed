/*
 * Reduces an image to at most 256 palette colours with Qt and writes it row by row as a GIF
 * through giflib. The first step that fails ends the writing, and the unfinished file is removed.
 * The colour map and the open file belong to smart pointers, and the file's inner block ends
 * before the result is looked at, so the file is already closed when it is removed.
 */
#include "pressbench/support/gif_writer.h"

#include <QFile>

#include <gif_lib.h>

#include <memory>

namespace {

struct TGifCloser
{
    void operator()(GifFileType* Gif) const { EGifCloseFile(Gif, nullptr); }
};

struct TMapFree
{
    void operator()(ColorMapObject* Map) const { GifFreeMapObject(Map); }
};

}  // namespace

bool SaveGifImage(const QImage& Image, const QString& FileName)
{
    if (Image.isNull())
        return false;
    const QImage Indexed = Image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QList<QRgb> Table = Indexed.colorTable();
    if (Table.isEmpty() || Table.size() > 256)
        return false;
    // GifMakeMapObject takes only powers of two, so the count is rounded up: 5 colours give a map
    // of 8 whose last three entries are black.
    int Colors = 2;
    while (Colors < Table.size())
        Colors *= 2;
    std::unique_ptr<ColorMapObject, TMapFree> Map(GifMakeMapObject(Colors, nullptr));
    if (!Map)
        return false;
    for (int I = 0; I < Colors; ++I) {
        const QRgb C = I < Table.size() ? Table.at(I) : qRgb(0, 0, 0);
        Map->Colors[I] = {GifByteType(qRed(C)), GifByteType(qGreen(C)), GifByteType(qBlue(C))};
    }
    int Error = 0;
    bool Written = false;
    {
        std::unique_ptr<GifFileType, TGifCloser> Gif(
            EGifOpenFileName(QFile::encodeName(FileName).constData(), false, &Error));
        if (!Gif)
            return false;
        EGifSetGifVersion(Gif.get(), true);
        Written = EGifPutScreenDesc(Gif.get(), Indexed.width(), Indexed.height(), 8, 0, Map.get()) == GIF_OK
                  && EGifPutImageDesc(Gif.get(), 0, 0, Indexed.width(), Indexed.height(), false, nullptr) == GIF_OK;
        for (int Y = 0; Written && Y < Indexed.height(); ++Y)
            Written =
                EGifPutLine(Gif.get(), const_cast<GifPixelType*>(Indexed.constScanLine(Y)), Indexed.width()) == GIF_OK;
    }
    if (!Written)
        QFile::remove(FileName);
    return Written;
}
