#pragma once
// Invokers of host routines registered with a declaration: the script
// arguments are converted by the declared parameter types, the native
// routine is called, and its result is converted by the declared result
// type. The invoker is chosen once, when the routine is registered.

#include "pressbench/script/engine/script_func.h"

#include "platform/reflection/host_reflection.h"

class THtScriptParser;

// Installs Func.HostCaller over Native: the reflective invoker for array,
// record and by-reference signatures, one of five fast invokers for the
// commonest plain signatures, the general native invoker otherwise.
void SelectHostCaller(TScriptFunc& Func, THostInvoke Native);

// Registers a host routine from its declaration ("Name(A: integer): string",
// no keyword) served by Native, as a global routine of Engine.
TScriptFunc* RegisterNativeFunc(THtScriptParser& Engine, const QString& Declaration, THostInvoke Native, bool Pure,
                                bool AutoFreeResult = false);
