/*
 * Turns script tokens into a flat list of postfix items, in which operands and arguments come
 * before the operation or call that uses them. Parse notes the start position, clears the old
 * items and runs a builder, which shares the parser's tokenizer and appends straight to the item
 * list until a token cannot continue the expression. Compile comes after that and binds function
 * names that were still unknown during parsing. The remaining methods read the finished items: as
 * text, as a constant test, or to map positions between joined string literals and the source.
 */
#include "expression.h"

#include "statements.h"

#include "pressbench/script/tooling/type_checks.h"

#include "platform/core/errors.h"
#include "platform/core/format_text.h"

#include <QLocale>

#include <algorithm>
#include <limits>

// Binding strength, indexed by TExOperation; a higher number binds tighter. "and" ranks with "*",
// "or" with "+", and comparisons come last, so a = 1 and b = 2 groups as (a = (1 and b)) = 2
// unless the script writes brackets. The prefix operations eoNot, eoAddress and eoUnarMinus have
// 3.
const std::int8_t ExOperationPriority[ExOperationCount] = {0, 1, 1, 2, 2, 2, 2, 2, 1, 1, 2, 2, 0, 0,
                                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 3};

const char* ExOperationName(TExOperation Op)
{
    // Indexed directly by the operation, so the order must match TExOperation, as in the priority
    // table. AsString prints these names.
    static const char* const Names[ExOperationCount] = {
        "eoNone",  "eoPlus", "eoMinus", "eoMul",   "eoDiv",   "eoDivInt", "eoMod",     "eoAnd",     "eoOr",
        "eoXor",   "eoShl",  "eoShr",   "eoEq",    "eoNotEQ", "eoAbove",  "eoAboveEq", "eoLess",    "eoLessEq",
        "eoIndex", "eoIs",   "eoIn",    "eoNotIn", "eoRange", "eoNot",    "eoRef",     "eoAddress", "eoUnarMinus"};
    return Names[Op];
}

namespace {

constexpr std::uint32_t Kinds(auto... T)
{
    return (TokenTypeBit(T) | ...);
}

bool IsKind(TScriptTokenType T, std::uint32_t Mask)
{
    return (Mask & TokenTypeBit(T)) != 0;
}

// Operands that cannot follow one another.
constexpr std::uint32_t OperandKinds = Kinds(ttVar, ttStr, ttNum, ttInt, ttBoolValue);
// Kinds after which "-" is a sign and "+" is skipped.
constexpr std::uint32_t SignPlaces = Kinds(ttSpace, ttParamdiv, ttBracket, ttSquare, ttOperation, ttBool, ttBoolOp);
// What may follow ")"; Run reports other kinds as a missing ";". Reserved words and delimiters
// belong here because they can end the expression at that point.
constexpr std::uint32_t AfterCloseBracket =
    Kinds(ttReserved, ttDelimiter, ttParamdiv, ttOperation, ttBool, ttBoolOp, ttCloseBr, ttSquare, ttCloseSquare, ttRef,
          ttMethod, ttComment, ttSpace);

// Capacity after growing a full array: by half, at least by 4.
int Grown(int Capacity)
{
    // From 0 the capacities run 4, 8, 12, 18: the minimum step of 4 applies until half the
    // capacity exceeds it.
    return Capacity + std::max(Capacity / 2, 4);
}

// Call before adding one element. Capacity is the caller's own counter, so StackLength, FuncLength
// and fItemsLength hold reserved room, not the number of elements in use.
template <class T>
void GrowFor(std::vector<T>& List, int& Capacity)
{
    if (int(List.size()) < Capacity)
        return;
    Capacity = Grown(Capacity);
    List.reserve(size_t(Capacity));
}

bool IsLiteral(TExItemType T)
{
    return T == xtString || T == xtInteger || T == xtInt64 || T == xtFloat || T == xtBoolean;
}

}  // namespace

// Translation of the token stream into postfix items: an operator stack
// ("pending") with open brackets and calls, as the classic shunting yard.
// Iterative, so hostile nesting costs memory bounded by the nesting limit.
class TScriptExpression::TBuilder
{
public:
    // The tokenizer must already stand on the first token of the expression, since Run looks at
    // the current token before it reads another.
    TBuilder(TScriptExpression& AEx, THtScriptParser& AParser) : Ex(AEx), Parser(AParser), Tok(*AParser.Tokenizer()) {}
    void Run();

private:
    // Tells Run how to go on after a token: stNext advances and remembers the token's kind in P,
    // stKeepKind advances but leaves P as it is, and stEnd stops with the token still current.
    enum TStep
    {
        stNext,
        stKeepKind,
        stHere,  // an operand was read and the current token follows it
        stEnd
    };

