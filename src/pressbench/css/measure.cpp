/*
 * Turns CSS length tokens or text into a number, a unit and a set of flags, and resolves these to
 * pixels on demand. Decoding stores a math function only as a pointer to its tokens. Each read
 * through GetValue or GetZoomedValue then runs DecodeCalc first, which writes a fresh number and
 * unit into the measure for the unit switch that follows. The evaluator decodes its operands with
 * the same DecodeToken and GetValue, on a private copy. Style and Parent must therefore be set
 * before a read, and the expression tokens must stay alive as long as Calc points to them.
 */
#include "pressbench/css/measure.h"

#include "pressbench/css/css_token_sequence.h"
#include "pressbench/css/css_value_readers.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Font size for em, ch and rem when the measure is bound to no style.
constexpr float UnboundFontSize = 16;
// Root font size for rem when the element has no parent.
constexpr float ParentlessRootFontSize = 13;

// Finite doubles beyond the float range become the largest float.
float ToSingle(double Value)
{
    // Converting a finite double outside the float range is undefined in C++, hence the clamp
    // before the cast. Infinities and NaN skip it and stay what they are.
    constexpr double Max = std::numeric_limits<float>::max();
    return std::isfinite(Value) ? float(std::clamp(Value, -Max, Max)) : float(Value);
}

// ASCII digits only, unlike QChar::isDigit, which also accepts the digits of other scripts.
bool IsDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

// Folds A to Z only and leaves other characters alone, so no locale or Unicode rule can turn a
// foreign letter into a unit letter.
QChar Lower(QChar C)
{
    return C >= u'A' && C <= u'Z' ? QChar(C.unicode() + 32) : C;
}

// AsString indexes this table with FMUnit, so the order must follow TMeasureUnit, with the empty
// suffix for muNone last.
const char* const UnitSuffixes[] = {"px", "%",  "in",  "mm", "pt",   "cm",   "em",  "ex",  "pc",    "ms",    "s", "rem",
                                    "vw", "vh", "deg", "ch", "vmin", "vmax", "cqw", "cqh", "cqmin", "cqmax", ""};
// Catches a unit added on one side only; two entries swapped in the table would still pass.
static_assert(std::size(UnitSuffixes) == muNone + 1);

// Index of the ")" or "]" closing the group opened at Open, counting "(" and
// "[" up; the last index when the group is not closed.
int MatchingClose(const TCSSTokens& Tokens, int Open)
{
    // Round and square brackets share one counter, so either kind of closing token ends a group of
    // the other kind.
    int Level = 0;
    for (int I = Open; I < Tokens.size(); ++I) {
        const TCSSTokenType Type = Tokens[I].CType;
        if (Type == ctOpenPar || Type == ctOpenBr)
            ++Level;
        else if ((Type == ctClosePar || Type == ctCloseBr) && --Level == 0)
            return I;
    }
    return int(Tokens.size()) - 1;
}

// Evaluates a measure's math expression with an operand and an operator
// stack; operands are decoded into a scratch copy of the measure so that
// they resolve against its style and percentage base.
class TCalcEvaluator
{
public:
    // The copy brings along the owner's Style and Parent, so "2em" or "50%" inside the expression
    // means what it would mean outside it.
    TCalcEvaluator(const TMeasure& Owner, const TCSSTokens& ATokens) : Scratch(Owner), Tokens(ATokens)
    {
        // With Calc left in place, GetValue on the scratch measure would start evaluating the
        // whole expression again.
        Scratch.Calc = nullptr;
    }

    // The value of the whole expression and whether it is a plain number.
    float Evaluate(TMeasureUnit& Unit);

private:
    using TOperands = QVarLengthArray<float, 16>;
    using TOperators = QVarLengthArray<char16_t, 16>;

