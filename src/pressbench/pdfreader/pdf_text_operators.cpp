// The text operators: text state, text positioning, font selection and the
// showing of strings into the page's text run, with per-character shifts,
// word gaps, ActualText replacements and Type 3 glyph procedures.

#include "pressbench/css/style_indexer.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_fonts.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_output.h"
#include "pressbench/pdfreader/pdf_processor.h"

#include "pressbench/fonts/glyph_names.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t ZeroWidthSpace = 0x200B;
constexpr char16_t FourPerEmSpace = 0x2005;
constexpr char16_t SoftHyphen = 0x00AD;

bool SameSingle(float A, float B)
{
    return std::abs(A - B) <= std::max(1e-4f, 1e-4f * std::min(std::abs(A), std::abs(B)));
}

bool SameDouble(double A, double B)
{
    return std::abs(A - B) <= std::max(1e-12, 1e-12 * std::min(std::abs(A), std::abs(B)));
}

// The text line matrix moved by (tx, ty) in text space; the text matrix
// follows it.
void MoveTextLine(TPDFState& S, double tx, double ty)
{
    THtMatrixData Move;
    Move.Init(1, 0, 0, 1, float(tx), float(ty));
    S.TextLineMatrix.Multiply(Move);
    ClampPDFMatrix(S.TextLineMatrix);
    S.TextMatrix.Matrix = S.TextLineMatrix;
}

// The text matrix moved by Distance along its first row.
void AdvanceTextMatrix(TPDFState& S, double Distance)
{
    THtMatrixData& Tm = S.TextMatrix.Matrix;
    Tm.Dx() += float(Distance * Tm.M11());
    Tm.Dy() += float(Distance * Tm.M12());
    ClampPDFMatrix(Tm);
}

QString Decimals2(double Value)
{
    QString Text = QString::number(Value, 'f', 2);
    while (Text.contains(u'.') && (Text.endsWith(u'0') || Text.endsWith(u'.')))
        Text.chop(1);
    return Text;
}

}  // namespace

QString PDFTextStringToUnicode(const QByteArray& Bytes)
{
    QString Text;
    if (Bytes.startsWith("\xFE\xFF")) {
        for (qsizetype i = 2; i + 1 < Bytes.size(); i += 2)
            Text += QChar(char16_t((quint8(Bytes[i]) << 8) | quint8(Bytes[i + 1])));
    } else if (Bytes.startsWith("\xEF\xBB\xBF")) {
        Text = QString::fromUtf8(Bytes.mid(3));
    } else {
        EnsureAdobeGlyphList();
        Text = PDFDocEncodingMap().DecodeANSIBytes(Bytes);
    }
    for (QChar& C : Text) {
        const char16_t U = C.unicode();
        if (U == 0)
            C = u' ';
        else if ((U >= 0xFDD0 && U <= 0xFDEF) || U == 0xFFFE || U == 0xFFFF)
            C = QChar(char16_t(0xFFFD));
    }
    return Text;
}

bool IsPDFBlankText(QStringView Text)
{
    if (Text.isEmpty())
        return false;
    auto Blank = [](char16_t U) {
        return (U >= 0x09 && U <= 0x0D) || U == 0x20 || U == 0x85 || U == 0xA0 || U == 0xAD || U == 0x34F || U == 0x61C
               || U == 0x115F || U == 0x1160 || U == 0x1680 || U == 0x17B4 || U == 0x17B5
               || (U >= 0x180B && U <= 0x180E) || (U >= 0x2000 && U <= 0x200F) || (U >= 0x2028 && U <= 0x202F)
               || (U >= 0x205F && U <= 0x206F) || U == 0x3000 || U == 0x3164 || (U >= 0xFE00 && U <= 0xFE0F)
               || U == 0xFEFF || U == 0xFFA0;
    };
    return std::all_of(Text.begin(), Text.end(), [&](QChar C) { return Blank(C.unicode()); });
}

void TPDFProcessor::TextLineBreak()
{
    if (!Output || !Document || !Document->TextOnly)
        return;
    Output->FlushPlainText();
    if (!Output->PlainText.isEmpty() && !Output->PlainTextEndsWithHyphen()) {
        Output->EndPlainTextLine();
        Output->PlainText += u'\r';
        Output->PlainLineStart = Output->PlainText.size();
    }
    Output->SeparatorPending = false;
}

