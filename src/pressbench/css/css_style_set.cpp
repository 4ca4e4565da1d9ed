/*
 * Keeps inline-style declarations in a name-sorted list and converts them to and from CSS text.
 * The methods that add by name go through Find, whose insert position keeps the list sorted and
 * its names unique, which the binary search depends on. Parse borrows a temporary TCSSStyleSheet
 * to read the text and feeds its declarations back through AddDeclaration.
 */
#include "pressbench/css/css_style_set.h"

#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/measure.h"

#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"

#include <algorithm>

bool TCSSStyleSet::Find(QStringView Name, int& Index) const
{
    const auto It =
        std::lower_bound(FItems.cbegin(), FItems.cend(), Name, [](const TCSSStyleSetRec& Rec, QStringView N) {
            // The comparison is case-sensitive, so "Color" and "color" are two separate entries.
            return QStringView(Rec.Name).compare(N) < 0;
        });
    Index = int(It - FItems.cbegin());
    return It != FItems.cend() && It->Name == Name;
}

QString TCSSStyleSet::GetValue(QStringView Name) const
{
    int Index;
    return Find(Name, Index) ? FItems[Index].Value : QString();
}

void TCSSStyleSet::SetValue(const QString& Name, const QString& Value)
{
    int Index;
    if (Find(Name, Index))
        FItems[Index].Value = Value;
    else if (!Value.isEmpty())
        FItems.insert(Index, TCSSStyleSetRec{Name, Value});
}

bool TCSSStyleSet::HasValue(QStringView Name, QStringView Value) const
{
    int Index;
    return Find(Name, Index) && FItems[Index].Value == Value;
}

void TCSSStyleSet::AddDeclaration(QStringView Text)
{
    // Splits at the first colon, so "a:b:c;" gives name a and value "b:c". Spaces are kept as they
    // are, and text without a colon sets an empty value, which blanks a name already present.
    const qsizetype Colon = Text.indexOf(u':');
    const QStringView Name = Colon < 0 ? Text : Text.left(Colon);
    QStringView Value = Colon < 0 ? QStringView() : Text.mid(Colon + 1);
    if (Value.endsWith(u';'))
        Value.chop(1);
    SetValue(Name.toString(), Value.toString());
}

void TCSSStyleSet::AddPairs(std::span<const TCSSStyleSetRec> Pairs)
{
    for (const TCSSStyleSetRec& Pair : Pairs)
        SetValue(Pair.Name, Pair.Value);
}

void TCSSStyleSet::Merge(const TCSSStyleSet& Other)
{
    for (const TCSSStyleSetRec& Pair : Other.FItems) {
        int Index;
        // A name present here with an empty value still counts as present, so Other's value does
        // not replace it.
        if (!Find(Pair.Name, Index))
            FItems.insert(Index, Pair);
    }
}

void TCSSStyleSet::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.removeAt(Index);
}

QString TCSSStyleSet::AsString() const
{
    QString Result;
    for (const TCSSStyleSetRec& Pair : FItems)
        if (!IsBlankStr(Pair.Value))
            Result += Pair.Name + u':' + Pair.Value + u';';
    return Result;
}

QString TCSSStyleSet::AsStyleAttribute() const
{
    const QString Text = AsString();
    if (Text.isEmpty())
        return Text;
    // Values come from documents: a quote or "<" must not end the attribute.
    QString Escaped;
    EscapeHTMLText(Text, -1, Escaped);
    return QStringLiteral(" style=\"") + Escaped + u'"';
}

float TCSSStyleSet::GetPixels(QStringView Name) const
{
    TMeasure M;
    M.Parse(GetValue(Name));
    // These units need a viewport, font or container size that the set does not have, so they
    // answer 0 rather than a bare number.
    switch (M.FMUnit) {
    case muPercent:
    case muEM:
    case muEX:
    case muVW:
    case muVH:
    case muVMIN:
    case muVMAX: return 0;
    default: return M.GetValue();
    }
}

void TCSSStyleSet::Parse(const QString& Text)
{
    Clear();
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("*{") + Text + u'}', CSSWeightSpecificity, false);
    if (Sheet.fSections.empty())
        return;
    // Declarations are added in source order, so when a name is repeated the later non-empty value
    // stands.
    for (const TCSSValue& V : Sheet.fSections.front()->Values)
        AddDeclaration(V.AsString());
}
