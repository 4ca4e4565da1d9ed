/*
 * Checks how section modifiers become page sizes, margins and columns, and how sections turn into
 * markup. Some tests convert one property list directly, others lay out a small section table with
 * its property blocks in memory, and the last loads a real document. The column test then follows
 * the output in two stages, in which marker elements are written around the content first and are
 * later replaced by styled divs.
 */
#include "pressbench/office/word/word_sections.h"

#include "pressbench/dom/node_model.h"

#include "common/word_file_builder.h"
#include "word_test_support.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

// Modifiers are applied to a default section, so fields they do not mention keep their defaults.
TWordSection Section(const QByteArray& Sprms)
{
    TWordSection S;
    ReadWordSectionProps(S, Props(Sprms));
    return S;
}

// A document whose main stream holds the sections' property blocks and
// whose table stream holds the section table.
std::unique_ptr<TWordDocument> SectionsDoc(const std::vector<std::pair<quint32, QByteArray>>& Sections,
                                           bool Mirror = false)
{
    // The 16 leading bytes keep the first property block away from offset 0.
    QByteArray Main(16, '\0');
    QByteArray Plc;
    QByteArray Seds;
    for (const auto& [Cp, Sprms] : Sections) {
        Plc += U32(Cp);
        // Each 12-byte descriptor stores the block's offset at byte 2. The offset is the size of
        // Main before the block is appended, so this line must come before the next one.
        Seds += U16(0) + U32(quint32(Main.size())) + QByteArray(6, '\0');
        Main += U16(quint16(Sprms.size())) + Sprms;
    }
    // The table needs one position more than there are sections, which closes the last one, here
    // 100 characters after its start.
    Plc += U32(Sections.empty() ? 0 : Sections.back().first + 100);
    auto Doc = DocWithTable(Plc + Seds);
    Doc->Stream = BufferOver(Main);
    // The flag must be set before the sections are read, because the even-page margins are worked
    // out during that call.
    Doc->MirrorMargins = Mirror;
    Doc->ReadSections(1, quint32(Plc.size() + Seds.size()));
    return Doc;
}

}  // namespace

TEST(WordSections, DefaultsWithoutProperties)
{
    const TWordSection S = Section({});
    // These are A4 in pixels: 11906 / 15 is 793.7 and 16838 / 15 is 1122.5, both rounded to the
    // nearest pixel.
    EXPECT_EQ(S.PageWidthPx, 794);
    EXPECT_EQ(S.PageHeightPx, 1123);
    EXPECT_EQ(S.LeftPx + S.TopPx + S.RightPx + S.BottomPx, 0);
    EXPECT_EQ(S.HeaderPx, 48);
    EXPECT_EQ(S.FooterPx, 48);
    EXPECT_EQ(S.Bkc, 2);
    EXPECT_EQ(S.Columns, 1);
    // 337 / 15 is 22.47 and 338 / 15 is 22.53, so the pair brackets the rounding point.
    EXPECT_EQ(TwipsToPixels(337), 22);
    EXPECT_EQ(TwipsToPixels(338), 23);
    // A document without a section table has 16 px margins and no sections.
    const auto Doc = DocWithTable({});
    Doc->ReadSections(0, 0);
    EXPECT_TRUE(Doc->Sections.empty());
    EXPECT_EQ(Doc->MarginLeftPx, 16);
}

