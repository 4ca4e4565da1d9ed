// A whole PDF file: its structure, every object and every stream.

#include "fuzz_support.h"
#include "pdfreader_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    try {
        TPDFDocument Doc;
        Doc.OnPassword = [](void*, QString& Password) {
            Password = QStringLiteral("user");
            return true;
        };
        Doc.LoadfromBytes(fuzz::Bytes(Data, Size));
        WalkPDFDocument(Doc);
    } catch (const Exception&) {
        // the reader's failures of damaged files
    }
    return 0;
}
