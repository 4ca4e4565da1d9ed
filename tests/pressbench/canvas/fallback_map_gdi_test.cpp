// The fallback map of the GDI canvas: mapped faces, font-link strings,
// width matching, the metafile records DrawText leaves, the map of a text
// a font lacks glyphs of, and Han slots.
#include "gdi_test_support.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_metafile_dc.h"
#include "platform/gdi/gdi_text.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdi/fallback_map_gdi.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <climits>
#include <vector>

namespace {

class GdiFallbackMap : public TGdiObjectsTest
{};

// Metafile records written by hand, 32-bit values at a time.
class TRecords
{
public:
    // Writes the type, the size and the body. The size counts the 8 header bytes too, so a body of
    // three values gives 20. Returning the object lets records be chained in playback order.
    TRecords& Record(quint32 Type, const std::vector<quint32>& Body)
    {
        Put(Type);
        Put(quint32(8 + 4 * Body.size()));
        for (quint32 v : Body)
            Put(v);
        return *this;
    }
    // A created font: index, em height, weight and a face name.
    TRecords& Font(quint32 Index, const QString& Face)
    {
        // The height of -1000 is stored as its two's complement bit pattern, since every field
        // goes through the same unsigned writer.
        std::vector<quint32> Body{Index, quint32(-1000), 0, 0, 0, 400, 0, 0};
        // Sixteen values hold 32 UTF-16 units, two per value with the first in the low half, so
        // "ab" becomes 0x00620061. Copying stops at 31 characters, which leaves the last unit as
        // the terminator.
        std::vector<quint32> Name(16, 0);
        for (int i = 0; i < Face.size() && i < 31; ++i)
            Name[size_t(i / 2)] |= quint32(Face[i].unicode()) << (16 * (i % 2));
        Body.insert(Body.end(), Name.begin(), Name.end());
        return Record(82, Body);
    }
    // A text-out at X with one advance per character (two with PDY).
    TRecords& Text(qint32 X, const QString& Text, quint32 Options, qint32 OffStringDelta = 0)
    {
        const quint32 n = quint32(Text.size());
        // ETO_PDY (0x2000) stores a vertical step after each horizontal advance, which doubles the
        // array.
        const quint32 PerChar = (Options & 0x2000) ? 2 : 1;
        // Rounding up keeps the record a multiple of 4 bytes: three characters take two values,
        // the last one half used.
        const quint32 StringWords = (n + 1) / 2;
        // These 17 values take 68 bytes and the header 8, so the string starts at offset 76 and
        // the advances follow it, at 80 for "ab". OffStringDelta changes just the stored string
        // offset and leaves the string where it is, which is how the tests build records with a
        // bad offset.
        std::vector<quint32> Body{0,
                                  0,
                                  0,
                                  0,
                                  1,
                                  0,
                                  0,
                                  quint32(X),
                                  0,
                                  n,
                                  quint32(76 + OffStringDelta),
                                  Options,
                                  0,
                                  0,
                                  0,
                                  0,
                                  76 + 4 * StringWords};
        std::vector<quint32> Words(StringWords, 0);
        for (quint32 i = 0; i < n; ++i)
            Words[i / 2] |= quint32(Text[qsizetype(i)].unicode()) << (16 * (i % 2));
        Body.insert(Body.end(), Words.begin(), Words.end());
        // Advances are 100, 101 and so on, distinct so that a misplaced one is noticed. With
        // ETO_PDY the odd entries are 7, a value the reader must skip.
        for (quint32 i = 0; i < n * PerChar; ++i)
            Body.push_back(PerChar == 2 && i % 2 ? 7 : 100 + i);
        return Record(84, Body);
    }
    // Writes a bare header whose size is taken as given, whether or not that many bytes follow.
    // This makes both the minimal 8-byte record and the malformed ones.
    TRecords& Raw(quint32 Type, quint32 Size)
    {
        Put(Type);
        Put(Size);
        return *this;
    }
    QByteArray Bytes;

private:
    void Put(quint32 v)
    {
        char b[4];
        // Metafile values are little-endian whatever the byte order of the host.
        qToLittleEndian(v, b);
        Bytes.append(b, 4);
    }
};

std::vector<THtGdiMapFace> const& Faces(const THtFontGDI& Font)
{
    return Font.MapFaces();
}

// Ignores the character and the locale, so any slot a test gets must use this one family.
void NotoFamilies(char16_t, const QString&, QStringList& Families)
{
    Families = {QStringLiteral("Noto Sans CJK JP")};
}

// Korean faces for a Korean locale, none otherwise.
void KoreanFamilies(char16_t, const QString& Locale, QStringList& Families)
{
    // The caller's list may hold earlier families, and these must not survive for other locales.
    Families.clear();
    if (Locale == QStringLiteral("ko"))
        Families = {QStringLiteral("Noto Sans CJK KR")};
}

}  // namespace

