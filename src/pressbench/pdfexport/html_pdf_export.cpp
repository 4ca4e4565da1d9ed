// The paged PDF exporter: page set-up, record dispatch, transparency
// states, shapes, text, images and links.

#include "pressbench/pdfexport/html_pdf_export.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/custom_path_records.h"
#include "pressbench/canvas/gdi/font_gdi.h"
#include "pressbench/canvas/image_placement.h"
#include "pressbench/canvas/meta_image_records.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_emoji.h"
#include "pressbench/pdfexport/pdf_shading.h"
#include "pressbench/pdfexport/pdf_shadow.h"
#include "pressbench/pdfexport/pdf_text_runs.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// The colour value the PDF canvas writes as white: "no colour".
constexpr TPdfColor PdfColorNone = 0x1FFFFFFF;

constexpr double Pi = 3.14159265358979323846;

// 0xAARRGGBB to the canvas's 0x00BBGGRR.
TPdfColor ColorRef(quint32 AColor)
{
    // The alpha byte is dropped here, so callers that need it read it with AlphaOf first. For
    // example 0x80FF8040 becomes 0x004080FF, red in the lowest byte.
    return TPdfColor(((AColor >> 16) & 0xFF) | (AColor & 0xFF00) | ((AColor & 0xFF) << 16));
}

quint8 AlphaOf(quint32 AColor)
{
    return quint8(AColor >> 24);
}

// Round to nearest, halves to even.
qint64 RoundEven(double Value)
{
    // nearbyint follows the thread's floating-point rounding mode, so ties go to even only while
    // that is the default: 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(Value));
}

// The style the layout's font was realised with (the GDI mapping: extra
// bold and black are bold, the face name's weight word is the face's own),
// so that the PDF font is the same file.
TPdfFontStyles PdfFontStyle(const THtFont& Font, THtFontStyles AStyle)
{
    bool Bold, Italic, StrikeOut;
    MapGdiFontStyle(AStyle, Font.NameWeight(), Bold, Italic, StrikeOut);
    TPdfFontStyles Result = 0;
    if (Bold)
        Result |= pfsBold;
    if (Italic)
        Result |= pfsItalic;
    if (AStyle.Contains(hfsUnderline))
        Result |= pfsUnderline;
    if (StrikeOut)
        Result |= pfsStrikeOut;
    return Result;
}

// The text size of a font in page pixels, and the part of it a PDF text
// state holds; the rest goes into the text's matrix.
float FullTextSize(const THtFont& Font)
{
    // Turns points at 72 to the inch into pixels at 96 to the inch: a size of 12 gives 16.
    return Font.Size() * 96 / 72;
}

float PdfTextSize(const THtFont& Font)
{
    // Up to MaxFontSize this equals FullTextSize. Above it RenderHorizontalTextRun divides the two
    // to get the factor its matrix must add, so both functions have to start from the same size.
    return std::min(FullTextSize(Font), TPdfPage::MaxFontSize);
}

// Whether the layout's width of a run differs from the PDF font's plain
// advances of it: only then can kerning pairs have moved its glyphs, and
// shaping each word for them is costly (tables of figures rarely kern).
bool RunMayBeKerned(TPdfFont* Font, const QString& Text, double Size, double LayoutWidth)
{
    // Without a TrueType font there are no advances to compare, so the answer is the cautious one:
    // yes, the run may be kerned.
    TPdfFontTrueType* TrueType = Font ? Font->AsTrueType() : nullptr;
    if (!TrueType)
        return true;
    // Advances are summed in thousandths of the text size: 2000 units at size 16 make 32 pixels.
    // The layout's width includes letter spacing, so a spaced run usually differs by more than the
    // 0.01 tolerance and is shaped as well.
    qint64 Sum = 0;
    for (const QChar C : Text) {
        if (WinAnsiCode(C.unicode()) < 0)
            return true;  // composite text: its widths come with its glyphs
        Sum += TrueType->GetWideCharWidth(C.unicode());
    }
    return std::abs(double(Sum) * Size / 1000 - LayoutWidth) > 0.01;
}

TLineJoinStyle PdfLineJoin(THtLineJoin AJoin)
{
    switch (AJoin) {
    case ljBevel: return ljBevelJoin;
    case ljRound: return ljRoundJoin;
    default: return ljMiterJoin;
    }
}

// The dash pattern of a pen style, as multiples of one pixel.
std::vector<int> StyleDashes(THtPenStyle AStyle)
{
    // Each pair is a dash and the gap after it. An empty list means a solid line, and RenderLine
    // relies on that to decide whether it may close the line.
    switch (AStyle) {
    case hpsDash: return {4, 4};
    case hpsDot: return {1, 1};
    case hpsDashDot: return {4, 1, 1, 1};
    case hpsDashDotDot: return {4, 1, 1, 1, 1, 1};
    default: return {};
    }
}

// The first colour of a gradient with the smallest alpha of all its colours.
quint32 FlatGradientColor(const THtBrush& ABrush)
{
    // This is the colour ApplyStyle sets for a gradient brush, and it shows when FillCurrentPath
    // gets no shading and fills plainly. The colours 0xFFFF0000 and 0x800000FF give 0x80FF0000; a
    // gradient without colours gives 0, which is fully transparent.
    if (ABrush.GradientColors.empty())
        return 0;
    quint8 Alpha = 255;
    for (const quint32 C : ABrush.GradientColors)
        Alpha = std::min(Alpha, AlphaOf(C));
    return (ABrush.GradientColors.front() & 0x00FFFFFFu) | (quint32(Alpha) << 24);
}

}  // namespace

QByteArray FormatDashNumber(double Value)
{
    // The fixed format is needed because PDF numbers have no exponent form. Trailing zeros go,
    // then a bare point: 2.5000 becomes 2.5 and 3.0000 becomes 3. A tiny negative value would be
    // left as -0 and is written as 0.
    QByteArray Text = QByteArray::number(Value, 'f', 4);
    if (Text.contains('.')) {
        while (Text.endsWith('0'))
            Text.chop(1);
        if (Text.endsWith('.'))
            Text.chop(1);
    }
    return Text == "-0" ? QByteArray("0") : Text;
}

quint8 AlphaWithOpacity(quint32 AColor, float AOpacity)
{
    const quint8 Alpha = AlphaOf(AColor);
    // An opacity within 0.0001 of one leaves the colour's alpha exactly as it was, so rounding
    // noise in the layout does not create extra transparency states.
    if (std::fabs(AOpacity - 1.0f) <= 1e-4f)
        return Alpha;
    // A negative or NaN opacity counts as 0, because std::max keeps its first argument when the
    // comparison fails, and results above 255 are capped on return. An alpha of 255 at opacity 0.5
    // is 127.5 and rounds to 128.
    const double Scaled = std::nearbyint(double(Alpha) * std::max(0.0f, AOpacity));
    return quint8(std::min(255.0, Scaled));
}

quint8 AlphaOfOpacity(float AOpacity)
{
    if (AOpacity >= 1)
        return 255;
    // Written as a negated comparison so that NaN also lands here and gives 0 instead of reaching
    // the conversion to an integer.
    if (!(AOpacity > 0))
        return 0;
    return quint8(std::nearbyint(double(AOpacity) * 255));
}

bool PenNeedsOwnState(const THtPen& APen)
{
    // ApplyStyle sets a square or round cap for such pens but has no branch that puts a flat one
    // back. A line drawn with one therefore needs its own save and restore, or later strokes would
    // inherit its cap.
    return APen.SvgStroke()
           && (APen.LineCap() != lcFlat || APen.LineJoin() != ljMiter || !APen.AbsoluteDashes().empty());
}

QByteArray UriActionText(const QString& AHref)
{
    static const char Hex[] = "0123456789ABCDEF";
    QByteArray Result;
    for (const char Ch : AHref.toUtf8()) {
        // The cast matters because char may be signed: a negative value shifted right would index
        // outside Hex. Bytes 0x21 to 0x7E pass unchanged, the percent sign included, so an address
        // that is already escaped is not escaped twice. A space becomes %20 and an e with acute
        // accent becomes %C3%A9.
        const auto Byte = quint8(Ch);
        if (Byte > 0x20 && Byte < 0x7F) {
            Result += Ch;
            continue;
        }
        Result += '%';
        Result += Hex[Byte >> 4];
        Result += Hex[Byte & 0xF];
    }
    return Result;
}

THtPdfWriterExport::THtPdfWriterExport() = default;

THtPdfWriterExport::~THtPdfWriterExport() = default;

