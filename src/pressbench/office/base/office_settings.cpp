#include "pressbench/office/base/office_settings.h"

namespace {

QString& DefaultPasswordSlot()
{
    static QString Password = PublishedDefaultPassword();
    return Password;
}

}  // namespace

QString PublishedDefaultPassword()
{
    return QStringLiteral("VelvetSweatshop");
}

QString OfficeDefaultPassword()
{
    return DefaultPasswordSlot();
}

void SetOfficeDefaultPassword(const QString& Password)
{
    DefaultPasswordSlot() = Password;
}

TZipLimits OfficeZipLimits()
{
    return TZipLimits{};
}
