#pragma once
// JSON text read into XML nodes (THtXMLNode::InitFromJSON and the
// constructors built on it): an object becomes an element "object" whose
// scalar members are attributes and whose object and array members are child
// elements named by the member; an array becomes an element "array" marked
// IsArray with children "value", "object" and "array". A comma-separated run
// of top-level objects becomes an "array" holding them. Errors raise
// EHtJSONParserException; the node keeps what was read before.

#include "pressbench/dom/ht_json.h"
#include "pressbench/dom/xml_node.h"

#include <QString>

// Containers nested deeper raise "JSON contains too many nested nodes".
constexpr int HtJSONMaxDepth = 1024;

void ReadJSONIntoNode(THtXMLNode* Node, const QString& JSON);
