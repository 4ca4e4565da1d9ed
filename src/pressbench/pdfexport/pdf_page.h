#pragma once
// The page dictionary: its media box and the text state the canvas tracks to
// skip redundant operators, with the fill state that fake bold needs.

#include "pressbench/pdfexport/pdf_objects.h"

#include <functional>

enum TTextRenderingMode
{
    trFill,
    trStroke,
    trFillThenStroke,
    trInvisible,
    trFillClipping,
    trStrokeClipping,
    trFillStrokeClipping,
    trClipping
};

using TPdfColor = qint32;  // 0x00BBGGRR; negative: a system colour

struct TPdfFakeBoldGState
{
    quint8 FillKind = 0;  // 0 none known, 1 RGB, 2 CMYK
    TPdfColor FillRGB = 0;
    qint32 FillCMYK[4] = {0, 0, 0, 0};
    TTextRenderingMode TextRender = trFill;
};

class TPdfFont;

// The tracked text state as a text object's fake-bold wrap saves it.
struct TPdfTextState
{
    TPdfFont* Font = nullptr;
    float FontSize = 0;
    float CharSpace = 0;
    float WordSpace = 0;
    float HorizontalScaling = 0;
    float Leading = 0;
    TPdfFakeBoldGState GS;
};

class TPdfPage : public TPdfDictionary
{
public:
    explicit TPdfPage(TPdfDocument* ADoc);

    virtual void SetPageWidth(int Value);
    virtual void SetPageHeight(int Value);
    int PageWidth() const { return MediaBoxValue(2); }
    int PageHeight() const { return MediaBoxValue(3); }
    bool PageLandscape() const { return PageWidth() > PageHeight(); }
    void SetPageLandscape(bool Value);
    bool HasMediaBox() const { return FMediaBox != nullptr; }

    float WordSpace() const { return FWordSpace; }
    void SetWordSpace(float Value);
    float CharSpace() const { return FCharSpace; }
    // From MinCharSpace to MaxCharSpace, else EPdfInvalidValue.
    void SetCharSpace(float Value);
    static constexpr float MinCharSpace = -30;
    static constexpr float MaxCharSpace = 300;
    float FontSize() const { return FFontSize; }
    // From 0 to MaxFontSize, else EPdfInvalidValue.
    void SetFontSize(float Value);
    static constexpr float MaxFontSize = 2000;
    float Leading() const { return FLeading; }
    void SetLeading(float Value);
    float HorizontalScaling() const { return FHorizontalScaling; }
    void SetHorizontalScaling(float Value);
    // The font of the content stream's text state (the canvas selects it).
    TPdfFont* Font() const { return FFont; }
    void SetFont(TPdfFont* Value) { FFont = Value; }
    TPdfTextState TextState() const;
    // Takes back a saved state as it was (the setters checked it then).
    void RestoreTextState(const TPdfTextState& State);

    // The advance of byte I (0-based) of Text in thousandths of the font
    // size: the current font's WinAnsi widths.
    using TAnsiCharWidth = std::function<int(QByteArrayView Text, qsizetype I)>;
    // Text in points with the tracked size, scaling and spacings.
    float TextWidth(QByteArrayView Text, const TAnsiCharWidth& WidthOf) const;
    // The bytes that fit into Width points.
    int MeasureText(QByteArrayView Text, float Width, const TAnsiCharWidth& WidthOf) const;

    // The entry of the page's "Resources" dictionary, null when missing.
    TPdfObject* ResourceValue(QByteArrayView Key) const;

    TPdfFakeBoldGState FFakeBoldGS;
    std::vector<TPdfFakeBoldGState> FFakeBoldGSStack;

protected:
    TPdfDocument* fDoc;

private:
    int MediaBoxValue(int Index) const;
    float CharWidth(QByteArrayView Text, qsizetype I, const TAnsiCharWidth& WidthOf) const;
    TPdfArray* FMediaBox = nullptr;  // owned by this dictionary
    float FWordSpace = 0;
    float FCharSpace = 0;
    float FFontSize = 0;
    TPdfFont* FFont = nullptr;  // owned by the document
    float FLeading = 0;
    float FHorizontalScaling = 0;
};
