#pragma once
// The selector maps of a style sheet: each selector is filed once, when the
// sheet takes it over, into a bucket chosen from its subject's most
// selective part (type, id, first class, attribute text, first
// pseudo-class), so that an element looks only at the buckets it can reach.
// Successive plain universal rules of one sheet fold into one rule here.

#include "pressbench/css/css_section.h"
#include "pressbench/css/css_selector.h"

#include "pressbench/dom/ht_dictionary.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

// Buckets keyed by text (RS hash, exact keys), or, for a pseudo-class map,
// by pseudo-class in order of first use. Buckets never own their selectors.
class TCSSStyleMap : public THtObjectDictionary<TCSSSelectors>
{
public:
    struct TPseudoMapRec
    {
        TCSSPseudoClass PseudoClass;
        std::unique_ptr<TCSSSelectors> List;
    };

    // ElementSized: the map of one element's own sheet starts small.
    explicit TCSSStyleMap(bool AIsPseudo, bool ElementSized = false);

    // Files S under Key (or PseudoClass); with Merge a plain universal rule
    // may fold into the preceding one instead. Answers whether S was filed.
    bool Add(const QString& Key, TCSSSelector* S, TCSSPseudoClass PseudoClass, bool Merge);
    void Clear();
    // Buckets in dictionary (or first-use) order.
    std::vector<TCSSSelectors*> Buckets() const;
    void RemoveSection(const TCSSSection* Section);
    // Classes (s) or non-empty ids of every compound of the filed selectors,
    // added once each; pseudo-class buckets are not visited.
    void CollectClasses(QStringList& L) const;
    void CollectIds(QStringList& L) const;

    const bool IsPseudo;
    const int ClearCapacity;  // the capacity Clear leaves
    std::vector<TPseudoMapRec> PseudoMap;
    TCSSPseudo PseudoMask;  // union of the Pseudo sets filed in a pseudo-class map

private:
    TCSSSelectors& BucketFor(const QString& Key, TCSSPseudoClass PseudoClass);
};

// The five maps of one selector family.
class TCSSStyleMaps
{
public:
    explicit TCSSStyleMaps(bool ElementSized = false);

    // Files S by its subject; answers whether it was filed (a merged or
    // unfilable selector is not). AllowMerge lets a plain universal rule
    // fold into the preceding one.
    bool Add(TCSSSelector* S, bool AllowMerge = true);
    void Clear();
    void RemoveSection(const TCSSSection* Section);
    void CollectClasses(QStringList& L) const;
    void CollectIds(QStringList& L) const;
    // The maps that exist, in the order type, id, pseudo-class, class,
    // attribute.
    std::vector<TCSSStyleMap*> Maps() const;

    std::unique_ptr<TCSSStyleMap> IdMap;  // made on first use, as all but TagMap
    std::unique_ptr<TCSSStyleMap> TagMap;
    std::unique_ptr<TCSSStyleMap> ClassMap;
    std::unique_ptr<TCSSStyleMap> AttrMap;
    std::unique_ptr<TCSSStyleMap> PseudoClassMap;
};
