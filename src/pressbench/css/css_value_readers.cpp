/*
 * Interprets token lists from the CSS scanner, and plain attribute text, as numbers, units,
 * keywords and lengths. Math functions take the longest path: AlphaValue trims the blanks,
 * MathFunctionValue copies the remaining tokens without blanks into a THtAlphaCalc, and
 * TCalcReader evaluates that copy by recursive descent. The position and nesting depth of the
 * descent live in the THtAlphaCalc, so its caller can see afterwards how far reading came. The
 * keyword readers fill a TMeasure and tell by their result whether the word was theirs; on False
 * the measure is left as it was. The font size functions share an index from 1 to 8, with 0 for
 * "no keyword", and their tables are read at index minus 1.
 */
#include "pressbench/css/css_value_readers.h"

#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_feature_switches.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Narrower than QChar::isLetter: accented and non-Latin letters do not count, so they end a unit
// word.
bool IsAsciiLetter(QChar C)
{
    return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z');
}

bool IsAsciiDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

QChar AsciiLowerChar(QChar C)
{
    // Upper and lower case lie 32 apart in ASCII: "A" is 65, "a" is 97.
    return C >= u'A' && C <= u'Z' ? QChar(C.unicode() + 32) : C;
}

// The leading run of ASCII letters of Text, lower-cased.
QString LeadingLetters(QStringView Text)
{
    // Stops at the first other character: "VH)" gives "vh", and "12vw" gives an empty word because
    // it starts with a digit.
    QString Word;
    for (QChar C : Text) {
        if (!IsAsciiLetter(C))
            break;
        Word += AsciiLowerChar(C);
    }
    return Word;
}

// An Index past the end counts as "no identifier", so callers need no test for an empty list. A
// negative Index is not caught.
bool IsIdent(const TCSSTokens& Tokens, int Index)
{
    return Index < Tokens.size() && Tokens[Index].CType == ctIdent;
}

bool IsKeywordToken(const TCSSToken& Token, QLatin1StringView Lower)
{
    return Token.CType == ctIdent && HtAsciiSameText(Token.Name, Lower);
}

// N is deduced from the table, so a word can be added to a list without adjusting a count.
template <std::size_t N>
bool IsOneOf(QStringView Text, const QLatin1StringView (&Lower)[N])
{
    return std::any_of(std::begin(Lower), std::end(Lower),
                       [&](QLatin1StringView Word) { return HtAsciiSameText(Text, Word); });
}

// Value, unit, flags and Calc are replaced together, so a Measure that is used again does not keep
// the expression of an earlier value.
void SetKeywordMeasure(TMeasure& Measure, float Value, TMeasureUnit Unit)
{
    Measure.FValue = Value;
    Measure.FMUnit = Unit;
    Measure.Flags = {mfNotAuto};
    Measure.Calc = nullptr;
}

// ---------------------------------------------------------------------------
// Number calc: recursive descent over the tokens, depth-limited.

class TCalcReader
{
public:
    // Keeps a reference, so ACalc has to outlive the reader.
    explicit TCalcReader(THtAlphaCalc& ACalc) : Calc(ACalc) {}

    // Expects Calc.Pos on the function name. On success Calc.Pos stands behind the closing
    // parenthesis; on failure it stays wherever reading stopped.
    bool Function(THtCalcResult& Result);

private:
    // Tests the upper bound alone. The one call with Pos - 1, in Spaced, comes after an operand
    // was read, so Pos is at least 1 there.
    const TCSSToken* At(int Index) const { return Index < Calc.Tokens.size() ? &Calc.Tokens[Index] : nullptr; }
    const TCSSToken* Current() const { return At(Calc.Pos); }

    // A single-character token that is no string, hash or number.
    bool IsOperator(const TCSSToken* Token, char16_t Ch) const
    {
        // A null Token is no operator, which lets callers pass the results of At and Current
        // unchecked.
        if (!Token || Token->Name.size() != 1 || Token->Name[0] != QChar(Ch))
            return false;
        // The type has to be looked at too: the string "(" has lost its quotes and carries the
        // same Name as a real parenthesis.
        switch (Token->CType) {
        case ctString:
        case ctHash:
        case ctNumber:
        case ctPercentage:
        case ctDimension: return false;
        default: return true;
        }
    }
    // Counts first and compares afterwards, so nesting of exactly AlphaCalcDepthLimit still
    // passes. The limit bounds the recursion on deeply nested input.
    bool Enter()
    {
        ++Calc.Depth;
        return Calc.Depth <= AlphaCalcDepthLimit;
    }
    // With CheckSpacing, the operator at Calc.Pos has room on both sides.
    bool Spaced() const
    {
        if (!Calc.CheckSpacing)
            return true;
        const TCSSToken* Before = At(Calc.Pos - 1);
        const TCSSToken* Op = Current();
        const TCSSToken* After = At(Calc.Pos + 1);
        // Blank tokens are gone by now, so room shows up as a gap in the positions. In "1 + 2" the
        // tokens stand at 1, 3 and 5, and both 1 + 1 < 3 and 3 + 1 < 5 hold. In "1+ 2" the
        // operator stands at 2, and 1 + 1 < 2 fails.
        return Before && After && Before->EndPos + 1 < Op->StartPos && Op->EndPos + 1 < After->StartPos;
    }
    bool Sum(THtCalcResult& Result);
    bool Product(THtCalcResult& Result);
    bool Primary(THtCalcResult& Result);
    bool Arguments(QStringView Name, THtCalcResult& Result);

    THtAlphaCalc& Calc;
};

