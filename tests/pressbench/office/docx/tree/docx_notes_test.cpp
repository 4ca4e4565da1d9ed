// Footnotes at their references, endnotes after the body.

#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// Note 2 has two paragraphs, so the break between them can be tested. Note 0 is a separator that
// no test refers to.
const QByteArray Footnotes =
    DocxPart("w:footnotes",
             "<w:footnote w:type=\"separator\" w:id=\"0\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
             "<w:footnote w:id=\"2\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:footnoteRef/></w:r>"
             "<w:r><w:t xml:space=\"preserve\"> First note line.</w:t></w:r></w:p>"
             "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Second</w:t></w:r></w:p></w:footnote>"
             // A note that refers to itself.
             "<w:footnote w:id=\"3\"><w:p><w:r><w:t>Outer</w:t></w:r><w:r><w:footnoteReference w:id=\"3\"/></w:r>"
             "</w:p></w:footnote>");
// The text of note 1 starts with a preserved space and that of note 2 does not, which is why the
// tests expect "ii&#8203; End one." but "i&#8203;End two.".
const QByteArray Endnotes =
    DocxPart("w:endnotes", "<w:endnote w:id=\"1\"><w:p><w:r><w:endnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> "
                           "End one.</w:t></w:r></w:p></w:endnote>"
                           "<w:endnote w:id=\"2\"><w:p><w:r><w:endnoteRef/></w:r><w:r><w:t>End two.</w:t></w:r>"
                           "</w:p></w:endnote>");

// Builds the extra package parts that go with a body. With empty Settings no settings part is
// added, so the converter's default endnote numbering is what the test sees.
TDocxEntries Parts(const QByteArray& Settings = {})
{
    TDocxEntries Entries{{"word/footnotes.xml", Footnotes}, {"word/endnotes.xml", Endnotes}};
    if (!Settings.isEmpty())
        Entries.append({"word/settings.xml", DocxPart("w:settings", Settings)});
    return Entries;
}

// Kind is the prefix of the element name: Reference("endnote", "2") gives a run holding
// <w:endnoteReference w:id="2"/>. The id is not checked against the notes, so a test can name one
// that does not exist.
QString Reference(const char* Kind, const char* Id)
{
    return QStringLiteral("<w:r><w:%1Reference w:id=\"%2\"/></w:r>").arg(QLatin1String(Kind), QLatin1String(Id));
}

// The leading "Body" run gives the tests a fixed text to measure positions against and to prove
// that the paragraph itself survived.
QByteArray Paragraph(const QString& Runs)
{
    return "<w:p><w:r><w:t>Body</w:t></w:r>" + Runs.toUtf8() + "</w:p>";
}

}  // namespace

TEST(DocxNotes, FootnoteParagraphsStandAtTheirReference)
{
    const QString H = DocxBodyHTML(Paragraph(Reference("footnote", "2")), Parts());
    const qsizetype At = H.indexOf(QStringLiteral("<span style=\"float:footnote\">"));
    // A missing span gives -1, which can't be greater than any index, so this also proves that the
    // span exists. It has to stop the test, because the rest works on the text cut at At.
    ASSERT_GT(At, H.indexOf(QStringLiteral("Body"))) << H.toStdString();
    const QString Note = H.mid(At);
    // The paragraphs are inline, one line break between them, and keep
    // their style and runs.
    EXPECT_TRUE(Note.contains(QStringLiteral("class=\"docpara s_FootnoteText\""))) << Note.toStdString();
    // Read together, these two comparisons need the break and the second paragraph to exist: a
    // missing <br/> is -1 and fails the first, a missing "Second" is -1 and fails the second.
    EXPECT_LT(Note.indexOf(QStringLiteral("First note line.")), Note.indexOf(QStringLiteral("<br/>")));
    EXPECT_LT(Note.indexOf(QStringLiteral("<br/>")), Note.indexOf(QStringLiteral("Second")));
    EXPECT_TRUE(Note.contains(QStringLiteral("font-weight:bold")));
    // Note runs to the end of the HTML, so no block may open anywhere after the reference. A
    // closing </div> does not match.
    EXPECT_FALSE(Note.contains(QStringLiteral("<div")));
}

