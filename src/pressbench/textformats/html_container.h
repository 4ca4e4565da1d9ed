#pragma once
// HTML files passed through as they are, and the byte decoding the HTML and
// Markdown readers share.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The bytes from the stream's position to its end.
QByteArray ReadRemainingBytes(QIODevice& Stream, qint64 StreamSize);
// Text bytes as a string stream reads them: a UTF-8 or UTF-16 byte-order
// mark selects that encoding and is skipped; without one the ANSI code page.
QString DecodeTextBytes(const QByteArray& Bytes);
// The bytes of an HTML file: a byte-order mark as in DecodeTextBytes; without
// one the meta charset, else UTF-8 when the bytes are UTF-8, else the ANSI
// code page.
QString DecodeHTMLBytes(const QByteArray& Bytes);

class THTMLContainer : public THtOfficeDocument
{
    HT_OFFICE_DOCUMENT_CLASS(THTMLContainer)

public:
    void Parse() override;
    // The text is passed through as it is: a meta charset names the bytes
    // of a file, not the characters of a string.
    void LoadfromString(const QString& Text) override;
    void GetStyles(QString& CSS) override;
    bool FixedLayout() override { return false; }
    bool IsTextFormat() override { return true; }

private:
    bool FFromString = false;
};

using THTMLConverterInt = TOfficeConverterInt<THTMLContainer>;