bool TCalcReader::Function(THtCalcResult& Result)
{
    const TCSSToken* Token = Current();
    // The scanner delivers the "(" as a token of its own, so the name alone does not yet make a
    // call.
    if (!Token || Token->CType != ctFunction || !IsMathFunction(Token->Name) || !IsOperator(At(Calc.Pos + 1), u'('))
        return false;
    if (!Enter())
        return false;
    const QString Name = Token->Name;
    // Steps over the name and the "("; Arguments consumes the matching ")".
    Calc.Pos += 2;
    // Depth is not lowered on failure. That does no harm, because each caller in the descent
    // passes the failure up and the evaluation ends.
    if (!Arguments(Name, Result))
        return false;
    --Calc.Depth;
    return true;
}

// Folds the arguments of min and max into Result as they arrive, so their number is not limited.
// For clamp the first three are kept in Args and combined at the end.
bool TCalcReader::Arguments(QStringView Name, THtCalcResult& Result)
{
    double Args[3] = {};
    int Count = 0;
    const bool IsCalc = HtAsciiSameText(Name, QLatin1StringView("calc"));
    const bool IsClamp = HtAsciiSameText(Name, QLatin1StringView("clamp"));
    const bool IsMin = HtAsciiSameText(Name, QLatin1StringView("min"));
    for (;;) {
        THtCalcResult Arg;
        if (!Sum(Arg))
            return false;
        // The first argument decides whether the result is a percentage, and later ones must
        // agree: min(10%, 0.5) fails.
        if (Count == 0)
            Result = Arg;
        else if (Arg.IsPercent != Result.IsPercent)
            return false;
        else if (!IsClamp) {
            // std::min and std::max return their first argument when a comparison involves NaN, so
            // the result would depend on the order of the arguments. Setting NaN explicitly makes
            // it win in either position.
            if (std::isnan(Arg.Value) || std::isnan(Result.Value))
                Result.Value = std::numeric_limits<double>::quiet_NaN();
            else
                Result.Value = IsMin ? std::min(Result.Value, Arg.Value) : std::max(Result.Value, Arg.Value);
        }
        // Keeps the write inside Args; further arguments are still counted, so clamp with four of
        // them is refused below.
        if (Count < 3)
            Args[Count] = Arg.Value;
        ++Count;
        const TCSSToken* Next = Current();
        if (IsOperator(Next, u')')) {
            ++Calc.Pos;
            break;
        }
        // calc takes a single argument, so a comma after it is an error. For the other functions a
        // comma is the sole way to go on.
        if (IsCalc || !Next || Next->CType != ctComma)
            return false;
        ++Calc.Pos;
    }
    if (IsClamp) {
        if (Count != 3)
            return false;
        // The lower bound wins over the upper one: clamp(0.8, 0.5, 0.3) first takes min(0.5, 0.3)
        // = 0.3, then max(0.8, 0.3) = 0.8.
        Result.Value = std::max(Args[0], std::min(Args[1], Args[2]));
    }
    return true;
}

// Loops instead of recursing on the right side, which makes the operators group from the left: 5 -
// 2 - 1 is 2, not 4.
bool TCalcReader::Sum(THtCalcResult& Result)
{
    if (!Product(Result))
        return false;
    for (;;) {
        const TCSSToken* Op = Current();
        const bool Plus = IsOperator(Op, u'+');
        // Any other token ends the sum without an error and is not consumed. The caller decides
        // whether it is the "," or ")" it needs.
        if (!Plus && !IsOperator(Op, u'-'))
            return true;
        // Spacing is demanded for "+" and "-" but not in Product, so "2*3" is accepted where "1+
        // 2" is not.
        if (!Spaced())
            return false;
        ++Calc.Pos;
        THtCalcResult Right;
        // Numbers and percentages do not add up: "50% + 0.5" is refused.
        if (!Product(Right) || Right.IsPercent != Result.IsPercent)
            return false;
        Result.Value = Plus ? Result.Value + Right.Value : Result.Value - Right.Value;
    }
}

// Reads its operands through Primary, so "*" and "/" bind tighter than the operators of Sum.
bool TCalcReader::Product(THtCalcResult& Result)
{
    if (!Primary(Result))
        return false;
    for (;;) {
        const TCSSToken* Op = Current();
        const bool Times = IsOperator(Op, u'*');
        if (!Times && !IsOperator(Op, u'/'))
            return true;
        ++Calc.Pos;
        THtCalcResult Right;
        if (!Primary(Right))
            return false;
        if (Times) {
            // One factor at most may be a percentage: "50% * 2" gives 100%, while "50% * 50%" is
            // refused.
            if (Result.IsPercent && Right.IsPercent)
                return false;
            Result.Value *= Right.Value;
            Result.IsPercent = Result.IsPercent || Right.IsPercent;
        } else {
            // Dividing by a percentage needs a percentage on the left, and the units cancel: "50%
            // / 25%" is the plain number 2.
            if (Right.IsPercent) {
                if (!Result.IsPercent)
                    return false;
                Result.IsPercent = false;
            }
            // IEEE division: x / 0 is an infinity, 0 / 0 and NaN / 0 are NaN.
            Result.Value /= Right.Value;
        }
    }
}

