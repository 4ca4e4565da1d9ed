// Host classes seen by scripts: imported members, overloads, properties,
// defaults, enumerators, and member access and assignment in expressions.

#include "script_expression_support.h"
#include "script_run_support.h"

#include "pressbench/script/binding/member_access.h"
#include "pressbench/script/engine/object_handles.h"

#include "platform/reflection/host_adapters.h"
#include "platform/rtl/object_lists.h"
#include "platform/strings/string_list.h"

#include <gtest/gtest.h>

using TKeyEvent = std::function<void(QObject* Sender, int Key)>;
// Tells the host binding how to describe TKeyEvent, as a method type of that name. The
// specialization has to stand before DescribeGadgets, whose OnKey event would otherwise
// instantiate the general template first.
template <>
struct HostAdapters::TArg<TKeyEvent> : HostAdapters::TPlainArg<TKeyEvent>
{
    static const THostType* Type() { return MakeType<TKeyEvent>(THostTypeKind::Method, "TKeyEvent"); }
};

namespace {

// The host object that scripts work on. Size is known through Qt's property system, while the
// other members are described by hand in DescribeGadgets, so both ways of reaching a member are
// exercised. The Q_OBJECT classes live in this source file, which is why its .moc file is included
// at the end.
class TGadget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Size READ Size WRITE SetSize)

public:
    // Gives index 0 something to hold, so that scripts can assign and read Items[0] without adding
    // an entry first.
    TGadget() { Items->Add(QStringLiteral("first")); }
    int Size() const { return FSize; }
    void SetSize(int V) { FSize = V; }
    // The prefix of the result shows which overload was chosen; 5 gives "int:5" and 'x' gives
    // "text:x".
    QString Describe(int N) const { return QStringLiteral("int:%1").arg(N); }
    QString Describe(const QString& S) const { return QStringLiteral("text:") + S; }
    QString Pick(int) const { return QStringLiteral("int"); }
    QString Pick(TStringList*) const { return QStringLiteral("list"); }
    // The list stays owned by the gadget; callers get a borrowed pointer that is valid as long as
    // the gadget lives.
    TStringList* GetItems() const { return Items.get(); }
    // Does nothing while no handler is attached; calling an empty std::function would throw.
    void Click() { OnClick ? OnClick(this) : void(); }
    QString Kind() const { return QStringLiteral("gadget"); }

    TNotifyEvent OnClick;
    TKeyEvent OnKey;
    int Counter = 0;
    std::unique_ptr<TStringList> Items = std::make_unique<TStringList>();

private:
    int FSize = 0;
};

// Has a Kind of its own but no common base with TGadget other than QObject, so a method found for
// one class cannot be used on the other.
class TOtherGadget : public QObject
{
    Q_OBJECT

public:
    QString Kind() const { return QStringLiteral("other"); }
};

void DescribeGadgets()
{
    THostRegistry& R = THostRegistry::Instance();
    THostClass& G = R.AddClass(&TGadget::staticMetaObject);
    // The registry is shared by the whole process and SetUp comes here before each test. Without
    // this return the overloads would be added again, and the test that expects two Describe
    // entries would fail. The check on the first class also covers the second, as both are filled
    // in the same pass.
    if (!G.Methods.empty())
        return;
    // The order of the two Pick overloads matters: the list version is registered last, and the
    // lookup falls back to the last one when no overload accepts the arguments. Size is absent
    // because the meta-object already supplies it.
    THostClassBuilder<TGadget>(G)
        .Constructor<>(QStringLiteral("Create"))
        .Method(QStringLiteral("Describe"), qOverload<int>(&TGadget::Describe), {QStringLiteral("N")})
        .Method(QStringLiteral("Describe"), qOverload<const QString&>(&TGadget::Describe), {QStringLiteral("S")})
        .Method(QStringLiteral("Pick"), qOverload<int>(&TGadget::Pick))
        .Method(QStringLiteral("Pick"), qOverload<TStringList*>(&TGadget::Pick))
        .Method(QStringLiteral("Click"), &TGadget::Click)
        .Method(QStringLiteral("Kind"), &TGadget::Kind)
        .Property(QStringLiteral("Items"), &TGadget::GetItems)
        .Event(QStringLiteral("OnClick"), &TGadget::OnClick)
        .Event(QStringLiteral("OnKey"), &TGadget::OnKey)
        .Field(QStringLiteral("Counter"), &TGadget::Counter);
    THostClassBuilder<TOtherGadget>(R.AddClass(&TOtherGadget::staticMetaObject))
        .Method(QStringLiteral("Kind"), &TOtherGadget::Kind);
}

