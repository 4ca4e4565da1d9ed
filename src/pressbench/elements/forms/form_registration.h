#pragma once
// Start-up of the form-and-frames tags.

// Registers "frameset", "frame", "label", "!", "fieldset", "input",
// "select" and "textarea" with their element classes (again harmlessly).
void RegisterFormClasses();
