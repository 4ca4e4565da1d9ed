#pragma once
// The control factory of the program: hosted controls are widgets of the
// registered control classes on the host window's form.

// Installs the factory the layout engine asks for controls (once; again
// after UninstallControlFactory).
void InstallControlFactory();
void UninstallControlFactory();