TPdfCanvas& THtPdfWriterExport::Canvas() const
{
    if (!FPDF)
        throw Exception(QStringLiteral("PDF Document not created"));
    return *FPDF->Canvas();
}

void THtPdfWriterExport::BeginDocument()
{
    FImgCounter = 0;
    FEmojiPictures.clear();  // their pictures belong to the previous document
    FMatrixStack.clear();
    FCurrentMatrix.reset();
    FPDF = std::make_unique<TPdfDocument>(true, 0, false);
    // The old page went away with the document just replaced. Were the pointer kept, RenderPage
    // would take it for a previous page and try to seal the contents of a document that has none
    // yet.
    FPage = nullptr;
    FPDF->SetEmbeddedTTF(true);
    // Viewers substitute these common families; they are referenced, not embedded.
    FPDF->EmbeddedTTFIgnore() =
        QStringList{"Arial",  "Courier New", "Georgia",         "Impact",    "Lucida Console", "Roman",
                    "Symbol", "Tahoma",      "Times New Roman", "Trebuchet", "Verdana",        "WingDings"};
    FPDF->Root()->SetPageMode(pmUseNone);
    FPDF->SetCompressionMethod(cmFlateDecode);
    FPDF->SetUseUniscribe(true);
    FPDF->SetGlyphLogicalToUnicode(true);
}

// Only the transform bookkeeping is dropped. FPDF stays alive, because SavetoStream is called
// afterwards and writes the document from it.
void THtPdfWriterExport::EndDocument()
{
    FMatrixStack.clear();
    FCurrentMatrix.reset();
}

void THtPdfWriterExport::SavetoStream(QIODevice& AStream)
{
    if (!FPDF)
        throw Exception(QStringLiteral("PDF Document not created"));
    FPDF->SaveToStream(&AStream);
}

bool THtPdfWriterExport::RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels)
{
    // The base's answer is only passed on at the end; this page is drawn whatever it says, and the
    // caller decides whether to go on.
    const bool Result = THtPagedExporter::RenderPage(AMeta, APageWidthPixels, APageHeightPixels);
    TPdfCanvas& C = Canvas();
    FPDF->SetDefaultPageLandscape(APageHeightPixels < APageWidthPixels);
    // These defaults must be set before AddPage, which makes the page from them. With SourceDPI at
    // 96 a width of 800 pixels is 600 points. The lower bound of 0 keeps a negative size from
    // wrapping to a huge unsigned one.
    FPDF->SetDefaultPageWidth(quint32(std::max<qint64>(0, RoundEven(APageWidthPixels * 72.0 / SourceDPI))));
    FPDF->SetDefaultPageHeight(quint32(std::max<qint64>(0, RoundEven(APageHeightPixels * 72.0 / SourceDPI))));
    // The page before is done: only its packed bytes wait for the save.
    if (TPdfStream* Previous = FPage ? C.Contents() : nullptr)
        Previous->Seal();
    // The previous contents are sealed before this call, since afterwards the canvas's contents
    // are those of the new page.
    FPage = FPDF->AddPage();
    // GStates puts transparency states into the resources of the current page, so a name cached on
    // the page before could not be resolved on this one.
    FAlphaKeys.clear();
    FAlphaNames.clear();
    // Saves the page's records left open are closed with the page, so its
    // content stays balanced.
    const auto ClosePage = [this, &C] {
        // RenderState pushes one entry for each GSave it writes, so the stack's size is the number
        // of saves still open. The last GRestore below pairs with the GSave made just before the
        // records are drawn. Both the normal and the exception path end here.
        for (std::size_t i = 0; i < FMatrixStack.size(); ++i)
            C.GRestore();
        FMatrixStack.clear();
        C.GRestore();
        FLastTextRec = nullptr;  // the page's records are not used past it
        ++FPageIndex;
    };
    C.GSave();
    try {
        FMatrixStack.clear();
        FCurrentMatrix.reset();
        FLastTextRec = nullptr;
        const double Scale = 72.0 / SourceDPI;
        // From here on records draw in page pixels with y growing downwards. With SourceDPI at 96
        // and a page 842 points high, pixel (100, 200) lands at (75, 692). FCurrentMatrix does not
        // contain this step, so code that works in page points, such as RenderLink and
        // FillWithTiles, applies the scale and the flip itself.
        C.ConcatToCTM(Scale, 0, 0, -Scale, 0, FPage->PageHeight(), 6);
        // Must come before any record is drawn: SelectOpaqueGState only writes the name GS0 and
        // counts on this page's resources holding it.
        AddOpaqueGState();
        RenderMetaList(AMeta);
    } catch (...) {
        ClosePage();
        throw;
    }
    ClosePage();
    return Result;
}

void THtPdfWriterExport::RenderMetaList(THtMetaList& AMeta)
{
    for (qint32 i = 0; i < AMeta.Count(); ++i) {
        THtMetaCanvasRec* Rec = AMeta.GetRec(i);
        // The exact dynamic type is compared, so a derived record is not caught by its base's
        // branch: THtMetaTextExRec is also a THtMetaTextRec but needs its own colour handling. A
        // new record type needs a branch of its own here, as unmatched records are passed over
        // silently.
        const std::type_info& Kind = typeid(*Rec);
        if (Kind == typeid(THtMetaTextRec))
            RenderText(static_cast<THtMetaTextRec&>(*Rec));
        else if (Kind == typeid(THtMetaTextExRec))
            RenderTextEx(static_cast<THtMetaTextExRec&>(*Rec));
        else if (Kind == typeid(THtMetaMatrixRec))
            RenderMatrix(static_cast<THtMetaMatrixRec&>(*Rec).M);
        else if (Kind == typeid(THtMetaStateRec))
            RenderState(static_cast<THtMetaStateRec&>(*Rec).Save);
        else if (Kind == typeid(THtMetaPathRec))
            RenderPath(static_cast<THtMetaPathRec&>(*Rec));
        else if (Kind == typeid(THtMetaLineRec))
            RenderLine(static_cast<THtMetaLineRec&>(*Rec));
        else if (Kind == typeid(THtMetaEllipseRec))
            RenderEllipse(static_cast<THtMetaEllipseRec&>(*Rec));
        else if (Kind == typeid(THtMetaRectRec))
            RenderRect(static_cast<THtMetaRectRec&>(*Rec));
        else if (Kind == typeid(THtMetaShadowRec))
            RenderShadow(static_cast<THtMetaShadowRec&>(*Rec));
        else if (Kind == typeid(THtMetaClipRec)) {
            const auto& Clip = static_cast<THtMetaClipRec&>(*Rec);
            if (Clip.Path)
                RenderClipPath(*Clip.Path);
            else
                RenderClipRect(Clip.Clip);
        } else if (Kind == typeid(THtMetaImageRec))
            RenderImage(static_cast<THtMetaImageRec&>(*Rec));
        else if (Kind == typeid(THtMetaFillImageRec))
            RenderFillImage(static_cast<THtMetaFillImageRec&>(*Rec));
        else if (Kind == typeid(THtMetaLinkRec))
            RenderLink(static_cast<THtMetaLinkRec&>(*Rec));
    }
}

THtCustomMatrix& THtPdfWriterExport::CurrentMatrix()
{
    // A null FCurrentMatrix stands for the identity. It is created only when something multiplies
    // into it; readers such as RenderLink test for null instead of calling this.
    if (!FCurrentMatrix)
        FCurrentMatrix = std::make_unique<THtCustomMatrix>();
    return *FCurrentMatrix;
}

void THtPdfWriterExport::RenderMatrix(const THtMatrixData& M)
{
    // The transform is recorded twice: the PDF's own state moves what is drawn through the canvas,
    // while FCurrentMatrix is for link areas and tile patterns, which PDF places on the page
    // regardless of the drawing transform.
    Canvas().ConcatToCTM(M.M11(), M.M12(), M.M21(), M.M22(), M.Dx(), M.Dy(), 6);
    CurrentMatrix().MultiplyData(M);
}

void THtPdfWriterExport::RenderState(bool ASave)
{
    TPdfCanvas& C = Canvas();
    if (ASave) {
        C.GSave();
        // The original matrix goes onto the stack and the clone becomes current, so later
        // multiplications leave the saved one untouched. If there was none, a null is pushed and
        // comes back as the identity.
        auto Copy = FCurrentMatrix ? FCurrentMatrix->Clone() : std::make_unique<THtCustomMatrix>();
        FMatrixStack.push_back(std::move(FCurrentMatrix));
        FCurrentMatrix = std::move(Copy);
        return;
    }
    // Without this check a surplus restore would undo the page's own GSave, and with it the pixel
    // scale and the flip, for everything drawn after it.
    if (FMatrixStack.empty())
        throw Exception(QStringLiteral("State restore without a matching save"));
    C.GRestore();
    FCurrentMatrix = std::move(FMatrixStack.back());
    FMatrixStack.pop_back();
    if (FLastTextRec)
        SelectLastFont();
}

