#include "pressbench/textformats/html_container.h"

#include "pressbench/dom/html_encodings.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

QByteArray ReadRemainingBytes(QIODevice& Stream, qint64 StreamSize)
{
    const qint64 Left = std::max<qint64>(0, StreamSize - Stream.pos());
    return Stream.read(Left);
}

QString DecodeTextBytes(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(Bytes).sliced(3));
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        const bool BigEndian = Bytes.startsWith("\xFE\xFF");
        QStringDecoder Decoder(BigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                               QStringDecoder::Flag::Stateless);
        return Decoder.decode(QByteArrayView(Bytes).sliced(2));
    }
    return THtCodePage(HtAnsiCodePage).Decode(Bytes);
}

void THTMLContainer::Parse()
{
    HTML.Add(DecodeTextBytes(ReadRemainingBytes(*InputStream, StreamSize)));
}

void THTMLContainer::GetStyles(QString& CSS)
{
    CSS = QStringLiteral("body {background: white}");
}
