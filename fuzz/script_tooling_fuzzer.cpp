// Script text in an editor: parsed in tolerant mode and compiled, which runs
// the compile-time type checks; then completion lists, hints and the
// expression lookup at positions spread over the text, and the translation
// to JavaScript. Nothing runs the script. Failures must be the engine's
// exceptions, never a crash.

#include "fuzz_support.h"

#include "pressbench/script/engine/engine.h"

#include <QStringList>

#include <algorithm>

namespace {

// Positions asked per input; spread over the text.
constexpr int Probes = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Text = fuzz::Text(Data, Size);
    THtScriptParser Engine(Text);
    Engine.TolerantMode = true;
    fuzz::Quietly([&] { Engine.Parse(); });
    fuzz::Quietly([&] { Engine.Compile(); });
    const int Length = int(Text.size());
    const int Step = std::max(1, Length / Probes);
    for (int Pos = 0; Pos <= Length + 1; Pos += Step) {
        QStringList L;
        fuzz::Quietly([&] { Engine.GetCompletionAt(Engine.MainUnit(), Pos, L, QString()); });
        fuzz::Quietly([&] { Engine.GetCompletionAt(Engine.MainUnit(), Pos, L, QStringLiteral("s")); });
        fuzz::Quietly([&] { Engine.GetVariableCompletionAt(Engine.MainUnit(), Pos, L, QString()); });
        fuzz::Quietly([&] { Engine.GetFunctionHintAt(Engine.MainUnit(), Pos); });
    }
    fuzz::Quietly([&] { Engine.AsJScript(); });
    return 0;
}
