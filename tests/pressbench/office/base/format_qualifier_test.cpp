/*
 * Feeds small byte arrays, built in memory, to the format detection and compares the returned type
 * name; an empty string means not recognised. Compound, Package and OpenDocument build containers
 * in which the entry names or the MIME type decide, and Padded brings plain signatures up to the
 * length that detection needs. Nearly all cases go through Detect, which also checks that the
 * stream position is left as it was. The last test repeats the check on real files.
 */
#include "pressbench/office/base/format_qualifier.h"

#include "platform/zip/zip_writer.h"

#include "common/cfb_builder.h"
#include "common/test_files.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Position lets a test put the document behind other bytes, as in a stream that has been partly
// read. The position check covers unrecognised input too, since it runs whatever the result is.
QString Detect(const QByteArray& Bytes, qint64 Position = 0)
{
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    Buffer.seek(Position);
    const QString Format = DetectFormat(Buffer);
    EXPECT_EQ(Buffer.pos(), Position);
    return Format;
}

// Never shortens: a Text longer than Size stays whole. The default is the smallest length
// detection accepts, so a case fails or passes by its content and not by its size. UTF-16 and
// binary samples use a zero Fill.
QByteArray Padded(QByteArray Text, int Size = 512, char Fill = ' ')
{
    Text.resize(std::max<qsizetype>(Text.size(), Size), Fill);
    return Text;
}

// The content is the same everywhere because only the stream names matter for the result.
QByteArray Compound(const QStringList& Streams)
{
    TCfbBuilder B;
    for (const QString& Name : Streams)
        B.Stream(Name, "content");
    return B.Build();
}

// A package with the named parts and a stored filler that keeps it above
// 512 bytes.
QByteArray Package(const QStringList& Parts)
{
    QList<QPair<QString, QByteArray>> Entries;
    for (const QString& Part : Parts)
        Entries.append({Part, "<x/>"});
    Entries.append({"filler.bin", QByteArray(600, 'f')});
    // The false keeps the entries uncompressed; packed, the 600 equal filler bytes would shrink to
    // almost nothing and the package could fall below the minimum.
    return MakeZipArchive(Entries, false);
}

// An OpenDocument package whose "mimetype" entry holds MimeType.
QByteArray OpenDocument(const QByteArray& MimeType)
{
    return MakeZipArchive({{"mimetype", MimeType}, {"content.xml", "<x/>"}, {"filler.bin", QByteArray(600, 'f')}},
                          false);
}

}  // namespace

TEST(FormatQualifier, CompoundFiles)
{
    EXPECT_EQ(Detect(Compound({"WordDocument", "1Table"})), QStringLiteral("DOC"));
    EXPECT_EQ(Detect(Compound({"Workbook"})), QStringLiteral("XLS"));
    EXPECT_EQ(Detect(Compound({"Book"})), QStringLiteral("XLS"));
    EXPECT_EQ(Detect(Compound({"PowerPoint Document", "Current User"})), QStringLiteral("PPT"));
    EXPECT_EQ(Detect(Compound({"__properties_version1.0", "__substg1.0_0037001F"})), QStringLiteral("MSG"));
    // WordDocument wins although Workbook was added first, so the order of the checks decides and
    // not the order in the file.
    EXPECT_EQ(Detect(Compound({"Workbook", "WordDocument"})), QStringLiteral("DOC"));
    // An encrypted package is a compound file too, but not recognised here.
    EXPECT_EQ(Detect(Compound({"EncryptionInfo", "EncryptedPackage"})), QString());
    // Only top-level names count.
    EXPECT_EQ(Detect(Compound({"ObjectPool/_1/WordDocument"})), QString());
    QByteArray Damaged = Compound({"WordDocument"});
    // This is the low byte of the field, which is 9 or 12 for sectors of 512 or 4096 bytes. The
    // signature at the start stays intact, so the signature alone must not be enough for a match.
    Damaged[30] = 20;  // sector shift out of range
    EXPECT_EQ(Detect(Damaged), QString());
}

