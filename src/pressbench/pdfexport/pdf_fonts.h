#pragma once
// The fonts of the PDF writer: the standard Type 1 fonts (never embedded)
// and installed TrueType fonts, measured through the gdi layer, embedded as
// subsets, and written either with WinAnsi encoding or as a Type0 composite
// companion (Identity-H, two bytes per code). Widths are 1/1000 em.

#include "platform/gdi/gdi_fonts.h"
#include "pressbench/pdfexport/pdf_info.h"

#include <QString>

#include <bitset>
#include <memory>
#include <vector>

class TPdfDocument;
class TPdfFontPlacement;
class TPdfFontTrueType;

enum TPdfFontStyle : quint8
{
    pfsBold = 1,
    pfsItalic = 2,
    pfsUnderline = 4,
    pfsStrikeOut = 8
};
using TPdfFontStyles = quint8;

// Windows-1252 (WinAnsiEncoding): the character of a code (undefined codes
// give their own value). WinAnsiCode (pdf_text_runs.h) goes the other way.
char16_t WinAnsiToUnicode(quint8 Code);

class TPdfFont : public TPdfDictionaryWrapper
{
public:
    // The dictionary is numbered in AXref (which owns it).
    TPdfFont(TPdfObjectMgr* AXref, const QByteArray& AName);

    const QByteArray& Name() const { return fName; }
    const QByteArray& ShortCut() const { return fShortCut; }
    void SetShortCut(const QByteArray& Value) { fShortCut = Value; }
    bool Unicode() const { return fUnicode; }
    // 0 for a standard font, else the document's family index + 1.
    int TrueTypeFontsIndex() const { return fTrueTypeFontsIndex; }
    bool IsTrueType() const { return fTrueTypeFontsIndex != 0; }
    int FirstChar() const { return fFirstChar; }
    int LastChar() const { return fLastChar; }
    int DefaultWidth() const { return fDefaultWidth; }
    int Ascent() const { return fAscent; }
    int Descent() const { return fDescent; }
    bool ContentUsed() const { return fContentUsed; }
    void SetContentUsed(bool Value) { fContentUsed = Value; }
    const std::bitset<256>& WinAnsiUsed() const { return fWinAnsiUsed; }

    // Width of the byte at APos (0-based) of AText.
    virtual int GetAnsiCharWidth(QByteArrayView AText, int APos) const;
    // The font as a TrueType font, or null: asked for every text run.
    virtual TPdfFontTrueType* AsTrueType() { return nullptr; }
    void AddUsedWinAnsiChar(quint8 aChar) { fWinAnsiUsed.set(aChar); }

protected:
    QByteArray fName;
    QByteArray fShortCut;
    int fFirstChar = 0;
    int fLastChar = 0;
    quint16 fDefaultWidth = 0;
    int fAscent = 0;
    int fDescent = 0;
    bool fUnicode = false;
    int fTrueTypeFontsIndex = 0;
    std::bitset<256> fWinAnsiUsed;
    bool fContentUsed = false;
};

class TPdfFontWinAnsi : public TPdfFont
{
public:
    using TPdfFont::TPdfFont;

    int GetAnsiCharWidth(QByteArrayView AText, int APos) const override;
    // Codes 32 to 255 (index code - 32); empty when the font has no table.
    const std::vector<quint16>& WinAnsiWidth() const { return fWinAnsiWidth; }

protected:
    std::vector<quint16> fWinAnsiWidth;
};

// The published core-font metrics of the Times and Helvetica families
// (Family: 0 Times, 1 Helvetica): ascent, descent, then the widths of the
// WinAnsi codes 32 to 255 (226 values); null for Courier (fixed 600).
const qint16* StandardFontWidths(int Family);

class TPdfFontType1 : public TPdfFontWinAnsi
{
public:
    // WidthArray: a StandardFontWidths table or null.
    TPdfFontType1(TPdfObjectMgr* AXref, const QByteArray& AName, const qint16* WidthArray);
};