    TStep Handle(const TScriptToken& T);
    TStep Keyword(const TScriptToken& T);
    TStep Operator(const TScriptToken& T);
    bool OperationOf(const TScriptToken& T, TExOperation& Op);
    void Operand(const TScriptToken& T);
    void Constant(const Variant& C);
    void Literal(const TScriptToken& T);
    void FunctionName(const TScriptToken& T);
    TStep Member(const TScriptToken& Dot);
    void OpenBracket(const TScriptToken& T);
    TStep Comma();
    TStep CloseBracket(const TScriptToken& T);
    void CompleteCall();
    void Reference();
    void AnonymousRoutine();
    void InlineStatement(TReservedType Word);
    void Finish();

    TExItem& Output(TExItemType Type);
    void MoveToOutput(TExItem&& Item);
    TExItem NewItem(TExItemType Type) const;
    TExItem Operation(TExOperation Op) const;
    void PushPending(TExItem&& Item);
    void PushCall(TExItem&& Item);
    // Moves operations of at least MinPriority to the output from the top
    // down, stopping at calls and brackets.
    void MoveOperations(int MinPriority);
    bool TopIs(TExOperation Op) const;
    QString WrittenText(const TScriptToken& T) const;

    TScriptExpression& Ex;
    THtScriptParser& Parser;
    TScriptTokenizer& Tok;
    // Operations, open brackets and open calls that wait for their operands or their closing
    // bracket. An open call lies directly beneath the bracket of its argument list.
    std::vector<TExItem> Stack;
    int StackLength = 0;
    // Indexes into Stack of the open calls, innermost last. An entry must go when its call leaves
    // Stack, or argument counts would land on the wrong item.
    std::vector<int> FuncStack;
    int FuncLength = 0;
    int OpenBrackets = 0;
    // Kind of the token before the current one. It starts as ttSpace, which is a sign place, so a
    // leading "-" is read as a sign.
    TScriptTokenType P = ttSpace;
    // True from pushing a call until the first token that is not an opening bracket; it lets Run
    // tell f() from f(x).
    bool CallJustOpened = false;
};

// Takes its position from the current token, so create the item before reading further tokens.
TExItem TScriptExpression::TBuilder::NewItem(TExItemType Type) const
{
    TExItem Item;
    Item.ItemType = Type;
    Item.ScriptPos = {Tok.Token.StartPos, Tok.Token.EndPos};
    return Item;
}

TExItem TScriptExpression::TBuilder::Operation(TExOperation Op) const
{
    TExItem Item = NewItem(xtOperation);
    Item.Operation = Op;
    switch (Op) {
    case eoPlus: Item.Proc = &TScriptExpression::OpPlus; break;
    case eoMinus: Item.Proc = &TScriptExpression::OpMinus; break;
    case eoMul: Item.Proc = &TScriptExpression::OpMul; break;
    case eoDiv: Item.Proc = &TScriptExpression::OpDiv; break;
    default: Item.Proc = &TScriptExpression::OpCommon;
    }
    return Item;
}

// The reference is good only until the next item is output, as growing the list can move the
// items.
TExItem& TScriptExpression::TBuilder::Output(TExItemType Type)
{
    MoveToOutput(NewItem(Type));
    return Ex.FItems.back();
}

void TScriptExpression::TBuilder::MoveToOutput(TExItem&& Item)
{
    GrowFor(Ex.FItems, Ex.fItemsLength);
    Ex.FItems.push_back(std::move(Item));
}

void TScriptExpression::TBuilder::PushPending(TExItem&& Item)
{
    GrowFor(Stack, StackLength);
    Stack.push_back(std::move(Item));
}

// The index is taken after the push, so it names the call itself. CloseBracket compares it with
// the top of Stack to recognise the end of the argument list.
void TScriptExpression::TBuilder::PushCall(TExItem&& Item)
{
    Item.ItemType = xtFunction;
    Item.TokenType = ttSpace;
    PushPending(std::move(Item));
    GrowFor(FuncStack, FuncLength);
    FuncStack.push_back(int(Stack.size()) - 1);
    CallJustOpened = true;
}

bool TScriptExpression::TBuilder::TopIs(TExOperation Op) const
{
    return !Stack.empty() && Stack.back().ItemType == xtOperation && Stack.back().Operation == Op;
}

// Moving equal priorities too makes operations group from the left: for a - b - c the second "-"
// first sends out the pending one, giving a b - c -. With a + b * c, "+" has 1 and "*" needs 2, so
// "+" stays and the result is a b c * +.
void TScriptExpression::TBuilder::MoveOperations(int MinPriority)
{
    while (!Stack.empty() && Stack.back().ItemType == xtOperation
           && ExOperationPriority[Stack.back().Operation] >= MinPriority) {
        MoveToOutput(std::move(Stack.back()));
        Stack.pop_back();
    }
}

