// OpenDocument text packages are no format of the document readers: the
// tools refuse them by name instead of handing them to the spreadsheet
// reader, while spreadsheets of the same family still convert.

#include "conversion_tool_runs.h"

#include "common/test_files.h"
#include "common/zip_bytes.h"

#include <gtest/gtest.h>

namespace {

const QByteArray OfficeNamespaces = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                                    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";

// A package as office suites write it: the stored "mimetype" entry first,
// then the content; padded past the 512 bytes that format detection reads.
QByteArray OpenDocumentPackage(const QByteArray& MimeType, const QByteArray& Body)
{
    const QByteArray Content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content " + OfficeNamespaces
                               + "><office:body>" + Body + "</office:body></office:document-content>";
    return MakeZipBytes({{"mimetype", MimeType},
                         {"content.xml", Content},
                         {"styles.xml", "<office:document-styles " + OfficeNamespaces + "/>"},
                         {"meta.xml", QByteArray(600, ' ')}});
}

}  // namespace

TEST_F(DocumentConversionTools, OpenDocumentTextIsRefused)
{
    const QByteArray Odt = OpenDocumentPackage("application/vnd.oasis.opendocument.text",
                                               "<office:text><text:p>A letter</text:p></office:text>");
    // By its content, whatever its name says.
    for (const QString& Name : {QStringLiteral("letter.odt"), QStringLiteral("letter.ods")}) {
        const QString Src = Source(Name, Odt);
        const QString Refusal = QStringLiteral("no converter for %1 (format \"ODT\")").arg(Src);
        for (const QStringList& Options : {QStringList(), QStringList{QStringLiteral("--text")}}) {
            SCOPED_TRACE((Name + u' ' + Options.join(u' ')).toStdString());
            const QString Dst = Path(QStringLiteral("letter.out"));
            ExpectRefused(RunTool(DocToHtml, Options + QStringList{Src, Dst}), 2, Refusal, Dst);
        }
        const QString Pdf = Path(QStringLiteral("letter.pdf"));
        ExpectRefused(RunTool(DocToPdf, {Src, Pdf}), 2, Refusal, Pdf);
    }
}

TEST_F(DocumentConversionTools, OpenDocumentSpreadsheetStillConverts)
{
    const QString Src = Source(
        QStringLiteral("prices.ods"),
        OpenDocumentPackage("application/vnd.oasis.opendocument.spreadsheet",
                            "<office:spreadsheet><table:table table:name=\"One\"><table:table-row><table:table-cell>"
                            "<text:p>Apples</text:p></table:table-cell></table:table-row></table:table>"
                            "</office:spreadsheet>"));
    const QString Dst = Path(QStringLiteral("prices.html"));
    const TToolResult Run = RunTool(DocToHtml, {Src, Dst});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    EXPECT_TRUE(QString::fromUtf8(ReadTestFile(Dst)).contains(QStringLiteral("Apples")));
    EXPECT_TRUE(Run.Errors.contains(QStringLiteral("format \"SXC\""))) << Run.Errors.toStdString();
}
