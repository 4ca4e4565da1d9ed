/*
 * Small services of the layout element: calls to the document's script adapter, dropping joint
 * matrices, finding a shared ancestor, and storing listeners and z layers. Script functions
 * receive the element's address as an integer in their first argument.
 */
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_walk.h"

#include <algorithm>

void TElement::CallScriptFunction(void* Func)
{
    if (THtScriptAdapter* Adapter = Document ? Document->GetScriptAdapter() : nullptr)
        Adapter->RunFunction(this, Func, {QVariant::fromValue(reinterpret_cast<qintptr>(this))});
}

int TElement::CallScript(const QString& FunctionName, int Value)
{
    THtScriptAdapter* Adapter = Document ? Document->GetScriptAdapter() : nullptr;
    if (!Adapter)
        return 0;
    const QVariantList Params{QVariant::fromValue(reinterpret_cast<qintptr>(this)), Value};
    // A result that does not convert to a number gives 0, the same answer as having no adapter.
    return Adapter->RunNamedFunction(this, FunctionName, Params).toInt();
}

void TElement::ClearJointMatrices()
{
    WalkElements(this, true, [](TElement* E) {
        E->MJoint.reset();
        return true;
    });
}

TElement* TElement::CommonParentWith(const TElement* Other) const
{
    if (!Other)
        return nullptr;
    // The climb starts at the parent, so the nearest shared ancestor is found first and the
    // element itself is never the answer, even when Other lies inside it.
    for (TElement* P = Parent(); P; P = P->Parent())
        if (Other->HasAsParent(P))
            return P;
    return nullptr;
}

void TElement::AddEventListener(const QString& Event, void* AHandler)
{
    EditRare().EventListeners.push_back({Event, AHandler});
}

void TElement::AddZLayer(int Value)
{
    ZLayers.Add(Value);
}