    // Tokens First..Last of a sum; with CloseAtEnd the end closes every
    // open operator as a ")" would.
    float Expression(int First, int Last, bool CloseAtEnd, int Depth, bool& AllNumbers);
    // min(), max() or clamp() of the function token at Func, arguments up to
    // Close.
    float MathFunction(int Func, int Close, int Depth);
    // Pixels before zoom; GetZoomedValue applies the zoom once, to the finished result.
    float OperandValue(const TCSSToken& Token);

    static int Precedence(char16_t Op);
    static void Apply(char16_t Op, TOperands& Operands);
    static void Reduce(char16_t Ch, TOperands& Operands, TOperators& Operators);

    TMeasure Scratch;
    // Held by reference, so the token array has to outlive the evaluator.
    const TCSSTokens& Tokens;
};

// Token 0 is the function and token 1 its opening parenthesis, so the contents start at token 2. A
// calc() made of plain numbers yields muNone, which GetValue treats as a factor of the percentage
// base: "calc(1 + 0.5)" with a base of 20 gives 30.
float TCalcEvaluator::Evaluate(TMeasureUnit& Unit)
{
    if (Tokens.isEmpty())
        return 0;
    const TCSSToken& Head = Tokens[0];
    // A lone function token has no group to close; Close = 0 then makes the range 2..0 empty and
    // the result 0.
    const int Close = Tokens.size() > 1 ? MatchingClose(Tokens, 1) : 0;
    if (Head.CType == ctFunction && IsMathFunction(Head.Name)
        && !HtAsciiSameText(Head.Name, QLatin1StringView("calc"))) {
        // min(), max() and clamp() always count as pixels, even when their arguments are plain
        // numbers.
        Unit = muPX;
        return MathFunction(0, Close, 1);
    }
    bool AllNumbers = true;
    // The range includes the closing parenthesis itself, whose Reduce applies the operators still
    // pending; that is why CloseAtEnd is false here.
    const float Value = Expression(2, Close, false, 1, AllNumbers);
    Unit = AllNumbers ? muNone : muPX;
    return Value;
}

// A smaller number binds tighter. The "m" stands for a unary minus, which Expression tells apart
// from subtraction, and ")" has the largest number so that it flushes everything back to its "(".
int TCalcEvaluator::Precedence(char16_t Op)
{
    switch (Op) {
    case u'(': return -1;
    case u'm': return 0;
    case u'*':
    case u'/': return 1;
    case u'+':
    case u'-': return 2;
    default: return 3;  // ")"
    }
}

void TCalcEvaluator::Apply(char16_t Op, TOperands& Operands)
{
    if (Op == u'm') {
        if (!Operands.isEmpty())
            Operands.last() = -Operands.last();
        return;
    }
    // An operator short of operands is dropped and the stack stays as it is.
    if (Operands.size() < 2)
        return;
    // The operand on top was pushed last and is the right one, which matters for "-" and "/".
    const float Right = Operands.last();
    Operands.removeLast();
    float& Left = Operands.last();
    switch (Op) {
    case u'*': Left *= Right; break;
    case u'+': Left += Right; break;
    case u'-': Left -= Right; break;
    case u'/':
        // A zero divisor leaves the left operand unchanged, so "10px / 0" gives 10 and no infinity
        // enters the result.
        if (Right != 0)
            Left /= Right;
        break;
    }
}

// Applies the stacked operators that bind at least as tightly as the incoming Ch. Equal precedence
// is applied too, which makes sums run left to right: in "10 - 4 - 3" the second minus first turns
// 10 and 4 into 6, and the end gives 3. In "2 + 3 * 4" the "*" leaves the "+" waiting, so the
// result is 14.
void TCalcEvaluator::Reduce(char16_t Ch, TOperands& Operands, TOperators& Operators)
{
    while (!Operators.isEmpty()) {
        const char16_t Top = Operators.last();
        // An open "(" stops every operator except ")", keeping the operators outside a group out
        // of its evaluation.
        if (Precedence(Ch) < Precedence(Top) || (Ch != u')' && Top == u'('))
            return;
        Operators.removeLast();
        // The ")" removes exactly one "(", its own, and leaves the outer groups open.
        if (Top == u'(')
            return;
        Apply(Top, Operands);
    }
}

