/*
 * Builds the wizard pages for TIFF output: colours, compression with resolution, JPEG colour space
 * and quality, and photometric interpretation. The pages work on the "TIFF" option group, which
 * the shared Prepare looks up and which Load and Save then use without a null check, so Prepare
 * has to come first. The settings depend on one another: saving the colours adapts the stored
 * compression, the compression page enables its buttons by the stored colours, and the photometric
 * page builds its list from both. RegisterTiffPages makes the pages available by name.
 */
#include "snippetry/wizard/pages/tiff_pages.h"

#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int MinDPI = 50;
constexpr int MaxDPI = 2400;
constexpr int MaxQuality = 100;
constexpr int QualityTick = 5;

// A range test, so it relies on the enumeration declaring the bilevel methods next to each other,
// with CCITT1D first and G4FAX last.
bool IsBilevel(TIOTIFFCompression Compression)
{
    return Compression >= ioTIFF_CCITT1D && Compression <= ioTIFF_G4FAX;
}

QString PhotometricCaption(TIOTIFFPhotometInterpret Value)
{
    switch (Value) {
    case ioTIFF_WHITEISZERO: return QStringLiteral("White is Zero");
    case ioTIFF_BLACKISZERO: return QStringLiteral("Black is Zero");
    case ioTIFF_RGB: return QStringLiteral("RGB");
    case ioTIFF_RGBPALETTE: return QStringLiteral("RGB Palette");
    case ioTIFF_CMYK: return QStringLiteral("CMYK");
    case ioTIFF_YCBCR: return QStringLiteral("YCBCR");
    case ioTIFF_CIELAB: return QStringLiteral("CIELAB");
    // A transparency mask has no caption and ends in the empty string below. PhotometricChoices
    // does not offer it, so no blank item appears.
    case ioTIFF_TRANSPMASK: break;
    }
    return {};
}

QLabel* Note(const QString& Text, QWidget* Parent)
{
    auto* Label = new QLabel(Text, Parent);
    Label->setWordWrap(true);
    return Label;
}

// Puts a control at the top of the page, with the stretch taking up the space below it. The layout
// is returned so that a caller can insert rows above the control, as the compression page does
// with its resolution row.
QVBoxLayout* StackOnPage(TCommonWizardFrame* Page, QWidget* Control)
{
    auto* Layout = new QVBoxLayout(Page->Client());
    Layout->addWidget(Control);
    Layout->addStretch();
    return Layout;
}

}  // namespace

// Returns a compression that suits the colours, keeping the given one where it can. Automatic
// colours accept whatever is set, as the final colour depth is not fixed yet.
TIOTIFFCompression FitCompressionToColors(TIOTIFFCompression Compression, TTIFFColorType Colors)
{
    if (Colors == tctAuto)
        return Compression;
    // In black and white, LZW and everything the enumeration declares after it become G4FAX, while
    // lower values stay. The comparison therefore depends on the order of the enumeration.
    if (Colors == tctBW)
        return Compression >= ioTIFF_LZW ? ioTIFF_G4FAX : Compression;
    // Bilevel methods hold one bit per pixel and cannot store grey or colour, so G4FAX with
    // grayscale becomes LZW. JPEG passes through here even for 16 or 256 colours; the compression
    // page handles that case in Load.
    return IsBilevel(Compression) ? ioTIFF_LZW : Compression;
}

// Lists the interpretations to offer, in display order. True colour with JPEG gives RGB, CMYK,
// YCBCR and CIELAB; 256 colours with LZW gives RGB, RGB palette, CMYK and CIELAB. The first entry
// matters, because the photometric page falls back to it when the stored value is not in the list.
QList<TIOTIFFPhotometInterpret> PhotometricChoices(TTIFFColorType Colors, TIOTIFFCompression Compression)
{
    if (Colors == tctBW)
        return {ioTIFF_WHITEISZERO, ioTIFF_BLACKISZERO};
    QList<TIOTIFFPhotometInterpret> Choices = {ioTIFF_RGB};
    if (Colors != tctTrueColor)
        Choices << ioTIFF_RGBPALETTE;
    Choices << ioTIFF_CMYK;
    if (Compression == ioTIFF_JPEG)
        Choices << ioTIFF_YCBCR;
    Choices << ioTIFF_CIELAB;
    return Choices;
}

// Sets FProps for all the pages derived from this class; an override has to call it before
// touching FProps.
void TCommonTIFFileWizardFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    FProps = FindSubOptions<TTIFFileProperties>(*this, "TIFF");
}

