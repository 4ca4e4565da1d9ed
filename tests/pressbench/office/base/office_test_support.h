#pragma once
// A small reader and a mock image converter for the reader-base tests.

#include "pressbench/office/base/office_document.h"

#include <QIODevice>

#include <gmock/gmock.h>

class TMockImageConverter : public IHtImageConverter
{
public:
    MOCK_METHOD(QString, EMFtoSVG, (void*, QByteArray&, qint32, qint32, const QString&, bool), (override));
    MOCK_METHOD(void, MakeTransparent, (void*, QByteArray&, QString&, quint32), (override));
    MOCK_METHOD(bool, DecodeJPEG, (const QByteArray&, THtBitmapData&), (override));
    MOCK_METHOD(bool, DecodeJPEG2000, (QByteArray&), (override));
    MOCK_METHOD(bool, DecodePNG, (const QByteArray&, THtBitmapData&), (override));
    MOCK_METHOD(bool, DecodeGIF, (const QByteArray&, THtBitmapData&), (override));
    MOCK_METHOD(bool, EncodePNG, (const THtBitmapData&, QByteArray&), (override));
    MOCK_METHOD(bool, EncodeJPEG, (const THtBitmapData&, QByteArray&), (override));
    MOCK_METHOD(bool, HTMLtoPNG,
                (void*, const QString&, qint32, qint32, qint32, qint32, const THtGetImageData&, QByteArray&, bool),
                (override));
    MOCK_METHOD(QString, WMZtoSVG, (void*, QByteArray&, qint32, qint32, const QString&), (override));
    MOCK_METHOD(QByteArray, SVGtoEMF, (void*, const QString&, qint32&, qint32&), (override));
    MOCK_METHOD(QString, HTMLtoSVG, (const QString&, const QString&, qint32, qint32, bool), (override));
    MOCK_METHOD(bool, DecodeTiff, (QIODevice&, TBytesArray&), (override));
    MOCK_METHOD(QByteArray, FileIcon, (const QString&, qint32), (override));
};

// Reads its input as text (UTF-8 after a byte-order mark, else
// Windows-1252 by byte) into a paragraph; one picture at index 0.
class TTestReader : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TTestReader)

public:
    static constexpr bool TextOnlySupport = false;

    QByteArray Input;
    QString Styles;
    bool FailHTML = false;
    bool ImagesWhileReading = true;
    TOfficeImage Picture{QByteArray("picture"), QString()};

    void Parse() override
    {
        Input = InputStream->readAll();
        const QString Text =
            Input.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(Input.mid(3)) : QString::fromLatin1(Input);
        HTML.Add(QStringLiteral("<p>")).Add(Text).Add(QStringLiteral("</p>"));
    }
    void GetHTML(QString& AHTML) override
    {
        ImagesWhileReading = ImagesEnabled;
        if (FailHTML)
            throw EHtOfficeFileCorrupted(QStringLiteral("broken"));
        THtOfficeDocument::GetHTML(AHTML);
    }
    void GetStyles(QString& CSS) override { CSS = Styles; }
    const TOfficeImage* ImageData(int Index) override { return Index == 0 ? &Picture : nullptr; }
};
