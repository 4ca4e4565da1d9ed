#include "pressbench/script/engine/object_handles.h"
#include "pressbench/script/engine/script_errors.h"
#include "pressbench/script/engine/variables.h"
#include "pressbench/script/engine/variant.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

// The host's record wrapper is recognised by its class name.
class THtRecordWrapper : public QObject
{
    Q_OBJECT
};

namespace {

QString MessageOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const Exception& E) {
        return E.Message();
    }
    return QStringLiteral("<no error>");
}

TEST(ScriptValues, StoreConvertsByDeclaredType)
{
    struct TCase
    {
        int DataType;
        Variant Input;
        Variant Expected;
    };
    const std::vector<TCase> Cases = {
        {varSingle, 1.5, 1.5},  // stored as Double
        {varDouble, std::int32_t(3), 3.0},
        {varExtended, std::int32_t(7), std::int32_t(7)},  // kept as assigned
        {varExtended, "x", "x"},
        {0, Variant::Null(), Variant::Null()},  // untyped: no conversion
        {varUString, Variant::Null(), QString()},
        {varUString, Variant(), QString()},
        {varUString, std::int32_t(5), "5"},
        {varOleStr, 2.5, "2.5"},                      // OLE strings become kind 258
        {varAnsiString, Variant::Null(), QString()},  // the empty string of kind 258
        {varAnsiString, "abc", Variant::OfAnsiString("abc")},
        {varByte, std::int32_t(300), Variant::OfInteger(varByte, 44)},  // low 8 bits
        {varSmallint, std::int32_t(65535), Variant::OfInteger(varSmallint, -1)},
        {varShortInt, std::int32_t(200), Variant::OfInteger(varShortInt, -56)},
        {varWord, std::int32_t(70000), Variant::OfInteger(varWord, 4464)},
        {varLongWord, std::int32_t(-1), Variant::OfInteger(varLongWord, 4294967295LL)},
        {varInteger, 2.5, std::int32_t(2)},  // half to even
        {varInteger, 3.5, std::int32_t(4)},
        {varInteger, "42", std::int32_t(42)},
        {varInteger, true, std::int32_t(-1)},
        {varBoolean, std::int32_t(2), true},
        {varInt64, "9000000000", std::int64_t(9000000000LL)},
        {varUInt64, std::int32_t(7), Variant::OfUInt64(7)},
        {varCurrency, 1.23456, Variant::OfCurrency(12346)},
        {varDate, 2.5, Variant::OfDate(2.5)},
    };
    for (const TCase& C : Cases) {
        TExVariable V(QStringLiteral("v"), nullptr, C.DataType);
        V.SetValue(C.Input);
        EXPECT_TRUE(V.RawValue().Identical(C.Expected))
            << "type " << C.DataType << ": got kind " << V.RawValue().Kind();
    }
}

TEST(ScriptValues, FailedStoreKeepsValueAndSkipsHook)
{
    THtVarHooks Hooks;
    int Writes = 0;
    Hooks.OnSetVar = [&](TExVariable&) { ++Writes; };
    TExVariables Table(&Hooks);
    TExVariable* V = Table.AddVariable(QStringLiteral("n"));
    V->SetDataType(varInteger);
    V->SetValue(std::int32_t(5));
    EXPECT_THROW(V->SetValue("abc"), EVariantError);
    EXPECT_THROW(V->SetValue(Variant::Null()), EHtScriptException);
    EXPECT_THROW(V->SetValue(std::int64_t(1) << 40), EVariantError);
    EXPECT_TRUE(V->RawValue().Identical(std::int32_t(5)));
    EXPECT_EQ(Writes, 1);
}

TEST(ScriptValues, AsObjectNamesTheVariable)
{
    QObject Live;
    auto Dead = std::make_unique<QObject>();
    const Variant DeadRef = Variant::OfObject(ObjectHandles::HandleOf(Dead.get()));
    Dead.reset();
    struct TCase
    {
        Variant Value;
        const char* Message;
    };
    const std::vector<TCase> Cases = {
        {Variant::Null(), "Object Sender is null"},
        {Variant(), "Object Sender is null"},
        {std::int32_t(0), "Object Sender is null"},
        {Variant::OfObject(0), "Object Sender is null"},
        {"a", "Object instance expected"},
        {std::int32_t(5), "Object instance expected"},  // an integer is never an address
        {std::int64_t(0x12345678), "Object instance expected"},
        {DeadRef, "Object instance expected"},  // freed objects are refused
    };
    for (const TCase& C : Cases) {
        TExVariable V(QStringLiteral("Sender"), nullptr);
        V.SetValue(C.Value);
        EXPECT_EQ(MessageOf([&] { V.AsObject(); }), QString::fromUtf8(C.Message));
        EXPECT_THROW(V.AsObject(), EHtScriptException);
    }
    TExVariable V(QStringLiteral("Sender"), nullptr);
    V.SetAsObject(&Live);
    EXPECT_TRUE(V.IsObject());
    EXPECT_EQ(V.AsObject(), &Live);
    EXPECT_FALSE(V.IsRecord);
    // The same handle carried as an Int64 is accepted too.
    V.SetValue(std::int64_t(V.RawValue().Handle()));
    EXPECT_EQ(V.AsObject(), &Live);
}

