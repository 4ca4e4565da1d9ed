/*
 * Turns CSS text into rules, filed selectors, variables, fonts, keyframes and media sets, and lets
 * one sheet share the rules of another. Parse and ParseValues run a TCSSParser, give each selector
 * a weight and pass it through AddSelector to FileSelector, which numbers it and files it in the
 * maps MapsFor selects. The maps hold bare selector pointers, so the rules a sheet owns or shares
 * must outlive their entries there. SelectorCounter supplies the order numbers, and ParseHint
 * borrows it for a while.
 */
#include "pressbench/css/css_style_sheet.h"

#include "pressbench/css/css_custom_property_store.h"
#include "pressbench/css/css_font_faces.h"
#include "pressbench/css/css_keyframes.h"
#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_property_rule.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_style_map.h"

#include "pressbench/dom/container_queries.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/dom/ht_text.h"

#include <unordered_map>

namespace {

constexpr int ParseFontCapacity = 53;
constexpr int AssignFontCapacity = 63;

const TCSSPseudo PseudoElements{pcBefore, pcAfter, pcMarker};

bool SameName(QStringView A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

template <class T>
void AppendAll(std::vector<T>& To, const std::vector<T>& From)
{
    To.insert(To.end(), From.begin(), From.end());
}

}  // namespace

// Only the Main family is made here and may start small; MapsFor makes the pseudo-element families
// when a selector first needs them.
TCSSStyleSheet::TCSSStyleSheet(bool ElementSized) : Main(std::make_unique<TCSSStyleMaps>(ElementSized))
{}

// The maps go before the rules whose selectors they list.
TCSSStyleSheet::~TCSSStyleSheet() = default;

// ---------------------------------------------------------------------------
// Parsing

void TCSSStyleSheet::Parse(const QString& s, qint64 SetWeight, bool Custom)
{
    if (IsBlankStr(s))
        return;
    TCSSParser Parser(s, true);
    Parser.UserAgent = UserAgent;
    // Rules taken over refer to the parser's media sets and container
    // preludes: take those over even when the parser fails.
    const auto TakeContext = [this, &Parser] {
        // Sets are taken last first: if the parser made A then B, MediaSets receives B, A. Assign
        // reads a source list backwards, which gives A, B again.
        for (auto It = Parser.OwnedMediaSets.rbegin(); It != Parser.OwnedMediaSets.rend(); ++It)
            TakeMediaSet(std::shared_ptr<TCSSMediaSet>(std::move(*It)));
        Parser.OwnedMediaSets.clear();
        for (std::unique_ptr<THtContainerPrelude>& Prelude : Parser.ContainerPreludes) {
            FOwnContainerRules.push_back(std::shared_ptr<THtContainerPrelude>(std::move(Prelude)));
            FContainerRulesSeen = true;
        }
        Parser.ContainerPreludes.clear();
    };
    // If reading fails, the rules taken so far stay in the sheet together with the media sets and
    // preludes they refer to. Property registrations and imports are skipped, and the exception
    // goes on to the caller.
    try {
        while (Parser.ReadRule())
            TakeRule(TCSSSectionRef(std::move(Parser.Section)), SetWeight, Custom, Parser.KeyframesName);
    } catch (...) {
        TakeContext();
        throw;
    }
    for (const TCSSPropRegRec& Rec : Parser.PropRegs)
        RegisterProperty(Rec);
    // Imports are only recorded here. A relative address is resolved against the sheet's own URL
    // when it has one.
    for (const TCSSImport& Import : Parser.Imports)
        Imports().append(URL.isEmpty() ? Import.Url.Name : CombineURL(URL, Import.Url.Name));
    TakeContext();
}

void TCSSStyleSheet::TakeRule(TCSSSectionRef Rule, qint64 SetWeight, bool Custom, const QString& KeyframesName)
{
    if (!Rule || Rule->Values.empty())
        return;
    // Set before the selectors are filed, because MergeInto folds two rules only when their URLs
    // are equal.
    Rule->URL = URL;
    if (Rule->FontFace) {
        AddFontFace(*Rule);
        // A font-face rule joins the rule list, but its selectors are not filed, so no element
        // lookup reaches it.
        fSections.push_back(std::move(Rule));
        return;
    }
    // Keyframe rules are handed to KeyFrames alone; they enter neither fSections nor the selector
    // maps.
    if (!KeyframesName.isEmpty()) {
        if (!KeyFrames)
            KeyFrames = std::make_unique<TCSSKeyFrameMap>();
        KeyFrames->AddKeyFrames(KeyframesName, Rule);
        return;
    }
    Rule->Custom = Custom;
    // "--gap" is recorded under the name "gap", tied to this rule. This has to run before the
    // selectors are filed, since a fold there empties Rule->Values.
    for (const TCSSValue& V : Rule->Values)
        if (V.Name.startsWith(QLatin1StringView("--")))
            AddVariable(V.Name.mid(2), V.Tokens, Rule.get());
    for (TCSSSelector* S : Rule->Selectors) {
        // CSSWeightSpecificity asks for each selector's own specificity; another value is used as
        // the weight of every selector in the rule. The weight must be known before AddSelector,
        // which compares it when looking for a rule to fold into.
        S->Weight = SetWeight == CSSWeightSpecificity ? S->Specificity() : quint32(SetWeight);
        AddSelector(S);
    }
    // A rule merged into an earlier one keeps only its calc holders.
    if (!Rule->Values.empty() || Rule->CalcValueCount() > 0)
        fSections.push_back(std::move(Rule));
    else
        RetireSection(Rule);
}

void TCSSStyleSheet::TakeMediaSet(std::shared_ptr<TCSSMediaSet> Set)
{
    // Zero stands for an absent bound. A set with MinWidth 600 raises both sheet flags and its own
    // HasSize, while one limited only by its Media raises HasMediaQueries alone.
    const bool Widths =
        Set->MinWidth != 0 || Set->MaxWidth != 0 || Set->MinDeviceWidth != 0 || Set->MaxDeviceWidth != 0;
    if (Widths || Set->Media != MediaBit(cmAll) || !Set->Clauses.empty())
        HasMediaQueries = true;
    if (Widths || Set->ClauseSizes) {
        HasMediaSizeQueries = true;
        Set->HasSize = true;
    }
    // A parsed query counts as a media query even when the plain fields above restrict nothing,
    // and it is asked separately whether it depends on size.
    if (Set->Query) {
        HasMediaQueries = true;
        if (Set->Query->UsesSize()) {
            HasMediaSizeQueries = true;
            Set->HasSize = true;
        }
    }
    // The bare pointer has to be taken before the move below leaves Set empty. FOwnMediaSets keeps
    // the object alive for it.
    MediaSets.push_back(Set.get());
    FOwnMediaSets.push_back(std::move(Set));
}

void TCSSStyleSheet::ParseValues(const QString& s, qint64 SetWeight)
{
    if (IsBlankStr(s))
        return;
    TCSSParser Parser(s, true);
    Parser.UserAgent = UserAgent;
    // Reads bare declarations, without a selector or braces, into a section made by hand; the
    // selector "*" is supplied further down.
    Parser.Section = std::make_unique<TCSSSection>(true);
    Parser.ReadDeclarations();
    TCSSSectionRef Rule(std::move(Parser.Section));
    Rule->MediaSet = DefaultMediaSet();
    Rule->Compile();
    for (const TCSSValue& V : Rule->Values)
        if (V.Name.startsWith(QLatin1StringView("--")))
            AddVariable(V.Name.mid(2), V.Tokens, nullptr);
    auto S = std::make_unique<TCSSSelector>();
    S->Tag = QStringLiteral("*");
    S->Universal = true;
    S->Compile();
    S->Weight = SetWeight == CSSWeightSpecificity ? S->Specificity() : quint32(SetWeight);
    TCSSSelector* Added = S.release();
    // The rule takes the selector over before it is filed, because the maps do not own what they
    // list.
    Rule->AddSelector(Added);
    // Returning before AddSelector matters: the rule is freed here together with its selector, and
    // the maps must not be left pointing at it.
    if (Rule->Values.empty() && Rule->CalcValueCount() == 0)
        return;
    AddSelector(Added);
    if (!Rule->Values.empty() || Rule->CalcValueCount() > 0)
        fSections.push_back(std::move(Rule));
    else
        RetireSection(Rule);
}

void TCSSStyleSheet::ParseHint(const QString& s, bool ValuesOnly)
{
    if (IsBlankStr(s))
        return;
    // Puts the counter back on every way out, including an exception from the parser, so hints do
    // not use up order numbers of the sheet's ordinary rules.
    struct TCounterGuard
    {
        qint32& Counter;
        const qint32 Saved;
        ~TCounterGuard() { Counter = Saved; }
    } Guard{SelectorCounter, SelectorCounter};
    // FileSelector increments before it assigns, so the first hint selector gets CSSOrderHints +
    // 1.
    SelectorCounter = CSSOrderHints;
    if (ValuesOnly)
        ParseValues(s, 0);
    else
        Parse(QStringLiteral("*{") + s + u'}', 0, false);
}

void TCSSStyleSheet::AddInlineValue(const QString& PropName, const QString& PropValue)
{
    // The declaration is added to the sheet's first rule, so there must be one; without it, or
    // with an unknown property name, nothing changes.
    if (fSections.empty())
        return;
    const TCSSPropRec* Prop = FindCSSProperty(PropName.toLower());
    if (!Prop)
        return;
    TCSSTokenizer Tokenizer(PropValue, true);
    Tokenizer.NextToken();
    TCSSSection& Rule = *fSections.front();
    TCSSValue V;
    V.Prop = Prop;
    V.Section = &Rule;
    if (!Tokenizer.Eof)
        V.Tokens.append(Tokenizer.Token);
    Rule.Values.push_back(std::move(V));
    // Compiles the element inside the vector, since V has been moved from by now.
    CompileValue(Rule.Values.back(), &Rule);
}

// ---------------------------------------------------------------------------
// Selectors and rules

TCSSStyleMaps& TCSSStyleSheet::MapsFor(const TCSSSelector& S)
{
    const auto Made = [](std::unique_ptr<TCSSStyleMaps>& Maps) -> TCSSStyleMaps& {
        if (!Maps)
            Maps = std::make_unique<TCSSStyleMaps>();
        return *Maps;
    };
    // A selector without a pseudo-element belongs to Main. Otherwise pcBefore is tested first,
    // then pcAfter, and what remains can only be pcMarker.
    if (!S.Pseudo.Intersects(PseudoElements))
        return *Main;
    if (S.Pseudo.Contains(pcBefore))
        return Made(Before);
    if (S.Pseudo.Contains(pcAfter))
        return Made(After);
    return Made(Marker);
}

void TCSSStyleSheet::AddSelector(TCSSSelector* S)
{
    FileSelector(S, true);
}

void TCSSStyleSheet::FileSelector(TCSSSelector* S, bool AllowMerge)
{
    ++SelectorCounter;
    // An order from 1 up to just below CSSOrderAuthor is kept, so initial and hint rules hold
    // their place when another sheet takes them over. Others are renumbered: with the counter at
    // 7, the next selector gets 8, or 8 + CSSOrderNested if it is nested. The counter advances in
    // both cases.
    if (S->Order == 0 || S->Order >= CSSOrderAuthor)
        S->Order = SelectorCounter + (S->Nested ? CSSOrderNested : 0);
    MapsFor(*S).Add(S, AllowMerge);
}

void TCSSStyleSheet::RemoveFromMaps(const TCSSSection* Rule)
{
    for (TCSSStyleMaps* Maps : {Main.get(), Before.get(), After.get(), Marker.get()})
        if (Maps)
            Maps->RemoveSection(Rule);
}

void TCSSStyleSheet::Clear()
{
    // The maps are emptied first because their buckets point at selectors that belong to the
    // sections freed below. SelectorCounter is not reset, so selectors filed later continue the
    // numbering.
    for (TCSSStyleMaps* Maps : {Main.get(), Before.get(), After.get(), Marker.get()})
        if (Maps)
            Maps->Clear();
    DetachVariables(nullptr);
    FRetiredSections.clear();
    fSections.clear();
    FSharedSections.clear();
    FOwnContainerRules.clear();
    FSharedContainerRules.clear();
    FContainerRulesSeen = false;
    if (KeyFrames)
        KeyFrames->Clear();
}

void TCSSStyleSheet::ClearSection(const QString& Selector)
{
    std::erase_if(fSections, [&](const TCSSSectionRef& Rule) {
        // Compares the text of the first selector only, and exactly; every rule that matches is
        // removed, not just one.
        if (Rule->Selectors.IsEmpty() || Rule->Selectors.First()->AsString() != Selector)
            return false;
        // A sheet that took this one through Assign may still hold the rule, so emptying its
        // values takes effect there as well.
        Rule->Values.clear();
        Rule->CompiledValues.clear();
        // Must come before the rule leaves fSections, which may free the selectors the maps still
        // list.
        RemoveFromMaps(Rule.get());
        DetachVariables(Rule.get());
        return true;
    });
}

void TCSSStyleSheet::RemoveProperty(QStringView Name)
{
    for (const TCSSSectionRef& Rule : fSections)
        for (int i = int(Rule->Values.size()) - 1; i >= 0; --i)
            if (SameName(Rule->Values[std::size_t(i)].NameToken.Name, Name))
                Rule->DeleteValue(i);
}

// ---------------------------------------------------------------------------
// Assign

void TCSSStyleSheet::Assign(const TCSSStyleSheet& Source)
{
    // Without this test the sheet would file its selectors a second time and append its vectors to
    // themselves.
    if (&Source == this)
        return;
    // The other sheet's rules stay its own; this sheet shares them. Its
    // plain universal rules are not folded into ours, which would change it.
    for (const TCSSSectionRef& Rule : Source.fSections)
        for (TCSSSelector* S : Rule->Selectors)
            FileSelector(S, false);
    // Our maps now point into Source's rules. Holding references to them, and to those Source
    // itself shares, keeps the pointers good after Source is gone.
    AppendAll(FSharedSections, Source.fSections);
    AppendAll(FSharedSections, Source.FRetiredSections);
    AppendAll(FSharedSections, Source.FSharedSections);
    AppendAll(FSharedContainerRules, Source.FOwnContainerRules);
    AppendAll(FSharedContainerRules, Source.FSharedContainerRules);
    AppendAll(FSharedMediaSets, Source.FOwnMediaSets);
    AppendAll(FSharedMediaSets, Source.FSharedMediaSets);
    if (Source.HasMediaQueries) {
        HasMediaQueries = true;
        MediaSets.insert(MediaSets.end(), Source.MediaSets.rbegin(), Source.MediaSets.rend());
    }
    if (Source.HasMediaSizeQueries)
        HasMediaSizeQueries = true;
    if (Source.FContainerRulesSeen)
        FContainerRulesSeen = true;
    // The import list is replaced by Source's, whereas rules and media sets are added to what is
    // here.
    if (Source.FImports)
        FImports = std::make_unique<QStringList>(*Source.FImports);
    AssignFonts(Source);
    if (Source.KeyFrames) {
        if (!KeyFrames)
            KeyFrames = std::make_unique<TCSSKeyFrameMap>();
        for (const std::shared_ptr<TCSSKeyFrameList>& List : Source.KeyFrames->Lists())
            if (Source.KeyFrames->Find(List->Name) == List.get())
                KeyFrames->AddList(List);
    }
    AssignVariables(Source);
}

void TCSSStyleSheet::AssignFonts(const TCSSStyleSheet& Source)
{
    if (!Source.CustomFonts)
        return;
    if (!CustomFonts)
        CustomFonts = std::make_unique<THtObjectDictionary<TCSSCustomFontFamily>>(AssignFontCapacity, nullptr,
                                                                                  &TCSSCustomFontFamily::NameOf, true);
    int Pos = 0;
    while (const TCSSCustomFontFamily* Family = Source.CustomFonts->NextObject(Pos)) {
        // Families are copied, unlike the shared rules, so faces added to one sheet later do not
        // appear in the other.
        auto Copy = std::make_unique<TCSSCustomFontFamily>(Family->Name);
        Copy->Assign(*Family);
        CustomFonts->AddNamed(Copy.release());
    }
}

void TCSSStyleSheet::AssignVariables(const TCSSStyleSheet& Source)
{
    if (Source.VarDecls)
        for (const TCSSVariable* V : *Source.VarDecls)
            AddVariable(V->Name, V->Tokens, V->Section);
    if (!Source.PropRegList)
        return;
    for (const TCSSPropReg* Reg : *Source.PropRegList) {
        auto Copy = std::make_unique<TCSSPropReg>();
        Copy->Name = Reg->Name;
        Copy->Universal = Reg->Universal;
        Copy->Components = Reg->Components;
        Copy->Inherits = Reg->Inherits;
        Copy->HasInitial = Reg->HasInitial;
        Copy->Initial = Reg->Initial;
        // The copy gets a variable of its own, built from the same name and tokens and tied to no
        // rule.
        if (Reg->Variable)
            Copy->Variable = std::make_unique<TCSSVariable>(Reg->Variable->Name, Reg->Variable->Tokens, nullptr);
        Copy->MediaSet = Reg->MediaSet;
        AddPropReg(std::move(Copy));
    }
}

// ---------------------------------------------------------------------------
// @font-face

namespace {

struct TFontFaceDescriptors
{
    QString Family;
    QString Src;
    QString Format;
    QStringList LocalNames;
    QString Style;
    QString Weight;
    // These flags make the first font-style and font-weight count, while a later font-family or
    // src overrides an earlier one.
    bool StyleSeen = false;
    bool WeightSeen = false;
};

// The argument of local(...) at Tokens[i] (the function token): its
// identifiers joined by spaces, else its string. i ends on the ")".
QString LocalName(const TCSSTokens& Tokens, qsizetype& i)
{
    QStringList Idents;
    QString String;
    // local(Open Sans) gives the identifiers Open and Sans, joined as "Open Sans"; local("Open
    // Sans") has no identifiers and gives the string. The bound on i covers a missing closing
    // parenthesis.
    for (++i; i < Tokens.size() && Tokens[i].CType != ctClosePar; ++i) {
        if (Tokens[i].CType == ctIdent)
            Idents << Tokens[i].Name;
        else if (Tokens[i].CType == ctString)
            String = Tokens[i].Name;
    }
    return Idents.isEmpty() ? String : Idents.join(u' ');
}

void ReadSrc(const TCSSTokens& Tokens, TFontFaceDescriptors& D)
{
    // Remembers the latest url() until a known format name follows. In "url(a.woff) format(woff),
    // url(b.svg) format(svg)" the first pair sets Src to a.woff, and svg is not a known name, so
    // a.woff stays. With several known formats the last one wins.
    qsizetype LastUrl = -1;
    for (qsizetype i = 0; i < Tokens.size(); ++i) {
        const TCSSToken& T = Tokens[i];
        if (T.CType == ctURI) {
            LastUrl = i;
        } else if (T.CType == ctFunction && SameName(T.Name, u"local")) {
            D.LocalNames << LocalName(Tokens, i);
        } else if (LastUrl >= 0
                   && (T.Name == QLatin1StringView("truetype") || T.Name == QLatin1StringView("opentype")
                       || T.Name == QLatin1StringView("woff"))) {
            D.Src = Tokens[LastUrl].Name;
            D.Format = T.Name;
        }
    }
}

// The text of the last token of one of the given kinds; empty when none.
QString LastOf(const TCSSTokens& Tokens, TCSSTokenType A, TCSSTokenType B)
{
    // Searches from the end, so a font-weight of "100 900" gives "900".
    for (qsizetype i = Tokens.size() - 1; i >= 0; --i)
        if (Tokens[i].CType == A || Tokens[i].CType == B)
            return Tokens[i].Name;
    return QString();
}

}  // namespace

void TCSSStyleSheet::AddFontFace(const TCSSSection& Rule)
{
    TFontFaceDescriptors D;
    for (const TCSSValue& V : Rule.Values) {
        if (V.Tokens.isEmpty())
            continue;
        if (V.Name == QLatin1StringView("font-family")) {
            if (V.Tokens.first().Name != QLatin1StringView("inherit"))
                D.Family = V.Tokens.first().Name;
        } else if (V.Name == QLatin1StringView("src")) {
            ReadSrc(V.Tokens, D);
        } else if (V.Name == QLatin1StringView("font-style") && !D.StyleSeen) {
            // Set even when LastOf finds nothing, so a later font-style does not replace an
            // unusable first one.
            D.StyleSeen = true;
            D.Style = LastOf(V.Tokens, ctIdent, ctIdent);
        } else if (V.Name == QLatin1StringView("font-weight") && !D.WeightSeen) {
            D.WeightSeen = true;
            D.Weight = LastOf(V.Tokens, ctIdent, ctNumber);
        }
    }
    // Both parts are required. Src is filled only by a url() followed by a known format name, so a
    // face with nothing but local() sources is not added.
    if (D.Family.isEmpty() || D.Src.isEmpty())
        return;
    if (!CustomFonts)
        CustomFonts = std::make_unique<THtObjectDictionary<TCSSCustomFontFamily>>(ParseFontCapacity, nullptr,
                                                                                  &TCSSCustomFontFamily::NameOf, true);
    // The lower-case key gathers faces declared for "Demo" and "demo" in one family.
    const QString Key = D.Family.toLower();
    TCSSCustomFontFamily* Family = CustomFonts->GetObject(Key);
    if (!Family)
        Family = CustomFonts->AddNamed(new TCSSCustomFontFamily(Key));
    // The face keeps its local() names where the document later records the
    // name it loaded the face under.
    auto Face = std::make_unique<TCSSCustomFont>(Key, D.Src, D.LocalNames.join(u';'), D.Style, D.Weight);
    Face->Format = D.Format;
    Family->AddFace(std::move(Face));
}

// ---------------------------------------------------------------------------
// Queries

QStringList& TCSSStyleSheet::Imports()
{
    if (!FImports)
        FImports = std::make_unique<QStringList>();
    return *FImports;
}

// Sets Excluded on each media set for the given medium and sizes, and answers whether at least one
// of them changed. A set applies only if it and every set along its Next chain match.
bool TCSSStyleSheet::TestMediaSets(TCSSMedia M, int AMediaWidth, int AMediaDeviceWidth, int AMediaHeight,
                                   int AMediaDeviceHeight)
{
    // Nested sets share their enclosing chain: each set is evaluated once,
    // so deep nesting stays linear.
    std::unordered_map<const TCSSMediaSet*, bool> Holds;
    std::vector<const TCSSMediaSet*> Path;
    const auto ChainHolds = [&](const TCSSMediaSet* Set) {
        Path.clear();
        // Climbs until a set with a known answer or the end of the chain; an empty remainder
        // counts as matching.
        for (; Set && !Holds.contains(Set); Set = Set->Next)
            Path.push_back(Set);
        bool Result = !Set || Holds[Set];
        // Goes back from the outermost set inwards. If an outer set fails, the inner ones are
        // recorded as false without being evaluated, and a sibling looked at later reuses the
        // outer answer.
        for (auto It = Path.rbegin(); It != Path.rend(); ++It) {
            Result = Result && (*It)->MatchesSelf(M, AMediaWidth, AMediaDeviceWidth, AMediaHeight, AMediaDeviceHeight);
            Holds[*It] = Result;
        }
        return Result;
    };
    bool Changed = false;
    for (TCSSMediaSet* Set : MediaSets) {
        const bool Excluded = !ChainHolds(Set);
        if (Excluded != Set->Excluded) {
            Set->Excluded = Excluded;
            Changed = true;
        }
    }
    return Changed;
}

TCSSValue* TCSSStyleSheet::ItembyName(QStringView PropName) const
{
    TCSSValue* Best = nullptr;
    quint32 BestWeight = 0;
    for (const TCSSSectionRef& Rule : fSections) {
        TCSSValue* V = Rule->ItembyName(PropName);
        if (!V)
            continue;
        const quint32 Weight = Rule->Selectors.IsEmpty() ? 0 : Rule->Selectors.First()->Weight;
        // A rule's weight is that of its first selector, or 0 if it has none. Testing Best lets a
        // first match of weight 0 be taken, and between equal weights the rule met first stays.
        if (!Best || Weight > BestWeight) {
            Best = V;
            BestWeight = Weight;
        }
    }
    return Best;
}

TCSSTokens TCSSStyleSheet::ValuebyName(QStringView PropName) const
{
    const TCSSValue* V = ItembyName(PropName);
    return V ? V->Tokens : TCSSTokens();
}

void TCSSStyleSheet::GetAllClasses(QStringList& L) const
{
    // L is extended, not cleared, and the collectors skip what it already holds, so a name used in
    // several families is listed once.
    for (const TCSSStyleMaps* Maps : {Main.get(), Before.get(), After.get()})
        if (Maps)
            Maps->CollectClasses(L);
}

void TCSSStyleSheet::GetAllIds(QStringList& L) const
{
    for (const TCSSStyleMaps* Maps : {Main.get(), Before.get(), After.get()})
        if (Maps)
            Maps->CollectIds(L);
}

bool TCSSStyleSheet::GetAnimationSteps(const QString& KeyFramesName, std::vector<int>& Steps) const
{
    const TCSSKeyFrameList* List = KeyFrames ? KeyFrames->Find(KeyFramesName) : nullptr;
    if (!List)
        return false;
    // Cleared only once the list is found, so an unknown name leaves the caller's Steps as they
    // were.
    Steps.clear();
    for (int i = 0; i < List->Count(); ++i)
        Steps.push_back(List->Get(i));
    return true;
}