QString TScriptExpression::TBuilder::WrittenText(const TScriptToken& T) const
{
    // Positions count from 1 and include the end: 5 to 7 becomes mid(4, 3). The lower bound of 0
    // matters because a length of -1 would make mid return the whole rest of the text.
    return Tok.Scanner().Text().mid(T.StartPos - 1, std::max(T.EndPos - T.StartPos + 1, 0));
}

void TScriptExpression::TBuilder::Run()
{
    while (!Tok.Empty) {
        const TScriptToken& T = Tok.Token;
        // Copied because T refers to the tokenizer's current token, which changes when a handler
        // reads ahead; P must get the kind seen here.
        const TScriptTokenType Kind = T.TokenType;
        // The index clause of a for-in loop ends the collection expression.
        if (Kind == ttVar && IsKind(P, OperandKinds | Kinds(ttCloseBr, ttCloseSquare))
            && T.Name.compare(u"index", Qt::CaseInsensitive) == 0)
            break;
        if (P == ttCloseBr && !IsKind(Kind, AfterCloseBracket))
            Tok.RaiseError(QStringLiteral("; expected"));
        if (IsKind(P, OperandKinds) && IsKind(Kind, OperandKinds | Kinds(ttFunc))
            && T.Name.compare(u"index", Qt::CaseInsensitive) != 0)
            Tok.RaiseErrorFmt(QStringLiteral("Operation expected but %s found"), {WrittenText(T)});
        if (P == ttBool && Kind == ttBool)
            Tok.RaiseError(QStringLiteral("Expression expected"));
        // Reached after the errors above if parsing is tolerant, and for type names; two operands
        // in a row end the expression.
        if (IsKind(P, OperandKinds | Kinds(ttVarType, ttMethod)) && IsKind(Kind, OperandKinds | Kinds(ttVarType)))
            break;
        if (P == ttMethod && Kind != ttBracket && Kind != ttSquare) {
            // A member without arguments is complete.
            if (FuncStack.empty() || Stack.empty()) {
                // tolerant parsing goes on after the error: nothing to complete
                Tok.RaiseError(QStringLiteral("Error in expression"));
                break;
            }
            FuncStack.pop_back();
            MoveToOutput(std::move(Stack.back()));
            Stack.pop_back();
        }
        // The first token of an argument means at least one argument, and Comma adds the others:
        // f() keeps its count, f(a, b) gets 1 and then 2. An opening round bracket defers the
        // decision, so in f((a)) the "a" still counts for f.
        if (CallJustOpened && !FuncStack.empty() && (P == ttBracket || P == ttSquare)
            && !IsKind(Kind, Kinds(ttBracket, ttCloseBr, ttCloseSquare)))
            Stack[size_t(FuncStack.back())].ParamCount = 1;
        if (Kind != ttBracket && Kind != ttSquare)
            CallJustOpened = false;
        const TStep Step = Handle(T);
        if (Step == stEnd)
            break;
        // The handler has already moved to the token after the operand, so reading another would
        // lose one. P becomes ttVar so that a following "-" is a subtraction.
        if (Step == stHere) {
            P = ttVar;
            continue;
        }
        if (Step == stNext)
            P = Kind;
        if (!Tok.NextNonSpace())
            break;
    }
    Finish();
}

TScriptExpression::TBuilder::TStep TScriptExpression::TBuilder::Handle(const TScriptToken& T)
{
    switch (T.TokenType) {
    case ttReserved: return Keyword(T);
    case ttDelimiter:
    case ttAssign:
    case ttTypePref: return stEnd;
    case ttParamdiv: return Comma();
    case ttOperation:
    case ttRange:
    case ttBool:
    case ttBoolOp: return Operator(T);
    case ttVar: Operand(T); break;
    case ttStr:
    case ttNum:
    case ttInt:
    case ttBoolValue: Literal(T); break;
    case ttBracket:
    case ttSquare: OpenBracket(T); break;
    case ttCloseBr:
    case ttCloseSquare: return CloseBracket(T);
    case ttFunc: FunctionName(T); break;
    case ttRef: Reference(); break;
    // Waits as a prefix operation. Operand removes it again if the next name is a routine.
    case ttAddress: PushPending(Operation(eoAddress)); break;
    case ttVarType:
        if (Tok.Scanner().Current() == u'(') {
            FunctionName(T);  // a cast, named like the type
        } else {
            Output(xtInteger).IntValue = TypeNameToVarType(T.Name);
        }
        break;
    case ttMethod: return Member(T);
    case ttComment:
    case ttSpace:
    case ttGenericLeft:
    case ttGenericRight: return stKeepKind;
    }
    return stNext;
}

