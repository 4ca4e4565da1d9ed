#pragma once
// One style rule: its selectors, its declarations as read and as compiled
// into longhands, where it sits (media set, container rule) and its text
// form.

#include "pressbench/css/css_declaration.h"

#include "pressbench/dom/ht_lists.h"

#include <QString>
#include <QStringView>

#include <memory>

class TCSSMediaSet;
class TCSSSelector;
class THtContainerPrelude;

// The subjects of one rule (owned when the rule was made to own them); the
// rule maps reuse the class, not owning, as the list of one bucket.
class TCSSSelectors : public THtObjectList<TCSSSelector>
{
public:
    explicit TCSSSelectors(bool AOwnsObjects);
    ~TCSSSelectors() override;

    QString Key;          // a bucket's key in a rule map
    qint32 StartPos = 0;  // source positions of a rule's selector text
    qint32 EndPos = 0;
};

class TCSSSection
{
public:
    explicit TCSSSection(bool AOwnsSelectors = true);
    ~TCSSSection();
    TCSSSection(const TCSSSection&) = delete;
    TCSSSection& operator=(const TCSSSection&) = delete;

    // Appends the compiled declarations for PV to Output: longhands pass,
    // shorthands split, unknown and vendor-prefixed properties vanish.
    // ASection is the rule PV belongs to, or null after var() substitution.
    static void CompileValueInto(TCSSValue& PV, TCSSValues& Output, TCSSSection* ASection);

    // Takes ownership of a calc holder; answers its tokens, which live as
    // long as the rule.
    TCSSTokens* AddCalcValue(std::unique_ptr<TCSSCalcValueObject> Holder);
    int CalcValueCount() const { return FCalcValues ? FCalcValues->Count() : 0; }

    // Sets S->Section and appends S to Selectors.
    void AddSelector(TCSSSelector* S);
    // CompiledValues from Values, in order.
    void Compile();
    // The first declaration whose written name equals Name (ASCII case
    // ignored), in Values or CompiledValues; empty tokens or null when none.
    TCSSTokens ValuebyName(QStringView Name) const;
    TCSSValue* ItembyName(QStringView Name);
    TCSSTokens CompiledValuebyName(QStringView Name) const;
    // Appends a copy owned by this rule; does not recompile.
    void AddValue(const TCSSValue& V);
    // Removes Values[Index] and recompiles.
    void DeleteValue(int Index);
    bool HasImportantValue() const;

    // Selectors joined by ", ", CR LF, "{", one indented declaration per
    // line, "}".
    QString AsString() const;
    // Every declaration's text run together, trimmed.
    QString AsInlineString() const;
    // Four equal border (then padding) sides become one shorthand.
    void Minify();

    TCSSSelectors Selectors;
    TCSSValues Values;          // as read
    TCSSValues CompiledValues;  // after shorthand expansion; what matching hands on
    qint32 BlockStartPos = 0;
    qint32 BlockEndPos = 0;
    bool Custom = false;    // the flag the rule was parsed with
    bool FontFace = false;  // an @font-face rule
    // Never null once the rule is read; not owned.
    TCSSMediaSet* MediaSet = nullptr;
    // The innermost @container the rule sits in; not owned.
    THtContainerPrelude* ContainerRule = nullptr;
    QString URL;  // the sheet's base address

private:
    // Made on first use.
    std::unique_ptr<THtObjectList<TCSSCalcValueObject>> FCalcValues;
};
