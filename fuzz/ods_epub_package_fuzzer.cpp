// A spreadsheet or book package. The first byte picks the reader (even:
// OpenDocument spreadsheet, odd: EPUB) and what the rest is: with the byte
// below 4 (2 and 3, as in the generic package harness) the whole package,
// otherwise one part of a fixed package, so that mutations reach the XML
// rather than the ZIP checksums: content.xml of a spreadsheet, or the
// package document (4-7), a chapter (8-11) or the style sheet (12 and up)
// of a book. The spreadsheet converts to its table; the book to HTML with
// its pictures and fonts and, a second time, to text.

#include "fuzz_support.h"

#include "platform/zip/zip_writer.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/books/epub_document.h"
#include "pressbench/office/sheets/ods/sxc_converter.h"

namespace {

QByteArray Spreadsheet(const QByteArray& Content)
{
    return MakeZipArchive({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                           {QStringLiteral("content.xml"), Content}},
                          false);
}

QByteArray Book(int Part, const QByteArray& Text)
{
    QByteArray Opf = "<package><manifest><item id=\"c\" href=\"Text/c.xhtml\" media-type=\"application/xhtml+xml\"/>"
                     "<item id=\"s\" href=\"Styles/s.css\" media-type=\"text/css\"/></manifest>"
                     "<spine><itemref idref=\"c\"/></spine></package>";
    QByteArray Chapter = "<html><body><p>x<img src=\"../Images/a.png\"/></p></body></html>";
    QByteArray Css = "@font-face { font-family: 'F'; src: url('../Fonts/f.ttf'); }";
    (Part == 0 ? Opf : Part == 1 ? Chapter : Css) = Text;
    return MakeZipArchive({{QStringLiteral("mimetype"), "application/epub+zip"},
                           {QStringLiteral("OEBPS/content.opf"), Opf},
                           {QStringLiteral("OEBPS/Text/c.xhtml"), Chapter},
                           {QStringLiteral("OEBPS/Styles/s.css"), Css},
                           {QStringLiteral("OEBPS/Images/a.png"), "\x89PNG"},
                           {QStringLiteral("OEBPS/Fonts/f.ttf"), "\0\1\0\0"}},
                          false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
        return 0;
    fuzz::EnsureApp();
    InitHtUtilities();
    InitCSSEngineUnit();  // style sheets of books are parsed for their fonts
    const QByteArray Rest = fuzz::Bytes(Data + 1, Size - 1);
    const int Part = std::min(Data[0] / 4, 3) - 1;  // -1: the whole package
    if (Data[0] % 2 == 0) {
        const QByteArray Package = Part < 0 ? Rest : Spreadsheet(Rest);
        fuzz::Quietly([&] {
            TSXCConverter Doc;
            // Small enough to keep every input fast; the limit itself is the same code.
            Doc.Limits.CellBudget = 1 << 16;
            Doc.LoadfromBytes(Package);
            QString Html;
            Doc.GetFullHTML(Html);
            fuzz::Check(Html.endsWith(QStringLiteral("</table>")), "a table without its end");
        });
        return 0;
    }
    const QByteArray Package = Part < 0 ? Rest : Book(Part, Rest);
    fuzz::Quietly([&] {
        TEPUBDocument Doc;
        Doc.LoadfromBytes(Package);
        QString Html;
        Doc.GetFullHTML(Html);
        QByteArray Bytes;
        Doc.GetImageBytes(QStringLiteral("../Images/a.png"), Bytes);
    });
    fuzz::Quietly([&] {
        TEPUBDocument Doc;
        Doc.SetTextOnly(true);
        Doc.LoadfromBytes(Package);
        QString Text;
        Doc.GetText(Text, {});
    });
    return 0;
}