// One pass with two stacks. Parentheses and nested calc() need no recursion; only min(), max() and
// clamp() call back into this method through MathFunction, which is where Depth is checked.
float TCalcEvaluator::Expression(int First, int Last, bool CloseAtEnd, int Depth, bool& AllNumbers)
{
    TOperands Operands;
    TOperators Operators;
    // True at the start and after an operator or "(", where a minus is a sign and not a
    // subtraction. In "-(2px + 3px)" it is stacked as "m" and negates the 5 once the group has
    // closed.
    bool ExpectOperand = true;
    for (int I = First; I <= Last && I < Tokens.size(); ++I) {
        const TCSSToken& Token = Tokens[I];
        const QChar Ch = Token.Name.size() == 1 ? Token.Name[0] : QChar();
        if (Token.CType == ctOpenBr) {
            Operators.append(u'(');
        } else if (Token.Name.size() == 1 && QStringView(u"+-*/()").contains(Ch)) {
            Reduce(Ch.unicode(), Operands, Operators);
            if (Ch == u')')
                ExpectOperand = false;
            else {
                Operators.append(Ch == u'-' && ExpectOperand ? u'm' : Ch.unicode());
                ExpectOperand = true;
            }
        } else if (Token.CType == ctFunction && HtAsciiSameText(Token.Name, QLatin1StringView("calc"))) {
            // A nested calc() is no more than its parentheses, which the following tokens supply.
            continue;
        } else if (Token.CType == ctFunction) {
            const bool Opens =
                I + 1 < Tokens.size() && (Tokens[I + 1].CType == ctOpenPar || Tokens[I + 1].CType == ctOpenBr);
            const int Close = Opens ? MatchingClose(Tokens, I + 1) : I;
            // A function outside the math set counts as 0, and its arguments are skipped like
            // those of a math function.
            Operands.append(IsMathFunction(Token.Name) ? MathFunction(I, Close, Depth + 1) : 0);
            ExpectOperand = false;
            // MathFunction does not report whether its arguments were plain numbers, so its result
            // is taken as pixels.
            AllNumbers = false;
            // The loop's increment then continues behind the function's closing token.
            I = Close;
        } else {
            Operands.append(OperandValue(Token));
            ExpectOperand = false;
            AllNumbers = AllNumbers && Token.CType == ctNumber;
        }
    }
    // An argument range stops before the comma or ")", so the final flush has to be forced. With
    // no "(" left on the stack it empties it completely.
    if (CloseAtEnd)
        Reduce(u')', Operands, Operators);
    return Operands.isEmpty() ? 0 : Operands.last();
}

