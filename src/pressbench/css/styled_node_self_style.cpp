// The node's own style sheet (style attribute, declarations added by code,
// presentational hints), its class list and the attribute overrides that
// feed them.

#include "pressbench/css/styled_node.h"

#include "pressbench/css/climb_memo.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/element_style.h"

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Wraps a bare declaration list in a rule so that the sheet parser accepts it: "color:red" becomes
// "*{color:red}".
QString AsRule(const QString& Declarations)
{
    return QStringLiteral("*{") + Declarations + u'}';
}

// Removes from the declaration list List every property that Text
// declares; False when Text declares nothing.
bool RemoveRedeclared(QString& List, const QString& Text)
{
    // Both lists get the same weight because only the property names matter here. With List
    // "color:red;width:5px" and Text "color:blue", color leaves List and width stays; the caller
    // then appends Text. List is untouched when the result is False.
    TCSSStyleSheet Old, New;
    Old.Parse(AsRule(List), CSSWeightSpecificity);
    New.Parse(AsRule(Text), CSSWeightSpecificity);
    if (New.fSections.empty())
        return false;
    if (!Old.fSections.empty()) {
        for (const TCSSValue& V : New.fSections.front()->Values)
            Old.RemoveProperty(V.NameToken.Name);
        List = Old.AsInlineString();
    }
    return true;
}

// Elements made from the same markup (the cells of a table) carry equal
// hint and virtual texts: one stored copy serves them all. Hostile
// documents with endless distinct texts stop filling the pool.
void ShareText(QString& Text)
{
    // Pool and lock are shared by all threads. A hit makes Text point at the pooled string's
    // buffer, which QString's implicit sharing allows. Once 4096 texts are stored, lookups still
    // work but nothing is added; texts above 256 characters bypass the pool altogether.
    static QMutex Lock;
    static QSet<QString> Pool;
    constexpr qsizetype MaxEntries = 4096;
    constexpr qsizetype MaxLength = 256;
    if (Text.size() > MaxLength)
        return;
    const QMutexLocker Locker(&Lock);
    if (const auto Found = Pool.constFind(Text); Found != Pool.constEnd())
        Text = *Found;
    else if (Pool.size() < MaxEntries)
        Pool.insert(Text);
}

// The closing semicolon is what lets the next call append directly; without it "color:red" and
// "width:5px" would run together into one broken declaration.
void AppendDeclarations(QString& List, const QString& Text)
{
    List += Text;
    if (!List.endsWith(u';'))
        List += u';';
    ShareText(List);
}

}  // namespace

// ---------------------------------------------------------------------------
// The self style sheet

std::shared_ptr<TCSSStyleSheet> TStyledHTMLNode::NewSelfStyleSheet() const
{
    // The parse order matters: hints first, then the style attribute, then the virtual
    // declarations. The last two carry the same weight, so only their order tells them apart.
    auto Sheet = std::make_shared<TCSSStyleSheet>(true);
    if (!HintSelfStyle().isEmpty())
        Sheet->ParseHint(HintSelfStyle(), false);
    const QString Attr = SelfStyle();
    if (!Attr.isEmpty())
        Sheet->Parse(AsRule(Attr), CSSWeightStyleAttribute);
    if (!VirtualSelfStyle().isEmpty())
        Sheet->Parse(AsRule(VirtualSelfStyle()), CSSWeightStyleAttribute);
    return Sheet;
}

// The flag is set even when all three texts are empty, so a null sheet with efSelfStyleProcessed
// means "looked at, nothing there". It has to be set last, because FreeSelfStyleSheet clears it.
void TStyledHTMLNode::BuildSelfStyleSheet()
{
    FreeSelfStyleSheet();
    if (!HintSelfStyle().isEmpty() || !VirtualSelfStyle().isEmpty() || !SelfStyle().isEmpty())
        SelfStyleSheet = NewSelfStyleSheet();
    Flags.Include(efSelfStyleProcessed);
}

// RefCounter counts the holders beyond the first. If A builds a sheet and B and C share it, the
// counter is 2; when B lets go it is 1. The early return also covers a node sharing with itself,
// whose sheet would otherwise be released before it is read.
void TStyledHTMLNode::ShareSelfStyleSheet(const TStyledHTMLNode& Source)
{
    if (Source.SelfStyleSheet == SelfStyleSheet)
        return;
    FreeSelfStyleSheet();
    SelfStyleSheet = Source.SelfStyleSheet;
    if (SelfStyleSheet)
        ++SelfStyleSheet->RefCounter;
    Flags.Include(efSelfStyleProcessed);
}

