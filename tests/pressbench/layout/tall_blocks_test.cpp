// Blocks taller than what is left of the page, or than the page itself,
// whose content does not break them: every text after them is still
// printed, in order, on the pages it belongs to.

#include "paged_test_document.h"

#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/meta_text_records.h"

#include <QStringList>

using namespace Qt::StringLiterals;

#include <string>

#include <gtest/gtest.h>

namespace {

// Pages of 400 x 400 px without margins.
const QString PageCss = QStringLiteral("@page { size: 400px 400px; margin: 0 } p { margin: 8px 0 }");

// The texts each page printed, "|" between pages; a page paints its
// positioned content after its flow. A text not wholly on its page is
// marked "!".
std::string PageTexts(const QString& Html)
{
    auto Doc = PrintDocument(Html, PageCss);
    Doc->GeneratePagesForPrint();
    QStringList Pages;
    for (int i = 0; i < Doc->Surface->PageCount(); ++i) {
        QStringList Texts;
        if (const auto* Page = dynamic_cast<const THtPageMeta*>(Doc->Surface->Pages(i)))
            for (qint32 r = 0; r < Page->Meta.Count(); ++r)
                if (const auto* T = dynamic_cast<const THtMetaTextRec*>(Page->Meta.GetRec(r)))
                    if (!T->Text.trimmed().isEmpty())
                        Texts << (T->R.Top < 0 || T->R.Bottom > 400 ? u"!"_s : QString()) + T->Text.trimmed();
        Pages << Texts.join(u' ');
    }
    return Pages.join(u'|').toStdString();
}

QString Repeated(const QString& Html, int Count)
{
    QString All;
    All.reserve(Html.size() * Count);
    for (int i = 0; i < Count; ++i)
        All += Html;
    return All;
}

// Page boxes as the PDF reader writes them: one relative sheet per page,
// its text placed absolutely.
QString Sheets(int Count, int Height)
{
    QString Html;
    for (int i = 1; i <= Count; ++i)
        Html += QStringLiteral("<div style=\"position:relative;height:%1px\">"
                               "<span style=\"position:absolute;left:20px;top:%2px\">s%3</span></div>")
                    .arg(Height)
                    .arg(Height - 40)
                    .arg(i);
    return Html;
}

// Page boxes taller than the page, with text near their tops and bottoms.
QString TallSheets(int Count)
{
    QString Html;
    for (int i = 1; i <= Count; ++i)
        Html += QStringLiteral("<div style=\"position:relative;height:420px\">"
                               "<span style=\"position:absolute;top:10px\">t%1</span>"
                               "<span style=\"position:absolute;top:405px\">b%1</span></div>")
                    .arg(i);
    return Html;
}

struct TTallCase
{
    const char* Name;
    QString Html;
    const char* Pages;
};

}  // namespace

TEST(PagingTallBlocks, EveryTextAfterATallBlockIsPrintedInOrder)
{
    const QString Before = QStringLiteral("<p>before</p>");
    const QString After = QStringLiteral("<p>after</p>");
    const TTallCase Cases[] = {
        // Blank space taller than a page is cut at the page bottom.
        {"empty", Before + "<div style=\"height:1000px\"></div>" + After, "before|after"},
        {"empty first", "<div style=\"height:1000px\"></div>" + After, "|after"},
        {"two empty", Before + Repeated("<div style=\"height:1000px\"></div>", 2) + After, "before|after"},
        {"floats only",
         Before + "<div style=\"height:1000px\"><div style=\"float:left;width:10px;height:10px\"></div></div>" + After,
         "before|after"},
        {"zero-height content", Before + "<div style=\"height:1000px\"><div style=\"height:0\"></div></div>" + After,
         "before|after"},
        // A box of a set height that a page holds moves on whole.
        {"positioned only",
         Before
             + "<div style=\"position:relative;height:390px\">"
               "<span style=\"position:absolute;top:360px\">abs</span></div>"
             + After,
         "before|abs|after"},
        {"overflow hidden", Before + "<div style=\"height:390px;overflow:hidden\">in</div>" + After, "before|in|after"},
        {"tall overflow hidden", Before + "<div style=\"height:1000px;overflow:hidden\">in</div>" + After,
         "before in|after"},
        {"fixed row",
         Before + "<table><tr style=\"height:1000px\"><td>cell</td></tr><tr><td>next</td></tr></table>" + After,
         "before cell|next after"},
        {"page sheets", Sheets(4, 400) + After, "s1|s2|s3|s4|after"},
        {"sheets below text", Before + Sheets(2, 380), "before|s1|s2"},
        // Positioned boxes below the page bottom print where their offsets
        // put them, moved up by what the pages before printed of the box.
        {"positioned below the page",
         Before
             + "<div style=\"position:relative;height:1000px\">"
               "<span style=\"position:absolute;top:100px\">one</span>"
               "<span style=\"position:absolute;top:500px\">two</span>"
               "<span style=\"position:absolute;top:900px\">three</span></div>"
             + After,
         "before one|two|after three"},
        {"sheets taller than the page", Sheets(3, 420), "s1|s2|s3"},
        {"text near the bottom of tall sheets", TallSheets(2) + After, "t1|b1 t2|after b2"},
    };
    for (const TTallCase& Case : Cases)
        EXPECT_EQ(PageTexts(Case.Html), Case.Pages) << Case.Name;
}

