/*
 * Provides the wizard pages for picture size, JPEG quality and JPEG colour space, together with
 * small control builders they share. Each page's Prepare looks up its options object and keeps it
 * in FProps, which Load and Save then use, so Prepare has to come first. The size page also
 * remembers the source width, height and DPI in Prepare and recomputes its linked edits from them.
 * Linked controls are written with their signals blocked, so that one change does not bounce back
 * and forth between them.
 */
#include "snippetry/wizard/pages/picture_jpeg_combine_pages.h"

#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/wizard/pages/file_template_controls.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

constexpr int MaxPixels = 16384;
constexpr int MinPictureDPI = 50;
constexpr int MaxPictureDPI = 4800;
constexpr int MinJpegDPI = 50;
constexpr int MaxJpegDPI = 2400;
constexpr int MaxPercent = 100;
constexpr int PercentTick = 5;

// The JPEG colour spaces in the order of TIOJPEGColorspace.
constexpr const char* ColorSpaceItems[] = {
    "RGB - separate RGB channels", "GRAYLEV - unique intensity channel (gray levels)",
    "YCbCr - three channels (CCIR Recommendation 601-1)", "CMYK - four channels (Cyan Magenta Yellow Black)",
    "YCbCrK - four channels (YCbCr and Black)"};

// A * B / C rounded to the nearest integer; C must not be 0.
int RoundMulDiv(int A, int B, int C)
{
    // The product is formed in double, so it cannot overflow int before the division. Halves round
    // away from zero: 1000 * 1080 / 1920 is 562.5 and gives 563.
    return int(std::lround(double(A) * B / C));
}

// The edit's text as a whole number; false for anything else.
bool EditNumber(const TSpinEdit* Edit, int& Value)
{
    // Works on the text because the change handlers run while the user is typing, when the edit
    // may be empty or incomplete. " 640 " gives 640; an empty text or "12a" gives false and leaves
    // Value at 0.
    bool Ok = false;
    Value = Edit->Text().trimmed().toInt(&Ok);
    return Ok;
}

// Sets the edit without telling its listeners. If linked edits heard each other, rounding would
// alter what the user typed: with a 1000 x 300 source, width 5 gives height 2 (from 1.5), and
// height 2 would give width 7.
void SetQuietly(TSpinEdit* Edit, int Value)
{
    const QSignalBlocker Quiet(Edit);
    Edit->SetValue(Value);
}

}  // namespace

// ------------------------------------------------------------ shared

TSpinEdit* MakeSpinEdit(const char* Name, int Min, int Max, QWidget* Parent)
{
    auto* Edit = new TSpinEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->SetMinValue(Min);
    Edit->SetMaxValue(Max);
    return Edit;
}

QLabel* MakeNamedLabel(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setWordWrap(true);
    return Label;
}

// Builds a group box with a slider and a number edit that follow each other. The returned struct
// holds plain pointers; the widgets belong to the group box, and that to Parent.
TPercentBar TPercentBar::Make(const QString& Caption, const char* BarName, const char* EditName, bool SizeLabels,
                              QWidget* Parent)
{
    TPercentBar Result{new QGroupBox(Caption, Parent), nullptr, nullptr};
    Result.Bar = new QSlider(Qt::Horizontal, Result.Group);
    Result.Bar->setObjectName(QString::fromLatin1(BarName));
    Result.Bar->setRange(0, MaxPercent);
    Result.Bar->setTickInterval(PercentTick);
    Result.Bar->setTickPosition(QSlider::TicksBelow);
    Result.Edit = MakeSpinEdit(EditName, 0, MaxPercent, Result.Group);
    // the scale runs from the better end on the left to the smaller one
    const struct
    {
        const char* Caption;
        int Row;
        int Column;
        // Marks the captions about file size, which are added only when SizeLabels is true. The
        // smoothing bar passes false and gets just the "100" and "0" labels.
        bool SizeLabel;
    } Labels[] = {{"Better (maximum size)", 0, 0, true},
                  {"Less (minimum size)", 0, 2, true},
                  {"100", 1, 0, false},
                  {"0", 1, 2, false}};
    auto* Grid = new QGridLayout(Result.Group);
    for (const auto& Label : Labels)
        if (SizeLabels || !Label.SizeLabel)
            Grid->addWidget(new QLabel(QString::fromLatin1(Label.Caption), Result.Group), Label.Row, Label.Column,
                            Label.Column == 0 ? Qt::Alignment() : Qt::AlignRight);
    Grid->addWidget(Result.Bar, 1, 1);
    Grid->addWidget(Result.Edit, 2, 1, Qt::AlignHCenter);
    // The lambdas below capture these pointers by value, because Result is a local that is gone or
    // copied by the time the signals arrive.
    QSlider* Bar = Result.Bar;
    TSpinEdit* Edit = Result.Edit;
    // The two connections form a loop, so each direction blocks the signals of the control it
    // writes to. Typing 40 moves the slider to 40, and the blocked slider does not write back into
    // the edit.
    QObject::connect(Edit, &TSpinEdit::ValueChanged, Bar, [Bar](int Value) {
        const QSignalBlocker Quiet(Bar);
        Bar->setValue(Value);
    });
    QObject::connect(Bar, &QSlider::valueChanged, Edit, [Edit](int Value) { SetQuietly(Edit, Value); });
    return Result;
}

