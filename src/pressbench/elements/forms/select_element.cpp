/*
 * Turns the option children of a tag into a drop-down list or a list box and carries choices back
 * into the tree. CollectOptions fills two parallel lists, keys and texts, whose positions match
 * the item positions of the hosted control. Style calculation measures the texts, layout creates
 * the control on demand and reads its size back, and UpdateOverflowPositions later puts it over
 * the box. A choice made by the user arrives in ItemChanged, which rewrites the "selected"
 * attributes. Without a control the size comes from the measured texts, and paged documents paint
 * the chosen text.
 */
#include "pressbench/elements/forms/select_element.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/elements/forms/form_support.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"

#include <cmath>

namespace {

// The option's own markup, without the options nested in it.
QString OptionText(TElement* Option)
{
    // Child elements keep their markup because ItemDocument parses the stored text again as HTML.
    // The loop stops at the first nested option: for "<option>a<option>b" the outer one yields
    // "a", and "b" belongs to the inner one.
    QString Html;
    for (int I = 0; I < Option->Count(); ++I) {
        THtNode* N = Option->GetNode(I);
        if (N->Tag() == u"option")
            break;
        if (THtmlNode* H = N->AsHtmlNode())
            Html += H->GetOuterHTML();
        else
            Html += N->Content();
    }
    return Html;
}

// The colours of a chosen list item.
constexpr quint32 HighlightColor = 0xFF0078D7u;
constexpr quint32 HighlightTextColor = 0xFFFFFFFFu;

}  // namespace

TSelectElement::TSelectElement() : TBaseInputElement(QStringLiteral("select"))
{}

TSelectElement::~TSelectElement()
{
    // Raised before the control is released, so that anything running during the release finds the
    // element already marked as going away.
    Flags.Include(efDestroying);
    FControl.reset();
}

std::vector<TElement*> TSelectElement::Options() const
{
    // Options left open ("<option>a<option>b") nest in the parsed tree:
    // every option inside counts, in document order.
    std::vector<TElement*> List;
    WalkElements(const_cast<TSelectElement*>(this), false, [&](TElement* E) {
        // The element is itself a select, so it has to be let through here before the tag test at
        // the end, which is there for selects nested inside.
        if (E == this)
            return true;
        if (E->Tag() == u"option")
            List.push_back(E);
        return E->Tag() != u"select";
    });
    return List;
}

void TSelectElement::AfterParse()
{
    TBaseInputElement::AfterParse();
    CollectOptions();
}

// Starts from empty lists each time, so it can run again whenever the children have changed.
// FOptionsCollected tells CalcStyle that it need not do this itself.
void TSelectElement::CollectOptions()
{
    FOptionsCollected = true;
    FSelectedIndex = -1;
    FKeys.clear();
    FTexts.clear();
    // Only a missing or empty "size" makes a drop-down; size="1" already gives a list box.
    FIsCombo = GetAttribute(u"size").isEmpty();
    for (TElement* Option : Options()) {
        FKeys << Option->GetAttribute(u"value");
        FTexts << OptionText(Option);
        // The key was just appended, so its position is the count less one. With several selected
        // options the last one wins: if the second and third of three are marked, the index ends
        // at 2.
        if (Option->HasAttribute(u"selected"))
            FSelectedIndex = int(FKeys.size()) - 1;
    }
    // A drop-down list always shows a choice: without a selected option,
    // its first option that is not disabled.
    if (FIsCombo && FSelectedIndex == -1 && !HasAttribute(u"multiple")) {
        const std::vector<TElement*> List = Options();
        for (int I = 0; I < int(List.size()) && FSelectedIndex == -1; ++I)
            if (!List[std::size_t(I)]->HasAttribute(u"disabled"))
                FSelectedIndex = I;
    }
}

// Keeps the lists, the control and the tree in step by adding one entry at the end of each.
// FTextWidth is not updated here; the next CalcStyle measures the new text.
void TSelectElement::AddString(const QString& Name, const QString& Key)
{
    const QString K = Key.isEmpty() ? Name : Key;
    FTexts << Name;
    FKeys << K;
    if (FControl)
        FControl->AddItem(Name);
    // Without a document no option element can be made, so the entry lives only in the lists and
    // is lost at the next CollectOptions.
    if (!Document)
        return;
    std::unique_ptr<TElement> Option = Document->CreateElement(QStringLiteral("option"));
    Option->SetAttr(QStringLiteral("value"), K);
    TElement* Added = AppendChild(Option.release());
    Added->SetInnerText(Name);
}

