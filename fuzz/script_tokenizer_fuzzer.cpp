// Script text from documents and script files: the tokenizer over the whole
// input (UTF-8, or raw UTF-16 after a 0x01 byte), once raising at the first
// compile-time error and once in tolerant mode, where errors are handed to
// the error hook and reading goes on to the end. Every token must move the
// scanner forward or be a zero-width generic marker.

#include "fuzz_support.h"

#include "pressbench/script/engine/script_errors.h"
#include "pressbench/script/engine/tokenizer.h"

#include <cstdlib>

namespace {

void CheckToken(const TScriptTokenizer& T, qsizetype Length, qsizetype& LastEnd)
{
    const TScriptToken& Tok = T.Token;
    const bool ZeroWidth = Tok.TokenType == ttGenericLeft || Tok.TokenType == ttGenericRight;
    if (Tok.StartPos < 1 || Tok.EndPos > Length || Tok.EndPos < Tok.StartPos - 1 || Tok.EndPos < LastEnd
        || (!ZeroWidth && Tok.EndPos < Tok.StartPos))
        std::abort();
    LastEnd = Tok.EndPos;
}

void Run(const QString& Text, bool Tolerant)
{
    TScriptTokenizer T(Text);
    T.ScriptUnit = QStringLiteral("U");
    if (Tolerant)
        T.OnError = [](TScriptTokenizer&, const QString&) { return true; };
    qsizetype LastEnd = 0;
    // Zero-width markers come at most twice in a row before the scanner moves.
    int Stalled = 0;
    try {
        while (T.NextToken()) {
            const qsizetype Before = LastEnd;
            CheckToken(T, Text.size(), LastEnd);
            Stalled = LastEnd == Before ? Stalled + 1 : 0;
            if (Stalled > 2)
                std::abort();
        }
    } catch (const EHtScriptException&) {
        if (Tolerant)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    const QString Text = fuzz::Text(Data, Size);
    Run(Text, false);
    Run(Text, true);
    return 0;
}
