#pragma once
// A cursor over a token array, with which every reader of a compiled value
// walks its tokens, and the text form and change hash of a declaration.

#include "pressbench/css/css_tokenizer.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

struct TCSSTokenSequence
{
    qint32 Index = 0;               // index of the current token
    PCSSTokens FPTokens = nullptr;  // the walked array; not owned
    TCSSTokens FOwnTokens;          // the sequence's own reference (InitStore)
    qint32 Count = 0;               // number of tokens, taken at initialisation
    const TCSSToken* T = nullptr;   // the current token; null past the end
    bool Eof = true;                // the cursor has passed the end

    TCSSTokenSequence() = default;
    // A copy of a sequence over its own tokens walks its own reference.
    TCSSTokenSequence(const TCSSTokenSequence& Other);
    TCSSTokenSequence& operator=(const TCSSTokenSequence& Other);

    // Walks *PTokens from its first token.
    void Init(PCSSTokens PTokens);
    // Keeps a reference to ATokens and walks it.
    void InitStore(const TCSSTokens& ATokens);
    // Moves Steps tokens on; whether the cursor is still on a token.
    bool Next(qint32 Steps = 1);
    // Index of T; past the end the last index (-1 for no tokens).
    qint32 Position() const;
    // Next until the token is neither a comment nor white space.
    bool NextNonSpace();
    // Back to the token at Start, then on to the ")" closing the "(" after
    // it, counting nesting (or past the end).
    void SkipToCloseParen(qint32 Start);
    // Reads one colour at T (any syntax of the engine). Caches colours of
    // identifiers in their tokens. A number token stores its "#" colour in
    // Color yet answers False; a var() function answers True and leaves
    // Color for after substitution. A function leaves the cursor on its ")".
    bool ReadColor(quint32& Color);

private:
    bool ReadIdentColor(quint32& Color);
    bool ReadHashColor(quint32& Color) const;
    bool ReadRGBArguments(quint32& Color);
};

// The declaration as text ("color:red;", "color: #fff;",
// "font-family:'Times New Roman';"): the written name, the value tokens and
// "!important;" when Important. TCSSValue::AsString forwards to it.
QString CSSDeclarationText(QStringView WrittenName, const TCSSTokens& Tokens, bool Important);
// XOR of the CRC-32 of every token's text; 0 for no tokens. TCSSValue::Hash
// forwards to it.
quint32 CSSTokensHash(const TCSSTokens& Tokens);
