#pragma once
// Blanks of the Markdown reader: every character below U+0021.

#include <QStringView>

inline bool IsMDBlank(QChar c)
{
    return c.unicode() < 33;
}

// s less its leading and trailing blanks.
inline QStringView TrimMDBlanks(QStringView s)
{
    qsizetype Start = 0, End = s.size();
    while (Start < End && IsMDBlank(s[Start]))
        ++Start;
    while (End > Start && IsMDBlank(s[End - 1]))
        --End;
    return s.mid(Start, End - Start);
}

// The index of the first character at or after From that is not a blank.
inline qsizetype SkipMDBlanks(QStringView s, qsizetype From)
{
    while (From < s.size() && IsMDBlank(s[From]))
        ++From;
    return From;
}
