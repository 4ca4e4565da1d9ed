/*
 * Holds one compound selector per object, linked through Left from the rightmost compound to the
 * leftmost. Parts are gathered first (AddClass, AddPseudo, AttrText), then Compile turns the
 * attribute text into Conditions and picks a test variant for each compound in the chain. Test
 * relies on both results, so Compile has to run after the last part is set. Test answers for a
 * single compound against one node and does not follow Left. Specificity and AsString do walk the
 * whole chain.
 */
#include "pressbench/css/css_selector.h"

#include "pressbench/css/styled_node.h"
#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Bounds of nth numbers: far beyond any sibling count, far from overflow.
constexpr qint64 NthLimit = 1000000000;

// Tab, line feed, form feed, carriage return and space only. QChar::isSpace would also accept
// characters such as the no-break space, which do not separate words in an attribute.
bool IsAttrWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x09 || u == 0x0A || u == 0x0C || u == 0x0D || u == 0x20;
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsOperatorChar(QChar c)
{
    return c == u'^' || c == u'$' || c == u'*' || c == u'~' || c == u'|';
}

// Call it only for a character that IsOperatorChar accepts: the default branch stands for '|' and
// would take anything else as well.
quint8 OperatorCode(QChar c)
{
    switch (c.unicode()) {
    case u'^': return coPrefix;
    case u'$': return coSuffix;
    case u'*': return coContains;
    case u'~': return coWord;
    default: return coDashMatch;
    }
}

bool WordListContains(const QString& A, const QString& C)
{
    // A word cut from A is never empty and never holds white space, so such a C cannot match. With
    // A "foo bar", C "bar" matches and "foo bar" does not.
    if (C.isEmpty() || std::any_of(C.begin(), C.end(), IsAttrWhiteSpace))
        return false;
    qsizetype i = 0;
    const qsizetype n = A.size();
    while (i < n) {
        while (i < n && IsAttrWhiteSpace(A[i]))
            ++i;
        const qsizetype Start = i;
        while (i < n && !IsAttrWhiteSpace(A[i]))
            ++i;
        if (i > Start && QStringView(A).mid(Start, i - Start) == C)
            return true;
    }
    return false;
}

// Reads "digits" at Pos (capped at NthLimit); false when there is none.
bool ReadNthDigits(const QString& T, qsizetype& Pos, qint64& Value)
{
    const qsizetype Start = Pos;
    Value = 0;
    while (Pos < T.size() && IsAsciiDigit(T[Pos])) {
        // Capping at every digit keeps the product within ten times NthLimit, so a very long
        // number cannot overflow. The remaining digits are still consumed, which leaves Pos after
        // the number.
        Value = std::min(NthLimit, Value * 10 + (T[Pos].unicode() - u'0'));
        ++Pos;
    }
    return Pos > Start;
}

void SkipBlanks(const QString& T, qsizetype& Pos)
{
    while (Pos < T.size() && T[Pos] == u' ')
        ++Pos;
}

// An+B in the CSS syntax (blanks only around the sign before B).
bool ParseAnPlusB(const QString& T, qint64& A, qint64& B)
{
    // "-2n+3" gives A = -2, B = 3; "n" gives A = 1, B = 0; "7" gives A = 0, B = 7. On failure A
    // and B may already have been written, so the caller must not use them.
    qsizetype Pos = 0;
    qint64 Sign = 1;
    if (Pos < T.size() && (T[Pos] == u'+' || T[Pos] == u'-'))
        Sign = T[Pos++] == u'-' ? -1 : 1;
    qint64 Digits = 0;
    const bool HasDigits = ReadNthDigits(T, Pos, Digits);
    if (Pos >= T.size() || (T[Pos] != u'n' && T[Pos] != u'N')) {
        A = 0;
        B = Sign * Digits;
        return HasDigits && Pos == T.size();
    }
    ++Pos;
    // A missing number before "n" means 1, so "-n+3" has A = -1.
    A = Sign * (HasDigits ? Digits : 1);
    B = 0;
    SkipBlanks(T, Pos);
    if (Pos == T.size())
        return true;
    // After "n" a sign is required, and ReadNthDigits takes none itself: "2n 3" and "2n + -3" both
    // fail.
    if (T[Pos] != u'+' && T[Pos] != u'-')
        return false;
    const qint64 BSign = T[Pos++] == u'-' ? -1 : 1;
    SkipBlanks(T, Pos);
    if (!ReadNthDigits(T, Pos, Digits))
        return false;
    B = BSign * Digits;
    return Pos == T.size();
}

