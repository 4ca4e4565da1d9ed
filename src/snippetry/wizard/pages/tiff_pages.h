#pragma once
// The TIFF option pages: colour depth ("TIFFColors"), compression and
// resolution ("TIFFCompression"), the colour space and quality of
// JPEG-compressed TIFF ("TIFFJPEGColorSpace", "TIFFJPEGQuality") and the
// photometric interpretation ("TIFFPhotometInterpret"). They work on the
// option group "TIFF" and keep colours, compression and interpretation
// consistent with each other.

#include "snippetry/options/tiff_jpeg_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"

#include <QList>

class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class TRadioGroup;
class TSpinEdit;

// The compression that fits Colors: bilevel kinds for black and white,
// colour kinds for the other depths; Auto keeps any.
TIOTIFFCompression FitCompressionToColors(TIOTIFFCompression Compression, TTIFFColorType Colors);
// The photometric interpretations offered for Colors and Compression.
QList<TIOTIFFPhotometInterpret> PhotometricChoices(TTIFFColorType Colors, TIOTIFFCompression Compression);

class TCommonTIFFileWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    void Prepare() override;

protected:
    TTIFFileProperties* FProps = nullptr;
};

// "TIFFColors".
class TWizardTiffColorFrame : public TCommonTIFFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardTiffColorFrame(QWidget* AOwner = nullptr);
    void Load() override;
    // Stores the colours and fits the compression to them.
    void Save() override;

    TRadioGroup* rgColors;
};

// "TIFFCompression": the DPI and the compressions that fit the colours.
class TWizardTiffCompressionFrame : public TCommonTIFFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardTiffCompressionFrame(QWidget* AOwner = nullptr);
    // Without the DPI edit when the option set has picture options.
    void Prepare() override;
    void Load() override;
    void Save() override;
    void SelectFirstControl() override;

    QLabel* lbDPI;
    TSpinEdit* edDPI;
    QGroupBox* gbCompression;
    QRadioButton* rbLZW;
    QRadioButton* rbRLE;
    QRadioButton* rbJPEG;
    QRadioButton* rbCCITT1D;
    QRadioButton* rbG3FAX1D;
    QRadioButton* rbG3FAX2D;
    QRadioButton* rbG4FAX;
    QRadioButton* rbUncompressed;

private:
    // The buttons with the compression each stands for.
    QList<std::pair<QRadioButton*, TIOTIFFCompression>> Buttons() const;
    QRadioButton* ButtonOf(TIOTIFFCompression Compression) const;

    bool FLoading = false;
};

// "TIFFJPEGColorSpace".
class TWizardTIFFJPEGColorSpaceFrame : public TCommonTIFFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardTIFFJPEGColorSpaceFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    TRadioGroup* rgColorSpace;
};

// "TIFFJPEGQuality": a bar and an edit that follow each other.
class TWizardTIFFJpegQualityFrame : public TCommonTIFFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardTIFFJpegQualityFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QGroupBox* gbQuality;
    QSlider* QualityBar;
    TSpinEdit* edQuality;

private:
    void edQualityChange();
    void QualityBarChange();
};

// "TIFFPhotometInterpret": the interpretations that fit colours and
// compression, built when the page is prepared.
class TWizardTIFFPhotometInterpretFrame : public TCommonTIFFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardTIFFPhotometInterpretFrame(QWidget* AOwner = nullptr);
    void Prepare() override;
    // The stored value, else the first item.
    void Load() override;
    void Save() override;

    TRadioGroup* rgColorSpace;

private:
    // The value of each item, in item order.
    QList<TIOTIFFPhotometInterpret> FValues;
};
