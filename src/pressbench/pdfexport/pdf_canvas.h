#pragma once
// Writes the content stream of the document's current page: graphics and
// text-state operators, colours, XObjects, marked content, ellipses and
// rounded rectangles, and the coordinate mapping of metafile drawing.

#include "pressbench/pdfexport/pdf_canvas_text.h"
#include "pressbench/pdfexport/pdf_fonts.h"
#include "pressbench/pdfexport/pdf_page.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class TPdfOptionalContentGroup;

enum TLineCapStyle
{
    lcButt_End,
    lcRound_End,
    lcProjectingSquareEnd
};
enum TLineJoinStyle
{
    ljMiterJoin,
    ljRoundJoin,
    ljBevelJoin
};

struct TPdfBox
{
    float Left = 0, Top = 0, Width = 0, Height = 0;
};
struct TPdfRect
{
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TPdfCanvas
{
public:
    explicit TPdfCanvas(TPdfDocument* APdfDoc);
    virtual ~TPdfCanvas() = default;
    virtual void SetPage(TPdfPage* APage);

    TPdfStream* Contents() const { return FContents; }
    TPdfPage* Page() const;
    TPdfDocument* Doc() const;
    bool HasPage() const { return FPage != nullptr; }
    // The page font when it is a TrueType font.
    TPdfFontTrueType* PageTrueTypeFont() const;
    bool RightToLeftText() const { return fRightToLeftText; }
    void SetRightToLeftText(bool Value) { fRightToLeftText = Value; }
    // Text whose characters stand in the order they are shown (a bidi
    // override): written as it is, neither reordered nor shaped.
    bool OrderedText() const { return fOrderedText; }
    void SetOrderedText(bool Value) { fOrderedText = Value; }
    // Text measured with kerning and ligatures (the layout's) is written
    // with the advances they give, not the font's plain widths.
    bool KernedText() const { return fKernedText; }
    void SetKernedText(bool Value) { fKernedText = Value; }

    void GSave();
    void GRestore();
    void ConcatToCTM(double a, double b, double c, double d, double e, double f, int Decimals = 6);
    void SetFlat(quint8 flatness);
    void SetLineCap(TLineCapStyle linecap);
    void SetDash(const std::vector<int>& aarray, int phase);
    void SetLineJoin(TLineJoinStyle linejoin);
    void SetLineWidth(double linewidth);
    void SetMiterLimit(double miterlimit);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveToC(double x1, double y1, double x2, double y2, double x3, double y3);
    void CurveToV(double x2, double y2, double x3, double y3);
    void CurveToY(double x1, double y1, double x3, double y3);
    void Rectangle(double x, double y, double width, double height);
    void Closepath() { Op("h\n"); }
    void NewPath();
    void Stroke() { Op("S\n"); }
    void ClosePathStroke() { Op("s\n"); }
    void Fill() { Op("f\n"); }
    void EoFill() { Op("f*\n"); }
    void FillStroke() { Op("B\n"); }
    void ClosepathFillStroke() { Op("b\n"); }
    void EofillStroke() { Op("B*\n"); }
    void ClosepathEofillStroke() { Op("b*\n"); }
    void Clip() { Op("W\n"); }
    void EoClip() { Op("W*\n"); }

    void SetCharSpace(float charSpace);
    void SetWordSpace(float wordSpace);
    void SetHorizontalScaling(float hScaling);
    void SetLeading(float leading);
    void SetFontAndSize(const QByteArray& fontshortcut, double size);
    void SetTextRenderingMode(TTextRenderingMode mode);
    void SetTextRise(quint16 rise);
    void MoveTextPoint(double tx, double ty);
    void SetTextMatrix(double a, double b, double c, double d, double x, double y);
    void MoveToNextLine() { Op("T*\n"); }
    void ExecuteXObject(const QByteArray& xObject);

    void SetRGBFillColor(TPdfColor Value);
    void SetRGBStrokeColor(TPdfColor Value);
    void SetCMYKFillColor(int C, int M, int Y, int K);
    void SetCMYKStrokeColor(int C, int M, int Y, int K);

    void DrawXObject(double X, double Y, double AWidth, double AHeight, const QByteArray& AXObjectName);
    void DrawXObjectEx(double X, double Y, double AWidth, double AHeight, double ClipX, double ClipY, double ClipWidth,
                       double ClipHeight, const QByteArray& AXObjectName);

    void BeginMarkedContent(TPdfOptionalContentGroup* Group = nullptr);
    void EndMarkedContent();

    void Ellipse(double x, double y, double width, double height);
    void RoundRect(double x1, double y1, double x2, double y2, double cx, double cy);

    // Fonts and text (pdf_canvas_text.cpp).
    void SetPDFFont(TPdfFont* AFont, float ASize);
    // ACharSet < 0: the document's; AForceTTF >= 0: that family, found or
    // created but not selected. Null when no family serves the name.
    TPdfFont* SetFont(const QString& AName, float ASize, TPdfFontStyles AStyle, int ACharSet = -1, int AForceTTF = -1,
                      bool AIsFixedWidth = false);
    TPdfFont* SetFont(HDC ADC, const LOGFONTW& ALogFont, float ASize);
    void BeginText(const char16_t* AText = nullptr);
    void EndText();
    void TextOut(float X, float Y, const QByteArray& Text);
    void TextOutW(float X, float Y, const char16_t* PW);
    void ShowText(const QString& Text, bool NextLine);
    // Zero-terminated UTF-16 text.
    void ShowText(const char16_t* PW, bool NextLine);
    // 8-bit text of the document's code page.
    void ShowText(const QByteArray& Text, bool NextLine);
    void ShowGlyph(const quint16* PW, int Count);
    // One advance (1/1000 em) per glyph.
    void ShowGlyphPlaced(const quint16* PW, int Count, const qint32* AAdvances);
    void RegisterShapedGlyphs(const quint16* PW, int Count);
    void TextRect(const TPdfRect& ARect, const QByteArray& Text, TPdfAlignment Alignment, bool Clipping);
    void MultilineTextRect(TPdfRect ARect, const QByteArray& Text, bool WordWrap);
    float TextWidth(const QByteArray& Text);
    int MeasureText(const QByteArray& Text, float AWidth);
    float UnicodeTextWidth(const char16_t* PW);
    // The word of S from Index (1-based) with its delimiter; Index moves past it.
    static QByteArray GetNextWord(const QByteArray& S, int& Index);

    // Glyph routes; Main is the WinAnsi object of the page's TrueType font.
    bool ResolveGlyph(char32_t CodePoint, TPdfFontTrueType* Main, TPdfGlyphResolution& R, TPdfGlyphLookupMode Mode);
    bool ResolveBmpGlyph(char16_t Char, TPdfFontTrueType* Main, TPdfGlyphResolution& R, TPdfGlyphLookupMode Mode);
    bool ResolveAstralGlyph(char32_t CodePoint, TPdfFontTrueType* Main, TPdfGlyphResolution& R,
                            TPdfGlyphLookupMode Mode);

    // Fake bold of TrueType fonts without a bold face.
    bool FakeBoldWrapNeeded(const char16_t* AText);
    void BeginTextObject(const char16_t* AText);
    void EndTextObject();
    void UpdateFakeBold();
    bool FakeBoldWrap() const { return fFakeBoldWrap; }
    bool FakeBoldOn() const { return fFakeBoldOn; }

    // Metafile coordinate mapping.
    float MapWindowX(float x) const;
    float MapWindowY(float y) const;
    float WorldFactorX() const { return FWorldFactorX; }
    float WorldFactorY() const { return FWorldFactorY; }
    float DeviceX(float x) const;
    float DeviceY(float y) const;
    void MoveToDevice(float x, float y) { MoveTo(DeviceX(x), DeviceY(y)); }
    void LineToDevice(float x, float y) { LineTo(DeviceX(x), DeviceY(y)); }
    void CurveToDevice(float x1, float y1, float x2, float y2, float x3, float y3);
    void RoundRectDevice(float x1, float y1, float x2, float y2, float cx, float cy);
    // A metafile arc, chord or pie (Kind as EllipseArcSteps); an arc-to
    // stores its end point in Position.
    void ArcDevice(int CenterX, int CenterY, int W, int H, int StartX, int StartY, int EndX, int EndY, bool Clockwise,
                   quint8 Kind, QPoint& Position);
    // R holds the metafile's edges: right() and bottom() are its Right and Bottom.
    TPdfRect RectToDevice(const QRect& R, bool Normalize) const;

    // Points per metafile pixel.
    float Factor() const { return FFactor; }
    void SetFactor(float Value) { FFactor = Value; }
    // Draws into Contents with Page's mapping and FontList as the font
    // resources (a form XObject's stream and fonts).
    void SetTarget(TPdfPage* APage, TPdfDictionary* AFontList, TPdfStream* AContents)
    {
        SetPage(APage);
        FPageFontList = AFontList;
        FContents = AContents;
    }

    // Metafile state, set by the metafile player.
    float FOffsetX = 0, FOffsetY = 0, FOffsetXDef = 0, FOffsetYDef = 0;
    float FWorldFactorX = 1, FWorldFactorY = 1, FWorldOffsetX = 0, FWorldOffsetY = 0;
    float FDevScaleX = 1, FDevScaleY = 1;
    QSize FWinSize{1, 1}, FViewSize{1, 1};
    QPoint FWinOrg, FViewOrg;
    int FMappingMode = 1;

protected:
    TPdfWrite* W() const { return FContents ? &FContents->Writer() : nullptr; }
    void Op(const char* Text);

    TPdfStream* FContents = nullptr;
    TPdfPage* FPage = nullptr;
    TPdfDictionary* FPageFontList = nullptr;
    TPdfDocument* FDoc;
    float FFactor, FFactorX, FFactorY;
    bool FNewPath = false;
    bool fRightToLeftText = false;
    bool fOrderedText = false;
    bool fKernedText = false;

private:
    void PrepareXObject(const QByteArray& Name);
    TPdfFont* SelectStandardFont(int Family, TPdfFontStyles AStyle, float ASize);
    // The WinAnsi object of a fallback family in Main's style, null when it
    // is no TrueType font.
    TPdfFontTrueType* FallbackFont(int FamilyIndex, const TPdfFontTrueType* Main);
    bool TryBmpGlyph(TPdfFontTrueType* Font, char16_t Char, TPdfGlyphResolution& R, TPdfGlyphLookupMode Mode);
    bool TryAstralGlyph(TPdfFontTrueType* Font, char32_t CodePoint, TPdfGlyphResolution& R, TPdfGlyphLookupMode Mode);
    void ShowFittedLine(const QByteArray& Line, float Width);

    QString FPreviousRasterFontName;
    int FPreviousRasterFontIndex = -1;
    bool fFakeBoldWrap = false;
    bool fFakeBoldOn = false;
    float fFakeBoldWidth = 0;
    float fTextMatrixScale = 1;
    TPdfTextState fFakeBoldSaved;
};

// Swaps so that Left <= Right and Top <= Bottom.
void NormalizePdfRect(TPdfRect& R);
QRect NormalizeRect(const QRect& R);