// Engine serves the tests that look at registered classes directly, while Run builds a separate
// engine for each script. Gadget and Other are shared by all runs within one test, so changes made
// by one script are visible to the next.
class ScriptHostBinding : public testing::Test
{
protected:
    void SetUp() override
    {
        // The host descriptions have to be in the registry before the classes are registered with
        // an engine, which is given nothing but the meta-object.
        DescribeGadgets();
        Engine = std::make_unique<THtScriptParser>(QString());
        GadgetClass = Engine->RegisterClass(QStringLiteral("Create()"), {}, &TGadget::staticMetaObject);
        Engine->RegisterClass(QString(), {}, &TOtherGadget::staticMetaObject);
    }

    // Runs Text in a fresh engine that knows the gadget classes.
    std::unique_ptr<THtScriptParser> Run(const QString& Text)
    {
        auto E = std::make_unique<THtScriptParser>(Text);
        TScriptClass* C = E->RegisterClass(QStringLiteral("Create()"), {}, &TGadget::staticMetaObject);
        // Extra members are added before Parse, so the script text can already refer to them.
        if (Setup)
            Setup(*C);
        E->RegisterClass(QString(), {}, &TOtherGadget::staticMetaObject);
        E->RegisterObject(QStringLiteral("g"), &Gadget);
        E->RegisterObject(QStringLiteral("o"), &Other);
        // A known name without an object behind it, for the error that differs from the one for a
        // variable that was never set.
        E->RegisterObject(QStringLiteral("z"), nullptr);
        E->Parse();
        E->Run();
        return E;
    }

    QString RunError(const QString& Text)
    {
        return ScriptErrorOf([&] { Run(Text); });
    }

    std::unique_ptr<THtScriptParser> Engine;
    std::function<void(TScriptClass&)> Setup;  // more members for the gadgets of Run
    TScriptClass* GadgetClass = nullptr;
    // The engines returned by Run hold the addresses of these two objects, which stay valid
    // because the fixture outlives the test body.
    TGadget Gadget;
    TOtherGadget Other;
};

TEST_F(ScriptHostBinding, OverloadsShareOneBucketAndAreChosenByArgumentKinds)
{
    const THtProcBucket* Bucket = GadgetClass->Methods->Bucket(QStringLiteral("describe"));
    ASSERT_NE(Bucket, nullptr);
    EXPECT_EQ(Bucket->Items.size(), 2u);
    // The kinds passed in stand for the call's arguments; the integer parameter proves which of
    // the two overloads was returned.
    EXPECT_EQ(
        GadgetClass->FindMethod(QStringLiteral("Describe"), std::vector<int>{varInteger}, false)->Params[0].ParamType,
        varInteger);
    EXPECT_EQ(Run(QStringLiteral("a := g.Describe(5); b := g.Describe('x');"))->GetVar(QStringLiteral("a")).ToString(),
              u"int:5");
    EXPECT_EQ(Run(QStringLiteral("b := g.Describe('x');"))->GetVar(QStringLiteral("b")).ToString(), u"text:x");
}

TEST_F(ScriptHostBinding, FindMatchingMethodTakesTheLastOverloadWhenNoneAccepts)
{
    // Answers the type of the first parameter, which is enough to tell the two Pick overloads
    // apart, or an empty text when nothing was found.
    const auto Name = [&](std::vector<int> Kinds) {
        const THostMethod* M = FindMatchingMethod(&Gadget, QStringLiteral("pick"), Kinds);
        return M ? M->Params[0].Type->Name : QString();
    };
    EXPECT_EQ(Name({varInteger}), u"Integer");
    EXPECT_EQ(Name({varObject}), u"TStringList");
    // Neither overload takes a double, so the last registered one is returned instead of null.
    // Null is left for names the class does not have at all.
    EXPECT_EQ(Name({varDouble}), u"TStringList");
    EXPECT_EQ(FindMatchingMethod(&Gadget, QStringLiteral("nothing"), {}), nullptr);
}

