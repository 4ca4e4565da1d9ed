#include "tokenizer_keywords.h"

#include <array>
#include <vector>

namespace {

constexpr TReservedWord ReservedWords[] = {
    {u"break", ttReserved, rtBreak},
    {u"class", ttReserved, rtClass},
    {u"else", ttReserved, rtElse},
    {u"object", ttReserved, rtObject},
    {u"if", ttReserved, rtIf},
    {u"then", ttReserved, rtThen},
    {u"do", ttReserved, rtDo},
    {u"for", ttReserved, rtFor},
    {u"to", ttReserved, rtTo},
    {u"downto", ttReserved, rtDownto},
    {u"case", ttReserved, rtCase},
    {u"of", ttReserved, rtOf},
    {u"begin", ttReserved, rtBegin},
    {u"end", ttReserved, rtEnd},
    {u"var", ttReserved, rtVar},
    {u"external", ttReserved, rtExternal},
    {u"continue", ttReserved, rtContinue},
    {u"exit", ttReserved, rtExit},
    {u"try", ttReserved, rtTry},
    {u"except", ttReserved, rtExcept},
    {u"on", ttReserved, rtOn},
    {u"constructor", ttReserved, rtConstructor},
    {u"destructor", ttReserved, rtDestructor},
    {u"finally", ttReserved, rtFinally},
    {u"uses", ttReserved, rtUses},
    {u"const", ttReserved, rtConst},
    {u"unit", ttReserved, rtUnit},
    {u"program", ttReserved, rtProgram},
    {u"interface", ttReserved, rtInterface},
    {u"implementation", ttReserved, rtImplementation},
    {u"initialization", ttReserved, rtInitialization},
    {u"raise", ttReserved, rtRaise},
    {u"abstract", ttReserved, rtAbstract},
    {u"overload", ttReserved, rtOverload},
    {u"override", ttReserved, rtOverride},
    {u"private", ttReserved, rtPrivate},
    {u"protected", ttReserved, rtProtected},
    {u"public", ttReserved, rtPublic},
    {u"published", ttReserved, rtPublished},
    {u"packed", ttReserved, rtPacked},
    {u"static", ttReserved, rtStatic},
    {u"record", ttReserved, rtRecord},
    {u"type", ttReserved, rtType},
    {u"property", ttReserved, rtProperty},
    {u"parallel", ttReserved, rtParallel},
    {u"repeat", ttReserved, rtRepeat},
    {u"until", ttReserved, rtUntil},
    {u"virtual", ttReserved, rtVirtual},
    {u"while", ttReserved, rtWhile},
    {u"function", ttReserved, rtFunc},
    {u"operator", ttReserved, rtFunc},
    {u"procedure", ttReserved, rtProc},
    {u"inline", ttReserved, rtNone},
    {u"array", ttVarType, rtNone},
    {u"integer", ttVarType, rtNone},
    {u"int64", ttVarType, rtNone},
    {u"cardinal", ttVarType, rtNone},
    {u"string", ttVarType, rtNone},
    {u"json", ttVarType, rtNone},
    {u"widestring", ttVarType, rtNone},
    {u"ansistring", ttVarType, rtNone},
    {u"rawbytestring", ttVarType, rtNone},
    {u"tbytes", ttVarType, rtNone},
    {u"word", ttVarType, rtNone},
    {u"char", ttVarType, rtNone},
    {u"pchar", ttVarType, rtNone},
    {u"boolean", ttVarType, rtNone},
    {u"byte", ttVarType, rtNone},
    {u"tdatetime", ttVarType, rtNone},
    {u"double", ttVarType, rtNone},
    {u"extended", ttVarType, rtNone},
    {u"set", ttVarType, rtNone},
    {u"longint", ttVarType, rtNone},
    {u"true", ttBoolValue, rtNone},
    {u"false", ttBoolValue, rtNone},
    {u"and", ttBoolOp, rtNone},
    {u"or", ttBoolOp, rtNone},
    {u"not", ttBoolOp, rtNone},
    {u"div", ttOperation, rtNone},
    {u"mod", ttOperation, rtNone},
    {u"shl", ttOperation, rtNone},
    {u"shr", ttOperation, rtNone},
    {u"xor", ttOperation, rtNone},
    {u"is", ttOperation, rtNone},
    {u"in", ttOperation, rtNone},
};

// Buckets for the first two characters, each from "0" to "z".
constexpr char16_t GridFirst = u'0';
constexpr char16_t GridLast = u'z';
constexpr int GridSide = GridLast - GridFirst + 1;

bool InGrid(QChar C)
{
    return C.unicode() >= GridFirst && C.unicode() <= GridLast;
}

int BucketOf(QChar A, QChar B)
{
    return (A.unicode() - GridFirst) * GridSide + (B.unicode() - GridFirst);
}

using TBuckets = std::array<std::vector<const TReservedWord*>, GridSide * GridSide>;

const TBuckets& Buckets()
{
    static const TBuckets Index = [] {
        TBuckets B;
        for (const TReservedWord& W : ReservedWords)
            B[size_t(BucketOf(QChar(W.Word[0]), QChar(W.Word[1])))].push_back(&W);
        return B;
    }();
    return Index;
}

}  // namespace

const TReservedWord* FindReservedWord(QStringView Lower)
{
    if (Lower.size() < 2 || !InGrid(Lower[0]) || !InGrid(Lower[1]))
        return nullptr;
    for (const TReservedWord* W : Buckets()[size_t(BucketOf(Lower[0], Lower[1]))])
        if (Lower == QStringView(W->Word))
            return W;
    return nullptr;
}
