#pragma once
// One compound selector of a style rule (type, id, classes, attribute
// conditions, pseudo-classes) with the chain of compounds to its left and the
// combinators between them: its compiled compound test, its specificity and
// its text form. The reader (css_selector_reader.h) builds the chain; the
// style sheet gives it weight and order; the matcher walks the chain.

#include "pressbench/css/css_tokenizer.h"

#include <QMetaEnum>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class TCSSSection;
class TStyledHTMLNode;

namespace CssSelectorKeywords {
Q_NAMESPACE

// Ordinals are the bits of TCSSPseudo and the order of the text form.
enum TCSSPseudoClass : quint8
{
    pcNone,
    pcLink,
    pcHover,
    pcActive,
    pcVisited,
    pcFocus,
    pcBefore,
    pcAfter,
    pcFirstLetter,
    pcFirstChild,
    pcLastChild,
    pcOnlyChild,
    pcNthChild,
    pcNthOfType,
    pcFirstOfType,
    pcLastOfType,
    pcChecked,
    pcEmpty,
    pcTarget,
    pcValid,
    pcInvalid,
    pcSelection,
    pcOnlyOfType,
    pcMarker,
    pcFocusWithin,
    pcRoot,
    pcUnknown
};
Q_ENUM_NS(TCSSPseudoClass)

}  // namespace CssSelectorKeywords

using CssSelectorKeywords::TCSSPseudoClass;
using enum CssSelectorKeywords::TCSSPseudoClass;

// A set of TCSSPseudoClass in 32 bits.
class TCSSPseudo
{
public:
    constexpr TCSSPseudo() = default;
    constexpr TCSSPseudo(std::initializer_list<TCSSPseudoClass> Members)
    {
        for (const TCSSPseudoClass M : Members)
            FBits |= Bit(M);
    }
    static constexpr TCSSPseudo FromBits(quint32 Bits)
    {
        TCSSPseudo P;
        P.FBits = Bits;
        return P;
    }

    constexpr quint32 Bits() const { return FBits; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool Contains(TCSSPseudoClass M) const { return (FBits & Bit(M)) != 0; }
    constexpr bool ContainsAll(TCSSPseudo Other) const { return (FBits & Other.FBits) == Other.FBits; }
    constexpr bool Intersects(TCSSPseudo Other) const { return (FBits & Other.FBits) != 0; }

    constexpr TCSSPseudo& operator+=(TCSSPseudoClass M)
    {
        FBits |= Bit(M);
        return *this;
    }
    constexpr TCSSPseudo& operator+=(TCSSPseudo Other)
    {
        FBits |= Other.FBits;
        return *this;
    }
    constexpr TCSSPseudo& operator-=(TCSSPseudo Other)
    {
        FBits &= ~Other.FBits;
        return *this;
    }
    friend constexpr TCSSPseudo operator+(TCSSPseudo A, TCSSPseudo B) { return A += B; }
    friend constexpr TCSSPseudo operator+(TCSSPseudo A, TCSSPseudoClass M) { return A += M; }
    friend constexpr TCSSPseudo operator-(TCSSPseudo A, TCSSPseudo B) { return A -= B; }
    friend constexpr bool operator==(TCSSPseudo, TCSSPseudo) = default;

private:
    static constexpr quint32 Bit(TCSSPseudoClass M) { return quint32(1) << unsigned(M); }
    quint32 FBits = 0;
};

// One class name; element nodes keep the same records for their own classes,
// so a class test compares hashes first.
struct TCSSClassRec
{
    QString s;        // trimmed, lower-cased in A-Z only
    QString o;        // trimmed, as written
    qint32 hash = 0;  // HashStrRS of s

