// The media query parser: tokens, component values, then the query grammar
// of Media Queries Level 4 with range syntax and calc() lengths.

#include "pressbench/dom/media_queries.h"

#include "pressbench/dom/media_query_features.h"
#include "pressbench/dom/media_query_tokenizer.h"

#include <QStringList>

#include <cmath>
#include <exception>
#include <optional>

namespace {

// Deeper nesting of blocks and functions leaves a list that matches nothing.
constexpr int MqMaxDepth = 100;

}  // namespace

// Tells which fields of a TMqCV count: cvTok uses Tok, the other kinds use Items, and cvFunc uses
// Name as well.
enum class TMqCVKind
{
    cvTok,
    cvParen,
    cvBracket,
    cvCurly,
    cvFunc
};

// How a feature is written: "(name)", "(name: value)" or with comparisons.
enum class TMqForm
{
    Boolean,
    Plain,
    Range
};
// The bound carried by a feature's name; MakeFeature turns Min into moGe and Max into moLe.
enum class TMqPrefix
{
    None,
    Min,
    Max
};

// These arrays hold plain pointers; the parser's FCVs owns the values, so an array is usable only
// while the parser lives.
class TMqCV;
using TMqCVArray = std::vector<const TMqCV*>;

// One component value: a token, a block or a function with its contents.
class TMqCV
{
public:
    TMqCVKind Kind = TMqCVKind::cvTok;
    TMqTok Tok;
    QString Name;  // cvFunc
    TMqCVArray Items;
};

// The cursor over the component values of an expression.
struct TMqCalcCtx
{
    // A reference, so the array must outlive the cursor. ParseWholeSum makes one cursor per
    // expression and nested blocks get their own.
    const TMqCVArray& Items;
    std::size_t I = 0;
};

// Parses in three passes over shared state: FS is cut into FT, ReadValues nests FT into component
// values, and the Parse methods turn those into nodes. A null result means that the text does not
// fit the grammar. Nodes and calc terms are owned by FPool from the moment they are made, so a
// failed branch can simply be dropped. Build comes first, then HandOver, because the queries point
// into the pool.
class TMqParser
{
public:
    explicit TMqParser(const QString& AText) : FS(MqPreprocess(AText)) {}
    // Tokenizes, builds component values and parses each query.
    void Build(THtMediaQuery& AQuery);
    // Moves the nodes and the UsesSize flag to the query.
    void HandOver(THtMediaQuery& AQuery);

private:
    TMqCVArray ReadValues(std::optional<TTokKind> Close, int Depth);
    TMqNode* ParseQuery(const TMqCVArray& P);
    TMqNode* ParseCondition(const TMqCVArray& P, bool AllowOr);
    TMqNode* ParseInParens(const TMqCV* V);
    TMqNode* ParseFeature(const TMqCVArray& Raw);
    TMqNode* ParseRange(const TMqCVArray& Raw);
    TMqNode* MakeFeature(const QString& Name, TMqForm Form, TMqOp RangeOp, const TMqCVArray& Values);
    bool ParseValue(TMqNode& Node, TMqValKind Kind, const TMqCVArray& Values);
    TMqCalc* ParseLength(const TMqCVArray& Values);
    TMqCalc* ParseFunction(const TMqCV& F);
    TMqCalc* ParseWholeSum(const TMqCVArray& Items);
    TMqCalc* ParseSum(TMqCalcCtx& C);
    TMqCalc* ParseProduct(TMqCalcCtx& C);
    TMqCalc* ParseOperand(TMqCalcCtx& C);
    TMqCalc* ParseDimension(const TMqTok& Tok);

    TMqNode* NewNode(TMqNodeKind Kind, TMqNodeArray Kids = {});
    TMqCalc* NewCalc(TMqCalcKind Kind, bool IsLen, double V = 0, TMqCalcArray Kids = {});

    QString FS;
    std::vector<TMqTok> FT;
    std::size_t FPos = 0;
    // Once set, it ends the loops of all open ReadValues calls.
    bool FTooDeep = false;
    // Only ever raised during parsing, so it can stay set by a viewport unit inside an expression
    // that is rejected later.
    bool FUsesSize = false;
    TMqObjList FPool;
    // Held through unique_ptr, so the pointers in the item arrays stay valid while this vector
    // grows.
    std::vector<std::unique_ptr<TMqCV>> FCVs;
};

