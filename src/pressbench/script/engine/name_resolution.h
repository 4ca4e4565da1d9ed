#pragma once
// The tables that names resolve against (routines, classes, constants) and
// the conversions between object values and live objects. Object values
// carry handles into the process-wide table of live objects, so a number is
// never taken as an address.

#include "pressbench/script/binding/script_class.h"
#include "script_func.h"
#include "variables.h"
#include "variant.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class THtScriptParser;

// Entries by lower-cased name; the table owns them.
template <class T>
class THtNameTable
{
public:
    T* Find(QStringView Name) const
    {
        const auto It = FItems.find(Name.toString().toLower());
        return It == FItems.end() ? nullptr : It->second.get();
    }
    // Replaces an entry of the same name.
    T* Add(const QString& Name, std::unique_ptr<T> Item)
    {
        auto& Slot = FItems[Name.toLower()];
        Slot = std::move(Item);
        return Slot.get();
    }
    template <class TPred>
    T* FindIf(TPred Pred) const
    {
        for (const auto& [Name, Item] : FItems)
            if (Pred(*Item))
                return Item.get();
        return nullptr;
    }
    // Removes and frees the entry; false when there was none.
    bool Remove(QStringView Name) { return FItems.erase(Name.toString().toLower()) > 0; }
    int Count() const { return int(FItems.size()); }
    template <class TFunc>
    void ForEach(TFunc Func) const
    {
        for (const auto& [Name, Item] : FItems)
            Func(*Item);
    }

private:
    std::unordered_map<QString, std::unique_ptr<T>> FItems;
};

using THtProcList = THtNameTable<TScriptFunc>;
using THtClassList = THtNameTable<TScriptClass>;

class THtConstList
{
public:
    const Variant* FindConst(QStringView Name) const;
    void AddConst(const QString& Name, const Variant& Value);

private:
    std::unordered_map<QString, Variant> FItems;
};

// Kinds 22 (handles) and 3, 20 (numbers taken as handles): the live
// object; "Object is nul" for 0, "Object instance expected" for any other
// kind or a handle that is not live. Plain raises without position.
QObject* VariantToObject(const Variant& Value);
// The same, with Empty and Null (and 0) giving nullptr.
QObject* VariantToObjectOrNil(const Variant& Value);
Variant ObjectToVariant(QObject* Obj);
// Kind 22: the handle is not 0; Empty: false; otherwise "Variant is not of
// object type".
bool IsAssignedObject(const Variant& Value);
