#pragma once
// The program's start-up registrations, run before the application object
// and the form are made.

void InitializePressbenchUnits();

// Frees what InitializePressbenchUnits set up; called when the program ends.
void FinalizePressbenchUnits();