bool TPDFProcessor::LeavesTheLine() const
{
    if (!Output || Output->RunText.isEmpty())
        return true;
    THtMatrixData M = State->CTM;
    M.Multiply(State->TextMatrix.Matrix);
    const double a = std::abs(State->TextMatrix.Matrix.M11()) + std::abs(State->TextMatrix.Matrix.M12());

    // Before its Tf a text object (after a Q) may have no size yet: the
    // size of the run at the pen then counts.
    const double Size = State->FontSize != 0 || a == 0 ? std::abs(State->FontSize) : Output->RunFontSize / a;
    return std::abs(M.Dy() - Output->LastEndY) > 1 || M.Dx() - Output->LastEndX > a * (Size / 4 + State->CharSpacing);
}

void TPDFProcessor::SetFont()
{
    // Without a Font dictionary only the size is kept (form fields read it).
    const QString ResourceName = Name(-2);
    if (FontResources && ResourceName != FontResourceName) {
        FontResourceName = ResourceName;
        auto* Dict = dynamic_cast<TPDFDictionary*>(FontResources->FindValue(ResourceName));
        if (Dict && Document && (!State->Font || State->Font->FontDict != Dict)) {
            try {
                TPDFFont* Font = LoadPDFFont(*Document, *Dict);
                StyleChanged = StyleChanged || Font != State->Font;
                State->Font = Font;
            } catch (const std::exception& Error) {
                if (IsFatalPDFException(Error))
                    throw;
                // The previous font stays.
            }
        }
    }
    const double Size = Number(-1);
    if (!SameDouble(Size, State->FontSize))
        StyleChanged = true;
    State->FontSize = Size;
}

void TPDFProcessor::TextOperator(quint32 Code)
{
    TPDFState& S = *State;
    const bool TextMode = Document && Document->TextOnly;
    switch (Code) {
    case PDFKeywordCode("BT"):
        S.TextMatrix.Reset();
        S.TextLineMatrix.Reset();
        break;
    case PDFKeywordCode("Tc"): S.CharSpacing = Number(-1); break;
    case PDFKeywordCode("Tw"): S.WordSpacing = Number(-1); break;
    case PDFKeywordCode("Tz"): S.HorizontalScaling = std::abs(Number(-1) / 100); break;
    case PDFKeywordCode("TL"): S.Leading = -Number(-1); break;
    case PDFKeywordCode("Ts"): S.TextRise = Number(-1); break;
    case PDFKeywordCode("Tr"): {
        const int Mode = int(std::clamp(Number(-1), 0.0, 7.0));
        StyleChanged = StyleChanged || Mode != S.TextRenderMode;
        S.TextRenderMode = Mode;
        break;
    }
    case PDFKeywordCode("Tf"): SetFont(); break;
    case PDFKeywordCode("TD"): S.Leading = Number(-1); [[fallthrough]];
    case PDFKeywordCode("Td"):
        MoveTextLine(S, Number(-2), Number(-1));
        if (TextMode && LeavesTheLine())
            TextLineBreak();
        break;
    case PDFKeywordCode("Tm"): {
        const THtMatrixData Old = S.TextMatrix.Matrix;
        S.TextLineMatrix.Init(float(Number(-6)), float(Number(-5)), float(Number(-4)), float(Number(-3)),
                              float(Number(-2)), float(Number(-1)));
        ClampPDFMatrix(S.TextLineMatrix);
        S.TextMatrix.Matrix = S.TextLineMatrix;
        const THtMatrixData& New = S.TextLineMatrix;
        if (!SameSingle(Old.M11(), New.M11()) || !SameSingle(Old.M12(), New.M12()) || !SameSingle(Old.M21(), New.M21())
            || !SameSingle(Old.M22(), New.M22()))
            StyleChanged = true;
        if (TextMode && LeavesTheLine())
            TextLineBreak();
        break;
    }
    case PDFKeywordCode("T*"):
        if (TextMode && S.Leading != 0)
            TextLineBreak();
        MoveTextLine(S, 0, S.Leading);
        break;
    case PDFKeywordCode("Tj"):
    case PDFKeywordCode("TJ"): ShowText(-OperandCount()); break;
    case PDFKeywordCode("'"):
        if (TextMode)
            TextLineBreak();
        MoveTextLine(S, 0, S.Leading);
        ShowText(-1);
        break;
    case PDFKeywordCode("\""):
        S.WordSpacing = Number(-3);
        S.CharSpacing = Number(-2);
        if (TextMode)
            TextLineBreak();
        MoveTextLine(S, 0, S.Leading);
        ShowText(-1);
        break;
    case PDFKeywordCode("d0"): Type3GlyphWidth = float(Number(-2)); break;
    case PDFKeywordCode("d1"): Type3GlyphWidth = float(std::max(Number(-6), 0.0) * S.TextMatrix.Matrix.M11()); break;
    default: break;
    }
}