TEST(WordSections, PageAndMargins)
{
    // Width and height are exchanged for a landscape page. The top margin of -720 twips comes out
    // as 48px, without its sign, and the 0 in 0x3009 replaces the default break code 2.
    const TWordSection S =
        Section(Sprm(0xB01F, U16(16838)) + Sprm(0xB020, U16(11906)) + Sprm(0xB021, U16(1440)) + Sprm(0xB022, U16(1080))
                + Sprm(0x9023, U16(quint16(-720))) + Sprm(0x9024, U16(1440)) + Sprm(0x3009, Byte(0))
                + Sprm(0x300A, Byte(1)) + Sprm(0x3011, Byte(1)) + Sprm(0x501C, U16(5)));
    EXPECT_EQ(S.PageWidthPx, 1123);
    EXPECT_EQ(S.PageHeightPx, 794);
    EXPECT_EQ(S.LeftPx, 96);
    EXPECT_EQ(S.RightPx, 72);
    EXPECT_EQ(S.TopPx, 48);
    EXPECT_EQ(S.BottomPx, 96);
    EXPECT_EQ(S.Bkc, 0);
    EXPECT_TRUE(S.TitlePage);
    EXPECT_TRUE(S.PgnRestart);
    EXPECT_EQ(S.PgnStart, 5);
}

TEST(WordSections, Columns)
{
    struct TCase
    {
        QByteArray Sprms;
        int Columns;
        bool Even;
        int Gap;
    };
    const QByteArray Page = Sprm(0xB01F, U16(11600)) + Sprm(0xB021, U16(1500)) + Sprm(0xB022, U16(1500));
    const auto Width = [](int Col, int W) { return Sprm(0xF203, Byte(Col) + U16(quint16(W))); };
    const auto Space = [](int Col, int W) { return Sprm(0xF204, Byte(Col) + U16(quint16(W))); };
    const QByteArray Uneven = Page + Sprm(0x500B, U16(1)) + Sprm(0x3005, Byte(0));
    // The stored number is one less than the column count, so 29 means 30, and 50 is held at the
    // limit of 45. A negative gap becomes 0. Uneven columns count as even when their widths nearly
    // agree, as 4000 and 4100 do, and then supply the gap; with 4600, or with no second width, the
    // gap stays at its default of 720.
    const TCase Cases[] = {
        {Sprm(0x500B, U16(29)), 30, true, 720},
        {Sprm(0x500B, U16(50)), 45, true, 720},
        {Sprm(0x500B, U16(1)) + Sprm(0x900C, U16(708)), 2, true, 708},
        {Sprm(0x500B, U16(1)) + Sprm(0x900C, U16(quint16(-5))), 2, true, 0},
        // Usable width 8600: 4000 + 500 + 4100 is even, 4000 and 4600 are not.
        {Uneven + Width(0, 4000) + Width(1, 4100) + Space(0, 500), 2, true, 500},
        {Uneven + Width(0, 4000) + Width(1, 4600) + Space(0, 500), 2, false, 720},
        {Uneven + Width(0, 4000), 2, false, 720},
    };
    for (const TCase& C : Cases) {
        const TWordSection S = Section(C.Sprms);
        EXPECT_EQ(S.Columns, C.Columns);
        EXPECT_EQ(S.EvenColumns, C.Even) << C.Columns;
        EXPECT_EQ(S.ColumnGapTwips, C.Gap) << C.Columns;
    }
}

TEST(WordSections, GutterWithMirrorMargins)
{
    // Gutter and left margin add up to 720 + 1440 = 2160 twips, or 144px; the right margin of 720
    // is 48px.
    const QByteArray Sprms = Sprm(0xB021, U16(1440)) + Sprm(0xB022, U16(720)) + Sprm(0xB025, U16(720));
    const auto Doc = SectionsDoc({{0, Sprms}}, true);
    ASSERT_EQ(Doc->Sections.size(), 1u);
    const TWordSection& S = Doc->Sections[0];
    EXPECT_EQ(S.LeftPx, 144);  // gutter + left on odd pages
    EXPECT_EQ(S.RightPx, 48);
    ASSERT_TRUE(S.HasEvenMargins);
    EXPECT_EQ(S.EvenLeftPx, 48);    // the right margin
    EXPECT_EQ(S.EvenRightPx, 144);  // gutter + left
    EXPECT_TRUE(Doc->HasEvenMarginSections);
    EXPECT_EQ(Doc->Width, 794.0f);
    // The document's own width and margin are taken from this section.
    EXPECT_EQ(Doc->MarginLeftPx, 144);
}

