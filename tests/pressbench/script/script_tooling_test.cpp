// Editor tooling of the script engine: completion and hints, expressions and
// programs as JavaScript (checked against node when it is installed) and the
// compile-time type checks of tolerant mode.

#include "script_expression_support.h"
#include "script_run_support.h"

#include "pressbench/script/engine/statements.h"
#include "pressbench/script/tooling/type_checks.h"

#include "platform/strings/string_list.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A host class with an indexed property whose items are string lists and
// routines taking an object and a variant.
class TShelf : public QObject
{
    Q_OBJECT
};

// Records what the type checks ask; answers with a fixed result type.
class TRecordingMeta : public TScriptMetaClass
{
public:
    // Notes one entry per question: the member name, + if a declared routine came with it or - if
    // not, and the number of arguments, such as Take+1 or Unknown-1. ResType is reset before it is
    // filled, so nothing the caller left in it survives.
    bool CheckMethod(TScriptExpression&, TScriptFunc* AMethod, const std::vector<THtTypeStackItem>& AParams, int,
                     const TExItem& Item, THtTypeStackItem& ResType) override
    {
        Asked << Item.MethodName.value_or(QString()) + (AMethod ? QStringLiteral("+") : QStringLiteral("-"))
                     + QString::number(AParams.size());
        ResType = THtTypeStackItem();
        ResType.VarType = varBoolean;
        return Accept;
    }

    QStringList Asked;
    // Returning false lets the checks report an unknown member as a warning; true keeps them
    // quiet.
    bool Accept = true;
};

// Joins the main unit's warnings as type:message with a bar between them, in the order kept by the
// unit; an empty result means there were none.
QString Warnings(const THtScriptParser& Engine)
{
    QStringList L;
    for (const THtScriptWarning& W : Engine.MainUnit()->Warnings())
        L << QString::number(W.WarningType) + u':' + W.Message;
    return L.join(u'|');
}

// The message of the plain error Action raises; "(none)" without one.
QString ErrorOrNone(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const Exception& E) {
        return E.Message();
    }
    return QStringLiteral("(none)");
}

// Parses Text as a single expression in an engine of its own. AssignExp is the text of a value to
// be assigned, which the translation puts in as the last argument.
QString ExpressionJs(const QString& Text, const QString& AssignExp = {})
{
    THtScriptParser Engine(Text);
    return ParseWith(Engine)->AsJScript({}, AssignExp);
}

// Engines are locals of the test bodies, while the registered objects are members of this fixture.
// Engines get the addresses of List and ShelfObject, so the objects have to outlive them, and this
// arrangement sees to it.
class ScriptTooling : public testing::Test
{
protected:
    // An editor's engine: tolerant, parsed and compiled, knowing "list" (a
    // string list) and "shelf".
    std::unique_ptr<THtScriptParser> Editor(const QString& Text, bool Tolerant = true)
    {
        auto E = std::make_unique<THtScriptParser>(Text);
        // The mode and the registrations come before Parse and Compile, since the checks made
        // there depend on both. Tests that must set something else before Compile build their
        // engine by hand.
        E->TolerantMode = Tolerant;
        Prepare(*E);
        E->Parse();
        E->Compile();
        return E;
    }

    void Prepare(THtScriptParser& E)
    {
        E.RegisterObject(QStringLiteral("list"), &List);
        TScriptClass* Strings = E.FindClassbyHostClass(&TStringList::staticMetaObject);
        TScriptClass* Shelf = E.RegisterClass(QString(), {}, &TShelf::staticMetaObject);
        Shelf->RegisterProperty(QStringLiteral("Items"), QStringLiteral("tstringlist"), {}, {},
                                QStringLiteral("integer"));
        // Tells the checks that an item is a string list, which is how shelf.Items[0] gets its
        // class.
        Shelf->FindProperty(QStringLiteral("Items"))->ResultClass = Strings;
        Shelf->RegisterMethod(QStringLiteral("Take(O: TStringList)"), {});
        Shelf->RegisterMethod(QStringLiteral("Keep(V: variant)"), {});
        Shelf->RegisterMethod(QStringLiteral("Spare: TStringList"), {});
        Shelf->SetMetaClass(ShelfMeta);
        // Two meta objects are in play: ShelfMeta belongs to the class and Meta to this registered
        // object. For members of shelf it is Meta that is asked.
        E.RegisterObject(QStringLiteral("shelf"), &ShelfObject, nullptr, Meta);
    }