TEST_F(ScriptHostBinding, FindMethodAsksTheParentOnlyForNamesTheClassLacks)
{
    auto Parent = std::make_unique<TScriptClass>(QStringLiteral("TBase"), nullptr);
    auto Child = std::make_unique<TScriptClass>(QStringLiteral("TDerived"), nullptr);
    TScriptClass* P = Engine->AddClass(std::move(Parent));
    TScriptClass* C = Engine->AddClass(std::move(Child));
    C->Parent = P;
    P->RegisterMethod(QStringLiteral("Foo(a: integer): integer"), {});
    P->RegisterMethod(QStringLiteral("Bar(a: integer): integer"), {});
    C->RegisterMethod(QStringLiteral("Foo(a: string): integer"), {});
    // The child's Foo takes a string and hides the parent's Foo entirely. Although the parent has
    // a fitting integer version, it is not consulted, and the result is null.
    EXPECT_EQ(C->FindMethod(QStringLiteral("foo"), std::vector<int>{varInteger}, false), nullptr);
    EXPECT_NE(C->FindMethod(QStringLiteral("foo"), std::vector<int>{varUString}, false), nullptr);
    // The child has no Bar, so the search moves on and returns the parent's very own entry, not a
    // copy.
    EXPECT_EQ(C->FindMethod(QStringLiteral("bar"), std::vector<int>{varInteger}, false),
              P->FindMethod(QStringLiteral("bar"), false, false));
}

TEST_F(ScriptHostBinding, RegisteredPropertiesAndDefaults)
{
    TScriptClass* C = Engine->AddClass(std::make_unique<TScriptClass>(QStringLiteral("TBag"), nullptr));
    // Stands in for getter and setter alike; this test looks only at what registration records,
    // not at values.
    const THostInvoke None = [](QObject*, QVariantList&) { return QVariant(); };
    C->RegisterProperty(QStringLiteral("Items"), QStringLiteral("string"), None, None, QStringLiteral("integer"), true);
    C->RegisterProperty(QStringLiteral("Named"), QStringLiteral("integer"), None, {}, QStringLiteral("string"), true);
    // Getter and setter are kept as two methods, the setter under the property's name with __set
    // added.
    EXPECT_NE(C->Methods->Bucket(QStringLiteral("items")), nullptr);
    EXPECT_NE(C->Methods->Bucket(QStringLiteral("items__set")), nullptr);
    QStringList L;
    C->GetDeclarations(L, false, QStringLiteral("it"));
    // The same text appears twice because getter and setter are both listed, each shown as the
    // property's reading form.
    EXPECT_EQ(L, QStringList({QStringLiteral("function Items(index: integer): string"),
                              QStringLiteral("function Items(index: integer): string")}));
    // Both properties were registered as default, and the kind of the index decides between them:
    // text leads to Named, a number to Items.
    EXPECT_EQ(C->FindDefaultProperty(varUString)->Name, u"Named");
    EXPECT_EQ(C->FindDefaultProperty(varInteger)->Name, u"Items");
}

TEST_F(ScriptHostBinding, RegisteredPropertiesServeScripts)
{
    Setup = [](TScriptClass& C) {
        // Gives access to the counter of the object the script used. The callbacks below take a
        // copy of this helper because they go on being called after Setup has returned.
        const auto Counter = [](QObject* Self) -> int& { return qobject_cast<TGadget*>(Self)->Counter; };
        C.RegisterProperty(
            QStringLiteral("Extra"), QStringLiteral("integer"),
            [Counter](QObject* Self, QVariantList&) { return QVariant(Counter(Self)); },
            [Counter](QObject* Self, QVariantList& A) {
                // Without an index the assigned value is the first argument.
                Counter(Self) = A[0].toInt();
                return QVariant();
            });
        C.RegisterProperty(
            QStringLiteral("Slot"), QStringLiteral("integer"),
            [Counter](QObject* Self, QVariantList& A) { return QVariant(Counter(Self) * A[0].toInt()); },
            [Counter](QObject* Self, QVariantList& A) {
                // With an index the arguments are the index first and then the assigned value.
                Counter(Self) = A[0].toInt() + A[1].toInt();
                return QVariant();
            },
            QStringLiteral("integer"), true);
        // Registered without a getter or a setter, so the name is known but reading it must raise
        // an error that mentions it.
        C.RegisterProperty(QStringLiteral("Blind"), QStringLiteral("integer"), {}, {});
    };
    EXPECT_EQ(Run(QStringLiteral("g.Extra := 5; r := g.Extra;"))->GetVar(QStringLiteral("r")).ToInt32(), 5);
    // The assignment stores 2 + 7 = 9. Reading g[3] names no property, so it goes to the default
    // one, Slot, and gives 9 * 3 = 27.
    EXPECT_EQ(Run(QStringLiteral("g.Slot[2] := 7; r := g[3];"))->GetVar(QStringLiteral("r")).ToInt32(), 27);
    EXPECT_TRUE(RunError(QStringLiteral("r := g.Blind;")).contains(u"Blind"));
}

