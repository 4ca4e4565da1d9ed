// The intrinsic functions, called from script text.

#include "script_expression_support.h"

#include "pressbench/script/engine/engine.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

// One script and the value it should leave in r. Name becomes part of the test name, and Kind is
// checked on its own because a text like 3 fits both varInteger and varInt64.
struct TIntrinsicCase
{
    const char* Name;
    const char* Program;  // sets r
    TVarKind Kind;
    const char* Text;  // r as text
};

// Runs Program and answers the value of r.
Variant RunForR(const QString& Program)
{
    // The engine ends with this function, so callers look at the value after the engine that
    // produced it is gone.
    THtScriptParser Engine(Program);
    Engine.Parse();
    Engine.Run();
    return Engine.GetVar(QStringLiteral("r"));
}

class ScriptIntrinsicsValue : public testing::TestWithParam<TIntrinsicCase>
{};

// Covers the intrinsics that succeed; a script error would leave RunForR as an exception and fail
// the row.
TEST_P(ScriptIntrinsicsValue, GivesValue)
{
    const TIntrinsicCase& C = GetParam();
    const Variant R = RunForR(QString::fromUtf8(C.Program));
    EXPECT_EQ(R.Kind(), C.Kind);
    // Rows that expect Null or an object leave Text empty and are judged by their kind alone.
    if (!R.IsNull() && !R.IsObject()) {
        EXPECT_EQ(R.ToString(), QString::fromUtf8(C.Text));
    }
}