namespace {

bool IsTok(const TMqCV* V, TTokKind Kind)
{
    return V->Kind == TMqCVKind::cvTok && V->Tok.Kind == Kind;
}

bool IsIdent(const TMqCV* V, QStringView Word)
{
    return IsTok(V, TTokKind::tkIdent) && V->Tok.L == Word;
}

bool IsDelim(const TMqCV* V, QStringView Text)
{
    return IsTok(V, TTokKind::tkDelim) && V->Tok.L == Text;
}

bool IsWs(const TMqCV* V)
{
    return IsTok(V, TTokKind::tkWs);
}

// Drops white space of this level only. The contents of blocks and functions keep theirs, which
// ParseSum needs to check the blanks around "+" and "-".
TMqCVArray NoWs(const TMqCVArray& Items)
{
    TMqCVArray R;
    for (const TMqCV* V : Items)
        if (!IsWs(V))
            R.push_back(V);
    return R;
}

void SkipWs(TMqCalcCtx& C)
{
    while (C.I < C.Items.size() && IsWs(C.Items[C.I]))
        ++C.I;
}

// A bad string or URL, or a closing bracket without its opener, anywhere.
bool HasBadToken(const TMqCVArray& Items)
{
    for (const TMqCV* V : Items) {
        // The search goes into blocks too, so a single stray bracket deep inside spoils the whole
        // query. In "(a])" the "]" does not close the parenthesis and stays behind as a tkRBr
        // token.
        if (V->Kind != TMqCVKind::cvTok) {
            if (HasBadToken(V->Items))
                return true;
            continue;
        }
        switch (V->Tok.Kind) {
        case TTokKind::tkBad:
        case TTokKind::tkRPar:
        case TTokKind::tkRBr:
        case TTokKind::tkRCur: return true;
        default: break;
        }
    }
    return false;
}

// Swaps the sides of a comparison: 600px <= width means width >= 600px, so moLe becomes moGe.
// Equality reads the same both ways.
TMqOp Mirror(TMqOp Op)
{
    switch (Op) {
    case moLt: return moGt;
    case moLe: return moGe;
    case moGt: return moLt;
    case moGe: return moLe;
    case moEq: break;
    }
    return moEq;
}

bool PointsDown(TMqOp Op)
{
    return Op == moLt || Op == moLe;
}

// Names that "min-" and "max-" may prefix.
bool TakesPrefix(TMqFeat Feat)
{
    // mfDevicePixelRatio is not listed because ResolveFeature matches its prefixed names as whole
    // words.
    switch (Feat) {
    case mfWidth:
    case mfHeight:
    case mfDeviceWidth:
    case mfDeviceHeight:
    case mfAspectRatio:
    case mfDeviceAspectRatio:
    case mfResolution:
    case mfColor:
    case mfColorIndex:
    case mfMonochrome: return true;
    default: return false;
    }
}

bool DependsOnSize(TMqFeat Feat)
{
    // Relies on the declaration order of TMqFeat: a feature placed between mfWidth and
    // mfDeviceAspectRatio counts as size-dependent.
    return (Feat >= mfWidth && Feat <= mfDeviceAspectRatio) || Feat == mfOrientation;
}

// False for a name that cannot be prefixed.
bool ResolveFeature(const QString& Name, TMqFeat& Feat, TMqPrefix& Prefix)
{
    Prefix = TMqPrefix::None;
    if (Name == u"-webkit-min-device-pixel-ratio" || Name == u"-webkit-max-device-pixel-ratio") {
        Prefix = Name.startsWith(u"-webkit-min") ? TMqPrefix::Min : TMqPrefix::Max;
        Feat = mfDevicePixelRatio;
        return true;
    }
    if (Name.startsWith(u"min-") || Name.startsWith(u"max-")) {
        Prefix = Name.startsWith(u"min-") ? TMqPrefix::Min : TMqPrefix::Max;
        // Cuts the four characters of "min-" or "max-", so "min-width" is looked up as "width". An
        // unknown remainder fails in TakesPrefix.
        Feat = MqFeatByName(QStringView(Name).mid(4));
        return TakesPrefix(Feat);
    }
    Feat = MqFeatByName(Name);
    return true;
}

// CSS pixels per unit of an absolute or font-relative length; 0 otherwise.
double LengthFactor(QStringView Unit)
{
    // Based on 96 pixels to the inch, so 72pt gives 96 and 2.54cm gives 96. Both em and rem count
    // as 16 pixels whatever the page's fonts, so 48em is 768. Units are compared exactly with
    // these lower-case names.
    static const struct
    {
        QLatin1StringView Unit;
        double Factor;
    } Units[] = {
        {QLatin1StringView("px"), 1},         {QLatin1StringView("pt"), 4.0 / 3},
        {QLatin1StringView("pc"), 16},        {QLatin1StringView("in"), 96},
        {QLatin1StringView("cm"), 96 / 2.54}, {QLatin1StringView("mm"), 96 / 25.4},
        {QLatin1StringView("q"), 96 / 101.6}, {QLatin1StringView("em"), 16},
        {QLatin1StringView("rem"), 16},
    };
    for (const auto& U : Units)
        if (U.Unit == Unit)
            return U.Factor;
    return 0;
}

// The viewport quantity of a viewport-relative unit; -1 for another unit.
int ViewUnitOf(QStringView Unit)
{
    // "dvh", "lvw", "svmin" and the like act as their plain forms.
    if (Unit.size() > 2 && (Unit[0] == u'd' || Unit[0] == u'l' || Unit[0] == u's') && Unit[1] == u'v')
        Unit = Unit.mid(1);
    // The row number is the result and ends up in ViewUnit: 0 width, 1 height, 2 the smaller, 3
    // the larger. Inline units count as width, block units as height, and container units act like
    // viewport units.
    static const QLatin1StringView Names[4][4] = {
        {QLatin1StringView("vw"), QLatin1StringView("vi"), QLatin1StringView("cqw"), QLatin1StringView("cqi")},
        {QLatin1StringView("vh"), QLatin1StringView("vb"), QLatin1StringView("cqh"), QLatin1StringView("cqb")},
        {QLatin1StringView("vmin"), QLatin1StringView("cqmin"), {}, {}},
        {QLatin1StringView("vmax"), QLatin1StringView("cqmax"), {}, {}},
    };
    for (int Quantity = 0; Quantity < 4; ++Quantity)
        for (const QLatin1StringView Name : Names[Quantity])
            if (!Name.isEmpty() && Name == Unit)
                return Quantity;
    return -1;
}

// The block a token opens: its kind and its closing token.
bool OpensBlock(TTokKind Kind, TMqCVKind& Block, TTokKind& Closer)
{
    // Preset for parentheses and functions, which close alike. For a token that opens nothing,
    // Block is left as it was, so the caller's value stays a cvTok.
    Closer = TTokKind::tkRPar;
    switch (Kind) {
    case TTokKind::tkLPar: Block = TMqCVKind::cvParen; return true;
    case TTokKind::tkFunc: Block = TMqCVKind::cvFunc; return true;
    case TTokKind::tkLBr:
        Block = TMqCVKind::cvBracket;
        Closer = TTokKind::tkRBr;
        return true;
    case TTokKind::tkLCur:
        Block = TMqCVKind::cvCurly;
        Closer = TTokKind::tkRCur;
        return true;
    default: return false;
    }
}

bool IsNumberTok(const TMqCV* V)
{
    return IsTok(V, TTokKind::tkNum);
}

}  // namespace