    // The record of a class as written (trimmed of characters below U+0021).
    static TCSSClassRec FromText(const QString& Text);
};
using TClassesArray = std::vector<TCSSClassRec>;

// TCSSCondition::Op
enum TCSSConditionOp : quint8
{
    coEquals = 0,     // "="
    coPrefix = 1,     // "^="
    coSuffix = 2,     // "$="
    coContains = 3,   // "*="
    coWord = 4,       // "~="
    coDashMatch = 5,  // "|="
    coPresence = 7    // name alone
};

struct TCSSCondition
{
    QString Name;  // as written
    QString Value;
    quint8 Op = coEquals;
    bool IgnoreCase = false;  // "i" flag
    bool Invalid = false;     // unreadable; never matches
    bool HtmlCase = false;    // HTML compares the values without case, no "s" flag
};

// The attribute text: conditions joined by CSSAttrSeparator; a condition may
// end in CSSAttrFlag and "i" or "s"; an unreadable one is CSSAttrInvalid.
constexpr QChar CSSAttrSeparator = QChar(0x0001);
constexpr QChar CSSAttrFlag = QChar(0x0002);
constexpr QChar CSSAttrInvalid = QChar(0x0003);

// Longer selectors are unreadable, so that walking a chain stays bounded.
constexpr int CSSMaxCompounds = 256;

// Combinator of a compound to its Left.
enum TCSSCombinator : quint8
{
    ccDescendant = 0,
    ccChild = 1,
    ccNextSibling = 2,
    ccFollowingSibling = 3
};

// The compound-test variants Compile chooses among; each answers as the
// general test for the compounds it is chosen for.
enum class TCSSTestVariant : quint8
{
    General,
    Always,
    TypeOnly,
    IdOnly,
    ClassesOnly,
    TypeAndClasses,
    PseudoAndAttributes,
    AttributesOnly,
    ClassesAndPseudo
};

class TCSSSelector
{
public:
    // A compound whose Left is ALeft (owned); the general test until Compile.
    explicit TCSSSelector(std::unique_ptr<TCSSSelector> ALeft = nullptr);
    ~TCSSSelector();  // frees the chain without recursion
    TCSSSelector(const TCSSSelector&) = delete;
    TCSSSelector& operator=(const TCSSSelector&) = delete;

    // Appends a class record; ClassCount counts distinct written names.
    void AddClass(const QString& Text);
    // Adds a pseudo-class by name ("pc" + Name without "-", any ASCII case;
    // pcUnknown when none). Args are the tokens between the parentheses of
    // an nth argument (empty: none), read as An+B, "odd", "even" or a number.
    void AddPseudo(const QString& Name, std::span<const TCSSToken> Args = {});
    // Appends one TCSSCondition per condition of AttrText.
    void CompileAttributes();
    // CompileAttributes (when there is attribute text) and the choice of the
    // test, for this compound and on down the chain.
    void Compile();

    // The compound test of this compound alone (no combinators, no :not).
    bool Test(const TStyledHTMLNode& Node, TCSSPseudo State) const;
    // The test every variant must answer like.
    bool TestGeneral(const TStyledHTMLNode& Node, TCSSPseudo State) const;
    TCSSTestVariant TestVariant() const { return FVariant; }

    // Specificity of the chain from here leftwards, WeightAdjust included;
    // never negative.
    quint32 Specificity() const;
    // The selector text, e.g. "a>b.x:Hover".
    QString AsString() const;

    // Whether Position (1-based) is one of the nth argument's positions.
    bool NthMatches(qint64 Position) const;
    // Number of compounds from here leftwards.
    int ChainLength() const;

    TCSSSelector* Left() const { return FLeft.get(); }

    // Fields in the order of the model.
    TCSSPseudoClass FirstPseudo = pcNone;  // first pseudo-class added; never changed
    qint32 PseudoCount = 0;                // distinct pseudo-classes added
    quint8 Combinator = ccDescendant;      // relation to Left
    QString Tag;                           // lower-cased; "*" universal; empty none
    QString Id;
    QString AttrText;
    std::vector<TCSSCondition> Conditions;
    bool Universal = false;
    TClassesArray Classes;
    qint32 ClassCount = 0;  // distinct class names as written
    TCSSPseudo Pseudo;
    // The nth argument as An+B: position = NthStep * n + NthValue for some
    // n >= 0. "odd" is 2n+1, "even" 2n, a plain number k is 0n+k; an
    // unreadable or absent argument is 0n+0 and matches no position.
    qint32 NthStep = 0;
    qint32 NthValue = 0;
    std::vector<std::unique_ptr<TCSSSelector>> NotSelectors;  // one complex selector per :not argument
    TCSSSection* Section = nullptr;                           // set by TCSSSection::AddSelector
    quint32 Weight = 0;
    qint32 WeightAdjust = 0;  // subject only
    bool Nested = false;      // subject only
    qint32 Order = 0;
    qint32 StartPos = 0;  // subject only
    qint32 EndPos = 0;    // subject only

private:
    bool TestType(const TStyledHTMLNode& Node) const;
    bool TestId(const TStyledHTMLNode& Node) const;
    bool TestClasses(const TStyledHTMLNode& Node) const;
    bool TestPseudo(const TStyledHTMLNode& Node, TCSSPseudo State) const;
    bool TestAttributes(const TStyledHTMLNode& Node) const;
    void ChooseTest();
    void SetNthArgument(std::span<const TCSSToken> Args);
    QString CompoundText() const;

    std::unique_ptr<TCSSSelector> FLeft;
    TCSSTestVariant FVariant = TCSSTestVariant::General;
};

// Operator test of an attribute value A against a condition value C.
bool CSSConditionOpMatches(quint8 Op, const QString& A, const QString& C);
// Whether HTML compares the values of the attribute without case.
bool IsHtmlCaseAttribute(const QString& Name);