// ------------------------------------------------------------ colours

TWizardTiffColorFrame::TWizardTiffColorFrame(QWidget* AOwner) : TCommonTIFFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("How many colors should the image contain?"));
    // The position of an item is stored as the colour type, so the captions have to stay in the
    // order of TTIFFColorType. A caption inserted in the middle would shift the meaning of those
    // after it.
    rgColors =
        MakeRadioGroup(QStringLiteral("Colors"), "rgColors",
                       {QStringLiteral("Auto"), QStringLiteral("Black and White, 1 bit per pixel"),
                        QStringLiteral("Grayscale"), QStringLiteral("16 colors, 4 bit per pixel"),
                        QStringLiteral("256 colors, 8 bit per pixel"), QStringLiteral("TrueColor, 24 bit per pixel")},
                       Client());
    StackOnPage(this, rgColors);
}

void TWizardTiffColorFrame::Load()
{
    TCommonTIFFileWizardFrame::Load();
    rgColors->SetItemIndex(FProps->Colors());
}

void TWizardTiffColorFrame::Save()
{
    TCommonTIFFileWizardFrame::Save();
    // A negative index means that nothing is selected; the stored colours are kept then, as
    // casting -1 would give an invalid type.
    if (rgColors->ItemIndex() >= 0)
        FProps->SetColors(TTIFFColorType(rgColors->ItemIndex()));
    // Has to follow SetColors, since it reads the new colours back. If LZW is stored and the user
    // picks black and white, the compression becomes G4FAX here, before the compression page is
    // loaded again.
    FProps->SetCompression(FitCompressionToColors(FProps->Compression(), FProps->Colors()));
}

// ------------------------------------------------------------ compression

TWizardTiffCompressionFrame::TWizardTiffCompressionFrame(QWidget* AOwner) : TCommonTIFFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select compression of TIFF document"));
    QWidget* Page = Client();
    lbDPI = new QLabel(QStringLiteral("Image DPI:"), Page);
    lbDPI->setObjectName(QStringLiteral("lbDPI"));
    edDPI = new TSpinEdit(Page);
    edDPI->setObjectName(QStringLiteral("edDPI"));
    edDPI->SetMinValue(MinDPI);
    edDPI->SetMaxValue(MaxDPI);
    gbCompression = new QGroupBox(QStringLiteral("Compression"), Page);
    gbCompression->setObjectName(QStringLiteral("gbCompression"));
    rbLZW = MakeRadioButton(QStringLiteral("LZW compression"), "rbLZW", gbCompression);
    rbRLE = MakeRadioButton(QStringLiteral("RLE compression (packbits) "), "rbRLE", gbCompression);
    rbJPEG = MakeRadioButton(QStringLiteral("JPEG compression"), "rbJPEG", gbCompression);
    rbCCITT1D = MakeRadioButton(QStringLiteral("Bilevel Huffman compression (CCITT1D)"), "rbCCITT1D", gbCompression);
    rbG3FAX1D = MakeRadioButton(QStringLiteral("Bilevel Group 3 CCITT, monodimensional (G3FAX1D)    "), "rbG3FAX1D",
                                gbCompression);
    rbG3FAX2D = MakeRadioButton(QStringLiteral("Bilevel Group 3 CCITT, bidimensional (G3FAX2D)     "), "rbG3FAX2D",
                                gbCompression);
    rbG4FAX = MakeRadioButton(QStringLiteral("Bilevel Group 4 CCITT, bidimensional (G4FAX)           "), "rbG4FAX",
                              gbCompression);
    rbUncompressed = MakeRadioButton(QStringLiteral("Uncompressed"), "rbUncompressed", gbCompression);

    auto* Grid = new QGridLayout(gbCompression);
    Grid->addWidget(rbLZW, 0, 0);
    Grid->addWidget(Note(QStringLiteral("Most used lossless color image compression"), gbCompression), 0, 1);
    Grid->addWidget(rbRLE, 1, 0);
    Grid->addWidget(Note(QStringLiteral("Rare used, bitmap like color image compression"), gbCompression), 1, 1);
    Grid->addWidget(rbJPEG, 2, 0);
    Grid->addWidget(Note(QStringLiteral("Uncommon, jpeg style lossy color image compression"), gbCompression), 2, 1);
    Grid->addWidget(Note(QStringLiteral("Black and White compession"), gbCompression), 3, 0, 1, 2);
    Grid->addWidget(rbCCITT1D, 4, 0);
    Grid->addWidget(rbG3FAX1D, 5, 0);
    Grid->addWidget(rbG3FAX2D, 6, 0);
    Grid->addWidget(rbG4FAX, 7, 0);
    Grid->addWidget(Note(QStringLiteral("Most used for B&W images"), gbCompression), 7, 1);
    Grid->addWidget(rbUncompressed, 8, 0);
    Grid->addWidget(Note(QStringLiteral("Very large file. Avoid using this compresiion if it is not absolutelly "
                                        "nessesary"),
                         gbCompression),
                    8, 1);

    auto* DPIRow = new QHBoxLayout;
    DPIRow->addWidget(lbDPI);
    DPIRow->addWidget(edDPI);
    DPIRow->addStretch();
    // The row is created without a parent, and inserting it at position 0 hands it to the page's
    // layout and puts it above the group.
    StackOnPage(this, gbCompression)->insertLayout(0, DPIRow);
    // Connecting reads the button pointers through Buttons(), so this loop has to come after all
    // eight buttons are created.
    for (const auto& [Button, Value] : Buttons())
        connect(Button, &QRadioButton::clicked, this, [this] {
            if (!FLoading)
                Changed();
        });
}

