// Parsing expressions into postfix items, the parse errors and the
// bookkeeping operations.

#include "script_expression_support.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

namespace {

struct TPostfixCase
{
    const char* Text;
    const char* Items;
};

TEST(ScriptExpression, ItemsInPostfixOrder)
{
    const TPostfixCase Cases[] = {TPostfixCase{"1 + 2 * 3", "i:1 i:2 i:3 eoMul eoPlus"},
                                  TPostfixCase{"a - b - c", "a b eoMinus c eoMinus"},
                                  TPostfixCase{"not a and b", "a eoNot ?4 b eoAnd"},
                                  TPostfixCase{"-x * 2", "x eoUnarMinus i:2 eoMul"},
                                  TPostfixCase{"x = -y", "x y eoUnarMinus eoEq"},
                                  TPostfixCase{"- -x", "x eoUnarMinus eoUnarMinus"},
                                  TPostfixCase{"+x", "x"},
                                  TPostfixCase{"(1 + 2) * 3", "i:1 i:2 eoPlus i:3 eoMul"},
                                  TPostfixCase{"a or b and c", "a b ?4 c eoAnd eoOr"},
                                  TPostfixCase{"a and b and c", "a b eoAnd ?5 c eoAnd"},
                                  TPostfixCase{"a or b", "a b eoOr"},
                                  TPostfixCase{"2147483646", "i:2147483646"},
                                  TPostfixCase{"2147483647", "l:2147483647"},
                                  TPostfixCase{"5000000000", "l:5000000000"},
                                  TPostfixCase{"-2147483647", "l:2147483647 eoUnarMinus"},
                                  TPostfixCase{"1.5e3", "f:1500"},
                                  TPostfixCase{"'it''s'", "'it's'"},
                                  TPostfixCase{"a not in [1, 2]", "a i:1 i:2 _createarray/2 eoNotIn"},
                                  TPostfixCase{"3 in [1..5]", "i:3 i:1 i:5 eoRange _createarray/1 eoIn"},
                                  TPostfixCase{"[]", "_createarray/0"},
                                  TPostfixCase{"f()", "f/0"},
                                  TPostfixCase{"f((a))", "a f/1"},
                                  TPostfixCase{"f(a, [1, 2])", "a i:1 i:2 _createarray/2 f/2"},
                                  TPostfixCase{"x[1]", "x i:1 .[/1"},
                                  TPostfixCase{"obj.Items[2]", "obj i:2 .Items/1"},
                                  TPostfixCase{"obj.Count + 1", "obj .Count/0 i:1 eoPlus"},
                                  TPostfixCase{"obj.Add(1, 2).Name", "obj i:1 i:2 .Add/2 .Name/0"},
                                  TPostfixCase{"x^", "x eoRef"},
                                  TPostfixCase{"@x", "x eoAddress"},
                                  TPostfixCase{"x is integer", "x i:3 eoIs"},
                                  TPostfixCase{"nil", "i:0"},
                                  TPostfixCase{"a <= b shl 2", "a b i:2 eoShl eoLessEq"},
                                  TPostfixCase{"True xor (1 > 2)", "true i:1 i:2 eoAbove eoXor"}};
    for (const TPostfixCase& C : Cases)
        EXPECT_EQ(DescribeItems(*TScriptExpression::CreateAndParse(QString::fromUtf8(C.Text))),
                  QString::fromUtf8(C.Items))
            << C.Text;
}

TEST(ScriptExpression, ConstantsAndRoutinesOfTheEngine)
{
    THtScriptParser Engine(QStringLiteral("@Twice + Limit + Missing + Nothing"));
    Engine.UseGlobal(THtScriptGlobal::Instance());
    Engine.RegisterMagicFunc(QStringLiteral("Twice"), {}, 1, QStringLiteral("function Twice(x: integer): integer"),
                             true);
    Engine.RegisterConst(QStringLiteral("Limit"), Variant(2.5));
    Engine.RegisterConst(QStringLiteral("Nothing"), Variant::Null());
    const auto Ex = ParseWith(Engine);
    EXPECT_EQ(DescribeItems(*Ex), u"@Twice f:2.5 eoPlus missing eoPlus null eoPlus");
}

TEST(ScriptExpression, ClassNameBeforeMemberCall)
{
    THtScriptParser Engine(QStringLiteral("TThing.Create"));
    Engine.AddClass(std::make_unique<TScriptClass>(QStringLiteral("TThing"), &QObject::staticMetaObject));
    const auto Ex = ParseWith(Engine);
    EXPECT_EQ(DescribeItems(*Ex), u"none .Create/0");
    EXPECT_EQ(Ex->GetItem(1).ScriptClass->Name(), u"TThing");
    EXPECT_EQ(Ex->GetItem(1).ScriptPos.X, 7);  // the "."
}

struct TEndCase
{
    const char* Text;
    const char* Items;
    int CurrentPos;  // start of the token left current for the caller
};

TEST(ScriptExpression, EndsBeforeTheFirstTokenThatCannotContinue)
{
    const TEndCase Cases[] = {{"a) + 1", "a", 2}, {"a, b", "a", 2}, {"a index", "a", 3},
                              {"x := 1", "x", 3}, {"a; b", "a", 2}, {"a then b", "a", 3}};
    for (const TEndCase& C : Cases) {
        THtScriptParser Engine(QString::fromUtf8(C.Text));
        const auto Ex = ParseWith(Engine);
        EXPECT_EQ(DescribeItems(*Ex), QString::fromUtf8(C.Items)) << C.Text;
        EXPECT_EQ(Engine.Tokenizer()->Token.StartPos, C.CurrentPos) << C.Text;
        EXPECT_EQ(Ex->ScriptEnd, Engine.Tokenizer()->Token.StartPos - 1) << C.Text;
    }
}

struct TErrorCase
{
    const char* Text;
    const char* Message;
};

TEST(ScriptExpression, ParseErrorsCarryMessageAndLine)
{
    const TErrorCase Cases[] = {
        {"(a", ") expected at line 1"},
        {"[1, 2", ") expected at line 1"},
        {"(a]", ") expected at line 1"},
        {"[a)", "] expected at line 1"},
        {"a b", "Operation expected but b found at line 1"},
        {"1 'x'", "Operation expected but 'x' found at line 1"},
        {"x[1, 2]", "Multidimension arrays are not supported at line 1"},
        {"a < > b", "Expression expected at line 1"},
        {"a. 5", "Method name expected at line 1"},
        {"^", "Item index out of range at line 1"},
        {"1^", "Variable expected at line 1"},
        {"a & b", "Unknown Operation & at line 1"},
        {"a == b", "Unknown Operation == at line 1"},
        {"(a) b", "; expected at line 1"},
        {"\n\nfor", "; expected at line 3"},
    };
    for (const TErrorCase& C : Cases)
        EXPECT_EQ(ScriptErrorOf([&] { TScriptExpression::CreateAndParse(QString::fromUtf8(C.Text)); }),
                  QString::fromUtf8(C.Message))
            << C.Text;
}

TEST(ScriptExpression, ParseErrorKnowsItsPosition)
{
    try {
        TScriptExpression::CreateAndParse(QStringLiteral("1 +\n(2"));
        FAIL() << "no error";
    } catch (const EHtScriptException& E) {
        EXPECT_EQ(E.Line, 1);
        EXPECT_GT(E.SourcePos, 0);
    }
}

TEST(ScriptExpression, ParameterCountOfBoundRoutines)
{
    THtScriptParser Engine(QStringLiteral("f(1, 2)"));
    Engine.RegisterMagicFunc(QStringLiteral("f"), {}, 1, QStringLiteral("function f(a: integer): integer"), true);
    EXPECT_EQ(ScriptErrorOf([&] { ParseWith(Engine); }),
              u"Parameter count mismatch for function f. Expected 1 found 2\r\nfunction f(a: integer): integer at "
              u"line 1");
}

TEST(ScriptExpression, TolerantModeRecordsErrorsAndGoesOn)
{
    for (const char* Text : {"(a", "^", "a b", "x[1, 2]", "a & b", "1^ + 2"}) {
        THtScriptParser Engine(QString::fromUtf8(Text));
        Engine.TolerantMode = true;
        EXPECT_NO_THROW(ParseWith(Engine)) << Text;
        EXPECT_EQ(Engine.MainUnit()->Warnings().size(), 1U) << Text;
    }
}

TEST(ScriptExpression, UndeclaredVariableWhenDeclarationsAreRequired)
{
    THtScriptParser Engine(QStringLiteral("x + 1"));
    Engine.Options = soRequireVarDeclaration;
    EXPECT_EQ(ScriptErrorOf([&] { ParseWith(Engine); }), u"Variable 'x' not declared at line 1");

    THtScriptParser Tolerant(QStringLiteral("x + 1"));
    Tolerant.Options = soRequireVarDeclaration;
    Tolerant.TolerantMode = true;
    ParseWith(Tolerant);
    EXPECT_NE(Tolerant.FindVariable(QStringLiteral("x"), false), nullptr);
    EXPECT_EQ(Tolerant.MainUnit()->Warnings().size(), 1U);
}

TEST(ScriptExpression, NestingIsLimited)
{
    const auto Nested = [](int Depth) { return QString(Depth, u'(') + QStringLiteral("1") + QString(Depth, u')'); };
    EXPECT_EQ(EvalText(Nested(256)).ToInt32(), 1);
    EXPECT_EQ(ScriptErrorOf([&] { EvalText(Nested(257)); }), u"Expression nested deeper than 256 levels at line 1");
    EXPECT_EQ(ScriptErrorOf([&] { EvalText(Nested(100000)); }), u"Expression nested deeper than 256 levels at line 1");
    EXPECT_EQ(ScriptErrorOf([&] { EvalText(QString(100000, u'[')); }),
              u"Expression nested deeper than 256 levels at line 1");
}

TEST(ScriptExpression, BookkeepingOperations)
{
    struct TConstCase
    {
        const char* Text;
        bool Constant;
    };
    for (const TConstCase& C : {TConstCase{"'x'", true}, TConstCase{"3.5", true}, TConstCase{"x", false},
                                TConstCase{"1 + 2", false}, TConstCase{"True", true}})
        EXPECT_EQ(TScriptExpression::CreateAndParse(QString::fromUtf8(C.Text))->IsConstant(), C.Constant) << C.Text;

    EXPECT_EQ(TScriptExpression::CreateAndParse(QStringLiteral("1 + 2"))->ItemsLength(), 4);
    EXPECT_EQ(TScriptExpression::CreateAndParse(QStringLiteral("1 + 2 + 3"))->ItemsLength(), 8);
    EXPECT_TRUE(TScriptExpression::CreateAndParse(QStringLiteral(" "))->Empty());

    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("1 + 'a' + 2.5 + True + x"));
    EXPECT_EQ(Ex->AsString(), u"1 a eoPlus 2.5 eoPlus -1 eoPlus eoPlus ");
    EXPECT_THROW(Ex->GetItem(Ex->ItemsCount()), EListError);
    EXPECT_THROW(Ex->GetItem(-1), EListError);