TEST_F(GdiFallbackMap, FontLinkStrings)
{
    // A string holds a file, a face and optionally two numbers whose quotient is the factor, here
    // 128 / 96. Faces are trimmed and compared without regard to case. Strings with no comma, a
    // blank face or a face already listed are dropped, so six strings leave three links.
    const std::vector<THtGdiLink> Links = ParseFontLinks({
        QStringLiteral("MSGOTHIC.TTC,MS UI Gothic,128,96"),
        QStringLiteral("MINGLIU.TTC, PMingLiU "),
        QStringLiteral("OTHER.TTC,ms ui gothic"),  // listed already
        QStringLiteral("NOCOMMA.TTF"),
        QStringLiteral("EMPTY.TTF, ,1,2"),
        QStringLiteral("ZERO.TTF,SimSun,0,96"),
    });
    ASSERT_EQ(Links.size(), 3u);
    EXPECT_EQ(Links[0].Face, QStringLiteral("MS UI Gothic"));
    EXPECT_FLOAT_EQ(Links[0].Factor, 128.0f / 96.0f);
    EXPECT_EQ(Links[1].Face, QStringLiteral("PMingLiU"));
    EXPECT_FLOAT_EQ(Links[1].Factor, 1);
    EXPECT_EQ(Links[2].Face, QStringLiteral("SimSun"));
    EXPECT_FLOAT_EQ(Links[2].Factor, 1) << "a factor needs two positive integers";

    const std::vector<THtGdiLink> System = ReadFontLinks(QStringLiteral("Liberation Sans"));
    EXPECT_FALSE(System.empty());
    // A font must not be linked to itself, as it would be asked again for the glyphs it lacks.
    for (const THtGdiLink& L : System)
        EXPECT_NE(L.Face.compare(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive), 0);
}

TEST_F(GdiFallbackMap, MappedFaces)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    // A LOGFONT face name has room for 32 units including the terminator, so 31 characters is the
    // longest name that can be asked for.
    EXPECT_EQ(MapFaceIndex(*Font, QString(32, u'x'), 1), -1) << "32 characters are never mapped";
    // The last argument is the scale. Zero and 10.5 are out of range, and such requests are turned
    // down before anything is stored, as the empty list below shows.
    EXPECT_EQ(MapFaceIndex(*Font, QStringLiteral("Noto Sans CJK JP"), 0), -1);
    EXPECT_EQ(MapFaceIndex(*Font, QStringLiteral("Noto Sans CJK JP"), 10.5f), -1);
    EXPECT_TRUE(Faces(*Font).empty());

    const QString Unknown(31, u'q');
    EXPECT_EQ(MapFaceIndex(*Font, Unknown, 1), -1) << "the system binds an unknown name to another family";
    EXPECT_EQ(MapFaceIndex(*Font, Unknown, 1), -1);
    ASSERT_EQ(Faces(*Font).size(), 1u) << "a failed attempt is kept and not repeated";
    // The missing handle marks the stored failure, so code that walks the faces has to check it
    // before use.
    EXPECT_FALSE(Faces(*Font)[0].Handle);

    const qint32 Noto = MapFaceIndex(*Font, QStringLiteral("Noto Sans CJK JP"), 1);
    ASSERT_GE(Noto, 0);
    // A face is looked up by its name in any letter case together with its scale, so the same name
    // at scale 2 gets another index.
    EXPECT_EQ(MapFaceIndex(*Font, QStringLiteral("noto sans cjk jp"), 1), Noto);
    EXPECT_NE(MapFaceIndex(*Font, QStringLiteral("Noto Sans CJK JP"), 2), Noto);
    EXPECT_GT(Faces(*Font)[size_t(Noto)].Ascent, 0);
    EXPECT_FALSE(MapFaceIsColor(*Font, Noto));
    const qint32 Emoji = MapFaceIndex(*Font, QStringLiteral("Noto Color Emoji"), 1);
    ASSERT_GE(Emoji, 0);
    EXPECT_TRUE(MapFaceIsColor(*Font, Emoji));
}

