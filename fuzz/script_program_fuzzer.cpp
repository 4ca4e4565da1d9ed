// Script programs and units as a host hands them to an engine: the input is
// parsed in tolerant mode (syntax errors become warnings), compiled and run
// with a step budget; the routines it declares are then called by name.
// Units named in `uses` get the input's text once more. No native library
// is allowed, so `external` routines never load anything, and the library
// keeps to in-memory entries: no files, processes, network or sleeping.

#include "fuzz_support.h"

#include "pressbench/script/engine/engine.h"
#include "pressbench/script/library/library_support.h"

namespace {

constexpr std::int64_t StepBudget = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Restricted = [] {
        RestrictLibrary(capPure | capNative | capEngine);
        return true;
    }();
    (void)Restricted;
    const QString Text = fuzz::Text(Data, Size);
    THtScriptParser Engine(Text);
    Engine.TolerantMode = true;
    Engine.StepBudget = StepBudget;
    Engine.MaxCallDepth = 64;
    Engine.OnGetUnit = [&Text](THtScriptParser&, const QString&, QString& UnitText) {
        UnitText = Text;
        return true;
    };
    fuzz::Quietly([&] { Engine.Parse(); });
    fuzz::Quietly([&] { Engine.Compile(); });
    fuzz::Quietly([&] { Engine.Run(); });
    for (const char* Name : {"main", "f", "test"})
        fuzz::Quietly([&] { Engine.RunFunctionIfExists(QString::fromLatin1(Name), {Variant(3), Variant("x")}); });
    fuzz::Quietly([&] { Engine.Evaluate(QStringLiteral("x + 1")); });
    return 0;
}
