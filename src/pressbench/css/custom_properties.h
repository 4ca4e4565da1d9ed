#pragma once
// Which custom-property declaration of a style sheet applies to an element.
// The nearest scope wins: the element itself, then its ancestors (for
// inherited properties), each tested with the full selector matcher, and at
// one node the newest applicable declaration. A registration (@property)
// that does not inherit is looked up on the element only; an inherit-like
// value of a registered property restarts the search at the parent; the
// registration's initial value answers when nothing applies.

#include <QString>

class TCSSPropReg;
class TCSSStyleSheet;
class TCSSVariable;
class TStyledHTMLNode;

// This thread's registration slot: the registration the last
// FindVariableFor on this thread found, or null. The cascade clears it
// around the call and reads it right after.
TCSSPropReg*& CSSRegistrationSlot();

// AVar: the applying declaration (or the registration's initial value),
// null when none; answers whether one was found.
bool FindVariableFor(const TCSSStyleSheet& Sheet, const QString& AName, TStyledHTMLNode* E, TCSSVariable*& AVar);

// What the style-attribute declarations of Node (and, unless SelfOnly, its
// ancestors) say about Name.
enum TCSSSelfVariable
{
    svNone = 0,     // nothing decided
    svFound = 1,    // Decl is the declaration
    svInitial = 2,  // "initial"
};
int FindSelfVariable(const QString& Name, const TStyledHTMLNode* Node, TCSSVariable*& Decl, bool SelfOnly);
