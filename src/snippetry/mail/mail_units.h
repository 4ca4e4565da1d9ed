#pragma once
// Start-up of the mail readers: the EML reader, then the file request that
// opens messages by extension and takes over reading from streams.
// Finalization leaves no reader for streams.

void InitializeMailUnits();
void FinalizeMailUnits();