TEST_F(GdiFallbackMap, CapturedRecords)
{
    std::vector<LOGFONTW> Fonts;
    std::vector<THtGdiFbOut> Outs;
    // A well-formed start: a header record, font 3 created, font 3 selected. The bad cases built
    // on it add a single defect, so their rejection can be traced to that defect.
    const auto Valid = [] { return TRecords().Raw(1, 8).Font(3, QStringLiteral("Noto Sans CJK JP")).Record(37, {3}); };
    TRecords Good = Valid();
    // The records of type 21 and 14 carry no text and are passed over. Font 3 stays selected
    // across them, so the second text-out needs no new selection.
    Good.Text(40, QStringLiteral("ab"), 0).Record(21, {0}).Text(10, QStringLiteral("c"), 0x2000).Record(14, {0, 0, 20});
    ASSERT_TRUE(ReadCapturedText(Good.Bytes, Fonts, Outs));
    // Text-outs are kept in record order and not sorted by position: the one at 40 comes before
    // the one at 10.
    ASSERT_EQ(Outs.size(), 2u);
    EXPECT_EQ(Outs[0].X, 40);
    EXPECT_EQ(Outs[0].Text, QStringLiteral("ab"));
    EXPECT_EQ(Outs[0].Dx, (std::vector<qint32>{100, 101}));
    EXPECT_EQ(Outs[0].Font, 3);
    EXPECT_EQ(Outs[1].Dx, (std::vector<qint32>{100})) << "every second value with ETO_PDY";
    // Fonts is indexed by the number given in the creating record, hence entry 3.
    EXPECT_EQ(Fonts[3].lfFaceName, QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(Fonts[3].lfHeight, -1000);

    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
    };
    // Each entry must fail for the reason in its name, so the data is otherwise long enough. The
    // record of size 10, for example, is followed by 4 spare bytes, giving 12, so it is not also
    // beyond the data. For "ab" the record is 76 + 4 + 8 = 88 bytes long: a delta of 400 puts the
    // string at 476, past its end, and -8 puts it at 68, inside the fixed fields. The stock font
    // has the high bit set and no creating record to take a face from.
    const std::vector<TCase> Bad{
        {"shorter than 8 bytes", QByteArray(4, '\0')},
        {"a record below 8 bytes", TRecords().Raw(1, 4).Raw(0, 0).Bytes},
        {"a size not a multiple of 4", TRecords().Record(1, {0, 0}).Raw(1, 10).Bytes + QByteArray(4, '\0')},
        {"a size beyond the data", TRecords().Raw(1, 64).Bytes},
        {"glyph indices", Valid().Text(0, QStringLiteral("ab"), ETO_GLYPH_INDEX).Bytes},
        {"no font selected", TRecords().Font(3, QStringLiteral("X")).Text(0, QStringLiteral("ab"), 0).Bytes},
        {"a stock font selected", Valid().Record(37, {0x8000000D}).Text(0, QStringLiteral("a"), 0).Bytes},
        {"the font deleted", Valid().Record(40, {3}).Text(0, QStringLiteral("a"), 0).Bytes},
        {"a font index of 256", TRecords().Font(256, QStringLiteral("X")).Bytes},
        {"a string offset inside the header", Valid().Text(0, QStringLiteral("ab"), 0, -8).Bytes},
        {"a string beyond the record", Valid().Text(0, QStringLiteral("ab"), 0, 400).Bytes},
        {"more than 4 MiB", TRecords().Raw(1, 8).Bytes + QByteArray(4 << 20, '\0')},
    };
    for (const TCase& C : Bad)
        EXPECT_FALSE(ReadCapturedText(C.Bytes, Fonts, Outs)) << C.Name;
    EXPECT_TRUE(ReadCapturedText(TRecords().Raw(1, 8).Text(0, QString(), 0).Bytes, Fonts, Outs))
        << "a text-out without characters needs no font";
}

