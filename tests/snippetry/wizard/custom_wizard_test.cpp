/*
 * Checks the wizard from its conditions up to its running form. Conditions are evaluated alone
 * first, then through the schemes whose pages and categories they switch on and off. The form
 * tests parse a small scheme, build a wizard on it and pass RunWizard a callback that works the
 * form from inside the run, usually ending it with a button click. What the callback sees is
 * copied into locals and compared after the run. Program name, link hook, termination request and
 * page bindings outlive a single wizard, so the tests set, clear or restore them.
 */
#include "snippetry/wizard/custom_wizard.h"

#include "snippetry/options/project_data.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/wizard/termination.h"
#include "snippetry/wizard/wizard_box.h"
#include "wizard_test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <vector>

namespace {

// ------------------------------------------------------------ conditions

TEST(WizardConditions, ConditionTable)
{
    // The values give each row of the table a definite answer. Title is emptied so that "Title="
    // compares empty with empty, and Parts holds two members so that a set has to match the list
    // "ptA,ptC".
    TWizardTestProperties Props;
    Props.ConvertType = TWizardTestProperties::ctTIFF;
    Props.Flag = true;
    Props.Count = 7;
    Props.Title.clear();
    Props.Parts = TWizardTestProperties::TParts(TWizardTestProperties::ptA) | TWizardTestProperties::ptC;
    Props.PDF()->Compression = TWizardTestPDF::Deflate;
    struct TCase
    {
        const char* Condition;
        bool Expected;
    };
    // The two operators are not opposites: "Missing=True" and "Missing<>True" are both false,
    // because a property that cannot be read satisfies neither. The fallback to the option set
    // covers an unknown group only. "Nowhere.Flag" reads Flag, while "PDF.Missing" names a known
    // group and fails.
    const std::vector<TCase> Cases = {
        {"ConvertType=ctTIFF", true},
        {"ConvertType=CTtiff", true},  // values compare without regard to case
        {"convertType=ctTIFF", true},  // so do property names
        {"ConvertType=ctPDF", false},
        {"ConvertType<>ctPDF", true},
        {"ConvertType<>ctTIFF", false},
        {"Flag=True", true},
        {"Flag=true", true},
        {"Flag=False", false},
        {"Flag==True", true},  // a run of separators counts once
        {"Count=7", true},
        {"Count<>7", false},
        {"Title=", true},  // two empty texts are equal
        {"Title<>", false},
        {"Parts=ptA,ptC", true},
        {"PDF.Compression=Deflate", true},
        {"PDF.Compression=None", false},
        {"PDF.Compression<>None", true},
        {"Nowhere.Flag=True", true},  // no such group: the option set itself
        {"Missing=True", false},      // a property that cannot be read fails either way
        {"Missing<>True", false},
        {"PDF.Missing=None", false},
        {"", false},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(WizardConditionHolds(&Props, QString::fromLatin1(Case.Condition)), Case.Expected) << Case.Condition;
    // Without an option set the answer is false, even for a condition that held in the table.
    EXPECT_FALSE(WizardConditionHolds(nullptr, QStringLiteral("Flag=True")));
}

TEST(WizardConditions, PagesAndCategoriesFollowTheirConditions)
{
    TScopedPages Pages;
    Pages.Register(QStringLiteral("CondPage"), FrameClassOf<TWizardTestPage>());
    // InitBindings is static and the WizardForm fixture fills it too, so it is emptied here
    // instead of depending on the order in which tests run.
    TWizardTestPage::InitBindings.clear();
    // The parser turns &lt;&gt; into <>, which may not be written plainly in the attribute. No
    // frame is registered here for HiddenByOptions, so that page must be dropped before anything
    // tries to create it. The last category has no condition, so "Nested" stays whatever the
    // category inside it decides.
    const auto Scheme = ParseScheme(R"(<wizard>
        <page class="CondPage" caption="Always"/>
        <page class="CondPage" caption="Flagged" if="Flag=True"/>
        <page class="CondPage" caption="Unflagged" if="Flag&lt;&gt;True"/>
        <page class="CondPage" caption="Ghost" if="NoSuchOption=1"/>
        <page class="HiddenByOptions" caption="Hidden"/>
        <category if="PDF.Compression=Deflate"><page class="CondPage" caption="Deflated"/></category>
        <category><category if="Count=9"><page class="CondPage" caption="Nine"/></category>
                  <page class="CondPage" caption="Nested"/></category>
      </wizard>)");
    TWizardTestProperties Props;
    // Written in lower case on purpose: the scheme says HiddenByOptions, and the page must be
    // hidden all the same.
    Props.HiddenPages = {QStringLiteral("hiddenbyoptions")};
    // Builds a new wizard on the same scheme at each call, so a second call shows the effect of
    // changed options alone. The captions have to be read inside the callback, while the run is
    // on, and Cancel then ends it.
    const auto Captions = [&] {
        TCustomWizard Wizard;
        Wizard.Build(Scheme.get(), nullptr);
        QStringList Result;
        RunWizard(Wizard, &Props, [&] {
            for (int I = 0; I < Wizard.PageBox()->Count(); ++I)
                Result << Wizard.PageBox()->Caption(I);
            Wizard.bnCancel->click();
        });
        return Result;
    };
    EXPECT_EQ(Captions(), (QStringList{"Always", "Unflagged", "Nested"}));
    Props.Flag = true;
    Props.Count = 9;
    Props.PDF()->Compression = TWizardTestPDF::Deflate;
    // Flag=True swaps "Unflagged" for "Flagged", Deflate opens the first category and Count=9 the
    // inner one. "Nine" comes before "Nested" because the list keeps the order of the scheme.
    // "Ghost" stays out both times, as its option cannot be read.
    EXPECT_EQ(Captions(), (QStringList{"Always", "Flagged", "Deflated", "Nine", "Nested"}));
}

// ------------------------------------------------------------ form

class WizardForm : public ::testing::Test
{
protected:
    // A termination request is global and would stop the next wizard from running, so it is
    // cleared before and after each test. The binding ties the option Flag to the check box cbA,
    // which lets a test change an option through the page.
    void SetUp() override
    {
        ClearTerminationRequest();
        TWizardTestPage::InitBindings = {QStringLiteral("Flag=cbA")};
        Pages.Register(QStringLiteral("FormPage"), FrameClassOf<TWizardTestPage>());
    }
    void TearDown() override { ClearTerminationRequest(); }

    // The cast is unchecked, so call this only while a page registered as FormPage is the current
    // one.
    static TWizardTestPage* Page(TCustomWizard& Wizard) { return static_cast<TWizardTestPage*>(Wizard.CurrentFrame()); }

    TScopedPages Pages;
    TWizardTestProperties Props;
};

TEST_F(WizardForm, ClientExtentScaling)
{
    struct TCase
    {
        const char* Attribute;
        int Default;
        int Dpi;
        int Expected;
    };
    // The attribute is scaled by Dpi / 96 and the default is the lower limit, itself not scaled.
    // So 520 at 144 gives 780, while 300 at 144 gives 450 and is raised to 600. 501 at 120 is
    // 626.25 and loses its fraction. An empty or unreadable attribute gives the default.
    const std::vector<TCase> Cases = {
        {"520", 600, 144, 780},  {"300", 600, 96, 600},  {"300", 600, 144, 600},
        {"", 600, 144, 600},     {"700", 600, 96, 700},  {"590", 800, 96, 800},
        {"590", 800, 192, 1180}, {"501", 400, 120, 626}, {"x1", 600, 96, 600},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(WizardClientExtent(QString::fromLatin1(Case.Attribute), Case.Default, Case.Dpi), Case.Expected)
            << Case.Attribute << " at " << Case.Dpi;
}

// Relies on the initial options having Flag off and Count other than 0, which rules out both
// pages. With nothing to ask, the run counts as accepted without the form appearing, so the
// callback is not called and no frame is created.
TEST_F(WizardForm, EveryPageHiddenClosesWithOK)
{
    const auto Scheme = ParseScheme(R"(<wizard><page class="FormPage" caption="A" if="Flag=True"/>
        <category if="Count=0"><page class="FormPage" caption="B"/></category></wizard>)");
    TCustomWizard Wizard;
    Wizard.Build(Scheme.get(), nullptr);
    bool bShown = false;
    EXPECT_TRUE(RunWizard(Wizard, &Props, [&] { bShown = true; }));
    EXPECT_FALSE(bShown);
    EXPECT_EQ(Wizard.pg->count(), 0);
    EXPECT_EQ(Wizard.result(), int(QDialog::Accepted));
}

TEST_F(WizardForm, NoWizardOrEndingProgramDoesNotRun)
{
    TCustomWizard Wizard;
    Wizard.Build(nullptr, nullptr);
    EXPECT_FALSE(Wizard.Execute(&Props));
    const auto NoWizard = ParseScheme("<cmd/>");
    // The same object is built again, now on a document that has no wizard element. The result is
    // the same as for a null root.
    Wizard.Build(NoWizard.get(), nullptr);
    EXPECT_FALSE(Wizard.Execute(&Props));

    const auto Scheme = ParseScheme(R"(<wizard><page class="FormPage" caption="A"/></wizard>)");
    TCustomWizard Asked;
    Asked.Build(Scheme.get(), nullptr);
    // Requested before the run starts, so the form does not appear. The result is false here,
    // whereas a wizard with all its pages hidden returns true without appearing.
    RequestTermination();
    bool bShown = false;
    EXPECT_FALSE(RunWizard(Asked, &Props, [&] { bShown = true; }));
    EXPECT_FALSE(bShown);
}

TEST_F(WizardForm, TerminationClosesARunningWizard)
{
    const auto Scheme = ParseScheme(R"(<wizard><page class="FormPage" caption="A"/></wizard>)");
    TCustomWizard Wizard;
    Wizard.Build(Scheme.get(), nullptr);
    // The callback clicks no button: the request itself has to end the run, and the run then
    // counts as not accepted. The request stays set afterwards, which is why the fixture clears
    // it.
    EXPECT_FALSE(RunWizard(Wizard, &Props, [] { RequestTermination(); }));
    EXPECT_TRUE(TerminationRequested());
}

TEST_F(WizardForm, ButtonsOnFirstAndLastEntry)
{
    const auto Scheme = ParseScheme(R"(<wizard><page class="FormPage" caption="A"/>
        <page class="FormPage" caption="B"/></wizard>)");
    TCustomWizard Wizard;
    Wizard.Build(Scheme.get(), nullptr);
    struct TState
    {
        // The order of the fields matters, as the expected states below are written as bare lists
        // of five values. The defaulted comparison covers all five.
        bool Back, Next, Start, NextDefault, StartDefault;
        bool operator==(const TState&) const = default;
    };
    const auto State = [&] {
        return TState{Wizard.bnBack->isEnabled(), Wizard.bnNext->isEnabled(), Wizard.bnFinish->isEnabled(),
                      Wizard.bnNext->isDefault(), Wizard.bnFinish->isDefault()};
    };
    std::vector<TState> States;
    Props.StartAllowed = false;
    const bool bResult = RunWizard(Wizard, &Props, [&] {
        States.push_back(State());  // first entry, options cannot start
        Props.StartAllowed = true;
        // Assigning an option or a page flag directly does not refresh the form in this test, so
        // SetButtons is called after each such change and before the state is read.
        Wizard.SetButtons();
        States.push_back(State());  // first entry
        Wizard.bnNext->click();
        States.push_back(State());  // last entry
        Page(Wizard)->NextAllowed = false;
        Wizard.SetButtons();
        States.push_back(State());  // last entry, page incomplete
        Page(Wizard)->NextAllowed = true;
        // The page must be complete and the buttons refreshed before the click, because click()
        // does nothing on a disabled button and the form would stay open.
        Wizard.SetButtons();
        Wizard.bnFinish->click();
    });
    EXPECT_TRUE(bResult);
    ASSERT_EQ(States.size(), 4u);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_TRUE((States[0] == TState{false, true, false, true, false}));
    EXPECT_TRUE((States[1] == TState{false, true, true, true, false}));
    EXPECT_TRUE((States[2] == TState{true, false, true, false, true}));
    // An incomplete last page disables START but leaves it the default button.
    EXPECT_TRUE((States[3] == TState{true, false, false, false, true}));
}

TEST_F(WizardForm, StartRefusedKeepsTheFormOpen)
{
    const auto Scheme = ParseScheme(R"(<wizard><page class="FormPage" caption="A"/></wizard>)");
    TCustomWizard Wizard;
    Wizard.Build(Scheme.get(), nullptr);
    bool bStillOpen = false;
    const bool bResult = RunWizard(Wizard, &Props, [&] {
        Page(Wizard)->cbA->setChecked(true);
        Props.StartAllowed = false;
        // Calls the handler directly, so it runs whatever the state of the button. Visibility has
        // to be sampled here, before Cancel closes the form.
        Wizard.bnFinishClick();
        bStillOpen = Wizard.isVisible() && !Wizard.bnFinish->isEnabled();
        EXPECT_TRUE(Props.Flag) << "START saves the page first";
        Wizard.bnCancel->click();
    });
    EXPECT_FALSE(bResult);
    EXPECT_TRUE(bStillOpen);
}

TEST_F(WizardForm, CaptionAndSize)
{
    const auto Scheme = ParseScheme(R"(<wizard caption="Convert to [converter]" height="700" width="300">
        <page class="FormPage" caption="A"/></wizard>)");
    const auto Product = ParseScheme(R"(<wizard caption="[PRODUCT]"><page class="FormPage" caption="A"/></wizard>)");
    const auto Extra = ParseScheme(R"(<extra caption="Other"/>)");
    Props.DefaultExt = QStringLiteral("tif");
    // ProgramName is global and stands in for [PRODUCT] in a caption, so the old value is put back
    // at the end.
    const QString SavedName = ProgramName;
    ProgramName = QStringLiteral("axSnippetry");
    struct TCase
    {
        TxmlNode* Root;
        TxmlNode* ExtWizProp;
        QString Caption;
    };
    // The rows cover the three sources of the title: [converter] becomes the default extension,
    // [PRODUCT] the program name, and a caption on the extra node wins over the one in the scheme.
    for (const TCase& Case :
         std::vector<TCase>{{Scheme.get(), nullptr, QStringLiteral("Convert to tif")},
                            {Product.get(), nullptr, QStringLiteral("axSnippetry")},
                            {Scheme.get(), Extra.get()->FindNode("extra"), QStringLiteral("Other")}}) {
        TCustomWizard Wizard;
        Wizard.Build(Case.Root, Case.ExtWizProp);
        QString Caption;
        QSize Size;
        RunWizard(Wizard, &Props, [&] {
            Caption = Wizard.windowTitle();
            Size = Wizard.size();
            Wizard.bnCancel->click();
        });
        EXPECT_EQ(Caption, Case.Caption);
        if (Case.Root == Scheme.get()) {
            // A width of 300 stays below the minimum of 800 and is raised to it. The height of 700
            // is above its minimum of 600, so it follows the screen: 700 at 96 dpi, 1050 at 144.
            EXPECT_EQ(Size, QSize(800, std::max(700 * Wizard.logicalDpiY() / 96, 600)));
        }
    }
    ProgramName = SavedName;
}

TEST_F(WizardForm, UnregisteredPageFailsWhenShown)
{
    const auto Scheme = ParseScheme(R"(<wizard><page class="NoSuchPage" caption="A"/></wizard>)");
    TCustomWizard Wizard;
    Wizard.Build(Scheme.get(), nullptr);
    try {
        // Build accepts the unknown class; the error comes only when Execute has to create the
        // page. Only the start of the message is compared, so what follows the class name may
        // vary.
        Wizard.Execute(&Props);
        FAIL() << "no exception";
    } catch (const EAssertionFailed& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Can not find frame NoSuchPage"))) << E.what();
    }
}

// A page that cannot find the options it edits.
class TUnpreparedPage : public TCommonWizardFrame
{
public:
    using TCommonWizardFrame::TCommonWizardFrame;
    // Prepare comes before Load, so throwing here must keep Load from being reached.
    void Prepare() override { throw EConvertError(QStringLiteral("Invalid class typecast")); }
    void Load() override { ADD_FAILURE() << "a page that failed to prepare was loaded"; }
};

TEST_F(WizardForm, PageThatCannotBePreparedIsNeverShown)
{
    Pages.Register(QStringLiteral("Unprepared"), FrameClassOf<TUnpreparedPage>());
    const auto Scheme =
        ParseScheme(R"(<wizard><page class="FormPage" caption="A"/><page class="Unprepared" caption="B"/></wizard>)");
    TCustomWizard Wizard;
    Wizard.Build(Scheme.get(), nullptr);
    // The timer fires once an event loop runs, which happens inside Execute. The locals captured
    // by reference are still alive then, because Execute returns only after the form has closed.
    QTimer::singleShot(0, [&] {
        TCommonWizardFrame* First = Wizard.CurrentFrame();
        // every Next fails the same way, and the first page stays
        for (int Attempt = 0; Attempt < 3; ++Attempt) {
            Wizard.bnNext->click();
            EXPECT_EQ(Wizard.CurrentFrame(), First);
            EXPECT_EQ(Wizard.pg->count(), 1) << "no half-made page is kept";
        }
        Wizard.bnCancel->click();
    });
    // Has to exist before Execute, since the failing clicks happen inside it. Three attempts must
    // leave exactly three equal messages, one for each click.
    TScopedMessageRecorder Messages;
    Wizard.Execute(&Props);
    EXPECT_EQ(Messages->Texts(), QStringList(3, QStringLiteral("Invalid class typecast")));
}

TEST_F(WizardForm, ChangedOptionsShowAndHidePages)
{
    const auto Scheme = ParseScheme(R"(<wizard><page class="FormPage" caption="A"/>
        <page class="FormPage" caption="Flagged" if="Flag=True"/><page class="FormPage" caption="Z"/></wizard>)");
    TCustomWizard Wizard;
    Wizard.Build(Scheme.get(), nullptr);
    QStringList Before, After;
    int Loads = 0;
    RunWizard(Wizard, &Props, [&] {
        for (int I = 0; I < Wizard.PageBox()->Count(); ++I)
            Before << Wizard.PageBox()->Caption(I);
        Loads = Page(Wizard)->Loads;
        // The check box signals its change at once, so the list is already rebuilt when the next
        // loop reads it. "Flagged" must take its place from the scheme, between the other two, and
        // not go to the end.
        Page(Wizard)->cbA->setChecked(true);  // Changed: saved, list rebuilt
        for (int I = 0; I < Wizard.PageBox()->Count(); ++I)
            After << Wizard.PageBox()->Caption(I);
        Wizard.bnCancel->click();
    });
    EXPECT_EQ(Loads, 1) << "the first page is loaded when the wizard starts";
    EXPECT_EQ(Before, (QStringList{"A", "Z"}));
    EXPECT_EQ(After, (QStringList{"A", "Flagged", "Z"}));
    EXPECT_TRUE(Props.Flag);
}

TEST_F(WizardForm, HelpButtonOpensThePageHelp)
{
    const auto Scheme = ParseScheme(R"(<wizard><page class="FormPage" caption="A"/></wizard>)");
    TCustomWizard Wizard;
    Wizard.Build(Scheme.get(), nullptr);
    QString Link;
    const auto SavedHook = WizardOpenLinkHook();
    // Catches the address instead of opening it. The hook refers to the local Link, so the old one
    // must be restored before the test returns.
    WizardOpenLinkHook() = [&Link](const QString& Url) { Link = Url; };
    const QString SavedName = ProgramName;
    // The space is there to show that the name is encoded: it must arrive as %20.
    ProgramName = QStringLiteral("ax Snippetry");
    RunWizard(Wizard, &Props, [&] {
        // Qt sends this event when the question mark in the title bar is pressed. sendEvent
        // delivers it at once, so Link is set before Cancel closes the form.
        QEvent Help(QEvent::EnterWhatsThisMode);
        QCoreApplication::sendEvent(&Wizard, &Help);
        Wizard.bnCancel->click();
    });
    WizardOpenLinkHook() = SavedHook;
    ProgramName = SavedName;
    // Frame carries the class name from the scheme, not the name of the C++ type.
    EXPECT_EQ(Link, QString::fromLatin1(TProjectData::ProductSite)
                        + QStringLiteral("/help.php?Product=ax%20Snippetry&Frame=FormPage"));
}

}  // namespace