// The single table that pairs buttons with compressions. Connecting, loading, saving and focusing
// all go through it, so a new button needs only an entry here to take part in them. The list is
// built anew on each call from the current pointers.
QList<std::pair<QRadioButton*, TIOTIFFCompression>> TWizardTiffCompressionFrame::Buttons() const
{
    return {{rbLZW, ioTIFF_LZW},         {rbRLE, ioTIFF_PACKBITS},
            {rbJPEG, ioTIFF_JPEG},       {rbCCITT1D, ioTIFF_CCITT1D},
            {rbG3FAX1D, ioTIFF_G3FAX1D}, {rbG3FAX2D, ioTIFF_G3FAX2D},
            {rbG4FAX, ioTIFF_G4FAX},     {rbUncompressed, ioTIFF_UNCOMPRESSED}};
}

QRadioButton* TWizardTiffCompressionFrame::ButtonOf(TIOTIFFCompression Compression) const
{
    for (const auto& [Button, Value] : Buttons())
        if (Value == Compression)
            return Button;
    // No button stands for this compression. Load then leaves the whole group unchecked.
    return nullptr;
}

void TWizardTiffCompressionFrame::Prepare()
{
    TCommonTIFFileWizardFrame::Prepare();
    // indexOfProperty looks through the properties declared to Qt and returns -1 if the options
    // class has none of that name. The hidden edit is still filled by Load and read by Save.
    if (Properties()->metaObject()->indexOfProperty("Picture") >= 0) {
        // the picture options own the resolution; the group takes the edit's place
        lbDPI->hide();
        edDPI->hide();
    }
}

// Shows the stored compression and then limits the buttons to what the stored colours allow. The
// order matters: the button has to be checked before the last step can tell whether it is one that
// has just been disabled.
void TWizardTiffCompressionFrame::Load()
{
    TCommonTIFFileWizardFrame::Load();
    // Stays set after Load returns and is cleared by SelectFirstControl. Clicks between the two do
    // not report a change.
    FLoading = true;
    edDPI->SetValue(FProps->DPI());
    for (const auto& [Button, Value] : Buttons()) {
        const QSignalBlocker Quiet(Button);
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for a moment. Without this, the button from an earlier visit would stay checked
        // when ButtonOf finds none for the stored value.
        Button->setAutoExclusive(false);
        Button->setChecked(false);
        Button->setAutoExclusive(true);
    }
    if (QRadioButton* Checked = ButtonOf(FProps->Compression()))
        Checked->setChecked(true);
    const TTIFFColorType Colors = FProps->Colors();
    for (QRadioButton* Bilevel : {rbCCITT1D, rbG3FAX1D, rbG3FAX2D, rbG4FAX})
        Bilevel->setEnabled(Colors == tctBW);
    // JPEG works on continuous tones, so it is offered for grayscale and true colour but not for
    // black and white, palette or automatic colours.
    rbJPEG->setEnabled(Colors == tctGrayscale || Colors == tctTrueColor);
    // Moves the selection off a disabled JPEG button. For example, JPEG stored with 256 colours
    // shows LZW, and JPEG stored with black and white shows G4FAX. Only the button changes here;
    // the stored value follows in Save.
    if (rbJPEG->isChecked() && !rbJPEG->isEnabled())
        (Colors == tctBW ? rbG4FAX : rbLZW)->setChecked(true);
}

