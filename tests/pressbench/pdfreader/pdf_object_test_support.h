#pragma once
// PDF objects read from their syntax for the object-level tests.

#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include <memory>

// The object Text starts with; references resolve through Doc when given.
inline TPDFObjectPtr Parse(const QByteArray& Text, TPDFDocument* Doc = nullptr)
{
    TPDFTokenizer T(Text);
    T.Next();
    return ReadPDFObject(T, Doc);
}

// The dictionary Text starts with, or null when it is something else.
inline std::unique_ptr<TPDFDictionary> Dict(const QByteArray& Text)
{
    return std::unique_ptr<TPDFDictionary>(dynamic_cast<TPDFDictionary*>(Parse(Text).release()));
}
