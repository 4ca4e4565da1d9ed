#pragma once
// The preset shape geometries of DrawingML as one XML tree, read on first
// use from the built-in resource "PRESETSHAPEDEFINITIONS" (a ZIP archive
// holding "presetshapedefinitions.xml").

#include "pressbench/dom/xml_node.h"

#include <memory>

class TOOShapeLibrary
{
public:
    // Parses the resource; EHtOfficeFileCorrupted when it is missing.
    TOOShapeLibrary();
    // The shape's definition element; null when the library has none.
    THtXMLNode* FindShape(const QString& Name) const;

private:
    std::unique_ptr<THtXMLNode> FRoot;
};

// The process-wide library, created under the preset-shape lock on first
// use. EHtOfficeException when the reader unit has not created its locks.
TOOShapeLibrary& OOShapeLibrary();
