#pragma once
// One parsed style sheet: its rules in source order, the media sets and
// container rules they sit in, its imports, @font-face families,
// @keyframes, custom properties and @property registrations, and the
// selector maps through which elements find their rules. Rules get their
// order from the sheet's counter: user-agent 1..., initial sheet 101...,
// hints 5000..., author sheets 10001..., nested selectors 50000000 more.
//
// Ownership: a sheet owns what it parsed. Assign files another sheet's
// selectors into this sheet's maps without copying them; this sheet then
// holds shared references to the other's rules, media sets, container
// rules and keyframes, so they outlive the other sheet when need be.

#include "pressbench/css/css_media_set.h"
#include "pressbench/css/css_section.h"

#include "pressbench/dom/ht_dictionary.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

class TCSSCustomFontFamily;
class TCSSKeyFrameMap;
class TCSSPropReg;
class TCSSSelector;
class TCSSStyleMaps;
class TCSSVariable;
class THtContainerPrelude;
struct TCSSPropRegRec;

// Parse weights: -1 gives every selector its specificity.
constexpr qint64 CSSWeightSpecificity = -1;
constexpr qint64 CSSWeightUserAgent = 0;
constexpr qint64 CSSWeightStyleAttribute = 0xFF000000;

// Rule order bands: the counter each kind of sheet starts from.
constexpr qint32 CSSOrderUserAgent = 0;
constexpr qint32 CSSOrderInitial = 100;
constexpr qint32 CSSOrderHints = 4999;
constexpr qint32 CSSOrderAuthor = 10000;
constexpr qint32 CSSOrderNested = 50000000;

using TCSSSectionRef = std::shared_ptr<TCSSSection>;

class TCSSStyleSheet
{
public:
    // ElementSized: the sheet of one element's own declarations, whose maps
    // start small.
    explicit TCSSStyleSheet(bool ElementSized = false);
    ~TCSSStyleSheet();
    TCSSStyleSheet(const TCSSStyleSheet&) = delete;
    TCSSStyleSheet& operator=(const TCSSStyleSheet&) = delete;

    // Appends the rules of s. SetWeight -1 gives each selector its
    // specificity as Weight, any other value is every selector's Weight.
    // A parser failure propagates; the rules read before it stay.
    void Parse(const QString& s, qint64 SetWeight = CSSWeightSpecificity, bool Custom = false);
    // A declaration list without selector, filed under a universal rule.
    void ParseValues(const QString& s, qint64 SetWeight);
    // Presentational hints: orders from 5000; the counter is restored.
    void ParseHint(const QString& s, bool ValuesOnly);
    // Appends PropName: <first token of PropValue> to the first rule,
    // uncompiled into the rule, for a known property only.
    void AddInlineValue(const QString& PropName, const QString& PropValue);
    // Gives S its order and files it into the maps.
    void AddSelector(TCSSSelector* S);
    // Empties rules, maps and keyframes; keeps the counter, media sets,
    // imports, fonts, custom properties and registrations.
    void Clear();
    // Deletes every rule whose first selector's text is Selector.
    void ClearSection(const QString& Selector);
    // Deletes every declaration of that written name (ASCII case ignored).
    void RemoveProperty(QStringView Name);
    // Takes Source's selectors, media sets, imports, fonts, keyframes,
    // custom properties and registrations over.
    void Assign(const TCSSStyleSheet& Source);

    // The sheet as text, with its @media blocks.
    QString AsString() const;
    // The declarations of the rules filed in Main, run together.
    QString AsInlineString() const;
    void Minify();
    // Parses s, rewrites its colours for a dark theme, answers the text.
    static QString LighttoDark(const QString& s);
    void ConvertLighttoDark();