// A range in a literal becomes a nested pair, so [1..3] gives a[0][1] = 3. Decode compares its
// first argument with the pairs that follow; a single argument left over is the default, otherwise
// the result is Null. Max of 2 and 2.0 returns the second, hence varDouble. Inc(i) * 10 + i with i
// = 5 gives 6 * 10 + 6 = 66, as i is read after the increment. Delete(r, 2, 3) counts from 1 and
// removes bcd. SetLengthKeepsElements adds the kept a[1] = 2 to the new length 2.
INSTANTIATE_TEST_SUITE_P(
    ScriptIntrinsics, ScriptIntrinsicsValue,
    testing::Values(TIntrinsicCase{"MakeArray", "a := makearray(1, 'a', scripter); r := length(a);", varInteger, "3"},
                    TIntrinsicCase{"MakeArrayKeepsObjects", "a := makearray(1, scripter); r := a[1];", varObject, ""},
                    TIntrinsicCase{"RangeInLiteral", "a := [1..3]; r := a[0][1];", varInt64, "3"},
                    TIntrinsicCase{"HighInteger", "r := high(integer);", varInteger, "2147483647"},
                    TIntrinsicCase{"HighByte", "r := high(byte);", varInteger, "255"},
                    TIntrinsicCase{"HighCardinal", "r := high(cardinal);", varLongWord, "4294967295"},
                    TIntrinsicCase{"HighString", "r := high('abc');", varInteger, "3"},
                    TIntrinsicCase{"HighArray", "r := high(makearray(4, 5));", varInteger, "1"},
                    TIntrinsicCase{"LengthString", "r := length('abc');", varInteger, "3"},
                    TIntrinsicCase{"LengthNumber", "r := length(5);", varShortInt, "-1"},
                    TIntrinsicCase{"DecodeMatch", "r := Decode(2, 1, 'one', 2, 'two');", varUString, "two"},
                    TIntrinsicCase{"DecodeNoMatchOdd", "r := Decode(3, 1, 'one', 2, 'two');", varNull, ""},
                    TIntrinsicCase{"DecodeDefault", "r := Decode(3, 1, 'one', 'other');", varUString, "other"},
                    TIntrinsicCase{"DecodeInExpression", "r := 'x' + Decode(2, 1, 'one', 2, 'two');", varUString,
                                   "xtwo"},
                    TIntrinsicCase{"MaxTieGivesSecond", "r := Max(2, 2.0);", varDouble, "2"},
                    TIntrinsicCase{"MinTie", "r := Min(1, 1);", varInteger, "1"},
                    TIntrinsicCase{"MaxIntegers", "r := Max(3, 7);", varInteger, "7"},
                    TIntrinsicCase{"MinTexts", "r := Min('b', 'a');", varUString, "a"},
                    TIntrinsicCase{"Iif", "r := Iif(1 > 0, 'y', 'n');", varUString, "y"},
                    TIntrinsicCase{"IfThenElse", "r := IfThen(false, 'y', 'n');", varUString, "n"},
                    TIntrinsicCase{"InRange", "r := InRange(5, 1, 10);", varBoolean, "True"},
                    TIntrinsicCase{"OutOfRange", "r := InRange(11, 1, 10);", varBoolean, "False"},
                    TIntrinsicCase{"StrIn", "r := StrIn('b', 'a', 'b');", varBoolean, "True"},
                    TIntrinsicCase{"AssignedNil", "r := Assigned(nil);", varBoolean, "False"},
                    TIntrinsicCase{"AssignedObject", "r := Assigned(scripter);", varBoolean, "True"},
                    TIntrinsicCase{"Format", "r := Format('%d-%s-%.2f', [7, 'x', 1.5]);", varUString, "7-x-1.50"},
                    TIntrinsicCase{"IncVariable", "i := 5; r := Inc(i) * 10 + i;", varInteger, "66"},
                    TIntrinsicCase{"IncBy", "i := 5; Inc(i, 3); r := i;", varInteger, "8"},
                    TIntrinsicCase{"IncText", "i := '4'; Inc(i); r := i;", varInteger, "5"},
                    TIntrinsicCase{"Dec", "i := 5; Dec(i, 2); r := i;", varInteger, "3"},
                    TIntrinsicCase{"Delete", "r := 'abcdef'; Delete(r, 2, 3);", varUString, "aef"},
                    TIntrinsicCase{"DeleteBeyondEnd", "r := 'abc'; Delete(r, 3, 10);", varUString, "ab"},
                    TIntrinsicCase{"Insert", "r := 'ad'; Insert('bc', r, 2);", varUString, "abcd"},
                    TIntrinsicCase{"SetLengthDeclaredArray", "var a: array of string; SetLength(a, 3); r := length(a);",
                                   varInteger, "3"},
                    TIntrinsicCase{"SetLengthKeepsElements",
                                   "a := makearray(1, 2, 3); SetLength(a, 2); r := a[1] + length(a);", varInteger, "4"},
                    TIntrinsicCase{"SetLengthPadsText", "r := 'ab'; SetLength(r, 4); r := length(r);", varInteger, "4"},
                    TIntrinsicCase{"FreeAndNilOfNothing", "var x: variant = null; begin FreeAndNil(x); r := 1; end",
                                   varInteger, "1"},
                    TIntrinsicCase{"FreeAndNilLeavesHostObjects",
                                   "s := scripter; FreeAndNil(s); r := Assigned(scripter);", varBoolean, "True"},
                    TIntrinsicCase{"Eval", "r := Eval('1 + 2');", varInteger, "3"},
                    TIntrinsicCase{"ExceptionMessageOutsideHandler", "r := ExceptionMessage();", varUString, ""}),
    [](const testing::TestParamInfo<TIntrinsicCase>& I) { return std::string(I.param.Name); });

// A script that must fail. MessageStart needs to hold only the beginning of the message, so most
// rows can leave out the position that follows.
struct TIntrinsicError
{
    const char* Name;
    const char* Program;
    const char* MessageStart;
};

class ScriptIntrinsicsError : public testing::TestWithParam<TIntrinsicError>
{};

TEST_P(ScriptIntrinsicsError, RaisesMessage)
{
    const TIntrinsicError& C = GetParam();
    // The value of r plays no part here; the script is run for its error message alone.
    const QString Message = ScriptErrorOf([&] { RunForR(QString::fromUtf8(C.Program)); });
    EXPECT_TRUE(Message.startsWith(QString::fromUtf8(C.MessageStart))) << Message.toStdString();
}