// Splits the tokens at top-level commas, evaluates each piece as a sum and combines the results.
// Every nested function raises Depth by one, so the function at level 33 gives 0 instead of
// recursing further.
float TCalcEvaluator::MathFunction(int Func, int Close, int Depth)
{
    if (Depth > MeasureMathDepthLimit)
        return 0;
    const QString& Name = Tokens[Func].Name;
    const bool IsClamp = HtAsciiSameText(Name, QLatin1StringView("clamp"));
    const bool IsMin = HtAsciiSameText(Name, QLatin1StringView("min"));
    // Each argument is a whole sum: "min(10px + 5px, 20px)" compares 15 with 20.
    QVarLengthArray<float, 3> Args;
    // Skips the function token and its opening parenthesis. When there is none, Close equals Func,
    // the loop does not run and the result is 0.
    int ArgStart = Func + 2;
    int Level = 0;
    for (int I = ArgStart; I <= Close; ++I) {
        const TCSSTokenType Type = Tokens[I].CType;
        const bool Closing = Type == ctClosePar || Type == ctCloseBr;
        // The token at Close ends the last argument whatever its type, so only the tokens before
        // it are counted and tested. In "max(1px, min(2px, 3px))" the second comma is at level 1
        // and does not split.
        if (I < Close) {
            if (Type == ctOpenPar || Type == ctOpenBr)
                ++Level;
            else if (Closing)
                --Level;
            if (Type != ctComma || Level != 0)
                continue;
        }
        // I ends an argument: a top-level comma, the closing token, or the
        // last token of an unclosed function.
        const int ArgLast = Type == ctComma || Closing ? I - 1 : I;
        if (ArgLast < ArgStart)
            return 0;  // an empty argument
        bool AllNumbers = true;
        Args.append(Expression(ArgStart, ArgLast, true, Depth, AllNumbers));
        ArgStart = I + 1;
    }
    if (Args.isEmpty() || (IsClamp && Args.size() != 3))
        return 0;
    if (IsClamp)
        return std::max(Args[0], std::min(Args[1], Args[2]));
    // A math function that is neither clamp() nor min() takes the largest argument.
    return IsMin ? *std::min_element(Args.begin(), Args.end()) : *std::max_element(Args.begin(), Args.end());
}

float TCalcEvaluator::OperandValue(const TCSSToken& Token)
{
    // Without a token array DecodeToken cannot set Calc, so the GetValue below does not re-enter
    // the evaluator.
    Scratch.DecodeToken(Token, nullptr);
    return Scratch.GetValue();
}

// The viewport size of an element in CSS pixels scaled by Factor.
QSizeF ScaledViewport(const IMeasureElement& Element, double Factor)
{
    // A scale of zero or less counts as 1. A viewport 1600 wide at scale 2 becomes 800 CSS pixels.
    const double Scale = Element.PixelScale() > 0 ? Element.PixelScale() : 1;
    return Element.ViewportSize() * (Factor / Scale);
}

}  // namespace

// Leaves an auto measure, since fresh flags lack mfNotAuto. The percentage base is cleared as
// well, so Parent has to be set after Init.
void TMeasure::Init(IMeasureStyle* AStyle)
{
    *this = TMeasure();
    Style = AStyle;
}

// Keeping Style lets a copied "2em" follow the receiver's font size. Parent and Calc are copied as
// pointers, so both measures share the base and the tokens.
void TMeasure::Assign(const TMeasure& AValue)
{
    FValue = AValue.FValue;
    FMUnit = AValue.FMUnit;
    Flags = AValue.Flags;
    Calc = AValue.Calc;
    Parent = AValue.Parent;
}

// FValue survives, so SetAuto(false) brings the earlier number back, whereas a dropped expression
// is gone.
void TMeasure::SetAuto(bool Value)
{
    if (Value) {
        Flags.Exclude(mfNotAuto);
        Calc = nullptr;
    } else
        Flags.Include(mfNotAuto);
}

// Changes the number but not the unit; callers that need a certain unit set FMUnit themselves.
void TMeasure::SetValue(float AValue)
{
    if (AValue == FValue)
        return;
    FValue = AValue;
    Flags.Include(mfNotAuto);
    if (AValue == 0)
        Flags.Include(mfZero);
    else
        Flags.Exclude(mfZero);
    Flags.Exclude(mfInitial);
    Calc = nullptr;
}

void TMeasure::SetFixed(float AValue)
{
    SetValue(AValue);
    // SetValue returns early for an unchanged number, and an auto measure that already holds it
    // would otherwise stay auto.
    Flags.Include(mfNotAuto);
    FMUnit = muPX;
}

void TMeasure::SetFixedInt(int AValue)
{
    SetFixed(float(AValue));
}

// Lengths in em, rem, viewport and container units report false, although they depend on the
// style.
bool TMeasure::Relative() const
{
    return FMUnit == muPercent || GetAuto() || Calc;
}

