#include "platform/core/gettext_languages.h"

#include "platform/core/app_path.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <libintl.h>

namespace {

QString LocaleFolder()
{
    return AppPath() + QLatin1String("locale");
}

}  // namespace

QStringList GetInstalledLanguages(const QString& Domain)
{
    // A language code, optionally with "_" and a country code; other folder
    // names (modifiers, stray folders) are no languages.
    static const QRegularExpression CodePattern(QStringLiteral("^[A-Za-z]{2,3}(_[A-Za-z]{2})?$"));
    const QDir Folder(LocaleFolder());
    const QString Catalogue = QLatin1String("/LC_MESSAGES/") + Domain + QLatin1String(".mo");
    QStringList Result;
    for (const QString& Code : Folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (CodePattern.match(Code).hasMatch() && QFileInfo(Folder.filePath(Code) + Catalogue).isFile())
            Result << Code;
    }
    return Result;
}

QString DomainText(const QString& Domain, const QString& MsgId)
{
    if (MsgId.isEmpty())
        return MsgId;  // the empty key would give the catalogue's header
    const QByteArray DomainName = Domain.toUtf8();
    // Bound on every call: the program folder is only known once the
    // program runs, and binding the same folder again costs nothing.
    bindtextdomain(DomainName.constData(), QFile::encodeName(LocaleFolder()).constData());
    bind_textdomain_codeset(DomainName.constData(), "UTF-8");
    const QByteArray Key = MsgId.toUtf8();
    return QString::fromUtf8(dgettext(DomainName.constData(), Key.constData()));
}