void TStyledHTMLNode::FreeSelfStyleSheet()
{
    // A sharer that lets go no longer counts, so the last holder may
    // change the sheet in place again.
    if (SelfStyleSheet && SelfStyleSheet->RefCounter > 0)
        --SelfStyleSheet->RefCounter;
    SelfStyleSheet.reset();
    Flags.Exclude(efSelfStyleProcessed);
}

// Call this before any change to SelfStyleSheet, or the change shows up in every sharer. The
// private sheet is rebuilt from the node's own texts, not copied from the shared one. The old
// counter must drop before the pointer is replaced.
void TStyledHTMLNode::UniqueSelfStyle()
{
    if (!SelfStyleSheet || SelfStyleSheet->RefCounter == 0)
        return;
    std::shared_ptr<TCSSStyleSheet> Own = NewSelfStyleSheet();
    --SelfStyleSheet->RefCounter;
    SelfStyleSheet = std::move(Own);
}

void TStyledHTMLNode::ForgetComputedValues()
{
    StyleChanged(true);
    if (FStyle) {
        FStyle->PropertySet.reset();
        FStyle->FProps.clear();
        CSSStylesReshaped();
    }
}

// An existing snapshot is kept, so several changes in a row still compare against the values from
// before the first one. Call it ahead of ForgetComputedValues, which empties the properties to be
// saved.
void TStyledHTMLNode::SnapshotLastValues()
{
    if (FStyle && FStyle->FLastProps.empty())
        FStyle->SaveLastProps();
}

void TStyledHTMLNode::WriteStyleAttribute()
{
    SetAttr(QStringLiteral("style"), SelfStyleSheet->AsInlineString());
}

// Common path for declarations that go straight into the sheet. A missing sheet is first built
// from the stored texts, so Text joins the existing declarations instead of replacing them. A
// SetWeight of 0 stands for the style attribute's weight; hints ignore SetWeight.
void TStyledHTMLNode::InternalAddCSS(const QString& Text, bool UpdateStyleAttr, bool AsHint, qint64 SetWeight)
{
    SnapshotLastValues();
    if (SelfStyleSheet) {
        UniqueSelfStyle();
    } else {
        SelfStyleSheet = NewSelfStyleSheet();
        Flags.Include(efSelfStyleProcessed);
    }
    if (AsHint)
        SelfStyleSheet->ParseHint(Text, false);
    else
        SelfStyleSheet->Parse(AsRule(Text), SetWeight == 0 ? CSSWeightStyleAttribute : SetWeight, false);
    if (UpdateStyleAttr)
        WriteStyleAttribute();
    ForgetComputedValues();
}

void TStyledHTMLNode::AddCSS(const QString& css, bool UpdateStyleAttr, qint64 AWeight)
{
    InternalAddCSS(css, UpdateStyleAttr, false, AWeight);
}

void TStyledHTMLNode::AddCSSRecursive(const QString& CSS, bool UpdateStyleAttr)
{
    HtWalkSubtree<char>(
        this,
        [&](THtNode* N, char*, char&) {
            auto* S = dynamic_cast<TStyledHTMLNode*>(N);
            // Display() also answers inline for a node without a computed style, so such nodes are
            // skipped along with text runs and inline elements.
            if (!S || S->IsTextRun() || S->Display() == dsInline)
                return false;
            S->AddCSS(CSS, UpdateStyleAttr, 0);
            return true;
        },
        [](THtNode*, char&) {});
}

// Callers store Declarations in the hint or virtual text first. That is why nothing is lost when
// no sheet exists: clearing the flag is enough, and the next build reads the stored text.
void TStyledHTMLNode::ParkOrAdd(const QString& Declarations, bool AsHint)
{
    if (SelfStyleSheet) {
        InternalAddCSS(Declarations, false, AsHint, CSSWeightStyleAttribute);
    } else {
        Flags.Exclude(efSelfStyleProcessed);
        StyleChanged(true);
    }
}