    // The @import addresses, resolved against URL; made on first use.
    QStringList& Imports();
    bool HasContainerRules() const { return FContainerRulesSeen; }
    // Excluded := not Matches for every media set; True when one flipped.
    bool TestMediaSets(TCSSMedia M, int AMediaWidth, int AMediaDeviceWidth, int AMediaHeight, int AMediaDeviceHeight);
    // The declaration of that name from the rule whose first selector
    // weighs most (earliest on a tie); empty tokens or null when none.
    TCSSTokens ValuebyName(QStringView PropName) const;
    TCSSValue* ItembyName(QStringView PropName) const;
    // Lower-cased classes (ids) of the selectors filed in Main, Before and
    // After, added once each.
    void GetAllClasses(QStringList& L) const;
    void GetAllIds(QStringList& L) const;
    // The percentages of the steps of that @keyframes, in order.
    bool GetAnimationSteps(const QString& KeyFramesName, std::vector<int>& Steps) const;

    // Custom properties and registrations (defined with their stores in
    // css_custom_property_store.cpp).
    void AddVariable(const QString& Name, const TCSSTokens& Tokens, TCSSSection* Section);
    void RegisterProperty(const TCSSPropRegRec& Rec);
    void AddPropReg(std::unique_ptr<TCSSPropReg> Reg);
    TCSSPropReg* FindPropReg(const QString& AName) const;
    // Null Section detaches every declaration.
    void DetachVariables(const TCSSSection* Section);
    // Keeps a rule a declaration still refers to, else frees it; Section
    // is null afterwards.
    void RetireSection(TCSSSectionRef& Section);

    // Rules in source order (@font-face included, keyframe steps not).
    std::vector<TCSSSectionRef> fSections;
    std::vector<std::shared_ptr<TCSSMediaSet>> FOwnMediaSets;
    std::vector<std::shared_ptr<THtContainerPrelude>> FOwnContainerRules;
    bool FContainerRulesSeen = false;
    // Rules emptied by a merge that a custom property still refers to.
    std::vector<TCSSSectionRef> FRetiredSections;
    QString Key;  // free for the owner
    // Selector families: without ::before/::after/::marker, and with each.
    std::unique_ptr<TCSSStyleMaps> Main;
    std::unique_ptr<TCSSStyleMaps> Before;  // made on first use, as the next two
    std::unique_ptr<TCSSStyleMaps> After;
    std::unique_ptr<TCSSStyleMaps> Marker;
    std::unique_ptr<TCSSKeyFrameMap> KeyFrames;  // made on first use
    std::unique_ptr<QStringList> FImports;
    // @font-face families by lower-cased name; made on first use.
    std::unique_ptr<THtObjectDictionary<TCSSCustomFontFamily>> CustomFonts;
    bool HasMediaQueries = false;             // some set restricts the medium or a width
    bool HasMediaSizeQueries = false;         // some set depends on a width
    std::atomic<qint32> RefCounter{0};        // extra owners (element style sheets)
    qint32 SelectorCounter = CSSOrderAuthor;  // last order handed out
    bool UserAgent = false;
    QString URL;  // base for @import and the rules
    // Every set TestMediaSets evaluates: own ones and those taken over.
    std::vector<TCSSMediaSet*> MediaSets;
    // Newest declaration per name (not owning), made on first use.
    std::unique_ptr<THtObjectDictionary<TCSSVariable>> Variables;
    std::unique_ptr<THtObjectList<TCSSVariable>> VarDecls;       // owning, in order
    std::unique_ptr<THtObjectDictionary<TCSSPropReg>> PropRegs;  // newest per name
    std::unique_ptr<THtObjectList<TCSSPropReg>> PropRegList;     // owning

private:
    void TakeRule(TCSSSectionRef Rule, qint64 SetWeight, bool Custom, const QString& KeyframesName);
    void AddFontFace(const TCSSSection& Rule);
    void TakeMediaSet(std::shared_ptr<TCSSMediaSet> Set);
    TCSSStyleMaps& MapsFor(const TCSSSelector& S);
    void FileSelector(TCSSSelector* S, bool AllowMerge);
    void RemoveFromMaps(const TCSSSection* Rule);
    void AssignFonts(const TCSSStyleSheet& Source);
    void AssignVariables(const TCSSStyleSheet& Source);

    // Parts of other sheets this sheet refers to since Assign.
    std::vector<TCSSSectionRef> FSharedSections;
    std::vector<std::shared_ptr<TCSSMediaSet>> FSharedMediaSets;
    std::vector<std::shared_ptr<THtContainerPrelude>> FSharedContainerRules;
};
