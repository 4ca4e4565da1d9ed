/*
 * Files selector pointers into the buckets of up to five lookup maps, and folds a repeated plain
 * universal rule into an earlier one. TCSSStyleMaps::Add picks the map and key, TCSSStyleMap::Add
 * finds or makes the bucket, and MergeInto may move the rule's declarations instead of letting it
 * be filed. Buckets hold bare pointers, so RemoveSection or Clear has to run before a rule's
 * selectors are freed. A selector's Weight must be set before it is added, since the search for a
 * merge partner compares it.
 */
#include "pressbench/css/css_style_map.h"

#include <QSet>

namespace {

constexpr int StyleMapCapacity = 255;
// One element's own sheet files a rule or two: 256 slots for each of
// thousands of cells would be most of a table's memory.
constexpr int ElementMapCapacity = 8;

QStringView BucketKey(const TCSSSelectors& Bucket)
{
    return Bucket.Key;
}

// Subtracted from a selector's Pseudo set when a map is chosen, because the sheet has already used
// the pseudo-element to pick the map family.
const TCSSPseudo PseudoElements{pcBefore, pcAfter, pcMarker};

bool IsPlainUniversal(const TCSSSelector& S)
{
    return S.Universal && S.Id.isEmpty() && S.Classes.empty() && S.AttrText.isEmpty() && S.Conditions.empty()
           && S.Pseudo.IsEmpty() && S.NotSelectors.empty() && !S.Left() && !S.Nested;
}

bool SameName(QStringView A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Folds S's rule into T's rule when both are plain universal rules of the
// same weight, place and sheet address without important declarations.
bool MergeInto(const TCSSSelector& T, const TCSSSelector& S)
{
    TCSSSection* Into = T.Section;
    TCSSSection* From = S.Section;
    if (T.Weight != S.Weight || !Into || !From || Into == From)
        return false;
    if (Into->MediaSet != From->MediaSet || Into->ContainerRule != From->ContainerRule)
        return false;
    // T's rule must have that one selector only: folding into "*, p" would also give the new
    // declarations to p.
    if (Into->Selectors.Count() != 1 || Into->URL != From->URL)
        return false;
    if (!IsPlainUniversal(T) || !IsPlainUniversal(S) || Into->HasImportantValue() || From->HasImportantValue())
        return false;
    // A later declaration replaces an earlier one of the same name. "* {color: red; margin: 0}"
    // followed by "* {color: blue}" leaves margin: 0 and color: blue in the first rule.
    for (const TCSSValue& V : From->Values) {
        const QStringView Name = V.NameToken.Name;
        std::erase_if(Into->Values, [&](const TCSSValue& Old) { return SameName(Old.NameToken.Name, Name); });
        Into->AddValue(V);
    }
    // The emptied Values tell TCSSStyleSheet::TakeRule that the rule was folded, so it does not go
    // into the sheet's rule list. Into is compiled again because its compiled values predate the
    // fold.
    From->Values.clear();
    From->CompiledValues.clear();
    Into->Compile();
    return true;
}

template <class TCollect>
void VisitCompounds(const TCSSStyleMap& Map, TCollect&& Collect)
{
    // Walks from the subject through its Left compounds, so "div.a > p.b" offers both a and b
    // although it is filed only once.
    for (const TCSSSelectors* Bucket : Map.Buckets())
        for (const TCSSSelector* S : *Bucket)
            for (const TCSSSelector* C = S; C; C = C->Left())
                Collect(*C);
}

// Appends to L the texts Collect offers that L does not hold yet.
template <class TVisit>
void CollectOnce(const TCSSStyleMap& Map, QStringList& L, TVisit&& Visit)
{
    // Seeded with what L already holds, so running several maps over the same list still adds each
    // text once.
    QSet<QString> Seen(L.begin(), L.end());
    VisitCompounds(Map, [&](const TCSSSelector& C) {
        Visit(C, [&](const QString& S) {
            if (!Seen.contains(S)) {
                Seen.insert(S);
                L.append(S);
            }
        });
    });
}

}  // namespace

TCSSStyleMap::TCSSStyleMap(bool AIsPseudo, bool ElementSized)
    : THtObjectDictionary<TCSSSelectors>(ElementSized ? ElementMapCapacity : StyleMapCapacity, &HashStrRS, &BucketKey,
                                         true),
      IsPseudo(AIsPseudo), ClearCapacity(ElementSized ? ElementMapCapacity : StyleMapCapacity)
{}

TCSSSelectors& TCSSStyleMap::BucketFor(const QString& Key, TCSSPseudoClass PseudoClass)
{
    if (IsPseudo) {
        for (TPseudoMapRec& Rec : PseudoMap)
            if (Rec.PseudoClass == PseudoClass)
                return *Rec.List;
        // Each list sits behind its own pointer, so a reference returned earlier stays good when
        // PseudoMap grows.
        PseudoMap.push_back({PseudoClass, std::make_unique<TCSSSelectors>(false)});
        return *PseudoMap.back().List;
    }
    if (TCSSSelectors* Bucket = GetObject(Key))
        return *Bucket;
    auto Bucket = std::make_unique<TCSSSelectors>(false);
    // The key must be in place before AddNamed, because the dictionary reads a bucket's name
    // through BucketKey.
    Bucket->Key = Key;
    return *AddNamed(Bucket.release());
}

bool TCSSStyleMap::Add(const QString& Key, TCSSSelector* S, TCSSPseudoClass PseudoClass, bool Merge)
{
    TCSSSelectors& Bucket = BucketFor(Key, PseudoClass);
    if (IsPseudo)
        PseudoMask += S->Pseudo;
    const bool OneSelector = IsPseudo || (S->Section && S->Section->Selectors.Count() == 1);
    if (Merge && !S->Left() && OneSelector && !Bucket.IsEmpty()) {
        // The last selector not heavier than S, else the first.
        const TCSSSelector* T = Bucket.First();
        // Searches from the back. With bucket weights 1 and 10 and S at 1, the 10 is passed over
        // and the 1 becomes T; MergeInto then still insists on equal weights.
        for (int i = Bucket.Count() - 1; i >= 0; --i)
            if (Bucket[i]->Weight <= S->Weight) {
                T = Bucket[i];
                break;
            }
        if (MergeInto(*T, *S))
            return false;
    }
    Bucket.Add(S);
    return true;
}

void TCSSStyleMap::Clear()
{
    PseudoMap.clear();
    PseudoMask = TCSSPseudo();
    // The dictionary part is emptied with the capacity chosen at construction, so an element's map
    // stays small after a clear.
    THtObjectDictionary<TCSSSelectors>::Clear(ClearCapacity);
}

std::vector<TCSSSelectors*> TCSSStyleMap::Buckets() const
{
    std::vector<TCSSSelectors*> Result;
    if (IsPseudo) {
        for (const TPseudoMapRec& Rec : PseudoMap)
            Result.push_back(Rec.List.get());
        return Result;
    }
    int Pos = 0;
    while (TCSSSelectors* Bucket = NextObject(Pos))
        Result.push_back(Bucket);
    return Result;
}

void TCSSStyleMap::RemoveSection(const TCSSSection* Section)
{
    for (TCSSSelectors* Bucket : Buckets())
        for (int i = Bucket->Count() - 1; i >= 0; --i)
            if ((*Bucket)[i]->Section == Section)
                Bucket->Delete(i);
}

void TCSSStyleMap::CollectClasses(QStringList& L) const
{
    if (IsPseudo)
        return;
    CollectOnce(*this, L, [](const TCSSSelector& C, auto&& Add) {
        for (const TCSSClassRec& Rec : C.Classes)
            Add(Rec.s);
    });
}

void TCSSStyleMap::CollectIds(QStringList& L) const
{
    if (IsPseudo)
        return;
    CollectOnce(*this, L, [](const TCSSSelector& C, auto&& Add) {
        if (!C.Id.isEmpty())
            Add(C.Id);
    });
}

TCSSStyleMaps::TCSSStyleMaps(bool ElementSized) : TagMap(std::make_unique<TCSSStyleMap>(false, ElementSized))
{}

namespace {

TCSSStyleMap& MadeMap(std::unique_ptr<TCSSStyleMap>& Map, bool IsPseudo)
{
    if (!Map)
        Map = std::make_unique<TCSSStyleMap>(IsPseudo);
    return *Map;
}

}  // namespace

bool TCSSStyleMaps::Add(TCSSSelector* S, bool AllowMerge)
{
    // The tests run in a fixed order and the first hit decides: "p.note" goes under p in TagMap,
    // and ".a.b" under a in ClassMap. Moving a test changes which bucket a selector is found in.
    if (!S->Tag.isEmpty())
        return TagMap->Add(S->Tag, S, pcNone, AllowMerge && S->Universal && S->AttrText.isEmpty());
    if (!S->Id.isEmpty())
        return MadeMap(IdMap, false).Add(S->Id, S, pcNone, false);
    if (!S->Classes.empty())
        return MadeMap(ClassMap, false).Add(S->Classes.front().s, S, pcNone, false);
    // Attribute text is keyed in lower case, so a lookup in AttrMap has to use a lower-case key
    // too.
    if (!S->AttrText.isEmpty())
        return MadeMap(AttrMap, false).Add(S->AttrText.toLower(), S, pcNone, false);
    if (!(S->Pseudo - PseudoElements).IsEmpty())
        return MadeMap(PseudoClassMap, true).Add(QString(), S, S->FirstPseudo, false);
    // A bare :not(...) has no part to key on and may match an element of any type, so it joins the
    // "*" bucket.
    if (S->Pseudo.IsEmpty() && !S->NotSelectors.empty())
        return TagMap->Add(QStringLiteral("*"), S, pcNone, false);
    return false;
}

std::vector<TCSSStyleMap*> TCSSStyleMaps::Maps() const
{
    std::vector<TCSSStyleMap*> Result;
    for (const auto* Map : {&TagMap, &IdMap, &PseudoClassMap, &ClassMap, &AttrMap})
        if (*Map)
            Result.push_back(Map->get());
    return Result;
}

void TCSSStyleMaps::Clear()
{
    for (TCSSStyleMap* Map : Maps())
        Map->Clear();
}

void TCSSStyleMaps::RemoveSection(const TCSSSection* Section)
{
    for (TCSSStyleMap* Map : Maps())
        Map->RemoveSection(Section);
}

void TCSSStyleMaps::CollectClasses(QStringList& L) const
{
    for (const TCSSStyleMap* Map : Maps())
        Map->CollectClasses(L);
}

void TCSSStyleMaps::CollectIds(QStringList& L) const
{
    for (const TCSSStyleMap* Map : Maps())
        Map->CollectIds(L);
}
