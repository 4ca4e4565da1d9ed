#include "font_test_support.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/fonts/otf_font.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <random>

using namespace fonttest;

namespace {

// Peak resident memory of the process so far, in bytes.
qint64 PeakMemory()
{
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return qint64(Usage.ru_maxrss) * 1024;
}

// Loads the bytes as a font (as documents hand them over: no face index),
// walks the tables and writes them back. Only EHtFontException may end it.
void LoadHostile(const QByteArray& Bytes)
{
    try {
        TOTFFont Font;
        Font.LoadFromBytes(Bytes);
        Font.PrepareTables();
        SaveFont(Font);
    } catch (const EHtFontException&) {
    }
}

struct TEntry
{
    const char* Tag;
    QByteArray Data;
    quint32 Offset = 0;  // 0: placed after the directory
    quint32 Length = 0;  // 0: the data's length
};

// An sfnt file with the entries' data in order; explicit offsets and
// lengths go into the directory as given.
QByteArray Sfnt(const std::vector<TEntry>& Entries, quint16 NumTables = 0)
{
    TOTFWriter W;
    W.Put(quint32(0x00010000)), W.Put(quint16(NumTables ? NumTables : Entries.size()));
    W.Put(quint16(0)), W.Put(quint16(0)), W.Put(quint16(0));
    quint32 Position = quint32(12 + 16 * Entries.size());
    QByteArray Body;
    for (const TEntry& E : Entries) {
        W.Put(OTFTag(reinterpret_cast<const char(&)[5]>(*E.Tag))), W.Put(quint32(0));
        W.Put(E.Offset ? E.Offset : Position), W.Put(E.Length ? E.Length : quint32(E.Data.size()));
        Position += quint32(E.Data.size());
        Body += E.Data;
    }
    return W.Data + Body;
}

// The sfnt bytes with the directory entry of Tag renamed, so that the
// table is read as one of no meaning.
QByteArray WithoutTable(QByteArray Sfnt, quint32 Tag)
{
    const std::vector<TOTFTableRec> Directory = DirectoryOf(Sfnt);
    for (std::size_t i = 0; i < Directory.size(); ++i)
        if (Directory[i].Tag == Tag)
            Sfnt.replace(qsizetype(12 + 16 * i), 4, "zzzz");
    return Sfnt;
}

// The message of the font error the call raises; empty when it raises none.
template <class TCall>
QString FontError(const TCall& Call)
{
    try {
        Call();
    } catch (const EHtFontException& E) {
        return E.Message();
    }
    return {};
}

QByteArray Word16Bytes(std::initializer_list<quint32> Words16)
{
    TOTFWriter W;
    for (quint32 V : Words16)
        W.Put(quint16(V));
    return W.Data;
}

class FontFileHostile : public testing::Test
{
protected:
    static std::vector<QByteArray> Fixtures()
    {
        QTemporaryDir Dir;
        return {ReadFile(NotoSansHebrew), MakeFixture(Dir, QStringLiteral("simple")),
                MakeFixture(Dir, QStringLiteral("colr"), {QStringLiteral("0")}),
                MakeFixture(Dir, QStringLiteral("colr"), {QStringLiteral("1")}),
                MakeFixture(Dir, QStringLiteral("ttc"))};
    }
    static constexpr qint64 MemoryAllowance = qint64(512) << 20;
};

}  // namespace

TEST_F(FontFileHostile, CutAtEvery64ByteBoundary)
{
    const qint64 Before = PeakMemory();
    for (const QByteArray& Font : Fixtures()) {
        ASSERT_FALSE(Font.isEmpty());
        for (qsizetype Size = 0; Size < Font.size(); Size += 64)
            LoadHostile(Font.first(Size));
    }
    EXPECT_LT(PeakMemory() - Before, MemoryAllowance);
}

TEST_F(FontFileHostile, FixedSeedByteFlips)
{
    const qint64 Before = PeakMemory();
    std::mt19937 Random(20261217);
    for (const QByteArray& Font : Fixtures()) {
        ASSERT_FALSE(Font.isEmpty());
        std::uniform_int_distribution<qsizetype> Position(0, Font.size() - 1);
        for (int i = 0; i < 2000; ++i) {
            QByteArray Flipped = Font;
            for (int k = 0; k < 1 + i % 4; ++k)
                Flipped[Position(Random)] = char(Random());
            LoadHostile(Flipped);
        }
    }
    EXPECT_LT(PeakMemory() - Before, MemoryAllowance);
}