    // Engine positions count from 1 and indexOf from 0, hence the added 1. The first occurrence
    // counts, so Part has to be long enough to be unique; a Part that does not occur gives 0 plus
    // Offset.
    static int PosOf(const QString& Text, const QString& Part, int Offset = 0)
    {
        return int(Text.indexOf(Part)) + 1 + Offset;
    }

    TStringList List;
    TShelf ShelfObject;
    std::shared_ptr<TRecordingMeta> Meta = std::make_shared<TRecordingMeta>();
    std::shared_ptr<TRecordingMeta> ShelfMeta = std::make_shared<TRecordingMeta>();
};

// Completion and hints.

TEST_F(ScriptTooling, CompletionAfterADotListsTheMembersOfTheObjectsClass)
{
    const QString Text = QStringLiteral("x := list.");
    auto E = Editor(Text);
    QStringList L;
    E->GetCompletionAt(E->MainUnit(), int(Text.size()) + 1, L, QString());
    EXPECT_TRUE(L.contains(QStringLiteral("function Add(const S: string): Integer"))) << L.join(u'\n').toStdString();
    EXPECT_TRUE(L.contains(QStringLiteral("property Count: Integer"))) << L.join(u'\n').toStdString();
    EXPECT_TRUE(L.filter(QStringLiteral("var ")).isEmpty());
    // A typed member prefix filters the members.
    const QString Typed = QStringLiteral("x := list.Ad");
    auto T = Editor(Typed);
    QStringList M;
    // The filter is a separate argument and ignores case: ad finds Add. The position here is on
    // the last typed letter.
    T->GetCompletionAt(T->MainUnit(), int(Typed.size()), M, QStringLiteral("ad"));
    EXPECT_EQ(M, QStringList{QStringLiteral("function Add(const S: string): Integer")});
}

TEST_F(ScriptTooling, CompletionAfterAClassNameListsItsClassLevelMembers)
{
    const QString Text = QStringLiteral("x := TStringList.");
    auto E = Editor(Text);
    QStringList L;
    E->GetCompletionAt(E->MainUnit(), int(Text.size()), L, QString());
    EXPECT_TRUE(L.contains(QStringLiteral("constructor Create()"))) << L.join(u'\n').toStdString();
    EXPECT_FALSE(L.contains(QStringLiteral("property Count: Integer")));
    // The variable completion of an object offers its class-level members.
    const QString Use = QStringLiteral("x := list.Count;");
    auto U = Editor(Use);
    QStringList V;
    U->GetVariableCompletionAt(U->MainUnit(), PosOf(Use, QStringLiteral("list")), V, QString());
    EXPECT_TRUE(V.contains(QStringLiteral("constructor Create()"))) << V.join(u'\n').toStdString();
    EXPECT_FALSE(V.contains(QStringLiteral("property Count: Integer")));
    QStringList None;
    U->GetVariableCompletionAt(U->MainUnit(), PosOf(Use, QStringLiteral("x :=")), None, QString());
    EXPECT_TRUE(None.isEmpty());
}

TEST_F(ScriptTooling, AnEmptyFilterListsOnlyVariablesLocalsFirst)
{
    // The four blanks before result give the cursor a place away from any name; offset 2 puts it
    // on the third of them.
    const QString Text = QStringLiteral("var g: integer;\n"
                                        "function Twice(a: integer): integer;\n"
                                        "var t: string;\n"
                                        "begin\n"
                                        "  t := 'x';    result := a * 2;\n"
                                        "end;\n"
                                        "g := Twice(2);");
    auto E = Editor(Text);
    QStringList L;
    E->GetCompletionAt(E->MainUnit(), PosOf(Text, QStringLiteral("    result"), 2), L, QString());
    ASSERT_GE(L.size(), 4);
    // The first three entries are the names of the routine: its parameter, its result and its
    // local. Where g stands after them is left open.
    EXPECT_EQ(L.mid(0, 3), (QStringList{QStringLiteral("var a: Integer"), QStringLiteral("var result: Integer"),
                                        QStringLiteral("var t: String")}));
    EXPECT_TRUE(L.contains(QStringLiteral("var g: Integer")));
    EXPECT_EQ(L.filter(QRegularExpression(QStringLiteral("^var "))).size(), L.size()) << L.join(u'\n').toStdString();
    // Outside the routine its locals are not offered.
    QStringList Main;
    E->GetCompletionAt(E->MainUnit(), PosOf(Text, QStringLiteral("g := Twice")), Main, QString());
    EXPECT_FALSE(Main.contains(QStringLiteral("var t: String")));
}