TEST_F(ScriptHostBinding, ConstantsRegisteredTwice)
{
    Engine->RegisterConst(QStringLiteral("Limit"), Variant(5));
    // Names are compared without regard to case, and repeating a constant with an equal value is
    // accepted; only a different value is an error, and it leaves the first value in place.
    EXPECT_NO_THROW(Engine->RegisterConst(QStringLiteral("LIMIT"), Variant(5)));
    EXPECT_EQ(ScriptErrorOf([&] { Engine->RegisterConst(QStringLiteral("Limit"), Variant(6)); }),
              u"Constant Limit already registered");
    EXPECT_EQ(Engine->FindConst(u"limit")->ToInt32(), 5);
}

TEST_F(ScriptHostBinding, ForInWalksStringListsAndSkipsEmptyOnes)
{
    // The second loop reuses x on a list without entries; n stays 0 only if the body is skipped
    // altogether.
    const auto E = Run(QStringLiteral("sl := TStringList.Create; sl.Add('a'); sl.Add('b'); sl.Add('c'); s := '';"
                                      "for x in sl do s := s + x; e := TStringList.Create; n := 0;"
                                      "for x in e do n := n + 1;"));
    EXPECT_EQ(E->GetVar(QStringLiteral("s")).ToString(), u"abc");
    EXPECT_EQ(E->GetVar(QStringLiteral("n")).ToInt32(), 0);
}

TEST_F(ScriptHostBinding, MetaClassLooksOneLevelUp)
{
    TScriptClass A(QStringLiteral("A"), nullptr);
    TScriptClass B(QStringLiteral("B"), nullptr);
    TScriptClass C(QStringLiteral("C"), nullptr);
    B.Parent = &A;
    C.Parent = &B;
    const auto Meta = std::make_shared<TScriptMetaClass>();
    A.SetMetaClass(Meta);
    EXPECT_EQ(B.MetaClass(), Meta);
    // The search covers the class and its direct parent. C's parent B has no meta class of its
    // own, and the one on A, two levels up, is not found.
    EXPECT_EQ(C.MetaClass(), nullptr);
}

TEST_F(ScriptHostBinding, RootClassImportsOnlyItsConstructor)
{
    TScriptClass* Root =
        Engine->AddClass(std::make_unique<TScriptClass>(QStringLiteral("TRoot"), &QObject::staticMetaObject));
    Root->GetClassMethods();
    std::vector<TScriptFunc*> All;
    Root->Methods->GetAll(All);
    // QObject's meta-object also lists members such as deleteLater; none of them may reach the
    // script class.
    ASSERT_EQ(All.size(), 1u);
    EXPECT_EQ(All[0]->FunName(), u"create");
}

// Used by both tables below. Expected is the value of Var as text in the first and the complete
// error message in the second, where Var stays blank.
struct TMemberCase
{
    const char* Text;
    const char* Var;
    const char* Expected;
};

