#pragma once
// @property rules: the record the parser reads from one rule, and the
// registration a style sheet makes of an acceptable record, with its value
// syntax parsed into components that values are matched against.

#include "pressbench/css/css_tokenizer.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class TCSSMediaSet;
class TCSSParser;
class TCSSVariable;

// One @property rule as read.
struct TCSSPropRegRec
{
    QString Name;                // without "--", ASCII lower case
    QString Syntax;              // the syntax descriptor's string
    QString Inherits;            // the inherits descriptor's identifier, lower case
    bool SyntaxValid = false;    // syntax was exactly one string token
    bool InheritsValid = false;  // inherits was exactly one identifier
    bool HasInitial = false;
    TCSSTokens Initial;
    TCSSMediaSet* MediaSet = nullptr;  // in effect where the rule stood; not owned
};

// Kinds of syntax components; the ordinals are stored.
enum TCSSPropSynKind : quint8
{
    pskLiteral = 1,
    pskCustomIdent,
    pskLength,
    pskNumber,
    pskInteger,
    pskPercentage,
    pskLengthPercentage,
    pskColor,
    pskAngle,
    pskTime,
    pskResolution,
    pskString,
    pskUrl,
    pskImage,
    pskTransformFunction,
    pskTransformList
};

struct TCSSPropSynComp
{
    quint8 Kind = 0;  // a TCSSPropSynKind
    QString Ident;    // the literal identifier
    // '+' space-separated list, '#' comma-separated list, U+0000 none.
    QChar Multiplier;
};

class TCSSPropReg
{
public:
    TCSSPropReg();
    ~TCSSPropReg();
    TCSSPropReg(const TCSSPropReg&) = delete;
    TCSSPropReg& operator=(const TCSSPropReg&) = delete;

    // Fills Universal or Components; False for an unusable syntax.
    bool ParseSyntax(const QString& Text);
    // True for a universal syntax, False for no tokens, else whether some
    // component matches the whole value.
    bool Matches(const TCSSTokens& Tokens) const;

    QString Name;  // without "--"
    bool Universal = false;
    std::vector<TCSSPropSynComp> Components;
    bool Inherits = false;
    bool HasInitial = false;
    TCSSTokens Initial;
    std::unique_ptr<TCSSVariable> Variable;  // the initial value as a custom property
    TCSSMediaSet* MediaSet = nullptr;        // not owned
    TCSSPropReg* Previous = nullptr;         // older registration of the name; not owned
};

// A var(), env() or attr() function, or with CheckUnits a dimension in a
// unit relative to fonts or containers.
bool IsComputationallyDependent(const TCSSTokens& Tokens, bool CheckUnits);

// Reads one @property rule (the parser's current token is the at-keyword)
// and, when its prelude names a custom property ("--" and at least one more
// character), appends its record to the parser's PropRegs with the parser's
// media set. Leaves the token after the rule current; a "}" ending the
// prelude stays current.
void ReadPropertyRule(TCSSParser& Parser);
