// Evaluation: operator results by value kinds, short-circuit, variables,
// assignment mode, re-entrant and concurrent evaluation.

#include "script_expression_support.h"

#include "pressbench/script/engine/object_handles.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct TResultCase
{
    const char* Text;
    Variant Expected;
};

TEST(ScriptEval, OperatorResults)
{
    const TResultCase Cases[] = {
        {"7 + 3", Variant(10)},
        {"2147483647 + 1", Variant(std::int32_t(INT32_MIN))},
        {"-2147483647 - 2", Variant(std::int32_t(INT32_MAX))},
        {"65536 * 65536", Variant(0)},
        {"3000000000 + 3000000000", Variant(std::int64_t(6000000000))},
        {"3000000000 + 1", Variant::OfInteger(varLongWord, 3000000001)},
        {"3000000000 + -1", Variant::OfInteger(varLongWord, 2999999999)},
        {"'5' + 1", Variant(6.0)},
        {"'abc' + 1", Variant(1.0)},
        {"'a' + 'b'", Variant("ab")},
        {"'6' / '3'", Variant(2.0)},
        {"10 - '4'", Variant(6.0)},
        {"'3' * 2", Variant(6.0)},
        {"-'2'", Variant(-2.0)},
        {"1.5 + 1.25", Variant(2.75)},
        {"1.5 + 1", Variant(2.5)},
        {"7 div 2", Variant(3)},
        {"-7 div 2", Variant(-3)},
        {"7 mod 2", Variant(1)},
        {"7 / 2", Variant(3.5)},
        {"False or 5", Variant(true)},
        {"True or False", Variant(true)},
        {"1 or 2", Variant(3)},
        {"6 and 3", Variant(2)},
        {"1 shl 4", Variant(16)},
        {"not True", Variant(false)},
        {"1 = '1'", Variant(true)},
        {"'a' = 'a'", Variant(true)},
        {"'a' = 'A'", Variant(false)},
        {"'a' <> 'A'", Variant(true)},
        {"2 < 10", Variant(true)},
        {"'2' < '10'", Variant(false)},
        {"'7' > 5", Variant(true)},
        {"3 in [1..5]", Variant(true)},
        {"'c' in ['a'..'z']", Variant(true)},
        {"'C' in ['a'..'z']", Variant(false)},
        {"2 in [1, 3]", Variant(false)},
        {"2 not in [1, 3]", Variant(true)},
        {"-3 in [-5..(-1)]", Variant(true)},
        {"0 in [-5..(-1)]", Variant(false)},
        {"2 in []", Variant(false)},
        {"5 is integer", Variant(true)},
        {"'5' is integer", Variant(false)},
        {"nil = nil", Variant(true)},
    };
    for (const TResultCase& C : Cases) {
        const Variant Result = EvalText(QString::fromUtf8(C.Text));
        EXPECT_TRUE(Result.Identical(C.Expected))
            << C.Text << ": kind " << Result.Kind() << " value " << qPrintable(Result.ToString());
    }
}

TEST(ScriptEval, RuntimeErrors)
{
    const TResultCase Cases[] = {
        {"1 + 'abc'", Variant()},
        {"1 div 0", Variant("Division by zero at line 0 \r\n")},
        {"1 mod 0", Variant("Division by zero at line 0 \r\n")},
        {"1 / 0", Variant("Floating point division by zero at line 0 \r\n")},
        {"1.5 / 0.0", Variant("Floating point division by zero at line 0 \r\n")},
        {"5 +", Variant("Error in expression")},
        {"x", Variant("Variable x is not initialized at line 0 \r\n")},
        {"x.Count", Variant("Object instance expected. Method: Count at line 0 \r\n")},
        {"nosuch(1)", Variant("Function nosuch not found at line 0 \r\n")},
    };
    for (const TResultCase& C : Cases) {
        const QString Message = ScriptErrorOf([&] { EvalText(QString::fromUtf8(C.Text)); });
        if (C.Expected.IsEmpty())
            EXPECT_TRUE(Message.contains(u" at line 0 ")) << C.Text << ": " << qPrintable(Message);
        else
            EXPECT_EQ(Message, C.Expected.RawText()) << C.Text;
    }
}

