#pragma once
// The meeting point of the engine and the document readers: a process-wide
// registry of document converters by file type, the format qualifier that
// tells a stream's file type from its content, the engine's image converter
// and byte-level image decoders by file type. The readers and the image
// converters fill it at start-up; lookups afterwards are unlocked reads.

#include "pressbench/dom/ht_fast_string.h"  // THtTextCallback

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class THtBitmapData;

// Asked for a password when a document will not open; false: none.
using THtPasswordEvent = std::function<bool(void* Sender, QString& Password)>;
// The identity of the reader class a converter serves (opaque here).
using THtDocumentClass = const void*;

class IHtDocumentConverter
{
public:
    virtual ~IHtDocumentConverter() = default;
    virtual QString FiletoHTML(const QString& FileName, const THtPasswordEvent& OnPassword) = 0;
    virtual QString StreamtoHTML(QIODevice& Stream, const THtPasswordEvent& OnPassword) = 0;
    virtual QString StreamtoText(QIODevice& Stream, const THtTextCallback& OnText,
                                 const THtPasswordEvent& OnPassword) = 0;
    virtual THtDocumentClass DocumentClass() const = 0;
};

class IHtDocumentFormatQualifier
{
public:
    virtual ~IHtDocumentFormatQualifier() = default;
    // The file type name of the stream's content; empty when unknown.
    virtual QString GetStreamFormat(QIODevice& Stream) = 0;
};

using TBytesArray = std::vector<QByteArray>;
// Answers the bytes of the image at URL.
using THtGetImageData = std::function<QByteArray(const QString& URL)>;

// The engine's image conversions, implemented by the image converters; the
// registry only holds the one registered instance.
class IHtImageConverter
{
public:
    virtual ~IHtImageConverter() = default;
    virtual QString EMFtoSVG(void* Sender, QByteArray& PictData, qint32 Width, qint32 Height, const QString& AStyle,
                             bool ATextOnly) = 0;
    virtual void MakeTransparent(void* Sender, QByteArray& Data, QString& Ext, quint32 TransparentColor) = 0;
    virtual bool DecodeJPEG(const QByteArray& Data, THtBitmapData& Res) = 0;
    virtual bool DecodeJPEG2000(QByteArray& Data) = 0;
    virtual bool DecodePNG(const QByteArray& Data, THtBitmapData& Res) = 0;
    virtual bool DecodeGIF(const QByteArray& Data, THtBitmapData& Res) = 0;
    virtual bool EncodePNG(const THtBitmapData& ABitmap, QByteArray& Res) = 0;
    virtual bool EncodeJPEG(const THtBitmapData& ABitmap, QByteArray& Res) = 0;
    virtual bool HTMLtoPNG(void* Sender, const QString& HTML, qint32 MaxWidth, qint32 MaxHeight, qint32 PageWidth,
                           qint32 PageHeight, const THtGetImageData& OnGetImage, QByteArray& Res, bool PagedMedia) = 0;
    virtual QString WMZtoSVG(void* Sender, QByteArray& PictData, qint32 Width, qint32 Height,
                             const QString& AStyle) = 0;
    virtual QByteArray SVGtoEMF(void* Sender, const QString& SVG, qint32& Width, qint32& Height) = 0;
    virtual QString HTMLtoSVG(const QString& HTML, const QString& Style, qint32 Width, qint32 Height, bool Paged) = 0;
    virtual bool DecodeTiff(QIODevice& Data, TBytesArray& Res) = 0;
    virtual QByteArray FileIcon(const QString& Ext, qint32 Height) = 0;
};

// Turns image bytes into decodable bytes; true when Output was produced.
using THtImageDecodeProc = bool (*)(const QByteArray& Data, QByteArray& Output);

// One registration.
struct THtDocumentConverterRec
{
    QString FileType;  // the key: "DOCX", "PDF"...
    QString FileExt;   // mask for file dialogs: "*.docx"
    QString Name;      // display name: "Word"
    std::shared_ptr<IHtDocumentConverter> Converter;
};

// The registry; every operation is a class operation on the one instance.
// Keys are stored as given (case-sensitive) and looked up without regard to
// ASCII case, so of two keys differing in case the earlier one is found.
class THtDocumentConverter
{
public:
    THtDocumentConverter() = delete;

    // Replaces the converter of an entry with exactly AFileType (its mask
    // and name stay), else appends an entry.
    static void RegisterConverter(const QString& AFileType, const QString& AFileExt, const QString& AName,
                                  std::shared_ptr<IHtDocumentConverter> AConverter);
    // Removes the first entry whose converter serves ADocumentClass.
    static void UnRegisterConverter(THtDocumentClass ADocumentClass);
    // A leading "." is ignored; null when no entry has the type.
    static std::shared_ptr<IHtDocumentConverter> GetConverter(const QString& AFileFormat);
    static qint32 ConverterCount();
    // Index 0 .. ConverterCount() - 1, else EListError.
    static const THtDocumentConverterRec& Converters(qint32 Index);

    static void RegisterFormatQualifier(std::shared_ptr<IHtDocumentFormatQualifier> AQualifier);
    // "" without a qualifier.
    static QString GetStreamFormat(QIODevice& ADocument);
    // The qualifier's answer for the file's content; "" on any failure.
    static QString GetFileFormat(const QString& AFileName);

    // The engine's image converter; null when none is registered.
    static void RegisterPictova(std::shared_ptr<IHtImageConverter> AConverter);
    static void UnRegisterPictova();
    static std::shared_ptr<IHtImageConverter> Pictova();

    // Keys are upper-cased; a present key has its procedure replaced.
    static void RegisterDecoder(const QString& AFileType, THtImageDecodeProc AProc);
    static THtImageDecodeProc GetDecoder(const QString& AFileType);

    // Conversions: "" when no format is found or no converter is registered
    // for it; what the converter raises reaches the caller.
    static QString FiletoHTML(const QString& AFileName);
    static QString StreamtoHTML(QIODevice& AStream, const QString& AFormat);
    static QString FiletoText(const QString& AFileName, const THtTextCallback& AOnText);
    static QString StreamtoText(QIODevice& AStream, const THtTextCallback& AOnText);

    // Empties the registry, the decoders and both slots (shut-down, tests).
    static void Finalize();
};
