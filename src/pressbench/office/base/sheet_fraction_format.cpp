/*
 * Writes a number through a fraction section of a format. The section's tokens are searched for a
 * slash, and the numerator, denominator and optional whole part are read outwards from it. A
 * written denominator rounds the numerator, while placeholders let BestFraction choose both. The
 * digits are then padded to the width of their marks and joined with the literals around them.
 * Every refusal comes before Result is set, so the caller can go on to another formatter.
 */
#include "pressbench/office/base/sheet_fraction_format.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/sheet_number_format.h"

#include <cmath>
#include <vector>

namespace {

using TTokens = std::vector<TXlsxTok>;

bool IsPlaceholder(const TXlsxTok& T)
{
    return T.Kind == u'c' && (T.Text == u"0" || T.Text == u"#" || T.Text == u"?");
}

bool IsDigit(const TXlsxTok& T)
{
    return T.Kind == u'c' && T.Text.size() == 1 && T.Text[0] >= u'0' && T.Text[0] <= u'9';
}

QString TextOf(const TTokens& Tokens, std::size_t From, std::size_t To)
{
    QString Out;
    // Elapsed-time and General tokens add no text of their own.
    for (std::size_t k = From; k < To; ++k)
        if (Tokens[k].Kind != u'e' && Tokens[k].Kind != u'g')
            Out += Tokens[k].Text;
    return Out;
}

// What an unused placeholder shows: "0" a zero, "?" a blank, "#" nothing.
QString Filler(QStringView Marks)
{
    QString Out;
    for (QChar M : Marks)
        if (M == u'0' || M == u'?')
            Out += M == u'0' ? u'0' : u' ';
    return Out;
}

// Digits right-aligned in the placeholders Marks.
QString AlignRight(const QString& Digits, const QString& Marks)
{
    return Filler(QStringView(Marks).first(std::max<qsizetype>(0, Marks.size() - Digits.size()))) + Digits;
}

// Digits left-aligned in the placeholders Marks; a denominator pads with
// blanks, whatever its placeholders.
QString AlignLeft(const QString& Digits, const QString& Marks)
{
    QString Pad = Filler(QStringView(Marks).sliced(std::min(Marks.size(), Digits.size())));
    Pad.fill(u' ');
    return Digits + Pad;
}

// The fraction closest to F whose denominator is at most MaxDen (continued
// fractions and the last semiconvergent).
void BestFraction(double F, qint64 MaxDen, qint64& Num, qint64& Den)
{
    // P1/Q1 is the current convergent and P0/Q0 the one before. For 0.3 and MaxDen 9 the search
    // passes 1/3 and ends at 2/7.
    qint64 P0 = 0, Q0 = 1, P1 = 1, Q1 = 0;
    double X = F;
    for (int Step = 0; Step < 64; ++Step) {
        const double A = std::floor(X);
        // Past the largest denominator, or a numerator beyond 64 bits.
        if ((Q1 > 0 && A > double(MaxDen - Q0) / double(Q1)) || A * double(P1) + double(P0) > 9e18)
            break;
        const qint64 Whole = qint64(A);
        const qint64 P2 = P0 + Whole * P1, Q2 = Q0 + Whole * Q1;
        P0 = P1;
        Q0 = Q1;
        P1 = P2;
        Q1 = Q2;
        const double Rest = X - A;
        // F is reached; going on would divide by almost nothing.
        if (Rest < 1e-12)
            break;
        X = 1 / Rest;
    }
    // Q1 is at least 1 here: the first step cannot break off before setting it, as F is below
    // 1e15. K is the largest multiplier that keeps the denominator within MaxDen.
    const qint64 K = (MaxDen - Q0) / Q1;
    const bool Fits = double(K) * double(P1) + double(P0) <= 9e18;
    const qint64 BP = Fits ? P0 + K * P1 : 0, BQ = Q0 + K * Q1;
    const bool Semi = Fits && BQ > 0 && std::fabs(F - double(BP) / double(BQ)) < std::fabs(F - double(P1) / double(Q1));
    Num = Semi ? BP : P1;
    Den = Semi ? BQ : Q1;
}

}  // namespace

