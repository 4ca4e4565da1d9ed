#pragma once
// Calls of functions that `external` declarations import from native
// libraries. Only libraries the host has allowed are loaded (never in the
// document profile); the library is loaded on the first call, and a failed
// load is tried again at the next call.

#include "script_func.h"

// Converts the arguments into machine words, calls Func's native entry and
// turns its machine-word result into Res.
void CallExternalFunction(TScriptFunc& Func, THtScriptParser& Sender, TScriptStack& Stack, int StackTop,
                          int AParamCount, Variant& Res);