// The pool takes ownership and the raw pointer serves for linking. Kids are pool objects too, so
// no node frees its children.
TMqNode* TMqParser::NewNode(TMqNodeKind Kind, TMqNodeArray Kids)
{
    auto Node = std::make_unique<TMqNode>();
    Node->Kind = Kind;
    Node->Kids = std::move(Kids);
    TMqNode* Raw = Node.get();
    FPool.push_back(std::move(Node));
    return Raw;
}

TMqCalc* TMqParser::NewCalc(TMqCalcKind Kind, bool IsLen, double V, TMqCalcArray Kids)
{
    auto Calc = std::make_unique<TMqCalc>();
    Calc->Kind = Kind;
    Calc->IsLen = IsLen;
    Calc->V = V;
    Calc->Kids = std::move(Kids);
    TMqCalc* Raw = Calc.get();
    FPool.push_back(std::move(Calc));
    return Raw;
}

// Values up to the token Close (consumed) or the end of the tokens.
TMqCVArray TMqParser::ReadValues(std::optional<TTokKind> Close, int Depth)
{
    TMqCVArray Values;
    // A block still open at the end of the text counts as closed there, so "(min-width: 1px" reads
    // like the complete form.
    while (FPos < FT.size() && !FTooDeep) {
        const TMqTok& Tok = FT[FPos++];
        if (Close && Tok.Kind == *Close)
            break;
        auto V = std::make_unique<TMqCV>();
        TTokKind Closer;
        if (OpensBlock(Tok.Kind, V->Kind, Closer)) {
            // The top level has depth 0, so 100 nested blocks pass and the 101st stops the
            // reading. This also bounds the later recursive passes, which walk the same nesting.
            if (Depth >= MqMaxDepth) {
                FTooDeep = true;
                break;
            }
            V->Name = Tok.L;  // the name of a function
            V->Items = ReadValues(Closer, Depth + 1);
        } else {
            V->Tok = Tok;
        }
        Values.push_back(V.get());
        // Ownership moves only after the raw pointer has been stored in Values, since V is null
        // from here on.
        FCVs.push_back(std::move(V));
    }
    return Values;
}