TEST_F(ScriptTooling, AFilterListsMatchingRoutinesAndClassesButNoGenericInstances)
{
    const QString Text = QStringLiteral("procedure StrDump(s: string);\n"
                                        "begin\n"
                                        "end;\n"
                                        "strvar := 1;");
    auto E = Editor(Text);
    // Matches the filter Str but has the name of a generic instance, so the list must leave it
    // out.
    E->AddClass(std::make_unique<TScriptClass>(QStringLiteral("StrBox<Integer>"), nullptr));
    QStringList L;
    E->GetCompletionAt(E->MainUnit(), int(Text.size()), L, QStringLiteral("Str"));
    const QString All = L.join(u'\n');
    EXPECT_TRUE(L.contains(QStringLiteral("procedure StrDump(s: string);"))) << All.toStdString();
    EXPECT_TRUE(L.contains(QStringLiteral("class string"))) << All.toStdString();
    EXPECT_FALSE(L.filter(QStringLiteral("function StrToInt(")).isEmpty()) << All.toStdString();
    // Editor parses and compiles but does not run, so strvar has no value yet and shows as Empty.
    EXPECT_TRUE(L.contains(QStringLiteral("var strvar: Empty"))) << All.toStdString();
    EXPECT_TRUE(L.filter(QStringLiteral("StrBox")).isEmpty());
    for (const QString& Line : L)
        EXPECT_TRUE(Line.section(u' ', 1).startsWith(QStringLiteral("str"), Qt::CaseInsensitive)) << Line.toStdString();
}

TEST_F(ScriptTooling, ACursorBeyondTheEndCountsAsAtTheEnd)
{
    const QString Text = QStringLiteral("x := list.");
    auto E = Editor(Text);
    QStringList AtEnd, Beyond;
    E->GetCompletionAt(E->MainUnit(), int(Text.size()), AtEnd, QString());
    E->GetCompletionAt(E->MainUnit(), int(Text.size()) + 500, Beyond, QString());
    // Without this the comparison below would also pass with two empty lists.
    EXPECT_FALSE(AtEnd.isEmpty());
    EXPECT_EQ(Beyond, AtEnd);
}

TEST_F(ScriptTooling, HintsShowTheDeclarationOfTheRoutineBeingCalled)
{
    const QString Text = QStringLiteral("a := 1;\ns := Format('%d items', a);\nn := list.IndexOf('b');\n"
                                        "t := list.Text;");
    auto E = Editor(Text);
    const TScriptFunc* Format = E->FindProc(u"Format");
    ASSERT_NE(Format, nullptr);
    EXPECT_EQ(E->GetFunctionHintAt(E->MainUnit(), PosOf(Text, QStringLiteral("items"))), Format->Declaration);
    EXPECT_TRUE(
        E->GetFunctionHintAt(E->MainUnit(), PosOf(Text, QStringLiteral("'b'"))).startsWith(u"function IndexOf("));
    // A property is no routine: no hint.
    EXPECT_EQ(E->GetFunctionHintAt(E->MainUnit(), PosOf(Text, QStringLiteral("list.Text"))), QString());
    // Away from any expression there is nothing to show.
    EXPECT_EQ(E->GetFunctionHintAt(E->MainUnit(), PosOf(Text, QStringLiteral(";\nn"))), QString());
}

TEST_F(ScriptTooling, ExpressionsAndRoutinesAreFoundByPosition)
{
    const QString Text = QStringLiteral("function Inc1(v: integer): integer;\nbegin\n  result := v + 1;\nend;\n"
                                        "y := Inc1(2);");
    auto E = Editor(Text);
    TScriptFunc* F = nullptr;
    // F is an out parameter and is also written on failure: the second call sets it back to null.
    EXPECT_TRUE(E->GetFunctionAt(E->MainUnit(), PosOf(Text, QStringLiteral("v + 1")), F));
    EXPECT_EQ(F, E->FindFunction(u"Inc1"));
    EXPECT_FALSE(E->GetFunctionAt(E->MainUnit(), PosOf(Text, QStringLiteral("y :=")), F));
    EXPECT_EQ(F, nullptr);
    TScriptExpression* Ex = nullptr;
    int Index = -1;
    ASSERT_TRUE(E->GetExpressionAt(E->MainUnit(), PosOf(Text, QStringLiteral("y :=")), Ex, Index));
    EXPECT_EQ(Ex->GetItem(Index).Variable->Name(), u"y");
    ASSERT_TRUE(E->GetExpressionAt(nullptr, PosOf(Text, QStringLiteral("v + 1")), Ex, Index));
    EXPECT_EQ(Ex->GetItem(Index).Variable->Name(), u"v");
    const TScriptToken T = E->GetTokenAt(E->MainUnit(), 3);
    EXPECT_TRUE(T.Name.isEmpty());
    EXPECT_EQ(T.StartPos, 0);
    EXPECT_EQ(T.EndPos, 0);
}