// Reads one operand: a number, a percentage, a nested function, a sum in parentheses, or one of
// the first two behind a separate "+".
bool TCalcReader::Primary(THtCalcResult& Result)
{
    const TCSSToken* Token = Current();
    if (!Token)
        return false;
    if (Token->CType == ctNumber || Token->CType == ctPercentage) {
        // A percentage keeps its written size here, 50 for "50%". The division by 100 waits until
        // the whole function is evaluated.
        Result = {Token->AsFloat, Token->CType == ctPercentage};
        ++Calc.Pos;
        return true;
    }
    if (Token->CType == ctFunction)
        return Function(Result);
    if (IsOperator(Token, u'(')) {
        // Parentheses count against the same depth limit as functions, since they recurse through
        // Sum in the same way.
        if (!Enter())
            return false;
        ++Calc.Pos;
        if (!Sum(Result) || !IsOperator(Current(), u')'))
            return false;
        ++Calc.Pos;
        --Calc.Depth;
        return true;
    }
    if (IsOperator(Token, u'+')) {
        const TCSSToken* Number = At(Calc.Pos + 1);
        // Looks ahead for the number before recursing, so the recursion below ends after one step
        // and "+ + 1" is refused.
        if (!Number || (Number->CType != ctNumber && Number->CType != ctPercentage))
            return false;
        // A sign has to touch its number, the opposite of what Spaced asks of an operator.
        if (Calc.CheckSpacing && Token->EndPos + 1 != Number->StartPos)
            return false;
        ++Calc.Pos;
        return Primary(Result);
    }
    return false;
}

bool IsBlankToken(const TCSSToken& Token)
{
    return Token.CType == ctSpace || Token.CType == ctComment;
}

// The number or percentage (as a fraction) of a lone token.
bool SingleNumber(const TCSSToken& Token, double& Value)
{
    // Value is written for these two types alone, which leaves the caller's variable unchanged on
    // False.
    if (Token.CType == ctNumber)
        Value = Token.AsFloat;
    else if (Token.CType == ctPercentage)
        Value = double(Token.AsFloat) / 100;
    else
        return false;
    return true;
}

// Value of a math function spanning Tokens (blanks already trimmed).
bool MathFunctionValue(const TCSSTokens& Tokens, double& Value)
{
    THtAlphaCalc Calc;
    Calc.CheckSpacing = true;
    for (const TCSSToken& Token : Tokens) {
        // Blanks are dropped from the copy, but the other tokens keep their source positions, from
        // which Spaced recovers the gaps.
        if (IsBlankToken(Token))
            continue;
        // Within one source text each token starts behind the end of the previous one. Where that
        // fails, gaps between positions mean nothing and the spacing rule is given up for the
        // whole function.
        if (!Calc.Tokens.isEmpty() && Calc.Tokens.last().EndPos >= Token.StartPos)
            Calc.CheckSpacing = false;  // tokens not from one source text
        Calc.Tokens.append(Token);
    }
    THtCalcResult Result;
    // The function must use up the tokens: "calc(1) 2" evaluates to 1 but leaves Pos at 4 of 5 and
    // is refused.
    if (!EvalCalcFunction(Calc, Result) || Calc.Pos != Calc.Tokens.size())
        return false;
    // Brings percentages to the same scale as numbers: calc(20% + 30%) yields 0.5.
    Value = Result.IsPercent ? Result.Value / 100 : Result.Value;
    return true;
}

// Steps 2 to 4 of AlphaValue over the tokens First..Last, blanks trimmed.
bool TrimmedAlphaValue(const TCSSTokens& Tokens, qsizetype First, qsizetype Last, double& Value)
{
    // Needs First <= Last; AlphaValue has dealt with empty and blank lists before.
    const TCSSToken& Lead = Tokens[First];
    if (Last == First + 1 && Lead.CType == ctDelimiter && Lead.Name == u"+" && Lead.EndPos + 1 == Tokens[Last].StartPos)
        return SingleNumber(Tokens[Last], Value);  // "+0.5": the sign touching its number
    if (Last == First)
        return SingleNumber(Lead, Value);
    // Tokens.mid takes the inclusive range First..Last, hence the + 1 in its length.
    return Lead.CType == ctFunction && IsMathFunction(Lead.Name)
           && MathFunctionValue(Tokens.mid(First, Last - First + 1), Value);
}

}  // namespace

// ---------------------------------------------------------------------------
// Calc and alpha

bool EvalCalcFunction(THtAlphaCalc& Calc, THtCalcResult& Result)
{
    // The reader is a temporary; what it leaves behind is in Calc. Success does not mean that the
    // tokens are used up, so a caller that cares compares Calc.Pos with their number.
    return TCalcReader(Calc).Function(Result);
}

// Alpha is written on success alone. Values out of range are no error but are limited: "150%"
// becomes 1.
bool AlphaValue(const TCSSTokens& Tokens, float& Alpha)
{
    qsizetype First = 0;
    // The indexes are signed: an empty list gives Last = -1, so both loops are skipped and the
    // test below returns False.
    qsizetype Last = Tokens.size() - 1;
    while (First <= Last && IsBlankToken(Tokens[First]))
        ++First;
    while (Last >= First && IsBlankToken(Tokens[Last]))
        --Last;
    if (First > Last)
        return false;
    double Value = 0;
    if (!TrimmedAlphaValue(Tokens, First, Last, Value))
        return false;
    // Has to come before the clamp, because std::clamp hands NaN back unchanged. An infinity needs
    // no such care: calc(1 / 0) ends up as 1.
    if (std::isnan(Value))
        Value = 0;
    Alpha = float(std::clamp(Value, 0.0, 1.0));
    return true;
}

// Replaces the tokens by one plain number in 0..1. On False the list stays as it was.
bool NormalizeAlpha(TCSSTokens& Tokens)
{
    float Alpha = 0;
    if (!AlphaValue(Tokens, Alpha))
        return false;
    // A single number already in range is left alone and so keeps its source text in Name.
    if (Tokens.size() == 1 && Tokens[0].CType == ctNumber && Tokens[0].AsFloat == Alpha)
        return true;
    TCSSToken Number;
    Number.CType = ctNumber;
    // The new token spans the whole old value. Both positions must be read before the list is
    // overwritten below.
    Number.StartPos = Tokens.first().StartPos;
    Number.EndPos = Tokens.last().EndPos;
    Number.AsFloat = Alpha;
    Number.MUnit = muNone;
    Number.Name = TFastString(16).Add(double(Alpha), 4, true).AsString();
    Tokens = {Number};
    return true;
}