TEST(ScriptValues, HandlesOutliveNothing)
{
    EXPECT_EQ(ObjectHandles::HandleOf(nullptr), 0u);
    EXPECT_EQ(ObjectHandles::Lookup(0), nullptr);
    auto A = std::make_unique<QObject>();
    const std::uint64_t H = ObjectHandles::HandleOf(A.get());
    EXPECT_GT(H, std::uint64_t(std::numeric_limits<std::uint32_t>::max()));
    EXPECT_EQ(ObjectHandles::HandleOf(A.get()), H);
    EXPECT_EQ(ObjectHandles::Lookup(H), A.get());
    ObjectHandles::Forget(A.get());  // the host tells the table
    EXPECT_EQ(ObjectHandles::Lookup(H), nullptr);
    const std::uint64_t H2 = ObjectHandles::HandleOf(A.get());
    EXPECT_NE(H2, H);
    A.reset();
    EXPECT_EQ(ObjectHandles::Lookup(H2), nullptr);
}

TEST(ScriptValues, OwnedRecordWrapperIsFreedOnReplace)
{
    auto* Wrapper = new THtRecordWrapper;
    QPointer<QObject> Watch(Wrapper);
    TExVariable V(QStringLiteral("r"), nullptr);
    V.SetAsObject(Wrapper);
    EXPECT_TRUE(V.IsRecord);
    V.SetValue(std::int32_t(0));
    EXPECT_TRUE(Watch.isNull());
    EXPECT_FALSE(V.IsRecord);

    auto* Kept = new THtRecordWrapper;
    QPointer<QObject> WatchKept(Kept);
    {
        TExVariable Owner(QStringLiteral("r"), nullptr);
        Owner.SetAsObject(Kept);
    }
    EXPECT_TRUE(WatchKept.isNull());  // freed with the variable

    // A reused temporary lets go of its wrapper and keeps the bits as a number.
    auto* Temp = new THtRecordWrapper;
    QPointer<QObject> WatchTemp(Temp);
    TExVariable Slot(QString(), nullptr, 0, true);
    Slot.SetAsObject(Temp);
    const std::uint64_t Handle = Slot.RawValue().Handle();
    Slot.Release();
    EXPECT_TRUE(WatchTemp.isNull());
    EXPECT_TRUE(Slot.RawValue().Identical(std::int64_t(Handle)));
}

