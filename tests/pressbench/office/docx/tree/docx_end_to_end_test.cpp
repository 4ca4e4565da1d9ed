// Real files made by LibreOffice and pandoc, through the registry as the
// program converts them.

#include "docx_tree_test_support.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/svg/image_converter.h"

#include "pressbench/office/docx/docx_test_package.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Finds the converter by its name in the registry, so the converters must be registered before the
// first call. The data has to be set before the buffer is opened, because QBuffer ignores setData
// while it is open.
QString Convert(const QByteArray& Bytes)
{
    QBuffer Input;
    Input.setData(Bytes);
    Input.open(QIODevice::ReadOnly);
    return THtDocumentConverter::StreamtoHTML(Input, QStringLiteral("DOCX"));
}

}  // namespace

TEST(DocxEndToEnd, FixturesConvertThroughTheRegistry)
{
    StartDocxTree();
    RegisterOfficeConverters({{QStringLiteral("DOCX"), [] { return std::make_shared<TDOCXConverterInt>(); }}});
    // The image converter is set for the whole process and is taken away again at the end of the
    // test. The checks in between are EXPECTs, which do not leave the function, so a failed one
    // cannot skip that.
    THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    // Fragments are compared instead of whole pages, so unrelated changes in the output do not
    // break the test. This file covers the header text, the page number field, merged cells and
    // the page size.
    const QString Sections = Convert(Fixture("lo_sections.docx"));
    for (const char* Text :
         {"Running header text", "<span class=\"pagenum\"/>", "<h1", "Project plan", "Frame and panels",
          "<td colspan=\"2\"", "Quality team", "Last paragraph after the table.", "<doc-section size=\"A4 portrait\""})
        EXPECT_TRUE(Sections.contains(QString::fromUtf8(Text))) << Text;
    const QString Report = Convert(Fixture("pandoc_report.docx"));
    for (const char* Text :
         {"<h1 class=\"s_Heading1\">Quarterly report</h1>", "<span style=\"font-style:italic;\">", "Nested bullet",
          "<ol start=\"1\"", "Step three", "<table", "130", "-2%", "Closing paragraph with"})
        EXPECT_TRUE(Report.contains(QString::fromUtf8(Text))) << Text;
    // Heading numbers and the "Chapter I:" labels are written as text followed by a tab (&#9;)
    // inside a span, while the lower-roman list keeps a CSS list style.
    const QString Lists = Convert(Fixture("lo_lists.docx"));
    for (const char* Text :
         {"1.&#9;</span>Overview</h1>", "1.1.&#9;</span>Bullets</h2>", "2.&#9;</span>Long labels</h1>",
          "Chapter I:&#9;</span>The beginning</li>", "Chapter II:&#9;</span>The middle</li>",
          "list-style-type:lower-roman;\"><li class=\"docpara s_Normal\"", "Upper bolt", "Green pears",
          "Closing line."})
        EXPECT_TRUE(Lists.contains(QString::fromUtf8(Text))) << Text;
    // The start value 5 must reach the ol element, and "3. Third step" is expected in a div, with
    // its number as plain text.
    const QString PandocLists = Convert(Fixture("pandoc_lists.docx"));
    for (const char* Text : {"<ol start=\"5\"", "Starts at five</li>", "Deep two</li>", ">3. Third step</div>",
                             "Nested bullet</li>", "list-style-type:lower-alpha"})
        EXPECT_TRUE(PandocLists.contains(QString::fromUtf8(Text))) << Text;
    THtDocumentConverter::UnRegisterPictova();
}

TEST(DocxEndToEnd, ThousandParagraphs)
{
    QByteArray Body;
    for (int i = 0; i < 1000; ++i)
        Body += "<w:p><w:r><w:t>Paragraph " + QByteArray::number(i) + "</w:t></w:r></w:p>";
    // The paragraphs have no style, so the class attribute ends in a blank after "docpara".
    // Numbering starts at 0, which makes 999 the last one.
    const QString Html = DocxBodyHTML(Body);
    EXPECT_EQ(Html.count(QStringLiteral("<div class=\"docpara \">Paragraph ")), 1000);
    EXPECT_TRUE(Html.contains(QStringLiteral(">Paragraph 999</div>")));
}
