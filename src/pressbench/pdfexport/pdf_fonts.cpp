/*
 * Builds the PDF font objects for the standard Type 1 faces and for TrueType fonts, and records
 * which characters and glyphs the text uses. A TrueType font is a pair: a WinAnsi object that owns
 * the GDI font and the shared usage lists, and a Type0 object, made on demand, whose own lists
 * hold the font's character map. While pages are written, the lookup methods add to the usage
 * lists; finalizing turns these into widths, a subset font file and a ToUnicode map. The WinAnsi
 * object must be finalized before its partner, which reads the embedded file and the prefixed name
 * from it.
 */
#include "pressbench/pdfexport/pdf_fonts.h"

#include "pressbench/canvas/standard_font_widths.h"

#include "pressbench/pdfexport/pdf_cff.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_font_placement.h"
#include "pressbench/pdfexport/pdf_geometry.h"
#include "pressbench/pdfexport/pdf_text_runs.h"
#include "pressbench/pdfexport/pdf_truetype.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "platform/codepage/windows_code_pages.h"
#include "platform/fontsubset/font_package.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font_object.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

struct TWinAnsiTables
{
    std::array<char16_t, 256> ToUnicode{};
    TWinAnsiTables()
    {
        for (int Code = 0; Code < 256; ++Code) {
            const char Byte = char(Code);
            // Byte 0x80 gives U+20AC. A byte without a single valid character keeps its own
            // number, so 0x81 gives U+0081 and the table has no holes.
            const QString Ch = CodePageToUnicode(1252, QByteArrayView(&Byte, 1));
            ToUnicode[size_t(Code)] =
                Ch.size() == 1 && Ch[0] != QChar::ReplacementCharacter ? Ch[0].unicode() : char16_t(Code);
        }
    }
};

const TWinAnsiTables& WinAnsi()
{
    static const TWinAnsiTables Tables;
    return Tables;
}

// Reads a big-endian 16-bit value; the caller must have checked that two bytes exist at At. The
// casts to uchar stop bytes above 127 from being sign-extended.
quint16 BE16(const QByteArray& B, qsizetype At)
{
    return quint16((uchar(B[At]) << 8) | uchar(B[At + 1]));
}

// Converts font units to thousandths of an em: 1024 at 2048 units per em gives 500. The 64-bit
// product avoids overflow, and a missing em size leaves the value unchanged.
int Scaled(int Value, int UnitsPerEm)
{
    return UnitsPerEm > 0 ? int(qint64(Value) * 1000 / UnitsPerEm) : Value;
}

// Keeps the list ascending and free of duplicates. Index receives the position whether the value
// was inserted or found, which lets callers keep a parallel list in step: adding 5 to {3, 7}
// returns true with index 1, adding 7 returns false with index 1.
template <class T>
bool InsertSorted(std::vector<T>& List, T Value, size_t* Index = nullptr)
{
    const auto It = std::lower_bound(List.begin(), List.end(), Value);
    if (Index)
        *Index = size_t(It - List.begin());
    if (It != List.end() && *It == Value)
        return false;
    List.insert(It, Value);
    return true;
}

// The text is written as UTF-16 units, so a code point above U+FFFF takes two groups: U+1D400
// becomes D835 DC00.
void AddToUnicodeLine(TPdfWrite& W, quint16 Code, QStringView Text)
{
    W.Add('<').AddHex4(Code).Add("> <");
    for (QChar C : Text)
        W.AddHex4(C.unicode());
    W.Add(">\n");
}

// Writes the entries i < Count that Wanted(i) accepts, in blocks of at most
// 99 (an empty block is left out).
template <class TWanted, class TLine>
void AddBfCharBlocks(TPdfWrite& W, size_t Count, TWanted Wanted, TLine Line)
{
    for (size_t Start = 0; Start < Count; Start += 99) {
        const size_t End = std::min(Count, Start + 99);
        // The number of entries stands before the entries themselves, so Wanted runs twice per
        // index and must answer the same both times. With 250 indices the ranges hold 99, 99 and
        // 52.
        int Entries = 0;
        for (size_t i = Start; i < End; ++i)
            Entries += Wanted(i) ? 1 : 0;
        if (Entries == 0)
            continue;
        W.Add(Entries).Add(" beginbfchar\n");
        for (size_t i = Start; i < End; ++i)
            if (Wanted(i))
                Line(i);
        W.Add("endbfchar\n");
    }
}

}  // namespace

char16_t WinAnsiToUnicode(quint8 Code)
{
    return WinAnsi().ToUnicode[Code];
}

// Families other than 0 and 1 give null, which makes TPdfFontType1 use its fixed width of 600.
const qint16* StandardFontWidths(int Family)
{
    return Family == 0 ? StandardFaceWidths(u"Times-Roman") : Family == 1 ? StandardFaceWidths(u"Helvetica") : nullptr;
}

TPdfFont::TPdfFont(TPdfObjectMgr* AXref, const QByteArray& AName) : fName(AName)
{
    auto* Dict = new TPdfDictionary(AXref);
    AXref->AddObject(Dict);
    SetData(Dict);
}

int TPdfFont::GetAnsiCharWidth(QByteArrayView, int) const
{
    return 0;
}