    TScriptExpression Unbound;
    EXPECT_EQ(ScriptErrorOf([&] { Unbound.Parser(); }), u"Parser not created or assigned to expression");
}

TEST(ScriptExpression, StandaloneExpressionDeclaresItsVariables)
{
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("value>5"));
    ASSERT_NE(Ex->Parser().FindVariable(QStringLiteral("value"), false), nullptr);
    EXPECT_EQ(Ex->Line, 0);
}

TEST(ScriptExpression, StringsJoinedFromLiterals)
{
    // 'abc' at 1..5, "+" at 7, 'd''e' at 9..14.
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("'abc' + 'd''e' + x"));
    std::int32_t Pos = 10;
    EXPECT_EQ(Ex->GetStringAt(Pos), u"abcd'e");
    EXPECT_EQ(Pos, 4);
    Pos = 100;
    EXPECT_EQ(Ex->GetStringAt(Pos), u"");
    EXPECT_EQ(Pos, 100);

    const TScriptPos Source = Ex->StringPostoScriptPos({4, 6}, 0);
    EXPECT_EQ(Source.X, 10);  // "d"
    EXPECT_EQ(Source.Y, 13);  // "e", after the doubled apostrophe
    const TScriptPos Outside = Ex->StringPostoScriptPos({50, 50}, 0);
    EXPECT_EQ(Outside.X, 1);
    EXPECT_EQ(Outside.Y, 5);
}

}  // namespace
