#include "snippetry/options/custom_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_log.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/custom_format_properties.h"
#include "snippetry/options/property_walker.h"

#include <QMetaMethod>

#include <initializer_list>

QString DefaultFolder;
QString LastDestinationFolder;

namespace {

const char* const FormatProperty = "Format";

bool StartsWithAny(const QString& Page, std::initializer_list<const char*> Prefixes, QString& Found)
{
    for (const char* Prefix : Prefixes)
        if (Page.startsWith(QLatin1String(Prefix), Qt::CaseInsensitive)) {
            Found = QLatin1String(Prefix);
            return true;
        }
    return false;
}

// Clears a flag when the scope ends, also by an exception.
class TFlagScope
{
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

}  // namespace

// ------------------------------------------------------------ interceptors

void TConvertTypeInterceptorList::Add(const QString& ConvertType, TConvertTypeInterceptor Interceptor)
{
    FList.Put(ConvertType, std::move(Interceptor));
}

bool TConvertTypeInterceptorList::Execute(const QString& ConvertType) const
{
    TConvertTypeInterceptor Interceptor;
    if (!FList.Get(ConvertType, Interceptor) || !Interceptor)
        return false;
    Interceptor(ConvertType);
    return true;
}

// ------------------------------------------------------------ class references

QString TCustomPropertiesClass::ClassName() const
{
    return MetaObject ? QString::fromLatin1(MetaObject->className()) : QString();
}

std::unique_ptr<TCustomProperties> TCustomPropertiesClass::Create(TPropertiesCreateMode Mode) const
{
    std::unique_ptr<TCustomProperties> Result = Construct(Mode);
    if (Mode == pcmCreatePrint)
        Result->SetPreview(true);
    return Result;
}

// ------------------------------------------------------------ life

TCustomProperties::TCustomProperties(TPropertiesCreateMode Mode)
    : FCreateCmd(Mode == pcmCreateCmd), FCreateMode(Mode), FList(std::make_unique<TFileList>())
{
    SetXMLLog(std::make_unique<TXMLLog>(this));
    if (Mode == pcmCreatePrint)
        SetPreview(true);
}

TCustomProperties::~TCustomProperties() = default;

void TCustomProperties::SetXMLLog(TXMLLog* Value)
{
    if (Value == FXMLLog)
        return;
    const std::unique_ptr<TXMLLog> Old = std::move(FOwnedXMLLog);
    FXMLLog = Value;
}

void TCustomProperties::SetXMLLog(std::unique_ptr<TXMLLog> Value)
{
    const std::unique_ptr<TXMLLog> Old = std::move(FOwnedXMLLog);
    FOwnedXMLLog = std::move(Value);
    FXMLLog = FOwnedXMLLog.get();
}

// ------------------------------------------------------------ options

int TCustomProperties::FileCount() const
{
    return FList->Count();
}

void TCustomProperties::SetPackFileName(const QString& Value)
{
    FPackFileName = Value;
    if (!Value.isEmpty())
        FPackAfterConvert = true;
}

void TCustomProperties::SetCombineFiles(bool Value)
{
    FCombineFiles = Value;
}

QObject* TCustomProperties::GetFormat()
{
    const QString Format = GetConvertTypeCmd().toUpper();
    if (Format == u"JPEG" || Format == u"JPG")
        return FindProperty(QStringLiteral("JPEG"));
    if (Format == u"TIFF" || Format == u"TIF")
        return FindProperty(QStringLiteral("TIFF"));
    if (Format == u"PDF")
        return FindProperty(QStringLiteral("PDF"));
    return FindProperty(QStringLiteral("Image"));
}

// ------------------------------------------------------------ persistence

void TCustomProperties::BuildPropertyList()
{
    if (FPropList)
        return;
    const QByteArray ClassName = metaObject()->className();
    FPropList = TPropertyHash::Instance().Get(ClassName);
    if (FPropList)
        return;
    auto List = std::make_unique<TPropertyList>();
    EnumPublishedProps(this, *List, {true, FIgnoreProps});
    FPropList = TPropertyHash::Instance().Add(ClassName, std::move(List));
}

void TCustomProperties::SaveToIni(IXMLIni& Ini)
{
    BuildPropertyList();
    WritePropsToIni(Ini, *FPropList, this);
}

void TCustomProperties::LoadFromIni(IXMLIni& Ini)
{
    BuildPropertyList();
    const TFlagScope Loading(FLoading);
    ReadPropsFromIni(Ini, *FPropList, this);
}

void TCustomProperties::LoadFromNode(TxmlNode*)
{}

void TCustomProperties::SaveToNode(TxmlNode*)
{}

void TCustomProperties::Assign(QObject* Source)
{
    TCustomProperties* const Props = qobject_cast<TCustomProperties*>(Source);
    if (!Props)
        throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                                .arg(QLatin1String(Source ? Source->metaObject()->className() : "nil"),
                                     QLatin1String(metaObject()->className())));
    if (Props == this)
        return;
    TxmlNode Root;
    TXMLIni Ini(&Root);
    Ini.OpenKey(QStringLiteral("properties"), true);
    Props->SaveToIni(Ini);
    LoadFromIni(Ini);
    FList->Assign(Props->List());
    SetConvertTypeStr(Props->GetConvertTypeCmd());
}