// Arguments tests for calc, clamp and min and treats any other name as max, so a function added to
// this list needs a case there too.
bool IsMathFunction(QStringView Name)
{
    static const QLatin1StringView Names[] = {QLatin1StringView("calc"), QLatin1StringView("clamp"),
                                              QLatin1StringView("min"), QLatin1StringView("max")};
    return IsOneOf(Name, Names);
}

// Text has to begin with the unit itself; after a leading digit the word is empty and the result
// is muNone.
TMeasureUnit ViewportUnitFromWord(QStringView Text)
{
    if (Text.isEmpty() || QM_NO_DVHUNITS())
        return muNone;
    QString Word = LeadingLetters(Text);
    // Two letters fit "vw", five fit "svmin"; nothing outside these lengths can match below.
    if (Word.size() < 2 || Word.size() > 5)
        return muNone;
    const QChar C1 = Word[0];
    if (C1 != u'd' && C1 != u'l' && C1 != u's' && C1 != u'v')
        return muNone;
    // Drops the d, l or s in front, so these variants share the plain unit: "dvh" becomes "vh" and
    // "svmin" becomes "vmin". Words of two or four letters, such as "vmin", have no prefix to
    // lose.
    if ((Word.size() == 3 || Word.size() == 5) && C1 != u'v' && Word[1] == u'v')
        Word.remove(0, 1);
    // "vi" always means the width and "vb" the height; no writing direction is consulted.
    if (Word == u"vw" || Word == u"vi")
        return muVW;
    if (Word == u"vh" || Word == u"vb")
        return muVH;
    if (Word == u"vmin")
        return muVMIN;
    if (Word == u"vmax")
        return muVMAX;
    return muNone;
}

TMeasureUnit ContainerUnitFromWord(QStringView Text)
{
    const QString Word = LeadingLetters(Text);
    // From "cqw" with three letters to "cqmax" with five.
    if (Word.size() < 3 || Word.size() > 5 || !Word.startsWith(u"cq"))
        return muNone;
    // As with the viewport units, the inline unit is mapped to the width and the block unit to the
    // height.
    if (Word == u"cqw" || Word == u"cqi")
        return muCQW;
    if (Word == u"cqh" || Word == u"cqb")
        return muCQH;
    if (Word == u"cqmin")
        return muCQMIN;
    if (Word == u"cqmax")
        return muCQMAX;
    return muNone;
}

// ---------------------------------------------------------------------------
// Font sizes

namespace {

// Index 1..8 of FontSizeKeywordIndex.
const QLatin1StringView AbsoluteSizeNames[] = {QLatin1StringView("xx-small"), QLatin1StringView("x-small"),
                                               QLatin1StringView("small"),    QLatin1StringView("medium"),
                                               QLatin1StringView("large"),    QLatin1StringView("x-large"),
                                               QLatin1StringView("xx-large"), QLatin1StringView("xxx-large")};
// Parallel to AbsoluteSizeNames, so both must keep the same order and length: "medium" is the
// fourth name and 16 the fourth size.
const float AbsoluteSizePx[] = {9, 10, 13, 16, 18, 24, 32, 48};

}  // namespace

bool FontSizeKeyword(QStringView Text, TMeasure& Measure)
{
    if (const int Index = FontSizeKeywordIndex(Text)) {
        SetKeywordMeasure(Measure, AbsoluteSizePx[Index - 1], muPX);
        return true;
    }
    // The two percentages undo each other: 120% times 100 / 1.2 = 83.33% is 100% again.
    if (HtAsciiSameText(Text, QLatin1StringView("larger")))
        SetKeywordMeasure(Measure, 120, muPercent);
    else if (HtAsciiSameText(Text, QLatin1StringView("smaller")))
        SetKeywordMeasure(Measure, float(100.0 / 1.2), muPercent);
    else
        return false;
    return true;
}

// Has to accept the same words as FontSizeKeyword, so a keyword added to one belongs in the other.
bool IsFontSizeKeyword(QStringView Text)
{
    return FontSizeKeywordIndex(Text) != 0 || HtAsciiSameText(Text, QLatin1StringView("larger"))
           || HtAsciiSameText(Text, QLatin1StringView("smaller"));
}

int FontSizeKeywordIndex(QStringView Text)
{
    // The bound is the length of AbsoluteSizeNames written out and must follow it.
    for (int I = 0; I < 8; ++I)
        if (HtAsciiSameText(Text, AbsoluteSizeNames[I]))
            return I + 1;
    return 0;
}

// Quirks matters for monospace fonts alone. Index 3 gives 13 for other fonts, 12 for monospace and
// 10 for monospace with Quirks.
float FontSizeForIndex(int Index, bool Monospace, bool Quirks)
{
    static const float MonoQuirks[] = {9, 9, 10, 13, 16, 20, 26, 40};
    static const float Mono[] = {9, 10, 12, 13, 16, 20, 26, 39};
    // An index out of range, including the 0 for "no keyword", gets the non-monospace size of
    // "medium".
    if (Index < 1 || Index > 8)
        return 16;
    if (!Monospace)
        return AbsoluteSizePx[Index - 1];
    return Quirks ? MonoQuirks[Index - 1] : Mono[Index - 1];
}

// Returns 2 for an inherited family, 1 for "monospace" standing alone and 0 for everything else. A
// list such as "monospace, serif" has more than one token and therefore gives 0.
int FontFamilyKind(const TCSSValue& FamilyDeclaration)
{
    if (FamilyDeclaration.IsInherit)
        return 2;
    const TCSSTokens& Tokens = FamilyDeclaration.Tokens;
    return Tokens.size() == 1 && IsKeywordToken(Tokens[0], QLatin1StringView("monospace")) ? 1 : 0;
}

