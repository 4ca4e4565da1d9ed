#pragma once
// Documents for the table tests: the style units and the table classes
// started once, a styled document parsed from HTML, look-ups by id.

#include "../layout/style_test_document.h"

#include "pressbench/elements/tables/table_model.h"
#include "pressbench/elements/tables/table_registration.h"

// Css is the author sheet; Setup may change the document's settings first.
inline std::unique_ptr<THtDocument> TableDocument(const QString& Html, const QString& Css = {},
                                                  const std::function<void(THtDocument&)>& Setup = {})
{
    static const bool Started = [] {
        StartStyleUnits();
        RegisterTableClasses();
        return true;
    }();
    (void)Started;
    return StyledDocument(Css, Html, Setup);
}

template <class T>
T& NodeById(const THtDocument& Doc, const QString& Id)
{
    auto* E = dynamic_cast<T*>(&ById(Doc, Id));
    if (!E)
        throw std::invalid_argument("#" + Id.toStdString() + " has another class");
    return *E;
}

inline TTableElement& TableById(const THtDocument& Doc, const QString& Id = QStringLiteral("t"))
{
    return NodeById<TTableElement>(Doc, Id);
}

inline TTableCell& CellById(const THtDocument& Doc, const QString& Id)
{
    return NodeById<TTableCell>(Doc, Id);
}
