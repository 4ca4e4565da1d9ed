#pragma once
// Start-up of the mail pages: "MailHeader", "MailFooter" and "MailCSS".
// Finalization takes them back.

void InitializeTasksUiUnits();
void FinalizeTasksUiUnits();

// The registrations of the page units, called by InitializeTasksUiUnits.
void RegisterMailHeaderFooterPages();
void RegisterMailCssPage();
