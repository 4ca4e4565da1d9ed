// Object syntax: every object of the input and the getters over its entries.

#include "fuzz_support.h"
#include "pdfreader_walk.h"

#include "pressbench/pdfreader/pdf_tokenizer.h"

namespace {

void Touch(TPDFObject* Object)
{
    if (auto* Dict = dynamic_cast<TPDFDictionary*>(Object)) {
        for (int i = 0; i < Dict->Count(); ++i) {
            const QString Key = Dict->Items(i).Key;
            Dict->GetString(Key);
            Dict->GetNumber(Key, 0);
            Dict->GetBoolean(Key, false);
            Dict->GetBytes(Key);
            try {
                Dict->GetInteger(Key, 0);
            } catch (const EConvertError&) {
            }
            // By position: a key repeated at every level would make a walk
            // by name visit the first entry's subtree again and again.
            Touch(Dict->Items(i).Value.get());
        }
    } else if (auto* Array = dynamic_cast<TPDFArray*>(Object)) {
        for (int i = 0; i < Array->Count(); ++i)
            Touch(Array->GetItem(i));
    } else if (auto* Stream = dynamic_cast<TPDFStreamObject*>(Object)) {
        Touch(Stream->Dictionary.get());
        Stream->GetData();
    } else if (auto* Indirect = dynamic_cast<TPDFIndirectObject*>(Object)) {
        Touch(Indirect->Value.get());
    } else if (Object) {
        Object->AsString();
        Object->AsNumber();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    try {
        TPDFTokenizer Tokenizer(fuzz::Bytes(Data, Size));
        Tokenizer.Next();
        while (!Tokenizer.AtEnd) {
            const qsizetype Before = Tokenizer.Cur;
            Tokenizer.KeepCurrentOnly();
            TPDFObjectPtr Object = ReadPDFObject(Tokenizer, nullptr);
            Touch(Object.get());
            if (Tokenizer.Cur == Before && !Tokenizer.Next())
                break;
        }
    } catch (const Exception&) {
    }
    return 0;
}
