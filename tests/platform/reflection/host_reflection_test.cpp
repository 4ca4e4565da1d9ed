// Host class descriptions built from member pointers: deduced types,
// inheritance lookups, invocation with by-reference write-back and the
// instance check.

#include "platform/reflection/host_adapters.h"

#include <gtest/gtest.h>

namespace {

// Q_OBJECT gives this class and TCounter a staticMetaObject of their own, which the registry uses
// to tell them apart; without it both would share QObject's.
class TCounterBase : public QObject
{
    Q_OBJECT

public:
    int Value() const { return FValue; }
    void SetValue(int V) { FValue = V; }

protected:
    int FValue = 0;
};

class TCounter : public TCounterBase
{
    Q_OBJECT

public:
    // Has two effects to observe: with FValue 0 and By 3, the counter becomes 3 and the caller's
    // By becomes 4.
    void Bump(int& By) { FValue += By++; }
    QString Label(const QString& Prefix, double Scale) const { return Prefix + QString::number(FValue * Scale); }
    QStringList Parts() const { return {QStringLiteral("a"), QStringLiteral("b")}; }
};

// Registers both classes and returns the description of TCounter. The registry is one shared
// instance and both tests call this, so members are added only while the lists are still empty; a
// second call would otherwise describe them twice.
const THostClass& Describe()
{
    THostRegistry& R = THostRegistry::Instance();
    THostClass& Base = R.AddClass(&TCounterBase::staticMetaObject);
    if (Base.Properties.empty())
        THostClassBuilder<TCounterBase>(Base).Property(QStringLiteral("Value"), &TCounterBase::Value,
                                                       &TCounterBase::SetValue);
    THostClass& C = R.AddClass(&TCounter::staticMetaObject);
    if (C.Methods.empty())
        THostClassBuilder<TCounter>(C)
            .Constructor<>(QStringLiteral("Create"))
            .Method(QStringLiteral("Bump"), &TCounter::Bump, {QStringLiteral("By")})
            .Method(QStringLiteral("Label"), &TCounter::Label, {QStringLiteral("Prefix"), QStringLiteral("Scale")})
            .Method(QStringLiteral("Parts"), &TCounter::Parts);
    return C;
}

TEST(HostReflection, DescribesTypesAndDeclarations)
{
    const THostClass& C = Describe();
    ASSERT_EQ(C.Parent, THostRegistry::Instance().Find(&TCounterBase::staticMetaObject));
    const THostMethod* Bump = C.FindDeclaredMethod(QStringLiteral("bump"));
    ASSERT_NE(Bump, nullptr);
    EXPECT_TRUE(Bump->Params[0].ByRef);
    // Declarations are spelled in Pascal: a void result makes a procedure, a non-const reference a
    // var parameter, and a const reference a const one.
    EXPECT_EQ(Bump->Declaration(), u"procedure Bump(var By: Integer)");
    EXPECT_EQ(C.FindDeclaredMethod(QStringLiteral("Label"))->Declaration(),
              u"function Label(const Prefix: string; Scale: Double): string");
    EXPECT_EQ(C.FindDeclaredMethod(QStringLiteral("Parts"))->Result->Kind, THostTypeKind::DynArray);
    EXPECT_EQ(C.FindDeclaredMethod(QStringLiteral("Create"))->Declaration(), u"constructor Create");
    // Property lookup ignores case and goes on to the parent class, where Value was registered.
    EXPECT_NE(C.FindProperty(QStringLiteral("VALUE")), nullptr);  // inherited
    EXPECT_EQ(C.FindField(QStringLiteral("Value")), nullptr);
    // Create, Bump, Label and Parts; the inherited property does not count as a method.
    EXPECT_EQ(C.GetMethods().size(), 4u);
}

TEST(HostReflection, InvokesWithWriteBackAndChecksTheInstance)
{
    const THostClass& C = Describe();
    TCounter Counter;
    QVariantList Args{3};
    C.FindDeclaredMethod(QStringLiteral("Bump"))->Invoke(&Counter, Args);
    EXPECT_EQ(Counter.Value(), 3);
    // The changed by-reference argument is written back into the caller's list, so the 3 passed in
    // comes out as 4.
    EXPECT_EQ(Args[0].toInt(), 4);
    QVariantList LabelArgs{QStringLiteral("n="), 0.5};
    // Bump left the counter at 3, and 3 * 0.5 gives 1.5.
    EXPECT_EQ(C.FindDeclaredMethod(QStringLiteral("Label"))->Invoke(&Counter, LabelArgs).toString(), u"n=1.5");
    C.FindProperty(QStringLiteral("Value"))->Write(&Counter, 9);
    EXPECT_EQ(C.FindProperty(QStringLiteral("Value"))->Read(&Counter).toInt(), 9);

    QObject Stranger;
    QVariantList None;
    // A plain QObject is not a TCounter, so the call must be refused before the member pointer is
    // applied to it; a null instance is refused too.
    EXPECT_THROW(C.FindDeclaredMethod(QStringLiteral("Parts"))->Invoke(&Stranger, None), Exception);
    EXPECT_THROW(C.FindDeclaredMethod(QStringLiteral("Parts"))->Invoke(nullptr, None), Exception);
    QVariantList CreateArgs;
    // A constructor is invoked without an instance and hands the new object back as a QObject
    // pointer, which the test then owns.
    std::unique_ptr<QObject> Made(
        C.FindDeclaredMethod(QStringLiteral("Create"))->Invoke(nullptr, CreateArgs).value<QObject*>());
    EXPECT_TRUE(HostObjectIs(Made.get(), &TCounterBase::staticMetaObject));
}

}  // namespace

#include "host_reflection_test.moc"
