#pragma once
// Saving a DOCX document as a package: the parts the document holds as
// trees are written from them, created parts from their bytes, the other
// entries of the package it was loaded from are copied, and parts flagged
// removed are left out. The HTML import starts from a built-in minimal
// package (content types, relationships, an empty body with one section,
// minimal styles and an empty numbering part).

#include <QByteArray>

#include <memory>

class QIODevice;
class TDOCXDocument;

// The built-in starting package of an import.
QByteArray DocxImportStartPackage();
// A document loaded from the starting package.
std::unique_ptr<TDOCXDocument> NewDocxImportDocument();
// Raises EHtOfficeException for a part name that would leave the package.
void SaveDOCXPackage(TDOCXDocument& Document, QIODevice& Out);
QByteArray DOCXPackageBytes(TDOCXDocument& Document);