TEST_F(ScriptHostBinding, MemberTable)
{
    // Strings count from 1 and arrays from 0, so s[2] of 'abc' is b while index 1 of [10, 20] is
    // 20. A member name an array does not know, such as Anything, acts as an index. Each row gets
    // a new engine but the same Gadget, so the row that reads Size as 0 has to come before the one
    // that sets it to 7.
    const TMemberCase Cases[] = {
        {"x := Null; x.Free; y := 0; y.Free; r := 'done';", "r", "done"},
        {"s := 'abc'; r := s[2];", "r", "b"},
        {"s := 'abc'; s[2] := 'x'; r := s;", "r", "axc"},
        {"a := [10, 20]; r := a.Anything(1);", "r", "20"},
        {"a := [10, 20]; a[1] := 5; r := a[1];", "r", "5"},
        {"r := 'abc'.ToUpper;", "r", "ABC"},
        {"r := 'abc'.Length;", "r", "3"},
        {"i := 255; r := i.ToHexString;", "r", "FF"},
        {"r := g.Size;", "r", "0"},
        {"g.Size := 7; r := g.Size;", "r", "7"},
        {"g.Counter := 4; g.Counter += 2; r := g.Counter;", "r", "6"},
        {"g.Items[0] := 'changed'; r := g.Items[0];", "r", "changed"},
        {"function Add(a, b: integer): integer; begin result := a + b; end; f := @Add; r := f(1, 2);", "r", "3"},
    };
    for (const TMemberCase& C : Cases)
        EXPECT_EQ(Run(QString::fromUtf8(C.Text))->GetVar(QString::fromUtf8(C.Var)).ToString(),
                  QString::fromUtf8(C.Expected))
            << C.Text;
}

TEST_F(ScriptHostBinding, MemberErrors)
{
    // The messages are compared in full, including the blank and the line break after the line
    // number. Both ends of the string range are covered: 4 is one past the end of 'abc', and 0
    // lies before the first character. OnKey is described as an event, yet attaching a routine to
    // it is refused because of its type.
    const TMemberCase Cases[] = {
        {"x.Foo;", "", "Object instance expected. Method: Foo at line 0 \r\n"},
        {"z.Foo;", "", "Object is nul at line 0 \r\n"},
        {"r := 'abc'.Nothing;", "", "Method Nothing not found in class helper at line 0 \r\n"},
        {"s := 'abc'; r := s[4];", "", "Character index 4 out of range at line 0 \r\n"},
        {"s := 'abc'; s[0] := 'x';", "", "Character index 0 out of range at line 0 \r\n"},
        {"g.Nothing := 1;", "", "Property 'Nothing' not found or is read-only at line 0 \r\n"},
        {"procedure P; begin end; g.OnKey := @P;", "", "Event type OnKey is not supported at line 0 \r\n"},
        {"TGadget();", "", "Cast to TGadget needs an argument at line 0 \r\n"},
    };
    for (const TMemberCase& C : Cases)
        EXPECT_EQ(RunError(QString::fromUtf8(C.Text)).toStdString(), C.Expected) << C.Text;
}

TEST_F(ScriptHostBinding, FreeThroughAVariableLeavesItNull)
{
    // Free has to reset the variable as well as destroy the list, or sl would go on pointing at a
    // destroyed object.
    const auto E = Run(QStringLiteral("sl := TStringList.Create; sl.Free; r := sl = Null;"));
    EXPECT_TRUE(E->GetVar(QStringLiteral("r")).ToBool());
}

TEST_F(ScriptHostBinding, HostObjectsTheScriptDoesNotOwnAreNotFreed)
{
    // The gadget is a member of the fixture, so deleting it from a script would destroy it a
    // second time when the test ends.
    EXPECT_TRUE(RunError(QStringLiteral("g.Free;")).startsWith(u"Object is not owned by the script at line 0"));
    EXPECT_EQ(Gadget.Size(), 0);  // still alive
}

TEST_F(ScriptHostBinding, OneItemResolvesAgainWhenTheClassChanges)
{
    // The one expression x.Kind meets two classes in turn. A method remembered from the first pass
    // would be wrong for o, and the return to g checks that the lookup switches back as well.
    const auto E = Run(QStringLiteral("r := ''; for x in [g, o, g] do r := r + x.Kind + ';';"));
    EXPECT_EQ(E->GetVar(QStringLiteral("r")).ToString(), u"gadget;other;gadget;");
}

TEST_F(ScriptHostBinding, EventsAttachAndDetach)
{
    Run(QStringLiteral("procedure Clicked(Sender: TObject); begin end; g.OnClick := @Clicked;"));
    // Only the presence of a handler is tested; Clicked is not invoked.
    EXPECT_TRUE(bool(Gadget.OnClick));
    // A second engine works on the same gadget, so assigning Null has to clear a handler that
    // another engine attached.
    Run(QStringLiteral("g.OnClick := Null;"));
    EXPECT_FALSE(bool(Gadget.OnClick));
}

}  // namespace

#include "script_host_binding_test.moc"
