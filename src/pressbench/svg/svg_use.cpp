/*
 * Paints what an SVG use element refers to, and adds its outline to paths. A target within the
 * use's own svg root is painted where it stands, with the use's offset, fonts and paints lent to
 * it; one found only by searching the whole document is parsed again as a copy below the use.
 * ResolveUseTarget finds the target, BuildUseInstance makes the copy when the formatting context
 * is updated, and DrawInline picks the way by InstanceOf, so the copy must exist before painting.
 * Busy flags, nesting limits and budgets per thread end cycles and fan-out.
 */
#include "pressbench/svg/svg_use.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/html_parser.h"
#include "pressbench/layout/document.h"
#include "pressbench/svg/svg_clip_mask.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_use_handdown.h"
#include "pressbench/svg/svg_values.h"

#include <QScopeGuard>

#include <optional>

namespace {

// The in-place use paints charged on this thread during one paint of one
// document, all its svg roots together: a page of many roots that each fan
// out must not multiply the budget.
struct TUsePaintBudget
{
    const THtDocument* Document = nullptr;
    qint32 PaintCount = 0;
    int Used = 0;
    // In-place paints in progress; long chains of uses stop at SvgMaxDepth.
    int Nesting = 0;
};
thread_local TUsePaintBudget UsePaintBudget;

// Targets forwarded by uses while one outline is collected on this thread.
struct TUsePathBudget
{
    int Nesting = 0;
    int Used = 0;
};
thread_local TUsePathBudget UsePathBudget;

// Charges one paint, or refuses without charging. Another document or paint count starts a fresh
// budget, but Nesting is carried over, because in-place paints still open will each count it down
// when they end.
bool ChargeUsePaint(const TSVGUseElement* Use)
{
    const THtDocument* Doc = Use->GetDocument();
    const qint32 Paint = Doc ? Doc->PaintCount : 0;
    TUsePaintBudget& B = UsePaintBudget;
    if (B.Document != Doc || B.PaintCount != Paint)
        B = TUsePaintBudget{Doc, Paint, 0, B.Nesting};
    if (B.Used >= SvgUsePaintBudget || B.Nesting >= SvgMaxDepth)
        return false;
    ++B.Used;
    return true;
}

// Nodes of Node's subtree, counting stops past Limit.
int CountSubtreeNodes(const THtNode* Node, int Limit)
{
    // Node itself counts. With a Limit of 10 a tree of 500 nodes returns 11, which is all the
    // caller needs to see that the limit is passed.
    int Count = 0;
    std::vector<const THtNode*> Stack{Node};
    while (!Stack.empty() && Count <= Limit) {
        const THtNode* N = Stack.back();
        Stack.pop_back();
        ++Count;
        for (THtNode* C = N->Count() > 0 ? N->GetNode(0) : nullptr; C; C = C->NextSibling())
            Stack.push_back(C);
    }
    return Count;
}

// The first attribute named exactly Name, or ending with Suffix.
bool HrefAttribute(const THtNode* Node, bool Suffix, QString& Value)
{
    const THtAttributes* A = Node->Attributes();
    // The first match in attribute order wins, and Value is left alone if there is none. The
    // suffix form accepts names such as xlink:href with whatever prefix.
    for (int I = 0, N = A ? A->Count() : 0; I < N; ++I) {
        const QString& Name = A->GetName(I);
        if (Suffix ? Name.endsWith(u":href") : Name == u"href") {
            Value = A->GetValue(I);
            return true;
        }
    }
    return false;
}

// Characters that may follow an element name; they keep a search for link from matching a longer
// name such as linker.
bool IsElementEnd(QChar C)
{
    return C == u'\t' || C == u'\n' || C == u'\r' || C == u' ' || C == u'/' || C == u'>';
}

bool LengthGiven(const TMeasure& M)
{
    return M.Flags.Has(mfNotAuto);
}

}  // namespace

TElement* UseTarget(TSVGUseElement* Use)
{
    if (Use->RefTarget)
        return Use->RefTarget;
    return Use->RefSvg;
}

