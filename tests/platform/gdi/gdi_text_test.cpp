// Text calls of the device-context layer: glyph indices, character
// placement, glyph output and DrawText with fallback faces.
#include "gdi_test_support.h"

#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_text.h"

#include <vector>

namespace {

class GdiTextCalls : public TGdiTest
{};

// A white image with a DC and a font of Face at an em of Em pixels selected.
class TTextDC : public TImageDC
{
public:
    // The negative height asks CreateFontW for an em height instead of a cell height, so Em = 20
    // makes an em of 20 pixels.
    explicit TTextDC(const QString& Face, int Em = 20, QSize Size = QSize(200, 60))
        : TImageDC(Size),
          Font(CreateFontW(-Em, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, Face))
    {
        SelectObject(DC, Font);
        SetBkMode(DC, TRANSPARENT);
    }
    // The DC goes first because the font is still selected into it. The handle is then cleared,
    // since the base destructor runs afterwards and calls DeleteDC on the same member.
    ~TTextDC()
    {
        DeleteDC(DC);
        DC = HDC();
        DeleteObject(Font);
    }
    TTextDC(const TTextDC&) = delete;
    TTextDC& operator=(const TTextDC&) = delete;

    // Counts the columns with ink from From up to, but not including, To. The inner loop stops at
    // the first painted pixel, so a column counts once however tall its ink is.
    int InkColumns(int From, int To) const
    {
        int n = 0;
        for (int x = From; x < To; ++x)
            for (int y = 0; y < Image.height(); ++y)
                if (Painted(x, y)) {
                    ++n;
                    break;
                }
        return n;
    }

    HFONT Font;
};

// Result of one placement call. Order keeps an entry per UTF-16 unit of the text, while Dx and
// Glyphs are cut to the glyphs produced, so a ligature leaves Order longer than Glyphs.
struct TPlacement
{
    std::vector<quint32> Order;
    std::vector<qint32> Dx;
    std::vector<quint16> Glyphs;
    quint32 Extent = 0;
};

TPlacement Place(HDC DC, const QString& Text, quint32 Flags)
{
    TPlacement P;
    P.Order.resize(size_t(Text.size()));
    P.Dx.resize(size_t(Text.size()) * 2);
    P.Glyphs.resize(P.Dx.size());
    GCP_RESULTSW R;
    R.lpOrder = P.Order.data();
    R.lpDx = P.Dx.data();
    R.lpGlyphs = P.Glyphs.data();
    // nGlyphs carries the room in the arrays into the call and the number of glyphs out of it; the
    // two resizes below rely on the second meaning.
    R.nGlyphs = quint32(P.Dx.size());
    P.Extent = GetCharacterPlacementW(DC, Text, 0, R, Flags);
    P.Dx.resize(R.nGlyphs);
    P.Glyphs.resize(R.nGlyphs);
    return P;
}

}  // namespace

TEST_F(GdiTextCalls, GlyphIndicesMarkMissingCharacters)
{
    const TTextDC T(QStringLiteral("DejaVu Sans"));
    // Four UTF-16 units: the letter, the Han character and the two surrogates of one emoji, which
    // is why the calls return 4 for three characters.
    const QString Text = QString::fromUtf16(u"a\u4E2D\U0001F600");
    std::vector<quint16> Glyphs(size_t(Text.size()));
    ASSERT_EQ(GetGlyphIndicesW(T.DC, Text, Glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS), 4u);
    EXPECT_NE(Glyphs[0], MissingGlyph);
    EXPECT_EQ(Glyphs[1], MissingGlyph) << "no Han in the face";
    EXPECT_EQ(Glyphs[2], MissingGlyph) << "a surrogate unit has no glyph";
    ASSERT_EQ(GetGlyphIndicesW(T.DC, Text, Glyphs.data(), 0), 4u);
    // Without the marking flag a missing character gives glyph 0, the font's default glyph,
    // instead of MissingGlyph.
    EXPECT_EQ(Glyphs[1], 0);
}