// Expressions as JavaScript.

TEST_F(ScriptTooling, ExpressionsTranslateToJavaScript)
{
    const struct
    {
        const char* Script;
        // Brackets are worked out anew rather than copied: (a - b) - c loses them because
        // subtraction groups from the left, while a - (b - c) keeps them. div becomes a division
        // cut to an integer by |0, so 7 div 2 gives 3. Variable names are lower-cased, and New
        // becomes xnew because new is a JavaScript keyword. A member without arguments is written
        // as a call, obj.Count().
        const char* Js;
    } Cases[] = {
        {"a - (b - c)", "a - (b - c)"},
        {"(a - b) - c", "a - b - c"},
        {"(a + b) * c", "(a + b) * c"},
        {"a * -b", "a *  -b"},
        {"7 div 2", "(7 / 2|0)"},
        {"7 mod 2", "7%2"},
        {"not (a = b)", "!(a == b)"},
        {"a <> b", "a !== b"},
        {"a xor b shl 2", "a ^ b << 2"},
        {"a >= b", "a >= b"},
        {"2.5", "2.5"},
        {"MyVar", "myvar"},
        {"New + 1", "xnew + 1"},
        {"[1, 2, 3]", "[1, 2, 3]"},
        {"f(x, 1)", "f(x, 1)"},
        {"obj.Items(2)", "obj.Items(2)"},
        {"obj.Count", "obj.Count()"},
        {"true or false", "true || false"},
        {"1234567890123", "1234567890123"},
        // JavaScript binds comparisons tighter than && and ||.
        {"a and b = c", "(a && b) == c"},
        {"a = b or c", "a == (b || c)"},
        {"(a = b) and (c < d)", "(a == b) && (c < d)"},
        {"a or b and c", "a || b && c"},
        // Not-in and ranges.
        {"x not in [1, 2]", "!(x in [1, 2])"},
        {"x in [1..3, 7]", "x in [..._range(1, 3), 7]"},
        {"s is TStringList", "s instanceof TStringList"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ExpressionJs(QString::fromUtf8(C.Script)), QString::fromUtf8(C.Js)) << C.Script;
}

TEST_F(ScriptTooling, StringLiteralsAreEscaped)
{
    // The doubled quote is one character by the time the literal is translated, and it comes out
    // with a backslash.
    EXPECT_EQ(ExpressionJs(QStringLiteral("'it''s'")), u"'it\\'s'");
    EXPECT_EQ(ExpressionJs(QStringLiteral("''")), u"''");
    THtScriptParser Engine(QStringLiteral("Special"));
    // A constant is written as its value, which lets line breaks, a tab, a backslash and a
    // backspace reach the escaping.
    Engine.RegisterConst(QStringLiteral("Special"), Variant(QStringLiteral("a\r\nb\t\"c\\\b")));
    EXPECT_EQ(ParseWith(Engine)->AsJScript(), u"'a\\r\\nb\\t\\\"c\\\\\\b'");
}

TEST_F(ScriptTooling, FloatsUseADecimalPointInEveryLocale)
{
    const QLocale Saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString Js = ExpressionJs(QStringLiteral("2.5 + 0.125"));
    THtScriptParser Engine(QStringLiteral("Long"));
    // Nine decimals, one more than is written, so the eighth is rounded up: 78 followed by 9
    // becomes 79.
    Engine.RegisterConst(QStringLiteral("Long"), Variant(1.123456789));
    const QString Rounded = ParseWith(Engine)->AsJScript();
    // The default locale belongs to the whole process, so it is restored before the checks; later
    // tests would otherwise run with the German decimal comma.
    QLocale::setDefault(Saved);
    EXPECT_EQ(Js, u"2.5 + 0.125");
    // At most eight decimals.
    EXPECT_EQ(Rounded, u"1.12345679");
}

TEST_F(ScriptTooling, TheLastCallTakesTheAssignedValue)
{
    // The value goes to the outermost call. In the second case that is f, and obj.Items(2) inside
    // it stays as it is.
    EXPECT_EQ(ExpressionJs(QStringLiteral("obj.Items(2)"), QStringLiteral("v")), u"obj.Items(2, v)");
    EXPECT_EQ(ExpressionJs(QStringLiteral("f(obj.Items(2))"), QStringLiteral("v")), u"f(obj.Items(2), v)");
}

TEST_F(ScriptTooling, PointersAndAddressesHaveNoJavaScript)
{
    EXPECT_EQ(ErrorOrNone([] { ExpressionJs(QStringLiteral("p^")); }), u"Pointer reference is not supported in JS");
    EXPECT_EQ(ErrorOrNone([] { ExpressionJs(QStringLiteral("@v")); }), u"Object is not supported in JS");
    THtScriptParser Engine(QStringLiteral("procedure Ping(a); begin a := 1; end; x := @Ping;"));
    Engine.Parse();
    // The cast relies on the first statement of the main program being x := @Ping; the procedure
    // itself is not in this list.
    const auto& Assign = static_cast<const TAssignStatement&>(*Engine.Tree->List.at(0));
    EXPECT_EQ(Assign.Right->AsJScript(), Engine.FindFunction(u"Ping")->AsJScript(false));
    EXPECT_TRUE(Assign.Right->AsJScript().startsWith(u"function Ping(a){"));
    // a routine that refers to itself names itself there
    THtScriptParser Self(QStringLiteral("procedure Loop(a); begin a := @Loop; end; x := 1;"));
    Self.Parse();
    // Writing out the body again at the inner @Loop would never end, so only the name is put
    // there.
    EXPECT_EQ(Self.FindFunction(u"Loop")->AsJScript(false), u"function Loop(a){\r\n  a = Loop;\r\n}");
    THtScriptParser Inline(QStringLiteral("case x of 1: 'a'; end"));
    EXPECT_EQ(ErrorOrNone([&] { ParseWith(Inline)->AsJScript(); }),
              u"Inline case statement cannot be translated into JavaScript");
}

TEST_F(ScriptTooling, RoutinesHaveTheirJavaScriptLayout)
{
    THtScriptParser Engine(QStringLiteral("function Add(a, b: integer): integer;\n"
                                          "var t: integer; d: double = 2.5;\n"
                                          "begin\n"
                                          "  t := a + b;\n"
                                          "  result := t;\n"
                                          "end;"));
    Engine.Parse();
    const QString Js = Engine.FindFunction(u"Add")->AsJScript(false);
    // result becomes a local variable that is declared after the script's own and returned at the
    // end. d gets its initial value in the declaration and t does not.
    EXPECT_EQ(Js, u"function Add(a, b){\r\n  var t;\r\n  var d = 2.5;\r\n  var result;\r\n  t = a + b;\r\n  "
                  u"result = t;\r\n  return result;\r\n}");
    // With true only the body is given: no header, no closing brace, and a line break at the end.
    // The first line has no indent, the others have.
    EXPECT_EQ(Engine.FindFunction(u"Add")->AsJScript(true), u"var t;\r\n  var d = 2.5;\r\n  var result;\r\n  "
                                                            u"t = a + b;\r\n  result = t;\r\n  return result;\r\n");
}

// Scripts in node give what the engine computes.

QString NodeProgram()
{
    // Some systems install the program as nodejs; the first name found on the search path wins,
    // and an empty result makes the test skip.
    for (const char* Name : {"node", "nodejs"})
        if (const QString Path = QStandardPaths::findExecutable(QString::fromLatin1(Name)); !Path.isEmpty())
            return Path;
    return {};
}

// Runs Js in node and returns what it printed.
QString RunInNode(const QString& Node, const QString& Js)
{
    // The directory is deleted when Dir goes out of scope, so this function has to wait for node
    // before it returns.
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("script.js"));
    QFile F(File);
    if (!F.open(QIODevice::WriteOnly))
        return QStringLiteral("(cannot write)");
    F.write(Js.toUtf8());
    F.close();
    QProcess P;
    P.start(Node, {File});
    // Also false when node cannot be started. After kill the second wait lets the process end
    // before QProcess and the directory are destroyed.
    if (!P.waitForFinished(30000)) {
        P.kill();
        P.waitForFinished(5000);
        return QStringLiteral("(node did not finish)");
    }
    // Error output is appended so that a JavaScript exception shows up in the failed comparison.
    // Trimming removes the final line break, which the expected text lacks.
    return QString::fromUtf8(P.readAllStandardOutput() + P.readAllStandardError()).trimmed();
}

