// The document profile of standalone expressions: what formulas from
// documents may reach, and the limits that keep hostile text bounded.

#include "script_expression_support.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

TEST(ScriptSandbox, ConditionalFormatSequence)
{
    // The text is parsed once and calculated again for each cell value, so a change of the
    // variable's type between calls must not matter.
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("value>5"));
    Ex->SetVar(QStringLiteral("value"), Variant(7.0));
    EXPECT_TRUE(Ex->Calc().ToBool());
    Ex->SetVar(QStringLiteral("value"), Variant(3.0));
    EXPECT_FALSE(Ex->Calc().ToBool());
    Ex->SetVar(QStringLiteral("value"), Variant("7"));
    EXPECT_TRUE(Ex->Calc().ToBool());
    // The text "10" tells a numeric comparison from a textual one: as text it would sort before
    // "5", as a number it is greater.
    Ex->SetVar(QStringLiteral("value"), Variant("10"));
    EXPECT_TRUE(Ex->Calc().ToBool());
    Ex->SetVar(QStringLiteral("value"), Variant("abc"));
    // Text that is no number cannot be compared with 5 and raises an error instead of counting as
    // false.
    EXPECT_THROW(Ex->Calc(), EHtScriptException);
}

// The refusal holds for both keywords, and both at the start of the text and behind an operator.
TEST(ScriptSandbox, AnonymousRoutinesAreRefused)
{
    EXPECT_EQ(ScriptErrorOf([] { EvalText(QStringLiteral("function(x) begin end")); }),
              u"Anonymous routines are not allowed in document expressions at line 1");
    EXPECT_EQ(ScriptErrorOf([] { EvalText(QStringLiteral("1 + procedure begin end")); }),
              u"Anonymous routines are not allowed in document expressions at line 1");
}

TEST(ScriptSandbox, OnlyPureEntriesAreVisible)
{
    // Counts the real calls of Beep, so the test can tell a refusal before the call from an error
    // after it.
    int Calls = 0;
    const TMagicFunc Beep = [&Calls](THtScriptParser&, TScriptStack&, int, int, Variant& Res) {
        ++Calls;
        Res = Variant(1);
    };
    // Builds engines that differ just in text and profile. The last argument of
    // RegisterMagicFunc() is false, which marks Beep as not pure. The tokenizer is moved to the
    // first token because the expression is then parsed from the engine directly.
    const auto Prepared = [&](const QString& Text, THtScriptProfile Profile) {
        auto Engine = std::make_unique<THtScriptParser>(Text, Profile);
        Engine->UseGlobal(THtScriptGlobal::Instance());
        Engine->RegisterMagicFunc(QStringLiteral("Beep"), Beep, 1, QStringLiteral("function Beep(x): integer"), false);
        Engine->Tokenizer()->NextNonSpace();
        return Engine;
    };

    const auto Document = Prepared(QStringLiteral("Beep(1)"), THtScriptProfile::Document);
    // In the document profile the name is already refused while parsing, so there is nothing to
    // calculate.
    TScriptExpression Refused;
    EXPECT_EQ(ScriptErrorOf([&] { Refused.Parse(*Document); }),
              u"Function Beep is not allowed in document expressions at line 1");

    // A routine value handed in by the host is refused at the call.
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("f(1)"));
    // Here f is just a name when the text is parsed, so parsing cannot refuse it. The purity mark
    // is checked again once the value turns out to be Beep, and the error then has the form of a
    // run-time message.
    TScriptFunc* Hidden = Ex->Parser().RegisterMagicFunc(QStringLiteral("Beep"), Beep, 1, QString(), false);
    Ex->Parser().FindVariable(QStringLiteral("f"), true);
    Ex->SetVar(QStringLiteral("f"), ObjectToVariant(Hidden));
    EXPECT_EQ(ScriptErrorOf([&] { Ex->Calc(); }),
              u"Function Beep is not allowed in document expressions at line 0 \r\n");
    EXPECT_EQ(Calls, 0);

    // Engines that hosts build keep the full profile.
    const auto Full = Prepared(QStringLiteral("Beep(1) + 1"), THtScriptProfile::Full);
    TScriptExpression Allowed;
    Allowed.Parse(*Full);
    // Beep gives 1, so the sum is 2. The counter moves from 0 to 1, which also shows that parsing
    // does not call the routine.
    EXPECT_EQ(Allowed.Calc().ToInt32(), 2);
    EXPECT_EQ(Calls, 1);

    // The built-in set constructor is pure.
    EXPECT_TRUE(EvalText(QStringLiteral("2 in makearray(1, 2)")).ToBool());
}

