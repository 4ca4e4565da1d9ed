// Style-sheet text from documents and style attributes: the whole input as
// an author sheet, as a user-agent sheet, as a declaration list and as
// hints; then what a document does with a sheet: media tests, taking it
// over into another sheet, the text form read back, minifying and the
// dark-theme rewrite.

#include "fuzz_support.h"

#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_style_sheet.h"

#include <memory>

namespace {

void Exercise(const QString& Text)
{
    auto Source = std::make_unique<TCSSStyleSheet>();
    Source->URL = QStringLiteral("http://example.com/a/b.css");
    Source->Parse(Text);
    Source->ParseValues(Text, CSSWeightStyleAttribute);
    Source->ParseHint(Text, false);
    Source->TestMediaSets(cmPrint, 800, 0, 600, 0);
    Source->TestMediaSets(cmScreen, 300, 1024, 600, 768);

    TCSSStyleSheet Document;
    Document.Parse(QStringLiteral("* { color: red } p { margin: 0 }"));
    Document.Assign(*Source);
    const QString Written = Source->AsString();
    Source.reset();  // the document keeps what it took over
    QStringList Classes;
    Document.GetAllClasses(Classes);
    Document.AsInlineString();

    TCSSStyleSheet Again;
    Again.Parse(Written);
    Again.Minify();
    Again.ConvertLighttoDark();
    Again.AsString();

    TCSSStyleSheet UserAgent;
    UserAgent.UserAgent = true;
    UserAgent.SelectorCounter = CSSOrderUserAgent;
    UserAgent.Parse(Text, CSSWeightUserAgent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    RegisterCSSProperties();
    try {
        Exercise(fuzz::Text(Data, Size));
    } catch (const ECSSParserError&) {
    }
    return 0;
}