TEST_F(ScriptTooling, ProgramsRunInNodeWithTheEnginesResults)
{
    const QString Node = NodeProgram();
    if (Node.isEmpty())
        GTEST_SKIP() << "node is not installed";
    const struct
    {
        const char* Script;
        // The names whose final values are compared. In the second program n adds up k mod 3 for k
        // from 10 to 1, which gives 10 and so c = 'ten'; r stops at 8; d is 3 - 2 * 2 = -1. In the
        // third, Bump adds only 1 and 3, as 2 is skipped and values over 3 exit early, so total is
        // 4. Listing i in the first checks that both leave the loop variable with the same value.
        std::vector<const char*> Vars;
    } Cases[] = {
        {"function Fact(n: integer): integer;\n"
         "begin\n"
         "  if n <= 1 then result := 1 else result := n * Fact(n - 1);\n"
         "end;\n"
         "var i: integer;\n"
         "begin\n"
         "  s := 0;\n"
         "  for i := 1 to 10 do s := s + i;\n"
         "  f := Fact(6);\n"
         "end",
         {"s", "f", "i"}},
        {"n := 0; k := 10;\n"
         "  while k > 0 do begin n := n + k mod 3; k := k - 1; end;\n"
         "  r := 0;\n"
         "  repeat r := r + 2 until r >= 7;\n"
         "  t := '';\n"
         "  for j := 3 downto 1 do t := t + 'x' + 'y';\n"
         "  case n of 1: c := 'one'; 10: c := 'ten'; else c := 'other'; end;\n"
         "  d := 17 div 5 - 20 mod 6 * 2;\n"
         "  if (n > 3) and (r = 8) or (k = 1) then e := 'yes' else e := 'no';\n"
         "  g := 'it''s' + #10 + 'ok';\n"
         "  h := 10 - (4 - 1) - 2;",
         {"n", "k", "r", "t", "c", "d", "e", "g", "h"}},
        {"procedure Bump(v: integer);\n"
         "begin\n"
         "  if v > 3 then exit;\n"
         "  total := total + v;\n"
         "end;\n"
         "  total := 0; x := 1;\n"
         "  for m := 1 to 6 do begin if m = 2 then continue; Bump(m); end;\n"
         "  try x := x + 1; finally x := x * 10; end;\n"
         "  try y := 5; except y := 0; end;\n"
         "  w := if x > 5 then 'big' else 'small';\n"
         "  z := 3; z += 4;",
         {"total", "x", "y", "w", "z"}},
    };
    for (const auto& C : Cases) {
        const QString Script = QString::fromUtf8(C.Script);
        auto Engine = RunScript(Script);
        QString Js = Engine->AsJScript();
        QStringList Expected;
        for (const char* V : C.Vars) {
            Expected << Engine->GetVar(QString::fromLatin1(V)).ToString();
            // One log line per variable, so the output lines up with Expected joined by line
            // breaks; g itself contains a break and fills two lines on both sides.
            Js += QStringLiteral("\r\nconsole.log(String(%1));").arg(QString::fromLatin1(V));
        }
        EXPECT_EQ(RunInNode(Node, Js), Expected.join(u'\n')) << Js.toStdString();
    }
}

