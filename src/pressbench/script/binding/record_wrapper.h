#pragma once
// A host record travelling as a script value: an object that owns a copy of
// the record (a gadget value) and reads its fields by name.

#include <QObject>
#include <QVariant>

namespace HostBinding {

class THtRecordWrapper : public QObject
{
    Q_OBJECT

public:
    // Takes a copy of a gadget value.
    explicit THtRecordWrapper(const QVariant& Record) : Data(Record) {}

    const QMetaObject* TypeInfo() const { return Data.metaType().metaObject(); }
    const QVariant Data;

    // The field named Name ignoring case; false when the record type or the
    // field is unknown.
    bool ReadField(const QString& Name, QVariant& Value) const;
};

}  // namespace HostBinding
