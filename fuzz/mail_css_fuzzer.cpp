// An outside mail style sheet: its paper placeholders are filled, other
// bracketed text is kept, and its style name is read from its first comment.

#include "fuzz_support.h"

#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/css_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static TMailProperties Properties;
    const QString Sheet = fuzz::Text(Data, Size);
    const QString Filled = FillCSSPlaceholders(Sheet, Properties);
    fuzz::Check(Sheet.contains(u'[') || Filled == Sheet, "a sheet without placeholders was changed");
    fuzz::Check(!GetCSSStyleName(Sheet).isEmpty(), "a style without a name");
    return 0;
}
