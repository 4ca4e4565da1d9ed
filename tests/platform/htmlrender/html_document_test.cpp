#include "platform/htmlrender/html_document.h"

#include "common/png_chunks.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QString NestedTables(int Depth, const QString& Open = QStringLiteral("<table>"))
{
    QString HTML = QStringLiteral("<html><body>");
    for (int Level = 0; Level < Depth; ++Level)
        HTML += Open + QStringLiteral("<tr><td>a%1</td><td>").arg(Level);
    HTML += QStringLiteral("inner");
    for (int Level = 0; Level < Depth; ++Level)
        HTML += QStringLiteral("</td></tr></table>");
    return HTML + QStringLiteral("</body></html>");
}

}  // namespace

TEST(HtmlDocumentTables, TablesDeeperThanEightLevelsBecomeBlocks)
{
    struct TCase
    {
        QString HTML;
        int Tables;  // tags left as table openings
        int Blocks;  // tags turned into div openings
    };
    const TCase Cases[] = {
        {NestedTables(8), 8, 0},
        {NestedTables(9), 8, 1},
        {NestedTables(12, QStringLiteral("<TABLE border=1>")), 8, 4},
        // Unclosed tables nest too.
        {QStringLiteral("<table><tr><td>").repeated(10), 8, 2},
        // Siblings do not add up.
        {QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(20), 20, 0},
        // Names that only start like the tag stay.
        {QStringLiteral("<tablex><table-cell>"), 0, 0},
    };
    for (const TCase& Case : Cases) {
        const QString Out = FlattenDeeplyNestedTables(Case.HTML);
        EXPECT_EQ(Out.count(QStringLiteral("<table"), Qt::CaseInsensitive) - Out.count(QStringLiteral("<tablex"))
                      - Out.count(QStringLiteral("<table-")),
                  Case.Tables)
            << Case.HTML.toStdString();
        EXPECT_EQ(Out.count(QStringLiteral("<div")), Case.Blocks) << Case.HTML.toStdString();
        EXPECT_EQ(Out.count(QStringLiteral("</div")),
                  Case.HTML.count(QStringLiteral("</table>")) > 0 ? Case.Blocks : 0);
        // Only table tags change: every cell and its text stay.
        EXPECT_EQ(Out.count(QStringLiteral("<td>")), Case.HTML.count(QStringLiteral("<td>")));
        EXPECT_EQ(Out.count(QStringLiteral("inner")), Case.HTML.count(QStringLiteral("inner")));
    }
}

TEST(HtmlDocumentTables, DeeplyNestedTablesLayOutAndDraw)
{
    // Without the cap each level costs about three times the one inside it:
    // twenty levels would run for hours.
    THtmlDocument Document;
    Document.Parse(NestedTables(20));
    Document.Paginate(210, 297, false);
    ASSERT_GE(Document.PageCount(), 1);
    QImage Page(Document.PageSize().toSize(), QImage::Format_RGB32);
    Page.fill(Qt::white);
    QPainter Painter(&Page);
    Document.DrawPage(Painter, 0);
}

// A picture that ends inside a chunk claiming 2 GB costs nothing; its pixels,
// which came before the damage, are drawn.
TEST(HtmlDocumentPictures, PixelsBeforeADamagedPngChunkAreDrawn)
{
    png_chunks::TShape Shape;
    Shape.Width = Shape.Height = 40;
    Shape.ColorType = 0;
    Shape.BitDepth = 1;
    const QByteArray Png = png_chunks::DamagedPicture(Shape, "tEXt", 0x7FFFFFFFu, true);
    THtmlDocument Document;
    Document.Parse(QStringLiteral("<html><body style=\"margin:0\"><img src=\"data:image/png;base64,%1\"></body></html>")
                       .arg(QString::fromLatin1(Png.toBase64())));
    Document.Paginate(210, 297, false);
    QImage Page(Document.PageSize().toSize(), QImage::Format_RGB32);
    Page.fill(Qt::red);
    QPainter Painter(&Page);
    Document.DrawPage(Painter, 0);
    Painter.end();
    int Black = 0;
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x)
            Black += Page.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(Black, 0);
}