void THtPdfWriterExport::SelectLastFont()
{
    // The restore dropped the text state: the next text must select its font anew.
    TPdfCanvas& C = Canvas();
    C.Page()->SetFontSize(1);
    const THtFont* Font = FLastTextRec->Font;
    if (Font)
        C.SetFont(Font->Name(), PdfTextSize(*Font), PdfFontStyle(*Font, FLastTextRec->FontStyle));
}

// --- transparency states

TPdfDictionary* THtPdfWriterExport::GStates()
{
    // Without a page or its resources this gives null. CreateGState then makes nothing, the name
    // functions answer an empty name and WriteGState writes nothing, so drawing goes on without a
    // transparency change.
    auto* Resources = FPage ? FPage->PdfDictionaryByName("Resources") : nullptr;
    if (!Resources)
        return nullptr;
    auto* States = Resources->PdfDictionaryByName("ExtGState");
    if (!States) {
        auto Created = std::make_unique<TPdfDictionary>(FPDF->Xref());
        // The plain pointer is taken before the move, because the resources own the dictionary
        // afterwards while this method still has to return it.
        States = Created.get();
        Resources->AddItem("ExtGState", std::move(Created));
    }
    return States;
}

TPdfDictionary* THtPdfWriterExport::CreateGState(const QByteArray& AName, quint8 AFillAlpha, quint8 AStrokeAlpha)
{
    TPdfDictionary* States = GStates();
    if (!States)
        return nullptr;
    auto* State = new TPdfDictionary(FPDF->Xref());
    FPDF->Xref()->AddObject(State);  // the table owns it
    State->AddItem("Type", "ExtGState");
    // In PDF the key ca holds the fill opacity and CA the stroke opacity, each from 0 to 1: an
    // alpha of 128 is written as about 0.502. Selecting a state sets both, so each caller has to
    // give the pair it wants.
    State->AddItem("ca", std::make_unique<TPdfReal>(AFillAlpha / 255.0));
    State->AddItem("CA", std::make_unique<TPdfReal>(AStrokeAlpha / 255.0));
    States->AddItem(AName, State);
    ++gindex;
    return State;
}

QByteArray THtPdfWriterExport::AddGState(const QByteArray& AName, quint8 AFillAlpha, quint8 AStrokeAlpha)
{
    return CreateGState(AName, AFillAlpha, AStrokeAlpha) ? AName : QByteArray();
}

QByteArray THtPdfWriterExport::NewGState(quint8 AFillAlpha, quint8 AStrokeAlpha)
{
    return AddGState("GS" + QByteArray::number(gindex), AFillAlpha, AStrokeAlpha);
}

void THtPdfWriterExport::WriteGState(const QByteArray& AName)
{
    if (AName.isEmpty())
        return;
    if (TPdfStream* Contents = Canvas().Contents())
        Contents->Writer().Add('/').Add(AName).Add(" gs\n");
}

void THtPdfWriterExport::AddOpaqueGState()
{
    AddGState("GS0", 255, 255);
}

void THtPdfWriterExport::SelectOpaqueGState()
{
    WriteGState("GS0");
}

QByteArray THtPdfWriterExport::AlphaGStateName(quint8 AFillAlpha, quint8 AStrokeAlpha)
{
    // Both alphas are packed into one 16-bit key: fill 255 with stroke 128 gives 65408, and the
    // largest pair just fits as 65535. FAlphaKeys and FAlphaNames are parallel lists and must grow
    // together. A failed creation is not remembered, so it is tried again.
    const auto Key = quint16(AFillAlpha * 256 + AStrokeAlpha);
    const auto It = std::find(FAlphaKeys.begin(), FAlphaKeys.end(), Key);
    if (It != FAlphaKeys.end())
        return FAlphaNames[std::size_t(It - FAlphaKeys.begin())];
    const QByteArray Name = NewGState(AFillAlpha, AStrokeAlpha);
    if (Name.isEmpty())
        return Name;
    FAlphaKeys.push_back(Key);
    FAlphaNames.push_back(Name);
    return Name;
}

void THtPdfWriterExport::SelectAlphaGState(quint8 AFillAlpha, quint8 AStrokeAlpha)
{
    WriteGState(AlphaGStateName(AFillAlpha, AStrokeAlpha));
}

// --- style

void THtPdfWriterExport::ApplyStyle(const THtBrush* ABrush, quint32 AFillColor, float APenWidth, quint32 APenColor,
                                    const THtPen* APen)
{
    TPdfCanvas& C = Canvas();
    quint32 Fill = AFillColor;
    if (ABrush)
        Fill = (ABrush->Kind == hbGradient || ABrush->Kind == hbRadial) ? FlatGradientColor(*ABrush) : ABrush->Color();
    // Without a brush a colour value of 0 means no fill at all. With a brush the colour is applied
    // even when it is fully transparent.
    if (ABrush || Fill != 0) {
        if (AlphaOf(Fill) == 255)
            SelectOpaqueGState();
        else
            WriteGState(NewGState(AlphaOf(Fill), 255));  // not cached: made for each translucent fill
        C.SetRGBFillColor(ColorRef(Fill));
    } else
        C.SetRGBFillColor(PdfColorNone);

    const quint32 Stroke = APen ? APen->Color() : APenColor;
    // Here too a zero colour without a pen means no stroke. The return comes before any change to
    // the transparency state, so the one chosen for the fill stays in force, and line width and
    // dashes are left alone.
    if (!APen && Stroke == 0) {
        C.SetRGBStrokeColor(PdfColorNone);
        return;
    }
    if (AlphaOf(Stroke) == 255)
        SelectOpaqueGState();
    else
        SelectAlphaGState(255, AlphaOf(Stroke));
    C.SetRGBStrokeColor(ColorRef(Stroke));

    TPdfWrite* W = C.Contents() ? &C.Contents()->Writer() : nullptr;
    const std::vector<float> SvgDashes = APen && APen->SvgStroke() ? APen->AbsoluteDashes() : std::vector<float>();
    if (!SvgDashes.empty()) {
        // SVG dash lengths are fractional while the style patterns handed to SetDash are whole
        // numbers, so the operator is written directly. Lengths 2.5 and 1 with offset 0 give "[2.5
        // 1 ] 0 d".
        if (W) {
            W->Add('[');
            for (const float Length : SvgDashes)
                W->Add(FormatDashNumber(Length)).Add(' ');
            W->Add("] ").Add(FormatDashNumber(APen->DashOffset())).Add(" d\n");
        }
    } else
        C.SetDash(APen ? StyleDashes(APen->Style()) : std::vector<int>(), 0);

    C.SetLineWidth(APen ? APen->Width() : APenWidth);
    if (!APen)
        return;
    C.SetLineJoin(PdfLineJoin(APen->LineJoin()));
    // A flat cap is not written: it is PDF's initial cap and is expected to be in force. That
    // holds because callers undo a square or round cap with their GRestore, as RenderLine does
    // through PenNeedsOwnState.
    if (APen->SvgStroke()) {
        if (APen->LineCap() == lcSquare)
            C.SetLineCap(lcProjectingSquareEnd);
        else if (APen->LineCap() == lcRound)
            C.SetLineCap(lcRound_End);
    }
}

// --- shapes