// ---- showing text

void TPDFProcessor::ShowText(int FirstOperand)
{
    Glyphs.Clear();
    TPDFFont* Font = State->Font;
    if (!Font || !Output)
        return;
    for (int i = FirstOperand; i <= -1; ++i) {
        TPDFToken* Token = Operand(i);
        if (!Token)
            continue;
        if (Token->Kind == pdfLiteralString || Token->Kind == pdfHexString)
            Font->DecodeText(Token->Bytes, Glyphs);
        else if (Token->Kind == pdfNumber)
            Glyphs.Adjustments[std::size_t(Glyphs.Chars.size())] +=
                qint32(std::clamp<qint64>(Token->IntValue, -1000000, 1000000));
    }
    if (!Font->CIDSet.isEmpty())
        for (quint32 Code : Glyphs.Codes)
            Font->SetCodeUsed(Code);
    const bool TextMode = Document && Document->TextOnly;
    if (ActualTextDepth >= 0) {
        ShowActualText(TextMode);
        return;
    }
    if (Font->Kind == pfkType3) {
        if (!TextMode)
            ShowType3Glyphs(true);
        return;
    }
    AppendGlyphs(TextMode);
}

double TPDFProcessor::GlyphAdvance() const
{
    const TPDFState& S = *State;
    double X = 0;
    for (qsizetype i = 0; i < Glyphs.Chars.size(); ++i) {
        X += (Glyphs.Chars[i] == u' ' ? S.WordSpacing : 0) + S.CharSpacing;
        X -= Glyphs.Adjustments[std::size_t(i) + 1] * S.FontSize / 1000;
    }
    X -= Glyphs.Adjustments[0] * S.FontSize / 1000;
    return X + (S.Font ? S.Font->RunWidth(Glyphs, std::abs(S.FontSize)) : 0);
}

QString TPDFProcessor::RunClassFor(double Scale) const
{
    const TPDFState& S = *State;
    QString Declarations =
        QStringLiteral("font-size:") + Decimals2(std::abs(S.FontSize * Scale)) + QStringLiteral("px;font-family:'")
        + CssEscapeFontFamily(S.Font->FontName, false) + QStringLiteral("';fill:")
        + (S.TextRenderMode == 3 ? QStringLiteral("transparent") : ARGBToHexColor(S.FillColorWithAlpha()));
    if (S.Font->Bold())
        Declarations += QStringLiteral(";font-weight:bold");
    if (S.Font->Italic())
        Declarations += QStringLiteral(";font-style:italic");
    QString ClassName;
    if (Document && Document->StyleIndexer)
        Document->StyleIndexer->GetClass(Declarations, QString(), ClassName);
    return ClassName;
}

