// The page output: records, merging, links, definitions and the size limit;
// the text-run flushes.

#include "pdf_page_support.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A rectangle path that lives as long as the statement using it.
struct Rect
{
    THtCustomPath Path;
    Rect(float X, float Y, float W, float H) { Path.AddRectangle(X, Y, W, H); }
    operator const THtCustomPath&() const { return Path; }
};

}  // namespace

TEST(PdfPageOutput, TextRunBetweenEqualPathsDoesNotStopTheMerge)
{
    TPDFDocument Doc;
    TPDFOutput Out(&Doc, nullptr);
    const QString Opening = u"<path fill=\"#000000\" d=\""_s;
    Out.AddPath(Opening, Rect(0, 0, 1, 1), false, nullptr);
    Out.AddRecord(prkText).Content = u"<text>x</text>"_s;
    Out.AddPath(Opening, Rect(5, 5, 1, 1), false, nullptr);
    Out.AddPath(Opening, Rect(9, 9, 1, 1), true, nullptr);
    // Three paths and a text give three records: the second path joins the first across the text,
    // and the third differs in its flag and stays separate.
    ASSERT_EQ(Out.Records.size(), 3u);
    EXPECT_TRUE(Out.Records[0].Content.contains(u' '));
    Out.WritePage();
    EXPECT_EQ(Out.GraphicsMarkup.AsString().count(u"<path"_s), 2);
    // Text goes to its own markup, apart from the paths, with a carriage return after the record.
    EXPECT_EQ(Out.TextMarkup.AsString(), u"<text>x</text>\r"_s);
}

TEST(PdfPageOutput, LinksWrapOverlappingRunsAndRefusedSchemesWriteNone)
{
    // Leading blanks and capitals must not hide a refused scheme: "  JavaScript:x" is turned down
    // like the plain spelling.
    const struct
    {
        QString Href;
        bool Linked;
    } Cases[] = {{u"https://example.com/a"_s, true},
                 {u"#pdfpage2"_s, true},
                 {u"javascript:alert(1)"_s, false},
                 {u"  JavaScript:x"_s, false},
                 {u"file:///etc/passwd"_s, false}};
    for (const auto& C : Cases) {
        TPDFDocument Doc;
        TPDFOutput Out(&Doc, nullptr);
        // The runs span 0 to 10 and 20 to 30, both inside the link's 0 to 40. Each is wrapped on
        // its own, so an accepted target gives two anchors.
        for (float X : {0.0f, 20.0f}) {
            TPDFRec& Run = Out.AddRecord(prkText);
            Run.Bounds = {X, 0, X + 10, 10};
            Run.Content = u"<text>t</text>"_s;
        }
        Out.SetLink({0, 0, 40, 10}, C.Href);
        Out.WritePage();
        EXPECT_EQ(Out.TextMarkup.AsString().count(u"<a href="_s), C.Linked ? 2 : 0) << C.Href.toStdString();
    }
}

TEST(PdfPageOutput, GradientOnlyDefinitionsStillGetDefs)
{
    TPDFDocument Doc;
    TPDFOutput Out(&Doc, nullptr);
    // No path, clip or other definition is added, so the defs element has to be written for the
    // gradient alone.
    Out.GradientDefs = u"<linearGradient id=\"grad0\"/>"_s;
    Out.WritePage();
    EXPECT_EQ(Out.GraphicsMarkup.AsString(), u"<defs><linearGradient id=\"grad0\"/></defs>"_s);
}

TEST(PdfPageOutput, SizeLimitRaisesWhileRecordsAreAdded)
{
    TPDFDocument Doc;
    Doc.SizeLimit = 1000;
    TPDFOutput Out(&Doc, nullptr);
    Out.CountsTowardLimit = true;
    // The content is assigned after AddRecord returns, so its length can only be counted by a
    // later call. At 50 characters each, 20 records reach the limit of 1000, and the loop's 100 go
    // far past it.
    EXPECT_THROW(
        {
            for (int i = 0; i < 100; ++i)
                Out.AddRecord(prkText).Content = QString(50, u'x');
        },
        EHtOfficeTooLarge);
}

TEST(PdfPageOutput, TextRunFlushes)
{
    TPDFDocument Doc;
    TPDFOutput Out(&Doc, nullptr);
    // Natural positions under an identity transform: x and y, no dx.
    Out.RunText = u"a<b"_s;
    // There is one offset more than there are characters, here 4 for 3, the last being the end of
    // the run. The runs below keep to this too.
    Out.RunOffsets = {0, 0, 0, 0};
    Out.RunMatrix.Init(1, 0, 0, 1, 10, 20);
    Out.RunClass = u"f1"_s;
    Out.FlushTextRun();
    ASSERT_EQ(Out.Records.size(), 1u);
    EXPECT_EQ(Out.Records[0].Content, u"<text class=\"f1\" y=\"20\" x=\"10\">a&lt;b</text>"_s);
    // A 12-to-1 scale writes offsets with three decimals.
    Out.RunText = u"ab"_s;
    // 0.0015 rounds to .002, written without the leading zero. With fewer decimals the offset
    // would vanish, though the scale of 12 enlarges it.
    Out.RunOffsets = {0, 0.0015f, 0};
    Out.RunMatrix.Init(12, 0, 0, 12, 0, 0);
    Out.FlushTextRun();
    EXPECT_TRUE(Out.Records[1].Content.contains(u"dx=\"0 .002\""_s)) << Out.Records[1].Content.toStdString();
    // Plain text: a hyphen at the end joins, a wide gap becomes a blank.
    Out.PlainText = u"exam-"_s;
    Out.RunText = u"pleab"_s;
    Out.RunFontSize = 6;
    Out.RunOffsets = {0, 0, 0, 5, 0, 0};
    Out.FlushPlainText();
    EXPECT_EQ(Out.PlainText, u"example ab"_s);
}

TEST(PdfPageOutput, RunOutsideARectangularClipIsDropped)
{
    TPDFDocument Doc;
    TPDFOutput Out(&Doc, nullptr);
    Out.SetClip(Rect(0, 0, 10, 10), false);
    Out.OpenPendingClip();
    Out.RunText = u"x"_s;
    // The run goes from 100,100 to 105,100, well outside the clip of 0 to 10. Its end is set by
    // hand because no text operator has moved it there.
    Out.RunMatrix.Init(1, 0, 0, 1, 100, 100);
    Out.LastEndX = 105;
    Out.LastEndY = 100;
    Out.RunFontSize = 10;
    // Counted after the clip is opened, so a record made by the clip itself would not disturb the
    // comparison.
    const std::size_t Before = Out.Records.size();
    Out.FlushTextRun();
    EXPECT_EQ(Out.Records.size(), Before);
}