// The inverse of ParseAnPlusB: 2 and 1 give "2n+1", -1 and 3 give "-n+3", 0 and 4 give "4". A
// negative Value brings its own minus sign.
QString NthText(qint32 Step, qint32 Value)
{
    if (Step == 0)
        return QString::number(Value);
    QString S = Step == 1 ? QString() : Step == -1 ? QStringLiteral("-") : QString::number(Step);
    S += u'n';
    if (Value > 0)
        S += u'+' + QString::number(Value);
    else if (Value < 0)
        S += QString::number(Value);
    return S;
}

bool IsNameStart(QChar c)
{
    // Characters from U+0080 to U+00FF are not accepted, so a value holding one is written as a
    // quoted string.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x100;
}

// A value that reads back as one identifier.
bool IsPlainName(const QString& Value)
{
    // A leading "-" needs a name start after it: "-a" is plain, while "-", "-1" and "--a" get
    // quotes.
    if (Value.isEmpty() || !(IsNameStart(Value[0]) || (Value[0] == u'-' && Value.size() > 1 && IsNameStart(Value[1]))))
        return false;
    return std::all_of(Value.begin(), Value.end(),
                       [](QChar c) { return IsNameStart(c) || IsAsciiDigit(c) || c == u'-'; });
}

// A value as a CSS string unless it is a plain name; "<" is escaped so that
// the text cannot close a style element.
QString ConditionValueText(const QString& Value)
{
    if (IsPlainName(Value))
        return Value;
    QString S = QStringLiteral("\"");
    for (const QChar c : Value) {
        if (c == u'"' || c == u'\\')
            S += u'\\' + QString(c);
        else if (c.unicode() < 0x20 || c == u'<' || c.unicode() == 0x7F)
            S += u'\\' + QString::number(c.unicode(), 16) + u' ';
        else
            S += c;
    }
    return S + u'"';
}

// A type, id or class name with "<" escaped, for the same reason.
QString SafeName(const QString& Name)
{
    return Name.contains(u'<') ? QString(Name).replace(u'<', QStringLiteral("\\3c ")) : Name;
}

// One condition of the attribute text in selector syntax.
QString ConditionText(QStringView Part)
{
    if (Part == QStringView(&CSSAttrInvalid, 1))
        return QStringLiteral("[]");
    QString Flag;
    // The flag is a marker and one letter at the very end. It is cut off before the value is
    // taken, or it would end up inside the quotes.
    if (Part.size() >= 2 && Part[Part.size() - 2] == CSSAttrFlag) {
        Flag = u' ' + Part.right(1).toString();
        Part.chop(2);
    }
    const qsizetype Eq = Part.indexOf(u'=');
    if (Eq < 0)
        return u'[' + Part.toString() + Flag + u']';
    // The left part keeps the operator character and "=", so "class~=a b" becomes [class~="a b"].
    // Splitting at the first "=" leaves any later one in the value.
    return u'[' + Part.left(Eq + 1).toString() + ConditionValueText(Part.mid(Eq + 1).toString()) + Flag + u']';
}

}  // namespace

// ---------------------------------------------------------------------------
// Records and helpers

TCSSClassRec TCSSClassRec::FromText(const QString& Text)
{
    // Trims blanks and control characters at both ends. The spelling is kept in o, its lower-case
    // form in s, and the hash is taken from s, so that "Foo" and "foo" share a hash and
    // TestClasses can serve both case modes.
    qsizetype First = 0;
    qsizetype Last = Text.size();
    while (First < Last && Text[First].unicode() < 0x21)
        ++First;
    while (Last > First && Text[Last - 1].unicode() < 0x21)
        --Last;
    TCSSClassRec R;
    R.o = First == 0 && Last == Text.size() ? Text : Text.mid(First, Last - First);
    R.s = HtAsciiLower(R.o);
    R.hash = HashStrRS(R.s.constData(), int(R.s.size()));
    return R;
}

bool CSSConditionOpMatches(quint8 Op, const QString& A, const QString& C)
{
    // An empty C is refused for prefix, suffix and substring, because startsWith, endsWith and
    // contains would accept it for any A. For the dash match, "en" accepts "en" and "en-US" but
    // not "english"; the size check must come before A[C.size()] is read.
    switch (Op) {
    case coEquals: return A == C;
    case coPrefix: return !C.isEmpty() && A.startsWith(C);
    case coSuffix: return !C.isEmpty() && A.endsWith(C);
    case coContains: return !C.isEmpty() && A.contains(C);
    case coWord: return WordListContains(A, C);
    case coDashMatch: return A == C || (A.size() > C.size() && A.startsWith(C) && A[C.size()] == u'-');
    case coPresence: return true;
    default: return false;
    }
}

