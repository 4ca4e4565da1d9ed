#pragma once
// Start-up of the wizard library: the scheme check of the project data
// module, the page list's drag cursor, the about box and every page class
// under the name that schemes use. Finalization takes them back.

void InitializeWizardUnits();
void FinalizeWizardUnits();
