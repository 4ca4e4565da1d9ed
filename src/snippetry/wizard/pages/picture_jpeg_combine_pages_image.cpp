// The pages that decide how pages become image files: PDF pages into TIFF
// or combined images, document pages into one long image, page images or a
// mosaic.

#include "platform/widgets/color_edit.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/wizard/pages/file_template_controls.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/pages/picture_jpeg_combine_pages.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// The limit is the largest signed 8-bit number, because Save narrows the edit's value to qint8. A
// limit of 128 would let that cast turn 128 into -128.
constexpr int MaxPagesByWidth = 127;
constexpr int MaxPagesByHeight = 32767;
constexpr int MaxMosaicSide = 32767;
constexpr int MaxLongImageWidth = 32767;

}  // namespace

// ------------------------------------------------------------ PDFTIFFCombine

TPDFWizardTiffCombineFrame::TPDFWizardTiffCombineFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("You can split pdf to separate files or combine into one multipage tiff"));
    cbSeparatePages = MakeCheckBox(QStringLiteral("Every page into separate file"), "cbSeparatePages", Client());
    StackControls(Client(), {cbSeparatePages});
    // QCheckBox emits clicked for user actions and not for setChecked, so filling the box in Load
    // does not report a change.
    connect(cbSeparatePages, &QCheckBox::clicked, this, [this] { Changed(); });
}

void TPDFWizardTiffCombineFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    cbSeparatePages->setChecked(GetProperties()->bSeparateFiles());
}

// One box drives two stored flags that are kept opposite: checked gives separate files and no
// single image, unchecked gives a single image and no separate files. Both have to be set
// together, as Load reads only bSeparateFiles.
void TPDFWizardTiffCombineFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    TPDFConvertProperties* Props = GetProperties();
    Props->SetbSeparateFiles(cbSeparatePages->isChecked());
    Props->SetSingleImage(!cbSeparatePages->isChecked());
}

// ------------------------------------------------------------ PDFImageCombine

TPDFWizardImageCombineFrame::TPDFWizardImageCombineFrame(QWidget* AOwner) : TCommonPDFWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("You can write every page to separate file\nor combine them to one large file"));
    QWidget* Page = Client();
    cbCombine = MakeCheckBox(QStringLiteral("Combine pages into one file"), "cbCombine", Page);
    auto* Width = new QWidget(Page);
    lbSet = MakeNamedLabel(QStringLiteral("Place"), "lbSet", Width);
    edPages = MakeSpinEdit("edPages", 1, MaxPagesByWidth, Width);
    lbPages = MakeNamedLabel(QStringLiteral("pages by width"), "lbPages", Width);
    auto* WidthRow = new QGridLayout(Width);
    WidthRow->addWidget(lbSet, 0, 0);
    WidthRow->addWidget(edPages, 0, 1);
    WidthRow->addWidget(lbPages, 0, 2);
    gbPagesByHeight = new QGroupBox(Page);
    gbPagesByHeight->setObjectName(QStringLiteral("gbPagesByHeight"));
    // Both radio buttons have the group box as parent, which is what makes Qt treat them as one
    // exclusive pair.
    rbAllPages = MakeRadioButton(QStringLiteral("All pages into one image"), "rbAllPages", gbPagesByHeight);
    rbAllPages->setChecked(true);
    rbPagesByHeight = MakeRadioButton(QStringLiteral("Place"), "rbPagesByHeight", gbPagesByHeight);
    edPagesByHeight = MakeSpinEdit("edPagesByHeight", 1, MaxPagesByHeight, gbPagesByHeight);
    auto* HeightRows = new QGridLayout(gbPagesByHeight);
    HeightRows->addWidget(rbAllPages, 0, 0, 1, 3);
    HeightRows->addWidget(rbPagesByHeight, 1, 0);
    HeightRows->addWidget(edPagesByHeight, 1, 1);
    HeightRows->addWidget(new QLabel(QStringLiteral("pages by height"), gbPagesByHeight), 1, 2);
    StackControls(Page, {cbCombine, Width, gbPagesByHeight});
    connect(cbCombine, &QCheckBox::clicked, this, &TPDFWizardImageCombineFrame::CombineClick);
    connect(rbAllPages, &QRadioButton::clicked, this, &TPDFWizardImageCombineFrame::HeightClick);
    connect(rbPagesByHeight, &QRadioButton::clicked, this, &TPDFWizardImageCombineFrame::HeightClick);
}

