// The embedded font programs as WOFF @font-face rules: for every PDF font
// over a program, a character map that sends exactly the code points the
// text output writes for that font to the program's glyphs, and the program
// reduced to the glyphs in use.

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/fonts/cff_font.h"
#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_fonts.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint32 FourPerEmSpace = 0x2005;

// The code point the text output writes for a code.
quint32 CodePointOf(const TPDFFont& Font, const THtCMap* Map, quint32 Code)
{
    quint32 Value = (Code + quint32(Font.PrivateBase)) & 0xFFFF;
    if (Font.MappingKind != pmkPrivate && Map)
        if (const PCMAPRec Rec = const_cast<THtCMap*>(Map)->Find(Code);
            Rec && (Rec->Ligature.isEmpty() || Rec->CBase == PresentationLigature(Rec->Ligature)))
            Value = Code + Rec->CBase - Rec->CStart;
    return Value == 9 ? FourPerEmSpace : Value;
}

// The rule of the font's face; a bold or italic face says so, and the text
// that asks for that style then uses it as it is.
void WriteFontFaceRule(TOTFFont& OTF, const TPDFFont& Font, TFastString& Builder)
{
    QString Descriptors;
    if (Font.Bold())
        Descriptors += QStringLiteral("font-weight:bold;");
    if (Font.Italic())
        Descriptors += QStringLiteral("font-style:italic;");
    OTF.WriteFontFaceCSS(CssEscapeFontFace(Font.FontName), Builder, Descriptors);
    Builder.Add(u"\r\n");
}

const THtCMap* MapOf(const TPDFFont& Font)
{
    return Font.MappingKind == pmkEncoding ? Font.EncodingMap() : Font.ToUnicode();
}

// Code point to glyph pairs, the first glyph of a code point kept, and the
// glyph set (bit g mod 8 of byte g div 8).
class TWebFontMap
{
public:
    // Outlines: the components of composite glyphs join the set with them.
    TWebFontMap(int GlyphCount, const TOTFGlyphTable* Outlines = nullptr)
        : Glyphs(GlyphCount / 8 + 1, '\0'), FGlyphCount(GlyphCount), FOutlines(Outlines)
    {}

    void Add(quint32 CodePoint, int Glyph)
    {
        if (Glyph < 0 || Glyph >= FGlyphCount || FTaken.contains(CodePoint))
            return;
        FTaken.insert(CodePoint);
        Map.AddRec(CodePoint, CodePoint, Glyph);
    }
    void Use(int Glyph, int Depth = 0)
    {
        if (Glyph < 0 || Glyph >= FGlyphCount || Used(Glyph))
            return;
        Glyphs[Glyph / 8] = char(quint8(Glyphs[Glyph / 8]) | (1 << (Glyph % 8)));
        if (FOutlines && Glyph < FOutlines->Count() && Depth < MaxComponentDepth
            && FOutlines->Glyphs[std::size_t(Glyph)].IsComposite())
            for (const quint16 Part : CompositeGlyphComponents(FOutlines->Glyphs[std::size_t(Glyph)]))
                Use(Part, Depth + 1);
    }
    bool Used(int Glyph) const
    {
        return Glyph >= 0 && Glyph < FGlyphCount && (quint8(Glyphs[Glyph / 8]) & (1 << (Glyph % 8)));
    }

    THtCMap Map;
    QByteArray Glyphs;

private:
    static constexpr int MaxComponentDepth = 8;
    int FGlyphCount;
    const TOTFGlyphTable* FOutlines;
    QSet<quint32> FTaken;
};

int MappedGlyph(const QByteArray& CIDToGID, qint64 Code)
{
    if (Code < 0 || 2 * Code + 1 >= CIDToGID.size())
        return 0;
    return (quint8(CIDToGID[2 * Code]) << 8) | quint8(CIDToGID[2 * Code + 1]);
}

