/*
 * Puts the path texts of a book into one form so that they can be compared with archive entry
 * names, and works out where one folder lies as seen from another. The functions work on text
 * alone and share no state. Where both steps are needed, decoding comes before normalising,
 * because a decoded escape may itself yield a slash or a dot segment.
 */
#include "pressbench/office/books/epub_paths.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

int HexValue(QChar C)
{
    if (C >= u'0' && C <= u'9')
        return C.unicode() - u'0';
    if (C >= u'a' && C <= u'f')
        return C.unicode() - u'a' + 10;
    if (C >= u'A' && C <= u'F')
        return C.unicode() - u'A' + 10;
    return -1;
}

bool IsEscapeAt(const QString& Text, qsizetype At)
{
    // The bound asks for two characters after the percent sign, so a text ending in %2 is no
    // escape.
    return At + 2 < Text.size() && Text[At] == u'%' && HexValue(Text[At + 1]) >= 0 && HexValue(Text[At + 2]) >= 0;
}

}  // namespace

QString EPUBNormalizePath(const QString& Path)
{
    QString P = Path;
    P.replace(u'\\', u'/');
    qsizetype Lead = 0;
    while (Lead < P.size() && P[Lead] == u'/')
        ++Lead;
    P.remove(0, Lead);
    if (!P.contains(u'/'))
        return P;
    QStringList Kept;
    for (const QString& Segment : P.split(u'/')) {
        if (Segment.isEmpty() || Segment == u".")
            continue;
        if (Segment == u"..") {
            // A step up with nothing left to remove is ignored: a/../../b gives b.
            if (!Kept.isEmpty())
                Kept.removeLast();
            continue;
        }
        Kept << Segment;
    }
    QString Result = Kept.join(u'/');
    if (!Result.isEmpty() && P.endsWith(u'/'))
        Result += u'/';
    return Result;
}

QString EPUBPercentDecode(const QString& Text)
{
    QString Result;
    Result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size();) {
        if (!IsEscapeAt(Text, i)) {
            Result += Text[i++];
            continue;
        }
        const qsizetype Start = i;
        QByteArray Bytes;
        // The whole run is gathered first because one character may take several escapes, as
        // %C3%A9 does. Decoded text is not scanned again, so %2520 gives %20.
        for (; IsEscapeAt(Text, i); i += 3)
            Bytes += char(HexValue(Text[i + 1]) * 16 + HexValue(Text[i + 2]));
        QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString Decoded = Decoder.decode(Bytes);
        Result += Decoder.hasError() ? Text.mid(Start, i - Start) : Decoded;
    }
    return Result;
}

bool IsExternalReference(const QString& Text)
{
    if (Text.isEmpty())
        return true;
    for (const char16_t* Prefix : {u"data:", u"http://", u"https://", u"cid:", u"file:", u"//"})
        if (Text.startsWith(QStringView(Prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

QString EPUBFolderOf(const QString& Path)
{
    return Path.left(Path.lastIndexOf(u'/') + 1);
}

QString EPUBRelativeFolder(const QString& PackageFolder, const QString& FoundName)
{
    QString Package = EPUBNormalizePath(PackageFolder);
    QString Found = EPUBFolderOf(EPUBNormalizePath(FoundName));
    // For oebps/text/ and oebps/images/ the shared oebps/ goes, one folder is left in Package and
    // the result is ../images/.
    for (;;) {
        const qsizetype A = Package.indexOf(u'/'), B = Found.indexOf(u'/');
        if (A < 0 || B < 0
            || QStringView(Package).left(A + 1).compare(QStringView(Found).left(B + 1), Qt::CaseInsensitive) != 0)
            break;
        Package.remove(0, A + 1);
        Found.remove(0, B + 1);
    }
    return QStringLiteral("../").repeated(Package.count(u'/')) + Found;
}