// Directory names compare without regard to case, as the format says.
TEST(FormatQualifier, CompoundFileNamesInAnyCase)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"WORKBOOK", "XLS"},
        {"BOOK", "XLS"},
        {"book", "XLS"},
        {"worddocument", "DOC"},
        {"POWERPOINT DOCUMENT", "PPT"},
        {"__PROPERTIES_VERSION1.0", "MSG"},
    };
    for (const auto& [Name, Format] : Cases)
        EXPECT_EQ(Detect(Compound({QString::fromLatin1(Name)})), QString::fromLatin1(Format)) << Name;
}

// Only spreadsheets of the OpenDocument family go to the SXC reader; the
// other kinds are named so that the caller can refuse them.
TEST(FormatQualifier, OpenDocumentKindsByMimeType)
{
    // A known kind must end there or go on with a separate part: "text-template" is still ODT, but
    // "textual" is not and falls back to SXC like other kinds that are not known.
    const std::pair<const char*, const char*> Cases[] = {
        {"application/vnd.oasis.opendocument.spreadsheet", "SXC"},
        {"application/vnd.sun.xml.calc", "SXC"},
        {"", "SXC"},
        {"application/vnd.oasis.opendocument.text", "ODT"},
        {"application/vnd.oasis.opendocument.text-template", "ODT"},
        {"application/vnd.oasis.opendocument.presentation", "ODP"},
        {"application/vnd.oasis.opendocument.graphics", "ODG"},
        {"application/vnd.sun.xml.writer", "SXW"},
        {"application/vnd.oasis.opendocument.textual", "SXC"},
    };
    for (const auto& [MimeType, Format] : Cases)
        EXPECT_EQ(Detect(OpenDocument(MimeType)), QString::fromLatin1(Format)) << MimeType;
}

TEST(FormatQualifier, Packages)
{
    EXPECT_EQ(Detect(Package({"xl/workbook.xml"})), QStringLiteral("XLSX"));
    // The workbook part is preferred to the document part, whatever their order in the archive.
    EXPECT_EQ(Detect(Package({"word/document.xml", "xl/workbook.xml"})), QStringLiteral("XLSX"));
    EXPECT_EQ(Detect(Package({"ppt/presentation.xml"})), QStringLiteral("PPTX"));
    EXPECT_EQ(Detect(Package({"word/document.xml"})), QStringLiteral("DOCX"));
    EXPECT_EQ(Detect(Package({"OEBPS/content.opf"})), QStringLiteral("EPUB"));
    // Package writes the same "<x/>" into each part, so the mimetype here names no known kind and
    // the SXC fallback applies.
    EXPECT_EQ(Detect(Package({"mimetype", "content.xml"})), QStringLiteral("SXC"));
    EXPECT_EQ(Detect(Package({"xl/workbook.bin"})), QString());                  // XLSB
    EXPECT_EQ(Detect(Package({"mimetype", "Content/content.xml"})), QString());  // ODF without content.xml
    // A damaged archive is not recognised, and the position comes back.
    QByteArray Damaged = Package({"word/document.xml"});
    // A zip without a comment ends in a 22-byte end record that points to the directory. Without
    // it the entries cannot be listed, though the signature at the start is still there.
    Damaged.chop(22);
    EXPECT_EQ(Detect(QByteArray(50, 'x') + Damaged, 50), QString());
}