struct TUsedWide
{
    quint16 Width = 0;
    quint16 Glyph = 0;
};
struct TPdfGlyphLogicalText
{
    quint16 Glyph = 0;
    QString Text;
};
struct TPdfUsedAstral
{
    char32_t CodePoint = 0;
    quint16 Glyph = 0;
    quint16 Width = 0;
};
struct TPdfUsedShaped
{
    quint16 Glyph = 0;
    quint16 Width = 0;
};
struct TPdfCidAlias
{
    char16_t Code = 0;
    quint16 Glyph = 0;
    quint16 Cid = 0;
};
struct TPdfFormChar
{
    quint16 Glyph = 0;
    char16_t Ch = 0;
};
struct TPdfGsubEdge
{
    quint16 Dst = 0;
    quint8 Kind = 0;  // 0 single/alternate/reverse, 1 ligature, 2 first of a multiple, 3 later of it
    quint8 Prio = 0;
    quint16 Src = 0;
    quint16 CompCount = 0;
    quint32 Comp = 0;
};
struct TPdfGlyphTextChoice
{
    quint16 Glyph = 0;
    QString Arabic;
    QString Persian;
    bool Urdu = false;
};

// An installed TrueType font: a WinAnsi object owning the GDI font, the
// widths, the descriptor, the embedded file and every registration list,
// and its Unicode companion created on first need. Calls on the companion
// act on the WinAnsi object unless said otherwise.
class TPdfFontTrueType : public TPdfFontWinAnsi
{
public:
    // Without AWinAnsiFont: a WinAnsi object; with it: its companion. The
    // font enrols itself with ADoc, which owns it from then on.
    TPdfFontTrueType(TPdfDocument* ADoc, int AFontIndex, TPdfFontStyles AStyle, const LOGFONTW& ALogFont,
                     TPdfFontTrueType* AWinAnsiFont = nullptr);
    ~TPdfFontTrueType() override;

    TPdfFontTrueType* AsTrueType() override { return this; }
    TPdfDocument* Doc() const { return fDoc; }
    TPdfFontStyles Style() const { return fStyle; }
    bool FixedWidth() const { return fFixedWidth; }
    bool IsSymbolFont() const { return fWinAnsiFont->fIsSymbolFont; }
    // Whether the font has no glyph for a character of the WinAnsi set
    // (the set's glyphs are looked up once per font).
    bool LacksWinAnsiChar(char16_t aChar);
    bool WideCharUsed() const { return !fWinAnsiFont->fUsedWideChar.empty(); }
    TPdfFontTrueType* UnicodeFont() const { return fUnicodeFont; }
    TPdfFontTrueType* WinAnsiFont() const { return fWinAnsiFont; }
    const LOGFONTW& LogFont() const { return fLogFont; }
    HFONT HGDI() const { return fHGDI; }
    const TEXTMETRICW& TextMetrics() const { return fM; }
    const OUTLINETEXTMETRICW& OutlineMetrics() const { return fOTM; }

    // The companion (created with the WinAnsi object's document, family
    // index, style and LOGFONT).
    TPdfFontTrueType* CreateUnicodeFont();
    // Registers a character of composite text; answers its index in
    // UsedWideChar()/UsedWide().
    int FindOrAddUsedWideChar(char16_t aWideChar);
    const std::vector<char16_t>& UsedWideChar() const { return fWinAnsiFont->fUsedWideChar; }
    const std::vector<TUsedWide>& UsedWide() const { return fWinAnsiFont->fUsedWide; }
    int GetWideCharWidth(char16_t aWideChar);
    // The glyph in the full character map, nothing registered; 0 when absent.
    quint16 GlyphOfChar(char16_t aWideChar);
    // The code written for the character: its alias code, else Glyph.
    quint16 CidOfChar(char16_t aWideChar, quint16 Glyph) const;
    void AddCidAlias(int Index);
    bool HasCidAliases() const { return !fWinAnsiFont->fCidAlias.empty(); }

    // Index in UsedAstral(), -1 when the font has no glyph.
    int FindOrAddUsedAstral(char32_t aCodePoint);
    const std::vector<TPdfUsedAstral>& UsedAstral() const { return fWinAnsiFont->fUsedAstral; }
    int FindOrAddUsedShaped(quint16 Glyph);
    const std::vector<TPdfUsedShaped>& UsedShaped() const { return fWinAnsiFont->fUsedShaped; }
    // The code of a glyph that came from shaping, and its width.
    quint16 MapShapedGlyph(quint16 Glyph, int& Width);
    // The code of an empty zero-width U+200B glyph, 0 when none.
    quint16 ZeroWidthSpaceGlyph();
    // A bold style over a regular-weight face that will be embedded.
    bool FakeBoldNeeded();
    // Kerned advances and fallback faces as the layout measures them (kept
    // by the WinAnsi object).
    TPdfFontPlacement& Placement();
    // Writes widths, descendant font, ToUnicode and the embedded subset.
    void FinalizeFontObjects();

