#include "platform/converters/oem_code_page.h"

#include <QLocale>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

class TIconv
{
public:
    TIconv(const char* To, const char* From) : FHandle(iconv_open(To, From)) {}
    ~TIconv()
    {
        if (Valid())
            iconv_close(FHandle);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    bool Valid() const { return FHandle != iconv_t(-1); }
    iconv_t Handle() const { return FHandle; }

private:
    iconv_t FHandle;
};

// Converts Input; a character the target lacks becomes Replacement and the
// input character is skipped (InputStep bytes).
QByteArray Convert(const char* To, const char* From, QByteArray Input, std::size_t InputStep,
                   const QByteArray& Replacement)
{
    TIconv Conv(To, From);
    QByteArray Result;
    if (!Conv.Valid())
        return Result;
    char* In = Input.data();
    std::size_t InLeft = std::size_t(Input.size());
    std::array<char, 256> Buffer{};
    while (InLeft > 0) {
        char* Out = Buffer.data();
        std::size_t OutLeft = Buffer.size();
        const std::size_t Done = iconv(Conv.Handle(), &In, &InLeft, &Out, &OutLeft);
        Result.append(Buffer.data(), qsizetype(Buffer.size() - OutLeft));
        if (Done != std::size_t(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: an unconvertible or incomplete character.
        Result.append(Replacement);
        const std::size_t Skip = std::min(InputStep, InLeft);
        In += Skip;
        InLeft -= Skip;
    }
    return Result;
}

}  // namespace

QByteArray OEMCodePageName()
{
    switch (QLocale().language()) {
    case QLocale::English:
    case QLocale::C:
    case QLocale::AnyLanguage: return QByteArrayLiteral("CP437");
    default: return QByteArrayLiteral("CP850");
    }
}

QByteArray ToOEMCodePage(const QString& Text)
{
    // UTF-32 input steps over one whole character when skipping.
    QByteArray Input;
    for (const char32_t Ch : Text.toUcs4())
        for (int Shift = 0; Shift < 32; Shift += 8)
            Input.append(char((Ch >> Shift) & 0xFF));
    return Convert(OEMCodePageName().constData(), "UTF-32LE", Input, sizeof(char32_t), QByteArrayLiteral("?"));
}

QString FromOEMCodePage(const QByteArray& Bytes)
{
    return QString::fromUtf8(Convert("UTF-8", OEMCodePageName().constData(), Bytes, 1, QByteArrayLiteral("?")));
}