void TPercentBar::SetValue(int Value) const
{
    // With the edit's signals blocked, its link to the slider does not run, so the slider has to
    // be set separately.
    SetQuietly(Edit, Value);
    const QSignalBlocker Quiet(Bar);
    Bar->setValue(Value);
}

int TPercentBar::Value() const
{
    // The edit can stand for both controls, since moving the slider updates it as well.
    return Edit->Value();
}

void TCommonWizardPictureFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    // Load and Save of the derived pages use FProps directly, so they depend on this lookup having
    // been made.
    FProps = FindSubOptions<TPictureProperties>(*this, "Picture");
}

void TCommonJPEGFileWizardFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    FProps = FindSubOptions<TJPEGFileProperties>(*this, "JPEG");
}

// ------------------------------------------------------------ PictureSize

TWizardPictureSizeFrame::TWizardPictureSizeFrame(QWidget* AOwner) : TCommonWizardPictureFrame(AOwner)
{
    Label1->setText(QStringLiteral("Here you can set either image size or DPI for your output files."));
    QWidget* Page = Client();
    rbSetSize = MakeRadioButton(QStringLiteral("Set image size"), "rbSetSize", Page);
    // Each set of inputs sits in its own group box while the radio buttons stay outside, so a
    // whole group can be disabled without disabling the button that brings it back.
    gbImageSize = new QGroupBox(Page);
    gbImageSize->setObjectName(QStringLiteral("gbImageSize"));
    edWidth = MakeSpinEdit("edWidth", 1, MaxPixels, gbImageSize);
    edHeight = MakeSpinEdit("edHeight", 1, MaxPixels, gbImageSize);
    cbConstrain = MakeCheckBox(QStringLiteral("Constrain proportions"), "cbConstrain", gbImageSize);
    cbConstrain->setChecked(true);
    imgConstrain = new QLabel(QStringLiteral("]"), gbImageSize);
    imgConstrain->setObjectName(QStringLiteral("imgConstrain"));
    auto* Size = new QGridLayout(gbImageSize);
    Size->addWidget(new QLabel(QStringLiteral("Width:"), gbImageSize), 0, 0);
    Size->addWidget(edWidth, 0, 1);
    Size->addWidget(new QLabel(QStringLiteral("px"), gbImageSize), 0, 2);
    Size->addWidget(new QLabel(QStringLiteral("Height:"), gbImageSize), 1, 0);
    Size->addWidget(edHeight, 1, 1);
    Size->addWidget(new QLabel(QStringLiteral("px"), gbImageSize), 1, 2);
    Size->addWidget(imgConstrain, 0, 3, 2, 1);
    Size->addWidget(cbConstrain, 2, 0, 1, 4);
    rbSetDPI = MakeRadioButton(QStringLiteral("Set DPI"), "rbSetDPI", Page);
    gbDPI = new QGroupBox(Page);
    gbDPI->setObjectName(QStringLiteral("gbDPI"));
    edDPI = MakeSpinEdit("edDPI", MinPictureDPI, MaxPictureDPI, gbDPI);
    auto* Resolution = new QGridLayout(gbDPI);
    Resolution->addWidget(new QLabel(QStringLiteral("DPI:"), gbDPI), 0, 0);
    Resolution->addWidget(edDPI, 0, 1);
    cbStore = MakeCheckBox(QStringLiteral("Save settings"), "cbStore", Page);
    StackControls(Page, {rbSetSize, gbImageSize, rbSetDPI, gbDPI, cbStore});

    // Switching from one button to the other fires both signals. That is harmless, as RadioClick
    // only reads the current state and gives the same result when repeated.
    connect(rbSetSize, &QRadioButton::toggled, this, &TWizardPictureSizeFrame::RadioClick);
    connect(rbSetDPI, &QRadioButton::toggled, this, &TWizardPictureSizeFrame::RadioClick);
    // Listening to the text rather than the final value makes the linked edits follow during
    // typing.
    connect(edWidth, &TSpinEdit::TextChanged, this, &TWizardPictureSizeFrame::WidthChanged);
    connect(edHeight, &TSpinEdit::TextChanged, this, &TWizardPictureSizeFrame::HeightChanged);
    connect(edDPI, &TSpinEdit::TextChanged, this, &TWizardPictureSizeFrame::ResolutionChanged);
    // The clicked signal reports user clicks only, so unchecking the box in Prepare does not pass
    // through ConstrainClick. Prepare therefore updates the bracket label itself.
    connect(cbConstrain, &QCheckBox::clicked, this, &TWizardPictureSizeFrame::ConstrainClick);
}

