#include "word_story_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

// Header stories after the main text: slot texts in the order even header,
// odd header, even footer, odd footer, first header, first footer, per
// section.
void AddHeaderStories(TStoryDoc& D, const std::vector<std::array<QString, 6>>& Sections)
{
    QByteArray Plc;
    for (int i = 0; i < 6; ++i)
        Plc += U32(0);
    int Cp = 0;
    for (const auto& Slots : Sections)
        for (const QString& Text : Slots) {
            Plc += U32(quint32(Cp));
            if (!Text.isEmpty())
                D.ExtraParas.push_back({Text});
            Cp += int(Text.size());
        }
    Plc += U32(quint32(Cp));
    D.ExtraParas.push_back({QStringLiteral("\r")});
    Plc += U32(quint32(Cp + 1));
    D.CcpHdd = Cp + 1;
    D.Tables[11] = Plc;
}

QByteArray Dop(bool FacingPages)
{
    QByteArray B(84, '\0');
    B[0] = char(FacingPages ? 1 : 0);
    return B;
}

const TWordPageHeaderFooter* Item(THtHeaderFooterList& List, int i)
{
    return static_cast<const TWordPageHeaderFooter*>(List.GetItem(i));
}

}  // namespace

// An odd header and a first-page header with a title page.
TEST(WordHeaders, OddAndFirstPage)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Body\r")}};
    AddHeaderStories(D, {{QString(), QStringLiteral("Odd head\r"), QString(), QString(), QStringLiteral("First head\r"),
                          QString()}});
    D.SectionEnds = {{5, Sprm(0x300A, Byte(1))}};
    D.Tables[fclDop] = Dop(false);
    auto Doc = LoadWord(D.Build(), false);
    ASSERT_EQ(Doc->Headers->Count(), 2);
    EXPECT_TRUE(Item(*Doc->Headers, 0)->Selector.startsWith(QStringLiteral("page:2+;")))
        << qPrintable(Item(*Doc->Headers, 0)->Selector);
    EXPECT_TRUE(Item(*Doc->Headers, 1)->Selector.startsWith(QStringLiteral("page:1;")));
    ASSERT_EQ(Doc->SectionSlots.size(), 1u);
    bool Odd = false, First = false;
    for (const TWordSectionSlot& S : Doc->SectionSlots[0]) {
        Odd = Odd || (S.Ref == u"header1" && S.PageSelector.isEmpty());
        First = First || (S.Ref == u"header2" && S.PageSelector == u"page:1;");
    }
    EXPECT_TRUE(Odd);
    EXPECT_TRUE(First);
    QString Html;
    Doc->GetHTML(Html);
    EXPECT_TRUE(Html.startsWith(QStringLiteral("<div class=\"pageheader\" id=\"header1\""))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("<header ref=\"header2\" style=\"page:1;\">"))) << qPrintable(Html);
}

// With facing pages off even headers are ignored.
TEST(WordHeaders, FacingPagesOff)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Body\r")}};
    AddHeaderStories(D,
                     {{QStringLiteral("Even\r"), QStringLiteral("Odd\r"), QString(), QString(), QString(), QString()}});
    D.SectionEnds = {{5, {}}};
    D.Tables[fclDop] = Dop(false);
    auto Doc = LoadWord(D.Build(), false);
    ASSERT_EQ(Doc->Headers->Count(), 1);
    EXPECT_EQ(Item(*Doc->Headers, 0)->Kind, 1);
    D.Tables[fclDop] = Dop(true);
    auto Facing = LoadWord(D.Build(), false);
    EXPECT_EQ(Facing->Headers->Count(), 2);
}

// A continuous second section repeats the slots of the first, not its
// first-page slots.
TEST(WordHeaders, ContinuousSectionRepeatsSlots)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("One\r")}, {QStringLiteral("Two\r")}};
    AddHeaderStories(D,
                     {{QString(), QStringLiteral("Odd\r"), QString(), QString(), QStringLiteral("First\r"), QString()},
                      {QString(), QString(), QString(), QString(), QString(), QString()}});
    D.SectionEnds = {{4, Sprm(0x300A, Byte(1))}, {8, Sprm(0x3009, Byte(0))}};
    D.Tables[fclDop] = Dop(false);
    auto Doc = LoadWord(D.Build(), false);
    ASSERT_EQ(Doc->SectionSlots.size(), 2u);
    for (const TWordSectionSlot& S : Doc->SectionSlots[1])
        EXPECT_NE(S.PageSelector, QStringLiteral("page:1;"));
    EXPECT_FALSE(Doc->SectionSlots[1].empty());
}

// A picture-only header is content; blank paragraphs are content when they
// push the body below the top margin.
TEST(WordHeaders, PictureOnlyAndBlankHeaders)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Body\r")}};
    AddHeaderStories(D, {{QString(), QStringLiteral("\x01\r"), QString(), QString(), QString(), QString()}});
    D.SectionEnds = {{5, {}}};
    auto Doc = LoadWord(D.Build(), false);
    EXPECT_EQ(Doc->Headers->Count(), 1);

    for (const auto& [Top, Expected] : {std::pair{300, 1}, std::pair{1500, 0}}) {
        TStoryDoc B;
        B.Paras = {{QStringLiteral("Body\r")}};
        AddHeaderStories(B, {{QString(), QStringLiteral("\r\r\r\r"), QString(), QString(), QString(), QString()}});
        B.SectionEnds = {{5, Sprm(0x9023, U16(quint16(Top))) + Sprm(0xB017, U16(300))}};
        auto Blank = LoadWord(B.Build(), false);
        EXPECT_EQ(Blank->Headers->Count(), Expected) << Top;
    }
}

