/*
 * Shows multi-line text in one of two ways: as a hosted memo control, or, when the document has no
 * host control, as text the element wraps and paints itself. DrawsOwnText picks the path, and much
 * of the code branches on it. On the hosted path CalcBoxes creates the memo and fills it from the
 * child text, and UpdateOverflowPositions keeps it over the box and takes the box's bottom from
 * its height. On the painted path the "cols" and "rows" attributes give the size, and
 * DrawInnerElements draws the lines that fit, or the placeholder if there is no text.
 */
#include "pressbench/elements/forms/textarea_element.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/elements/forms/form_support.h"
#include "pressbench/elements/forms/textarea_wrap.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/host_control.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

#include <cmath>

namespace {

// Upper bound for the size computed from "cols" and "rows"; it keeps huge attribute values within
// what LayoutRound can turn into an integer.
constexpr float MaxTextareaSize = 33554432.0f;
constexpr quint32 PlaceholderColor = 0xFF757575u;

QString NormaliseBreaks(QString Text)
{
    // The pairs have to go first, or each "\r\n" would turn into two line breaks. After that a
    // single leading break is dropped, as HTML ignores a newline right after the opening tag:
    // "\n\nab" becomes "\nab".
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (Text.startsWith(QLatin1Char('\n')))
        Text.remove(0, 1);
    return Text;
}

}  // namespace

TTextAreaElement::TTextAreaElement() : TBaseInputElement(QStringLiteral("textarea"))
{}

TTextAreaElement::~TTextAreaElement()
{
    Flags.Include(efDestroying);
    FControl.reset();
}

// False as long as there is no document, so code on the painted path may rely on having one.
bool TTextAreaElement::DrawsOwnText() const
{
    return Document && !Document->Control;
}

// Gives the painted box the look that a control would bring by itself. Font, spacing and alignment
// are spelled out so that they are not inherited from the surrounding text.
void TTextAreaElement::ApplyDefaultStyle()
{
    QString Css = QStringLiteral(
        "box-sizing: content-box; margin: 0; padding: 2px; line-height: normal; letter-spacing: normal; "
        "word-spacing: normal; text-transform: none; text-indent: 0; text-align: start; font-family: monospace; "
        "font-size: 13.3333px; font-style: normal; font-weight: normal; overflow: auto; ");
    if (HasAttribute(u"disabled"))
        Css += QStringLiteral("color: #545454; background-color: rgba(239, 239, 239, 0.3); "
                              "border: 1px solid rgba(118, 118, 118, 0.3);");
    else
        Css += QStringLiteral("color: #000; background-color: #fff; border: 1px solid #767676;");
    MergeHintStyle(Css, nullptr);
    FDefaultStyleApplied = true;
}

bool TTextAreaElement::CalcStyle(TCSSStyleSheet* Styles)
{
    // The defaults must be in place before the base class computes the style, or the first result
    // would lack them.
    if (DrawsOwnText() && !FDefaultStyleApplied)
        ApplyDefaultStyle();
    bool Changed = TBaseInputElement::CalcStyle(Styles);
    SyncMemoStyle();
    // The painted path already gets a border from its default style, so only the other one needs
    // this. The flag adds the rule once, and the second calculation makes it count.
    if (!DrawsOwnText() && !FPagedBorder && NeedsPagedBorder(*this)) {
        FPagedBorder = true;
        AddVirtualCSS2(QStringLiteral("border"), QStringLiteral("solid gray 1px"));
        Changed = TBaseInputElement::CalcStyle(Styles) || true;
    }
    return Changed;
}

// Copies the computed style to the memo and does nothing without one, so callers need not check.
// It has to run after the style is calculated.
void TTextAreaElement::SyncMemoStyle()
{
    if (!FControl)
        return;
    SyncControlFont(*this, *FControl);
    TElementStyle* S = Style();
    if (!S)
        return;
    if (S->BackgroundPresent() && FControl->Color() != S->BackgroundColor())
        FControl->SetColor(S->BackgroundColor());
    // A border from CSS is drawn by the element, so the memo gives up its own frame to avoid a
    // double one.
    SetPublished(*FControl, QStringLiteral("BorderStyle"),
                 S->BorderPresent() ? QStringLiteral("bsNone") : QStringLiteral("bsSingle"));
}