void THtPdfWriterExport::WritePathSegments(const THtCustomPath& Path)
{
    TPdfCanvas& C = Canvas();
    for (int i = 0; i < Path.Count(); ++i) {
        const THtPathRec& P = Path.GetRec(i);
        const TPointFArray& Pts = P.Points;
        switch (P.Kind) {
        case prMoveTo: C.MoveTo(P.Point.X, P.Point.Y); break;
        case prLineTo: C.LineTo(P.Point.X, P.Point.Y); break;
        case prCurveTo:
            // With two points the current point serves as the first control point, which is what
            // PDF's v operator expresses. Fewer than two points draw nothing.
            if (Pts.size() == 2)
                C.CurveToV(Pts[0].X, Pts[0].Y, Pts[1].X, Pts[1].Y);
            else if (Pts.size() == 3)
                C.CurveToC(Pts[0].X, Pts[0].Y, Pts[1].X, Pts[1].Y, Pts[2].X, Pts[2].Y);
            else if (Pts.size() > 3) {
                // In a longer list point 0 is not written; points 1 to 3 form the first curve and
                // each further pair adds one that starts from the current point. Eight points give
                // the curve 1, 2, 3 and then the pairs 4, 5 and 6, 7.
                C.CurveToC(Pts[1].X, Pts[1].Y, Pts[2].X, Pts[2].Y, Pts[3].X, Pts[3].Y);
                for (std::size_t k = 0; k < (Pts.size() - 4) / 2; ++k)
                    C.CurveToV(Pts[4 + 2 * k].X, Pts[4 + 2 * k].Y, Pts[5 + 2 * k].X, Pts[5 + 2 * k].Y);
            }
            break;
        case prArc: {
            THtArcPayload A;
            if (!ReadArcPayload(P, A))
                break;
            const double Start = THtPath::XCircle(float(A.StartAngle * Pi / 180), A.w, A.h);
            double End = THtPath::XCircle(float((double(A.StartAngle) + A.SweepAngle) * Pi / 180), A.w, A.h);
            // The converted angles can come out in the wrong order, so End is moved by whole turns
            // until it lies on the side of Start that the sweep asks for. With a positive sweep,
            // Start 6 and End 1 become 6 and about 7.28. Equal angles become a full turn, which
            // keeps a 360 degree sweep from vanishing.
            if (A.SweepAngle > 0)
                while (End <= Start)
                    End += 2 * Pi;
            else if (A.SweepAngle < 0)
                while (End >= Start)
                    End -= 2 * Pi;
            TPointFArray Bezier;
            THtPath::ArctoBezier(A.X + A.w / 2, A.Y + A.h / 2, A.w / 2, A.h / 2, Start, End - Start, Bezier);
            if (Bezier.empty())
                break;
            // At the start of a figure the arc moves to its first point. Anywhere else it is
            // joined to the current point by a straight line, as the sides and corners of an
            // outline need.
            if (i == 0 || Path.GetRec(i - 1).Kind == prStartFigure)
                C.MoveTo(Bezier[0].X, Bezier[0].Y);
            else
                C.LineTo(Bezier[0].X, Bezier[0].Y);
            // Point 0 is the start and every following three points make one curve; the condition
            // leaves out an incomplete group. Seven points give two curves, starting at k = 1 and
            // k = 4.
            for (std::size_t k = 1; k + 2 < Bezier.size(); k += 3)
                C.CurveToC(Bezier[k].X, Bezier[k].Y, Bezier[k + 1].X, Bezier[k + 1].Y, Bezier[k + 2].X,
                           Bezier[k + 2].Y);
            break;
        }
        case prStartFigure: C.NewPath(); break;
        case prCloseFigure: C.Closepath(); break;
        case prEllipse: {
            THtArcPayload A;
            if (ReadArcPayload(P, A))
                C.Ellipse(A.X, A.Y, A.w, A.h);
            break;
        }
        case prQCurveto:
        case prPolyline: break;
        }
    }
}

void THtPdfWriterExport::RenderPath(THtMetaPathRec& Rec)
{
    const THtCustomPath* Path = Rec.Path ? Rec.Path->CustomPath() : nullptr;
    if (!Path)
        return;
    TPdfCanvas& C = Canvas();
    // The save is needed for more than colours: a gradient fill in FillCurrentPath leaves the path
    // as the clip and may leave its matrix in force, and only the GRestore below removes them.
    C.GSave();
    ApplyStyle(Rec.Brush.get(), 0, 1, 0, Rec.Pen.get());
    WritePathSegments(*Path);
    if (!Rec.Fill)
        C.Stroke();
    else
        FillCurrentPath(Rec.Brush.get(), Rec.EvenOdd, false);
    C.GRestore();
}

void THtPdfWriterExport::RenderLine(const THtMetaLineRec& Rec)
{
    TPdfCanvas& C = Canvas();
    const THtPen* Pen = Rec.Pen.get();
    const bool OwnState = Pen && PenNeedsOwnState(*Pen);
    if (OwnState)
        C.GSave();
    ApplyStyle(nullptr, 0, 1, 0, Pen);
    C.NewPath();
    C.MoveTo(Rec.x1, Rec.y1);
    C.LineTo(Rec.x2, Rec.y2);
    // Closing a line strokes it back to its start, and the way back fills
    // the gaps of a dash pattern.
    if (!OwnState && (!Pen || StyleDashes(Pen->Style()).empty()))
        C.Closepath();
    C.Stroke();
    if (OwnState)
        C.GRestore();
    // A line without its own save leaves its alpha in the page's state. Opaque text and images do
    // not select a state themselves, so they would come out translucent if the opaque one were not
    // chosen again here.
    if (Pen && AlphaOf(Pen->Color()) != 255)
        SelectOpaqueGState();
}

void THtPdfWriterExport::RenderEllipse(const THtMetaEllipseRec& Rec)
{
    TPdfCanvas& C = Canvas();
    C.GSave();
    ApplyStyle(Rec.Brush.get(), 0, 1, 0, Rec.Pen.get());
    C.NewPath();
    C.Ellipse(Rec.X, Rec.Y, Rec.w, Rec.h);
    C.Closepath();
    // An ellipse is either filled or stroked: once it has a brush, its pen draws no outline.
    if (Rec.Brush)
        FillCurrentPath(Rec.Brush.get(), false, false);
    else
        C.Stroke();
    C.GRestore();
}

void THtPdfWriterExport::RenderRect(const THtMetaRectRec& Rec)
{
    TPdfCanvas& C = Canvas();
    C.GSave();
    ApplyStyle(Rec.Brush.get(), Rec.BrushColor, Rec.PenWidth, Rec.PenColor, Rec.Pen.get());
    // The outline is moved inwards by half its width so that the stroke stays within the box. With
    // X 10, w 100 and a width of 4, the stroked rectangle runs from 12 to 108 and its ink from 10
    // to 110. RoundRect takes opposite corners and full corner diameters, whereas Rectangle takes
    // a width and a height.
    const float m = Rec.Pen ? Rec.Pen->Width() : Rec.PenWidth;
    C.NewPath();
    if (Rec.Stroke) {
        if (Rec.Rounded)
            C.RoundRect(Rec.X + m / 2, Rec.Y + m / 2, Rec.X + Rec.w - m / 2, Rec.Y + Rec.h - m / 2, Rec.Rx * 2,
                        Rec.Ry * 2);
        else
            C.Rectangle(Rec.X + m / 2, Rec.Y + m / 2, Rec.w - m, Rec.h - m);
    }
    if (Rec.Fill) {
        if (Rec.Rounded)
            C.RoundRect(Rec.X, Rec.Y, Rec.X + Rec.w, Rec.Y + Rec.h, Rec.Rx * 2, Rec.Ry * 2);
        else
            C.Rectangle(Rec.X, Rec.Y, Rec.w, Rec.h);
    }
    C.Closepath();
    // Only this case passes true for ARectangle, which places a radial gradient as
    // RectangleOffset; paths and ellipses use the Transformed placement.
    if (Rec.Fill && !Rec.Stroke)
        FillCurrentPath(Rec.Brush.get(), false, true);
    else if (Rec.Fill)
        C.Fill();
    if (Rec.Stroke)
        C.Stroke();
    C.GRestore();
}

void THtPdfWriterExport::RenderClipRect(const TRectF& R)
{
    TPdfCanvas& C = Canvas();
    C.NewPath();
    C.Rectangle(R.Left, R.Top, R.Right - R.Left, std::fabs(R.Bottom - R.Top));
    C.Closepath();
    C.Clip();
    // In PDF a clip takes effect with the next operator that ends the path, and NewPath ends it
    // without painting. The clip can only narrow and lasts until the enclosing state is restored,
    // so a caller that wants it gone must have saved before.
    C.NewPath();
}

void THtPdfWriterExport::RenderClipPath(const THtPath& Path)
{
    const THtCustomPath* Custom = Path.CustomPath();
    if (!Custom)
        return;
    TPdfCanvas& C = Canvas();
    C.NewPath();
    WritePathSegments(*Custom);
    if (Path.EvenOdd())
        C.EoClip();
    else
        C.Clip();
    C.NewPath();
}

