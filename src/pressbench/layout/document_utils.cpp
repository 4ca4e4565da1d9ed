/*
 * Works on a document that already exists: adds elements to it, answers questions about its tree
 * and images, and changes its view and form state. Tree questions go over the nodes in document
 * order, while scroll positions are kept as negative offsets that the DocOffset readers round. The
 * script adapter is made on first use unless one has been set.
 */
#include "pressbench/layout/document.h"

#include "pressbench/canvas/image_cache.h"
#include "pressbench/css/measure.h"
#include "pressbench/dom/node_attributes.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/image_loader.h"

#include <cmath>

namespace {

TElement* AddContentElement(THtDocument& Doc, const QString& Tag, const QString& Content)
{
    TElement* Head = AsElement(Doc.NodebyName(u"head"));
    TElement* Parent = Head ? Head : &Doc;
    // release gives up ownership of the new element to the tree; the E returned is a borrowed
    // pointer. Without a head the document itself is the parent.
    TElement* E = Parent->AppendChild(Doc.CreateElement(Tag).release());
    E->SetContent(Content);
    return E;
}

}  // namespace

TElement* THtDocument::AddStyleElement(const QString& StyleContent)
{
    return AddContentElement(*this, QStringLiteral("style"), StyleContent);
}

TElement* THtDocument::AddScriptElement(const QString& ScriptContent)
{
    return AddContentElement(*this, QStringLiteral("script"), ScriptContent);
}

THtScriptAdapter* THtDocument::ScriptAdapterObject()
{
    // FOwnedScriptAdapter keeps a factory-made adapter alive and ScriptAdapter merely points to
    // it. Without a factory the result is null, and the next call tries again.
    if (!ScriptAdapter)
        if (const THtScriptAdapterFactory Factory = GetHtGlobal()->GetScriptAdapterClass()) {
            FOwnedScriptAdapter = Factory();
            ScriptAdapter = FOwnedScriptAdapter.get();
        }
    return ScriptAdapter;
}

void THtDocument::SetScriptAdapter(THtScriptAdapter* Value)
{
    // Destroys an adapter made by the factory. Value is not owned, so its owner must keep it
    // alive; null brings back creation on first use.
    FOwnedScriptAdapter.reset();
    ScriptAdapter = Value;
}

bool THtDocument::AllImagesLoaded() const
{
    if (!FImages || !HtImageLoaderIfAny())
        return true;
    const std::lock_guard Guard(FAnimationsLock);
    // Only hisLoading counts as unfinished, so an image in any other state does not hold up the
    // answer. Empty entries are skipped.
    for (int i = 0; i < FImages->Count(); ++i)
        if (const THtImage* Image = FImages->Objects(i); Image && Image->LoadState == hisLoading)
            return false;
    return true;
}

TElement* THtDocument::ElementbyAbsoluteTagIndex(int AIndex)
{
    if (AIndex <= 0)
        return this;
    int Counted = 0;
    // Counting starts at 1 after the root, and nodes without a tag do not count. If html, head and
    // body follow the root, index 2 is head. An index past the end gives null.
    for (THtNode* N = NextNode(); N; N = N->NextNode())
        if (TElement* E = AsElement(N); E && !E->Tag().isEmpty() && ++Counted == AIndex)
            return E;
    return nullptr;
}

int THtDocument::RealContentWidth()
{
    // Hostile sizes stay inside the integer range.
    int Result = int(IntRange(std::trunc(CalcWidth())));
    WalkElements(this, false, [&Result](TElement* E) {
        // The width is taken before the stop test, so an element that ends the scan still counts
        // itself. Fractions are dropped: 300.9 counts as 300.
        Result = std::max(Result, int(IntRange(std::trunc(E->ContentWidth))));
        return !E->StopsContentWidthScan();
    });
    return Result;
}

void THtDocument::SetDPI(qint32 Value)
{
    DPI = Value;
    if (Surface)
        Surface->SetDPI(Value);
}

void THtDocument::SetFormValues(const QStringList& Value)
{
    for (const QString& Line : Value) {
        // Only the first "=" separates, so "a=b=c" sets a to "b=c", and a line "a" becomes "a=".
        // The search includes the "=", which keeps "ab=1" from matching a. An unknown name is put
        // at the end.
        const qsizetype Eq = Line.indexOf(u'=');
        const QString Name = Eq < 0 ? Line : Line.left(Eq);
        const QString Prefix = Name + u'=';
        const QString Entry = Prefix + (Eq < 0 ? QString() : Line.mid(Eq + 1));
        const auto Found = std::find_if(FormValues.begin(), FormValues.end(),
                                        [&Prefix](const QString& S) { return S.startsWith(Prefix); });
        // Put writes each line into the form inputs of that name.
        FormValues.Put(Found != FormValues.end() ? int(Found - FormValues.begin()) : int(FormValues.size()), Entry);
    }
}

void THtDocument::SetHighlightText(const QString& Value)
{
    FHighlightText = Value.toLower();
    ResetCache();
}

void THtDocument::SetScrollLeft(float Value)
{
    // Scrolling to 120 stores -120, the amount by which the content is shifted.
    FDocOffsetX = -Value;
    Repaint();
}

void THtDocument::SetScrollTop(float Value)
{
    FDocOffsetY = -Value;
    Repaint();
}

int THtDocument::DocOffsetX() const
{
    // Halves go to the even neighbour in the default rounding mode: -2.5 gives -2 and -3.5 gives
    // -4.
    return int(std::nearbyint(FDocOffsetX));
}

int THtDocument::DocOffsetY() const
{
    return int(std::nearbyint(FDocOffsetY));
}

void THtDocument::ConvertAttributesToStyle()
{
    static const QStringList Presentational{
        QStringLiteral("bgcolor"),      QStringLiteral("leftmargin"),  QStringLiteral("rightmargin"),
        QStringLiteral("bottommargin"), QStringLiteral("topmargin"),   QStringLiteral("align"),
        QStringLiteral("color"),        QStringLiteral("size"),        QStringLiteral("background"),
        QStringLiteral("dir"),          QStringLiteral("face"),        QStringLiteral("family"),
        QStringLiteral("height"),       QStringLiteral("marginwidth"), QStringLiteral("marginheight"),
        QStringLiteral("nowrap"),       QStringLiteral("text"),        QStringLiteral("valign"),
        QStringLiteral("width"),        QStringLiteral("wrap"),        QStringLiteral("hspace"),
        QStringLiteral("vspace")};
    WalkElements(this, false, [](TElement* E) {
        THtAttributes* Attrs = E->Attributes();
        // Taken before the attributes are cleared below, while the element still has them. If it
        // is empty, the element keeps its attributes.
        const QString Css = E->HintSelfStyle() + E->VirtualSelfStyle();
        if (E->Tag().isEmpty() || !Attrs || Attrs->Count() == 0 || Css.isEmpty())
            return true;
        const QString Old = E->GetAttribute(u"style");
        // The semicolon is needed because an existing style may end without one: "color:red" and
        // "width:10px" would otherwise run together.
        E->SetAttr(QStringLiteral("style"), Old.isEmpty() ? Css : Old + u';' + Css);
        for (const QString& Name : Presentational)
            Attrs->ClearAttr(Name);
        return true;
    });
}