int TPdfFontWinAnsi::GetAnsiCharWidth(QByteArrayView AText, int APos) const
{
    // The width table starts at code 32, so 'A' (65) is entry 33. The unsigned cast keeps bytes
    // above 127 from becoming negative indices.
    const quint8 Code = quint8(AText[APos]);
    return !fWinAnsiWidth.empty() && Code >= 32 ? fWinAnsiWidth[Code - 32] : fDefaultWidth;
}

TPdfFontType1::TPdfFontType1(TPdfObjectMgr* AXref, const QByteArray& AName, const qint16* WidthArray)
    : TPdfFontWinAnsi(AXref, AName)
{
    FData->AddItem("Type", "Font");
    FData->AddItem("Subtype", "Type1");
    FData->AddItem("Encoding", "WinAnsiEncoding");
    FData->AddItem("FirstChar", 32);
    FData->AddItem("LastChar", 255);
    FData->AddItemName("BaseFont", AName);
    fWinAnsiWidth.assign(224, 0);
    // WidthArray must hold 226 values: ascent, descent, then the widths of codes 32 to 255.
    // Without it the font is treated as fixed-pitch and no Widths entry is written.
    if (WidthArray) {
        fAscent = WidthArray[0];
        fDescent = WidthArray[1];
        std::transform(WidthArray + 2, WidthArray + 226, fWinAnsiWidth.begin(), [](qint16 W) { return quint16(W); });
        FData->AddItem("Widths", std::make_unique<TPdfArray>(AXref, fWinAnsiWidth.data(), 224));
    } else {
        fDefaultWidth = 600;
        fAscent = 833;
        fDescent = -300;
        fWinAnsiWidth.assign(224, fDefaultWidth);
    }
}

// Builds either half of the pair. Given AWinAnsiFont, it makes the Type0 half, which copies the
// metrics and borrows the GDI font; without it, it creates the GDI font, measures the 224 WinAnsi
// codes and writes the font descriptor.
TPdfFontTrueType::TPdfFontTrueType(TPdfDocument* ADoc, int AFontIndex, TPdfFontStyles AStyle, const LOGFONTW& ALogFont,
                                   TPdfFontTrueType* AWinAnsiFont)
    : TPdfFontWinAnsi(ADoc->Xref(), QByteArray()), fStyle(AStyle), fDoc(ADoc), fLogFont(ALogFont)
{
    // Stored one higher than the family index; users of this field subtract 1 again.
    fTrueTypeFontsIndex = AFontIndex + 1;
    FData->AddItem("Type", "Font");
    if (AWinAnsiFont) {
        fWinAnsiFont = AWinAnsiFont;
        fUnicode = true;
        fUnicodeFont = this;
        fHGDI = AWinAnsiFont->fHGDI;
        fName = AWinAnsiFont->fName;
        fFixedWidth = AWinAnsiFont->fFixedWidth;
        fDefaultWidth = AWinAnsiFont->fDefaultWidth;
        fAscent = AWinAnsiFont->fAscent;
        fDescent = AWinAnsiFont->fDescent;
        fM = AWinAnsiFont->fM;
        fOTM = AWinAnsiFont->fOTM;
        FData->AddItemName("BaseFont", fName);
        FData->AddItem("Subtype", "Type0");
        FData->AddItem("Encoding", "Identity-H");
        // The font has to be selected before the reader goes through its tables.
        ADoc->SelectFontIntoDC(this);
        TPdfTTF Reader(this);
        // The symbol flag is known once the tables are read, and the shared lookups ask the
        // WinAnsi half for it.
        AWinAnsiFont->fIsSymbolFont = fIsSymbolFont;
        ADoc->EnrollFont(this);
        return;
    }
    fWinAnsiFont = this;
    fHGDI = CreateFontIndirectW(ALogFont);
    fName = ADoc->TrueTypeFontPdfName(AFontIndex, AStyle, this);
    FData->AddItemName("BaseFont", fName);
    FData->AddItem("Subtype", "TrueType");
    FData->AddItem("Encoding", "WinAnsiEncoding");
    const HDC DC = ADoc->SelectFontIntoDC(this);
    GetTextMetricsW(DC, fM);
    GetOutlineTextMetricsW(DC, OutlineTextMetricsSize, &fOTM);
    // The space's width serves as the default for codes that can't be measured.
    qint32 Space = 0;
    if (GetCharWidth32W(DC, 32, 32, &Space))
        fDefaultWidth = quint16(Space);
    fWinAnsiWidth.assign(224, fDefaultWidth);
    // Despite its name, this GDI bit is set for variable-pitch fonts. They are measured code by
    // code; the other branch handles true fixed pitch.
    if (fM.tmPitchAndFamily & TMPF_FIXED_PITCH) {
        for (int Code = 32; Code < 256; ++Code) {
            qint32 Width = 0;
            if (GetCharWidth32W(DC, WinAnsiToUnicode(quint8(Code)), WinAnsiToUnicode(quint8(Code)), &Width))
                fWinAnsiWidth[size_t(Code - 32)] = quint16(Width);
        }
    } else {
        fFixedWidth = true;
        FixedPitchAnsiWidths();
    }

    fFontDescriptor = new TPdfDictionary(ADoc->Xref());
    ADoc->Xref()->AddObject(fFontDescriptor);
    // Written late because the embedded font file is attached to the descriptor when the font is
    // finalized.
    fFontDescriptor->SetSaveAtTheEnd(true);
    fFontDescriptor->AddItem("Type", "FontDescriptor");
    fFontDescriptor->AddItemName("FontName", fName);
    fFontDescriptor->AddItem("Ascent", fOTM.otmAscent);
    fFontDescriptor->AddItem("CapHeight", 666);
    fFontDescriptor->AddItem("Descent", fOTM.otmDescent);
    const QByteArray Post = ReadFontTable(MAKE_TABLE_TAG('p', 'o', 's', 't'));
    // The italic angle is a 16.16 fixed number; its integer part is enough.
    fFontDescriptor->AddItem("ItalicAngle", Post.size() >= 8 ? qint16(BE16(Post, 4)) : 0);
    fFontDescriptor->AddItem("StemV", 87);
    fFontDescriptor->AddItem("Flags", ALogFont.lfCharSet == SYMBOL_CHARSET ? 4 : 32);
    const QByteArray Head = ReadFontTable(MAKE_TABLE_TAG('h', 'e', 'a', 'd'));
    // The four signed bounding box values occupy bytes 36 to 43 of the table, hence the minimum of
    // 44.
    if (Head.size() >= 44) {
        const int Units = BE16(Head, 18);
        fFontDescriptor->AddItem(
            "FontBBox", std::make_unique<TPdfArray>(ADoc->Xref(),
                                                    std::initializer_list<int>{Scaled(qint16(BE16(Head, 36)), Units),
                                                                               Scaled(qint16(BE16(Head, 38)), Units),
                                                                               Scaled(qint16(BE16(Head, 40)), Units),
                                                                               Scaled(qint16(BE16(Head, 42)), Units)}));
    }
    FData->AddItem("FontDescriptor", fFontDescriptor);
    fAscent = fOTM.otmAscent;
    fDescent = fOTM.otmDescent;
    ADoc->EnrollFont(this);
}

