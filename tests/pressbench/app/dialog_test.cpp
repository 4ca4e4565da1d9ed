/*
 * Runs the form against scripted surroundings: a scoped services object supplies the printer list
 * and collects the messages and opened addresses, while a fake component follows a script and logs
 * the calls made on it. The table tests build services, fake and form afresh for each case, so no
 * state passes from one case to the next. Services and fake are set up before the form and, as
 * locals declared earlier, outlive it. The checks then read the form's controls, the script's call
 * log and live object count, and the collected messages.
 */
#include "pressbench/app/dialog.h"

#include "pressbench/app/controls.h"
#include "pressbench/app/startup.h"
#include "pressbench_fakes.h"

#include "platform/components/platenx_interface.h"
#include "platform/core/com_types.h"
#include "platform/ui/dialog_recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The source text of a fresh form. The expected print calls and the file name the browse dialog
// starts from are both compared with it.
const QString DefaultSource = QStringLiteral("c:\\Source.PDF");

// Gives the log entry expected for a print with the form's default source and parameters. For
// Office it is Print(c:\Source.PDF|Office|-psA4); an empty printer name leaves nothing between the
// two bars.
QString PrintCall(const QString& Printer)
{
    // Both values go into one arg call, which fills the places in a single pass, so a percent sign
    // in a value is not taken for a place marker.
    return QStringLiteral("Print(%1|%2|-psA4)").arg(DefaultSource, Printer);
}

// Delivers one left-button event directly, so the widget has handled it when this returns. A click
// takes two calls, a press and then a release.
void SendMouse(QWidget* Widget, QEvent::Type Type)
{
    // The centre lies inside the widget whatever size its font gave it: a label of 100 by 20 is
    // hit at (50, 10).
    const QPointF Point(Widget->width() / 2.0, Widget->height() / 2.0);
    QMouseEvent Event(Type, Point, Widget->mapToGlobal(Point), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Widget, &Event);
}

TEST(PressbenchDialog, ShowsCaptionsAndDefaultTexts)
{
    TScopedDialogServices Services({});
    TForm1 Form;
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Platen ActiveX test"));
    EXPECT_EQ(Form.size(), QSize(454, 184));
    EXPECT_EQ(Form.edSrc->text(), DefaultSource);
    EXPECT_EQ(Form.edParams->text(), QStringLiteral("-psA4"));
    EXPECT_EQ(Form.bnTest->text(), QStringLiteral("Test Print"));
    EXPECT_EQ(Form.ElURLLabel1->text(), QStringLiteral("here"));
    EXPECT_EQ(Form.Label2->text(), QStringLiteral("Source"));
    EXPECT_EQ(Form.Label3->text(), QStringLiteral("Printer"));
    EXPECT_EQ(Form.Label1->text(), QStringLiteral("Params"));
    EXPECT_EQ(Form.Label10->text(), QStringLiteral("Please, find the full list of command line parameters"));
    EXPECT_EQ(Form.Label12->text(), QStringLiteral("or"));
    EXPECT_EQ(Form.Label11->text(), QStringLiteral("launch VellumX.exe"));
    EXPECT_EQ(Form.Label4->text(), QStringLiteral("If you use ActiveX on a web-server, please, remember to register it "
                                                  "in your web-server account"));
    EXPECT_TRUE(Form.Label4->wordWrap());
    EXPECT_FALSE(Form.cbDest->isEditable());
    // The three fields start at 56 and are 385 wide, so they end at 441; the button ends at 368 +
    // 75 = 443. Both stay within the form's width of 454.
    EXPECT_EQ(Form.edSrc->geometry(), QRect(56, 8, 385, 21));
    EXPECT_EQ(Form.cbDest->geometry(), QRect(56, 40, 385, 21));
    EXPECT_EQ(Form.edParams->geometry(), QRect(56, 100, 385, 21));
    EXPECT_EQ(Form.bnTest->geometry(), QRect(368, 132, 75, 25));
    // Whatever the font, the captions of one line do not overlap and every
    // caption shows whole inside the form.
    EXPECT_LT(Form.Label10->geometry().right(), Form.ElURLLabel1->x());
    // QRect::right() is x + width - 1, so a label at 10 with width 20 gives 29 and its neighbour
    // may start at 30: touching passes, overlapping fails.
    EXPECT_LT(Form.ElURLLabel1->geometry().right(), Form.Label12->x());
    EXPECT_LT(Form.Label12->geometry().right(), Form.width());
    // heightForWidth is the height the wrapped text needs at the label's present width; a lower
    // label would cut off its last line.
    EXPECT_GE(Form.Label4->height(), Form.Label4->heightForWidth(Form.Label4->width()));
    EXPECT_LT(Form.Label4->geometry().bottom(), Form.height());
}