// if and case can stand as operands. Loop words and try can only begin a statement, so they are
// reported as a missing ";". Other reserved words simply end the expression and are left for the
// caller.
TScriptExpression::TBuilder::TStep TScriptExpression::TBuilder::Keyword(const TScriptToken& T)
{
    switch (T.ReservedType) {
    case rtFunc:
    case rtProc:
        if (Parser.IsDocumentProfile()) {
            Tok.RaiseError(QStringLiteral("Anonymous routines are not allowed in document expressions"));
            return stEnd;
        }
        AnonymousRoutine();
        return stNext;
    case rtIf:
    case rtCase: InlineStatement(T.ReservedType); return stHere;
    case rtFor:
    case rtTry:
    case rtWhile:
    case rtRepeat: Tok.RaiseError(QStringLiteral("; expected")); return stEnd;
    default: return stEnd;
    }
}

// Matches lower-case names, mostly by their first letters: the second letter separates "is" from
// "in", the third "shl" from "shr". Comparison signs are compared whole, since "<" also begins
// "<=" and "<>". Returns false after reporting an unknown operation, so that nothing is pushed for
// it.
bool TScriptExpression::TBuilder::OperationOf(const TScriptToken& T, TExOperation& Op)
{
    const QString& N = T.Name;
    const QChar C = N.isEmpty() ? QChar() : N[0];
    Op = eoNone;
    switch (T.TokenType) {
    case ttRange: Op = eoRange; break;
    case ttOperation:
        switch (C.unicode()) {
        case u'*': Op = eoMul; break;
        case u'+': Op = eoPlus; break;
        case u'-': Op = eoMinus; break;
        case u'/': Op = eoDiv; break;
        case u'd': Op = eoDivInt; break;
        case u'i': Op = N.size() > 1 && N[1] == u's' ? eoIs : eoIn; break;
        case u'm': Op = eoMod; break;
        case u's': Op = N.size() > 2 && N[2] == u'l' ? eoShl : eoShr; break;
        case u'x': Op = eoXor; break;
        default: break;
        }
        break;
    case ttBool: {
        static const std::pair<const char16_t*, TExOperation> Comparisons[] = {
            {u"<>", eoNotEQ}, {u"<=", eoLessEq}, {u"<", eoLess}, {u"=", eoEq}, {u">=", eoAboveEq}, {u">", eoAbove}};
        for (const auto& [Text, Value] : Comparisons)
            if (N == QStringView(Text))
                Op = Value;
        break;
    }
    default:  // ttBoolOp
        Op = C == u'a' ? eoAnd : C == u'n' ? eoNot : C == u'o' ? eoOr : eoNone;
    }
    if (Op == eoNone)
        Tok.RaiseErrorFmt(QStringLiteral("Unknown Operation %s"), {N});
    return Op != eoNone;
}

TScriptExpression::TBuilder::TStep TScriptExpression::TBuilder::Operator(const TScriptToken& T)
{
    TExOperation Op;
    if (!OperationOf(T, Op))
        return stNext;
    const bool SignPlace = IsKind(P, SignPlaces);
    // A plus sign is dropped and P is kept, so the place still counts as a sign place: in a * + -
    // b the "-" is still a sign.
    if (SignPlace && Op == eoPlus)
        return stKeepKind;
    if (SignPlace && Op == eoMinus)
        Op = eoUnarMinus;
    // A prefix operation has no left operand and must not move pending ones: in a * -b, sending
    // out "*" here would put it before its right operand. LeftIndex is the last item before the
    // operand, or -1 at the start.
    if (Op == eoUnarMinus || Op == eoNot) {
        TExItem Item = Operation(Op);
        Item.LeftIndex = Ex.ItemsCount() - 1;
        PushPending(std::move(Item));
        return stNext;
    }
    // "x not in y" arrives as a pending eoNot followed by "in"; both are replaced by the single
    // operation eoNotIn.
    if (Op == eoIn && P == ttBoolOp && TopIs(eoNot)) {
        Stack.pop_back();
        Op = eoNotIn;
    }
    // Must run before LeftIndex is taken. For a * b + c it outputs "*" as item 2, and "+" then
    // records 2, the last item of its complete left operand. Finish relies on this to find where
    // the right operand starts.
    MoveOperations(ExOperationPriority[Op]);
    TExItem Item = Operation(Op);
    Item.LeftIndex = Ex.ItemsCount() - 1;
    PushPending(std::move(Item));
    return stNext;
}

// The order of the lookups decides which meaning a name gets: constant, class, routine after a
// pending address operation, then variable. Routines are looked up here only after that operation.
void TScriptExpression::TBuilder::Operand(const TScriptToken& T)
{
    if (const Variant* C = Parser.FindConst(T.Name)) {
        Constant(*C);
    } else if (TScriptClass* Class = Parser.FindClassByName(T.Name)) {
        Output(xtClass).ScriptClass = Class;
    } else if (TScriptFunc* Func = TopIs(eoAddress) ? Parser.FindProc(T.Name) : nullptr) {
        // The xtProcRef item already stands for the address, so the pending operation is dropped.
        // When no routine has the name, it stays and applies to the variable.
        Stack.pop_back();
        Output(xtProcRef).SF = Func;
    } else {
        Output(xtVar).Variable = Parser.FindVariable(T.Name, true);
    }
}

