#pragma once
// Small pieces the mail output tasks share.

#include "snippetry/options/converter_manager.h"

#include <QByteArray>

class IMailAttach;
class QFile;
class TCustomProperties;
class TMailProperties;

// The mail options of a task made by the converter manager; raises
// "Invalid class typecast" for any other option set.
TMailProperties* AsMailProperties(TCustomProperties* Properties);
// Opens File (its name set) for writing from scratch; EFCreateError when
// it cannot be created.
void CreateOutputFile(QFile& File);
// Registers TaskClass for the convert type Index with the converter manager,
// once per process however often the program starts in it.
void RegisterMailTaskClass(int Index, TCustomTaskClass TaskClass);
// The whole content of an attachment, read from its start; empty when it
// has none. The position is left at the start.
QByteArray ReadAttachContent(IMailAttach& Attach);