    // TrueType tables and glyph text (pdf_truetype.cpp).
    quint16 AstralGlyph(char32_t aCodePoint);
    // A table of this font through a scratch device context; empty on failure.
    QByteArray ReadFontTable(quint32 Tag) const;
    // Whether the font has PostScript outlines (a "CFF " table): such a font
    // embeds only as the composite font, so all its text goes there.
    bool CffOutlines();
    // The glyph count of the font's "maxp" table, -1 when unavailable.
    int NumGlyphs();
    TPdfStream* CidToGidMapStream();
    void BuildReverseMaps();
    bool GlyphHasReverseText(quint16 Glyph) const;
    bool GlyphIsArabicFormB(quint16 Glyph) const;
    void BuildGsubEdges();
    QString GlyphText(quint16 Glyph, int Depth, bool Normalize);
    void RegisterShapedGlyphText(const quint16* Glyphs, int Count);
    void AddGlyphLogicalText(quint16 Glyph, const QString& Text);
    int FindGlyphLogicalText(quint16 Glyph) const;
    const std::vector<TPdfGlyphLogicalText>& GlyphLogicalTexts() const { return fWinAnsiFont->fGlyphLogicalText; }
    void ResolveGlyphTextChoices();

private:
    friend class TPdfTTF;

    // The font file goes into the PDF (aliases need it).
    bool WillEmbedFile() const;
    // ... and this family is not on the ignore list.
    bool WillEmbed() const;
    int FullMapIndex(char16_t aWideChar);
    int GlyphWidth(quint16 Glyph);
    void FixedPitchAnsiWidths();
    bool ArabicPersianChoice(quint16 Glyph, TPdfGlyphTextChoice& Choice) const;
    void FinalizeUnicodeObjects();
    void FinalizeWinAnsiObjects();
    void EmbedFontFile();
    std::vector<quint16> SubsetKeepList(quint16& Flags) const;
    quint16 CollectionIndexOf(const QByteArray& Collection, int NumFonts) const;
    void WriteToUnicode(TPdfWrite& Out) const;

    TPdfFontStyles fStyle = 0;
    TPdfDocument* fDoc = nullptr;
    std::vector<char16_t> fUsedWideChar;
    std::vector<TUsedWide> fUsedWide;
    std::vector<TPdfGlyphLogicalText> fGlyphLogicalText;
    std::vector<TPdfUsedAstral> fUsedAstral;
    std::vector<TPdfUsedShaped> fUsedShaped;
    std::vector<TPdfCidAlias> fCidAlias;
    std::vector<quint16> fSharedGlyphOwners;
    int fNumGlyphs = 0;  // 0 not read, -1 unavailable

    std::vector<quint16> fGlyphTextTried;
    bool fRevBuilt = false;
    bool fGsubBuilt = false;
    std::vector<char16_t> fRevBase;
    std::vector<char16_t> fRevForm;
    std::vector<TPdfGsubEdge> fGsubEdges;
    std::vector<qint32> fGsubStart;
    std::vector<quint16> fGsubComp;
    int fGsubBudget = 0;
    std::vector<TPdfFormChar> fFormChars;
    std::vector<TPdfGlyphTextChoice> fGlyphChoices;

    std::unique_ptr<TPdfFontPlacement> fPlacement;
    quint16 fZwspGlyph = 0;
    bool fZwspChecked = false;
    std::bitset<224> fWinAnsiMissing;  // codes 32 to 255 without a glyph
    bool fWinAnsiMissingRead = false;
    QByteArray fCmap12;
    quint32 fCmap12Ofs = 0;
    bool fCmap12Read = false;

    HFONT fHGDI;
    bool fFixedWidth = false;
    TPdfDictionary* fFontDescriptor = nullptr;
    TPdfStream* fFontFile2 = nullptr;
    TPdfFontTrueType* fUnicodeFont = nullptr;
    TPdfFontTrueType* fWinAnsiFont = nullptr;
    bool fIsSymbolFont = false;
    quint8 fFakeBold = 0;     // 0 not decided, 1 not needed, 2 needed
    quint8 fCffOutlines = 0;  // 0 not read, 1 TrueType outlines, 2 CFF
    LOGFONTW fLogFont;
    TEXTMETRICW fM;
    OUTLINETEXTMETRICW fOTM;
};

// The font as a TrueType font; null for other fonts and for null.
inline TPdfFontTrueType* TrueTypeOf(TPdfFont* AFont)
{
    return AFont ? AFont->AsTrueType() : nullptr;
}