// Inc, Dec, Delete, Insert and SetLength write their result back, so they insist on a variable.
// The two length rows lie on either side of the accepted range: -1 and 2000000000. Calling
// jquery() is reported under the name $, the other spelling of the same function. The
// instantiation prefix repeats that of the value table, which GoogleTest accepts because the
// fixture is a different one.
INSTANTIATE_TEST_SUITE_P(
    ScriptIntrinsics, ScriptIntrinsicsError,
    testing::Values(
        TIntrinsicError{"IncOfLiteral", "r := Inc(5);", "Variable required for Inc procedure at line 0"},
        TIntrinsicError{"DecOfLiteral", "Dec(5);", "Variable required for Dec procedure"},
        TIntrinsicError{"DeleteOfLiteral", "Delete('abc', 1, 1);", "Variable required for Delete procedure"},
        TIntrinsicError{"InsertIntoLiteral", "Insert('a', 'b', 1);", "Variable required for Insert procedure"},
        TIntrinsicError{"SetLengthOfNumber", "i := 1; SetLength(i, 2);",
                        "SetLength works for string or array variables only"},
        TIntrinsicError{"SetLengthNegative", "s := 'a'; SetLength(s, -1);", "Length -1 is out of range"},
        TIntrinsicError{"SetLengthHuge", "s := 'a'; SetLength(s, 2000000000);", "Length 2000000000 is out of range"},
        TIntrinsicError{"JQueryOutsideDocument", "r := $('div');",
                        "JQuery $() function is available only inside HTML document"},
        TIntrinsicError{"JQueryWithoutArguments", "r := jquery();", "Parameter count mismatch for function $"},
        TIntrinsicError{"FreeAndNilOfNumber", "x := 1; FreeAndNil(x);", "Object instance expected"},
        TIntrinsicError{"ReleaseObjectOfNumber", "r := ReleaseObject(1);", "Object instance expected"},
        TIntrinsicError{"FormatWithoutArray", "r := Format('%d', 1);", "Variant is not an array"},
        TIntrinsicError{"FormatWithoutValues", "r := Format('%d');", "Parameter count mismatch for function Format"}),
    [](const testing::TestParamInfo<TIntrinsicError>& I) { return std::string(I.param.Name); });

}  // namespace

TEST(ScriptIntrinsics, IncFiresTheWriteHook)
{
    THtScriptParser Engine(QStringLiteral("i := 1; Inc(i);"));
    int Writes = 0;
    // Set before Run so that the very first assignment is seen too. Filtering by name keeps writes
    // to other variables out of the count.
    Engine.Hooks.OnSetVar = [&](TExVariable& V) {
        if (V.Name() == u"i")
            ++Writes;
    };
    Engine.Parse();
    Engine.Run();
    // One write comes from i := 1 and one from Inc, so Inc has to go through the same hook as a
    // plain assignment.
    EXPECT_EQ(Writes, 2);
    EXPECT_EQ(Engine.GetVar(QStringLiteral("i")).ToInt32(), 2);
}

TEST(ScriptIntrinsics, ReleaseObjectHandsTheObjectBack)
{
    THtScriptParser Engine(QStringLiteral("r := ReleaseObject(o);"));
    // CreateObject places the new object under the engine's ownership, which the script then gives
    // up.
    QObject* Obj = Engine.CreateObject(new QObject);
    Engine.SetObj(QStringLiteral("o"), Obj);
    Engine.Parse();
    Engine.Run();
    // The script has already released the object, so a second release from the host finds nothing
    // and answers false. Ownership now lies with the test, which has to delete the object itself.
    EXPECT_FALSE(Engine.ReleaseObject(Obj));  // no longer the engine's
    delete Obj;
}

TEST(ScriptIntrinsics, FreeAndNilFreesEngineObjects)
{
    THtScriptParser Engine(QStringLiteral("FreeAndNil(o);"));
    // QPointer turns null when its object is destroyed, so the test can see the deletion without
    // touching freed memory.
    QPointer<QObject> Obj = Engine.CreateObject(new QObject);
    Engine.SetObj(QStringLiteral("o"), Obj);
    Engine.Parse();
    Engine.Run();
    EXPECT_TRUE(Obj.isNull());
    // Freeing alone is not enough: the script variable must be cleared too, so that it does not
    // keep the old address.
    EXPECT_TRUE(Engine.GetVar(QStringLiteral("o")).IsNull());
}
