/*
 * Keeps the chosen image layout consistent with the layouts the owning converter offers, and
 * decides which wizard pages apply to image targets. Layout changes, including those made through
 * the two boolean command properties, end in SetImageOptions, which drops a layout that is not on
 * offer.
 */
#include "snippetry/options/image_format_properties.h"

#include "snippetry/options/option_texts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Width of the primary screen in pixels; 1920 without a screen.
int ScreenWidth()
{
    // The cast gives null when the application object is missing or is a plain QCoreApplication,
    // as in a console run.
    const QScreen* Screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return Screen ? Screen->geometry().width() : 1920;
}

}  // namespace

TImageFormatProperties::TImageFormatProperties(TCustomProperties* AOwner)
    : TCustomFormatProperties(AOwner), FOnePageWidth(ScreenWidth()), FMosaic(std::make_unique<TImageMosaicProperties>())
{}

TImageFormatProperties::~TImageFormatProperties() = default;

void TImageFormatProperties::SetImageOptions(TImageFormatFeatureType Value)
{
    if (FImageFeatures.Contains(Value))
        FImageOptions = Value;
}

bool TImageFormatProperties::CmdBreakByPages() const
{
    return FImageFeatures.Contains(iffBreakByPages) && FImageOptions == iffBreakByPages;
}

void TImageFormatProperties::SetCmdBreakByPages(bool Value)
{
    // Writing false also replaces a chosen mosaic by one long page, if that is offered.
    SetImageOptions(Value ? iffBreakByPages : iffOneLongPage);
}

bool TImageFormatProperties::ShowImageWizardPage(const QString& Page, TCustomProperties* Properties) const
{
    if (!ConvertsToAny(Properties, {"JPEG", "JPG", "TIFF", "TIF"}))
        return false;
    if (Page.compare(QLatin1String("ImagePages"), Qt::CaseInsensitive) == 0)
        return FImageFeatures.Contains(iffBreakByPages);
    return true;
}

bool TImageFormatProperties::ShowWizardPage(const QString& Page, TCustomProperties* Properties)
{
    return ShowImageWizardPage(Page, Properties);
}