TEST(PressbenchDialog, TabOrderFollowsTheForm)
{
    TScopedDialogServices Services({});
    TForm1 Form;
    QList<QWidget*> Order;
    // The focus chain is a ring, so the walk ends on its return to edParams or once three stops
    // are found. The starting field is not collected.
    for (QWidget* Widget = Form.edParams->nextInFocusChain(); Widget != Form.edParams && Order.size() < 3;
         Widget = Widget->nextInFocusChain()) {
        // The chain also links widgets that Tab passes over, such as labels; testing the policy
        // bit leaves them out.
        if (Widget->focusPolicy() & Qt::TabFocus)
            Order.append(Widget);
    }
    // In edSrc the Tab stop is the inner edit, not the compound control around it.
    const QList<QWidget*> Expected{Form.edSrc->Edit(), Form.bnTest, Form.cbDest};
    EXPECT_EQ(Order, Expected);
}

// One printer list and the selection it should lead to. With no printers there is nothing to
// select: index -1 and an empty text.
struct TPrinterListCase
{
    const char* Name;
    QStringList Printers;
    int ExpectedIndex;
    QString ExpectedText;
};

TEST(PressbenchDialog, FormCreateListsPrintersAndSelectsTheFirst)
{
    const std::vector<TPrinterListCase> Cases{
        {"none", {}, -1, QString()},
        {"one", {QStringLiteral("Office")}, 0, QStringLiteral("Office")},
        {"several in given order", {QStringLiteral("Zeta"), QStringLiteral("Alpha")}, 0, QStringLiteral("Zeta")},
    };
    for (const TPrinterListCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The list is read straight after the form is constructed, so the services must hold the
        // printers before that. Zeta before Alpha shows that the given order is kept and not
        // sorted.
        TScopedDialogServices Services(Case.Printers);
        TForm1 Form;
        QStringList Items;
        for (int I = 0; I < Form.cbDest->count(); ++I)
            Items.append(Form.cbDest->itemText(I));
        EXPECT_EQ(Items, Case.Printers);
        EXPECT_EQ(Form.cbDest->currentIndex(), Case.ExpectedIndex);
        EXPECT_EQ(Form.cbDest->currentText(), Case.ExpectedText);
    }
}

// Calls and messages are compared as whole lists, so an extra call or a second box fails a case
// just as a missing one does.
struct TPrintCase
{
    const char* Name;
    QStringList Printers;
    TFakeScript Script;
    QStringList ExpectedCalls;
    QStringList ExpectedMessages;
};

// Creation and printing keep the script's defaults; the error text alone decides the outcome, and
// an empty one means success.
TFakeScript Answering(const QString& ErrorText)
{
    TFakeScript Script;
    Script.ErrorText = ErrorText;
    return Script;
}

TFakeScript FailingCreation(HRESULT Result)
{
    TFakeScript Script;
    Script.CreateResult = Result;
    return Script;
}

// Description is the component's own text for the failure. When it is empty, the message is
// expected to be the system's text for Result.
TFakeScript FailingPrint(HRESULT Result, const QString& Description)
{
    TFakeScript Script;
    Script.PrintResult = Result;
    Script.Description = Description;
    return Script;
}

