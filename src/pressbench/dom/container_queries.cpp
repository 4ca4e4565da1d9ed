// The @container prelude parser: conditions split at top-level commas, the
// query grammar with size features, range syntax, style() tests and calc()
// values.

#include "pressbench/dom/container_queries.h"

#include "pressbench/dom/container_query_tokenizer.h"
#include "pressbench/dom/html_tokenizer.h"

#include <utility>

namespace {

// Deeper groups and calc parentheses are unknown.
constexpr int CQMaxDepth = 64;

// Lower is given in lower case.
bool SameWord(QStringView Text, const char* Lower)
{
    // Text is matched without regard to ASCII case.
    return HtAsciiSameText(Text, QLatin1StringView(Lower));
}

// Units a length may carry, matched without regard to ASCII case. The percent sign is absent
// because the tokenizer gives percentages a token kind of their own. ToPixels in the evaluator
// takes a unit it does not recognise for vmax, so a unit added here needs a branch there too.
bool IsLengthUnit(const QString& Unit)
{
    static const char* const Units[] = {"ch",    "cm",  "dvb", "dvh", "dvi", "dvmax", "dvmin", "dvw", "em",
                                        "ex",    "in",  "lvb", "lvh", "lvi", "lvmax", "lvmin", "lvw", "mm",
                                        "pc",    "pt",  "px",  "q",   "rem", "svb",   "svh",   "svi", "svmax",
                                        "svmin", "svw", "vb",  "vh",  "vi",  "vmax",  "vmin",  "vw"};
    for (const char* U : Units)
        if (HtAsciiSameText(Unit, QLatin1StringView(U)))
            return true;
    return false;
}

// Rests on tkLt to tkEq lying next to each other in TCQTokKind; a kind inserted between them would
// pass as a comparison.
bool IsComparison(const TCQTok& Tok)
{
    return Tok.Kind >= TCQTokKind::tkLt && Tok.Kind <= TCQTokKind::tkEq;
}

// Callers check IsComparison first, since a token of another kind would come out as cqoEq.
THtCQOp OpOf(const TCQTok& Tok)
{
    switch (Tok.Kind) {
    case TCQTokKind::tkLt: return cqoLt;
    case TCQTokKind::tkLe: return cqoLe;
    case TCQTokKind::tkGt: return cqoGt;
    case TCQTokKind::tkGe: return cqoGe;
    default: return cqoEq;
    }
}

// Turns an operator round for a value written on the left: 400px < width becomes width > 400px,
// the reading order of THtCQOp.
THtCQOp Mirror(THtCQOp Op)
{
    switch (Op) {
    case cqoLt: return cqoGt;
    case cqoLe: return cqoGe;
    case cqoGt: return cqoLt;
    case cqoGe: return cqoLe;
    case cqoEq: break;
    }
    return cqoEq;
}

// Lets ParseSizeFeature check that both operators of a double range run the same way: 400px <
// width <= 700px passes, 400px < width >= 700px does not. An equals sign counts as not down, so it
// is ruled out separately beforehand.
bool PointsDown(THtCQOp Op)
{
    return Op == cqoLt || Op == cqoLe;
}

bool FeatureByName(QStringView Name, THtCQFeature& Feature)
{
    // The index doubles as the THtCQFeature value, so the names must keep the order of that enum.
    static const char* const Names[] = {"width", "height", "inline-size", "block-size", "aspect-ratio", "orientation"};
    for (int F = cqfWidth; F <= cqfOrientation; ++F) {
        if (HtAsciiSameText(Name, QLatin1StringView(Names[F]))) {
            Feature = THtCQFeature(F);
            return true;
        }
    }
    return false;
}

class TCQParser
{
public:
    TCQParser(const QString& AText, const TCQToks& AToks) : S(AText), T(AToks) {}

