/*
 * Runs a regular expression over the page bytes and hands the matches to Replace, which brings the
 * text into the spelling used as a table key and looks up its code point. Known ones are replaced
 * by an img element from Picture, and the rest are left alone. The lookup table is shared by the
 * whole process and built at first use, while the finished elements are cached per pass, so PNG
 * and BMP versions do not mix.
 */
#include "snippetry/tasks/emoji_images.h"

#include "snippetry/tasks/stream_regex_replace.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcEmoji, "snippetry.emoji", QtInfoMsg)

namespace {

// The code points offered, inclusive.
constexpr std::pair<char32_t, char32_t> Ranges[] = {
    {0x1F600, 0x1F64F}, {0x1F680, 0x1F6EF}, {0x2702, 0x27B0}, {0x231A, 0x26FD}, {0x1F170, 0x1F251}, {0x1F300, 0x1F5FF},
    {0xFE4E5, 0xFE4EE}, {0x3030, 0x3030},   {0x303D, 0x303D}, {0x3297, 0x3297}, {0x3299, 0x3299},
};

// Entity pairs (hexadecimal or decimal, with semicolons), a hexadecimal
// entity without its semicolon, a three-byte UTF-8 tail after F0 9F, E3 or
// E2, or a decimal entity with its semicolon.
const QByteArray EmojiPattern = QByteArrayLiteral("((&\\#[xX][0-9a-fA-F]+;){2})|(&\\#\\d+;){2}|(&\\#[xX][0-9a-fA-F]+)|"
                                                  "((\\xf0\\x9f|\\xe3|\\xe2)[\\x20-\\xff]{2})|(&\\#\\d+;)");

QByteArray Hex4(uint Value)
{
    // Four digits are a minimum, not a limit: 0x231A gives "231A", 0x1F600 gives "1F600", and 0xAE
    // would give "00AE".
    return QByteArray::number(Value, 16).toUpper().rightJustified(4, '0');
}

QString PictureResource(char32_t CodePoint)
{
    return QStringLiteral(":/rcdata/") + EmojiResourceName(CodePoint);
}

// Every textual form of every supported code point -> its decimal text.
const QHash<QByteArray, QByteArray>& EmojiTable()
{
    // Built once, under the thread-safe initialisation of local statics, because it checks for a
    // resource at each code point in the ranges. Pictures registered after the first use are not
    // noticed.
    static const QHash<QByteArray, QByteArray> Table = [] {
        QHash<QByteArray, QByteArray> Forms;
        for (const auto& [First, Last] : Ranges)
            for (char32_t CodePoint = First; CodePoint <= Last; ++CodePoint) {
                // The ranges may include code points without a picture; those get no key, so
                // CodePointOf answers empty for them.
                if (!QFile::exists(PictureResource(CodePoint)))
                    continue;
                const QByteArray Value = QByteArray::number(uint(CodePoint));
                Forms.insert(QString::fromUcs4(&CodePoint, 1).toUtf8(), Value);
                // Single references are stored without a semicolon and with a capital X, the
                // spelling Replace produces before it looks them up.
                Forms.insert("&#" + Value, Value);
                Forms.insert("&#X" + Hex4(CodePoint), Value);
                // Such a character can also be written as two surrogate references. U+1F600 splits
                // into D83D and DE00, giving the keys "&#55357;&#56832;" and "&#XD83D;&#XDE00;",
                // here with both semicolons.
                if (CodePoint > 0xFFFF) {
                    const uint High = QChar::highSurrogate(uint(CodePoint));
                    const uint Low = QChar::lowSurrogate(uint(CodePoint));
                    Forms.insert("&#" + QByteArray::number(High) + ";&#" + QByteArray::number(Low) + ';', Value);
                    Forms.insert("&#X" + Hex4(High) + ";&#X" + Hex4(Low) + ';', Value);
                }
            }
        return Forms;
    }();
    return Table;
}

bool IsSingleDecimalEntity(const QByteArray& M)
{
    if (M.size() < 4 || !M.startsWith("&#") || !M.endsWith(';'))
        return false;
    // The digit check rejects a pair such as "&#55357;&#56832;", which has the same start and end
    // but must keep its last semicolon to match its key.
    for (qsizetype I = 2; I + 1 < M.size(); ++I)
        if (M[I] < '0' || M[I] > '9')
            return false;
    return true;
}

}  // namespace

