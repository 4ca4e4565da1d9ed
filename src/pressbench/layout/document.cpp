#include "pressbench/layout/document.h"

#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/rule_maps.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/quirks_mode.h"
#include "pressbench/layout/self_styles.h"

#include <QMutexLocker>

#include <cmath>

void TDocSelection::Clear()
{
    StartElement = nullptr;
    EndElement = nullptr;
    StartPos = 0;
    EndPos = 0;
}

THtDocument::THtDocument()
    : Styles(std::make_unique<TCSSStyleSheet>()), WeightList(std::make_unique<TCSSWeightList>()),
      BeforeWeightList(std::make_unique<TCSSWeightList>()), AfterWeightList(std::make_unique<TCSSWeightList>())
{
    Document = this;
    BodyElement = this;
    Container = this;
    if (TElementStyle* S = Style())
        S->FDisplay = dsBlock;
}

THtDocument::~THtDocument()
{
    // The tree goes while the document is whole; its elements then skip
    // the clean-up of references that die with the document anyway.
    Destroying = true;
    DeleteAllChildren();
    SetPseudo(psBefore, nullptr);
    SetPseudo(psAfter, nullptr);
}

void THtDocument::SetQuirksModeSelector(THtQuirksMode Value)
{
    FQuirksModeSelector = Value;
    if (Value != qmAuto) {
        FQuirksMode = Value == qmQuirks;
        LineBoxQuirks = FQuirksMode;
    }
}

void THtDocument::Parse(const QString& HTML, bool AIgnoreMetaEncoding)
{
    if (Count() > 0)
        throw EHtmlParserException(QStringLiteral("THtDOcument.Parse should be called only once"));
    ResetStyle(false);
    Selection.Clear();
    FNextIndex = 1;
    Index = 0;
    NeedRecalc = true;

    FQuirksMode = FQuirksModeSelector != qmDocType;
    NoDoctypeSeen = FQuirksModeSelector != qmDocType;
    switch (FQuirksModeSelector) {
    case qmQuirks: LineBoxQuirks = true; break;
    case qmDocType: LineBoxQuirks = false; break;
    case qmAuto: {
        QString Doctype;
        if (FindDoctype(HTML, Doctype)) {
            FQuirksMode = false;
            NoDoctypeSeen = false;
        }
        LineBoxQuirks = IsQuirksDocument(HTML);
        break;
    }
    }

    TElement::Parse(HTML, AIgnoreMetaEncoding);
    FindBody();
    CalcStyle(Styles.get());
}

void THtDocument::FindBody()
{
    BodyElement = this;
    if (Tag() == u"body")
        return;
    for (int i = 0; i < Count(); ++i)
        if (TElement* E = ChildElement(i); E && E->Tag() == u"body") {
            BodyElement = E;
            return;
        }
    if (TElement* E = AsElement(NodebyName(u"html/body")))
        BodyElement = E;
}

void THtDocument::ParseStyles(const QString& StyleText)
{
    if (!SharedStyles) {
        Styles->Parse(StyleText);
        return;
    }
    std::shared_ptr<TCSSStyleSheet> Sheet;
    if (!DocumentSheetCache().FindSS(StyleText, Sheet)) {
        auto Parsed = std::make_shared<TCSSStyleSheet>();
        Parsed->Parse(StyleText);
        Sheet = DocumentSheetCache().AddSS(StyleText, std::move(Parsed));
    }
    Styles->Assign(*Sheet);
}

bool THtDocument::CalcStyle(TCSSStyleSheet* AStyles)
{
    if (TElementStyle* S = Style())
        S->FDisplay = dsBlock;
    if (!AStyles)
        return false;
    GeneratingContent = true;
    bool Result = false;
    try {
        AStyles->TestMediaSets(Media, ClientWidth, DeviceWidth, ClientHeight, 0);
        Result = TElement::CalcStyle(AStyles);
        if (HasQuotes)
            ResolveQuotes();
    } catch (...) {
        GeneratingContent = false;
        throw;
    }
    GeneratingContent = false;
    Changed = false;
    return Result;
}

bool THtDocument::RecalcStyles()
{
    if (IndexesDirty)
        RecalcIndexes();
    SetStyleCalculated(false);
    return CalcStyle(Styles.get());
}

void THtDocument::ResolveQuotes()
{
    int Depth = 0;
    const auto Apply = [&Depth](TElement* P) {
        if (!P || !P->QuoteData)
            return;
        THtQuoteData& Q = *P->QuoteData;
        Q.Depth = Depth;
        const QString Text = Q.Render(Depth);
        if (Text == Q.Applied)
            return;
        Q.Applied = Text;
        P->SetContent(Text);
        if (TElement* Child = P->ChildElement(0); Child && Child->Flags.Has(efText))
            Child->SetContent(Text);
    };
    const auto Shown = [](THtNode* N) {
        TElement* E = AsElement(N);
        return E && E->Display() != dsNone ? E : nullptr;
    };
    struct TNoFrame
    {};
    HtWalkSubtree<TNoFrame>(
        this,
        [&](THtNode* N, TNoFrame*, TNoFrame&) {
            TElement* E = Shown(N);
            if (E)
                Apply(E->Pseudo(psBefore));
            return E != nullptr;
        },
        [&](THtNode* N, TNoFrame&) {
            if (TElement* E = Shown(N))
                Apply(E->Pseudo(psAfter));
        });
}

void THtDocument::RecalcIndexes()
{
    FNextIndex = 0;
    Reindex();
    IndexesDirty = false;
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
    ElementEvents.push_back({E, HoverElement, Event, Shift});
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
    if (Selection.StartElement == E || Selection.EndElement == E)
        Selection.Clear();
    for (TElement** Ref : {&SizingElement, &DragElement, &ActiveTable})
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
    std::erase(TransitionElements, E);
    if (OnElementDeleted)
        OnElementDeleted(E);
    NeedRecalc = true;
}
