#pragma once
// Start-up of the engine's utility layer: fills the process-wide tables
// (processor features, CRC-32 and UTF-8 tables, entity dictionaries) and
// registers the default zip implementation. Program start calls
// InitHtUtilities once before any engine work; DoneHtUtilities frees them.

#include "platform/core/errors.h"

// Using a table of the utility layer before InitHtUtilities.
DECLARE_EXCEPTION(EHtUtilitiesNotStarted, Exception)

void InitHtUtilities();
void DoneHtUtilities();
bool HtUtilitiesStarted();