TEST(ScriptSandbox, NumbersAreNeverObjects)
{
    // The variant is made while the object lives and keeps its handle after the delete. Looking
    // that handle up must give an ordinary script error and never touch the freed memory.
    QObject* Freed = new QObject;
    const Variant Dangling = ObjectToVariant(Freed);
    delete Freed;
    struct TCase
    {
        Variant Value;
        const char* Message;
    };
    // Zero is treated as an empty object reference and gets its own message. Other numbers, texts
    // and handles of deleted objects are no object at all.
    const TCase Cases[] = {{Variant(12345), "Object instance expected"},
                           {Variant(std::int64_t(0x7FFF123456789ABC)), "Object instance expected"},
                           {Variant(0), "Object is nul"},
                           {Variant("x"), "Object instance expected"},
                           {Dangling, "Object instance expected"}};
    for (const TCase& C : Cases)
        EXPECT_EQ(ScriptErrorOf([&] { VariantToObject(C.Value); }), QString::fromUtf8(C.Message));
    // Null and an empty variant are valid ways to say "no object", so these calls answer without
    // an error, while a number still raises one.
    EXPECT_EQ(VariantToObjectOrNil(Variant::Null()), nullptr);
    EXPECT_EQ(ScriptErrorOf([] { IsAssignedObject(Variant(1)); }), u"Variant is not of object type");
    EXPECT_FALSE(IsAssignedObject(Variant()));

    QObject Live;
    EXPECT_EQ(VariantToObject(ObjectToVariant(&Live)), &Live);
    EXPECT_TRUE(IsAssignedObject(ObjectToVariant(&Live)));

    // Members and casts of numbers in document text.
    const auto Member = TScriptExpression::CreateAndParse(QStringLiteral("p.Free + p.Name"));
    // The number must fail at the first member, before anything named Free could be carried out.
    // The message names that member.
    Member->SetVar(QStringLiteral("p"), Variant(12345));
    EXPECT_EQ(ScriptErrorOf([&] { Member->Calc(); }), u"Object instance expected. Method: Free at line 0 \r\n");
    const auto Cast = TScriptExpression::CreateAndParse(QStringLiteral("TThing(p)"));
    Cast->Parser().AddClass(std::make_unique<TScriptClass>(QStringLiteral("TThing"), &QObject::staticMetaObject));
    // The number equals the handle of an object that is alive at this moment. The cast still
    // refuses it, because the variant's type decides and not whether the number happens to match.
    Cast->SetVar(QStringLiteral("p"), Variant(std::int64_t(ObjectToVariant(&Live).Handle())));
    EXPECT_EQ(ScriptErrorOf([&] { Cast->Calc(); }), u"Object instance expected");
}

TEST(ScriptSandbox, StepBudget)
{
    // Builds 60001 ones joined by 60000 plus signs, which goes past the limit of 100000 steps in
    // the document profile. The full profile calculates the same text to 60001.
    QString Text = QStringLiteral("1");
    for (int i = 0; i < 60000; ++i)
        Text += QStringLiteral("+1");
    EXPECT_EQ(ScriptErrorOf([&] { EvalText(Text); }), u"Evaluation takes more than 100000 steps at line 0 \r\n");

    THtScriptParser Host(Text, THtScriptProfile::Full);
    EXPECT_EQ(ParseWith(Host)->Calc().ToInt32(), 60001);

    // The budget counts one outermost evaluation, not the expression's life.
    const auto Small = TScriptExpression::CreateAndParse(QStringLiteral("value + 1"));
    for (int i = 0; i < 50000; ++i) {
        Small->SetVar(QStringLiteral("value"), Variant(i));
        // ASSERT stops at the first wrong result; otherwise one broken reset could report
        // thousands of failures.
        ASSERT_EQ(Small->Calc().ToInt32(), i + 1);
    }
}

