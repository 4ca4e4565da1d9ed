/*
 * Checks that a widget host paints its document, passes repaint requests on and lets go of a
 * document destroyed before it.
 */
#include "pressbench/layout/controls/widget_host.h"
#include "pressbench/layout/laid_out_html.h"
#include "pressbench/layout/overflow_scroll.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

TEST(WidgetHost, PaintsTheDocumentAndRepaintsOnRequest)
{
    auto Doc = LaidOutHtml(QStringLiteral("<div style='width:50px;height:20px;background:#ff0000'></div>"), 200);
    // An opaque background gives the pixel outside the red box a known colour.
    Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
    THtWidgetHost Host;
    Host.resize(200, 100);
    Host.SetDocument(Doc.get());
    const QImage Image = Host.grab().toImage();
    EXPECT_EQ(QColor(Image.pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(Image.pixel(100, 50)), QColor(Qt::white));
    EXPECT_EQ(Doc->PaintCount, 1);

    // A repaint asked for from the document reaches the widget through the
    // event queue.
    Host.show();
    // Lets the paints caused by show() happen before the count is taken.
    QCoreApplication::processEvents();
    const int Before = Doc->PaintCount;
    Doc->Repaint();
    EXPECT_EQ(Doc->PaintCount, Before);
    // Paint events may need several rounds; the limit of 20 makes a lost repaint fail instead of
    // hang.
    for (int I = 0; I < 20 && Doc->PaintCount == Before; ++I)
        QCoreApplication::processEvents();
    EXPECT_GT(Doc->PaintCount, Before);
}

TEST(WidgetHost, ADocumentThatGoesLeavesTheHostEmpty)
{
    THtWidgetHost Host;
    auto Doc = LaidOutHtml(QStringLiteral("<div id='s' style='height:10px;overflow:scroll'>x</div>"));
    Host.SetDocument(Doc.get());
    // Built by hand, as no UpdateOverflowBars call is made here; with a host present the
    // constructor makes both bars.
    ById(*Doc, QStringLiteral("s")).OverflowData = std::make_unique<TOverflowData>(&ById(*Doc, QStringLiteral("s")));
    EXPECT_EQ(Host.findChildren<QScrollBar*>().size(), 2);
    Doc.reset();
    EXPECT_EQ(Host.Document(), nullptr);
    EXPECT_TRUE(Host.findChildren<QScrollBar*>().isEmpty());  // the bars went with their element
    Host.grab();                                              // paints nothing, reads nothing freed
}
