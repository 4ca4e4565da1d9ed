// Layout tables from documents: the input holds a font's GSUB, GPOS and kern
// tables (two big-endian 16-bit lengths, then the GSUB bytes, the GPOS bytes
// and the kern table as the rest). A font of 64 glyphs with those tables
// shapes a fixed text of Latin, Arabic, digits and marks, with every
// stylistic set and italic asked for (glyph ids as the seed fonts number
// them). Loading may fail with a font error;
// shaping must end with a layout at most 64 times its text.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/fonts/gsub_table.h"
#include "pressbench/fonts/kern_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"

#include <QBuffer>

namespace {

constexpr int GlyphCount = 64;
const QString Text = QString::fromUtf8("office fi 12 ببب با كتب x\u0301 xAy AV a \u05E9\u05DC");

// Glyph ids of the characters as the seed corpus's fonts number them;
// other characters take their code point modulo the glyph count.
quint16 GlyphOf(char16_t C)
{
    static const std::pair<char16_t, quint16> Known[] = {
        {u'A', 1},  {u'V', 2},  {u'B', 3},  {u'C', 4},    {u'f', 5},    {u'i', 6},   {u'x', 10},
        {u'y', 11}, {u'a', 12}, {u'1', 15}, {0x0301, 16}, {0x0628, 17}, {0x0627, 21}};
    for (const auto& [Char, Glyph] : Known)
        if (Char == C)
            return Glyph;
    return quint16(C % GlyphCount);
}

template <class T>
void Attach(TOTFFont& Font, T*& Reference, const QByteArray& Bytes)
{
    Reference = Font.CreateTable<T>();
    QByteArray Data(Bytes);
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    Reference->LoadFromStream(Buffer, quint32(Bytes.size()), Reference->Tag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = [] {
        InitHtUtilities();
        InitFontsUnit();
        return true;
    }();
    (void)Started;
    const QByteArray Input = fuzz::Bytes(Data, Size);
    TOTFReader R(Input);
    const quint16 GSUBSize = R.U16();
    const quint16 GPOSSize = R.U16();
    const QByteArray Rest = Input.mid(4);
    TOTFFont Font;
    Font.MaxPTable = Font.CreateTable<TOTFMaxProfileTable>();
    Font.MaxPTable->numGlyphs = GlyphCount;
    try {
        Attach(Font, Font.GSUBTable, Rest.left(GSUBSize));
        Attach(Font, Font.GPOSTable, Rest.mid(GSUBSize, GPOSSize));
        Attach(Font, Font.KernTable, Rest.mid(GSUBSize + GPOSSize));
    } catch (const EHtFontException&) {
        return 0;
    }
    // The font has no character map: the header comes from LayoutText, the
    // glyphs from the code points.
    THtLayout Layout;
    Font.LayoutText(Text, Layout, 12);
    for (const QChar C : Text)
        Layout.Glyphs.push_back({&Font, C.unicode(), GlyphOf(C.unicode()), 0, 0, 0});
    Layout.StylisticSets = 0xFFFFF;
    Layout.FallbackKey = LayoutItalicKey;
    Font.ApplyFeatures(Layout);
    fuzz::Check(Layout.Glyphs.size() <= std::size_t(64 * Text.size()), "the layout grew without bound");
    return 0;
}
