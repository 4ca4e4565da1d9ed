#pragma once
// Text helpers of the ladder units: ASCII-only case mapping and trimming of
// control characters and spaces, as the family tables compare names.

#include <QString>

// Removes characters up to U+0020 from both ends.
inline QString TrimControls(const QString& S)
{
    qsizetype First = 0;
    qsizetype Last = S.size();
    while (First < Last && S[First].unicode() <= 0x20)
        ++First;
    while (Last > First && S[Last - 1].unicode() <= 0x20)
        --Last;
    return S.mid(First, Last - First);
}

// A to Z become a to z; nothing else changes.
inline QString AsciiLower(const QString& S)
{
    QString Result = S;
    for (QChar& c : Result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    return Result;
}

inline QString AsciiUpper(const QString& S)
{
    QString Result = S;
    for (QChar& c : Result)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return Result;
}