void DecodeFontState(std::uint8_t State, int& Index, bool& FlagA, bool& FlagB)
{
    // Bit 0x80 tells whether the other bits hold anything. 0xC5, for example, decodes to Index 5
    // with FlagA set and FlagB clear; bit 0x10 is ignored.
    if (State & 0x80) {
        Index = State & 0x0F;
        FlagA = (State & 0x40) != 0;
        FlagB = (State & 0x20) != 0;
    } else {
        // Index 4 is "medium".
        Index = 4;
        FlagA = false;
        FlagB = false;
    }
}

namespace {

// Index of the first character from I on that is no HTML white space.
qsizetype SkipHtmlSpace(QStringView Text, qsizetype I)
{
    // Returns Text.size() when nothing but white space is left, so callers must test the bound
    // before reading a character.
    while (I < Text.size() && QStringView(u"\t\n\f\r ").contains(Text[I]))
        ++I;
    return I;
}

// An optional sign and decimal digits filling Text; False on overflow.
bool ReadWholeInteger(QStringView Text, int& Value)
{
    bool Ok = false;
    Value = Text.toInt(&Ok, 10);
    // toInt tolerates white space around the number, so the characters are checked again: " 12"
    // converts but is refused here. The test for empty text must stay ahead of Text[0] and begin()
    // + 1.
    return Ok && !Text.isEmpty() && (IsAsciiDigit(Text[0]) || Text[0] == u'+' || Text[0] == u'-')
           && std::all_of(Text.begin() + 1, Text.end(), IsAsciiDigit);
}

}  // namespace

// Reads a size on the scale 1 to 7 leniently: white space in front and anything behind the digits
// are ignored. Without digits the result is an empty string.
QString LegacyFontSizeKeyword(QStringView Text)
{
    static const char* const Names[] = {"x-small", "small", "medium", "large", "x-large", "xx-large", "xxx-large"};
    qsizetype I = SkipHtmlSpace(Text, 0);
    QChar Sign;
    // Without a sign, Sign stays the null character, and the number below is taken as absolute.
    if (I < Text.size() && (Text[I] == u'+' || Text[I] == u'-'))
        Sign = Text[I++];
    const qsizetype DigitsStart = I;
    while (I < Text.size() && IsAsciiDigit(Text[I]))
        ++I;
    if (I == DigitsStart)
        return {};
    int N = 0;
    if (!ReadWholeInteger(Text.mid(DigitsStart, I - DigitsStart), N))
        N = 0;
    // Signed sizes are relative to 3, which is "medium": "+2" gives 5, "x-large", and "-1" gives
    // 2, "small".
    if (Sign == u'+')
        N += 3;
    else if (Sign == u'-')
        N = 3 - N;
    // The clamp keeps the table index valid: "-5" gives -2 and ends at "x-small", "12" ends at
    // "xxx-large".
    return QString::fromLatin1(Names[std::clamp(N, 1, 7) - 1]);
}

// Stricter than LegacyFontSizeKeyword: the text must be an integer as a whole, with no white
// space. Unreadable text gives 10.
int LegacyFontSizePx(QStringView Text)
{
    static const int Sizes[] = {10, 13, 16, 18, 24, 32, 48};
    int N = 0;
    // Drops the last two characters, so "12pt" yields 12. The number is returned without a lookup
    // in Sizes.
    if (Text.size() >= 2 && Text.endsWith(u't'))
        return ReadWholeInteger(Text.chopped(2), N) ? N : 10;
    if (!ReadWholeInteger(Text, N))
        return 10;
    // toInt has already consumed the sign, so "+2" arrives as 2 and becomes 5, which is 24 px. A
    // negative number stays negative and is caught by the next test.
    if (Text.startsWith(u'+'))
        N += 3;
    if (N < 1)
        return 10;
    // 1 to 7 are steps of the table, larger numbers are sizes themselves: "3" gives 16, "20" gives
    // 20.
    return N <= 7 ? Sizes[N - 1] : N;
}

// ---------------------------------------------------------------------------
// Other keywords and tests

bool BorderWidthKeyword(QStringView Text, TMeasure& Measure)
{
    float Px = 0;
    if (HtAsciiSameText(Text, QLatin1StringView("thin")))
        Px = 1;
    else if (HtAsciiSameText(Text, QLatin1StringView("medium")))
        Px = 3;
    else if (HtAsciiSameText(Text, QLatin1StringView("thick")))
        Px = 5;
    else
        return false;
    SetKeywordMeasure(Measure, Px, muPX);
    return true;
}

// The Ids are written as plain numbers here and in IsSizeProperty, so both must follow any
// renumbering of the properties.
bool IsBorderWidthProperty(int Id)
{
    return (Id >= 49 && Id <= 52) || Id == 69 || Id == 70 || (Id >= 115 && Id <= 119) || Id == 212;
}

bool IsSizeProperty(int Id)
{
    return (Id >= 15 && Id <= 18) || Id == 88 || Id == 89;
}

