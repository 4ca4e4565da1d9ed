#pragma once
// The cascade of one node: the matched declarations of its weight list
// (ascending priority) become its computed style. Reverted declarations
// go, var() references are substituted, logical properties are mapped onto
// physical ones, inherit is resolved for the properties that copy their
// parent's value, the winner of each property is kept in FProps and the
// eager fields are written through the declarations' apply hooks.

#include "pressbench/css/css_tokenizer.h"

#include <QString>

#include <vector>

class TBaseElementStyle;
class TCSSWeightList;
struct TCSSValue;

// Without Append the style must have been reset and inherited; it then
// gets FProps and PropertySet anew. With Append (animation steps) the new
// declarations go in front of the existing ones.
void ApplyRules(TBaseElementStyle& Style, const TCSSWeightList& List, bool Append);

// Limits of var() substitution: nesting depth and tokens of one result.
constexpr int CSSVarDepthLimit = 32;
constexpr int CSSVarTokenLimit = 4096;

// Substitutes every var() of Tokens into Result; False when a reference
// is malformed, cyclic (NameStack holds the names being resolved), too deep,
// too long, or unresolved without fallback.
bool ResolveVariables(TBaseElementStyle& Style, const TCSSTokens& Tokens, TCSSTokens& Result, int Depth,
                      std::vector<QString>& NameStack);
// The compiled declarations a declaration with var() stands for; empty
// when it is dropped. The records are the style's and reused.
const std::vector<TCSSValue*>& ResolveDeclarationVars(TBaseElementStyle& Style, const TCSSValue& Declaration);
// GeneralProps, RelativeProps and MarginOfContainer from FProps.
void UpdateGeneralProps(TBaseElementStyle& Style);
