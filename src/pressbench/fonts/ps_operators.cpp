// The built-in operators of the PostScript processor and their table.

#include "pressbench/fonts/font_data.h"
#include "pressbench/fonts/ps_processor.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

using P = TPSProcessor;

// Booleans travel on the stack as literal names with this text or "false". PushBool writes that
// form and IsTrue reads it, so the two must keep the same spelling.
const QString TrueName = QStringLiteral("true");

void PushBool(P& Ps, bool Value)
{
    Ps.Stack().PushName(psiLiteralName, Value ? TrueName : QStringLiteral("false"));
}

// Goes by the item's text alone: whatever does not read "true" counts as false, and the kind of
// the item is not checked.
bool IsTrue(const PPSStackItem& Item)
{
    return Item->AsString() == TrueName;
}

int PopInteger(P& Ps)
{
    return Ps.Stack().Pop()->AsInteger();
}

double PopNumber(P& Ps)
{
    return Ps.Stack().Pop()->GetNumber();
}

[[noreturn]] void DivisionByZero()
{
    throw EPSException(QStringLiteral("Division by zero in PS program"));
}

[[noreturn]] void OutsideDomain(const char* Operator)
{
    throw EPSException(QStringLiteral("PS operand outside the domain of ") + QLatin1String(Operator));
}

// dup and index: a copy in calculator mode, so that running a procedure
// never changes the procedure's own items.
PPSStackItem Duplicate(P& Ps, const PPSStackItem& Item)
{
    if (!Ps.CalculatorMode)
        return Item;
    // The copy is an item of its own, which in-place operators such as Binary, Unary and Not can
    // overwrite without touching the original.
    PPSStackItem Copy = TPSStackItem::New(Item->GetKind());
    Copy->Assign(*Item);
    return Copy;
}

// Operators of two numbers that change the lower one in place.
template <double (*F)(double, double)>
void Binary(P& Ps)
{
    // The second operand lies on top and comes off first. For "7 2 sub", B is 2 and A is 7, and
    // the item still on the stack becomes 5.
    const double B = PopNumber(Ps);
    const PPSStackItem A = Ps.Stack().Peek(0);
    A->SetNumber(F(A->GetNumber(), B));
}

double Add(double A, double B)
{
    return A + B;
}
double Sub(double A, double B)
{
    return A - B;
}
double Mul(double A, double B)
{
    return A * B;
}
double Div(double A, double B)
{
    // Without this test the floating-point division would quietly leave an infinity or a NaN on
    // the stack instead of stopping the program.
    if (B == 0)
        DivisionByZero();
    return A / B;
}

// Serves both idiv and mod. C++ division truncates toward zero and the remainder takes the sign of
// the dividend, so -7 and 2 give -3 for idiv and -1 for mod.
template <bool Remainder>
void IntegerDivision(P& Ps)
{
    // Widened to 64 bits because -2147483648 / -1 overflows a 32-bit int; here it gives
    // 2147483648, which a double holds exactly.
    const qint64 B = PopInteger(Ps);
    const PPSStackItem A = Ps.Stack().Peek(0);
    const qint64 AValue = A->AsInteger();
    if (B == 0)
        DivisionByZero();
    A->SetNumber(double(Remainder ? AValue % B : AValue / B));
}

// Operators that change the top number in place.
template <double (*F)(double)>
void Unary(P& Ps)
{
    const PPSStackItem A = Ps.Stack().Peek(0);
    A->SetNumber(F(A->GetNumber()));
}

double Abs(double X)
{
    return std::fabs(X);
}
double Neg(double X)
{
    return -X;
}
double Ceiling(double X)
{
    return std::ceil(X);
}
double Floor(double X)
{
    return std::floor(X);
}
// Ties go up, not away from zero: 2.5 becomes 3 and -2.5 becomes -2, where std::round would give
// -3.
double Round(double X)
{
    return std::floor(X + 0.5);
}
double Truncate(double X)
{
    return std::trunc(X);
}
// PostScript angles are in degrees while the C++ functions take radians, so Sin and Cos convert on
// the way in and Atan converts on the way out.
double Sin(double X)
{
    return std::sin(qDegreesToRadians(X));
}
double Cos(double X)
{
    return std::cos(qDegreesToRadians(X));
}
double Sqrt(double X)
{
    if (X < 0)
        OutsideDomain("sqrt");
    return std::sqrt(X);
}
// Zero is refused as well as negative numbers, since its logarithm is minus infinity; Log keeps
// the same domain.
double Ln(double X)
{
    if (X <= 0)
        OutsideDomain("ln");
    return std::log(X);
}
double Log(double X)
{
    if (X <= 0)
        OutsideDomain("log");
    return std::log10(X);
}