TEST_F(GdiFallbackMap, DrawTextOnAMetafileNamesItsFaces)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    const HDC Meta = CreateEnhMetaFile(QSize(2000, 2000));
    // The font has to be selected before drawing, since DrawText splits the text by what the
    // selected font covers.
    SelectObject(Meta, Font->FontHandle());
    // The huge rectangle, together with DT_SINGLELINE and DT_NOCLIP, keeps layout limits from
    // affecting the records.
    RECT R{0, 0, INT_MAX, INT_MAX};
    EXPECT_GT(DrawTextW(Meta, QString::fromUtf16(u"ab\u4E00"), R, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE), 0);
    std::vector<LOGFONTW> Fonts;
    std::vector<THtGdiFbOut> Outs;
    // Closing the metafile ends the recording and hands over its bytes, so it must come after the
    // drawing.
    ASSERT_TRUE(ReadCapturedText(CloseEnhMetaFile(Meta), Fonts, Outs));
    ASSERT_EQ(Outs.size(), 2u);
    EXPECT_EQ(Outs[0].Text, QStringLiteral("ab"));
    EXPECT_EQ(Fonts[size_t(Outs[0].Font)].lfFaceName, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(Outs[1].Text, QString(QChar(0x4E00)));
    EXPECT_TRUE(Fonts[size_t(Outs[1].Font)].lfFaceName.startsWith(QStringLiteral("Noto Sans CJK")))
        << Fonts[size_t(Outs[1].Font)].lfFaceName.toStdString();
    // The second text-out starts where the advances of the first end, which shows that positions
    // and advances share one unit.
    EXPECT_EQ(Outs[1].X, Outs[0].X + Outs[0].Dx[0] + Outs[0].Dx[1]);
}

TEST_F(GdiFallbackMap, MapOfHanAskedOfALatinFont)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    // Starts as true so that the check below proves the call resets it even when it returns false.
    bool Linked = true;
    THtGdiMapPieces Pieces;
    // A false result means that no map is needed or none can be made: the font covers the whole
    // text, the text holds a tab, or it is empty.
    EXPECT_FALSE(BuildGdiFallbackMap(*Font, QStringLiteral("fully covered"), Linked, Pieces));
    EXPECT_FALSE(Linked);
    EXPECT_FALSE(BuildGdiFallbackMap(*Font, QString::fromUtf16(u"a\t\u4E00"), Linked, Pieces)) << "a tab";
    EXPECT_FALSE(BuildGdiFallbackMap(*Font, QString(), Linked, Pieces));

    const QString Text = QString::fromUtf16(u"ab\u4E00\u4E8Ccd");
    ASSERT_TRUE(BuildGdiFallbackMap(*Font, Text, Linked, Pieces));
    EXPECT_FALSE(Linked) << "DrawText's advances are the font's own";
    ASSERT_EQ(Pieces.size(), 3u);
    // An empty family stands for the font itself.
    EXPECT_TRUE(Pieces[0].Family.isEmpty());
    EXPECT_EQ(Pieces[0].Offs, 0);
    EXPECT_EQ(Pieces[0].Count, 2);
    EXPECT_TRUE(Pieces[1].Family.startsWith(QStringLiteral("Noto Sans CJK"))) << Pieces[1].Family.toStdString();
    EXPECT_FLOAT_EQ(Pieces[1].Scale, 1);
    EXPECT_FALSE(Pieces[1].Slot);
    // The six characters split into "ab" at 0, two ideographs at 2 and "cd" at 4, so the offsets
    // and counts cover the text without gaps or overlap.
    EXPECT_EQ(Pieces[1].Offs, 2);
    EXPECT_EQ(Pieces[1].Count, 2);
    EXPECT_EQ(Pieces[2].Offs, 4);
    EXPECT_EQ(Pieces[2].Count, 2);
    SIZE Size;
    ASSERT_TRUE(GetTextExtentPoint32W(Font->FontDC(), Text, Size));
    EXPECT_EQ(Pieces[1].X, Pieces[0].W);
    // The pieces together must be exactly as wide as the whole text measured on the font's own DC,
    // or text following them would shift.
    EXPECT_EQ(Pieces[0].W + Pieces[1].W + Pieces[2].W, Size.cx);
    // Two full-width ideographs of 1000 each.
    EXPECT_NEAR(Pieces[1].W, 2000, 2);

    THtRunFaces Faces;
    // The start position counts from 1: after the prefix "xx", the text begins at character 3. The
    // faces must then match the map of the text alone.
    Font->GetRunFaces(QStringLiteral("xx") + Text, 3, qint32(Text.size()), nullptr, Faces);
    ASSERT_EQ(Faces.size(), Pieces.size());
    EXPECT_EQ(Faces[1].Family, Pieces[1].Family);
    EXPECT_FLOAT_EQ(Faces[1].W, float(Pieces[1].W));

    // An emoji goes to the face fontconfig proposes, its pair kept whole.
    ASSERT_TRUE(BuildGdiFallbackMap(*Font, QString::fromUtf16(u"a\U0001F600"), Linked, Pieces));
    ASSERT_EQ(Pieces.size(), 2u);
    EXPECT_FALSE(Pieces[1].Family.isEmpty());
    EXPECT_FALSE(Pieces[1].Slot);
    EXPECT_EQ(Pieces[1].Offs, 1);
    // The emoji takes two UTF-16 units, so its piece starts at 1 and counts 2.
    EXPECT_EQ(Pieces[1].Count, 2);
}