void THtPdfWriterExport::FillCurrentPath(const THtBrush* ABrush, bool AEvenOdd, bool ARectangle)
{
    TPdfCanvas& C = Canvas();
    auto* Resources = FPage ? FPage->PdfDictionaryByName("Resources") : nullptr;
    const TPdfGradientShading G = ABrush && Resources
                                      ? CreateGradientShading(*FPDF->Xref(), *ABrush,
                                                              ARectangle ? TPdfRadialPlacement::RectangleOffset
                                                                         : TPdfRadialPlacement::Transformed)
                                      : TPdfGradientShading();
    // Without a shading, because there is no brush, no resources or nothing to build it from, the
    // path is filled with the colour ApplyStyle set before.
    if (!G.Shading) {
        if (AEvenOdd)
            C.EoFill();
        else
            C.Fill();
        return;
    }
    auto* Shadings = Resources->PdfDictionaryByName("Shading");
    if (!Shadings) {
        auto Created = std::make_unique<TPdfDictionary>(FPDF->Xref());
        Shadings = Created.get();
        Resources->AddItem("Shading", std::move(Created));
    }
    // The object number is unique in the document, so several gradients on one page cannot take
    // each other's name.
    const QByteArray Name = "Sh" + QByteArray::number(G.Shading->ObjectNumber());
    Shadings->AddItem(Name, G.Shading);
    // The sh operator paints the whole clip region and not a path, so the path itself is made the
    // clip. This has to happen before the gradient's matrix is applied below, which would
    // otherwise affect what follows on the path as well.
    if (AEvenOdd)
        C.EoClip();
    else
        C.Clip();
    C.NewPath();
    // The mask must be selected before the gradient's matrix is applied. PDF fixes a soft mask's
    // coordinates by the transform in force at that moment, and the mask's own content already
    // contains the matrix, so the other order would apply it twice.
    if (G.AlphaShading)
        WriteGState(SoftMaskGState(*G.AlphaShading, G));
    if (G.Transformed)
        C.ConcatToCTM(G.Matrix.M11(), G.Matrix.M12(), G.Matrix.M21(), G.Matrix.M22(), G.Matrix.Dx(), G.Matrix.Dy(), 6);
    if (TPdfStream* Contents = C.Contents())
        Contents->Writer().Add('/').Add(Name).Add(" sh\n");
}

QByteArray THtPdfWriterExport::SoftMaskGState(TPdfDictionary& AAlphaShading, const TPdfGradientShading& AShading)
{
    // The mask is a transparency group that paints the alphas as grey over
    // the whole page; the clip already limits it to the path.
    auto* Form = new TPdfXObject(FPDF.get());  // the table owns it
    TPdfDictionary& A = Form->Attributes();
    A.AddItem("Type", "XObject");
    A.AddItem("Subtype", "Form");
    A.AddItem("BBox", TPdfArray::CreateReals(nullptr, {-MaskExtent, -MaskExtent, MaskExtent, MaskExtent}));
    auto Group = std::make_unique<TPdfDictionary>(nullptr);
    Group->AddItem("Type", "Group");
    Group->AddItem("S", "Transparency");
    Group->AddItem("CS", "DeviceGray");
    A.AddItem("Group", std::move(Group));
    auto Shadings = std::make_unique<TPdfDictionary>(nullptr);
    Shadings->AddItem("Sh", &AAlphaShading);
    auto Resources = std::make_unique<TPdfDictionary>(nullptr);
    Resources->AddItem("Shading", std::move(Shadings));
    A.AddItem("Resources", std::move(Resources));
    TPdfWrite& W = Form->Writer();
    if (AShading.Transformed) {
        const THtMatrixData& M = AShading.Matrix;
        for (const double V : {M.M11(), M.M12(), M.M21(), M.M22(), M.Dx(), M.Dy()})
            W.AddWithSpace(V, 6);
        W.Add("cm\n");
    }
    W.Add("/Sh sh\n");

    // The name is built from the same counter as those of NewGState and must be taken before
    // CreateGState, which advances it.
    const QByteArray Name = "GS" + QByteArray::number(gindex);
    // Both alphas are full because this state replaces the one ApplyStyle chose from the
    // gradient's smallest alpha. The mask alone then carries the transparency, point by point.
    TPdfDictionary* State = CreateGState(Name, 255, 255);
    if (!State)
        return {};
    auto Mask = std::make_unique<TPdfDictionary>(nullptr);
    Mask->AddItem("Type", "Mask");
    Mask->AddItem("S", "Luminosity");
    Mask->AddItem("G", Form);
    State->AddItem("SMask", std::move(Mask));
    return Name;
}

void THtPdfWriterExport::RenderShadow(THtMetaShadowRec& Rec)
{
    // PDF has no blurred shadow of its own, so the shadow becomes a picture. Its transparency lies
    // in the picture's pixels, which is why it is drawn with alpha 255. Each shadow registers a
    // new picture, and an empty raster draws nothing.
    const THtShadowRaster Raster = RasterizeShadow(Rec);
    if (Raster.Image.isNull())
        return;
    const TRect& B = Raster.Bounds;
    DrawPicture(RegisterPicture(Raster.Image), TRectF{float(B.Left), float(B.Top), float(B.Right), float(B.Bottom)},
                255);
}

QByteArray THtPdfWriterExport::RegisterPicture(const QImage& AImage)
{
    // ImageXObject uses the same prefix and the same counter, so both must advance it after each
    // registration or two pictures would share a name.
    const QByteArray Name = "HtImg" + QByteArray::number(FImgCounter);
    FPDF->RegisterXObject(TPdfImage::CreateWithAlpha(FPDF.get(), AImage, true).release(), Name);
    ++FImgCounter;
    return Name;
}

void THtPdfWriterExport::DrawPicture(const QByteArray& AName, const TRectF& ADest, quint8 AAlpha)
{
    TPdfCanvas& C = Canvas();
    C.GSave();
    if (AAlpha < 255)
        SelectAlphaGState(AAlpha, AAlpha);
    else
        SelectOpaqueGState();
    // The page's y axis points down, which would turn the picture upside down, so it is flipped
    // back and the box is given with negated y. A box from top 10 to bottom 30 is drawn at y -30
    // with height 20, which covers the same place.
    C.ConcatToCTM(1, 0, 0, -1, 0, 0, 6);
    C.DrawXObject(ADest.Left, -ADest.Bottom, ADest.Right - ADest.Left, ADest.Bottom - ADest.Top, AName);
    C.GRestore();
}

// --- text

void THtPdfWriterExport::RenderTextRun(THtMetaTextRec& Rec, quint32 AColor, quint8 AAlpha)
{
    if (!Rec.Font)
        return;  // read from a stream without fonts: nothing to draw with
    const TCSSWritingMode Mode = Rec.TextStyle().WritingMode;
    if (Mode == wmHorizontalTB) {
        RenderHorizontalTextRun(Rec, AColor, AAlpha);
        return;
    }
    // A vertical run's rectangle is the lying rectangle of its text, with
    // its top left corner where the standing run begins: the run is drawn
    // in it and turned about that corner, a quarter turn clockwise
    // (sideways-lr: counter-clockwise, to read upwards), into the standing
    // rectangle the layout gave it.
    const float L = Rec.R.Left, T = Rec.R.Top;
    const float Across = Rec.R.Bottom - Rec.R.Top, Along = Rec.R.Right - Rec.R.Left;
    TPdfCanvas& C = Canvas();
    // The font is chosen outside the turned state, which the canvas's
    // record of the current font outlives.
    C.SetFont(Rec.Font->Name(), PdfTextSize(*Rec.Font), PdfFontStyle(*Rec.Font, Rec.FontStyle));
    C.GSave();
    // With L 10, T 20, Along 100 and Across 16, the clockwise turn takes the text's start (10, 20)
    // to (26, 20) and its end (110, 20) to (26, 120). For sideways-lr the start goes to (10, 120)
    // and the end to (10, 20). Decoration lines and emoji pictures are drawn inside this state and
    // turn with the text.
    if (Mode == wmSidewaysLR)
        C.ConcatToCTM(0, -1, 1, 0, L - T, T + Along + L, 6);
    else
        C.ConcatToCTM(0, 1, -1, 0, L + Across + T, T - L, 6);
    RenderHorizontalTextRun(Rec, AColor, AAlpha);
    C.GRestore();
}

