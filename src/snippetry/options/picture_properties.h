#pragma once
// Size of an output picture: in pixels, or from the resolution. Writing the
// resolution also sets the DPI of the owner's TIFF and JPEG options.

#include "snippetry/options/custom_format_properties.h"

#include <QObject>
#include <QString>

class TPictureProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool StoreSize READ StoreSize WRITE SetStoreSize)
    Q_PROPERTY(int DPI READ DPI WRITE SetDPI)
    Q_PROPERTY(TPictureSizeType SizeType READ SizeType WRITE SetSizeType)
    Q_PROPERTY(QString SizeCmd READ SizeCmd WRITE SetSizeCmd STORED false)
    Q_CLASSINFO("default:DPI", "96")

public:
    enum TPictureSizeType
    {
        pstDPI,
        pstSize
    };
    Q_ENUM(TPictureSizeType)

    explicit TPictureProperties(TCustomProperties* AOwner = nullptr);

    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    bool StoreSize() const { return FStoreSize; }
    void SetStoreSize(bool Value) { FStoreSize = Value; }
    int DPI() const { return FDPI; }
    // Also writes the DPI of the owner's "TIFF" and "JPEG" options.
    void SetDPI(int Value);
    TPictureSizeType SizeType() const { return FSizeType; }
    void SetSizeType(TPictureSizeType Value) { FSizeType = Value; }
    // Width "x" height while the size is in pixels and both are above 0,
    // else empty. Writing "<w>x<h>" or one number for both (a bad part keeps
    // its value) also chooses pstSize.
    QString SizeCmd() const;
    void SetSizeCmd(const QString& Value);

    // Stores the DPI and sets the size to DPI x inches, rounded.
    void InitSize(int ADPI, double WidthInch, double HeightInch);
    // "PictureSize" for the picture targets TIF, TIFF, JPEG, JPG, BMP, GIF,
    // PNG, EMF and WMF; false for any other page.
    bool ShowWizardPage(const QString& Page, TCustomProperties* Properties) override;

private:
    int FWidth = 0;
    int FHeight = 0;
    bool FStoreSize = false;
    int FDPI = 96;
    TPictureSizeType FSizeType = pstDPI;
};

using TPictureSizeType = TPictureProperties::TPictureSizeType;
using enum TPictureProperties::TPictureSizeType;
