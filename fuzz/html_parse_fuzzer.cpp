// The HTML tree builder over hostile markup: parse, then the walks every
// caller makes over the result (serialising, text, numbering, re-parse of
// the output).

#include "fuzz_support.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_model.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();
    const QString Input = fuzz::Text(Data, Size);
    try {
        auto Root = std::make_unique<THtmlNode>();
        Root->Parse(Input);
        const QString Outer = Root->GetOuterHTML();
        Root->GetInnerText();
        Root->GetRawInnerText();
        TFastString Formatted;
        bool AfterBlock = false;
        Root->FastFormattedHTML(Formatted, 0, 2, AfterBlock);
        Root->EnumerateElements();
        // What the serialiser wrote must parse again.
        auto Again = std::make_unique<THtmlNode>();
        Again->Parse(Outer, true);
    } catch (const Exception&) {
    }
    try {
        auto Browser = std::make_unique<THtmlNode>();
        Browser->ParseBrowserText(Input);
        Browser->SetInnerHTML(Input.left(4096));
    } catch (const Exception&) {
    }
    return 0;
}
