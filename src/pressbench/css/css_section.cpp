/*
 * Keeps a rule's declarations twice: Values as they were read, and CompiledValues as
 * ExpandDeclaration expands them. Compile rebuilds the second list from the first, and DeleteValue
 * calls it, while AddValue leaves that to the caller. Lookups by name scan either list from the
 * front and ignore case. The text forms and Minify work on Values, so they show shorthands as
 * written.
 */
#include "pressbench/css/css_section.h"

#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_shorthand.h"

#include <array>

TCSSSelectors::TCSSSelectors(bool AOwnsObjects) : THtObjectList<TCSSSelector>(AOwnsObjects)
{}

TCSSSelectors::~TCSSSelectors()
{
    // The base destructor reaches only its own Notify.
    Clear();
}

TCSSSection::TCSSSection(bool AOwnsSelectors) : Selectors(AOwnsSelectors)
{}

TCSSSection::~TCSSSection() = default;

void TCSSSection::CompileValueInto(TCSSValue& PV, TCSSValues& Output, TCSSSection* ASection)
{
    ExpandDeclaration(PV, Output, ASection);
}

// The list is made to own its objects, so a holder lives until the rule goes. Tokens points into
// the holder itself, not into the list, and so stays good when more holders are added.
TCSSTokens* TCSSSection::AddCalcValue(std::unique_ptr<TCSSCalcValueObject> Holder)
{
    if (!FCalcValues)
        FCalcValues = std::make_unique<THtObjectList<TCSSCalcValueObject>>(true);
    TCSSTokens* Tokens = &Holder->Tokens;
    FCalcValues->Add(Holder.release());
    return Tokens;
}

void TCSSSection::AddSelector(TCSSSelector* S)
{
    S->Section = this;
    Selectors.Add(S);
}

void TCSSSection::Compile()
{
    // Clearing first lets Compile run repeatedly without doubling the output.
    CompiledValues.clear();
    for (TCSSValue& V : Values)
        CompileValueInto(V, CompiledValues, this);
}

namespace {

bool SameName(QStringView A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Serves const and non-const lists alike. The result points into the list, so it must not be kept
// across a call that adds or removes declarations.
template <class TValues>
auto FindByName(TValues& Values, QStringView Name) -> decltype(&Values.front())
{
    for (auto& V : Values)
        if (SameName(V.NameToken.Name, Name))
            return &V;
    return nullptr;
}

}  // namespace

TCSSTokens TCSSSection::ValuebyName(QStringView Name) const
{
    const TCSSValue* V = FindByName(Values, Name);
    return V ? V->Tokens : TCSSTokens();
}

TCSSValue* TCSSSection::ItembyName(QStringView Name)
{
    return FindByName(Values, Name);
}

TCSSTokens TCSSSection::CompiledValuebyName(QStringView Name) const
{
    const TCSSValue* V = FindByName(CompiledValues, Name);
    return V ? V->Tokens : TCSSTokens();
}

void TCSSSection::AddValue(const TCSSValue& V)
{
    Values.push_back(V);
    Values.back().Section = this;
}

// Index must lie within Values, as nothing checks it here. Later declarations move down by one.
void TCSSSection::DeleteValue(int Index)
{
    Values.erase(Values.begin() + Index);
    Compile();
}

bool TCSSSection::HasImportantValue() const
{
    for (const TCSSValue& V : Values)
        if (V.Important)
            return true;
    return false;
}

QString TCSSSection::AsString() const
{
    QString Text;
    for (int i = 0; i < Selectors.Count(); ++i) {
        if (i > 0)
            Text += QLatin1StringView(", ");
        Text += Selectors[i]->AsString();
    }
    Text += QLatin1StringView("\r\n{");
    for (const TCSSValue& V : Values)
        Text += QLatin1StringView("  ") + V.AsString() + QLatin1StringView("\r\n");
    return Text + u'}';
}

QString TCSSSection::AsInlineString() const
{
    QString Text;
    for (const TCSSValue& V : Values)
        Text += V.AsString();
    return Text.trimmed();
}

namespace {

// Compares token names only, and with case: "Red" and "red" count as different, which merely
// leaves the sides unmerged.
bool SameTokenTexts(const TCSSTokens& A, const TCSSTokens& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (A[i].Name != B[i].Name)
            return false;
    return true;
}

}  // namespace

void TCSSSection::Minify()
{
    struct TGroup
    {
        QStringView Shorthand;
        std::array<QStringView, 4> Sides;  // top first
    };
    static const std::array<TGroup, 2> Groups{{
        {QStringView(u"border"),
         {QStringView(u"border-top"), QStringView(u"border-right"), QStringView(u"border-bottom"),
          QStringView(u"border-left")}},
        {QStringView(u"padding"),
         {QStringView(u"padding-top"), QStringView(u"padding-right"), QStringView(u"padding-bottom"),
          QStringView(u"padding-left")}},
    }};
    for (const TGroup& G : Groups) {
        const TCSSValue* Top = ItembyName(G.Sides[0]);
        // A rule that already has the shorthand is left alone, since a second one would compete
        // with it.
        if (!Top || ItembyName(G.Shorthand))
            continue;
        bool Equal = true;
        for (int Side = 1; Side < 4 && Equal; ++Side) {
            const TCSSValue* Other = ItembyName(G.Sides[Side]);
            Equal = Other && SameTokenTexts(Other->Tokens, Top->Tokens);
        }
        if (!Equal)
            continue;
        // Renaming does not recompile. The deletions below do, and at least three follow, because
        // all the other sides were found.
        ItembyName(G.Sides[0])->NameToken.Name = G.Shorthand.toString();
        // Runs backwards because DeleteValue shifts the later entries down; going forwards, the
        // entry after a deleted one would be skipped.
        for (int i = int(Values.size()) - 1; i >= 0; --i) {
            const QStringView Name = Values[std::size_t(i)].NameToken.Name;
            if (SameName(Name, G.Sides[1]) || SameName(Name, G.Sides[2]) || SameName(Name, G.Sides[3]))
                DeleteValue(i);
        }
    }
}
