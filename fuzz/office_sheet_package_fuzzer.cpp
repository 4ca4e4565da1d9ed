// Spreadsheet and book packages through the converter registry after the
// program's start-up. The first byte picks the file type ("XLSX", "XLSB",
// "ODS", "EPUB"; a type no reader serves is skipped) and how the rest is
// used: bit 2 clear, the rest is the whole package; set, it replaces one
// part (bits 3 to 7 choose which) of a small package of that type. HTML and
// text are asked of every input; failures must be the readers' exceptions.

#include "fuzz_support.h"

#include "platform/zip/zip_writer.h"
#include "pressbench/app/startup.h"
#include "pressbench/canvas/document_converters.h"

#include <QApplication>
#include <QBuffer>

namespace {

using TParts = QList<QPair<QString, QByteArray>>;

QByteArray Rels(const QByteArray& Items)
{
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           + Items + "</Relationships>";
}

// Id and Target are pasted in unescaped, so they must not hold quotes, ampersands or angle
// brackets. Id has to equal the id the workbook part gives its sheet ("rId1" in both seeds), and
// Target is relative to the xl folder: worksheets/sheet1.xml means xl/worksheets/sheet1.xml.
QByteArray Rel(const QByteArray& Id, const QByteArray& Target)
{
    return "<Relationship Id=\"" + Id + "\" Type=\"t\" Target=\"" + Target + "\"/>";
}

// Builds one XLSB record: type, size, data. A type from 0x80 up takes two bytes, low seven bits
// first with the top bit as continuation mark: 156 becomes 9C 01 and 617 becomes E9 04. The size
// is a single byte, which holds a complete length only below 128; the longest record built here
// has 35 bytes of data.
QByteArray Record(int Type, const QByteArray& Data)
{
    QByteArray Out;
    if (Type >= 0x80)
        Out += char((Type & 0x7F) | 0x80), Out += char(Type >> 7);
    else
        Out += char(Type);
    Out += char(Data.size());
    return Out + Data;
}

// Low byte first whatever the host's byte order: 0x00010001 gives 01 00 01 00.
QByteArray Le32(qint32 V)
{
    QByteArray B(4, '\0');
    for (int i = 0; i < 4; ++i)
        B[i] = char((quint32(V) >> (8 * i)) & 0xFF);
    return B;
}

// The prefix counts UTF-16 units, not bytes: "A" becomes 01 00 00 00 41 00.
QByteArray Wide(const QString& Text)
{
    QByteArray B = Le32(qint32(Text.size()));
    for (QChar C : Text)
        B += char(C.unicode() & 0xFF), B += char(C.unicode() >> 8);
    return B;
}

// The selector byte indexes this list, so reordering or inserting parts changes what existing
// inputs mean. The parts lean on each other: A1 holds index 1, the second shared string ("b", a
// rich text run); B1 uses style 0, where 1.5 days under [h]:mm reads 36:00, and also meets the
// conditional rule "greater than 1". The second row and its cells carry no references, so their
// positions must be counted.
TParts XlsxSeed()
{
    const QByteArray Main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    return {
        {QStringLiteral("xl/workbook.xml"),
         "<workbook " + Main + "><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), Rels(Rel("rId1", "worksheets/sheet1.xml"))},
        {QStringLiteral("xl/styles.xml"),
         "<styleSheet " + Main
             + "><numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm;@\"/></numFmts><fonts><font><b/></font>"
               "</fonts><fills><fill/></fills><borders><border><left style=\"thin\"/></border></borders>"
               "<cellXfs><xf numFmtId=\"164\" applyNumberFormat=\"1\"/><xf numFmtId=\"14\"/></cellXfs>"
               "<dxfs><dxf><font><i/></font></dxf></dxfs></styleSheet>"},
        {QStringLiteral("xl/sharedStrings.xml"),
         "<sst " + Main + "><si><t>a</t></si><si><r><rPr><b/></rPr><t>b</t></r></si></sst>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet " + Main
             + "><dimension ref=\"A1:C3\"/><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c>"
               "<c r=\"B1\" s=\"0\"><v>1.5</v></c></row><row><c t=\"inlineStr\"><is><t>x</t></is></c><c s=\"1\">"
               "<v>45000</v></c></row></sheetData><mergeCells><mergeCell ref=\"A1:B2\"/></mergeCells>"
               "<conditionalFormatting sqref=\"B1:B3\"><cfRule type=\"cellIs\" dxfId=\"0\" operator=\"greaterThan\">"
               "<formula>1</formula></cfRule></conditionalFormatting></worksheet>"},
    };
}

// The same chain as in the XLSX seed, in binary records: the workbook record names "rId1", and the
// relationships part, which stays XML, leads from there to the sheet. Records simply follow one
// another within a part.
TParts XlsbSeed()
{
    const QByteArray Cell = Le32(1) + Le32(0);
    return {
        {QStringLiteral("xl/workbook.bin"), Record(156, Le32(0) + Le32(1) + Wide("rId1") + Wide("A"))},
        {QStringLiteral("xl/_rels/workbook.bin.rels"), Rels(Rel("rId1", "worksheets/sheet1.bin"))},
        {QStringLiteral("xl/styles.bin"),
         Record(43, QByteArray(21, '\1') + Wide("Arial")) + Record(617, Le32(1)) + Record(47, QByteArray(16, '\2'))},
        {QStringLiteral("xl/sharedStrings.bin"), Record(19, "\1" + Wide("ab") + Le32(1) + Le32(0x00010001))},
        {QStringLiteral("xl/worksheets/sheet1.bin"),
         Record(0, Le32(0) + QByteArray(13, '\0')) + Record(7, Cell + Le32(0)) + Record(2, Le32(0) + Le32(0) + Le32(6))
             + Record(176, Le32(0) + Le32(0) + Le32(0) + Le32(1))},
    };
}

// One cell repeated over two columns, so the repeat count is within reach of mutations. With two
// parts, bit 3 of the selector alone decides which one is replaced.
TParts OdsSeed()
{
    return {
        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
        {QStringLiteral("content.xml"),
         "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
         "<table:table table:name=\"A\"><table:table-row><table:table-cell table:number-columns-repeated=\"2\">"
         "<text:p>x</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>"
         "</office:document-content>"},
    };
}

// The reader's path runs from container.xml to the OPF file, from the spine's c1 to the manifest
// item of that id, and on to the chapter, whose href is relative to the OEBPS folder.
TParts EpubSeed()
{
    return {
        {QStringLiteral("mimetype"), "application/epub+zip"},
        {QStringLiteral("META-INF/container.xml"),
         "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\"/></rootfiles></container>"},
        {QStringLiteral("OEBPS/content.opf"),
         "<package><manifest><item id=\"c1\" href=\"c1.xhtml\" media-type=\"application/xhtml+xml\"/></manifest>"
         "<spine><itemref idref=\"c1\"/></spine></package>"},
        {QStringLiteral("OEBPS/c1.xhtml"), "<html><body><p>Chapter</p></body></html>"},
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QApplication>();
    // The static makes start-up run once per process, on the first input even if that is empty.
    static const bool Started = [] {
        InitializePressbenchUnits();
        return true;
    }();
    (void)Started;
    if (Size < 1)
        return 0;
    static const char* const Types[] = {"XLSX", "XLSB", "ODS", "EPUB"};
    const int Type = Data[0] & 3;
    const auto Converter = THtDocumentConverter::GetConverter(QLatin1String(Types[Type]));
    if (!Converter)
        return 0;
    QByteArray Input = fuzz::Bytes(Data + 1, Size - 1);
    if (Data[0] & 4) {
        // This chain must keep the order of Types, or a package would go to another type's reader.
        TParts Parts = Type == 0 ? XlsxSeed() : Type == 1 ? XlsbSeed() : Type == 2 ? OdsSeed() : EpubSeed();
        // The remainder keeps the index in range for every list length. Selector 0x24 means XLSX
        // with bit 2 set and 0x24 >> 3 = 4, so sheet1.xml is replaced; 0x2C gives 5, which wraps
        // to 0, the workbook.
        Parts[(Data[0] >> 3) % Parts.size()].second = Input;
        // Stored: compressing the fixed parts again for every input only
        // costs time; packages given whole still reach the inflater.
        Input = MakeZipArchive(Parts, false);
    }
    // The buffer works on Input itself, not on a copy, so Input must be final by now and outlive
    // it.
    QBuffer Buffer(&Input);
    Buffer.open(QIODevice::ReadOnly);
    try {
        Converter->StreamtoHTML(Buffer, nullptr);
    } catch (const Exception&) {
    }
    // The first conversion may stop anywhere in the stream, so the second needs a rewind. It has
    // its own try block and therefore runs even when HTML failed.
    Buffer.seek(0);
    try {
        Converter->StreamtoText(Buffer, nullptr, nullptr);
    } catch (const Exception&) {
    }
    return 0;
}
