#pragma once
// Steps of the style pass that the element's own computation and its
// pseudo elements share. TElement::CalcStyle and its passes are members of
// the element (element.h); they live in style_computation.cpp.

#include "pressbench/css/css_properties.h"

class TBaseElementStyle;
class TCSSStyleSheet;
class TCSSWeightList;
class TElement;

// Subtrees deeper than this (reachable only by editing the tree, the parser
// nests at most 256 levels) are left unstyled, so the recursive pass stays
// within the stack.
constexpr int StyleNestingLimit = 512;

bool IsOutOfFlowPosition(TElementPosition P);
// The element that paints E's layer: the nearest stacking context of its
// containers, or the root of the chain.
TElement* StackingContextOf(const TElement& E);
bool IsInlineLevel(TDisplayStyle D);
// The computed float; fNone when float is not declared.
TFloat ComputedFloat(const TBaseElementStyle& S);
// Frees an animation no rule declared again; loads the keyframe steps of a
// running one and applies the rules of its current step. WL is scratch.
void ApplyAnimationFrame(TElement& E, TBaseElementStyle& S, TCSSStyleSheet* Styles, TCSSWeightList& WL);
// The element's scratch weight list of the given kind (0 main, 1 ::before,
// 2 ::after): the document's, or a per-thread one outside a document.
TCSSWeightList& StyleScratchList(const TElement& E, int Kind);
