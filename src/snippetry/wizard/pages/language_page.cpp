/*
 * Lets the user pick the language template that code is generated for. The constructor scans the
 * template folder once and fills both FLangs and the radio group in the same order, so an item
 * index is also an index into FLangs. Load turns the stored language id into such an index, and
 * Save turns the index back into an id.
 */
#include "snippetry/wizard/pages/language_page.h"

#include "platform/widgets/radio_group.h"
#include "snippetry/foundation/file_enum.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/snippetry_properties.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

TCodeWizardLanguageFrame::TCodeWizardLanguageFrame(QWidget* AOwner) : TCommonCodeWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select environment to generate code for"));
    rgLang = new TRadioGroup(QStringLiteral("Code environment"), Client());
    rgLang->setObjectName(QStringLiteral("rgLang"));
    auto* Layout = new QVBoxLayout(Client());
    Layout->addWidget(rgLang);
    Layout->addStretch();
    EnumLanguages();
}

void TCodeWizardLanguageFrame::EnumLanguages()
{
    QStringList Files;
    EnumFilesByExt(
        TemplateFolder(),
        [&Files](IFileEnum&, const QString& Path, bool IsFolder) {
            if (!IsFolder)
                Files << Path;
        },
        QStringLiteral("txt"));
    // Directory order differs between file systems; the list goes by name.
    std::sort(Files.begin(), Files.end(), [](const QString& A, const QString& B) {
        return QFileInfo(A).fileName().compare(QFileInfo(B).fileName(), Qt::CaseInsensitive) < 0;
    });
    // Runs after the sort, because the order of FLangs fixes the order of the radio items.
    for (const QString& FileName : Files)
        AddLanguage(FileName);
    QStringList Captions;
    for (const TLangRec& Lang : FLangs)
        Captions << Lang.Caption;
    rgLang->SetItems(Captions);
}

void TCodeWizardLanguageFrame::AddLanguage(const QString& FileName)
{
    // Only the last extension is cut off, so "a.b.txt" gets the id "a.b". The caption comes from
    // inside the template, so each file is opened here.
    FLangs.push_back({QFileInfo(FileName).completeBaseName(), TLanguageOptions(FileName).Caption()});
}

void TCodeWizardLanguageFrame::Load()
{
    TCommonCodeWizardFrame::Load();
    const QString Language = Properties() ? Properties()->Language() : QString();
    const auto Found = std::find_if(FLangs.begin(), FLangs.end(), [&Language](const TLangRec& Lang) {
        return Lang.Id.compare(Language, Qt::CaseInsensitive) == 0;
    });
    // With no match the first template is selected, and a later Save stores its id. An empty list
    // leaves nothing to select.
    if (Found != FLangs.end())
        rgLang->SetItemIndex(int(Found - FLangs.begin()));
    else if (!FLangs.empty())
        rgLang->SetItemIndex(0);
}

void TCodeWizardLanguageFrame::Save()
{
    TCommonCodeWizardFrame::Save();
    const int Index = rgLang->ItemIndex();
    // The index is negative when no item is selected; the stored language is then left alone.
    if (Index >= 0 && Index < int(FLangs.size()) && Properties())
        Properties()->SetLanguage(FLangs[Index].Id);
}

void RegisterLanguagePage()
{
    RegisterWizardFrame(FrameClassOf<TCodeWizardLanguageFrame>(), QStringLiteral("axSelectLanguage"));
}
