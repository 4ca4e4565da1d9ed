#include "snippetry/tasks/html_task_base.h"

#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/temp_files.h"
#include "snippetry/foundation/text_log.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QUrl>

namespace {

// The registry of extensions, by lower-case extension.
QHash<QString, THTMLExtension::TClass>& Extensions()
{
    static QHash<QString, THTMLExtension::TClass> Registry;
    return Registry;
}

QString NewTempHTMLName()
{
    return GetTempFileNameIn(GetTempStoreFolder(), QStringLiteral("html"));
}

// FileName (UTF-16 little-endian) copied into a new UTF-8 file.
QString CopyAsUTF8(const QString& FileName)
{
    QFile Source(FileName);
    if (!Source.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, Source.errorString()));
    QStringDecoder Decoder(QStringDecoder::Utf16LE);
    const QString Text = Decoder(Source.readAll());
    const QString Copy = NewTempHTMLName();
    QFile Target(Copy);
    if (!Target.open(QIODevice::WriteOnly) || Target.write(Text.toUtf8()) < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(Copy, Target.errorString()));
    return Copy;
}

QString SchemePrefix(const QUrl& URL)
{
    const QString Scheme = URL.scheme().toLower();
    for (const char* Known : {"ftp", "http", "https", "file"})
        if (Scheme == QLatin1String(Known))
            return Scheme + QStringLiteral("://");
    return {};
}

}  // namespace

QString ReadInternetShortcutURL(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool InSection = false;
    while (!File.atEnd()) {
        const QString Line = QString::fromUtf8(File.readLine()).trimmed();
        if (Line.startsWith(u'[')) {
            InSection = Line.compare(QLatin1String("[InternetShortcut]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype Equal = Line.indexOf(u'=');
        if (InSection && Equal > 0
            && Line.left(Equal).trimmed().compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0)
            return Line.mid(Equal + 1).trimmed();
    }
    return {};
}

bool IsUTF16File(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly) || File.size() <= 2)
        return false;
    const QByteArray Head = File.read(2);
    return Head[1] == '\0' || Head == "\xFF\xFE" || Head == "\xFE\xFF";
}

void THTMLExtension::RegisterExtension(const QStringList& Exts, TClass Class)
{
    for (const QString& Ext : Exts)
        Extensions().insert(Ext.toLower(), Class);
}

void THTMLExtension::UnregisterExtension(const QStringList& Exts)
{
    for (const QString& Ext : Exts)
        Extensions().remove(Ext.toLower());
}

THTMLExtension::TClass THTMLExtension::Get(const QString& Ext)
{
    return Extensions().value(Ext.toLower());
}

TCustomHTMLTask::TCustomHTMLTask(THTMLConvertProperties* Properties)
    : TCustomTask(Properties), FHTMLProperties(Properties)
{}

void TCustomHTMLTask::BeforeInternalConvert(const QString&, const QString&)
{}

void TCustomHTMLTask::AddCookies(const QString& Headers, const QString& URL)
{
    const QUrl Address(URL);
    for (const QString& Line : Headers.split(QStringLiteral("\n"))) {
        if (!Line.startsWith(QLatin1String("Set-Cookie:"), Qt::CaseInsensitive))
            continue;
        const QStringList Parts = Line.mid(11).trimmed().split(u';');
        const QString Pair = Parts.value(0).trimmed();
        const qsizetype Equal = Pair.indexOf(u'=');
        if (Equal <= 0)
            continue;
        THTMLCookie Cookie{Pair.left(Equal), Pair.mid(Equal + 1), Address.host(), Address.port(80), Address.path()};
        for (const QString& Attribute : Parts.mid(1))
            if (Attribute.trimmed().startsWith(QLatin1String("path="), Qt::CaseInsensitive))
                Cookie.Path = Attribute.trimmed().mid(5);
        FCookies.append(Cookie);
    }
}

TTaskResult TCustomHTMLTask::Convert(const QString& Source, const QString& Dest, void*)
{
    FCookies.clear();
    QString Address = Source;
    if (GetFileExtLower(Source) == QLatin1String("url")) {
        Address = ReadInternetShortcutURL(Source);
        if (Address.isEmpty()) {
            FHTMLProperties->AddLog(liWarning, Source, QStringLiteral("Can not find URL"));
            return trSkip;
        }
    }
    QString File = Address;
    QString Headers;
    if (IsURL(Address)) {
        DownloadFile(Address, QStringLiteral("html"), File, Headers);
        const QUrl URL(Address);
        FURLRoot = SchemePrefix(URL) + URL.host();
        AddCookies(Headers, Address);
    } else if (!Source.isEmpty()) {
        FURLRoot = Source.left(std::max(Source.lastIndexOf(u'\\'), Source.lastIndexOf(u'/')) + 1);
    }

    QString Temporary;
    std::unique_ptr<THTMLExtension> Extension;
    const auto CleanUp = qScopeGuard([&] {
        Extension.reset();
        if (!Temporary.isEmpty())
            QFile::remove(Temporary);
    });
    if (!File.isEmpty()) {
        if (const THTMLExtension::TClass Class = THTMLExtension::Get(GetFileExtLower(File))) {
            Temporary = NewTempHTMLName();
            Extension = Class(*this);
            if (!Extension->ToHTML(File, Temporary))
                return trSkip;
        } else if (FHTMLProperties->Engine() == THTMLConvertProperties::hteChrome && IsUTF16File(File)) {
            Temporary = CopyAsUTF8(File);
        }
    }
    const QString Local = Temporary.isEmpty() ? File : Temporary;
    BeforeInternalConvert(Local, Headers);
    return InternalConvert(Local, Dest);
}

QString TCustomHTMLTask::ResolveURL(const QString& URL, bool KeepEncoding) const
{
    static constexpr qsizetype MaxURL = 2083;
    const QUrl Relative(URL);
    QUrl Base(FURLRoot);
    if (IsAbsolutePath(FURLRoot) || Base.scheme().isEmpty())
        Base = QUrl::fromLocalFile(FURLRoot);
    const QUrl Combined = FURLRoot.isEmpty() ? Relative : Base.resolved(Relative);
    if (!Combined.isValid())
        return URL;
    QString Result = Combined.toString(KeepEncoding ? QUrl::FullyEncoded : QUrl::FullyDecoded).left(MaxURL);
    if (KeepEncoding || !Result.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return Result;
    QString Rest = Result.mid(5);
    const bool Rooted = Rest.startsWith(u'/');
    while (Rest.startsWith(u'/'))
        Rest.remove(0, 1);
    if (Rooted)
        return u'/' + Rest;
    return IncludeTrailingPathSeparator(FURLRoot) + Rest;
}
