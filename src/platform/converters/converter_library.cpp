#include "platform/converters/converter_library.h"

#include <QDir>
#include <QRegularExpression>

#include <dlfcn.h>

namespace {

// Long enough for any real path; a longer expansion is refused.
constexpr qsizetype MaxExpandedPath = 4096;

}  // namespace

TConverterLibrary::~TConverterLibrary()
{
    dlclose(FHandle);
}

QString TConverterLibrary::ExpandPath(const QString& Path)
{
    static const QRegularExpression Variable(
        QStringLiteral("%([A-Za-z_][A-Za-z0-9_]*)%|\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}|\\$([A-Za-z_][A-Za-z0-9_]*)"));
    QString Result;
    qsizetype Last = 0;
    for (const QRegularExpressionMatch& Match : Variable.globalMatch(Path)) {
        Result += Path.mid(Last, Match.capturedStart() - Last);
        QString Name = Match.captured(1);
        if (Name.isEmpty())
            Name = Match.captured(2);
        if (Name.isEmpty())
            Name = Match.captured(3);
        Result += qEnvironmentVariable(Name.toLocal8Bit().constData());
        Last = Match.capturedEnd();
        if (Result.size() > MaxExpandedPath)
            return {};
    }
    Result += Path.mid(Last);
    return Result.size() > MaxExpandedPath ? QString() : Result;
}

std::unique_ptr<TConverterLibrary> TConverterLibrary::Load(const QString& Path)
{
    const QString Expanded = ExpandPath(Path);
    // dlopen searches the library path for bare names; only a full path is
    // ever loaded.
    if (Expanded.isEmpty() || !QDir::isAbsolutePath(Expanded))
        return nullptr;
    void* const Handle = dlopen(QFile::encodeName(QDir::cleanPath(Expanded)).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle)
        return nullptr;
    return std::unique_ptr<TConverterLibrary>(new TConverterLibrary(Handle));
}

void* TConverterLibrary::Symbol(const char* Name) const
{
    return dlsym(FHandle, Name);
}