void TMqParser::Build(THtMediaQuery& AQuery)
{
    FT = MqTokenize(FS);
    const TMqCVArray Top = ReadValues(std::nullopt, 0);
    // No query has been added yet, so the list stays without entries and is not marked as empty.
    if (FTooDeep)
        return;
    std::vector<TMqCVArray> Parts(1);
    for (const TMqCV* V : Top) {
        // Only top-level commas separate queries; those inside a block or function are in its
        // Items and are not seen here.
        if (IsTok(V, TTokKind::tkComma))
            Parts.emplace_back();
        else
            Parts.back().push_back(V);
    }
    // Blank text is the one case of an empty list. A lone comma gives two blank parts, and each of
    // them becomes a null query instead.
    if (Parts.size() == 1 && NoWs(Parts[0]).empty()) {
        AQuery.FEmptyList = true;
        return;
    }
    // A part that cannot be parsed adds a null entry and leaves its neighbours intact.
    for (const TMqCVArray& Part : Parts)
        AQuery.FQueries.push_back(HasBadToken(Part) ? nullptr : ParseQuery(NoWs(Part)));
}

void TMqParser::HandOver(THtMediaQuery& AQuery)
{
    // Moving the unique_ptr keeps each object's address, so the pointers in FQueries and between
    // nodes stay valid after the parser is gone.
    for (auto& Object : FPool)
        AQuery.FPool.push_back(std::move(Object));
    FPool.clear();
    AQuery.FUsesSize = FUsesSize;
}

// [ "not" | "only" ] media-type [ "and" condition-without-or ] | condition.
TMqNode* TMqParser::ParseQuery(const TMqCVArray& P)
{
    if (P.empty())
        return nullptr;
    if (!IsTok(P[0], TTokKind::tkIdent))
        return ParseCondition(P, true);
    QString Type = P[0]->Tok.L;
    std::size_t I = 1;
    bool Negate = false;
    if (Type == u"not" || Type == u"only") {
        // "not" before a word negates a media type query, but before a block it belongs to the
        // condition grammar. "only" has no such second reading and fails without a type.
        if (P.size() > 1 && IsTok(P[1], TTokKind::tkIdent)) {
            Negate = Type == u"not";
            Type = P[1]->Tok.L;
            I = 2;
        } else if (Type == u"only") {
            return nullptr;
        } else {
            return ParseCondition(P, true);
        }
    }
    // Stops a keyword from passing as a media type, as in "and (color)" or "not only".
    for (const QStringView Reserved : {u"only", u"not", u"and", u"or", u"layer"})
        if (Type == Reserved)
            return nullptr;
    TMqNode* Node = NewNode(nkType);
    Node->TypeName = Type;
    if (I < P.size()) {
        if (!IsIdent(P[I], u"and") || I + 1 >= P.size())
            return nullptr;
        // "or" is refused at this level: "screen and (a) or (b)" fails, while "screen and ((a) or
        // (b))" passes because the inner block is parsed with AllowOr true.
        TMqNode* Condition = ParseCondition(TMqCVArray(P.begin() + std::ptrdiff_t(I) + 1, P.end()), false);
        if (!Condition)
            return nullptr;
        Node = NewNode(nkAnd, {Node, Condition});
    }
    // The negation wraps type and condition together: "not screen and (color)" is not (screen and
    // color).
    return Negate ? NewNode(nkNot, {Node}) : Node;
}