void TPDFProcessor::AppendGlyphs(bool TextMode)
{
    TPDFState& S = *State;
    TPDFOutput& Out = *Output;
    TPDFFont* Font = S.Font;
    const double Tfs = S.FontSize;
    const double Th = S.HorizontalScaling;

    THtMatrixData M = S.CTM;
    M.Multiply(S.TextMatrix.Matrix);
    if (Th != 0 && Th != 1) {
        THtMatrixData Scale;
        Scale.Init(float(Th), 0, 0, 1, 0, 0);
        M.Multiply(Scale);
    }
    const bool Rotated =
        !TextMode
        && (M.M12() != 0 || M.M21() != 0 || M.M11() < 0 || std::abs(std::abs(M.M11()) - std::abs(M.M22())) > 0.1f);
    double Scale = std::abs(M.M11()) + std::abs(M.M12());
    if (Rotated) {
        Scale = 1;
        THtMatrixData Flip;
        Flip.Init(1, 0, 0, -1, 0, 0);
        M.Multiply(Flip);
    }
    const float StartX = M.Dx(), StartY = M.Dy();
    const bool HasChars = !Out.RunText.isEmpty();
    if (Out.RunOffsets.empty())
        Out.RunOffsets.assign(1, 0);

    // Continuity with the open run.
    bool Continuous = false;
    double Gap = 0;
    if (HasChars && (TextMode || M.SameScaleRotate(Out.RunMatrix))) {
        const double a = M.M11(), b = M.M12();
        if (a == 0 && b == 0)
            return;
        const double dx = StartX - Out.LastEndX, dy = StartY - Out.LastEndY;
        if (b == 0) {
            Gap = dx / a;
            Continuous = std::abs(dy) <= 0.5;
        } else if (a == 0) {
            Gap = dy / b;
            Continuous = std::abs(dx) <= 0.5;
        } else {
            Gap = dx / a;
            Continuous = std::abs(dy / b - dx / a) <= 0.5;
        }
        if (std::hypot(dx, dy) > 64)
            Continuous = false;
    }
    const bool NewLineAfterActualText =
        AfterActualText && !Glyphs.Chars.isEmpty() && (Glyphs.Chars[0] == u'\n' || Glyphs.Chars[0] == u'\f');
    AfterActualText = false;

    bool Changed;
    QString NewClass;
    if (TextMode) {
        Changed = Font != Out.RunFont;
    } else {
        Changed = StyleChanged || Rotated != Out.RunTransformed;
        if (Changed) {
            NewClass = RunClassFor(Scale);
            Changed = NewClass != Out.RunClass;
        }
    }
    StyleChanged = false;

    const qsizetype Last = Out.RunText.size();
    // A lone space after a style change joins the run.
    if (!TextMode && Changed && Glyphs.Chars == u" " && Continuous && HasChars && Out.RunFont && Font->SpaceWidth != 0
        && Font->SpaceWidth == Out.RunFont->SpaceWidth) {
        const double Adj1 = Glyphs.Adjustments[1] * Tfs / 1000;
        Out.RunOffsets[std::size_t(Last)] += float(Gap * Scale);
        Out.RunText += u' ';
        Out.RunOffsets.push_back(float((S.WordSpacing + S.CharSpacing - Adj1) * Scale));
        const double X = Font->SpaceWidth * Tfs / 1000 + S.WordSpacing * Scale + S.CharSpacing * Scale - Adj1;
        Out.RunOffsets[0] += float(X);
        const TPointF Pen = M.TransformPoint(TPointF{float(X), 0});
        Out.LastEndX = Pen.X;
        Out.LastEndY = Pen.Y;
        AdvanceTextMatrix(S, X);
        StyleChanged = true;
        return;
    }
    // A word gap merged here becomes a space in front of the next glyph.
    if (Continuous && (TextMode || Font->HasWidths()) && HasChars && Gap != 0 && !Changed && Out.RunOffsets[0] > -Gap) {
        Out.RunOffsets[std::size_t(Last)] += float(Gap * Scale);
        Out.RunOffsets[0] += float(Gap);
        Gap = 0;
    }
    if (!Continuous || Changed || !HasChars || Gap != 0) {
        if (TextMode) {
            const float OldSize = Out.RunFontSize;
            if (HasChars) {
                Out.FlushPlainText();
                Out.SeparatorPending = std::abs(Gap * Scale) >= OldSize / 6;
            }
        } else {
            // The end of a run is the place of a trailing space: it moves no
            // glyph and separates the words for text extraction.
            if (Font->MapsToUnicode() && HasChars && !Out.RunText.back().isSpace() && Gap * Scale >= Out.RunFontSize / 6
                && !NewLineAfterActualText) {
                Out.RunText += u' ';
                Out.RunOffsets.push_back(0);
            }
            Out.FlushTextRun();
        }
        Out.RunText.clear();
        Out.RunOffsets.assign(1, 0);
        Out.RunShift = 0;
        Out.RunFontSize = float(std::abs(Tfs) * (std::abs(M.M21()) + std::abs(M.M22())));
        Out.RunMatrix = M;
        Out.RunTransformed = Rotated;
        if (!TextMode && (Changed || Out.RunClass.isEmpty()))
            Out.RunClass = NewClass.isEmpty() ? RunClassFor(Scale) : NewClass;
        Out.RunFont = Font;
    } else if (TextMode && Changed) {
        Out.RunFont = Font;
    }

    // The characters with their shifts.
    const bool Held = !Out.RunText.isEmpty();
    const double Adj0 = Glyphs.Adjustments[0] * Tfs / 1000;
    if (Held)
        Out.RunOffsets.back() += float(-Adj0 * Scale);
    else
        Out.RunShift += float(-Adj0);
    double X = -Adj0;
    // Widths of the glyphs so far, where a word gap may start a new run:
    // known when every code gives one character.
    double Widths = 0;
    const bool OneCharPerCode = Glyphs.Codes.size() == std::size_t(Glyphs.Chars.size());
    const bool Spaces = !TextMode && Font->MapsToUnicode() && !NewLineAfterActualText;
    const bool TrackWidths = Spaces && OneCharPerCode && Font->SpaceWidth <= 0;
    for (qsizetype i = 0; i < Glyphs.Chars.size(); ++i) {
        QChar C = Glyphs.Chars[i];
        if (!TextMode && C == u'\t')
            C = QChar(FourPerEmSpace);
        else if (!TextMode && C == QChar(SoftHyphen))
            C = u'-';
        if (Spaces && !C.isSpace() && !C.isLowSurrogate() && IsWordGap(Out))
            WriteWordSpace(M, Scale, X + Widths, OneCharPerCode);
        if (TrackWidths)
            Widths += Font->CodeWidth(Glyphs.Codes[std::size_t(i)]) * std::abs(Tfs) / 1000;
        Out.RunText += C;
        const bool Space = Glyphs.Chars[i] == u' ';
        const double Adj = Glyphs.Adjustments[std::size_t(i) + 1] * Tfs / 1000;
        Out.RunOffsets.push_back(float(((Space ? S.WordSpacing : 0) - Adj + S.CharSpacing) * Scale));
        X += (Space ? S.WordSpacing : 0) - Adj + S.CharSpacing;
    }
    X += Font->RunWidth(Glyphs, std::abs(Tfs));
    Out.RunOffsets[0] += float(X);
    const TPointF Pen = M.TransformPoint(TPointF{float(X), 0});
    Out.LastEndX = Pen.X;
    Out.LastEndY = Pen.Y;
    AdvanceTextMatrix(S, X * Th);
    if (Out.CountsTowardLimit)
        Out.CheckSize(Glyphs.Chars.size());
}