bool HasAdvance(const TOTFFont& OTF, int Glyph)
{
    return !OTF.HMtxTable || OTF.AdvanceWidth(quint32(Glyph)) != 0;
}

// The subtable that the codes of a simple TrueType font reach.
const TCMAPFormatTable* ChooseSubtable(const TOTFFont& OTF)
{
    const TOTFCMAPTable* CMap = OTF.CMapTable;
    if (!CMap)
        return nullptr;
    auto Find = [&](auto Accept) -> const TCMAPFormatTable* {
        for (int i = 0; i < CMap->Count(); ++i)
            if (Accept(*CMap->GetSubtable(i)))
                return CMap->GetSubtable(i);
        return nullptr;
    };
    const TCMAPFormatTable* Found =
        Find([](const TCMAPFormatTable& T) { return T.PlatformID == 3 && T.EncodingID == 1; });
    if (!Found)
        Found = Find([](const TCMAPFormatTable& T) { return T.PlatformID == 0; });
    if (!Found)
        Found = Find([](const TCMAPFormatTable& T) { return T.Format == 6; });
    if (!Found)
        Found = Find([](const TCMAPFormatTable& T) { return T.Format == 4 && T.PlatformID == 3; });
    if (!Found)
        Found = Find([](const TCMAPFormatTable& T) { return T.Format == 4; });
    if (!Found)
        Found = Find([](const TCMAPFormatTable& T) { return T.Format == 0; });
    if (auto* F4 = dynamic_cast<const TCMAPFormat4Table*>(Found);
        F4 && !F4->Segments.empty() && F4->Segments.front().EndCode > 0xEFFF)
        Found = Find([](const TCMAPFormatTable& T) { return T.Format == 0; });
    return Found;
}

void SfntType0(const TPDFFont& Font, const TOTFFont& OTF, int GlyphCount, TWebFontMap& W)
{
    const QByteArray& C2G = Font.CIDToGIDMap;
    const bool Mapped = !C2G.isEmpty();
    const THtCMap* Map = MapOf(Font);
    const qint64 MapCodes = C2G.size() / 2;
    switch (Font.MappingKind) {
    case pmkEncoding:
        if (Mapped) {
            for (qint64 Code = 0; Code < std::max<qint64>(GlyphCount, MapCodes); ++Code)
                if (const int G = GlyphOfCode(Font, Code); G > 0) {
                    W.Add(CodePointOf(Font, Map, quint32(Code)), G);
                    if (Font.IsCodeUsed(quint32(Code)))
                        W.Use(G);
                }
        } else {
            for (int G = 1; G < GlyphCount; ++G)
                if (HasAdvance(OTF, G)) {
                    W.Add(CodePointOf(Font, Map, quint32(G)), G);
                    if (Font.IsCodeUsed(quint32(G)))
                        W.Use(G);
                }
        }
        break;
    case pmkToUnicode:
        if (Mapped) {
            for (qint64 Code = 0; Code < MapCodes; ++Code) {
                const int G = MappedGlyph(C2G, Code);
                W.Use(G);
                if (G != 0)
                    W.Add(CodePointOf(Font, Map, quint32(Code)), G);
            }
        } else {
            for (int G = 1; G < GlyphCount; ++G)
                if (HasAdvance(OTF, G)) {
                    if (Font.IsCodeUsed(quint32(G)))
                        W.Use(G);
                    W.Add(CodePointOf(Font, Map, quint32(G)), G);
                }
        }
        break;
    default:
        W.Glyphs.clear();
        if (Mapped) {
            for (qint64 Code = 0; Code < MapCodes; ++Code)
                if (const int G = MappedGlyph(C2G, Code); G != 0)
                    W.Add(quint32((Code + Font.PrivateBase) & 0xFFFF), G);
        } else {
            for (int G = 1; G < GlyphCount; ++G)
                if (HasAdvance(OTF, G) && Font.IsCodeUsed(quint32(G)))
                    W.Add(quint32((G + Font.PrivateBase) & 0xFFFF), G);
        }
        break;
    }
}

