#include "snippetry/options/formats/pdf/cad_convert_properties.h"

#include "snippetry/foundation/xml_ini.h"
#include "snippetry/options/app_components.h"

#include <QBuffer>

namespace {

constexpr int CADTargetSize = 4096;

}  // namespace

TCADConvertProperties::TCADConvertProperties(TPropertiesCreateMode Mode) : TImageConvertProperties(Mode)
{
    SetOrientation(-1);
    SetTransparencyBkgnd(RGBToColor(255, 255, 255));
    Paper()->SetAvailableOptions(Paper()->AvailableOptions() | ppoAutosize);
    FPropertyOptions.setFlag(potControlCombine, false);
    FFinalConvertType = ConvertType();
}

TCADConvertProperties::~TCADConvertProperties() = default;

void TCADConvertProperties::InitializeModule()
{
    SetConvertTypeExt(itPS, QStringLiteral("eps"));
}

std::unique_ptr<TCADConvertProperties> TCADConvertProperties::CreateFromString(const QString& Properties)
{
    auto Result = std::make_unique<TCADConvertProperties>();
    QByteArray Data = Properties.toUtf8();
    QBuffer Stream(&Data);
    Stream.open(QIODevice::ReadOnly);
    TXMLIni Ini(&Stream);
    if (!Ini.OpenKey(QStringLiteral("properties"), false))
        return Result;
    const QString ConvertType = Ini.ReadString(QStringLiteral("ConvertType"), QString());
    if (!ConvertType.isEmpty())
        Result->SetConvertTypeStr(ConvertType);
    Result->LoadFromIni(Ini);
    return Result;
}

void TCADConvertProperties::SetColorModel(TCADColorModel Value)
{
    FColorModel = Value;
    SetColors(Value == cmBW ? ictGrayscale : ictSource);
}

bool TCADConvertProperties::wizardShowCADExtended() const
{
    return !AppComponentManager().IsAvailable(QStringLiteral("CADExtended"))
           && SourceExtensionExists(QStringLiteral("igs;iges;stp;step;sat;brep"));
}

void TCADConvertProperties::LoadParams()
{
    SetResizeType(irtNone);
    SetResizeSize(CADTargetSize, CADTargetSize);
}

bool TCADConvertProperties::CanCombine()
{
    return IsType({itTIF, itPDF}) && (Combine()->CombineBy() == byOneFile || CombineFiles());
}

void TCADConvertProperties::SetCombineFiles(bool Value)
{
    if (Value && !IsType({itTIF, itPDF}))
        Value = false;
    TImageConvertProperties::SetCombineFiles(Value);
    if (ConvertType() == itTIF && Combine())
        Combine()->SetCombineBy(Value ? byOneFile : byNone);
}

bool TCADConvertProperties::CanStart()
{
    return TImageConvertProperties::CanStart() && !wizardShowCADExtended();
}

bool TCADConvertProperties::InitDestination()
{
    if (!TImageConvertProperties::InitDestination())
        return false;
    FFinalConvertType = ConvertType();
    return true;
}

void TCADConvertProperties::SetConvertTypeStr(const QString& Value)
{
    TImageConvertProperties::SetConvertTypeStr(Value);
    FFinalConvertType = ConvertType();
}

bool TCADConvertProperties::ShowWizardPage(const QString& Page)
{
    if (Page.compare(QLatin1String("CADResize"), Qt::CaseInsensitive) == 0)
        return !IsType({itPDF, itcadDXF});
    if (Page.compare(QLatin1String("ImageCrop"), Qt::CaseInsensitive) == 0)
        return IsType({itBMP, itJPG, itTIF});
    return TImageConvertProperties::ShowWizardPage(Page);
}
