#include "pressbench/script/engine/script_errors.h"
#include "pressbench/script/engine/variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using TBinary = Variant (*)(const Variant&, const Variant&);

TEST(ScriptValues, GenericArithmetic)
{
    struct TCase
    {
        const char* Name;
        TBinary Op;
        Variant L;
        Variant R;
        Variant Expected;
    };
    const std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();
    const std::vector<TCase> Cases = {
        {"int+int", VarAdd, std::int32_t(7), std::int32_t(3), std::int32_t(10)},
        {"widens", VarAdd, MaxInt, std::int32_t(1), std::int64_t(2147483648LL)},
        {"int64+int64", VarAdd, std::int64_t(3000000000LL), std::int64_t(3000000000LL), std::int64_t(6000000000LL)},
        {"uint64 range", VarAdd, Variant::OfUInt64(1ULL << 63), std::int32_t(1), Variant::OfUInt64((1ULL << 63) + 1)},
        {"text+text", VarAdd, "a", "b", "ab"},
        {"empty+text", VarAdd, Variant(), "b", "b"},
        {"text+int", VarAdd, "5", std::int32_t(1), 6.0},
        {"int+text", VarAdd, std::int32_t(1), "5", 6.0},
        {"null+int", VarAdd, Variant::Null(), std::int32_t(1), Variant::Null()},
        {"bool+int", VarAdd, true, std::int32_t(1), std::int32_t(0)},
        {"date+int", VarAdd, Variant::OfDate(1.5), std::int32_t(2), Variant::OfDate(3.5)},
        {"date-date", VarSub, Variant::OfDate(3.5), Variant::OfDate(1.0), 2.5},
        {"cur+int", VarAdd, Variant::OfCurrency(15000), std::int32_t(2), Variant::OfCurrency(35000)},
        {"cur*cur", VarMul, Variant::OfCurrency(15000), Variant::OfCurrency(20000), Variant::OfCurrency(30000)},
        {"int-int", VarSub, std::int32_t(2), std::int32_t(5), std::int32_t(-3)},
        {"big product", VarMul, std::int64_t(1LL << 62), std::int64_t(1LL << 62),
         double(1LL << 62) * double(1LL << 62)},
        {"rdiv", VarRDiv, std::int32_t(7), std::int32_t(2), 3.5},
        {"rdiv texts", VarRDiv, "6", "3", 2.0},
        {"div", VarIntDiv, std::int32_t(7), std::int32_t(2), std::int32_t(3)},
        {"div neg", VarIntDiv, std::int32_t(-7), std::int32_t(2), std::int32_t(-3)},
        {"div min", VarIntDiv, std::numeric_limits<std::int64_t>::min(), std::int64_t(-1),
         Variant::OfUInt64(1ULL << 63)},
        {"mod", VarMod, std::int32_t(7), std::int32_t(2), std::int32_t(1)},
        {"mod neg", VarMod, std::int32_t(-7), std::int32_t(2), std::int32_t(-1)},
        {"and bools", VarAnd, true, false, false},
        {"or ints", VarOr, std::int32_t(1), std::int32_t(2), std::int32_t(3)},
        {"xor bools", VarXor, true, false, true},
        {"and int bool", VarAnd, std::int32_t(6), true, std::int32_t(6)},
        {"shl", VarShl, std::int32_t(1), std::int32_t(4), std::int32_t(16)},
        {"shl wraps", VarShl, std::int32_t(1), std::int32_t(31),
         std::int32_t(std::numeric_limits<std::int32_t>::min())},
        {"shl count mod 32", VarShl, std::int32_t(1), std::int32_t(33), std::int32_t(2)},
        {"shr", VarShr, std::int32_t(-1), std::int32_t(28), std::int32_t(15)},
        {"shl int64", VarShl, std::int64_t(1), std::int32_t(40), std::int64_t(1LL << 40)},
    };
    for (const TCase& C : Cases) {
        const Variant Result = C.Op(C.L, C.R);
        EXPECT_TRUE(Result.Identical(C.Expected))
            << C.Name << ": kind " << Result.Kind() << " " << Result.ToString().toStdString();
    }
}

TEST(ScriptValues, UnaryOperations)
{
    const std::vector<std::tuple<Variant (*)(const Variant&), Variant, Variant>> Cases = {
        {VarNot, true, false},
        {VarNot, std::int32_t(0), std::int32_t(-1)},
        {VarNot, Variant::Null(), Variant::Null()},
        {VarNeg, std::int32_t(5), std::int32_t(-5)},
        {VarNeg, std::numeric_limits<std::int32_t>::min(), std::int64_t(2147483648LL)},
        {VarNeg, "2.5", -2.5},
        {VarNeg, Variant::OfCurrency(5), Variant::OfCurrency(-5)},
        {VarNeg, Variant(), std::int32_t(0)},
    };
    for (const auto& [Op, Operand, Expected] : Cases)
        EXPECT_TRUE(Op(Operand).Identical(Expected)) << Operand.ToString().toStdString();
}

