#pragma once
// Failures of the canvas contract.

#include "platform/core/errors.h"

// An operation that a canvas class must implement was called on a class
// that does not.
DECLARE_EXCEPTION(EHtAbstractError, Exception)
// A drawing object of another back-end was handed to a canvas that needs
// its own kind.
DECLARE_EXCEPTION(EHtInvalidCast, Exception)
// Other canvas failures with the message of the operation.
DECLARE_EXCEPTION(EHtCanvasError, Exception)
