#include "pressbench/dom/node_model.h"
#include "pressbench/office/word/word_fields.h"
#include "word_story_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

QString FieldHtml(const QString& Para, const std::vector<TStoryRun>& Runs = {})
{
    TStoryDoc D;
    D.Paras = {{Para}};
    D.Runs = Runs;
    return BodyOf(StoryHtml(D));
}

}  // namespace

// A HYPERLINK field becomes an anchor with its target; its instruction is
// never written. A script target gives an anchor without href.
TEST(WordFields, Hyperlink)
{
    const QString Html = FieldHtml(QStringLiteral("\x13 HYPERLINK \"https://example.org/\" \x14word\x15\r"));
    EXPECT_TRUE(Html.contains(QStringLiteral("<a href=\"https://example.org/\">word</a>"))) << qPrintable(Html);
    EXPECT_FALSE(Html.contains(QStringLiteral("HYPERLINK")));
    const QString Script = FieldHtml(QStringLiteral("\x13HYPERLINK \"javascript:alert(1)\"\x14go\x15\r"));
    EXPECT_TRUE(Script.contains(QStringLiteral("<a>go</a>"))) << qPrintable(Script);
}

// Bookmark links point at their fragment.
TEST(WordFields, HyperlinkBookmark)
{
    struct
    {
        const char* Instruction;
        const char* Href;
    } Cases[] = {{"HYPERLINK \\l \"_Toc1\"", "#_Toc1"},
                 {"HYPERLINK \"doc.html\" \\l \"part\"", "doc.html#part"},
                 {"HYPERLINK http://x.org/a", "http://x.org/a"}};
    for (const auto& C : Cases) {
        const QString Html =
            FieldHtml(QStringLiteral("\x13") + QLatin1String(C.Instruction) + QStringLiteral("\x14go\x15\r"));
        EXPECT_TRUE(Html.contains(QStringLiteral("href=\"") + QLatin1String(C.Href) + u'"')) << qPrintable(Html);
    }
}

// A TOC entry: the PAGEREF inside the hyperlink gives the hyperlink a
// dotted bottom border; the page number is written.
TEST(WordFields, TocWithPageRef)
{
    const QString Html = FieldHtml(QStringLiteral("\x13HYPERLINK \\l \"_Toc1\"\x14Intro\t\x13 PAGEREF _Toc1 \\h \x14"
                                                  "3\x15\x15\r"));
    EXPECT_TRUE(Html.contains(QStringLiteral("border-bottom: dotted gray 1px"))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("3"))) << qPrintable(Html);
}

// PAGE writes no result and marks its span; NUMPAGES keeps a small count.
TEST(WordFields, PageAndNumPages)
{
    const QString Page = FieldHtml(QStringLiteral("p\x13 PAGE \x14"
                                                  "7\x15\r"));
    EXPECT_TRUE(Page.contains(QStringLiteral("class=\"pagenum\""))) << qPrintable(Page);
    EXPECT_FALSE(Page.contains(QStringLiteral("7")));
    struct
    {
        const char* Result;
        const char* Attribute;
    } Cases[] = {{"12", "data-dud-numpages=\"12\""}, {"123456", nullptr}};
    for (const auto& C : Cases) {
        const QString Html =
            FieldHtml(QStringLiteral("\x13 NUMPAGES \x14") + QLatin1String(C.Result) + QStringLiteral("\x15\r"));
        EXPECT_TRUE(Html.contains(QStringLiteral("pagecount"))) << qPrintable(Html);
        EXPECT_FALSE(Html.contains(u'>' + QLatin1String(C.Result))) << qPrintable(Html);
        if (C.Attribute)
            EXPECT_TRUE(Html.contains(QLatin1String(C.Attribute))) << qPrintable(Html);
        else
            EXPECT_FALSE(Html.contains(QStringLiteral("data-dud-numpages"))) << qPrintable(Html);
    }
}