// After a print the form reads ErrorText once to test it and, if it is not empty, again to show
// it, hence two entries in that case. A failed creation leaves the log empty, and a failed print
// is not followed by ErrorText.
TEST(PressbenchDialog, TestPrintReportsTheComponentsAnswer)
{
    const QStringList TwoPrinters{QStringLiteral("Office"), QStringLiteral("Lab")};
    const QString NotFound = QStringLiteral("Printer not found: Lab");
    const std::vector<TPrintCase> Cases{
        {"empty error text gives one Complete!",
         TwoPrinters,
         Answering(QString()),
         {PrintCall(QStringLiteral("Office")), QStringLiteral("ErrorText")},
         {QStringLiteral("Complete!")}},
        {"no printer passes an empty name",
         {},
         Answering(QString()),
         {PrintCall(QString()), QStringLiteral("ErrorText")},
         {QStringLiteral("Complete!")}},
        {"error text shown from the second call",
         TwoPrinters,
         Answering(NotFound),
         {PrintCall(QStringLiteral("Office")), QStringLiteral("ErrorText"), QStringLiteral("ErrorText")},
         {NotFound}},
        {"creation failure shows its error",
         TwoPrinters,
         FailingCreation(REGDB_E_CLASSNOTREG),
         {},
         {QStringLiteral("Class not registered")}},
        {"failing print shows the component's description",
         TwoPrinters,
         FailingPrint(E_FAIL, QStringLiteral("Spooler refused the job")),
         {PrintCall(QStringLiteral("Office"))},
         {QStringLiteral("Spooler refused the job")}},
        {"failing print without description shows the system text",
         TwoPrinters,
         FailingPrint(E_FAIL, QString()),
         {PrintCall(QStringLiteral("Office"))},
         {QStringLiteral("Unspecified error")}},
    };
    for (const TPrintCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TScopedDialogServices Services(Case.Printers);
        // The script is shared with the fake, so the calls logged during the click can be read
        // here. Each case works on its own copy.
        auto Script = std::make_shared<TFakeScript>(Case.Script);
        TScopedFakeComponent Fake(Script);
        TForm1 Form;
        Form.bnTest->click();
        EXPECT_EQ(Script->Calls, Case.ExpectedCalls);
        EXPECT_EQ(Services.Messages, Case.ExpectedMessages);
        // The interface is released when the handler ends, failure or not.
        EXPECT_EQ(Script->LiveObjects, 0);
    }
}

// The handler must read the controls at the click: a path with a blank, the second printer and
// cleared parameters arrive unchanged, the last as an empty field.
TEST(PressbenchDialog, TestPrintPassesTheEditedTexts)
{
    TScopedDialogServices Services({QStringLiteral("Office"), QStringLiteral("Lab")});
    auto Script = std::make_shared<TFakeScript>();
    TScopedFakeComponent Fake(Script);
    TForm1 Form;
    Form.edSrc->setText(QStringLiteral("/data/in put.pdf"));
    Form.cbDest->setCurrentIndex(1);
    Form.edParams->clear();
    Form.bnTest->click();
    EXPECT_EQ(Script->Calls,
              (QStringList{QStringLiteral("Print(/data/in put.pdf|Lab|)"), QStringLiteral("ErrorText")}));
}

struct TNoteCase
{
    const char* Name;
    TFakeScript Script;
    QStringList ExpectedCalls;
    int ExpectedMessages;
};

TEST(PressbenchDialog, DoubleClickOnWebServerNoteOnlyChecksTheComponent)
{
    const std::vector<TNoteCase> Cases{
        {"created: nothing shown", TFakeScript(), {QStringLiteral("InfoText")}, 0},
        {"not created: one error box", FailingCreation(REGDB_E_CLASSNOTREG), {}, 1},
    };
    for (const TNoteCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TScopedDialogServices Services({QStringLiteral("Office")});
        auto Script = std::make_shared<TFakeScript>(Case.Script);
        TScopedFakeComponent Fake(Script);
        TForm1 Form;
        // A double click arrives as press, release and then a double-click event. One InfoText in
        // the log shows that the first click by itself does not call the component.
        SendMouse(Form.Label4, QEvent::MouseButtonPress);
        SendMouse(Form.Label4, QEvent::MouseButtonRelease);
        SendMouse(Form.Label4, QEvent::MouseButtonDblClick);
        EXPECT_EQ(Script->Calls, Case.ExpectedCalls);
        EXPECT_EQ(Services.Messages.size(), Case.ExpectedMessages);
        EXPECT_EQ(Script->LiveObjects, 0);
    }
}