// "not" in-parens | in-parens { "and" in-parens } | in-parens { "or" in-parens }.
TMqNode* TMqParser::ParseCondition(const TMqCVArray& P, bool AllowOr)
{
    if (P.empty())
        return nullptr;
    if (IsIdent(P[0], u"not")) {
        // "not" takes exactly one operand, so "not (a) and (b)" fails and needs parentheses around
        // one of its parts.
        TMqNode* Kid = P.size() == 2 ? ParseInParens(P[1]) : nullptr;
        return Kid ? NewNode(nkNot, {Kid}) : nullptr;
    }
    TMqNodeArray Kids;
    QString Combinator;
    // Operands stand at even places and combinators at odd ones: in "(a) and (b)" the loop visits
    // 0 and 2 and checks the word at 1.
    for (std::size_t I = 0; I < P.size(); I += 2) {
        if (I > 0) {
            const QString& Word = P[I - 1]->Tok.L;
            if (!IsTok(P[I - 1], TTokKind::tkIdent) || (Word != u"and" && Word != u"or"))
                return nullptr;
            // The first combinator fixes the kind for this level; "(a) and (b) or (c)" fails
            // because the two may not be mixed without parentheses.
            if ((!Combinator.isEmpty() && Combinator != Word) || (Word == u"or" && !AllowOr))
                return nullptr;
            Combinator = Word;
        }
        TMqNode* Kid = ParseInParens(P[I]);
        if (!Kid)
            return nullptr;
        Kids.push_back(Kid);
    }
    // An even count ends with a dangling combinator.
    if (P.size() % 2 == 0)
        return nullptr;
    if (Kids.size() == 1)
        return Kids[0];
    return NewNode(Combinator == u"and" ? nkAnd : nkOr, std::move(Kids));
}

TMqNode* TMqParser::ParseInParens(const TMqCV* V)
{
    // From here on, well-formed but unrecognised content gives nkUnknown and not null, so the rest
    // of the query is still parsed. Only something that is neither a function nor a parenthesis
    // rejects the query.
    if (V->Kind == TMqCVKind::cvFunc)
        return NewNode(nkUnknown);  // general enclosed
    if (V->Kind != TMqCVKind::cvParen)
        return nullptr;
    const TMqCVArray Items = NoWs(V->Items);
    if (Items.empty())
        return NewNode(nkUnknown);
    const bool Nested =
        IsIdent(Items[0], u"not") || Items[0]->Kind == TMqCVKind::cvParen || Items[0]->Kind == TMqCVKind::cvFunc;
    // A failed condition is not final: "(calc(1px) < width)" starts with a function, fails as a
    // condition at "<" and is then read as a range.
    if (Nested)
        if (TMqNode* Condition = ParseCondition(Items, true))
            return Condition;
    // Gets the items with their white space, because ParseRange must tell "<=" from "< =".
    if (TMqNode* Feature = ParseFeature(V->Items))
        return Feature;
    return NewNode(nkUnknown);
}

TMqNode* TMqParser::ParseFeature(const TMqCVArray& Raw)
{
    const TMqCVArray Items = NoWs(Raw);
    if (Items.size() == 1 && IsTok(Items[0], TTokKind::tkIdent))
        return MakeFeature(Items[0]->Tok.L, TMqForm::Boolean, moEq, {});
    // At least three items guarantee a value after the colon, which ParseValue needs. "(width:)"
    // falls through to ParseRange and fails there for lack of an operator.
    if (Items.size() >= 3 && IsTok(Items[0], TTokKind::tkIdent) && IsTok(Items[1], TTokKind::tkColon))
        return MakeFeature(Items[0]->Tok.L, TMqForm::Plain, moEq, TMqCVArray(Items.begin() + 2, Items.end()));
    return ParseRange(Raw);
}