// Ends the loading phase begun in Load, so it has to run after it for clicks to be reported as
// changes.
void TWizardTiffCompressionFrame::SelectFirstControl()
{
    FLoading = false;
    // isVisibleTo asks whether the edit would show if the page did, so the answer is right even
    // before the page itself is on screen. It is false once Prepare has hidden the edit.
    if (edDPI->isVisibleTo(this)) {
        TCommonTIFFileWizardFrame::SelectFirstControl();
        return;
    }
    // With the resolution hidden, the focus goes to the checked button. Focusing another one could
    // mislead keyboard users about the current choice.
    for (const auto& [Button, Value] : Buttons())
        if (Button->isChecked())
            Button->setFocus();
}

void TWizardTiffCompressionFrame::Save()
{
    TCommonTIFFileWizardFrame::Save();
    // This value remains if no button is checked, which can happen when the stored compression has
    // no button.
    TIOTIFFCompression Compression = ioTIFF_UNCOMPRESSED;
    for (const auto& [Button, Value] : Buttons())
        if (Button->isChecked())
            Compression = Value;
    FProps->SetCompression(Compression);
    FProps->SetDPI(edDPI->Value());
}

// ------------------------------------------------------------ JPEG colour space and quality

TWizardTIFFJPEGColorSpaceFrame::TWizardTIFFJPEGColorSpaceFrame(QWidget* AOwner) : TCommonTIFFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Specifies the desired color space for the Jpeg included in a TIFF file"));
    // As on the colour page, the item position is the stored value, so the captions have to keep
    // the order of TIOJPEGColorspace.
    rgColorSpace = MakeRadioGroup(QStringLiteral("JPEG Color Space"), "rgColorSpace",
                                  {QStringLiteral("RGB - separate RGB channels"),
                                   QStringLiteral("GRAYLEV - unique intensity channel (gray levels)"),
                                   QStringLiteral("YCbCr - three channels (CCIR Recommendation 601-1)"),
                                   QStringLiteral("CMYK - four channels (Cyan Magenta Yellow Black)"),
                                   QStringLiteral("YCbCrK - four channels (YCbCr and Black)")},
                                  Client());
    StackOnPage(this, rgColorSpace);
}

void TWizardTIFFJPEGColorSpaceFrame::Load()
{
    TCommonTIFFileWizardFrame::Load();
    rgColorSpace->SetItemIndex(FProps->JPEGColorSpace());
}

void TWizardTIFFJPEGColorSpaceFrame::Save()
{
    TCommonTIFFileWizardFrame::Save();
    // With nothing selected the index is negative and the stored colour space is left alone.
    if (rgColorSpace->ItemIndex() >= 0)
        FProps->SetJPEGColorSpace(TIOJPEGColorspace(rgColorSpace->ItemIndex()));
}

TWizardTIFFJpegQualityFrame::TWizardTIFFJpegQualityFrame(QWidget* AOwner) : TCommonTIFFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("For JPEG images you can define quality and smoothing"));
    gbQuality = new QGroupBox(QStringLiteral("Quality"), Client());
    gbQuality->setObjectName(QStringLiteral("gbQuality"));
    QualityBar = new QSlider(Qt::Horizontal, gbQuality);
    QualityBar->setObjectName(QStringLiteral("QualityBar"));
    QualityBar->setRange(0, MaxQuality);
    QualityBar->setTickInterval(QualityTick);
    QualityBar->setTickPosition(QSlider::TicksBelow);
    edQuality = new TSpinEdit(gbQuality);
    edQuality->setObjectName(QStringLiteral("edQuality"));
    edQuality->SetMinValue(0);
    edQuality->SetMaxValue(MaxQuality);
    auto* Grid = new QGridLayout(gbQuality);
    Grid->addWidget(new QLabel(QStringLiteral("Better (maximum size)"), gbQuality), 0, 0);
    Grid->addWidget(new QLabel(QStringLiteral("Less (minimum size)"), gbQuality), 0, 2, Qt::AlignRight);
    Grid->addWidget(new QLabel(QStringLiteral("100"), gbQuality), 1, 0);
    Grid->addWidget(QualityBar, 1, 1);
    Grid->addWidget(new QLabel(QStringLiteral("0"), gbQuality), 1, 2, Qt::AlignRight);
    Grid->addWidget(edQuality, 2, 1, Qt::AlignHCenter);
    StackOnPage(this, gbQuality);
    // The edit and the slider each update the other. Each handler blocks the signals of the
    // control it sets, so one change does not travel back and forth.
    connect(edQuality, &TSpinEdit::ValueChanged, this, &TWizardTIFFJpegQualityFrame::edQualityChange);
    connect(QualityBar, &QSlider::valueChanged, this, &TWizardTIFFJpegQualityFrame::QualityBarChange);
}

