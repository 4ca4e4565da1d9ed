#pragma once
// Replacements of ranges of a text made together, so that the rest of the
// text stays exactly as written (a style sheet whose addresses are
// rewritten in place).

#include <QString>

#include <vector>

class TTextEdits
{
public:
    // Replaces the characters [Start, End) of the text.
    void Replace(qsizetype Start, qsizetype End, const QString& Text);
    // AText with the replacements made; one that is empty, lies outside
    // AText or overlaps one that starts later is left out.
    QString AppliedTo(const QString& AText) const;

private:
    struct TEdit
    {
        qsizetype Start = 0;
        qsizetype End = 0;
        QString Text;
    };
    std::vector<TEdit> FEdits;
};
