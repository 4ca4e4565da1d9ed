#pragma once
// An XML export template made from a sample XML tree: elements and
// attributes named like a field carry that field's column macro.

#include <QStringList>

class TxmlNode;

// Walks Sample's children (depth-first, at most MaxXMLTemplateDepth levels)
// and builds the same paths under Target.
void MakeXMLTemplate(const QStringList& Fields, const TxmlNode* Sample, TxmlNode* Target);

inline constexpr int MaxXMLTemplateDepth = 256;
