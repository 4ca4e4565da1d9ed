// Inherited values read through the remembered ancestor climbs: inside a
// layout window they equal the values read outside one, and a restyle or a
// move inside the window is seen at once.

#include "pressbench/css/climb_memo.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// Declarations at several depths of a deep chain of inline elements.
const char* const Chain = R"(<body style="color: #102030; font-family: Alphaface; line-height: 1.5">
<div id=outer style="direction: rtl; letter-spacing: 2px">
<span style="text-transform: uppercase"><b><i><em id=mid style="word-spacing: 3px; color: #405060"><u><s><small>
<span id=leaf>deep</span><span id=other>other</span></small></s></u></em></i></b></span></div>
<div id=elsewhere style="font-family: Betaface; color: #708090; line-height: 2"></div></body>)";

struct TReading
{
    QString FontFamily;
    quint32 Colour = 0;
    int Direction = 0;
    int TextTransform = 0;
    float LetterSpacing = 0;
    float WordSpacing = 0;
    float LineHeight = 0;

    bool operator==(const TReading&) const = default;
};

TReading Read(const THtDocument& Doc, const QString& Id)
{
    TElementStyle& S = StyleOf(Doc, Id);
    TReading R;
    R.FontFamily = S.FontFamily();
    R.Colour = S.TextColor();
    R.Direction = S.Direction();
    R.TextTransform = S.TextTransform();
    TMeasure M;
    S.LetterSpacing(M);
    R.LetterSpacing = M.GetValue();
    S.WordSpacing(M);
    R.WordSpacing = M.GetValue();
    S.LineHeight(M);
    R.LineHeight = M.GetValue();
    return R;
}

TEST(InheritedClimbs, WindowAnswersEqualThoseWithout)
{
    const auto Doc = StyledDocument(QString(), QString::fromLatin1(Chain));
    for (const char* Id : {"leaf", "other", "mid", "outer", "elsewhere"}) {
        const TReading Outside = Read(*Doc, QString::fromLatin1(Id));
        const TCSSClimbWindow Window;
        // Twice: the second reading comes from what the first remembered.
        EXPECT_EQ(Read(*Doc, QString::fromLatin1(Id)), Outside) << Id;
        EXPECT_EQ(Read(*Doc, QString::fromLatin1(Id)), Outside) << Id;
    }
    const TReading Leaf = Read(*Doc, QStringLiteral("leaf"));
    EXPECT_EQ(Leaf.FontFamily, QStringLiteral("Alphaface"));
    EXPECT_EQ(Leaf.Colour & 0xFFFFFFu, 0x405060u);
    EXPECT_EQ(Leaf.Direction, cdRTL);
    EXPECT_EQ(Leaf.TextTransform, cttUpperCase);
}

TEST(InheritedClimbs, RestyleInsideAWindowIsSeen)
{
    const auto Doc = StyledDocument(QString(), QString::fromLatin1(Chain));
    const TCSSClimbWindow Window;
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).FontFamily(), QStringLiteral("Alphaface"));
    ById(*Doc, QStringLiteral("mid")).SetSelfStyle(QStringLiteral("font-family: Betaface; color: #405060"));
    Doc->RecalcStyles();
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).FontFamily(), QStringLiteral("Betaface"));
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("outer")).FontFamily(), QStringLiteral("Alphaface"));
}

TEST(InheritedClimbs, MoveInsideAWindowTakesTheNewParentsValues)
{
    const auto Doc = StyledDocument(QString(), QString::fromLatin1(Chain));
    const TCSSClimbWindow Window;
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).TextColor() & 0xFFFFFFu, 0x405060u);
    // The leaf's parent hands its children over.
    auto* Small = dynamic_cast<THtmlNode*>(ById(*Doc, QStringLiteral("leaf")).Parent());
    ASSERT_TRUE(Small);
    Small->MoveChildrento(&ById(*Doc, QStringLiteral("elsewhere")), -1);
    Doc->RecalcStyles();
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).TextColor() & 0xFFFFFFu, 0x708090u);
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("leaf")).FontFamily(), QStringLiteral("Betaface"));
}

}  // namespace