TEST_F(GdiFallbackMap, HanSlotThresholds)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("han.ttf"));
    MakeGdiFixtureFont(Path, {QStringLiteral("Han Slot Fixture"), QStringLiteral("800"), QStringLiteral("200"),
                              QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("HAN")});
    ASSERT_GT(AddFontResourceExW(Path, FR_PRIVATE), 0);
    {
        // The font gets a block of its own so that it is destroyed before its file is unregistered
        // below.
        const auto Font = MakeGdiFont(nullptr, QStringLiteral("Han Slot Fixture"), 16);
        THtGdiHanSlot Slot;
        // The hook is a global that other tests share, so it is put back at the end of the block.
        const THanFamiliesHook Saved = HanFamiliesHook;
        HanFamiliesHook = nullptr;
        EXPECT_FALSE(HanSlotFor(*Font, 0x4E01, Slot)) << "no hook, no slot";
        HanFamiliesHook = &NotoFamilies;
        struct TCase
        {
            char16_t Ch;
            bool Slot;
            qint32 Delta;
        };
        // Advances 1000 (the full width), 500, 499, 998 and 997.
        for (const TCase& C : {TCase{0x4E00, false, 0}, TCase{0x4E01, true, 500}, TCase{0x4E02, false, 0},
                               TCase{0x4E03, false, 0}, TCase{0x4E04, true, 3}}) {
            // Delta is what the character lacks to the full width: 1000 - 500 = 500 and 1000 - 997
            // = 3. The limits show in the neighbours: 499 is less than half the width and gets no
            // slot, and 998 is close enough to full to need none.
            EXPECT_EQ(HanSlotFor(*Font, C.Ch, Slot), C.Slot) << int(C.Ch);
            if (C.Slot) {
                EXPECT_EQ(Slot.Family, QStringLiteral("Noto Sans CJK JP"));
                EXPECT_NEAR(Slot.Scale, 1, 0.01);
                EXPECT_EQ(Slot.Delta, C.Delta);
            }
        }
        EXPECT_FALSE(HanSlotFor(*Font, u'a', Slot)) << "no Han index";
        // Two characters got slots above, yet there is one cache with one face, so a further
        // character of the same family adds no new face.
        EXPECT_EQ(Font->HanCaches().size(), 1u);
        EXPECT_EQ(Font->HanCaches()[0].Faces.size(), 1u) << "slots of one face share it";
        // Both characters have slots of their own, but this font was made without a collection and
        // so has no locale, and no widening is reported.
        EXPECT_EQ(HanSlotWidening(*Font, QString::fromUtf16(u"\u4E01\u4E04")), 0) << "a font without locale";
        HanFamiliesHook = Saved;
    }
    EXPECT_TRUE(RemoveFontResourceExW(Path, FR_PRIVATE));
}

