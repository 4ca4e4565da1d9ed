#pragma once
// TBaseInputElement: the base of the form control elements. The base has
// no value and is never disabled; the controls override the five slots.

#include "pressbench/layout/element.h"

class TBaseInputElement : public TElement
{
    HT_NODE_CLASS(TBaseInputElement)

public:
    using TElement::TElement;

    virtual QString GetValue() const { return QString(); }
    virtual void SetValue(const QString& /*Value*/) {}
    virtual bool GetDisabled() const { return false; }
    virtual void SetDisabled(bool /*Value*/) {}
    virtual QString GetDisplayValue() const { return GetValue(); }
    bool IsReplacedElement() const override { return true; }
};