struct THelpCase
{
    const char* Name;
    QByteArray IniText;   // empty: no settings file
    QString ExpectedUrl;  // empty: nothing opened, one message
};

TEST(PressbenchDialog, HereOpensTheHelpAddressFromTheSettings)
{
    // The address itself holds an equals sign, so the value has to run from the first one on the
    // line to its end.
    const QString Url = QStringLiteral("https://example.com/platen/params?lang=en");
    const std::vector<THelpCase> Cases{
        {"plain", "[Magick]\nApp=/usr/bin/magick\n[Help]\nParamsURL=" + Url.toUtf8() + "\n", Url},
        {"other case, spaces, quotes and a BOM",
         "\xEF\xBB\xBF; settings\n[help]\n  paramsurl = \"" + Url.toUtf8() + "\"\n", Url},
        {"key in another section", "[Magick]\nParamsURL=" + Url.toUtf8() + "\n", QString()},
        {"no settings file", QByteArray(), QString()},
    };
    for (const THelpCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Folder;
        ASSERT_TRUE(Folder.isValid());
        if (!Case.IniText.isEmpty()) {
            // Leaving this block destroys the file object, which flushes and closes it, so the
            // text is on disk before the form looks for it.
            QFile Ini(Folder.filePath(QStringLiteral("axPressbench.ini")));
            ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
            Ini.write(Case.IniText);
        }
        TScopedAppPath AppPath(Folder.path());
        TScopedDialogServices Services({});
        TForm1 Form;
        SendMouse(Form.ElURLLabel1, QEvent::MouseButtonPress);
        SendMouse(Form.ElURLLabel1, QEvent::MouseButtonRelease);
        if (Case.ExpectedUrl.isEmpty()) {
            EXPECT_TRUE(Services.OpenedUrls.isEmpty());
            // An assertion, since the next line reads the first message and must not run on an
            // empty list.
            ASSERT_EQ(Services.Messages.size(), 1);
            EXPECT_TRUE(Services.Messages[0].contains(QStringLiteral("ParamsURL")));
        } else {
            EXPECT_EQ(Services.OpenedUrls, QList<QUrl>{QUrl(Case.ExpectedUrl)});
            EXPECT_TRUE(Services.Messages.isEmpty());
        }
    }
}

TEST(PressbenchDialog, BrowseButtonAsksTheDialogServiceForTheSource)
{
    TScopedDialogServices Services({});
    TScopedDialogRecorder Dialogs;
    TForm1 Form;
    // The answer is queued before the click because the handler asks for the file while the click
    // is being processed.
    Dialogs->AnswerFile(TDialogKind::Open, QStringLiteral("/data/picked.pdf"));
    Form.edSrc->BrowseButton()->click();
    ASSERT_EQ(Dialogs->Calls().size(), 1);
    EXPECT_EQ(Dialogs->Calls()[0].Kind, TDialogKind::Open);
    EXPECT_EQ(Dialogs->Calls()[0].FileName, DefaultSource);
    EXPECT_TRUE(Dialogs->Calls()[0].Filter.startsWith(QStringLiteral("PDF files (*.pdf)|*.pdf")));
    EXPECT_EQ(Form.edSrc->text(), QStringLiteral("/data/picked.pdf"));

    // The recorder keeps its calls across both clicks, so the count after the cancelled one is
    // two.
    Dialogs->AnswerCancel(TDialogKind::Open);
    Form.edSrc->BrowseButton()->click();
    EXPECT_EQ(Dialogs->Calls().size(), 2);
    EXPECT_EQ(Form.edSrc->text(), QStringLiteral("/data/picked.pdf")) << "a cancelled dialog keeps the source";
}

// No form or fake is made here: after the start-up call the component's class id has to be
// registered.
TEST(PressbenchDialog, StartUpRegistersTheComponent)
{
    InitializePressbenchUnits();
    EXPECT_TRUE(IsComponentRegistered(CLASS_PlatenX));
}

}  // namespace
