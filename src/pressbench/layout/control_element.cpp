#include "pressbench/layout/control_element.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/host_control.h"
#include "pressbench/layout/layout_round.h"

#include <cmath>

namespace {

// A CSS side given as a length above 0, in whole pixels; 0 otherwise.
int CssPixels(TElementStyle* S, bool IsWidth)
{
    if (!S)
        return 0;
    TMeasure M;
    if (IsWidth)
        S->Width(M);
    else
        S->Height(M);
    if (M.GetAuto())
        return 0;
    return std::max(LayoutRound(M.GetValue()), 0);
}

// Restores a detached child list, also when layout fails.
class TDetachedChildren
{
public:
    explicit TDetachedChildren(std::unique_ptr<THtNodeList>& Nodes) : FNodes(Nodes), FSaved(std::move(Nodes)) {}
    ~TDetachedChildren() { FNodes = std::move(FSaved); }
    TDetachedChildren(const TDetachedChildren&) = delete;
    TDetachedChildren& operator=(const TDetachedChildren&) = delete;

private:
    std::unique_ptr<THtNodeList>& FNodes;
    std::unique_ptr<THtNodeList> FSaved;
};

}  // namespace

TControlElement::TControlElement() : TElement(QStringLiteral("control"))
{}

TControlElement::~TControlElement()
{
    Flags.Include(efDestroying);
    FControl.reset();
}

void TControlElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TElement::ParseAttribute(Param, Value);
    if (Param.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
        Name = Value;
}

bool TControlElement::GetNaturalSize(float& Width, float& Height, bool& KeepRatio)
{
    KeepRatio = false;
    if (!FControl)
        return false;
    Width = float(FControl->Width());
    Height = float(FControl->Height());
    return true;
}

void TControlElement::CreateControl()
{
    THtDocument* Doc = Document;
    if (!Doc || Doc->Paged)
        return;
    THtHostControl* Host = Doc->Control;
    if (Host && Host->Designing())
        return;
    THtControlFactory* Factory = HtControlFactory();
    const QString AName = GetAttribute(u"name");
    if (!FControl && !AName.isEmpty() && Host && Factory) {
        FControl = Factory->FindByName(Host, AName);
        if (FControl) {
            FOwnsControl = false;
            FControl->SetParentHost(Host);
        }
    }
    if (!FControl && Doc->OnCreateControl) {
        Doc->OnCreateControl(Doc, this, FControl);
        FOwnsControl = FControl != nullptr;
    }
    if (!FControl && Host && Factory) {
        // Only classes the program registered; anything else leaves the
        // element without a control.
        const QString Type = GetAttribute(u"type");
        if (Factory->IsRegistered(Type))
            FControl = Factory->Create(Host, Type);
        const QString Text = TextContent().trimmed();
        if (Text.startsWith(QLatin1String("object ")))
            Factory->ReadFromText(Host, FControl, Text);
        FOwnsControl = FControl != nullptr;
    }
    if (!FControl)
        return;
    if (!FControl->HasParent()) {
        FOwnsControl = true;
        FControl->SetVisible(false);
    }
    TElementStyle* S = Style();
    TRect B = FControl->Bounds();
    if (const int W = CssPixels(S, true); W > 0)
        B.Right = B.Left + W;
    if (const int H = CssPixels(S, false); H > 0)
        B.Bottom = B.Top + H;
    FControl->SetBounds(B);
    if (Host)
        FControl->SetParentHost(Host);
    // Attributes set only the published properties the class declares.
    if (const THtAttributes* A = Attributes())
        for (int I = 0; I < A->Count(); ++I)
            if (FControl->PropertyKind(A->GetName(I)) != cpkNone)
                FControl->SetPropertyText(A->GetName(I), A->GetValue(I));
    ApplyControlFont();
    if (Doc->AfterControlCreated)
        Doc->AfterControlCreated(this, FControl.get());
}

void TControlElement::ApplyControlFont()
{
    if (!FControl || !FControl->HasFont())
        return;
    TElementStyle* S = Style();
    const float Px = S ? S->IntFontSize() : 16;
    const THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    const int Target = Surface ? Surface->Scale(Px * 0.75f) : LayoutRound(Px * 0.75f);
    if (Target != std::abs(FControl->FontSize()) || FControlHeight == -1)
        FControl->SetFontSize(Target);
    if (FControlHeight == -1 && FControl->Height() >= 0)
        FControlHeight = FControl->Height();
}

void TControlElement::UpdateOverflowPositions()
{
    // Without a host window a handed-in control has nowhere to show.
    if (!FControl || FSkipped || !Document || !Document->Control)
        return;
    ApplyControlFont();
    const int Left = ControlClientLeft();
    const int Top = ControlClientTop();
    if (const int H = CssPixels(Style(), false); H > 0)
        FControlHeight = H;
    const THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    const int W = Surface ? Surface->Scale(InnerWidth()) : LayoutRound(InnerWidth());
    const int H = Surface ? Surface->Scale(float(FControlHeight)) : FControlHeight;
    if (std::abs(Left - FControl->Left()) > 1 || std::abs(Top - FControl->Top()) > 1
        || std::abs(W - FControl->Width()) > 1 || std::abs(H - FControl->Height()) > 1)
        FControl->SetBounds(TRect{Left, Top, Left + W, Top + H});
    if (!FControl->Visible())
        FControl->SetVisible(true);
}

void TControlElement::SkipHiddenBoxes()
{
    FSkipped = true;
    if (FControl && FControl->Visible())
        FControl->SetVisible(false);
    TElement::SkipHiddenBoxes();
}

void TControlElement::CalcBoxes(TFlow* Flow)
{
    if (Flags.Has(efDestroying))
        return;
    FSkipped = false;
    if (!FControl)
        CreateControl();
    ApplyControlFont();
    const TDetachedChildren Detached(FNodes);
    TElement::CalcBoxes(Flow);
}

void TControlElement::ReadBackControlProperties()
{
    const THtAttributes* A = Attributes();
    if (!FControl || !A)
        return;
    for (int I = 0; I < A->Count(); ++I) {
        const QString AttrName = A->GetName(I);
        if (FControl->PropertyKind(AttrName) != cpkNone)
            SetAttr(AttrName, FControl->PropertyText(AttrName));
    }
}

void TControlElement::FastInnerHTML(TFastString& FS)
{
    ReadBackControlProperties();
    TElement::FastInnerHTML(FS);
}
