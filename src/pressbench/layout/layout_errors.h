#pragma once
// The exception of the layout engine's tree and document operations.

#include "platform/core/errors.h"

DECLARE_EXCEPTION(EHtLayoutException, Exception)
// A broken invariant of the line machinery: "Assertion failure (htmldraw)".
DECLARE_EXCEPTION(EHtLayoutAssertion, Exception)
