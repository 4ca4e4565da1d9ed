// PostScript from documents: Type 1 font programs and calculator functions.
// A first byte with the top bit set runs the rest as a calculator function
// (the program's procedure evaluated on two inputs); other inputs are read
// as a Type 1 font. A run ends with a result or an exception, within its
// operation budget.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/fonts/ps_processor.h"

namespace {

void RunCalculator(const QByteArray& Program)
{
    TPSProcessor P(Program);
    P.CalculatorMode = true;
    P.OperationBudget = fuzz::PSOperationBudget;
    P.Execute();
    const PPSStackItem Function = P.Stack().Pop();
    for (const double Input : {0.25, 0.75}) {
        P.ClearStack();
        P.Stack().SetNumber(psiNumber, Input);
        P.Stack().SetNumber(psiNumber, 1 - Input);
        P.ExecuteProc(Function);
    }
}

void ReadFont(const QByteArray& Program)
{
    TPSProcessor P(Program);
    P.OperationBudget = fuzz::PSOperationBudget;
    P.ReadFont();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = [] {
        InitHtUtilities();
        InitFontsUnit();
        return true;
    }();
    (void)Started;
    const bool Calculator = Size > 0 && (Data[0] & 0x80);
    try {
        if (Calculator)
            RunCalculator(fuzz::Bytes(Data + 1, Size - 1));
        else
            ReadFont(fuzz::Bytes(Data, Size));
    } catch (const EHtFontException&) {
    }
    return 0;
}