TPdfFontTrueType::~TPdfFontTrueType()
{
    // Both halves share one GDI font, so the half that created it deletes it.
    if (fWinAnsiFont == this && fHGDI)
        DeleteObject(fHGDI);
}

TPdfFontPlacement& TPdfFontTrueType::Placement()
{
    // One placement cache serves both halves, as they are the same face.
    TPdfFontTrueType* W = fWinAnsiFont;
    if (!W->fPlacement)
        W->fPlacement = std::make_unique<TPdfFontPlacement>();
    return *W->fPlacement;
}

// Measures the WinAnsi codes of a fixed-pitch font by glyph index in one call, since single glyphs
// may still differ from the common width. If a GDI call fails, or for a symbol font, the widths
// stay at the default.
void TPdfFontTrueType::FixedPitchAnsiWidths()
{
    if (fLogFont.lfCharSet == SYMBOL_CHARSET)
        return;
    QString Text;
    // The no-break space and the soft hyphen are measured as the plain space and hyphen.
    for (int Code = 32; Code < 256; ++Code)
        Text += QChar(Code == 160 ? u' ' : Code == 173 ? u'-' : WinAnsiToUnicode(quint8(Code)));
    std::array<quint16, 224> Glyphs{};
    std::array<qint32, 224> Widths{};
    const HDC DC = fDoc->SelectFontIntoDC(this);
    if (GetGlyphIndicesW(DC, Text, Glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return;
    // Characters the font lacks get the width of glyph 0, the one shown in their place.
    for (quint16& Glyph : Glyphs)
        Glyph = Glyph == MissingGlyph ? 0 : Glyph;
    if (!GetCharWidthI(DC, 0, 224, Glyphs.data(), Widths.data()))
        return;
    for (size_t i = 0; i < Widths.size(); ++i)
        fWinAnsiWidth[i] = quint16(Widths[i]);
}

// Tells whether the font has no glyph for a character that WinAnsi can encode. Characters outside
// WinAnsi, control codes and symbol fonts give false. All 224 answers are read on the first call
// and kept on the WinAnsi half.
bool TPdfFontTrueType::LacksWinAnsiChar(char16_t aChar)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    const int Code = WinAnsiCode(aChar);
    if (Code < 32 || W->fIsSymbolFont)
        return false;
    if (!W->fWinAnsiMissingRead) {
        // Set before the lookup, so a failing call is not repeated for each character.
        W->fWinAnsiMissingRead = true;
        QString Text;
        for (int C = 32; C < 256; ++C)
            Text += QChar(WinAnsiToUnicode(quint8(C)));
        std::array<quint16, 224> Glyphs{};
        if (GetGlyphIndicesW(fDoc->SelectFontIntoDC(W), Text, Glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR)
            for (size_t i = 0; i < Glyphs.size(); ++i)
                W->fWinAnsiMissing[i] = Glyphs[i] == MissingGlyph;
    }
    return W->fWinAnsiMissing[size_t(Code - 32)];
}

// Returns the Type0 half, creating it on the first request. Its constructor reads the font's whole
// character map and enrols it with the document, so the cost falls on the first caller.
TPdfFontTrueType* TPdfFontTrueType::CreateUnicodeFont()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    if (!W->fUnicodeFont)
        W->fUnicodeFont = new TPdfFontTrueType(fDoc, fTrueTypeFontsIndex - 1, fStyle, fLogFont, W);
    return W->fUnicodeFont;
}

// Finds a character in the font's complete map by binary search and returns its index in the Type0
// half's lists, or -1. It does not mark the character as used.
int TPdfFontTrueType::FullMapIndex(char16_t aWideChar)
{
    TPdfFontTrueType* U = CreateUnicodeFont();
    const auto Find = [U](char16_t C) {
        const auto It = std::lower_bound(U->fUsedWideChar.cbegin(), U->fUsedWideChar.cend(), C);
        return It != U->fUsedWideChar.cend() && *It == C ? int(It - U->fUsedWideChar.cbegin()) : -1;
    };
    int Index = Find(aWideChar);
    // Symbol fonts keep their characters at U+F000 plus the byte value, so 'A' (0x41) is also
    // tried as U+F041. The character must convert to exactly one byte of the document's code page
    // without loss.
    if (Index < 0 && U->fIsSymbolFont) {
        bool Lossless = false;
        const QByteArray Byte = UnicodeToCodePage(fDoc->CodePage(), QStringView(&aWideChar, 1), &Lossless);
        if (Lossless && Byte.size() == 1)
            Index = Find(char16_t(0xF000 + uchar(Byte[0])));
    }
    return Index;
}

// Records a character as used and returns its position in the two parallel lists. A later
// insertion shifts the entries behind it: adding B to {A, C} returns 1 and moves C to 2, so use
// the index before adding more.
int TPdfFontTrueType::FindOrAddUsedWideChar(char16_t aWideChar)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    size_t Index = 0;
    if (!InsertSorted(W->fUsedWideChar, aWideChar, &Index))
        return int(Index);
    const int Full = FullMapIndex(aWideChar);
    // A character the font lacks is stored with an empty entry, so the map is not searched for it
    // again.
    const TUsedWide Entry = Full >= 0 ? W->fUnicodeFont->fUsedWide[size_t(Full)] : TUsedWide();
    W->fUsedWide.insert(W->fUsedWide.begin() + qsizetype(Index), Entry);
    // AddCidAlias reads the entry at this index, so it has to run after the insertion.
    if (Entry.Glyph != 0)
        W->AddCidAlias(int(Index));
    return int(Index);
}

