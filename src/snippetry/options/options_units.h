#pragma once
// Start-up of the converter options library. The crash report handlers and
// the file-list disposer stay until the process ends.

void InitializeOptionsUnits();
