#pragma once
// Emoji characters of an HTML page replaced by small inline pictures: a
// regular-expression pass over the page's UTF-8 bytes finds raw characters
// and character references, and each supported emoji becomes an img element
// with the picture "EMO<hex>" of the program as a data URI.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class QBuffer;
class QIODevice;
struct TReplaceInfo;

class THTMLGoogleEmo
{
public:
    // One pass over Stream (from position 0); the answer, at position 0,
    // takes its place. Pictures are BMP instead of PNG with bBMP.
    static std::unique_ptr<QBuffer> SetEmoIcons(QIODevice& Stream, bool bBMP);
    // The same over bytes.
    static QByteArray SetEmoIcons(const QByteArray& Html, bool bBMP);

    // The decimal code point of a textual form ("\xF0\x9F\x98\x80",
    // "&#128512", "&#X1F600", and for code points above U+FFFF the two
    // surrogate references with semicolons), or empty when not supported.
    static QByteArray CodePointOf(const QByteArray& Form);

private:
    explicit THTMLGoogleEmo(bool bBMP) : FBmp(bBMP) {}
    void Replace(TReplaceInfo& Info, QByteArray& NewPattern);
    // The img element of a code point, made once per pass.
    const QByteArray& Picture(const QByteArray& CodePoint);

    QHash<QByteArray, QByteArray> FImages;
    bool FBmp;
};

// The resource name of a code point's picture: "EMO" and at least four
// upper-case hexadecimal digits.
QString EmojiResourceName(char32_t CodePoint);
