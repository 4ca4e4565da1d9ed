#include "pressbench/office/word/word_lists.h"
#include "word_story_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

struct TLevel
{
    int Format = 0;
    QString Text;
    qint32 Start = 1;
    QByteArray ParaProps{};
    int Follow = 0;
};

QByteArray Level(const TLevel& L)
{
    QByteArray H(28, '\0');
    PutU32(H, 0, quint32(L.Start));
    H[4] = char(L.Format);
    H[15] = char(L.Follow);
    H[25] = char(L.ParaProps.size());
    return H + L.ParaProps + U16(quint16(L.Text.size())) + Utf16(L.Text);
}

// One list definition of nine levels (the first ones given) and one
// override pointing to it.
void AddList(TStoryDoc& D, const std::vector<TLevel>& Levels)
{
    QByteArray Lst = U16(1);
    QByteArray Lstf(28, '\0');
    PutU32(Lstf, 0, 77);
    Lst += Lstf;
    for (int i = 0; i < 9; ++i)
        Lst += Level(i < int(Levels.size()) ? Levels[std::size_t(i)] : TLevel{0, QStringLiteral("\x01")});
    QByteArray Lfo = U32(1);
    QByteArray Rec(16, '\0');
    PutU32(Rec, 0, 77);
    Lfo += Rec + U32(0);
    D.Tables[73] = Lst;
    D.Tables[74] = Lfo;
}

QByteArray Item(int LevelIndex)
{
    return Sprm(0x460B, U16(1)) + Sprm(0x260A, Byte(LevelIndex));
}

}  // namespace

TEST(WordLists, NumberTexts)
{
    struct
    {
        int Format;
        int Value;
        const char* Text;
    } Cases[] = {{1, 4000, "4000"}, {1, 1994, "MCMXCIV"}, {2, 1994, "mcmxciv"}, {3, 27, "AA"},
                 {4, 28, "ab"},     {3, 0, "0"},          {0, 12, "12"}};
    for (const auto& C : Cases)
        EXPECT_EQ(WordListNumberText(C.Format, C.Value), QLatin1String(C.Text)) << C.Format << " " << C.Value;
}

// A two-level label "2.1." after two items at level 0, with the marker rule
// that shows the label.
TEST(WordLists, MultiLevelLabel)
{
    TStoryDoc D;
    AddList(D, {{0, QStringLiteral("\x00.")}, {0, QString(QChar(0)) + QStringLiteral(".\x01.")}});
    D.Paras = {
        {QStringLiteral("one\r"), Item(0)}, {QStringLiteral("two\r"), Item(0)}, {QStringLiteral("sub\r"), Item(1)}};
    auto Doc = LoadWord(D.Build(), false);
    QString Html, Css;
    Doc->GetHTML(Html);
    Doc->GetStyles(Css);
    EXPECT_TRUE(Html.contains(QStringLiteral("num=\"2.1.\""))) << qPrintable(Html);
    EXPECT_EQ(BodyOf(Html).count(QStringLiteral("<ol")), 2) << qPrintable(Html);
    EXPECT_EQ(BodyOf(Html).count(QStringLiteral("<li")), 3) << qPrintable(Html);
    EXPECT_TRUE(Css.contains(QStringLiteral(".lfm1_1 li::marker {content:attr(num)}"))) << qPrintable(Css);
}

// A list interrupted by an ordinary paragraph resumes in a new list that
// starts at 3.
TEST(WordLists, ResumedList)
{
    TStoryDoc D;
    AddList(D, {{0, QStringLiteral("\x00.")}});
    D.Paras = {{QStringLiteral("a\r"), Item(0)},
               {QStringLiteral("b\r"), Item(0)},
               {QStringLiteral("between\r")},
               {QStringLiteral("c\r"), Item(0)}};
    const QString Body = NoClass(BodyOf(StoryHtml(D)));
    EXPECT_EQ(Body.count(QStringLiteral("<ol")), 2) << qPrintable(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("start=\"3\""))) << qPrintable(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("</ol><div>between"))) << qPrintable(Body);
}

