/*
 * Builds the factories that let a script loop walk host containers by index. A factory holds a
 * small item reader; called with an instance, it checks the class and returns an enumerator placed
 * before the first item. Next has to return true before GetCurrent is called, since it is Next
 * that moves the index.
 */
#include "enumerators.h"

#include "pressbench/script/engine/name_resolution.h"
#include "pressbench/script/engine/script_errors.h"
#include "pressbench/script/library/node_objects.h"

#include "platform/rtl/object_lists.h"
#include "platform/strings/string_list.h"

namespace {

template <class TContainer>
TContainer& CheckedContainer(QObject& Instance)
{
    auto* C = qobject_cast<TContainer*>(&Instance);
    if (!C)
        throw EHtScriptException(QStringLiteral("Invalid class typecast"));
    return *C;
}

// Walks fIndex from -1 while below the container's count.
template <class TContainer, class TItem>
class TIndexEnumerator : public THtScriptEnumerator
{
public:
    TIndexEnumerator(QObject& Instance, TItem AItem) : fList(&CheckedContainer<TContainer>(Instance)), Item(AItem) {}
    // With two items the index goes 0, 1 and then 2, where Next returns false. Count is read anew
    // at each step, so items appended during the loop are visited too.
    bool Next() override { return fList && ++fIndex < fList->Count(); }
    void GetCurrent(Variant& Value) override
    {
        if (fList)
            Value = Item(*fList, fIndex);
    }

private:
    QPointer<TContainer> fList;  // a container freed during the loop ends it
    TItem Item;
    int fIndex = -1;
};

template <class TContainer, class TItem>
THtEnumeratorFactory Factory(TItem Item)
{
    return [Item](QObject& Instance) -> std::unique_ptr<THtScriptEnumerator> {
        return std::make_unique<TIndexEnumerator<TContainer, TItem>>(Instance, Item);
    };
}

}  // namespace

THtEnumeratorFactory StringListEnumerator()
{
    // The plus turns the lambda into a plain function pointer, which becomes the TItem type.
    return Factory<TStringList>(+[](TStringList& L, int i) { return Variant(L.Get(i)); });
}

THtEnumeratorFactory ListEnumerator()
{
    return Factory<TList>(+[](TList& L, int i) { return ObjectToVariant(L.Get(i)); });
}

THtEnumeratorFactory NodesEnumerator()
{
    return Factory<THtNodeObject>(+[](THtNodeObject& N, int i) { return ObjectToVariant(N.GetNode(i)); });
}

THtEnumeratorFactory NodeListEnumerator()
{
    return Factory<THtNodeListObject>(+[](THtNodeListObject& L, int i) { return ObjectToVariant(L.GetItem(i)); });
}
