#include "record_wrapper.h"

#include <QMetaProperty>

namespace HostBinding {

bool THtRecordWrapper::ReadField(const QString& Name, QVariant& Value) const
{
    const QMetaObject* Meta = TypeInfo();
    if (!Meta)
        return false;
    for (int i = 0; i < Meta->propertyCount(); ++i) {
        const QMetaProperty P = Meta->property(i);
        if (Name.compare(QLatin1String(P.name()), Qt::CaseInsensitive) == 0) {
            Value = P.readOnGadget(Data.constData());
            return true;
        }
    }
    return false;
}

}  // namespace HostBinding
