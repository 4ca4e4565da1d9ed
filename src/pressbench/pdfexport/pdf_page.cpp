/*
 * Keeps the page size in the MediaBox array and the text state in plain fields, and measures
 * strings from both that state and a width callback. Width and height are read back from the array
 * on each call, so the array is the one place that holds them. The text setters check or clamp
 * their value first; TextState and RestoreTextState copy the whole state past those checks.
 */
#include "pressbench/pdfexport/pdf_page.h"

#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_xref.h"

TPdfPage::TPdfPage(TPdfDocument* ADoc) : TPdfDictionary(ADoc ? ADoc->Xref() : nullptr), fDoc(ADoc)
{
    if (ADoc) {
        auto Box =
            std::make_unique<TPdfArray>(ADoc->Xref(), std::initializer_list<int>{0, 0, int(ADoc->DefaultPageWidth()),
                                                                                 int(ADoc->DefaultPageHeight())});
        // The pointer is taken before the move, since Box is null afterwards; the dictionary then
        // owns the array.
        FMediaBox = Box.get();
        AddItem("MediaBox", std::move(Box));
    }
    FSaveAtTheEnd = true;
}

int TPdfPage::MediaBoxValue(int Index) const
{
    if (!FMediaBox)
        return 0;
    const auto* Number = dynamic_cast<TPdfNumber*>(FMediaBox->Items(Index));
    return Number ? Number->Value : 0;
}

void TPdfPage::SetPageWidth(int Value)
{
    if (FMediaBox)
        if (auto* Number = dynamic_cast<TPdfNumber*>(FMediaBox->Items(2)))
            Number->Value = Value;
}

void TPdfPage::SetPageHeight(int Value)
{
    if (FMediaBox)
        if (auto* Number = dynamic_cast<TPdfNumber*>(FMediaBox->Items(3)))
            Number->Value = Value;
}

void TPdfPage::SetPageLandscape(bool Value)
{
    if (Value == PageLandscape())
        return;
    // Both sizes are read before either is written, otherwise the second setter would copy the new
    // value back.
    const int W = PageWidth(), H = PageHeight();
    SetPageWidth(H);
    SetPageHeight(W);
}

void TPdfPage::SetWordSpace(float Value)
{
    if (Value < 0)
        throw EPdfInvalidValue(QStringLiteral("SetWordSpace"));
    FWordSpace = Value;
}

void TPdfPage::SetCharSpace(float Value)
{
    if (Value < MinCharSpace || Value > MaxCharSpace)
        throw EPdfInvalidValue(QStringLiteral("SetCharSpace"));
    FCharSpace = Value;
}

void TPdfPage::SetFontSize(float Value)
{
    if (Value < 0 || Value > MaxFontSize)
        throw EPdfInvalidValue(QStringLiteral("SetFontSize"));
    FFontSize = Value;
}

void TPdfPage::SetLeading(float Value)
{
    if (Value < 0 || Value > 300)
        throw EPdfInvalidValue(QStringLiteral("SetLeading"));
    FLeading = Value;
}

void TPdfPage::SetHorizontalScaling(float Value)
{
    FHorizontalScaling = qBound(10.0f, Value, 300.0f);
}

TPdfTextState TPdfPage::TextState() const
{
    return {FFont, FFontSize, FCharSpace, FWordSpace, FHorizontalScaling, FLeading, FFakeBoldGS};
}

void TPdfPage::RestoreTextState(const TPdfTextState& State)
{
    // The fields are set directly: a saved scaling of 0, the initial value, would become 10 in
    // SetHorizontalScaling.
    FFont = State.Font;
    FFontSize = State.FontSize;
    FCharSpace = State.CharSpace;
    FWordSpace = State.WordSpace;
    FHorizontalScaling = State.HorizontalScaling;
    FLeading = State.Leading;
    FFakeBoldGS = State.GS;
}

TPdfObject* TPdfPage::ResourceValue(QByteArrayView Key) const
{
    const TPdfDictionary* Resources = PdfDictionaryByName("Resources");
    return Resources ? Resources->ValueByName(Key) : nullptr;
}

float TPdfPage::CharWidth(QByteArrayView Text, qsizetype I, const TAnsiCharWidth& WidthOf) const
{
    // A width of 500 at size 12 gives 6 points; a scaling of 50 halves that to 3, and 0 counts as
    // unscaled.
    float W = float(WidthOf(Text, I)) * FFontSize / 1000;
    if (FHorizontalScaling != 0 && FHorizontalScaling != 100)
        W = FHorizontalScaling * W / 100;
    // Characters without a width, such as combining marks, get no character spacing.
    if (W > 0)
        W += FCharSpace;
    if (Text[I] == ' ' && I + 1 < Text.size() && FWordSpace > 0)
        W += FWordSpace;
    return W;
}

// Documents use code page 1252: every byte is one character.
float TPdfPage::TextWidth(QByteArrayView Text, const TAnsiCharWidth& WidthOf) const
{
    float Sum = 0;
    for (qsizetype I = 0; I < Text.size(); ++I)
        Sum += CharWidth(Text, I, WidthOf);
    return Sum - FCharSpace;
}

int TPdfPage::MeasureText(QByteArrayView Text, float Width, const TAnsiCharWidth& WidthOf) const
{
    float Sum = 0;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        Sum += CharWidth(Text, I, WidthOf);
        // The index of the first byte that overflows is also the number of bytes before it.
        if (Sum > Width)
            return int(I);
    }
    return int(Text.size());
}