// Level text written into CSS is a CSS string: quotes and "<" are escaped.
TEST(WordLists, LevelTextEscapedInCss)
{
    EXPECT_EQ(CssStringLiteral(QStringLiteral("a\"</style>\\")), QStringLiteral("\"a\\22 \\3c /style\\3e \\5c \""));
    TStoryDoc D;
    AddList(D, {{4, QString(QChar(0)) + QStringLiteral("\"</style>")}});
    D.Paras = {{QStringLiteral("x\r"), Item(0)}};
    auto Doc = LoadWord(D.Build(), false);
    QString Css;
    Doc->GetStyles(Css);
    EXPECT_FALSE(Css.contains(QStringLiteral("</style>"))) << qPrintable(Css);
    EXPECT_TRUE(Css.contains(QStringLiteral(".lfm1_0 li::marker {content:counter(list-item, lower-alpha) \"\\22 \\3c "
                                            "/style\\3e \"}")))
        << qPrintable(Css);
}

// A label wider than its hanging indent is written as a span before the
// text, the marker hidden; a label that fits keeps the marker.
TEST(WordLists, WideLabelSpan)
{
    const QByteArray Hanging = Sprm(0x840F, U16(360)) + Sprm(0x8411, U16(quint16(-360)));
    const QByteArray Indented = Sprm(0x840F, U16(360));
    struct
    {
        TLevel Level;
        const char* Span;  // null: no label span
        const char* ItemCss;
    } Cases[] = {
        // A hanging indent narrower than the label: the span, the indent
        // written out, and a tab to it.
        {{0, QStringLiteral("Chapter \x00."), 1, Hanging, 0},
         "<span>Chapter 1.\t</span>",
         "list-style-type:none;text-indent:-24px;tab-stops:"},
        // A hanging indent the label fits in.
        {{0, QStringLiteral("\x00."), 1, Hanging, 0}, nullptr, nullptr},
        // No hanging indent, a label much wider than the 24 px indent.
        {{0, QStringLiteral("Chapter \x00:"), 1, Indented, 1}, "<span>Chapter 1: </span>", "list-style-type:none;"},
        // No hanging indent, a narrow label.
        {{0, QStringLiteral("\x00."), 1, Indented, 2}, nullptr, nullptr},
    };
    for (const auto& C : Cases) {
        TStoryDoc D;
        D.Fonts = {{QStringLiteral("DejaVu Sans"), {}, 2, 2, 0}};
        AddList(D, {C.Level});
        D.Paras = {{QStringLiteral("Item text\r"), Item(0)}};
        const QString Body = NoClass(BodyOf(StoryHtml(D)));
        if (C.Span) {
            EXPECT_TRUE(Body.contains(QStringLiteral("\">") + QLatin1String(C.Span) + QStringLiteral("Item text")))
                << qPrintable(Body);
            EXPECT_TRUE(Body.contains(QLatin1String(C.ItemCss))) << qPrintable(Body);
        } else {
            EXPECT_FALSE(Body.contains(QStringLiteral("list-style-type:none"))) << qPrintable(Body);
            EXPECT_TRUE(Body.contains(QStringLiteral("\">Item text"))) << qPrintable(Body);
        }
    }
}

// The item takes the class of its first run, after its label span or
// without one.
TEST(WordLists, ItemTakesFirstRunClass)
{
    for (const QString& Text : {QStringLiteral("Chapter \x00."), QStringLiteral("\x00.")}) {
        TStoryDoc D;
        D.Fonts = {{QStringLiteral("DejaVu Sans"), {}, 2, 2, 0}};
        AddList(D, {{0, Text, 1, Sprm(0x840F, U16(360)) + Sprm(0x8411, U16(quint16(-360))), 0}});
        D.Paras = {{QStringLiteral("Big small\r"), Item(0)}};
        D.Runs = {{0, 3, Sprm(0x4A43, U16(40))}, {3, 10, Sprm(0x4A43, U16(16))}};
        const QString Body = BodyOf(StoryHtml(D));
        const auto M =
            QRegularExpression(QStringLiteral("<li class=\"(f\\d+)\"[^>]*>.*?<span class=\"(f\\d+)\"[^>]*>Big"))
                .match(Body);
        ASSERT_TRUE(M.hasMatch()) << qPrintable(Body);
        EXPECT_EQ(M.captured(1), M.captured(2)) << qPrintable(Body);
    }
}

