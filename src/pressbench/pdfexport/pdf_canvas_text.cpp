/*
 * Writes text into a page's content stream: it picks fonts, shows byte, Unicode and glyph strings,
 * measures and wraps lines, and finds the font that draws a character the page's font lacks. Font
 * requests end in SetPDFFont, which keeps the page's record of the current font in step with the
 * operators written. Unicode characters pass through ResolveGlyph, which tries the main font and
 * then fallback fonts, and the same lookup serves writing, measuring and probing. A text object is
 * opened by BeginTextObject and must be closed by EndTextObject, because a simulated bold face
 * wraps the object in a saved graphics state that has to be undone and partly reapplied.
 */
#include "pressbench/pdfexport/pdf_canvas_text.h"

#include "pressbench/canvas/ladder/script_font_ladder.h"
#include "pressbench/pdfexport/pdf_canvas.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_font_placement.h"
#include "pressbench/pdfexport/pdf_fonts.h"
#include "pressbench/pdfexport/pdf_text_runs.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "platform/codepage/windows_code_pages.h"

#include <QStringView>

#include <cmath>

namespace {

// Four names per family, indexed by Family * 4 + (style & 3), so the order must stay regular,
// bold, italic, bold italic. Family 1 with both low style bits set gives 1 * 4 + 3 = 7,
// Helvetica-BoldOblique.
const char* const StandardFontNames[12] = {
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique"};

// Short and Windows are compared with the whole requested name, Prefix only with its beginning, in
// each case ignoring case. The rows must keep the family order of StandardFontNames, because the
// row number is passed on as Family.
struct TStandardFamily
{
    const char* Short;
    const char* Windows;
    const char* Prefix;
};
const TStandardFamily StandardFamilies[3] = {
    {"Times", "Times New Roman", "TIMES"}, {"Helvetica", "Arial", "HELVETICA"}, {"Courier", "Courier New", "COURIER"}};

// The view does not own the characters, so PW must outlive it. PW must not be null, since the
// length is found by scanning for the terminating zero; callers test for null first.
QStringView ZeroTerminated(const char16_t* PW)
{
    return QStringView(PW, qsizetype(std::char_traits<char16_t>::length(PW)));
}

// Characters of these scripts skip the fallback chosen by the layout in ResolveBmpGlyph and go
// straight to the fallback list.
bool IsEastAsianScript(TQmScript Script)
{
    return Script == qmScHan || Script == qmScKana || Script == qmScHangul || Script == qmScBopomofo;
}

// Rounding to the nearest integer, halves to even.
float RoundHalfEven(float Value)
{
    return std::nearbyint(Value);
}

}  // namespace

TPdfFontTrueType* TPdfCanvas::PageTrueTypeFont() const
{
    return FPage ? TrueTypeOf(FPage->Font()) : nullptr;
}

// Makes AFont the page's current font, writing the font operator only when the font or the size
// differs from what the page already has. It also marks the font as used by content and enters it
// in the page's font list once per short name, so that the name in the operator can be resolved.
void TPdfCanvas::SetPDFFont(TPdfFont* AFont, float ASize)
{
    // A font with PostScript outlines is shown only as its composite font.
    if (auto* TrueType = TrueTypeOf(AFont); TrueType && !TrueType->Unicode() && TrueType->CffOutlines())
        AFont = TrueType->CreateUnicodeFont();
    // This test comes after the exchange for the composite font, so the comparison is made with
    // the font that would really be written.
    if (!AFont || !FPage || (FPage->Font() == AFont && FPage->FontSize() == ASize))
        return;
    FPage->SetFontSize(ASize);
    AFont->SetContentUsed(true);
    if (FPageFontList && !FPageFontList->ValueByName(AFont->ShortCut()))
        FPageFontList->AddItem(AFont->ShortCut(), AFont->Data());
    if (FContents)
        SetFontAndSize(AFont->ShortCut(), ASize);
    FPage->SetFont(AFont);
    // UpdateFakeBold reads font and size from the page, so it must run after both have been
    // stored. A new size changes the stroke width, and a new font may switch the effect on or off.
    if (fFakeBoldWrap)
        UpdateFakeBold();
}

// Creates the font on first use and finds it by name afterwards. Family must be 0 to 2, the range
// of the name table.
TPdfFont* TPdfCanvas::SelectStandardFont(int Family, TPdfFontStyles AStyle, float ASize)
{
    const QByteArray Name = StandardFontNames[Family * 4 + (AStyle & 3)];
    TPdfFont* Font = FDoc->FindStandardFont(Name);
    if (!Font) {
        auto Created = std::make_unique<TPdfFontType1>(FDoc->Xref(), Name, StandardFontWidths(Family));
        Font = Created.get();
        // Ownership leaves this method here; Font stays usable as a plain pointer.
        FDoc->EnrollFont(Created.release());
    }
    SetPDFFont(Font, ASize);
    return Font;
}

// A negative AForceTTF means the face is looked up by name and made the page's font. Otherwise
// AForceTTF is itself the family index and the font object is returned without touching the page.
// A negative ACharSet stands for the document's character set. Returns null without a document or
// when even the last fallback face is not found.
TPdfFont* TPdfCanvas::SetFont(const QString& AName, float ASize, TPdfFontStyles AStyle, int ACharSet, int AForceTTF,
                              bool AIsFixedWidth)
{
    if (!FDoc)
        return nullptr;
    int Index = AForceTTF;
    if (AForceTTF < 0) {
        if (FDoc->CharSet() == 0 && FDoc->StandardFontsReplace())
            for (int Family = 0; Family < 3; ++Family) {
                const TStandardFamily& F = StandardFamilies[Family];
                if (AName.compare(QLatin1String(F.Short), Qt::CaseInsensitive) == 0
                    || AName.compare(QLatin1String(F.Windows), Qt::CaseInsensitive) == 0)
                    return SelectStandardFont(Family, AStyle, ASize);
            }
        // The remembered name is one that had to be substituted, so repeated requests for it skip
        // the whole search below. Names found directly are not stored.
        if (!FPreviousRasterFontName.isEmpty() && AName == FPreviousRasterFontName)
            Index = FPreviousRasterFontIndex;
        else
            Index = FDoc->TrueTypeFamilyIndex(AName);
        if (Index < 0) {
            if (AIsFixedWidth)
                Index = FDoc->TrueTypeFamilyIndex(QStringLiteral("Courier New"));
            // A name that merely starts like a standard family takes the matching Windows face:
            // "TimesTen" starts with TIMES and leads to Times New Roman. The Index < 0 condition
            // keeps an earlier Courier New match from being replaced.
            for (int Family = 0; Family < 3 && Index < 0; ++Family)
                if (AName.startsWith(QLatin1String(StandardFamilies[Family].Prefix), Qt::CaseInsensitive))
                    Index = FDoc->TrueTypeFamilyIndex(QLatin1String(StandardFamilies[Family].Windows));
            // The face the platform fell back to is the one text of the name
            // was measured with.
            if (Index < 0 && !AName.isEmpty()) {
                const QString Face = FDoc->RealizedFaceName(AName, AStyle & pfsBold, AStyle & pfsItalic);
                if (!Face.isEmpty())
                    Index = FDoc->TrueTypeFamilyIndex(Face);
            }
            // Last resort: the configured general fallback face, or Arial when none is configured.
            if (Index < 0) {
                const QString General = FDoc->Fallback().FontFallBackName();
                Index = FDoc->TrueTypeFamilyIndex(General.isEmpty() ? QStringLiteral("Arial") : General);
            }
            if (Index < 0)
                return nullptr;
            FPreviousRasterFontName = AName;
            FPreviousRasterFontIndex = Index;
        }
    }
    const int CharSet = ACharSet < 0 ? FDoc->CharSet() : ACharSet;
    TPdfFontTrueType* Font = FDoc->FindTrueTypeFont(Index, AStyle, CharSet);
    if (!Font) {
        LOGFONTW Log;
        // A negative height asks for the em height rather than the cell height, so a face at this
        // size measures in thousandths of an em, the unit used for glyph widths here.
        Log.lfHeight = -1000;
        Log.lfWeight = (AStyle & pfsBold) ? FW_BOLD : FW_NORMAL;
        Log.lfItalic = (AStyle & pfsItalic) ? 1 : 0;
        Log.lfUnderline = (AStyle & pfsUnderline) ? 1 : 0;
        Log.lfStrikeOut = (AStyle & pfsStrikeOut) ? 1 : 0;
        Log.lfCharSet = quint8(CharSet);
        Log.lfFaceName = FDoc->TrueTypeFonts().value(Index);
        // The font enrols itself with the document, which owns it.
        Font = new TPdfFontTrueType(FDoc, Index, AStyle, Log);
    }
    // FallbackFont relies on this: it fetches fonts by index in the middle of resolving
    // characters, when the page's current font must not change.
    if (AForceTTF < 0)
        SetPDFFont(Font, ASize);
    return Font;
}

// Prefers a font the document already has for this description; otherwise it turns the flags into
// a style and goes through the lookup by name. The device context is not used.
TPdfFont* TPdfCanvas::SetFont(HDC, const LOGFONTW& ALogFont, float ASize)
{
    if (TPdfFontTrueType* Font = FDoc->FindFontByLogFont(ALogFont)) {
        SetPDFFont(Font, ASize);
        return Font;
    }
    TPdfFontStyles Style = 0;
    if (ALogFont.lfItalic)
        Style |= pfsItalic;
    if (ALogFont.lfUnderline)
        Style |= pfsUnderline;
    if (ALogFont.lfStrikeOut)
        Style |= pfsStrikeOut;
    // A weight of 600 (semibold) or more counts as bold; 500 (medium) does not.
    if (ALogFont.lfWeight >= 600)
        Style |= pfsBold;
    // The low two bits of lfPitchAndFamily hold the pitch, and the value 1 there is FIXED_PITCH.
    return SetFont(ALogFont.lfFaceName, ASize, Style, ALogFont.lfCharSet, -1, (ALogFont.lfPitchAndFamily & 3) == 1);
}

// The census comes before the text object is opened, because opening it may already look up these
// characters in the fallback fonts. AText may be null; then only the page's font decides whether
// bold is simulated.
void TPdfCanvas::BeginText(const char16_t* AText)
{
    if (!FContents)
        return;
    if (AText)
        FDoc->Fallback().CensusText(ZeroTerminated(AText));
    BeginTextObject(AText);
}

void TPdfCanvas::EndText()
{
    if (FContents)
        EndTextObject();
}

// X and Y act as absolute positions because BT resets the text matrix, so the single Td starts
// from the origin.
void TPdfCanvas::TextOut(float X, float Y, const QByteArray& Text)
{
    if (!FContents)
        return;
    BeginTextObject(nullptr);
    W()->AddWithSpace(double(X)).AddWithSpace(double(Y)).Add("Td\n");
    ShowText(Text, false);
    EndTextObject();
}

void TPdfCanvas::TextOutW(float X, float Y, const char16_t* PW)
{
    if (!FContents || !PW)
        return;
    FDoc->Fallback().CensusText(ZeroTerminated(PW));
    BeginTextObject(PW);
    W()->AddWithSpace(double(X)).AddWithSpace(double(Y)).Add("Td\n");
    ShowText(PW, false);
    EndTextObject();
}

void TPdfCanvas::ShowText(const QString& Text, bool NextLine)
{
    ShowText(reinterpret_cast<const char16_t*>(Text.utf16()), NextLine);
}

void TPdfCanvas::ShowText(const char16_t* PW, bool NextLine)
{
    if (FContents)
        W()->AddUnicodeHexText(PW, NextLine, this);
}

// Chooses between three notations: a literal string in the single-byte font, Unicode hex text for
// TrueType fonts, or the raw bytes as hex for other fonts. Empty text writes nothing, not even the
// line move that NextLine asks for.
void TPdfCanvas::ShowText(const QByteArray& Text, bool NextLine)
{
    if (!FContents || Text.isEmpty())
        return;
    // The ' operator moves to the next line and then shows the string; Tj shows it at the current
    // position.
    const char* Operator = NextLine ? " '\n" : " Tj\n";
    // Bytes can go out as they are when the character set is 0 or when they are all ASCII, since
    // ASCII needs no conversion from a code page.
    const bool Plain =
        FDoc->CharSet() == 0 || std::all_of(Text.begin(), Text.end(), [](char C) { return uchar(C) < 128; });
    TPdfFontTrueType* TrueType = PageTrueTypeFont();
    if (Plain && !(TrueType && TrueType->CffOutlines())) {
        // The page may still hold the composite font, which would read the bytes of a literal
        // string as multi-byte codes. The switch has to be written before the string.
        if (TrueType && TrueType->Unicode())
            SetPDFFont(TrueType->WinAnsiFont(), FPage->FontSize());
        // A set of 256 bits, one per byte code: code 65 is bit 1 of Used[8], since 65 >> 3 = 8 and
        // 65 & 7 = 1.
        quint8 Used[32] = {};
        W()->Add('(').AddEscapeText(Text.constData(), Used).Add(')').Add(Operator);
        // The codes are registered with the font now current, after the possible switch above. The
        // no-break space 0xA0 is counted as an ordinary space.
        if (TPdfFont* Font = FPage->Font())
            for (int Code = 0; Code < 256; ++Code)
                if (Used[Code >> 3] & (1u << (Code & 7)))
                    Font->AddUsedWinAnsiChar(Code == 0xA0 ? quint8(' ') : quint8(Code));
        return;
    }
    if (TrueType) {
        W()->AddToUnicodeHexText(Text, NextLine, this);
        return;
    }
    W()->Add('<').AddHex(Text).Add('>').Add(Operator);
}

void TPdfCanvas::RegisterShapedGlyphs(const quint16* PW, int Count)
{
    if (!PW || Count <= 0 || !FPage)
        return;
    if (TPdfFontTrueType* Font = PageTrueTypeFont())
        Font->RegisterShapedGlyphText(PW, Count);
}

void TPdfCanvas::ShowGlyph(const quint16* PW, int Count)
{
    ShowGlyphPlaced(PW, Count, nullptr);
}

// Glyph indexes are written directly, without character lookup, so they must belong to the page's
// font. AAdvances may be null, which is how ShowGlyph calls it.
void TPdfCanvas::ShowGlyphPlaced(const quint16* PW, int Count, const qint32* AAdvances)
{
    if (!FContents)
        return;
    RegisterShapedGlyphs(PW, Count);
    W()->AddGlyphs(PW, Count, this, nullptr, AAdvances, nullptr);
}

// The page adds up the text while the font supplies the width of the character at each byte
// position. Without a font the width is 0.
float TPdfCanvas::TextWidth(const QByteArray& Text)
{
    const TPdfFont* Font = Page()->Font();
    if (!Font)
        return 0;
    return FPage->TextWidth(Text, [Font](QByteArrayView T, qsizetype I) { return Font->GetAnsiCharWidth(T, int(I)); });
}

// Returns how many bytes of Text fit into AWidth, using the same character widths as TextWidth;
// ShowFittedLine cuts the line at that count. Without a font nothing fits.
int TPdfCanvas::MeasureText(const QByteArray& Text, float AWidth)
{
    const TPdfFont* Font = Page()->Font();
    if (!Font)
        return 0;
    return FPage->MeasureText(Text, AWidth,
                              [Font](QByteArrayView T, qsizetype I) { return Font->GetAnsiCharWidth(T, int(I)); });
}

// Draws one line without wrapping. For a rectangle from 100 to 300 and a width of 50.4, right
// alignment shifts the text by 200 - 50 = 150, and centring by 74.8 rounded to 75.
void TPdfCanvas::TextRect(const TPdfRect& ARect, const QByteArray& Text, TPdfAlignment Alignment, bool Clipping)
{
    const float Width = TextWidth(Text);
    float Offset = 0;
    if (Alignment == paRightJustify)
        Offset = (ARect.Right - ARect.Left) - RoundHalfEven(Width);
    else if (Alignment == paCenter)
        Offset = RoundHalfEven((ARect.Right - ARect.Left - Width) / 2);
    // The saved state confines the clip to this text, so GSave and GRestore must stay paired under
    // the same condition.
    if (Clipping) {
        GSave();
        MoveTo(ARect.Left, ARect.Top);
        LineTo(ARect.Left, ARect.Bottom);
        LineTo(ARect.Right, ARect.Bottom);
        LineTo(ARect.Right, ARect.Top);
        Closepath();
        Clip();
        // A clipping path takes effect with the operator that ends the path; this one ends it
        // without painting the rectangle.
        NewPath();
    }
    BeginText(nullptr);
    // The vertical axis points up, so the baseline lies below Top, by 8.5 units for a 10 unit
    // font.
    MoveTextPoint(ARect.Left + Offset, ARect.Top - Page()->FontSize() * 0.85f);
    ShowText(Text, false);
    EndText();
    if (Clipping)
        GRestore();
}

// A single word can be wider than the rectangle, since wrapping happens only between words; the
// part that does not fit is left out.
void TPdfCanvas::ShowFittedLine(const QByteArray& Line, float Width)
{
    ShowText(Line.left(MeasureText(Line, Width)), false);
}

// Collects words into Line and shows it once the next word would cross the right edge or a CR LF
// pair ended the line. Without WordWrap only the CR LF pairs break lines.
void TPdfCanvas::MultilineTextRect(TPdfRect ARect, const QByteArray& Text, bool WordWrap)
{
    const float FontSize = Page()->FontSize();
    BeginText(nullptr);
    MoveTextPoint(ARect.Left, ARect.Top - FontSize * 0.85f);
    float x = ARect.Left;
    const auto Advance = [this](const QByteArray& Word) {
        return TextWidth(Word) + (Word.endsWith(' ') ? FPage->WordSpace() : 0);
    };
    int Index = 1;
    QByteArray Line = GetNextWord(Text, Index);
    x += Advance(Line);
    while (Index <= Text.size()) {
        bool HardBreak = false;
        // GetNextWord leaves the CR LF at the end of the word, so it is found at the end of the
        // line and removed before showing.
        if (Line.size() >= 2 && Line.endsWith("\r\n")) {
            Line.chop(2);
            HardBreak = true;
        }
        const QByteArray Word = GetNextWord(Text, Index);
        if ((WordWrap && x + TextWidth(Word) > ARect.Right) || HardBreak) {
            if (!Line.isEmpty())
                ShowFittedLine(Line, ARect.Right - ARect.Left);
            Line.clear();
            MoveToNextLine();
            ARect.Top -= FPage->Leading();
            // Stops when less than one font size of height is left. With Top 40, Bottom 0, size 10
            // and leading 12, Top goes to 28, 16 and 4, so three lines are shown. Line is already
            // empty here, so nothing more is drawn after the loop.
            if (ARect.Top < ARect.Bottom + FontSize)
                break;
            x = ARect.Left;
        }
        x += Advance(Word);
        Line += Word;
    }
    if (!Line.isEmpty())
        ShowFittedLine(Line, ARect.Right - ARect.Left);
    EndText();
}

// Returns the bytes from Index through the next space or CR LF, delimiter included, and moves
// Index past them. For "ab cd", Index 1 yields "ab " and becomes 4, then yields "cd" and becomes
// 6. A valid Index yields at least one byte, so a caller's loop makes progress; outside the text
// the result is empty and Index stays put. A line feed without a preceding carriage return does
// not end a word.
QByteArray TPdfCanvas::GetNextWord(const QByteArray& S, int& Index)
{
    const int Length = int(S.size());
    if (Index > Length || Index < 1)
        return QByteArray();
    // 1-based positions as the callers count them.
    const auto At = [&S](int i) { return S[i - 1]; };
    int i = Index;
    while (!(At(i) == ' ' || (At(i) == '\n' && i > 1 && At(i - 1) == '\r') || i >= Length))
        ++i;
    const QByteArray Word = S.mid(Index - 1, i - Index + 1);
    Index = i + 1;
    return Word;
}

// Adds up widths in thousandths of an em and scales by the font size: a sum of 1500 at size 12
// gives 18. TrueType text is resolved character by character with the fallback fonts, as in
// writing; other fonts are measured on the text converted to their code page. Character and word
// spacing are not added here.
float TPdfCanvas::UnicodeTextWidth(const char16_t* PW)
{
    if (!PW)
        return 0;
    const QStringView Text = ZeroTerminated(PW);
    FDoc->Fallback().CensusText(Text);
    qint64 Sum = 0;
    if (TPdfFontTrueType* PageFont = PageTrueTypeFont()) {
        TPdfFontTrueType* Main = PageFont->WinAnsiFont();
        const int Length = int(Text.size());
        for (int i = 0; i < Length; ++i) {
            const char16_t C = PW[i];
            if (IsIgnorableChar(C))
                continue;
            TPdfGlyphResolution R;
            if (const char32_t Cp = SurrogateAt(PW, i, Length)) {
                // A character no font serves still takes up room: the default width of the font
                // last tried for a surrogate pair, 600 for a single unit. The extra step skips the
                // low half of the pair.
                Sum += ResolveGlyph(Cp, Main, R, lmMeasure) ? R.Width : R.Font->WinAnsiFont()->DefaultWidth();
                ++i;
            } else
                Sum += ResolveBmpGlyph(C, Main, R, lmMeasure) ? R.Width : 600;
        }
    } else if (const TPdfFont* Font = Page()->Font()) {
        const QByteArray Ansi = UnicodeToCodePage(CP_WINANSI, Text);
        for (int i = 0; i < Ansi.size(); ++i)
            Sum += Font->GetAnsiCharWidth(Ansi, i);
    }
    return float(Sum) * FPage->FontSize() / 1000;
}

// Passes the index as a forced one, so the page keeps its font. The style of Main is carried over,
// so that bold text asks for a bold fallback.
TPdfFontTrueType* TPdfCanvas::FallbackFont(int FamilyIndex, const TPdfFontTrueType* Main)
{
    auto* Font = TrueTypeOf(SetFont(QString(), FPage ? FPage->FontSize() : 0, Main->Style(), -1, FamilyIndex, false));
    return Font ? Font->WinAnsiFont() : nullptr;
}

// Resolves a code point from either range and fills R from scratch. R.Font is set even on failure,
// so callers may read it without a test.
bool TPdfCanvas::ResolveGlyph(char32_t CodePoint, TPdfFontTrueType* Main, TPdfGlyphResolution& R,
                              TPdfGlyphLookupMode Mode)
{
    R = TPdfGlyphResolution();
    R.Font = Main;
    char16_t C = char16_t(CodePoint);
    if (CodePoint >= 0x10000) {
        if (ResolveAstralGlyph(CodePoint, Main, R, Mode)) {
            R.Cid = R.Glyph;
            return true;
        }
        // An upper code point that no font serves goes on as its high surrogate: U+1F600 gives
        // 0xD800 + (0xF600 >> 10) = 0xD83D.
        C = char16_t(0xD800 + ((CodePoint - 0x10000) >> 10));
    }
    const bool Found = ResolveBmpGlyph(C, Main, R, Mode);
    R.Cid = R.Glyph;
    // The written code equals the glyph index unless the font has aliases. These are looked up
    // only when writing a glyph that exists.
    if (Mode == lmWrite && R.Glyph != 0 && R.Font->HasCidAliases())
        R.Cid = R.Font->CidOfChar(C, R.Glyph);
    return Found;
}

// Tries one font, storing it in R.Font before the outcome is known, so after a failure R describes
// the last font tried. Measuring fills in the width but not the glyph, so success must be read
// from the return value and not from R.Glyph.
bool TPdfCanvas::TryBmpGlyph(TPdfFontTrueType* Font, char16_t Char, TPdfGlyphResolution& R, TPdfGlyphLookupMode Mode)
{
    R.Font = Font;
    switch (Mode) {
    case lmWrite: {
        const TUsedWide& Entry = Font->UsedWide()[size_t(Font->FindOrAddUsedWideChar(Char))];
        R.Glyph = Entry.Glyph;
        R.Width = Entry.Width;
        return R.Glyph != 0;
    }
    case lmMeasure: R.Width = Font->GetWideCharWidth(Char); return !MeasureGlyphMissing(Font, Char, R.Width);
    case lmProbe: R.Glyph = Font->GlyphOfChar(Char); return R.Glyph != 0;
    }
    return false;
}

// Asks the main font first, then the face the layout used, then the fallback list, and stops at
// the first that has the character.
bool TPdfCanvas::ResolveBmpGlyph(char16_t Char, TPdfFontTrueType* Main, TPdfGlyphResolution& R,
                                 TPdfGlyphLookupMode Mode)
{
    R.Route = grMain;
    bool Found = TryBmpGlyph(Main, Char, R, Mode);
    TPdfFontFallback& Fallback = FDoc->Fallback();
    // The face the layout measured the character with comes first; East
    // Asian characters keep the ladder of the language the census found.
    if (!Found && FDoc->UseFontFallBack() && !IsEastAsianScript(ScriptOfCodePoint(Char))) {
        const int Index = Main->Placement().FallbackIndex(*Main, Char);
        TPdfFontTrueType* Font = Index >= 0 ? FallbackFont(Index, Main) : nullptr;
        // Main has already failed, so meeting it again here would only repeat the lookup.
        if (Font && Font != Main) {
            R.Route = grFallBack;
            Found = TryBmpGlyph(Font, Char, R, Mode);
        }
    }
    if (!Found && Fallback.HasFontFallback()) {
        R.Route = grFallBack;
        // The list may grow while fonts are created: iterate over a copy.
        const std::vector<int> Families = Fallback.FallbackFontsForChar(Char);
        for (int Index : Families) {
            TPdfFontTrueType* Font = FallbackFont(Index, Main);
            if (Font && TryBmpGlyph(Font, Char, R, Mode)) {
                Found = true;
                break;
            }
        }
    }
    R.Found = Found;
    return Found;
}

// Only lmProbe leaves the font's list of used characters alone; measuring enters the code point
// just as writing does, because the width is read from that entry.
bool TPdfCanvas::TryAstralGlyph(TPdfFontTrueType* Font, char32_t CodePoint, TPdfGlyphResolution& R,
                                TPdfGlyphLookupMode Mode)
{
    R.Font = Font->WinAnsiFont();
    if (Mode == lmProbe) {
        R.Glyph = R.Font->AstralGlyph(CodePoint);
        return R.Glyph != 0;
    }
    const int Index = R.Font->FindOrAddUsedAstral(CodePoint);
    if (Index < 0)
        return false;
    const TPdfUsedAstral& Entry = R.Font->UsedAstral()[size_t(Index)];
    R.Glyph = Entry.Glyph;
    R.Width = Entry.Width;
    return true;
}

// Math characters try the main font and then the math fonts; all others go to the emoji font
// without asking Main. What remains unserved is offered to the face the layout chose.
bool TPdfCanvas::ResolveAstralGlyph(char32_t CodePoint, TPdfFontTrueType* Main, TPdfGlyphResolution& R,
                                    TPdfGlyphLookupMode Mode)
{
    TPdfFontFallback& Fallback = FDoc->Fallback();
    bool Found = false;
    if (Fallback.IsMathFallbackChar(qint32(CodePoint))) {
        R.Route = grAstralMain;
        Found = TryAstralGlyph(Main, CodePoint, R, Mode);
        if (!Found) {
            R.Route = grAstralCarrier;
            // A copy, because FallbackFont may create fonts during the loop, as in
            // ResolveBmpGlyph.
            const std::vector<int> Families = Fallback.MathFallbackFonts();
            for (int Index : Families) {
                TPdfFontTrueType* Font = FallbackFont(Index, Main);
                if (Font && TryAstralGlyph(Font, CodePoint, R, Mode)) {
                    Found = true;
                    break;
                }
            }
        }
    } else {
        const QString Emoji = Fallback.EmojiFallBackName();
        const int Index = Emoji.isEmpty() ? -1 : FDoc->TrueTypeFamilyIndex(Emoji);
        if (TPdfFontTrueType* Font = Index >= 0 ? FallbackFont(Index, Main) : nullptr) {
            R.Route = grEmoji;
            // A probe takes the presence of the emoji font as the answer and looks up no glyph, so
            // R.Glyph stays unset.
            if (Mode == lmProbe) {
                R.Font = Font;
                Found = true;
            } else
                Found = TryAstralGlyph(Font, CodePoint, R, Mode);
        }
    }
    // A script outside the basic plane (Gothic, say) is drawn by the face the
    // layout measured it with.
    if (!Found && FDoc->UseFontFallBack()) {
        const int Index = Main->Placement().FallbackIndex(*Main, CodePoint);
        TPdfFontTrueType* Font = Index >= 0 ? FallbackFont(Index, Main) : nullptr;
        if (Font && Font != Main) {
            R.Route = grAstralCarrier;
            Found = TryAstralGlyph(Font, CodePoint, R, Mode);
        }
    }
    R.Found = Found;
    return Found;
}

// Decides ahead of time whether text needs simulated bold, since the state cannot be saved once
// the text object is open. It is true if the style is bold and either the page's font or a
// fallback font serving one of the characters has no bold of its own to rely on. Characters are
// probed, not registered, because nothing is written yet.
bool TPdfCanvas::FakeBoldWrapNeeded(const char16_t* AText)
{
    TPdfFontTrueType* PageFont = PageTrueTypeFont();
    if (!FContents || !PageFont)
        return false;
    TPdfFontTrueType* Main = PageFont->WinAnsiFont();
    if (!(Main->Style() & pfsBold))
        return false;
    if (PageFont->FakeBoldNeeded())
        return true;
    if (!AText || !FDoc->Fallback().HasFontFallback())
        return false;
    const QStringView Text = ZeroTerminated(AText);
    const int Length = int(Text.size());
    for (int i = 0; i < Length; ++i) {
        const char16_t C = AText[i];
        // Characters with a WinAnsi code are skipped, which spares ordinary Western text the font
        // lookups.
        if (WinAnsiCode(C) >= 0 || IsIgnorableChar(C))
            continue;
        TPdfGlyphResolution R;
        bool Found;
        if (const char32_t Cp = SurrogateAt(AText, i, Length)) {
            Found = ResolveAstralGlyph(Cp, Main, R, lmProbe);
            ++i;
        } else
            Found = ResolveBmpGlyph(C, Main, R, lmProbe);
        if (Found && R.Font->FakeBoldNeeded())
            return true;
    }
    return false;
}

void TPdfCanvas::BeginTextObject(const char16_t* AText)
{
    fFakeBoldWrap = false;
    fFakeBoldOn = false;
    if (TPdfWrite* Writer = W())
        Writer->DropGlyphRun();
    // BT resets the text matrix to identity, so the scale used for the stroke width starts at 1
    // again.
    fTextMatrixScale = 1;
    // PDF does not allow q inside a text object, so it goes before BT. The page's text state is
    // copied at the same point, to match what Q will bring back.
    if (FakeBoldWrapNeeded(AText)) {
        Op("q\n");
        fFakeBoldSaved = FPage->TextState();
        fFakeBoldWrap = true;
    }
    Op("BT\n");
    if (fFakeBoldWrap)
        UpdateFakeBold();
}

// Q undoes everything set inside the wrapper, yet callers expect a font, spacing or colour set
// within the text to last. The page's record is therefore put back to the saved state and the
// inner settings are applied again.
void TPdfCanvas::EndTextObject()
{
    Op("ET\n");
    if (!fFakeBoldWrap)
        return;
    Op("Q\n");
    const TPdfTextState Inner = FPage->TextState();
    FPage->RestoreTextState(fFakeBoldSaved);
    // Cleared before SetPDFFont, which would otherwise call UpdateFakeBold and could start the
    // stroke again outside the text object.
    fFakeBoldWrap = false;
    fFakeBoldOn = false;
    SetPDFFont(Inner.Font, Inner.FontSize);
    SetCharSpace(Inner.CharSpace);
    SetWordSpace(Inner.WordSpace);
    SetHorizontalScaling(Inner.HorizontalScaling);
    SetLeading(Inner.Leading);
    const TPdfFakeBoldGState& Saved = fFakeBoldSaved.GS;
    const TPdfFakeBoldGState& Now = Inner.GS;
    // The fill colour is written again only if it changed inside the wrapper; otherwise Q has
    // already restored the right one. FillKind 1 is RGB and 2 is CMYK.
    if (Now.FillKind == 1 && (Saved.FillKind != 1 || Saved.FillRGB != Now.FillRGB))
        SetRGBFillColor(Now.FillRGB);
    else if (Now.FillKind == 2 && (Saved.FillKind != 2 || !std::equal(Now.FillCMYK, Now.FillCMYK + 4, Saved.FillCMYK)))
        SetCMYKFillColor(Now.FillCMYK[0], Now.FillCMYK[1], Now.FillCMYK[2], Now.FillCMYK[3]);
    if (Now.TextRender != Saved.TextRender)
        SetTextRenderingMode(Now.TextRender);
}

// Simulates bold by stroking the glyph outlines as well as filling them. It runs again after font
// changes and writes only the difference: everything when the effect starts, the line width alone
// when just that changed.
void TPdfCanvas::UpdateFakeBold()
{
    TPdfWrite* Writer = W();
    if (!fFakeBoldWrap || !Writer || Writer->RunFont())
        return;
    TPdfFontTrueType* Font = PageTrueTypeFont();
    // The stroke is a thirtieth of the effective size, so 12 units at scale 1 give a width of 0.4.
    const float Width = FPage->FontSize() * fTextMatrixScale * (1.0f / 30);
    const bool Applies = FPage->FFakeBoldGS.TextRender == trFill && Font && Font->FakeBoldNeeded() && Width > 0;
    if (Applies) {
        if (!fFakeBoldOn) {
            // Stroking has its own colour in PDF, so the fill colour is copied to it, or the
            // outline could differ from the letter. CMYK parts are held as percentages and divided
            // by 100. Without a recorded fill colour the stroke is black.
            const TPdfFakeBoldGState& GS = FPage->FFakeBoldGS;
            if (GS.FillKind == 1)
                Writer->AddColorStr(GS.FillRGB).Add("RG ");
            else if (GS.FillKind == 2)
                Writer->AddWithSpace(GS.FillCMYK[0] / 100.0)
                    .AddWithSpace(GS.FillCMYK[1] / 100.0)
                    .AddWithSpace(GS.FillCMYK[2] / 100.0)
                    .AddWithSpace(GS.FillCMYK[3] / 100.0)
                    .Add("K ");
            else
                Writer->Add("0 G ");
            // Round joins keep sharp corners from growing spikes, the empty dash array gives a
            // solid line, and mode 2 fills and then strokes.
            Writer->Add("1 j [] 0 d ").AddWithSpace(double(Width), 3).Add("w 2 Tr\n");
            fFakeBoldOn = true;
        } else if (Width != fFakeBoldWidth)
            Writer->AddWithSpace(double(Width), 3).Add("w\n");
        fFakeBoldWidth = Width;
    } else if (fFakeBoldOn) {
        // Returns to plain filling when the new font brings its own bold.
        Writer->Add("0 Tr\n");
        fFakeBoldOn = false;
    }
}