// New markup means new options, so they are collected again before the control is touched. The
// order after that matters: UpdateWidth relies on the FTextWidth that MeasureTexts has just set.
void TSelectElement::SetInnerHTML(const QString& Value)
{
    TBaseInputElement::SetInnerHTML(Value);
    AfterParse();
    if (FControl) {
        MeasureTexts();
        UpdateWidth();
        FillControl();
    }
}

// Zero means that there is no usable CSS width: no style, "auto" or a width that rounds to zero.
// Callers therefore test for a value above zero.
int TSelectElement::CssWidth() const
{
    TElementStyle* S = Style();
    if (!S)
        return 0;
    TMeasure M;
    S->Width(M);
    return M.GetAuto() ? 0 : LayoutRound(M.GetValue());
}

// Runs at each layout but creates the control only once. Later calls just refresh the font size
// and read the height back.
void TSelectElement::UpdateControl()
{
    FIsCombo = GetAttribute(u"size").isEmpty();
    const int CssW = CssWidth();
    ContentWidth = float(CssW > 0 ? CssW : FTextWidth);
    TElementStyle* S = Style();
    const float Px = S ? S->IntFontSize() : 16;
    const float Scale = SceneScale(*this);
    if (!FControl && CanHostControl(*this)) {
        // Remembered from the moment of creation; MeasureItem uses it for the spacing it adds to
        // each item.
        FListScale = Scale;
        if (FIsCombo) {
            FControl = CreateFormControl(*this, QStringLiteral("TComboBox"));
            if (FControl)
                FControl->OnChange = [this] { ItemChanged(); };
        } else {
            FControl = CreateFormControl(*this, QStringLiteral("TInternalListBox"));
            if (FControl) {
                SetPublished(*FControl, QStringLiteral("SurfaceScale"), QString::number(Scale));
                FControl->SetFontHeight(LayoutRound(Px * Scale));
                FControl->OnClick = [this] { ItemChanged(); };
                // The callbacks hold a bare pointer to the element. They depend on the element
                // owning the control and releasing it in its destructor.
                FControl->OnDrawItem = [this](int Index, void* Target, const TRect& R, bool Selected) {
                    DrawItem(Index, Target, R, Selected);
                };
                FControl->OnMeasureItem = [this](int Index, int Width) { return MeasureItem(Index, Width); };
                // Has to be set before FillControl, which reads the property back to decide how to
                // mark the selected items.
                if (HasAttribute(u"multiple"))
                    SetPublished(*FControl, QStringLiteral("MultiSelect"), QStringLiteral("True"));
            }
        }
        if (FControl) {
            THtHostedControl& C = *FControl;
            if (S)
                C.SetFontName(S->FontFamily());
            C.SetFontSize(ControlFontPoints(*this, C));
            const TRectF R = InnerRect();
            const int L = LayoutRound(GetSurfaceLeft() + R.Left);
            const float T = GetSurfaceTop() + R.Top;
            const int FontPx = LayoutRound(Px);
            if (FIsCombo) {
                // The drop-down sits a quarter of the font size below the inner top, 4 pixels for
                // a 16 pixel font, and keeps the height the control came with.
                const int Top = LayoutRound(T) + FontPx / 4;
                C.SetBounds(TRect{L, Top, L + LayoutRound(ContentWidth), Top + C.Height()});
            } else {
                const int Top = LayoutRound(T + Px / 4);
                // A list box is as high as "size" lines of the font: 16 pixels with size="4" at
                // scale 1.5 gives 96 surface pixels.
                C.SetBounds(TRect{L, Top, L + LayoutRound(ContentWidth),
                                  Top + LayoutRound(Px * float(IntOr(GetAttribute(u"size"), 0)) * Scale)});
            }
            if (GetAttribute(u"border") == u"0") {
                SetPublished(C, QStringLiteral("BevelKind"), QStringLiteral("bkNone"));
                if (!FIsCombo)
                    SetPublished(C, QStringLiteral("BorderStyle"), QStringLiteral("bsNone"));
            }
            // The items go in before the hook runs, so AfterControlCreated sees a filled control.
            FillControl();
            if (Document->AfterControlCreated)
                Document->AfterControlCreated(this, FControl.get());
        }
    }
    if (FControl) {
        const int Points = ControlFontPoints(*this, *FControl);
        if (FControl->FontSize() != Points)
            FControl->SetFontSize(Points);
        // The control measures in surface pixels and layout does not: a height of 36 at scale 1.5
        // becomes 24.
        ContentHeight = float(LayoutRound(float(FControl->Height()) / Scale));
    }
}

