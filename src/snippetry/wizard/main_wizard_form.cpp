#include "snippetry/wizard/main_wizard_form.h"

#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/termination.h"
#include "snippetry/wizard/wizard_box.h"

#include <QPushButton>
#include <QShowEvent>

namespace {

const QString PropertiesKey = QStringLiteral("Desktop\\Properties");
// The option set does not store its target format; the form keeps it beside
// the options, so that the next start offers the same one.
const QString ConvertTypeValue = QStringLiteral("ConvertType");

constexpr QSize DesignClientSize(569, 433);

IXMLIni* DesktopSettings()
{
    return ProjectData ? ProjectData->DesktopIni() : nullptr;
}

}  // namespace

TMainWizardForm::TMainWizardForm(QWidget* Owner) : TCustomWizard(Owner)
{
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window | Qt::WindowMinimizeButtonHint);
    resize(DesignClientSize);
}

TMainWizardForm::~TMainWizardForm()
{
    RunGuarded([this] { SaveOptions(); });
}

void TMainWizardForm::FormCreate()
{
    if (!UserDataFolder.isEmpty())
        ForceFolder(UserDataFolder);
    FRoot = ProjectData ? ProjectData->SchemeXML() : nullptr;
    FProp = PropertiesClass ? PropertiesClass.Create() : PropertiesClassOf<TCustomProperties>().Create();
    // an option class shared by several products may start at a target
    // that this product's scheme does not offer
    if (const QString Default = ProjectData ? ProjectData->DefaultConvertValue(FProp->GetConvertValue()) : QString();
        !Default.isEmpty())
        RunGuarded([&] { FProp->SetConvertTypeStr(Default); });
    if (IXMLIni* Settings = DesktopSettings(); Settings && Settings->OpenKey(PropertiesKey, false)) {
        if (const QString ConvertType = Settings->ReadString(ConvertTypeValue, QString()); !ConvertType.isEmpty())
            RunGuarded([&] { FProp->SetConvertTypeStr(ConvertType); });
        FProp->LoadFromIni(*Settings);
    }
    Build(FRoot, nullptr);
    Execute(FProp.get());
}

void TMainWizardForm::SaveOptions()
{
    IXMLIni* Settings = DesktopSettings();
    if (!FProp || !Settings)
        return;
    Settings->OpenKey(PropertiesKey, true);
    Settings->WriteString(ConvertTypeValue, FProp->GetConvertTypeCmd());
    FProp->SaveToIni(*Settings);
    Settings->Flush();
}

void TMainWizardForm::bnFinishClick()
{
    if (Executing() && CurrentFrame())
        CurrentFrame()->Save();
    if (!FProp || !FProp->CanStart()) {
        bnFinish->setEnabled(false);
        return;
    }
    const int Last = PageBox()->Count() - 1;
    if (Last < 0)
        return;
    PageBox()->SetPageIndex(Last);
    GoToPage(PageBox()->Node(Last));
}

void TMainWizardForm::done(int Result)
{
    // Requesting termination closes the running wizard once more; by then
    // the form is hidden and keeps its first result.
    if (!TerminationRequested()) {
        TCustomWizard::done(Result);
        RequestTermination();
    } else if (isVisible()) {
        TCustomWizard::done(Result);
    }
}

void TMainWizardForm::showEvent(QShowEvent* Event)
{
    TCustomWizard::showEvent(Event);
    // Neither the border nor the corners resize the window.
    setFixedSize(size());
}