// Named constants become plain literal items, so IsConstant treats them like written ones. An
// empty or null value gives a string item without text, and an object with handle 0 gives the
// integer 0.
void TScriptExpression::TBuilder::Constant(const Variant& C)
{
    switch (C.Kind()) {
    case varEmpty:
    case varNull: Output(xtString); break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord: Output(xtInteger).IntValue = std::int32_t(C.ToInt64()); break;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: Output(xtFloat).FloatValue = C.ToDouble(); break;
    case varOleStr:
    case varAnsiString:
    case varUString: Output(xtString).StringValue = C.RawText(); break;
    case varBoolean: Output(xtBoolean).BoolValue = C.RawBool(); break;
    case varInt64:
    case varUInt64: Output(xtInt64).Int64Value = std::int64_t(C.RawUInt()); break;
    default:
        if (C.IsObject() && C.Handle() == 0)
            Output(xtInteger).IntValue = 0;
        else
            Tok.RaiseError(QStringLiteral("Incorrect const type"));
    }
}

void TScriptExpression::TBuilder::Literal(const TScriptToken& T)
{
    switch (T.TokenType) {
    case ttStr: Output(xtString).StringValue = T.Name; break;
    case ttNum: Output(xtFloat).FloatValue = T.AsNumber; break;
    case ttInt:
        // Both limits are exclusive: 2147483646 becomes xtInteger, while 2147483647 is kept as
        // xtInt64.
        if (T.AsInt64 > -2147483647 && T.AsInt64 < 2147483647)
            Output(xtInteger).IntValue = std::int32_t(T.AsInt64);
        else
            Output(xtInt64).Int64Value = T.AsInt64;
        break;
    default:  // ttBoolValue
        Output(xtBoolean).BoolValue = T.Name == u"true";
    }
}

// Also serves casts, whose type name is looked up like a routine. An unknown name is stored in
// MethodName so that Compile can look it up again, for instance once a later declaration is known.
void TScriptExpression::TBuilder::FunctionName(const TScriptToken& T)
{
    TExItem Call = NewItem(xtFunction);
    Call.FuncType = ftFunction;
    Call.FFunc = Parser.FindProc(T.Name);
    if (!Call.FFunc) {
        if (Parser.IsHiddenProc(T.Name))
            Tok.RaiseErrorFmt(QStringLiteral("Function %s is not allowed in document expressions"), {T.OriginalName});
        Call.MethodName = T.OriginalName;
    }
    PushCall(std::move(Call));
}

TScriptExpression::TBuilder::TStep TScriptExpression::TBuilder::Member(const TScriptToken& Dot)
{
    // Saved first because Dot refers to the current token, which the next call replaces. The
    // call's position then runs from the dot to the end of the name.
    const std::int32_t DotPos = Dot.StartPos;
    Tok.NextNonSpace();
    const TScriptToken& Name = Tok.Token;
    if (Tok.Empty || (Name.TokenType != ttVar && Name.TokenType != ttFunc)) {
        Tok.RaiseError(QStringLiteral("Method name expected"));
        return stNext;
    }
    TExItem Call = NewItem(xtFunction);
    Call.FuncType = ftMethod;
    Call.MethodName = Name.OriginalName;
    Call.ScriptPos.X = DotPos;
    if (!Ex.FItems.empty() && Ex.FItems.back().ItemType == xtClass) {
        // A class-level call, as a constructor call.
        Call.ScriptClass = Ex.FItems.back().ScriptClass;
        // The class moves into the call, and its own item stays in the list as an empty xtNone
        // entry.
        Ex.FItems.back().ItemType = xtNone;
    }
    const bool Arguments = Name.TokenType == ttFunc;
    PushCall(std::move(Call));
    // With ttMethod, Run completes the call at the next token unless a bracket opens arguments.
    // stKeepKind below stops Run from overwriting this value.
    P = Arguments ? ttBracket : ttMethod;
    return stKeepKind;
}