void THtPdfWriterExport::RenderHorizontalTextRun(THtMetaTextRec& Rec, quint32 AColor, quint8 AAlpha)
{
    const THtFont* Font = Rec.Font;
    TPdfCanvas& C = Canvas();
    // The font is set before the GSave, so that the GRestore at the end of the run does not take
    // it away while the canvas still counts it as current.
    TPdfFont* PdfFont = C.SetFont(Font->Name(), PdfTextSize(*Font), PdfFontStyle(*Font, Rec.FontStyle));
    FLastTextRec = &Rec;
    const bool Translucent = AAlpha < 255;
    C.GSave();
    if (Translucent)
        SelectAlphaGState(AAlpha, AAlpha);
    C.SetRGBFillColor(ColorRef(AColor));
    // The record's own text is changed, one character for one, so its length stays the same. The
    // pointer taken below is valid only after both replacements and while Rec.Text is left alone.
    Rec.Text.replace(QChar(0x00A0), QChar(u' '));
    // The writer reads zero-terminated text: a NUL would cut the run short.
    Rec.Text.replace(QChar(0), QChar(1));
    const char16_t* Text = reinterpret_cast<const char16_t*>(Rec.Text.utf16());
    // Glyphs larger than the text state holds are scaled up around their
    // origin.
    const double Magnify = double(FullTextSize(*Font)) / double(PdfTextSize(*Font));
    // Kept in a member because ShowRunText reads it, once for a plain run and once for each text
    // part of a run with emoji.
    FRunKerned = RunMayBeKerned(PdfFont, Rec.Text, FullTextSize(*Font), Rec.R.Right - Rec.R.Left);
    std::vector<TPlacedPicture> Pictures;
    // The layout has spaced the letters (its widths count the spacing after
    // every character): the glyphs follow, in the text space of the run.
    const float Spacing = Rec.TextStyle().LetterSpacing / float(std::max(Magnify, 1.0));
    // The spacing is scaled by the run's matrix too, hence the division above: 6 pixels at a
    // Magnify of 2 are set as 3 and appear as 6. A value that is not finite is replaced by 0,
    // since clamping would let NaN through.
    C.SetCharSpace(std::isfinite(Spacing) ? std::clamp(Spacing, TPdfPage::MinCharSpace, TPdfPage::MaxCharSpace) : 0.0f);
    if (HasEmoji(Rec.Text)) {
        // The origin is moved to the left end of the baseline even when Magnify is 1, because
        // RenderEmojiText gives its positions relative to that point. An ordinary run is only
        // flipped and takes absolute positions.
        C.ConcatToCTM(Magnify, 0, 0, -Magnify, Rec.R.Left, Rec.R.Top + Font->Ascent, 6);
        Pictures = RenderEmojiText(Rec, Magnify);
    } else if (Magnify > 1) {
        C.ConcatToCTM(Magnify, 0, 0, -Magnify, Rec.R.Left, Rec.R.Top + Font->Ascent, 6);
        ShowRunText(0, 0, Text, Rec.TextStyle());
    } else {
        C.ConcatToCTM(1, 0, 0, -1, 0, 0, 6);
        ShowRunText(Rec.R.Left, -(Rec.R.Top + Font->Ascent), Text, Rec.TextStyle());
    }
    // Back to the spacing of the state the run's graphics state restores.
    C.SetCharSpace(0);
    C.GRestore();
    // The pictures have to wait for the GRestore: their boxes are in page pixels, and the run's
    // flip and magnification would move and scale them.
    for (const TPlacedPicture& P : Pictures)
        DrawPicture(P.Name, P.Dest, AAlpha);

    // Both lines are measured upwards from the bottom of the run's box. With Bottom 120 and
    // Descent 4 the underline is at 118 and the strike-out at 112.
    if (Rec.FontStyle.Contains(hfsUnderline))
        RenderDecorationLine(Rec, Rec.R.Bottom - Font->Descent / 2, AColor, AAlpha);
    if (Rec.FontStyle.Contains(hfsStrikeOut))
        RenderDecorationLine(Rec, Rec.R.Bottom - Font->Descent * 2, AColor, AAlpha);
}

// The line is drawn as a stroke in its own state, so its dashes, width and alpha do not reach
// later records. Its thickness comes from the text size alone: 16 pixel text gives 1, and 40 pixel
// text gives ceil(40 / 18) = 3.
void THtPdfWriterExport::RenderDecorationLine(const THtMetaTextRec& Rec, float Y, quint32 AColor, quint8 AAlpha)
{
    TPdfCanvas& C = Canvas();
    const THtTextStyle& Style = Rec.TextStyle();
    // As thick as the screen draws it: a pixel per 18 pixels of text.
    const int Width = std::max(1, int(std::ceil(std::fabs(FullTextSize(*Rec.Font)) / 18)));
    const double Line = double(RoundEven(Y));
    const double Left = Rec.R.Left;
    const double Right = Rec.R.Right;
    C.GSave();
    if (AAlpha < 255)
        SelectAlphaGState(AAlpha, AAlpha);
    C.SetRGBStrokeColor(ColorRef(Style.DecorationColor != 0 ? Style.DecorationColor : AColor));
    C.SetLineWidth(Width);
    if (Style.DecorationStyle == tsDotted)
        C.SetDash({Width, Width}, 0);
    else if (Style.DecorationStyle == tsDashed)
        C.SetDash({3 * Width, 2 * Width}, 0);
    if (Style.DecorationStyle == tsWavy) {
        // Half waves three widths long, a width above and below the line.
        C.MoveTo(Left, Line + Width);
        double X = Left;
        // The last half wave is cut at the right edge: from 0 to 10 with a width of 1, the points
        // lie at 3, 6, 9 and 10. The count limit bounds the output for an extremely long run.
        for (int Half = 1; X < Right && Half <= 4096; ++Half) {
            X = std::min(Right, Left + 3.0 * Width * Half);
            C.LineTo(X, Half % 2 ? Line - Width : Line + Width);
        }
    } else {
        C.MoveTo(Left, Line);
        C.LineTo(Right, Line);
        if (Style.DecorationStyle == tsDouble) {
            C.MoveTo(Left, Line + 2 * Width);
            C.LineTo(Right, Line + 2 * Width);
        }
    }
    C.Stroke();
    C.GRestore();
}

void THtPdfWriterExport::ShowRunText(float X, float Y, const char16_t* Text, const THtTextStyle& Style)
{
    // The layout has ordered the line's runs and resolved each one's
    // direction; itemised on its own at the left-to-right base level, a
    // right-to-left run would set its neutral ends (a final full stop, a
    // colon before Latin text) on the wrong side and not mirror brackets.
    TPdfCanvas& C = Canvas();
    // These switches stay on the canvas after the call. The direction is put back to what it was
    // and the other two are turned off, so text shown without this method, such as the invisible
    // space in RenderEmojiText, is not affected.
    const bool WasRtl = C.RightToLeftText();
    C.SetRightToLeftText(Style.RTL);
    // A left-to-right override run (the text of a PDF source's page, in
    // the order its glyphs stand) keeps its order.
    C.SetOrderedText(!Style.RTL && Style.UnicodeBidi == ubBidiOverride);
    // The layout measures every word with its kerning pairs.
    C.SetKernedText(FRunKerned);
    C.TextOutW(X, Y, Text);
    C.SetKernedText(false);
    C.SetOrderedText(false);
    C.SetRightToLeftText(WasRtl);
}

std::vector<THtPdfWriterExport::TPlacedPicture> THtPdfWriterExport::RenderEmojiText(const THtMetaTextRec& Rec,
                                                                                    double AMagnify)
{
    TPdfCanvas& C = Canvas();
    const THtFont& Font = *Rec.Font;
    const float Baseline = Rec.R.Top + Font.Ascent;
    // The runs' widths first: a right-to-left line sets its runs from its
    // right edge leftwards.
    const std::vector<TPdfTextSegment> Segments = SplitEmoji(Rec.Text);
    std::vector<double> Widths;
    for (const TPdfTextSegment& S : Segments) {
        double W = 0;
        // Shaped, as the writer draws it: joined letters are narrower than
        // the sum of their characters.
        if (!S.Emoji)
            W = ShapedTextWidth(S.Text, Font.Name(), Rec.FontStyle.Contains(hfsBold), Rec.FontStyle.Contains(hfsItalic),
                                FullTextSize(Font));
        else
            for (const QString& Cluster : EmojiClusters(S.Text))
                W += EmojiPicture(Cluster, Rec).Width;
        Widths.push_back(W);
    }
    const bool Rtl = Rec.TextStyle().RTL;
    std::vector<TPlacedPicture> Pictures;
    double Before = 0;  // page pixels of the runs before this one
    for (size_t k = 0; k < Segments.size(); ++k) {
        const TPdfTextSegment& S = Segments[k];
        // On a right-to-left line with its right edge at 200 and runs 50 and 20 wide, the first
        // starts at 150 and the second at 130. This is why all the widths must be known before
        // anything is drawn.
        const double Left = Rtl ? Rec.R.Right - Before - Widths[k] : Rec.R.Left + Before;
        Before += Widths[k];
        const auto* Text = reinterpret_cast<const char16_t*>(S.Text.utf16());
        // Text is shown inside the run's matrix, whose origin is R.Left and whose scale is
        // AMagnify. A run that starts 30 pixels in at a magnification of 2 therefore gets 15.
        // Picture boxes keep plain page pixels, as they are drawn outside it.
        const float TextX = float((Left - Rec.R.Left) / AMagnify);
        if (!S.Emoji) {
            ShowRunText(TextX, 0, Text, Rec.TextStyle());
            continue;
        }
        double X = Left;
        for (const QString& Cluster : EmojiClusters(S.Text)) {
            const TEmojiPicture& P = EmojiPicture(Cluster, Rec);
            if (!P.Name.isEmpty()) {
                const float Top = Baseline - P.Ascent;
                Pictures.push_back({P.Name, TRectF{float(X), Top, float(X + P.Width), Top + P.Height}});
            }
            // The advance is added even for a cluster that has no picture, so the ones after it
            // stay where the width measurement put them.
            X += P.Width;
        }
        // The run's characters for text extraction: an invisible space as
        // wide as the pictures.
        const double Space = double(C.UnicodeTextWidth(u" ")) * AMagnify;
        // The scaling is a percentage: pictures 40 pixels wide over a space of 5 need 800. A zero
        // space width would divide by zero, so such a run goes without its extraction text. The
        // EMC below closes the marked content that AddActualText opens, and the two must stay
        // paired.
        if (TPdfStream* Contents = C.Contents(); Contents && Space > 0 && Widths[k] > 0) {
            Contents->Writer().AddActualText(Text, int(S.Text.size()), false);
            C.SetTextRenderingMode(trInvisible);
            C.SetHorizontalScaling(float(100 * Widths[k] / Space));
            C.TextOutW(TextX, 0, u" ");
            C.SetHorizontalScaling(100);
            C.SetTextRenderingMode(trFill);
            Contents->Writer().Add("EMC\n");
        }
    }
    return Pictures;
}

