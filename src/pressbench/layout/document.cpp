#include "pressbench/layout/document.h"

#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/rule_maps.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/layout/animation.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/host_control.h"

#include <QMutexLocker>

namespace {

bool IsRecordingCanvasClass(THtCanvasClass Class)
{
    return dynamic_cast<const THtMetaCanvasClassInfo*>(Class) != nullptr;
}

}  // namespace

THtDocument::THtDocument(TNoCanvas)
    : Styles(std::make_unique<TCSSStyleSheet>()), WeightList(std::make_unique<TCSSWeightList>()),
      BeforeWeightList(std::make_unique<TCSSWeightList>()), AfterWeightList(std::make_unique<TCSSWeightList>())
{
    Init();
}

THtDocument::THtDocument() : THtDocument(TNoCanvas{})
{
    if (DefaultCanvasClass)
        AttachCanvas(DefaultCanvasClass, false);
}

THtDocument::THtDocument(THtCanvasClass ACanvasClass, bool AThreaded) : THtDocument(TNoCanvas{})
{
    if (!ACanvasClass && !DefaultCanvasClass)
        throw Exception(QStringLiteral("No canvas class provided to HTML document"));
    AttachCanvas(ACanvasClass ? ACanvasClass : DefaultCanvasClass, AThreaded);
}

void THtDocument::AttachCanvas(THtCanvasClass AClass, bool AThreaded)
{
    FCanvasClass = AClass;
    AcquireFonts(AThreaded);
    Surface = FCanvasClass->Create();
    Surface->SetFontCollection(FFontCollection);
    DoubleBuffered = FCanvasClass->GetFlags().Has(hcfNeedBuffer);
}

void THtDocument::Init()
{
    Document = this;
    BodyElement = this;
    Container = this;
    if (TElementStyle* S = Style())
        S->FDisplay = dsBlock;
    LayoutElementClasses();
    if (HtGlobalExists()) {
        const TComPtr<IHtGlobal> Global = GetHtGlobal();
        if (!Global->GetStyles().isEmpty())
            Styles->Assign(*Global->StyleSheet());
    }
    FindContainer();
}

THtDocument::~THtDocument()
{
    // The tree goes while the document is whole; its elements then skip
    // the clean-up of references that die with the document anyway.
    Destroying = true;
    // Waits for a step of the animation thread that is running; later
    // ticks pass the document by.
    if (SubscribedtoAnimation)
        GetAnimationThread().UnregisterDoc(this);
    if (Control)
        Control->ForgetDocument(this);
    if (HtGlobalExists())
        GetHtGlobal()->UnsubscribeLoads(this);
    // Animations point at elements and their transition records.
    DeleteAllAnimations();
    DeleteAllChildren();
    SetPseudo(psBefore, nullptr);
    SetPseudo(psAfter, nullptr);
    Surface.reset();
    ReleaseFonts();
}

void THtDocument::AcquireFonts(bool AThreaded)
{
    FFontCollection = AThreaded ? nullptr : FCanvasClass->SharedFontCollection();
    if (FFontCollection) {
        FFontCollection->Acquire();
        return;
    }
    // A class without a shared collection gives every document its own.
    FOwnFontCollection = FCanvasClass->CreateFontCollection();
    FOwnFontCollection->KeepFontData = IsRecordingCanvasClass(FCanvasClass);
    FFontCollection = FOwnFontCollection.get();
}

void THtDocument::ReleaseFonts()
{
    if (FFontCollection && !FOwnFontCollection) {
        FFontCollection->ReleaseDocumentFonts(this);
        FFontCollection->Release(true);
    }
    FFontCollection = nullptr;
    FOwnFontCollection.reset();
}

