// The ZIP-based empty results: minimal DOCX, XLSX, OpenDocument text and
// spreadsheet files, and a note packed into a ZIP for formats no note can
// be written in.

#include "pressbench/support/empty_result_files.h"

#include "platform/zip/zip_writer.h"
#include "pressbench/support/file_util.h"
#include "pressbench/support/info_notes.h"
#include "pressbench/support/part_files.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

using TEntries = QList<QPair<QString, QByteArray>>;

// The declaration in front of each XML part built here. It promises UTF-8, so note text goes
// through toUtf8() before it is appended. RootRels is initialised from it, and constants in one
// source file are initialised from top to bottom, so it has to stay above RootRels.
const QByteArray XmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Builds the whole archive in memory and then writes it in one piece. Entries are added in list
// order, which matters to WriteOpenDocument. With StoreFirst the third argument of Add is false
// for entry 0 and true for the rest. Nothing is caught here, so the callers wrap the call in a try
// block.
bool WriteZip(const QString& FileName, const TEntries& Entries, bool StoreFirst = false)
{
    QFile::remove(FileName);
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TZipWriter Writer(Buffer);
    for (qsizetype I = 0; I < Entries.size(); ++I)
        Writer.Add(Entries[I].first, Entries[I].second, !(StoreFirst && I == 0));
    // The ZIP directory stands at the end of an archive, so the buffer's data must not be taken
    // before Finish.
    Writer.Finish();
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Buffer.data()) != Buffer.data().size())
        return false;
    File.close();
    return QFileInfo::exists(FileName);
}

// %1 takes the main part's path, filled in by the DOCX and XLSX writers; it is relative to the
// package root and so has no leading slash.
const QByteArray RootRels =
    XmlHeader
    + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"%1\"/>"
      "</Relationships>";

// The two defaults go by extension; Overrides, ready-made elements joined together, name the parts
// that need a more exact type than application/xml.
QByteArray ContentTypes(const QByteArray& Overrides)
{
    return XmlHeader
           + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           + Overrides + "</Types>";
}

// Part needs a leading slash here, unlike the entry name in the ZIP: "/word/document.xml" against
// "word/document.xml". Both arguments go in unescaped, so they must be free of markup characters.
QByteArray Override(const char* Part, const char* Type)
{
    return QByteArray("<Override PartName=\"") + Part + "\" ContentType=\"" + Type + "\"/>";
}

// The OpenDocument package around Body ("office:text" or
// "office:spreadsheet" content) of media type MediaType.
bool WriteOpenDocument(const QString& FileName, const QByteArray& MediaType, const QByteArray& Body)
{
    // The root entry repeats MediaType, which also fills the mimetype entry, so the two agree. A
    // part added to the archive below needs its own line here.
    const QByteArray Manifest =
        XmlHeader
        + "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
          "manifest:version=\"1.2\">\n"
          " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\""
        + MediaType
        + "\"/>\n"
          " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
          " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
          "</manifest:manifest>\n";
    // Shared by styles.xml and content.xml. A prefix used in Body has to be declared here, or a
    // namespace-aware reader rejects the content.
    const QByteArray Namespaces =
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\"";
    // The page is A4 in inches with margins of about 2 cm. The master page refers to layout PL1,
    // and the paragraphs of WriteEmptyOdt refer to the style Standard, so a rename has to reach
    // both ends.
    const QByteArray Styles =
        XmlHeader + "<office:document-styles " + Namespaces
        + ">\n"
          "  <office:styles>\n"
          "    <style:default-style style:family=\"paragraph\"><style:text-properties "
          "style:font-name=\"Liberation Serif\" fo:font-family=\"'Liberation Serif'\" fo:font-size=\"12pt\"/>"
          "</style:default-style>\n"
          "    <style:style style:name=\"Standard\" style:family=\"paragraph\"/>\n"
          "  </office:styles>\n"
          "  <office:automatic-styles>\n"
          "    <style:page-layout style:name=\"PL1\"><style:page-layout-properties fo:page-width=\"8.27in\" "
          "fo:page-height=\"11.69in\" style:print-orientation=\"portrait\" fo:margin-top=\"0.79in\" "
          "fo:margin-bottom=\"0.79in\" fo:margin-left=\"0.79in\" fo:margin-right=\"0.79in\"/></style:page-layout>\n"
          "  </office:automatic-styles>\n"
          "  <office:master-styles>\n"
          "    <style:master-page style:name=\"Standard\" style:page-layout-name=\"PL1\"/>\n"
          "  </office:master-styles>\n"
          "</office:document-styles>\n";
    const QByteArray Content = XmlHeader + "<office:document-content " + Namespaces + ">\n  <office:body>\n" + Body
                               + "  </office:body>\n</office:document-content>\n";
    try {
        // OpenDocument wants mimetype as the first entry and uncompressed, so that a reader can
        // tell the type from the start of the file; hence the entry order and the true for
        // StoreFirst. A zero-length file counts as a failure too.
        if (WriteZip(FileName,
                     {{"mimetype", MediaType},
                      {"META-INF/manifest.xml", Manifest},
                      {"styles.xml", Styles},
                      {"content.xml", Content}},
                     true)
            && QFileInfo(FileName).size() > 0)
            return true;
        WriteInfoMessage(QStringLiteral("MakeEmptyODF failed: cannot write ") + FileName, FileName);
    } catch (const std::exception& E) {
        WriteInfoMessage(QStringLiteral("MakeEmptyODF failed: ") + QString::fromUtf8(E.what()), FileName);
    }
    // Reached after either failure, the false answer or the exception, to clear away a partial
    // file.
    QFile::remove(FileName);
    return false;
}

}  // namespace

