// Page headings are shown whole: wrapped, and in a smaller font when the
// text would not fit the heading; a long one never widens the page.

#include "snippetry/wizard/common_wizard_frame.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

namespace {

// Word wrap must be among the flags. Without it boundingRect would measure the text as one line,
// far wider than the box.
constexpr int HeadingFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

TEST(PageHeading, LongHeadingsFitTheirBox)
{
    QFont Font(QStringLiteral("Calibri"));
    Font.setPixelSize(19);
    Font.setBold(true);
    const QString Long = QStringLiteral("Add a table of contents to your output file for easy navigation if you "
                                        "combine several documents into one large file");
    // The height stays at 49 while the width changes, so the narrow box leaves the text the fewest
    // letters per line.
    for (const QSize Box : {QSize(300, 49), QSize(420, 49), QSize(800, 49)}) {
        SCOPED_TRACE(Box.width());
        const QFont Fitted = FitHeadingFont(Font, Long, Box);
        // Measured again with the returned font, so the test does not depend on how FitHeadingFont
        // reaches its size.
        const QRect Needed = QFontMetrics(Fitted).boundingRect(QRect(QPoint(0, 0), Box), HeadingFlags, Long);
        EXPECT_LE(Needed.width(), Box.width());
        EXPECT_LE(Needed.height(), Box.height());
        EXPECT_LE(Fitted.pixelSize(), 19);
    }
    EXPECT_EQ(FitHeadingFont(Font, QStringLiteral("Short"), QSize(300, 49)).pixelSize(), 19)
        << "a heading that fits keeps its font";
}

TEST(PageHeading, ALongHeadingDoesNotWidenThePage)
{
    TCommonWizardFrame Page;
    // Taken with the heading the page starts with, as the width to compare against.
    const int Narrow = Page.minimumSizeHint().width();
    Page.Label1->setText(QString(QStringLiteral("Very long heading text ")).repeated(10));
    EXPECT_EQ(Page.minimumSizeHint().width(), Narrow);
    // The phrase has 23 characters with its trailing blank, and ten copies make 230.
    EXPECT_EQ(Page.Label1->text().size(), 230) << "the text itself is kept whole";
}

}  // namespace
