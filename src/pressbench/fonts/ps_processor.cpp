/*
 * Runs a PostScript program and picks the parts of a font out of what it leaves behind. Execute
 * feeds tokens to HandleToken, which pushes values, gathers arrays and procedures between marks,
 * and hands other names to ExecuteItem to be run as operators or dictionary entries. Operators
 * call back into the processor to run procedures, open dictionaries or enter an eexec section. The
 * steps of ReadFont depend on their order: TakeFontParts searches the dictionaries that ended
 * during the run, and DecryptCharstrings works on what it found. Budgets for operations, nesting
 * and memory stop a program by raising EPSException.
 */
#include "pressbench/fonts/ps_processor.h"

#include <algorithm>

namespace {

// The flat charge for an array or string object itself, the same whatever length is asked for.
constexpr qint64 ObjectBytes = 64;
// A new dictionary's slot table.
constexpr qint64 DictionaryBytes = 1024;
// The bytes after eexec that end its section, and the run of them that
// marks the trailer.
constexpr qsizetype TrailerRun = 512;
constexpr int EexecSeedBytes = 4;
constexpr int DefaultLenIV = 4;

bool IsTrailerByte(char C)
{
    return C == '\0' || C == '\t' || C == '\n' || C == '\r' || C == ' ' || C == '0';
}

// Replaces the encrypted bytes with the plain ones, so a second call on the same string would
// garble it.
void DecryptInPlace(TPSString& S, double LenIV)
{
    // Written as a negated test so that a NaN is turned away too, along with the negative values
    // that mean no encryption.
    if (!(LenIV >= 0))
        return;
    // The minimum is taken as a double, before the cast, so a huge LenIV cannot overflow the
    // integer. A string of 3 bytes with LenIV 4 becomes empty.
    const qsizetype Drop = qsizetype(std::min(LenIV, double(S.Data.size())));
    S.Data = PSDecrypt(S.Data, CharstringKey).mid(Drop);
}

void DecryptElements(const TPSArray* A, double LenIV)
{
    if (!A)
        return;
    for (const PPSStackItem& Item : A->Items)
        if (auto* S = Item->ObjectAs<TPSString>())
            DecryptInPlace(*S, LenIV);
}

}  // namespace

// The high byte of the running key masks each byte: with R = 0x1234 the first one is XORed with
// 0x12. The next key depends on the cipher byte just read, so decryption has to start at the first
// byte and go in order.
QByteArray PSDecrypt(QByteArrayView Cipher, quint16 Key)
{
    QByteArray Plain(Cipher.size(), Qt::Uninitialized);
    quint16 R = Key;
    for (qsizetype i = 0; i < Cipher.size(); ++i) {
        const auto C = quint8(Cipher[i]);
        Plain[i] = char(C ^ (R >> 8));
        // The unsigned factor matters: (255 + 65535) * 52845 is about 3.48 billion, too much for a
        // signed int. The cast then keeps the low 16 bits.
        R = quint16((C + R) * 52845u + 22719u);
    }
    return Plain;
}