// Brings the angle into the PostScript range from 0 to 360. The denominator is on top: for "-1 0
// atan", atan2 gives -90 degrees and adding 360 makes it 270. Using both signs is what tells
// opposite quadrants apart, which a plain quotient could not do.
void Atan(P& Ps)
{
    const double Den = PopNumber(Ps);
    const double Num = PopNumber(Ps);
    double Angle = qRadiansToDegrees(std::atan2(Num, Den));
    if (Angle < 0)
        Angle += 360;
    Ps.Stack().SetNumber(psiNumber, Angle);
}

void Exp(P& Ps)
{
    const double Exponent = PopNumber(Ps);
    const double Base = PopNumber(Ps);
    Ps.Stack().SetNumber(psiNumber, std::pow(Base, Exponent));
}

// Both operands come off and a boolean goes on, so unlike Binary no item is reused: the result is
// of another kind. The top operand is the right-hand side, so "3 5 lt" tests 3 < 5.
template <bool (*F)(double, double)>
void Compare(P& Ps)
{
    const double B = PopNumber(Ps);
    const double A = PopNumber(Ps);
    PushBool(Ps, F(A, B));
}

bool Gt(double A, double B)
{
    return A > B;
}
bool Ge(double A, double B)
{
    return A >= B;
}
bool Lt(double A, double B)
{
    return A < B;
}
bool Le(double A, double B)
{
    return A <= B;
}

// One body for eq and ne: the comparison is made once, and the template argument says which
// outcome pushes true.
template <bool Equal>
void Equality(P& Ps)
{
    const PPSStackItem B = Ps.Stack().Pop();
    const PPSStackItem A = Ps.Stack().Pop();
    // Two numbers compare by value; any other pair, including a number with a name or string,
    // compares by text and raises no type error here. Booleans fall under the text rule, being
    // names.
    const bool Same = A->GetKind() == psiNumber && B->GetKind() == psiNumber ? A->GetNumber() == B->GetNumber()
                                                                             : A->AsString() == B->AsString();
    PushBool(Ps, Same == Equal);
}

// and, or, xor: bitwise on numbers, logical when a boolean takes part.
template <quint32 (*Bits)(quint32, quint32), bool (*Logic)(bool, bool)>
void Logical(P& Ps)
{
    const PPSStackItem B = Ps.Stack().Pop();
    const PPSStackItem A = Ps.Stack().Pop();
    // One literal name among the operands is enough to choose the logical branch, where both are
    // judged by their text. The bitwise branch works unsigned and returns through qint32 so that
    // the sign survives: "-1 0 xor" gives -1, not 4294967295.
    if (A->GetKind() != psiLiteralName && B->GetKind() != psiLiteralName)
        Ps.Stack().SetNumber(psiNumber, double(qint32(Bits(quint32(A->AsInteger()), quint32(B->AsInteger())))));
    else
        PushBool(Ps, Logic(IsTrue(A), IsTrue(B)));
}

quint32 BitAnd(quint32 A, quint32 B)
{
    return A & B;
}
quint32 BitOr(quint32 A, quint32 B)
{
    return A | B;
}
quint32 BitXor(quint32 A, quint32 B)
{
    return A ^ B;
}
bool LogicAnd(bool A, bool B)
{
    return A && B;
}
bool LogicOr(bool A, bool B)
{
    return A || B;
}
bool LogicXor(bool A, bool B)
{
    return A != B;
}

// Overwrites the top item. A literal name other than "true" becomes true, and a number has its 32
// bits inverted, so 5 becomes -6.
void Not(P& Ps)
{
    const PPSStackItem A = Ps.Stack().Peek(0);
    if (A->GetKind() == psiLiteralName)
        A->SetName(IsTrue(A) ? QStringLiteral("false") : TrueName);
    else if (A->GetKind() == psiNumber)
        A->SetNumber(double(~qint32(A->AsInteger())));
    else
        throw EPSException(QStringLiteral("Not on inorrect type"));
}

