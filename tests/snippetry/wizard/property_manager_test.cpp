/*
 * Checks how a wizard page copies option values to its controls and back through bindings written
 * as "Property=Control" or "Property=Control,Control". Load and Save walk the page's bindings,
 * find the controls by name and use the property manager to learn which property of a control
 * class holds its value. The fixture makes a page over one shared option object, so tests change
 * either side and look at the other. Later tests cover saves started by the controls themselves,
 * reported errors and the registry of default properties.
 */
#include "snippetry/wizard/property_manager.h"

#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "wizard_test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <vector>

namespace {

using TParts = TWizardTestProperties::TParts;

class PageBindings : public ::testing::Test
{
protected:
    // A page on its own over Props with Bindings.
    std::unique_ptr<TWizardTestPage> MakePage(const QStringList& Bindings)
    {
        // InitBindings is static, so it has to be replaced before each page is created; otherwise
        // the page would start with the list of the previous one.
        TWizardTestPage::InitBindings = Bindings;
        auto Frame = FrameClassOf<TWizardTestPage>()->Create(nullptr);
        // Ownership passes from the base class pointer to the returned one. The static_cast is
        // valid because the frame class was asked for exactly this page type.
        std::unique_ptr<TWizardTestPage> Page(static_cast<TWizardTestPage*>(Frame.release()));
        // The page works on Props by pointer. As a fixture member, Props outlives the pages made
        // in a test body.
        Page->SetProperties(&Props);
        return Page;
    }