const THtPdfWriterExport::TEmojiPicture& THtPdfWriterExport::EmojiPicture(const QString& ACluster,
                                                                          const THtMetaTextRec& Rec)
{
    const THtFont& Font = *Rec.Font;
    const bool Bold = Rec.FontStyle.Contains(hfsBold), Italic = Rec.FontStyle.Contains(hfsItalic);
    const float Size = FullTextSize(Font);
    // Everything that changes the raster is part of the key, so the same cluster in the same font,
    // style and size shares one picture throughout the document.
    const QString Key = QStringLiteral("%1|%2|%3|%4|%5").arg(Font.Name()).arg(Bold).arg(Italic).arg(Size).arg(ACluster);
    if (const auto It = FEmojiPictures.constFind(Key); It != FEmojiPictures.constEnd())
        return It.value();
    const TPdfEmojiRaster Raster = RasterizeEmoji(ACluster, Font.Name(), Bold, Italic, Size);
    TEmojiPicture Picture{Raster.Image.isNull() ? QByteArray() : RegisterPicture(Raster.Image), Raster.Width,
                          Raster.Ascent, Raster.Height};
    // A cluster that could not be drawn is stored as well, with an empty name and its width, and
    // is not rasterised again. Use the returned reference before the next call, since another
    // insertion may move the entries.
    return FEmojiPictures.insert(Key, Picture).value();
}

void THtPdfWriterExport::RenderText(THtMetaTextRec& Rec)
{
    // The alpha is passed separately because ColorRef drops it from the colour. A colour with
    // alpha 128 in a record of opacity 0.5 is drawn with 64.
    RenderTextRun(Rec, Rec.TextStyle().Color, AlphaWithOpacity(Rec.TextStyle().Color, Rec.Opacity));
}

void THtPdfWriterExport::RenderTextEx(THtMetaTextExRec& Rec)
{
    // The colour 0xFF000000 only supplies a full alpha, so in that case the record's opacity alone
    // decides; the colour drawn is FillColor either way.
    const quint8 Alpha = Rec.HasFill && !Rec.Fill ? AlphaWithOpacity(Rec.FillColor, Rec.Opacity)
                                                  : AlphaWithOpacity(0xFF000000u, Rec.Opacity);
    RenderTextRun(Rec, Rec.FillColor, Alpha);
}

// --- images

QByteArray THtPdfWriterExport::ImageXObject(const THtImage& AImage)
{
    // The key is the image object's address and not its data: the same object drawn again reuses
    // its picture, while two objects with equal bytes get one each.
    const QString Key = QString::number(quintptr(&AImage));
    if (const auto It = FImageDictionary.constFind(Key); It != FImageDictionary.constEnd())
        return It.value();
    const QByteArray Data = AImage.AsBytes();
    std::unique_ptr<TPdfImage> Picture;
    switch (AImage.ImageType) {
    case hitJPEG: Picture = TPdfImage::CreateJpeg(FPDF.get(), Data, true); break;
    // GIF, TIFF and icon pictures are decoded like PNG (an animation shows
    // its first frame): leaving them out lost the page's pictures.
    case hitPNG:
    case hitBMP:
    case hitGIF:
    case hitTIFF:
    case hitICO: {
        const QImage Decoded = ReadDocumentImage(Data);
        // See-through pixels keep a soft mask: without it a transparent
        // logo stood on a black box.
        if (HasSeeThroughPixels(Decoded))
            Picture = TPdfImage::CreateWithAlpha(FPDF.get(), Decoded, true);
        else if (!Decoded.isNull())
            Picture = std::make_unique<TPdfImage>(FPDF.get(), TPdfBitmap(Decoded), true);
        break;
    }
    default: break;  // metafile and SVG data draw nothing here
    }
    if (!Picture) {
        // A picture that does not decode is not tried again at its next use.
        FImageDictionary.insert(Key, {});
        return {};
    }
    const QByteArray Name = "HtImg" + QByteArray::number(FImgCounter);
    FPDF->RegisterXObject(Picture.release(), Name);  // the table owns it
    ++FImgCounter;
    FImageDictionary.insert(Key, Name);
    return Name;
}

void THtPdfWriterExport::RenderImage(THtMetaImageRec& Rec)
{
    THtImage* Image = Rec.Image();
    if (!Image)
        return;
    TPdfCanvas& C = Canvas();
    const TRectF& D = Rec.RDest;
    if (Image->Meta) {
        // A recorded picture that (through others) holds itself would recurse without end.
        if (FRecordedImageDepth >= MaxRecordedImageDepth)
            return;
        C.GSave();
        RenderClipRect(D);
        THtMatrixData M;
        float Sx = 1, Sy = 1;
        // The picture is scaled only when the rounded target width differs from its own, so a
        // fraction of a pixel does not distort it: 100.3 for a picture of 100 keeps the factor 1,
        // and 150 gives 1.5. The test for 0 avoids a division by zero.
        if (Image->Width != 0 && RoundEven(D.Right - D.Left) != Image->Width)
            Sx = (D.Right - D.Left) / float(Image->Width);
        if (Image->Height != 0 && RoundEven(D.Bottom - D.Top) != Image->Height)
            Sy = std::fabs((D.Bottom - D.Top) / float(Image->Height));
        M.Init(Sx, 0, 0, Sy, D.Left, D.Top);
        C.ConcatToCTM(M.M11(), M.M12(), M.M21(), M.M22(), M.Dx(), M.Dy(), 6);
        CurrentMatrix().MultiplyData(M);
        ++FRecordedImageDepth;
        // A nested record can throw, for example a state restore without its save. The depth is a
        // member that outlives the call, so it and the canvas's save are put right before the
        // exception goes on.
        try {
            RenderMetaList(*Image->Meta);
        } catch (...) {
            --FRecordedImageDepth;
            C.GRestore();
            throw;
        }
        --FRecordedImageDepth;
        C.GRestore();
        return;
    }
    if (!Image->GetStream())
        return;
    const quint8 Alpha = AlphaOfOpacity(Rec.Opacity);
    const QByteArray Name = ImageXObject(*Image);
    if (Name.isEmpty())
        return;
    C.GSave();
    if (Alpha < 255)
        SelectAlphaGState(Alpha, Alpha);
    C.ConcatToCTM(1, 0, 0, -1, 0, 0, 6);
    C.DrawXObject(D.Left, -D.Bottom, D.Right - D.Left, D.Bottom - D.Top, Name);
    C.GRestore();
}