TEST(ScriptSandbox, EvaluationNestingIsLimited)
{
    const auto Ex = TScriptExpression::CreateAndParse(QStringLiteral("again(1)"));
    TScriptExpression* Self = Ex.get();
    int Depth = 0;
    bool Recurse = true;
    // Registered after the expression was parsed, which works because the name is looked up when
    // it is called. The handler calculates the expression that is calling it, so every level opens
    // another one.
    Ex->Parser().RegisterMagicFunc(
        QStringLiteral("again"),
        [&](THtScriptParser&, TScriptStack&, int, int, Variant& Res) {
            ++Depth;
            Res = Recurse ? Self->Calc() : Variant(7);
        },
        1, QString(), true);
    // The message goes on with the call-stack text of the nested calls.
    EXPECT_TRUE(
        ScriptErrorOf([&] { Ex->Calc(); }).startsWith(u"Evaluation nested deeper than 256 levels at line 0 \r\n"));
    // The handler counts before it goes deeper. The first Calc() leads to call 1 and the 256th to
    // call 256, whose own Calc() is the one refused.
    EXPECT_EQ(Depth, 256);
    // The stack and the nesting count are back: the expression works again.
    Recurse = false;
    EXPECT_TRUE(Ex->Calc().Identical(Variant(7)));
}

TEST(ScriptSandbox, HostileTextGivesAnErrorOrAResult)
{
    // The literal holds 1 << 20 = 1048576 characters. The quotes are not part of the value, and
    // joining 'b' adds exactly one.
    const QString Big = u'\'' + QString(1 << 20, u'a') + u'\'';
    EXPECT_EQ(EvalText(Big).RawText().size(), 1 << 20);
    EXPECT_EQ(EvalText(Big + QStringLiteral(" + 'b'")).RawText().size(), (1 << 20) + 1);

    const char* Texts[] = {"\x01\x02\x7f", ")))",          "]]",       "'unterminated", "#",
                           "((((",         "1..2..3",      "a.b.c.d(", "[[[]]]",        "x[",
                           "@@@",          "not not not",  "- - - -",  "^^^",           "1 in 2",
                           "[1..'a']",     "(1) in [[1]]", "$(",       "a is b is c"};
    for (const char* Text : Texts) {
        // Either outcome is fine for these texts, so there is no expectation on the result. Just
        // script errors are caught; any other exception leaves the loop and fails the test.
        try {
            EvalText(QString::fromUtf8(Text));
        } catch (const EHtScriptException&) {
        }
    }
    for (const char* Text : {"makearray(,)", "[,,]"})
        EXPECT_EQ(ScriptErrorOf([&] { EvalText(QString::fromUtf8(Text)); }), u"Error in expression") << Text;
    EXPECT_EQ(ScriptErrorOf([] { EvalText(QStringLiteral("makearray(1).Count")); }),
              u"Index expected for member Count at line 0 \r\n");
    // The empty brackets get through parsing and fail when calculated, with [ reported as the
    // member that lacks its index.
    const auto Text = TScriptExpression::CreateAndParse(QStringLiteral("s[]"));
    Text->SetVar(QStringLiteral("s"), Variant("1"));
    EXPECT_EQ(ScriptErrorOf([&] { Text->Calc(); }), u"Index expected for member [ at line 0 \r\n");
    // A chain of 100000 signs in front of one operand must end in the budget error and not exhaust
    // the program's stack.
    QString Deep;
    for (int i = 0; i < 100000; ++i)
        Deep += QStringLiteral("- ");
    EXPECT_EQ(ScriptErrorOf([&] { EvalText(Deep + u'1'); }), u"Evaluation takes more than 100000 steps at line 0 \r\n");
}

}  // namespace