TEST_F(GdiTextCalls, PlacementLigatesKernsAndReorders)
{
    const TTextDC T(QStringLiteral("DejaVu Sans"), 1000);
    const TPlacement Plain = Place(T.DC, QStringLiteral("fi"), GCP_REORDER);
    EXPECT_EQ(Plain.Glyphs.size(), 2u);
    const TPlacement Ligated = Place(T.DC, QStringLiteral("fi"), GCP_REORDER | GCP_LIGATE | GCP_USEKERNING);
    ASSERT_EQ(Ligated.Glyphs.size(), 1u) << "the fi ligature";
    // Both characters point at glyph 0, the single ligature that stands for them.
    EXPECT_EQ(Ligated.Order, (std::vector<quint32>{0, 0}));
    qint32 Sum = 0;
    for (qint32 d : Plain.Dx)
        Sum += d;
    // The low word of the result is the width, which has to equal the sum of the advances; the
    // high word is the height.
    EXPECT_EQ(Plain.Extent & 0xFFFF, quint32(Sum));

    SetTextAlign(T.DC, TA_RTLREADING);
    const TPlacement Hebrew = Place(T.DC, QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD"), GCP_REORDER);
    ASSERT_EQ(Hebrew.Glyphs.size(), 4u);
    EXPECT_EQ(Hebrew.Order, (std::vector<quint32>{3, 2, 1, 0})) << "the first letter is drawn last";

    GCP_RESULTSW Small;
    std::vector<quint16> One(1);
    Small.lpGlyphs = One.data();
    Small.nGlyphs = 1;
    EXPECT_EQ(GetCharacterPlacementW(T.DC, QStringLiteral("ab"), 0, Small, GCP_REORDER), 0u) << "too few entries";
}

TEST_F(GdiTextCalls, GlyphOutputFollowsTheAdvancesAndTheAlignment)
{
    TTextDC T(QStringLiteral("DejaVu Sans"), 20);
    SetTextColor(T.DC, RGB(0, 0, 255));
    std::vector<quint16> Glyphs(2);
    GetGlyphIndicesW(T.DC, QStringLiteral("ll"), Glyphs.data(), 0);
    // The first advance puts the second glyph at 10 + 100 = 110. The last one moves no glyph, as
    // nothing follows it.
    const qint32 Dx[] = {100, 10};
    ASSERT_TRUE(ExtTextOutW(T.DC, 10, 5, ETO_GLYPH_INDEX, nullptr, Glyphs.data(), 2, Dx));
    EXPECT_GT(T.InkColumns(10, 20), 0);
    EXPECT_EQ(T.InkColumns(20, 110), 0) << "the second glyph sits 100 pixels on";
    EXPECT_GT(T.InkColumns(110, 120), 0);
    bool Blue = false;
    for (int y = 0; y < 60; ++y)
        Blue = Blue || T.At(12, y) == QColor(Qt::blue);
    EXPECT_TRUE(Blue);

    // Without glyph indices the values are characters, the one the font
    // lacks drawn in a face that has it.
    TTextDC Chars(QStringLiteral("DejaVu Sans"), 20);
    const QString Text = QString::fromUtf16(u"l\u4E2D");
    ASSERT_TRUE(ExtTextOutW(Chars.DC, 10, 5, 0, nullptr, reinterpret_cast<const quint16*>(Text.utf16()), 2, Dx));
    EXPECT_GT(Chars.InkColumns(10, 20), 0);
    EXPECT_EQ(Chars.InkColumns(20, 110), 0);
    EXPECT_GT(Chars.InkColumns(110, 125), 8) << "the ideograph at its advance";

    // The top of the cell at y = 5: the letter's ink starts below it; at
    // the baseline the ink ends there.
    TTextDC Base(QStringLiteral("DejaVu Sans"), 20);
    SetTextAlign(Base.DC, TA_BASELINE);
    ASSERT_TRUE(ExtTextOutW(Base.DC, 10, 30, ETO_GLYPH_INDEX, nullptr, Glyphs.data(), 1, nullptr));
    // Rows are scanned from the top down, so the last assignment is the lowest painted row; -1
    // remains if nothing was drawn. The letter l has no descender, so with the baseline at y = 30
    // its ink ends in row 29.
    int Lowest = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            if (Base.Painted(x, y))
                Lowest = y;
    EXPECT_EQ(Lowest, 29);
}

TEST_F(GdiTextCalls, DrawTextFindsFacesForMissingCharacters)
{
    TTextDC T(QStringLiteral("DejaVu Sans"), 20);
    RECT R{10, 10, 190, 50};
    // DT_CALCRECT writes the measured size into the rectangle it is given, so a copy is measured
    // and R stays as the area to draw in.
    RECT Calc = R;
    const QString Text = QString::fromUtf16(u"a\u4E2D");
    const int Height = DrawTextW(T.DC, Text, Calc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_GT(Height, 20);
    const int Width = Calc.Right - Calc.Left;
    EXPECT_GT(Width, 25) << "the Han character has an em-wide advance";
    EXPECT_EQ(T.InkColumns(0, 200), 0) << "measuring draws nothing";
    ASSERT_EQ(DrawTextW(T.DC, Text, R, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP), Height);
    // The Han character comes last and is about 20 pixels wide, so the final 18 columns of the
    // measured width fall on it and not on the letter before it.
    EXPECT_GT(T.InkColumns(10 + Width - 18, 10 + Width), 10) << "the Han character is drawn";

    SIZE Extent;
    ASSERT_TRUE(GetTextExtentPoint32W(T.DC, Text, Extent));
    EXPECT_NEAR(Extent.cx, Width, 2) << "extents measure missing characters in the face DrawText uses";
}