// Restores the three choices from two stored values and the page count by width, then has
// CombineClick derive the enabled states. The Loading guard lives to the end of the method, so
// that last call, which can reach Changed, still runs under it.
void TPDFWizardImageCombineFrame::Load()
{
    const TFrameUpdate Loading(*this);
    TCommonPDFWizardFrame::Load();
    const TPDFConvertProperties* Props = GetProperties();
    // A positive count means a fixed number of pages by height; Save stores -1 when there is no
    // such limit.
    const bool ByHeight = Props->PagesByHeight() > 0;
    // A positive height count ticks the box even if separate files are stored, since limited
    // images are still combined pages. For example, separate files with a height of 3 shows as
    // combined, while separate files with -1 shows as not combined.
    cbCombine->setChecked(!Props->bSeparateFiles() || ByHeight);
    edPages->SetValue(Props->PagesByWidth());
    (ByHeight ? rbPagesByHeight : rbAllPages)->setChecked(true);
    // Without a limit the stored number, such as -1, lies outside the edit's range of 1 to 32767,
    // so the edit keeps what it had.
    if (ByHeight)
        edPagesByHeight->SetValue(Props->PagesByHeight());
    // setChecked does not emit clicked, so the enabled states have to be brought up to date by
    // hand.
    CombineClick();
}

void TPDFWizardImageCombineFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    TPDFConvertProperties* Props = GetProperties();
    Props->SetbSeparateFiles(!cbCombine->isChecked());
    // The cast loses nothing as long as the edit stays within 1 to MaxPagesByWidth.
    Props->SetPagesByWidth(qint8(edPages->Value()));
    // The condition covers both tests before the question mark. With combining on and 4 pages by
    // height it stores 4; with combining off it stores -1 even if the height button is still
    // chosen. A positive number left there would make the next Load tick cbCombine again.
    Props->SetPagesByHeight(rbAllPages->isChecked() || !cbCombine->isChecked() ? -1 : edPagesByHeight->Value());
}

void TPDFWizardImageCombineFrame::CombineClick()
{
    const bool Combine = cbCombine->isChecked();
    // The casts give the braced list a single element type; a range-for cannot deduce one from
    // different pointer types.
    for (QWidget* Control : {static_cast<QWidget*>(lbSet), static_cast<QWidget*>(edPages),
                             static_cast<QWidget*>(lbPages), static_cast<QWidget*>(gbPagesByHeight)})
        Control->setEnabled(Combine);
    // Runs last because the height edit depends on its radio button as well as on the combine box.
    HeightClick();
}

// Serves clicks on the height buttons and is also the last step of CombineClick, so it tests
// cbCombine itself instead of relying on the group being enabled.
void TPDFWizardImageCombineFrame::HeightClick()
{
    edPagesByHeight->setEnabled(rbPagesByHeight->isChecked() && cbCombine->isChecked());
    rbAllPages->update();
    rbPagesByHeight->update();
    // More than one file results when pages stay separate or when the height is limited, as the
    // pages beyond the limit need another image. Changed is called only if this differs from the
    // stored flag.
    const bool SeveralFiles = !cbCombine->isChecked() || rbPagesByHeight->isChecked();
    if (SeveralFiles != GetProperties()->bSeparateFiles())
        Changed();
}

// ------------------------------------------------------------ mosaic

TImageMosaicWizardFrame::TImageMosaicWizardFrame(QWidget* Parent) : QFrame(Parent)
{
    setObjectName(QStringLiteral("MosaicFrame"));
    edWidth = MakeSpinEdit("edWidth", 1, MaxMosaicSide, this);
    edHeight = MakeSpinEdit("edHeight", 1, MaxMosaicSide, this);
    edBkgnd = new TColorEdit(this);
    edBkgnd->setObjectName(QStringLiteral("edBkgnd"));
    // Gives the background a defined colour until Load supplies the stored one.
    edBkgnd->SetSelectedColor(0);
    auto* Grid = new QGridLayout(this);
    Grid->addWidget(new QLabel(QStringLiteral("Width:"), this), 0, 0);
    Grid->addWidget(edWidth, 0, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Height:"), this), 1, 0);
    Grid->addWidget(edHeight, 1, 1);
    Grid->addWidget(new QLabel(QStringLiteral("Background:"), this), 2, 0);
    Grid->addWidget(edBkgnd, 2, 1);
}

void TImageMosaicWizardFrame::Load(const TImageMosaicProperties& Properties)
{
    edWidth->SetValue(Properties.Width);
    edHeight->SetValue(Properties.Height);
    edBkgnd->SetSelectedColor(Properties.Background);
}

// Writes into the caller's structure and leaves the frame as it is. The page calls it only while
// the mosaic button is chosen.
void TImageMosaicWizardFrame::Save(TImageMosaicProperties& Properties) const
{
    Properties.Width = edWidth->Value();
    Properties.Height = edHeight->Value();
    Properties.Background = edBkgnd->SelectedColor();
}

// ------------------------------------------------------------ ImagePages

TImageFilePagesWizardFrame::TImageFilePagesWizardFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("How the converter process pages"));
    QWidget* Page = Client();
    // The three mode buttons are created directly on Page so that they exclude each other. The
    // width controls sit in a widget of their own only to form one row.
    rbOneFile = MakeRadioButton(QStringLiteral("One long image"), "rbOneFile", Page);
    auto* Width = new QWidget(Page);
    lbWidth = MakeNamedLabel(QStringLiteral("Width:"), "lbWidth", Width);
    edJpegWidth = MakeSpinEdit("edJpegWidth", 1, MaxLongImageWidth, Width);
    cbAutoCalcWidth = MakeCheckBox(QStringLiteral("Auto calculate"), "cbAutoCalcWidth", Width);
    auto* WidthRow = new QGridLayout(Width);
    WidthRow->addWidget(lbWidth, 0, 0);
    WidthRow->addWidget(edJpegWidth, 0, 1);
    WidthRow->addWidget(cbAutoCalcWidth, 0, 2);
    rbBreakByPages = MakeRadioButton(QStringLiteral("Break by pages"), "rbBreakByPages", Page);
    rbMosaic = MakeRadioButton(QStringLiteral("Mosaic"), "rbMosaic", Page);
    MosaicFrame = new TImageMosaicWizardFrame(Page);
    StackControls(Page, {rbOneFile, Width, rbBreakByPages, rbMosaic, MosaicFrame});
    for (QRadioButton* Button : {rbOneFile, rbBreakByPages, rbMosaic})
        connect(Button, &QRadioButton::clicked, this, &TImageFilePagesWizardFrame::RadioClick);
    // Applies the same rule as RadioClick: the width can be typed only for one long image whose
    // width is not calculated automatically.
    connect(cbAutoCalcWidth, &QCheckBox::clicked, this,
            [this] { edJpegWidth->setEnabled(rbOneFile->isChecked() && !cbAutoCalcWidth->isChecked()); });
}