void BitShift(P& Ps)
{
    const int Shift = PopInteger(Ps);
    const auto Value = quint32(PopInteger(Ps));
    // The remainder keeps the count between 0 and 31, as C++ requires for a 32-bit shift, and the
    // 64-bit negation avoids overflow for the smallest int. Right shifts fill with zeros because
    // Value is unsigned: "-1 -28 bitshift" gives 15.
    const quint32 Result = Shift >= 0 ? Value << (Shift % 32) : Value >> (-qint64(Shift) % 32);
    Ps.Stack().SetNumber(psiNumber, double(qint32(Result)));
}

void Pop(P& Ps)
{
    Ps.Stack().Pop();
}

void Exch(P& Ps)
{
    const PPSStackItem B = Ps.Stack().Pop();
    const PPSStackItem A = Ps.Stack().Pop();
    Ps.Stack().Push(B);
    Ps.Stack().Push(A);
}

void Dup(P& Ps)
{
    Ps.Stack().Push(Duplicate(Ps, Ps.Stack().Peek(0)));
}

// N counts down from the top once N itself is gone: 0 duplicates the top item and 2 the third one.
// Peek takes that distance as zero or a negative number.
void Index(P& Ps)
{
    const int N = PopInteger(Ps);
    if (N < 0)
        throw EPSException(QStringLiteral("PS stack index out of bounds"));
    Ps.Stack().Push(Duplicate(Ps, Ps.Stack().Peek(-N)));
}

void Roll(P& Ps)
{
    const int J = PopInteger(Ps);
    const int N = PopInteger(Ps);
    if (N <= 0)
        return;
    // Testing the depth first also keeps a huge N from allocating a vector of that size before the
    // shortage is noticed.
    Ps.Stack().Peek(1 - N);  // raises when fewer than N items are there
    TPSItems Top(static_cast<size_t>(N));
    // Filled from the back, so Top holds the items in stack order with the topmost last.
    for (int i = N - 1; i >= 0; --i)
        Top[size_t(i)] = Ps.Stack().Pop();
    // Reduces J to 0..N-1, also when it is negative. With a b c and N = 3, J = 1 gives a shift of
    // 1 and the order c a b, while J = -1 gives a shift of 2 and b c a.
    const int Shift = ((J % N) + N) % N;
    std::rotate(Top.begin(), Top.end() - Shift, Top.end());
    for (const PPSStackItem& Item : Top)
        Ps.Stack().Push(Item);
}

void Copy(P& Ps)
{
    if (Ps.Stack().Peek(0)->GetKind() == psiNumber) {
        const int N = PopInteger(Ps);
        if (N <= 0) {
            if (N < 0)
                throw EPSException(QStringLiteral("PS stack index out of bounds"));
            return;
        }
        Ps.Stack().Peek(1 - N);
        for (int i = 0; i < N; ++i) {
            PPSStackItem Item = TPSStackItem::New(psiNumber);
            // The offset stays fixed because each push moves the window up by one. With a b c and
            // N = 3, Peek(-2) finds a, then b, then c, so the copies keep their order.
            Item->Assign(*Ps.Stack().Peek(1 - N));
            Ps.Stack().Push(Item);
        }
        return;
    }
    const quint8 Kind = Ps.Stack().Peek(0)->GetKind();
    if (Ps.Stack().Peek(-1)->GetKind() != Kind)
        throw EPSException(QStringLiteral("copy: item types mismatch"));
    Ps.Stack().PushNew(Kind);
}

void Mark(P& Ps)
{
    Ps.Stack().PushNew(psiMark);
}

// Drops items down to and including the nearest mark. The count is tested before popping, so a
// stack without a mark is emptied and raises nothing.
void ClearToMark(P& Ps)
{
    while (Ps.Stack().Count() > 0 && Ps.Stack().Pop()->GetKind() != psiMark) {
    }
}

// Pushes a new item that refers to an existing object. The item does not own it: NewArray,
// NewString and NewDictionary keep their objects in the processor.
void PushObject(P& Ps, quint8 Kind, TPSObject* Object)
{
    Ps.Stack().PushNew(Kind)->SetObject(Object);
}

void Array(P& Ps)
{
    PushObject(Ps, psiArray, Ps.NewArray(PopInteger(Ps)));
}

void String(P& Ps)
{
    PushObject(Ps, psiString, Ps.NewString(PopInteger(Ps)));
}

void Dict(P& Ps)
{
    // The requested capacity is discarded, since NewDictionary takes no size.
    Ps.Stack().Pop();
    PushObject(Ps, psiDictionary, Ps.NewDictionary());
}