quint16 TPdfFontTrueType::GlyphOfChar(char16_t aWideChar)
{
    const int Full = FullMapIndex(aWideChar);
    return Full >= 0 ? fWinAnsiFont->fUnicodeFont->fUsedWide[size_t(Full)].Glyph : 0;
}

// Ignores the list of families excluded from embedding, because such a family is embedded after
// all once its Type0 half has content; see FinalizeWinAnsiObjects.
bool TPdfFontTrueType::WillEmbedFile() const
{
    return fDoc->PDFA() != pdfaNone || fDoc->EmbeddedTTF();
}

bool TPdfFontTrueType::WillEmbed() const
{
    if (fDoc->PDFA() != pdfaNone)
        return true;
    return fDoc->EmbeddedTTF()
           && !fDoc->EmbeddedTTFIgnore().contains(fDoc->TrueTypeFonts().value(fTrueTypeFontsIndex - 1));
}

// Gives a character its own CID when another character already uses the same glyph, so that
// ToUnicode can tell them apart. The first one keeps the glyph number as its CID. In a font of
// 3000 glyphs, a no-break space that shares glyph 3 with the space gets CID 3000, and the next
// alias 3001.
void TPdfFontTrueType::AddCidAlias(int Index)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    const quint16 Glyph = W->fUsedWide[size_t(Index)].Glyph;
    // A CFF font's charset gives each glyph one CID: no aliases there.
    if (InsertSorted(W->fSharedGlyphOwners, Glyph) || !WillEmbedFile() || CffOutlines())
        return;
    // Aliases are numbered from the glyph count upwards; this limit keeps the highest CID at
    // 0xFFFE. An unreadable glyph count yields no aliases.
    if (NumGlyphs() > 0 && qint64(W->fCidAlias.size()) + W->fNumGlyphs <= 0xFFFE)
        W->fCidAlias.push_back(
            TPdfCidAlias{W->fUsedWideChar[size_t(Index)], Glyph, quint16(W->fNumGlyphs + int(W->fCidAlias.size()))});
}

int TPdfFontTrueType::NumGlyphs()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    // Zero means not read yet and -1 means unreadable or empty, so a failed read is not tried
    // again.
    if (W->fNumGlyphs == 0) {
        const QByteArray Maxp = ReadFontTable(MAKE_TABLE_TAG('m', 'a', 'x', 'p'));
        W->fNumGlyphs = Maxp.size() >= 6 && BE16(Maxp, 4) > 0 ? BE16(Maxp, 4) : -1;
    }
    return W->fNumGlyphs;
}

quint16 TPdfFontTrueType::CidOfChar(char16_t aWideChar, quint16 Glyph) const
{
    for (const TPdfCidAlias& Alias : fWinAnsiFont->fCidAlias)
        if (Alias.Code == aWideChar)
            return Alias.Cid;
    return Glyph;
}

