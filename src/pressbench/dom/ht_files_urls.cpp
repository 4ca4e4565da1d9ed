#include "pressbench/dom/ht_files_urls.h"

#include "pressbench/dom/ht_text.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QStringDecoder>

namespace {

THtBytes ReadWholeFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    return File.readAll();
}

void WriteWholeFile(const QString& FileName, const QByteArray& Head, const char* Data, qsizetype Size)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    if (File.write(Head) != Head.size() || File.write(Data, Size) != Size || !File.flush())
        throw EWriteError(QStringLiteral("Stream write error"));
}

QString Utf16Text(const THtBytes& Raw, qsizetype From, bool BigEndian)
{
    const qsizetype Count = (Raw.size() - From) / 2;
    QString Result(Count, Qt::Uninitialized);
    char16_t* Out = reinterpret_cast<char16_t*>(Result.data());
    const auto* In = reinterpret_cast<const uchar*>(Raw.constData()) + From;
    for (qsizetype I = 0; I < Count; ++I) {
        const uchar A = In[2 * I];
        const uchar B = In[2 * I + 1];
        Out[I] = BigEndian ? char16_t((A << 8) | B) : char16_t((B << 8) | A);
    }
    return Result;
}

// Strict UTF-8: a malformed sequence gives an empty string.
QString StrictUtf8(QByteArrayView Bytes)
{
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString Result = Decoder.decode(Bytes);
    return Decoder.hasError() ? QString() : Result;
}

bool IsAsciiLetter(QChar C)
{
    const char16_t U = C.unicode();
    return (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z');
}

bool IsAsciiDigit(QChar C)
{
    return C.unicode() >= u'0' && C.unicode() <= u'9';
}

QString DecodePercent(const QString& S, bool PlusIsBlank)
{
    const QByteArray In = S.toUtf8();
    QByteArray Out;
    Out.reserve(In.size());
    for (qsizetype I = 0; I < In.size(); ++I) {
        const char C = In[I];
        if (C == '+' && PlusIsBlank) {
            Out.append(' ');
        } else if (C != '%') {
            Out.append(C);
        } else if (I + 1 >= In.size()) {
            break;  // a final "%" ends the output
        } else if (In[I + 1] == '%') {
            Out.append('%');
            ++I;
        } else {
            // Two characters are consumed; a pair that is not hexadecimal is
            // copied as it stands.
            const int Hi = HexDigitValue(char16_t(uchar(In[I + 1])));
            const int Lo = I + 2 < In.size() ? HexDigitValue(char16_t(uchar(In[I + 2]))) : -1;
            if (Hi >= 0 && Lo >= 0)
                Out.append(char(Hi * 16 + Lo));
            else
                Out.append(In.mid(I, 3));
            I += 2;
        }
    }
    return StrictUtf8(Out);
}

}  // namespace

QString LoadTextFile(const QString& FileName)
{
    const THtBytes Raw = ReadWholeFile(FileName);
    const uchar B0 = Raw.size() > 0 ? uchar(Raw[0]) : 0;
    const uchar B1 = Raw.size() > 1 ? uchar(Raw[1]) : 0;
    if (B0 == 0xFF && B1 == 0xFE)
        return Utf16Text(Raw, 2, false);
    if (B0 == 0xFE && B1 == 0xFF)
        return Utf16Text(Raw, 2, true);
    if (Raw.size() >= 2 && B1 == 0)  // a one-byte file is 8-bit text
        return Utf16Text(Raw, 0, false);
    if (B0 == 0xEF && B1 == 0xBB)
        return StrictUtf8(QByteArrayView(Raw).sliced(std::min<qsizetype>(3, Raw.size())));
    return QString::fromUtf8(Raw);  // the system code page is UTF-8
}

THtBytes LoadFileAsRaw(const QString& FileName)
{
    return ReadWholeFile(FileName);
}