// Replaces all items and then restores the choice from the element's own state, so it serves both
// a new control and new markup.
void TSelectElement::FillControl()
{
    if (!FControl)
        return;
    THtHostedControl& C = *FControl;
    if (FIsCombo) {
        SetPublished(C, QStringLiteral("DropDownCount"), QStringLiteral("20"));
        SetPublished(C, QStringLiteral("Style"), QStringLiteral("csDropDownList"));
        C.SetItems(FTexts);
        if (FSelectedIndex != -1)
            C.SetItemIndex(FSelectedIndex);
        return;
    }
    C.SetItems(FTexts);
    // With multiple selection, each option's own attribute is consulted, because FSelectedIndex
    // can hold only one position, the last one marked. The property is looked up first, since a
    // control need not have it.
    if (C.PropertyKind(QStringLiteral("MultiSelect")) != cpkNone
        && C.PropertyText(QStringLiteral("MultiSelect")) == u"True") {
        const std::vector<TElement*> List = Options();
        for (int I = 0; I < int(List.size()); ++I)
            if (List[size_t(I)]->HasAttribute(u"selected"))
                C.SetSelected(I, true);
    } else if (FSelectedIndex != -1) {
        C.SetItemIndex(FSelectedIndex);
    }
}

// Takes the widest text, rounded up so that a width of 40.2 reserves 41 pixels. It needs the
// computed font; without a font or a canvas class the result stays 0.
void TSelectElement::MeasureTexts()
{
    FTextWidth = 0;
    TElementStyle* S = Style();
    THtFont* Font = S ? S->GetFont() : nullptr;
    const THtCanvasClass CC = Document ? Document->CanvasClass() : nullptr;
    if (!Font || !CC)
        return;
    for (const QString& Text : std::as_const(FTexts))
        FTextWidth = std::max(
            FTextWidth, int(std::ceil(CC->MeasureString(Text, *Font, THtTextStyle(), 1, 1, qint32(Text.size())))));
}

int TSelectElement::WidthFromTexts() const
{
    if (SizeFlags.Has(sfFixedWidth))
        return LayoutRound(InnerWidth());
    return TextBoxWidth();
}

int TSelectElement::TextBoxWidth() const
{
    // The 24 pixels are added before scaling: a widest text of 76 asks for 100 layout pixels.
    int W = ScaleToSurface(*this, float(FTextWidth + 24));
    if (TElementStyle* S = Style()) {
        TMeasure Max;
        S->MaxWidth(Max);
        // A max-width limits the box only when it is definite itself or the container has a fixed
        // width; otherwise it might rest on a width that is not settled yet.
        if (!Max.GetAuto()
            && (SizeFlags.Has(sfDefiniteMaxWidth) || (Container && Container->SizeFlags.Has(sfFixedWidth))))
            W = std::min(W, LayoutRound(Max.GetValue()));
    }
    return W;
}

// Follows a change of the texts. A CSS width takes precedence and leaves the control as it is.
void TSelectElement::UpdateWidth()
{
    if (!FControl || CssWidth() > 0)
        return;
    const int W = WidthFromTexts();
    if (W != FControl->Width()) {
        const TRect B = FControl->Bounds();
        FControl->SetBounds(TRect{B.Left, B.Top, B.Left + W, B.Bottom});
        // Items are laid out to the list's width, so in a list narrower than its widest text they
        // may wrap and need other heights.
        if (!FIsCombo && FControl->ItemCount() > 0 && W < FTextWidth)
            FControl->RefreshItems();
    }
}

bool TSelectElement::GetNaturalSize(float& Width, float& Height, bool& KeepRatio)
{
    KeepRatio = false;
    if (!FControl) {
        // Printed pages have no control: the box is as large as the text it
        // shows, one line of its font, so that the text stays inside it.
        TElementStyle* S = Style();
        // TextBoxWidth answers in surface pixels, so the scale is divided out again for layout.
        Width = float(LayoutRound(float(TextBoxWidth()) / SceneScale(*this)));
        Height = float(LayoutRound(S ? S->IntFontSize() : 16)) + 4;
        return true;
    }
    // A width set by CSS or fixed by layout is already in the control's bounds; otherwise the
    // texts decide.
    const int W = CssWidth() > 0 || SizeFlags.Has(sfFixedWidth) ? FControl->Width() : WidthFromTexts();
    const float Scale = SceneScale(*this);
    Width = float(LayoutRound(float(W) / Scale));
    Height = float(LayoutRound(float(FControl->Height()) / Scale) + 2);
    return true;
}

