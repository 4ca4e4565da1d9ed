/*
 * Implements the input tag as one of four kinds: text, check, radio or button. Layout gives a text
 * input a hosted control once the document can host one; the other kinds, and text in paged
 * output, are drawn on the canvas. While a control exists its text is the value, and the "value"
 * attribute follows it. User changes and SetChecked end in FireChange, which runs the change event
 * and refreshes style and painting. FChanging guards that path: it stops nested change events and
 * silences text that the element itself writes into the control.
 */
#include "pressbench/elements/forms/input_element.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/elements/forms/form_support.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/host_control.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"

#include <cmath>

namespace {

TInputType TypeOf(const QString& Type)
{
    // Case is ignored here. Whatever is not listed, such as "date", "number", "password" or a
    // missing type, counts as text, and CreateControl then picks the control that suits it.
    const QString T = Type.toLower();
    if (T == u"check" || T == u"checkbox")
        return itCheck;
    if (T == u"radio")
        return itRadio;
    if (T == u"button" || T == u"submit" || T == u"reset" || T == u"color")
        return itButton;
    return itText;
}

TRectF Shifted(const TRectF& R, float DX, float DY)
{
    return TRectF{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

}  // namespace

TInputElement::TInputElement() : TBaseInputElement(QStringLiteral("input"))
{}

TInputElement::~TInputElement()
{
    Flags.Include(efDestroying);
    // Freed here, while the element's members still exist, because the control's handlers hold a
    // pointer to this element.
    FControl.reset();
}

QString TInputElement::Caption() const
{
    const QString V = GetAttribute(u"value");
    if (!V.isEmpty())
        return V;
    // Without a value only submit and reset have a default caption. A plain button stays without
    // text, and its natural width is then just the 16 units of padding.
    const QString T = GetAttribute(u"type").toLower();
    if (T == u"submit")
        return QStringLiteral("Submit");
    if (T == u"reset")
        return QStringLiteral("Reset");
    return V;
}

void TInputElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TBaseInputElement::ParseAttribute(Param, Value);
    // Worked out again for each attribute from the stored type, so the base call has to come first
    // and the order of attributes in the tag does not matter. A radio keeps its kind even with
    // "checked".
    InputType = TypeOf(GetAttribute(u"type"));
    if (Param == u"checked")
        FMadeCheck = true;
    // "checked" made it a check box for good: later attributes keep that.
    if (FMadeCheck && InputType != itRadio)
        InputType = itCheck;
    if (Param == u"checked") {
        // Sets the state directly instead of calling SetChecked, so parsing runs no change event
        // and does not uncheck other radios of the group.
        Flags.Include(efChecked);
        SetPseudoClass(pcChecked, true, false);
    } else if (Param == u"disabled") {
        FDisabled = true;
    } else if (Param == u"size") {
        // The value is used as written: size="20" becomes a width of 20em.
        AddVirtualCSS2(QStringLiteral("width"), Value + QStringLiteral("em"));
    } else if (Param == u"value") {
        SetValue(Value);
    }
}

bool TInputElement::Checked() const
{
    return Flags.Has(efChecked);
}

void TInputElement::SetChecked(bool Value)
{
    // The flag, the attribute and the pseudo class have to change together: Checked reads the
    // flag, while style rules may look at either of the others.
    if (Value) {
        Flags.Include(efChecked);
        SetAttr(QStringLiteral("checked"), QStringLiteral("true"));
    } else {
        Flags.Exclude(efChecked);
        if (THtAttributes* A = Attributes())
            A->ClearAttr(u"checked");
    }
    SetPseudoClass(pcChecked, Value, false);
    if (Value && InputType == itRadio && Document) {
        // The group by comparing names in a walk: no query text is built
        // from the document's name.
        const QString GroupName = GetAttribute(u"name");
        // Unchecking runs change events, whose handlers might alter the tree, so the walk only
        // collects and the changes follow once it is over.
        std::vector<TInputElement*> Others;
        WalkElements(Document, false, [&](TElement* E) {
            auto* Input = dynamic_cast<TInputElement*>(E);
            if (Input && Input != this && Input->Checked() && Input->GetAttribute(u"name") == GroupName)
                Others.push_back(Input);
            return true;
        });
        // Goes one level deep only, since a call with false does not enter this block. The others'
        // change events therefore run before this element's own.
        for (TInputElement* Other : Others)
            Other->SetChecked(false);
    }
    FireChange();
}

void TInputElement::FireChange()
{
    // A handler that changes this element again during its own change event alters the state but
    // starts no second event.
    if (FChanging)
        return;
    FChanging = true;
    // For a text input with a control, GetValue already gives the new text during the event, while
    // the attribute keeps the old one until SetAttr below.
    RunImmediateEvent(QStringLiteral("change"));
    StyleChanged(true);
    if (InputType != itText) {
        if (Document)
            Document->Repaint();
    } else {
        SetAttr(QStringLiteral("value"), GetValue());
    }
    FChanging = false;
}

void TInputElement::StyleChanged(bool ForceRecalc)
{
    TBaseInputElement::StyleChanged(ForceRecalc);
    if (InputType != itText && Document)
        Document->NeedRepaint = true;
}

void TInputElement::CreateControl()
{
    // CalcBoxes calls this at each layout; the FControl test makes sure that only one control is
    // created.
    if (InputType != itText || FControl || !CanHostControl(*this))
        return;
    const QString Type = GetAttribute(u"type");
    const bool Picker = Type == u"date" || Type == u"time";
    if (Picker)
        FControl = CreateFormControl(*this, QStringLiteral("TDateTimePicker"));
    else if (Type == u"number")
        FControl = CreateFormControl(*this, QStringLiteral("TNumberBox"));
    else
        FControl = CreateFormControl(*this, QStringLiteral("TMaskEdit"));
    if (!FControl)
        return;
    THtHostedControl& C = *FControl;
    if (Type == u"time")
        SetPublished(C, QStringLiteral("Kind"), QStringLiteral("dtkTime"));
    // Limits that are absent leave the control's own defaults alone. The fallbacks 2, 1000 and 0
    // apply when the attribute is there but holds no integer, so maxvalue="abc" gives 1000.
    if (Type == u"number") {
        if (GetAttribute(u"valuetype") == u"float")
            SetPublished(C, QStringLiteral("Mode"), QStringLiteral("nbmFloat"));
        if (HasAttribute(u"decimaldigits"))
            SetPublished(C, QStringLiteral("DecimalDigits"), QString::number(IntOr(GetAttribute(u"decimaldigits"), 2)));
        if (HasAttribute(u"maxvalue"))
            SetPublished(C, QStringLiteral("MaxValue"), QString::number(IntOr(GetAttribute(u"maxvalue"), 1000)));
        if (HasAttribute(u"minvalue"))
            SetPublished(C, QStringLiteral("MinValue"), QString::number(IntOr(GetAttribute(u"minvalue"), 0)));
    }
    // Has to precede SetBounds, because the font and border set here can change the height that
    // the bounds then keep.
    ApplyControlStyle();
    const TRectF R = InnerRect();
    // Left and width are rounded separately so that the width does not depend on the position. A
    // left of 10.3 and a width of 100.4 give 10 to 110, where rounding their sum would give 111.
    C.SetBounds(TRect{LayoutRound(GetSurfaceLeft() + R.Left), LayoutRound(GetSurfaceTop() + R.Top),
                      LayoutRound(GetSurfaceLeft() + R.Left) + LayoutRound(ContentWidth),
                      LayoutRound(GetSurfaceTop() + R.Top) + C.Height()});
    // The handlers capture this without a check, which holds because the element owns the control
    // and frees it in its destructor.
    C.OnChange = [this] { FireChange(); };
    C.OnExit = [this] { Blur(); };
    C.OnEnter = [this] { EnterControl(); };
    if (!Picker) {
        C.OnKeyDown = [this](int Key, int Shift) {
            if (Document && Document->OnControlKeyDown)
                Document->OnControlKeyDown(FControl.get(), Key, Shift);
        };
        C.OnMouseMove = [this](int X, int Y, int Shift) { ControlMouseMove(X, Y, Shift); };
        TElementStyle* S = Style();
        if (S)
            C.SetFontColor(S->TextColor());
        if (GetAttribute(u"border") == u"0")
            SetPublished(C, QStringLiteral("BorderStyle"), QStringLiteral("bsNone"));
        if (Type == u"password")
            SetPublished(C, QStringLiteral("PasswordChar"), QStringLiteral("*"));
        if (const QString Hint = GetAttribute(u"placeholder"); !Hint.isEmpty())
            SetPublished(C, QStringLiteral("TextHint"), Hint);
        if (S && (S->TextAlign() == thCenter || S->TextAlign() == thRight))
            SetPublished(C, QStringLiteral("Alignment"),
                         S->TextAlign() == thCenter ? QStringLiteral("taCenter") : QStringLiteral("taRightJustify"));
        if (const QString Max = GetAttribute(u"maxlength"); !Max.isEmpty())
            SetPublished(C, QStringLiteral("MaxLength"), QString::number(IntOr(Max, 0)));
        // OnChange is already connected, so without the flag the initial text would count as a
        // change by the user and run the change event.
        FChanging = true;
        C.SetText(GetAttribute(u"value"));
        FChanging = false;
        if (HasAttribute(u"disabled"))
            SetPublished(C, QStringLiteral("ReadOnly"), QStringLiteral("True"));
    } else if (const QString V = GetAttribute(u"value"); !V.isEmpty()) {
        FChanging = true;
        try {
            C.SetText(V);
        } catch (const EConvertError&) {
            // An initial value that does not convert is ignored.
        }
        FChanging = false;
    }
    // CanHostControl has already made sure that Document is set. The hook comes last so that it
    // receives a fully configured control and can override what was set above.
    if (Document->AfterControlCreated)
        Document->AfterControlCreated(this, FControl.get());
}

// Runs after creation and again after each style calculation, so the setters are mostly called
// only when something differs.
void TInputElement::ApplyControlStyle()
{
    if (!FControl)
        return;
    SyncControlFont(*this, *FControl);
    // Date and time pickers take over the font only; colours and borders are left as the control
    // has them.
    if (GetAttribute(u"type") == u"date" || GetAttribute(u"type") == u"time")
        return;
    TElementStyle* S = Style();
    if (!S)
        return;
    if (S->BackgroundPresent() && FControl->Color() != S->BackgroundColor())
        FControl->SetColor(S->BackgroundColor());
    // With a CSS border the element frames the box, so the control gives up its own border and
    // shrinks to its text. The font height may be negative, hence the abs: -16 gives a control 20
    // high.
    if (S->BorderPresent()) {
        SetPublished(*FControl, QStringLiteral("BorderStyle"), QStringLiteral("bsNone"));
        const TRect B = FControl->Bounds();
        FControl->SetBounds(TRect{B.Left, B.Top, B.Right, B.Top + std::abs(FControl->FontHeight()) + 4});
    } else if (GetAttribute(u"border") != u"0") {
        SetPublished(*FControl, QStringLiteral("BorderStyle"), QStringLiteral("bsSingle"));
    }
}

void TInputElement::UpdateOverflowPositions()
{
    if (!LineBlocks || !FirstRun())
        return;
    FScale = SceneScale(*this);
    if (!FControl || FSkipped)
        return;
    // The -1 keeps the control's own height, and the box is then fitted to the control instead of
    // the other way round.
    PlaceControl(*this, *FControl, ScaleToSurface(*this, InnerWidth()), -1);
    // The control's height is in surface pixels and is scaled back first. A height of 30 at scale
    // 1.5 is 20; with an inner top of 5, bottom padding of 2, no margin and a border of 1, the box
    // ends at 28.
    OuterRect.Bottom =
        float(FControl->Height()) / FScale + InnerRect().Top + PaddingBottom + MarginBottom + BorderBottom;
    // Comes after the placement, so a control that is about to appear does so in its new position.
    SyncControlVisibility();
}

void TInputElement::SyncControlVisibility()
{
    if (!FControl)
        return;
    const bool Show = Visible();
    if (FControl->Visible() != Show)
        FControl->SetVisible(Show);
}

void TInputElement::SkipHiddenBoxes()
{
    // Makes UpdateOverflowPositions leave the control alone, which could otherwise show it again.
    // The next CalcBoxes clears the mark.
    FSkipped = true;
    if (FControl && FControl->Visible())
        FControl->SetVisible(false);
    TBaseInputElement::SkipHiddenBoxes();
}

void TInputElement::CalcBoxes(TFlow* Flow)
{
    FSkipped = false;
    TBaseInputElement::CalcBoxes(Flow);
    // Comes after the base layout, because the new control takes its bounds from the inner
    // rectangle and content width computed there.
    CreateControl();
    THtLineBlock* B = LineBlocks ? FirstRun() : nullptr;
    if (!B)
        return;
    TElementStyle* S = Style();
    if (InputType == itText) {
        const THtFont* Font = S ? S->GetFont() : nullptr;
        // Moves the baseline to that of the text inside the box: a font ascent of 12 with a top
        // border of 1 and top padding of 2 gives 12 + 4 - 1 + 2 = 17.
        B->Ascent = (Font ? Font->Ascent : 0) + 4 - BorderTop + PaddingTop;
    } else if (InputType == itCheck) {
        // A box 14 high gets an ascent of 12.6, so it reaches a little below the baseline of the
        // text beside it.
        B->Ascent = 0.9f * B->LogicalHeight;
    }
}

bool TInputElement::CalcStyle(TCSSStyleSheet* Styles)
{
    if (InputType == itText) {
        // Only "required" is checked, so a filled or optional field counts as valid whatever it
        // contains. This has to be set before the base call for the valid and invalid rules to
        // match in the same calculation.
        const bool Invalid = HasAttribute(u"required") && GetValue().isEmpty();
        SetPseudoClass(pcInvalid, Invalid, false);
        SetPseudoClass(pcValid, !Invalid, false);
    }
    bool Changed = TBaseInputElement::CalcStyle(Styles);
    if (InputType == itText && !FPagedBorder && NeedsPagedBorder(*this)) {
        // Set first so that the border is added only once, however often the style is calculated.
        FPagedBorder = true;
        AddVirtualCSS2(QStringLiteral("border"), QStringLiteral("solid gray 1px"));
        // The call stands to the left of || so that it does run; it is needed for the new border
        // to reach the style. The result is true either way.
        Changed = TBaseInputElement::CalcStyle(Styles) || true;
    }
    ApplyControlStyle();
    return Changed;
}

bool TInputElement::GetNaturalSize(float& Width, float& Height, bool& KeepRatio)
{
    TElementStyle* S = Style();
    if (InputType == itCheck || InputType == itRadio) {
        // Check boxes and radios are square and follow the zoom: 14 at zoom 1, 21 at zoom 1.5.
        Width = Height = float(LayoutRound(14 * (S ? S->Zoom() : 1)));
        KeepRatio = true;
        return true;
    }
    KeepRatio = false;
    if (InputType == itButton) {
        THtFont* Font = S ? S->GetFont() : nullptr;
        const QString Text = Caption();
        const THtCanvasClass CC = Document ? Document->CanvasClass() : nullptr;
        const float W = Font && CC ? CC->MeasureString(Text, *Font, THtTextStyle(), 1, 1, qint32(Text.size())) : 0;
        // Leaves 16 units around the caption in all, so text 50 wide gives a button 66 wide.
        Width = float(LayoutRound(W + 16));
    } else {
        Width = 150;
    }
    if (FControl) {
        // Converts the control's height from surface pixels to layout units: 30 at scale 1.5
        // counts as 20.
        Height = float(LayoutRound(float(FControl->Height()) / SceneScale(*this)));
        // A control under a CSS border has lost its own, so the widths of the CSS border are added
        // to its height.
        if (S && S->BorderPresent())
            Height += float(LayoutRound(S->BorderTopWidthPx() + S->BorderBottomWidthPx()));
    } else {
        // Without a control the height follows the font: a size of 16 gives 20.
        Height = float(LayoutRound(S ? S->IntFontSize() : 16)) + 4;
    }
    return true;
}

bool TInputElement::Active(TCSSPseudoClass PClass) const
{
    const TElementStyle* S = Style();
    return S && S->CurrentPC.Contains(PClass);
}

void TInputElement::DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!S || !Surface)
        return;
    // A radio whose appearance was changed by CSS is drawn like an ordinary element, and
    // FillBackground paints its background to match.
    if (InputType == itRadio && S->Appearance() != caRadio) {
        TBaseInputElement::DrawInnerElements(Flow, DI);
        return;
    }
    // An element is painted in the pass for its own z-index only; in other passes it would appear
    // in the wrong layer or twice.
    if (DI.ZIndex != S->ZIndex || S->Opacity() == 0)
        return;
    const TRectF R = Shifted(InnerRect(), DI.CX, DI.CY + 1);
    const bool Disabled = GetDisabled();
    switch (InputType) {
    case itCheck: DrawCheck(R); break;
    case itRadio:
        Surface->DrawRadio(R, Document->GetDPI(), Checked(), Active(pcActive), Active(pcHover), Disabled);
        break;
    case itButton: {
        // CSS borders or backgrounds replace the standard button face. The caption below is drawn
        // in both cases.
        if (!S->BorderPresent() && !S->BackgroundPresent())
            Surface->DrawButton(R, Document->GetDPI(), Checked(), Active(pcActive), Active(pcHover), Disabled);
        THtFont* Font = S->GetFont();
        const QString Text = Caption();
        if (!Font || Text.isEmpty())
            break;
        const float W = Document->CanvasClass()->MeasureString(Text, *Font, THtTextStyle(), 1, 1, qint32(Text.size()));
        const float H = float(LayoutRound(Font->LineHeight));
        // Centres the caption: text 60 wide in a box 100 wide starts at 20. Text 120 wide starts
        // at -10 and so sticks out equally on both sides.
        const float X = R.Left + (R.Right - R.Left - W) / 2;
        const float Y = R.Top + (R.Bottom - R.Top - H) / 2;
        DrawElementText(*this, Text, TRectF{X, Y, X + W, Y + H}, S->TextColor());
        break;
    }
    case itText:
        // A hosted control paints itself, so painting only makes sure that it is visible.
        if (FControl) {
            if (!FControl->Visible())
                FControl->SetVisible(true);
        } else if (Document->Paged) {
            // Moves the text down in proportion to the font, by 3 for a size of 16 and by 6 for
            // 32.
            const float Down = S->IntFontSize() / 16 * 3;
            DrawElementText(*this, GetValue(), Shifted(R, 0, Down), S->TextColor());
        }
        break;
    }
}

