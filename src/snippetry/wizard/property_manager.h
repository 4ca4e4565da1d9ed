#pragma once
// Bindings between options and the controls of a page. A page declares
// texts "Prop=control": Prop names a published property of the option set
// (a dotted path reaches into nested option groups), the control part names
// one control of the page, or for enumerations and sets a ","-separated list
// of controls. Which property of a control carries the value is not written
// in the binding: the default-property registry gives it per control class.

#include "platform/core/errors.h"
#include "snippetry/options/property_walker.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QObject;
class QWidget;

// A published property that an object does not have.
DECLARE_EXCEPTION(EPropertyError, Exception)
// A binding whose control class has no default property.
DECLARE_EXCEPTION(EDefaultPropertyError, Exception)

// The kind of option property a registry entry serves; no kind serves any.
using TBindKind = std::optional<TPropertyKind>;

class TPropertyManager
{
public:
    // The entries of the program's controls: radio groups "ItemIndex", edits
    // and button edits "text", check boxes "checked", combo boxes
    // "currentText", memos "plainText".
    TPropertyManager();

    // Adds ClassName=PropName unless that text is listed already (letter
    // case ignored).
    void RegisterProperty(const QString& ClassName, const QString& PropName, TBindKind Kind = {});
    // The first entry of ClassName (letter case ignored) whose kind is Kind
    // or any; else the first entry of ClassName whatever its kind; empty for
    // a class without entries.
    QString GetDefProp(const QString& ClassName, TBindKind Kind) const;
    // The entry of the control's own class, else of its nearest base class
    // that has one (a styled check box derived from QCheckBox binds as one).
    QString GetDefProp(const QObject* Control, TBindKind Kind) const;

    // "ClassName=PropName" of every entry, in order.
    QStringList Entries() const;

private:
    struct TEntry
    {
        QString ClassName;
        QString PropName;
        TBindKind Kind;
    };
    std::vector<TEntry> FEntries;
};

// The process-wide registry.
TPropertyManager& PropertyManager();

// Moves the values of the bindings from the options into the controls below
// Owner (LoadBindings) and back (SaveBindings). Controls are found by object
// name, letter case ignored; a missing control is skipped. Raises
// EPropertyError for a property that the option set or the control lacks,
// EDefaultPropertyError ("Default property for class <class> not defined")
// for a control class without default property where the option is neither
// a character, an enumeration nor a set, and EConvertError for a value the
// other side does not take.
void LoadBindings(const QStringList& Bindings, QObject* Properties, QWidget* Owner);
void SaveBindings(const QStringList& Bindings, QObject* Properties, QWidget* Owner);