TStyledHTMLNode::TSelfStyleTexts& TStyledHTMLNode::SelfStyleTexts()
{
    if (!FSelfStyleTexts)
        FSelfStyleTexts = std::make_unique<TSelfStyleTexts>();
    return *FSelfStyleTexts;
}

void TStyledHTMLNode::AddVirtualCSS(const QString& css)
{
    if (FHintMode) {
        MergeHintStyle(css, nullptr);
        return;
    }
    if (IsBlankStr(css))
        return;
    QString& Virtual = SelfStyleTexts().Virtual;
    // Drops the older values of the properties css declares, so repeated calls replace instead of
    // piling up. If css declares nothing, the stored list stays as it was.
    if (!Virtual.isEmpty() && !RemoveRedeclared(Virtual, css))
        return;
    AppendDeclarations(Virtual, css);
    ParkOrAdd(css, false);
}

void TStyledHTMLNode::AddVirtualCSS2(const QString& CSSName, const QString& CSSValue)
{
    if (IsBlankStr(CSSValue))
        return;
    const QString Declaration = CSSName + u':' + CSSValue + u';';
    if (FHintMode) {
        MergeHintStyle(Declaration, &CSSName);
        return;
    }
    QString& Virtual = SelfStyleTexts().Virtual;
    // A cheap text test that avoids parsing when the name cannot be present. It may hit by
    // accident, as "color" does in "background-color", which merely costs a parse, since removal
    // goes by property name.
    if (Virtual.contains(CSSName)) {
        TCSSStyleSheet Sheet;
        Sheet.Parse(AsRule(Virtual), CSSWeightSpecificity);
        Sheet.RemoveProperty(CSSName);
        Virtual = Sheet.AsInlineString();
    }
    AppendDeclarations(Virtual, Declaration);
    ParkOrAdd(Declaration, false);
}

void TStyledHTMLNode::MergeHintStyle(const QString& Text, const QString* PropName)
{
    if (IsBlankStr(Text))
        return;
    QString& Hint = SelfStyleTexts().Hint;
    // A given PropName lets the costly parse be skipped when the hint text does not mention it.
    // With a null PropName, a non-empty hint text is always checked against Text.
    if (!Hint.isEmpty() && (!PropName || Hint.contains(*PropName)) && !RemoveRedeclared(Hint, Text))
        return;
    AppendDeclarations(Hint, Text);
    ParkOrAdd(Text, true);
}

void TStyledHTMLNode::CSS(const QString& Value)
{
    AddVirtualCSS(Value);
}

// Works on the built sheet alone: without one, or when the property has no value in it, nothing
// happens. The hint and virtual texts are not edited. Unsharing comes before the removal so that
// other holders keep the property.
void TStyledHTMLNode::ClearCSS(const QString& PropName, bool UpdateStyleAttr)
{
    if (!SelfStyleSheet || SelfStyleSheet->ValuebyName(PropName).isEmpty())
        return;
    SnapshotLastValues();
    UniqueSelfStyle();
    SelfStyleSheet->RemoveProperty(PropName);
    if (UpdateStyleAttr)
        WriteStyleAttribute();
    ForgetComputedValues();
}

void TStyledHTMLNode::ClearCSSRecursive(const QString& PropName, bool UpdateStyleAttr)
{
    HtWalkSubtree<char>(
        this,
        [&](THtNode* N, char*, char&) {
            // Unlike AddCSSRecursive, this does not skip inline elements.
            if (auto* S = dynamic_cast<TStyledHTMLNode*>(N))
                S->ClearCSS(PropName, UpdateStyleAttr);
            return true;
        },
        [](THtNode*, char&) {});
}

void TStyledHTMLNode::ParseAttributeAsHint(const QString& Param, const QString& Value)
{
    // Restores the outer mode on the way out, so nested calls nest.
    struct TModeGuard
    {
        bool& Mode;
        const bool Outer;
        ~TModeGuard() { Mode = Outer; }
    } Guard{FHintMode, FHintMode};
    // While this is set, AddVirtualCSS and AddVirtualCSS2 called from ParseAttribute write to the
    // hint text instead of the virtual one. The guard has already saved the previous mode, and
    // restores it on an exception too.
    FHintMode = true;
    ParseAttribute(Param, Value);
}

// ---------------------------------------------------------------------------
// Classes

