// Host routines called from scripts: argument conversions by declared type,
// by-reference arguments, results, records, open arrays and class checks.

#include "script_expression_support.h"

#include "pressbench/script/binding/host_invokers.h"
#include "pressbench/script/engine/engine.h"

#include "platform/reflection/host_adapters.h"
#include "platform/rtl/object_lists.h"
#include "platform/strings/string_list.h"

#include <gtest/gtest.h>

namespace {

// A plain value without QObject identity. Q_GADGET and the MEMBER properties are what make X and Y
// reachable by name at run time, so a script can write p.X on a returned record.
class TPointRecord
{
    Q_GADGET
    Q_PROPERTY(int X MEMBER X)
    Q_PROPERTY(int Y MEMBER Y)

public:
    int X = 0;
    int Y = 0;
};

class TInvokeHost : public QObject
{
    Q_OBJECT

public:
    TPointRecord Origin() const { return {3, 4}; }
    // Answers the last index, so [7, 8, 9] gives 2 and an empty list gives -1.
    int High(const QList<int>& Values) const { return int(Values.size()) - 1; }
    // A missing list gives -1, which keeps it distinct from an empty list, whose count is 0.
    int Take(TStringList* List) const { return List ? List->Count() : -1; }
    bool Keep(THostPointer P) const { return P.Object != nullptr; }
    int Pair(int A, int B) const { return A + B; }
};

void DescribeHost()
{
    THostClass& C = THostRegistry::Instance().AddClass(&TInvokeHost::staticMetaObject);
    // Run comes here for each script, but the registry is shared by the process, so the methods
    // are added only while the class has none.
    if (C.Methods.empty())
        THostClassBuilder<TInvokeHost>(C)
            .Method(QStringLiteral("Origin"), &TInvokeHost::Origin)
            .Method(QStringLiteral("High"), &TInvokeHost::High, {QStringLiteral("Values")})
            .Method(QStringLiteral("Take"), &TInvokeHost::Take, {QStringLiteral("List")})
            .Method(QStringLiteral("Keep"), &TInvokeHost::Keep, {QStringLiteral("P")})
            .Method(QStringLiteral("Pair"), &TInvokeHost::Pair, {QStringLiteral("A"), QStringLiteral("B")});
}

// Run registers a set of small host routines and three objects, then parses and runs the script.
// Read and Error wrap it for tests that need one variable or one message.
class ScriptInvocation : public testing::Test
{
protected:
    std::unique_ptr<THtScriptParser> Run(const QString& Text)
    {
        DescribeHost();
        auto E = std::make_unique<THtScriptParser>(Text);
        const auto Reg = [&](const char* Declaration, THostInvoke F) {
            RegisterNativeFunc(*E, QString::fromLatin1(Declaration), std::move(F), true);
        };
        Reg("SetArg(x: integer): integer", [](QObject*, QVariantList& A) { return A[0]; });
        Reg("Twice(var x: integer)", [](QObject*, QVariantList& A) {
            // Storing into the argument list is how a routine returns a value through a var
            // parameter; the QVariant it returns is empty.
            A[0] = A[0].toInt() * 2;
            return QVariant();
        });
        Reg("OleLen(s: widestring): integer",
            [](QObject*, QVariantList& A) { return QVariant(int(A[0].toString().size())); });
        Reg("ByteOf(b: byte): integer", [](QObject*, QVariantList& A) { return A[0]; });
        Reg("Money(): currency", [&](QObject*, QVariantList&) {
            // The counter belongs to the fixture, so it can be read after the engine and its error
            // are gone.
            ++MoneyCalls;
            return QVariant(1.5);
        });
        Reg("Cmp(a, b: string): integer",
            [](QObject*, QVariantList& A) { return QVariant(A[0].toString().compare(A[1].toString())); });
        E->RegisterObject(QStringLiteral("h"), &Host);
        E->RegisterObject(QStringLiteral("list"), &List);
        E->RegisterObject(QStringLiteral("strings"), &Strings);
        E->Parse();
        E->Run();
        return E;
    }
    Variant Read(const QString& Text, const char* Name) { return Run(Text)->GetVar(QString::fromLatin1(Name)); }
    std::string Error(const QString& Text)
    {
        // Cuts the message before " at line", so the expected texts need not contain a position.
        return ScriptErrorOf([&] { Run(Text); }).section(QStringLiteral(" at line"), 0, 0).toStdString();
    }

