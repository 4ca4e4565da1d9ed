/*
 * Tests the wizard's page list first as a box on its own and then inside a running wizard.
 * Captions of the form Category\Page are grouped under header rows, which take up an index but
 * select the page after them. Pages of a category that isn't active are left out of the drawn
 * rows, so a row number and an entry index can differ. Mouse presses are sent straight to the box,
 * and the wizard tests drive Next, Back and the list from a script that runs while the dialog is
 * open.
 */
#include "snippetry/wizard/wizard_box.h"

#include "snippetry/wizard/custom_wizard.h"
#include "snippetry/wizard/termination.h"
#include "wizard_test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

namespace {

// Captions of the drawn rows.
QStringList DrawnRows(const TxWizardBox& Box)
{
    // Rows gives entry indices, which are then looked up as captions.
    QStringList Result;
    for (int Index : Box.Rows())
        Result << Box.Caption(Index);
    return Result;
}

// Lists every entry, including those in collapsed categories, with header rows in brackets.
QStringList Entries(const TxWizardBox& Box)
{
    QStringList Result;
    for (int I = 0; I < Box.Count(); ++I)
        Result << (Box.IsHeader(I) ? QStringLiteral("[%1]").arg(Box.Caption(I)) : Box.Caption(I));
    return Result;
}

// Row n starts at y = 16 + n * 32. sendEvent delivers at once, so the new selection can be read
// right after the call.
void Press(TxWizardBox& Box, int Y)
{
    QMouseEvent Event(QEvent::MouseButtonPress, QPointF(40, Y), QPointF(40, Y), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&Box, &Event);
}

class WizardBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearTerminationRequest();
        Box.resize(249, 400);
        // Seven elements, so Fill can list at most seven captions: Nodes.at throws beyond that.
        for (TxmlNode* Page : *Scheme->FindNode("wizard"))
            Nodes.push_back(Page);
        // Init reads this static list when a page is made, so it has to be set before the wizard
        // makes any.
        TWizardTestPage::InitBindings = {QStringLiteral("Flag=cbA")};
        Pages.Register(QStringLiteral("NavPage"), FrameClassOf<TWizardTestPage>());
        Wizard.Build(WizardScheme.get(), nullptr);
    }

    // Lists the captions, the node of the n-th page with the n-th caption.
    void Fill(const QStringList& Captions, int Selected = -1)
    {
        Box.BeginUpdate();
        Box.Clear();
        for (int I = 0; I < Captions.size(); ++I)
            Box.Add(Captions[I], Nodes.at(I));
        // Selected counts the captions as passed in, before header rows are inserted. Caption 1
        // can therefore end up as PageIndex 2.
        Box.SetPageIndex(Selected);
        Box.EndUpdate();
    }

    // A page of the running wizard, and the caption of its entry.
    TWizardTestPage* Page() const { return static_cast<TWizardTestPage*>(Wizard.CurrentFrame()); }
    QString Current() const { return Wizard.PageBox()->Caption(Wizard.PageBox()->PageIndex()); }

    // a box on its own over these elements
    std::unique_ptr<TxmlNode> Scheme =
        ParseScheme("<wizard><page/><page/><page/><page/><page/><page/><page/></wizard>");
    // Points into Scheme, which owns the elements.
    std::vector<TxmlNode*> Nodes;
    TxWizardBox Box;
    // a running wizard
    TScopedPages Pages;
    TWizardTestProperties Props;
    std::unique_ptr<TxmlNode> WizardScheme = ParseScheme(R"(<wizard>
        <page class="NavPage" caption="Printer"/>
        <page class="NavPage" caption="Options\Paper"/>
        <page class="NavPage" caption="Options\Margins"/>
        <page class="NavPage" caption="Quality"/></wizard>)");
    // Declared last and so destroyed first, while the scheme, the properties and the page
    // registrations it was built on still exist.
    TCustomWizard Wizard;
};

TEST_F(WizardBox, HeaderRowsAndCollapsedCategories)
{
    // the selection set while filling lies after the inserted header row
    Fill({"Printer", "Options\\Paper", "Options\\Margins", "Quality"}, 1);
    EXPECT_EQ(Entries(Box), (QStringList{"Printer", "[Options]", "Options\\Paper", "Options\\Margins", "Quality"}));
    EXPECT_EQ(Box.PageIndex(), 2);
    EXPECT_EQ(Box.Node(2), Nodes[1]);
    // A header row made from a caption prefix has no element.
    EXPECT_EQ(Box.Node(1), nullptr);
    EXPECT_EQ(DrawnRows(Box), (QStringList{"Printer", "Options", "Options\\Paper", "Options\\Margins", "Quality"}));

    Box.SetPageIndex(0);
    // A page without a category forms one from its own caption, so no other category is open now.
    EXPECT_EQ(Box.ActiveCategory(), QStringLiteral("Printer\\"));
    EXPECT_EQ(DrawnRows(Box), (QStringList{"Printer", "Options", "Quality"})) << "another category is collapsed";

    Box.SetPageIndex(1);  // a header row hands the selection on
    EXPECT_EQ(Box.PageIndex(), 2);
}

TEST_F(WizardBox, CategoriesAlternateAndExistingCaptionsBecomeHeaders)
{
    // Footer is a page and, because of Footer\Text, also a header. Header\Extra belongs to the
    // active category and stays drawn, although it stands below Footer. The selection 0 moves to 1
    // behind the inserted [Header].
    Fill({"Header\\Text", "Header\\Image", "Footer", "Footer\\Text", "Header\\Extra"}, 0);
    EXPECT_EQ(Entries(Box),
              (QStringList{"[Header]", "Header\\Text", "Header\\Image", "[Footer]", "Footer\\Text", "Header\\Extra"}))
        << "the second run of Header finds its header row and inserts none";
    EXPECT_EQ(Box.PageIndex(), 1);
    EXPECT_EQ(Box.Node(3), Nodes[2]) << "the page captioned Footer keeps its element";
    EXPECT_EQ(DrawnRows(Box), (QStringList{"Header", "Header\\Text", "Header\\Image", "Footer", "Header\\Extra"}));
}