// Measure is set for sdValid alone. sdInvalid refuses the value, and sdNone says that this
// function has no opinion on it.
TSizingDecision SizingKeyword(int Id, const TCSSTokens& Tokens, TMeasure& Measure)
{
    static const QLatin1StringView Stretch[] = {QLatin1StringView("stretch"),
                                                QLatin1StringView("-webkit-fill-available")};
    static const QLatin1StringView WebkitContent[] = {QLatin1StringView("-webkit-fit-content"),
                                                      QLatin1StringView("-webkit-max-content"),
                                                      QLatin1StringView("-webkit-min-content")};
    if (!IsIdent(Tokens, 0))
        return sdNone;
    const QString& Word = Tokens[0].Name;
    const bool Single = Tokens.size() == 1;
    if (IsOneOf(Word, Stretch)) {
        // The stretch words are accepted for the maximum width alone, where they act as 100%.
        if (!Single || Id != cspMaxWidth)
            return sdInvalid;
        SetKeywordMeasure(Measure, 100, muPercent);
        return sdValid;
    }
    if (IsOneOf(Word, WebkitContent)) {
        if (!Single)
            return sdInvalid;
        // Flags stays empty instead of holding mfNotAuto, which sets this measure apart from a
        // zero written by SetKeywordMeasure.
        Measure.FValue = 0;
        Measure.FMUnit = muNone;
        Measure.Flags = {};
        Measure.Calc = nullptr;
        return sdValid;
    }
    // Known words such as "auto" give sdNone, any other identifier sdInvalid.
    return IsOtherSizeKeyword(Tokens) ? sdInvalid : sdNone;
}

bool IsOtherSizeKeyword(const TCSSTokens& Tokens)
{
    static const QLatin1StringView Known[] = {QLatin1StringView("auto"),        QLatin1StringView("none"),
                                              QLatin1StringView("min-content"), QLatin1StringView("max-content"),
                                              QLatin1StringView("fit-content"), QLatin1StringView("inherit"),
                                              QLatin1StringView("initial")};
    // Looks at the first token alone; what follows it does not change the answer.
    return IsIdent(Tokens, 0) && !IsOneOf(Tokens[0].Name, Known);
}

bool IsUnknownFontSizeIdent(const TCSSTokens& Tokens)
{
    if (QM_NO_FONTSIZEIDENTDROP() || !IsIdent(Tokens, 0))
        return false;
    TMeasure Measure;
    Measure.DecodeToken(Tokens[0], &Tokens);
    // The word is decoded on trial. Zero, with no flag but mfNotAuto, is taken as the sign that it
    // was not recognised.
    return Measure.Flags == TMeasureFlags{mfNotAuto} && Measure.FValue == 0;
}

bool HasUnknownUnit(const TCSSTokens& Tokens)
{
    // The scanner marks a number with an unknown unit as a dimension without unit. One such token
    // anywhere in the value is enough.
    return !QM_NO_UNITDROP() && std::any_of(Tokens.begin(), Tokens.end(), [](const TCSSToken& T) {
        return T.CType == ctDimension && T.MUnit == muNone;
    });
}

// Commas inside parentheses separate arguments and do not count: "rgb(1, 2, 3)" gives False, "a,
// b" gives True.
bool HasTopLevelComma(const TCSSTokens& Tokens)
{
    int Depth = 0;
    for (const TCSSToken& Token : Tokens) {
        if (Token.CType == ctOpenPar)
            ++Depth;
        else if (Token.CType == ctClosePar && Depth > 0)
            --Depth;
        else if (Token.CType == ctComma && Depth == 0)
            return true;
    }
    return false;
}

bool HasRemUnit(const TCSSTokens& Tokens)
{
    return std::any_of(Tokens.begin(), Tokens.end(),
                       [](const TCSSToken& T) { return T.CType == ctDimension && T.MUnit == muREM; });
}

bool HasPercentage(const TCSSTokens& Tokens)
{
    return std::any_of(Tokens.begin(), Tokens.end(), [](const TCSSToken& T) { return T.CType == ctPercentage; });
}

bool HasContainerUnit(const TCSSTokens& Tokens)
{
    return std::any_of(Tokens.begin(), Tokens.end(), [](const TCSSToken& T) {
        // Relies on the order of TMeasureUnit: the container units stand side by side from muCQW
        // to muCQMAX, and a unit inserted between them would count as one.
        return T.CType == ctDimension && T.MUnit >= muCQW && T.MUnit <= muCQMAX;
    });
}

bool SameKeyword(QStringView A, QStringView B)
{
    // The lengths must be compared first, since std::equal gets no end for B and would read past a
    // shorter one.
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](QChar X, QChar Y) {
               return AsciiLowerChar(X) == AsciiLowerChar(Y);
           });
}

// Returns 0 for a value that is not accepted, 1 for the two -webkit-box words standing alone and 2
// for other accepted values.
int DisplayValueKind(const TCSSTokens& Tokens)
{
    static const QLatin1StringView Single[] = {QLatin1StringView("none"),
                                               QLatin1StringView("block"),
                                               QLatin1StringView("inline"),
                                               QLatin1StringView("inline-block"),
                                               QLatin1StringView("list-item"),
                                               QLatin1StringView("table"),
                                               QLatin1StringView("inline-table"),
                                               QLatin1StringView("table-row-group"),
                                               QLatin1StringView("table-header-group"),
                                               QLatin1StringView("table-footer-group"),
                                               QLatin1StringView("table-row"),
                                               QLatin1StringView("table-column-group"),
                                               QLatin1StringView("table-column"),
                                               QLatin1StringView("table-cell"),
                                               QLatin1StringView("table-caption"),
                                               QLatin1StringView("flow-root"),
                                               QLatin1StringView("flex"),
                                               QLatin1StringView("inline-flex"),
                                               QLatin1StringView("grid"),
                                               QLatin1StringView("inline-grid"),
                                               QLatin1StringView("contents"),
                                               QLatin1StringView("ruby"),
                                               QLatin1StringView("ruby-base"),
                                               QLatin1StringView("ruby-text"),
                                               QLatin1StringView("ruby-base-container"),
                                               QLatin1StringView("ruby-text-container"),
                                               QLatin1StringView("-webkit-flex"),
                                               QLatin1StringView("-webkit-inline-flex"),
                                               QLatin1StringView("initial"),
                                               QLatin1StringView("unset"),
                                               QLatin1StringView("inherit")};
    static const QLatin1StringView Multi[] = {QLatin1StringView("block"),  QLatin1StringView("inline"),
                                              QLatin1StringView("flow"),   QLatin1StringView("flow-root"),
                                              QLatin1StringView("flex"),   QLatin1StringView("grid"),
                                              QLatin1StringView("table"),  QLatin1StringView("ruby"),
                                              QLatin1StringView("run-in"), QLatin1StringView("list-item")};
    // Points into Tokens, which stays unchanged while the pointers are in use.
    QList<const TCSSToken*> Idents;
    for (const TCSSToken& Token : Tokens) {
        if (Token.CType == ctIdent)
            Idents.append(&Token);
        else if (Token.CType != ctSpace)
            return 0;
    }
    if (Idents.isEmpty())
        return 0;
    if (Idents.size() == 1) {
        const QString& Word = Idents[0]->Name;
        if (HtAsciiSameText(Word, QLatin1StringView("-webkit-box"))
            || HtAsciiSameText(Word, QLatin1StringView("-webkit-inline-box")))
            return 1;
        return IsOneOf(Word, Single) ? 2 : 0;
    }
    // With several words each is looked up by itself in the smaller list: "block flex" gives 2,
    // "block none" gives 0.
    return std::all_of(Idents.begin(), Idents.end(), [](const TCSSToken* T) { return IsOneOf(T->Name, Multi); }) ? 2
                                                                                                                 : 0;
}