void TMeasure::Decode(const TCSSTokenSequence& TS)
{
    // With no current token the earlier number and unit remain; just the flags and the expression
    // are reset.
    if (TS.Eof || !TS.T) {
        Flags = {mfNotAuto};
        Calc = nullptr;
        return;
    }
    DecodeToken(*TS.T, TS.FPTokens);
}

void TMeasure::DecodeToken(const TCSSToken& Token, const TCSSTokens* Tokens)
{
    struct TKeyword
    {
        const char* Name;
        float Value;
        TMeasureUnit Unit;
        TMeasureFlag Position;  // mfNotAuto for no position
    };
    // "medium" is the line width between "thin" and "thick", not a font size like "small" and
    // "large". "larger" and "smaller" are percentages of the base: 120% of 20 gives 24.
    static const TKeyword Keywords[] = {{"left", 0, muPercent, mfLeft},        {"center", 50, muPercent, mfCenter},
                                        {"right", 100, muPercent, mfRight},    {"top", 0, muPercent, mfTop},
                                        {"bottom", 100, muPercent, mfBottom},  {"xx-small", 9, muPX, mfNotAuto},
                                        {"x-small", 10, muPX, mfNotAuto},      {"small", 14, muPX, mfNotAuto},
                                        {"large", 22, muPX, mfNotAuto},        {"x-large", 24, muPX, mfNotAuto},
                                        {"xx-large", 26, muPX, mfNotAuto},     {"larger", 120, muPercent, mfNotAuto},
                                        {"smaller", 80, muPercent, mfNotAuto}, {"thin", 1, muPX, mfNotAuto},
                                        {"medium", 2, muPX, mfNotAuto},        {"thick", 3, muPX, mfNotAuto}};
    // Cleared first so that a position, inherit or zero flag from an earlier decode cannot survive
    // into the new value.
    Flags = {mfNotAuto};
    Calc = nullptr;
    switch (Token.CType) {
    case ctNumber:
        SetValue(Token.AsFloat);
        // A bare number reads as pixels, unlike in Parse, where it gets muNone. This lets the 2 in
        // "calc(10px * 2)" come back from GetValue as 2 and not as twice the percentage base.
        FMUnit = muPX;
        return;
    case ctPercentage:
        SetValue(Token.AsFloat);
        FMUnit = muPercent;
        return;
    case ctDimension:
        SetValue(Token.AsFloat);
        FMUnit = Token.MUnit;
        return;
    case ctFunction:
        // Empty flags mean auto, which is what a non-math function, or a math function without its
        // token array, ends up as.
        Flags = {};
        if (IsMathFunction(Token.Name) && Tokens) {
            Calc = Tokens;
            Flags = {mfNotAuto};
        }
        return;
    case ctIdent: break;
    default: return;
    }
    const QString& Word = Token.Name;
    const auto Is = [&](const char* Lower) { return HtAsciiSameText(Word, QLatin1StringView(Lower)); };
    // The content-based sizing keywords are not told apart from "auto" here.
    if (Is("auto") || Is("fit-content") || Is("min-content") || Is("max-content")) {
        FValue = 0;
        Flags.Exclude(mfNotAuto);
    } else if (Is("inherit")) {
        Flags.Include(mfInherit);
    } else if (Is("initial")) {
        Flags.Exclude(mfNotAuto);
        Flags.Include(mfInitial);
    } else if (Is("normal")) {
        // Not auto, yet marked mfInitial, which separates "normal" from a written 0.
        Flags = {mfNotAuto, mfInitial};
        FMUnit = muNone;
        FValue = 0;
    } else if (Word == u"none") {
        Flags = {};
    } else {
        for (const TKeyword& Keyword : Keywords)
            if (Is(Keyword.Name)) {
                SetValue(Keyword.Value);
                FMUnit = Keyword.Unit;
                // Entries without a position carry mfNotAuto, which is already set, so this
                // changes nothing for them.
                Flags.Include(Keyword.Position);
                return;
            }
    }
}

