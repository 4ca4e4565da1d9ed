// Group 6: text, date, file and conversion functions, and Exception.

#include "library_support.h"
#include "script_error.h"

#include "pressbench/dom/ht_datetime.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"

#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "platform/rtl/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <map>
#include <memory>
#include <mutex>

namespace {

int CompareAscii(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive);
}

QString AsciiCase(QString S, bool Upper)
{
    for (QChar& C : S)
        if (C.unicode() < 128)
            C = Upper ? C.toUpper() : C.toLower();
    return S;
}

bool IsBlank(QChar C)
{
    return C.unicode() <= 32;
}

QString TrimBlank(const QString& S, bool Left, bool Right)
{
    qsizetype B = 0;
    qsizetype E = S.size();
    while (Left && B < E && IsBlank(S[B]))
        ++B;
    while (Right && E > B && IsBlank(S[E - 1]))
        --E;
    return S.mid(B, E - B);
}

double StrToFloatLocale(const QString& S)
{
    const TFormatSettings& F = FormatSettings();
    return StrToFloatSep(S.trimmed(), F.DecimalSeparator, F.ThousandSeparator);
}

bool StrToBool(const QString& S)
{
    const QString T = S.trimmed();
    if (T.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (T.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    int N = 0;
    if (HtTryStrToInt(T, N))
        return N != 0;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(S));
}

QString FloatToStrF(double Value, int Format, int Precision, int Digits)
{
    Precision = std::clamp(Precision, 1, 18);
    Digits = std::clamp(Digits, 0, 18);
    const TFormatSettings& F = FormatSettings();
    switch (Format) {
    case 1: return QString::number(Value, 'E', Precision - 1);
    case 2: return QString::number(Value, 'f', Digits).replace(u'.', F.DecimalSeparator);
    case 3:
    case 4: {
        const QString Pattern = QStringLiteral("#,##0") + (Digits > 0 ? u'.' + QString(Digits, u'0') : QString());
        return HtFormatFloat(Pattern, Value, F.DecimalSeparator, F.ThousandSeparator);
    }
    default: return QString::number(Value, 'g', Precision).replace(u'.', F.DecimalSeparator);
    }
}

THostDateTime IncMonth(THostDateTime D, int Months)
{
    int Y = 0;
    int M = 0;
    int Day = 0;
    DecodeDate(D.Days, Y, M, Day);
    const QDate Moved = QDate(Y, M, 1).addMonths(Months);
    if (!Moved.isValid())
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    const double Time = D.Days - std::floor(D.Days);
    return THostDateTime{EncodeDate(Moved.year(), Moved.month(), std::min(Day, Moved.daysInMonth())) + Time};
}

// Handles of FileOpen: files the script opened and has not closed.
struct TOpenFiles
{
    std::mutex Lock;
    std::map<int, std::unique_ptr<QFile>> Files;
    int Next = 1;
};

TOpenFiles& OpenFiles()
{
    static TOpenFiles T;
    return T;
}

int FileOpen(const QString& Name, int Mode)
{
    auto F = std::make_unique<QFile>(Name);
    // Access bits 0-1: read, write, read-write; sharing bits do not apply here.
    const int Access = Mode & 3;
    const QIODevice::OpenMode M = Access == 1   ? QIODevice::WriteOnly
                                  : Access == 2 ? QIODevice::ReadWrite
                                                : QIODevice::ReadOnly;
    if (!F->open(M | QIODevice::ExistingOnly))
        return -1;
    TOpenFiles& T = OpenFiles();
    const std::lock_guard<std::mutex> Guard(T.Lock);
    T.Files[T.Next] = std::move(F);
    return T.Next++;
}

void FileClose(int Handle)
{
    TOpenFiles& T = OpenFiles();
    const std::lock_guard<std::mutex> Guard(T.Lock);
    T.Files.erase(Handle);
}

qint64 DiskFree(int Drive)
{
    // Drive numbers have no meaning here: 0 is the current folder's volume.
    if (Drive != 0)
        return -1;
    const QStorageInfo Info(QDir::currentPath());
    return Info.isValid() ? Info.bytesAvailable() : -1;
}

THostDateTime ParseDate(const QString& S, const QString& Format)
{
    return THostDateTime{StrToDateTimeFmt(S.trimmed(), Format)};
}

void RegisterTexts(TLibraryRegistrar& R)
{
    R.Func(QStringLiteral("Abort()"), Native(+[] { throw EAbort(QStringLiteral("Operation aborted")); }), capProcess);
    R.Func(QStringLiteral("AnsiLowerCase(s: string): string"), Native(+[](const QString& S) { return S.toLower(); }),
           capPure);
    R.Func(QStringLiteral("AnsiSameStr(s1, s2: string): boolean"),
           Native(+[](const QString& A, const QString& B) { return QString::localeAwareCompare(A, B) == 0; }), capPure);
    R.Func(QStringLiteral("AnsiSameText(s1, s2: string): boolean"),
           Native(+[](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }), capPure);
    R.Func(QStringLiteral("AnsiUpperCase(s: string): string"), Native(+[](const QString& S) { return S.toUpper(); }),
           capPure);
    R.Func(QStringLiteral("AnsiQuotedStr(s: string): string"), Native(+[](const QString& S) {
               CheckLibraryTextLength(S.size() * 2 + 2);
               return u'"' + QString(S).replace(u'"', QStringLiteral("\"\"")) + u'"';
           }),
           capPure);
    R.Func(QStringLiteral("ChangeFileExt(FileName, Extension: string): string"),
           Native(+[](const QString& F, const QString& E) {
               return F.left(F.size() - TPath::GetExtension(F).size()) + E;
           }),
           capPure);
    R.Func(QStringLiteral("CompareText(s1, s2: string): integer"), Native(&CompareAscii), capPure);
    R.Func(QStringLiteral("LowerCase(s: string): string"),
           Native(+[](const QString& S) { return AsciiCase(S, false); }), capPure);
    R.Func(QStringLiteral("UpperCase(s: string): string"), Native(+[](const QString& S) { return AsciiCase(S, true); }),
           capPure);
    R.Func(QStringLiteral("QuotedStr(s: string): string"), Native(+[](const QString& S) {
               CheckLibraryTextLength(S.size() * 2 + 2);
               return u'\'' + QString(S).replace(u'\'', QStringLiteral("''")) + u'\'';
           }),
           capPure);
    const auto Replace = Native(+[](const QString& S, const QString& Old, const QString& New) {
        if (Old.isEmpty())
            return S;
        const qsizetype Count = S.count(Old);
        CheckLibraryTextLength(S.size() + Count * (New.size() - Old.size()));
        return QString(S).replace(Old, New);
    });
    R.Func(QStringLiteral("ReplaceStr(S, OldPattern, NewPattern: string): string"), Replace, capPure);
    R.Func(QStringLiteral("StringReplace(S, OldPattern, NewPattern: string): string"), Replace, capPure);
    R.Func(QStringLiteral("StrToInt(s: string): integer"), Native(+[](const QString& S) { return HtStrToInt(S); }),
           capPure);
    R.Func(QStringLiteral("StrToIntDef(S: string; Default: Integer): Integer"),
           Native(+[](const QString& S, int D) { return HtStrToIntDef(S, D); }), capPure);
    R.Func(QStringLiteral("StrToFloat(S: string): Extended;"), Native(&StrToFloatLocale), capPure);
    R.Func(QStringLiteral("StrToFloatDef(S: string; Default: Extended): Extended;"),
           Native(+[](const QString& S, double D) {
               try {
                   return StrToFloatLocale(S);
               } catch (const Exception&) {
                   return D;
               }
           }),
           capPure);
    R.Func(QStringLiteral("StrToBool(s: string): boolean"), Native(&StrToBool), capPure);
    R.Func(QStringLiteral("Trim(s: string): string"),
           Native(+[](const QString& S) { return TrimBlank(S, true, true); }), capPure);
    R.Func(QStringLiteral("TrimLeft(s: string): string"),
           Native(+[](const QString& S) { return TrimBlank(S, true, false); }), capPure);
    R.Func(QStringLiteral("TrimRight(s: string): string"),
           Native(+[](const QString& S) { return TrimBlank(S, false, true); }), capPure);
    R.Func(QStringLiteral("SameStr(s1, s2: string): boolean"),
           Native(+[](const QString& A, const QString& B) { return A == B; }), capPure);
    R.Func(QStringLiteral("SameText(s1, s2: string): boolean"),
           Native(+[](const QString& A, const QString& B) { return CompareAscii(A, B) == 0; }), capPure);
    R.Func(QStringLiteral("SplitString(const S, Delimiters: string): array of string"),
           Native(+[](const QString& S, const QString& D) { return SplitString(S, D); }), capPure);
    R.Func(QStringLiteral("IntToStr(n: int64): string"), Native(+[](qint64 N) { return QString::number(N); }), capPure);
    R.Func(QStringLiteral("IntToStr64(n: int64): string"), Native(+[](qint64 N) { return QString::number(N); }),
           capPure);
    R.Func(QStringLiteral("IntToHex(Value: Integer; Digits: Integer): string;"), Native(+[](int V, int Digits) {
               return QString::number(quint32(V), 16).toUpper().rightJustified(std::clamp(Digits, 0, 32), u'0');
           }),
           capPure);
    R.Func(QStringLiteral("FormatFloat(Format: string; Value: extended): string"),
           Native(+[](const QString& F, double V) {
               return HtFormatFloat(F, V, FormatSettings().DecimalSeparator, FormatSettings().ThousandSeparator);
           }),
           capPure);
    R.Func(QStringLiteral("FloatToStr(Value: extended): string"),
           Native(+[](double V) { return HtFloatToStr(V, FormatSettings().DecimalSeparator); }), capPure);
    R.Func(QStringLiteral("FloatToStrF(Value: Extended; Format: integer; Precision, Digits: Integer): string"),
           Native(&FloatToStrF), capPure);
}

void RegisterDates(TLibraryRegistrar& R)
{
    R.Func(QStringLiteral("CurrentYear: integer"), Native(+[] { return QDate::currentDate().year(); }), capPure);
    R.Func(QStringLiteral("Date(): TDateTime"), Native(+[] { return THostDateTime{Date()}; }), capPure);
    R.Func(QStringLiteral("DateToStr(DateTime: TDateTime): string"),
           Native(+[](THostDateTime D) { return FormatDateTime(FormatSettings().ShortDateFormat, D.Days); }), capPure);
    R.Func(QStringLiteral("DayOfWeek(Date: TDateTime): integer"),
           Native(+[](THostDateTime D) { return DayOfWeek(D.Days); }), capPure);
    R.Func(QStringLiteral("EncodeDate(Year, Month, Day: integer): TDateTime"),
           Native(+[](int Y, int M, int D) { return THostDateTime{EncodeDate(Y, M, D)}; }), capPure);
    R.Func(QStringLiteral("EncodeTime(Hour, Min, Sec, s100: integer): TDateTime"),
           Native(+[](int H, int M, int S, int Ms) { return THostDateTime{EncodeTime(H, M, S, Ms)}; }), capPure);
    R.Func(QStringLiteral("FormatDateTime(Format: string; Value: TDateTime): string"),
           Native(+[](const QString& F, THostDateTime D) { return FormatDateTime(F, D.Days); }), capPure);
    R.Func(QStringLiteral("IncMonth(Date: TDateTime; NumberOfMonths: Integer): TDateTime"), Native(&IncMonth), capPure);
    R.Func(QStringLiteral("Now(): TDateTime"), Native(+[] { return THostDateTime{Now()}; }), capPure);
    R.Func(QStringLiteral("StrToTime(s: string): TDateTime"),
           Native(+[](const QString& S) { return ParseDate(S, QStringLiteral("hh:nn:ss")); }), capPure);
    R.Func(QStringLiteral("StrToDate(s: string): TDateTime"),
           Native(+[](const QString& S) { return ParseDate(S, FormatSettings().ShortDateFormat); }), capPure);
    R.Func(QStringLiteral("StrToDateTime(s: string): TDateTime"), Native(+[](const QString& S) {
               return ParseDate(S, FormatSettings().ShortDateFormat + QStringLiteral(" hh:nn:ss"));
           }),
           capPure);
    R.Func(QStringLiteral("TimetoStr(t: TDateTime): string"),
           Native(+[](THostDateTime D) { return FormatDateTime(FormatSettings().LongTimeFormat, D.Days); }), capPure);
}

void RegisterFiles(TLibraryRegistrar& R)
{
    R.Func(QStringLiteral("DirectoryExists(Path: string): boolean"),
           Native(+[](const QString& P) { return QFileInfo(P).isDir(); }), capFile);
    R.Func(QStringLiteral("DeleteFile(FileName: string): boolean"),
           Native(+[](const QString& P) { return QFileInfo(P).isFile() && QFile::remove(P); }), capFile);
    R.Func(QStringLiteral("DiskFree(Drive: Byte): Int64"), Native(&DiskFree), capFile);
    R.Func(QStringLiteral("ExtractFilePath(FileName: string): string"),
           Native(+[](const QString& F) { return F.left(F.lastIndexOf(u'/') + 1); }), capPure);
    R.Func(QStringLiteral("ExtractFileName(FileName: string): string"),
           Native(+[](const QString& F) { return F.mid(F.lastIndexOf(u'/') + 1); }), capPure);
    R.Func(QStringLiteral("ExtractFileExt(FileName: string): string"), Native(&TPath::GetExtension), capPure);
    R.Func(QStringLiteral("FileExists(FileName: string): boolean"),
           Native(+[](const QString& P) { return QFileInfo(P).isFile(); }), capFile);
    R.Func(QStringLiteral("FileOpen(FileName: string; Mode: integer): integer"), Native(&FileOpen), capFile);
    R.Func(QStringLiteral("FileClose(Handle: integer)"), Native(&FileClose), capFile);
    R.Func(QStringLiteral("ForceDirectories(Dir: string)"), Native(+[](const QString& P) {
               if (!QDir().mkpath(P))
                   throw EInOutError(QStringLiteral("Cannot create directory \"%1\"").arg(P));
           }),
           capFile);
    R.Func(QStringLiteral("RenameFile(OldName, NewName: string): Boolean"),
           Native(+[](const QString& A, const QString& B) { return QFile::rename(A, B); }), capFile);
    R.Func(QStringLiteral("SetCurrentDir(Dir: string): Boolean"),
           Native(+[](const QString& P) { return QDir::setCurrent(P); }), capProcess);
}

}  // namespace

void RegisterTextDateFileGroup(TLibraryRegistrar& R)
{
    RegisterTexts(R);
    RegisterDates(R);
    RegisterFiles(R);
    R.Class(&TScriptError::staticMetaObject, QStringLiteral("Create(Message: string)"), capPure,
            QStringLiteral("Exception"));
}
