/*
 * Decides whether a CSS @supports condition, a single declaration or a selector is supported.
 * Conditions are parsed by recursive descent, where std::nullopt means a syntax error and differs
 * from a plain false, which an enclosing "not" turns into true. A parenthesised group is tried as
 * a nested condition first and as a declaration second. Declarations are judged by the property's
 * bit word and keyword list, in a scan that checks tokens one by one and not their order or
 * number.
 */
#include "pressbench/dom/feature_queries.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/feature_query_tables.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace {

// A "(" at this level or deeper fails the whole condition.
constexpr int FqMaxLevel = 64;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Anything beyond ASCII counts, tested per UTF-16 unit, so both halves of a surrogate pair pass.
bool IsNameStart(QChar c)
{
    return IsLetter(c) || c == u'-' || c == u'_' || c.unicode() > 0x7F;
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || IsDigit(c);
}

// Control characters count as blank, U+0000 among them.
bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

QString Trim(QStringView S)
{
    qsizetype From = 0;
    qsizetype To = S.size();
    while (From < To && IsBlank(S[From]))
        ++From;
    while (To > From && IsBlank(S[To - 1]))
        --To;
    return S.mid(From, To - From).toString();
}

// Positions inside [.., End) of one text; U+0000 stands for the end.
class TFqCursor
{
public:
    TFqCursor(QStringView AText, qsizetype AFrom, qsizetype AEnd) : S(AText), I(AFrom), End(AEnd) {}

    // Reading at or past End is allowed, so callers look ahead without a length check.
    QChar At(qsizetype P) const { return P < End ? S[P] : QChar(0); }
    QChar Cur() const { return At(I); }
    bool AtEnd() const { return I >= End; }
    bool AtComment() const { return Cur() == u'/' && At(I + 1) == u'*'; }

    // White space and comments; an unclosed comment runs to the end.
    void SkipWs()
    {
        while (I < End) {
            if (IsBlank(S[I])) {
                ++I;
            } else if (AtComment()) {
                const qsizetype Close = S.mid(I + 2, End - I - 2).indexOf(u"*/");
                I = Close < 0 ? End : I + 2 + Close + 2;
            } else {
                break;
            }
        }
    }

    // A quoted string; the cursor stands on its quote.
    void SkipString()
    {
        const QChar Quote = S[I++];
        for (; I < End && S[I] != Quote; ++I)
            if (S[I] == u'\\')
                ++I;
        I = std::min(I + 1, End);
    }

    // The ")" matching the "(" at I, or -1.
    qsizetype MatchParen() const
    {
        // Works on a copy, so the caller's cursor stays on its "(". Parentheses in strings,
        // comments and escapes do not count.
        TFqCursor C(S, I, End);
        int Level = 0;
        while (!C.AtEnd()) {
            const QChar c = C.Cur();
            if (c == u'"' || c == u'\'') {
                C.SkipString();
            } else if (C.AtComment()) {
                C.SkipWs();
            } else if (c == u'\\') {
                C.I += 2;
            } else {
                if (c == u'(')
                    ++Level;
                else if (c == u')' && --Level == 0)
                    return C.I;
                ++C.I;
            }
        }
        return -1;
    }

    // Lowercases ASCII letters, so callers compare with lowercase names. The result is empty, and
    // the cursor unmoved, when no name character stands there.
    QString ReadName(bool WithBackslash)
    {
        const qsizetype Start = I;
        while (I < End && (IsNameChar(S[I]) || (WithBackslash && S[I] == u'\\')))
            ++I;
        return HtAsciiLower(S.mid(Start, I - Start).toString());
    }

    // The keyword Lower, not followed by a name character or "(".
    bool AtKeyword(QLatin1StringView Lower) const
    {
        if (I + Lower.size() > End || !HtAsciiSameText(S.mid(I, Lower.size()), Lower))
            return false;
        const QChar After = At(I + Lower.size());
        return !IsNameChar(After) && After != u'(';
    }

    QStringView S;
    // Can end up beyond End after a trailing escape, which is why AtEnd tests with >= and not ==.
    qsizetype I;
    qsizetype End;
};

// The condition grammar over one text, remembering a nesting failure.
class TFqConditionParser
{
public:
    explicit TFqConditionParser(const QString& AText) : S(AText) {}

