/*
 * Checks quote marks by language and the nesting depth that picks among them. The caller owns the
 * depth and passes it by reference, so within a test each expectation builds on the steps before
 * it. Expected marks are flat strings, the pairs joined outermost first, so that one comparison
 * covers both the marks and their order.
 */
#include "pressbench/dom/quotes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString Marks(const THtQuotePairs& Pairs)
{
    return Pairs.join(QString());
}

// Outer opening, outer closing, inner opening, inner closing mark.
const QString German = QStringLiteral(u"\u201E\u201C\u201A\u2018");
const QString English = QStringLiteral(u"\u201C\u201D\u2018\u2019");

QString RenderKinds(const std::vector<THtQuoteKind>& Kinds, const THtQuotePairs& Pairs, int& Depth)
{
    QString Result;
    for (const THtQuoteKind Kind : Kinds)
        Result += QuoteStep(Kind, Pairs, Depth);
    return Result;
}

}  // namespace

TEST(HtQuotes, MarksByLanguage)
{
    struct Case
    {
        const char* Lang;
        QString Expected;
    };
    // Case and the separator do not matter, as PT_PT shows; a region without a row of its own
    // falls back to its language, and an unknown language to English.
    const std::vector<Case> Cases = {
        {"de", German},
        {"de-AT", German},
        {"pt-BR", English},  // no pt row
        {"PT_PT", QStringLiteral(u"\u00AB\u00BB\u201C\u201D")},
        {"zh-Hant-TW", QStringLiteral(u"\u300C\u300D\u300E\u300F")},
        {"fr-CA", QStringLiteral(u"\u00AB\u00BB\u201D\u201C")},
        {"hu", QStringLiteral(u"\u201E\u201D\u00BB\u00AB")},
        {"", English},
        {"xx-yy-zz", English},
        {"-", English},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Marks(QuotesForLanguage(QString::fromLatin1(C.Lang))), C.Expected) << C.Lang;
}

TEST(HtQuotes, DepthFollowsTheNesting)
{
    const THtQuotePairs De = QuotesForLanguage(u"de");
    int Depth = 0;
    // Depth runs 0, 1, 2, 1, 0. An opening mark is chosen by the depth before the step and a
    // closing one by the depth after it, so the two match.
    EXPECT_EQ(RenderKinds({qkOpen, qkOpen, qkClose, qkClose}, De, Depth), QStringLiteral(u"\u201E\u201A\u2018\u201C"));
    EXPECT_EQ(Depth, 0);

    EXPECT_EQ(QuoteStep(qkClose, De, Depth), QString());  // nothing to close
    EXPECT_EQ(Depth, 0);

    // A third level reuses the inner pair.
    EXPECT_EQ(RenderKinds({qkOpen, qkOpen, qkOpen, qkClose}, De, Depth), QStringLiteral(u"\u201E\u201A\u201A\u2018"));
    // Depth counts the real nesting and is not capped at the two pairs: three opened, one closed.
    EXPECT_EQ(Depth, 2);

    Depth = 0;
    // The kinds without marks still move the depth, so the one visible pair is the inner one. The
    // last step finds depth 0 and leaves it there.
    EXPECT_EQ(RenderKinds({qkNoOpen, qkOpen, qkClose, qkNoClose, qkNoClose}, De, Depth),
              QStringLiteral(u"\u201A\u2018"));
    EXPECT_EQ(Depth, 0);
}

TEST(HtQuotes, StepsWithoutPairsOrWithABadDepth)
{
    int Depth = 0;
    EXPECT_EQ(QuoteStep(qkOpen, THtQuotePairs(), Depth), QString());
    EXPECT_EQ(Depth, 1);
    EXPECT_EQ(QuoteStep(qkClose, THtQuotePairs(), Depth), QString());
    EXPECT_EQ(Depth, 0);
    // A negative depth from a caller opens the outermost level.
    Depth = -3;
    EXPECT_EQ(QuoteStep(qkOpen, QuotesForLanguage(u"de"), Depth), QStringLiteral(u"\u201E"));
    // The step adds one to the depth it was given; it does not reset it to 0 first.
    EXPECT_EQ(Depth, -2);
}

TEST(HtQuotes, KindNames)
{
    struct Case
    {
        const char* Name;
        bool Known;
        THtQuoteKind Kind;
    };
    for (const Case& C : std::vector<Case>{{"OPEN-QUOTE", true, qkOpen},
                                           {"close-quote", true, qkClose},
                                           {"No-Open-Quote", true, qkNoOpen},
                                           {"no-close-quote", true, qkNoClose},
                                           {"open", false, qkOpen},
                                           {"open-quotes", false, qkOpen},
                                           {"no-close-quote-x", false, qkOpen}}) {
        THtQuoteKind Kind = qkOpen;
        EXPECT_EQ(QuoteKindFromName(QString::fromLatin1(C.Name), Kind), C.Known) << C.Name;
        EXPECT_EQ(Kind, C.Kind) << C.Name;
    }
}

TEST(HtQuotes, TemplateRendersLiteralsAndQuotes)
{
    auto Data = std::make_unique<THtQuoteData>();
    Data->Pairs = QuotesForLanguage(u"en");
    QString Text = QStringLiteral("Say: ");
    int Pos = 1;
    AddQuotePiece(Data->Pieces, Text, Pos, qkOpen);
    // Pos counts from 1 and stands just past the text already taken: five characters, so 6.
    EXPECT_EQ(Pos, 6);
    AddQuotePiece(Data->Pieces, Text, Pos, qkOpen);  // no new text: only the quote
    Text += QStringLiteral("hi");
    AddQuotePiece(Data->Pieces, Text, Pos, qkClose);
    AddQuoteTail(Data->Pieces, Text, Pos);  // nothing left
    Text += QStringLiteral("!");
    AddQuoteTail(Data->Pieces, Text, Pos);
    // "Say: ", open, open, "hi", close, "!"; the empty tail added no piece.
    ASSERT_EQ(Data->Pieces.size(), 6u);
    EXPECT_FALSE(Data->Pieces[0].IsQuote);
    EXPECT_TRUE(Data->Pieces[1].IsQuote);

    int Depth = 0;
    EXPECT_EQ(Data->Render(Depth), QStringLiteral(u"Say: \u201C\u2018hi\u2019!"));
    EXPECT_EQ(Depth, 1);
}

TEST(HtQuotes, LiveInstancesAreCounted)
{
    // Counted from a starting value, so instances alive elsewhere do not disturb the test.
    const int Before = THtQuoteData::Live();
    {
        THtQuoteData A, B;
        EXPECT_EQ(THtQuoteData::Live(), Before + 2);
    }
    EXPECT_EQ(THtQuoteData::Live(), Before);
}
