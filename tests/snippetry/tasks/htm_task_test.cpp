/*
 * Exercises the HTML layout task without writing pages: a subclass paginates and notes the
 * orientation and document of each layout, and the tests read these notes. The fixture's Render
 * feeds HTML through the strings callback with an empty source name, while the tests of files call
 * Convert with a path. Covered are the scaling of images, automatic rotation, the second try of
 * fit-to-page, the resource cache, text encodings and link reporting.
 */
#include "snippetry/tasks/htm_task.h"

#include "common/test_files.h"
#include "platform/htmlrender/html_document.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/paper_properties.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Lays the pages out and records what it saw while paginating.
class TLayoutTask : public ThtHTMTask
{
public:
    using ThtHTMTask::ThtHTMTask;
    TTaskResult WritePages(const QString&) override
    {
        // Pagination is all these tests need, so no output is written and the destination may stay
        // empty.
        PreparePages();
        return trDone;
    }
    // Runs once for each layout, so the length of either list tells how many layouts were tried.
    void BeforePagination() override
    {
        Orientations << HTMLProperties()->Paper()->Orientation();
        Documents << Document();
    }
    QList<TPaperProperties::TPrinterOrientation> Orientations;
    // Kept for comparing addresses. An earlier document may be gone after a second layout, so its
    // pointer must not be dereferenced.
    QList<const THtmlDocument*> Documents;
};

class HtmTask : public ::testing::Test
{
protected:
    HtmTask()
    {
        Options.SetConvertType(THTMLConvertProperties::htPDF);
        Options.Paper()->SetOrientation(TPaperProperties::poPortrait);
    }

    // Converts HTML given as lines.
    void Render(const QString& HTML)
    {
        // The callback hands out a pointer to this list, so it has to be a member that lasts
        // through the conversion.
        Lines = {HTML};
        Task.SetOnGetStrings([this](ThtHTMTask&, const QString&) { return &Lines; });
        // A failed ASSERT leaves Render but not the test that called it, so the checks after the
        // call still run.
        ASSERT_EQ(Task.Convert({}, {}, nullptr), trDone);
    }

    QTemporaryDir Dir;
    THTMLConvertProperties Options;
    // Declared after Options, because it is constructed with the address of that member.
    TLayoutTask Task{&Options};
    QStringList Lines;
};

}  // namespace