TEST_F(FontFileHostile, HandMadeLies)
{
    const QByteArray Head = QByteArray(18, '\0') + Word16Bytes({1000}) + QByteArray(34, '\0');
    const QByteArray HugeMaxp = Word16Bytes({1, 0, 0xFFFF}) + QByteArray(26, '\0');
    const QByteArray HHea = QByteArray(34, '\0') + Word16Bytes({0xFFFF});
    const QByteArray Whole(4096, '\x7F');
    const std::vector<QByteArray> Lies = {
        // 65,535 directory entries announced in 12 bytes.
        Sfnt({}, 0xFFFF),
        // Offsets and lengths past the end.
        Sfnt({{"head", Head, 0x7FFFFFF0},
              {"maxp", HugeMaxp, 0, 0xFFFFFFFF},
              {"hhea", HHea},
              {"loca", {}, 0xFFFFFFFF, 8}}),
        // 65,535 glyphs announced with a loca of two entries, and with one of
        // overlapping entries over a glyph table.
        Sfnt({{"head", Head}, {"maxp", HugeMaxp}, {"hhea", HHea}, {"loca", Word16Bytes({0, 2048})}, {"glyf", Whole}}),
        Sfnt({{"head", Head},
              {"maxp", HugeMaxp},
              {"hhea", HHea},
              {"loca", QByteArray(4096, '\0') + Word16Bytes({2048, 0})},
              {"glyf", Whole},
              {"hmtx", Whole}}),
        // Huge counts in name, post, OS/2, CPAL and COLR.
        Sfnt({{"head", Head},
              {"maxp", HugeMaxp},
              {"hhea", HHea},
              {"loca", {}},
              {"name", Word16Bytes({1, 0xFFFF, 0xFFFF, 3, 1, 1033, 1, 0xFFFF, 0xFFF0})},
              {"post", Word16Bytes({2, 0}) + QByteArray(28, '\0') + Word16Bytes({0xFFFF, 300, 301})},
              {"CPAL", Word16Bytes({1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF})},
              {"COLR",
               Word16Bytes({1, 0xFFFF, 0, 14, 0, 0, 0xFFFF, 0, 0, 0, 34, 0, 0}) + Word16Bytes({0xFFFF, 0xFFFF})}}),
        // Every entry over the whole file.
        [&] {
            std::vector<TEntry> Entries(2000, TEntry{"zzzz", {}, 12, 0x7FFFFFFF});
            return Sfnt(Entries) + QByteArray(1 << 16, '\0');
        }(),
        // Collections: a huge font count, and offsets past the end.
        QByteArray("ttcf") + Word16Bytes({1, 0, 0xFFFF, 0xFFFF}),
        QByteArray("ttcf") + Word16Bytes({2, 0, 0, 2, 0xFFFF, 0xFFFF, 0x7FFF, 0xFFFF}),
    };
    const qint64 Before = PeakMemory();
    for (const QByteArray& Lie : Lies)
        LoadHostile(Lie);
    EXPECT_LT(PeakMemory() - Before, MemoryAllowance);

    TOTFFont Overlapping;
    EXPECT_THROW(Overlapping.LoadFromBytes(Lies[5]), EHtFontException);
}

TEST(DamagedFonts, CFFFlavourWithAGlyphTableAndNothingElseIsRefused)
{
    // A web font of 44 bytes: `glyf`, and `CFF ` past the end.
    const QByteArray Font =
        Base64DecodeToBytes(QStringLiteral("T1RUTyb///8AAAA0Z2x5Ztnh9sAAIG5hbS3AAENGRiBuYW0tAAADA8AAwAA="));
    ASSERT_EQ(Font.size(), 44);
    EXPECT_EQ(FontError([&] {
                  TOTFFont Read;
                  Read.LoadFromBytes(Font);
              }),
              QStringLiteral("Font file is damaged: no OS/2 table"));
    EXPECT_EQ(FontError([&] { TOTFFont::ConvertFromWOFF(Font, QStringLiteral("X")); }),
              QStringLiteral("Font file is damaged: no OS/2 table"));
}

TEST(DamagedFonts, WebFontConversionRefusesAFontWithoutARequiredTable)
{
    QTemporaryDir Dir;
    const QByteArray Whole = MakeFixture(Dir, QStringLiteral("simple"));
    ASSERT_FALSE(Whole.isEmpty());
    EXPECT_FALSE(TOTFFont::ConvertFromWOFF(Whole, QStringLiteral("Face")).isEmpty());
    // head, hhea, maxp and loca are required by the reader itself.
    struct TCase
    {
        const char* Tag;
        const char* Message;
    };
    const TCase Cases[] = {
        {"hmtx", "Font Face is damaged: no hmtx table"},        {"cmap", "Font Face is damaged: no cmap table"},
        {"name", "Font Face is damaged: no name table"},        {"post", "Font Face is damaged: no post table"},
        {"OS/2", "Font Face is damaged: no OS/2 table"},        {"glyf", "Font Face is damaged: no glyf table"},
        {"hhea", "Required table hhea not found in font file"},
    };
    for (const TCase& C : Cases) {
        const QByteArray Damaged = WithoutTable(Whole, OTFTag(reinterpret_cast<const char(&)[5]>(*C.Tag)));
        ASSERT_NE(Damaged, Whole) << C.Tag;
        EXPECT_EQ(FontError([&] { TOTFFont::ConvertFromWOFF(Damaged, QStringLiteral("Face")); }),
                  QString::fromLatin1(C.Message));
    }
}

TEST(DamagedFonts, WebFontConversionRefusesUnitsPerEmOutOfRange)
{
    QTemporaryDir Dir;
    const QByteArray Whole = MakeFixture(Dir, QStringLiteral("simple"));
    ASSERT_FALSE(Whole.isEmpty());
    quint32 HeadOffset = 0;
    for (const TOTFTableRec& Rec : DirectoryOf(Whole))
        if (Rec.Tag == OTFTag("head"))
            HeadOffset = Rec.Offset;
    ASSERT_NE(HeadOffset, 0u);
    for (const quint16 UnitsPerEm : {quint16(0), quint16(15), quint16(16385)}) {
        QByteArray Damaged = Whole;
        Damaged[HeadOffset + 18] = char(UnitsPerEm >> 8);
        Damaged[HeadOffset + 19] = char(UnitsPerEm & 0xFF);
        EXPECT_EQ(FontError([&] { TOTFFont::ConvertFromWOFF(Damaged, QStringLiteral("Face")); }),
                  QStringLiteral("Font Face is damaged: units per em out of range"))
            << UnitsPerEm;
    }
}
