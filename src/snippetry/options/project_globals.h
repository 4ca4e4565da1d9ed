#pragma once
// Process-wide values of the product that several units share: the
// program's own name, the scheme chosen at start-up, the option-set class
// of the product and the folders derived from them.

#include "snippetry/options/custom_properties.h"

#include <QString>

// The program's own name ("axSnippetry"); names the per-user folder.
extern QString ProgramName;
// The product scheme; ProgramName when still empty at load time.
extern QString SchemeName;
// AppPath() + "XML/".
extern QString XmlFolder;
// <config home>/Brevanta/<ProgramName>/.
extern QString UserDataFolder;
// The option-set class of the product; empty until start-up sets it.
extern TCustomPropertiesClass PropertiesClass;

// Computes XmlFolder and UserDataFolder from the current ProgramName.
void InitProjectFolders();
