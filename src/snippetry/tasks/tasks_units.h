#pragma once
// Start-up of the conversion tasks: the mail-to-HTML, mail-to-EML and
// HTML-to-EMF tasks, the metafile picture format and the PDF combine.
// Finalization empties the task registry.

void InitializeTasksUnits();
void FinalizeTasksUnits();
