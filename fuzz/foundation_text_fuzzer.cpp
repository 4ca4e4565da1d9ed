// Text readers of the foundation that see outside text: URLs of sources and
// mail servers, entity decoding of mail and XML texts, rectangles of
// settings files. Each line is read on its own, then the whole input.

#include "fuzz_support.h"

#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/foundation/xml_file.h"

#include <QStringList>

namespace {

void ReadText(const QString& Text)
{
    QString Host, Path, Password, User;
    quint16 Port = 0;
    ParseURL(Text, Host, Port, Path, Password, User);
    DecodeHTMLEntities(Text);
    StripHTMLTags(Text);
    DecodeXMLEntities(Text.toUtf8());
    TRect Rect;
    StrToRect(Text, Rect);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    try {
        const QString Input = fuzz::Text(Data, Size);
        ReadText(Input);
        const QStringList Lines = Input.split(u'\n');
        for (qsizetype i = 0; i < Lines.size() && i < 256; ++i)
            ReadText(Lines[i]);
    } catch (const Exception&) {
    }
    return 0;
}