// A header of one empty framed paragraph counts when the frame reaches
// below the top margin into the body, and then raises the header's bottom.
TEST(WordHeaders, FrameReachingIntoTheBody)
{
    for (const auto& [Height, Expected] : {std::pair{1500, 1}, std::pair{300, 0}}) {
        TStoryDoc D;
        D.Paras = {{QStringLiteral("Body\r")}};
        AddHeaderStories(D, {{QString(), QStringLiteral("\r"), QString(), QString(), QString(), QString()}});
        // The header's paragraph is the first of the header story.
        D.ExtraParas.front().Props = Sprm(0x261B, Byte(0x10)) + Sprm(0x2423, Byte(1))
                                     + Sprm(0x442B, U16(quint16(Height))) + Sprm(0x8419, U16(900))
                                     + Sprm(0x8418, U16(15)) + Sprm(0x841A, U16(3000));
        D.SectionEnds = {{5, Sprm(0x9023, U16(1440))}};
        auto Doc = LoadWord(D.Build(), false);
        EXPECT_EQ(Doc->Headers->Count(), Expected) << Height;
        // The absolute frame pushes the header's bottom down to its own.
        if (Expected == 1) {
            QString Html;
            Doc->Headers->GetItem(0)->GetHTML(Html);
            EXPECT_TRUE(Html.contains(QStringLiteral("min-height:112px;"))) << qPrintable(Html);
        }
    }
}

// The page style sheet: page size and margins, running headers, and the
// tab rules only when some paragraph has a tab.
TEST(WordHeaders, PageStyleSheet)
{
    for (const bool Tabs : {false, true}) {
        TStoryDoc D;
        D.Paras = {{Tabs ? QStringLiteral("a\tb\r") : QStringLiteral("ab\r")}};
        D.SectionEnds = {{4, {}}};
        auto Doc = LoadWord(D.Build(), false);
        QString Html, Css;
        Doc->GetHTML(Html);
        Doc->GetStyles(Css);
        EXPECT_TRUE(Css.startsWith(QStringLiteral(".part {color: black; background: white} @page {size: ")))
            << qPrintable(Css);
        EXPECT_TRUE(Css.contains(QStringLiteral(".pageheader {position: running(heading)")));
        EXPECT_EQ(Css.contains(QStringLiteral("tab-origin: 0px")), Tabs);
        EXPECT_TRUE(Css.contains(QStringLiteral(".docbody, .part, div {")));
    }
}

// A footer text box placed from its anchor paragraph keeps its offset from
// that paragraph instead of being measured from the page's top.
TEST(WordHeaders, FooterTextBoxFromItsParagraph)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Body\r")}};
    AddHeaderStories(D, {{QString(), QString(), QString(), QStringLiteral("F\x08\r"), QString(), QString()}});
    D.SectionEnds = {{5, {}}};
    D.ExtraParas.push_back({QStringLiteral("Boxed\r")});
    D.ExtraParas.push_back({QStringLiteral("\r")});
    QByteArray Desc(22, '\0');
    PutU32(Desc, 14, 7);
    D.Tables[fclPlcfHdrtxbxTxt] = U32(0) + U32(6) + U32(7) + Desc + QByteArray(22, '\0');
    // Column and paragraph relative, square wrap, 1411 twips above the anchor.
    const quint16 Flags = (2 << 1) | (2 << 3) | (2 << 5);
    D.Tables[fclPlcSpaHdr] = U32(1) + U32(4) + U32(7) + U32(8874) + U32(quint32(-1411)) + U32(11214)
                             + U32(quint32(-377)) + U16(Flags) + U32(0);
    auto Doc = LoadWord(D.Build(), false);
    ASSERT_EQ(Doc->Footers->Count(), 1);
    const QString Html = Item(*Doc->Footers, 0)->HTML;
    EXPECT_TRUE(Html.contains(QStringLiteral("Boxed"))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("position:absolute;left:592px;top:-94px;"))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("<span style=\"position:relative\">"))) << qPrintable(Html);
}

// The header boxes' story starts after the main boxes' story (ccpTxbx), not
// at the last CP of the main boxes' table: that CP closes its dummy entry
// and lies far beyond the story.
TEST(WordHeaders, HeaderTextBoxAfterMainTextBoxes)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Body\x08\r")}};
    AddHeaderStories(D, {{QString(), QString(), QString(), QStringLiteral("F\x08\r"), QString(), QString()}});
    D.SectionEnds = {{6, {}}};
    D.ExtraParas.push_back({QStringLiteral("Main\r")});
    D.ExtraParas.push_back({QStringLiteral("\r")});
    D.CcpTxbx = 6;
    D.ExtraParas.push_back({QStringLiteral("Page\r")});
    D.ExtraParas.push_back({QStringLiteral("\r")});
    QByteArray MainDesc(22, '\0');
    PutU32(MainDesc, 14, 5);
    D.Tables[fclPlcftxbxTxt] = U32(0) + U32(5) + U32(1485) + MainDesc + QByteArray(22, '\0');
    QByteArray HeaderDesc(22, '\0');
    PutU32(HeaderDesc, 14, 7);
    D.Tables[fclPlcfHdrtxbxTxt] = U32(0) + U32(5) + U32(1485) + HeaderDesc + QByteArray(22, '\0');
    auto Doc = LoadWord(D.Build(), false);
    ASSERT_EQ(Doc->TextBoxes.size(), std::size_t(4));
    EXPECT_EQ(Doc->TextBoxes[0].Text, QStringLiteral("Main\r"));
    EXPECT_EQ(Doc->TextBoxes[2].ShapeId, 7);
    EXPECT_EQ(Doc->TextBoxes[2].Text, QStringLiteral("Page\r"));
}
