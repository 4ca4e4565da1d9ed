#pragma once
// The option set of the CAD converter product: drawings rendered to the
// image and document targets of the image options, with colour model, line
// weights, border, DXF version, and the check for the optional component
// that reads 3-D exchange formats.

#include "snippetry/options/formats/pdf/image_convert_properties.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>

class TCADConvertProperties : public TImageConvertProperties
{
    Q_OBJECT
    Q_PROPERTY(TCADColorModel ColorModel READ ColorModel WRITE SetColorModel)
    Q_PROPERTY(bool WithoutBorder MEMBER FWithoutBorder)
    Q_PROPERTY(double LineWeightScale MEMBER FLineWeightScale)
    Q_PROPERTY(TCADOptions CADOptions READ CADOptions WRITE SetCADOptions)
    Q_PROPERTY(bool PreferDetails MEMBER FPreferDetails)
    Q_PROPERTY(bool AutoRotate MEMBER FAutoRotate)
    Q_PROPERTY(TImageConvertTypes::TImageConvertType FinalConvertType MEMBER FFinalConvertType)
    Q_PROPERTY(TCADDXFVersion DxfVersion MEMBER FDxfVersion)
    Q_PROPERTY(bool QuickDWGProcessing MEMBER FQuickDWGProcessing)
    Q_PROPERTY(QString InfoFile MEMBER FInfoFile)
    Q_PROPERTY(QString Layouts MEMBER FLayouts)
    Q_PROPERTY(QObject* TIF READ TIF STORED false)
    Q_PROPERTY(bool wizardShowCADDetails READ wizardShowCADDetails STORED false)
    Q_PROPERTY(bool wizardShowCADDXFVersion READ wizardShowCADDXFVersion STORED false)
    Q_PROPERTY(bool wizardShowCADExtended READ wizardShowCADExtended STORED false)
    Q_CLASSINFO("default:LineWeightScale", "1")
    Q_CLASSINFO("default:PreferDetails", "True")
    Q_CLASSINFO("default:Orientation", "255")
    Q_CLASSINFO("default:TransparencyBkgnd", "16777215")

public:
    enum TCADColorModel
    {
        cmNormal,
        cmBW,
        cmDisabled
    };
    Q_ENUM(TCADColorModel)
    enum TCADOptionType
    {
        coOnlyOnePage = 0x1,
        coRenderFast = 0x2
    };
    Q_DECLARE_FLAGS(TCADOptions, TCADOptionType)
    Q_FLAG(TCADOptions)
    enum TCADDXFVersion
    {
        DxfDefault,
        Dxf10,
        Dxf12,
        Dxf13,
        Dxf14,
        Dxf15,
        Dxf18,
        Dxf21,
        Dxf24,
        Dxf27
    };
    Q_ENUM(TCADDXFVersion)

    explicit TCADConvertProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TCADConvertProperties() override;

    // A new option set from the text of an XML settings store: defaults
    // without a "properties" key, else its convert type and options.
    static std::unique_ptr<TCADConvertProperties> CreateFromString(const QString& Properties);
    // Makes itPS write "eps"; called once when the CAD product starts.
    static void InitializeModule();

    TCADColorModel ColorModel() const { return FColorModel; }
    // Also Colors: ictGrayscale for cmBW, else ictSource.
    void SetColorModel(TCADColorModel Value);
    bool WithoutBorder() const { return FWithoutBorder; }
    double LineWeightScale() const { return FLineWeightScale; }
    TCADOptions CADOptions() const { return FCADOptions; }
    void SetCADOptions(TCADOptions Value) { FCADOptions = Value; }
    TImageConvertType FinalConvertType() const { return FFinalConvertType; }
    TCADDXFVersion DxfVersion() const { return FDxfVersion; }
    TTIFFileProperties* TIF() const { return TIFF(); }

    bool wizardShowCADDetails() const { return true; }
    bool wizardShowCADDXFVersion() const { return IsType({itcadDXF, itcadDWG}); }
    // The "CADExtended" component is missing and a source needs it.
    bool wizardShowCADExtended() const;

    // No resizing, and a 4096 by 4096 target.
    void LoadParams();

    // --- overrides
    bool CanCombine() override;
    void SetCombineFiles(bool Value) override;
    bool CanStart() override;
    bool InitDestination() override;
    void SetConvertTypeStr(const QString& Value) override;
    bool ShowWizardPage(const QString& Page) override;

private:
    TCADColorModel FColorModel = cmNormal;
    bool FWithoutBorder = false;
    double FLineWeightScale = 1.0;
    TCADOptions FCADOptions;
    bool FPreferDetails = true;
    bool FAutoRotate = false;
    TImageConvertType FFinalConvertType = itBMP;
    TCADDXFVersion FDxfVersion = DxfDefault;
    bool FQuickDWGProcessing = false;
    QString FInfoFile;
    QString FLayouts;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TCADConvertProperties::TCADOptions)

using TCADColorModel = TCADConvertProperties::TCADColorModel;
using TCADDXFVersion = TCADConvertProperties::TCADDXFVersion;