// The block cut at "<", ">", "=", "<=" and ">=" into one or two comparisons.
TMqNode* TMqParser::ParseRange(const TMqCVArray& Raw)
{
    std::vector<TMqCVArray> Sides(1);
    std::vector<TMqOp> Ops;
    for (std::size_t I = 0; I < Raw.size(); ++I) {
        const TMqCV* V = Raw[I];
        if (IsDelim(V, u"<") || IsDelim(V, u">")) {
            const bool Less = IsDelim(V, u"<");
            // Only comments may stand between the two characters of "<=".
            const bool OrEqual = I + 1 < Raw.size() && IsDelim(Raw[I + 1], u"=");
            // Steps over the "=" already taken. In "< =" the blank hides it, so two operators with
            // an empty side between them result and the range fails.
            I += OrEqual;
            Ops.push_back(Less ? (OrEqual ? moLe : moLt) : (OrEqual ? moGe : moGt));
            Sides.emplace_back();
        } else if (IsDelim(V, u"=")) {
            Ops.push_back(moEq);
            Sides.emplace_back();
        } else if (!IsWs(V)) {
            Sides.back().push_back(V);
        }
    }
    if (Ops.empty() || Ops.size() > 2)
        return nullptr;
    // Sides has one entry more than Ops, and an empty one means a missing operand. This also keeps
    // ParseValue from being called without values.
    for (const TMqCVArray& Side : Sides)
        if (Side.empty())
            return nullptr;
    const auto IsName = [](const TMqCVArray& Side) { return Side.size() == 1 && IsTok(Side[0], TTokKind::tkIdent); };
    if (Ops.size() == 1) {
        // The left side wins when both are single words; the right one is then not tried as a
        // name.
        if (IsName(Sides[0]))
            return MakeFeature(Sides[0][0]->Tok.L, TMqForm::Range, Ops[0], Sides[1]);
        if (IsName(Sides[1]))
            return MakeFeature(Sides[1][0]->Tok.L, TMqForm::Range, Mirror(Ops[0]), Sides[0]);
        return nullptr;
    }
    // A double range needs the name in the middle and both signs pointing the same way, so "1px <
    // width > 5px" and any "=" are refused.
    if (!IsName(Sides[1]) || Ops[0] == moEq || Ops[1] == moEq || PointsDown(Ops[0]) != PointsDown(Ops[1]))
        return nullptr;
    const QString& Name = Sides[1][0]->Tok.L;
    // "400px <= width < 700px" becomes width >= 400px and width < 700px; only the first comparison
    // has its value on the left and needs mirroring.
    TMqNode* Low = MakeFeature(Name, TMqForm::Range, Mirror(Ops[0]), Sides[0]);
    TMqNode* High = Low ? MakeFeature(Name, TMqForm::Range, Ops[1], Sides[2]) : nullptr;
    return High ? NewNode(nkAnd, {Low, High}) : nullptr;
}

TMqNode* TMqParser::MakeFeature(const QString& Name, TMqForm Form, TMqOp RangeOp, const TMqCVArray& Values)
{
    TMqFeat Feat = mfUnknown;
    TMqPrefix Prefix = TMqPrefix::None;
    // A prefix already is a comparison, so "(min-width)" and "(min-width > 1px)" fail and only
    // "(min-width: 1px)" is accepted.
    if (!ResolveFeature(Name, Feat, Prefix) || Feat == mfUnknown
        || (Prefix != TMqPrefix::None && Form != TMqForm::Plain))
        return nullptr;
    const TMqValKind Kind = MqFeatInfo(Feat).Kind;
    const bool InRange = Form == TMqForm::Range;
    if (InRange && (Kind == TMqValKind::vkKeyword || Kind == TMqValKind::vkCount || Kind == TMqValKind::vkBinary))
        return nullptr;
    TMqNode* Node = NewNode(nkFeature);
    Node->Feat = Feat;
    Node->IsBool = Form == TMqForm::Boolean;
    Node->Op = InRange ? RangeOp : Prefix == TMqPrefix::Min ? moGe : Prefix == TMqPrefix::Max ? moLe : moEq;
    // The node may be partly filled when this fails; it stays unused in the pool.
    if (!Node->IsBool && !ParseValue(*Node, Kind, Values))
        return nullptr;
    FUsesSize = FUsesSize || DependsOnSize(Feat);
    return Node;
}

// Values must hold at least one item and no white space at its own level. The field written
// depends on Kind: Len, A with B, A alone or KwIdx. Some cases write before they check, which is
// harmless because the caller drops the node on False.
bool TMqParser::ParseValue(TMqNode& Node, TMqValKind Kind, const TMqCVArray& Values)
{
    const TMqCV* V = Values[0];
    const bool Single = Values.size() == 1;
    switch (Kind) {
    case TMqValKind::vkLength: Node.Len = ParseLength(Values); return Node.Len != nullptr;
    case TMqValKind::vkRatio:
        // "16/9" gives A = 16 and B = 9, with or without blanks around the slash; a lone number
        // sets only A.
        if (!IsNumberTok(V) || V->Tok.N < 0)
            return false;
        Node.A = V->Tok.N;
        if (Single)
            return true;
        if (Values.size() != 3 || !IsDelim(Values[1], u"/") || !IsNumberTok(Values[2]) || Values[2]->Tok.N < 0)
            return false;
        Node.B = Values[2]->Tok.N;
        return true;
    case TMqValKind::vkResolution: {
        if (!Single || !IsTok(V, TTokKind::tkDim) || V->Tok.N < 0)
            return false;
        const QString& Unit = V->Tok.U;
        // Everything is converted to dots per pixel, so 192dpi gives 2.
        if (Unit == u"dpi")
            Node.A = V->Tok.N / 96;
        else if (Unit == u"dpcm")
            Node.A = std::nearbyint(V->Tok.N * 2.54) / 96;
        else if (Unit == u"dppx" || Unit == u"x")
            Node.A = V->Tok.N;
        else
            return false;
        return true;
    }
    case TMqValKind::vkNumber: Node.A = V->Tok.N; return Single && IsNumberTok(V);
    case TMqValKind::vkInteger:
    case TMqValKind::vkCount:
    case TMqValKind::vkBinary:
        Node.A = V->Tok.N;
        return Single && IsNumberTok(V) && V->Tok.IsInt && (Kind != TMqValKind::vkBinary || Node.A == 0 || Node.A == 1);
    case TMqValKind::vkKeyword: {
        if (!Single || !IsTok(V, TTokKind::tkIdent))
            return false;
        const QStringList Keywords = QString(MqFeatInfo(Node.Feat).Keywords).split(u' ');
        // The index counts the words in the feature's keyword list, so reordering that list
        // changes the stored numbers. A word that is absent gives -1 and fails.
        Node.KwIdx = int(Keywords.indexOf(V->Tok.L));
        return Node.KwIdx >= 0;
    }
    case TMqValKind::vkNone: break;
    }
    return false;
}