TEST(PagingTallBlocks, HugeBlankBlocksAreCutAtThePageBottom)
{
    const QString Before = QStringLiteral("<p>before</p>");
    const QString After = QStringLiteral("<p>after</p>");
    const TTallCase Cases[] = {
        {"one block of 10^7 px", Before + "<div style=\"height:10000000px\"></div>" + After, "before|after"},
        {"10^5 blocks taller than a page", Before + Repeated("<div style=\"height:500px\"></div>", 100000) + After,
         "before|after"},
    };
    for (const TTallCase& Case : Cases)
        EXPECT_EQ(PageTexts(Case.Html), Case.Pages) << Case.Name;
}

TEST(PagingTallBlocks, RowsThatCrossThePageBottomMoveOnWhole)
{
    // Text at the bottom of each row shows where the row ends.
    const auto Rows = [](int Count, int Height) {
        QString Html = QStringLiteral("<table style=\"border-spacing:0\">");
        for (int i = 1; i <= Count; ++i)
            Html += QStringLiteral("<tr style=\"height:%1px\"><td style=\"vertical-align:bottom\">r%2</td></tr>")
                        .arg(Height)
                        .arg(i);
        return Html + QStringLiteral("</table><p>after</p>");
    };
    const TTallCase Cases[] = {
        {"rows of 150 px", Rows(6, 150), "r1 r2|r3 r4|r5 r6 after"},
        {"rows of 300 px after text", "<p>before</p>" + Rows(3, 300), "before r1|r2|r3 after"},
        {"rows of 390 px", Rows(3, 390), "r1|r2|r3|after"},
    };
    for (const TTallCase& Case : Cases)
        EXPECT_EQ(PageTexts(Case.Html), Case.Pages) << Case.Name;
}

TEST(PagingTallBlocks, BoxesPlacedByOffsetPrintOnThePageTheOffsetReaches)
{
    QString Flow;
    for (int i = 1; i <= 40; ++i)
        Flow += QStringLiteral("<p>p%1</p>").arg(i);
    const QString Before = QStringLiteral("<p>before</p>");
    const TTallCase Cases[] = {
        // The flow runs on past the box's page: the box prints amid it, not
        // with the line of its static position.
        {"inside a longer flow", Flow + "<div style=\"position:absolute;top:900px\">far</div>",
         "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11 p12 p13 p14 p15|p16 p17 p18 p19 p20 p21 p22 p23 p24 p25 p26 p27 "
         "p28 p29 p30|p31 p32 p33 p34 p35 p36 p37 p38 p39 p40 far"},
        // A relative block of the flow over several pages: its box is placed
        // from the block's top on the first page.
        {"in a relative block",
         "<div style=\"position:relative\">" + Flow + "<div style=\"position:absolute;top:900px\">far</div></div>",
         "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11 p12 p13 p14 p15|p16 p17 p18 p19 p20 p21 p22 p23 p24 p25 p26 p27 "
         "p28 p29 p30|p31 p32 p33 p34 p35 p36 p37 p38 p39 p40 far"},
        {"at the start of a relative block",
         "<div style=\"position:relative\"><div style=\"position:absolute;top:500px\">early</div>"
         "<div style=\"position:absolute;top:1100px\">late</div>"
             + Flow + "</div>",
         "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11 p12 p13 p14 p15|p16 p17 p18 p19 p20 p21 p22 p23 p24 p25 p26 p27 "
         "p28 p29 p30 early|p31 p32 p33 p34 p35 p36 p37 p38 p39 p40 late"},
        // The flow ends first: pages follow until the box is printed.
        {"below the end of the flow", Before + "<div style=\"position:absolute;top:1000px\">far</div>", "before||far"},
        // A box over a page bottom moves on whole when a page holds it, and
        // else prints in parts, each inside its page.
        {"over a page bottom",
         Before
             + "<div style=\"position:absolute;top:300px;height:300px\">top"
               "<div style=\"position:absolute;top:250px\">bottom</div></div>",
         "before|top bottom"},
        {"taller than a page",
         Before
             + "<div style=\"position:absolute;top:300px;height:500px\">top"
               "<div style=\"position:absolute;top:450px\">bottom</div></div>",
         "before top|bottom"},
        // A relative block that ends on its page: its boxes below it print
        // on the pages their offsets reach, as boxes of the initial block do.
        {"below a short relative block",
         Before
             + "<div style=\"position:relative\"><p>x</p><div style=\"position:absolute;top:1000px\">far</div></div>",
         "before x||far"},
        {"below a short block of its own layer",
         Before
             + "<div style=\"position:relative;z-index:2\"><p>x</p>"
               "<div style=\"position:absolute;top:1000px;z-index:5\">far</div></div>",
         "before x||far"},
        {"in a short relative block, over pages",
         Before
             + "<div style=\"position:relative\"><p>x</p><div style=\"position:absolute;top:250px;height:500px\">top"
               "<div style=\"position:absolute;top:450px\">bottom</div></div></div><p>after</p>",
         "before after x top|bottom"},
        {"past the end of a relative block that pages cut",
         "<div style=\"position:relative\">" + Flow.left(Flow.indexOf(u"<p>p21<"))
             + "<div style=\"position:absolute;top:600px;height:500px\">mid"
               "<div style=\"position:absolute;top:420px\">end</div></div></div>",
         "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11 p12 p13 p14 p15|p16 p17 p18 p19 p20 mid|end"},
        // Pages past the flow's end keep its last layout: the box of the
        // cut block printed with it is not printed again on them.
        {"in a block that pages cut, then a box far below",
         "<div style=\"position:relative\">" + Flow.left(Flow.indexOf(u"<p>p21<"))
             + "<div style=\"position:absolute;top:600px\">mid</div></div>"
               "<div style=\"position:absolute;top:2000px\">far</div>",
         "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11 p12 p13 p14 p15|p16 p17 p18 p19 p20 mid||||far"},
        {"in a short relative block that clips it",
         Before
             + "<div style=\"position:relative;overflow:hidden\"><p>x</p>"
               "<div style=\"position:absolute;top:1000px\">far</div></div>",
         "before x"},
        // A block of a set height is a sheet: its boxes stay on its page.
        {"on a sheet of a set height",
         Before
             + "<div style=\"position:relative;height:100px\"><p>x</p>"
               "<div style=\"position:absolute;top:320px\"><p>in</p><p>out</p></div></div>",
         "before x in !out"},
        {"in a block that avoids breaks inside",
         Before
             + "<div style=\"position:relative;page-break-inside:avoid\"><p>x</p>"
               "<div style=\"position:absolute;top:320px\"><p>in</p><p>out</p></div></div>",
         "before x in !out"},
        {"in a short relative block before more flow",
         Before + "<div style=\"position:relative\"><p>x</p><div style=\"position:absolute;top:500px\">far</div></div>"
             + Flow,
         "before p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11 p12 p13 x|p14 p15 p16 p17 p18 p19 p20 p21 p22 p23 p24 p25 p26 "
         "p27 p28 far|p29 p30 p31 p32 p33 p34 p35 p36 p37 p38 p39 p40"},
        {"several boxes",
         Before
             + "<div style=\"position:absolute;top:500px\">b1</div>"
               "<div style=\"position:absolute;top:100px\">b0</div>"
               "<div style=\"position:absolute;top:1300px\">b3</div>",
         "before b0|b1||b3"},
    };
    for (const TTallCase& Case : Cases)
        EXPECT_EQ(PageTexts(Case.Html), Case.Pages) << Case.Name;
}