void TStyledHTMLNode::UpdateClasses()
{
    FClassHashes.clear();
    QString Text = StyleClass().trimmed();
    if (Text.isEmpty())
        return;
    for (QChar& C : Text)
        if (C == u'\t' || C == u'\n' || C == u'\f' || C == u'\r') {
            C = u' ';
            // SetStyleClass looks for spaces only, so a list separated by tabs or line breaks is
            // recognised here. Trimming came first, so whitespace at the ends does not count.
            Flags.Include(efMultiClass);
        }
    const QString Lower = HtAsciiLower(Text);
    // Lowering ASCII letters keeps the length, so the same offsets fit both strings. "Foo bar"
    // gives the records foo/Foo and bar/bar; in the second, o shares the buffer of s. The hash is
    // taken from the lower-case form.
    auto Add = [&](qsizetype From, qsizetype Len) {
        TCSSClassRec R;
        R.s = Lower.mid(From, Len);
        R.o = Text.mid(From, Len);
        if (R.o == R.s)
            R.o = R.s;
        R.hash = HashStrRS(R.s.constData(), int(R.s.size()));
        FClassHashes.push_back(std::move(R));
    };
    if (!Flags.Has(efMultiClass)) {
        Add(0, Text.size());
        return;
    }
    for (qsizetype i = 0; i < Text.size();) {
        while (i < Text.size() && Text[i] == u' ')
            ++i;
        const qsizetype Start = i;
        while (i < Text.size() && Text[i] != u' ')
            ++i;
        if (i > Start)
            Add(Start, i - Start);
    }
}

void TStyledHTMLNode::SetStyleClass(const QString& Value)
{
    THtmlNode::SetStyleClass(Value);
    // Must precede UpdateClasses, which can set this flag but does not clear it, and which picks
    // the single-class path by it.
    Flags.Set(efMultiClass, Value.contains(u' '));
    UpdateClasses();
    StyleChanged(true);
}

void TStyledHTMLNode::AddClass(const QString& CSSClass)
{
    const QString Current = StyleClass();
    // The added spaces make this a whole-word test, so "btn" is not found in "btn-large". It is
    // case-sensitive.
    if ((u' ' + Current + u' ').contains(u' ' + CSSClass + u' '))
        return;
    SetStyleClass(Current + u' ' + CSSClass);
    StyleChanged(true);
}

void TStyledHTMLNode::RemoveClass(const QString& CSSClass)
{
    if (!HasAttribute(u"class"))
        return;
    QStringList Items = StyleClass().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Ignores case and stops at the first match, so one entry is removed per call.
    const auto It = std::find_if(Items.begin(), Items.end(),
                                 [&](const QString& C) { return C.compare(CSSClass, Qt::CaseInsensitive) == 0; });
    if (It == Items.end())
        return;
    Items.erase(It);
    SetStyleClass(Items.join(u' ').trimmed());
    StyleChanged(true);
    UpdatePseudoClasses();
}

bool TStyledHTMLNode::HasClass(const QString& CSSClass) const
{
    // Compares with the lower-cased form, so a match needs CSSClass in lower case.
    return std::any_of(FClassHashes.begin(), FClassHashes.end(),
                       [&](const TCSSClassRec& R) { return R.s == CSSClass; });
}

// ---------------------------------------------------------------------------
// Attribute overrides

bool TStyledHTMLNode::SetAttribute(const QString& Name, const QString& Value)
{
    // When the base class reports False, neither the hints nor the style state are touched.
    if (!THtmlNode::SetAttribute(Name, Value))
        return false;
    ParseAttributeAsHint(Name, Value);
    UpdatePseudoClasses();
    StyleChanged(false);
    return true;
}

void TStyledHTMLNode::ParseAttributes(THtmlParser* HP)
{
    THtmlNode::ParseAttributes(HP);
    if (!FAttributes)
        return;
    // Copies: reading an attribute may write others (id, style).
    const std::vector<THtAttribute> Parsed = FAttributes->List();
    // An attribute written without a value is passed on as a null string.
    for (const THtAttribute& A : Parsed)
        ParseAttributeAsHint(A.Name, A.Valueless ? QString() : A.Value);
}

void TStyledHTMLNode::SetOuterHTML(const QString& Value)
{
    // The sheet was built from the old attributes, so it is released, and its flag cleared, before
    // the markup is replaced.
    FreeSelfStyleSheet();
    THtmlNode::SetOuterHTML(Value);
}
