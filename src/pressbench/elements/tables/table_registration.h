#pragma once
// Start-up of the table subsystem: its tags join the element registry and
// its answers to the layout's table questions are installed.

// Registers "table", "tr", "td" and "th" and installs the table queries.
void RegisterTableClasses();