void TScriptExpression::TBuilder::OpenBracket(const TScriptToken& T)
{
    // After a member name "[" opens that member's own arguments, so a.b[i] is one call of b with
    // one argument. After a variable or closing bracket it indexes the value on the left;
    // elsewhere it starts a set.
    if (T.TokenType == ttSquare && P != ttMethod) {
        TExItem Call = NewItem(xtFunction);
        if (IsKind(P, Kinds(ttVar, ttCloseBr, ttCloseSquare))) {
            Call.FuncType = ftMethod;  // indexing of the value to the left
            Call.MethodName = QStringLiteral("[");
        } else {
            Call.FuncType = ftFunction;  // a set constructor
            Call.FFunc = Parser.FindProc(u"_createarray");
        }
        PushCall(std::move(Call));
    }
    if (OpenBrackets >= ScriptNestingLimit)
        Tok.RaiseErrorFmt(QStringLiteral("Expression nested deeper than %d levels"), {ScriptNestingLimit});
    ++OpenBrackets;
    TExItem Bracket = NewItem(xtBracket);
    Bracket.TokenType = T.TokenType;
    PushPending(std::move(Bracket));
}

TScriptExpression::TBuilder::TStep TScriptExpression::TBuilder::Comma()
{
    // Outside a call the comma belongs to the surrounding construct, so it ends the expression.
    // Inside one, the operations of the finished argument go out before the next argument starts.
    if (FuncStack.empty())
        return stEnd;
    MoveOperations(std::numeric_limits<int>::min());
    TExItem& Call = Stack[size_t(FuncStack.back())];
    if (Call.FuncType == ftMethod && Call.MethodName == u"[")
        Tok.RaiseError(QStringLiteral("Multidimension arrays are not supported"));
    else
        ++Call.ParamCount;
    return stNext;
}

TScriptExpression::TBuilder::TStep TScriptExpression::TBuilder::CloseBracket(const TScriptToken& T)
{
    MoveOperations(std::numeric_limits<int>::min());
    if (Stack.empty() || Stack.back().ItemType != xtBracket)
        return stEnd;  // the bracket of an enclosing construct
    const TScriptTokenType Open = Stack.back().TokenType;
    if (T.TokenType == ttCloseBr && Open == ttSquare)
        Tok.RaiseError(QStringLiteral("] expected"));
    else if (T.TokenType == ttCloseSquare && Open == ttBracket)
        Tok.RaiseError(QStringLiteral(") expected"));
    Stack.pop_back();
    --OpenBrackets;
    // True only if the removed bracket lay directly on the innermost call. In f((a)) the inner ")"
    // leaves f's own bracket on top, so only the outer one completes the call.
    if (!FuncStack.empty() && FuncStack.back() == int(Stack.size()) - 1)
        CompleteCall();
    return stNext;
}

void TScriptExpression::TBuilder::CompleteCall()
{
    TExItem& Call = Stack.back();
    const TScriptFunc* Func = Call.FFunc;
    // A negative ParamCount on the routine turns the check off. With a minimum of 1 and a maximum
    // of 3, 0 and 4 arguments are errors. The finished message is passed as an argument of "%s" so
    // that a percent sign in the declaration is not read as a format.
    if (Func && Func->ParamCount >= 0 && (Call.ParamCount < Func->MinParamCount || Call.ParamCount > Func->ParamCount))
        Tok.RaiseErrorFmt(QStringLiteral("%s"),
                          {FormatText(u"Parameter count mismatch for function %s. Expected %d found %d\r\n",
                                      {Func->Name(), Func->ParamCount, Call.ParamCount})
                           + Func->Declaration});
    FuncStack.pop_back();
    MoveToOutput(std::move(Call));
    Stack.pop_back();
}

// An inline if or case: the statement reads its own tokens and becomes one
// operand.
void TScriptExpression::TBuilder::InlineStatement(TReservedType Word)
{
    std::shared_ptr<TScriptStatement> S;
    if (Word == rtIf)
        S = std::make_shared<TTernaryStatement>(Parser);
    else
        S = std::make_shared<TExCaseStatement>(Parser);
    S->Parse();
    Output(xtStatement).Statement = std::move(S);
}

// function ... end inside an expression: a reference to a routine that the
// engine owns.
void TScriptExpression::TBuilder::AnonymousRoutine()
{
    // Without a routine nothing is output. Otherwise it is handed to the engine before an item
    // points to it.
    TScriptFunc* Func = Parser.ParseFunction(false, true);
    if (!Func)
        return;
    Parser.CreateObject(Func);
    TExItem& Item = Output(xtProcRef);
    Item.SF = Func;
    Item.IsAnonymous = true;
}

// A postfix operation: its operand is the item just output, so it goes straight to the output and
// never waits in Stack.
void TScriptExpression::TBuilder::Reference()
{
    if (Ex.FItems.empty()) {
        Tok.RaiseError(QStringLiteral("Item index out of range"));
        return;  // tolerant: nothing to refer to
    }
    const TExItemType Last = Ex.FItems.back().ItemType;
    if (Last != xtVar && Last != xtFunction)
        Tok.RaiseError(QStringLiteral("Variable expected"));
    MoveToOutput(Operation(eoRef));
}

