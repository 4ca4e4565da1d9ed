#pragma once
// The limits of each HTML-to-PDF conversion from the settings file:
//   [Conversion]
//   TimeLimit=600      seconds per document, 0 for none
//   MemoryLimit=0      megabytes the process may hold, 0 for none
//   SourceLimit=1024   megabytes of the main HTML document
// A key that is missing or not a whole number of at least 0 (the source
// limit: at least 1) leaves the built-in default: 600 s, half the machine's
// memory, 1 GiB. A memory limit of the system (ulimit -v, a control group)
// lowers the memory limit further (HtmlToPdfMemoryCeiling).

void ReadConversionLimitSettings();