// Raises unless the item refers to a dictionary object. The reference may outlive a popped item,
// as in Begin and Known, because the processor holds the dictionary.
TPSDictionary& DictionaryOf(const PPSStackItem& Item)
{
    auto* D = Item->ObjectAs<TPSDictionary>();
    if (!D)
        throw EPSException(QStringLiteral("PS dictionary expected"));
    return *D;
}

void Begin(P& Ps)
{
    Ps.BeginDict(&DictionaryOf(Ps.Stack().Pop()));
}

void End(P& Ps)
{
    Ps.EndDict();
}

void Def(P& Ps)
{
    const PPSStackItem Value = Ps.Stack().Peek(0);
    const QString Key = Ps.Stack().Peek(-1)->GetName();
    Ps.CurrentDict().Put(Key, Value);
    Ps.Stack().Pop();
    Ps.Stack().Pop();
}

// TopDict raises when the dictionary stack is empty, so a null object is not pushed.
void CurrentDict(P& Ps)
{
    PushObject(Ps, psiDictionary, Ps.TopDict());
}

void SystemDict(P& Ps)
{
    PushObject(Ps, psiDictionary, &Ps.SystemDict());
}

void FontDirectory(P& Ps)
{
    PushObject(Ps, psiDictionary, &Ps.FontDirectory());
}

void Known(P& Ps)
{
    const QString Key = Ps.Stack().Pop()->AsString();
    const TPSDictionary& D = DictionaryOf(Ps.Stack().Pop());
    PushBool(Ps, D.Find(Key) != nullptr);
}

void Get(P& Ps)
{
    const PPSStackItem Key = Ps.Stack().Pop();
    const PPSStackItem Container = Ps.Stack().Pop();
    switch (Container->GetKind()) {
    case psiString: {
        const auto* S = Container->ObjectAs<TPSString>();
        const int At = Key->AsInteger();
        if (!S || At < 0 || At >= S->Data.size())
            throw EPSException(QStringLiteral("Get from string out of bounds"));
        // The cast to quint8 makes bytes from 0x80 up come out as 128 to 255; a signed char would
        // turn 0xFF into -1.
        Ps.Stack().SetNumber(psiNumber, quint8(S->Data[At]));
        break;
    }
    case psiArray: {
        auto* A = Container->ObjectAs<TPSArray>();
        if (!A)
            throw EPSException(QStringLiteral("Get from array without object"));
        Ps.Stack().Push(A->Get(Key->AsInteger()));
        break;
    }
    case psiDictionary: {
        // ValueOf gives null for a key that is not there, which get treats as an error; a program
        // can ask with known first.
        const PPSStackItem Value = DictionaryOf(Container).ValueOf(Key->AsString());
        if (!Value)
            throw EPSException(QStringLiteral("Key not found: ") + Key->AsString());
        Ps.Stack().Push(Value);
        break;
    }
    default: throw EPSException(QStringLiteral("Get from incorrect type"));
    }
}

void Put(P& Ps)
{
    // The operands are container, key and value from the bottom up. They are peeked at and come
    // off together after the store.
    const PPSStackItem Container = Ps.Stack().Peek(-2);
    const PPSStackItem Key = Ps.Stack().Peek(-1);
    const PPSStackItem Value = Ps.Stack().Peek(0);
    if (auto* A = Container->ObjectAs<TPSArray>())
        A->Put(Key->AsInteger(), Value);
    else if (auto* D = Container->ObjectAs<TPSDictionary>())
        D->Put(Key->AsString(), Value);
    for (int i = 0; i < 3; ++i)
        Ps.Stack().Pop();
}

void DefineFont(P& Ps)
{
    const PPSStackItem Font = Ps.Stack().Pop();
    const QString Key = Ps.Stack().Pop()->GetName();
    TPSDictionary& D = DictionaryOf(Font);
    // The stack gets a new item for the same dictionary, while the directory below keeps the
    // popped one, so changing the kind of the stack item leaves the directory entry alone.
    PushObject(Ps, psiDictionary, &D);
    Ps.FontDirectory().Put(Key, Font);
}

void FindFont(P& Ps)
{
    const QString Key = Ps.Stack().Pop()->GetName();
    const PPSStackItem Font = Ps.FontDirectory().ValueOf(Key);
    if (!Font)
        throw EPSException(QStringLiteral("Font %1 not found in FontDict").arg(Key));
    // Pushes a copy of the directory's item, so that an operator working in place, such as cvlit,
    // does not alter the registered font.
    Ps.Stack().PushNew(Font->GetKind())->Assign(*Font);
}

