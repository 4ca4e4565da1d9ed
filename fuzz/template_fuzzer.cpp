// Bracket-macro templates from outside (destination names, mail subjects):
// the first line is the template, an optional second line its delimiters.
// Every macro is filled through each of its formatters.

#include "fuzz_support.h"

#include "snippetry/foundation/template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    QString Source, Rest;
    fuzz::SplitFirstLine(fuzz::Text(Data, Size), Source, Rest);
    QString Delimiters = Rest.section(u'\n', 0, 0);
    if (Delimiters.size() > 3 || Delimiters.isEmpty())
        Delimiters = QStringLiteral("[]:");
    for (const TTemplateOptions Options :
         {TTemplateOptions(), TTemplateOptions(toFileName), TTemplateOptions(toFileName) | toAllowFolders}) {
        try {
            TTemplate Template(Source, Options, Delimiters);
            int Index = 0;
            for (TMacro& Macro : Template) {
                const int Number = Index++ % 2 ? -123 : 2024;
                Macro.Value = Macro.Get(Number) + Macro.Get(QStringLiteral("Report (final).2024-05-01.pdf"))
                              + Macro.Get(TDateTime(45413.5625)) + Macro.Get(TDateTime(0.25));
                Macro.IsName(QStringLiteral("date"));
                Macro.Source();
            }
            Template.Value();
            if (Template.Count() > 0)
                Template.GetMacro(Template.Count() - 1);
            Template.ClearValues();
            Template.Value();
        } catch (const Exception&) {
        }
    }
    return 0;
}