// One value: 0, a dimension with a length unit, or an expression of length type.
TMqCalc* TMqParser::ParseLength(const TMqCVArray& Values)
{
    if (Values.size() != 1)
        return nullptr;
    const TMqCV* V = Values[0];
    // Without a unit only 0 is a length; "width: 600" is refused.
    if (IsNumberTok(V))
        return V->Tok.N == 0 ? NewCalc(ckConst, true) : nullptr;
    if (IsTok(V, TTokKind::tkDim))
        return ParseDimension(V->Tok);
    if (V->Kind != TMqCVKind::cvFunc)
        return nullptr;
    TMqCalc* Calc = ParseFunction(*V);
    if (!Calc || Calc->IsLen)
        return Calc;
    // A plain number counts as a length only when it is 0.
    return Calc->Eval(THtMediaEnv{}) == 0 ? NewCalc(ckConst, true) : nullptr;
}

TMqCalc* TMqParser::ParseDimension(const TMqTok& Tok)
{
    const double Factor = LengthFactor(Tok.U);
    // Fixed units are folded into pixels now, so 2in becomes the constant 192. Zero is the table's
    // "not found", which sends the unit on to the viewport names.
    if (Factor != 0)
        return NewCalc(ckConst, true, Tok.N * Factor);
    const int ViewUnit = ViewUnitOf(Tok.U);
    if (ViewUnit < 0)
        return nullptr;
    // The length is worked out from the viewport at evaluation, so the query depends on size even
    // if its feature does not.
    FUsesSize = true;
    TMqCalc* Calc = NewCalc(ckView, true, Tok.N);
    Calc->ViewUnit = ViewUnit;
    return Calc;
}

// "calc" and "-webkit-calc" around a sum; "min", "max" and "clamp" over sums.
TMqCalc* TMqParser::ParseFunction(const TMqCV& F)
{
    if (F.Name == u"calc" || F.Name == u"-webkit-calc")
        return ParseWholeSum(F.Items);
    TMqCalcKind Kind;
    if (F.Name == u"min")
        Kind = ckMin;
    else if (F.Name == u"max")
        Kind = ckMax;
    else if (F.Name == u"clamp")
        Kind = ckClamp;
    else
        return nullptr;
    TMqCalcArray Args;
    TMqCVArray Arg;
    // Runs one step past the last item so that the final argument is closed like those before a
    // comma. An empty argument fails in ParseWholeSum, which refuses "min()" and "min(1px,)" and
    // guarantees Args[0] below.
    for (std::size_t I = 0; I <= F.Items.size(); ++I) {
        if (I < F.Items.size() && !IsTok(F.Items[I], TTokKind::tkComma)) {
            Arg.push_back(F.Items[I]);
            continue;
        }
        TMqCalc* Sum = ParseWholeSum(Arg);
        // Lengths and plain numbers cannot be compared, so "min(1px, 2)" fails.
        if (!Sum || (!Args.empty() && Sum->IsLen != Args[0]->IsLen))
            return nullptr;
        Args.push_back(Sum);
        Arg.clear();
    }
    if (Kind == ckClamp && Args.size() != 3)
        return nullptr;
    const bool IsLen = Args[0]->IsLen;
    return NewCalc(Kind, IsLen, 0, std::move(Args));
}