// The limit is 700. A width of 2000 shrinks by 0.35, so a height of 1000 becomes 350; in a style,
// 900 by 90 becomes 700 by 70. An image without a width gets a max-width, and a great height alone
// changes nothing.
TEST_F(HtmTask, FitImagesTable)
{
    const struct
    {
        const char* In;
        const char* Out;
    } Cases[] = {
        {"<img width=2000 height=1000 src=a.png>", "<img width=700 height=350 src=a.png>"},
        {"<IMG src=\"a.png\" width=\"2000\">", "<IMG src=\"a.png\" width=\"700\">"},
        {"<img src=a.png>", "<img  style=\"max-width: 700\" src=a.png>"},
        {"<img width=\"10in\" height=\"5in\">", "<img width=\"700\" height=\"350\">"},
        {"<img width=600 height=9000>", "<img width=600 height=9000>"},
        {"<img style=\"width: 900; height: 90\">", "<img style=\"width: 700; height: 70\">"},
        {"<p><img width=1400><img width=1></p>", "<p><img width=700><img width=1></p>"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(FitImages(QString::fromLatin1(Case.In), 700), QString::fromLatin1(Case.Out)) << Case.In;
}

// The orientation noted during pagination is landscape, but the options read portrait again once
// Convert returns. The switch therefore has to be undone for the next conversion with the same
// options.
TEST_F(HtmTask, WideContentTurnsTheLandscapeSwitchOnForOneLayout)
{
    Options.Paper()->SetOptions(TPaperProperties::ppoAutoRotate);
    Render(QStringLiteral("<div style=\"width: 1500px\">wide</div>"));
    ASSERT_FALSE(Task.Orientations.isEmpty());
    EXPECT_EQ(Task.Orientations.front(), TPaperProperties::poLandscape);
    EXPECT_EQ(Options.Paper()->Orientation(), TPaperProperties::poPortrait) << "restored afterwards";

    // The list grows with each conversion, so without clearing it front() would still show the
    // first one.
    Task.Orientations.clear();
    Render(QStringLiteral("<p>narrow</p>"));
    EXPECT_EQ(Task.Orientations.front(), TPaperProperties::poPortrait);
}

// Content 1.2 pages high triggers a second, smaller layout. That one still needs two pages, so the
// task goes back to the first and its unreduced size.
TEST_F(HtmTask, FitToPageRetryKeepsTheFirstLayoutWhenStillTwoPages)
{
    Options.Paper()->SetOptions(TPaperProperties::ppoFitToPage);
    const double PageHeight = Options.Paper()->Height(TPaperProperties::puPixels);
    Render(QStringLiteral("<div style=\"height: %1px\">tall</div>").arg(int(PageHeight * 1.2)));
    ASSERT_EQ(Task.Documents.size(), 2) << "a second try";
    EXPECT_EQ(Task.Document(), Task.Documents.front()) << "the first layout stays";
    EXPECT_EQ(Task.PageCount(), 2);
}

// Here the second layout does fit on one page and replaces the first. At a scale below 0.5 the
// 2400 pixels take up less than 1200.
TEST_F(HtmTask, FitToPageShrinksWideContentOntoOnePage)
{
    Options.Paper()->SetOptions(TPaperProperties::ppoFitToPage);
    Render(QStringLiteral("<div style=\"width: 2400px; height: 50px\">wide</div>"));
    ASSERT_EQ(Task.Documents.size(), 2);
    EXPECT_NE(Task.Document(), Task.Documents.front()) << "the shrunk layout is kept";
    EXPECT_EQ(Task.PageCount(), 1);
    EXPECT_LT(Task.Document()->Scale(), 0.5);
}

TEST_F(HtmTask, ResourcesAreCachedAndTheInternetCanBeOff)
{
    const QString Picture = Dir.filePath(QStringLiteral("a.png"));
    WriteTestFile(Picture, "picture bytes");
    EXPECT_EQ(Task.LoadResource(Picture), "picture bytes");
    // With the file gone, the next answer can come only from the cache.
    QFile::remove(Picture);
    EXPECT_EQ(Task.LoadResource(Picture), "picture bytes") << "asked once";
    EXPECT_EQ(Task.LoadResource(Dir.filePath(QStringLiteral("missing.png"))), QByteArray());
    WriteTestFile(Dir.filePath(QStringLiteral("missing.png")), "late");
    EXPECT_EQ(Task.LoadResource(Dir.filePath(QStringLiteral("missing.png"))), QByteArray())
        << "a failed resource is not asked for again";
    EXPECT_EQ(Task.LoadResource(QStringLiteral("cid:part1")), QByteArray());

    // The switch also stops local files that were not loaded before: b.png exists, yet it comes
    // back empty.
    Options.SetDisableINet(true);
    WriteTestFile(Dir.filePath(QStringLiteral("b.png")), "b");
    EXPECT_EQ(Task.LoadResource(Dir.filePath(QStringLiteral("b.png"))), QByteArray());
    EXPECT_EQ(Task.LoadResource(Picture), "picture bytes") << "the cache still answers";
}

// The byte E9 followed by "<" is not valid UTF-8, so the first file has to be read in an ANSI code
// page. The second file holds the same letter as the two bytes C3 A9 and is read as UTF-8.
TEST_F(HtmTask, FileSourcesAndTheirEncodings)
{
    WriteTestFile(Dir.filePath(QStringLiteral("ansi.html")), "<p>Caf\xE9</p>");
    ASSERT_EQ(Task.Convert(Dir.filePath(QStringLiteral("ansi.html")), {}, nullptr), trDone);
    EXPECT_EQ(Task.CurrentHTML(), QStringLiteral("<p>Caf\u00e9</p>"));
    WriteTestFile(Dir.filePath(QStringLiteral("utf8.html")), "<p>Caf\xC3\xA9 \xF0\x9F\x98\x80</p>");
    Options.SetCmdGoogleEmoji(true);
    ASSERT_EQ(Task.Convert(Dir.filePath(QStringLiteral("utf8.html")), {}, nullptr), trDone);
    EXPECT_TRUE(Task.CurrentHTML().startsWith(QStringLiteral("<p>Caf\u00e9 <img ")));
    EXPECT_TRUE(Task.CurrentHTML().contains(QLatin1String("data:image/bmp;base64,"))) << "BMP pictures for PDF";
}

TEST_F(HtmTask, DrawnPagesReportTheirLinks)
{
    Render(QStringLiteral("<p><a href=\"http://example.com/x\">out</a> <a href=\"#top\">up</a></p>"));
    QStringList Links;
    QRectF Where;
    // The handler has to be set before GetPageHolder, since links are reported while the page is
    // drawn.
    Task.Document()->SetOnDrawLink([&](const QRectF& Rect, const QString& Href) {
        Links << Href;
        Where = Rect;
    });
    Task.GetPageHolder(0);
    EXPECT_EQ(Links, QStringList{QStringLiteral("http://example.com/x")}) << "in-page anchors are not links";
    const double Margin = Options.Paper()->GetMargin(TPaperProperties::pmLeft, TPaperProperties::puPixels);
    // The margin is rounded down, to allow for a link that starts on the whole pixel just before a
    // fractional margin.
    EXPECT_GE(Where.left(), std::floor(Margin));
    EXPECT_GT(Where.width(), 0);
}