void Exec(P& Ps)
{
    const PPSStackItem Proc = Ps.Stack().Pop();
    if (Proc->GetKind() != psiProcedure)
        throw EPSException(QStringLiteral("Execution of non-proc"));
    Ps.ExecuteProc(Proc);
}

void If(P& Ps)
{
    const PPSStackItem Proc = Ps.Stack().Pop();
    if (IsTrue(Ps.Stack().Pop()))
        Ps.ExecuteProc(Proc);
}

// Both procedures come off before the condition beneath them can be read; exactly one of them
// runs.
void IfElse(P& Ps)
{
    const PPSStackItem Proc2 = Ps.Stack().Pop();
    const PPSStackItem Proc1 = Ps.Stack().Pop();
    Ps.ExecuteProc(IsTrue(Ps.Stack().Pop()) ? Proc1 : Proc2);
}

// The operands are initial, increment, limit and procedure, popped in reverse. They are held in 64
// bits so that stepping past a limit near the largest int does not overflow.
void For(P& Ps)
{
    const PPSStackItem Proc = Ps.Stack().Pop();
    const qint64 Limit = PopInteger(Ps);
    const qint64 Increment = PopInteger(Ps);
    const qint64 Initial = PopInteger(Ps);
    // Multiplying both sides by the sign lets one comparison serve both directions. For 3 down to
    // 1 by -1 it tests -3 <= -1, -2 <= -1 and -1 <= -1, then stops at 0.
    const qint64 Sign = Increment > 0 ? 1 : (Increment < 0 ? -1 : 0);
    // An increment of 0 never ends by itself: the operation budget ends it.
    for (qint64 Current = Initial; Sign * Current <= Sign * Limit; Current += Increment) {
        // An empty procedure counts no operations of its own in ExecuteProc, so without this
        // charge a loop around one would escape the budget.
        Ps.CountOperation();
        Ps.Stack().SetNumber(psiNumber, double(Current));
        Ps.ExecuteProc(Proc);
    }
}

// Serves cvi and cvr, which differ in the last step alone: cvi passes the value through AsInteger.
template <bool Rounded>
void Convert(P& Ps)
{
    const PPSStackItem A = Ps.Stack().Peek(0);
    double Value = A->GetNumber();
    if (A->GetKind() == psiString) {
        const auto* S = A->ObjectAs<TPSString>();
        // A string's bytes may sit in its object or in the item itself, so both places are
        // considered before the text is read as a number.
        TPSTokenizer Number(S ? S->Data : A->GetData());
        Number.ReadNumber();
        Value = Number.Token().Number;
    } else if (A->GetKind() != psiNumber)
        throw EPSException(QStringLiteral("CVI on incorrect type"));
    A->SetKind(psiNumber);
    A->SetNumber(Value);
    if (Rounded)
        A->SetNumber(A->AsInteger());
}

void CvLit(P& Ps)
{
    const PPSStackItem A = Ps.Stack().Peek(0);
    // The text is taken while the item still has its old kind, and only then does the item become
    // a literal name.
    A->SetName(A->AsString());
    A->SetKind(psiLiteralName);
}

// For cvx, readonly, executeonly and noaccess, which leave their operand on the stack as it is.
void Nothing(P&)
{}

// The file item is a placeholder without data. Operators that take it, readstring and eexec, pop
// it and read from the current tokenizer instead.
void CurrentFile(P& Ps)
{
    Ps.Stack().PushNew(psiFile);
}

void ReadString(P& Ps)
{
    TPSTokenizer& T = Ps.Tokenizer();
    const QByteArray& Data = T.Data();
    // Raw bytes start after the single white-space character that ends the calling token. No more
    // than one may be skipped, since the next could already be data.
    qsizetype Pos = T.Position();
    if (Pos < Data.size() && (Data[Pos] == '\t' || Data[Pos] == '\n' || Data[Pos] == '\r' || Data[Pos] == ' '))
        ++Pos;
    const PPSStackItem Target = Ps.Stack().Pop();
    Ps.Stack().Pop();
    auto* S = Target->ObjectAs<TPSString>();
    if (!S)
        throw EPSException(QStringLiteral("readstring without a string"));
    // Reading resumes at FillPosition, so repeated calls fill one string in turn. With a size of
    // 10 and 4 bytes already filled, at most 6 are taken, or fewer if the program ends sooner.
    const qsizetype Room = S->Data.size() - S->FillPosition;
    const QByteArray Bytes = Data.mid(Pos, std::min(Room, Data.size() - Pos));
    S->Data.replace(S->FillPosition, Bytes.size(), Bytes);
    S->FillPosition += int(Bytes.size());
    // Moves the tokenizer past the raw bytes; otherwise they would be parsed as PostScript next.
    T.SetPosition(Pos + Bytes.size());
    TPSString* Result = Ps.NewString(int(Bytes.size()));
    Result->Data = Bytes;
    PushObject(Ps, psiString, Result);
    PushBool(Ps, true);
}