TEST(PagingTallBlocks, LinesOfBoxesPlacedByOffsetAreNotCutByThePageBottom)
{
    // Lines of 28 px from 20 px down: the page bottom falls inside one.
    QString Lines;
    for (int i = 1; i <= 40; ++i)
        Lines += QStringLiteral("<div style=\"height:28px\">l%1</div>").arg(i);
    const QString Box = "<div style=\"position:absolute;top:20px\">" + Lines + "</div>";
    const struct
    {
        const char* Name;
        QString Html;
    } Cases[] = {
        {"of the initial block", Box},
        {"below a short relative block", "<div style=\"position:relative\"><p>x</p>" + Box + "</div>"},
        // The pages cut this block between its paragraphs, not at the page
        // bottom: the box's part on each page ends where the block's does.
        {"in a relative block that pages cut",
         "<div style=\"position:relative\">" + Box + QString("<p>x</p>").repeated(60) + "</div>"},
    };
    for (const auto& Case : Cases) {
        // Each line is whole on exactly one page; a line the page bottom
        // would cut is clipped off there ("!") and starts the next page.
        const QStringList Pages = QString::fromStdString(PageTexts(Case.Html)).split(u'|');
        QStringList Whole;
        for (const QString& Page : Pages)
            for (const QString& Text : Page.split(u' ', Qt::SkipEmptyParts))
                if (!Text.startsWith(u'!'))
                    Whole << Text;
        Whole.removeAll(u"x"_s);
        QStringList Expected;
        for (int i = 1; i <= 40; ++i)
            Expected << QStringLiteral("l%1").arg(i);
        EXPECT_EQ(Whole.join(u' ').toStdString(), Expected.join(u' ').toStdString()) << Case.Name;
        EXPECT_GE(Pages.size(), 3) << Case.Name;
    }
}

TEST(PagingTallBlocks, PageMarginsBeyondTheIntRangeStillPlaceBoxes)
{
    // The top margin is kept at the largest int; its sum with the bottom
    // one overflowed where boxes take the page area's height.
    auto Doc = PrintDocument("<p>text</p><div style=\"position:absolute;top:10%\">box</div>",
                             "@page { size: 400px 400px; margin: 1e30px 0 19px }");
    Doc->GeneratePagesForPrint();
    EXPECT_GE(Doc->Surface->PageCount(), 1);
}
