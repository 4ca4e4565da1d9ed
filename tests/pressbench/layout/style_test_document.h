#pragma once
// Documents for the style tests: the engine units started once, a document
// with an author sheet parsed from HTML and styled, and look-ups by id.

#include "pressbench/css/css_startup.h"
#include "pressbench/css/element_style.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/image_element.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// Starts the utility layer, the CSS engine and the layout unit once.
inline void StartStyleUnits()
{
    static const bool Started = [] {
        if (!HtUtilitiesStarted())
            InitHtUtilities();
        InitCSSEngineUnit();
        InitLayoutUnit();
        RegisterElementClass(QStringLiteral("img"), TImageElement::StaticClass());
        return true;
    }();
    (void)Started;
}

// Parses Html into a new document whose author sheet is Css; Setup may
// change the document's settings first. The document computes its styles
// while parsing.
inline std::unique_ptr<THtDocument> StyledDocument(const QString& Css, const QString& Html,
                                                   const std::function<void(THtDocument&)>& Setup = {})
{
    StartStyleUnits();
    auto Doc = std::make_unique<THtDocument>();
    Doc->ClientWidth = 800;
    Doc->ClientHeight = 600;
    if (Setup)
        Setup(*Doc);
    if (!Css.isEmpty())
        Doc->ParseStyles(Css);
    Doc->Parse(Html);
    return Doc;
}

// The element whose id attribute is Id; throws when there is none.
inline TElement& ById(const THtDocument& Doc, const QString& Id)
{
    TElement* E = AsElement(Doc.FindNodebyAttr(u"", u"id", Id));
    if (!E)
        throw std::invalid_argument("no element #" + Id.toStdString());
    return *E;
}

inline TElementStyle& StyleOf(const THtDocument& Doc, const QString& Id)
{
    return *ById(Doc, Id).Style();
}