    void ParseCondition(THtCQCondition& ACond, int From, int To);

private:
    bool IsWord(int I, const char* Lower) const
    {
        return I < int(T.size()) && T[I].Kind == TCQTokKind::tkIdent && SameWord(T[I].Text, Lower);
    }
    int MatchClose(int Open, int To) const;
    std::unique_ptr<THtCQNode> ParseQuery(int& I, int To);
    std::unique_ptr<THtCQNode> ParseInParens(int& I, int To);
    std::unique_ptr<THtCQNode> ParseGroup(int Open, int Close);
    std::unique_ptr<THtCQNode> ParseSizeFeature(int From, int To);
    std::unique_ptr<THtCQNode> ParseStyle(int From, int To);
    bool ParseValue(THtCQFeature Feature, int From, int To, THtCQValue& Value);
    bool ParseCalc(int From, int To, THtCQValue& Value);
    bool ParseCalcSum(int& I, int To, bool& IsLen, THtCQValue& Value);
    bool ParseCalcProduct(int& I, int To, bool& IsLen, THtCQValue& Value);
    bool ParseCalcUnit(int& I, int To, bool& IsLen, THtCQValue& Value);
    // A parenthesised sum or a nested calc(), I on its opening token.
    bool ParseCalcGroup(int& I, int To, bool& IsLen, THtCQValue& Value);
    static void EmitCalc(THtCQValue& Value, QChar Op, double Num = 0, const QString& Unit = {});
    std::unique_ptr<THtCQNode> Unknown();