TEST(ScriptValues, LookupIgnoresCaseKeepsDeclaredCase)
{
    TExVariables Table;
    Table.AddVariable(QStringLiteral("first"));
    TExVariable* Count = Table.GetVariable(QStringLiteral("count"), true);
    Table.AddVariable(QStringLiteral("Ärger"));
    EXPECT_EQ(Table.GetVariable(QStringLiteral("Count")), Count);
    EXPECT_EQ(Table.GetVariable(QStringLiteral("COUNT"))->Name(), QStringLiteral("count"));
    EXPECT_NE(Table.GetVariable(QStringLiteral("äRGER")), nullptr);
    EXPECT_EQ(Table.GetVariable(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(Table.Count(), 3);
    EXPECT_EQ(Table.GetVariable(QStringLiteral("Missing"), true)->Name(), QStringLiteral("Missing"));
    EXPECT_EQ(Table.Count(), 4);
    EXPECT_EQ(Table.GetVar(1), Count);
    EXPECT_EQ(MessageOf([&] { Table.GetVar(4); }), QStringLiteral("Variable index out of bound"));
    EXPECT_THROW(Table.GetVar(-1), EListError);
}

TEST(ScriptValues, HooksFireExceptForTemporariesAndSetNull)
{
    THtVarHooks Hooks;
    QStringList Calls;
    Hooks.OnGetVar = [&](TExVariable& V) { Calls << "get " + V.Name(); };
    Hooks.OnSetVar = [&](TExVariable& V) { Calls << "set " + V.Name(); };
    TExVariables Table(&Hooks);
    TExVariable* G = Table.AddVariable(QStringLiteral("g"));
    TExVariable* L = Table.AddLocalVariable(QStringLiteral("l"), varUString);
    TExVariable T(QStringLiteral("t"), &Hooks, 0, true);
    EXPECT_TRUE(L->RawValue().Identical(QString()));  // strings start empty
    G->SetValue(std::int32_t(1));
    (void)G->Value();
    G->SetNull();
    L->SetValue("x");
    (void)L->Value();
    T.SetValue(std::int32_t(2));
    (void)T.Value();
    EXPECT_EQ(Calls, QStringList({"set g", "get g"}));
    EXPECT_TRUE(G->RawValue().IsNull());
    // A hook installed later is seen through the slot.
    Hooks.OnGetVar = [&](TExVariable& V) { V.RawValue() = Variant(std::int32_t(9)); };
    EXPECT_TRUE(G->Value().Identical(std::int32_t(9)));
}

TEST(ScriptValues, TableGrowsByHalfAtLeastFour)
{
    TExVariables Table;
    std::vector<int> Capacities;
    for (int i = 0; i < 19; ++i) {
        Table.AddLocalVariable(QString::number(i), 0);
        Capacities.push_back(Table.Capacity());
    }
    EXPECT_EQ(Capacities[3], 4);
    EXPECT_EQ(Capacities[4], 8);  // the fifth
    EXPECT_EQ(Capacities[11], 12);
    EXPECT_EQ(Capacities[12], 18);  // the 13th
    EXPECT_EQ(Capacities[18], 27);
}

TEST(ScriptValues, DataTypeNames)
{
    const std::vector<std::pair<int, const char*>> Cases = {
        {0, "Empty"},
        {3, "Integer"},
        {8, "OLE String"},
        {10, "Extended"},
        {16, "ShotInt"},
        {21, "UInt64"},
        {22, "Object"},
        {23, "Range"},
        {36, "Record"},
        {72, "String"},
        {73, "Object"},
        {256, "String"},
        {257, "Any"},
        {258, "String"},
        {0x2000 + 258, "array of String"},
        {0x2000 + 12, "array of Variant"},
        {14, ""},
        {0x2000 + 99, "array of "},
    };
    for (const auto& [Code, Name] : Cases)
        EXPECT_EQ(DataTypeName(Code), QString::fromUtf8(Name)) << Code;
    TExVariable V(QStringLiteral("v"), nullptr, 0x2011);
    EXPECT_EQ(V.DataTypeAsString(), QStringLiteral("array of Byte"));
}

TEST(ScriptValues, Coercions)
{
    EXPECT_EQ(Variant(true).ToInt32(), -1);
    EXPECT_EQ(Variant(2.5).ToInt64(), 2);
    EXPECT_EQ(Variant(-2.5).ToInt64(), -2);
    EXPECT_EQ(Variant::OfCurrency(25000).ToInt64(), 2);  // 2.5 half to even
    EXPECT_EQ(Variant::OfCurrency(35000).ToInt64(), 4);
    EXPECT_DOUBLE_EQ(Variant(" 1.5e2 ").ToDouble(), 150);
    EXPECT_EQ(Variant(1.5).ToString(), QStringLiteral("1.5"));
    EXPECT_EQ(Variant(1e20).ToString(), QStringLiteral("1E20"));
    EXPECT_EQ(Variant(false).ToString(), QStringLiteral("False"));
    EXPECT_EQ(Variant::OfUInt64(18446744073709551615ULL).ToString(), QStringLiteral("18446744073709551615"));
    EXPECT_TRUE(Variant("TRUE").ToBool());
    EXPECT_FALSE(Variant("0").ToBool());
}

TEST(ScriptValues, ImpossibleConversionsRaise)
{
    QObject Obj;
    const std::vector<std::pair<Variant, TVarKind>> Cases = {
        {Variant::Null(), varDouble},
        {Variant::Null(), varUString},
        {"abc", varInteger},
        {"nan", varDouble},
        {"", varInt64},
        {1e300, varInteger},
        {std::int32_t(-1), varByte},
        {std::int32_t(-1), varUInt64},
        {Variant::OfObject(ObjectHandles::HandleOf(&Obj)), varDouble},
        {Variant::OfArray({}), varInteger},
    };
    for (const auto& [Value, Kind] : Cases)
        EXPECT_THROW(Value.AsType(Kind), EVariantError) << Value.Kind() << " to " << Kind;
    EXPECT_EQ(MessageOf([] { Variant("abc").ToDouble(); }),
              QStringLiteral("Could not convert variant of type (String) into type (Double)"));
}

TEST(ScriptValues, DataTypesOfHostTypes)
{
    const std::vector<std::pair<QMetaType, int>> Cases = {
        {QMetaType(), 257},
        {QMetaType::fromType<char>(), 17},
        {QMetaType::fromType<bool>(), 11},
        {QMetaType::fromType<int>(), 3},
        {QMetaType::fromType<quint16>(), 3},
        {QMetaType::fromType<float>(), 4},
        {QMetaType::fromType<double>(), 5},
        {QMetaType::fromType<QDateTime>(), 7},
        {QMetaType::fromType<QByteArray>(), 256},
        {QMetaType::fromType<QObject*>(), 22},
        {QMetaType::fromType<QChar>(), 18},
        {QMetaType::fromType<QVariant>(), 12},
        {QMetaType::fromType<qint64>(), 20},
        {QMetaType::fromType<QString>(), 258},
        {QMetaType::fromType<QStringList>(), 0x2102},
        {QMetaType::fromType<QByteArrayList>(), 0x2100},
        {QMetaType::fromType<QList<int>>(), 0x2003},
        {QMetaType::fromType<QVariantList>(), 0x2000},
        {QMetaType::fromType<QList<double>>(), 0x2000},
        {QMetaType::fromType<QVariantMap>(), 3},
        {QMetaType::fromType<QRect>(), 3},
    };
    for (const auto& [Type, Code] : Cases)
        EXPECT_EQ(DataTypeOfHostType(Type), Code) << (Type.isValid() ? Type.name() : "none");
}

}  // namespace

#include "script_values_test.moc"