// For a character outside WinAnsi, asking for the width also records it as used, and it then goes
// into the subset.
int TPdfFontTrueType::GetWideCharWidth(char16_t aWideChar)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    const int Code = WinAnsiCode(aWideChar);
    if (Code >= 0)
        return Code > 31 && !W->fWinAnsiWidth.empty() ? W->fWinAnsiWidth[size_t(Code - 32)] : W->fDefaultWidth;
    return W->fUsedWide[size_t(FindOrAddUsedWideChar(aWideChar))].Width;
}

int TPdfFontTrueType::GlyphWidth(quint16 Glyph)
{
    qint32 Width = 0;
    if (!GetCharWidthI(fDoc->SelectFontIntoDC(this), 0, 1, &Glyph, &Width))
        return fWinAnsiFont->fDefaultWidth;
    return Width;
}

// Unlike the list of 16-bit characters, this one is appended to, so indices stay valid. Returns
// -1, storing nothing, when the font has no glyph for the code point.
int TPdfFontTrueType::FindOrAddUsedAstral(char32_t aCodePoint)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    for (size_t i = 0; i < W->fUsedAstral.size(); ++i)
        if (W->fUsedAstral[i].CodePoint == aCodePoint)
            return int(i);
    const quint16 Glyph = AstralGlyph(aCodePoint);
    if (Glyph == 0)
        return -1;
    W->fUsedAstral.push_back(TPdfUsedAstral{aCodePoint, Glyph, quint16(GlyphWidth(Glyph))});
    return int(W->fUsedAstral.size() - 1);
}

int TPdfFontTrueType::FindOrAddUsedShaped(quint16 Glyph)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    for (size_t i = 0; i < W->fUsedShaped.size(); ++i)
        if (W->fUsedShaped[i].Glyph == Glyph)
            return int(i);
    W->fUsedShaped.push_back(TPdfUsedShaped{Glyph, quint16(GlyphWidth(Glyph))});
    return int(W->fUsedShaped.size() - 1);
}

// Makes sure a glyph chosen by shaping is recorded as used and sets its width. It looks among the
// used characters, then the used shaped glyphs, then the font's full map, and finally records it
// as a shaped glyph without a character. Glyph 0 gets the default width and is not recorded.
quint16 TPdfFontTrueType::MapShapedGlyph(quint16 Glyph, int& Width)
{
    TPdfFontTrueType* W = fWinAnsiFont;
    Width = W->fDefaultWidth;
    for (const TUsedWide& Entry : W->fUsedWide)
        if (Entry.Glyph == Glyph) {
            if (Glyph != 0)
                Width = Entry.Width;
            return Glyph;
        }
    for (const TPdfUsedShaped& Entry : W->fUsedShaped)
        if (Entry.Glyph == Glyph) {
            Width = Entry.Width;
            return Glyph;
        }
    const TPdfFontTrueType* U = CreateUnicodeFont();
    // Glyph 0 is no character's glyph (the map's U+FFFF end segment has it).
    for (size_t i = 0; i < U->fUsedWide.size() && Glyph != 0; ++i)
        if (U->fUsedWide[i].Glyph == Glyph) {
            // A glyph that has a character is recorded under that character, so the ToUnicode map
            // has text for it even if no logical text is known. A ligature mapped at U+FB01 is one
            // example.
            const TUsedWide& Entry = W->fUsedWide[size_t(FindOrAddUsedWideChar(U->fUsedWideChar[i]))];
            Width = Entry.Width;
            return Entry.Glyph;
        }
    if (Glyph != 0)
        Width = W->fUsedShaped[size_t(FindOrAddUsedShaped(Glyph))].Width;
    return Glyph;
}

// Returns the code for writing an invisible zero-width space, or 0 if the font has none that fits:
// the glyph must have zero width and an empty outline. The answer is worked out once.
quint16 TPdfFontTrueType::ZeroWidthSpaceGlyph()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    if (W->fZwspChecked)
        return W->fZwspGlyph;
    W->fZwspChecked = true;
    const int Full = FullMapIndex(u'\u200B');
    if (Full < 0)
        return 0;
    const TUsedWide Entry = W->fUnicodeFont->fUsedWide[size_t(Full)];
    if (Entry.Glyph == 0 || Entry.Width != 0 || GlyphOutlineSize(fDoc->SelectFontIntoDC(W), Entry.Glyph) != 0)
        return 0;
    // Recording the character may create an alias, so this has to precede the CID lookup.
    FindOrAddUsedWideChar(u'\u200B');
    W->fZwspGlyph = CidOfChar(u'\u200B', Entry.Glyph);
    return W->fZwspGlyph;
}

