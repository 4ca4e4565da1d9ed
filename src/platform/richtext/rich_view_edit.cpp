/*
 * Ties the document and style of one editor to the RTF reader and to the HTML and text writers. A
 * save builds the whole output in memory first and then hands it to the stream in one write.
 */
#include "platform/richtext/rich_view_edit.h"

#include "platform/richtext/html_writer.h"

bool TRichViewEdit::LoadRTFFromStream(QIODevice& Stream)
{
    return ReadRTF(Stream.readAll(), RTFReadProperties, FStyle, FDoc, OnReadHyperlink);
}

bool TRichViewEdit::SaveHTMLToStreamEx(QIODevice& Stream, const QString& Path, const QString& Title,
                                       const QString& ImagesPrefix, const QString& ExtraStyles,
                                       const QString& ExternalCSS, const QString& CPPrefix, TRVSaveOptions Options)
{
    // Filled by position: the order has to match the fields of THTMLWriteParams, and two swapped
    // strings would still compile.
    const THTMLWriteParams Params{Path,     Title,   ImagesPrefix,     ExtraStyles,     ExternalCSS,
                                  CPPrefix, Options, OnWriteHyperlink, OnSaveItemToHTML};
    const QString HTML = WriteRichTextHTML(FDoc, FStyle, Params);
    // without UTF-8 the page is pure ASCII: every other character is a
    // character reference
    return Stream.write(HTML.toUtf8()) >= 0;
}

bool TRichViewEdit::SaveTextToStream(QIODevice& Stream, const QString&, int LineWidth, bool, bool)
{
    return Stream.write(WriteRichTextPlain(FDoc, LineWidth).toUtf8()) >= 0;
}

QByteArray RtfTextToBytes(const QString& RTF)
{
    QByteArray Bytes;
    Bytes.reserve(RTF.size());
    for (const QChar C : RTF) {
        if (C.unicode() < 0x100)
            Bytes += char(C.unicode());
        else
            Bytes += "\\u" + QByteArray::number(qint16(C.unicode())) + '?';
    }
    return Bytes;
}
