#pragma once
// Where the DOCX reader meets its element tree: the process-wide tag table
// that gives each WordprocessingML element its node class, and the few
// render calls the document makes on nodes of those classes. The element
// tree fills both at start-up; the reader knows the tree only through them.

#include "pressbench/dom/element_classes.h"

class THtXMLNode;
class TFastString;
class TDOCXDocument;
class TStyledHTMLNode;
struct THtmlImportData;

// Filled once at start-up, read afterwards without a lock.
TElementClasses& DOCXElementClasses();

struct TDOCXTreeHooks
{
    // Appends the HTML of a node of the tree (its AsHTML).
    void (*RenderHTML)(THtXMLNode* Node, TFastString& Out) = nullptr;
    // Marks a "w:sectPr" node as describing its own section while the body's
    // first section is rendered.
    void (*SetFirstSection)(THtXMLNode* Section, bool Value) = nullptr;
    // Writes an HTML node and its children into Parent (the HTML import).
    void (*AddHTMLNode)(TDOCXDocument* Document, THtXMLNode* Parent, TStyledHTMLNode* Node, THtmlImportData& Data,
                        int NumId) = nullptr;
};
TDOCXTreeHooks& DOCXTreeHooks();
