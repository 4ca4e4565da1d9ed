#include "snippetry/foundation/file_names.h"

#include <QLocale>

#include <algorithm>

namespace {

// The file system's limit of a name in bytes (NAME_MAX); names are UTF-8 there.
constexpr qsizetype MaxFileNameBytes = 255;
constexpr QChar LeftToRightMark = QChar(0x200E);

qsizetype LastDelimiter(QStringView Path)
{
    for (qsizetype I = Path.size() - 1; I >= 0; --I)
        if (IsPathDelimiter(Path[I]))
            return I;
    return -1;
}

// Blanks and control characters (everything up to U+0020) off both ends.
QString TrimLow(const QString& S)
{
    qsizetype First = 0;
    qsizetype Last = S.size();
    while (First < Last && S[First].unicode() <= 0x20)
        ++First;
    while (Last > First && S[Last - 1].unicode() <= 0x20)
        --Last;
    return S.mid(First, Last - First);
}

// Path less one trailing delimiter and then its last segment; the root stays.
QString DropLastSegment(QString Path)
{
    if (Path.size() > 1 && IsPathDelimiter(Path.back()))
        Path.chop(1);
    return Path.left(LastDelimiter(Path) + 1);
}

QString CollapseParentSegments(QString Path, QStringView Up)
{
    qsizetype I;
    while ((I = Path.indexOf(Up)) >= 0)
        Path = DropLastSegment(Path.left(I)) + Path.mid(I + Up.size());
    return Path;
}

// A path ending in "/.." (when that is the first "/.." of the path) climbs
// out of its last segment.
QString CollapseTrailingParent(const QString& Path, QStringView Up)
{
    const qsizetype I = Path.indexOf(Up);
    if (I < 0 || I != Path.size() - Up.size())
        return Path;
    return DropLastSegment(Path.left(I + 1));
}

bool IsForbiddenNameChar(QChar C, bool bSharepoint)
{
    const char16_t U = C.unicode();
    if (U < 0x20)
        return true;
    if (U > 0x7F)
        return false;
    if (QStringView(u"\"*/:<>?\\|").contains(C))
        return true;
    return bSharepoint && QStringView(u"#%&+{}~").contains(C);
}

// Steps of PrepareFileName before trimming: forbidden characters become "_";
// for SharePoint every second dot of a run of dots as well, where characters
// replaced here keep a run open.
QString ReplaceForbidden(const QString& Name, bool bSharepoint)
{
    QString Result;
    Result.reserve(Name.size());
    bool bInDotRun = false;
    for (QChar C : Name) {
        if (IsForbiddenNameChar(C, bSharepoint)) {
            Result += u'_';
        } else if (bSharepoint && C == u'.') {
            Result += bInDotRun ? u'_' : u'.';
            bInDotRun = !bInDotRun;
        } else {
            bInDotRun = false;
            Result += C;
        }
    }
    return Result;
}

qsizetype Utf8Length(QStringView S)
{
    return S.toUtf8().size();
}

// The longest head of S of at most MaxChars characters and MaxBytes UTF-8
// bytes that does not split a surrogate pair.
QString HeadThatFits(const QString& S, qsizetype MaxChars, qsizetype MaxBytes)
{
    qsizetype Chars = 0;
    qsizetype Bytes = 0;
    while (Chars < S.size()) {
        char32_t Code = S[Chars].unicode();
        qsizetype Width = 1;
        if (S[Chars].isHighSurrogate() && Chars + 1 < S.size() && S[Chars + 1].isLowSurrogate()) {
            Code = QChar::surrogateToUcs4(S[Chars], S[Chars + 1]);
            Width = 2;
        }
        const qsizetype CodeBytes = Code < 0x80 ? 1 : Code < 0x800 ? 2 : Code < 0x10000 ? 3 : 4;
        if (Chars + Width > MaxChars || Bytes + CodeBytes > MaxBytes)
            break;
        Chars += Width;
        Bytes += CodeBytes;
    }
    return S.left(Chars);
}

QString TrimToLimit(const QString& Name, qsizetype Limit, int Reserve)
{
    if (Name.size() <= Limit - Reserve && Utf8Length(Name) <= MaxFileNameBytes - Reserve)
        return Name;
    QString Ext = ExtractFileExt(Name);
    qsizetype MaxChars = Limit - Ext.size() - Reserve;
    qsizetype MaxBytes = MaxFileNameBytes - Utf8Length(Ext) - Reserve;
    // An extension that alone leaves no room is cut like the rest of the name.
    if (MaxChars < 0 || MaxBytes < 0) {
        Ext.clear();
        MaxChars = std::max<qsizetype>(Limit - Reserve, 0);
        MaxBytes = std::max<qsizetype>(MaxFileNameBytes - Reserve, 0);
    }
    return HeadThatFits(Name.left(Name.size() - Ext.size()), MaxChars, MaxBytes) + Ext;
}

// Every character outside 7-bit ASCII becomes "_" (a surrogate pair is one character).
QString ToAsciiName(const QString& Name)
{
    QString Result;
    Result.reserve(Name.size());
    for (qsizetype I = 0; I < Name.size(); ++I) {
        const QChar C = Name[I];
        if (C.isHighSurrogate() && I + 1 < Name.size() && Name[I + 1].isLowSurrogate())
            ++I;
        Result += (C.unicode() < 0x80 && C != u'?') ? C : QChar(u'_');
    }
    return Result;
}

}  // namespace