    std::optional<bool> Condition(qsizetype From, qsizetype End, int Level);
    // Never reset, so one nesting failure refuses the whole text.
    bool TooDeep = false;

private:
    std::optional<bool> InParens(TFqCursor& C, int Level);
    // A keyword must be followed by white space or a comment.
    static bool TakeKeyword(TFqCursor& C, QLatin1StringView Lower);

    // A reference: the text must outlive the parser.
    const QString& S;
};

bool TFqConditionParser::TakeKeyword(TFqCursor& C, QLatin1StringView Lower)
{
    C.I += Lower.size();
    // At the end Cur returns U+0000, which counts as blank, so AtEnd has to be asked too.
    const bool Separated = IsBlank(C.Cur()) && !C.AtEnd();
    if (!Separated && !C.AtComment())
        return false;
    C.SkipWs();
    return true;
}

std::optional<bool> TFqConditionParser::Condition(qsizetype From, qsizetype End, int Level)
{
    TFqCursor C(S, From, End);
    C.SkipWs();
    if (C.AtEnd())
        return std::nullopt;
    // "not" takes one operand and nothing may follow it: "not (a) and (b)" is an error, while
    // "(not (a)) and (b)" parses.
    if (C.AtKeyword(QLatin1StringView("not"))) {
        if (!TakeKeyword(C, QLatin1StringView("not")))
            return std::nullopt;
        const std::optional<bool> Item = InParens(C, Level);
        C.SkipWs();
        if (!Item || !C.AtEnd())
            return std::nullopt;
        return !*Item;
    }
    std::optional<bool> Result = InParens(C, Level);
    if (!Result)
        return std::nullopt;
    QLatin1StringView Combinator;
    for (;;) {
        C.SkipWs();
        if (C.AtEnd())
            return Result;
        QLatin1StringView Word;
        if (C.AtKeyword(QLatin1StringView("and")))
            Word = QLatin1StringView("and");
        else if (C.AtKeyword(QLatin1StringView("or")))
            Word = QLatin1StringView("or");
        // One level may not mix the two words, so "(a) and (b) or (c)" fails at "or". TakeKeyword
        // comes last because it moves the cursor.
        if (Word.isEmpty() || (!Combinator.isEmpty() && Combinator != Word) || !TakeKeyword(C, Word))
            return std::nullopt;
        Combinator = Word;
        // Parsed even when the result is already decided, so a syntax error further on still fails
        // the condition.
        const std::optional<bool> Item = InParens(C, Level);
        if (!Item)
            return std::nullopt;
        Result = Word == QLatin1StringView("and") ? *Result && *Item : *Result || *Item;
    }
}

std::optional<bool> TFqConditionParser::InParens(TFqCursor& C, int Level)
{
    if (C.Cur() == u'(') {
        // The outermost "(" is at level 0, so 64 nested ones pass and the 65th fails.
        if (Level >= FqMaxLevel) {
            TooDeep = true;
            return std::nullopt;
        }
        const qsizetype Close = C.MatchParen();
        if (Close < 0)
            return std::nullopt;
        const qsizetype Inner = C.I + 1;
        // Moved before the content is judged, so that each return below leaves the cursor behind
        // the group.
        C.I = Close + 1;
        // No value only means that this is not a condition. For "(display: grid)" the name is not
        // followed by "(", and the text is read as a declaration below.
        if (const std::optional<bool> Nested = Condition(Inner, Close, Level + 1))
            return Nested;
        // Without this, excess nesting would pass for an unknown group, whose false a "not" could
        // turn into true.
        if (TooDeep)
            return std::nullopt;
        TFqCursor D(S, Inner, Close);
        D.SkipWs();
        const QString Name = D.ReadName(false);
        D.SkipWs();
        // Balanced but unknown content is false and not an error, so "not (foo bar)" is true.
        if (Name.isEmpty() || D.Cur() != u':')
            return false;  // general enclosed
        return SupportsDeclaration(Name, S.mid(D.I + 1, Close - D.I - 1));
    }
    if (!IsNameStart(C.Cur()))
        return std::nullopt;
    const QString Name = C.ReadName(false);
    if (C.Cur() != u'(')
        return std::nullopt;
    const qsizetype Close = C.MatchParen();
    if (Close < 0)
        return std::nullopt;
    const QString Argument = S.mid(C.I + 1, Close - C.I - 1);
    C.I = Close + 1;
    if (Name == u"selector")
        return SupportsSelector(Argument);
    if (Name == u"font-tech")
        return FqIsFontTech(HtAsciiLower(Trim(Argument)));
    if (Name == u"font-format")
        return FqIsFontFormat(HtAsciiLower(Trim(Argument)));
    // An unknown function is false in the same way, so "not" in front of it gives true.
    return false;
}

