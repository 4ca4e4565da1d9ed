// Fonts of the device-context layer: face names under the "installed"
// rule, cell metrics, table data, extents, character types and private
// font resources.
#include "gdi_test_support.h"

#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_text.h"
#include "platform/text/font_match.h"

#include <QDir>
#include <QFile>

#include <limits>
#include <vector>

namespace {

class GdiFonts : public TGdiTest
{};

// A memory DC with a font of Face at an em of 1000 pixels selected.
class TFontDC
{
public:
    // A negative height sets the em and a positive one the cell, so the default of -1000 makes
    // pixel metrics read as thousandths of the em.
    explicit TFontDC(const QString& Face, qint32 Height = -1000, qint32 Weight = FW_NORMAL)
        : DC(CreateCompatibleDC(HDC())),
          Font(CreateFontW(Height, 0, 0, 0, Weight, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, Face))
    {
        // The font that was selected before is not kept, because the DC is deleted with the object
        // and never needs it back.
        SelectObject(DC, Font);
    }
    // The font is deleted once no DC holds it.
    ~TFontDC()
    {
        DeleteDC(DC);
        DeleteObject(Font);
    }
    // The object owns both handles, so a copy would delete the same DC and font a second time.
    TFontDC(const TFontDC&) = delete;
    TFontDC& operator=(const TFontDC&) = delete;

    // Count is the buffer size with room for the terminator, so 4 yields at most three characters.
    QString Face(int Count = LF_FACESIZE) const
    {
        QString Name;
        GetTextFaceW(DC, Count, Name);
        return Name;
    }

    HDC DC;
    HFONT Font;
};

// Reads the whole file that the matcher picks for Family at weight 400, as the reference for data
// read through a DC. The result is empty when nothing matches, so tests that register the bytes as
// a font check for that first.
QByteArray InstalledFontBytes(const QString& Family)
{
    TFontFileMatch Match;
    if (!MatchFontFile(Family, 400, false, Match))
        return QByteArray();
    return ReadFontFile(Match.FileName);
}

}  // namespace

