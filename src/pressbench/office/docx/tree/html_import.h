#pragma once
// The HTML import's walk over a laid-out HTML tree (TDOCXDocument::ImportHTML
// runs it through AddHTMLNode).

class TDOCXDocument;
class THtXMLNode;
class TStyledHTMLNode;
struct THtmlImportData;

// Writes Node and its children into Parent.
void ImportHTMLNode(TDOCXDocument* Document, THtXMLNode* Parent, TStyledHTMLNode* Node, THtmlImportData& Data,
                    int NumId);
