/*
 * Expands a format string in one pass from left to right: literal stretches are copied, and at a
 * percent sign the index, width and precision are read, one argument is turned into text and the
 * result is padded. The parsing position, the argument cursor and the growing output are shared
 * state, so the order of reading also decides which argument a "*" consumes. A misfit raises
 * EConvertError, so a caller gets no partial text.
 */
#include "format_text.h"

#include "errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Widths beyond this would only serve to exhaust memory.
constexpr int MaxWidth = 4096;
// Digits a double carries; more are noise.
constexpr int MaxFloatDigits = 18;

// One instance serves one call. It holds a view of the format and references to the arguments and
// settings, so all three must outlive Run.
class TFormatter
{
public:
    TFormatter(QStringView Format, const TFormatArgs& Args, const TFormatSettings& Settings)
        : FFormat(Format), FArgs(Args), FSettings(Settings)
    {}

    QString Run();

private:
    [[noreturn]] void Invalid() const;
    bool AtEnd() const { return FPos >= FFormat.size(); }
    // Gives a null character at the end, which equals no digit or directive letter, so callers can
    // compare without a bounds check of their own.
    QChar Cur() const { return AtEnd() ? QChar() : FFormat[FPos]; }
    // Digits or "*"; -1 when neither is there.
    int ReadCount();
    const TFormatArg& NextArg();
    std::int64_t IntArg();
    double FloatArg();
    void Directive();
    QString Convert(QChar Type, int Prec);
    QString Grouped(double Value, int Decimals) const;
    QString Money(double Value, int Decimals) const;

    QStringView FFormat;
    const TFormatArgs& FArgs;
    const TFormatSettings& FSettings;
    qsizetype FPos = 0;
    qsizetype FArgIndex = 0;
    QString FResult;
};

void TFormatter::Invalid() const
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(FFormat.toString()));
}

// An explicit index is not checked when it is set, so this is where one past the last argument is
// caught.
const TFormatArg& TFormatter::NextArg()
{
    if (FArgIndex >= qsizetype(FArgs.size()))
        throw EConvertError(QStringLiteral("No argument for format '%1'").arg(FFormat.toString()));
    return FArgs[size_t(FArgIndex++)];
}

int TFormatter::ReadCount()
{
    // The argument behind "*" must be an integer from 0 to MaxWidth; a negative one raises and
    // does not mean left alignment.
    if (Cur() == u'*') {
        ++FPos;
        const TFormatArg& A = NextArg();
        if (A.Kind() != TFormatArg::fkInt || A.Int() < 0 || A.Int() > MaxWidth)
            Invalid();
        return int(A.Int());
    }
    if (Cur().unicode() < u'0' || Cur().unicode() > u'9')
        return -1;
    int N = 0;
    while (!AtEnd() && Cur().unicode() >= u'0' && Cur().unicode() <= u'9') {
        N = N * 10 + (Cur().unicode() - u'0');
        // Tested after each digit, so N is at most 4096 before the next multiplication and a long
        // run of digits cannot overflow it.
        if (N > MaxWidth)
            Invalid();
        ++FPos;
    }
    return N;
}

std::int64_t TFormatter::IntArg()
{
    const TFormatArg& A = NextArg();
    if (A.Kind() != TFormatArg::fkInt)
        Invalid();
    return A.Int();
}

// Integers are accepted and widened to double, so values beyond 2^53 may lose their low digits.
double TFormatter::FloatArg()
{
    const TFormatArg& A = NextArg();
    if (A.Kind() == TFormatArg::fkText)
        Invalid();
    return A.Kind() == TFormatArg::fkInt ? double(A.Int()) : A.Float();
}

