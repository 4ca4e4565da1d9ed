/*
 * Parses metafile bytes, plays the picture through a painter onto a pre-filled bitmap and hands
 * that bitmap over, or null when a step fails; the opaque variant takes the same path over white
 * and then resets the alpha.
 */
#include "pressbench/canvas/gdiplus/metafile_bitmap.h"

#include "platform/metafile/mf_file.h"
#include "platform/metafile/mf_player.h"
#include "pressbench/canvas/gdiplus/bitmap_alpha.h"

#include <QPainter>

#include <cmath>
#include <exception>

std::unique_ptr<THtBitmapGP> MetafileToBitmap(const QByteArray& Data, quint32 Color)
{
    if (Data.size() < 10)
        return nullptr;
    try {
        const TMetafile Metafile = TMetafile::FromBytes(Data);
        qint64 W = Metafile.Size().width(), H = Metafile.Size().height();
        if (W <= 0 || H <= 0)
            return nullptr;
        if (W * H > MaxMetafilePixels) {
            // One factor for both sides keeps the proportions: 8192 x 8192 is four times the limit
            // of 4096 x 4096 pixels, so m is 0.5 and each side is halved. The lower bound of 1
            // keeps a very thin picture from losing a side.
            const double m = std::sqrt(double(MaxMetafilePixels) / (double(W) * double(H)));
            W = std::max<qint64>(1, std::llround(W * m));
            H = std::max<qint64>(1, std::llround(H * m));
        }
        auto Bitmap = std::make_unique<THtBitmapGP>();
        Bitmap->Create(qint32(W), qint32(H), true);
        // The bitmap's alpha is ignored: the background is opaque.
        Bitmap->Image().fill(QColor::fromRgb(Color | 0xFF000000u));
        QPainter P(&Bitmap->Image());
        P.setRenderHint(QPainter::Antialiasing);
        TMetafilePlayer::Play(Metafile, P, QRectF(0, 0, double(W), double(H)));
        return P.end() ? std::move(Bitmap) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<THtBitmapGP> MetafileToOpaqueBitmap(const QByteArray& Data)
{
    std::unique_ptr<THtBitmapGP> Bitmap = MetafileToBitmap(Data, 0xFFFFFFFFu);
    if (Bitmap)
        SetBitmapAlpha(Bitmap->Image(), 255);
    return Bitmap;
}
