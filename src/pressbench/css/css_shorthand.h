#pragma once
// Expansion of a compiled declaration into the longhand declarations the
// cascade applies: box sides, logical pairs, the complex shorthands (font,
// border, outline, text-decoration, flex, flex-flow, list-style, container,
// background), revert on a shorthand and all: unset.

#include "pressbench/css/css_declaration.h"

class TCSSSection;

// Appends the compiled declarations for PV to Output, in the order the
// cascade applies them. Section is PV's rule, or null after substitution.
void ExpandDeclaration(TCSSValue& PV, TCSSValues& Output, TCSSSection* Section);
