#pragma once
// Pages of the header and footer lines: the text pages "Header" and
// "Footer" (text, position, margins, font and the page numbering) and the
// picture pages "HeaderImage" and "FooterImage". They edit the page-title
// option group "Title" of the option set.

#include "snippetry/options/page_title.h"
#include "snippetry/wizard/common_wizard_frame.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TCustomProperties;
class TFloatSpinEdit;
class TSpinEdit;

// The option group "Title" of Properties; raises EPropertyError when the
// option set has none.
TPageTitle* PageTitleOf(TCustomProperties* Properties);

// "Arial, bold, 12pt, Black": name, styles, size and colour of a line's font.
QString FontSummary(const TFontProperties& Font);

// The text page. Derived pages pick the comment (FProp) in Prepare before
// calling the base; all loading and saving is the page's own.
class TWizardCommonCommentFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardCommonCommentFrame(QWidget* AOwner = nullptr);

    // Margins in pixels for an option set whose CommentInInches is false;
    // the embedding box only for the PDF target; the macro suggestions.
    void Prepare() override;
    void Load() override;
    void Save() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TCommentProperties* Comment() const { return FProp; }

    // Handlers of the controls.
    void btnFontClick();
    // Every control but the check box follows the check box.
    void cbCommentClick();
    // The session numbering is open only with sequential numbering.
    void rbContinuePrevClick();
    // The X margin reads "Left:" or "Right:" and is hidden for the centre.
    void PositionClick();

    QCheckBox* cbComment;
    QComboBox* edComment;
    QGroupBox* grPosition;
    QToolButton* btnPosLeft;
    QToolButton* btnPosCenter;
    QToolButton* btnPosRight;
    QGroupBox* gbMargins;
    QLabel* lblMarginX;
    TFloatSpinEdit* edMarginX;
    QLabel* lblMarginY;
    TFloatSpinEdit* edMarginY;
    QPushButton* btnFont;
    QLabel* lblFont;
    QCheckBox* cbPDFEmbedding;
    QGroupBox* gbNum;
    TSpinEdit* edStart;
    TSpinEdit* edLen;
    QCheckBox* rbContinuePrev;
    QCheckBox* cbContinuePrevSession;
    QLabel* lb1;

protected:
    TCommentProperties* FProp = nullptr;

private:
    void UpdateFontLabel();
};

class TWizardHeaderFrame : public TWizardCommonCommentFrame
{
    Q_OBJECT

public:
    explicit TWizardHeaderFrame(QWidget* AOwner = nullptr);
    // The comment: Title.Header.
    void Prepare() override;
};

class TWizardFooterFrame : public TWizardCommonCommentFrame
{
    Q_OBJECT

public:
    explicit TWizardFooterFrame(QWidget* AOwner = nullptr);
    // The comment: Title.Footer.
    void Prepare() override;
};

// The picture page. Derived pages pick the picture options (FProps) in
// Load before calling the base.
class TCommonCommentImageWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TCommonCommentImageWizardFrame(QWidget* AOwner = nullptr);

    // Shows the picture of FileName and its stored size, position and margins.
    void Load() override;
    void Save() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TCommentImage* ImageProps() const { return FProps; }
    // The picture shown; null when none.
    const QImage& Picture() const { return FPicture; }

    // Handlers of the controls.
    void btnSelectImageClick();
    void btnClearClick();
    void PositionClick();

    QWidget* pnImage;
    QLabel* img1;
    QPushButton* btnSelectImage;
    QPushButton* btnClear;
    QGroupBox* gbPosition;
    QToolButton* btnPosLeft;
    QToolButton* btnPosCenter;
    QToolButton* btnPosRight;
    QGroupBox* gbMargins;
    QLabel* lblMarginX;
    TFloatSpinEdit* edMarginX;
    QLabel* lblMarginY;
    TFloatSpinEdit* edMarginY;
    QGroupBox* gbSize;
    TFloatSpinEdit* edImgWidth;
    TFloatSpinEdit* edImgHeight;

protected:
    TCommentImage* FProps = nullptr;

private:
    // False (and no picture) for an empty name, a missing file or a picture
    // the loader rejects; the size group is refreshed in any case.
    bool LoadPicture(const QString& FileName);
    void ShowPicture();
    // Enabled with the picture's size in inches at 96 pixels per inch, or
    // disabled and cleared without a picture.
    void RefreshSizeGroup();
    // Keeps the picture's aspect: Changed is the edit typed into.
    void SizeTextChanged(TFloatSpinEdit* Changed, TFloatSpinEdit* Other);

    QImage FPicture;
};

class TWizardHeaderImageFrame : public TCommonCommentImageWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardHeaderImageFrame(QWidget* AOwner = nullptr);
    // The picture: Title.Header.Image.
    void Load() override;
};

class TWizardFooterImageFrame : public TCommonCommentImageWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardFooterImageFrame(QWidget* AOwner = nullptr);
    // The picture: Title.Footer.Image.
    void Load() override;
};
