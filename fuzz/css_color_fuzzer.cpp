// Colour texts from style sheets, scheme files and the command line: the
// style-sheet colour reader, the command-line colour names and the colour
// edit's text, each line of the input on its own and the whole input.

#include "fuzz_support.h"

#include "platform/widgets/color_edit.h"
#include "snippetry/foundation/css_colors.h"
#include "snippetry/options/color_names.h"

#include <QGuiApplication>
#include <QStringList>

namespace {

void ParseAll(const QString& Text)
{
    quint8 Kind = 0;
    ParseColorText(Text, Kind, 0x123456, false);
    ParseColorText(Text, Kind, 0x123456, true);
    ColorToColorName(ColorNameToColor(Text));
    TColor Color = 0;
    ParseColorEditText(Text, Color);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    const QString Input = fuzz::Text(Data, Size);
    try {
        ParseAll(Input);
        const QStringList Lines = Input.split(u'\n');
        for (qsizetype i = 0; i < Lines.size() && i < 256; ++i)
            ParseAll(Lines[i]);
    } catch (const Exception&) {
    }
    return 0;
}
