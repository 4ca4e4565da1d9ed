#pragma once
// THtImageConverter: the engine's image service behind the converter
// registry's image slot. Raster pictures are decoded to and encoded from
// THtBitmapData through the imaging layer; HTML and SVG are rendered by a
// throw-away document.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/document_converters.h"

#include <mutex>

class THtImageConverter : public IHtImageConverter
{
public:
    THtImageConverter();

    QString EMFtoSVG(void* Sender, QByteArray& PictData, qint32 Width, qint32 Height, const QString& AStyle,
                     bool ATextOnly) override;
    void MakeTransparent(void* Sender, QByteArray& Data, QString& Ext, quint32 TransparentColor) override;
    bool DecodeJPEG(const QByteArray& Data, THtBitmapData& Res) override;
    bool DecodeJPEG2000(QByteArray& Data) override;
    bool DecodePNG(const QByteArray& Data, THtBitmapData& Res) override;
    bool DecodeGIF(const QByteArray& Data, THtBitmapData& Res) override;
    bool EncodePNG(const THtBitmapData& ABitmap, QByteArray& Res) override;
    bool EncodeJPEG(const THtBitmapData& ABitmap, QByteArray& Res) override;
    bool HTMLtoPNG(void* Sender, const QString& HTML, qint32 MaxWidth, qint32 MaxHeight, qint32 PageWidth,
                   qint32 PageHeight, const THtGetImageData& OnGetImage, QByteArray& Res, bool PagedMedia) override;
    QString WMZtoSVG(void* Sender, QByteArray& PictData, qint32 Width, qint32 Height, const QString& AStyle) override;
    QByteArray SVGtoEMF(void* Sender, const QString& SVG, qint32& Width, qint32& Height) override;
    QString HTMLtoSVG(const QString& HTML, const QString& Style, qint32 Width, qint32 Height, bool Paged) override;
    bool DecodeTiff(QIODevice& Data, TBytesArray& Res) override;
    QByteArray FileIcon(const QString& Ext, qint32 Height) override;

    // The canvas class of HTMLtoPNG and SVGtoEMF (the default raster canvas).
    THtCanvasClass CanvasClass;

private:
    // Decodes any format the imaging layer reads (the three decoders).
    static bool Decode(const QByteArray& Data, THtBitmapData& Res);
    // Encodes by MIME type; False for a depth outside the table.
    static bool Encode(const THtBitmapData& ABitmap, const QByteArray& MimeType, QByteArray& Res);

    std::mutex FSection;  // one HTMLtoPNG at a time
};

// TIFF files with more pages than this give only their first pages.
constexpr int MaxTiffFrames = 1000;

// Start-up: one converter in the registry's image slot; shutdown empties it.
void RegisterImageConverter();
void UnregisterImageConverter();