    TInvokeHost Host;
    TList List;
    TStringList Strings;
    int MoneyCalls = 0;
};

TEST_F(ScriptInvocation, SetArgumentArrivesAsItsMask)
{
    // Each element sets the bit of its number: 1 + 4 + 32 = 37.
    EXPECT_EQ(Read(QStringLiteral("r := SetArg([0, 2, 5]);"), "r").ToInt32(), 37);
}

TEST_F(ScriptInvocation, VarParameterConvertsTheVariableAndReceivesTheResult)
{
    const Variant X = Read(QStringLiteral("x := '12'; Twice(x);"), "x");
    // The text '12' is converted to an integer before the call, and x takes both the new kind and
    // the doubled value, 24.
    EXPECT_EQ(X.Kind(), varInteger);
    EXPECT_EQ(X.ToInt32(), 24);
}

TEST_F(ScriptInvocation, OleStringParameterConvertsTheVariableInPlace)
{
    const auto E = Run(QStringLiteral("s := 'abc'; n := OleLen(s);"));
    EXPECT_EQ(E->GetVar(QStringLiteral("n")).ToInt32(), 3);
    // The parameter is not declared var, yet the conversion is made on the script's own variable,
    // whose kind changes along with it.
    EXPECT_EQ(E->GetVar(QStringLiteral("s")).Kind(), varOleStr);
}

TEST_F(ScriptInvocation, ByteParameterTakesTheFirstCharacterCode)
{
    EXPECT_EQ(Read(QStringLiteral("r := ByteOf('A');"), "r").ToInt32(), 65);
    // Empty text has no first character; it counts as 0 instead of raising an error.
    EXPECT_EQ(Read(QStringLiteral("r := ByteOf('');"), "r").ToInt32(), 0);
}

TEST_F(ScriptInvocation, CurrencyResultRaisesAfterTheCall)
{
    EXPECT_EQ(Error(QStringLiteral("r := Money();")), "Incorrect function result type");
    // The count of 1 proves that the routine did run and that the error concerns its result.
    EXPECT_EQ(MoneyCalls, 1);
}

TEST_F(ScriptInvocation, RecordResultReadsFieldsByName)
{
    // 3 * 10 + 4 = 34 puts each field in its own digit, so swapped fields would show up as 43.
    EXPECT_EQ(Read(QStringLiteral("p := h.Origin; r := p.X * 10 + p.Y;"), "r").ToInt32(), 34);
}

TEST_F(ScriptInvocation, OpenArrayCarriesItsElements)
{
    EXPECT_EQ(Read(QStringLiteral("r := h.High([7, 8, 9]);"), "r").ToInt32(), 2);
}

TEST_F(ScriptInvocation, NullBecomesEmptyTextForTwoStringFunctions)
{
    const auto E = Run(QStringLiteral("n := Null; r := Cmp(n, '');"));
    // Null counts as empty text, so the comparison finds both sides equal. The variable n itself
    // is turned into a string on the way.
    EXPECT_EQ(E->GetVar(QStringLiteral("r")).ToInt32(), 0);
    EXPECT_EQ(E->GetVar(QStringLiteral("n")).Kind(), varUString);
}

TEST_F(ScriptInvocation, ObjectsOfUnrelatedClassesAndNumbersAreRefused)
{
    // The list is empty, so 0 means that the real object arrived; a null pointer would have given
    // -1.
    EXPECT_EQ(Read(QStringLiteral("r := h.Take(strings);"), "r").ToInt32(), 0);
    EXPECT_EQ(Error(QStringLiteral("r := h.Take(list);")),
              "Cannot cast TList to TStringList when calling Take. Method: function Take(List: TStringList): "
              "Integer, parameter: 1");
    // The list that Take refused is accepted here, since a pointer parameter does not ask for a
    // class. A bare number is still refused and not taken as an address.
    EXPECT_TRUE(Read(QStringLiteral("r := h.Keep(list);"), "r").ToBool());
    EXPECT_EQ(Error(QStringLiteral("r := h.Keep(12345);")),
              "Object instance expected. Method: function Keep(P: Pointer): Boolean, parameter: 1");
}

TEST_F(ScriptInvocation, ConversionErrorsNameTheParameter)
{
    const std::string E = Error(QStringLiteral("r := h.Pair(1, 'x');"));
    // Parameters are numbered from 1, so the text in second place is reported as parameter 2. The
    // wording before the method name is left open.
    EXPECT_NE(E.find(". Method: function Pair(A: Integer; B: Integer): Integer, parameter: 2"), std::string::npos) << E;
}

TEST_F(ScriptInvocation, ParameterCountMustMatch)
{
    // The expected text is exactly 38 characters long; the routine name and whatever follows it
    // are not compared.
    EXPECT_EQ(Error(QStringLiteral("r := h.Pair(1);")).substr(0, 38), "Parameter count mismatch for function ");
}

}  // namespace

#include "script_invocation_test.moc"