// Returns 0 for an invalid value, 1 for "inherit", 2 for "none", 3 for "auto" or "initial" and 4
// for strings. Pairs is cleared first and holds entries with result 4 alone.
int ParseQuotePairs(const TCSSTokens& Tokens, QStringList& Pairs)
{
    Pairs.clear();
    if (Tokens.isEmpty())
        return 0;
    if (Tokens[0].CType != ctIdent) {
        const bool AllStrings =
            std::all_of(Tokens.begin(), Tokens.end(), [](const TCSSToken& T) { return T.CType == ctString; });
        // Opening and closing marks alternate, so the count must be even; four strings make two
        // levels. A space token is no string and makes the value invalid, so blanks have to be
        // removed beforehand.
        if (!AllStrings || Tokens.size() < 2 || Tokens.size() % 2 != 0)
            return 0;
        for (const TCSSToken& Token : Tokens)
            Pairs.append(Token.Name);
        return 4;
    }
    if (Tokens.size() != 1)
        return 0;
    const QString& Word = Tokens[0].Name;
    if (HtAsciiSameText(Word, QLatin1StringView("none")))
        return 2;
    if (HtAsciiSameText(Word, QLatin1StringView("auto")) || HtAsciiSameText(Word, QLatin1StringView("initial")))
        return 3;
    return HtAsciiSameText(Word, QLatin1StringView("inherit")) ? 1 : 0;
}

bool QuotesValid(const TCSSTokens& Tokens)
{
    QStringList Pairs;
    return ParseQuotePairs(Tokens, Pairs) != 0;
}

// ---------------------------------------------------------------------------
// Tables

const std::array<TPageSize, PageSizeCount> PageSizes = {{{u"A5", 148, 210},
                                                         {u"A4", 210, 297},
                                                         {u"A3", 297, 420},
                                                         {u"A2", 420, 594},
                                                         {u"B5", 176, 250},
                                                         {u"B4", 250, 353},
                                                         {u"letter", 215.9f, 279.4f},
                                                         {u"legal", 215.9f, 355.6f},
                                                         {u"ledger", 279.4f, 431.8f},
                                                         {u"9x11", 228.6f, 279.4f},
                                                         {u"10x11", 254, 279.4f},
                                                         {u"folio", 215.9f, 330.2f},
                                                         {u"executive", 184.15f, 266.7f}}};

// Index follows the order of PageSizes: 1 is A4 with 210 by 297 mm. For an index out of range
// Width and Height are not touched.
bool GetPageSize(int Index, float& Width, float& Height)
{
    if (Index < 0 || Index >= PageSizeCount)
        return false;
    Width = PageSizes[std::size_t(Index)].Width;
    Height = PageSizes[std::size_t(Index)].Height;
    return true;
}

