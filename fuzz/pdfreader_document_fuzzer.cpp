// A whole PDF file: its structure, every object and every stream, then its
// pages as HTML and as plain text.

#include "fuzz_support.h"
#include "pdfreader_walk.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"

namespace {

void LoadDocument(TPDFDocument& Doc, const uint8_t* Data, size_t Size)
{
    Doc.OnPassword = [](void*, QString& Password) {
        Password = QStringLiteral("user");
        return true;
    };
    Doc.LoadfromBytes(fuzz::Bytes(Data, Size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // The fonts unit: encodings, glyph names and font programs.
    static const bool Started = [] {
        InitHtUtilities();
        InitFontsUnit();
        return true;
    }();
    (void)Started;
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    try {
        TPDFDocument Doc;
        LoadDocument(Doc, Data, Size);
        WalkPDFDocument(Doc);
        QString Html;
        Doc.GetFullHTML(Html);
    } catch (const Exception&) {
        // the reader's failures of damaged files
    }
    try {
        TPDFDocument Doc;
        Doc.SetTextOnly(true);
        Doc.SetImagesEnabled(false);
        LoadDocument(Doc, Data, Size);
        QString Text;
        Doc.GetText(Text, nullptr);
    } catch (const Exception&) {
    }
    return 0;
}