void TMeasure::Parse(QStringView S)
{
    // Read before mfNotAuto is included below, so that text without a number can restore the auto
    // state.
    const bool WasAuto = GetAuto();
    const float OldValue = FValue;
    if (S.isEmpty())
        return;
    if (S == u"auto") {
        SetAuto(true);
        FValue = 0;
        return;
    }
    Flags.Include(mfNotAuto);
    if (S == u"inherit") {
        Flags.Include(mfInherit);
        return;
    }
    Flags.Exclude(mfInherit);
    const auto NumberChar = [](QChar C) { return C == u'-' || C == u'.' || IsDigit(C); };
    // Gives a null character past the end, so the look-ahead needs no bounds checks and matches no
    // unit.
    const auto At = [&](qsizetype I) { return I < S.size() ? S[I] : QChar(); };
    qsizetype End = 0;
    while (End < S.size() && NumberChar(S[End]))
        ++End;
    if (End == 0) {
        SetAuto(WasAuto);
        if (!WasAuto)
            FValue = OldValue;
        return;
    }
    // Takes an exponent that starts with a digit into the number: "1.5e2px" is split into "1.5e2"
    // and "px". The digit test keeps the "e" of "em" and "ex" out.
    if ((At(End) == u'e' || At(End) == u'E') && IsDigit(At(End + 1))) {
        End += 2;
        while (End < S.size() && (S[End] == u'-' || IsDigit(S[End])))
            ++End;
    }
    // Stays muNone when no unit is recognised below.
    FMUnit = muNone;
    FValue = ToSingle(FastStrToFloat(S.left(End)));
    const QStringView Rest = S.mid(End);
    const QChar C1 = At(End);
    const QChar C2 = Lower(At(End + 1));
    // Tried before the switch because viewport units can start with several letters. A word that
    // is not one goes on, so "2s" still reaches the muS case.
    if (QStringView(u"DLSVdlsv").contains(C1)) {
        const TMeasureUnit Unit = ViewportUnitFromWord(Rest);
        if (Unit != muNone) {
            FMUnit = Unit;
            return;
        }
    }
    if (Lower(C1) == u'c' && C2 == u'q') {
        const TMeasureUnit Unit = ContainerUnitFromWord(Rest);
        if (Unit != muNone) {
            FMUnit = Unit;
            return;
        }
    }
    switch (C1.unicode()) {
    case u'%': FMUnit = muPercent; break;
    case u'c':
        if (C2 == u'm')
            FMUnit = muCM;
        else if (C2 == u'h')
            FMUnit = muCH;
        break;
    case u'e':
        if (C2 == u'm')
            FMUnit = muEM;
        else if (C2 == u'x')
            FMUnit = muEX;
        else if (C2 == u'-' || IsDigit(C2)) {
            qsizetype ExpEnd = End + 1;
            while (ExpEnd < S.size() && (S[ExpEnd] == u'-' || IsDigit(S[ExpEnd])))
                ++ExpEnd;
            bool Ok = false;
            // A negative exponent arrives here: "1e-3" was cut after the 1 and is now scaled to
            // 0.001. An exponent that toInt cannot read, as in "2e-", counts as 0 and leaves 2.
            const int Exponent = S.mid(End + 1, ExpEnd - End - 1).toInt(&Ok);
            FValue = ToSingle(double(FValue) * std::pow(10.0, Ok ? Exponent : 0));
        }
        break;
    case u'i':
        if (C2 == u'n')
            FMUnit = muIN;
        break;
    case u'm':
        if (C2 == u'm')
            FMUnit = muMM;
        break;
    case u'p':
        if (C2 == u'x')
            FMUnit = muPX;
        else if (C2 == u't')
            FMUnit = muPt;
        else if (C2 == u'c')
            FMUnit = muPC;
        break;
    case u'r': FMUnit = muREM; break;
    case u's': FMUnit = muS; break;
    case u'v':
        if (C2 == u'w')
            FMUnit = muVW;
        else if (C2 == u'h')
            FMUnit = muVH;
        break;
    default: break;
    }
}

