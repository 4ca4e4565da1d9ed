#pragma once
// How a long document becomes images: one long image, one image per page or
// a mosaic. Converters that write images own one under "Image"; the TIFF and
// JPEG options derive from it. The owning converter says which layouts it
// offers (ImageFeatures); a layout it does not offer is never chosen.

#include "platform/core/graphics_types.h"
#include "snippetry/options/custom_format_properties.h"

#include <QObject>
#include <QString>

#include <initializer_list>
#include <memory>

class TImageFormatTypes
{
    Q_GADGET

public:
    enum TImageFormatFeatureType
    {
        iffOneLongPage,
        iffBreakByPages,
        iffMosaic
    };
    Q_ENUM(TImageFormatFeatureType)
};

using TImageFormatFeatureType = TImageFormatTypes::TImageFormatFeatureType;
using enum TImageFormatTypes::TImageFormatFeatureType;

// A set of image layouts.
class TImageFormatFeatures
{
public:
    constexpr TImageFormatFeatures(std::initializer_list<TImageFormatFeatureType> Features)
    {
        for (TImageFormatFeatureType F : Features)
            FBits |= 1u << F;
    }
    constexpr bool Contains(TImageFormatFeatureType F) const { return FBits & (1u << F); }
    constexpr void Include(TImageFormatFeatureType F) { FBits |= 1u << F; }
    constexpr void Exclude(TImageFormatFeatureType F) { FBits &= ~(1u << F); }
    friend constexpr bool operator==(TImageFormatFeatures A, TImageFormatFeatures B) { return A.FBits == B.FBits; }

private:
    unsigned FBits = 0;
};

// Tiles of the mosaic layout.
class TImageMosaicProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(int Height MEMBER Height)
    Q_PROPERTY(int Background MEMBER Background)
    Q_CLASSINFO("default:Width", "1920")
    Q_CLASSINFO("default:Height", "1080")

public:
    using QObject::QObject;

    int Width = 1920;
    int Height = 1080;
    TColor Background = RGBToColor(255, 255, 255);
};

class TImageFormatProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(TImageFormatTypes::TImageFormatFeatureType ImageOptions READ ImageOptions WRITE SetImageOptions)
    Q_PROPERTY(int OnePageWidth READ OnePageWidth WRITE SetOnePageWidth)
    Q_PROPERTY(QObject* Mosaic READ Mosaic)
    Q_PROPERTY(bool CmdBreakByPages READ CmdBreakByPages WRITE SetCmdBreakByPages STORED false)
    Q_PROPERTY(bool CmdMakeOneFile READ CmdMakeOneFile WRITE SetCmdMakeOneFile STORED false)

public:
    explicit TImageFormatProperties(TCustomProperties* AOwner = nullptr);
    ~TImageFormatProperties() override;

    // The layouts the owning converter offers; [iffOneLongPage] at first.
    TImageFormatFeatures ImageFeatures() const { return FImageFeatures; }
    void SetImageFeatures(TImageFormatFeatures Value) { FImageFeatures = Value; }

    TImageFormatFeatureType ImageOptions() const { return FImageOptions; }
    // A layout that is not offered is ignored.
    void SetImageOptions(TImageFormatFeatureType Value);
    // Pixels; the screen width when made.
    int OnePageWidth() const { return FOnePageWidth; }
    void SetOnePageWidth(int Value) { FOnePageWidth = Value; }
    TImageMosaicProperties* Mosaic() const { return FMosaic.get(); }
    // True when page breaking is offered and chosen. Writing true chooses
    // page breaking, false one long page (each only when offered).
    bool CmdBreakByPages() const;
    void SetCmdBreakByPages(bool Value);
    // The negation of CmdBreakByPages, both ways.
    bool CmdMakeOneFile() const { return !CmdBreakByPages(); }
    void SetCmdMakeOneFile(bool Value) { SetCmdBreakByPages(!Value); }

    // Targets JPEG, JPG, TIFF and TIF; "ImagePages" also needs page breaking
    // on offer.
    bool ShowWizardPage(const QString& Page, TCustomProperties* Properties) override;

protected:
    // The image rule above, for derived groups that add their own.
    bool ShowImageWizardPage(const QString& Page, TCustomProperties* Properties) const;

private:
    TImageFormatFeatures FImageFeatures{iffOneLongPage};
    TImageFormatFeatureType FImageOptions = iffOneLongPage;
    int FOnePageWidth;
    std::unique_ptr<TImageMosaicProperties> FMosaic;
};