// The general form with Digits significant digits: "1E20", "1.5E-5".
QString GeneralFloat(double Value, int Digits)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString S = QString::number(Value, 'g', Digits);
    const qsizetype E = S.indexOf(u'e');
    if (E < 0)
        return S;
    // Qt writes a sign and at least two exponent digits. The sign is at E + 1 and the digits start
    // at E + 2, so "1e+20" becomes "1E20" and "1.5e-05" becomes "1.5E-5".
    const bool Negative = S[E + 1] == u'-';
    QString Exp = S.mid(E + 2);
    while (Exp.size() > 1 && Exp[0] == u'0')
        Exp.remove(0, 1);
    return S.left(E) + (Negative ? QStringLiteral("E-") : QStringLiteral("E")) + Exp;
}

// Scientific form with Digits significant digits and a signed exponent of
// at least three digits: "1.2345000000000E+003".
QString ScientificFloat(double Value, int Digits)
{
    if (!std::isfinite(Value))
        return GeneralFloat(Value, Digits);
    // One digit stands before the point, so Digits - 1 go after it; the lower bound keeps a
    // precision of 0 from turning negative.
    QString S = QString::number(Value, 'e', std::max(Digits - 1, 0)).toUpper();
    const qsizetype E = S.indexOf(u'E');
    QString Exp = S.mid(E + 2);
    while (Exp.size() < 3)
        Exp.prepend(u'0');
    return S.left(E + 2) + Exp;
}

QString WithSeparator(QString S, QChar Decimal)
{
    const qsizetype Dot = S.indexOf(u'.');
    if (Dot >= 0)
        S[Dot] = Decimal;
    return S;
}

QString TFormatter::Grouped(double Value, int Decimals) const
{
    if (!std::isfinite(Value))
        return GeneralFloat(Value, 15);
    const QString Digits = QString::number(std::fabs(Value), 'f', Decimals);
    // Tested on the rounded digits, not on Value: -0.001 with two decimals gives "0.00" and loses
    // its sign.
    const bool Zero = Digits.toDouble() == 0;  // no "-0.00"
    QString S = Digits;
    qsizetype IntEnd = S.indexOf(u'.');
    if (IntEnd < 0)
        IntEnd = S.size();
    S = WithSeparator(S, FSettings.DecimalSeparator);
    // Works from right to left so that an insertion does not shift the positions still to come.
    // "1234567.50" has IntEnd 7, so separators go in at 4 and 1; "123" starts at 0 and gets none.
    if (!FSettings.ThousandSeparator.isNull())
        for (qsizetype i = IntEnd - 3; i > 0; i -= 3)
            S.insert(i, FSettings.ThousandSeparator);
    return Value < 0 && !Zero ? u'-' + S : S;
}

QString TFormatter::Money(double Value, int Decimals) const
{
    // The sign is taken from the rounded text, so a small negative amount that rounds to zero
    // prints as "$0.00" without parentheses.
    QString S = Grouped(Value, Decimals);
    if (S.startsWith(u'-'))
        return QStringLiteral("($") + S.mid(1) + u')';
    return u'$' + S;
}

