#pragma once
// The pages of the HTML converter: the web page to convert and its target,
// the TIFF destination, the rendering engine, load and PDF options, the
// text code page, the image format of rendered pages, the spreadsheet
// layout method, the table of contents, PDF quality and a text watermark.

#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/pages/destination_pages.h"
#include "snippetry/wizard/pages/picture_jpeg_combine_pages.h"

#include <QCheckBox>
#include <QList>

#include <utility>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TRadioGroup;
class TSpinEdit;

// The HTML options of the page's option set: the set itself, else its
// group "HTMLProperties" (the document converter keeps them there).
THTMLConvertProperties* HTMLOptionsOf(const TCommonWizardFrame& Page);

// Check boxes that each stand for one member of a set of options.
template <class TFlag>
using TFlagBoxes = QList<std::pair<QCheckBox*, TFlag>>;

template <class TFlags, class TFlag>
void ShowFlags(const TFlagBoxes<TFlag>& Boxes, TFlags Flags)
{
    for (const auto& [Box, Flag] : Boxes)
        Box->setChecked(Flags.testFlag(Flag));
}

// Flags with the members of the boxes as checked; other members are kept.
template <class TFlags, class TFlag>
TFlags ApplyFlags(const TFlagBoxes<TFlag>& Boxes, TFlags Flags)
{
    for (const auto& [Box, Flag] : Boxes)
        Flags.setFlag(Flag, Box->isChecked());
    return Flags;
}

class TCommonHTMWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    // Found on first use; raises EConvertError ("Invalid class typecast")
    // when the option set has none.
    THTMLConvertProperties* GetProperties() const;

private:
    mutable THTMLConvertProperties* FProperties = nullptr;
};

// "HTMURL": the web address and the target among the scheme's converters.
// Shown on its own (no project data module) the target list is empty; a
// module whose scheme has no converters raises EAssertionFailed ("Can not
// init converters").
class THTMWizardURLFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMWizardURLFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;
    bool CanNext() override;

    QLineEdit* edURL;
    TRadioGroup* rgConvert;
};

// "SelectTIFFile": the file page with the choice of separate TIFF pages.
class THTMWizardSelectTIFFileFrame : public TWizardFileFrame
{
    Q_OBJECT

public:
    explicit THTMWizardSelectTIFFileFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QCheckBox* cbTiffSeparatePages;
};

// "HTMEngine": the rendering engine; the Chrome engine is an optional
// component that may have to be downloaded first.
class THTMWizardEngineFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMWizardEngineFrame(QWidget* AOwner = nullptr);
    void Load() override;
    // A Chrome engine that cannot be had switches to "Internal" and stays
    // on the page (silent abort "ChromeEngine").
    void Save() override;
    void btnDownloadChromeClick();

    TRadioGroup* rgEngine;
    QPushButton* btnDownloadChrome;

private:
    void ShowAvailability(bool Available);
};

// "HTMOptions".
class THTMWizardOptionsFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMWizardOptionsFrame(QWidget* AOwner = nullptr);
    void Load() override;
    // Each box changes only its own member of its set.
    void Save() override;

    QGroupBox* gbLoad;
    QCheckBox* cbNoBkgnd;
    QCheckBox* cbLoadImages;
    QCheckBox* cbJavascript;
    QCheckBox* cbStopSlowScripts;
    QGroupBox* gbPDF;
    QCheckBox* cbForms;
    QCheckBox* cbGrayscale;
    QCheckBox* cbLowQuality;
    QCheckBox* cbFitLargeImages;
    QCheckBox* cbGoogleEmoji;
    QLabel* lbDelay;
    TSpinEdit* edDelay;
    QLabel* lbDelaySec;
    QLabel* lbDelayDesc;

private:
    TFlagBoxes<THTMLConvertProperties::THTMLoadOptionType> LoadBoxes() const;
    TFlagBoxes<THTMLConvertProperties::THTMPDFOptionType> PDFBoxes() const;
    TFlagBoxes<THTMLConvertProperties::THTMViewType> ViewBoxes() const;
};

// "HTMTextCodePage": bindings only.
class THTMWizardTextCodePageFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMWizardTextCodePageFrame(QWidget* AOwner = nullptr);
    void Init() override;

    TRadioGroup* rgCodepage;
    QCheckBox* cbJustify;
};

// "ImageFormat".
class THTMWizardImageFormatFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMWizardImageFormatFrame(QWidget* AOwner = nullptr);
    // A format without an item selects none.
    void Load() override;
    // No item selected leaves the format as it is.
    void Save() override;

    TRadioGroup* rgImageFormat;
    TSpinEdit* edImageDPI;
};

// "HTMXLSConvertMethod".
class THTMXLSConvertMethodWizardFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMXLSConvertMethodWizardFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QRadioButton* rbSimple;
    QRadioButton* rbComplex;
};

// "HTMTOC": bindings only.
class THTMLWizardTOCFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMLWizardTOCFrame(QWidget* AOwner = nullptr);
    void Init() override;

    QCheckBox* cbTOC;
};

// "HTMPDFQuality".
class THTMWizardPDFQualityFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMWizardPDFQualityFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QCheckBox* cbGrayscale;
    QCheckBox* cbLowquality;
    QCheckBox* cbEnlargeImages;
    TSpinEdit* edImageDPI;
    TPercentBar Quality;
    TSpinEdit* edZoom;

private:
    TFlagBoxes<THTMLConvertProperties::THTMPDFOptionType> Boxes() const;
};

// "HTMPDFWatermark": text, pages, font size and one of nine positions.
class THTMWizardPDFWatermarkFrame : public TCommonHTMWizardFrame
{
    Q_OBJECT

public:
    explicit THTMWizardPDFWatermarkFrame(QWidget* AOwner = nullptr);
    void Load() override;
    // A size that is no integer stores 12.
    void Save() override;

    QLineEdit* edText;
    QLineEdit* edRange;
    QGroupBox* gbFont;
    QComboBox* edFontSize;
    QGroupBox* gbPos;
    // Toggle buttons "btnPos1" to "btnPos9" by tag: left-top, centre-top,
    // right-top, ..., right-bottom.
    QButtonGroup* Positions;
};
