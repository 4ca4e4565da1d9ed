#include "snippetry/wizard/help_module.h"

#include "platform/core/app_path.h"
#include "platform/core/gettext_languages.h"
#include "platform/core/message_service.h"
#include "platform/core/shell_service.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/language_lists.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/wizard/about_box.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/custom_wizard.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

TDataModuleHelp* HelpModule = nullptr;

const QString LanguageChangeSubject = QStringLiteral("language.change");

struct TLanguageItem
{
    QString Name;
    QString Code;
    int Index;
};

// English first, then by name.
std::vector<TLanguageItem> SortedLanguages(const TGTLanguageList& List)
{
    std::vector<TLanguageItem> Items;
    for (int I = 0; I < List.Count(); ++I)
        Items.push_back({List.Names().at(I), List.Codes().at(I), I});
    std::stable_sort(Items.begin(), Items.end(), [](const TLanguageItem& A, const TLanguageItem& B) {
        const bool AEnglish = A.Code == QStringLiteral("en");
        const bool BEnglish = B.Code == QStringLiteral("en");
        if (AEnglish != BEnglish)
            return AEnglish;
        return A.Name.compare(B.Name, Qt::CaseInsensitive) < 0;
    });
    return Items;
}

}  // namespace

TDataModuleHelp::TDataModuleHelp(QObject* Owner) : QObject(Owner), FMenu(std::make_unique<QMenu>())
{
    if (!HelpModule)
        HelpModule = this;
    WizardOpenLinkHook() = &TDataModuleHelp::OpenLink;

    FHelp = FMenu->addAction(QString(), this, &TDataModuleHelp::miHelpClick);
    FHelp->setShortcut(Qt::Key_F1);
    FLang = FMenu->addMenu(QString());
    FLang->menuAction()->setVisible(false);
    FMenu->addSeparator();
    FMenu->addSeparator();
    FVideoTutorial = FMenu->addAction(QString());
    FVideoTutorial->setVisible(false);
    FWriteUs = FMenu->addAction(QString(), this, &TDataModuleHelp::miWriteUsClick);
    FWebSite = FMenu->addAction(QString(), this, &TDataModuleHelp::miWebSiteClick);
    FSocial = FMenu->addAction(QString(), this, [] { OpenLink(QLatin1String(SocialPageURL)); });
    FMenu->addSeparator();
    FCmdParams = FMenu->addAction(QString());
    FCmdParams->setVisible(false);
    FAbout = FMenu->addAction(QString(), this, [] { RunGuarded([] { ShowAbout(); }); });
    Translate();

    const bool HasHelp = !HelpFileName().isEmpty();
    FHelp->setVisible(HasHelp);
    FHelp->setEnabled(HasHelp);
    FSocial->setVisible(ProgramName.compare(QStringLiteral("PlenarSonance"), Qt::CaseInsensitive) == 0);
    FillLangMenu();
}

TDataModuleHelp::~TDataModuleHelp()
{
    if (HelpModule == this)
        HelpModule = nullptr;
}

TDataModuleHelp* TDataModuleHelp::Instance()
{
    return HelpModule;
}

void TDataModuleHelp::Translate()
{
    FHelp->setText(TranslateText(QStringLiteral("Help")));
    FLang->setTitle(TranslateText(QStringLiteral("Language")));
    FVideoTutorial->setText(TranslateText(QStringLiteral("Video tutorial")));
    FWriteUs->setText(TranslateText(QStringLiteral("Contact Us")));
    FWebSite->setText(TranslateText(QStringLiteral("Web Site")));
    FSocial->setText(TranslateText(QStringLiteral("Community")));
    FCmdParams->setText(TranslateText(QStringLiteral("Command Line Params")));
    FAbout->setText(TranslateText(QStringLiteral("About")));
}

QString TDataModuleHelp::HelpFileName()
{
    for (const char* Ext : {".pdf", ".chm"}) {
        const QString FileName = AppPath() + ProgramName + QLatin1String(Ext);
        if (QFileInfo(FileName).isFile())
            return FileName;
    }
    return {};
}

