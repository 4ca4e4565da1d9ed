#pragma once
// Documents for the form element tests: the style units and the form tags
// started once, laid out continuously without a host window.

#include "../layout/laid_out_html.h"

#include "pressbench/elements/forms/form_registration.h"

#include <stdexcept>

inline void StartFormUnits()
{
    StartStyleUnits();
    // Other tests may reset the class registry.
    RegisterFormClasses();
}

inline std::unique_ptr<THtDocument> FormDocument(const QString& Html, int Width = 400,
                                                 const std::function<void(THtDocument&)>& Setup = {})
{
    StartFormUnits();
    return LaidOutHtml(Html, Width, Setup);
}

template <class T>
T& FormById(const THtDocument& Doc, const QString& Id)
{
    auto* E = dynamic_cast<T*>(&ById(Doc, Id));
    if (!E)
        throw std::invalid_argument("#" + Id.toStdString() + " has another class");
    return *E;
}