void Eexec(P& Ps)
{
    Ps.RunEexec();
}

// Pushes a name rather than an array. TakeFontParts keeps such an Encoding value as EncodingName.
void StandardEncoding(P& Ps)
{
    Ps.Stack().PushName(psiLiteralName, QStringLiteral("WinAnsiEncoding"));
}

struct TOperatorDef
{
    const char* Name;
    TPSHandler Handler;
};

// ExecuteItem consults these names before any dictionary, so a program that defines one of them
// with def still gets the built-in. The words true and false are absent because the tokenizer
// gives them token kinds of their own.
constexpr TOperatorDef Operators[] = {
    {"add", Binary<Add>},
    {"array", Array},
    {"begin", Begin},
    {"copy", Copy},
    {"currentdict", CurrentDict},
    {"currentfile", CurrentFile},
    {"cvi", Convert<true>},
    {"cvlit", CvLit},
    {"cvn", CvLit},
    {"cvr", Convert<false>},
    {"cvx", Nothing},
    {"definefont", DefineFont},
    {"dict", Dict},
    {"dup", Dup},
    {"def", Def},
    {"end", End},
    {"eexec", Eexec},
    {"exec", Exec},
    {"exch", Exch},
    {"findfont", FindFont},
    {"for", For},
    {"get", Get},
    {"index", Index},
    {"if", If},
    {"ifelse", IfElse},
    {"known", Known},
    {"not", Not},
    {"put", Put},
    {"pop", Pop},
    {"readstring", ReadString},
    {"readonly", Nothing},
    {"roll", Roll},
    {"string", String},
    {"sub", Binary<Sub>},
    {"systemdict", SystemDict},
    {"FontDirectory", FontDirectory},
    {"executeonly", Nothing},
    {"noaccess", Nothing},
    {"mark", Mark},
    {"cleartomark", ClearToMark},
    {"closefile", Pop},
    {"StandardEncoding", StandardEncoding},
    {"mul", Binary<Mul>},
    {"abs", Unary<Abs>},
    {"neg", Unary<Neg>},
    {"ceiling", Unary<Ceiling>},
    {"floor", Unary<Floor>},
    {"round", Unary<Round>},
    {"truncate", Unary<Truncate>},
    {"sqrt", Unary<Sqrt>},
    {"sin", Unary<Sin>},
    {"cos", Unary<Cos>},
    {"atan", Atan},
    {"exp", Exp},
    {"ln", Unary<Ln>},
    {"log", Unary<Log>},
    {"div", Binary<Div>},
    {"idiv", IntegerDivision<false>},
    {"mod", IntegerDivision<true>},
    {"gt", Compare<Gt>},
    {"ge", Compare<Ge>},
    {"lt", Compare<Lt>},
    {"le", Compare<Le>},
    {"eq", Equality<true>},
    {"ne", Equality<false>},
    {"and", Logical<BitAnd, LogicAnd>},
    {"or", Logical<BitOr, LogicOr>},
    {"xor", Logical<BitXor, LogicXor>},
    {"bitshift", BitShift},
};

using TOperatorTable = THtObjectDictionary<TPSCommandRec>;

// Lives at file scope so that it is shared by the processors and ReleasePSOperators can drop it.
std::unique_ptr<TOperatorTable> OperatorTable;

// The key is a view into the record's own string, so Name must not change while the record is in
// the table.
QStringView CommandName(const TPSCommandRec& Rec)
{
    return Rec.Name;
}

}  // namespace

const THtObjectDictionary<TPSCommandRec>& PSOperatorTable()
{
    return EnsureFontData(OperatorTable, [] {
        auto Table = std::make_unique<TOperatorTable>(128, nullptr, &CommandName, true);
        for (const TOperatorDef& Def : Operators)
            Table->AddNamed(new TPSCommandRec{QString::fromLatin1(Def.Name), Def.Handler});
        return Table;
    });
}

// Each processor keeps a plain pointer to the table, so no processor may still be in use when this
// runs.
void ReleasePSOperators()
{
    OperatorTable.reset();
}
