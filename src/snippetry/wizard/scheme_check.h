#pragma once
// The check the project data module runs on a loaded scheme: its wizard
// exists and names only registered page classes, and every target format
// has a registered conversion task. The unit installs it as the project
// data module's scheme check when the program starts.
//
// A failed page check shows its message and asks the program to end. A
// failed task check does not stop the code wizard: it never converts, and
// this program registers only a few tasks, so the message goes to the text
// log (standard error when no log is set) and start-up goes on.

#include "platform/core/errors.h"

#include <QString>

class TProjectData;
class TxLogFile;
class TxmlNode;

// A scheme whose wizard is missing or names a page class nobody registered.
DECLARE_EXCEPTION(ESchemeCheck, Exception)

// CheckSchemeTasks, then CheckConvertTasks with its failure logged.
void CheckScheme(TProjectData& Module, TxmlNode* Scheme);

// The wizard and page check; shows its own failures ("No wizard found" CR
// "XML: <file>", "No wizard found: <file>", "Page <class> not exists" CR
// "XML: <file>", or the error of reading a separate wizard file), then asks
// the program to end (termination.h).
void CheckSchemeTasks(TxmlNode* Scheme);

// Walks a wizard element (categories recursively); raises ESchemeCheck for
// a page class that nobody registered.
void CheckPageClasses(TxmlNode* Node, const QString& FileName);

// Raises ECheckTasks "Can not find convert task for <value>" for the first
// convert element (not marked "noconv") whose target has no registered
// task. Nothing is checked without a `converters` element, without a
// product option class, or when that class publishes no ConvertType.
void CheckConvertTasks(TxmlNode* Scheme);

// Makes CheckScheme the project data module's scheme check and
// RequestTermination its way to end the program; done at start-up. The
// uninstall leaves the module without a check.
void InstallSchemeCheck();
void UninstallSchemeCheck();

// Where a failed task check is logged; null for standard error. Not owned.
void SetSchemeCheckLog(TxLogFile* Log);