// Empties Stack from the top, so inner operations go out before outer ones; a bracket still there
// was never closed. Then one marker is inserted between the operands of the last "and", and stored
// indexes are adjusted to it.
void TScriptExpression::TBuilder::Finish()
{
    while (!Stack.empty()) {
        if (Stack.back().ItemType == xtBracket)
            Tok.RaiseError(QStringLiteral(") expected"));
        else
            MoveToOutput(std::move(Stack.back()));
        Stack.pop_back();
    }
    FuncStack.clear();
    // The short-circuit marker of the "and" that ends last.
    std::vector<TExItem>& Items = Ex.FItems;
    const auto And = std::find_if(Items.rbegin(), Items.rend(),
                                  [](const TExItem& I) { return I.ItemType == xtOperation && I.Operation == eoAnd; });
    if (And != Items.rend()) {
        const int AndIndex = int(Items.rend() - And) - 1;
        // LeftIndex ends the left operand, so At is the first item of the right one. For a and (b
        // = c) the items are a b c = and: "and" is 4 with LeftIndex 0, so At is 1.
        const int At = Items[size_t(AndIndex)].LeftIndex + 1;
        TExItem Marker;
        Marker.ItemType = xtIncompleteBool;
        Marker.ScriptPos = Items[size_t(AndIndex)].ScriptPos;
        // Points to the "and" where it will be after the insertion, 5 in that example.
        Marker.LeftIndex = AndIndex + 1;
        // Indexes at or behind the insertion point move up by one: "=" goes from 1 to 2, where b
        // will be, while "and" keeps 0.
        for (TExItem& I : Items)
            if (I.ItemType == xtOperation && I.LeftIndex >= At)
                ++I.LeftIndex;
        GrowFor(Items, Ex.fItemsLength);
        Items.insert(Items.begin() + At, std::move(Marker));
    }
    Ex.ScriptEnd = Tok.Token.StartPos - 1;
}

// The expression.

TScriptExpression::~TScriptExpression()
{
    // The engine must not report positions of an expression that is gone.
    if (fParser && fParser->CurrentExpression == this)
        fParser->CurrentExpression = nullptr;
}

std::unique_ptr<TScriptExpression> TScriptExpression::CreateAndParse(const QString& Text, THtScriptProfile Profile)
{
    auto Ex = std::make_unique<TScriptExpression>();
    Ex->Parse(Text, Profile);
    return Ex;
}

void TScriptExpression::Parse(const QString& Text, THtScriptProfile Profile)
{
    THtScriptGlobal& Global = THtScriptGlobal::Instance();
    // The expression owns this parser, because fParser is a plain pointer to it and is still
    // needed after parsing, for example by Compile.
    fInternalParser = std::make_unique<THtScriptParser>(Text, Profile);
    fInternalParser->UseGlobal(Global);
    // The other Parse expects the first token to be read already.
    fInternalParser->Tokenizer()->NextNonSpace();
    Parse(*fInternalParser);
}

// Can be called again on the same object: old items are dropped and it counts as not compiled.
// Line and position are taken before the builder moves the tokenizer on.
void TScriptExpression::Parse(THtScriptParser& AParser)
{
    fParser = &AParser;
    Tokenizer = AParser.Tokenizer();
    Line = Tokenizer->Line;
    ScriptPos = Tokenizer->ScannerPos();
    Unit = AParser.CurrentUnit();
    if (THtScriptUnit* Lines = AParser.CodeLineUnit())
        Lines->MarkLine(Line, clmExpression);
    FItems.clear();
    fCompiled = false;
    TBuilder(*this, AParser).Run();
}

// Looks up plain functions that were unknown while parsing; methods are left alone. A name that is
// still unknown keeps its null FFunc without an error from this loop. Types are checked only in
// tolerant mode, after the lookup, so the check sees the bound functions.
void TScriptExpression::Compile(THtTypeStackItem* ResultType)
{
    THtScriptParser& Engine = Parser();
    for (TExItem& Item : FItems)
        if (Item.ItemType == xtFunction && Item.FuncType == ftFunction && !Item.FFunc && Item.MethodName)
            Item.FFunc = Engine.FindProc(*Item.MethodName);
    fCompiled = true;
    if (Engine.TolerantMode)
        THtTypeCheck(*this).Run(ResultType);
}

THtScriptParser& TScriptExpression::Parser() const
{
    if (!fParser)
        throw EHtScriptException(QStringLiteral("Parser not created or assigned to expression"));
    return *fParser;
}

// A signed number does not count: -5 gives two items, the literal and eoUnarMinus.
bool TScriptExpression::IsConstant() const
{
    return FItems.size() == 1 && IsLiteral(FItems[0].ItemType);
}

const TExItem& TScriptExpression::GetItem(int AIndex) const
{
    if (AIndex < 0 || AIndex >= ItemsCount())
        throw EListError(QStringLiteral("Item index out of range"));
    return FItems[size_t(AIndex)];
}