// Calc stays set, so FValue and FMUnit hold just the latest result and follow later changes of
// font size or base. "calc(50% + 10px)" with a base of 200 stores 110 and muPX.
void TMeasure::DecodeCalc()
{
    const TCSSTokens* Tokens = Calc;
    if (!Tokens)
        return;
    TCalcEvaluator Evaluator(*this, *Tokens);
    TMeasureUnit Unit = muPX;
    FValue = Evaluator.Evaluate(Unit);
    FMUnit = Unit;
    Flags.Include(mfNotAuto);
}

namespace {

// Pixels of the container-query units, the fallback viewport scaled by
// Factor.
float ContainerQueryPixels(const TMeasure& M, double Factor)
{
    IMeasureElement* Element = M.Style ? M.Style->Element() : nullptr;
    if (!Element)
        return 0;
    // The search normally starts at the parent, because an element does not serve as container for
    // its own lengths. While container queries are evaluated against this node, it is the
    // container and the search starts at the node itself.
    IMeasureElement* Start = M.Style->CQChild() >= 1 ? Element : Element->ParentElement();
    const QSizeF Viewport = ScaledViewport(*Element, Factor);
    const auto Axis = [&](bool Width) {
        IMeasureElement* Container = Start ? M.Style->FindQueryContainer(Start, Width) : nullptr;
        // Factor reaches only the viewport fallback; a container's inner size is used as it is. A
        // size of 0 or less also falls back to the viewport.
        const double Inner = Container ? (Width ? Container->InnerWidth() : Container->InnerHeight()) : 0;
        const double Size = Inner > 0 ? Inner : (Width ? Viewport.width() : Viewport.height());
        if (Container)
            Element->NoteContainerRead(Container, Width, float(Size));
        return Size;
    };
    const double V = M.FValue;
    switch (M.FMUnit) {
    case muCQW: return ToSingle(V * Axis(true) / 100);
    case muCQH: return ToSingle(V * Axis(false) / 100);
    default: {
        // Both axes are read, and so both are noted on the element, whichever one wins.
        const double QW = Axis(true);
        const double QH = Axis(false);
        return ToSingle((M.FMUnit == muCQMIN ? std::min(QH, QW) : std::max(QH, QW)) * V / 100);
    }
    }
}

// Pixels of a viewport unit.
float ViewportPixels(const TMeasure& M)
{
    IMeasureElement* Element = M.Style ? M.Style->Element() : nullptr;
    if (!Element)
        return 0;
    const QSizeF Viewport = ScaledViewport(*Element, 1);
    const double W = Viewport.width();
    const double H = Viewport.height();
    // The last branch takes every unit left over as vmax, so callers must pass a viewport unit.
    const double Size = M.FMUnit == muVW     ? W
                        : M.FMUnit == muVH   ? H
                        : M.FMUnit == muVMIN ? std::min(W, H)
                                             : std::max(W, H);
    return ToSingle(M.FValue * Size / 100);
}

// The root font size that rem refers to, zoomed or not.
double RootFontPixels(const TMeasure& M, bool Zoomed)
{
    IMeasureElement* Element = M.Style ? M.Style->Element() : nullptr;
    if (!Element)
        return UnboundFontSize;
    // An element without a parent gets the constant, because a root font size given in rem could
    // otherwise lead back to itself.
    TMeasure* Root = Element->ParentElement() ? Element->RootFontSize() : nullptr;
    if (!Root)
        return ParentlessRootFontSize;
    return Zoomed ? Root->GetZoomedValue() : Root->GetValue();
}

double FontSizeOf(const TMeasure& M)
{
    return M.Style ? M.Style->IntFontSize() : UnboundFontSize;
}

// Pixels of the units that read neither zoom nor percentage base; the
// container units scale their fallback viewport by Factor.
double AbsolutePixels(const TMeasure& M, double Factor)
{
    const double V = M.FValue;
    switch (M.FMUnit) {
    case muPX: return V;
    case muIN: return V * 96;
    case muMM: return V * 96 / 25.4;
    case muPt: return V * 96 / 72;
    case muCM: return V * 96 / 2.54;
    case muPC: return V * 96 / 6;
    case muEM: return V * FontSizeOf(M);
    case muEX: return double(M.Style ? M.Style->ExHeight() : 11) * V;
    // The width of a character is taken as half the font size, so 1ch at 16 pixels is 8.
    case muCH: return V * FontSizeOf(M) * 0.5;
    case muVW:
    case muVH:
    case muVMIN:
    case muVMAX: return ViewportPixels(M);
    case muCQW:
    case muCQH:
    case muCQMIN:
    case muCQMAX: return ContainerQueryPixels(M, Factor);
    default: return 0;
    }
}

}  // namespace