void TInputElement::DrawCheck(const TRectF& R)
{
    if (THtCanvas* Surface = Document ? Document->Surface.get() : nullptr)
        Surface->DrawCheck(R, Document->GetDPI(), Checked(), Active(pcActive), Active(pcHover), GetDisabled());
}

void TInputElement::FillBackground(const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    if (InputType == itCheck || !S)
        return;
    // Buttons get their background in any case, text inputs only when CSS sets one. Check boxes
    // and standard radios are left out, since the canvas draws them whole.
    if (InputType == itButton || (InputType == itRadio && S->Appearance() != caRadio)
        || (InputType == itText && S->BackgroundPresent()))
        TBaseInputElement::FillBackground(DI);
}

void TInputElement::DoMouseDown(float X, float Y, int Shift, bool Ignore, bool Down)
{
    TBaseInputElement::DoMouseDown(X, Y, Shift, Ignore, Down);
    // Tested after the base call, so a read-only input still gets its normal mouse handling but
    // neither toggles nor takes the focus here.
    if (HasAttribute(u"readonly"))
        return;
    // Acts on the release, not on the press. A check box toggles, while clicking a radio only ever
    // sets it; it is cleared when another one of its group is set.
    if ((InputType == itCheck || InputType == itRadio) && !Down && !GetDisabled()) {
        if (InputType == itCheck)
            SetChecked(!Checked());
        else
            SetChecked(true);
        if (Document) {
            Document->Changed = true;
            Document->NeedRepaint = true;
        }
    } else if (!Down && FControl) {
        FControl->SetFocus();
    }
}