TEST(DocxNotes, MissingAndSelfReferringNotes)
{
    // A reference that can't be resolved must vanish without a trace: the body text stays, and
    // neither a footnote span nor an endnote block is written.
    struct
    {
        QString Runs;
        TDocxEntries Entries;
    } Cases[] = {
        {Reference("footnote", "9"), Parts()},  // no such note
        {Reference("footnote", "2"), {}},       // no notes part
        {Reference("endnote", "9"), Parts()},
    };
    for (const auto& C : Cases) {
        const QString H = DocxBodyHTML(Paragraph(C.Runs), C.Entries);
        EXPECT_TRUE(H.contains(QStringLiteral("Body"))) << C.Runs.toStdString();
        EXPECT_FALSE(H.contains(QStringLiteral("float:footnote"))) << C.Runs.toStdString();
        EXPECT_FALSE(H.contains(QStringLiteral("docendnotes"))) << C.Runs.toStdString();
    }
    // Note 3 is expanded once for the reference in the body; the reference inside it must add
    // nothing, or the expansion would never end.
    const QString Self = DocxBodyHTML(Paragraph(Reference("footnote", "3")), Parts());
    EXPECT_EQ(Self.count(QStringLiteral("float:footnote")), 1) << Self.toStdString();
    EXPECT_EQ(Self.count(QStringLiteral("Outer")), 1);
}

// A list that ends the body ends before the endnotes, not inside them.
TEST(DocxNotes, EndnotesFollowTheBodysLastList)
{
    TDocxEntries Entries = Parts();
    Entries.append({"word/numbering.xml",
                    DocxPart("w:numbering", "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\">"
                                            "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl>"
                                            "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/>"
                                            "</w:num>")});
    // The endnote is referenced from within the list item, so the list is still open when the body
    // runs out.
    const QString H =
        DocxBodyHTML("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>"
                     "Item</w:t></w:r>"
                         + Reference("endnote", "1").toUtf8() + "</w:p>",
                     Entries);
    const qsizetype Notes = H.indexOf(QStringLiteral("<div class=\"docendnotes\">"));
    ASSERT_GE(Notes, 0) << H.toStdString();
    // The backward search starts at the endnote block, so equality means that exactly one </ol>
    // stands before it. A first </ol> after the block would compare with -1 and fail. With no
    // </ol> at all both sides are -1 and equal, which is why the next check is needed.
    EXPECT_EQ(H.indexOf(QStringLiteral("</ol>")), H.lastIndexOf(QStringLiteral("</ol>"), Notes)) << H.toStdString();
    EXPECT_GE(H.indexOf(QStringLiteral("</ol>")), 0) << H.toStdString();
}

TEST(DocxNotes, EndnotesFollowTheBodyWithTheirMarks)
{
    // Note 2 is referenced before note 1, so that numbering by reference and numbering by id give
    // different results.
    const QString H = DocxBodyHTML(Paragraph(Reference("endnote", "2") + Reference("endnote", "1"))
                                       + "<w:p><w:r><w:t>Last paragraph</w:t></w:r></w:p>",
                                   Parts());
    // Marks count in reference order, lower-case Roman numerals as Word's.
    EXPECT_TRUE(H.contains(QStringLiteral(">Bodyi&#8203;ii&#8203;</div>"))) << H.toStdString();
    const qsizetype Notes = H.indexOf(QStringLiteral("<div class=\"docendnotes\">"));
    ASSERT_GT(Notes, H.indexOf(QStringLiteral("Last paragraph")));
    const QString Tail = H.mid(Notes);
    EXPECT_TRUE(Tail.contains(QStringLiteral(">i&#8203;End two.</div>"))) << Tail.toStdString();
    EXPECT_TRUE(Tail.contains(QStringLiteral(">ii&#8203; End one.</div>")));
    // The notes are also listed in reference order, although the endnotes part holds note 1 first.
    EXPECT_LT(Tail.indexOf(QStringLiteral("End two.")), Tail.indexOf(QStringLiteral("End one.")));
    // The settings' number format is used.
    const QString Decimal = DocxBodyHTML(Paragraph(Reference("endnote", "1")),
                                         Parts("<w:endnotePr><w:numFmt w:val=\"decimal\"/></w:endnotePr>"));
    // The format applies in both places: the mark in the body and the one in front of the note
    // turn from i into 1.
    EXPECT_TRUE(Decimal.contains(QStringLiteral(">Body1&#8203;</div>"))) << Decimal.toStdString();
    EXPECT_TRUE(Decimal.contains(QStringLiteral(">1&#8203; End one.</div>")));
}
