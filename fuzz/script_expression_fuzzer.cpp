// Formulas of spreadsheet conditional formats: the input's first line is the
// expression (UTF-8, or raw UTF-16 after a 0x01 byte), parsed as a
// standalone expression in the document profile; every variable it declared
// gets the rest of the input as text, then as a number, and the expression
// is evaluated each time, as the reader does for every cell.

#include "fuzz_support.h"

#include "pressbench/script/engine/expression.h"

namespace {

void CalcWith(TScriptExpression& Ex, const Variant& Value)
{
    TExVariables& Vars = Ex.Parser().Vars();
    for (int i = 0; i < Vars.Count(); ++i)
        Ex.SetVar(Vars.GetVar(i)->Name(), Value);
    try {
        Ex.Calc();
    } catch (const EHtScriptException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    QString Formula;
    QString Rest;
    fuzz::SplitFirstLine(fuzz::Text(Data, Size), Formula, Rest);
    std::unique_ptr<TScriptExpression> Ex;
    try {
        Ex = TScriptExpression::CreateAndParse(Formula);
    } catch (const EHtScriptException&) {
        return 0;
    }
    CalcWith(*Ex, Variant(Rest));
    CalcWith(*Ex, Variant(double(Rest.size()) - 3.5));
    CalcWith(*Ex, Variant(std::int32_t(Size)));
    return 0;
}
