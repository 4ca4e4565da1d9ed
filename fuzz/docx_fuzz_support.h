#pragma once
// The DOCX harnesses' common step: the element tree registered once, then
// a package read and rendered to HTML; the project's exceptions report
// damaged input.

#include "fuzz_support.h"

#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

namespace fuzz {

inline void StartDocx()
{
    EnsureApp();
    InitHtUtilities();
    static const bool CSS = [] {
        InitCSSEngineUnit();  // VML shapes parse their style attributes
        return true;
    }();
    (void)CSS;
    static const bool Registered = [] {
        RegisterDOCXElementClasses();
        CreateOfficeLocks();
        return true;
    }();
    (void)Registered;
}

inline void DocxToHTML(const QByteArray& Package)
{
    try {
        TDOCXDocument Doc;
        Doc.LoadfromBytes(Package);
        QString Html;
        Doc.GetFullHTML(Html);
    } catch (const Exception&) {
    }
}

}  // namespace fuzz
