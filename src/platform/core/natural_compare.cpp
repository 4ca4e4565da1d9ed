/*
 * Walks both names with one index each, taking a whole digit run from both where both stand on a
 * digit and one case-folded character otherwise. The first difference decides; failing that, the
 * longer remainder sorts last, and then the first difference in leading zeros breaks the tie.
 */
#include "platform/core/natural_compare.h"

namespace {

int Sign(qsizetype Value)
{
    return Value < 0 ? -1 : (Value > 0 ? 1 : 0);
}

struct TDigitRun
{
    qsizetype Start = 0;        // first digit
    qsizetype Significant = 0;  // first digit after the leading zeros
    qsizetype End = 0;          // one past the last digit
};

TDigitRun DigitRun(const QString& Text, qsizetype Start)
{
    TDigitRun Run{Start, Start, Start};
    while (Run.Significant < Text.size() && Text[Run.Significant].digitValue() == 0)
        ++Run.Significant;
    // A run of zeros alone, such as 000, ends with Significant equal to End: no significant
    // digits, so it equals any other zero.
    Run.End = Run.Significant;
    while (Run.End < Text.size() && Text[Run.End].isDigit())
        ++Run.End;
    return Run;
}

// Compares the values of two digit runs without converting them, so runs
// longer than any integer type still order correctly.
int CompareRuns(const QString& A, const TDigitRun& RunA, const QString& B, const TDigitRun& RunB)
{
    const qsizetype Length = RunA.End - RunA.Significant;
    // With leading zeros gone, more digits mean a larger number: 10 beats 9 by two digits to one.
    if (const int Longer = Sign(Length - (RunB.End - RunB.Significant)))
        return Longer;
    for (qsizetype I = 0; I < Length; ++I)
        if (const int Digit = Sign(A[RunA.Significant + I].digitValue() - B[RunB.Significant + I].digitValue()))
            return Digit;
    return 0;
}

}  // namespace

int NaturalCompare(const QString& A, const QString& B)
{
    qsizetype I = 0;
    qsizetype J = 0;
    int ZeroTie = 0;
    while (I < A.size() && J < B.size()) {
        if (A[I].isDigit() && B[J].isDigit()) {
            const TDigitRun RunA = DigitRun(A, I);
            const TDigitRun RunB = DigitRun(B, J);
            if (const int Value = CompareRuns(A, RunA, B, RunB))
                return Value;
            // Only the first run that differs in zeros counts: a01 against a1 gives 0 - 1 = -1, so
            // a01 sorts first unless later text decides.
            if (ZeroTie == 0)
                ZeroTie = Sign((RunB.Significant - RunB.Start) - (RunA.Significant - RunA.Start));
            I = RunA.End;
            J = RunB.End;
            continue;
        }
        if (const int Char = Sign(qsizetype(A[I].toCaseFolded().unicode()) - B[J].toCaseFolded().unicode()))
            return Char;
        ++I;
        ++J;
    }
    if (const int Rest = Sign((A.size() - I) - (B.size() - J)))
        return Rest;
    return ZeroTie;
}