void SfntSimple(const TPDFFont& Font, const TOTFFont& OTF, int GlyphCount, TWebFontMap& W)
{
    const TCMAPFormatTable* Table = ChooseSubtable(OTF);
    if (!Table)
        return;
    const bool Unicode = Table->PlatformID == 0 || (Table->PlatformID == 3 && Table->EncodingID == 1);
    const THtCMap* Map = MapOf(Font);
    auto Pair = [&](quint32 Code, quint32 Glyph, quint32 CodePoint) {
        if (Glyph == 0 || int(Glyph) >= GlyphCount)
            return;
        W.Use(int(Glyph));
        W.Add(CodePoint == 9 ? FourPerEmSpace : CodePoint, int(Glyph));
        Q_UNUSED(Code);
    };
    const quint32 Last = Font.LastChar > 0 ? quint32(std::min(Font.LastChar, 0xFFFF)) : 0xFFFF;
    if (!Unicode && Font.EncodingMap() && Font.ToUnicode()) {
        for (const THtCMapRec& Rec : Font.EncodingMap()->Records())
            for (quint64 C = Rec.CStart; C <= std::min(Rec.CEnd, Last); ++C) {
                quint32 G = Table->CharToGlyph(quint32(C));
                if (G == 0 && C < 0x100)
                    G = Table->CharToGlyph(0xF000 | quint32(C));
                Pair(quint32(C), G, CodePointOf(Font, Map, quint32(C)));
            }
        return;
    }
    // The code points the encoding gives reach their glyphs through a
    // Unicode subtable too, also those above the last code.
    if (Unicode && Font.MappingKind == pmkEncoding && Font.EncodingMap())
        for (const THtCMapRec& Rec : Font.EncodingMap()->Records())
            for (quint64 C = Rec.CStart; C <= std::min(Rec.CEnd, Last); ++C) {
                const quint32 CodePoint = CodePointOf(Font, Map, quint32(C));
                Pair(quint32(C), Table->CharToGlyph(CodePoint), CodePoint);
            }
    const quint32 End = std::min(Last, std::max<quint32>(Table->LastCode(), Table->Format == 0 ? 0xFF : 0));
    for (quint32 C = 0; C <= End; ++C) {
        const quint32 G = Table->CharToGlyph(C);
        if (G != 0)
            Pair(C, G, Unicode ? C : CodePointOf(Font, Map, (Table->PlatformID == 3 && C >= 0xF000) ? C & 0xFF : C));
    }
}

void WriteSfntFont(const TPDFFont& Font, TOTFFont& OTF, TFastString& Builder)
{
    const int GlyphCount = Font.FontStream->GlyphCount();
    TWebFontMap W(GlyphCount, OTF.GlyfTable);
    if (Font.Kind == pfkType0)
        SfntType0(Font, OTF, GlyphCount, W);
    else
        SfntSimple(Font, OTF, GlyphCount, W);
    W.Map.Sort();
    OTF.GlyphSubset = OTF.CFFTable ? QByteArray() : W.Glyphs;
    std::unique_ptr<TOTFTable> Own = OTF.CMapTable ? OTF.ExtractTable(OTF.CMapTable) : nullptr;
    OTF.CMapTable = nullptr;
    struct TPutBack
    {
        TOTFFont& OTF;
        std::unique_ptr<TOTFTable>& Own;
        ~TPutBack()
        {
            OTF.DeleteTable(OTFTag("cmap"));
            OTF.CMapTable = static_cast<TOTFCMAPTable*>(Own.get());
            if (Own)
                OTF.AddTable(std::move(Own));
            OTF.GlyphSubset.clear();
        }
    } PutBack{OTF, Own};
    OTF.RebuildCMap(Font, W.Map.Count() > 0 ? &W.Map : nullptr);
    WriteFontFaceRule(OTF, Font, Builder);
}

