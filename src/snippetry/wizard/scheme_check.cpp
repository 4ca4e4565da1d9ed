/*
 * Checks a loaded scheme at start-up in two stages and decides how each failure is reported. The
 * first finds the wizard, either inside the scheme or in a separate file the converters element
 * names, and walks its pages to see that each class is registered. The second asks the converter
 * manager for a task for each target format. The inner checks throw, and the two outer functions
 * catch, so a failure in the first stage does not keep the second from running. Page classes and
 * conversion tasks must be registered before the check runs.
 */
#include "snippetry/wizard/scheme_check.h"

#include "platform/core/message_service.h"
#include "snippetry/foundation/text_log.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/converter_manager.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/property_walker.h"
#include "snippetry/wizard/termination.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCoreApplication>
#include <QFile>

namespace {

const QString CR = QStringLiteral("\r");

TxLogFile* CheckLog = nullptr;

// Created only when a failure has to be logged and no other log is set.
TxLogFile& StandardErrorLog()
{
    static TxLogFile Log(QStringLiteral("stderr"));
    return Log;
}

// A separate wizard file is read from disk only; a missing file is an
// error of its own, not an empty document.
std::unique_ptr<TxmlNode> ReadWizardFile(const QString& FileName)
{
    QFile Probe(FileName);
    if (!Probe.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, Probe.errorString()));
    // Closed before loading, as LoadXmlFile gets the name and not this handle.
    Probe.close();
    return LoadXmlFile(FileName);
}

void CheckWizard(TxmlNode* Scheme)
{
    QString FileName = XmlFolder + SchemeName + QStringLiteral(".xml");
    TxmlNode* Wizard = Scheme ? Scheme->FindNode("wizard") : nullptr;
    // Owns the separate document. Wizard points into it, so it has to live until CheckPageClasses
    // has returned.
    std::unique_ptr<TxmlNode> WizardFile;
    if (!Wizard) {
        // A null scheme ends up here as well and is reported as having no wizard.
        const TxmlNode* Converters = Scheme ? Scheme->FindNode("converters") : nullptr;
        if (!Converters || !Converters->ValueExists("wizard"))
            throw ESchemeCheck(TranslateText(QStringLiteral("No wizard found")) + CR + QStringLiteral("XML: ")
                               + FileName);
        // From here on messages name the separate file, since that is where the wizard has to be.
        FileName = XmlFolder + Converters->GetValues("wizard") + QStringLiteral(".xml");
        WizardFile = ReadWizardFile(FileName);
        Wizard = WizardFile->FindNode("wizard");
        if (!Wizard)
            throw ESchemeCheck(TranslateText(QStringLiteral("No wizard found: ")) + FileName);
    }
    CheckPageClasses(Wizard, FileName);
}

}  // namespace

void CheckScheme(TProjectData&, TxmlNode* Scheme)
{
    CheckSchemeTasks(Scheme);
    try {
        CheckConvertTasks(Scheme);
    } catch (const std::exception& E) {
        // The program's own exceptions carry their text as a QString; for others the bytes of
        // what() are decoded with the local encoding.
        const auto* Own = dynamic_cast<const Exception*>(&E);
        TxLogFile& Log = CheckLog ? *CheckLog : StandardErrorLog();
        Log.Add(liError, XmlFolder + SchemeName + QStringLiteral(".xml"),
                Own ? Own->Message() : QString::fromLocal8Bit(E.what()));
    }
}

void CheckSchemeTasks(TxmlNode* Scheme)
{
    try {
        CheckWizard(Scheme);
    } catch (const std::exception& E) {
        const auto* Own = dynamic_cast<const Exception*>(&E);
        MessageService().ShowMessage(Own ? Own->Message() : QString::fromLocal8Bit(E.what()));
        RequestTermination();
        // Handles pending events at once, before control returns to the caller.
        QCoreApplication::processEvents();
    }
}

void CheckPageClasses(TxmlNode* Node, const QString& FileName)
{
    // Elements other than categories and pages are passed over. The first unknown class throws and
    // ends the whole walk, so one message appears at a time.
    for (TxmlNode* Child : *Node) {
        if (Child->IsName("category")) {
            CheckPageClasses(Child, FileName);
        } else if (Child->IsName("page")) {
            const QString ClassName = Child->GetValues("class");
            if (!WizardManager().GetFrameClass(ClassName))
                throw ESchemeCheck(TranslateText(QStringLiteral("Page")) + u' ' + ClassName + u' '
                                   + TranslateText(QStringLiteral("not exists")) + CR + QStringLiteral("XML: ")
                                   + FileName);
        }
    }
}

void CheckConvertTasks(TxmlNode* Scheme)
{
    const TxmlNode* Converters = Scheme ? Scheme->FindNode("converters") : nullptr;
    if (!Converters || !PropertiesClass)
        return;
    // A scratch option set, used only to translate format names; it is dropped at the end.
    const std::unique_ptr<TCustomProperties> Properties = PropertiesClass.Create();
    QMetaProperty ConvertType;
    if (!FindPublishedProperty(Properties->metaObject(), QStringLiteral("ConvertType"), ConvertType))
        return;
    for (const TxmlNode* Convert : *Converters) {
        if (!Convert->IsName("convert")
            || Convert->GetValues("options").contains(QLatin1String("noconv"), Qt::CaseInsensitive))
            continue;
        const QString Value = Convert->GetValues("value");
        Properties->SetConvertTypeStr(Value);
        // The text was set just before, so ConvertType now holds its ordinal. Tasks are numbered
        // from the class's origin: ordinal 2 with origin 100 looks for task 102.
        const int Index = ConvertType.read(Properties.get()).toInt() + Properties->ConvertTypeOrigin();
        if (!ConverterManager().GetTask(Index))
            throw ECheckTasks(TranslateText(QStringLiteral("Can not find convert task for ")) + Value);
    }
}

void InstallSchemeCheck()
{
    SchemeCheckHook() = CheckScheme;
    TerminateHook() = RequestTermination;
}

void UninstallSchemeCheck()
{
    // Only the check is removed; the terminate hook stays installed.
    SchemeCheckHook() = nullptr;
}

void SetSchemeCheckLog(TxLogFile* Log)
{
    // Only the pointer is kept, so the log must outlive later checks or be replaced by null first.
    CheckLog = Log;
}