// Finds the format object that Load and Save use without a null check, so it has to succeed before
// either of them runs. It also shows or hides the mosaic button together with its frame.
void TImageFilePagesWizardFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    TCustomProperties* Options = Properties();
    // Missing options, a missing format and a format of another class all give null here, because
    // qobject_cast returns null for both of the last two. They end in the same exception.
    FProps = Options ? qobject_cast<TImageFormatProperties*>(Options->GetFormat()) : nullptr;
    if (!FProps)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    const bool Mosaic = FProps->ImageFeatures().Contains(iffMosaic);
    rbMosaic->setVisible(Mosaic);
    MosaicFrame->setVisible(Mosaic);
}

void TImageFilePagesWizardFrame::Load()
{
    const TFrameUpdate Loading(*this);
    TCommonWizardFrame::Load();
    const QList<QRadioButton*> Buttons{rbOneFile, rbBreakByPages, rbMosaic};
    // The stored option is used as a position in the list, so the order of the buttons has to
    // follow the numeric values of the enumeration. Reordering one without the other would select
    // the wrong mode.
    Buttons.at(int(FProps->ImageOptions()))->setChecked(true);
    edJpegWidth->SetValue(FProps->OnePageWidth());
    // A stored width of 0 stands for automatic calculation: 0 ticks the box, 800 clears it. Save
    // writes the 0 back when the box is ticked.
    cbAutoCalcWidth->setChecked(FProps->OnePageWidth() == 0);
    MosaicFrame->Load(*FProps->Mosaic());
    // Sets the enabled states, which setChecked alone does not trigger. It also calls Changed, so
    // it must stay inside the lifetime of the Loading guard.
    RadioClick();
}

void TImageFilePagesWizardFrame::Save()
{
    TCommonWizardFrame::Save();
    FProps->SetOnePageWidth(cbAutoCalcWidth->isChecked() ? 0 : edJpegWidth->Value());
    FProps->SetImageOptions(rbOneFile->isChecked()        ? iffOneLongPage
                            : rbBreakByPages->isChecked() ? iffBreakByPages
                                                          : iffMosaic);
    // The mosaic settings are changed in place and only when that mode is chosen; otherwise edits
    // made in the frame are dropped and the stored settings stay.
    if (rbMosaic->isChecked())
        MosaicFrame->Save(*FProps->Mosaic());
}

// Leaves only the controls of the chosen mode enabled. With "Break by pages" both the width row
// and the mosaic frame are disabled.
void TImageFilePagesWizardFrame::RadioClick()
{
    const bool OneFile = rbOneFile->isChecked();
    lbWidth->setEnabled(OneFile);
    cbAutoCalcWidth->setEnabled(OneFile);
    edJpegWidth->setEnabled(OneFile && !cbAutoCalcWidth->isChecked());
    SetControlsEnabled(MosaicFrame, rbMosaic->isChecked());
    Changed();
}

// Ties each page class to the name it is registered under. A changed string has to be changed
// wherever the page is requested by name.
void RegisterPictureJpegCombinePagesImage()
{
    RegisterWizardFrame(FrameClassOf<TPDFWizardTiffCombineFrame>(), QStringLiteral("PDFTIFFCombine"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardImageCombineFrame>(), QStringLiteral("PDFImageCombine"));
    RegisterWizardFrame(FrameClassOf<TImageFilePagesWizardFrame>(), QStringLiteral("ImagePages"));
}