TEST_F(GdiFonts, FaceNamesFollowTheInstalledRule)
{
    // The temporary TFontDC lives until the end of the full expression, so its font is still
    // selected while the name is read.
    EXPECT_EQ(TFontDC(QStringLiteral("DejaVu Sans")).Face(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(TFontDC(QStringLiteral("Arial")).Face(), QStringLiteral("Arial")) << "a metric alias binds it";
    // The family that stands in depends on the machine, so the test asks only for some name other
    // than the unknown one.
    const QString Fallback = TFontDC(QStringLiteral("No Such Family Qm")).Face();
    EXPECT_FALSE(Fallback.isEmpty());
    EXPECT_NE(Fallback, QStringLiteral("No Such Family Qm"));
    // Four places hold three characters and the terminator, which leaves "Dej" of "DejaVu Sans".
    EXPECT_EQ(TFontDC(QStringLiteral("DejaVu Sans")).Face(4), QStringLiteral("Dej")) << "cut to the buffer";
    QString Face;
    EXPECT_EQ(GetTextFaceW(HDC(), LF_FACESIZE, Face), 0) << "no DC";
}

TEST_F(GdiFonts, CellMetricsFromTheTables)
{
    const TFontDC F(QStringLiteral("DejaVu Sans"));
    TEXTMETRICW M;
    ASSERT_TRUE(GetTextMetricsW(F.DC, M));
    EXPECT_EQ(M.tmHeight, M.tmAscent + M.tmDescent);
    // Internal leading is the part of the cell that exceeds the em: with an em of 1000, a cell of
    // 1164 would leave 164.
    EXPECT_EQ(M.tmInternalLeading, M.tmHeight - 1000);
    EXPECT_GT(M.tmAscent, 700);
    EXPECT_GT(M.tmDescent, 100);
    EXPECT_TRUE(M.tmPitchAndFamily & TMPF_FIXED_PITCH) << "variable pitch (inverted bit)";
    const TFontDC Mono(QStringLiteral("DejaVu Sans Mono"));
    ASSERT_TRUE(GetTextMetricsW(Mono.DC, M));
    EXPECT_FALSE(M.tmPitchAndFamily & TMPF_FIXED_PITCH) << "fixed pitch";

    // A positive height is the cell.
    const TFontDC Cell(QStringLiteral("DejaVu Sans"), 100);
    ASSERT_TRUE(GetTextMetricsW(Cell.DC, M));
    // The font is scaled from the wanted cell, so one pixel is allowed for rounding.
    EXPECT_NEAR(M.tmHeight, 100, 1);

    // The largest height a record can ask for: the metrics stay in range
    // and keep their relations instead of overflowing.
    const TFontDC Huge(QStringLiteral("DejaVu Sans"), std::numeric_limits<qint32>::min() + 1);
    // The height here is -2147483647. The minimum itself has no positive counterpart in a qint32,
    // so this is the largest em that can still be negated.
    ASSERT_TRUE(GetTextMetricsW(Huge.DC, M));
    // A cell is taller than its em, so at this size a plain sum of ascent and descent would pass
    // the 32-bit range. The relation holds only if both parts are limited together.
    EXPECT_EQ(M.tmHeight, M.tmAscent + M.tmDescent);
    EXPECT_GT(M.tmAscent, 0);
    EXPECT_GT(M.tmDescent, 0);

    OUTLINETEXTMETRICW O;
    // A null structure asks for the size needed. A caller does this first, then passes that size
    // with a real structure; a smaller size answers 0.
    EXPECT_EQ(GetOutlineTextMetricsW(F.DC, 0, nullptr), OutlineTextMetricsSize);
    EXPECT_EQ(GetOutlineTextMetricsW(F.DC, 100, &O), 0u) << "structure too small";
    ASSERT_EQ(GetOutlineTextMetricsW(F.DC, OutlineTextMetricsSize, &O), OutlineTextMetricsSize);
    EXPECT_GT(O.otmAscent, 0);
    // This descent is a coordinate below the baseline and so negative, while tmDescent above is a
    // positive distance.
    EXPECT_LT(O.otmDescent, 0);
    // The em square stays in font units and does not follow the selected height of 1000 pixels.
    EXPECT_EQ(O.otmEMSquare, 2048u);
    EXPECT_EQ(O.otmsXHeight, 0) << "an OS/2 table of version 1 has no x-height";
    const TFontDC Liberation(QStringLiteral("Liberation Sans"));
    ASSERT_EQ(GetOutlineTextMetricsW(Liberation.DC, OutlineTextMetricsSize, &O), OutlineTextMetricsSize);
    // Scaled to the em of 1000 pixels: 1082 * 1000 / 2048 = 528.3, rounded to 528.
    EXPECT_EQ(O.otmsXHeight, 528) << "1082 of 2048 units";
}

TEST_F(GdiFonts, TableDataAndExtents)
{
    const TFontDC F(QStringLiteral("DejaVu Sans"));
    const quint32 Head = MAKE_TABLE_TAG('h', 'e', 'a', 'd');
    // With no buffer the call answers the length of the table, and a 'head' table is 54 bytes
    // long.
    EXPECT_EQ(GetFontData(F.DC, Head, 0, nullptr, 0), 54u);
    quint8 Bytes[20] = {};
    ASSERT_EQ(GetFontData(F.DC, Head, 0, Bytes, sizeof(Bytes)), 20u);
    // Font tables are big-endian: the bytes 0x08 and 0x00 at offset 18 give 8 * 256 = 2048. The
    // read of 20 bytes ends just after this field.
    EXPECT_EQ((Bytes[18] << 8) | Bytes[19], 2048) << "unitsPerEm";
    // From offset 50 only 54 - 50 = 4 bytes remain, so a request for 20 is shortened instead of
    // refused.
    EXPECT_EQ(GetFontData(F.DC, Head, 50, Bytes, sizeof(Bytes)), 4u) << "what is left of the table";
    // An offset past the end is an error and not a read of zero bytes, so callers must compare
    // with GDI_ERROR before using the count.
    EXPECT_EQ(GetFontData(F.DC, Head, 55, Bytes, sizeof(Bytes)), GDI_ERROR);
    EXPECT_EQ(GetFontData(F.DC, MAKE_TABLE_TAG('z', 'z', 'z', 'z'), 0, nullptr, 0), GDI_ERROR);
    // A tag of 0 stands for the whole font file instead of one table.
    EXPECT_EQ(GetFontData(F.DC, 0, 0, nullptr, 0), quint32(InstalledFontBytes(QStringLiteral("DejaVu Sans")).size()));

    SIZE One, Two;
    ASSERT_TRUE(GetTextExtentPoint32W(F.DC, QStringLiteral("i"), One));
    ASSERT_TRUE(GetTextExtentPoint32W(F.DC, QStringLiteral("ii"), Two));
    EXPECT_GT(One.cx, 100);
    // The exact double shows that the advances are simply added, with no spacing adjustment
    // between the two letters.
    EXPECT_EQ(Two.cx, 2 * One.cx);
    TEXTMETRICW M;
    GetTextMetricsW(F.DC, M);
    EXPECT_EQ(One.cy, M.tmHeight);

    // Partial extents per UTF-16 unit; both halves of a pair end together.
    const QString Mixed = QString::fromUtf16(u"i\u4E2D\U0001F600i");
    // The call receives a bare pointer, so the array must already hold one entry per UTF-16 unit.
    // Here that is 5: the letter, the ideograph, two surrogates and the letter.
    std::vector<qint32> Partial(size_t(Mixed.size()));
    SIZE Whole, Ex;
    ASSERT_TRUE(GetTextExtentPoint32W(F.DC, Mixed, Whole));
    // Without a pointer for the fitting count the maximum extent of 0 sets no limit, so the
    // extents cover the whole string.
    ASSERT_TRUE(GetTextExtentExPointW(F.DC, Mixed, 0, nullptr, Partial.data(), Ex));
    EXPECT_EQ(Ex.cx, Whole.cx);
    EXPECT_EQ(Partial.back(), Whole.cx);
    EXPECT_EQ(Partial[0], One.cx);
    // An ideograph is usually about one em wide, near 1000 here, so 500 leaves room for whichever
    // face supplies it.
    EXPECT_GT(Partial[1], Partial[0] + 500) << "the ideograph in the face that has it";
    // Units 2 and 3 are the two surrogates of one character. Equal extents mean that no position
    // falls inside the pair.
    EXPECT_EQ(Partial[2], Partial[3]);
}

TEST_F(GdiFonts, CharacterTypes)
{
    // The text has six characters but seven UTF-16 units, and each unit gets its own type, so the
    // last character fills two entries.
    const QString Text = QString::fromUtf16(u"a\u05D0\u0661 1\U0001F600");
    std::vector<quint16> Types(size_t(Text.size()));
    ASSERT_TRUE(GetStringTypeW(CT_CTYPE2, Text, Types.data()));
    EXPECT_EQ(Types, (std::vector<quint16>{C2_LEFTTORIGHT, C2_RIGHTTOLEFT, C2_ARABICNUMBER, C2_WHITESPACE,
                                           C2_EUROPENUMBER, C2_OTHERNEUTRAL, C2_OTHERNEUTRAL}));
    ASSERT_TRUE(GetStringTypeW(CT_CTYPE3, Text, Types.data()));
    // Digits and the space have no bits in this class, and the two surrogates are told apart by
    // their order in the pair.
    EXPECT_EQ(Types, (std::vector<quint16>{C3_ALPHA, C3_ALPHA, 0, 0, 0, C3_HIGHSURROGATE, C3_LOWSURROGATE}));
    const QString Marked = QString::fromUtf16(u"e\u0301\u20AC");
    std::vector<quint16> Marks(3);
    ASSERT_TRUE(GetStringTypeW(CT_CTYPE3, Marked, Marks.data()));
    EXPECT_EQ(Marks, (std::vector<quint16>{C3_ALPHA, C3_NONSPACING, C3_SYMBOL}));
    // The selectors are bit values, with CT_CTYPE3 being 4, so 3 names no class and the call
    // fails.
    EXPECT_FALSE(GetStringTypeW(3, Text, Types.data()));
}

TEST_F(GdiFonts, PrivateResourcesStayInTheProcess)
{
    const QByteArray Bytes = InstalledFontBytes(QStringLiteral("DejaVu Serif"));
    ASSERT_FALSE(Bytes.isEmpty());
    // Counts are compared with this starting value, so faces registered earlier in the process do
    // not disturb the test.
    const int Before = PrivateFontFaceCount();
    quint32 Faces = 0;
    const quint32 Handle = AddFontMemResourceEx(Bytes, Faces);
    ASSERT_NE(Handle, 0u);
    EXPECT_EQ(Faces, 1u);
    EXPECT_EQ(PrivateFontFaceCount(), Before + 1);
    // The lookup ignores case, and the name comes back as it was asked for, not as the font spells
    // it.
    EXPECT_EQ(TFontDC(QStringLiteral("dejavu serif")).Face(), QStringLiteral("dejavu serif"));
    EXPECT_TRUE(RemoveFontMemResourceEx(Handle));
    // A handle is good for one removal; the second call finds nothing and must leave the count
    // alone.
    EXPECT_FALSE(RemoveFontMemResourceEx(Handle));
    EXPECT_EQ(PrivateFontFaceCount(), Before);
    EXPECT_EQ(AddFontMemResourceEx(QByteArray("not a font"), Faces), 0u);

    const QString File = QDir::temp().filePath(QStringLiteral("gdi_fonts_test.ttf"));
    {
        // The inner block closes the file, and so writes out its buffer, before the font is loaded
        // from it.
        QFile Out(File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Bytes);
    }
    // The result is the number of faces in the file. Adding the same path again raises a reference
    // count but registers no further face.
    EXPECT_EQ(AddFontResourceExW(File, FR_PRIVATE), 1);
    EXPECT_EQ(AddFontResourceExW(File, FR_PRIVATE), 1) << "a second reference";
    EXPECT_EQ(PrivateFontFaceCount(), Before + 1);
    // Two additions need two removals: after the first the face stays, after the second the count
    // is back at Before, and a third one fails.
    EXPECT_TRUE(RemoveFontResourceExW(File, FR_PRIVATE));
    EXPECT_EQ(PrivateFontFaceCount(), Before + 1);
    EXPECT_TRUE(RemoveFontResourceExW(File, FR_PRIVATE));
    EXPECT_EQ(PrivateFontFaceCount(), Before);
    EXPECT_FALSE(RemoveFontResourceExW(File, FR_PRIVATE));
    EXPECT_EQ(AddFontResourceExW(QStringLiteral("/no/such/font.ttf"), FR_PRIVATE), 0);
    QFile::remove(File);
}

TEST_F(GdiFonts, AbcWidthsAddUpToTheAdvance)
{
    TFontDC Font("DejaVu Sans");
    SIZE Extent;
    ASSERT_TRUE(GetTextExtentPoint32W(Font.DC, "A", Extent));
    ABC Letter, Space;
    ASSERT_TRUE(GetCharABCWidthsW(Font.DC, 'A', 'A', &Letter));
    ASSERT_TRUE(GetCharABCWidthsW(Font.DC, ' ', ' ', &Space));
    // The three parts are the space before the ink, the ink and the space after it. The outer two
    // may be negative, so the unsigned middle part is cast before the sum.
    EXPECT_EQ(Letter.abcA + qint32(Letter.abcB) + Letter.abcC, Extent.cx);
    EXPECT_GT(Letter.abcB, 0u);
    EXPECT_EQ(Space.abcB, 0u) << "a space has no ink";
    EXPECT_GT(Space.abcC, 0);
    quint16 Glyphs[2] = {};
    // The glyph indices gathered here drive the index-based calls below, which must agree with the
    // character-based ones.
    ASSERT_EQ(GetGlyphIndicesW(Font.DC, "A ", Glyphs, 0), 2u);
    ABC ByGlyph[2];
    // With an array given, the glyphs come from it and not from the range that starts at 0.
    ASSERT_TRUE(GetCharABCWidthsI(Font.DC, 0, 2, Glyphs, ByGlyph));
    EXPECT_EQ(ByGlyph[0].abcA, Letter.abcA);
    EXPECT_EQ(ByGlyph[0].abcB, Letter.abcB);
    EXPECT_EQ(ByGlyph[1].abcC, Space.abcC);
    // Without an array the range itself names the glyphs, here index 65520.
    EXPECT_FALSE(GetCharABCWidthsI(Font.DC, 0xFFF0, 1, nullptr, ByGlyph)) << "beyond the font's glyphs";
    // The advances alone are what the three parts sum to.
    qint32 Advances[2] = {};
    ASSERT_TRUE(GetCharWidth32W(Font.DC, ' ', ' ', &Advances[1]));
    // The whole advance of a space lies in its last part, so the first part must be 0 as well.
    EXPECT_EQ(Advances[1], Space.abcC);
    ASSERT_TRUE(GetCharWidthI(Font.DC, 0, 2, Glyphs, Advances));
    EXPECT_EQ(Advances[0], Extent.cx);
    EXPECT_EQ(Advances[1], Space.abcC);
    EXPECT_FALSE(GetCharWidthI(Font.DC, 0xFFF0, 1, nullptr, Advances)) << "beyond the font's glyphs";
    EXPECT_FALSE(GetCharWidth32W(Font.DC, 'B', 'A', Advances)) << "an empty range";
    // A size of 0 is a valid answer for a glyph without ink. Callers must keep it apart from
    // GDI_ERROR, which an index outside the font gives below.
    EXPECT_EQ(GlyphOutlineSize(Font.DC, Glyphs[1]), 0u) << "the space outline is empty";
    EXPECT_GT(GlyphOutlineSize(Font.DC, Glyphs[0]), 0u);
    EXPECT_EQ(GlyphOutlineSize(Font.DC, 0xFFF0), GDI_ERROR);
}

TEST_F(GdiFonts, CollectionFileOnlyForFacesOfCollections)
{
    const quint32 Ttcf = MAKE_TABLE_TAG('t', 't', 'c', 'f');
    TFontDC Single("DejaVu Sans");
    // The error for this tag is how a caller learns that the face does not come from a collection;
    // FontFileData then answers the plain file.
    EXPECT_EQ(GetFontData(Single.DC, Ttcf, 0, nullptr, 0), GDI_ERROR);
    EXPECT_EQ(FontFileData(Single.DC), InstalledFontBytes(QStringLiteral("DejaVu Sans")));
    // The skip comes after the single-face checks, so those still run where the collection is
    // missing.
    if (!FamilyInstalled("Noto Sans CJK KR"))
        GTEST_SKIP() << "Noto Sans CJK is not installed";
    TFontDC Face("Noto Sans CJK KR");
    const QByteArray Collection = InstalledFontBytes("Noto Sans CJK KR");
    ASSERT_TRUE(Collection.startsWith("ttcf"));
    EXPECT_EQ(GetFontData(Face.DC, Ttcf, 0, nullptr, 0), quint32(Collection.size()));
    char Header[12];
    ASSERT_EQ(GetFontData(Face.DC, Ttcf, 0, Header, 12), 12u);
    // The first 12 bytes are the header of the collection itself, so offsets under this tag count
    // from the start of the file and not from one face.
    EXPECT_EQ(QByteArray(Header, 12), Collection.left(12));
    EXPECT_EQ(FontFileData(Face.DC), Collection) << "the whole collection, as the embedding takes it";
}

TEST_F(GdiFonts, PrivateFacesAnswerToTheDocumentsFamilyName)
{
    const QByteArray Bytes = InstalledFontBytes(QStringLiteral("DejaVu Serif"));
    ASSERT_FALSE(Bytes.isEmpty());
    const QString Family = QStringLiteral("Qm Document Face");
    // If the name were bound already, finding it after the registration would prove nothing.
    ASSERT_NE(TFontDC(Family).Face(), Family) << "not bound before";
    quint32 Faces = 0;
    const quint32 Handle = AddFontMemResourceEx(Bytes, Faces, Family);
    ASSERT_NE(Handle, 0u);
    {
        // The bytes were matched at weight 400, yet a bold request binds them, so a family name
        // finds its private face even when the weight differs. The block also frees this font
        // before the resource is removed.
        const TFontDC Font(Family, -1000, FW_BOLD);
        EXPECT_EQ(Font.Face(), Family);
        const quint32 Size = GetFontData(Font.DC, 0, 0, nullptr, 0);
        ASSERT_EQ(Size, quint32(Bytes.size()));
        QByteArray Data(qsizetype(Size), '\0');
        ASSERT_EQ(GetFontData(Font.DC, 0, 0, Data.data(), Size), Size);
        EXPECT_EQ(Data, Bytes) << "the private bytes, embedded as they are";
    }
    EXPECT_EQ(TFontDC(QStringLiteral("DejaVu Serif")).Face(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(RemoveFontMemResourceEx(Handle));
    // With the resource gone the name falls back to another family again.
    EXPECT_NE(TFontDC(Family).Face(), Family);
    EXPECT_EQ(AddFontMemResourceEx(QByteArray("not a font"), Faces, Family), 0u);
    // Bytes that fail to load must not leave the family name behind as an entry without a face.
    EXPECT_NE(TFontDC(Family).Face(), Family);
}
