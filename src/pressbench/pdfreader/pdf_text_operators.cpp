// The text-state and text-positioning operators. Text showing places no
// glyphs yet: it moves to the next line where the operator says so.

#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_output.h"
#include "pressbench/pdfreader/pdf_processor.h"

#include <algorithm>
#include <cmath>

namespace {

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

}  // namespace

void TPDFProcessor::TextLineBreak()
{
    if (!Output || !Document || !Document->TextOnly)
        return;
    Output->FlushPlainText();
    if (!Output->PlainText.isEmpty() && !Output->PlainTextEndsWithHyphen())
        Output->PlainText += u'\r';
    Output->SeparatorPending = false;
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
    case PDFKeywordCode("Tr"): S.TextRenderMode = int(std::clamp(Number(-1), 0.0, 7.0)); break;
    case PDFKeywordCode("Tf"):
        FontResourceName = Name(-2);
        S.FontSize = Number(-1);
        StyleChanged = true;
        break;
    case PDFKeywordCode("TD"): S.Leading = Number(-1); [[fallthrough]];
    case PDFKeywordCode("Td"): {
        const float OldY = S.TextMatrix.Matrix.Dy();
        MoveTextLine(S, Number(-2), Number(-1));
        if (TextMode && std::abs(S.TextMatrix.Matrix.Dy() - OldY) > 1)
            TextLineBreak();
        break;
    }
    case PDFKeywordCode("Tm"): {
        const float OldY = S.TextMatrix.Matrix.Dy();
        S.TextLineMatrix.Init(float(Number(-6)), float(Number(-5)), float(Number(-4)), float(Number(-3)),
                              float(Number(-2)), float(Number(-1)));
        S.TextMatrix.Matrix = S.TextLineMatrix;
        StyleChanged = true;
        if (TextMode && std::abs(S.TextMatrix.Matrix.Dy() - OldY) > 1)
            TextLineBreak();
        break;
    }
    case PDFKeywordCode("T*"):
        if (TextMode && S.Leading != 0)
            TextLineBreak();
        MoveTextLine(S, 0, S.Leading);
        break;
    case PDFKeywordCode("'"):
        if (TextMode)
            TextLineBreak();
        MoveTextLine(S, 0, S.Leading);
        break;
    case PDFKeywordCode("\""):
        S.WordSpacing = Number(-3);
        S.CharSpacing = Number(-2);
        if (TextMode)
            TextLineBreak();
        MoveTextLine(S, 0, S.Leading);
        break;
    case PDFKeywordCode("d0"):
    case PDFKeywordCode("d1"): Type3GlyphWidth = float(Number(-OperandCount())); break;
    default: break;  // Tj and TJ: the glyphs come with the fonts
    }
}
