// Colour texts of HTML attributes and simple CSS values: the colour parsers,
// their hexadecimal output, the colour-space names, angle units and the
// conversions and mixing of what was read, and the character classes over
// the same text. Each line of the input is read on its own, then the whole.

#include "fuzz_support.h"

#include "pressbench/dom/char_classes.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/css_colour_spaces.h"

#include <QStringList>

namespace {

// Answers the colour read, which the next line mixes with.
TCSSColorValue ReadColour(const QString& Text, const TCSSColorValue& Previous)
{
    const quint32 Color = ParseColor(Text);
    ParseColor(ARGBToHexColor(Color));
    bool IsSystemColor = false;
    ParseColorEx(Text, IsSystemColor);
    NamedColorToARGB(Text);
    SystemColorToARGB(Text);

    // "space percent hue-method" or an angle unit, read from the same text.
    const QStringList Words = Text.split(u' ');
    TCSSColorSpaceKind Space = csSrgb;
    ColorSpaceFromName(Words.first(), Space);
    double Degrees = 0;
    AngleToDegrees(Words.last(), double(Text.size()), Degrees);
    const TCSSColorValue Value = ConvertColorValue(ARGBToColorValue(Color), Space);
    ColorValueToARGB(Value);
    TCSSColorValue Mixed;
    MixColorValues(Previous, Value, Space, Mixed, 1, (Color & 0xFF) / 255.0, THueMethod((Color >> 8) & 3));
    ColorValueToARGB(ConvertColorValue(Mixed, TCSSColorSpaceKind((Color >> 16) % (csOklch + 1))));

    TextLooksRTL(Text);
    HasCJKChars(Text);
    const QChar* Start = Text.constData();
    const QChar* End = Start + Text.size();
    for (const QChar* P = Start; P <= End; ++P) {
        ClusterContinuationLength(Start, P, End);
        CharBidiClass(P < End ? *P : QChar());
    }
    return Value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    const QString Input = fuzz::Text(Data, Size);
    try {
        TCSSColorValue Value;
        const QStringList Lines = Input.split(u'\n');
        for (qsizetype i = 0; i < Lines.size() && i < 256; ++i)
            Value = ReadColour(Lines[i], Value);
        ReadColour(Input, Value);
    } catch (const Exception&) {
    }
    return 0;
}
