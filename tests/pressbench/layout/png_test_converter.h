#pragma once
// An image converter for the painting tests that encodes PNG with Qt's
// writer and counts its encodings; registered for the life of the object.

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/document_converters.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstring>
#include <memory>

class TPNGTestConverter : public IHtImageConverter
{
public:
    QString EMFtoSVG(void*, QByteArray&, qint32, qint32, const QString&, bool) override { return {}; }
    void MakeTransparent(void*, QByteArray&, QString&, quint32) override {}
    bool DecodeJPEG(const QByteArray&, THtBitmapData&) override { return false; }
    bool DecodeJPEG2000(QByteArray&) override { return false; }
    bool DecodePNG(const QByteArray&, THtBitmapData&) override { return false; }
    bool DecodeGIF(const QByteArray&, THtBitmapData&) override { return false; }
    bool EncodePNG(const THtBitmapData& ABitmap, QByteArray& Res) override
    {
        ++Encodings;
        QImage Image(ABitmap.Width(), ABitmap.Height(), QImage::Format_ARGB32);
        for (int Y = 0; Y < ABitmap.Height(); ++Y)
            std::memcpy(Image.scanLine(Y), ABitmap.ScanLine(Y), std::size_t(ABitmap.Width()) * 4);
        QBuffer Buffer(&Res);
        Buffer.open(QIODevice::WriteOnly);
        return QImageWriter(&Buffer, "png").write(Image);
    }
    bool EncodeJPEG(const THtBitmapData&, QByteArray&) override { return false; }
    bool HTMLtoPNG(void*, const QString&, qint32, qint32, qint32, qint32, const THtGetImageData&, QByteArray&,
                   bool) override
    {
        return false;
    }
    QString WMZtoSVG(void*, QByteArray&, qint32, qint32, const QString&) override { return {}; }
    QByteArray SVGtoEMF(void*, const QString&, qint32&, qint32&) override { return {}; }
    QString HTMLtoSVG(const QString&, const QString&, qint32, qint32, bool) override { return {}; }
    bool DecodeTiff(QIODevice&, TBytesArray&) override { return false; }
    QByteArray FileIcon(const QString&, qint32) override { return {}; }

    int Encodings = 0;
};

// Registers a fresh converter and removes it again.
class TScopedPNGConverter
{
public:
    TScopedPNGConverter() : Converter(std::make_shared<TPNGTestConverter>())
    {
        THtDocumentConverter::RegisterPictova(Converter);
    }
    ~TScopedPNGConverter() { THtDocumentConverter::UnRegisterPictova(); }
    TScopedPNGConverter(const TScopedPNGConverter&) = delete;
    TScopedPNGConverter& operator=(const TScopedPNGConverter&) = delete;

    std::shared_ptr<TPNGTestConverter> Converter;
};