void TWizardPictureSizeFrame::Prepare()
{
    TCommonWizardPictureFrame::Prepare();
    // These three values are the fixed reference for all later scaling. The handlers never
    // overwrite them, so rounding errors do not build up over a series of edits.
    FWidth = FProps->Width();
    FHeight = FProps->Height();
    FResolution = FProps->DPI();
    // Written quietly, since otherwise filling in the width could make its handler recalculate the
    // height and DPI that are being loaded.
    SetQuietly(edWidth, FWidth);
    SetQuietly(edHeight, FHeight);
    SetQuietly(edDPI, FResolution);
    // A side of 0 or 1 pixel gives no usable ratio, so the constrain option is switched off for
    // such a source.
    const bool Proportional = FWidth > 1 && FHeight > 1;
    cbConstrain->setEnabled(Proportional);
    if (!Proportional)
        cbConstrain->setChecked(false);
    imgConstrain->setVisible(cbConstrain->isChecked());
    RadioClick();
}

void TWizardPictureSizeFrame::Load()
{
    TCommonWizardPictureFrame::Load();
    // The numbers are not loaded here, because Prepare has already put them into the edits.
    cbStore->setChecked(FProps->StoreSize());
    (FProps->SizeType() == pstSize ? rbSetSize : rbSetDPI)->setChecked(true);
    // Called explicitly because setChecked emits toggled only when the state changes. If the right
    // button was already checked, the groups would not be refreshed.
    RadioClick();
}

void TWizardPictureSizeFrame::Save()
{
    TCommonWizardPictureFrame::Save();
    // Width, height and DPI are all stored whichever button is checked; the size type saved last
    // records which of them the user chose.
    FProps->SetWidth(edWidth->Value());
    FProps->SetHeight(edHeight->Value());
    FProps->SetDPI(edDPI->Value());
    FProps->SetStoreSize(cbStore->isChecked());
    FProps->SetSizeType(rbSetSize->isChecked() ? pstSize : pstDPI);
}

void TWizardPictureSizeFrame::RadioClick()
{
    SetControlsEnabled(gbImageSize, rbSetSize->isChecked());
    SetControlsEnabled(gbDPI, rbSetDPI->isChecked());
    // a source without proportions keeps its box disabled
    cbConstrain->setEnabled(rbSetSize->isChecked() && FWidth > 1 && FHeight > 1);
}

