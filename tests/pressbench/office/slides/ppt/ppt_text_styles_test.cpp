/*
 * Feeds hand-written style records to the readers of paragraph, character, tab, master and font
 * data, then compares the CSS, markers and values they produce. Most inputs are a mask followed by
 * the fields its bits announce, so the tests also check where the stream stands afterwards. The
 * later tests go through LoadShape or a text info container, where one misread length would shift
 * the runs or levels that follow. Distances are in master units, 576 of them making 96 pixels.
 */
#include "ppt_test_support.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/slides/ppt/ppt_text_styles.h"

#include <gtest/gtest.h>

using namespace pptw;

namespace {

QBuffer* Open(QBuffer& B, const QByteArray& Data)
{
    // The data has to be set before opening, because QBuffer refuses setData on an open device.
    B.setData(Data);
    B.open(QIODevice::ReadOnly);
    return &B;
}

struct TParaResult
{
    QString Marker;
    QString Css;
    // Where the stream stands after the read, which shows whether each announced field was taken
    // at its right width.
    qint64 End = 0;
};

TParaResult Paragraph(const QByteArray& Exception, TOfficeObject* Owner = nullptr)
{
    QBuffer B;
    Open(B, Exception);
    TParaResult R;
    TCSSStyleSet Style;
    ReadShapeParagraphFormat(Owner, B, R.Marker, Style);
    R.Css = Style.AsString();
    R.End = B.pos();
    return R;
}

}  // namespace

TEST(PptTextStyles, ParagraphExceptions)
{
    TTestOwner Owner;
    // Each row sets only the mask bits under test, so the fields after the mask are exactly those
    // the reader must take. A positive line spacing of 100 gives the factor 1.2, while a negative
    // one is a distance: -576 gives 96px. The colour 0x00332211 has red in its low byte and gives
    // #112233. Font 1 is Symbol because TTestOwner says so.
    struct TCase
    {
        QByteArray Exception;
        const char16_t* Marker;
        const char16_t* Css;
    } Cases[] = {
        {U32(0x0F) + U16(0x1), u"li", u""},
        {U32(0x0F | 0x80 | 0x10) + U16(0x3) + U16(8226) + U16(1),
         u"<span style=\"font-family: 'Symbol'\">&#8226;</span>", u""},
        {U32(0x0F | 0x40) + U16(0x9) + U16(quint16(-18)), u"<span style=\"font-size: 18pt\">li</span>", u""},
        {U32(0x0F | 0x20) + U16(0x5) + U32(0x00332211), u"<span style=\"color: #112233\">li</span>", u""},
        {U32(0x1000) + U16(100), u"", u"line-height:1.2;"},
        {U32(0x1000) + U16(quint16(-576)), u"", u"line-height:96px;"},
        {U32(0x2000) + U16(20), u"", u"margin-top:3px;"},
        {U32(0x4000) + U16(quint16(-288)), u"", u"margin-bottom:48px;"},
        {U32(0x100 | 0x400) + U16(576) + U16(288), u"", u"margin-left:96px;text-indent:48px;"},
        {U32(0x800) + U16(2), u"", u"text-align:right;"},
        {U32(0x40000) + U16(0), u"", u"word-break:break-word;"},
        {U32(0x200000) + U16(1), u"", u"direction:rtl;"},
        {U32(0x100000) + U16(2) + U16(576) + U16(0) + U16(1152) + U16(2), u"", u"tab-stops:96px right 192px ;"},
    };
    for (const TCase& C : Cases) {
        const TParaResult R = Paragraph(C.Exception, &Owner);
        EXPECT_EQ(R.Marker, QString::fromUtf16(C.Marker)) << C.Exception.toHex().toStdString();
        EXPECT_EQ(R.Css, QString::fromUtf16(C.Css)) << C.Exception.toHex().toStdString();
        // A field skipped or read too wide can still give the right CSS here, but it would
        // displace whatever follows in a real record.
        EXPECT_EQ(R.End, C.Exception.size()) << C.Exception.toHex().toStdString();
    }
}

TEST(PptTextStyles, MasterIndentCountsFromTheLeftMargin)
{
    QBuffer B;
    // The stored indent is measured from the same edge as the margin, so 864 - 576 = 288 units
    // give 48px. The shape reader above gets the same CSS from a stored 288, as it takes the
    // indent as it is.
    Open(B, U32(0x100 | 0x400) + U16(576) + U16(864));
    TPPTTextInfoContainer Info;
    QString Marker;
    TCSSStyleSet Style;
    ReadParagraphFormat(B, Info, Marker, Style);
    EXPECT_EQ(Style.AsString(), u"margin-left:96px;text-indent:48px;");
}