// Counts procedures and eexec sections running inside each other; the
// outermost call starts a fresh operation count.
class TPSProcessor::TNestingGuard
{
public:
    explicit TNestingGuard(TPSProcessor& AOwner) : Owner(AOwner)
    {
        // Tested before the increment, because a constructor that throws gets no destructor call
        // and the count would stay one too high.
        if (Owner.FNesting >= MaxPSNesting)
            throw EPSException(QStringLiteral("PS procedures nested too deeply"));
        // An inner run must not reset the count, or a program could renew its budget by calling a
        // procedure.
        if (Owner.FNesting == 0)
            Owner.FOperations = 0;
        ++Owner.FNesting;
    }
    ~TNestingGuard() { --Owner.FNesting; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    TPSProcessor& Owner;
};

// Runs an eexec section on its own tokenizer; the outer one comes back
// also when the section raises.
class TPSProcessor::TTokenizerSwap
{
public:
    TTokenizerSwap(TPSProcessor& AOwner, const QByteArray& Data) : Owner(AOwner)
    {
        // The outer tokenizer object is moved aside, not destroyed, so references to it held by
        // callers further up, such as Token in HandleToken, stay valid.
        Outer = std::exchange(Owner.FTokenizer, std::make_unique<TPSTokenizer>(Data));
    }
    ~TTokenizerSwap() { Owner.FTokenizer = std::move(Outer); }
    TTokenizerSwap(const TTokenizerSwap&) = delete;
    TTokenizerSwap& operator=(const TTokenizerSwap&) = delete;

private:
    TPSProcessor& Owner;
    std::unique_ptr<TPSTokenizer> Outer;
};

TPSProcessor::TPSProcessor(const QByteArray& Program)
    : FOperators(&PSOperatorTable()), FTokenizer(std::make_unique<TPSTokenizer>(Program))
{
    // Both dictionaries must exist before anything runs, since name lookup uses FCurrentDict
    // without testing it for null.
    FSystemDict = NewDictionary();
    FFontDirectory = NewDictionary();
    FDictStack.push_back(FSystemDict);
    FCurrentDict = FSystemDict;
}

TPSProcessor::~TPSProcessor() = default;

void TPSProcessor::CountOperation()
{
    // Counts first, so exactly OperationBudget operations pass and the next one raises.
    if (++FOperations > OperationBudget)
        throw EPSException(QStringLiteral("PS operation budget exceeded"));
}

void TPSProcessor::ChargeMemory(qint64 Bytes)
{
    FMemory += Bytes;
    if (FMemory > MaxPSMemory)
        throw EPSException(QStringLiteral("PS memory budget exceeded"));
}

TPSArray* TPSProcessor::NewArray(int N)
{
    // Charged before the allocation, so a program over its budget fails without creating another
    // object.
    ChargeMemory(ObjectBytes);
    auto* A = new TPSArray(this, N);
    FObjects.emplace_back(A);
    return A;
}

TPSString* TPSProcessor::NewString(int N)
{
    ChargeMemory(ObjectBytes);
    auto* S = new TPSString(this, N);
    FObjects.emplace_back(S);
    return S;
}

TPSDictionary* TPSProcessor::NewDictionary()
{
    ChargeMemory(DictionaryBytes);
    auto* D = new TPSDictionary(this);
    FObjects.emplace_back(D);
    return D;
}

void TPSProcessor::BeginDict(TPSDictionary* Dict)
{
    // The same dictionary may be on the stack more than once; RunEexec pushes the system
    // dictionary again.
    if (FDictStack.size() >= std::size_t(MaxPSDictStack))
        throw EPSException(QStringLiteral("PS dictionary stack overflow"));
    FDictStack.push_back(Dict);
    FCurrentDict = Dict;
}

TPSDictionary* TPSProcessor::TopDict() const
{
    if (FDictStack.empty())
        throw EPSException(QStringLiteral("PS dictionary stack is empty"));
    return FDictStack.back();
}

void TPSProcessor::EndDict()
{
    // Ended dictionaries are remembered in the order they end, for TakeFontParts. TopDict raises
    // on an empty stack before anything has changed.
    FEndedDicts.push_back(TopDict());
    FDictStack.pop_back();
    // When the last dictionary goes, FCurrentDict keeps pointing at it, so lookups still have
    // somewhere to start while TopDict raises.
    if (!FDictStack.empty())
        FCurrentDict = FDictStack.back();
}

void TPSProcessor::Execute()
{
    TNestingGuard Guard(*this);
    FTokenizer->SetPosition(0);
    // Counts open brackets and braces. It is local, so an eexec section starts at 0 whatever the
    // outer program has open.
    int Depth = 0;
    FTokenizer->NextToken(true);
    while (!FTokenizer->Eof()) {
        CountOperation();
        HandleToken(Depth);
        // Reads on from wherever the token's operator left the tokenizer: readstring and eexec
        // move it past their binary data.
        FTokenizer->NextToken(true);
    }
}

void TPSProcessor::HandleToken(int& Depth)
{
    const TPSToken& Token = FTokenizer->Token();
    switch (Token.Kind) {
    case ptkString:
    case ptkHexString: FStack.PushNew(psiString)->SetData(Token.Data); break;
    case ptkArrayOpen:
    case ptkProcOpen:
        FStack.PushNew(Token.Kind == ptkArrayOpen ? psiArrayMark : psiProcMark);
        ++Depth;
        break;
    case ptkArrayClose:
        CloseComposite(psiArrayMark, psiArray, "Array end without start");
        --Depth;
        break;
    case ptkProcClose:
        CloseComposite(psiProcMark, psiProcedure, "Proc end witjout start");
        --Depth;
        break;
    case ptkLiteralName:
    // Booleans become literal names, the form that IsTrue and Logical expect.
    case ptkTrue:
    case ptkFalse: FStack.PushName(psiLiteralName, Token.Text); break;
    case ptkNumber: FStack.SetNumber(psiNumber, Token.Number); break;
    case ptkExecName: {
        PPSStackItem Item = TPSStackItem::New(psiExecName);
        Item->SetName(Token.Text);
        // Inside an open procedure a name is stored for later; outside it runs at once. In "{ 2
        // mul }" the name mul lands on the stack and is collected at the closing brace.
        if (Depth > 0)
            FStack.Push(Item);
        else
            ExecuteItem(Item);
        break;
    }
    default: break;
    }
}

// Turns the nearest mark of the given kind into the finished composite. With 9, mark, 2, mul on
// the stack, MarkAt is 1, the elements are 2 and mul, and the count drops to 2: the 9 and the new
// procedure. Inner composites close first and lose their mark kind, so an outer close passes over
// them.
void TPSProcessor::CloseComposite(quint8 MarkKind, quint8 NewKind, const char* Message)
{
    int MarkAt = FStack.Count() - 1;
    while (MarkAt >= 0 && FStack.Item(MarkAt)->GetKind() != MarkKind)
        --MarkAt;
    if (MarkAt < 0)
        throw EPSException(QString::fromLatin1(Message));
    const PPSStackItem Mark = FStack.Item(MarkAt);
    TPSItems Elements;
    Elements.reserve(size_t(FStack.Count() - MarkAt - 1));
    for (int i = MarkAt + 1; i < FStack.Count(); ++i)
        Elements.push_back(FStack.Item(i));
    Mark->SetItems(Elements);
    Mark->SetKind(NewKind);
    FStack.SetCount(MarkAt + 1);
}

void TPSProcessor::ExecuteProc(const PPSStackItem& Item)
{
    TNestingGuard Guard(*this);
    // A copy: running the elements may change the item's own array.
    const TPSItems Elements = Item->GetItems();
    for (const PPSStackItem& Element : Elements)
        ExecuteItem(Element);
}

void TPSProcessor::ExecuteItem(const PPSStackItem& Item)
{
    CountOperation();
    const quint8 Kind = Item->GetKind();
    switch (Kind) {
    case psiNumber:
    case psiLiteralName:
    case psiArray:
    case psiDictionary: {
        // The stack gets a fresh item, since operators change the top in place and would otherwise
        // rewrite the procedure being run.
        const PPSStackItem Copy = FStack.PushNew(Kind);
        Copy->SetNumber(Item->GetNumber());
        Copy->SetName(Item->GetName());
        Copy->SetObject(Item->GetObject());
        static_cast<TPSStackItem&>(*Copy).ShareItems(*Item);
        break;
    }
    case psiString: FStack.PushNew(psiString)->SetData(Item->GetData()); break;
    case psiProcedure:
        // In calculator mode a procedure met here is an operand for a later if or ifelse, so it
        // waits on the stack.
        if (CalculatorMode)
            FStack.Push(Item);
        else
            ExecuteProc(Item);
        break;
    case psiExecName: {
        const QString Name = Item->GetName();
        if (const TPSCommandRec* Command = FOperators->GetObject(Name)) {
            Command->Handler(*this);
            break;
        }
        PPSStackItem Value;
        // The current dictionary is searched first and then the stack from the top down, so the
        // innermost definition wins.
        bool Found = FCurrentDict->Lookup(Name, Value);
        for (auto It = FDictStack.rbegin(); !Found && It != FDictStack.rend(); ++It)
            Found = (*It)->Lookup(Name, Value);
        if (!Found)
            throw EPSException(QStringLiteral("Unknown command ") + Name);
        ExecuteProc(Value);
        break;
    }
    default: throw EPSException(QStringLiteral("Incorrect item"));
    }
}

// Cuts out the encrypted bytes and leaves the tokenizer after the trailer. The trailer begins
// where 512 bytes in a row belong to its set, or where a shorter run of them reaches the end of
// the data. Shorter runs elsewhere are taken as cipher bytes that happen to look alike.
QByteArray TPSProcessor::TakeEexecSection()
{
    const QByteArray& Data = FTokenizer->Data();
    qsizetype P = FTokenizer->Position();
    if (P < Data.size() && (Data[P] == '\n' || Data[P] == '\r'))
        ++P;
    const qsizetype Start = P;
    const qsizetype End = Data.size();
    // A byte outside the trailer set at or after a failed look-ahead spares
    // the positions before it another look-ahead.
    qsizetype KnownBreak = -1;
    for (; P < End; ++P) {
        if (!IsTrailerByte(Data[P]) || KnownBreak > P)
            continue;
        const qsizetype Limit = std::min(P + TrailerRun, End);
        qsizetype Q = P;
        while (Q < Limit && IsTrailerByte(Data[Q]))
            ++Q;
        if (Q < Limit) {
            // If the look-ahead from 100 breaks at 107, the positions 101 to 106 would break there
            // too and are skipped. This keeps long runs of zeros from being scanned again and
            // again.
            KnownBreak = Q;
            continue;
        }
        qsizetype After = Limit;
        while (After < End && IsTrailerByte(Data[After]))
            ++After;
        FTokenizer->SetPosition(After);
        return Data.mid(Start, P - Start);
    }
    // Without a trailer the rest of the program is the section, and the outer run ends after it.
    FTokenizer->SetPosition(End);
    return Data.mid(Start, End - Start);
}

void TPSProcessor::RunEexec()
{
    FStack.Pop();
    TNestingGuard Guard(*this);
    BeginDict(FSystemDict);
    // The section must be taken before the swap below, while FTokenizer is still the outer one.
    // The leading bytes dropped after decryption are random filler.
    const QByteArray Plain = PSDecrypt(TakeEexecSection(), EexecKey).mid(EexecSeedBytes);
    {
        TTokenizerSwap Swap(*this, Plain);
        Execute();
    }
    // Removes the system dictionary pushed above without recording it as ended. The section may
    // have ended more dictionaries than it began, hence the test for an empty stack.
    if (!FDictStack.empty())
        FDictStack.pop_back();
    if (!FDictStack.empty())
        FCurrentDict = FDictStack.back();
}

void TPSProcessor::ReadFont()
{
    Execute();
    TakeFontParts();
    DecryptCharstrings();
}

void TPSProcessor::TakeFontParts()
{
    // Searches from the dictionary that ended last, so the latest one holding CharStrings or
    // Private is taken as the font. One that never ended is not considered.
    const auto It = std::find_if(FEndedDicts.rbegin(), FEndedDicts.rend(),
                                 [](const TPSDictionary* D) { return D->Find(u"CharStrings") || D->Find(u"Private"); });
    if (It == FEndedDicts.rend())
        return;
    FontDictionary = *It;
    const auto DictOf = [](const PPSStackItem& V) { return V ? V->ObjectAs<TPSDictionary>() : nullptr; };
    const auto ArrayOf = [](const PPSStackItem& V) { return V ? V->ObjectAs<TPSArray>() : nullptr; };
    FontInfo = DictOf(FontDictionary->ValueOf(u"FontInfo"));
    const PPSStackItem EncodingValue = FontDictionary->ValueOf(u"Encoding");
    Encoding = ArrayOf(EncodingValue);
    // An encoding may be given by name instead of as an array; then Encoding stays null and the
    // name is kept.
    if (!Encoding && EncodingValue && EncodingValue->GetKind() == psiLiteralName)
        EncodingName = EncodingValue->GetName();
    Private = DictOf(FontDictionary->ValueOf(u"Private"));
    CharStrings = DictOf(FontDictionary->ValueOf(u"CharStrings"));
    if (Private) {
        Subrs = ArrayOf(Private->ValueOf(u"Subrs"));
        OtherSubrs = ArrayOf(Private->ValueOf(u"OtherSubrs"));
    }
}

// Meant to run once, after TakeFontParts, because the strings are decrypted where they are. Parts
// that were not found are null and passed over.
void TPSProcessor::DecryptCharstrings()
{
    // Fonts may declare how many random bytes lead their charstrings, or
    // that they are not encrypted at all (a negative lenIV).
    const double LenIV = Private ? Private->NumberOf(u"lenIV", DefaultLenIV) : DefaultLenIV;
    if (CharStrings) {
        int Pos = 0;
        while (const TPSDictionaryItem* Entry = CharStrings->Next(Pos))
            if (auto* S = Entry->Value ? Entry->Value->ObjectAs<TPSString>() : nullptr)
                DecryptInPlace(*S, LenIV);
    }
    DecryptElements(Subrs, LenIV);
    DecryptElements(OtherSubrs, LenIV);
}