bool IsHtmlCaseAttribute(const QString& Name)
{
    static const std::array<QStringView, 46> Names = {
        u"accept",     u"accept-charset", u"align",     u"alink",    u"axis",     u"bgcolor", u"charset",
        u"checked",    u"clear",          u"codetype",  u"color",    u"compact",  u"declare", u"defer",
        u"dir",        u"direction",      u"disabled",  u"enctype",  u"face",     u"frame",   u"hreflang",
        u"http-equiv", u"lang",           u"language",  u"link",     u"media",    u"method",  u"multiple",
        u"nohref",     u"noresize",       u"noshade",   u"nowrap",   u"readonly", u"rel",     u"rev",
        u"rules",      u"scope",          u"scrolling", u"selected", u"shape",    u"target",  u"text",
        u"type",       u"valign",         u"valuetype", u"vlink"};
    // The shortest listed names have 3 characters and the longest, "accept-charset", has 14. These
    // bounds reject other lengths before a lower-case copy is made, and must be widened if a name
    // outside them is added.
    if (Name.size() < 3 || Name.size() > 14)
        return false;
    const QString Lower = HtAsciiLower(Name);
    return std::find(Names.begin(), Names.end(), QStringView(Lower)) != Names.end();
}

// ---------------------------------------------------------------------------
// Construction

TCSSSelector::TCSSSelector(std::unique_ptr<TCSSSelector> ALeft) : FLeft(std::move(ALeft))
{}

// Destroying the chain through FLeft alone would nest one destructor call per compound, so a very
// long selector could exhaust the stack. The loop keeps the depth constant.
TCSSSelector::~TCSSSelector()
{
    // Unlink the chain first so that each compound is freed without a left.
    std::unique_ptr<TCSSSelector> Next = std::move(FLeft);
    while (Next)
        Next = std::move(Next->FLeft);
}

void TCSSSelector::AddClass(const QString& Text)
{
    TCSSClassRec R = TCSSClassRec::FromText(Text);
    // ClassCount counts distinct spellings while Classes keeps repeats. For ".a.a" the count is 1,
    // which TestClasses compares with the element's classes, but Specificity still adds 16 twice.
    if (std::none_of(Classes.begin(), Classes.end(), [&](const TCSSClassRec& C) { return C.o == R.o; }))
        ++ClassCount;
    Classes.push_back(std::move(R));
}

void TCSSSelector::AddPseudo(const QString& Name, std::span<const TCSSToken> Args)
{
    int Value = pcUnknown;
    if (!TryEnumValueFromName(QStringLiteral("pc"), Name, QMetaEnum::fromType<TCSSPseudoClass>(), Value))
        Value = pcUnknown;
    const auto PC = TCSSPseudoClass(Value);
    // A repeated pseudo-class leaves PseudoCount as it is, so ":hover:hover" weighs 16, not 32.
    // Names that are not found all share pcUnknown.
    if (Pseudo.Contains(PC))
        return;
    Pseudo += PC;
    ++PseudoCount;
    if (FirstPseudo == pcNone)
        FirstPseudo = PC;
    if (!Args.empty())
        SetNthArgument(Args);
}

void TCSSSelector::SetNthArgument(std::span<const TCSSToken> Args)
{
    // Zeroed first, so an unreadable argument leaves 0 and 0. NthMatches then accepts position 0
    // alone, whereas the first sibling has position 1.
    NthStep = 0;
    NthValue = 0;
    QString Text;
    qsizetype Significant = 0;
    const TCSSToken* Single = nullptr;
    for (const TCSSToken& T : Args) {
        if (T.CType == ctComment)
            continue;
        if (T.CType == ctSpace) {
            Text += u' ';
            continue;
        }
        Text += T.Name;
        // Holds the latest significant token if it is a number, so together with Significant == 1
        // it means that the argument is that number and nothing else but blanks or comments.
        Single = T.CType == ctNumber ? &T : nullptr;
        ++Significant;
    }
    Text = Text.trimmed();
    qint64 A = 0;
    qint64 B = 0;
    if (Significant == 1 && Single) {
        // A plain number, fractions rounded to even as before.
        const double V = std::nearbyint(FastStrToFloat(Single->Name));
        // Clamped before the cast, because converting a double outside the integer's range is
        // undefined.
        B = qint64(std::clamp(V, double(-NthLimit), double(NthLimit)));
    } else if (Text == u"odd") {
        A = 2;
        B = 1;
    } else if (Text == u"even") {
        A = 2;
    } else if (!ParseAnPlusB(Text, A, B)) {
        return;
    }
    // The casts lose nothing: each path keeps both numbers within NthLimit, which fits 32 bits.
    NthStep = qint32(A);
    NthValue = qint32(B);
}

