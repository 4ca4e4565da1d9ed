/*
 * Loads the post header, with glyph names for version 2.0, and saves the header alone, changing
 * version in the object too.
 */
#include "pressbench/fonts/otf_post_table.h"

void TOTFPostScriptTable::LoadFromStream(QIODevice& S, quint32 ALength, quint32 ATag)
{
    const QByteArray D = LoadBytes(S, ALength, ATag);
    TOTFReader R(D);
    ReadFields(*this, R);
    if (version != Version20)
        return;
    R.Get(numGlyphs);
    GlyphNameIndex = R.Words(numGlyphs);
    GlyphNames.clear();
    // Indexes 0 to 257 mean standard Macintosh names, which have no string in the table.
    for (quint16 Index : GlyphNameIndex)
        if (Index > 257)
            GlyphNames.push_back(R.Bytes(R.U8()));
}

void TOTFPostScriptTable::SaveToStream(QIODevice& S)
{
    numGlyphs = quint16(GlyphNameIndex.size());
    version = Version30;
    S.write(FieldBytes(*this));
}