    // Text and tokens are borrowed and must outlive the parser. They belong together, because
    // ParseStyle cuts the style value out of S by token positions.
    const QString& S;
    const TCQToks& T;
    // Set by ParseCondition before the other methods run; Unknown, ParseSizeFeature and ParseStyle
    // record flags and axes through it.
    THtCQCondition* Cond = nullptr;
    int Depth = 0;
    // Counted apart from Depth, so a calc() inside nested groups still has its full allowance.
    int CalcDepth = 0;
};

// The ")" of the group opened at Open, or -1.
int TCQParser::MatchClose(int Open, int To) const
{
    int Level = 0;
    for (int I = Open; I < To; ++I) {
        // A function token has already taken in its "(", so it opens a level just as a bare
        // parenthesis does.
        if (T[I].Kind == TCQTokKind::tkOpen || T[I].Kind == TCQTokKind::tkFunc)
            ++Level;
        else if (T[I].Kind == TCQTokKind::tkClose && --Level == 0)
            return I;
    }
    return -1;
}

std::unique_ptr<THtCQNode> TCQParser::Unknown()
{
    // The mark covers the whole condition, because otherwise a "not" around an unknown part would
    // turn its false into true.
    Cond->HasUnknown = true;
    return std::make_unique<THtCQNode>();
}

void TCQParser::ParseCondition(THtCQCondition& ACond, int From, int To)
{
    Cond = &ACond;
    // An empty part stays invalid, so empty text and a doubled or trailing comma make the whole
    // prelude null.
    if (From >= To)
        return;
    int I = From;
    // A leading identifier is the container name unless it is a query keyword. A reserved word in
    // that place leaves the condition invalid.
    if (T[I].Kind == TCQTokKind::tkIdent && !IsWord(I, "not") && !IsWord(I, "and") && !IsWord(I, "or")) {
        for (const char* Reserved :
             {"none", "and", "or", "not", "initial", "inherit", "unset", "default", "revert", "revert-layer"})
            if (IsWord(I, Reserved))
                return;
        ACond.Name = T[I++].Text;
        // A name alone is a complete condition; Root stays null and the evaluator reads that as a
        // match.
        if (I == To) {
            ACond.Valid = true;
            return;
        }
    }
    std::unique_ptr<THtCQNode> Root = ParseQuery(I, To);
    if (Root && I == To) {
        ACond.Root = std::move(Root);
        ACond.Valid = true;
    }
}

// "not" in-parens | in-parens { "and" in-parens } | in-parens { "or" in-parens }.
std::unique_ptr<THtCQNode> TCQParser::ParseQuery(int& I, int To)
{
    if (I < To && IsWord(I, "not")) {
        ++I;
        auto Kid = ParseInParens(I, To);
        if (!Kid)
            return nullptr;
        auto Node = std::make_unique<THtCQNode>();
        Node->Kind = cqkNot;
        Node->Kids.push_back(std::move(Kid));
        return Node;
    }
    auto First = ParseInParens(I, To);
    if (!First)
        return nullptr;
    // No node is made until the first "and" or "or" turns up, so a single operand is returned as
    // it is. The first word fixes the kind: "(width) and (height) or (width)" gives null, and
    // mixing both words needs inner parentheses.
    std::unique_ptr<THtCQNode> Node;
    while (I < To && (IsWord(I, "and") || IsWord(I, "or"))) {
        const THtCQKind Kind = IsWord(I, "and") ? cqkAnd : cqkOr;
        if (!Node) {
            Node = std::make_unique<THtCQNode>();
            Node->Kind = Kind;
            Node->Kids.push_back(std::move(First));
        } else if (Node->Kind != Kind) {
            return nullptr;
        }
        ++I;
        auto Kid = ParseInParens(I, To);
        if (!Kid)
            return nullptr;
        Node->Kids.push_back(std::move(Kid));
    }
    return Node ? std::move(Node) : std::move(First);
}

std::unique_ptr<THtCQNode> TCQParser::ParseInParens(int& I, int To)
{
    if (I >= To || (T[I].Kind != TCQTokKind::tkOpen && T[I].Kind != TCQTokKind::tkFunc))
        return nullptr;
    const int Open = I;
    const int Close = MatchClose(Open, To);
    if (Close < 0)
        return nullptr;
    I = Close + 1;
    ++Depth;
    auto Node = Depth > CQMaxDepth ? Unknown() : ParseGroup(Open, Close);
    --Depth;
    return Node;
}

std::unique_ptr<THtCQNode> TCQParser::ParseGroup(int Open, int Close)
{
    const TCQTok& Head = T[Open];
    // The tokenizer joins a name to a "(" directly after it, so "not(width)" without a gap arrives
    // here as a function called not and becomes unknown.
    if (Head.Kind == TCQTokKind::tkFunc)
        return SameWord(Head.Text, "style") ? ParseStyle(Open + 1, Close) : Unknown();
    const int First = Open + 1;
    if (First == Close)
        return Unknown();
    const TCQTok& Lead = T[First];
    // A calc( does not count as nested because it begins a value, as in (calc(10px + 1em) <
    // width).
    const bool Nested = Lead.Kind == TCQTokKind::tkOpen || IsWord(First, "not")
                        || (Lead.Kind == TCQTokKind::tkFunc && !SameWord(Lead.Text, "calc"));
    std::unique_ptr<THtCQNode> Node;
    if (Nested) {
        int I = First;
        Node = ParseQuery(I, Close);
        // ParseQuery can succeed and still stop early; a remainder inside the parentheses voids
        // the group, which then becomes unknown instead of failing the condition.
        if (I != Close)
            Node.reset();
    } else {
        Node = ParseSizeFeature(First, Close);
    }
    return Node ? std::move(Node) : Unknown();
}

std::unique_ptr<THtCQNode> TCQParser::ParseSizeFeature(int From, int To)
{
    auto Node = std::make_unique<THtCQNode>();
    Node->Kind = cqkSize;
    if (T[From].Kind == TCQTokKind::tkIdent) {
        QStringView Name = T[From].Text;
        // The length test keeps a bare "min-" from counting as a prefix with an empty feature
        // name.
        const bool Min = Name.size() > 4 && SameWord(Name.left(4), "min-");
        const bool Max = Name.size() > 4 && SameWord(Name.left(4), "max-");
        if (Min || Max)
            Name = Name.mid(4);
        if (!FeatureByName(Name, Node->Feature) || ((Min || Max) && Node->Feature == cqfOrientation))
            return nullptr;
        const bool Prefixed = Min || Max;
        // A bare feature asks whether the size is nonzero. The prefixed forms have no such reading
        // and need a colon and a value.
        if (From + 1 == To && !Prefixed) {
            Node->OpCount = 0;
        } else if (From + 2 < To && T[From + 1].Kind == TCQTokKind::tkColon) {
            Node->OpCount = 1;
            // "min-width: 400px" is stored as width >= 400px and "max-width: 400px" as width <=
            // 400px, so the evaluator needs no notion of prefixes.
            Node->Ops[0] = Min ? cqoGe : Max ? cqoLe : cqoEq;
            if (!ParseValue(Node->Feature, From + 2, To, Node->Vals[0]))
                return nullptr;
        } else if (From + 2 < To && !Prefixed && Node->Feature != cqfOrientation && IsComparison(T[From + 1])) {
            Node->OpCount = 1;
            Node->Ops[0] = OpOf(T[From + 1]);
            if (!ParseValue(Node->Feature, From + 2, To, Node->Vals[0]))
                return nullptr;
        } else {
            return nullptr;
        }
    } else {
        // Range form: value op feature [op value].
        int Op = From;
        // Everything before the first comparison is the left value, which lets a ratio or a calc()
        // of several tokens stand there.
        while (Op < To && !IsComparison(T[Op]))
            ++Op;
        const int Name = Op + 1;
        if (Op >= To || Name >= To || T[Name].Kind != TCQTokKind::tkIdent || !FeatureByName(T[Name].Text, Node->Feature)
            || Node->Feature == cqfOrientation)
            return nullptr;
        Node->OpCount = 1;
        // The left value is stored as if it stood on the right. For 400px < width <= 700px the
        // node gets cqoGt with 400px and cqoLe with 700px, and the evaluator requires both.
        Node->Ops[0] = Mirror(OpOf(T[Op]));
        if (!ParseValue(Node->Feature, From, Op, Node->Vals[0]))
            return nullptr;
        if (Name + 1 < To) {
            const int Op2 = Name + 1;
            if (!IsComparison(T[Op2]) || OpOf(T[Op]) == cqoEq || OpOf(T[Op2]) == cqoEq
                || PointsDown(OpOf(T[Op])) != PointsDown(OpOf(T[Op2])))
                return nullptr;
            Node->OpCount = 2;
            Node->Ops[1] = OpOf(T[Op2]);
            if (!ParseValue(Node->Feature, Op2 + 1, To, Node->Vals[1]))
                return nullptr;
        }
    }
    // Records which sizes the condition reads. Aspect ratio and orientation compare width with
    // height and so need both axes.
    switch (Node->Feature) {
    case cqfWidth:
    case cqfInlineSize: Cond->Axes += cqaInline; break;
    case cqfHeight:
    case cqfBlockSize: Cond->Axes += cqaBlock; break;
    default:
        Cond->Axes += cqaInline;
        Cond->Axes += cqaBlock;
        break;
    }
    return Node;
}

std::unique_ptr<THtCQNode> TCQParser::ParseStyle(int From, int To)
{
    // The name needs at least one character after the two dashes.
    if (From >= To || T[From].Kind != TCQTokKind::tkIdent || T[From].Text.size() < 3 || !T[From].Text.startsWith(u"--"))
        return Unknown();
    auto Node = std::make_unique<THtCQNode>();
    Node->Kind = cqkStyle;
    Node->StyleName = HtAsciiLower(T[From].Text.mid(2));
    if (From + 1 < To) {
        if (T[From + 1].Kind != TCQTokKind::tkColon || From + 2 >= To)
            return Unknown();
        // The source text from the first value token up to the ")".
        const int Start = T[From + 2].P0 - 1;
        // To is the index of the closing parenthesis, so T[To] exists. Positions are one-based: in
        // "style(--a: b )" the value token starts at 12 and the ")" at 14, so Start is 11 and End
        // goes from 13 to 12 as the blank is trimmed, leaving "b".
        qsizetype End = T[To].P0 - 1;
        while (End > Start && S[End - 1].unicode() <= 0x20)
            --End;
        Node->StyleValue = S.mid(Start, End - Start);
        Node->StyleHasValue = true;
    }
    Cond->HasStyle = true;
    return Node;
}

// Reads the tokens From up to To as one value of the kind the feature takes. On false, Value may
// be partly filled; the callers then drop the node that holds it.
bool TCQParser::ParseValue(THtCQFeature Feature, int From, int To, THtCQValue& Value)
{
    const int Count = To - From;
    if (Count <= 0)
        return false;
    const TCQTok& V = T[From];
    switch (Feature) {
    case cqfAspectRatio:
        if (V.Kind != TCQTokKind::tkNum || V.Num < 0)
            return false;
        Value.Num = V.Num;
        if (Count == 1)
            return true;
        // A ratio is one number or two around a slash. The denominator must be above zero, whereas
        // the numerator may be zero; a single number keeps the default denominator 1.
        if (Count != 3 || T[From + 1].Kind != TCQTokKind::tkSlash || T[From + 2].Kind != TCQTokKind::tkNum
            || T[From + 2].Num <= 0)
            return false;
        Value.Den = T[From + 2].Num;
        return true;
    case cqfOrientation:
        Value.Num = IsWord(From, "portrait") ? 1 : IsWord(From, "landscape") ? 2 : 0;
        return Count == 1 && Value.Num != 0;
    default:
        if (V.Kind == TCQTokKind::tkFunc && SameWord(V.Text, "calc"))
            return ParseCalc(From, To, Value);
        if (Count != 1)
            return false;
        // Zero is the one length allowed without a unit. Value keeps its defaults, which read as 0
        // pixels.
        if (V.Kind == TCQTokKind::tkNum)
            return V.Num == 0;
        if (V.Kind != TCQTokKind::tkDim || !IsLengthUnit(V.Text))
            return false;
        Value.Num = V.Num;
        Value.UnitName = HtAsciiLower(V.Text);
        return true;
    }
}

// A calc() that fills From .. To and gives a length.
bool TCQParser::ParseCalc(int From, int To, THtCQValue& Value)
{
    int I = From;
    bool IsLen = false;
    // A plain number such as calc(2 * 3) is refused because it is no length, and I == To refuses
    // tokens after the closing parenthesis.
    return ParseCalcGroup(I, To, IsLen, Value) && I == To && IsLen;
}

bool TCQParser::ParseCalcGroup(int& I, int To, bool& IsLen, THtCQValue& Value)
{
    const int Close = MatchClose(I, To);
    // The limit bounds the recursion and also keeps the evaluator's stack within CQMaxCalcStack.
    if (Close < 0 || CalcDepth >= CQMaxDepth)
        return false;
    ++CalcDepth;
    int J = I + 1;
    const bool Done = ParseCalcSum(J, Close, IsLen, Value) && J == Close;
    --CalcDepth;
    I = Close + 1;
    return Done;
}

// product { ("+" | "-") product }, the operator with a gap on both sides.
bool TCQParser::ParseCalcSum(int& I, int To, bool& IsLen, THtCQValue& Value)
{
    if (!ParseCalcProduct(I, To, IsLen, Value))
        return false;
    while (I < To && T[I].Kind == TCQTokKind::tkDelim && (T[I].Text == u"+" || T[I].Text == u"-")) {
        // White space is gone from the token list, so gaps are read from positions. In "1px + 2px"
        // the tokens span 1 to 3, 5 and 7 to 9: 3 + 1 < 5 and 5 + 1 < 7, so both gaps are there.
        // T[I - 1] exists because a product was just consumed.
        const bool Gaps = T[I - 1].P1 + 1 < T[I].P0 && I + 1 < To && T[I].P1 + 1 < T[I + 1].P0;
        if (!Gaps)
            return false;
        const QChar Op = T[I++].Text[0];
        bool RightIsLen = false;
        // Both sides must be lengths or both plain numbers; "1px + 2" fails.
        if (!ParseCalcProduct(I, To, RightIsLen, Value) || RightIsLen != IsLen)
            return false;
        EmitCalc(Value, Op);
    }
    return true;
}

// unit { ("*" | "/") unit }; the operator follows its right operand.
bool TCQParser::ParseCalcProduct(int& I, int To, bool& IsLen, THtCQValue& Value)
{
    if (!ParseCalcUnit(I, To, IsLen, Value))
        return false;
    while (I < To && ((T[I].Kind == TCQTokKind::tkDelim && T[I].Text == u"*") || T[I].Kind == TCQTokKind::tkSlash)) {
        const QChar Op = T[I].Kind == TCQTokKind::tkSlash ? u'/' : u'*';
        ++I;
        bool RightIsLen = false;
        // At most one factor may be a length and a divisor must be a plain number. A zero divisor
        // passes here and is caught during evaluation.
        if (!ParseCalcUnit(I, To, RightIsLen, Value) || (RightIsLen && (Op == u'/' || IsLen)))
            return false;
        IsLen = IsLen || RightIsLen;
        EmitCalc(Value, Op);
    }
    return true;
}

bool TCQParser::ParseCalcUnit(int& I, int To, bool& IsLen, THtCQValue& Value)
{
    if (I >= To)
        return false;
    const TCQTok& V = T[I];
    if (V.Kind == TCQTokKind::tkOpen || (V.Kind == TCQTokKind::tkFunc && SameWord(V.Text, "calc")))
        return ParseCalcGroup(I, To, IsLen, Value);
    if (V.Kind == TCQTokKind::tkNum) {
        EmitCalc(Value, QChar(0), V.Num);
        IsLen = false;
    } else if (V.Kind == TCQTokKind::tkDim && IsLengthUnit(V.Text)) {
        EmitCalc(Value, QChar(0), V.Num, HtAsciiLower(V.Text));
        IsLen = true;
    } else {
        return false;
    }
    ++I;
    return true;
}

void TCQParser::EmitCalc(THtCQValue& Value, QChar Op, double Num, const QString& Unit)
{
    // Operands are emitted as they are read and operators after their right operand, which gives
    // postfix order: calc(10px + 2 * 3px) becomes 10px, 2, 3px, *, +.
    Value.Calc.push_back(THtCQCalcItem{Op, Num, Unit});
}

}  // namespace

