#pragma once
// The XLS sample read in this process, freexl called directly. Only for a
// caller that trusts its freexl with the file: the fuzz harness links a
// stand-in for the library, so the reader's own checks and conversions run
// where their coverage counts. Everyone else calls ReadSampleXLS, which runs
// freexl in a child process.

#include "platform/workbook/sample_workbook.h"

TSampleSheet ReadSampleXLSInProcess(const QString& FileName, const TSampleLimits& Limits = {});
