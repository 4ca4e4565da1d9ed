#include "pressbench/textformats/tiff_document.h"

#include "pressbench/dom/ht_base64.h"

THtTiffImage::THtTiffImage() = default;

THtTiffImage::~THtTiffImage() = default;

void THtTiffImage::Parse()
{
    Pages.clear();
    if (!GetImagesEnabled())
        return;
    const auto Converter = THtDocumentConverter::Pictova();
    if (!Converter)
        return;
    if (!Converter->DecodeTiff(*InputStream, Pages)) {
        Pages.clear();
        return;
    }
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        HTML.Add(QStringView(u"<img alt=\"\" class=\"tiffimage\" src=\""));
        if (EmbedImages)
            HTML.Add(QStringView(u"data:image/png;base64,")).Add(Base64EncodeRaw(Pages[i]));
        else
            HTML.Add(ImagePath).Add(std::int64_t(i));
        HTML.Add(QStringView(u"\"/>\r\n"));
    }
}

void THtTiffImage::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    // Only plain decimal page numbers: no sign, no blanks.
    if (Name.isEmpty() || Name.size() > 9)
        return;
    for (const QChar C : Name)
        if (C < u'0' || C > u'9')
            return;
    const std::size_t Index = Name.toUInt();
    if (Index < Pages.size())
        Bytes = Pages[Index];
}

void THtTiffImage::GetStyles(QString& CSS)
{
    CSS = QStringLiteral(
        "body {text-align: center;} .tiffimage {max-width: 95%; max-height: 95%; display: inline-block} ");
}