// Compile-time type checks.

TEST_F(ScriptTooling, TypeChecksReportSuspiciousExpressions)
{
    const struct
    {
        const char* Script;
        // The number before the colon is the warning type, and empty text means that the script
        // passes. An integer is let through where an object is declared, so Take(7) is silent and
        // Take(1.5) is not. A conditional expression has an unknown type: Take refuses it, while
        // Keep, whose parameter is a variant, accepts it. In shelf.Spare.Count + 'a' the type has
        // to be carried through the member chain before the addition can be judged.
        const char* Warnings;
    } Cases[] = {
        {"x := 'a' + 1;", "0:Addition is not applicable to string and integer"},
        {"x := 1 + 'a';", "0:Addition is not applicable to string and integer"},
        {"x := 'a' + 'b';", ""},
        {"x := list + 1;", "0:Addition is not applicable to objects"},
        {"var i: integer;\nbegin x := i.Foo; end", "1:Method Foo not found in class integer"},
        {"x := Nowhere(1);", "1:Function Nowhere not found"},
        {"x := list.Nothing;", "1:Method Nothing not found in class TStringList"},
        {"x := list.IndexOf('a', 2);",
         "1:Parameter count mismatch for function IndexOf function IndexOf(const S: string): Integer"},
        {"x := list.IndexOf(2);", "1:Incompatible method IndexOf parameter type, expected String got Integer"},
        {"x := shelf.Items['a'];", "1:Incompatible property Items index type, expected Integer got String"},
        {"x := shelf.Items;", "1:Parameter count mismatch for function Items"},
        {"x := shelf.Take(0); y := shelf.Take(list); z := shelf.Take(7);", ""},
        {"x := shelf.Take(1.5);", "1:Incompatible method Take parameter type, expected Object got Double"},
        {"x := shelf.Take('t');", "1:Incompatible method Take parameter type, expected Object got String"},
        {"x := shelf.Take(if a then 1 else 2);",
         "1:Incompatible method Take parameter type, expected Object got Unknown"},
        {"x := shelf.Keep(1.5); y := shelf.Keep('t'); z := shelf.Keep(if a then 1 else 2);", ""},
        {"x := (1).Foo;", "1:Method Foo not found in class integer"},
        {"x := true.Foo;", "1:No ordinal helper for type Boolean"},
        {"x := list.Count + 'a';", "0:Addition is not applicable to string and integer"},
        {"x := shelf.Spare.Count + 'a';", "0:Addition is not applicable to string and integer"},
        {"x := 1 + ;", "0:Expression expected"},
        // Values whose kind is known only at run time, and characters of texts.
        {"var s: string;\nbegin a := [1, 2]; x := a[0] + u.Foo; y := s[1] + 'c'; end", ""},
        {"var a: TStringList;\nbegin a := shelf; end", "1:Incompatible types: TShelf and TStringList"},
        {"var a: TStringList;\nbegin a := shelf.Spare; a := list; end", ""},
    };
    for (const auto& C : Cases) {
        auto E = Editor(QString::fromUtf8(C.Script));
        EXPECT_EQ(Warnings(*E), QString::fromUtf8(C.Warnings)) << C.Script;
        // Outside tolerant mode none of these messages appears.
        auto Quiet = Editor(QString::fromUtf8(C.Script), false);
        EXPECT_EQ(Warnings(*Quiet), QString()) << C.Script;
    }
}