TEST(FormatQualifier, Signatures)
{
    EXPECT_EQ(Detect(Padded("{\\rtf1\\ansi hello}")), QStringLiteral("RTF"));
    // The length is given because the sample ends in a zero byte, at which a plain literal would
    // stop.
    EXPECT_EQ(Detect(Padded(QByteArray("\x09\x08\x10\x00", 4), 512, '\0')), QStringLiteral("XLS"));
    EXPECT_EQ(Detect(Padded("%PDF-1.7\n")), QStringLiteral("PDF"));
    // White space between the byte order mark and the tag is skipped.
    EXPECT_EQ(Detect(Padded("\xEF\xBB\xBF \r\n\t<html>")), QStringLiteral("HTML"));
    EXPECT_EQ(Detect(Padded("\xEF\xBB\xBF  Hello")), QStringLiteral("TXT"));
    EXPECT_EQ(Detect(Padded("\xEF\xBB\xBF")), QString());  // only white space after the mark
    // Little-endian UTF-16 with just "<h" after the mark; these two characters are enough for
    // HTML.
    EXPECT_EQ(Detect(Padded(QByteArray("\xFF\xFE<\0h\0", 6), 512, '\0')), QStringLiteral("HTML"));
    // Big-endian UTF-16 for the letter A. Text that has a mark but does not begin with a tag
    // counts as TXT.
    EXPECT_EQ(Detect(Padded(QByteArray("\xFE\xFF\0A", 4), 512, '\0')), QStringLiteral("TXT"));
    EXPECT_EQ(Detect(Padded("  <HTML><body>")), QStringLiteral("HTML"));
    // The html tag must come first after the white space; a doctype ahead of it prevents the
    // match.
    EXPECT_EQ(Detect(Padded("<!DOCTYPE html><html>")), QString());
    EXPECT_EQ(Detect(Padded("\r\nFrom: someone@example.org\r\n")), QStringLiteral("EML"));
    // Unlike the HTML tag, the mail header is matched with its exact case.
    EXPECT_EQ(Detect(Padded("from: someone@example.org")), QString());
    // Without a byte order mark plain text is not reported as TXT, in contrast to the marked
    // samples above.
    EXPECT_EQ(Detect(Padded("plain words")), QString());
    // The tag must start before offset 504.
    EXPECT_EQ(Detect(QByteArray(503, ' ') + "<html>" + QByteArray(10, ' ')), QStringLiteral("HTML"));
    // This input has 520 bytes and the one above 519, both over the minimum, so only the offset of
    // the tag makes the difference.
    EXPECT_EQ(Detect(QByteArray(504, ' ') + "<html>" + QByteArray(10, ' ')), QString());
}

TEST(FormatQualifier, NeedsFiveHundredTwelveBytes)
{
    const QByteArray Html = "<html><body>short</body></html>";
    EXPECT_EQ(Detect(Padded(Html, 511)), QString());
    EXPECT_EQ(Detect(Padded(Html, 512)), QStringLiteral("HTML"));
    // Counted from the current position.
    EXPECT_EQ(Detect(QByteArray(10, ' ') + Padded(Html, 511), 10), QString());
    // 522 bytes in all, of which 512 lie after the position. The case above has 521 in all and
    // still fails, because only 511 remain.
    EXPECT_EQ(Detect(QByteArray(10, ' ') + Padded(Html, 512), 10), QStringLiteral("HTML"));
}

TEST(FormatQualifier, QualifierAnswersTheRegistry)
{
    // Goes through the class instead of the free function and must give the same answer.
    THtFormatQualifier Q;
    QBuffer Buffer;
    Buffer.setData(Padded("%PDF-1.4"));
    Buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(Q.GetStreamFormat(Buffer), QStringLiteral("PDF"));
}

// Files made once by fixtures/make_fixtures.sh.
TEST(FormatQualifier, FilesMadeByLibreOffice)
{
    const struct
    {
        const char* File;
        const char* Format;
    } Cases[] = {
        {"text.doc", "DOC"}, {"text.docx", "DOCX"}, {"text.odt", "ODT"},  {"text.rtf", "RTF"},
        {"text.pdf", "PDF"}, {"text.pptx", "PPTX"}, {"table.xls", "XLS"}, {"table.xlsx", "XLSX"},
    };
    for (const auto& C : Cases) {
        // OFFICE_FIXTURES_DIR must be defined by the build as a string literal, since it is joined
        // with the slash at compile time.
        QFile File(QStringLiteral(OFFICE_FIXTURES_DIR "/") + QString::fromLatin1(C.File));
        // A missing fixture ends the test here with its name, instead of being reported as a
        // detection error.
        ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << C.File;
        EXPECT_EQ(DetectFormat(File), QString::fromLatin1(C.Format)) << C.File;
        EXPECT_EQ(File.pos(), 0);
    }
}