QString EmojiResourceName(char32_t CodePoint)
{
    return QStringLiteral("EMO") + QString::fromLatin1(Hex4(uint(CodePoint)));
}

QByteArray THTMLGoogleEmo::CodePointOf(const QByteArray& Form)
{
    return EmojiTable().value(Form);
}

const QByteArray& THTMLGoogleEmo::Picture(const QByteArray& CodePoint)
{
    // The returned reference points into FImages and may not survive a later insertion, so callers
    // should copy it at once, as Replace does.
    const auto Found = FImages.constFind(CodePoint);
    if (Found != FImages.constEnd())
        return *Found;
    QFile Resource(PictureResource(char32_t(CodePoint.toUInt())));
    QByteArray Data = Resource.open(QIODevice::ReadOnly) ? Resource.readAll() : QByteArray();
    if (FBmp) {
        QByteArray Bmp;
        QBuffer Buffer(&Bmp);
        Buffer.open(QIODevice::WriteOnly);
        QImage::fromData(Data, "PNG").save(&Buffer, "BMP");
        Data = Bmp;
    }
    const QByteArray Element = "<img style=\"margin:0 0.2ex;vertical-align:middle;max-height:24px\" src=\"data:image/"
                               + QByteArray(FBmp ? "bmp" : "png") + ";base64," + Data.toBase64() + "\">";
    return *FImages.insert(CodePoint, Element);
}

void THTMLGoogleEmo::Replace(TReplaceInfo& Info, QByteArray& NewPattern)
{
    Info.InStream->seek(Info.ByteStart);
    QByteArray M = Info.InStream->read(Info.ByteLength);
    // Turns "&#x1f600" into "&#X1F600" to match the table keys; raw UTF-8 matches are left as they
    // are.
    if (M.size() > 2 && M.startsWith("&#"))
        M = M.toUpper();
    const QByteArray CodePoint = CodePointOf(IsSingleDecimalEntity(M) ? M.chopped(1) : M);
    if (CodePoint.isEmpty())
        return;
    NewPattern = Picture(CodePoint);
    // For "&#x1F600;" at byte 100 the match is 8 bytes long, so this moves to 108; the semicolon
    // found there moves it to 109.
    Info.ByteStart += Info.ByteLength;
    // the semicolon after a reference written without it goes too
    char Next = 0;
    if (Info.InStream->seek(Info.ByteStart) && Info.InStream->getChar(&Next) && Next == ';')
        ++Info.ByteStart;
}

std::unique_ptr<QBuffer> THTMLGoogleEmo::SetEmoIcons(QIODevice& Stream, bool bBMP)
{
    QElapsedTimer Timer;
    Timer.start();
    Stream.seek(0);
    QBuffer In;
    In.setData(Stream.readAll());
    In.open(QIODevice::ReadOnly);
    auto Out = std::make_unique<QBuffer>();
    Out->open(QIODevice::ReadWrite);
    THTMLGoogleEmo Pass(bBMP);
    TReplaceParams Params;
    // The pattern itself lists both cases of "x" and of the hexadecimal digits, so no case folding
    // is needed.
    Params.IgnoreCase = false;
    Params.RegExp = EmojiPattern;
    // Pass is captured by reference, which holds because it outlives the StreamRegExReplace call
    // below.
    Params.ReplaceProc = [&Pass](TReplaceInfo& Info, QByteArray& NewPattern) { Pass.Replace(Info, NewPattern); };
    StreamRegExReplace(In, *Out, Params);
    Out->seek(0);
    qCDebug(lcEmoji) << "Emoji:" << Timer.elapsed();
    return Out;
}

QByteArray THTMLGoogleEmo::SetEmoIcons(const QByteArray& Html, bool bBMP)
{
    QBuffer In;
    In.setData(Html);
    In.open(QIODevice::ReadOnly);
    // The bytes are copied into the result before the temporary buffer that owns them is
    // destroyed.
    return SetEmoIcons(In, bBMP)->data();
}