bool TCSSSelector::NthMatches(qint64 Position) const
{
    // Handled apart because a remainder by zero is undefined.
    if (NthStep == 0)
        return Position == NthValue;
    // Looks for a k >= 0 with Position = NthStep * k + NthValue. For 2n+1 at position 5, Delta is
    // 4 and k is 2. For -n+3, position 2 gives Delta -1 and k = 1, a match, but position 4 gives k
    // = -1 and fails.
    const qint64 Delta = Position - NthValue;
    return Delta % NthStep == 0 && Delta / NthStep >= 0;
}

// Splits AttrText into conditions, each a name, an optional operator character, "=" and a value,
// or a bare name, with an optional flag at the end. Clearing first lets it run again after the
// text has changed.
void TCSSSelector::CompileAttributes()
{
    Conditions.clear();
    if (AttrText.isEmpty())
        return;
    for (QStringView Part : QStringView(AttrText).split(CSSAttrSeparator)) {
        TCSSCondition C;
        if (Part == QStringView(&CSSAttrInvalid, 1)) {
            // An invalid condition is kept, not skipped: TestAttributes fails on it, so the whole
            // compound matches nothing. Dropping it would make the selector match more.
            C.Invalid = true;
            C.Name = Part.toString();
            Conditions.push_back(std::move(C));
            continue;
        }
        bool CaseFlag = false;
        // The flag goes first, since it follows the value. "i" asks for a comparison without case;
        // "s" leaves IgnoreCase off and, through CaseFlag, also turns off the HTML case rule
        // below.
        if (Part.size() >= 2 && Part[Part.size() - 2] == CSSAttrFlag) {
            C.IgnoreCase = Part.back() == u'i';
            CaseFlag = Part.back() == u's';
            Part.chop(2);
        }
        const qsizetype Eq = Part.indexOf(u'=');
        if (Eq >= 0) {
            QStringView Name = Part.left(Eq);
            C.Value = Part.mid(Eq + 1).toString();
            // For "href^=x" the part before "=" is "href^": its last character sets the operator
            // and is then removed, leaving "href". With a plain "=" Op keeps its initial value.
            if (!Name.isEmpty() && IsOperatorChar(Name.back())) {
                C.Op = OperatorCode(Name.back());
                Name.chop(1);
            }
            C.Name = Name.toString();
        } else {
            C.Name = Part.toString();
            C.Op = coPresence;
        }
        C.HtmlCase = !CaseFlag && IsHtmlCaseAttribute(C.Name);
        Conditions.push_back(std::move(C));
    }
}

void TCSSSelector::Compile()
{
    for (TCSSSelector* S = this; S; S = S->Left()) {
        if (!S->AttrText.isEmpty())
            S->CompileAttributes();
        S->ChooseTest();
    }
}

// Picks a variant that skips the tests for parts this compound does not have; any combination
// without its own variant stays General. "div.a" gets TypeAndClasses and "#x" IdOnly, while
// "a:hover" and "#x.a" stay General. A new kind of part must be considered here, or the short
// variants would ignore it.
void TCSSSelector::ChooseTest()
{
    const bool HasType = !Universal && !Tag.isEmpty();
    const bool HasId = !Id.isEmpty();
    const bool HasClasses = !Classes.empty();
    const bool HasAttrs = !AttrText.isEmpty();
    // Pseudo-elements count too: a variant that skipped them could answer
    // otherwise than the general test for a state without them.
    const bool HasPseudo = !Pseudo.IsEmpty();
    using enum TCSSTestVariant;
    FVariant = General;
    if (HasId) {
        if (!Universal && !HasType && !HasClasses && !HasAttrs && !HasPseudo)
            FVariant = IdOnly;
    } else if (Universal) {
        if (!HasClasses && !HasAttrs && !HasPseudo)
            FVariant = Always;
    } else if (HasAttrs) {
        if (!HasType && !HasClasses)
            FVariant = HasPseudo ? PseudoAndAttributes : AttributesOnly;
    } else if (HasClasses) {
        FVariant = HasPseudo ? (HasType ? General : ClassesAndPseudo) : (HasType ? TypeAndClasses : ClassesOnly);
    } else if (HasType && !HasPseudo) {
        FVariant = TypeOnly;
    }
}

