// Font files from documents: sfnt files and collections read into a font,
// written back, then subset to the first glyph and written again. A first byte with the top bit set
// chooses the face of a collection by its low bits; other inputs (real
// font files start with 0x00, 'O' or 't') read as documents hand them over.
// A font that loaded must load again from the bytes it was written as.

#include "fuzz_support.h"

#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray Written(TOTFFont& Font)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Font.SaveToStream(Buffer);
    return Buffer.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const int FaceIndex = Size > 0 && (Data[0] & 0x80) ? Data[0] & 0x7F : -1;
    QByteArray Sfnt;
    try {
        TOTFFont Font;
        Font.LoadFromBytes(fuzz::Bytes(Data, Size), FaceIndex);
        Sfnt = Written(Font);
        if (Font.GlyfTable && Font.GlyfTable->Count() > 0)
            Font.GlyfTable->Glyphs[0].Used = true;
        Font.PrepareTables();
        Written(Font);
    } catch (const EHtFontException&) {
        return 0;
    }
    try {
        TOTFFont Again;
        Again.LoadFromBytes(Sfnt);
    } catch (const EHtFontException& E) {
        std::fprintf(stderr, "a written font did not load again: %s\n", E.what());
        std::abort();
    }
    return 0;
}
