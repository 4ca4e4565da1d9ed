/*
 * Publishes five option groups and a target as Qt properties; the groups are read-only, and only
 * the target can be set.
 */
#pragma once
// An option set that owns the image output groups (TIFF, JPEG, Image,
// Picture, Watermark) as the converters do, with a settable target.

#include "snippetry/options/custom_properties.h"
#include "snippetry/options/image_format_properties.h"
#include "snippetry/options/picture_properties.h"
#include "snippetry/options/tiff_jpeg_properties.h"
#include "snippetry/options/watermark_properties.h"

#include <QObject>

#include <memory>

class TImageGroupsProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TImageTarget ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(QObject* TIFF READ TIFF)
    Q_PROPERTY(QObject* JPEG READ JPEG)
    Q_PROPERTY(QObject* Image READ Image)
    Q_PROPERTY(QObject* Picture READ Picture)
    Q_PROPERTY(QObject* Watermark READ Watermark)

public:
    enum TImageTarget
    {
        itPDF,
        itTIFF,
        itTIF,
        itJPEG,
        itJPG,
        itPNG,
        itBMP,
        itDOC
    };
    // Makes the enumerator names available as text at run time, so renaming one changes that text
    // too.
    Q_ENUM(TImageTarget)

    explicit TImageGroupsProperties(TPropertiesCreateMode Mode = pcmCreate);

    TImageTarget ConvertType() const { return FConvertType; }
    void SetConvertType(TImageTarget Value) { FConvertType = Value; }

    // These getters lend raw pointers that are valid only while the set lives; the caller must not
    // delete them.
    TTIFFileProperties* TIFF() const { return FTIFF.get(); }
    TJPEGFileProperties* JPEG() const { return FJPEG.get(); }
    TImageFormatProperties* Image() const { return FImage.get(); }
    TPictureProperties* Picture() const { return FPicture.get(); }
    TWatermarkProperties* Watermark() const { return FWatermark.get(); }

private:
    TImageTarget FConvertType = itPDF;
    // Groups are created in this order and destroyed in reverse, before the base class part of the
    // set to which they were given a pointer.
    std::unique_ptr<TTIFFileProperties> FTIFF;
    std::unique_ptr<TJPEGFileProperties> FJPEG;
    std::unique_ptr<TImageFormatProperties> FImage;
    std::unique_ptr<TPictureProperties> FPicture;
    std::unique_ptr<TWatermarkProperties> FWatermark;
};