bool IsPathDelimiter(QChar Ch)
{
    return Ch == u'/' || Ch == u'\\';
}

bool IsAbsolutePath(const QString& Path)
{
    return Path.startsWith(u'/');
}

QString snippetry::IncludeTrailingPathSeparator(const QString& Path)
{
    if (Path.isEmpty() || IsPathDelimiter(Path.back()))
        return Path;
    return Path + u'/';
}

QString ExcludeTrailingPathSeparator(const QString& Path)
{
    if (Path.size() >= 2 && IsPathDelimiter(Path.back()))
        return Path.left(Path.size() - 1);
    return Path;
}

QString ExtractFolderPart(const QString& Path)
{
    return Path.left(LastDelimiter(Path) + 1);
}

QString snippetry::ExtractFileBaseName(const QString& FileName, bool bKeepPath)
{
    const QString Base = FileName.left(FileName.size() - ExtractFileExt(FileName).size());
    return bKeepPath ? Base : ExtractNamePart(Base);
}

QString ForceFileExt(const QString& FileName, const QString& Ext)
{
    if (!ExtractFileExt(FileName).isEmpty())
        return FileName;
    return Ext.startsWith(u'.') ? FileName + Ext : FileName + u'.' + Ext;
}

bool IsFileExt(const QString& FileName, const QString& Ext)
{
    const QStringView Wanted = Ext.startsWith(u'.') ? QStringView(Ext).mid(1) : QStringView(Ext);
    return QStringView(ExtractFileExt(FileName)).mid(1).compare(Wanted, Qt::CaseInsensitive) == 0;
}

bool FileExtInArray(const QString& FileName, const QStringList& Exts, bool bWithDot)
{
    const QLocale Locale;
    const QString Ext = ExtractFileExt(FileName);
    const QString Folded = Locale.toLower(bWithDot ? Ext : Ext.mid(1));
    return std::any_of(Exts.begin(), Exts.end(), [&](const QString& Entry) { return Locale.toLower(Entry) == Folded; });
}

bool IsFileExtIn(const QString& FileName, const QStringList& Exts)
{
    return !Exts.isEmpty() && FileExtInArray(FileName, Exts, Exts.first().startsWith(u'.'));
}

QString CollapseRelativePath(const QString& Path)
{
    QString Result = TrimLow(Path);
    const bool bTrailingDelimiter = !Result.isEmpty() && IsPathDelimiter(Result.back());
    Result = CollapseParentSegments(Result, u"../");
    Result = CollapseParentSegments(Result, u"..\\");
    Result = CollapseTrailingParent(Result, u"/..");
    Result = CollapseTrailingParent(Result, u"\\..");
    return bTrailingDelimiter ? IncludeTrailingPathSeparator(Result) : ExcludeTrailingPathSeparator(Result);
}

QString GetShortPath(const QString& Path)
{
    return Path;
}

QString snippetry::AddLongPathPrefix(const QString& Path)
{
    return Path;
}

QString PrepareFileName(const QString& Name, TPrepareFileNameOptions Options, int Reserve)
{
    const bool bSharepoint = Options.testFlag(pfnSharepointCompatible);
    QString Result = ReplaceForbidden(TrimLow(Name), bSharepoint);
    Result.remove(LeftToRightMark);
    while (Result.endsWith(QStringLiteral("...")))
        Result.chop(3);
    if (Options.testFlag(pfnTrim))
        Result = TrimToLimit(Result, bSharepoint ? MaxSharepointFileNameLength : MaxFileNameLength, Reserve);
    if (Options.testFlag(pfnAnsiOnly))
        Result = ToAsciiName(Result);
    // These two name the folder itself and its parent, never a file.
    if (Result == u"." || Result == u"..")
        Result.fill(u'_');
    return Result;
}

void ParseURL(const QString& URL, QString& Host, quint16& Port, QString& Path, QString& Password, QString& User)
{
    if (URL.isEmpty())
        return;
    QString Rest = URL;
    const qsizetype SchemeEnd = Rest.indexOf(QStringLiteral("://"));
    if (SchemeEnd >= 0)
        Rest = Rest.mid(SchemeEnd + 3);

    const qsizetype At = Rest.lastIndexOf(u'@');
    const bool bHasUser = At >= 0;
    QString UserPart;
    if (bHasUser) {
        UserPart = Rest.left(At);
        Rest = Rest.mid(At + 1);
    }
    const qsizetype Slash = Rest.indexOf(u'/');
    if (Slash >= 0) {
        Path = Rest.mid(Slash);
        Rest = Rest.left(Slash);
    }
    const qsizetype Colon = Rest.indexOf(u':');
    if (Colon >= 0) {
        bool bOk = false;
        const uint Value = Rest.mid(Colon + 1).toUInt(&bOk);
        Port = bOk && Value <= 0xFFFF ? static_cast<quint16>(Value) : 0;
        Rest = Rest.left(Colon);
    }
    Host = Rest;
    if (bHasUser) {
        const qsizetype PasswordStart = UserPart.indexOf(u':');
        if (PasswordStart >= 0) {
            Password = UserPart.mid(PasswordStart + 1);
            UserPart = UserPart.left(PasswordStart);
        }
        User = UserPart;
    }
}