TEST_F(GdiFallbackMap, HanPiecesTakeTheLocalesFamily)
{
    const std::unique_ptr<THtFontCollection> Fonts = THtCanvasGDI::StaticClass()->CreateFontCollection();
    // The locale must be set before the font is made. The collection's locale is cleared again
    // before any map is built, yet the first font still follows "ko", so a font keeps the locale
    // it was created under.
    Fonts->Locale = QStringLiteral("ko");
    const auto Korean = MakeGdiFont(Fonts.get(), QStringLiteral("Liberation Sans"), 16);
    Fonts->Locale.clear();
    const auto Plain = MakeGdiFont(Fonts.get(), QStringLiteral("Liberation Sans"), 16);
    const THanFamiliesHook Saved = HanFamiliesHook;
    // Set after both fonts exist, which is early enough because the hook is consulted when a map
    // is built.
    HanFamiliesHook = &KoreanFamilies;
    const QString Text = QString::fromUtf16(u"a\u4E00\u4E8C");
    bool Linked = false;
    THtGdiMapPieces Pieces;
    ASSERT_TRUE(BuildGdiFallbackMap(*Korean, Text, Linked, Pieces));
    // One piece for "a" and one for both ideographs. The hook is asked about single characters, so
    // neighbours with the same answer have to be joined again.
    ASSERT_EQ(Pieces.size(), 2u);
    EXPECT_EQ(Pieces[1].Family, QStringLiteral("Noto Sans CJK KR")) << "both ideographs, merged back";
    EXPECT_EQ(Pieces[1].Count, 2);
    ASSERT_TRUE(BuildGdiFallbackMap(*Plain, Text, Linked, Pieces));
    ASSERT_EQ(Pieces.size(), 2u);
    EXPECT_NE(Pieces[1].Family, QStringLiteral("Noto Sans CJK KR")) << "a font without locale keeps the captured face";
    HanFamiliesHook = Saved;
}

TEST_F(GdiFallbackMap, WidthMatching)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16);
    const qint32 Noto = MapFaceIndex(*Font, QStringLiteral("Noto Sans CJK JP"), 1);
    ASSERT_GE(Noto, 0);
    // MatchFaceWidths is given no face and measures with whatever is selected in the font's DC, so
    // the mapped face must be selected first.
    SelectObject(Font->FontDC(), Font->MapFaces()[size_t(Noto)].Handle);
    const QString Two = QString::fromUtf16(u"\u4E00\u4E8C");
    struct TCase
    {
        const char* Name;
        QString Text;
        float Scale;
        bool Strict;
        std::vector<qint32> Target;
        bool Match;
    };
    // The face sets both ideographs 1000 wide, 2000 in all. A target of 2010 is within tolerance
    // and one of 2200 is not. The target {1500, 500} has the right sum but the wrong clusters, so
    // it fails in strict mode alone. A missing glyph fails whatever the width, while a variation
    // selector is left out of the comparison.
    const std::vector<TCase> Cases{
        {"full width at scale 1", Two, 1, false, {1000, 1000}, true},
        {"within 1% and 1.5", Two, 1, false, {1010, 1000}, true},
        {"too wide a target", Two, 1, false, {1100, 1100}, false},
        {"the sum fits, the clusters do not", Two, 1, true, {1500, 500}, false},
        {"the sum alone", Two, 1, false, {1500, 500}, true},
        {"a character the face lacks", QString::fromUtf16(u"\u05D0"), 1, false, {600}, false},
        {"a selector is no character", QString::fromUtf16(u"\u4E00\uFE00"), 1, false, {1000, 0}, true},
    };
    for (const TCase& C : Cases) {
        // The scale is passed by reference and may be written, so each case works on a copy.
        float Scale = C.Scale;
        EXPECT_EQ(MatchFaceWidths(*Font, C.Text, Scale, C.Strict, C.Target), C.Match) << C.Name;
    }
    // Zero asks for a scale, which is target over measured width: 2200 / 2000 = 1.1.
    float Derived = 0;
    EXPECT_TRUE(MatchFaceWidths(*Font, Two, Derived, true, {1100, 1100}));
    EXPECT_NEAR(Derived, 1.1f, 0.01f) << "a scale of 0 is derived from the widths";
    // Puts the font's own handle back, since its other measurements use the same DC.
    SelectObject(Font->FontDC(), Font->FontHandle());
}