// A number at the cursor: sign, digits and points, exponent, then "%" or a unit.
bool NumberAccepted(TFqCursor& C, unsigned F, bool Typed)
{
    const qsizetype Start = C.I;
    if (C.Cur() == u'+' || C.Cur() == u'-')
        ++C.I;
    while (IsDigit(C.Cur()) || C.Cur() == u'.')
        ++C.I;
    const bool Signed = C.At(C.I + 1) == u'+' || C.At(C.I + 1) == u'-';
    // An "e" starts an exponent only with a digit behind it or behind its sign: 1e3 is a number,
    // while 2em keeps "em" as its unit.
    if ((C.Cur() == u'e' || C.Cur() == u'E') && (IsDigit(C.At(C.I + 1)) || (Signed && IsDigit(C.At(C.I + 2))))) {
        C.I += Signed ? 2 : 1;
        while (IsDigit(C.Cur()))
            ++C.I;
    }
    bool Converted = false;
    const double Value = QLocale::c().toDouble(C.S.mid(Start, C.I - Start), &Converted);
    const bool Percent = C.Cur() == u'%';
    QString Unit;
    if (Percent)
        ++C.I;
    else
        Unit = C.ReadName(false);
    // Text that does not convert, such as 1.2.3, is let through without a check of its unit.
    if (!Converted)
        return true;
    if (Percent)
        return !Typed || (F & fqcPercent);
    // A bare 0 passes even where the property takes no numbers.
    if (Unit.isEmpty())
        return !Typed || (F & (fqcNumber | fqcNumberAlt)) || Value == 0;
    // Lengths pass whatever F says; of the other units, an unknown one fails even for an untyped
    // property.
    if (FqIsLengthUnit(Unit))
        return true;
    if (!FqIsOtherUnit(Unit))
        return false;
    if (!Typed)
        return true;
    if (Unit == u"s" || Unit == u"ms")
        return F & fqcTime;
    if (Unit == u"deg" || Unit == u"grad" || Unit == u"rad" || Unit == u"turn")
        return F & fqcAngle;
    if (Unit == u"fr")
        return F & fqcFlex;
    return F & fqcOtherUnit;
}

bool IdentifierAccepted(const QString& Ident, const QString& Property, unsigned F, bool NumberSeen)
{
    if (FqIsWideKeyword(Ident))
        return true;
    // Plain means without a vendor prefix: "-foo-box" is not plain, while "--x" and a lone "-"
    // are.
    const bool Plain = Ident.size() < 2 || Ident[0] != u'-' || Ident[1] == u'-';
    if (!Plain)
        return (F & fqcVendorIdent) || FqVendorKeywordAllowed(Ident, Property) || (F == 0 && NumberSeen);
    if (FqIsForbiddenPair(Property, Ident))
        return false;
    // The answer for colour properties is final here, and the keyword list is not consulted. A
    // result of 0 counts as an unknown name.
    if (F & fqcColour)
        return FqIsColourKeyword(Ident) || NamedColorToARGB(Ident) != 0 || (Ident == u"auto" && (F & fqcColourAuto));
    const QLatin1StringView Keywords = FqPropertyKeywords(Property);
    // The bars on both sides force a whole-word match, so "grid" is not found inside
    // "|inline-grid|". A property without a list accepts the identifier.
    if (!Keywords.isEmpty() && !(F & fqcAnyIdent))
        return QString(Keywords).contains(u'|' + Ident + u'|');
    return true;
}

