// "word/document.xml" bytes in a minimal DOCX package (with styles,
// numbering, settings, a theme, a picture and a header part that the body can
// reference), so the element tree of paragraphs, runs, lists, tables,
// sections, fields, math and drawings renders whatever the body holds.

#include "docx_fuzz_support.h"

#include "platform/zip/zip_writer.h"

#include <QBuffer>

namespace {

// Packs the input bytes unchecked as the main part of an otherwise fixed DOCX and renders the
// result to HTML. The constant parts give the body targets to refer to: style ids, list numbers 1
// and 2, relationships rId1 to rId3, comment 0 and a theme colour. Package zips them in memory,
// and the shared DOCX helpers then load and render the archive. Among the styles, Heading1 and B
// are based on each other, so following basedOn from either one never reaches a root.
const char Styles[] =
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"B\"/>"
    "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>"
    "</w:style><w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn w:val=\"Heading1\"/></w:style>"
    "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"T\"><w:tblPr><w:tblCellMar><w:left w:w=\"108\" "
    "w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblStylePr w:type=\"band1Horz\"><w:rPr><w:b/></w:rPr>"
    "</w:tblStylePr></w:style></w:styles>";
const char Numbering[] =
    "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
    "<w:lvlText w:val=\"%1.\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/>"
    "</w:lvl><w:lvl w:ilvl=\"2\"><w:numFmt w:val=\"upperRoman\"/><w:isLgl/><w:lvlText w:val=\"Part %1.%3 -\"/>"
    "<w:pPr><w:ind w:left=\"40\" w:hanging=\"20\"/><w:tabs><w:tab w:val=\"num\" w:pos=\"30\"/></w:tabs></w:pPr>"
    "<w:rPr><w:rFonts w:ascii=\"DejaVu Sans\"/></w:rPr></w:lvl><w:lvl w:ilvl=\"3\"><w:numFmt w:val=\"lowerLetter\"/>"
    "<w:suff w:val=\"space\"/><w:lvlText w:val=\"Section %4)\"/><w:pPr><w:bidi/></w:pPr></w:lvl></w:abstractNum><w:num "
    "w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
// Targets are relative to word/, so "media/image1.png" means the entry "word/media/image1.png".
// Renaming an entry in Package means changing its target here too.
const char Relations[] = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"header\" Target=\"header1.xml\"/>"
                         "<Relationship Id=\"rId2\" Type=\"image\" Target=\"media/image1.png\"/>"
                         "<Relationship Id=\"rId3\" Type=\"image\" Target=\"media/image2.emf\"/></Relationships>";
// phClr stands for the colour given by the shape's style reference: a fillRef with idx 1 and
// accent1 fills with 4472C4, while idx 2 picks the gradient, which has a single stop. The line
// width 6350 is in EMU, 12700 to the point, so it is half a point.
const char Theme[] =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements><a:clrScheme>"
    "<a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1></a:clrScheme><a:fmtScheme><a:fillStyleLst><a:solidFill>"
    "<a:schemeClr val=\"phClr\"/></a:solidFill><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\"/>"
    "</a:gs></a:gsLst></a:gradFill></a:fillStyleLst><a:lnStyleLst><a:ln w=\"6350\"><a:solidFill><a:schemeClr "
    "val=\"phClr\"/></a:solidFill></a:ln></a:lnStyleLst></a:fmtScheme></a:themeElements></a:theme>";
const char Settings[] =
    "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:compat>"
    "<w:compatSetting w:name=\"compatibilityMode\" w:val=\"15\"/></w:compat></w:settings>";
const char Header[] =
    "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p><w:r><w:t>H</w:t></w:r>"
    "</w:p></w:hdr>";
// A comment reference in the body finds this text only with id 0.
const char Comments[] =
    "<w:comments xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:comment w:id=\"0\">"
    "<w:p><w:r><w:t>note</w:t></w:r></w:p></w:comment></w:comments>";

QByteArray Package(const QByteArray& Body)
{
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    TZipWriter Zip(Out);
    Zip.Add(QStringLiteral("word/document.xml"), Body, false);
    Zip.Add(QStringLiteral("word/styles.xml"), Styles, false);
    Zip.Add(QStringLiteral("word/numbering.xml"), Numbering, false);
    Zip.Add(QStringLiteral("word/_rels/document.xml.rels"), Relations, false);
    Zip.Add(QStringLiteral("word/header1.xml"), Header, false);
    Zip.Add(QStringLiteral("word/comments.xml"), Comments, false);
    Zip.Add(QStringLiteral("word/theme/theme1.xml"), Theme, false);
    Zip.Add(QStringLiteral("word/settings.xml"), Settings, false);
    Zip.Add(QStringLiteral("word/media/image1.png"),
            QByteArray::fromBase64(
                "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC"),
            false);
    // Zero bytes carry no EMF header, so a body that uses rId3 reaches the handling of an
    // unreadable metafile.
    Zip.Add(QStringLiteral("word/media/image2.emf"), QByteArray(64, '\0'), false);
    // The zip directory is written at the end of an archive, so the buffer is complete only after
    // this call.
    Zip.Finish();
    return Out.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // Has to come first, since it registers the element classes and sets up the entity tables and
    // CSS engine that rendering uses.
    fuzz::StartDocx();
    // The package is built before DocxToHTML enters its try block, so only exceptions from loading
    // and rendering are absorbed there.
    fuzz::DocxToHTML(Package(fuzz::Bytes(Data, Size)));
    return 0;
}
