#pragma once
// Failures of the PDF writer: a call made in the wrong state, or a value
// outside what the file format or the writer accepts.

#include "platform/core/errors.h"

DECLARE_EXCEPTION(EPdfInvalidOperation, Exception)
DECLARE_EXCEPTION(EPdfInvalidValue, Exception)