// An item whose first run is written in small-capital stretches takes the
// run's class as a whole, not the first stretch's.
TEST(WordLists, ItemTakesSmallCapsRunClass)
{
    TStoryDoc D;
    AddList(D, {{0, QStringLiteral("\x00.")}});
    D.Paras = {{QStringLiteral("big Small\r"), Item(0)}};
    D.Runs = {{0, 10, Sprm(0x083A, Byte(1)) + Sprm(0x4A43, U16(40))}};
    auto Doc = LoadWord(D.Build(), false);
    QString Html, Css;
    Doc->GetHTML(Html);
    Doc->GetStyles(Css);
    const auto M = QRegularExpression(QStringLiteral("<li class=\"(f\\d+)\"[^>]*><span class=\"(f\\d+)\"")).match(Html);
    ASSERT_TRUE(M.hasMatch()) << qPrintable(Html);
    EXPECT_NE(M.captured(1), M.captured(2)) << qPrintable(Html);
    // The item's class holds the run's full size; the first stretch is small.
    EXPECT_TRUE(Css.contains(QStringLiteral(".") + M.captured(1) + QStringLiteral("{font-size:20pt")))
        << qPrintable(Css);
}

// Bullets make unordered lists.
TEST(WordLists, BulletList)
{
    TStoryDoc D;
    AddList(D, {{23, QStringLiteral("\u2022")}});
    D.Paras = {{QStringLiteral("a\r"), Item(0)}, {QStringLiteral("b\r"), Item(0)}};
    const QString Body = BodyOf(StoryHtml(D));
    EXPECT_EQ(Body.count(QStringLiteral("<ul")), 1) << qPrintable(Body);
    EXPECT_FALSE(Body.contains(QStringLiteral("num=")));
}

namespace {

QByteArray ListFixture(const QString& Name)
{
    QFile F(QStringLiteral(WORD_FIXTURES_DIR "/") + Name);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name.toStdString();
    return F.readAll();
}

// The item labels in document order: "num" of each li.
QStringList ItemLabels(const QString& Html)
{
    QStringList Out;
    static const QRegularExpression Li(QStringLiteral("<li[^>]* num=\"([^\"]*)\""));
    for (auto It = Li.globalMatch(Html); It.hasNext();)
        Out << It.next().captured(1);
    return Out;
}

// The labels LibreOffice's own text export puts before list paragraphs.
QStringList OfficeLabels(const QString& Text)
{
    QStringList Out;
    static const QRegularExpression Line(QStringLiteral("^\\s+(\\S+[.)])\\s"));
    for (const QString& L : Text.split(u'\n'))
        if (const auto M = Line.match(L); M.hasMatch())
            Out << M.captured(1);
    return Out;
}

}  // namespace

// LibreOffice-made files: nested lists three deep, a list continued after
// an interruption, a restart with an item set to seven, a roman list from
// four, and pandoc's Markdown lists, which LibreOffice writes with each
// list's first item in a list of its own. Every label equals the one
// LibreOffice shows for the same file.
TEST(WordLists, LabelsOfOfficeMadeFiles)
{
    struct
    {
        const char* Name;
        int Items;
    } Cases[] = {{"lists", 15}, {"pandoc_list", 7}};
    for (const auto& C : Cases) {
        const QString Name = QLatin1String(C.Name);
        const QStringList Ours = ItemLabels(WordHtml(ListFixture(Name + QStringLiteral(".doc"))));
        const QStringList Office = OfficeLabels(QString::fromUtf8(ListFixture(Name + QStringLiteral(".lotext.txt"))));
        EXPECT_EQ(Ours.size(), C.Items) << C.Name;
        EXPECT_EQ(Ours, Office) << C.Name << ": " << qPrintable(Ours.join(u' '));
    }
    const QString Html = WordHtml(ListFixture(QStringLiteral("lists.doc")));
    // Three levels nest inside one another; the continued list starts at 4.
    EXPECT_TRUE(Html.contains(QStringLiteral("num=\"ii.\""))) << qPrintable(Html);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("<ol[^>]*start=\"4\"[^>]*><li[^>]*num=\"4.\"")).match(Html).hasMatch())
        << qPrintable(Html);
    // The file stores only the logical left indents: each level sits half an inch further in.
    for (const char* Item : {"num=\"1.\" style=\"margin-left:48px;", "num=\"a)\" style=\"margin-left:96px;",
                             "num=\"i.\" style=\"margin-left:144px;"})
        EXPECT_TRUE(Html.contains(QLatin1String(Item))) << Item;
}
