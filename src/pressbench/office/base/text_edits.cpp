/*
 * Collects replacements in any order and applies them from the back of the text, so that the
 * offsets of earlier ranges stay valid.
 */
#include "pressbench/office/base/text_edits.h"

#include <algorithm>

void TTextEdits::Replace(qsizetype Start, qsizetype End, const QString& Text)
{
    FEdits.push_back({Start, End, Text});
}

QString TTextEdits::AppliedTo(const QString& AText) const
{
    std::vector<TEdit> Edits = FEdits;
    // From the end, so that each range still names the text as written.
    std::stable_sort(Edits.begin(), Edits.end(), [](const TEdit& A, const TEdit& B) { return A.Start > B.Start; });
    QString Result = AText;
    // Start of the last replacement made; of two valid ones with the same Start, the first
    // recorded wins.
    qsizetype Before = AText.size();
    for (const TEdit& E : Edits)
        if (E.Start >= 0 && E.Start < E.End && E.End <= Before) {
            Result.replace(E.Start, E.End - E.Start, E.Text);
            Before = E.Start;
        }
    return Result;
}
