// HTML bytes through the emoji pass: raw emoji characters and character
// references become picture elements, everything else stays as it was.

#include "fuzz_support.h"

#include "snippetry/tasks/emoji_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray Html = fuzz::Bytes(Data, Size);
    const QByteArray Out = THTMLGoogleEmo::SetEmoIcons(Html, Size % 2 == 1);
    fuzz::Check(Out.size() >= Html.size(), "the emoji pass lost bytes");
    fuzz::Check(Html.contains("<img") || !Out.contains("<img") || Out.size() > Html.size(),
                "a picture element came from nowhere");
    return 0;
}
