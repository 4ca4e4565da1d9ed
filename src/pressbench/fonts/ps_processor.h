#pragma once
// Runs the subset of PostScript that Type 1 font programs (with their eexec
// part) and the calculator functions (FunctionType 4) of PDF files need.
//
// Type 1 font: create over the program, ReadFont, read the results, free
// the processor (the results point into it). Calculator function: create
// over the stream, set CalculatorMode, Execute, pop the procedure; per
// evaluation ClearStack, push the inputs, ExecuteProc, read the outputs.
//
// Programs come from documents: every run has an operation budget and a
// nesting limit for procedures and eexec sections, so loops without end and
// unbounded recursion raise EPSException. The operator table is built once,
// by the first processor, under FontDataLock.

#include "pressbench/fonts/ps_objects.h"
#include "pressbench/fonts/ps_tokenizer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

// Operations one call of Execute or ExecuteProc may perform (tokens, items
// executed, loop turns).
inline constexpr qint64 DefaultPSOperationBudget = 1'000'000;
// Procedures and eexec sections running inside each other.
inline constexpr int MaxPSNesting = 100;
// Depth of the dictionary stack: every name that no dictionary holds is
// looked up through the whole stack, so a program that begins a dictionary
// in a loop would cost the square of its operations. Each eexec section
// pushes one, and fonts begin a handful (interpreters stop at 20).
inline constexpr int MaxPSDictStack = MaxPSNesting + 20;
// Bytes the composite objects of one run may hold, by estimate.
inline constexpr qint64 MaxPSMemory = qint64(64) << 20;

// The keys of the Type 1 encryptions.
inline constexpr quint16 EexecKey = 55665;
inline constexpr quint16 CharstringKey = 4330;
// Type 1 decryption: plain = cipher xor (r >> 8), r = (cipher + r) * 52845
// + 22719 modulo 65536.
QByteArray PSDecrypt(QByteArrayView Cipher, quint16 Key);

struct TPSCommandRec;

class TPSProcessor
{
public:
    explicit TPSProcessor(const QByteArray& Program);
    ~TPSProcessor();
    TPSProcessor(const TPSProcessor&) = delete;
    TPSProcessor& operator=(const TPSProcessor&) = delete;

    // Runs the whole program from its first byte.
    void Execute();
    // Executes every element of the item in order.
    void ExecuteProc(const PPSStackItem& Item);
    void ExecuteItem(const PPSStackItem& Item);
    void ClearStack() { FStack.Clear(); }
    // Execute, then takes the font dictionary and its parts, and decrypts
    // the charstrings (Subrs and OtherSubrs elements too) in place. The
    // Private dictionary's lenIV (default 4) gives the bytes dropped after
    // decryption; a negative lenIV means the charstrings are not encrypted.
    void ReadFont();

    TPSStack& Stack() { return FStack; }
    TPSDictionary& SystemDict() { return *FSystemDict; }
    TPSDictionary& FontDirectory() { return *FFontDirectory; }
    TPSDictionary& CurrentDict() { return *FCurrentDict; }

    bool CalculatorMode = false;
    // Operations per outermost call; more raise EPSException.
    qint64 OperationBudget = DefaultPSOperationBudget;

    // Results of ReadFont (null or empty when the font has none).
    TPSDictionary* FontDictionary = nullptr;
    TPSDictionary* FontInfo = nullptr;
    TPSDictionary* Private = nullptr;
    TPSDictionary* CharStrings = nullptr;
    TPSArray* Encoding = nullptr;
    TPSArray* Subrs = nullptr;
    TPSArray* OtherSubrs = nullptr;
    QString EncodingName;

    // Services of the operators.
    TPSTokenizer& Tokenizer() { return *FTokenizer; }
    // Counts one operation; raises EPSException when the budget is spent.
    void CountOperation();
    // Counts bytes of new composite objects; raises past MaxPSMemory.
    void ChargeMemory(qint64 Bytes);
    // New objects owned by the processor.
    TPSArray* NewArray(int N);
    TPSString* NewString(int N);
    TPSDictionary* NewDictionary();
    void BeginDict(TPSDictionary* Dict);
    // Moves the top of the dictionary stack to the ended dictionaries.
    void EndDict();
    // The top of the dictionary stack; raises when the stack is empty.
    TPSDictionary* TopDict() const;
    // Decrypts and runs the rest of the program as an eexec section.
    void RunEexec();

private:
    class TNestingGuard;
    class TTokenizerSwap;
    void HandleToken(int& Depth);
    // Cipher bytes of the eexec section from the current position up to its
    // zeros trailer; the position moves past the trailer.
    QByteArray TakeEexecSection();
    void CloseComposite(quint8 MarkKind, quint8 NewKind, const char* Message);
    void TakeFontParts();
    void DecryptCharstrings();

    const THtObjectDictionary<TPSCommandRec>* FOperators;
    std::unique_ptr<TPSTokenizer> FTokenizer;
    TPSStack FStack;
    std::vector<std::unique_ptr<TPSObject>> FObjects;  // CreatedObjects and the dictionaries
    TPSDictionary* FSystemDict = nullptr;
    TPSDictionary* FFontDirectory = nullptr;
    std::vector<TPSDictionary*> FDictStack;
    TPSDictionary* FCurrentDict = nullptr;
    std::vector<TPSDictionary*> FEndedDicts;
    qint64 FMemory = 0;
    qint64 FOperations = 0;
    int FNesting = 0;
};

using TPSHandler = void (*)(TPSProcessor& Processor);

struct TPSCommandRec
{
    QString Name;
    TPSHandler Handler;
};

// The built-in operators, built on first use (once, under FontDataLock) and
// never changed afterwards.
const THtObjectDictionary<TPSCommandRec>& PSOperatorTable();
// Frees the operator table (font unit shut-down).
void ReleasePSOperators();