void TTextAreaElement::CreateMemo()
{
    if (FControl || !CanHostControl(*this))
        return;
    FControl = CreateFormControl(*this, QStringLiteral("TMemo"));
    if (!FControl)
        return;
    THtHostedControl& C = *FControl;
    C.OnChange = [this] { RunImmediateEvent(QStringLiteral("change")); };
    const TRectF R = InnerRect();
    const int L = LayoutRound(GetSurfaceLeft() + R.Left);
    const int T = LayoutRound(GetSurfaceTop() + R.Top);
    // Starts with the control's own height; "cols" and "rows" below replace width and height
    // separately.
    C.SetBounds(TRect{L, T, L + LayoutRound(ContentWidth), T + C.Height()});
    SyncControlFont(*this, C);
    TElementStyle* S = Style();
    if (!S || S->OverflowY() != eoHidden)
        SetPublished(C, QStringLiteral("ScrollBars"), QStringLiteral("ssVertical"));
    if (GetAttribute(u"border") == u"0")
        SetPublished(C, QStringLiteral("BorderStyle"), QStringLiteral("bsNone"));
    const float Px = S ? S->IntFontSize() : 16;
    if (const QString Cols = GetAttribute(u"cols"); !Cols.isEmpty()) {
        FCols = IntOr(Cols, 0);
        // Half the font size stands for one column: 20 columns at 16 pixels make 160. A count of
        // zero leaves the width as it was.
        if (FCols) {
            const TRect B = C.Bounds();
            C.SetBounds(TRect{B.Left, B.Top, B.Left + LayoutRound(Px * float(FCols) * 0.5f), B.Bottom});
        }
    }
    if (const QString Rows = GetAttribute(u"rows"); !Rows.isEmpty()) {
        FRows = IntOr(Rows, 0);
        if (FRows) {
            const TRect B = C.Bounds();
            // One row is one font size high, so 4 rows at 16 pixels make 64.
            C.SetBounds(TRect{B.Left, B.Top, B.Right, B.Top + LayoutRound(Px * float(FRows))});
        }
    }
    QString Text;
    for (int I = 0; I < Count(); ++I)
        if (THtNode* N = GetNode(I); N && N->IsText())
            Text += N->Content();
    // The handler is taken out while the initial text goes in, so that filling the memo does not
    // raise a change event on the element.
    const auto Change = std::move(C.OnChange);
    C.SetText(Text);
    C.OnChange = Change;
    if (Document->AfterControlCreated)
        Document->AfterControlCreated(this, FControl.get());
    SyncMemoStyle();
}

void TTextAreaElement::CalcBoxes(TFlow* Flow)
{
    FSkipped = false;
    // Creation is tried only when there is a host control and no memo yet; in the other cases a
    // style update is enough. Both come before the base layout, which needs the memo's size.
    if (FControl || !Document || !Document->Control)
        SyncMemoStyle();
    else
        CreateMemo();
    TBaseInputElement::CalcBoxes(Flow);
}

void TTextAreaElement::CalcChildBoxes(TFlow* Flow)
{
    // On the painted path the children get no boxes, since DrawInnerElements paints their text and
    // it would otherwise appear twice.
    if (!DrawsOwnText())
        TBaseInputElement::CalcChildBoxes(Flow);
}

float TTextAreaElement::MinContentWidth()
{
    const float W = TBaseInputElement::MinContentWidth();
    // A fixed width also counts as the minimum, so the painted box does not report less than its
    // declared width.
    if (DrawsOwnText() && SizeFlags.Has(sfFixedWidth))
        return std::max(W, InnerWidth());
    return W;
}

void TTextAreaElement::FillBackground(const THtDrawInfo& DI)
{
    // With a host control the memo fills its own area.
    if (DrawsOwnText())
        TBaseInputElement::FillBackground(DI);
}

void TTextAreaElement::UpdateOverflowPositions()
{
    if (!FControl || FSkipped)
        return;
    SyncControlFont(*this, *FControl);
    PlaceControl(*this, *FControl, ScaleToSurface(*this, InnerWidth()), ScaleToSurface(*this, InnerHeight()));
    const float Scale = SceneScale(*this);
    // The box follows the height the control really has. For 96 surface pixels at scale 1.5 that
    // is 64, plus the inner top and the padding, margin and border below.
    OuterRect.Bottom =
        float(FControl->Height()) / Scale + InnerRect().Top + PaddingBottom + MarginBottom + BorderBottom;
    TElementStyle* S = Style();
    // An opacity of 0 hides the control too, because the element's opacity is not passed on to it.
    const bool Show = Visible() && (!S || S->Opacity() != 0);
    if (FControl->Visible() != Show)
        FControl->SetVisible(Show);
}