// Writes the items in postfix order, each followed by a space: 1 + 2 gives "1 2 eoPlus ".
// Variables, calls and other kinds not listed are left out without a space. Floats use the
// system's decimal separator.
QString TScriptExpression::AsString() const
{
    QLocale Locale = QLocale::system();
    Locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString S;
    for (const TExItem& Item : FItems) {
        switch (Item.ItemType) {
        case xtOperation: S += QLatin1String(ExOperationName(Item.Operation)); break;
        case xtString: S += Item.StringValue.value_or(QString()); break;
        case xtInteger: S += QString::number(Item.IntValue); break;
        case xtInt64: S += QString::number(Item.Int64Value); break;
        case xtFloat: S += Locale.toString(Item.FloatValue, 'g', 15); break;
        case xtBoolean: S += Item.BoolValue ? u"-1" : u"0"; break;
        default: continue;
        }
        S += u' ';
    }
    return S;
}

// Joins the string literals around a source position and changes AScriptPos into a position in the
// joined text, counted from 1. If no item covers the position, the result is null and AScriptPos
// stays unchanged; if the item is not a string of the run, AScriptPos becomes 0.
QString TScriptExpression::GetStringAt(std::int32_t& AScriptPos) const
{
    const int Count = ItemsCount();
    const auto Contains = [&](const TExItem& I) { return I.ScriptPos.X <= AScriptPos && AScriptPos <= I.ScriptPos.Y; };
    const auto Found = std::find_if(FItems.begin(), FItems.end(), Contains);
    if (Found == FItems.end())
        return QString();
    const auto IsString = [this](int i) { return FItems[size_t(i)].ItemType == xtString; };
    const auto IsOp = [this](int i) { return FItems[size_t(i)].ItemType == xtOperation; };
    const auto IsPlus = [&](int i) { return IsOp(i) && FItems[size_t(i)].Operation == eoPlus; };
    int End = int(Found - FItems.begin());
    while (End + 1 < Count && (IsString(End + 1) || IsOp(End + 1)))
        ++End;
    int Start = End;
    while (Start > 0 && (IsString(Start - 1) || IsPlus(Start - 1)))
        --Start;
    while (End + 1 < Count && (IsString(End + 1) || IsPlus(End + 1)))
        ++End;
    while (Start <= End && IsOp(Start))
        ++Start;
    while (End >= Start && IsOp(End))
        --End;
    QString Text;
    std::int32_t Mapped = 0;
    for (int i = Start; i <= End; ++i) {
        const TExItem& I = FItems[size_t(i)];
        if (I.ItemType != xtString)
            continue;
        // Runs before the text is appended, as it needs the length of the earlier literals. For
        // 'ab' + 'cd' starting at 1, the "c" is at 9 and its literal at 8, so the result is 2 + 9
        // - 8 = 3.
        if (Contains(I))
            Mapped = std::int32_t(Text.size()) + AScriptPos - I.ScriptPos.X;
        Text += I.StringValue.value_or(QString());
    }
    AScriptPos = Mapped;
    return Text;
}

TScriptPos TScriptExpression::StringPostoScriptPos(TScriptPos P, int FirstItemIndex) const
{
    // GetItem throws on an invalid index, so the loop below can start from it without a check of
    // its own.
    const TExItem& First = GetItem(FirstItemIndex);
    TScriptPos Result{-1, -1};
    std::int32_t S = 0;
    // The source position of the joined text's character Pos inside a
    // literal: apostrophes are doubled in the source.
    const auto Map = [&S](const TExItem& I, const QString& Text, std::int32_t Pos, std::int32_t& Out) {
        if (Out >= 0 || S >= Pos || Pos - S > Text.size())
            return;
        std::int32_t Offset = 0;
        // Counts the source characters before the wanted one. In 'it''s' the "s" is character 4 of
        // the text; i, t and the doubled apostrophe take 1 + 1 + 2, so it lies 5 after the opening
        // quote.
        for (qsizetype k = 0; k < Pos - S - 1; ++k)
            Offset += Text[k] == u'\'' ? 2 : 1;
        Out = I.ScriptPos.X + 1 + Offset;
    };
    for (int i = FirstItemIndex; i < ItemsCount(); ++i) {
        const TExItem& I = FItems[size_t(i)];
        if (I.ItemType != xtString)
            continue;
        const QString Text = I.StringValue.value_or(QString());
        Map(I, Text, P.X, Result.X);
        Map(I, Text, P.Y, Result.Y);
        S += std::int32_t(Text.size() - Text.count(u'\''));
    }
    // An unmapped start falls back to the whole first item; an unmapped end alone falls back to
    // that item's end.
    if (Result.X < 0)
        return First.ScriptPos;
    if (Result.Y < 0)
        Result.Y = First.ScriptPos.Y;
    return Result;
}