TEST(ScriptValues, ArithmeticErrors)
{
    struct TCase
    {
        std::function<void()> Action;
        const char* Message;
    };
    const std::vector<TCase> Cases = {
        {[] { VarAdd(std::int32_t(1), "abc"); }, "Could not convert variant of type (String) into type (Double)"},
        {[] { VarIntDiv(std::int32_t(1), std::int32_t(0)); }, "Division by zero"},
        {[] { VarMod(std::int32_t(1), Variant()); }, "Division by zero"},
        {[] { VarRDiv(1.0, std::int32_t(0)); }, "Floating point division by zero"},
        {[] { VarAdd(Variant::OfArray({}), std::int32_t(1)); }, "Invalid variant operation"},
        {[] { VarMul(Variant::OfRange(1, 2), std::int32_t(1)); }, "Invalid variant operation"},
        {[] { VarAdd(Variant::OfCurrency(std::numeric_limits<std::int64_t>::max()), std::int32_t(1)); },
         "Variant overflow"},
        {[] { Variant(std::int32_t(1)).Element(0); }, "Variant is not an array"},
        {[] { Variant::OfArray({std::int32_t(1)}).Element(1); }, "Variant array index out of bounds"},
    };
    for (const TCase& C : Cases) {
        QString Message;
        try {
            C.Action();
        } catch (const EHtScriptException& E) {
            Message = E.Message();
        }
        EXPECT_EQ(Message, QString::fromUtf8(C.Message));
    }
}

TEST(ScriptValues, OrderingAndEquality)
{
    EXPECT_EQ(VarCompare("a", "b"), TVarOrder::Less);
    EXPECT_EQ(VarCompare("B", "a"), TVarOrder::Less);  // code units
    EXPECT_EQ(VarCompare(std::int32_t(2), "10"), TVarOrder::Less);
    EXPECT_EQ(VarCompare(Variant::OfUInt64(~0ULL), std::int64_t(-1)), TVarOrder::Greater);
    EXPECT_EQ(VarCompare(2.5, std::int32_t(2)), TVarOrder::Greater);
    EXPECT_EQ(VarCompare(Variant::Null(), std::int32_t(0)), TVarOrder::NotComparable);
    EXPECT_EQ(VarCompare(Variant(), std::int32_t(0)), TVarOrder::Equal);
    EXPECT_THROW(VarCompare("abc", std::int32_t(1)), EVariantError);

    EXPECT_TRUE(VarEquals(std::int32_t(1), 1.0));
    EXPECT_TRUE(VarEquals(Variant::Null(), Variant::Null()));
    EXPECT_FALSE(VarEquals(Variant::Null(), std::int32_t(0)));
    EXPECT_FALSE(VarEquals("a", "A"));
    EXPECT_FALSE(VarEquals("abc", std::int32_t(1)));
    EXPECT_TRUE(VarEquals(Variant::OfArray({std::int32_t(1), "x"}), Variant::OfArray({1.0, "x"})));
    EXPECT_TRUE(VarEquals(Variant::OfObject(1ULL << 33), Variant::OfObject(1ULL << 33)));
}

TEST(ScriptValues, CopiesAreDeep)
{
    Variant A = Variant::OfArray({std::int32_t(1), std::int32_t(2)});
    Variant B = A;
    B.SetElement(0, "x");
    EXPECT_TRUE(A.Element(0).Identical(std::int32_t(1)));
    EXPECT_TRUE(B.Element(0).Identical("x"));
    B.SetElement(1, B);  // an array may take a copy of itself
    EXPECT_TRUE(B.Element(1).Element(1).Identical(std::int32_t(2)));
    EXPECT_EQ(A.ArrayHigh(), 1);
    EXPECT_EQ(Variant::OfArray({}, varVariant, 3).ArrayHigh(), 2);
}

TEST(ScriptValues, ArrayNestingIsBounded)
{
    Variant Deep = Variant::OfArray({});
    for (int i = 1; i < MaxArrayDepth; ++i)
        Deep = Variant::OfArray({Deep});
    EXPECT_THROW(Variant::OfArray({Deep}), EVariantError);
    Variant Holder = Variant::OfArray({std::int32_t(0)});
    EXPECT_THROW(Holder.SetElement(0, Deep), EVariantError);
    Variant Shallow = Variant::OfArray({std::int32_t(0)});
    Shallow.SetElement(0, Variant::OfArray({}));
    EXPECT_THROW(Variant::OfArray({Shallow}).SetElement(0, Variant::OfArray({Deep.Element(0)})), EVariantError);
}

}  // namespace