// ---------------------------------------------------------------------------
// The compound test

bool TCSSSelector::Test(const TStyledHTMLNode& Node, TCSSPseudo State) const
{
    using enum TCSSTestVariant;
    switch (FVariant) {
    case Always: return true;
    case TypeOnly: return TestType(Node);
    case IdOnly: return TestId(Node);
    case ClassesOnly: return TestClasses(Node);
    case TypeAndClasses: return TestType(Node) && TestClasses(Node);
    case PseudoAndAttributes: return TestPseudo(Node, State) && TestAttributes(Node);
    case AttributesOnly: return TestAttributes(Node);
    case ClassesAndPseudo: return TestClasses(Node) && TestPseudo(Node, State);
    case General: break;
    }
    return TestGeneral(Node, State);
}

bool TCSSSelector::TestGeneral(const TStyledHTMLNode& Node, TCSSPseudo State) const
{
    // The type, id, class and attribute tests each answer true when the compound lacks that part,
    // so none needs a condition here.
    return TestType(Node) && TestId(Node) && TestClasses(Node) && TestPseudo(Node, State) && TestAttributes(Node);
}

bool TCSSSelector::TestType(const TStyledHTMLNode& Node) const
{
    return Universal || Tag.isEmpty() || Tag == Node.Tag();
}

bool TCSSSelector::TestId(const TStyledHTMLNode& Node) const
{
    return Id.isEmpty() || Id == Node.GetAttribute(u"id");
}

bool TCSSSelector::TestClasses(const TStyledHTMLNode& Node) const
{
    if (Classes.empty())
        return true;
    const auto& Own = Node.ClassHashes();
    // An early exit: an element with one class cannot satisfy ".a.b". ClassCount is used and not
    // Classes.size(), so that ".a.a" can still match an element with the single class "a".
    if (qsizetype(Own.size()) < ClassCount)
        return false;
    const bool AnyCase = Node.IsQuirksMode();
    return std::all_of(Classes.begin(), Classes.end(), [&](const TCSSClassRec& C) {
        return std::any_of(Own.begin(), Own.end(), [&](const TCSSClassRec& R) {
            // The hash rules out most classes cheaply, and comparing s guards against two names
            // with equal hashes. Outside quirks mode o must agree too, so ".foo" matches class
            // "Foo" only in quirks mode.
            return R.hash == C.hash && R.s == C.s && (AnyCase || R.o == C.o);
        });
    });
}

bool TCSSSelector::TestPseudo(const TStyledHTMLNode& Node, TCSSPseudo State) const
{
    // The nth position comes from the node and not from State. Once it matches, pcNthChild is
    // added to the state so that ContainsAll has only the remaining pseudo-classes left to decide.
    // The index counts from 0 and positions from 1: ChildIndex 2 is position 3.
    if (Pseudo.Contains(pcNthChild))
        return NthMatches(qint64(Node.ChildIndex()) + 1) && (State + pcNthChild).ContainsAll(Pseudo);
    if (Pseudo.Contains(pcNthOfType))
        return NthMatches(qint64(Node.TagIndex()) + 1) && (State + pcNthOfType).ContainsAll(Pseudo);
    return State.ContainsAll(Pseudo);
}