// Tells whether bold must be imitated: the style asks for bold, but the face itself is not bold.
// The finding is cached as 1 for no and 2 for yes, while WillEmbed is asked anew on each call
// because embedding is a document setting.
bool TPdfFontTrueType::FakeBoldNeeded()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    if (W->fFakeBold == 0) {
        bool Needed = false;
        if (W->fStyle & pfsBold) {
            const QByteArray Os2 = ReadFontTable(MAKE_TABLE_TAG('O', 'S', '/', '2'));
            const QByteArray Head = ReadFontTable(MAKE_TABLE_TAG('h', 'e', 'a', 'd'));
            const bool WeightRead = Os2.size() >= 6;
            int Weight = WeightRead ? BE16(Os2, 4) : 0;
            // Some fonts give the weight on a scale of 1 to 9; 4 is read as 400.
            if (Weight >= 1 && Weight <= 9)
                Weight *= 100;
            // With a head table, its bold bit can overrule a low weight. Without one, the weight
            // alone decides, and then it must really have been read.
            if (Head.size() >= 46)
                Needed = Weight < 600 && !(BE16(Head, 44) & 1);
            else
                Needed = WeightRead && Weight < 600;
        }
        W->fFakeBold = Needed ? 2 : 1;
    }
    return W->fFakeBold == 2 && WillEmbed();
}

void TPdfFontTrueType::FinalizeFontObjects()
{
    if (fUnicode)
        FinalizeUnicodeObjects();
    else
        FinalizeWinAnsiObjects();
}

// Writes the used code range with its widths and embeds the font file if required. Usage must be
// complete by now, since the subset is taken from it.
void TPdfFontTrueType::FinalizeWinAnsiObjects()
{
    int First = -1, Last = -1;
    for (int Code = 32; Code < 256; ++Code)
        if (fWinAnsiUsed.test(size_t(Code))) {
            First = First < 0 ? Code : First;
            Last = Code;
        }
    if (First >= 0) {
        fFirstChar = First;
        fLastChar = Last;
        FData->AddItem("FirstChar", First);
        FData->AddItem("LastChar", Last);
        QByteArray Widths = "[";
        // Codes inside the range that were not used get width 0: with 65 and 68 used, the array
        // has four entries, the middle two being 0.
        for (int Code = First; Code <= Last; ++Code)
            Widths += fWinAnsiUsed.test(size_t(Code)) ? QByteArray::number(fWinAnsiWidth[size_t(Code - 32)]) + ' '
                                                      : QByteArray("0 ");
        FData->AddItem("Widths", std::make_unique<TPdfRawText>(Widths + ']'));
    }
    const QStringList& Ignore = fDoc->EmbeddedTTFIgnore();
    // PDF/A requires embedding. Otherwise an excluded family is still embedded when its Type0 half
    // was used, as that text is written as glyph numbers, which mean nothing in another font.
    const bool Embed =
        fDoc->PDFA() != pdfaNone
        || (fDoc->EmbeddedTTF()
            && (Ignore.isEmpty() || !Ignore.contains(fDoc->TrueTypeFonts().value(fTrueTypeFontsIndex - 1))
                || (fUnicodeFont && fUnicodeFont->ContentUsed())));
    if (Embed)
        EmbedFontFile();
}

// Collects what the subset must keep, sorted and without duplicates. The list holds characters as
// long as those suffice; astral characters and shaped glyphs have no 16-bit code, so their
// presence switches the entire list to glyph numbers and sets the matching flag.
std::vector<quint16> TPdfFontTrueType::SubsetKeepList(quint16& Flags) const
{
    std::vector<quint16> Keep;
    const bool ByGlyph = !fUsedAstral.empty() || !fUsedShaped.empty();
    if (ByGlyph) {
        Flags |= TTFCFP_FLAGS_GLYPHLIST;
        // Glyph 0 is the missing-character glyph and belongs in the font.
        Keep.push_back(0);
        for (const TUsedWide& Entry : fUsedWide)
            Keep.push_back(Entry.Glyph);
        for (const TPdfUsedAstral& Entry : fUsedAstral)
            Keep.push_back(Entry.Glyph);
        for (const TPdfUsedShaped& Entry : fUsedShaped)
            Keep.push_back(Entry.Glyph);
    } else
        Keep.insert(Keep.end(), fUsedWideChar.cbegin(), fUsedWideChar.cend());
    for (int Code = 32; Code < 256; ++Code) {
        if (!fWinAnsiUsed.test(size_t(Code)))
            continue;
        // In glyph mode the WinAnsi codes have to be translated as well, since mixing characters
        // and glyph numbers in one list would keep the wrong glyphs. The path through fUnicodeFont
        // leads back to this object.
        if (!ByGlyph)
            Keep.push_back(WinAnsiToUnicode(quint8(Code)));
        else if (fUnicodeFont)
            Keep.push_back(fUnicodeFont->fWinAnsiFont->GlyphOfChar(WinAnsiToUnicode(quint8(Code))));
    }
    std::sort(Keep.begin(), Keep.end());
    Keep.erase(std::unique(Keep.begin(), Keep.end()), Keep.end());
    return Keep;
}