// The value scan of a known property with value-class word F.
bool ValueAccepted(const QString& Property, unsigned F, const QString& Value)
{
    const bool Typed = F & fqcTyped;
    bool NumberSeen = false;
    TFqCursor C(Value, 0, Value.size());
    for (;;) {
        C.SkipWs();
        const QChar c = C.Cur();
        if (C.AtEnd() || c == u'!')
            return true;
        if (c == u'"' || c == u'\'') {
            // A word of 0 refuses nothing by kind, here and for hex colours and url() below.
            if (F != 0 && !(F & fqcString))
                return false;
            C.SkipString();
        } else if (c == u'#') {
            const qsizetype Start = ++C.I;
            while (HexDigitValue(C.Cur()) >= 0)
                ++C.I;
            const qsizetype Digits = C.I - Start;
            // CSS hex colours have one or two digits per channel, with or without alpha.
            if ((Digits != 3 && Digits != 4 && Digits != 6 && Digits != 8) || (F != 0 && !(F & fqcHexColour)))
                return false;
        } else if (IsDigit(c)
                   || ((c == u'+' || c == u'-' || c == u'.') && (IsDigit(C.At(C.I + 1)) || C.At(C.I + 1) == u'.'))) {
            if (!NumberAccepted(C, F, Typed))
                return false;
            NumberSeen = true;
        } else if (IsNameStart(c) || c == u'\\') {
            const QString Ident = C.ReadName(true);
            if (C.Cur() != u'(') {
                if (!IdentifierAccepted(Ident, Property, F, NumberSeen))
                    return false;
                continue;
            }
            // What these stand for is known only after substitution, so the rest of the value is
            // not checked.
            if (Ident == u"var" || Ident == u"env" || Ident == u"attr" || Ident == u"if")
                return true;
            if (Ident == u"url" ? F != 0 && !(F & fqcUrl) : !FqIsValueFunction(Ident))
                return false;
            const qsizetype Close = C.MatchParen();
            if (Close < 0)
                return true;
            // Arguments are not examined; the scan resumes behind the ")".
            C.I = Close + 1;
        } else {
            ++C.I;
        }
    }
}

}  // namespace

bool SupportsConditionMatches(const QString& AText)
{
    TFqConditionParser Parser(AText);
    const std::optional<bool> Result = Parser.Condition(0, AText.size(), 0);
    return Result.value_or(false) && !Parser.TooDeep;
}

bool SupportsDeclaration(const QString& AProperty, const QString& AValue)
{
    const QString Property = HtAsciiLower(Trim(AProperty));
    if (Property.isEmpty())
        return false;
    // A custom property accepts any value, even an empty one; a bare "--" goes on to the table.
    if (Property.size() > 2 && Property.startsWith(u"--"))
        return true;
    const int Word = FqPropertyWord(Property);
    // Negative means an unknown property, whereas 0 is a valid word.
    if (Word < 0)
        return false;
    QString Value = Trim(AValue);
    if (Value.size() > 8 && Value.endsWith(u"important", Qt::CaseInsensitive)) {
        // Starts at the first letter of the nine-letter word and steps back over blanks. In "red !
        // important" Bang goes from 6 to 5, Value[4] is the "!", and "red" remains. Without a "!"
        // the word stays part of the value.
        qsizetype Bang = Value.size() - 9;
        while (Bang > 0 && IsBlank(Value[Bang - 1]))
            --Bang;
        if (Bang > 0 && Value[Bang - 1] == u'!')
            Value = Trim(QStringView(Value).left(Bang - 1));
    }
    return !Value.isEmpty() && ValueAccepted(Property, unsigned(Word), Value);
}

bool SupportsSelector(const QString& ASelector)
{
    const QString Selector = Trim(ASelector);
    if (Selector.isEmpty())
        return false;
    // Only names after colons are looked up; type names, classes and combinators pass unread. The
    // loop also runs through arguments, so an unknown pseudo-class inside :not() fails too.
    TFqCursor C(Selector, 0, Selector.size());
    while (!C.AtEnd()) {
        const QChar c = C.Cur();
        if (c == u'"' || c == u'\'') {
            C.SkipString();
        } else if (c == u'[') {
            // Skipped up to its "]", so that a colon inside an attribute selector is not taken for
            // a pseudo-class.
            while (!C.AtEnd() && C.Cur() != u']') {
                if (C.Cur() == u'"' || C.Cur() == u'\'')
                    C.SkipString();
                else
                    ++C.I;
            }
            ++C.I;
        } else if (c == u'\\') {
            C.I += 2;
        } else if (c == u':') {
            const bool Element = C.At(C.I + 1) == u':';
            C.I += Element ? 2 : 1;
            const QString Name = C.ReadName(false);
            if (Name.isEmpty())
                return false;
            // These four pseudo-elements may also be written with a single colon.
            const bool Known = Element ? FqIsPseudoElement(Name)
                                       : FqIsPseudoClass(Name) || Name == u"before" || Name == u"after"
                                             || Name == u"first-line" || Name == u"first-letter";
            if (!Known)
                return false;
        } else {
            ++C.I;
        }
    }
    return true;
}
