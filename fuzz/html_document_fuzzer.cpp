// A hostile document through the document pipeline: the bytes are parsed
// into a layout document with the table classes registered (quirks
// decision, declarations, root normalisation, sheets and imports, table
// model), styled, and laid out twice for a viewport under a small layout
// budget. Addresses the markup names resolve to nothing, so that no local
// file is read.

#include "fuzz_support.h"

#include "pressbench/elements/element_units.h"
#include "pressbench/layout/document.h"

#include <memory>

namespace {

// The units a document needs, with the table classes, once per process.
bool StartDocumentUnits()
{
    fuzz::EnsureApp();
    StartElementEngine();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = StartDocumentUnits();
    (void)Started;
    auto Doc = std::make_unique<THtDocument>();
    const QString Input = fuzz::Text(Data, Size);
    try {
        Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
        Doc->SetLayoutBudgetMS(fuzz::LayoutBudgetMS);
        Doc->Parse(Input);
        Doc->CalcSize(800, 600);
        Doc->SetDPI(192);
        Doc->CalcSize(1000, 700);
        Doc->RecalcStyles();
    } catch (const Exception&) {
    }
    return 0;
}