// Turns a width or height attribute into a CSS length. An empty result means that the attribute
// yields no length.
QString HtmlLengthAttrToCSS(QStringView Text, QStringView Tag, bool IsWidth)
{
    static const QLatin1StringView WidthTags[] = {
        QLatin1StringView("td"),     QLatin1StringView("th"),       QLatin1StringView("table"),
        QLatin1StringView("col"),    QLatin1StringView("colgroup"), QLatin1StringView("img"),
        QLatin1StringView("hr"),     QLatin1StringView("iframe"),   QLatin1StringView("embed"),
        QLatin1StringView("object"), QLatin1StringView("video"),    QLatin1StringView("marquee")};
    static const QLatin1StringView HeightTags[] = {
        QLatin1StringView("td"),     QLatin1StringView("th"),     QLatin1StringView("table"),
        QLatin1StringView("tr"),     QLatin1StringView("tbody"),  QLatin1StringView("thead"),
        QLatin1StringView("tfoot"),  QLatin1StringView("col"),    QLatin1StringView("colgroup"),
        QLatin1StringView("img"),    QLatin1StringView("iframe"), QLatin1StringView("embed"),
        QLatin1StringView("object"), QLatin1StringView("video"),  QLatin1StringView("marquee")};
    constexpr int MaxDigits = 8;
    constexpr int MaxLength = 33554427;
    // The two lists differ: "hr" takes a width but no height, "tr" and the row groups a height but
    // no width. For other tags the text passes through unchanged.
    if (IsWidth ? !IsOneOf(Tag, WidthTags) : !IsOneOf(Tag, HeightTags))
        return Text.toString();
    qsizetype I = SkipHtmlSpace(Text, 0);
    const qsizetype IntStart = I;
    while (I < Text.size() && IsAsciiDigit(Text[I]))
        ++I;
    // A digit must come first, so "-5" and ".5" yield nothing.
    if (I == IntStart)
        return {};
    QStringView IntPart = Text.mid(IntStart, I - IntStart);
    QStringView Fraction;
    if (I < Text.size() && Text[I] == u'.') {
        // The point is consumed even without digits behind it, so "10." becomes "10px".
        const qsizetype FracStart = ++I;
        while (I < Text.size() && IsAsciiDigit(Text[I]))
            ++I;
        Fraction = Text.mid(FracStart, I - FracStart);
    }
    const QChar Next = I < Text.size() ? Text[I] : QChar();
    // "2*" is a share of the remaining space, for which no CSS length is produced.
    if (Next == u'*')
        return {};
    const auto AllZeros = [](QStringView S) {
        return std::all_of(S.begin(), S.end(), [](QChar C) { return C == u'0'; });
    };
    const bool DropZero = HtAsciiSameText(Tag, QLatin1StringView("td")) || HtAsciiSameText(Tag, QLatin1StringView("th"))
                          || (IsWidth && HtAsciiSameText(Tag, QLatin1StringView("table")));
    // A zero is dropped for cells in both directions and for tables in width. "0", "0.00" and "0%"
    // all qualify, since an absent fraction counts as zeros.
    if (DropZero && AllZeros(IntPart) && AllZeros(Fraction))
        return {};
    // Leading zeros go first so that the digit count below reflects the size of the number; one
    // digit is always kept, "000" becoming "0".
    while (IntPart.size() > 1 && IntPart[0] == u'0')
        IntPart = IntPart.mid(1);
    // The count is tested before toInt: eight digits fit an int, longer numbers might not.
    // "40000000" is over the limit and becomes "33554428".
    QString Result =
        IntPart.size() > MaxDigits || IntPart.toInt() > MaxLength ? QStringLiteral("33554428") : IntPart.toString();
    if (!Fraction.isEmpty()) {
        Result += u'.';
        Result += Fraction.left(9);
    }
    // Only a "%" directly behind the number counts. Other text is ignored, so both "12em" and "12"
    // become "12px".
    Result += Next == u'%' ? QStringView(u"%") : QStringView(u"px");
    return Result;
}

THAlign HAlignFromText(QStringView Text)
{
    // The first letter decides, so "center" and "C" are the same. Empty text is mapped to a null
    // character and ends in the default.
    switch (Text.isEmpty() ? u'\0' : AsciiLowerChar(Text[0]).unicode()) {
    case u'c': return thCenter;
    case u'j': return thJustify;
    case u'r': return thRight;
    case u'x': return thXCenter;
    default: return thLeft;
    }
}

void NormalizeCornerRadii(THtCornerRadii& Radii, float Width, float Height)
{
    // Names the positions in Radii, clockwise from the top left; the sums below depend on this
    // order.
    enum
    {
        TopLeft,
        TopRight,
        BottomRight,
        BottomLeft
    };
    for (THtCornerRadius& R : Radii) {
        R.Rx = std::max(R.Rx, 0.0f);
        R.Ry = std::max(R.Ry, 0.0f);
    }
    // One sum for each side in the order top, right, bottom, left, matching Sides: horizontal
    // radii along the width, vertical ones along the height.
    const float Sums[4] = {Radii[TopLeft].Rx + Radii[TopRight].Rx, Radii[TopRight].Ry + Radii[BottomRight].Ry,
                           Radii[BottomLeft].Rx + Radii[BottomRight].Rx, Radii[TopLeft].Ry + Radii[BottomLeft].Ry};
    const float Sides[4] = {Width, Height, Width, Height};
    float Factor = 1;
    // The tightest side sets one factor for all corners, which preserves their proportions. Two
    // radii of 80 on a width of 100 give 100 / 160 = 0.625 and shrink to 50. The test for a
    // positive sum prevents a division by zero when a side is negative.
    for (int I = 0; I < 4; ++I)
        if (Sums[I] > 0 && Sums[I] > Sides[I])
            Factor = std::min(Factor, Sides[I] / Sums[I]);
    // A negative side would give a negative factor and turn the radii around, so nothing is scaled
    // then. Factor 0, from a side of length 0, is applied.
    if (Factor < 1 && Factor >= 0)
        for (THtCornerRadius& R : Radii) {
            R.Rx *= Factor;
            R.Ry *= Factor;
        }
    // A corner needs both radii to be round. This runs after the scaling, so corners shrunk to 0
    // are reset as well.
    for (THtCornerRadius& R : Radii)
        if (R.Rx <= 0 || R.Ry <= 0)
            R = {};
}

bool RadiiElliptic(const THtCornerRadii& Radii)
{
    // Differences up to 0.1 count as circular, and corners without rounding are passed over.
    return std::any_of(Radii.begin(), Radii.end(),
                       [](const THtCornerRadius& R) { return R.Rx > 0 && R.Ry > 0 && std::fabs(R.Rx - R.Ry) > 0.1f; });
}

bool RadiiUniform(const THtCornerRadii& Radii)
{
    // Compares with the first corner, so the search starts at the second. Uniform does not mean
    // circular: four corners of 10 by 20 pass here and are elliptic too.
    return std::all_of(Radii.begin() + 1, Radii.end(), [&](const THtCornerRadius& R) {
        return std::fabs(R.Rx - Radii[0].Rx) <= 0.1f && std::fabs(R.Ry - Radii[0].Ry) <= 0.1f;
    });
}