// Scales the source DPI by the ratio of the new width to the source width: 800 pixels at 200 DPI
// changed to 400 pixels gives 100. The product is 64-bit to keep it from overflowing int. Unlike
// RoundMulDiv, the division drops the fraction, so width 333 for a source of 1000 pixels at 300
// DPI gives 99, not 100.
void TWizardPictureSizeFrame::UpdateResolution(int Width)
{
    if (FWidth > 0)
        SetQuietly(edDPI, int(qint64(Width) * FResolution / FWidth));
}

// Carries a typed width over to height and DPI while proportions are constrained. With a source of
// 800 x 600 at 200 DPI, width 400 sets height 300 and DPI 100. Text that is not a number, or is
// negative, leaves the other edits as they are.
void TWizardPictureSizeFrame::WidthChanged()
{
    int Width = 0;
    if (!cbConstrain->isChecked() || !EditNumber(edWidth, Width) || Width < 0)
        return;
    // Both sides must be known: the width is the divisor, and a zero height would turn every
    // result into 0.
    if (FWidth != 0 && FHeight != 0)
        SetQuietly(edHeight, RoundMulDiv(Width, FHeight, FWidth));
    UpdateResolution(Width);
}

// The counterpart of WidthChanged: for the same 800 x 600 source, height 300 sets width 400.
void TWizardPictureSizeFrame::HeightChanged()
{
    int Height = 0;
    if (!cbConstrain->isChecked() || !EditNumber(edHeight, Height) || Height < 0)
        return;
    if (FWidth != 0 && FHeight != 0)
        SetQuietly(edWidth, RoundMulDiv(Height, FWidth, FHeight));
    // The DPI is derived from the width edit just updated, not from the height, so both handlers
    // share one formula. If a source side is 0, the width edit keeps its value and that value is
    // used.
    UpdateResolution(edWidth->Value());
}

void TWizardPictureSizeFrame::ResolutionChanged()
{
    int Resolution = 0;
    // Numbers outside the range are ignored because they occur while typing: on the way to 300 the
    // text passes through "3" and "30", both below 50, and the size should not jump each time. The
    // zero test protects the divisions below.
    if (FResolution == 0 || !EditNumber(edDPI, Resolution) || Resolution < MinPictureDPI || Resolution > MaxPictureDPI)
        return;
    // Does not depend on the constrain box, since both sides are scaled by the same factor. With
    // 800 x 600 at 200 DPI, entering 100 gives 400 x 300.
    SetQuietly(edWidth, RoundMulDiv(Resolution, FWidth, FResolution));
    SetQuietly(edHeight, RoundMulDiv(Resolution, FHeight, FResolution));
}

void TWizardPictureSizeFrame::ConstrainClick()
{
    imgConstrain->setVisible(cbConstrain->isChecked());
    // Turning the option on restores the proportions with the width as the leading value. If the
    // edits hold 400 x 500 for an 800 x 600 source, the height becomes 300 and the width stays.
    if (cbConstrain->isChecked())
        WidthChanged();
}

// ------------------------------------------------------------ JPEGQuality

TWizardJpegQualityFrame::TWizardJpegQualityFrame(QWidget* AOwner)
    : TCommonJPEGFileWizardFrame(AOwner),
      Quality(TPercentBar::Make(QStringLiteral("Quality"), "QualityBar", "edQuality", true, Client())),
      Smoothing(TPercentBar::Make(QStringLiteral("Smoothing"), "SmoothBar", "edSmooth", false, Client()))
{
    Label1->setText(QStringLiteral("For JPEG images you can define quality and smoothing"));
    QWidget* Page = Client();
    // TPercentBar::Make names only the slider and the edit, so the group boxes get their names
    // here.
    Quality.Group->setObjectName(QStringLiteral("gbQuality"));
    Smoothing.Group->setObjectName(QStringLiteral("gbSmoothing"));
    gbDPI = new QGroupBox(QStringLiteral("Image DPI"), Page);
    gbDPI->setObjectName(QStringLiteral("gbDPI"));
    rbDPIAsSource = MakeRadioButton(QStringLiteral("As source"), "rbDPIAsSource", gbDPI);
    rbDPISet = MakeRadioButton(QStringLiteral("Set to:"), "rbDPISet", gbDPI);
    edDPI = MakeSpinEdit("edDPI", MinJpegDPI, MaxJpegDPI, gbDPI);
    auto* Resolution = new QGridLayout(gbDPI);
    Resolution->addWidget(rbDPIAsSource, 0, 0);
    Resolution->addWidget(rbDPISet, 1, 0);
    Resolution->addWidget(edDPI, 1, 1);
    StackControls(Page, {Quality.Group, Smoothing.Group, gbDPI});
    connect(rbDPISet, &QRadioButton::toggled, edDPI, &TSpinEdit::setEnabled);
}

