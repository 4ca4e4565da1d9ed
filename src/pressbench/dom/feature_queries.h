#pragma once
// @supports conditions: a static judgement of the condition text against
// the properties, values, functions, units, selectors and font features the
// engine knows. Nothing is parsed into style data; nothing raises.

#include <QString>

// The prelude of an @supports rule: True when it parses as a supports
// condition and the condition holds.
bool SupportsConditionMatches(const QString& AText);
// Whether the engine takes the declaration Property: Value.
bool SupportsDeclaration(const QString& AProperty, const QString& AValue);
// Whether every pseudo-class and pseudo-element of the selector is known.
bool SupportsSelector(const QString& ASelector);