void TTextAreaElement::SkipHiddenBoxes()
{
    // Stops UpdateOverflowPositions from showing the memo again before the next layout.
    FSkipped = true;
    if (FControl && FControl->Visible())
        FControl->SetVisible(false);
    TBaseInputElement::SkipHiddenBoxes();
}

// Combines CSS zoom and the document's font scale, so 1.5 and 2 give 3. Callers divide by the
// result, which is why values near zero are replaced by 1.
float TTextAreaElement::ZoomFactor() const
{
    TElementStyle* S = Style();
    const float K = (S ? S->Zoom() : 1) * (Document ? Document->FontScale : 1);
    return K < 0.01f ? 1 : K;
}

// The width includes the zoom, as the font is already scaled; ColsRowsSize divides it out. Without
// a font or a canvas class the result is 0.
float TTextAreaElement::MeasurePiece(const QString& Piece)
{
    TElementStyle* S = Style();
    THtFont* Font = S ? S->GetFont() : nullptr;
    const THtCanvasClass CC = Document ? Document->CanvasClass() : nullptr;
    if (!Font || !CC)
        return 0;
    return CC->MeasureString(Piece, *Font, THtTextStyle(), 1, 1, qint32(Piece.size()));
}

// Returns a height without zoom, so painting multiplies it by ZoomFactor again. A line height that
// is "auto" or not positive falls back to the font's own.
float TTextAreaElement::LineHeightPx()
{
    TElementStyle* S = Style();
    THtFont* Font = S ? S->GetFont() : nullptr;
    if (S) {
        TMeasure M;
        S->LineHeight(M);
        if (!M.GetAuto() && M.GetValue() > 0)
            return M.GetValue();
    }
    return Font ? Font->LineHeight / ZoomFactor() : 0;
}

void TTextAreaElement::ColsRowsSize(float& Width, float& Height)
{
    const float K = ZoomFactor();
    const float Cw = MeasurePiece(QStringLiteral("x"));
    const int Cols = ParseDimension(GetAttribute(u"cols"), 20);
    // Taking off 0.001 before rounding up absorbs float noise: 20 columns of 8 pixels stay 160
    // even if the product comes out as 160.0005.
    Width = std::ceil(std::min(float(Cols) * Cw / K, MaxTextareaSize) - 0.001f);
    TElementStyle* S = Style();
    // Room for a scroll bar is reserved for "auto" as well, whether or not the text overflows: the
    // 160 above becomes 175.
    if (S && (S->OverflowY() == eoScroll || S->OverflowY() == eoAuto))
        Width += 15;
    const int Rows = ParseDimension(GetAttribute(u"rows"), 2);
    Height = float(LayoutRound(std::min(LineHeightPx() * float(Rows), MaxTextareaSize)));
}

bool TTextAreaElement::GetNaturalSize(float& Width, float& Height, bool& KeepRatio)
{
    KeepRatio = false;
    if (DrawsOwnText()) {
        ColsRowsSize(Width, Height);
    } else if (FControl) {
        const float Scale = SceneScale(*this);
        Width = float(LayoutRound(float(FControl->Width()) / Scale));
        Height = float(LayoutRound(float(FControl->Height()) / Scale) + 2);
    } else {
        // No control has been made although the document has a host, so there is nothing to
        // measure.
        Width = Height = 0;
    }
    return true;
}

QString TTextAreaElement::ValueText() const
{
    QString Text;
    const THtNode* End = Last();
    // Goes through the nodes in document order, so text inside nested elements counts too.
    // Stopping at End keeps the walk from running on into what follows this element.
    for (const THtNode* N = Count() > 0 ? GetNode(0) : nullptr; N; N = N == End ? nullptr : N->NextNode())
        if (N->IsText())
            Text += N->Content();
    return NormaliseBreaks(Text);
}

QStringList TTextAreaElement::WrapText(const QString& Text, int MaxLines, bool Wrap, float Width)
{
    // Wrapping uses the same measurement as painting, so a line that was found to fit also fits
    // when drawn.
    return WrapTextareaText(Text, MaxLines, Wrap, Width, [this](const QString& Piece) { return MeasurePiece(Piece); });
}

