#pragma once
// The pages of image targets: the picture size or resolution
// ("PictureSize"), JPEG quality, smoothing and resolution ("JPEGQuality"),
// the JPEG colour space ("JPEGColorSpace"), how PDF pages become TIFF or
// other image files ("PDFTIFFCombine", "PDFImageCombine") and how a document
// becomes one long image, page images or a mosaic ("ImagePages").

#include "snippetry/options/image_format_properties.h"
#include "snippetry/options/picture_properties.h"
#include "snippetry/options/tiff_jpeg_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/pages/pdf_convert_pages.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class TColorEdit;
class TRadioGroup;
class TSpinEdit;

// A spin edit named Name for whole numbers from Min to Max.
TSpinEdit* MakeSpinEdit(const char* Name, int Min, int Max, QWidget* Parent);
// A word-wrapping label named Name.
QLabel* MakeNamedLabel(const QString& Caption, const char* Name, QWidget* Parent);

// A track bar 0 to 100 (ticks every 5) and a spin edit that follow each
// other, in a group with the scale labels "100" and "0" (and, for quality,
// "Better (maximum size)" and "Less (minimum size)").
struct TPercentBar
{
    QGroupBox* Group;
    QSlider* Bar;
    TSpinEdit* Edit;

    static TPercentBar Make(const QString& Caption, const char* BarName, const char* EditName, bool SizeLabels,
                            QWidget* Parent);
    void SetValue(int Value) const;
    int Value() const;
};

// Pages on the option group "Picture".
class TCommonWizardPictureFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    void Prepare() override;

protected:
    TPictureProperties* FProps = nullptr;
};

// Pages on the option group "JPEG".
class TCommonJPEGFileWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    void Prepare() override;

protected:
    TJPEGFileProperties* FProps = nullptr;
};

// "PictureSize": the size in pixels (kept proportional on request) or the
// resolution, each recalculated from the other against the source.
class TWizardPictureSizeFrame : public TCommonWizardPictureFrame
{
    Q_OBJECT

public:
    explicit TWizardPictureSizeFrame(QWidget* AOwner = nullptr);
    void Prepare() override;
    void Load() override;
    void Save() override;

    QRadioButton* rbSetSize;
    QGroupBox* gbImageSize;
    TSpinEdit* edWidth;
    TSpinEdit* edHeight;
    QCheckBox* cbConstrain;
    QLabel* imgConstrain;
    QRadioButton* rbSetDPI;
    QGroupBox* gbDPI;
    TSpinEdit* edDPI;
    QCheckBox* cbStore;

private:
    void RadioClick();
    void WidthChanged();
    void HeightChanged();
    void ResolutionChanged();
    void ConstrainClick();
    // The resolution from a new width, against the source.
    void UpdateResolution(int Width);

    // The source's width and height and resolution.
    int FWidth = 0;
    int FHeight = 0;
    int FResolution = 0;
};

// "JPEGQuality".
class TWizardJpegQualityFrame : public TCommonJPEGFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardJpegQualityFrame(QWidget* AOwner = nullptr);
    // The resolution group only without picture options.
    void Prepare() override;
    void Load() override;
    // Quality and smoothing are written only when they changed.
    void Save() override;

    TPercentBar Quality;
    TPercentBar Smoothing;
    QGroupBox* gbDPI;
    QRadioButton* rbDPIAsSource;
    QRadioButton* rbDPISet;
    TSpinEdit* edDPI;
};

// "JPEGColorSpace"; the class keeps the name it has always had.
class Tti : public TCommonJPEGFileWizardFrame
{
    Q_OBJECT

public:
    explicit Tti(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    TRadioGroup* rgColorSpace;
};

// "PDFTIFFCombine".
class TPDFWizardTiffCombineFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardTiffCombineFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QCheckBox* cbSeparatePages;
};

// "PDFImageCombine": separate page images, or pages placed side by side
// into one large image.
class TPDFWizardImageCombineFrame : public TCommonPDFWizardFrame
{
    Q_OBJECT

public:
    explicit TPDFWizardImageCombineFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QCheckBox* cbCombine;
    QLabel* lbSet;
    TSpinEdit* edPages;
    QLabel* lbPages;
    QGroupBox* gbPagesByHeight;
    QRadioButton* rbAllPages;
    QRadioButton* rbPagesByHeight;
    TSpinEdit* edPagesByHeight;

private:
    void CombineClick();
    void HeightClick();
};

// The mosaic size and background, embedded in "ImagePages".
class TImageMosaicWizardFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TImageMosaicWizardFrame(QWidget* Parent = nullptr);
    void Load(const TImageMosaicProperties& Properties);
    void Save(TImageMosaicProperties& Properties) const;

    TSpinEdit* edWidth;
    TSpinEdit* edHeight;
    TColorEdit* edBkgnd;
};

// "ImagePages".
class TImageFilePagesWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TImageFilePagesWizardFrame(QWidget* AOwner = nullptr);
    // The mosaic only for formats that support it.
    void Prepare() override;
    void Load() override;
    void Save() override;

    QRadioButton* rbOneFile;
    QLabel* lbWidth;
    TSpinEdit* edJpegWidth;
    QCheckBox* cbAutoCalcWidth;
    QRadioButton* rbBreakByPages;
    QRadioButton* rbMosaic;
    TImageMosaicWizardFrame* MosaicFrame;

private:
    void RadioClick();

    TImageFormatProperties* FProps = nullptr;
};
