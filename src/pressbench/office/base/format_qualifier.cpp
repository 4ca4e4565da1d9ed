#include "pressbench/office/base/format_qualifier.h"

#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/office_settings.h"
#include "pressbench/office/base/zip_entries.h"

#include <QIODevice>

namespace {

constexpr int ProbeSize = 512;

bool IsWhiteSpaceByte(char C)
{
    return C == 8 || C == 9 || C == 10 || C == 13 || C == 32;
}

QString CompoundFileFormat(QIODevice& Stream)
{
    const TCDFContainer Container(Stream);
    if (Container.IndexOf(QStringLiteral("WordDocument")) >= 0)
        return QStringLiteral("DOC");
    if (Container.IndexOf(QStringLiteral("Workbook")) >= 0 || Container.IndexOf(QStringLiteral("Book")) >= 0)
        return QStringLiteral("XLS");
    if (Container.IndexOf(QStringLiteral("PowerPoint Document")) >= 0)
        return QStringLiteral("PPT");
    if (Container.IndexOf(QStringLiteral("__properties_version1.0")) >= 0)
        return QStringLiteral("MSG");
    return {};
}

// An OpenDocument package names its kind in its "mimetype" entry: only a
// spreadsheet (or a package without that entry) goes to the SXC reader.
QString OpenDocumentFormat(TZipReader& Archive)
{
    static const std::pair<const char*, const char16_t*> Kinds[] = {
        {"application/vnd.oasis.opendocument.text", u"ODT"},
        {"application/vnd.oasis.opendocument.presentation", u"ODP"},
        {"application/vnd.oasis.opendocument.graphics", u"ODG"},
        {"application/vnd.sun.xml.writer", u"SXW"},
    };
    QByteArray MimeType;
    if (Archive.IndexOf(QStringLiteral("mimetype")) >= 0)
        ZipReadFile(Archive, QStringLiteral("mimetype"), MimeType);
    MimeType = MimeType.trimmed();
    for (const auto& [Type, Format] : Kinds)
        if (MimeType == Type || MimeType.startsWith(QByteArray(Type) + '-'))
            return QString::fromUtf16(Format);
    return QStringLiteral("SXC");
}

QString PackageFormat(QIODevice& Stream)
{
    TZipReader Archive(Stream, OfficeZipLimits());
    static const std::pair<const char16_t*, const char16_t*> Parts[] = {
        {u"xl/workbook.xml", u"XLSX"},
        {u"ppt/presentation.xml", u"PPTX"},
        {u"word/document.xml", u"DOCX"},
        {u"OEBPS/content.opf", u"EPUB"},
    };
    for (const auto& [Part, Format] : Parts)
        if (Archive.IndexOf(QString::fromUtf16(Part)) >= 0)
            return QString::fromUtf16(Format);
    if (Archive.IndexOf(QStringLiteral("content.xml")) >= 0)
        return OpenDocumentFormat(Archive);
    return {};
}

// After a byte-order mark: "<" first gives HTML, any other visible byte TXT.
QString MarkedTextFormat(const QByteArray& B, int From)
{
    for (int i = From; i < B.size(); ++i)
        if (!IsWhiteSpaceByte(B[i]))
            return B[i] == '<' ? QStringLiteral("HTML") : QStringLiteral("TXT");
    return {};
}

QString PlainFormat(const QByteArray& B)
{
    int i = 0;
    while (i < B.size() && IsWhiteSpaceByte(B[i]))
        ++i;
    if (i >= 504)
        return {};
    const QByteArray Start = B.mid(i, 5);
    if (Start.left(4).toLower() == "<htm")
        return QStringLiteral("HTML");
    if (Start == "From:")
        return QStringLiteral("EML");
    return {};
}

QString DetectAt(QIODevice& Stream, qint64 Start)
{
    QByteArray B = Stream.read(ProbeSize);
    B.resize(ProbeSize, '\0');
    if (B.startsWith("\xD0\xCF\x11")) {
        Stream.seek(Start);
        return CompoundFileFormat(Stream);
    }
    if (B.startsWith("{\\rt"))
        return QStringLiteral("RTF");
    if (B.startsWith("\x09\x08"))
        return QStringLiteral("XLS");
    if (B.startsWith("PK\x03")) {
        Stream.seek(Start);
        return PackageFormat(Stream);
    }
    if (B.startsWith("%PDF"))
        return QStringLiteral("PDF");
    if (B.startsWith("\xEF\xBB\xBF"))
        return MarkedTextFormat(B, 3);
    if (B.startsWith("\xFE\xFF") || B.startsWith("\xFF\xFE"))
        return MarkedTextFormat(B, 2);
    return PlainFormat(B);
}

}  // namespace

QString DetectFormat(QIODevice& Stream)
{
    const qint64 Start = Stream.pos();
    if (!Stream.isReadable() || Stream.size() - Start < ProbeSize)
        return {};
    QString Format;
    try {
        Format = DetectAt(Stream, Start);
    } catch (...) {
        // Damaged input is simply not recognised.
        Format.clear();
    }
    Stream.seek(Start);
    return Format;
}
