#include "snippetry/options/combine_properties.h"

#include "snippetry/options/custom_properties.h"

#include <QRegularExpression>

TCombineProperties::TCombineProperties(TCustomProperties* AOwner) : FOwner(AOwner)
{}

void TCombineProperties::SetCombineBy(TCombineByType Value)
{
    FCombineBy = Value;
    // The plain setter: an owner's own rule would map every value but
    // byOneFile back to byNone.
    if (FOwner)
        FOwner->TCustomProperties::SetCombineFiles(Value == byOneFile);
}

QString TCombineProperties::NamePartIntervalStr() const
{
    if ((FNamePartFirst == 0 && FNamePartLast == 0) || FCombineBy != byNamePart)
        return {};
    return QString::number(FNamePartFirst) + u',' + QString::number(FNamePartLast);
}

void TCombineProperties::SetNamePartIntervalStr(const QString& Value)
{
    static const QRegularExpression Separators(QStringLiteral("[,-]"));
    const QStringList Parts = Value.split(Separators);
    FNamePartFirst = Parts.value(0).trimmed().toInt();
    FNamePartLast = Parts.value(1).trimmed().toInt();
    if (FNamePartFirst != 0 && FNamePartLast != 0)
        SetCombineBy(byNamePart);
}
