#pragma once
// The intrinsic functions of the built-in library: host routines that see
// their arguments as variables on the evaluation stack (to write back into
// them, take any number of them or reach the engine).

class THtScriptParser;

// Registers every intrinsic (with its declaration text, parameter count and
// result kind) into the global engine Global.
void RegisterIntrinsics(THtScriptParser& Global);

// The most elements or characters SetLength gives a variable.
constexpr int MaxSetLength = 1 << 22;