QString TDataModuleHelp::ProductPageLink()
{
    QString Link = QLatin1String(ProductPagesURL) + ProgramName.toLower() + u'/';
    QByteArray Id;
    LoadFileToAnsi(AppPath() + QStringLiteral("c"), Id, 4096);
    Id = Id.trimmed();
    if (!Id.isEmpty())
        Link += QStringLiteral("?ID=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(Id)));
    return Link;
}

void TDataModuleHelp::miHelpClick()
{
    const QString FileName = HelpFileName();
    if (!FileName.isEmpty())
        StartXdgOpen(FileName);
}

void TDataModuleHelp::miWriteUsClick()
{
    OpenLink(QLatin1String(ContactPageURL));
}

void TDataModuleHelp::miWebSiteClick()
{
    OpenLink(ProductPageLink());
}

void TDataModuleHelp::ShowAbout()
{
    if (AboutFormClass)
        AboutFormClass(TContactEmailEvent());
    if (QWidget* Main = ApplicationMainForm()) {
        Main->raise();
        Main->activateWindow();
    }
}

void TDataModuleHelp::OpenLink(const QString& Link)
{
    if (ShellOpen(Link, QString(), QString(), SW_SHOW) > 32 || StartXdgOpen(Link))
        return;
    MessageDlg(TranslateText(QStringLiteral("Please, open link ")) + u'\r' + Link + u'\r'
                   + TranslateText(QStringLiteral("for more details")),
               TMessageKind::Error);
}

// ------------------------------------------------------------ languages

QString TDataModuleHelp::CurrentLanguage()
{
    QString Language = qEnvironmentVariable("LANGUAGE").section(u':', 0, 0);
    for (const char* Name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!Language.isEmpty())
            break;
        Language = qEnvironmentVariable(Name);
    }
    if (Language.isEmpty() || Language == QStringLiteral("C") || Language == QStringLiteral("POSIX"))
        return QStringLiteral("en");
    return Language.left(2);
}

void TDataModuleHelp::FillLangMenu()
{
    FLang->clear();
    qDeleteAll(FLang->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    auto* Group = new QActionGroup(FLang);
    connect(Group, &QActionGroup::triggered, this, &TDataModuleHelp::LanguageClick);

    const QString Current = CurrentLanguage();
    for (const TLanguageItem& Item : SortedLanguages(GetLanguageList())) {
        const QString Caption =
            Item.Name + QStringLiteral(" / ")
            + DomainText(QStringLiteral("languages"), DomainText(QStringLiteral("langcode"), Item.Code));
        QAction* Entry = FLang->addAction(Caption);
        Entry->setObjectName(QStringLiteral("mi") + Item.Code);
        Entry->setCheckable(true);
        Entry->setData(Item.Index);
        Entry->setChecked(Item.Code.compare(Current, Qt::CaseInsensitive) == 0);
        Group->addAction(Entry);
    }
    const QList<QAction*> Entries = Group->actions();
    if (!Entries.isEmpty() && !Group->checkedAction())
        Entries.constFirst()->setChecked(true);
    FLang->menuAction()->setVisible(Entries.size() > 1);
}

void TDataModuleHelp::LanguageClick(QAction* Item)
{
    const QStringList& Codes = GetLanguageList().Codes();
    const int Index = Item->data().toInt();
    if (Index >= 0 && Index < Codes.size())
        SwitchLanguage(Codes.at(Index));
}

void TDataModuleHelp::SwitchLanguage(const QString& Code)
{
    if (Code.compare(CurrentLanguage(), Qt::CaseInsensitive) == 0)
        return;
    UseLanguage(Code);
    Translate();
    FillLangMenu();
    if (IMessageBusEx* MessageBus = Bus())
        MessageBus->Publish(LanguageChangeSubject);
}

IMessageBusEx* TDataModuleHelp::Bus()
{
    if (!FBusInit) {
        FBus = GlobalMessageBus;
        FBusInit = true;
    }
    return FBus;
}
