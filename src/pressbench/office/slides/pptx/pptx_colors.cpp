// Colours and gradients of a presentation part: theme colours through the
// colour maps of the part's chain, fill and line style references of the
// theme, and the colour modifiers.

#include "pressbench/dom/ht_number_format.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/shapes/drawingml_routines.h"
#include "pressbench/office/slides/pptx/pptx_document.h"

using namespace Qt::StringLiterals;

namespace {

// The element child at a 0-based index among element children.
const THtXMLNode* ElementAt(const THtXMLNode* Node, int Index)
{
    // Only children with a tag use up the index, so text between elements does not shift the
    // count: with Index 1 and the children text, A, text, B the result is B. A null node, a
    // negative index or one past the end gives null.
    for (int i = 0; Node && Index >= 0 && i < Node->Count(); ++i)
        if (const THtXMLNode* Child = Node->Nodes(i); !Child->Tag().isEmpty() && Index-- == 0)
            return Child;
    return nullptr;
}

}  // namespace

bool IsColourElement(const QString& Tag)
{
    return Tag == u"a:srgbClr"_s || Tag == u"a:schemeClr"_s || Tag == u"a:prstClr"_s || Tag == u"a:sysClr"_s;
}

void TPPTXSlide::SchemeColor(const QString& Name, const QString& PhColor, QString& Color) const
{
    // Without a placeholder colour phClr goes to the theme like any name.
    if (Name == u"phClr"_s && !PhColor.isEmpty()) {
        Color = PhColor;
        return;
    }
    const TPPTXSlide* Part = this;
    // The nearest part whose map knows the name decides, and the mapped value goes to the theme: a
    // map with bg1="lt1" turns bg1 into lt1. The bound of four ends the walk even if the chain ran
    // in a circle.
    for (int i = 0; Part && i < 4; ++i, Part = Part->Next)
        if (const THtXMLNode* Map = Part->FindNode(Part->Prefix + u"clrMap"_s); Map && Map->HasAttribute(Name)) {
            Owner->MapSchemeColor(Map->GetAttribute(Name), Color);
            return;
        }
    Owner->MapSchemeColor(Name, Color);
}

// Either finishes the job (Done, with Color possibly left empty for no paint) or returns with
// Element and PhColor adjusted, and ResolveColor goes on with those. A fill reference to anything
// but a gradient leaves both alone, so the colour child of the reference itself is used.
void TPPTXSlide::ApplyStyleReference(const THtXMLNode*& Element, QString& PhColor, QString& Color, bool AsSvg,
                                     bool& Done)
{
    const THtXMLNode* Scheme =
        Owner->ThemePart ? Owner->ThemePart->NodebyName(u"a:themeElements/a:fmtScheme"_s) : nullptr;
    const int Idx = HtStrToIntDef(Element->GetAttribute(u"idx"_s), 0);
    if (Element->Tag() == u"a:fillRef"_s) {
        if (Idx == 0 || Idx == 1000) {
            Done = true;
            return;
        }
        // Indexes count from 1 in the fill list and from 1001 in the background list, so 3 and
        // 1003 both mean the third entry of their list.
        const THtXMLNode* Entry =
            Idx <= 1000 ? ElementAt(Scheme ? Scheme->NodebyName(u"a:fillStyleLst"_s) : nullptr, Idx - 1)
                        : ElementAt(Scheme ? Scheme->NodebyName(u"a:bgFillStyleLst"_s) : nullptr, Idx - 1001);
        if (Entry && Entry->Tag() == u"a:gradFill"_s) {
            QString Ph;
            // Element is still the reference here. Without NoStyleRef the call would come straight
            // back to this method and never end.
            ResolveColor(Element, QString(), Ph, false, true);
            Color = AsSvg ? GradientSVG(Entry, Ph) : GradientCSS(Entry, Ph);
            Done = true;
        }
    } else {
        if (Idx == 0) {
            Done = true;
            return;
        }
        const THtXMLNode* Entry = ElementAt(Scheme ? Scheme->NodebyName(u"a:lnStyleLst"_s) : nullptr, Idx - 1);
        if (const THtXMLNode* Solid = Entry ? Entry->NodebyName(u"a:solidFill"_s) : nullptr) {
            // The colour of the reference becomes the placeholder colour, so a phClr inside the
            // theme's line fill resolves to it after Element moves to that fill.
            if (Element->NodebyName(u"a:schemeClr"_s))
                ResolveColor(Element, QString(), PhColor, false, true);
            Element = Solid;
        }
    }
}

void TPPTXSlide::ResolveColor(const THtXMLNode* Element, const QString& PhColor, QString& Color, bool AsSvg,
                              bool NoStyleRef)
{
    // Cleared first so that each early return reports no colour. The caller must not pass one
    // string as both PhColor and Color, because the clear comes before the copy.
    Color.clear();
    if (!Element)
        return;
    QString Ph = PhColor;
    if (!NoStyleRef && (Element->Tag() == u"a:fillRef"_s || Element->Tag() == u"a:lnRef"_s)
        && Element->HasAttribute(u"idx"_s)) {
        bool Done = false;
        ApplyStyleReference(Element, Ph, Color, AsSvg, Done);
        if (Done)
            return;
    }
    const THtXMLNode* Chosen = nullptr;
    for (int i = 0; i < Element->Count() && !Chosen; ++i)
        if (IsColourElement(Element->Nodes(i)->Tag()))
            Chosen = Element->Nodes(i);
    if (!Chosen)
        return;
    const QString Val = Chosen->GetAttribute(u"val"_s);
    if (Chosen->Tag() == u"a:srgbClr"_s)
        Color = u'#' + Val;
    else if (Chosen->Tag() == u"a:schemeClr"_s)
        SchemeColor(Val, Ph, Color);
    else if (Chosen->Tag() == u"a:prstClr"_s)
        Color = Val;
    else
        Color = SystemColorToHex(Val, Chosen->GetAttribute(u"lastClr"_s));
    // File values go into CSS and SVG attributes: colour texts only.
    Color = SanitizeCssColor(Color, QString());
    if (!Color.isEmpty())
        ApplyDrawingMLColorModifiers(Chosen, Color, true);
}

QString TPPTXSlide::GradientCSS(const THtXMLNode* GradFill, const QString& PhColor)
{
    // Each stop gets the placeholder colour, which lets one theme gradient take the colour of
    // whichever shape refers to it.
    return GradientCSSText(GradFill, [&](const THtXMLNode* Stop) {
        QString C;
        ResolveColor(Stop, PhColor, C);
        return C;
    });
}

QString TPPTXSlide::GradientSVG(const THtXMLNode* GradFill, const QString& PhColor)
{
    if (FGradientId == 0)
        FGradientId = NewGradientId();
    return GradientSVGText(GradFill, FGradientId, [&](const THtXMLNode* Stop) {
        QString C;
        ResolveColor(Stop, PhColor, C);
        return C;
    });
}