TEST(ScriptEval, OperandVariablesKeepTheirValues)
{
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("10 - s"));
    Ex->SetVar(QStringLiteral("s"), Variant("4"));
    EXPECT_TRUE(Ex->Calc().Identical(Variant(6.0)));
    EXPECT_TRUE(Ex->GetVar(QStringLiteral("s")).Identical(Variant("4")));

    const auto Sum = TScriptExpression::CreateAndParse(QStringLiteral("x + 1"));
    EXPECT_EQ(Sum->Calc().ToInt32(), 1);  // Empty counts as 0
    Sum->SetVar(QStringLiteral("x"), Variant::OfInteger(varByte, 5));
    EXPECT_EQ(Sum->GetVar(QStringLiteral("x")).Kind(), varInteger);
    EXPECT_TRUE(Sum->Calc().Identical(Variant(6)));
    Sum->SetVar(QStringLiteral("unknown"), Variant(1));
    EXPECT_TRUE(Sum->GetVar(QStringLiteral("unknown")).IsEmpty());

    const auto Date = TScriptExpression::CreateAndParse(QStringLiteral("d + 1"));
    Date->SetVar(QStringLiteral("d"), Variant::OfDate(100.5));
    EXPECT_TRUE(Date->Calc().Identical(Variant::OfDate(101.5)));
}

TEST(ScriptEval, NilNullAndObjects)
{
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("obj = nil"));
    Ex->SetVar(QStringLiteral("obj"), ObjectToVariant(nullptr));
    EXPECT_TRUE(Ex->Calc().ToBool());
    Ex->SetVar(QStringLiteral("obj"), Variant::Null());  // as after obj.Free
    EXPECT_FALSE(Ex->Calc().ToBool());

    QObject Thing;
    const auto Same = TScriptExpression::CreateAndParse(QStringLiteral("a = b"));
    Same->SetVar(QStringLiteral("a"), ObjectToVariant(&Thing));
    Same->SetVar(QStringLiteral("b"), ObjectToVariant(&Thing));
    EXPECT_TRUE(Same->Calc().ToBool());

    const auto NullCompare = TScriptExpression::CreateAndParse(QStringLiteral("n = 0"));
    NullCompare->SetVar(QStringLiteral("n"), Variant::Null());
    EXPECT_FALSE(NullCompare->Calc().ToBool());
}

// Yields the values 1, 2, 3.
class TCountEnumerator : public THtScriptEnumerator
{
public:
    bool Next() override { return ++FValue <= 3; }
    void GetCurrent(Variant& Value) override { Value = Variant(FValue); }

private:
    int FValue = 0;
};

TEST(ScriptEval, InOnHostObjects)
{
    QTimer Holder;
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("n in list"));
    Ex->SetVar(QStringLiteral("list"), ObjectToVariant(&Holder));
    Ex->SetVar(QStringLiteral("n"), Variant(2));
    EXPECT_EQ(ScriptErrorOf([&] { Ex->Calc(); }), u"No enumerator found for class QTimer at line 0 \r\n");

    auto Class = std::make_unique<TScriptClass>(QStringLiteral("TTimer"), &QTimer::staticMetaObject);
    Class->EnumeratorClass = [](QObject&) { return std::make_unique<TCountEnumerator>(); };
    Ex->Parser().AddClass(std::move(Class));
    EXPECT_TRUE(Ex->Calc().ToBool());
    Ex->SetVar(QStringLiteral("n"), Variant(4));
    EXPECT_FALSE(Ex->Calc().ToBool());
}

// A host routine that counts its calls and answers its argument.
struct TCountedCall
{
    int Calls = 0;
    TMagicFunc Func()
    {
        return [this](THtScriptParser&, TScriptStack& Params, int Top, int, Variant& Res) {
            ++Calls;
            Res = Params[size_t(Top)]->Value();
        };
    }
};