// The pending shift of the run is a word gap: wider than a sixth of the run's
// size after a glyph that is not blank.
bool TPDFProcessor::IsWordGap(const TPDFOutput& Out)
{
    return !Out.RunText.isEmpty() && !Out.RunText.back().isSpace() && !Out.RunOffsets.empty()
           && Out.RunOffsets.back() >= Out.RunFontSize / 6;
}

// A space in the word gap before the next glyph, at Position along the
// rendering matrix M. With the font's space width the space's advance is
// taken off the gap; without it, or where the glyph widths are unknown, the
// run ends with the space and a new one starts at the next glyph.
void TPDFProcessor::WriteWordSpace(const THtMatrixData& M, double Scale, double Position, bool SplitAllowed)
{
    TPDFOutput& Out = *Output;
    const TPDFFont& Font = *State->Font;
    if (Font.SpaceWidth > 0 || !SplitAllowed) {
        // Without either only a zero-width mark keeps the glyphs in place.
        const float Gap = Out.RunOffsets.back();
        const double Advance = Font.SpaceWidth * std::abs(State->FontSize) / 1000 * Scale;
        Out.RunText += Font.SpaceWidth > 0 ? QChar(u' ') : QChar(ZeroWidthSpace);
        Out.RunOffsets.back() = 0;
        Out.RunOffsets.push_back(float(Gap - Advance));
        return;
    }
    Out.RunOffsets.back() = 0;
    Out.RunText += u' ';
    Out.RunOffsets.push_back(0);
    const TPointF End = M.TransformPoint(TPointF{float(Position), 0});
    Out.LastEndX = End.X;
    Out.LastEndY = End.Y;
    const bool Transformed = Out.RunTransformed;
    Out.FlushTextRun();
    Out.RunOffsets.assign(1, float(-Position));
    Out.RunMatrix = M;
    Out.RunShift = float(Position);
    Out.RunTransformed = Transformed;
}