void THtDocument::SetCanvasClass(THtCanvasClass Value)
{
    if (Value == FCanvasClass)
        return;
    if (!AllImagesLoaded())
        throw EHtmlParserException(QStringLiteral("Cannot change canvas class while loading images"));
    const auto SharesFonts = [](THtCanvasClass Recording, THtCanvasClass Other) {
        const auto* Ref = dynamic_cast<const THtRefCanvasClassInfo*>(Recording);
        return Ref && IsRecordingCanvasClass(Recording) && Ref->RefCanvas() == Other;
    };
    if (!Value)
        throw Exception(QStringLiteral("No canvas class provided to HTML document"));
    const bool KeepFonts = FCanvasClass && (SharesFonts(FCanvasClass, Value) || SharesFonts(Value, FCanvasClass));
    const float OldScale = Surface ? Surface->Scene.Scale : 1.0f;
    Surface.reset();
    if (KeepFonts) {
        FCanvasClass = Value;
        Surface = Value->Create();
        Surface->SetFontCollection(FFontCollection);
        DoubleBuffered = Value->GetFlags().Has(hcfNeedBuffer);
    } else {
        // The old class's fonts go; the new class's shared ones come.
        ReleaseFonts();
        AttachCanvas(Value, false);
        // Cached images are of the old class's image class.
        ResetImageCache();
        ClearJointMatrices();
    }
    Surface->Scene.Scale = OldScale;
}

void THtDocument::SetQuirksModeSelector(THtQuirksMode Value)
{
    FQuirksModeSelector = Value;
    if (Value != qmAuto) {
        FQuirksMode = Value == qmQuirks;
        LineBoxQuirks = FQuirksMode;
    }
}

THtNodeClass THtDocument::GetElementClass(const QString& Tag, THtNode* /*ARoot*/)
{
    return LayoutElementClasses().GetElementClass(Tag);
}

void THtDocument::NotifyParent(TElement* /*A*/, int /*B*/, int /*C*/)
{
    // A child changed its size: the layout is stale.
    NeedRecalc = true;
    NeedRepaint = true;
}

void THtDocument::AddElementEvent(TElement* E, const QString& Event, int Shift)
{
    const QMutexLocker Lock(&EventsLock);
    ElementEvents.push_back({E, this->Event.Target, Event, Shift});
}

namespace {

// The nearest of E and its ancestors that is not being destroyed.
TElement* SurvivingAncestor(TElement* E)
{
    while (E && E->Flags.Has(efDestroying))
        E = E->Parent();
    return E;
}

void ForgetInEvents(THtElementEvents& Events, const TElement* E)
{
    for (THtElementEvent& Ev : Events) {
        if (Ev.E == E)
            Ev.E = nullptr;
        if (Ev.Target == E)
            Ev.Target = nullptr;
    }
}

// E itself or an element inside E's subtree.
bool WithinSubtree(const TElement* Ref, const TElement* E)
{
    return Ref && (Ref == E || Ref->HasAsParent(E));
}

}  // namespace

void THtDocument::ForgetElement(TElement* E)
{
    PagerState.Forget(E);
    if (Selection.StartElement == E || Selection.EndElement == E)
        Selection.Clear();
    for (TElement** Ref : {&SizingElement, &DragElement, &ActiveTable, &Event.Target})
        if (*Ref == E)
            *Ref = nullptr;
    // Descendants of E go with it, after it: references into the subtree
    // climb to E's surviving ancestor now, while the links still exist.
    for (TElement** Ref : {&HoverElement, &PressedElement})
        if (WithinSubtree(*Ref, E))
            *Ref = SurvivingAncestor(E->Parent());
    if (BodyElement == E)
        BodyElement = this;
    {
        const QMutexLocker Lock(&EventsLock);
        ForgetInEvents(ElementEvents, E);
    }
    ForgetInEvents(RunningEvents, E);
    std::erase(FDragOverList, E);
    std::erase(TransitionElements, E);
    ForgetRunningElement(E);
    if (!PageFixedBoxes.empty()) {
        std::erase(PageFixedBoxes, E);
        for (auto It = PageFixedLayers.begin(); It != PageFixedLayers.end();) {
            if (It.key().first == E) {
                It = PageFixedLayers.erase(It);
                continue;
            }
            std::erase(It.value(), E);
            ++It;
        }
    }
    DeleteElementAnimations(E);
    if (OnElementDeleted)
        OnElementDeleted(E);
    NeedRecalc = true;
}
