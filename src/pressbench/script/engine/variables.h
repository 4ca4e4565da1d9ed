#pragma once
// Named values: one variable (TExVariable) and a growable table of them
// (TExVariables). Global variables, parameters, locals and the temporaries
// of evaluation are all TExVariable objects.

#include "variant.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TExVariable;
class TScriptClass;

// Called with the variable before its value is read / after it was written.
using THtGetSetVarEvent = std::function<void(TExVariable& V)>;

// The engine's two hook slots; variables refer to the slots, not copies,
// so a callback the host installs later is seen by every variable.
struct THtVarHooks
{
    THtGetSetVarEvent OnGetVar;
    THtGetSetVarEvent OnSetVar;
};

// Compile-time meta information attached to a variable; released whenever
// the value is written.
class IScriptMetaClass
{
public:
    virtual ~IScriptMetaClass() = default;
};

class TExVariable
{
public:
    // Hooks nullptr: no hook slots (locals, parameters, temporaries).
    TExVariable(const QString& AName, const THtVarHooks* AHooks, int ADataType = 0, bool AIsTemp = false);
    ~TExVariable();
    TExVariable(const TExVariable&) = delete;
    TExVariable& operator=(const TExVariable&) = delete;

    // Read: OnGetVar (unless temporary), then a copy of the value.
    Variant Value() const;
    // Write: converted to the declared type, then OnSetVar (unless temporary).
    void SetValue(const Variant& V);
    // The stored value without hooks or copies.
    const Variant& RawValue() const { return FValue; }
    Variant& RawValue() { return FValue; }

    // Read: the live object; "Object %s is null" for an empty payload,
    // "Object instance expected" for other kinds or a handle that is not live.
    QObject* AsObject() const;
    void SetAsObject(QObject* Obj);

    bool IsObject() const { return FValue.IsObject(); }
    void SetNull();  // Null with no conversion and no hook
    // Drops the meta object and an owned record wrapper; an object
    // reference becomes a plain Int64 of the same bits (temporaries reuse).
    void Release();
    QString DataTypeAsString() const;

    bool IsTemp() const { return fIsTemp; }
    int DataType() const { return fDataType; }
    void SetDataType(int ADataType) { fDataType = ADataType; }
    const QString& Name() const { return FName; }
    const THtVarHooks* Hooks() const { return fHooks; }

    std::uint32_t NameHash = 0;  // StrCRC32 of the lower-cased name
    bool IsRecord = false;       // the value is a record wrapper this variable owns
    TScriptClass* fDataClass = nullptr;
    std::shared_ptr<IScriptMetaClass> FMetaObject;
    // The declaration text of fDataClass for DataTypeAsString (set by whoever
    // sets fDataClass).
    QString DataClassName;

private:
    void FireGet() const;
    void FreeOwnedRecord();
    Variant Converted(const Variant& V) const;

    const THtVarHooks* fHooks;
    bool fIsTemp;
    int fDataType;
    QString FName;
    Variant FValue;
};

// Hash of a script name as variables keep it.
std::uint32_t ScriptNameHash(const QString& Name);

class TExVariables
{
public:
    explicit TExVariables(const THtVarHooks* AHooks = nullptr);
    ~TExVariables();
    TExVariables(const TExVariables&) = delete;
    TExVariables& operator=(const TExVariables&) = delete;

    // The variable named Name ignoring case, or nullptr; with Add a missing
    // name is appended (declared case kept, data type 0, the table's hooks).
    TExVariable* GetVariable(const QString& Name, bool Add = false);
    TExVariable* AddVariable(const QString& Name);
    // No hook slots; data types 256 and 258 start as the empty string.
    TExVariable* AddLocalVariable(const QString& Name, int DataType);
    // "Variable index out of bound" outside 0 .. Count-1.
    TExVariable* GetVar(int Index) const;

    int Count() const { return fCount; }
    int Capacity() const { return fSize; }

private:
    TExVariable* Append(std::unique_ptr<TExVariable> V);

    std::vector<std::unique_ptr<TExVariable>> FList;
    int fSize = 0;
    int fCount = 0;
    const THtVarHooks* fHooks;
};