void THtPdfWriterExport::RenderFillImage(THtMetaFillImageRec& Rec)
{
    THtImage* Image = Rec.Image();
    if (!Image || !Rec.Background)
        return;
    // The layer is sized, placed and tiled as on screen and cut to its box;
    // stretched over the box, a repeated strip or a small icon filled it.
    const auto Draw = [&](const TRectF& Tile) {
        // A single tile is drawn as an ordinary image record, so recorded and pixel pictures,
        // opacity and the reuse of a picture all follow RenderImage.
        THtMetaImageRec Plain(Image, Rec.RSource, Tile, Rec.Opacity);
        RenderImage(Plain);
    };
    const THtBackgroundPlacement P = PlaceBackground(Rec.RDest, Image->Width, Image->Height, *Rec.Background);
    TPdfCanvas& C = Canvas();
    C.GSave();
    RenderClipRect(Rec.RDest);
    DrawBackgroundLayer(P, Rec.OriginDeltaX, Rec.OriginDeltaY, Draw, [&](const TPointF& Origin) {
        // One tiling pattern over the tiles' area: a small pattern behind a
        // long box is hundreds of thousands of tiles. A recorded picture is
        // drawn tile by tile.
        if (Image->Meta) {
            ForEachImageTile(P.Area, P.Width, P.Height, Origin, P.RepeatX, P.RepeatY, Draw);
            return;
        }
        const QByteArray Name = Image->GetStream() ? ImageXObject(*Image) : QByteArray();
        if (Name.isEmpty())
            return;
        // The tiles of ForEachImageTile, as one rectangle.
        const THtTileGrid Grid = ImageTileGrid(P.Area, P.Width, P.Height, Origin, P.RepeatX, P.RepeatY);
        // The grid may begin before the area so that the tiles line up with the origin. With
        // Area.Left 100, an OriginX of 15 and three columns of 40, the rectangle runs from 85 to
        // 205; the clip set above cuts off what sticks out.
        const float L = P.Area.Left - Grid.OriginX;
        const float T = P.Area.Top - Grid.OriginY;
        if (Grid.Rows > 0 && Grid.Columns > 0)
            FillWithTiles(Name, TRectF{L, T, L + float(Grid.Columns) * P.Width, T + float(Grid.Rows) * P.Height},
                          P.Width, P.Height, AlphaOfOpacity(Rec.Opacity));
    });
    C.GRestore();
}

void THtPdfWriterExport::FillWithTiles(const QByteArray& AImageName, const TRectF& ATiles, float ATileWidth,
                                       float ATileHeight, quint8 AAlpha)
{
    TPdfCanvas& C = Canvas();
    auto* Resources = FPage ? FPage->PdfDictionaryByName("Resources") : nullptr;
    TPdfXObject* Picture = FPDF->GetXObject(AImageName);
    if (!Resources || !Picture)
        return;
    // Pattern space is the page's own (points, y up from the page's foot),
    // whatever the transform in force: the unit cell is mapped onto the
    // first tile through it.
    const double Scale = 72.0 / SourceDPI;
    const double PageHeight = FPage->PageHeight();
    const auto OnPage = [&](float X, float Y) {
        const TPointF P = FCurrentMatrix ? FCurrentMatrix->TransformPoint(TPointF{X, Y}) : TPointF{X, Y};
        return std::pair<double, double>{P.X * Scale, PageHeight - P.Y * Scale};
    };
    // The three points are the first tile's bottom left, bottom right and top left corners in page
    // points. With SourceDPI at 96, a page 842 points high and no transform, a 40 by 20 tile at
    // (100, 200) gives (75, 677), (105, 677) and (75, 692), so the matrix becomes 30 0 0 15 75
    // 677.
    const auto [X0, Y0] = OnPage(ATiles.Left, ATiles.Top + ATileHeight);
    const auto [XU, YU] = OnPage(ATiles.Left + ATileWidth, ATiles.Top + ATileHeight);
    const auto [XV, YV] = OnPage(ATiles.Left, ATiles.Top);
    auto* Pattern = new TPdfXObject(FPDF.get());  // the table owns it
    TPdfDictionary& A = Pattern->Attributes();
    A.AddItem("Type", "Pattern");
    A.AddItem("PatternType", 1);
    A.AddItem("PaintType", 1);
    A.AddItem("TilingType", 1);
    // The cell is the unit square, and PDF draws an image into exactly that square, so the content
    // needs no scaling. Steps of 1 make the tiles touch without gap or overlap.
    A.AddItem("BBox", TPdfArray::CreateReals(nullptr, {0, 0, 1, 1}));
    A.AddItem("XStep", 1);
    A.AddItem("YStep", 1);
    A.AddItem("Matrix", TPdfArray::CreateReals(nullptr, {XU - X0, YU - Y0, XV - X0, YV - Y0, X0, Y0}));
    auto XObjects = std::make_unique<TPdfDictionary>(nullptr);
    XObjects->AddItem("Im", Picture);
    auto Own = std::make_unique<TPdfDictionary>(nullptr);
    Own->AddItem("XObject", std::move(XObjects));
    A.AddItem("Resources", std::move(Own));
    Pattern->Writer().Add("/Im Do\n");
    auto* Patterns = Resources->PdfDictionaryByName("Pattern");
    if (!Patterns) {
        auto Created = std::make_unique<TPdfDictionary>(FPDF->Xref());
        Patterns = Created.get();
        Resources->AddItem("Pattern", std::move(Created));
    }
    const QByteArray Name = "Pt" + QByteArray::number(Pattern->ObjectNumber());
    Patterns->AddItem(Name, Pattern);
    C.GSave();
    if (AAlpha < 255)
        SelectAlphaGState(AAlpha, AAlpha);
    // The pattern is chosen as the fill colour inside the save, so that it does not remain for
    // later fills. The rectangle below is in page pixels under the drawing transform, while the
    // pattern was placed through FCurrentMatrix.
    if (TPdfStream* Contents = C.Contents())
        Contents->Writer().Add("/Pattern cs /").Add(Name).Add(" scn\n");
    C.NewPath();
    C.Rectangle(ATiles.Left, ATiles.Top, ATiles.Right - ATiles.Left, ATiles.Bottom - ATiles.Top);
    C.Fill();
    C.GRestore();
}

// --- links

void THtPdfWriterExport::RenderLink(const THtMetaLinkRec& Rec)
{
    // Link areas lie outside the page's content, so no drawing transform reaches them: the matrix,
    // the scale and the flip are all applied by hand. With SourceDPI at 96 and a page 1000 pixels
    // high, a box from 100 to 120 covers 660 to 675 points.
    const TRectF R = FCurrentMatrix ? FCurrentMatrix->TransformRect(Rec.R) : Rec.R;
    const double Scale = 72.0 / SourceDPI;
    const double H = PageHeightPixels();
    const TPdfRect Area{float(R.Left * Scale), float((H - R.Bottom) * Scale), float(R.Right * Scale),
                        float((H - R.Top) * Scale)};
    if (Rec.IsAnchor) {
        // The name keeps the # sign because links inside the document pass their Href to
        // CreateLink with it, and the two have to match.
        const QString Name = QStringLiteral("#") + Rec.Href;
        const float Top = float((H - R.Top) * Scale);
        try {
            FPDF->CreateBookMark(Top, Name);
        } catch (const std::exception&) {
            return;  // a duplicate anchor name: the anchor is lost, the export goes on
        }
        AddNamedDestination(Name.toUtf8(), Top);
        return;
    }
    TPdfDictionary* Link = FPDF->CreateLink(Area, Rec.Href, abSolid, 0);
    // A link within the document needs no address action. Every other one gets a URI action, with
    // the address escaped to plain ASCII by UriActionText.
    if (Rec.Href.startsWith(u'#'))
        return;
    auto Action = std::make_unique<TPdfDictionary>(FPDF->Xref());
    Action->AddItem("Type", "Action");
    Action->AddItem("S", "URI");
    Action->AddItem("URI", std::make_unique<TPdfText>(UriActionText(Rec.Href)));
    Link->AddItem("A", std::move(Action));
}

void THtPdfWriterExport::AddNamedDestination(const QByteArray& AName, float ATop)
{
    TPdfDictionary* Catalog = FPDF->Root()->Data();
    auto* Dests = Catalog->PdfDictionaryByName("Dests");
    if (!Dests) {
        auto Created = std::make_unique<TPdfDictionary>(FPDF->Xref());
        Dests = Created.get();
        Catalog->AddItem("Dests", std::move(Created));
    }
    TPdfDestination* Dest = FPDF->CreateDestination();
    Dest->SetDestinationType(dtXYZ);
    // In an XYZ destination a zoom of 0 tells the viewer to keep its present magnification. The
    // top is in points from the foot of the page, as RenderLink worked it out.
    Dest->SetZoom(0);
    Dest->SetLeft(0);
    Dest->SetTop(DestinationCoordinate(std::nearbyint(ATop)));
    Dests->AddItem(AName, Dest->GetValue());
}