    TWizardTestProperties Props;
};

// The item index is the enumeration value: mThird shows as index 2, and index 0 is saved as
// mFirst.
TEST_F(PageBindings, EnumerationFollowsTheRadioGroupPosition)
{
    auto Page = MakePage({QStringLiteral("Mode=rgMode")});
    EXPECT_EQ(Page->Inits, 1);
    Props.Mode = TWizardTestProperties::mThird;
    Page->Load();
    EXPECT_EQ(Page->rgMode->ItemIndex(), 2);
    Page->rgMode->SetItemIndex(0);
    Page->Save();
    EXPECT_EQ(Props.Mode, TWizardTestProperties::mFirst);
}

// A value is the position of its check box in the binding, so value 1 checks cbB only.
TEST_F(PageBindings, EnumerationOverThreeCheckBoxes)
{
    auto Page = MakePage({QStringLiteral("Mode=cbA,cbB,cbC")});
    for (int Value = 0; Value < 3; ++Value) {
        Props.Mode = TWizardTestProperties::TMode(Value);
        Page->Load();
        EXPECT_EQ((std::vector<bool>{Page->cbA->isChecked(), Page->cbB->isChecked(), Page->cbC->isChecked()}),
                  (std::vector<bool>{Value == 0, Value == 1, Value == 2}))
            << "value " << Value;
    }
    // nothing checked: the option keeps its value
    Page->cbC->setChecked(false);
    Props.Mode = TWizardTestProperties::mSecond;
    Page->Save();
    EXPECT_EQ(Props.Mode, TWizardTestProperties::mSecond);
    // the first checked box in list order wins
    Page->cbB->setChecked(true);
    Page->cbC->setChecked(true);
    // Checking cbC has already started a save through its handler. The option is put back to
    // mFirst so that the explicit Save has to produce mSecond.
    Props.Mode = TWizardTestProperties::mFirst;
    Page->Save();
    EXPECT_EQ(Props.Mode, TWizardTestProperties::mSecond);
}

// For a set, each position in the list stands for one member, so several boxes may be checked.
// Save builds the set anew from the boxes and does not merge it with the old one, which is why ptD
// disappears.
TEST_F(PageBindings, SetOverCheckBoxesRoundTrips)
{
    using P = TWizardTestProperties;
    auto Page = MakePage({QStringLiteral("Parts=cbA,cbB,cbC")});
    const std::vector<TParts> Cases = {TParts(), TParts(P::ptA), TParts(P::ptB) | P::ptC,
                                       TParts(P::ptA) | P::ptB | P::ptC};
    for (const TParts& Value : Cases) {
        Props.Parts = Value | P::ptD;  // no control stands for ptD
        Page->Load();
        EXPECT_EQ(Page->cbA->isChecked(), Value.testFlag(P::ptA));
        EXPECT_EQ(Page->cbB->isChecked(), Value.testFlag(P::ptB));
        EXPECT_EQ(Page->cbC->isChecked(), Value.testFlag(P::ptC));
        Page->Save();
        EXPECT_EQ(Props.Parts, Value) << "members without a control are cleared";
    }
}

TEST_F(PageBindings, BooleanOnACheckBox)
{
    auto Page = MakePage({QStringLiteral("Flag=cbA")});
    Props.Flag = true;
    Page->Load();
    EXPECT_TRUE(Page->cbA->isChecked());
    Page->cbA->setChecked(false);
    Page->Save();
    EXPECT_FALSE(Props.Flag);
}

// Separator is bound as a plain char and Delimiter as a QChar, and both take the first character
// of the text. "xyz" gives 'x', and an empty text gives character 0.
TEST_F(PageBindings, CharacterBindings)
{
    auto Page = MakePage({QStringLiteral("Separator=edSep"), QStringLiteral("Delimiter=edTitle")});
    Page->Load();
    EXPECT_EQ(Page->edSep->text(), QStringLiteral(";"));
    EXPECT_EQ(Page->edTitle->text(), QStringLiteral(","));
    struct TCase
    {
        QString Text;
        char Expected;
    };
    for (const TCase& Case :
         std::vector<TCase>{{QStringLiteral("|"), '|'}, {QStringLiteral("xyz"), 'x'}, {QString(), '\0'}}) {
        Page->edSep->setText(Case.Text);
        Page->edTitle->setText(Case.Text);
        Page->Save();
        EXPECT_EQ(Props.Separator, Case.Expected) << Case.Text.toStdString();
        EXPECT_EQ(Props.Delimiter, QChar(Case.Expected));
    }
    Page->Load();
    EXPECT_EQ(Page->edSep->text(), QString()) << "character 0 shows as no text";
}

TEST_F(PageBindings, TextAndNumberBindings)
{
    auto Page =
        MakePage({QStringLiteral("Title=edTitle"), QStringLiteral("Count=edSep"), QStringLiteral("Title=edFile")});
    Props.Title = QStringLiteral("Report");
    Props.Count = 5;
    Page->Load();
    EXPECT_EQ(Page->edTitle->text(), QStringLiteral("Report"));
    EXPECT_EQ(Page->edFile->text(), QStringLiteral("Report"));
    EXPECT_EQ(Page->edSep->text(), QStringLiteral("5"));
    Page->edFile->setText(QStringLiteral("Summary"));
    Page->edTitle->setText(QStringLiteral("ignored: the later binding of Title wins"));
    Page->edSep->setText(QStringLiteral("12"));
    Page->Save();
    EXPECT_EQ(Props.Title, QStringLiteral("Summary"));
    EXPECT_EQ(Props.Count, 12);
    // Text that is no number must raise an error on saving and not be taken as 0.
    Page->edSep->setText(QStringLiteral("twelve"));
    EXPECT_THROW(Page->Save(), EConvertError);
}

TEST_F(PageBindings, SpinEditHasNoDefaultProperty)
{
    EXPECT_EQ(PropertyManager().GetDefProp(QStringLiteral("TSpinEdit"), std::nullopt), QString());
    auto Page = MakePage({QStringLiteral("Count=seCount")});
    try {
        Page->Load();
        // Reached only if Load returns normally, so a silent success fails the test too.
        FAIL() << "no exception";
    } catch (const EDefaultPropertyError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Default property for class TSpinEdit not defined"));
    }
}

TEST_F(PageBindings, ControlsAreFoundIgnoringCaseAndMissingOnesSkipped)
{
    auto Page = MakePage(
        {QStringLiteral("Mode=RGMODE"), QStringLiteral("Title=edNowhere"), QStringLiteral("Parts=cbA,,cbNone,cbB")});
    Props.Mode = TWizardTestProperties::mSecond;
    Props.Parts = TWizardTestProperties::ptD;  // position 4 of the list: cbB
    Page->Load();
    EXPECT_EQ(Page->rgMode->ItemIndex(), 1);
    EXPECT_TRUE(Page->cbB->isChecked());
    EXPECT_FALSE(Page->cbA->isChecked());
    Page->Save();
    EXPECT_EQ(Props.Parts, TParts(TWizardTestProperties::ptD));
    // The binding to edNowhere is skipped without an error, so the title keeps its initial text.
    EXPECT_EQ(Props.Title, QStringLiteral("Untitled"));
}

TEST_F(PageBindings, NestedGroupsAndUnknownProperties)
{
    // The dot leads into a nested option group, whose property then binds like any other.
    auto Page = MakePage({QStringLiteral("PDF.Compression=rgMode")});
    Props.PDF()->Compression = TWizardTestPDF::LZW;
    Page->Load();
    EXPECT_EQ(Page->rgMode->ItemIndex(), 2);
    // A missing control is skipped, but a missing property is an error that names it.
    Page->SetBindings({QStringLiteral("Nothing=rgMode")});
    try {
        Page->Load();
        FAIL() << "no exception";
    } catch (const EPropertyError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Property Nothing does not exist"));
    }
}

TEST_F(PageBindings, ChangedIsIgnoredWhileLoading)
{
    auto Page = MakePage({QStringLiteral("Mode=cbA,cbB,cbC")});
    Props.Mode = TWizardTestProperties::mThird;
    {
        // Holds back Changed until the inner block ends. Without it, each toggle during Load would
        // save while only some of the boxes are set.
        const TFrameUpdate Update(*Page);
        Page->Load();  // toggles cbA and cbC, whose handlers call Changed
    }
    EXPECT_TRUE(Page->cbC->isChecked());
    EXPECT_EQ(Page->Saves, 0);
    // Now each toggle saves. After the first nothing is checked, so the mode stays mThird; the
    // second checks cbA and gives mFirst.
    Page->cbC->setChecked(false);
    Page->cbA->setChecked(true);
    EXPECT_EQ(Page->Saves, 2);
    EXPECT_EQ(Props.Mode, TWizardTestProperties::mFirst);
}

// Here the save starts inside a signal handler. The error has to be shown as a message there,
// since no caller of setChecked expects an exception.
TEST_F(PageBindings, ChangedShowsAFailedSave)
{
    TScopedMessageRecorder Recorder;
    auto Page = MakePage({QStringLiteral("Missing=cbA")});
    Page->cbA->setChecked(true);
    EXPECT_EQ(Recorder->Texts(), QStringList{QStringLiteral("Property Missing does not exist")});
}

TEST_F(PageBindings, DefaultPropertyRegistry)
{
    const QString RadioGroup = QString::fromLatin1(TRadioGroup::staticMetaObject.className());
    const QString ButtonEdit = QString::fromLatin1(TButtonEdit::staticMetaObject.className());
    EXPECT_EQ(PropertyManager().Entries(),
              (QStringList{RadioGroup + QStringLiteral("=ItemIndex"), QStringLiteral("QLineEdit=text"),
                           QStringLiteral("QCheckBox=checked"), QStringLiteral("QComboBox=currentText"),
                           ButtonEdit + QStringLiteral("=Text"), QStringLiteral("QPlainTextEdit=plainText")}));

    // A new manager already holds the standard entries, so the two additions are counted on top of
    // them. The third call differs only in case and adds nothing.
    TPropertyManager Manager;
    Manager.RegisterProperty(QStringLiteral("TCharEdit"), QStringLiteral("Letter"), pkChar);
    Manager.RegisterProperty(QStringLiteral("TCharEdit"), QStringLiteral("Text"));
    Manager.RegisterProperty(QStringLiteral("tcharedit"), QStringLiteral("TEXT"));  // listed already
    EXPECT_EQ(Manager.Entries().size(), PropertyManager().Entries().size() + 2);
    struct TCase
    {
        QString ClassName;
        TBindKind Kind;
        QString Expected;
    };
    // An entry for a kind wins for that kind, and the general one serves other kinds or none
    // given. Class names are matched without regard to case, and an unknown class gives an empty
    // string.
    const std::vector<TCase> Cases = {
        {QStringLiteral("TCharEdit"), pkChar, QStringLiteral("Letter")},
        {QStringLiteral("TCharEdit"), pkInteger, QStringLiteral("Text")},
        {QStringLiteral("TCharEdit"), std::nullopt, QStringLiteral("Text")},
        {QStringLiteral("qcheckbox"), pkInteger, QStringLiteral("checked")},
        {QStringLiteral("TSpinEdit"), pkInteger, QString()},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Manager.GetDefProp(Case.ClassName, Case.Kind), Case.Expected) << Case.ClassName.toStdString();

    // only a char entry: any other kind falls back to it
    Manager.RegisterProperty(QStringLiteral("TLetterBox"), QStringLiteral("Letter"), pkChar);
    EXPECT_EQ(Manager.GetDefProp(QStringLiteral("TLetterBox"), pkInteger), QStringLiteral("Letter"));

    // a control of a derived class binds as its base class
    TStyledCheckBox Styled;
    // A bare name says nothing about base classes, so the lookup fails. Given the object, the
    // manager can go up to QCheckBox and use its entry.
    EXPECT_EQ(PropertyManager().GetDefProp(QStringLiteral("TStyledCheckBox"), pkInteger), QString());
    EXPECT_EQ(PropertyManager().GetDefProp(&Styled, pkInteger), QStringLiteral("checked"));
}

}  // namespace
