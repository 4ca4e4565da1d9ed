#include "snippetry/options/picture_properties.h"

#include "platform/core/graphics_types.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/option_texts.h"

#include <cmath>

TPictureProperties::TPictureProperties(TCustomProperties* AOwner) : TCustomFormatProperties(AOwner)
{}

void TPictureProperties::SetDPI(int Value)
{
    FDPI = Value;
    if (!FOwner)
        return;
    for (const char* Group : {"TIFF", "JPEG"})
        if (QObject* const Format = FOwner->FindProperty(QLatin1String(Group));
            Format && Format->metaObject()->indexOfProperty("DPI") >= 0)
            Format->setProperty("DPI", Value);
}

QString TPictureProperties::SizeCmd() const
{
    if (FSizeType != pstSize || FWidth <= 0 || FHeight <= 0)
        return {};
    return QString::number(FWidth) + u'x' + QString::number(FHeight);
}

void TPictureProperties::SetSizeCmd(const QString& Value)
{
    TSize Size;
    StrToSize(Value, TSize{FWidth, FHeight}, Size);
    FWidth = Size.cx;
    FHeight = Size.cy;
    FSizeType = pstSize;
}

void TPictureProperties::InitSize(int ADPI, double WidthInch, double HeightInch)
{
    FDPI = ADPI;
    FWidth = int(std::lround(ADPI * WidthInch));
    FHeight = int(std::lround(ADPI * HeightInch));
}

bool TPictureProperties::ShowWizardPage(const QString& Page, TCustomProperties* Properties)
{
    return Page.compare(QLatin1String("PictureSize"), Qt::CaseInsensitive) == 0
           && ConvertsToAny(Properties, {"TIF", "TIFF", "JPEG", "JPG", "BMP", "GIF", "PNG", "EMF", "WMF"});
}
