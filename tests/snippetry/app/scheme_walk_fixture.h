#pragma once
// A product run through the whole program with a scheme of its own in a
// temporary program folder: the wizard's pages driven headless as a user
// would, page by page, up to the code file they produce. The messages,
// dialogs and shell calls of the run are recorded.

#include "common/scoped_app_path.h"
#include "common/scoped_env.h"
#include "platform/core/shell_service.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/ui/message_recorder.h"
#include "snippetry/wizard/code_wizard_form.h"
#include "snippetry/wizard/common_wizard_frame.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// What is done on one page; false ends the walk there (Next is not pressed).
using TPageAction = std::function<bool(TCodeWizardForm&)>;
// The action of each page by caption.
using TPageActions = std::map<QString, TPageAction>;

// The control Name of the page shown; a missing one is a failure.
template <class T>
T* PageControl(TCodeWizardForm& Form, const char* Name)
{
    TCommonWizardFrame* Page = Form.CurrentFrame();
    T* Found = Page ? Page->findChild<T*>(QString::fromLatin1(Name)) : nullptr;
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
}

// The caption of the page shown; empty without one.
QString PageCaption(const TCodeWizardForm& Form);
// Clicks the target named Target on the "Convert to" page.
void ChooseTarget(TCodeWizardForm& Form, const QString& Target);
// The pages the code wizard adds after the product's: the language as
// preset, then the code written to Target (".bat" is added).
void AddCodePages(TPageActions& Actions, const QString& Target);

class TSchemeWalkTest : public ::testing::Test
{
protected:
    // A program folder with "XML/" and the "MSCMD" code template, a
    // settings home of its own and the recorders installed.
    void SetUp() override;
    void TearDown() override;

    // Writes XML/<Name>.xml of the program folder.
    void WriteScheme(const QString& Name, const QByteArray& Text);
    // Runs "axSnippetry <Scheme> MSCMD". Once the wizard is up, the action
    // of every page shown runs (the action "*" for a page without one of
    // its own; else an unknown page is a failure and cancels the wizard),
    // then Next is pressed, until an action answers false; a Next that does
    // not leave the page is a failure and cancels the wizard. A
    // wizard still open afterwards or after half a minute is closed and
    // counted as a failure. The program must end with ExitCode.
    void Run(const QString& Scheme, const TPageActions& Actions, int ExitCode = 0);
    // The text of the code file written for Target; false when it is missing.
    static bool ReadCode(const QString& Target, QString& Text);

    QTemporaryDir Dir;
    // The program folder, with a trailing separator.
    QString App;
    std::optional<TScopedMessageRecorder> Messages;
    std::optional<TScopedDialogRecorder> Dialogs;
    QStringList ShellLog;
    // The captions of the pages shown, in order.
    QStringList Shown;

private:
    void Walk(TCodeWizardForm& Form, const TPageActions& Actions);

    std::optional<TScopedAppPath> FAppPath;
    std::optional<TScopedEnv> FConfig;
    std::unique_ptr<IShellLauncher> FPreviousShell;
};
