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
}
