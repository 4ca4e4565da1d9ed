#pragma once
// The steps of the cascade that live in units of their own: logical
// properties, inherit resolution and the apply hooks.

#include <vector>

class TBaseElementStyle;
struct TCSSValue;

// Replaces logical inset, box and size declarations of Flat by copies for
// their physical properties in the node's writing mode and direction.
void MapLogicalProperties(TBaseElementStyle& Style, std::vector<TCSSValue*>& Flat);

// Whether inherit of V's property is resolved by the cascade (copying the
// parent's value) rather than by the accessors.
bool InheritResolvedHere(const TCSSValue& V);
// The parent's value of V's property as a declaration of Style (a reused
// record where it has to be converted); null when there is none.
TCSSValue* InheritFromParent(TBaseElementStyle& Style, const TCSSValue& V, TBaseElementStyle& Parent);

// Runs the apply hook of V on Style.
void RunApplyHook(TBaseElementStyle& Style, const TCSSValue& V);
