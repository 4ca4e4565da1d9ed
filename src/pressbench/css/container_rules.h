#pragma once
// Whether a rule inside @container applies to an element: each level of the
// rule's container chain needs one condition that holds for the nearest
// suitable container (by name and container-type), with size features
// measured on that container and style() features comparing one of its
// custom properties. Style queries are memoised per thread while one
// outermost query runs; too deep a recursion (32), a cycle or a memo that
// has taken 4096 entries answer False.

#include <QString>

class THtCQCondition;
class THtContainerPrelude;
class THtmlNode;
class TStyledHTMLNode;

constexpr int CSSStyleQueryMaxDepth = 32;
constexpr int CSSStyleQueryMaxEntries = 4096;

// The container search starts at Element when FromSelf (pseudo-elements),
// else at its parent. False without an element.
bool ContainerConditionsMatch(const THtContainerPrelude* Levels, TStyledHTMLNode* Element, bool FromSelf);
bool ContainerConditionMatches(const THtCQCondition* Condition, TStyledHTMLNode* Element, TStyledHTMLNode* Start);
// The style() test: Name without "--"; with HasValue, whether the
// container's value of the property has the same tokens as Value.
bool StyleQueryMatches(THtmlNode* Container, const QString& Name, const QString& Value, bool HasValue);
// The style-query overflows counted on this thread (depth, cycles, memo).
int StyleQueryOverflows();