void TWizardJpegQualityFrame::Prepare()
{
    TCommonJPEGFileWizardFrame::Prepare();
    TCustomProperties* Options = Properties();
    // "Picture" is also the name under which the picture pages look up their settings, which
    // include a DPI of their own. The box is therefore shown only when there is no such entry.
    // Hiding it does not change its buttons, so Save still writes the DPI that was loaded.
    gbDPI->setVisible(!Options || !Options->FindProperty(QStringLiteral("Picture")));
}

void TWizardJpegQualityFrame::Load()
{
    TCommonJPEGFileWizardFrame::Load();
    const bool UserDPI = FProps->IsUserDPI();
    // Without a user DPI the edit keeps its previous number, and the "As source" button decides
    // what Save stores.
    if (UserDPI)
        edDPI->SetValue(FProps->DPI());
    (UserDPI ? rbDPISet : rbDPIAsSource)->setChecked(true);
    Quality.SetValue(FProps->Quality());
    Smoothing.SetValue(FProps->Smoothing());
    // Set directly because the toggled connection does not fire when the button already had the
    // right state, for example on the first load with "As source".
    edDPI->setEnabled(UserDPI);
}

void TWizardJpegQualityFrame::Save()
{
    TCommonJPEGFileWizardFrame::Save();
    // Zero stands for "As source". The edit itself starts at MinJpegDPI, so a number entered there
    // cannot be mistaken for it.
    FProps->SetDPI(rbDPIAsSource->isChecked() ? 0 : edDPI->Value());
    // Quality and smoothing are written only if they differ, so a save without edits does not call
    // their setters.
    if (Quality.Value() != FProps->Quality())
        FProps->SetQuality(Quality.Value());
    if (Smoothing.Value() != FProps->Smoothing())
        FProps->SetSmoothing(Smoothing.Value());
}

// ------------------------------------------------------------ JPEGColorSpace

Tti::Tti(QWidget* AOwner) : TCommonJPEGFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Specify the desired color space for the Jpeg"));
    QStringList Items;
    for (const char* Item : ColorSpaceItems)
        Items << QString::fromLatin1(Item);
    rgColorSpace = MakeRadioGroup(QStringLiteral("JPEG Color Space"), "rgColorSpace", Items, Client());
    StackControls(Client(), {rgColorSpace});
}

void Tti::Load()
{
    TCommonJPEGFileWizardFrame::Load();
    // The enum value serves directly as the item index, so the order of ColorSpaceItems must match
    // the enum; a reordered list would select and store the wrong colour space.
    rgColorSpace->SetItemIndex(int(FProps->ColorSpace()));
}

void Tti::Save()
{
    TCommonJPEGFileWizardFrame::Save();
    // A negative index means that nothing is selected. The stored colour space is then kept,
    // rather than casting -1 to an enum value that does not exist.
    if (rgColorSpace->ItemIndex() >= 0)
        FProps->SetColorSpace(TIOJPEGColorspace(rgColorSpace->ItemIndex()));
}

// Registers the three complete pages. The two common frames are left out, as they only supply
// FProps to the pages derived from them.
void RegisterPictureJpegCombinePages()
{
    RegisterWizardFrame(FrameClassOf<TWizardPictureSizeFrame>(), QStringLiteral("PictureSize"));
    RegisterWizardFrame(FrameClassOf<TWizardJpegQualityFrame>(), QStringLiteral("JPEGQuality"));
    RegisterWizardFrame(FrameClassOf<Tti>(), QStringLiteral("JPEGColorSpace"));
}
