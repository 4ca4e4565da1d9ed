/*
 * Splits classic filter strings into description and mask pairs, rewrites those pairs as Qt name
 * filters, and compares single masks with a file extension.
 */
#include "platform/ui/file_filter.h"

#include <QRegularExpression>

QList<TFileFilterItem> ParseFileFilter(const QString& Filter)
{
    QList<TFileFilterItem> Result;
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    // "Text|*.txt|Rest" splits into three parts and yields one item, as "Rest" has no partner. An
    // empty Filter yields none.
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
        TFileFilterItem Item{Parts[I].trimmed(), {}};
        for (const QString& Mask : Parts[I + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!Mask.trimmed().isEmpty())
                Item.Masks << Mask.trimmed();
        Result << Item;
    }
    return Result;
}

QStringList QtNameFilters(const QString& Filter)
{
    static const QRegularExpression MaskList(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList Result;
    for (const TFileFilterItem& Item : ParseFileFilter(Filter)) {
        QStringList Masks;
        for (const QString& Mask : Item.Masks)
            Masks << (Mask == QLatin1String("*.*") ? QStringLiteral("*") : Mask);
        QString Description = Item.Description;
        Description.remove(MaskList);
        // "Text (*.txt)|*.txt;*.*" becomes "Text (*.txt *)". Both arguments are filled in one
        // pass, so a "%2" inside a description stays as it is.
        Result << QStringLiteral("%1 (%2)").arg(Description, Masks.join(QLatin1Char(' ')));
    }
    return Result;
}

bool MaskMatchesExtension(const QString& Mask, const QString& Ext)
{
    const QString Bare = Ext.startsWith(QLatin1Char('.')) ? Ext.mid(1) : Ext;
    // Without this an empty extension would match the mask "*.".
    if (Bare.isEmpty())
        return false;
    return Mask.trimmed().compare(QStringLiteral("*.") + Bare, Qt::CaseInsensitive) == 0;
}
