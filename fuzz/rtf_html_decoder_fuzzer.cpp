// HTML rebuilt from "\fromhtml" RTF: any text gives the style block and
// ASCII markup.

#include "fuzz_support.h"

#include "snippetry/mail/rtf_html_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    QString S = QString::fromLatin1(fuzz::Bytes(Data, Size));
    DecodeHTMLFromRTF(S);
    fuzz::Check(S.startsWith(QStringLiteral("<STYLE>\r\n")), "the style block comes first");
    for (const QChar C : S)
        fuzz::Check(C.unicode() < 0x80, "the markup is ASCII");
    return 0;
}