TEST(ScriptEval, AndSkipsItsRightOperand)
{
    struct TCase
    {
        const char* Text;
        bool A;
        int Calls;
        bool Result;
    };
    const TCase Cases[] = {{"a and f(True)", false, 0, false},
                           {"a and f(True)", true, 1, true},
                           {"a and f(True) and f(False)", false, 1, false},
                           {"a and f(True) and f(False)", true, 2, false},
                           {"a or f(True)", true, 1, true}};
    for (const TCase& C : Cases) {
        const auto Ex = TScriptExpression::CreateAndParse(QString::fromUtf8(C.Text));
        TCountedCall Counter;
        Ex->Parser().RegisterMagicFunc(QStringLiteral("f"), Counter.Func(), 1, QStringLiteral("function f(x): boolean"),
                                       true);
        Ex->SetVar(QStringLiteral("a"), Variant(C.A));
        EXPECT_EQ(Ex->Calc().ToBool(), C.Result) << C.Text;
        EXPECT_EQ(Counter.Calls, C.Calls) << C.Text;
    }
}

TEST(ScriptEval, HaltedEngineDoesNotEvaluate)
{
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("f(1)"));
    TCountedCall Counter;
    Ex->Parser().RegisterMagicFunc(QStringLiteral("f"), Counter.Func(), 1, QString(), true);
    Ex->Parser().FHalt = true;
    EXPECT_TRUE(Ex->Calc().IsEmpty());
    EXPECT_EQ(Counter.Calls, 0);
}

TEST(ScriptEval, AssignmentMode)
{
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("x"));
    Ex->SetAssignment(Variant(5));
    Ex->Calc();
    EXPECT_TRUE(Ex->GetVar(QStringLiteral("x")).Identical(Variant(5)));
    Ex->SetAssignment(Variant(3), eoMul);
    Ex->Calc();
    EXPECT_TRUE(Ex->GetVar(QStringLiteral("x")).Identical(Variant(15)));

    const auto Literal = TScriptExpression::CreateAndParse(QStringLiteral("1"));
    Literal->SetAssignment(Variant(5));
    EXPECT_EQ(ScriptErrorOf([&] { Literal->Calc(); }), u"Variable or property expected at line 0 \r\n");
}

TEST(ScriptEval, ReentrantCalcThroughRecursion)
{
    // down(k) evaluates the same expression again with n = k - 1, so the
    // expression's value at n is n + 1 at every depth.
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("down(n) + 1"));
    std::vector<int> Results;
    TScriptExpression* Self = Ex.get();
    Ex->Parser().RegisterMagicFunc(
        QStringLiteral("down"),
        [&](THtScriptParser&, TScriptStack& Params, int Top, int, Variant& Res) {
            const int k = Params[size_t(Top)]->Value().ToInt32();
            if (k <= 0) {
                Res = Variant(0);
                return;
            }
            Self->SetVar(QStringLiteral("n"), Variant(k - 1));
            Res = Self->Calc();
            Results.push_back(Res.ToInt32() - k);
        },
        1, QString(), true);
    Ex->SetVar(QStringLiteral("n"), Variant(40));
    EXPECT_EQ(Ex->Calc().ToInt32(), 41);
    EXPECT_EQ(Results.size(), 40u);
    for (const int Difference : Results)
        EXPECT_EQ(Difference, 0);
}

TEST(ScriptEval, TwoThreadsEvaluateAtOnce)
{
    std::atomic<int> Wrong{0};
    const auto Work = [&Wrong](int Factor) {
        const auto Ex = TScriptExpression::CreateAndParse(
            QStringLiteral("(value * %1 + 1 > 0) and ('x' + 'y' = 'xy')").arg(Factor));
        const auto Value = TScriptExpression::CreateAndParse(QStringLiteral("value * %1 + 1").arg(Factor));
        for (int i = 0; i < 20000; ++i) {
            Ex->SetVar(QStringLiteral("value"), Variant(double(i)));
            Value->SetVar(QStringLiteral("value"), Variant(i));
            if (!Ex->Calc().ToBool() || Value->Calc().ToInt32() != i * Factor + 1)
                ++Wrong;
        }
    };
    std::thread First(Work, 2);
    std::thread Second(Work, 3);
    First.join();
    Second.join();
    EXPECT_EQ(Wrong.load(), 0);
}

}  // namespace