bool FormatFractionSection(const QString& Section, double X, QString& Result)
{
    // Written as a negated comparison so that NaN is refused as well.
    if (!Section.contains(u'/') || !(std::fabs(X) < 1e15))
        return false;
    quint8 Flags = 0;
    const TTokens Tokens = TokenizeFormatSection(Section, X, Flags);
    std::size_t Slash = 1;
    // The slash needs a placeholder on its left and a placeholder or a digit from 1 to 9 on its
    // right, so "m/d" and a quoted slash do not count.
    while (
        Slash + 1 < Tokens.size()
        && !(Tokens[Slash].Kind == u'c' && Tokens[Slash].Text == u"/" && IsPlaceholder(Tokens[Slash - 1])
             && (IsPlaceholder(Tokens[Slash + 1]) || (IsDigit(Tokens[Slash + 1]) && Tokens[Slash + 1].Text != u"0"))))
        ++Slash;
    if (Slash + 1 >= Tokens.size())
        return false;

    std::size_t NumFrom = Slash - 1;
    while (NumFrom > 0 && IsPlaceholder(Tokens[NumFrom - 1]))
        --NumFrom;
    // "0" is both digit and placeholder and counts as a placeholder here; "?/8" is fixed.
    const bool Fixed = IsDigit(Tokens[Slash + 1]) && !IsPlaceholder(Tokens[Slash + 1]);
    std::size_t DenTo = Slash + 1;
    while (DenTo < Tokens.size() && (Fixed ? IsDigit(Tokens[DenTo]) : IsPlaceholder(Tokens[DenTo])))
        ++DenTo;
    const QString NumMarks = TextOf(Tokens, NumFrom, Slash);
    const QString DenMarks = TextOf(Tokens, Slash + 1, DenTo);
    if (DenMarks.size() > 9)
        return false;

    // A whole part: placeholders (with grouping commas) before the
    // numerator, apart from it by literals.
    std::size_t IntTo = NumFrom;
    // In "# ?/?" this stops at IntTo 1, with IntFrom 0 and NumFrom 2.
    while (IntTo > 0 && !IsPlaceholder(Tokens[IntTo - 1]) && Tokens[IntTo - 1].Text != u",")
        --IntTo;
    std::size_t IntFrom = IntTo;
    while (IntFrom > 0 && (IsPlaceholder(Tokens[IntFrom - 1]) || Tokens[IntFrom - 1].Text == u","))
        --IntFrom;
    const bool HasWhole = IntFrom < IntTo && IntTo < NumFrom;
    if (!HasWhole)
        IntFrom = IntTo = NumFrom;

    const bool Negative = X < 0;
    const double A = std::fabs(X);
    // Without a whole part the fraction carries everything: 2.5 in "?/?" is 5/2.
    double Whole = HasWhole ? std::floor(A) : 0;
    const double Part = A - Whole;
    qint64 Num = 0, Den = 1;
    if (Fixed) {
        Den = DenMarks.toLongLong();
        // A large value times a nine-digit denominator can pass 64 bits.
        if (!(Part * double(Den) < 9e18))
            return false;
        Num = std::llround(Part * double(Den));
    } else {
        BestFraction(Part, qint64(std::pow(10.0, double(DenMarks.size()))) - 1, Num, Den);
    }
    // 2.97 in "# ?/8" rounds to 8/8, which becomes 3 and no fraction.
    if (HasWhole && Num == Den) {
        Whole += 1;
        Num = 0;
    }

    QString Out = Negative ? QStringLiteral("-") : QString();
    Out += TextOf(Tokens, 0, IntFrom);
    if (HasWhole) {
        QString IntMarks = TextOf(Tokens, IntFrom, IntTo);
        const bool Grouped = IntMarks.contains(u',');
        IntMarks.remove(u',');
        // A zero whole part is left to its marks when a fraction follows: 0.5 shows no digit for
        // "#" but a zero for "0".
        const QString Digits = Whole > 0 || Num == 0
                                   ? FormatFloatDot(Grouped ? QStringLiteral("#,##0") : QStringLiteral("0"), Whole)
                                   : QString();
        Out += AlignRight(Digits, IntMarks) + TextOf(Tokens, IntTo, NumFrom);
    }
    // Blanks as wide as the marks take the fraction's place, three for "?/?".
    if (HasWhole && Num == 0)
        Out += QString(NumMarks.size() + 1 + DenMarks.size(), u' ');
    else
        Out += AlignRight(QString::number(Num), NumMarks) + u'/'
               + (Fixed ? DenMarks : AlignLeft(QString::number(Den), DenMarks));
    Result = Out + TextOf(Tokens, DenTo, Tokens.size());
    return true;
}
