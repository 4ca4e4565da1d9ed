// Group 5: constants and basic functions.

#include "library_support.h"

#include "pressbench/dom/html_encodings.h"
#include "pressbench/script/engine/script_errors.h"

#include "platform/core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QThread>

#include <cmath>
#include <limits>

namespace {

// Registers the basic constants and functions of the script library, mostly as thin wrappers over
// the C++ and Qt calls. Script text positions count from 1, so Copy and PosFrom shift them to Qt's
// 0-based ones and back. PosFrom serves both Pos and PosEx, and ProcessArguments feeds the two
// functions about the command line. Real results that become integers go through CheckedIntOf, and
// failed directory calls turn into exceptions.
QString Copy(const QString& S, int Index, int Count)
{
    // Clipped to the text: the start below 1 counts from the first character.
    const qsizetype Start = std::max(Index, 1) - 1;
    // Returning here keeps S.size() - Start positive below. Copy('hello', 4, 10) has Start 3 and
    // takes min(10, 2) = 2 characters, 'lo'.
    if (Start >= S.size() || Count <= 0)
        return {};
    return S.mid(Start, std::min<qsizetype>(Count, S.size() - Start));
}

int PosFrom(const QString& Sub, const QString& S, int Offset)
{
    // An empty text always ends here too, since no offset from 1 up is within its size.
    if (Sub.isEmpty() || Offset < 1 || Offset > S.size())
        return 0;
    // indexOf answers -1 for no match, which the added 1 turns into 0, the script's sign for not
    // found. Looking for 'l' in 'hello' from offset 4 finds index 3 and answers 4.
    return int(S.indexOf(Sub, Offset - 1)) + 1;
}

QStringList ProcessArguments()
{
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

}  // namespace

void RegisterBasicGroup(TLibraryRegistrar& R)
{
    R.Const(QStringLiteral("nil"), ObjectToVariant(nullptr));
    R.Const(QStringLiteral("Null"), Variant::Null());
    R.Const(QStringLiteral("MaxInt"), Variant(std::int32_t(2147483647)));
    R.Const(QStringLiteral("MaxWord"), Variant::OfInteger(varWord, 65535));
    R.Const(QStringLiteral("MaxCurrency"), Variant::OfCurrency(std::numeric_limits<std::int64_t>::max()));
    R.Const(QStringLiteral("Pi"), Variant(M_PI));
    // Carriage return and line feed on every platform, not the line end of the system.
    R.Const(QStringLiteral("sLineBreak"), Variant::OfAnsiString(QStringLiteral("\r\n")));

    R.Func(QStringLiteral("Abs(X: double): double"), Native(+[](double X) { return std::fabs(X); }), capPure);
    R.Func(QStringLiteral("ArcTan(X: Extended): Extended;"), Native(+[](double X) { return std::atan(X); }), capPure);
    R.Func(QStringLiteral("Cos(X: Extended): Extended"), Native(+[](double X) { return std::cos(X); }), capPure);
    R.Func(QStringLiteral("Exp(X: Extended): Extended"), Native(+[](double X) { return std::exp(X); }), capPure);
    // The sign stays with the fraction: -1.25 gives -0.25.
    R.Func(QStringLiteral("Frac(X: Extended): Extended"), Native(+[](double X) { return X - std::trunc(X); }), capPure);
    R.Func(QStringLiteral("Ln(X: Extended): Extended"), Native(+[](double X) { return std::log(X); }), capPure);
    R.Func(QStringLiteral("Sqrt(X: Extended): Extended;"), Native(+[](double X) { return std::sqrt(X); }), capPure);
    R.Func(QStringLiteral("Sin(X: Extended): Extended"), Native(+[](double X) { return std::sin(X); }), capPure);
    // Keeps the low 16 bits, one UTF-16 unit: 65601 becomes 65.
    R.Func(QStringLiteral("char(c: integer): char"), Native(+[](int C) { return C & 0xFFFF; }), capPure);
    R.Func(QStringLiteral("Copy(s: string; Index: integer; Count: integer = 2147483647): string"), Native(&Copy),
           capPure);
    // Empty and Null count as 0 here and do not reach ToInt32.
    R.Func(QStringLiteral("Integer(v: variant): Integer"),
           Native(+[](const Variant& V) { return V.IsEmpty() || V.IsNull() ? 0 : V.ToInt32(); }), capPure);
    // Testing the low bit also works for negative numbers, where X % 2 would give -1.
    R.Func(QStringLiteral("Odd(X: integer): boolean"), Native(+[](int X) { return (X & 1) != 0; }), capPure);
    R.Func(QStringLiteral("Ord(c: char): integer"), Native(+[](int C) { return C; }), capPure);
    R.Func(QStringLiteral("Pi(): double"), Native(+[] { return M_PI; }), capPure);
    // Goes through unsigned so that the smallest integer wraps to 2147483647; signed overflow
    // would be undefined.
    R.Func(QStringLiteral("Pred(x: integer): integer"), Native(+[](int X) { return int(unsigned(X) - 1u); }), capPure);
    // Declared without a result type; the count is returned all the same.
    R.Func(QStringLiteral("ParamCount()"), Native(+[] { return int(ProcessArguments().size()) - 1; }), capProcess)
        ->ResultType = varInteger;
    // Index 0 is the program itself. An index outside the list gives an empty string, because
    // value() does not fail on it.
    R.Func(QStringLiteral("ParamStr(Index: integer): string"),
           Native(+[](int Index) { return ProcessArguments().value(Index); }), capProcess);
    R.Func(QStringLiteral("Pos(const Substr, Str: string): integer;"),
           Native(+[](const QString& Sub, const QString& S) { return PosFrom(Sub, S, 1); }), capPure);
    R.Func(QStringLiteral("PosEx(const Substr, Str: string; Offset: integer): integer;"), Native(&PosFrom), capPure);
    R.Func(QStringLiteral("Randomize()"), Native(+[] { QRandomGenerator::global()->generate(); }), capPure);
    // The result lies in 0 to ARange - 1. A range of zero or less has no such numbers and answers
    // 0.
    R.Func(QStringLiteral("Random(ARange: integer): integer"),
           Native(+[](int Range) { return Range <= 0 ? 0 : int(QRandomGenerator::global()->bounded(Range)); }),
           capPure);
    // Creates one level: the parent must exist, and a directory that is already there counts as a
    // failure.
    R.Func(QStringLiteral("MkDir(s: string)"), Native(+[](const QString& S) {
               if (!QDir().mkdir(S))
                   throw EInOutError(QStringLiteral("Cannot create directory \"%1\"").arg(S));
           }),
           capFile);
    // Qt removes a directory this way only if it is empty; otherwise the script gets the
    // exception.
    R.Func(QStringLiteral("RmDir(s: string)"), Native(+[](const QString& S) {
               if (!QDir().rmdir(S))
                   throw EInOutError(QStringLiteral("Cannot remove directory \"%1\"").arg(S));
           }),
           capFile);
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    R.Func(QStringLiteral("Round(X: double): integer"),
           Native(+[](double X) { return CheckedIntOf(std::nearbyint(X)); }), capPure);
    R.Func(QStringLiteral("Sqr(X: double): double;"), Native(+[](double X) { return X * X; }), capPure);
    R.Func(QStringLiteral("string(v: variant): string"),
           Native(+[](const Variant& V) { return V.IsEmpty() || V.IsNull() ? QString() : V.ToString(); }), capPure);
    R.Func(QStringLiteral("Succ(x: integer): integer"), Native(+[](int X) { return int(unsigned(X) + 1u); }), capPure);
    // Exchanges the two low bytes and leaves the upper half alone: 0x12345678 becomes 0x12347856.
    R.Func(QStringLiteral("Swap(x: integer): integer"), Native(+[](int X) {
               const unsigned U = unsigned(X);
               return int((U & 0xFFFF0000u) | ((U & 0xFFu) << 8) | ((U >> 8) & 0xFFu));
           }),
           capPure);
    // Blocks the calling thread. A negative time is raised to 0 first, as the cast to unsigned
    // would turn it into a wait of weeks.
    R.Func(QStringLiteral("Sleep(x: integer)"), Native(+[](int Ms) { QThread::msleep(unsigned(std::max(Ms, 0))); }),
           capProcess);
    R.Func(QStringLiteral("Tangent(X: Extended): Extended"), Native(+[](double X) { return std::tan(X); }), capPure);
    R.Func(QStringLiteral("Trunc(X: double): integer"), Native(+[](double X) { return CheckedIntOf(std::trunc(X)); }),
           capPure);
    R.Func(QStringLiteral("UTF8Encode(s: string): ansistring"), Native(+[](const QString& S) { return S.toUtf8(); }),
           capPure);
    R.Func(QStringLiteral("UTF8Decode(s: string): string"),
           Native(+[](const QString& S) { return QString::fromUtf8(HtAnsiBytes(S)); }), capPure);
}
