#pragma once
// Reading product schemes and the fragments they include. A scheme file
// beside the program replaces the built-in resource of the same name
// (":/xml/PLATENXML" for Platen.xml). `include` elements are replaced by
// the top-level elements of the named document, wherever they stand.

#include "platform/core/errors.h"

#include <QString>

#include <memory>

class TxmlNode;

// Neither the scheme file nor its built-in resource exists.
DECLARE_EXCEPTION(EResNotFound, Exception)
// An include names a document that cannot be found, or one that is
// already being loaded (a scheme including itself).
DECLARE_EXCEPTION(EIncludeError, Exception)

// One load (or one ExpandIncludes call from outside a load) brings in at
// most this many includes and this many bytes of included documents, counted
// each time a document is included; the include that goes beyond raises
// EIncludeError "Scheme include expansion too large: <file>".
inline constexpr int MaxSchemeIncludes = 256;
inline constexpr qint64 MaxSchemeExpansionBytes = qint64(64) << 20;

// ":/xml/" + Name: where the built-in documents live.
QString SchemeResourcePath(const QString& ResourceName);

// The file's name with every "." removed, upper-cased ("Platen.xml" gives
// "PLATENXML").
QString SchemeResourceName(const QString& Path);

// The file Path, else the resource named after it, read with includes
// expanded relative to Path's folder; the caller owns the result. Without
// either, shows "<program path>: Can not load XML <name>" and raises
// EResNotFound.
std::unique_ptr<TxmlNode> LoadSchemeXml(const QString& Path);

// The file exists, or a resource named after its name with the first "."
// removed, upper-cased.
bool SchemeXmlExists(const QString& Path);

// Expands every `include` below Node. An include whose `if` names no
// non-zero published property of the project data module is dropped.
// Raises EIncludeError "Can not find include file <file>" for a document
// that is nowhere, and when the expansion grows beyond the limits above.
void ExpandIncludes(TxmlNode* Node, const QString& BaseFolder);