void TTextAreaElement::DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI)
{
    if (!DrawsOwnText()) {
        TBaseInputElement::DrawInnerElements(Flow, DI);
        return;
    }
    TElementStyle* S = Style();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    THtFont* Font = S ? S->GetFont() : nullptr;
    // The text belongs to the pass with the element's own z-index; painting in others would repeat
    // it.
    if (!S || !Surface || !Font || DI.ZIndex != S->ZIndex)
        return;
    QString Text = ValueText();
    quint32 Color = S->TextColor();
    if (Text.isEmpty()) {
        Text = NormaliseBreaks(GetAttribute(u"placeholder"));
        Color = PlaceholderColor;
        if (Text.isEmpty())
            return;
    }
    const float K = ZoomFactor();
    const float Lh = LineHeightPx() * K;
    // The height is a divisor below, so tiny and zero values end here.
    if (Lh < 1)
        return;
    const bool RTL = S->Direction() == cdRTL;
    const TRectF P = PaddingRect();
    const TRectF Clip{P.Left + DI.CX, P.Top + DI.CY, P.Right + DI.CX, P.Bottom + DI.CY};
    TRectF Box{Clip.Left + (RTL ? FPaddingRight : FPaddingLeft), Clip.Top + PaddingTop,
               Clip.Right - (RTL ? FPaddingLeft : FPaddingRight), Clip.Bottom - PaddingBottom};
    if (Box.Right - Box.Left < 1 || Box.Bottom - Box.Top < 1)
        return;
    // Counts the lines that are at least partly visible: a height of 50 with 15 pixel lines gives
    // 49.5 / 15 = 3.3, so 4. The half pixel keeps a sliver from counting as a line.
    const int N = std::max(1, int(std::ceil((Box.Bottom - Box.Top - 0.5f) / Lh - 0.0001f)));
    const bool Wrap = GetAttribute(u"wrap").compare(QLatin1String("off"), Qt::CaseInsensitive) != 0;
    // One line more than fits is enough to detect overflow, and long text need not be wrapped to
    // its end.
    QStringList Lines = WrapText(Text, N + 1, Wrap, Box.Right - Box.Left);
    const TElementOverflow OY = S->OverflowY();
    if (OY == eoScroll || (OY == eoAuto && Lines.size() > N)) {
        const float Bar = K * 15;
        // The bar takes width from the text, so the lines are broken again for the narrower box.
        // Its 15 pixels match those reserved in ColsRowsSize, here multiplied by the zoom.
        if (Wrap && Box.Right - Box.Left > Bar + 1)
            Lines = WrapText(Text, N + 1, Wrap, Box.Right - Box.Left - Bar);
        if (RTL)
            Box.Left += Bar;
        else
            Box.Right -= Bar;
    }
    THtTextStyle TS;
    TS.Color = Color;
    TS.RTL = RTL;
    TS.Opacity = S->Opacity();
    const TCanvasStateGuard Saved(*Surface);
    Surface->IntersectClip(Clip);
    // Centres the glyphs in the line: a 20 pixel line with a 16 pixel font starts 2 pixels lower.
    // A line height below the font's makes this negative.
    const float Offset = (Lh - Font->LineHeight) / 2;
    const THAlign Align = S->TextAlign();
    for (int I = 0; I < std::min(N, int(Lines.size())); ++I) {
        QString Line = Lines[I];
        // Trailing spaces would shift centred and right-aligned lines, so they go before
        // measuring. A line left empty is not drawn but keeps its place, as Y depends on I.
        while (!Line.isEmpty() && Line.back() == QLatin1Char(' '))
            Line.chop(1);
        if (Line.isEmpty())
            continue;
        const float W = MeasurePiece(Line);
        float X = Box.Left;
        // Left and centre are taken as given; other alignments follow the text direction and end
        // at the right edge in right-to-left text.
        if (Align == thRight || (Align != thLeft && Align != thCenter && RTL))
            X = Box.Right - W;
        else if (Align == thCenter)
            X = Box.Left + (Box.Right - Box.Left - W) / 2;
        const float Y = Box.Top + float(I) * Lh + Offset;
        Surface->DrawString(Line, TRectF{X, Y, X + W, Y + Font->LineHeight}, *Font, TS, 1, qint32(Line.size()));
    }
}

void TTextAreaElement::Focus()
{
    TBaseInputElement::Focus();
    if (FControl)
        FControl->SetFocus();
}

QString TTextAreaElement::GetValue() const
{
    return FControl ? FControl->Text() : QString();
}

void TTextAreaElement::SetValue(const QString& Value)
{
    // Unlike in CreateMemo, the handler stays in place, so the element raises its change event if
    // the control reports the new text.
    if (FControl)
        FControl->SetText(Value);
}

bool TTextAreaElement::GetDisabled() const
{
    return FControl && !FControl->Enabled();
}

void TTextAreaElement::SetDisabled(bool Value)
{
    // The state is kept in the control only, so the call has no effect without one.
    if (FControl)
        FControl->SetEnabled(!Value);
}