void SaveStringToFileUTF16(const QString& Text, const QString& FileName)
{
    QByteArray Bytes(Text.size() * 2, Qt::Uninitialized);
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I].unicode();
        Bytes[2 * I] = char(C & 0xFF);
        Bytes[2 * I + 1] = char(C >> 8);
    }
    WriteWholeFile(FileName, QByteArray("\xFF\xFE", 2), Bytes.constData(), Bytes.size());
}

void SaveRawToFile(const THtBytes& Raw, const QString& FileName)
{
    WriteWholeFile(FileName, {}, Raw.constData(), Raw.size());
}

void SaveAnsiToFile(const QString& Text, const QString& FileName)
{
    const QByteArray Bytes = Text.toUtf8();
    WriteWholeFile(FileName, {}, Bytes.constData(), Bytes.size());
}

bool HasURLScheme(QStringView S)
{
    if (S.size() < 2 || !IsAsciiLetter(S[0]))
        return false;
    for (qsizetype I = 1; I < S.size(); ++I) {
        const QChar C = S[I];
        if (C == u':')
            return true;
        if (!(IsAsciiLetter(C) || IsAsciiDigit(C) || C == u'+' || C == u'-' || C == u'.'))
            return false;
    }
    return false;
}

QString CombineURL(const QString& Base, const QString& Ref)
{
    if (HasURLScheme(Ref))
        return Ref;
    if (!Ref.startsWith(u'/')) {
        qsizetype Cut = Base.lastIndexOf(u'/');
        if (Cut < 0)
            Cut = Base.lastIndexOf(u'\\');
        return Cut < 0 ? Ref : Base.left(Cut + 1) + Ref;
    }
    if (Ref.startsWith(u"//")) {
        const QString Rest = Ref.mid(2);
        return Rest.startsWith(u"http") ? Rest : QStringLiteral("http://") + Rest;
    }
    if (!HasURLScheme(Base))
        return Ref;
    qsizetype From = 0;
    if (Base.startsWith(u"http://"))
        From = 7;
    else if (Base.startsWith(u"https://"))
        From = 8;
    const qsizetype Slash = Base.indexOf(u'/', From);
    return Slash < 0 ? Base + Ref : Base.left(Slash) + Ref;
}

bool IsNotMarkupText(QStringView S)
{
    qsizetype I = 0;
    while (I < S.size() && (S[I].unicode() <= 0x20 || S[I].unicode() == 0xFEFF))
        ++I;
    if (I == S.size() || S[I] != u'<')
        return true;
    const QStringView Head = S.mid(I, 9);
    for (const char* Tag : {"<!doctype", "<html", "<head", "<body", "<?xml"})
        if (Head.startsWith(QLatin1StringView(Tag), Qt::CaseInsensitive))
            return false;
    return true;
}

QString EncodeFormURL(QStringView S)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const THtUtf8Entry* Table = Utf8Table();
    QString Result;
    Result.reserve(S.size() * 3);
    for (const QChar Ch : S) {
        const char16_t C = Ch.unicode();
        if (IsAsciiLetter(Ch) || IsAsciiDigit(Ch) || C == u'-' || C == u'_' || C == u'.' || C == u'!' || C == u'*'
            || C == u'~' || C == u'\\' || C == u'(' || C == u')') {
            Result.append(Ch);
        } else if (C == u' ') {
            Result.append(u'+');
        } else {
            const THtUtf8Entry& E = Table[C];  // one code unit at a time
            for (int K = 0; K < E.Count; ++K) {
                Result.append(u'%');
                Result.append(QLatin1Char(Hex[E.Bytes[K] >> 4]));
                Result.append(QLatin1Char(Hex[E.Bytes[K] & 15]));
            }
        }
    }
    return Result;
}

QString DecodeFormURL(const QString& S)
{
    return DecodePercent(S, true);
}

QString DecodeURLPercent(const QString& S)
{
    return DecodePercent(S, false);
}