void TInputElement::Focus()
{
    TBaseInputElement::Focus();
    if (FControl && FControl->Visible() && !FControl->Focused())
        FControl->SetFocus();
    else if (!FControl && InputType != itText && Document && Document->Control)
        Document->Control->TakeFocus();
    if (InputType == itCheck)
        SetPseudoClass(pcFocus, true, false);
}

void TInputElement::EnterControl()
{
    SetPseudoClass(pcFocus, true, false);
    for (TElement* P = Parent(); P; P = P->Parent())
        P->SetPseudoClass(pcFocusWithin, true, false);
    // Entering the control is treated as a click on the element: mouseup and the click handling
    // run here, before the focus event, whatever brought the focus.
    RunEvent(QStringLiteral("mouseup"), 0);
    if (Document) {
        Document->DoOnClick(this, 0);
        if (Document->OnControlMouseUp)
            Document->OnControlMouseUp(this);
        Document->Repaint();
    }
    RunImmediateEvent(QStringLiteral("focus"));
}

void TInputElement::Blur()
{
    SetPseudoClass(pcFocus, false, false);
    // Undoes what EnterControl marked, all the way up to the root.
    for (TElement* P = Parent(); P; P = P->Parent())
        P->SetPseudoClass(pcFocusWithin, false, false);
    if (Document)
        Document->Repaint();
    RunImmediateEvent(QStringLiteral("blur"));
}