// Sets RefTarget, RefSvg or neither, and does nothing once one is set. A plain href is read first,
// a prefixed one only if the first gave no name. The leading character is cut off: #star looks for
// star.
void ResolveUseTarget(TSVGUseElement* Use)
{
    if (Use->RefTarget || Use->RefSvg || !Use->Attributes() || Use->Attributes()->Count() == 0)
        return;
    QString Value;
    QString Ref;
    bool Local = false;
    if (HrefAttribute(Use, false, Value)) {
        Ref = Value.mid(1);
        Local = Value.startsWith(u'#');
    }
    if (Ref.isEmpty() && HrefAttribute(Use, true, Value)) {
        Ref = Value.mid(1);
        Local = Value.startsWith(u'#');
    }
    if (Ref.isEmpty())
        return;
    // A reference that finds nothing is asked again at every paint, so the
    // root remembers the answer.
    THtNode* Found = nullptr;
    if (TSVGElement* Root = SvgRootOf(Use))
        Found = FindSvgElementInRoot(Root, Ref);
    else
        Found = FindSvgElementByIdWalk(Use->Container ? static_cast<const THtNode*>(Use->Container) : Use->Root(),
                                       QString(), Ref, true);
    // Only a reference starting with # is searched for beyond the first lookup, and only once.
    // FoundOutside can be set although the element is turned down below, so a caller must check
    // UseTarget as well.
    if (!Found && Local && !Use->SearchedDocument) {
        Use->SearchedDocument = true;
        Found = FindSvgElementById(Use->Root(), QString(), Ref);
        Use->FoundOutside = Found != nullptr;
    }
    // A use that shows itself or one of its ancestors would contain its own picture without end,
    // so it stays unresolved.
    if (!Found || Found == Use || Use->HasAsParent(Found))
        return;
    if (auto* Target = dynamic_cast<TSVGBaseElement*>(Found))
        Use->RefTarget = Target;
    else if (auto* Svg = dynamic_cast<TSVGElement*>(Found))
        Use->RefSvg = Svg;
}

// Only enclosing uses that hold a copy count; those painting in place have no InstanceOf. A copy
// is refused if a use further out already copies the same target, which would repeat without end,
// or if the enclosing copies exceed the limit: were it 3, the fourth would refuse.
bool UseNestingRefused(const TSVGUseElement* Use, const TElement* Target)
{
    int Copies = 0;
    for (const THtNode* P = Use->Parent(); P; P = P->Parent()) {
        const auto* Outer = dynamic_cast<const TSVGUseElement*>(P);
        if (!Outer || !Outer->InstanceOf)
            continue;
        if (Outer->InstanceOf == Target || ++Copies > SvgUseMaxCopyNesting)
            return true;
    }
    return false;
}

QString RemoveMarkupElements(const QString& Markup)
{
    QString Text = Markup;
    QString Lower = Markup;
    // Only ASCII letters are folded, one for one, so an offset in Lower is the same place in Text;
    // full lower-casing can change a string's length. Both strings are cut together below for the
    // same reason.
    for (QChar& C : Lower)
        if (C >= u'A' && C <= u'Z')
            C = QChar(C.unicode() + 32);
    for (const QStringView Name : {QStringView(u"style"), QStringView(u"script"), QStringView(u"link")}) {
        const QString Open = u'<' + Name.toString();
        const QString Close = QStringLiteral("</") + Name.toString();
        qsizetype From = 0;
        for (;;) {
            const qsizetype At = Lower.indexOf(Open, From);
            if (At < 0)
                break;
            const qsizetype After = At + Open.size();
            if (After >= Lower.size() || !IsElementEnd(Lower[After])) {
                From = After;
                continue;
            }
            qsizetype End = Lower.indexOf(u'>', After);
            if (End < 0)
                break;
            // A link tag and a self-closed element have no content, so the cut ends with the tag;
            // otherwise it runs to the end of the closing tag.
            if (Name != u"link" && Lower[End - 1] != u'/') {
                const qsizetype CloseAt = Lower.indexOf(Close, End);
                End = CloseAt < 0 ? -1 : Lower.indexOf(u'>', CloseAt);
                if (End < 0)
                    break;
            }
            Text.remove(At, End - At + 1);
            Lower.remove(At, End - At + 1);
            // What followed the cut now starts at At, so an element directly behind it is found
            // too.
            From = At;
        }
    }
    return Text;
}

