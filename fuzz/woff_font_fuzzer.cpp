// WOFF fonts from documents: the bytes converted to sfnt as the font
// service does it, then read as a font, written back as WOFF and mapped
// through the font's character map. Every failure must be a font error.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/woff.h"

#include <QBuffer>

namespace {

struct TGlyph
{
    quint32 CodePoint = 0;
    quint32 GlyphId = 0;
};

void ReadWriteAndMap(QByteArray Bytes)
{
    QBuffer In(&Bytes);
    In.open(QIODevice::ReadOnly);
    TOTFFont Font;
    Font.RawLayoutTables = true;
    Font.LoadFromWOFF(In);
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    Font.SaveToWOFF(Out);
    if (Font.CMapTable && Font.CMapTable->Count() > 0) {
        std::vector<TGlyph> Glyphs;
        Font.CMapTable->MapText(QStringLiteral(u"Aa \U0001F600\u05D0"), 0, 6, Glyphs);
        for (const TGlyph& Glyph : Glyphs)
            Font.CMapTable->GetSubtable(0)->GlyphToChar(Glyph.GlyphId);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    if (!HtUtilitiesStarted())
        InitHtUtilities();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    try {
        (void)TOTFFont::ConvertFromWOFF(Bytes, QStringLiteral("Fuzz"));
    } catch (const EHtFontException&) {
    }
    try {
        ReadWriteAndMap(Bytes);
    } catch (const EHtFontException&) {
    }
    return 0;
}