std::unique_ptr<THtContainerPrelude> ParseContainerPrelude(const QString& AText)
{
    const TCQToks Toks = CQTokenize(AText);
    auto Prelude = std::make_unique<THtContainerPrelude>();
    Prelude->Text = AText;
    bool AnyKnown = false;
    int Level = 0;
    int From = 0;
    // The extra round at the end of the list closes the last condition, which no comma follows.
    for (int I = 0; I <= int(Toks.size()); ++I) {
        if (I < int(Toks.size())) {
            const TCQTokKind Kind = Toks[I].Kind;
            // Commas inside parentheses do not split. A stray ")" leaves Level at zero, and the
            // condition holding it fails to parse.
            if (Kind == TCQTokKind::tkOpen || Kind == TCQTokKind::tkFunc)
                ++Level;
            else if (Kind == TCQTokKind::tkClose && Level > 0)
                --Level;
            if (Kind != TCQTokKind::tkComma || Level > 0)
                continue;
        }
        auto Cond = std::make_unique<THtCQCondition>();
        TCQParser(AText, Toks).ParseCondition(*Cond, From, I);
        // One invalid condition discards the whole prelude, including conditions already parsed.
        if (!Cond->Valid)
            return nullptr;
        AnyKnown = AnyKnown || !Cond->HasUnknown;
        Prelude->Conditions.push_back(std::move(Cond));
        From = I + 1;
    }
    return AnyKnown ? std::move(Prelude) : nullptr;
}