void TPDFProcessor::ShowType3Glyphs(bool WriteText)
{
    TPDFState& S = *State;
    TPDFFont* Font = S.Font;
    const THtMatrixData Start = S.TextMatrix.Matrix;
    auto& Stack = Output->StreamStack;
    auto& Fonts = Output->Type3Stack;
    // A glyph that shows text in its own font, directly or through other
    // glyphs or forms, draws nothing of that text.
    if (std::find(Fonts.begin(), Fonts.end(), Font) != Fonts.end()
        || int(Fonts.size()) >= PDFReaderLimits().MaxType3Depth) {
        ReportPDFPageDiagnostic(Document, Page,
                                [] { return QStringLiteral("a Type 3 font shows text in itself: skipped"); });
        return;
    }
    Fonts.push_back(Font);
    struct TPopFont
    {
        std::vector<const TPDFFont*>& Fonts;
        ~TPopFont() { Fonts.pop_back(); }
    } PopFont{Fonts};
    THtCMap* Names = Font->EncodingMap();
    for (quint32 Code : Glyphs.Codes) {
        const PCMAPRec Rec = Names ? Names->Find(Code) : nullptr;
        auto* Proc = Rec && Font->CharProcs && !Rec->Name.isEmpty()
                         ? dynamic_cast<TPDFStreamObject*>(Font->CharProcs->FindValue(Rec->Name))
                         : nullptr;
        if (!Proc)
            continue;
        if (std::find(Stack.begin(), Stack.end(), Proc) != Stack.end()
            || int(Stack.size()) >= PDFReaderLimits().MaxType3Depth) {
            ReportPDFPageDiagnostic(Document, Page,
                                    [] { return QStringLiteral("a glyph procedure shows itself: skipped"); });
            continue;
        }
        THtMatrixData CTM = S.CTM;
        CTM.Dy() -= S.TextMatrix.Matrix.M22();
        CTM.Multiply(S.TextMatrix.Matrix);
        THtMatrixData Size;
        Size.Init(float(S.FontSize), 0, 0, float(S.FontSize), 0, 0);
        CTM.Multiply(Size);
        CTM.Multiply(Font->FontMatrix);
        ClampPDFMatrix(CTM);
        auto* ProcResources = dynamic_cast<TPDFDictionary*>(Proc->Dictionary->FindValue(QStringLiteral("Resources")));
        if (!ProcResources)
            ProcResources = dynamic_cast<TPDFDictionary*>(Font->FontDict->FindValue(QStringLiteral("Resources")));
        TPDFProcessor Nested(Proc->GetData(), Output, ProcResources ? ProcResources : Resources, Page, Document);
        Nested.State->Assign(S);
        Stack.push_back(Proc);
        struct TPop
        {
            std::vector<const TPDFStreamObject*>& Stack;
            ~TPop() { Stack.pop_back(); }
        } Pop{Stack};
        Nested.Run(CTM);
        THtMatrixData Move;
        Move.Init(1, 0, 0, 1, float(Nested.Type3GlyphWidth * Font->FontMatrix.M11() * S.FontSize), 0);
        S.TextMatrix.Matrix.Multiply(Move);
        ClampPDFMatrix(S.TextMatrix.Matrix);
    }
    if (!WriteText)
        return;
    // The characters as invisible text where the glyphs started.
    const THtMatrixData End = S.TextMatrix.Matrix;
    const int Mode = S.TextRenderMode;
    S.TextMatrix.Matrix = Start;
    S.TextRenderMode = 3;
    StyleChanged = true;
    AppendGlyphs(false);
    S.TextRenderMode = Mode;
    StyleChanged = true;
    S.TextMatrix.Matrix = End;
}