TEST(PptTextStyles, CharacterExceptions)
{
    struct TCase
    {
        QByteArray Exception;
        const char16_t* Css;
        // Colour and font come back as numbers, not as CSS. A colour field of zero is returned as
        // -1, which tells it apart from the zero that stays when the exception has no colour
        // field.
        qint32 Color, Font;
    } Cases[] = {
        {U32(0x7) + U16(0x5), u"font-weight:bold;text-decoration:underline;", 0, 0},
        {U32(0x80000) + U16(quint16(-25)), u"font-size:0.8em;vertical-align:sub;", 0, 0},
        {U32(0x80000) + U16(30), u"font-size:0.8em;vertical-align:super;", 0, 0},
        {U32(0x20000 | 0x10000) + U16(3) + U16(24), u"font-size:24pt;", 0, 3},
        {U32(0x40000) + U32(0), u"", -1, 0},
        {U32(0x40000) + U32(0x08000001), u"", 0x08000001, 0},
        {U32(0x10 | 0x1) + U16(0x10), u"text-shadow:2px 2px 2px #555;", 0, 0},
    };
    for (const TCase& C : Cases) {
        QBuffer B;
        Open(B, C.Exception);
        // Both start at zero, so the rows without these fields also prove that the reader leaves
        // them alone.
        qint32 Color = 0, Font = 0;
        TCSSStyleSet Style;
        ReadCharacterFormat(B, Color, Font, Style);
        EXPECT_EQ(Style.AsString(), QString::fromUtf16(C.Css)) << C.Exception.toHex().toStdString();
        EXPECT_EQ(Color, C.Color);
        EXPECT_EQ(Font, C.Font);
        EXPECT_EQ(B.pos(), C.Exception.size());
    }
}

TEST(PptTextStyles, TabStops)
{
    // Each stop is a position and a type. The word left is written only after a stop of another
    // kind: types 2 and 0 give "right 96px left 192px", while leading stops of type 0 get no word.
    // A negative position is dropped, and the unknown type 9 adds no word.
    struct TCase
    {
        QByteArray Stops;
        int Count;
        const char16_t* Expected;
    } Cases[] = {
        {U16(576) + U16(0) + U16(1152) + U16(0) + U16(1728) + U16(2), 3, u"96px 192px right 288px "},
        {U16(576) + U16(2) + U16(1152) + U16(0), 2, u"right 96px left 192px "},
        {U16(quint16(-5)) + U16(1) + U16(576) + U16(9), 2, u"96px "},
        {U16(576) + U16(3), 4, u"decimal 96px "},  // the stream runs short
    };
    for (const TCase& C : Cases) {
        QBuffer B;
        Open(B, C.Stops);
        EXPECT_EQ(TabStopsCss(B, C.Count), QString::fromUtf16(C.Expected));
    }
}

TEST(PptTextStyles, RunsStayAlignedAfterBulletPictureFields)
{
    // The first run's exception carries a bullet picture index and a
    // bullet scheme, its character exception the 2002 extension (four
    // bytes), a font reference and the 2007 extension (four bytes); the
    // second run must still read as bold.
    const QByteArray Para =
        ParaRun(3, 0, 0x800000 | 0x1000000, U16(7) + U32(0x12345678)) + ParaRun(3, 1, 0x800, U16(1));
    const QByteArray Chars =
        CharRun(3, 0x100000 | 0x1000000 | 0x4000000, U32(1) + U16(2) + U32(3)) + CharRun(3, 0x1, U16(1));
    // The run lengths add up to six for five characters, because the text's closing paragraph end
    // is counted too.
    const auto S = LoadShape(Shape({Rec(0xF00D, TextChars(QStringLiteral("ab\rcd")) + StyleTextProp(Para, Chars))}));
    ASSERT_EQ(S->FParagraphRuns.size(), 2u);
    EXPECT_EQ(S->FParagraphRuns[1].Level, 1);
    EXPECT_EQ(S->FParagraphRuns[1].Style.AsString(), u"text-align:center;");
    ASSERT_EQ(S->FCharacterRuns.size(), 2u);
    EXPECT_EQ(S->FCharacterRuns[1].Style.AsString(), u"font-weight:bold;");
    // Positions count from one: the first run takes characters 1 to 3, so the second starts at 4.
    EXPECT_EQ(S->FCharacterRuns[1].Position, 4);
}