// Date pictures with a fixed clock and locale.
TEST(WordFields, DatePictures)
{
    const QDateTime Now(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QLocale C = QLocale::c();
    EXPECT_EQ(FormatDatePicture(QStringLiteral("DATE \\@ \"dd.MM.yyyy\""), Now, C), QStringLiteral("05.03.2024"));
    EXPECT_EQ(FormatDatePicture(QStringLiteral("TIME \\@ \"h:mm AM/PM\""), Now, C), QStringLiteral("14:07 PM"));
    EXPECT_EQ(FormatDatePicture(QStringLiteral("DATE \\@ \"d MMMM yy\""), Now, C), QStringLiteral("5 March 24"));
    EXPECT_EQ(FormatDatePicture(QStringLiteral("DATE \\@ 'x'yyyy"), Now, C), QStringLiteral("x2024"));
    EXPECT_EQ(FormatDatePicture(QStringLiteral("DATE"), Now, C), C.toString(Now, C.dateFormat(QLocale::ShortFormat)));
}

// A DATE field through the reader with an injected clock.
TEST(WordFields, DateFieldInDocument)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("\x13 DATE \\@ \"dd.MM.yyyy\" \x14old\x15\r")}};
    auto Doc = std::make_unique<TWordDocument>();
    Doc->Clock = [] { return QDateTime(QDate(2030, 12, 24), QTime(9, 0)); };
    Doc->DateLocale = QLocale::c();
    InitHtUtilities();
    Doc->LoadfromBytes(D.Build());
    QString Html;
    Doc->GetHTML(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("24.12.2030"))) << qPrintable(Html);
    EXPECT_FALSE(Html.contains(QStringLiteral("old")));
}

// A field begun in a hidden (deleted) run keeps its result hidden.
TEST(WordFields, FieldInHiddenRun)
{
    const QString Html =
        FieldHtml(QStringLiteral("\x13 REF x \x14result\x15 tail\r"),
                  std::vector<TStoryRun>{{0, 1, Sprm(0x0800, Byte(1))}, {1, 20, Sprm(0x6816, U32(1))}});
    EXPECT_FALSE(Html.contains(QStringLiteral("result"))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("tail"))) << qPrintable(Html);
}

// Separators and ends without an open field are ignored; deep nesting
// keeps the results.
TEST(WordFields, StrayAndDeepFields)
{
    const QString Stray = FieldHtml(QStringLiteral("a\x14"
                                                   "b\x15"
                                                   "c\r"));
    EXPECT_TRUE(Stray.contains(QStringLiteral("abc"))) << qPrintable(Stray);
    QString Deep;
    for (int i = 0; i < 70; ++i)
        Deep += QStringLiteral("\x13X\x14");
    Deep += QStringLiteral("inner");
    for (int i = 0; i < 70; ++i)
        Deep += QChar(0x15);
    const QString Html = FieldHtml(Deep + QStringLiteral("\r"));
    EXPECT_TRUE(Html.contains(QStringLiteral("inner"))) << qPrintable(Html.left(200));
}

// A form feed ending a section before a continuous section writes no page
// break; before a new-page section it does.
TEST(WordFields, FormFeedBeforeContinuousSection)
{
    for (const int Bkc : {0, 2}) {
        TStoryDoc D;
        D.Paras = {{QStringLiteral("One\x0C")}};
        auto Doc = LoadWord(D.Build(), false);
        Doc->Sections.assign(2, TWordSection{});
        Doc->Sections[0].CpEnd = 4;
        Doc->Sections[1].CpStart = 4;
        Doc->Sections[1].CpEnd = 8;
        Doc->Sections[1].Bkc = Bkc;
        Doc->InMainStory = true;
        Doc->CurrentSection = 0;
        THtmlNode Holder(QStringLiteral("div"));
        Doc->SetCurrent(&Holder);
        Doc->HandleSpecialChar(QChar(0x0C), 3, -1);
        EXPECT_EQ(Holder.GetInnerHTML().contains(QStringLiteral("page-break-after:always")), Bkc == 2) << Bkc;
        Doc->SetCurrent(nullptr);
    }
}
