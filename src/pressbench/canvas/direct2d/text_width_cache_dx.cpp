#include "pressbench/canvas/direct2d/text_width_cache_dx.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

std::optional<float> TDXTextWidthCache::Find(const QString& Key) const
{
    std::lock_guard Guard(FLock);
    const auto It = FWidths.constFind(Key);
    if (It == FWidths.constEnd())
        return std::nullopt;
    return *It;
}

void TDXTextWidthCache::Add(const QString& Key, float Width)
{
    std::lock_guard Guard(FLock);
    if (FWidths.size() > MaxEntries)
        FWidths.clear();
    FWidths.insert(Key, Width);
}

qsizetype TDXTextWidthCache::Count() const
{
    std::lock_guard Guard(FLock);
    return FWidths.size();
}

void TDXTextWidthCache::Clear()
{
    std::lock_guard Guard(FLock);
    FWidths.clear();
    FWidths.squeeze();
}

TDXTextWidthCache& TextWidthCache()
{
    static TDXTextWidthCache Cache;
    return Cache;
}

namespace {

// Digits hexadecimal digits of Value, lower case, at P; answers the end.
QChar* PutHex(QChar* P, quint64 Value, int Digits)
{
    for (int I = Digits - 1; I >= 0; --I, Value >>= 4)
        P[I] = QLatin1Char("0123456789abcdef"[Value & 0xF]);
    return P + Digits;
}

}  // namespace

// Built by hand: every measurement makes a key, and a cached answer must
// cost little more than the lookup.
QString DXWidthCacheKey(const TDXWidthKeyParts& Parts, QStringView Text)
{
    // Hundredths of a pixel; heights from style sheets beyond that range
    // (or NaN) are keyed by their bits instead.
    const double Hundredths = std::nearbyint(double(Parts.Height) * 100.0);
    const auto Height =
        std::abs(Hundredths) < 0x1p31 ? quint32(qint64(Hundredths)) : std::bit_cast<quint32>(Parts.Height);
    QString Key(16 + 8 + 4 + Parts.Family.size() + 1 + Text.size(), Qt::Uninitialized);
    QChar* P = PutHex(Key.data(), Parts.FormatSerial, 16);
    P = PutHex(P, Height, 8);
    for (const bool Flag : {Parts.Bold, Parts.Italic, Parts.IsTimes, Parts.EditorMode})
        *P++ = QChar(Flag ? 1 : 0);
    P = std::copy(Parts.Family.begin(), Parts.Family.end(), P);
    *P++ = QLatin1Char('\t');
    std::copy(Text.begin(), Text.end(), P);
    return Key;
}

QString DXMeasureLayoutText(const QString& s, qint32 AFirstChar, qint32 ALength, bool TimesItalic)
{
    const qsizetype From = AFirstChar - 1;
    const QString Range = s.mid(From, ALength);
    qsizetype Found = s.indexOf(QLatin1Char('\r'), From);
    if (Found < 0 && TimesItalic)
        Found = s.indexOf(QLatin1Char('"'), From);
    if (Found < 0 || Found > From + ALength)
        return Range;
    QString Text = Range;
    Text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (TimesItalic)
        Text.replace(QLatin1Char('"'), QChar(0x201C));
    return Text;
}
