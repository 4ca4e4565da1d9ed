#pragma once
// Start-up of the foundation library, the first of the program's units.
// What it registers stays until the process ends, so data freed at exit is
// still released.

void InitializeFoundationUnits();
