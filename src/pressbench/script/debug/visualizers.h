#pragma once
// Renderers of a variable or a host object's field as an HTML fragment for
// a debugger's panes.

#include "platform/reflection/host_reflection.h"

#include <QObject>
#include <QString>

class TExVariable;

class THtScriptDebuggerVisualizer
{
public:
    virtual ~THtScriptDebuggerVisualizer() = default;
    // "<b>name</b>: value" (the value cut to 200 characters).
    virtual QString GetVariableValue(TExVariable& EV, int Level);
    // "<b>name</b>: value" of field F of the object Value.
    virtual QString GetFieldValue(const THostField& F, QObject* Value);
};

// The fields of the object's class moved Level steps toward the root.
class THtScriptDebuggerObjectVisualizer : public THtScriptDebuggerVisualizer
{
public:
    QString GetVariableValue(TExVariable& EV, int Level) override;
    // The same table for an object reached by its handle.
    static QString ObjectTable(QObject* Obj, int Level);
};

// Lines 0 to 20 of a string list.
class THtScriptDebuggerStringListVisualizer : public THtScriptDebuggerVisualizer
{
public:
    QString GetVariableValue(TExVariable& EV, int Level) override;
    QString GetFieldValue(const THostField& F, QObject* Value) override;
};

// A swatch and the colour's six hexadecimal digits.
class THtScriptDebuggerColorVisualizer : public THtScriptDebuggerVisualizer
{
public:
    QString GetFieldValue(const THostField& F, QObject* Value) override;
};

// A read-only check box.
class THtScriptDebuggerBooleanVisualizer : public THtScriptDebuggerVisualizer
{
public:
    QString GetFieldValue(const THostField& F, QObject* Value) override;
};