TEST(PptTextStyles, CharacterRunsBeyondTheTextStop)
{
    // The text has three characters and its closing paragraph end. The first run covers two, and
    // the second claims fifty from there, so it is dropped as a whole and not shortened.
    const QByteArray Chars = CharRun(2, 0) + CharRun(50, 0x1, U16(1));
    const auto S =
        LoadShape(Shape({Rec(0xF00D, TextChars(QStringLiteral("abc")) + StyleTextProp(ParaRun(4, 0, 0), Chars))}));
    EXPECT_EQ(S->FCharacterRuns.size(), 1u);
}

TEST(PptTextStyles, MasterLevelsAreInheritedByTypes)
{
    // A master style atom of type 1 with three levels.
    QByteArray Atom = U16(3);
    // Level i gets alignment i and font size 20 + i, so a mixed-up level shows in the result:
    // level 2 is right-aligned and level 1 has 21pt.
    for (int i = 0; i < 3; ++i)
        Atom += U32(0x800) + U16(quint16(i)) + U32(0x20000) + U16(quint16(20 + i));
    QBuffer B;
    Open(B, Atom);
    TPPTTextInfoContainer Info;
    ReadTextMasterStyle(Info, B, Atom.size(), false, 1);
    // Only type 1 has been read, so the styles found under 5, 7 and 8 come from these two calls.
    // Paragraph and character styles are separate tables and each needs its own pass.
    ApplyStandardInheritance(Info.ParagraphStyles);
    ApplyStandardInheritance(Info.CharacterStyles);
    for (int Type : {1, 5, 7, 8}) {
        ASSERT_GT(Info.ParagraphStyles.size(), std::size_t(Type));
        ASSERT_EQ(Info.ParagraphStyles[std::size_t(Type)].size(), 3u) << Type;
        EXPECT_EQ(Info.ParagraphStyles[std::size_t(Type)][2].Style.AsString(), u"text-align:right;");
        EXPECT_EQ(Info.CharacterStyles[std::size_t(Type)][1].Style.AsString(), u"font-size:21pt;");
    }
    // Inheritance follows the type: type 6 does not draw on type 1 and stays empty.
    EXPECT_TRUE(Info.ParagraphStyles[6].empty());
}

TEST(PptTextStyles, FontCollectionHoldsOnlyFonts)
{
    QByteArray Face = Utf16(QStringLiteral("Liberation Sans"));
    // The name takes 30 bytes and zeros fill the rest of the 68-byte field, so the reader has to
    // end the name at the first zero character.
    Face.resize(68, '\0');
    const QByteArray Good = Rec(0x07D5, Rec(0x0FB7, Face) + Rec(0x0FB8, QByteArray(10, 'x')), 0, 0xF);
    QBuffer B;
    Open(B, Good);
    TPPTTextInfoContainer Info;
    ReadTextInfo(Info, B, Good.size());
    ASSERT_EQ(Info.Fonts.size(), 1u);
    EXPECT_EQ(FontNameAt(Info, 0), u"Liberation Sans");
    // An index past the collection falls back to Arial.
    EXPECT_EQ(FontNameAt(Info, 5), u"Arial");
    // The same face data under another record type must be refused, not skipped.
    const QByteArray Bad = Rec(0x07D5, Rec(0x0FB6, Face), 0, 0xF);
    QBuffer C;
    Open(C, Bad);
    try {
        ReadTextInfo(Info, C, Bad.size());
        FAIL() << "no exception";
    } catch (const EHtOfficeFileCorrupted& E) {
        EXPECT_TRUE(QString::fromUtf8(E.what()).startsWith(u"Assertion failure")) << E.what();
    }
}

TEST(PptTextStyles, Units)
{
    EXPECT_EQ(MasterUnitsToPixels(576), 96);
    // Six master units make one pixel, so 3 and 9 fall exactly halfway between two pixels.
    EXPECT_EQ(MasterUnitsToPixels(3), 0);  // 0.5 to even
    EXPECT_EQ(MasterUnitsToPixels(9), 2);  // 1.5 to even
    EXPECT_EQ(ColorRefToHex(0x00332211), u"#112233");
    EXPECT_EQ(TextBytesCodePage(), 1252u);
}
