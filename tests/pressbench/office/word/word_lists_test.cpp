#include "pressbench/office/word/word_lists.h"
#include "word_story_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

struct TLevel
{
    int Format = 0;
    QString Text;
    qint32 Start = 1;
};

QByteArray Level(const TLevel& L)
{
    QByteArray H(28, '\0');
    PutU32(H, 0, quint32(L.Start));
    H[4] = char(L.Format);
    return H + U16(quint16(L.Text.size())) + Utf16(L.Text);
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
