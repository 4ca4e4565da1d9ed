/*
 * Inverts an installed font's character map, giving for each glyph index one character that draws
 * it. BuildGlyphToCharMap matches the name to a file, opens it with FreeType, and accepts it only
 * if the family agrees or HasFontSubstitute finds an alias leading there. It then looks up every
 * BMP character and lets CharPreferenceClass settle which one a shared glyph gets.
 */
#include "platform/text/stack/glyph_char_map.h"

#include "platform/text/font_match.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace {

constexpr int SymbolCharset = 2;

QString WithoutAt(const QString& Name)
{
    return Name.startsWith(u'@') ? Name.mid(1) : Name;
}

bool SameFamily(const QString& A, const QString& B)
{
    return WithoutAt(A).compare(WithoutAt(B), Qt::CaseInsensitive) == 0;
}

struct TFtLibrary
{
    FT_Library Handle = nullptr;
    TFtLibrary() { FT_Init_FreeType(&Handle); }
    ~TFtLibrary()
    {
        if (Handle)
            FT_Done_FreeType(Handle);
    }
};

struct TFtFace
{
    FT_Face Handle = nullptr;
    ~TFtFace()
    {
        if (Handle)
            FT_Done_Face(Handle);
    }
};

QString FamilyOf(FT_Face Face)
{
    return Face->family_name ? QString::fromUtf8(Face->family_name) : QString();
}

}  // namespace

int CharPreferenceClass(char16_t Ch)
{
    if (Ch >= 0xE000 && Ch <= 0xF8FF)
        return 2;
    if ((Ch >= 0x2E80 && Ch <= 0x2FDF) || (Ch >= 0x3200 && Ch <= 0x33FF) || (Ch >= 0xF900 && Ch <= 0xFAFF)
        || (Ch >= 0xFB00 && Ch <= 0xFDFF) || (Ch >= 0xFE30 && Ch <= 0xFEFF) || (Ch >= 0xFF00 && Ch <= 0xFFEF)
        || Ch == 0x00A0 || (Ch >= 0x2000 && Ch <= 0x200A))
        return 1;
    return 0;
}

bool HasFontSubstitute(const QString& Face, int /*Charset*/)
{
    TFontFileMatch Match;
    if (!MatchFontFile(WithoutAt(Face), 0, false, Match))
        return false;
    // Declared before the face, so it is destroyed after it; FT_Done_FreeType would otherwise free
    // the face first and leave FT_Done_Face a dead handle.
    TFtLibrary Library;
    TFtFace Matched;
    const QByteArray File = Match.FileName.toLocal8Bit();
    // The mask keeps the face number and drops the named-instance bits: 0x20001 opens face 1.
    if (!Library.Handle || FT_New_Face(Library.Handle, File.constData(), Match.FaceIndex & 0xFFFF, &Matched.Handle))
        return false;
    const QString Installed = InstalledFamilyFor(WithoutAt(Face));
    return !Installed.isEmpty() && SameFamily(Installed, FamilyOf(Matched.Handle));
}

bool BuildGlyphToCharMap(const QString& Face, int Weight, bool Italic, int Charset, std::vector<char16_t>& Map)
{
    Map.clear();
    // The cut to 31 UTF-16 units comes before the "@" is removed, so a long vertical name keeps 30
    // units.
    const QString Requested = WithoutAt(Face.left(31));
    TFontFileMatch Match;
    if (Requested.isEmpty() || !MatchFontFile(Requested, Weight > 0 ? Weight : 0, Italic, Match))
        return false;
    TFtLibrary Library;
    TFtFace Font;
    const QByteArray File = Match.FileName.toLocal8Bit();
    if (!Library.Handle || FT_New_Face(Library.Handle, File.constData(), Match.FaceIndex & 0xFFFF, &Font.Handle))
        return false;
    if (!SameFamily(Requested, FamilyOf(Font.Handle)) && !HasFontSubstitute(Requested, Charset))
        return false;
    if (Charset == SymbolCharset)
        FT_Select_Charmap(Font.Handle, FT_ENCODING_MS_SYMBOL);  // keeps the Unicode map when there is none

    std::vector<FT_UInt> Glyphs(0x10000, 0);
    FT_UInt Last = 0;
    // The counter is wider than 16 bits because a char16_t would wrap after 0xFFFF and the loop
    // would not end.
    for (char32_t Ch = 1; Ch <= 0xFFFF; ++Ch) {
        const FT_UInt g = FT_Get_Char_Index(Font.Handle, FT_ULong(Ch));
        Glyphs[Ch] = g;
        if (g != 0xFFFF && g > Last)
            Last = g;
    }
    if (Last == 0)
        return false;
    // Sized by the highest glyph reached, not by the font's glyph count, so callers must check an
    // index against the size.
    Map.assign(size_t(Last) + 1, 0);
    std::vector<quint8> Preference(size_t(Last) + 1, 255);
    for (char32_t Ch = 1; Ch <= 0xFFFF; ++Ch) {
        const FT_UInt g = Glyphs[Ch];
        if (g == 0 || g == 0xFFFF)
            continue;
        const int Class = CharPreferenceClass(char16_t(Ch));
        // 255 lies above every class, so the first character always enters. U+2F00 (class 1) gives
        // way to a later U+4E00 (class 0) on the same glyph; within a class the lowest code point
        // stays.
        if (Class < Preference[g]) {
            Map[g] = char16_t(Ch);
            Preference[g] = quint8(Class);
        }
    }
    return true;
}