// Attaches the font program to the descriptor, normally as a subset. If no file data can be had,
// the font stays unembedded; if subsetting fails, the complete file is used under the unprefixed
// name.
void TPdfFontTrueType::EmbedFontFile()
{
    const HDC DC = fDoc->SelectFontIntoDC(this);
    quint16 Flags = TTFCFP_FLAGS_SUBSET;
    quint16 Index = 0;
    // The file is shared with the face, not copied: a collection can be
    // tens of megabytes.
    QByteArray Data = FontFileData(DC);
    if (Data.isEmpty())
        return;
    if (Data.startsWith("ttcf")) {
        // The number of faces is at byte 8 of a collection's header; a shorter header counts as
        // one face, leaving Index at 0.
        const int NumFonts = Data.size() >= 12 ? int(qFromBigEndian<quint32>(Data.constData() + 8)) : 1;
        if (NumFonts >= 2)
            Index = CollectionIndexOf(Data, NumFonts);
        Flags |= TTFCFP_FLAGS_TTC;
    }
    const bool Cff = CffOutlines();
    if (!fDoc->EmbeddedWholeTTF()) {
        const std::vector<quint16> Keep = SubsetKeepList(Flags);
        const QByteArray Package = CreateFontPackage(Data, Flags, Index, Keep);
        if (!Package.isEmpty()) {
            Data = StripFontTables(Package);
            TPdfName* FontName = fFontDescriptor->PdfNameByName("FontName");
            const QByteArray Prefixed = FontName->AppendPrefix();
            // The font's name has to match the prefixed name in its descriptor.
            // FinalizeUnicodeObjects later copies it from here.
            FData->AddItemName("BaseFont", Prefixed);
        }
    } else if (Cff && (Flags & TTFCFP_FLAGS_TTC)) {
        // An OpenType font file holds one face: the whole face is taken out
        // of its collection with every glyph.
        std::vector<quint16> All(size_t(std::max(0, NumGlyphs())));
        // Lists glyphs 0 up to the count less one; an unknown count of -1 gives an empty list.
        std::iota(All.begin(), All.end(), quint16(0));
        Data = CreateFontPackage(Data, quint16(Flags | TTFCFP_FLAGS_GLYPHLIST), Index, All);
        if (Data.isEmpty())
            return;
    }
    fFontFile2 = new TPdfStream(fDoc);
    if (Cff) {
        // CFF outlines go under FontFile3 as OpenType, without the Length1 entry that a TrueType
        // program needs.
        fFontFile2->Writer().Add(CffCidsAsGlyphIds(Data));
        fFontFile2->Attributes().AddItem("Subtype", "OpenType");
        fFontDescriptor->AddItem("FontFile3", fFontFile2);
        return;
    }
    fFontFile2->Writer().Add(Data);
    fFontFile2->Attributes().AddItem("Length1", int(Data.size()));
    fFontDescriptor->AddItem("FontFile2", fFontFile2);
}

// Finds which face of a collection this font is, first by family name in a table, then by
// comparing the bytes of the name tables. Face 0 is the answer when neither matches.
quint16 TPdfFontTrueType::CollectionIndexOf(const QByteArray& Collection, int NumFonts) const
{
    quint16 Index = 0;
    if (CollectionFaceIndex(fLogFont.lfFaceName, Index, NumFonts))
        return Index;
    // Families the table does not know: the face whose "name" table is
    // this font's.
    const QByteArray Name = ReadFontTable(MAKE_TABLE_TAG('n', 'a', 'm', 'e'));
    for (int Face = 0; Face < NumFonts && !Name.isEmpty(); ++Face)
        if (gdi::SfntTable(Collection, Face, MAKE_TABLE_TAG('n', 'a', 'm', 'e')) == Name)
            return quint16(Face);
    return 0;
}

