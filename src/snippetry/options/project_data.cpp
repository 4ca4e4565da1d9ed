#include "snippetry/options/project_data.h"

#include "platform/core/message_service.h"
#include "platform/core/registry_store.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/hash_tables.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/foundation/timers.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/converter_options.h"
#include "snippetry/options/product_filter.h"
#include "snippetry/options/scheme_xml.h"
#include "snippetry/options/xml_command_keys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString MessageShowSubject = QStringLiteral("message.show");

bool SameText(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// The `convert` elements below Converters in document order, nested ones
// after their parent.
std::vector<const TxmlNode*> AllConverts(const TxmlNode* Converters)
{
    std::vector<const TxmlNode*> Result;
    std::vector<const TxmlNode*> Pending;
    for (int i = Converters->Count() - 1; i >= 0; --i)
        Pending.push_back(Converters->GetNodes(i));
    while (!Pending.empty()) {
        const TxmlNode* Node = Pending.back();
        Pending.pop_back();
        if (!Node->IsName("convert"))
            continue;
        Result.push_back(Node);
        for (int i = Node->Count() - 1; i >= 0; --i)
            Pending.push_back(Node->GetNodes(i));
    }
    return Result;
}

// The direct children of Parent named Name.
std::vector<const TxmlNode*> Children(const TxmlNode* Parent, const char* Name)
{
    std::vector<const TxmlNode*> Result;
    if (Parent) {
        for (const TxmlNode* Child : *Parent) {
            if (Child->IsName(Name))
                Result.push_back(Child);
        }
    }
    return Result;
}

// "DataToolX" gives "Data Tool X"; runs of capitals stay together.
QString SplitCapitals(const QString& Id)
{
    QString Result = Id.left(1);
    for (int i = 1; i < Id.size(); ++i) {
        if (Id.at(i).isUpper() && !Id.at(i - 1).isUpper())
            Result += ' ';
        Result += Id.at(i);
    }
    return Result;
}

void RequestTerminate()
{
    if (!QCoreApplication::instance())
        return;
    // queued, so that a request made before the event loop runs still ends it
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace

TProjectData* ProjectData = nullptr;
IMessageBusEx* GlobalMessageBus = nullptr;
ITimers* GlobalTimers = nullptr;

const std::array<TColor, 7> WizardColors = {AdjustColorLightness(0xFFE6CC, 1.05),
                                            0xFFFFFF,
                                            AdjustColorLightness(0xFFE6CC, 1.05),
                                            0x4F4F2F,
                                            0xFFE6CC,
                                            0xFFAA55,
                                            0xF5F5F5};

TSchemeCheckHook& SchemeCheckHook()
{
    static TSchemeCheckHook Hook;
    return Hook;
}

std::function<void()>& TerminateHook()
{
    static std::function<void()> Hook = RequestTerminate;
    return Hook;
}

void TShowMessage::Publish(const QString& Msg, TMsgDlgType MsgType)
{
    if (GlobalMessageBus)
        GlobalMessageBus->Publish(MessageShowSubject, std::make_unique<TShowMessage>(TShowMessage{Msg, MsgType}));
}

// ------------------------------------------------------------ life

TProjectData::TProjectData() = default;

TProjectData::~TProjectData()
{
    if (GlobalMessageBus && !FSlave)
        GlobalMessageBus->Unsubscribe(static_cast<const void*>(this));
    CommandKeys.reset();  // its records point into the scheme
    if (ProjectData == this) {
        ProjectData = nullptr;
        ConverterKeyHooks().DesktopSettings = nullptr;
        ConverterKeyHooks().CanConvertFiles = nullptr;
    }
    if (FBus) {
        GlobalMessageBus = nullptr;
        GlobalTimers = nullptr;
    }
}

void TProjectData::DataModuleCreate()
{
    if (FSlave)
        return;
    if (!ProjectData) {
        ProjectData = this;
        ConverterKeyHooks().DesktopSettings = [] { return ProjectData ? ProjectData->DesktopIni() : nullptr; };
        ConverterKeyHooks().CanConvertFiles = [](TFileList& List, QString& InvalidFile) {
            return !ProjectData || ProjectData->CanConvertFiles(List, InvalidFile);
        };
    }
    InitProjectFolders();
    // Critical-error boxes of the system do not exist here: nothing to switch off.
    if (!GlobalMessageBus) {
        FBus = std::make_unique<TMessageBus>();
        FTimers = std::make_unique<TTimers>();
        GlobalMessageBus = FBus.get();
        GlobalTimers = FTimers.get();
    }
    LoadProject();
}

template <>
IMessageBusEx* TProjectData::queryInterface<IMessageBusEx>() const
{
    return FBus.get();
}

template <>
ITimers* TProjectData::queryInterface<ITimers>() const
{
    return FTimers.get();
}

// ------------------------------------------------------------ loading

void TProjectData::LoadProject()
{
    if (SchemeName.isEmpty())
        SchemeName = ProgramName;
    if (SchemeName.isEmpty())
        throw EAssertionFailed(QStringLiteral("Assertion failure (Converter\\Core\\dmProject, line 598)"));
    FSchemeXML = LoadSchemeXml(XmlFolder + SchemeName + QStringLiteral(".xml"));

    OpenDesktop();
    if (FDesktopIni && FDesktopIni->OpenKey(QStringLiteral("Desktop"), false))
        DefaultFolder = FDesktopIni->ReadString(QStringLiteral("DefaultFolder"), QString());

    std::unique_ptr<QObject> Options(GetOptionsClass()->newInstance());
    if (auto* Typed = qobject_cast<TConverterOptions*>(Options.get())) {
        Options.release();
        FGlobalOptions.reset(Typed);
    } else {
        FGlobalOptions = std::make_unique<TConverterOptions>();
    }
    if (FDesktopIni && FDesktopIni->OpenKey(QStringLiteral("Options"), false))
        FGlobalOptions->Load(*FDesktopIni);

    if (GlobalMessageBus) {
        GlobalMessageBus->Subscribe(MessageShowSubject,
                                    TMessageBusClientDataEvent(this, &TProjectData::ShowMessageEvent),
                                    [](void* Data) { delete static_cast<TShowMessage*>(Data); });
    }

    if (RunsInLibrary)
        return;
    if (!SchemeCheckHook())
        throw ECheckTasks(QStringLiteral("Can not check tasks"));
    SchemeCheckHook()(*this, FSchemeXML.get());
}

void TProjectData::OpenDesktop()
{
    QDir().mkpath(UserDataFolder);
    const QString FileName = UserDataFolder + QStringLiteral("desktop.xml");
    FFirstRun = !QFileInfo::exists(FileName);
    try {
        FDesktopIni = std::make_shared<TXMLIni>(FileName);
    } catch (const Exception&) {
        FDesktopIni.reset();  // the module runs without stored settings
    }
}

const QMetaObject* TProjectData::GetOptionsClass() const
{
    return &TConverterOptions::staticMetaObject;
}

void TProjectData::ShowMessageEvent(IMessageBusEx*, const QString&, void* Data)
{
    if (const auto* Message = static_cast<const TShowMessage*>(Data))
        MessageService().ShowMessage(Message->FMsg);
}

void TProjectData::CheckCommandKeys()
{
    if (CommandKeys || !FSchemeXML)
        return;
    TxmlNode* Cmd = FSchemeXML->FindNode("cmd");
    if (!Cmd)
        return;
    try {
        auto Keys =
            std::make_unique<TXMLCommandKeys>(Cmd, FSchemeXML->FindNode("filter"), FSchemeXML->FindNode("converters"));
        Keys->Properties()->SetOnGetConvertType(
            [this](QObject* Sender, QString& Value) { PropertyGetConvertType(Sender, Value); });
        CommandKeys = std::move(Keys);
    } catch (const Exception& E) {
        MessageService().ShowMessage(E.Message());
        if (TerminateHook())
            TerminateHook()();
    }
}

// ------------------------------------------------------------ scheme queries

QString TProjectData::FindWizard(const QString& ConvertType) const
{
    const TxmlNode* Converters = FSchemeXML ? FSchemeXML->FindNode("converters") : nullptr;
    if (!Converters)
        return {};
    for (const TxmlNode* Convert : AllConverts(Converters)) {
        if (!SameText(Convert->GetValues("value"), ConvertType))
            continue;
        for (const TxmlNode* Node = Convert; Node && Node != FSchemeXML.get(); Node = Node->Parent()) {
            const QString Wizard = Node->GetValues("wizard");
            if (!Wizard.isEmpty())
                return Wizard;
        }
        return {};
    }
    return {};
}

QString TProjectData::DefaultConvertValue(const QString& ConvertValue) const
{
    const TxmlNode* Converters = FSchemeXML ? FSchemeXML->FindNode("converters") : nullptr;
    const std::vector<const TxmlNode*> Converts = Children(Converters, "convert");
    if (Converts.empty())
        return {};
    const QString Type = ConvertValue.section(u':', 0, 0);
    for (const TxmlNode* Convert : Converts) {
        bool Match = SameText(Convert->GetValues("value").section(u':', 0, 0), Type);
        for (const TxmlNode* Alt : Children(Convert, "alt"))
            Match = Match || SameText(Alt->GetValues("value").section(u':', 0, 0), Type);
        if (Match)
            return {};
    }
    return Converts.front()->GetValues("value");
}

void TProjectData::PropertyGetConvertType(QObject*, QString& Value) const
{
    const TxmlNode* Converters = FSchemeXML ? FSchemeXML->FindNode("converters") : nullptr;
    for (const TxmlNode* Convert : Children(Converters, "convert")) {
        bool Match = SameText(Convert->GetValues("value"), Value);
        for (const TxmlNode* Alt : Children(Convert, "alt"))
            Match = Match || SameText(Alt->GetValues("value"), Value);
        if (Match) {
            Value = Convert->GetValues("value");
            return;
        }
    }
}

bool TProjectData::CanPause() const
{
    const TxmlNode* Converters = FSchemeXML ? FSchemeXML->FindNode("converters") : nullptr;
    return Converters && Converters->GetValueBool("can_pause");
}

void TProjectData::RefilterList(TFileList& List) const
{
    QStringList Primary;
    const TxmlNode* Filter = FSchemeXML ? FSchemeXML->FindNode("filter") : nullptr;
    for (const TxmlNode* Item : Children(Filter, "item")) {
        if (Item->GetValueBool("primary"))
            Primary += Item->GetValues("ext").split(';', Qt::SkipEmptyParts);
    }
    for (int i = List.Count() - 1; i >= 0; --i) {
        if (!FileExtInArray(List.Files(i), Primary, false))
            List.Delete(i);
    }
}

// ------------------------------------------------------------ accepted files

const TStringStringHash& TProjectData::ProductFilter()
{
    if (FProductFilter)
        return *FProductFilter;
    FProductFilter = std::make_unique<TStringStringHash>(true);
    auto AddRow = [this](const QString& Extensions, const QString& Product) {
        for (const QString& Ext : Extensions.split(';', Qt::SkipEmptyParts))
            FProductFilter->Add(Ext.toLower().toUtf8(), Product.toUtf8());  // a present extension keeps its product
    };
    const TxmlNode* Filter = FSchemeXML ? FSchemeXML->FindNode("filter") : nullptr;
    for (const TxmlNode* Item : Children(Filter, "item"))
        AddRow(Item->GetValues("ext"), ProgramName);
    for (const TProductFilterRow& Row : BuiltInProductFilter())
        AddRow(QLatin1String(Row.Extensions), QLatin1String(Row.Product));
    return *FProductFilter;
}

const TWideStringHash& TProjectData::SupportedExt()
{
    if (FSupportedExt)
        return *FSupportedExt;
    FSupportedExt = std::make_unique<TWideStringHash>();
    const TxmlNode* Filter = FSchemeXML ? FSchemeXML->FindNode("filter") : nullptr;
    for (const TxmlNode* Item : Children(Filter, "item"))
        FSupportedExt->LoadFileMask(Item->GetValues("ext"));
    return *FSupportedExt;
}

bool TProjectData::IsFileAcceptable(const QString& FileName)
{
    QString Name = FileName;
    if (IsFileExt(Name, QStringLiteral(".lnk")))
        Name = ResolveShellLink(Name);
    const QString Ext = ExtractFileExt(Name);
    return !Ext.isEmpty() && SupportedExt().Exists(Ext);
}

bool TProjectData::CanConvertFile(const QString& FileName, QString& Product)
{
    Product.clear();
    if (IsFileAcceptable(FileName))
        return true;
    Product = QString::fromUtf8(ProductFilter().Get(GetFileExtLower(FileName).toUtf8()));
    return Product.isEmpty() || Product.contains(ProgramName, Qt::CaseInsensitive);
}

bool TProjectData::CanConvertFiles(TFileList& List, QString& InvalidFile)
{
    InvalidFile.clear();
    if (!TXMLCommandKeys::CreateProperties()->PropertyOptions().testFlag(potFiles))
        return true;
    for (int i = 0; i < List.Count(); ++i) {
        QString Product;
        if (!CanConvertFile(List.Paths(i), Product)) {
            InvalidFile = List.Paths(i);
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------ settings

void TProjectData::SaveGlobalOptions()
{
    if (!FDesktopIni || !FGlobalOptions)
        return;
    FDesktopIni->OpenKey(QStringLiteral("Options"), true);
    FGlobalOptions->Save(*FDesktopIni);
    FDesktopIni->Flush();
}

void TProjectData::SetDefaultFolder(const QString& Folder)
{
    DefaultFolder = Folder;
    if (!FDesktopIni)
        return;
    FDesktopIni->OpenKey(QStringLiteral("Desktop"), true);
    FDesktopIni->WriteString(QStringLiteral("DefaultFolder"), Folder);
    FDesktopIni->Flush();
}

TProductInfo TProjectData::GetProductInfo(const QString& Product)
{
    static const struct
    {
        const char* Id;
        const char* Caption;
    } Captions[] = {{"PlenarWeftmark", "Plenar Weftmark"}, {"PlenarVellum", "Plenar Vellum"}};
    TProductInfo Info{Product, QLatin1String(ProductSite) + '/' + Product, SplitCapitals(Product)};
    for (const auto& Row : Captions) {
        if (SameText(Product, QLatin1String(Row.Id)))
            Info.Caption = QLatin1String(Row.Caption);
    }
    return Info;
}

void TProjectData::UpdateRegistry()
{
    if (ProgramName.isEmpty())
        throw EAssertionFailed(
            QStringLiteral("Can not update registry. Product name is empty (Converter\\Core\\dmProject, line 871)"));
    QString Product = ProgramName;
    if (Product.startsWith(QStringLiteral("Plenar")))
        Product.remove(0, 6);
    QString FilterFrom;
    const TxmlNode* Filter = FSchemeXML ? FSchemeXML->FindNode("filter") : nullptr;
    for (const TxmlNode* Item : Children(Filter, "item"))
        FilterFrom += Item->GetValues("ext") + ';';
    if (FilterFrom.isEmpty())
        return;
    QString ConvertTo;
    const TxmlNode* Converters = FSchemeXML->FindNode("converters");
    for (const TxmlNode* Convert : Children(Converters, "convert")) {
        if (!Convert->GetValues("options").contains(QStringLiteral("nopopup"), Qt::CaseInsensitive))
            ConvertTo += Convert->GetValues("name") + ':' + Convert->GetValues("value") + ';';
    }
    TRegistry Registry;
    if (!Registry.OpenKey(QStringLiteral("/Software/Brevanta/Converter/") + Product, true))
        return;
    Registry.WriteInteger(QStringLiteral("Version"), 2);
    Registry.WriteString(QStringLiteral("FilterFrom"), FilterFrom);
    Registry.WriteString(QStringLiteral("ConvertTo"), ConvertTo);
    Registry.WriteString(QStringLiteral("AppPath"), QCoreApplication::applicationFilePath());
}
