// Data type codes of host types, as the host's meta types describe them.

#include "variant.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace {

// Maps a host meta type to the variant data type code that stands for it. DataTypeOfHostType
// settles invalid types, object pointers and gadgets first, then looks at the type id, and passes
// what can become a variant list on to SequenceType. That one adds an element code for the three
// lists it knows and otherwise answers a bare varArray.
int SequenceType(QMetaType T)
{
    if (T == QMetaType::fromType<QStringList>())
        return varArray | varUString;
    if (T == QMetaType::fromType<QByteArrayList>())
        return varArray | varAnsiString;
    if (T == QMetaType::fromType<QList<int>>())
        return varArray | varInteger;
    return varArray;
}

}  // namespace

int DataTypeOfHostType(QMetaType T)
{
    if (!T.isValid())
        return varAny;
    if (T.flags() & QMetaType::PointerToQObject)
        return varObject;
    if (T.flags() & QMetaType::IsGadget)
        return varRecord;
    switch (T.id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return varByte;
    case QMetaType::Bool: return varBoolean;
    case QMetaType::Float: return varSingle;
    case QMetaType::Double: return varDouble;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return varDate;
    case QMetaType::QByteArray: return varAnsiString;
    case QMetaType::QChar:
    case QMetaType::Char16: return varWord;
    case QMetaType::QVariant: return varVariant;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return varInt64;
    case QMetaType::QString: return varUString;
    default: break;
    }
    // Both map types are kept out whatever the conversion check says, so they end as varInteger.
    // Strings and byte arrays cannot get here, as the switch has already returned for them.
    if (QMetaType::canConvert(T, QMetaType::fromType<QVariantList>()) && T.id() != QMetaType::QVariantMap
        && T.id() != QMetaType::QVariantHash)
        return SequenceType(T);
    // Enumerations, the other integers and every kind not listed.
    return varInteger;
}