TEST_F(ScriptTooling, TheTypeStackHoldsSixtyFiveValues)
{
    // Values(3) gives 0,1,2.
    const auto Values = [](int N) {
        QStringList L;
        for (int i = 0; i < N; ++i)
            L << QString::number(i);
        return L.join(u',');
    };
    // The limit is exact: 65 values pass and the 66th raises. Arguments of a call fill the same
    // stack, even for a function that does not exist, and outside tolerant mode 66 values raise
    // nothing.
    EXPECT_EQ(ErrorOrNone([&] { Editor(QStringLiteral("x := [%1];").arg(Values(65))); }), u"(none)");
    EXPECT_EQ(ErrorOrNone([&] { Editor(QStringLiteral("x := [%1];").arg(Values(66))); }), u"Expression stack overflow");
    EXPECT_EQ(ErrorOrNone([&] { Editor(QStringLiteral("x := Nowhere(%1);").arg(Values(66))); }),
              u"Expression stack overflow");
    EXPECT_EQ(ErrorOrNone([&] { Editor(QStringLiteral("x := [%1];").arg(Values(66)), false); }), u"(none)");
}

TEST_F(ScriptTooling, CompileHandsBackTheTypeOfTheWholeExpression)
{
    THtScriptParser Engine(QStringLiteral("shelf.Items[0]"));
    Engine.TolerantMode = true;
    Prepare(Engine);
    THtTypeStackItem T;
    // Compile writes the type of the finished expression to T, here an object of the class that
    // Prepare set as the result of Items.
    ParseWith(Engine)->Compile(&T);
    EXPECT_EQ(T.VarType, varObject);
    EXPECT_EQ(T.ClassType, Engine.FindClassbyHostClass(&TStringList::staticMetaObject));
    EXPECT_EQ(Warnings(Engine), QString());

    THtScriptParser Sum(QStringLiteral("'a' + 'b' + 'c'"));
    Sum.TolerantMode = true;
    THtTypeStackItem S;
    ParseWith(Sum)->Compile(&S);
    EXPECT_EQ(S.VarType, varAnsiString);
    // The type carries the value as well when all operands are constants: the three literals are
    // joined during compilation.
    EXPECT_EQ(S.ConstValue.ToString(), u"abc");

    THtScriptParser Set(QStringLiteral("[1, 'x']"));
    Set.TolerantMode = true;
    THtTypeStackItem A;
    ParseWith(Set)->Compile(&A);
    // varArray is a flag that can be combined with an element type, so it is tested with & rather
    // than for equality. ArrayTypes keeps one type per element.
    EXPECT_TRUE(A.VarType & varArray);
    ASSERT_EQ(A.ArrayTypes.size(), 2u);
    EXPECT_EQ(A.ArrayTypes[0].VarType, varInteger);
    EXPECT_EQ(A.ArrayTypes[1].VarType, varAnsiString);
}

