#pragma once
// Documents for the table tests: the style units and the table classes
// started once, a styled document parsed from HTML, look-ups by id.

#include "../layout/style_test_document.h"

#include "pressbench/elements/tables/table_model.h"
#include "pressbench/elements/tables/table_registration.h"

inline std::unique_ptr<THtDocument> TableDocument(const QString& Html)
{
    static const bool Started = [] {
        StartStyleUnits();
        RegisterTableClasses();
        return true;
    }();
    (void)Started;
    return StyledDocument({}, Html);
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
