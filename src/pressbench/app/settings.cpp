/*
 * Looks up one value by scanning the settings file from the top. Nothing is cached: each call
 * opens and parses the file again, so changes are seen at the next read.
 */
#include "pressbench/app/settings.h"

#include "pressbench/support/file_util.h"

#include <QFile>

namespace {

// Settings files are small; a larger one is not ours.
constexpr qint64 MaxIniSize = 1 << 20;

QString Unquoted(const QString& Value)
{
    // The length test keeps a lone quote as it is, while a pair of quotes becomes an empty value.
    if (Value.size() >= 2 && Value.startsWith(u'"') && Value.endsWith(u'"'))
        return Value.mid(1, Value.size() - 2);
    return Value;
}

}  // namespace

QString ReadPressbenchSetting(const QString& Section, const QString& Key)
{
    QFile File(GetSettingsFileName());
    if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString Text = QString::fromUtf8(File.read(MaxIniSize));
    // A byte order mark left in place would hide a section header on the first line.
    if (Text.startsWith(QChar(0xFEFF)))
        Text.remove(0, 1);
    const QStringList Lines = Text.split(u'\n');
    bool InSection = false;
    for (const QString& RawLine : Lines) {
        const QString Line = RawLine.trimmed();
        if (Line.isEmpty() || Line.startsWith(u';') || Line.startsWith(u'#'))
            continue;
        if (Line.startsWith(u'[') && Line.endsWith(u']')) {
            InSection = Line.mid(1, Line.size() - 2).trimmed().compare(Section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype Equals = Line.indexOf(u'=');
        // The first match wins, also across repeated sections. Splitting at the first equals sign
        // keeps later ones: "Key=a=b" gives "a=b".
        if (InSection && Equals > 0 && Line.left(Equals).trimmed().compare(Key, Qt::CaseInsensitive) == 0)
            return Unquoted(Line.mid(Equals + 1).trimmed());
    }
    return QString();
}