QString TFormatter::Convert(QChar Type, int Prec)
{
    switch (Type.toLower().unicode()) {
    case u'd':
    case u'u': {
        std::int64_t V = IntArg();
        QString Digits;
        bool Negative = false;
        if (Type.toLower() == u'u') {
            // A negative 32-bit value prints as its unsigned pattern.
            const std::uint64_t U = V < 0 && V >= std::numeric_limits<std::int32_t>::min()
                                        ? std::uint64_t(std::uint32_t(V))
                                        : std::uint64_t(V);
            Digits = QString::number(U);
        } else {
            // The sign is cut from the text because negating the lowest 64-bit value would
            // overflow. Zeros then go between sign and digits: -5 with precision 3 gives "-005".
            Negative = V < 0;
            Digits = QString::number(V);
            if (Negative)
                Digits.remove(0, 1);
        }
        if (Prec > Digits.size())
            Digits.prepend(QString(Prec - Digits.size(), u'0'));
        return Negative ? u'-' + Digits : Digits;
    }
    case u'x': {
        // Negative values show their 64-bit two's complement pattern, so -1 prints as sixteen F
        // digits.
        QString Digits = QString::number(std::uint64_t(IntArg()), 16).toUpper();
        if (Prec > Digits.size())
            Digits.prepend(QString(Prec - Digits.size(), u'0'));
        return Digits;
    }
    case u'e':
        // Here the precision counts significant digits, while for f it counts the digits after the
        // point.
        return WithSeparator(ScientificFloat(FloatArg(), Prec < 0 ? 15 : std::min(Prec, MaxFloatDigits)),
                             FSettings.DecimalSeparator);
    case u'f': {
        const double V = FloatArg();
        if (!std::isfinite(V))
            return GeneralFloat(V, 15);
        return WithSeparator(QString::number(V, 'f', Prec < 0 ? 2 : std::min(Prec, MaxFloatDigits)),
                             FSettings.DecimalSeparator);
    }
    case u'g':
        // Zero significant digits make no sense in the general form, so a precision of 0 is raised
        // to 1.
        return WithSeparator(GeneralFloat(FloatArg(), Prec < 0 ? 15 : std::clamp(Prec, 1, MaxFloatDigits)),
                             FSettings.DecimalSeparator);
    case u'n': return Grouped(FloatArg(), Prec < 0 ? 2 : std::min(Prec, MaxFloatDigits));
    case u'm': return Money(FloatArg(), Prec < 0 ? 2 : std::min(Prec, MaxFloatDigits));
    case u's': {
        // A float printed through s keeps the plain point; the settings' decimal separator is not
        // applied.
        const TFormatArg& A = NextArg();
        QString S = A.Kind() == TFormatArg::fkText  ? A.Text()
                    : A.Kind() == TFormatArg::fkInt ? QString::number(A.Int())
                                                    : GeneralFloat(A.Float(), 15);
        // For text the precision is a maximum length in UTF-16 units, where for integers it is a
        // minimum number of digits.
        if (Prec >= 0 && Prec < S.size())
            S.truncate(Prec);
        return S;
    }
    default: Invalid();
    }
}

void TFormatter::Directive()
{
    ++FPos;  // the "%"
    if (Cur() == u'%') {
        ++FPos;
        FResult += u'%';
        return;
    }
    // A leading number may be an index or a width, and only a following colon tells. In "%1:5d"
    // the 1 is read as Width first, then moved to the argument cursor, and Width goes back to -1
    // so that the 5 is read below.
    int Width = ReadCount();
    if (Cur() == u':') {
        if (Width < 0)
            Invalid();
        ++FPos;
        // Indexes count from zero, and later directives carry on from here: after "%0:d" a plain
        // "%d" takes argument 1.
        FArgIndex = Width;
        Width = -1;
    }
    bool Left = false;
    // The minus counts only before the width. In "%5-d" it is taken as the type and raises.
    if (Width < 0 && Cur() == u'-') {
        Left = true;
        ++FPos;
    }
    if (Width < 0)
        Width = ReadCount();
    int Prec = -1;
    if (Cur() == u'.') {
        ++FPos;
        Prec = ReadCount();
        // A point without digits means precision 0, not the default, so "%.f" prints no decimals.
        if (Prec < 0)
            Prec = 0;
    }
    if (AtEnd())
        Invalid();
    const QChar Type = Cur();
    ++FPos;
    const QString Text = Convert(Type, Prec);
    // Width is -1 when none was given, so Pad is then negative; text longer than the width is kept
    // whole.
    const qsizetype Pad = Width - Text.size();
    if (Pad > 0 && Left)
        FResult += Text + QString(Pad, u' ');
    else if (Pad > 0)
        FResult += QString(Pad, u' ') + Text;
    else
        FResult += Text;
}

QString TFormatter::Run()
{
    while (!AtEnd()) {
        const qsizetype Next = FFormat.indexOf(u'%', FPos);
        if (Next < 0) {
            FResult += FFormat.mid(FPos);
            break;
        }
        FResult += FFormat.mid(FPos, Next - FPos);
        FPos = Next;
        Directive();
    }
    return FResult;
}

}  // namespace

QString FormatText(QStringView Format, const TFormatArgs& Args, const TFormatSettings& Settings)
{
    return TFormatter(Format, Args, Settings).Run();
}