float TMeasure::GetValue()
{
    // The zero flag describes a written number, so it must not cut short an expression that is
    // still to be evaluated.
    if (GetAuto() || (Flags.Has(mfZero) && !Calc))
        return 0;
    if (Calc)
        DecodeCalc();
    const double V = FValue;
    switch (FMUnit) {
    case muPercent: return Parent ? ToSingle(*Parent * V / 100) : 0;
    case muMS:
    case muS:
    case muDeg:
    // A unitless number is a factor of the base: 1.5 with a base of 20 gives 30, and without a
    // base it stays 1.5.
    case muNone: return Parent ? ToSingle(*Parent * V) : FValue;
    case muREM: return ToSingle(V * RootFontPixels(*this, false));
    default: return ToSingle(AbsolutePixels(*this, 1));
    }
}

std::int32_t TMeasure::GetZoomedValue()
{
    if (GetAuto() || (Flags.Has(mfZero) && !Calc))
        return 0;
    if (Calc)
        DecodeCalc();
    const double Z = Style ? Style->Zoom() : 1;
    const double V = FValue;
    double Pixels = 0;
    switch (FMUnit) {
    // Not multiplied by Z; any zoom in the result comes from the base.
    case muPercent: Pixels = Parent ? *Parent * V / 100 : 0; break;
    case muMS:
    case muS:
    case muDeg:
    case muNone: Pixels = Parent ? *Parent * V : V; break;
    case muREM: Pixels = RootFontPixels(*this, true) * V * Z; break;
    case muCQW:
    case muCQH:
    case muCQMIN:
    // Z goes in as Factor and is not applied afterwards, since that would scale the container's
    // inner size too.
    case muCQMAX: Pixels = AbsolutePixels(*this, Z); break;
    case muEM:
        // In the default rounding mode 2.5 pixels become 2 here. An em inside calc() does not come
        // this way, as its result is already muPX.
        if (SameFloat(float(Z), 1))  // ties to even at zoom 1
            return std::int32_t(std::nearbyint(IntRange(AbsolutePixels(*this, 1))));
        [[fallthrough]];
    default: Pixels = AbsolutePixels(*this, 1) * Z; break;
    }
    // IntRange comes first because converting a double outside the 32-bit range to an integer is
    // undefined.
    return RoundHalfAway(IntRange(Pixels));
}

// Prints the stored number without evaluating, so a measure with an expression shows the result of
// its latest read. A flagged zero is written without its unit.
QString TMeasure::AsString() const
{
    if (GetAuto())
        return QStringLiteral("auto");
    if (Flags.Has(mfZero))
        return QStringLiteral("0");
    return FormatFloatDot(QStringLiteral("0.###"), FValue).replace(u',', u'.')
           + QLatin1StringView(UnitSuffixes[FMUnit]);
}