// A sum that fills Items, white space allowed around it.
TMqCalc* TMqParser::ParseWholeSum(const TMqCVArray& Items)
{
    TMqCalcCtx C{Items};
    SkipWs(C);
    TMqCalc* Sum = ParseSum(C);
    SkipWs(C);
    // Leftover items mean that the sum ended early: "1px 2px" stops after the first length and is
    // refused here.
    return Sum && C.I == Items.size() ? Sum : nullptr;
}

// product { white space, "+" or "-", white space, product }.
TMqCalc* TMqParser::ParseSum(TMqCalcCtx& C)
{
    TMqCalc* Left = ParseProduct(C);
    while (Left) {
        // Remembers the end of the operand, so that blanks not followed by an operator are given
        // back to the caller.
        const std::size_t Back = C.I;
        SkipWs(C);
        // Demands white space before the operator and at least one item after it; the second part
        // keeps the index valid after the step below.
        const bool Spaced = C.I > Back && C.I + 1 < C.Items.size();
        if (!Spaced || !(IsDelim(C.Items[C.I], u"+") || IsDelim(C.Items[C.I], u"-"))) {
            C.I = Back;
            break;
        }
        const TMqCalcKind Kind = IsDelim(C.Items[C.I], u"+") ? ckAdd : ckSub;
        ++C.I;
        if (!IsWs(C.Items[C.I]))
            return nullptr;
        SkipWs(C);
        TMqCalc* Right = ParseProduct(C);
        if (!Right || Right->IsLen != Left->IsLen)
            return nullptr;
        // The result becomes the left side of the next step, so 10px - 2px - 3px is (10 - 2) - 3 =
        // 5 pixels.
        Left = NewCalc(Kind, Left->IsLen, 0, {Left, Right});
    }
    return Left;
}

// operand { "*" or "/" operand }, white space optional.
TMqCalc* TMqParser::ParseProduct(TMqCalcCtx& C)
{
    TMqCalc* Left = ParseOperand(C);
    while (Left) {
        const std::size_t Back = C.I;
        SkipWs(C);
        if (C.I >= C.Items.size() || !(IsDelim(C.Items[C.I], u"*") || IsDelim(C.Items[C.I], u"/"))) {
            C.I = Back;
            break;
        }
        const bool Times = IsDelim(C.Items[C.I], u"*");
        ++C.I;
        SkipWs(C);
        TMqCalc* Right = ParseOperand(C);
        if (!Right)
            return nullptr;
        // Keeps the result a plain length: a product may contain one length at most, and a divisor
        // must be a number other than 0. The divisor's type is tested first, so only constants are
        // evaluated here, with no need for a real environment.
        if (Times && Left->IsLen && Right->IsLen)
            return nullptr;
        if (!Times && (Right->IsLen || Right->Eval(THtMediaEnv{}) == 0))
            return nullptr;
        // Groups from the left like a sum, so 100px / 4 * 2 is 50 pixels.
        Left = NewCalc(Times ? ckMul : ckDiv, Left->IsLen || Right->IsLen, 0, {Left, Right});
    }
    return Left;
}

// A parenthesised sum, a nested function, a number or a length.
TMqCalc* TMqParser::ParseOperand(TMqCalcCtx& C)
{
    if (C.I >= C.Items.size())
        return nullptr;
    const TMqCV* V = C.Items[C.I++];
    switch (V->Kind) {
    // A parenthesis must contain a complete sum of its own; leftovers inside it fail there and do
    // not leak into this expression.
    case TMqCVKind::cvParen: return ParseWholeSum(V->Items);
    case TMqCVKind::cvFunc: return ParseFunction(*V);
    case TMqCVKind::cvTok:
        if (V->Tok.Kind == TTokKind::tkNum)
            return NewCalc(ckConst, false, V->Tok.N);
        return V->Tok.Kind == TTokKind::tkDim ? ParseDimension(V->Tok) : nullptr;
    default: return nullptr;
    }
}

std::unique_ptr<THtMediaQuery> ParseMediaQuery(const QString& AText)
{
    auto Query = std::make_unique<THtMediaQuery>();
    TMqParser Parser(AText);
    try {
        Parser.Build(*Query);
    } catch (const std::exception&) {
        // A list that cannot be read matches nothing.
        Query->FQueries.clear();
        Query->FEmptyList = false;
    }
    // Needed after a failure as well as a success, and before Parser goes out of scope, because
    // the queries point to objects in its pool. The returned query is never null.
    Parser.HandOver(*Query);
    return Query;
}