void TInputElement::ControlMouseMove(int X, int Y, int Shift)
{
    if (!Document)
        return;
    // The control reports positions relative to itself. An X of 15 in an input at page position
    // 200 becomes 215 in the document and is then converted to the viewport, so the document can
    // treat it like a mouse move of its own.
    const TPointF Doc{float(LayoutRound(PageX() + float(X))), float(LayoutRound(PageY() + float(Y)))};
    const TPointF View = Document->DocumenttoViewport(Doc);
    Document->OnMouseMove(LayoutRound(View.X), LayoutRound(View.Y), Shift);
}

QString TInputElement::GetValue() const
{
    // The control comes first because the attribute lags behind the typed text until FireChange
    // copies it.
    if (FControl)
        return FControl->Text();
    if (InputType == itCheck || InputType == itRadio)
        return Checked() ? QStringLiteral("true") : QStringLiteral("false");
    return GetAttribute(u"value");
}

void TInputElement::SetValue(const QString& Value)
{
    // FChanging keeps the control's OnChange from reporting this write as a user's change. If a
    // change is already running, the control is left alone and only the attribute is set.
    if (FControl && !FChanging) {
        FChanging = true;
        try {
            FControl->SetText(Value);
        } catch (...) {
            // Lowered before the exception goes on, since a flag left up would suppress all later
            // change events. The attribute keeps its old value in that case.
            FChanging = false;
            throw;
        }
        FChanging = false;
    }
    SetAttr(QStringLiteral("value"), Value);
}

bool TInputElement::GetDisabled() const
{
    if (InputType == itText && FControl)
        return !FControl->Enabled();
    return FDisabled;
}

// A text input hands the state on to its control, while the drawn kinds read FDisabled at the next
// painting, hence the repaint.
void TInputElement::SetDisabled(bool Value)
{
    FDisabled = Value;
    if (InputType == itText && FControl)
        FControl->SetEnabled(!Value);
    if (Document)
        Document->Repaint();
}