TEST_F(WizardBox, ClickGeometry)
{
    Fill({"A", "B", "Options\\Paper", "Options\\Margins"}, 0);
    // rows: A, B, [Options]
    std::vector<int> Changes;
    Box.OnChange = [&](TxWizardBox* Sender) { Changes.push_back(Sender->PageIndex()); };
    struct TCase
    {
        int Y;
        int Expected;
    };
    // Each press starts from the selection the preceding one left, so the order of the rows
    // matters. At y 80, (80 - 16) div 32 is row 2, the header at entry 2, which passes the
    // selection to entry 3.
    const std::vector<TCase> Cases = {
        {47, 0},   // row 0: already selected, nothing happens
        {48, 1},   // row 1
        {5, 0},    // above the first row: (5 - 16) div 32 is 0
        {79, 1},   // (79 - 16) div 32 = 1
        {80, 3},   // the header row selects the page after it
        {500, 3},  // no such row
    };
    for (const TCase& Case : Cases) {
        Press(Box, Case.Y);
        EXPECT_EQ(Box.PageIndex(), Case.Expected) << "y " << Case.Y;
    }
    // Neither the press on the selected row nor the one below the last row reports a change.
    EXPECT_EQ(Changes, (std::vector<int>{1, 0, 1, 3}));
    EXPECT_EQ(DrawnRows(Box), (QStringList{"A", "B", "Options", "Options\\Paper", "Options\\Margins"}));
}

TEST_F(WizardBox, RefusedAndFailedChanges)
{
    Fill({"A", "B", "C"}, 0);
    // Captured by reference, so the same handler first refuses and later allows.
    bool bAllow = false;
    Box.OnChanging = [&](TxWizardBox*, int OldIndex, bool& Allow, int NewIndex) {
        EXPECT_EQ(OldIndex, 0);
        EXPECT_EQ(NewIndex, 2);
        Allow = bAllow;
    };
    Press(Box, 16 + 2 * 32);
    EXPECT_EQ(Box.PageIndex(), 0);

    TScopedMessageRecorder Recorder;
    bAllow = true;
    // The box must catch this, show its text and restore the selection. It may not ask OnChanging
    // while restoring, as the handler would then see a NewIndex other than 2.
    Box.OnChange = [](TxWizardBox*) { throw EConvertError(QStringLiteral("refused")); };
    Press(Box, 16 + 2 * 32);
    EXPECT_EQ(Box.PageIndex(), 0) << "the previous selection comes back";
    EXPECT_EQ(Recorder->Texts(), QStringList{QStringLiteral("refused")});
}

// ------------------------------------------------------------ navigation in a running wizard

TEST_F(WizardBox, NextOverAHeaderRowAndBackWithoutSave)
{
    QStringList Visited;
    bool bFlagAfterNext = false;
    // Starts as true, so that the false expected at the end must come from the script.
    bool bFlagAfterBack = true;
    RunWizard(Wizard, &Props, [&] {
        Visited << Current();
        Page()->cbA->setChecked(true);  // Changed saves it at once
        // With signals blocked the toggle doesn't reach Changed, which leaves the control and the
        // saved property different. Flag is still true here, and Next has to turn it to false.
        Page()->cbA->blockSignals(true);
        Page()->cbA->setChecked(false);  // an edit not yet saved
        Page()->cbA->blockSignals(false);
        Wizard.bnNext->click();  // Next saves the page it leaves
        bFlagAfterNext = Props.Flag;
        Visited << Current();
        Page()->cbA->blockSignals(true);
        Page()->cbA->setChecked(true);
        Page()->cbA->blockSignals(false);
        Wizard.bnBack->click();  // Back drops the edit; the header row is stepped over
        bFlagAfterBack = Props.Flag;
        Visited << Current();
        EXPECT_FALSE(Wizard.bnBack->isEnabled());
        Wizard.bnCancel->click();
    });
    EXPECT_EQ(Visited, (QStringList{"Printer", "Options\\Paper", "Printer"}));
    EXPECT_FALSE(bFlagAfterNext);
    EXPECT_FALSE(bFlagAfterBack);
}

TEST_F(WizardBox, PageListClicksSaveAndRespectCanNext)
{
    QStringList Visited;
    int SavesOfFirst = 0;
    RunWizard(Wizard, &Props, [&] {
        TWizardTestPage* First = Page();
        TxWizardBox& Box = *Wizard.PageBox();
        // The first press must be refused and the page stay Printer. The save count of 1 further
        // down shows that the refused press saved nothing.
        First->NextAllowed = false;
        Press(Box, 16 + 2 * 32);  // rows: Printer, Options, Quality
        Visited << Current();
        First->NextAllowed = true;
        Press(Box, 16 + 2 * 32);
        Visited << Current();
        SavesOfFirst = First->Saves;
        EXPECT_EQ(First->Loads, 1);
        Press(Box, 16 + 1 * 32);  // header row: its first page
        Visited << Current();
        Wizard.bnBack->click();  // back over the header row
        Visited << Current();
        // First is still the same object: pages are kept and reloaded, not made anew.
        EXPECT_EQ(First->Loads, 2) << "a page is loaded again whenever it is shown";
        Wizard.bnCancel->click();
    });
    EXPECT_EQ(Visited, (QStringList{"Printer", "Quality", "Options\\Paper", "Printer"}));
    EXPECT_EQ(SavesOfFirst, 1);
}

}  // namespace