TEST(WordSections, ColumnDivs)
{
    // Section 0: two columns with a gap of 708 twips; section 1 continuous
    // with a left margin 20 px larger than section 0's.
    const QByteArray Cols = Sprm(0x500B, U16(1)) + Sprm(0x900C, U16(708)) + Sprm(0x3019, Byte(1));
    // 300 / 15 gives the 20px difference, as section 0 has no left margin. The gap of 708 twips
    // becomes 47.2px, keeping its fraction.
    const auto Doc = SectionsDoc({{0, Cols}, {50, Sprm(0x3009, Byte(0)) + Sprm(0xB021, U16(300))}});
    ASSERT_EQ(Doc->Sections.size(), 2u);
    EXPECT_TRUE(Doc->HasRealColumns(0));
    int Left = 0, Right = 0;
    ASSERT_TRUE(Doc->ContinuousMarginDelta(1, Left, Right));
    EXPECT_EQ(Left, 20);
    EXPECT_EQ(Right, 0);
    // Section 0 keeps the default break code, so it is not continuous and has no delta.
    EXPECT_FALSE(Doc->ContinuousMarginDelta(0, Left, Right));

    Doc->Root = std::make_unique<THtmlNode>();
    // The writers append at Current, so the tree has to exist before the first marker is written.
    Doc->Current = Doc->BodyRoot = Doc->Root.get();
    // The arguments are the section being left and the one being entered. -1 closes nothing, and
    // the final call with 2, past the last section, opens nothing.
    Doc->WriteColumnBounds(-1, 0);
    Doc->AddElement(QStringLiteral("p"));
    Doc->WriteColumnBounds(0, 1);
    Doc->AddElement(QStringLiteral("h1"));
    Doc->WriteColumnBounds(1, 2);
    EXPECT_EQ(Doc->Root->GetInnerHTML(),
              QStringLiteral(
                  "<doc-colbegin cols=\"2\" gap=\"47.2px\" rule=\"1\"></doc-colbegin><p></p><doc-colend></doc-colend>"
                  "<doc-colbegin sl=\"20\" sr=\"0\"></doc-colbegin><h1></h1><doc-colend></doc-colend>"));
    // Each pair of markers and the content between them becomes one div: column attributes turn
    // into column properties, sl and sr into margins.
    Doc->FinishColumns();
    EXPECT_EQ(
        Doc->Root->GetInnerHTML(),
        QStringLiteral("<div style=\"column-count:2;column-gap:47.2px;column-rule:0.5pt solid #000000;\"><p></p></div>"
                       "<div style=\"margin-left:20px;margin-right:0px;\"><h1></h1></div>"));
}

TEST(WordSections, SectionOfTheFixture)
{
    const auto Doc = LoadWord(
        [] {
            QFile F(QStringLiteral(WORD_FIXTURES_DIR "/styles.doc"));
            F.open(QIODevice::ReadOnly);
            return F.readAll();
        }(),
        false);
    ASSERT_GE(Doc->Sections.size(), 2u);
    // At 96 pixels per inch, 816 is 8.5 inches; the margins are 1 inch and 0.75 inch.
    EXPECT_EQ(Doc->Sections[0].PageWidthPx, 816);
    EXPECT_EQ(Doc->Sections[0].LeftPx, 96);
    EXPECT_EQ(Doc->Sections[0].RightPx, 72);
    // The loop accepts the two-column section at any index, so the test does not depend on its
    // place in the document.
    bool TwoColumns = false;
    for (std::size_t i = 0; i < Doc->Sections.size(); ++i)
        TwoColumns = TwoColumns || (Doc->Sections[i].Columns == 2 && Doc->HasRealColumns(int(i)));
    EXPECT_TRUE(TwoColumns);
    QString Html;
    Doc->GetHTML(Html);
    EXPECT_TRUE(Html.startsWith(QStringLiteral("<div class=\"part docbody\"><doc-section size=\"816px 1056px\">")))
        << Html.toStdString();
}