// Runs once per use: InstancePrepared is set first, so later calls return at once whatever came of
// it. Broken marks a refused use, which then neither paints nor adds to a path.
void BuildUseInstance(TSVGUseElement* Use)
{
    if (Use->InstancePrepared)
        return;
    Use->InstancePrepared = true;
    ResolveUseTarget(Use);
    if (!Use->FoundOutside)
        return;
    TElement* T = UseTarget(Use);
    if (!T)
        return;
    if (UseNestingRefused(Use, T)) {
        Use->Broken = true;
        return;
    }
    const QString TargetId = T->GetAttribute(u"id");
    // An Index equal to the child count means that there is no copy yet. A child with the target's
    // tag and id is taken as the copy, and nothing is parsed.
    int Index = Use->Count();
    for (int I = 0; I < Use->Count(); ++I) {
        THtNode* C = Use->GetNode(I);
        if (C->Tag().compare(T->Tag(), Qt::CaseInsensitive) == 0 && C->GetAttribute(u"id") == TargetId) {
            Index = I;
            break;
        }
    }
    const bool HadIds = Use->Count() > 0 && SvgSubtreeHasIds(Use);
    if (Index == Use->Count()) {
        THtDocument* Doc = Use->GetDocument();
        // Exponential use trees stop at the document's copy budget.
        const int Used = Doc ? Doc->SvgUseCopyNodes : 0;
        // Counting stops one node past what is left, which is enough for the test: with 30 left, a
        // larger tree gives 31 and is refused.
        const int Nodes = CountSubtreeNodes(T, SvgUseCopyNodeBudget - Used);
        if (Used + Nodes > SvgUseCopyNodeBudget) {
            Use->Broken = true;
            return;
        }
        if (Doc)
            Doc->SvgUseCopyNodes += Nodes;
        const bool SavedChanged = Doc && Doc->Changed;
        std::optional<THtNodeIdSuspend> Suspend;
        if (!HadIds)
            Suspend.emplace();
        bool Completed = false;
        // Copying is no edit, so the document's changed flag is put back on every way out. The
        // use's own id suspension is released before the count is read; if the copy was cut short
        // and no suspension remains, the id generation moves on.
        const auto Finally = qScopeGuard([&] {
            if (Doc)
                Doc->Changed = SavedChanged;
            const bool Raised = Suspend.has_value();
            Suspend.reset();
            if (Raised && !Completed && NodeIdSuspendCount == 0)
                NodeIdGeneration.fetch_add(1);
        });
        // G only receives the parsed nodes: its children move up and it is deleted, so the copy
        // hangs directly below the use.
        auto* G = AsElement(Use->AddChild(Use->GetElementClass(QStringLiteral("g"))));
        if (!G)
            return;
        THtmlParser HP(QStringLiteral("<g>") + RemoveMarkupElements(T->GetOuterHTML()) + QStringLiteral("</g>"), false);
        HP.Root = G;
        HP.GlobalRoot = Use->Root()->AsHtmlNode();
        if (HP.NextItem())
            G->InternalParse(&HP);
        G->MoveChildrentoParent(true);
        Use->DeleteChild(G);
        Completed = true;
    }
    if (Index < Use->Count()) {
        Use->InstanceOf = T;
        if (HadIds && NodeIdSuspendCount == 0)
            NodeIdGeneration.fetch_add(1);
        for (int I = Index; I < Use->Count(); ++I)
            if (auto* Symbol = dynamic_cast<TSVGSymbolElement*>(Use->GetNode(I)))
                Symbol->Active = true;
    }
}

void TSVGUseElement::UpdateFormattingContext()
{
    TSVGBaseElement::UpdateFormattingContext();
    BuildUseInstance(this);
}

void TSVGUseElement::AddToPath(THtPath& Path, int Depth)
{
    ResolveUseTarget(this);
    if (!RefTarget || Busy || Broken || Depth > SvgMaxDepth)
        return;
    TUsePathBudget& B = UsePathBudget;
    // The outermost use starts a new count; uses reached through it find Nesting above 0 and share
    // it.
    if (B.Nesting == 0)
        B.Used = 0;
    // Uses of groups of uses fan out exponentially.
    if (++B.Used > SvgUsePaintBudget)
        return;
    Busy = true;
    ++B.Nesting;
    const auto Done = qScopeGuard([this, &B] {
        --B.Nesting;
        Busy = false;
    });
    RefTarget->AddToPath(Path, Depth + 1);
}