void TSelectElement::CalcBoxes(TFlow* Flow)
{
    FSkipped = false;
    // Comes before the base layout, so that GetNaturalSize finds the control and its current
    // height.
    UpdateControl();
    TBaseInputElement::CalcBoxes(Flow);
    // Puts the baseline at 70 percent of the line's height without its 4 extra pixels, plus 2: a
    // height of 24 gives an ascent of 16.
    if (THtLineBlock* B = LineBlocks ? FirstRun() : nullptr)
        B->Ascent = (B->LogicalHeight - 4) * 0.7f + 2;
}

bool TSelectElement::CalcStyle(TCSSStyleSheet* Styles)
{
    // A select closed by the parser on behalf of an ancestor misses
    // AfterParse.
    if (!FOptionsCollected)
        CollectOptions();
    bool Changed = TBaseInputElement::CalcStyle(Styles);
    // The flag lets the border be added just once. The style is then calculated a second time,
    // because the first pass did not know the new rule.
    if (!FPagedBorder && NeedsPagedBorder(*this)) {
        FPagedBorder = true;
        AddVirtualCSS2(QStringLiteral("border"), QStringLiteral("solid gray 1px"));
        Changed = TBaseInputElement::CalcStyle(Styles) || true;
    }
    // Must follow the style calculation, which determines the font used for measuring.
    MeasureTexts();
    if (FControl && !FIsCombo) {
        TElementStyle* S = Style();
        // The list box drops its own frame when CSS already supplies a border, which would
        // otherwise show twice, or when the border attribute is "0".
        const bool NoBorder = (S && S->BorderPresent()) || GetAttribute(u"border") == u"0";
        const QString Wanted = NoBorder ? QStringLiteral("bsNone") : QStringLiteral("bsSingle");
        if (FControl->PropertyText(QStringLiteral("BorderStyle")) != Wanted)
            SetPublished(*FControl, QStringLiteral("BorderStyle"), Wanted);
    }
    return Changed;
}

void TSelectElement::UpdateOverflowPositions()
{
    // A box skipped as hidden has no current position, and going on would make its control visible
    // again.
    if (!LineBlocks || !FirstRun() || !FControl || FSkipped)
        return;
    const int Points = ControlFontPoints(*this, *FControl);
    if (std::abs(FControl->FontSize()) != Points)
        FControl->SetFontSize(Points);
    if (!FIsCombo)
        SetPublished(*FControl, QStringLiteral("ItemHeight"), QString::number(std::abs(FControl->FontHeight())));
    PlaceControl(*this, *FControl, ScaleToSurface(*this, InnerWidth()), -1);
    if (FControl->Visible() != Visible())
        FControl->SetVisible(Visible());
}

// The control is a window of its own and does not vanish along with the box, so it is hidden here.
// FSkipped keeps it hidden until CalcBoxes runs again.
void TSelectElement::SkipHiddenBoxes()
{
    FSkipped = true;
    if (FControl && FControl->Visible())
        FControl->SetVisible(false);
    TBaseInputElement::SkipHiddenBoxes();
}

// The change event runs first, so a handler already reads the new value from the control while the
// "selected" attributes still show the old choice.
void TSelectElement::ItemChanged()
{
    RunImmediateEvent(QStringLiteral("change"));
    StyleChanged(true);
    const QString V = GetValue();
    for (TElement* Option : Options()) {
        if (THtAttributes* A = Option->Attributes())
            A->ClearAttr(u"selected");
        if (Option->GetAttribute(u"value") == V)
            Option->SetAttr(QStringLiteral("selected"), QStringLiteral("true"));
    }
    if (Document)
        Document->Repaint();
}

QString TSelectElement::GetValue() const
{
    if (!FControl)
        return QString();
    const int Index = FControl->ItemIndex();
    if (FIsCombo) {
        // The index is checked because the control may have no choice. An empty key falls back to
        // the shown text, so "<option>Red</option>" has the value "Red".
        const QString Key = Index >= 0 && Index < FKeys.size() ? FKeys[Index] : QString();
        return Key.isEmpty() ? FControl->Text() : Key;
    }
    if (FControl->PropertyText(QStringLiteral("MultiSelect")) == u"True") {
        QStringList Keys;
        for (int I = 0; I < std::min(int(FKeys.size()), FControl->ItemCount()); ++I)
            if (FControl->Selected(I))
                Keys << FKeys[I];
        return Keys.join(QLatin1Char(','));
    }
    const QString Key = Index >= 0 && Index < FKeys.size() ? FKeys[Index] : QString();
    return Key.isEmpty() ? FControl->Text() : Key;
}