// Completes the Type0 font with its descendant CID font, widths and ToUnicode map. The usage data,
// the descriptor and the embedded file come from the WinAnsi half, which must have been finalized
// already.
void TPdfFontTrueType::FinalizeUnicodeObjects()
{
    TPdfFontTrueType* W = fWinAnsiFont;
    // Has to run before WriteToUnicode, which looks up the logical text of glyphs.
    W->ResolveGlyphTextChoices();
    auto* Descendant = new TPdfDictionary(fDoc->Xref());
    fDoc->Xref()->AddObject(Descendant);
    Descendant->SetSaveAtTheEnd(true);
    Descendant->AddItem("Type", "Font");
    Descendant->AddItem("Subtype", W->CffOutlines() ? "CIDFontType0" : "CIDFontType2");
    const QByteArray BaseFont = W->Data()->PdfNameByName("BaseFont")->Value;
    Descendant->AddItemName("BaseFont", BaseFont);
    // Aliases are CIDs beyond the last glyph, so an explicit map must lead them back to real
    // glyphs. It applies to an embedded TrueType program; without one, no such map is written.
    if (W->HasCidAliases() && W->fFontFile2)
        Descendant->AddItem("CIDToGIDMap", W->CidToGidMapStream());
    else if (fDoc->PDFA() != pdfaNone && !W->CffOutlines())
        Descendant->AddItem("CIDToGIDMap", "Identity");
    auto SystemInfo = std::make_unique<TPdfDictionary>(fDoc->Xref());
    SystemInfo->AddItem("Supplement", 0);
    SystemInfo->AddItemText("Ordering", "Identity");
    SystemInfo->AddItemText("Registry", "Adobe");
    Descendant->AddItem("CIDSystemInfo", std::move(SystemInfo));
    Descendant->AddItem("DW", int(fDefaultWidth));

    // Starting with First above Last marks an empty range, which is written as 0 to 0 below.
    int First = 0xFFFF, Last = 0;
    const auto Note = [&](int Code) {
        First = std::min(First, Code);
        Last = std::max(Last, Code);
    };
    for (size_t i = 0; i < W->fUsedWide.size(); ++i)
        Note(CidOfChar(W->fUsedWideChar[i], W->fUsedWide[i].Glyph));
    for (const TPdfUsedAstral& Entry : W->fUsedAstral)
        Note(Entry.Glyph);
    for (const TPdfUsedShaped& Entry : W->fUsedShaped)
        Note(Entry.Glyph);
    for (const TPdfCidAlias& Alias : W->fCidAlias)
        Note(Alias.Cid);
    fFirstChar = First > Last ? 0 : First;
    fLastChar = First > Last ? 0 : Last;

    QByteArray Widths;
    const auto AddWidth = [&Widths](int Code, int Width) {
        // Each width is its own group: CID 36 with width 600 becomes 36[600].
        Widths += QByteArray::number(Code) + '[' + QByteArray::number(Width) + ']';
    };
    for (size_t i = 0; i < W->fUsedWide.size(); ++i) {
        const TUsedWide& Entry = W->fUsedWide[i];
        // Entries for characters the font lacks are skipped. In a fixed-pitch font, widths equal
        // to the DW default are left out too, except under PDF/A, where they are written in full.
        if ((Entry.Glyph != 0 || Entry.Width != 0)
            && (fDoc->PDFA() != pdfaNone || !fFixedWidth || Entry.Width != fDefaultWidth))
            AddWidth(CidOfChar(W->fUsedWideChar[i], Entry.Glyph), Entry.Width);
    }
    for (const TPdfUsedAstral& Entry : W->fUsedAstral)
        AddWidth(Entry.Glyph, Entry.Width);
    for (const TPdfUsedShaped& Entry : W->fUsedShaped)
        AddWidth(Entry.Glyph, Entry.Width);
    if (!Widths.isEmpty())
        Descendant->AddItem("W", std::make_unique<TPdfRawText>('[' + Widths + ']'));
    Descendant->AddItem("FontDescriptor", W->fFontDescriptor);
    auto Descendants = std::make_unique<TPdfArray>(fDoc->Xref());
    Descendants->AddItem(Descendant);
    FData->AddItem("DescendantFonts", std::move(Descendants));
    // A subset's name carries its prefix on the composite font too, as
    // viewers read the subset tag from it.
    if (W->fFontFile2 && BaseFont != fName)
        FData->AddItemName("BaseFont", BaseFont);

    auto* ToUnicode = new TPdfStream(fDoc);
    WriteToUnicode(ToUnicode->Writer());
    FData->AddItem("ToUnicode", ToUnicode);
}

// Writes the map from CIDs back to text, which lets a viewer search and copy. It uses fFirstChar
// and fLastChar for the code range, so FinalizeUnicodeObjects sets those first.
void TPdfFontTrueType::WriteToUnicode(TPdfWrite& Out) const
{
    const TPdfFontTrueType* W = fWinAnsiFont;
    Out.Add("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n<<\n/Registry (")
        .Add(fShortCut)
        .Add("+0)\n/Ordering (UCS)\n/Supplement 0\n>> def\n/CMapName/")
        .Add(fShortCut)
        .Add("+0 def\n/CMapType 2 def\n1 begincodespacerange\n<")
        .AddHex4(quint16(fFirstChar))
        .Add("> <")
        .AddHex4(quint16(fLastChar))
        .Add(">\nendcodespacerange\n");
    AddBfCharBlocks(
        Out, W->fUsedWide.size(), [W](size_t i) { return W->fUsedWide[i].Glyph != 0 || W->fUsedWide[i].Width != 0; },
        [&](size_t i) {
            const char16_t Ch = W->fUsedWideChar[i];
            const quint16 Glyph = W->fUsedWide[i].Glyph;
            const quint16 Code = CidOfChar(Ch, Glyph);
            // Logical text belongs to the glyph, so it applies where the CID is the glyph number.
            // An alias stands for one particular character and maps to that: CID 3000 for a
            // no-break space gives U+00A0, not the text of glyph 3.
            const int Text = Code == Glyph ? FindGlyphLogicalText(Glyph) : -1;
            AddToUnicodeLine(Out, Code,
                             Text >= 0 ? QStringView(W->fGlyphLogicalText[size_t(Text)].Text) : QStringView(&Ch, 1));
        });
    AddBfCharBlocks(
        Out, W->fUsedAstral.size(), [](size_t) { return true; },
        [&](size_t i) {
            const TPdfUsedAstral& Entry = W->fUsedAstral[i];
            const char32_t Cp = Entry.CodePoint;
            AddToUnicodeLine(Out, Entry.Glyph, QString::fromUcs4(&Cp, 1));
        });
    // Shaped glyphs without known logical text are left out, since there is no character to name
    // for them.
    AddBfCharBlocks(
        Out, W->fUsedShaped.size(), [&](size_t i) { return FindGlyphLogicalText(W->fUsedShaped[i].Glyph) >= 0; },
        [&](size_t i) {
            const quint16 Glyph = W->fUsedShaped[i].Glyph;
            AddToUnicodeLine(Out, Glyph, W->fGlyphLogicalText[size_t(FindGlyphLogicalText(Glyph))].Text);
        });
    Out.Add("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
}