// Busy is tested first, so a use met again during its own painting ends there without costing
// budget. A use with InstanceOf paints its copy; another one paints its target in place.
void TSVGUseElement::DrawInline(TFlow* Flow, const THtDrawInfo& DI)
{
    if (Busy || !Document || !Document->Surface)
        return;
    // Every attempt is charged, resolved or not: in a fanned-out tree of
    // uses whose leaves name no element, each leaf costs a lookup.
    if (!ChargeUsePaint(this))
        return;
    ResolveUseTarget(this);
    if (Broken)
        return;
    if (InstanceOf) {
        DrawCopy(Flow, DI);
        return;
    }
    TElement* T = UseTarget(this);
    if (!T || (RefTarget && RefTarget->BaseStyle()->Display() == dsNone))
        return;
    DrawInPlace(T, Flow, DI);
}

// The copy belongs to this use, so the fill is written into the styles of its svg children and
// stays there, while DrawInPlace has to restore what it lends. The surface state is saved only if
// x or y is given, and the guard restores it on the same condition.
void TSVGUseElement::DrawCopy(TFlow* Flow, const THtDrawInfo& DI)
{
    THtCanvas& Surface = *Document->Surface;
    TSVGElementStyle* S = SvgStyle();
    Busy = true;
    const bool Translated = LengthGiven(S->X) || LengthGiven(S->Y);
    const auto Done = qScopeGuard([&] {
        if (Translated)
            Surface.RestoreState();
        Busy = false;
    });
    if (Translated) {
        Surface.SaveState();
        Surface.TranslateTransform(SvgMeasurePx(S->X), SvgMeasurePx(S->Y));
    }
    if (S->PropertySet[cspFill])
        for (THtNode* N = Count() > 0 ? GetNode(0) : nullptr; N; N = N->NextSibling())
            if (auto* Svg = dynamic_cast<TSVGElement*>(N))
                static_cast<TSVGElementStyle*>(Svg->BaseStyle())->Fill = S->Fill;
    TSVGBaseElement::DrawInline(Flow, DI);
}

// The target keeps its place in the tree and may be painted again there or by another use, so the
// guard takes back the lent paints and fonts on every way out. States counts the surface states
// pushed by the translation and the mask, so that exactly as many are popped.
void TSVGUseElement::DrawInPlace(TElement* T, TFlow* Flow, const THtDrawInfo& DI)
{
    THtCanvas& Surface = *Document->Surface;
    TSVGElementStyle* S = SvgStyle();
    TSvgPaintSaves PaintSaves;
    TSvgFontSaves FontSaves;
    Busy = true;
    ++UsePaintBudget.Nesting;
    int States = 0;
    const auto Finally = qScopeGuard([&] {
        while (States-- > 0)
            Surface.RestoreState();
        --UsePaintBudget.Nesting;
        Busy = false;
        RestoreUsePaints(PaintSaves);
        RestoreUseFonts(FontSaves);
    });
    if (LengthGiven(S->X) || LengthGiven(S->Y)) {
        const float X = SvgMeasurePx(S->X);
        const float Y = SvgMeasurePx(S->Y);
        Surface.SaveState();
        ++States;
        Surface.TranslateTransform(X, Y);
        // The joint matrix has to carry the same shift as the surface, and is inherited first if
        // the use has none yet.
        if (!MJoint)
            InheritJointMatrix();
        if (MJoint)
            MJoint->Translate(X, Y);
    }
    States += ApplySvgMask(this, Surface);
    std::vector<TSVGElement*> Roots;
    // Roots are gathered from the inside out and prepared in reverse, so an outer svg is ready
    // before those within it.
    for (TSVGElement* R = SvgRootOf(T); R; R = SvgRootOf(R))
        Roots.push_back(R);
    for (auto It = Roots.rbegin(); It != Roots.rend(); ++It)
        (*It)->PrepareContent(Flow);
    auto* Base = dynamic_cast<TSVGBaseElement*>(T);
    if (Base) {
        // The font is handed down before BoxForUse, because text laid out there depends on it.
        SaveUseFonts(*S, T, FontSaves);
        Base->BoxForUse();
    }
    SaveUsePaints(*S, T, PaintSaves);
    if (auto* Svg = dynamic_cast<TSVGElement*>(T); Svg && !Svg->ContentPrepared && !Svg->NaturalSizeDone)
        Svg->NaturalSizeToBox();
    if (auto* Symbol = dynamic_cast<TSVGSymbolElement*>(T))
        DrawSymbolForUse(this, Symbol, Flow, DI);
    else
        T->Draw(Flow, DI);
}
