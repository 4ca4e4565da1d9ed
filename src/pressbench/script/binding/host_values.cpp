/*
 * Converts values between script variants and the host's QVariants, guided by a host type
 * description where there is one and by the QVariant's own type where there is none. The two
 * directions are separate, and each calls itself again through the array helpers for the elements
 * of a list. Objects cross as QObject pointers, and records reach the script inside a wrapper
 * object created through the owning engine. A type that has no conversion towards the host raises
 * a script exception.
 */
#include "host_values.h"

#include "record_wrapper.h"

#include "pressbench/script/engine/engine.h"
#include "pressbench/script/engine/script_errors.h"

#include "platform/core/format_text.h"
#include "platform/reflection/host_reflection.h"

#include <QByteArrayList>
#include <QStringList>

namespace {

int FloatCode(const THostType& T)
{
    // Dates are of the float kind as well, so they are told apart before the float type is looked
    // at.
    if (T.IsDateTime)
        return varDate;
    switch (T.FloatType) {
    case THostFloatType::Single: return varSingle;
    case THostFloatType::Extended: return varExtended;
    case THostFloatType::Currency: return varCurrency;
    default: return varDouble;
    }
}

QObject* CheckedObject(const Variant& V, const THostType& Type, const QString& MethodName)
{
    QObject* Obj = VariantToObjectOrNil(V);
    // Nil passes for any class, and a type without class information accepts any object.
    if (Obj && Type.MetaType && !HostObjectIs(Obj, Type.MetaType))
        throw EHtScriptException(FormatText(u"Cannot cast %s to %s when calling %s",
                                            {QString::fromLatin1(Obj->metaObject()->className()),
                                             QString::fromLatin1(Type.MetaType->className()), MethodName}));
    return Obj;
}

}  // namespace

QString TextOrEmpty(const Variant& V)
{
    // Null and empty values both give '', so ToString is not asked to convert them.
    return V.IsEmpty() || V.IsNull() ? QString() : V.ToString();
}

int FirstCharCode(const Variant& V)
{
    // 'A' gives 65, empty text gives 0 and a number is taken as the code itself. The value is not
    // cut to a width here; callers that need a byte or a word mask it.
    if (V.IsText())
        return V.RawText().isEmpty() ? 0 : V.RawText()[0].unicode();
    return V.ToInt32();
}

int DataTypeOfHost(const THostType* Type)
{
    // No type stands for a routine without a result, and the invokers treat 0 that way.
    if (!Type)
        return 0;
    switch (Type->Kind) {
    case THostTypeKind::Integer:
    case THostTypeKind::Enumeration:
    case THostTypeKind::Set:
    case THostTypeKind::Pointer: return varInteger;
    case THostTypeKind::Char: return varByte;
    case THostTypeKind::WChar: return varWord;
    case THostTypeKind::Boolean: return varBoolean;
    case THostTypeKind::Float: return FloatCode(*Type);
    case THostTypeKind::ShortString:
    case THostTypeKind::UString: return varUString;
    case THostTypeKind::AnsiString: return varAnsiString;
    case THostTypeKind::WideString: return varOleStr;
    case THostTypeKind::Class:
    case THostTypeKind::Method: return varObject;
    case THostTypeKind::Variant: return varVariant;
    case THostTypeKind::Record: return varRecord;
    case THostTypeKind::Int64: return varInt64;
    // The element's code is joined with the varArray bit, so an array of integers becomes varArray
    // | varInteger. An array whose element type is not known counts as an array of variants.
    case THostTypeKind::DynArray: return varArray | (Type->Element ? DataTypeOfHost(Type->Element) : varVariant);
    default: return varUnknown;
    }
}

quint32 SetFromArray(const Variant& Value)
{
    if (!Value.IsArray())
        throw EHtScriptException(QStringLiteral("\"Set of\" value expected"));
    quint32 Mask = 0;
    // Each element names a bit: [1, 3] gives 2 | 8 = 10, and a repeated element changes nothing.
    // The remainder keeps the shift below 32, where a larger one would be undefined; 33 therefore
    // sets bit 1, and -1 sets bit 31.
    for (const Variant& E : Value.Items())
        Mask |= quint32(1) << (unsigned(E.ToInt32()) % 32);
    return Mask;
}

QVariant VariantToHost(const Variant& V, const THostType& Type, const QString& MethodName)
{
    switch (Type.Kind) {
    case THostTypeKind::Integer:
    case THostTypeKind::Enumeration: return V.ToInt32();
    case THostTypeKind::Char: return FirstCharCode(V) & 0xFF;
    case THostTypeKind::WChar: return QVariant::fromValue(QChar(char16_t(FirstCharCode(V))));
    case THostTypeKind::Boolean: return V.ToBool();
    case THostTypeKind::Float:
        if (Type.IsDateTime)
            return QVariant::fromValue(THostDateTime{V.ToDouble()});
        // Single is narrowed to float; extended and currency values travel as double.
        return Type.FloatType == THostFloatType::Single ? QVariant(float(V.ToDouble())) : QVariant(V.ToDouble());
    case THostTypeKind::ShortString:
    case THostTypeKind::UString:
    case THostTypeKind::WideString: return TextOrEmpty(V);
    case THostTypeKind::AnsiString: return TextOrEmpty(V).toLatin1();
    // A number is taken as a finished mask, so 10 and [1, 3] mean the same set.
    case THostTypeKind::Set: return V.IsArray() ? SetFromArray(V) : quint32(V.ToInt64());
    case THostTypeKind::Class: return QVariant::fromValue(CheckedObject(V, Type, MethodName));
    case THostTypeKind::Variant: return QVariant::fromValue(V);
    case THostTypeKind::Int64: return qint64(V.ToInt64());
    case THostTypeKind::DynArray:
        // Without an element type there is nothing to convert by, so the break leads to the
        // exception at the end.
        if (!Type.Element)
            break;
        return ArrayToTypedHostArray(*Type.Element, V);
    case THostTypeKind::Pointer:
        // Pointers take only objects or nil: a number is never an address.
        if (!V.IsObject() && !V.IsEmpty() && !V.IsNull())
            throw EHtScriptException(QStringLiteral("Object instance expected"));
        return QVariant::fromValue(THostPointer{VariantToObjectOrNil(V)});
    default: break;
    }
    throw EHtScriptException(QStringLiteral("Parameter type is not supported"));
}

