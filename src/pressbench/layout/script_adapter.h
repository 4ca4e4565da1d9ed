#pragma once
// THtScriptAdapter: the document's bridge to a script engine. The base
// adapter only binds "form." handlers to the host owner's methods and
// answers null otherwise; an engine replaces the class.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class TElement;
class THtDocument;

class THtScriptAdapter
{
public:
    virtual ~THtScriptAdapter() = default;

    // Runs a script function (the engine's function object) for an element.
    virtual QVariant RunFunction(TElement* /*Element*/, void* /*Func*/, const QVariantList& /*Params*/) { return {}; }
    // Runs a script function by name for an element.
    virtual QVariant RunNamedFunction(TElement* /*Element*/, const QString& /*Name*/, const QVariantList& /*Params*/)
    {
        return {};
    }
    // Runs Script (the text of the element's "on" attribute of Event) for an
    // element. The base runs "form.<name>" (prefix in any case) as the host
    // owner's method Name with the element, when the host declares it
    // invokable.
    virtual void Run(TElement* Element, const QString& Event, const QString& Script);
    // Makes an object known to the scripts under Name.
    virtual void RegisterObject(const QString& /*Name*/, QObject* /*Value*/) {}
    // Forgets the scripts added so far.
    virtual void Clear() {}
    // True while the adapter dispatches an event.
    virtual bool Dispatching() const { return false; }
    // Takes the text of a "script" element (its type attribute as Type).
    virtual void AddScript(const QString& /*Script*/, const QString& /*Type*/) {}
    // Compiles the scripts added so far (after the document is parsed).
    virtual void Compile() {}
    // The document has been laid out for the first time.
    virtual void OnLoad(THtDocument* /*Document*/) {}
};
