#pragma once
// TSVGUseElement: the use element. A target inside the use element's own
// svg element is painted in place, with the use element's paints and fonts
// handed down for the paint; a target elsewhere in the document is copied
// once, from its markup, as the use element's last child. Recursion is
// refused, and two budgets bound the work exponential use trees could make.

#include "pressbench/svg/svg_element_base.h"

#include <QString>

class TSVGElement;

// Nodes a document may instantiate through use copies.
constexpr int SvgUseCopyNodeBudget = 100000;
// In-place use paints during one paint of a document, and targets forwarded
// into one outline.
constexpr int SvgUsePaintBudget = 25000;
// Copies nested deeper than this are refused.
constexpr int SvgUseMaxCopyNesting = 8;

class TSVGUseElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGUseElement)

public:
    void DrawInline(TFlow* Flow, const THtDrawInfo& DI) override;
    // The inherited update, then once BuildUseInstance.
    void UpdateFormattingContext() override;
    // The target's geometry, so a use inside a clip path clips with it.
    void AddToPath(THtPath& Path, int Depth = 0) override;

    TSVGBaseElement* RefTarget = nullptr;  // not owned
    bool FoundOutside = false;
    bool SearchedDocument = false;
    bool InstancePrepared = false;
    // Recursion was detected; the element paints and contributes nothing.
    bool Broken = false;
    // The target whose copy the children hold; nil while they hold none.
    TElement* InstanceOf = nullptr;
    TSVGElement* RefSvg = nullptr;  // not owned
    // Painting its target or forwarding AddToPath; re-entry does nothing.
    bool Busy = false;

private:
    void DrawCopy(TFlow* Flow, const THtDrawInfo& DI);
    void DrawInPlace(TElement* Target, TFlow* Flow, const THtDrawInfo& DI);
};

// The href target (RefTarget or RefSvg), looked up once: first under the
// use element's own svg element, then, for "#id" references, in the whole
// document. The use element itself and its ancestors never become targets.
void ResolveUseTarget(TSVGUseElement* Use);
// The resolved target (RefTarget, else RefSvg), or nil.
TElement* UseTarget(TSVGUseElement* Use);
// Copies a target found outside the own svg element as the last child.
void BuildUseInstance(TSVGUseElement* Use);
// An enclosing copy holds Target, or the copies nest too deep.
bool UseNestingRefused(const TSVGUseElement* Use, const TElement* Target);
// Removes the style, script and link elements from markup text.
QString RemoveMarkupElements(const QString& Markup);
