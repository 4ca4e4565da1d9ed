#pragma once
// The pages of the document converter and of text output: HTML output
// properties ("HTMLProperties"), TIFF page splitting ("DocTIFFOptions"), the
// paper orientation of text output ("TextProperties"), the default font of
// text sources ("DocFont"), and the code page, justification, word wrap and
// font of text output ("TxtCodepage", "TextFont").

#include "snippetry/wizard/common_wizard_frame.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class TDocConvertProperties;
class TRadioGroup;
class TTXTFileProperties;

// The font sizes of the DocFont list ("8" to "72", with "13").
QStringList DocFontSizes();
// The font sizes of the TextFont list (as DocFont's, without "13").
QStringList TextFontSizes();

class TCommonDocWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    // The wizard's option set; raises EConvertError ("Invalid class
    // typecast") for any other class.
    TDocConvertProperties* GetProperties() const;
};

// Pages on the text options "Text" (else "Txt") of the option set; their
// bindings name properties of those text options.
class TCommonTxtFileWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    void Prepare() override;
    void Load() override;
    void Save() override;

protected:
    TTXTFileProperties* FProps = nullptr;
};

// "HTMLProperties": moves its values itself.
class TDocHTMLPropWizardFrame : public TCommonDocWizardFrame
{
    Q_OBJECT

public:
    explicit TDocHTMLPropWizardFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    QLineEdit* edTitle;
    QCheckBox* cbInlineCSS;
    QCheckBox* cbUTF8;
    QCheckBox* CbMarkersAsText;
    QCheckBox* cbBlankPage;
};

// "DocTIFFOptions": bindings only.
class TDocWizardTIFFOptionsFrame : public TCommonDocWizardFrame
{
    Q_OBJECT

public:
    explicit TDocWizardTIFFOptionsFrame(QWidget* AOwner = nullptr);
    void Init() override;

    QCheckBox* cbSeparate;
};

// "TextProperties": bindings only.
class TDocTxtPropFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TDocTxtPropFrame(QWidget* AOwner = nullptr);
    void Init() override;

    TRadioGroup* rgPageOrientation;
    QCheckBox* cbSeparate;
};

// The font controls DocFont and TextFont share: the enable box, then the
// name, size, bold and word-wrap controls it enables.
struct TFontChoice
{
    QCheckBox* cbEnable;
    QGroupBox* gbFont;
    QFontComboBox* cbFontName;
    QComboBox* cbFontSize;
    QCheckBox* cbBold;
    QCheckBox* cbWordWrap;

    static TFontChoice Make(const QString& EnableCaption, const QStringList& Sizes, QWidget* Parent);
    // The item of Size in decimal, else "10".
    void SelectSize(int Size) const;
    // The selected size, 10 when it is no integer.
    int Size() const;
    void EnableClick() const;
};

// "DocFont".
class TFontDocWizardFrame : public TCommonDocWizardFrame
{
    Q_OBJECT

public:
    explicit TFontDocWizardFrame(QWidget* AOwner = nullptr);
    void Load() override;
    // The style becomes bold alone or empty.
    void Save() override;

    TFontChoice Font;
};

// "TxtCodepage": bindings only.
class TTxtCodepageWizardFrame : public TCommonTxtFileWizardFrame
{
    Q_OBJECT

public:
    explicit TTxtCodepageWizardFrame(QWidget* AOwner = nullptr);
    void Init() override;

    TRadioGroup* rgCodepage;
    QCheckBox* cbJustify;
    QCheckBox* cbWordWrap;
};

// "TextFont".
class TWizardTXTFontFrame : public TCommonTxtFileWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardTXTFontFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    TFontChoice Font;
};
