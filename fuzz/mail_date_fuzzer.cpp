// The mail date parser over outside header texts: each line on its own,
// then the whole input.

#include "fuzz_support.h"

#include "snippetry/mail/mail_date.h"

#include <QStringList>

namespace {

void ParseText(const QString& Text)
{
    try {
        TDateTime DateTime = 0, Offset = 0;
        ParseEMLDate(Text, DateTime, Offset);
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    const QString Input = fuzz::Text(Data, Size);
    ParseText(Input);
    const QStringList Lines = Input.split(u'\n');
    for (qsizetype i = 0; i < Lines.size() && i < 256; ++i)
        ParseText(Lines[i]);
    return 0;
}