void TPDFProcessor::ShowActualText(bool TextMode)
{
    TPDFState& S = *State;
    const bool Type3 = S.Font->Kind == pfkType3;
    const THtMatrixData Start = S.TextMatrix.Matrix;
    const double Advance = GlyphAdvance();
    if (Type3 && !TextMode)
        ShowType3Glyphs(false);
    if (!ActualTextEmitted) {
        ActualTextEmitted = true;
        if (!ActualText.isEmpty() && !(Type3 && TextMode)) {
            S.TextMatrix.Matrix = Start;
            auto Spacing = [&](QStringView Text) {
                double Sum = 0;
                for (QChar C : Text)
                    Sum += (C == u' ' ? S.WordSpacing : 0) + S.CharSpacing;
                return Sum;
            };
            qint64 Replaced = 0;
            for (std::size_t i = 1; i < Glyphs.Adjustments.size(); ++i)
                Replaced += Glyphs.Adjustments[i];
            const double Unit = S.FontSize / 1000;
            const double Diff = Spacing(ActualText) - Spacing(Glyphs.Chars);
            const qint32 Adj0 = Glyphs.Adjustments[0];
            Glyphs.Chars = ActualText;
            Glyphs.Adjustments.assign(std::size_t(ActualText.size()) + 1, 0);
            Glyphs.Adjustments[0] = Adj0;
            Glyphs.Adjustments.back() =
                qint32(std::clamp(std::nearbyint(double(Replaced) + (Unit != 0 ? Diff / Unit : 0)), -1e6, 1e6));
            const int Mode = S.TextRenderMode;
            if (Type3) {
                S.TextRenderMode = 3;
                StyleChanged = true;
            }
            AppendGlyphs(TextMode);
            if (Type3) {
                S.TextRenderMode = Mode;
                StyleChanged = true;
            }
        }
    } else if (Output) {
        Output->RunOffsets.empty() ? void() : void(Output->RunOffsets[0] += float(Advance));
    }
    S.TextMatrix.Matrix = Start;
    AdvanceTextMatrix(S, Advance * S.HorizontalScaling);
    if (Output) {
        THtMatrixData M = S.CTM;
        M.Multiply(S.TextMatrix.Matrix);
        Output->LastEndX = M.Dx();
        Output->LastEndY = M.Dy();
    }
}

// ---- marked content

bool TPDFProcessor::FindActualText(QString& Text)
{
    int Depth = 0;
    for (int i = -OperandCount(); i <= -1; ++i) {
        TPDFToken* Token = Operand(i);
        if (Token->Kind == pdfDictOpen)
            ++Depth;
        else if (Token->Kind == pdfDictClose)
            --Depth;
        else if (Token->Kind == pdfName && Depth == 1 && Token->Name == u"ActualText" && i < -1) {
            TPDFToken* Next = Operand(i + 1);
            if (Next->Kind == pdfLiteralString || Next->Kind == pdfHexString) {
                Text = PDFTextStringToUnicode(Next->Bytes);
                return true;
            }
        }
    }
    if (OperandCount() != 2 || Operand(-1)->Kind != pdfName || !Resources)
        return false;
    auto* Properties = ResourceDictionary(QStringLiteral("Properties"));
    auto* List = Properties ? dynamic_cast<TPDFDictionary*>(Properties->FindValue(Operand(-1)->Name)) : nullptr;
    TPDFObject* Value = List ? List->FindValue(QStringLiteral("ActualText")) : nullptr;
    if (auto* Literal = dynamic_cast<TPDFStringObject*>(Value)) {
        Text = PDFTextStringToUnicode(Literal->AsBytes());
        return true;
    }
    if (auto* Hex = dynamic_cast<TPDFHexString*>(Value)) {
        QByteArray Bytes = Hex->Bytes;
        if (Document && Document->IsEncrypted())
            Document->DecryptString(Bytes, List->Number, List->Generation);
        Text = PDFTextStringToUnicode(Bytes);
        return true;
    }
    return false;
}

void TPDFProcessor::BeginMarkedContent(bool WithProperties)
{
    ++MarkedContentDepth;
    if (!WithProperties || ActualTextDepth >= 0)
        return;
    QString Text;
    if (!FindActualText(Text) || IsPDFBlankText(Text))
        return;
    ActualTextDepth = MarkedContentDepth;
    ActualText = Text;
    ActualTextEmitted = false;
}

void TPDFProcessor::EndMarkedContent()
{
    if (ActualTextDepth >= 0 && MarkedContentDepth == ActualTextDepth) {
        AfterActualText = ActualTextEmitted && !ActualText.isEmpty();
        ActualTextDepth = -1;
        ActualText.clear();
    }
    MarkedContentDepth = std::max(0, MarkedContentDepth - 1);
}