void TWizardTIFFJpegQualityFrame::Load()
{
    TCommonTIFFileWizardFrame::Load();
    edQuality->SetValue(FProps->JPEGQuality());
    // Called directly so that the slider matches even if SetValue raises no signal, for instance
    // because the edit already held that number.
    edQualityChange();
}

void TWizardTIFFJpegQualityFrame::Save()
{
    TCommonTIFFileWizardFrame::Save();
    // The edit is the control that counts; the slider only mirrors it and is not read here.
    FProps->SetJPEGQuality(edQuality->Value());
}

// Copies the edit's number to the slider. The blocker lasts to the end of the method and restores
// the slider's earlier signal state when it goes out of scope.
void TWizardTIFFJpegQualityFrame::edQualityChange()
{
    const QSignalBlocker Quiet(QualityBar);
    QualityBar->setValue(edQuality->Value());
}

void TWizardTIFFJpegQualityFrame::QualityBarChange()
{
    const QSignalBlocker Quiet(edQuality);
    edQuality->SetValue(QualityBar->value());
}

// ------------------------------------------------------------ photometric interpretation

TWizardTIFFPhotometInterpretFrame::TWizardTIFFPhotometInterpretFrame(QWidget* AOwner)
    : TCommonTIFFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Specify the photometric interpretation for the TIFF file."));
    // Starts with no items because the choices depend on options that are known only in Prepare.
    rgColorSpace = MakeRadioGroup(QStringLiteral("Photometric interpretation"), "rgColorSpace", {}, Client());
    StackOnPage(this, rgColorSpace);
}

// Rebuilds the list each time, since the colours or the compression may have changed on another
// page. FValues and the items are filled in the same order, so an item's position is also the
// position of its value; Load and Save rely on that.
void TWizardTIFFPhotometInterpretFrame::Prepare()
{
    TCommonTIFFileWizardFrame::Prepare();
    FValues = PhotometricChoices(FProps->Colors(), FProps->Compression());
    // Without this a second Prepare would append the captions to the old ones, and the positions
    // would no longer match FValues.
    rgColorSpace->Clear();
    for (const TIOTIFFPhotometInterpret Value : FValues)
        rgColorSpace->AddItem(PhotometricCaption(Value));
}

void TWizardTIFFPhotometInterpretFrame::Load()
{
    TCommonTIFFileWizardFrame::Load();
    const int Index = int(FValues.indexOf(FProps->PhotometInterpret()));
    // indexOf gives -1 when the stored value is no longer offered, and the first choice is taken
    // instead. If YCBCR was stored with JPEG and the compression is now LZW, the page selects RGB,
    // and Save then stores it.
    rgColorSpace->SetItemIndex(std::max(Index, 0));
}

void TWizardTIFFPhotometInterpretFrame::Save()
{
    TCommonTIFFileWizardFrame::Save();
    const int Index = rgColorSpace->ItemIndex();
    // Guards the lookup against an empty selection and against a position beyond the list; in both
    // cases the stored interpretation is kept.
    if (Index >= 0 && Index < FValues.size())
        FProps->SetPhotometInterpret(FValues[Index]);
}

// The colour space and quality pages are registered under names starting with "TIFFJPEG", which
// keeps them apart from the pages for plain JPEG files.
void RegisterTiffPages()
{
    RegisterWizardFrame(FrameClassOf<TWizardTiffColorFrame>(), QStringLiteral("TIFFColors"));
    RegisterWizardFrame(FrameClassOf<TWizardTiffCompressionFrame>(), QStringLiteral("TIFFCompression"));
    RegisterWizardFrame(FrameClassOf<TWizardTIFFJPEGColorSpaceFrame>(), QStringLiteral("TIFFJPEGColorSpace"));
    RegisterWizardFrame(FrameClassOf<TWizardTIFFJpegQualityFrame>(), QStringLiteral("TIFFJPEGQuality"));
    RegisterWizardFrame(FrameClassOf<TWizardTIFFPhotometInterpretFrame>(), QStringLiteral("TIFFPhotometInterpret"));
}
