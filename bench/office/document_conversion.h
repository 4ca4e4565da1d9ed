#pragma once
// One document converted to HTML or plain text through the converter
// registry, as the program converts it, with what the tools report.

#include <QString>
#include <QtGlobal>

struct TDocumentConversion
{
    QString Format;          // the registry's file type used
    QString ConverterClass;  // the reader class behind the converter
    QString Output;          // the HTML or the text
    qint64 Milliseconds = 0;
};

// Converts ASource with the format the registry finds for it, or with
// AForcedFormat when one is given. No format or no converter raises
// EToolFailure "no converter for SRC (format "X")" with teNoConverter; an
// empty answer raises one with teFailed; the converter's own failures reach
// the caller.
TDocumentConversion ConvertDocument(const QString& ASource, const QString& AForcedFormat, bool AAsText);

// "SRC: format "X", converter TClass" for the report line.
QString ConversionSummary(const QString& ASource, const TDocumentConversion& AConversion);
