/*
 * Turns bytes into Base64 text and back. Encoding first builds one unbroken string; the MIME form
 * then cuts that string into lines, and text input is converted to UTF-8 and takes the MIME route.
 * The decoder walks the text once and passes over line breaks, so it reads both forms.
 */
#include "pressbench/dom/ht_base64.h"

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr qsizetype MimeLineLength = 76;

}  // namespace

QString Base64EncodeRaw(QByteArrayView Raw)
{
    const qsizetype N = Raw.size();
    // Each started group of three bytes takes four characters, so the size is exact and no
    // position stays uninitialised: 4 bytes give (4 + 2) / 3 * 4 = 8.
    QString Result((N + 2) / 3 * 4, Qt::Uninitialized);
    char16_t* Out = reinterpret_cast<char16_t*>(Result.data());
    const auto* In = reinterpret_cast<const uchar*>(Raw.data());
    qsizetype I = 0;
    for (; I + 3 <= N; I += 3) {
        const quint32 V = (quint32(In[I]) << 16) | (quint32(In[I + 1]) << 8) | In[I + 2];
        *Out++ = char16_t(Alphabet[V >> 18]);
        *Out++ = char16_t(Alphabet[(V >> 12) & 63]);
        *Out++ = char16_t(Alphabet[(V >> 6) & 63]);
        *Out++ = char16_t(Alphabet[V & 63]);
    }
    if (I < N) {
        const bool Two = I + 1 < N;
        // A single left byte 0x41 gives V = 0x410000 and so "QQ==".
        const quint32 V = (quint32(In[I]) << 16) | (Two ? quint32(In[I + 1]) << 8 : 0);
        *Out++ = char16_t(Alphabet[V >> 18]);
        *Out++ = char16_t(Alphabet[(V >> 12) & 63]);
        *Out++ = Two ? char16_t(Alphabet[(V >> 6) & 63]) : u'=';
        *Out++ = u'=';
    }
    return Result;
}

QString BytesToBase64(const THtBytes& Bytes)
{
    const QString Plain = Base64EncodeRaw(Bytes);
    if (Plain.size() <= MimeLineLength)
        return Plain;
    QString Result;
    Result.reserve(Plain.size() + Plain.size() / MimeLineLength * 2);
    for (qsizetype I = 0; I < Plain.size(); I += MimeLineLength) {
        if (I > 0)
            Result.append(u"\r\n");
        Result.append(QStringView(Plain).mid(I, MimeLineLength));
    }
    return Result;
}

QString Base64EncodeStr(const QString& S)
{
    return BytesToBase64(S.toUtf8());
}

THtBytes Base64DecodeToBytes(QStringView S)
{
    THtBytes Result;
    Result.reserve(S.size() / 4 * 3 + 3);
    quint32 Acc = 0;
    int Bits = 0;
    for (const QChar Ch : S) {
        const char16_t C = Ch.unicode();
        int V;
        if (C >= u'A' && C <= u'Z')
            V = C - u'A';
        else if (C >= u'a' && C <= u'z')
            V = C - u'a' + 26;
        else if (C >= u'0' && C <= u'9')
            V = C - u'0' + 52;
        else if (C == u'+')
            V = 62;
        else if (C == u'/')
            V = 63;
        else if (C == u'=')
            break;
        else
            continue;
        Acc = (Acc << 6) | quint32(V);
        Bits += 6;
        // Fewer than 8 bits are carried over, so a character completes at most one byte. "QQ"
        // brings 12 bits: one byte 0x41, and the 4 bits left at the end are dropped.
        if (Bits >= 8) {
            Bits -= 8;
            Result.append(char((Acc >> Bits) & 0xFF));
        }
    }
    return Result;
}