bool WriteEmptyDocx(const QString& FileName, const QStringList& Lines)
{
    // One paragraph per line; xml:space keeps leading, trailing and repeated blanks, which a
    // reader may otherwise drop. With no lines the body holds just the section settings.
    QByteArray Body;
    for (const QString& Line : Lines)
        Body += "<w:p><w:r><w:t xml:space=\"preserve\">" + EscapeMarkupText(Line).toUtf8() + "</w:t></w:r></w:p>";
    // Measures are twentieths of a point: 11906 / 20 = 595.3 and 16838 / 20 = 841.9 points, an A4
    // page, and 1134 / 20 = 56.7 points, a 2 cm margin. sectPr has to be the last child of the
    // body.
    const QByteArray Document =
        XmlHeader + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + Body
        + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
          "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"0\" w:footer=\"0\" "
          "w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    try {
        return WriteZip(FileName,
                        {{"[Content_Types].xml",
                          ContentTypes(Override(
                              "/word/document.xml",
                              "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"))},
                         {"_rels/.rels", QString::fromUtf8(RootRels).arg(QStringLiteral("word/document.xml")).toUtf8()},
                         {"word/document.xml", Document}});
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteEmptyXlsx(const QString& FileName, const QStringList& Lines)
{
    const QByteArray Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray Rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray Rows;
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        const QByteArray Number = QByteArray::number(I + 1);
        Rows += "<row r=\"" + Number + "\"><c r=\"A" + Number + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                + EscapeMarkupText(Lines.at(I)).toUtf8() + "</t></is></c></row>";
    }
    try {
        // The parts refer to each other by id and path: the sheet's rId1 is resolved in
        // workbook.xml.rels, whose targets are relative to the xl folder. The count attributes in
        // styles.xml must match the elements inside, and cells without a style index use entry 0
        // of cellXfs, so that entry has to exist.
        return WriteZip(
            FileName,
            {{"[Content_Types].xml",
              ContentTypes(Override("/xl/workbook.xml",
                                    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")
                           + Override("/xl/worksheets/sheet1.xml",
                                      "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml")
                           + Override("/xl/styles.xml",
                                      "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"))},
             {"_rels/.rels", QString::fromUtf8(RootRels).arg(QStringLiteral("xl/workbook.xml")).toUtf8()},
             {"xl/workbook.xml",
              XmlHeader + "<workbook xmlns=\"" + Main + "\" xmlns:r=\"" + Rel
                  + "\"><sheets><sheet name=\"Info\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
             {"xl/_rels/workbook.xml.rels",
              XmlHeader
                  + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\""
                  + Rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + Rel
                  + "/styles\" Target=\"styles.xml\"/></Relationships>"},
             {"xl/worksheets/sheet1.xml",
              XmlHeader + "<worksheet xmlns=\"" + Main
                  + "\"><cols><col min=\"1\" max=\"1\" width=\"80\" customWidth=\"1\"/></cols>"
                    "<sheetData>"
                  + Rows + "</sheetData></worksheet>"},
             {"xl/styles.xml",
              XmlHeader + "<styleSheet xmlns=\"" + Main
                  + "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
                    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
                    "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                    "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"1\"><xf numFmtId=\"0\" "
                    "fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs></styleSheet>"}});
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteEmptyOdt(const QString& FileName, const QStringList& Lines)
{
    QByteArray Body = "    <office:text>\n";
    for (const QString& Line : Lines)
        Body += Line.isEmpty()
                    ? QByteArray("      <text:p text:style-name=\"Standard\"/>\n")
                    : "      <text:p text:style-name=\"Standard\">" + EscapeXmlText(Line).toUtf8() + "</text:p>\n";
    // With no lines the loop adds nothing, so one empty paragraph is put in, the same as an empty
    // line gives.
    if (Lines.isEmpty())
        Body += "      <text:p text:style-name=\"Standard\"/>\n";
    return WriteOpenDocument(FileName, "application/vnd.oasis.opendocument.text", Body + "    </office:text>\n");
}

bool WriteEmptyOds(const QString& FileName, const QStringList& Lines)
{
    // Each line becomes a row with one cell; an empty line keeps its row, so later lines do not
    // move up.
    QByteArray Body = "    <office:spreadsheet>\n      <table:table table:name=\"Info\"><table:table-column/>";
    for (const QString& Line : Lines)
        Body += Line.isEmpty() ? QByteArray("<table:table-row><table:table-cell/></table:table-row>")
                               : "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>"
                                     + EscapeXmlText(Line).toUtf8() + "</text:p></table:table-cell></table:table-row>";
    return WriteOpenDocument(FileName, "application/vnd.oasis.opendocument.spreadsheet",
                             Body + "</table:table>\n    </office:spreadsheet>\n");
}

bool WriteZippedNote(const QString& FileName, const QString& Note)
{
    // The deletion has to come before the note is saved: for a FileName ending in .txt, TextName
    // is the same file.
    QFile::remove(FileName);
    const QString TextName = ChangeFileExt(FileName, QStringLiteral(".txt"));
    const QString ZipName = ChangeFileExt(FileName, QStringLiteral(".zip"));
    try {
        // The false asks for ANSI bytes. The file is read back below, so the archive holds the
        // same bytes as the text file.
        SaveStringToFile(Note, TextName, false);
        QFile Text(TextName);
        if (!Text.open(QIODevice::ReadOnly))
            return false;
        const QByteArray Data = Text.readAll();
        Text.close();
        // The archive is written under the part name, and CommitPart runs only if WriteZip
        // succeeded. The entry is named without folders: for /a/b.dwg it is b.txt.
        const QString Part = PartName(ZipName);
        return WriteZip(Part, {{ExtractNamePart(TextName), Data}}) && CommitPart(Part, ZipName);
    } catch (const std::exception&) {
        return false;
    }
}
