/*
 * Checks how a style sheet keeps @property registrations and custom property declarations, and
 * which of them a lookup returns. Most tests fill the sheet through RegisterProperty and
 * AddVariable, while the last two let Parse do it. Names are stored without their leading dashes.
 * Both kinds are chained from newest to oldest, registrations through Previous and declarations
 * through Next. A declaration also points at the section it came from, so a section has to be
 * detached or retired with those links in mind.
 */
#include "pressbench/css/css_custom_property_store.h"

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_property_rule.h"
#include "pressbench/css/css_style_sheet.h"

#include "css_test_tokens.h"

#include <gtest/gtest.h>

// Registrations and custom-property declarations as a sheet stores them.

namespace {

// A null Syntax or Inherits stands for a descriptor that is missing or not valid, and a null
// Initial for one that was not given. QString::fromLatin1 turns null into a null string, so the
// first two need no check.
TCSSPropRegRec Record(const char* Name, const char* Syntax, const char* Inherits, const char* Initial)
{
    TCSSPropRegRec Rec;
    Rec.Name = QString::fromLatin1(Name);
    Rec.SyntaxValid = Syntax != nullptr;
    Rec.Syntax = QString::fromLatin1(Syntax);
    Rec.InheritsValid = Inherits != nullptr;
    Rec.Inherits = QString::fromLatin1(Inherits);
    Rec.HasInitial = Initial != nullptr;
    if (Initial)
        Rec.Initial = ValueTokens(QString::fromLatin1(Initial));
    return Rec;
}

TEST(CssPropertyRule, RegistrationNeedsValidDescriptorsAndAnIndependentInitialValue)
{
    // Only the syntax "*" may go without an initial value. Under <length>, 1em is refused because
    // it depends on a font size, while "*" accepts it as plain tokens. var() and the keywords
    // inherit and initial are refused, the latter even under "*". Inherits has to be exactly true
    // or false.
    const struct
    {
        const char* Syntax;
        const char* Inherits;
        const char* Initial;  // null: none given
        bool Accepted;
    } Cases[] = {
        {"*", "false", nullptr, true},       {"<length>", "false", nullptr, false},
        {"<length>", "false", "0px", true},  {"<length>", "false", "1em", false},
        {"*", "true", "1em", true},          {"*", "true", "var(--y)", false},
        {"*", "yes", nullptr, false},        {"*", nullptr, nullptr, false},
        {nullptr, "true", nullptr, false},   {"<length>", "true", "inherit", false},
        {"*", "true", "initial", false},     {"<length>", "true", "red", false},
        {"<bogus>", "true", nullptr, false}, {"<color>#", "true", "red, blue", true},
    };
    for (const auto& C : Cases) {
        // Each row needs its own sheet, because they all register the name x and an earlier one
        // would still be found.
        TCSSStyleSheet Sheet;
        Sheet.RegisterProperty(Record("x", C.Syntax, C.Inherits, C.Initial));
        TCSSPropReg* Reg = Sheet.FindPropReg(QStringLiteral("x"));
        const std::string Label = std::string(C.Syntax ? C.Syntax : "-") + " / " + (C.Initial ? C.Initial : "-");
        ASSERT_EQ(Reg != nullptr, C.Accepted) << Label;
        if (!Reg)
            continue;
        EXPECT_EQ(Reg->Inherits, QString::fromLatin1(C.Inherits) == u"true") << Label;
        EXPECT_EQ(Reg->HasInitial, C.Initial != nullptr) << Label;
        EXPECT_EQ(Reg->Variable != nullptr, C.Initial != nullptr) << Label;
        // The initial value is also held in the form of a declaration. It belongs to no rule,
        // hence the null Section.
        if (Reg->Variable) {
            EXPECT_EQ(Reg->Variable->Name, u"x");
            EXPECT_EQ(Reg->Variable->Section, nullptr);
            EXPECT_EQ(Reg->Variable->Tokens.size(), Reg->Initial.size());
        }
    }
}

TEST(CssPropertyRule, NewestRegistrationInAnIncludedMediaSetWins)
{
    TCSSStyleSheet Sheet;
    EXPECT_EQ(Sheet.FindPropReg(QStringLiteral("x")), nullptr);
    TCSSMediaSet Print;
    Sheet.RegisterProperty(Record("x", "*", "true", nullptr));
    TCSSPropRegRec Newer = Record("x", "*", "false", nullptr);
    // The set is not excluded yet, so the newer registration is the one found first.
    Newer.MediaSet = &Print;
    Sheet.RegisterProperty(Newer);

    TCSSPropReg* Reg = Sheet.FindPropReg(QStringLiteral("x"));
    ASSERT_NE(Reg, nullptr);
    EXPECT_FALSE(Reg->Inherits);
    ASSERT_NE(Reg->Previous, nullptr);
    EXPECT_TRUE(Reg->Previous->Inherits);
    // Excluding the set removes nothing. The lookup passes over the newer registration and follows
    // Previous to the one without a set, and the list still counts two.
    Print.Excluded = true;
    EXPECT_EQ(Sheet.FindPropReg(QStringLiteral("x")), Reg->Previous);
    EXPECT_EQ(Sheet.FindPropReg(QStringLiteral("y")), nullptr);
    EXPECT_EQ(Sheet.PropRegList->Count(), 2);
}

TEST(CssPropertyRule, DeclarationsChainFromNewestToOldest)
{
    TCSSStyleSheet Sheet;
    auto A = std::make_shared<TCSSSection>();
    auto B = std::make_shared<TCSSSection>();
    Sheet.AddVariable(QStringLiteral("x"), ValueTokens(QStringLiteral("1")), A.get());
    Sheet.AddVariable(QStringLiteral("y"), ValueTokens(QStringLiteral("2")), A.get());
    Sheet.AddVariable(QStringLiteral("x"), ValueTokens(QStringLiteral("3")), B.get());

    // The map leads to the newest declaration of a name, here 3 from B, whose Next is 1 from A.
    // VarDecls counts across names, so y makes it three.
    TCSSVariable* X = Sheet.Variables->GetObject(u"x");
    ASSERT_NE(X, nullptr);
    EXPECT_EQ(X->Tokens.front().Name, u"3");
    ASSERT_NE(X->Next, nullptr);
    EXPECT_EQ(X->Next->Tokens.front().Name, u"1");
    EXPECT_EQ(X->Next->Next, nullptr);
    EXPECT_EQ(Sheet.VarDecls->Count(), 3);

    // Clears the link in both declarations made by A and leaves them in their chains, so the value
    // 1 can still be reached through Next.
    Sheet.DetachVariables(A.get());
    EXPECT_EQ(X->Section, B.get());
    EXPECT_EQ(X->Next->Section, nullptr);
    EXPECT_EQ(Sheet.Variables->GetObject(u"y")->Section, nullptr);
    // With null, the link to B is cleared as well, although B was never named.
    Sheet.DetachVariables(nullptr);
    EXPECT_EQ(X->Section, nullptr);
}

TEST(CssPropertyRule, ARuleReferredToByADeclarationIsRetiredNotFreed)
{
    TCSSStyleSheet Sheet;
    TCSSSectionRef Kept = std::make_shared<TCSSSection>();
    TCSSSectionRef Dropped = std::make_shared<TCSSSection>();
    // A weak pointer does not keep the section alive, so its expiry proves that the section was
    // freed.
    const std::weak_ptr<TCSSSection> DroppedWatch = Dropped;
    Sheet.AddVariable(QStringLiteral("x"), ValueTokens(QStringLiteral("1")), Kept.get());
    // The address is saved beforehand because RetireSection empties the reference it is given.
    TCSSSection* KeptRule = Kept.get();

    Sheet.RetireSection(Kept);
    Sheet.RetireSection(Dropped);
    EXPECT_EQ(Kept, nullptr);
    EXPECT_EQ(Dropped, nullptr);
    EXPECT_TRUE(DroppedWatch.expired());
    // Only Kept has a declaration pointing at it, so it alone is held by the sheet and the pointer
    // in that declaration stays valid.
    ASSERT_EQ(Sheet.FRetiredSections.size(), 1u);
    EXPECT_EQ(Sheet.FRetiredSections.front().get(), KeptRule);
}

TEST(CssPropertyRule, CSSWideKindOfAValue)
{
    // 1 is for initial, 2 for the other CSS-wide keywords and 0 for ordinary values. Letter case
    // and outer spaces do not matter, but a second word or quotes make the value ordinary.
    const struct
    {
        const char* Value;
        int Kind;
    } Cases[] = {{" initial ", 1}, {"INHERIT", 2}, {"unset", 2},     {"revert-layer", 2},
                 {"revert", 2},    {"red", 0},     {"inherit x", 0}, {"'inherit'", 0}};
    for (const auto& C : Cases)
        EXPECT_EQ(CSSWideKind(TokenizeAll(QString::fromLatin1(C.Value))), C.Kind) << C.Value;
}

TEST(CssPropertyRule, SheetKeepsCustomPropertiesAndRegistrationsItParses)
{
    RegisterCSSProperties();
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("@property --size { syntax: '<length>'; inherits: false; initial-value: 4px }"
                               ".a { --size: 2px; color: red } .b { --other: x }"));
    TCSSPropReg* Reg = Sheet.FindPropReg(QStringLiteral("size"));
    ASSERT_NE(Reg, nullptr);
    EXPECT_FALSE(Reg->Inherits);
    ASSERT_NE(Reg->Variable, nullptr);
    EXPECT_EQ(Reg->Variable->Tokens.front().Name, u"4px");
    ASSERT_NE(Sheet.Variables, nullptr);
    TCSSVariable* Size = Sheet.Variables->GetObject(u"size");
    ASSERT_NE(Size, nullptr);
    EXPECT_EQ(Size->Tokens.front().Name, u"2px");
    ASSERT_NE(Size->Section, nullptr);
    // The rule for .a is the first section, so the @property rule ahead of it takes no place in
    // fSections.
    EXPECT_EQ(Size->Section, Sheet.fSections.front().get());
    EXPECT_NE(Sheet.Variables->GetObject(u"other"), nullptr);
}

TEST(CssPropertyRule, RegistrationInsideMediaFollowsItsSet)
{
    RegisterCSSProperties();
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("@media print { @property --m { syntax: '*'; inherits: true } a { color: red } }"));
    TCSSPropReg* Reg = Sheet.FindPropReg(QStringLiteral("m"));
    ASSERT_NE(Reg, nullptr);
    ASSERT_NE(Reg->MediaSet, nullptr);
    // Testing for screen excludes the print set and hides the registration. Testing for print
    // brings back the same object, without the sheet being parsed again.
    Sheet.TestMediaSets(cmScreen, 800, 0, 600, 0);
    EXPECT_EQ(Sheet.FindPropReg(QStringLiteral("m")), nullptr);
    Sheet.TestMediaSets(cmPrint, 800, 0, 600, 0);
    EXPECT_EQ(Sheet.FindPropReg(QStringLiteral("m")), Reg);
}

}  // namespace