void WriteCFFFont(TPDFFontStream& Stream, const TPDFFont& Font, TFastString& Builder)
{
    TCFFFont& CFF = *Stream.CFFFont;
    const int GlyphCount = Stream.GlyphCount();
    TWebFontMap W(GlyphCount);
    const THtCMap* Map = MapOf(Font);
    CFF.Widths.assign(std::size_t(GlyphCount), 0);
    const int Names = int(CFF.Glyphs.size());
    const bool CIDKeyed = CFF.IsCIDFont;
    auto WidthOf = [&](int Glyph, quint32 Code) {
        if (Glyph >= 0 && Glyph < GlyphCount && CFF.Widths[std::size_t(Glyph)] == 0)
            CFF.Widths[std::size_t(Glyph)] = Font.CodeWidth(Code);
    };
    if (Font.Kind == pfkType1 && Font.EncodingMap() && !CIDKeyed) {
        const auto& Records = Font.EncodingMap()->Records();
        for (std::size_t i = 0; i < Records.size(); ++i) {
            const THtCMapRec& Rec = Records[i];
            const int G = CFF.GlyphNames.isEmpty() ? int(i) : CFF.GlyphIndexByName(Rec.Name);
            if (G < 0)
                continue;
            WidthOf(G, Rec.CStart);
            quint32 CodePoint = CodePointOf(Font, Map, Rec.CStart);
            if (Font.MappingKind == pmkToUnicode) {
                const PCMAPRec U = Font.ToUnicode()->Find(Rec.CStart);
                if ((U && !U->Ligature.isEmpty()) || (Rec.CStart == 160 && CodePoint == 0x20))
                    continue;
            }
            W.Add(CodePoint, G);
            W.Use(G);
        }
    } else if (Font.Kind == pfkType1 || Font.Kind == pfkType0) {
        for (int G = 0; G < std::min(Names, GlyphCount); ++G) {
            const quint32 Code = CIDKeyed || Font.MappingKind == pmkToUnicode || Font.Kind == pfkType1
                                     ? CFF.Glyphs[std::size_t(G)].Code
                                     : quint32(G);
            WidthOf(G, Code);
            const quint32 CodePoint = CodePointOf(Font, Map, Code);
            if (CodePoint != 0 || G == 0)
                W.Add(CodePoint, G);
            W.Use(G);
        }
    } else {
        for (int G = 0; G < std::min(Names, GlyphCount); ++G)
            WidthOf(G, CFF.Glyphs[std::size_t(G)].Code);
        W.Glyphs.clear();
    }
    W.Map.Sort();
    if (!Stream.Generated) {
        Stream.Generated = std::make_unique<TOTFFont>();
        CFF.ToUnicode = W.Map.Count() > 0 ? &W.Map : nullptr;
        Stream.Generated->CreateFromCFF(CFF);
    }
    TOTFFont& OTF = *Stream.Generated;
    OTF.GlyphSubset = W.Glyphs;
    OTF.RebuildCMap(Font, W.Map.Count() > 0 ? &W.Map : nullptr);
    WriteFontFaceRule(OTF, Font, Builder);
    OTF.GlyphSubset.clear();
    CFF.ToUnicode = nullptr;
}

}  // namespace

void TPDFDocument::WriteWebFonts(TFastString& Builder)
{
    for (auto& Stream : FontStreams) {
        if (!Stream->Loaded())
            continue;
        for (TPDFFont* Font : Stream->Fonts) {
            try {
                if (Stream->OTF)
                    WriteSfntFont(*Font, *Stream->OTF, Builder);
                else
                    WriteCFFFont(*Stream, *Font, Builder);
            } catch (const std::exception& Error) {
                if (IsFatalPDFException(Error))
                    throw;
                ReportPDFDocumentDiagnostic([&] {
                    return QStringLiteral("the font %1 has no web font: %2")
                        .arg(Font->FontName, QString::fromUtf8(Error.what()));
                });
            }
        }
        Stream->Generated.reset();
    }
}