Variant HostToVariant(const QVariant& H, const THostType* Type, THtScriptParser& Owner)
{
    // With no type description, a record is recognised by the gadget flag of its metatype. This
    // must come before HostValueToVariant, which has no case for gadgets and would turn the record
    // into text.
    if (!Type && (H.metaType().flags() & QMetaType::IsGadget))
        return ObjectToVariant(Owner.CreateObject(new HostBinding::THtRecordWrapper(H)));
    if (!Type)
        return HostValueToVariant(H);
    switch (Type->Kind) {
    case THostTypeKind::Integer: return Variant(std::int32_t(H.toInt()));
    case THostTypeKind::Enumeration: return Variant(std::int64_t(H.toInt()));
    case THostTypeKind::Boolean: return Variant(H.toBool());
    case THostTypeKind::Int64: return Variant(std::int64_t(H.toLongLong()));
    case THostTypeKind::Set: return Variant::OfInteger(varLongWord, H.toUInt());
    case THostTypeKind::Char:
    case THostTypeKind::WChar: return Variant(QString(H.toChar()));
    case THostTypeKind::Float:
        if (Type->IsDateTime)
            return Variant::OfDate(H.value<THostDateTime>().Days);
        return Variant(H.toDouble());
    case THostTypeKind::AnsiString: return Variant::OfAnsiString(QString::fromLatin1(H.toByteArray()));
    case THostTypeKind::Class: return ObjectToVariant(H.value<QObject*>());
    case THostTypeKind::Pointer: return ObjectToVariant(H.value<THostPointer>().Object);
    case THostTypeKind::Record: return ObjectToVariant(Owner.CreateObject(new HostBinding::THtRecordWrapper(H)));
    case THostTypeKind::Variant:
        return H.metaType() == QMetaType::fromType<Variant>() ? H.value<Variant>() : HostValueToVariant(H);
    case THostTypeKind::DynArray: return HostArrayToVariantArray(H.toList());
    default: return HostValueToVariant(H);
    }
}

Variant HostValueToVariant(const QVariant& H)
{
    // An invalid QVariant becomes an empty variant, not null.
    if (!H.isValid())
        return Variant();
    if (H.metaType() == QMetaType::fromType<Variant>())
        return H.value<Variant>();
    // Pointers to different QObject classes have different type ids, so the flag is tested here
    // instead of a case in the switch.
    if (H.metaType().flags() & QMetaType::PointerToQObject)
        return ObjectToVariant(H.value<QObject*>());
    switch (H.typeId()) {
    case QMetaType::Bool: return Variant(H.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort: return Variant(std::int32_t(H.toInt()));
    // Unsigned values keep their own kind, so 4000000000 does not turn negative as it would in 32
    // signed bits.
    case QMetaType::UInt: return Variant::OfInteger(varLongWord, H.toUInt());
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return Variant(std::int64_t(H.toLongLong()));
    case QMetaType::Float:
    case QMetaType::Double: return Variant(H.toDouble());
    // Latin-1 maps each byte to one character, so no byte is lost or merged.
    case QMetaType::QByteArray: return Variant::OfAnsiString(QString::fromLatin1(H.toByteArray()));
    case QMetaType::QStringList:
    case QMetaType::QVariantList: return HostArrayToVariantArray(H.toList());
    default: return Variant(H.toString());
    }
}

QVariantList ArrayToTypedHostArray(const THostType& ElementType, const Variant& V)
{
    QVariantList R;
    // A value that is not an array gives an empty list before the element type is checked.
    if (!V.IsArray())
        return R;
    // The element type is checked once before the loop, so an unsupported type is refused even for
    // an empty array. Extended and currency are refused as elements although VariantToHost takes
    // them as single values.
    if (ElementType.Kind == THostTypeKind::Float && ElementType.FloatType != THostFloatType::Single
        && ElementType.FloatType != THostFloatType::Double)
        throw EHtScriptException(FormatText(u"Array type %s not supported", {QStringLiteral("float")}));
    switch (ElementType.Kind) {
    case THostTypeKind::Record:
    case THostTypeKind::Set:
    case THostTypeKind::DynArray:
    case THostTypeKind::Method:
    case THostTypeKind::Unknown:
        throw EHtScriptException(FormatText(u"Array type %s not supported", {ElementType.Name}));
    default: break;
    }
    for (const Variant& E : V.Items())
        R.push_back(VariantToHost(E, ElementType, QString()));
    return R;
}

Variant HostArrayToVariantArray(const QVariantList& R)
{
    TVariantArray Items;
    Items.reserve(size_t(R.size()));
    // Lists inside the list come back here through HostValueToVariant, so [1, [2, 3]] keeps its
    // nesting. Invalid entries become empty variants, which keeps the length and the positions.
    for (const QVariant& E : R)
        Items.push_back(HostValueToVariant(E));
    return Variant::OfArray(std::move(Items));
}