// Uses the element's own index rather than the control, so it also works in paged output, where
// there is no control.
QString TSelectElement::GetDisplayValue() const
{
    return FSelectedIndex >= 0 && FSelectedIndex < FTexts.size() ? FTexts[FSelectedIndex] : QString();
}

void TSelectElement::SetValue(const QString& Value)
{
    // The first of several equal keys is taken; an unknown value gives -1, meaning no choice.
    FSelectedIndex = int(FKeys.indexOf(Value));
    if (FControl && FIsCombo)
        FControl->SetItemIndex(FSelectedIndex);
}

// The disabled state is held by the control alone, so an element without one reports false.
bool TSelectElement::GetDisabled() const
{
    return FControl && !FControl->Enabled();
}

void TSelectElement::SetDisabled(bool Value)
{
    if (FControl)
        FControl->SetEnabled(!Value);
}

void TSelectElement::Focus()
{
    TBaseInputElement::Focus();
    if (FControl)
        FControl->SetFocus();
}

void TSelectElement::ScrolltoBottom()
{
    if (FControl && !FIsCombo && FControl->ItemCount() > 0)
        FControl->SetItemIndex(FControl->ItemCount() - 1);
}

void TSelectElement::DrawInnerElements(TFlow* /*Flow*/, const THtDrawInfo& DI)
{
    // On screen the control shows the choice itself; only paged documents need the text painted.
    TElementStyle* S = Style();
    if (!S || !Document || !Document->Paged)
        return;
    const TRectF R = InnerRect();
    DrawElementText(*this, GetDisplayValue(),
                    TRectF{R.Left + DI.CX + 1, R.Top + DI.CY + 1, R.Right + DI.CX + 1, R.Bottom + DI.CY + 1},
                    S->TextColor());
}

// Callers must expect null, which is returned for an index out of range or when there is no
// control to take the font from.
std::unique_ptr<THtDocument> TSelectElement::ItemDocument(int Index, bool Selected) const
{
    if (Index < 0 || Index >= FTexts.size() || !FControl)
        return nullptr;
    // The owner's canvas class: the one that paints on the host's target.
    auto Doc = std::make_unique<THtDocument>(Document ? Document->CanvasClass() : nullptr);
    Doc->SharedStyles = false;
    Doc->DefaultFontName = FControl->FontName();
    Doc->DefaultFontSize = float(std::abs(FControl->FontHeight()));
    if (Selected) {
        Doc->DefaultBackgroundColor = HighlightColor;
        Doc->DefaultTextColor = HighlightTextColor;
        Doc->DefaultColorOnly = true;
    } else {
        // An item that is not selected blends into the list: the control's background with the
        // element's text colour.
        Doc->DefaultBackgroundColor = FControl->Color();
        if (TElementStyle* S = Style())
            Doc->DefaultTextColor = S->TextColor();
    }
    Doc->Parse(FTexts[Index]);
    return Doc;
}

void TSelectElement::DrawItem(int Index, void* Target, const TRect& R, bool Selected)
{
    // This runs inside the control's drawing callback, so an exception must not leave it. The
    // document is built, laid out and dropped again for each item painted.
    try {
        std::unique_ptr<THtDocument> Doc = ItemDocument(Index, Selected);
        if (!Doc)
            return;
        Doc->CalcSize(R.Right - R.Left, R.Bottom - R.Top);
        Doc->Draw(Target, R, R, 0, 0, 0);
    } catch (...) {
        // An item that fails stays unpainted; the list goes on.
    }
}

int TSelectElement::MeasureItem(int Index, int Width)
{
    try {
        std::unique_ptr<THtDocument> Doc = ItemDocument(Index, false);
        if (!Doc)
            return -1;
        // The lower bound keeps the layout width positive when the list is 16 pixels wide or less.
        Doc->CalcSize(std::max(Width - 16, 1), 1);
        // Content 18 pixels high in a list created at scale 1.5 gives 18 + 9 = 27.
        return LayoutRound(Doc->ContentHeight) + LayoutRound(FListScale * 6);
    } catch (...) {
        return -1;
    }
}