void TCustomProperties::CopyProp(TCustomProperties& Source)
{
    SetCombineFiles(Source.CombineFiles());
    SetPreview(Source.Preview());
}

// ------------------------------------------------------------ lookup

QObject* TCustomProperties::FindProperty(const QString& Prop)
{
    QPointer<QObject> Cached;
    if (FProperties.Get(Prop, Cached) && Cached)
        return Cached;
    QMetaProperty Found;
    if (FindPublishedProperty(metaObject(), Prop, Found)) {
        QObject* const Object = GetPropertyObject(this, Found);
        FProperties.Put(Prop, Object);
        return Object;
    }
    const QMetaObject* const Meta = metaObject();
    for (int I = QObject::staticMetaObject.propertyCount(); I < Meta->propertyCount(); ++I) {
        const QMetaProperty Sub = Meta->property(I);
        if (qstrcmp(Sub.name(), FormatProperty) == 0)
            continue;
        TCustomProperties* const Set = qobject_cast<TCustomProperties*>(GetPropertyObject(this, Sub));
        if (QObject* const Object = Set ? Set->FindProperty(Prop) : nullptr) {
            FProperties.Put(Prop, Object);
            return Object;
        }
    }
    return nullptr;
}

bool TCustomProperties::IsCmdKeyVisible(const QString& PropName)
{
    const QStringList Parts = PropName.split(u'.');
    QObject* Object = this;
    for (int I = 0; I + 1 < Parts.size(); ++I) {
        QMetaProperty Prop;
        if (!FindPublishedProperty(Object->metaObject(), Parts[I], Prop))
            return true;
        Object = GetPropertyObject(Object, Prop);
        if (!Object)
            return true;
    }
    if (Object == this)
        return CmdKeyVisible(Parts.last());
    const QMetaObject* const Meta = Object->metaObject();
    for (int I = Meta->methodCount() - 1; I >= 0; --I) {
        const QMetaMethod Method = Meta->method(I);
        if (Method.name() != "IsCmdKeyVisible" || Method.parameterCount() != 1
            || Method.parameterMetaType(0) != QMetaType::fromType<QString>()
            || Method.returnMetaType() != QMetaType::fromType<bool>())
            continue;
        bool bVisible = true;
        Method.invoke(Object, Qt::DirectConnection, Q_RETURN_ARG(bool, bVisible), Q_ARG(QString, Parts.last()));
        return bVisible;
    }
    return true;
}

bool TCustomProperties::IsConvertTo(const QString& Format) const
{
    return GetConvertTypeCmd().compare(Format, Qt::CaseInsensitive) == 0;
}

void TCustomProperties::RegisterConvertTypeInterceptor(const QString& ConvertType, TConvertTypeInterceptor Proc)
{
    if (!FCTInterceptors)
        FCTInterceptors = std::make_unique<TConvertTypeInterceptorList>();
    FCTInterceptors->Add(ConvertType, std::move(Proc));
}

// ------------------------------------------------------------ virtual defaults

QString TCustomProperties::UsedFeatures() const
{
    return {};
}

bool TCustomProperties::CmdKeyVisible(const QString&)
{
    return true;
}

bool TCustomProperties::CanCombine()
{
    return FList->Count() >= 2 && (IsConvertTo(QStringLiteral("PDF")) || IsConvertTo(QStringLiteral("CSV")));
}

bool TCustomProperties::CanStart()
{
    return Automation || FList->Count() >= 1;
}

bool TCustomProperties::CanDeleteOriginals()
{
    return true;
}

int TCustomProperties::ConvertTypeOrigin()
{
    return 0;
}

void TCustomProperties::CommitCmd()
{}

bool TCustomProperties::CanShowTitle()
{
    const QString Format = GetConvertTypeCmd().toLower();
    return Format == u"pdf" || Format == u"tiff" || Format == u"tif" || Format == u"jpeg" || Format == u"jpg";
}

bool TCustomProperties::GetwizardShowThreads()
{
    return false;
}

bool TCustomProperties::ShowWizardPage(const QString& Page)
{
    QString Group;
    if (!StartsWithAny(Page, {"Paper", "PDF", "TIFF", "JPEG"}, Group)) {
        for (const char* Title : {"Header", "Footer", "HeaderImage", "FooterImage"})
            if (Page.compare(QLatin1String(Title), Qt::CaseInsensitive) == 0)
                return CanShowTitle();
        if (!StartsWithAny(Page, {"Access", "SQL", "PCL", "Doc", "Picture"}, Group))
            return true;
    }
    TCustomFormatProperties* const Format = qobject_cast<TCustomFormatProperties*>(FindProperty(Group));
    return Format ? Format->ShowWizardPage(Page, this) : true;
}

bool TCustomProperties::ShowDescription(const QString&)
{
    return true;
}

bool TCustomProperties::SaveAfterConvert()
{
    return false;
}

bool TCustomProperties::DelayDeleteFiles()
{
    return CombineFiles();
}
