// A hostile document through the layout's style pass: the bytes are parsed
// into a layout document (which decides quirks mode from the prologue and
// computes every style, pseudo element and generated text), then styled
// once more after the document sheet learnt the whole text as CSS, and
// once more as a paged document.

#include "fuzz_support.h"

#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    static const bool Started = [] {
        InitHtUtilities();
        InitCSSEngineUnit();
        InitLayoutUnit();
        return true;
    }();
    (void)Started;
    const QString Input = fuzz::Text(Data, Size);
    try {
        auto Doc = std::make_unique<THtDocument>();
        Doc->ClientWidth = 800;
        Doc->ClientHeight = 600;
        Doc->Parse(Input);
        Doc->ParseStyles(Input.left(4096));
        Doc->RecalcStyles();
        Doc->Paged = true;
        Doc->Page = 1;
        Doc->RecalcStyles();
    } catch (const Exception&) {
    }
    return 0;
}