TEST_F(ScriptTooling, MetaObjectsAndTheCompileEventSeeTheWalk)
{
    // Built by hand because the event handler has to be in place before Compile, and Editor
    // compiles before it returns.
    auto E = std::make_unique<THtScriptParser>(QStringLiteral("x := shelf.Unknown(1); y := shelf.Take(list); "
                                                              "z := shelf.Spare;"));
    E->TolerantMode = true;
    Prepare(*E);
    QStringList Events;
    E->OnExpressionCompile = [&](THtScriptParser&, TScriptExpression& Ex, int Index, THtTypeStackItem* Top) {
        const TExItem& I = Ex.GetItem(Index);
        // Each entry is a name and the type number handed to the event, -1 if none. In the
        // expected list 22 is an object, 11 the Boolean from the recorder and 0 the still empty
        // type of a target. Take declares no result, so the recorder's answer stands; Spare is
        // declared as TStringList and stays 22 although the recorder was asked.
        Events << (I.ItemType == xtVar ? I.Variable->Name() : I.MethodName.value_or(QString())) + u':'
                      + QString::number(Top ? Top->VarType : -1);
    };
    E->Parse();
    E->Compile();
    // The meta object accepts the unknown member, so no warning.
    EXPECT_EQ(Warnings(*E), QString());
    EXPECT_EQ(Meta->Asked,
              (QStringList{QStringLiteral("Unknown-1"), QStringLiteral("Take+1"), QStringLiteral("Spare+0")}));
    // Right sides are compiled before their targets.
    EXPECT_EQ(Events, (QStringList{QStringLiteral("shelf:22"), QStringLiteral("Unknown:11"), QStringLiteral("x:0"),
                                   QStringLiteral("shelf:22"), QStringLiteral("list:22"), QStringLiteral("Take:11"),
                                   QStringLiteral("y:0"), QStringLiteral("shelf:22"), QStringLiteral("Spare:22"),
                                   QStringLiteral("z:0")}));
    // An assigned variable takes the meta object of the value.
    auto Copy = Editor(QStringLiteral("v := shelf;"));
    EXPECT_EQ(Copy->FindVariable(QStringLiteral("v"), false)->FMetaObject, Meta);
    // A meta object that refuses lets the warning through.
    Meta->Accept = false;
    // ShelfMeta still accepts everything, so the warning also shows that its answer does not
    // replace the refusal of Meta.
    auto R = Editor(QStringLiteral("x := shelf.Unknown;"));
    EXPECT_EQ(Warnings(*R), u"1:Method Unknown not found in class TShelf");
}

TEST_F(ScriptTooling, DeclaredTypesAcceptTheirValues)
{
    const struct
    {
        // Matching is by kind, not by convertibility: Currency passes for Double while Integer
        // does not. An unknown value passes for an integer and fails for an object. varEmpty and
        // integers pass for objects. A declared string array takes varArray without an element
        // type.
        int Declared;
        int Value;
        bool Accepted;
    } Cases[] = {
        {varInteger, varByte, true},     {varInteger, varDouble, false},  {varInteger, varVariant, true},
        {varInteger, varUnknown, true},  {varDouble, varCurrency, true},  {varDouble, varInteger, false},
        {varDate, varDate, true},        {varDate, varDouble, false},     {varUString, varAnsiString, true},
        {varUString, varOleStr, true},   {varUString, varInteger, false}, {varBoolean, varBoolean, true},
        {varBoolean, varInteger, false}, {varObject, varEmpty, true},     {varObject, varInteger, true},
        {varObject, varObject, true},    {varObject, varUnknown, false},  {varVariant, varObject, true},
        {varRecord, varObject, true},    {varRecord, varInteger, false},  {varArray | varUString, varArray, true},
        {varArray, varInteger, false},   {varAny, varInteger, false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TypeCompatible(C.Declared, C.Value), C.Accepted) << C.Declared << " <- " << C.Value;
}

}  // namespace

#include "script_tooling_test.moc"