bool TCSSSelector::TestAttributes(const TStyledHTMLNode& Node) const
{
    if (AttrText.isEmpty())
        return true;
    const THtAttributes* Attrs = Node.Attributes();
    if (!Attrs)
        return false;
    for (const TCSSCondition& C : Conditions) {
        int Index = 0;
        // The attribute must exist whatever the operator is, so this check also settles
        // coPresence.
        if (C.Invalid || !Attrs->Find(C.Name, Index))
            return false;
        if (C.Op == coPresence)
            continue;
        const THtAttribute& Attr = Attrs->List()[size_t(Index)];
        // An attribute written without a value is compared as an empty string.
        QString A = Attr.Valueless ? QString() : Attr.Value;
        QString V = C.Value;
        if (C.IgnoreCase) {
            A = HtAsciiLower(A);
            V = HtAsciiLower(V);
        }
        if (CSSConditionOpMatches(C.Op, A, V))
            continue;
        // Reached only when the comparison above failed. For the names in IsHtmlCaseAttribute a
        // second try ignores ASCII case, so [type=TEXT] matches type="text", but not for
        // case-sensitive attributes nor for svg and math elements or their descendants. With the
        // "i" flag both sides were already lower case, so a second try could change nothing.
        const bool HtmlNamespace = !Attrs->CaseSensitive && Node.Tag() != u"svg" && Node.Tag() != u"math"
                                   && !Node.HasParentTag(u"svg") && !Node.HasParentTag(u"math");
        if (!C.HtmlCase || C.IgnoreCase || !HtmlNamespace
            || !CSSConditionOpMatches(C.Op, HtAsciiLower(A), HtAsciiLower(V)))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Specificity and text

int TCSSSelector::ChainLength() const
{
    int N = 0;
    for (const TCSSSelector* S = this; S; S = S->Left())
        ++N;
    return N;
}

quint32 TCSSSelector::Specificity() const
{
    // A type weighs 1, a class, pseudo-class or attribute condition 16, and an id 256, summed over
    // the whole chain. "div#a.b.c:hover" gives 1 + 256 + 32 + 16 = 305.
    qint64 Sum = 0;
    for (const TCSSSelector* S = this; S; S = S->Left()) {
        if (!S->Universal && !S->Tag.isEmpty())
            Sum += 1;
        Sum += 16 * qint64(S->Classes.size());
        Sum += 16 * qint64(S->PseudoCount);
        if (!S->Id.isEmpty())
            Sum += 256;
        // Conditions are counted by their separators: two conditions have one separator and add
        // 32.
        if (!S->AttrText.isEmpty())
            Sum += 16 * (qint64(S->AttrText.count(CSSAttrSeparator)) + 1);
    }
    Sum += WeightAdjust;
    // The sum is signed and 64 bits wide because WeightAdjust may pull it below zero; it is then
    // held within the range of quint32 and does not wrap around.
    return Sum < 0 ? 0 : quint32(std::min<qint64>(Sum, 0xFFFFFFFF));
}

QString TCSSSelector::CompoundText() const
{
    QString S = SafeName(Tag);
    if (!Id.isEmpty())
        S += u'#' + SafeName(Id);
    for (const TCSSClassRec& C : Classes)
        S += u'.' + SafeName(C.s);
    if (!AttrText.isEmpty())
        for (QStringView Part : QStringView(AttrText).split(CSSAttrSeparator))
            S += ConditionText(Part);
    if (PseudoCount > 0) {
        const QMetaEnum Names = QMetaEnum::fromType<TCSSPseudoClass>();
        // Pseudo-classes come out in the order of the enumeration, not as written. An enumerator
        // placed after pcUnknown would be left out.
        for (int PC = pcNone; PC <= pcUnknown; ++PC) {
            if (!Pseudo.Contains(TCSSPseudoClass(PC)))
                continue;
            // Cuts the "pc" prefix from the enumerator's name, so pcNthChild is written as
            // ":NthChild".
            S += u':' + QLatin1StringView(Names.valueToKey(PC)).mid(2);
            if ((PC == pcNthChild || PC == pcNthOfType) && (NthStep != 0 || NthValue != 0))
                S += u'(' + NthText(NthStep, NthValue) + u')';
        }
    }
    if (!NotSelectors.empty()) {
        QStringList Args;
        for (const auto& N : NotSelectors)
            Args << N->AsString();
        S += QStringLiteral(":not(") + Args.join(u',') + u')';
    }
    return S;
}

QString TCSSSelector::AsString() const
{
    QString Text;
    // Starts at the rightmost compound and puts each one in front of the text so far. Combinator
    // belongs to the compound on its right side: for "ul>li", "li" holds it, giving ">li" and then
    // "ul>li". The leftmost compound has no Left, so its Combinator is not written.
    for (const TCSSSelector* S = this; S; S = S->Left()) {
        QString Part = S->CompoundText();
        if (S->Left()) {
            static constexpr char16_t Chars[] = {u' ', u'>', u'+', u'~'};
            // The order of Chars must follow the combinator's ordinals; a value outside the table
            // is written as a blank.
            Part.prepend(QChar(S->Combinator < 4 ? Chars[S->Combinator] : u' '));
        }
        Text.prepend(Part);
    }
    return Text;
}
