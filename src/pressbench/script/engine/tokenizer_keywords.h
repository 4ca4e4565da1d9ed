#pragma once
// The reserved words of the script language, indexed once per process by
// their first two characters.

#include "tokenizer.h"

#include <QStringView>

struct TReservedWord
{
    const char16_t* Word;  // lower case
    TScriptTokenType TokenType;
    TReservedType ReservedType;
};

// The entry of a lower-cased word, or nullptr.
const TReservedWord* FindReservedWord(QStringView Lower);
