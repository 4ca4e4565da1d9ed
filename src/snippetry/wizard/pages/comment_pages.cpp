/*
 * Builds and runs four wizard pages that edit a header or footer line, two for its text and two
 * for its picture. Control values travel from the option objects to the widgets in Load and back
 * in Save, while the font and the picture's file name are written to the options at once, when a
 * dialog is accepted or the picture is cleared. The text page takes its option object in Prepare
 * and the picture page takes it in Load, so on either page Load and Save do nothing to the options
 * until that pointer is set. Position buttons, margin edits and their labels come from shared
 * helpers, so both kinds of page behave alike there. Event filters place the buttons and rescale
 * the picture on resize, and signal blockers keep the coupled size edits from driving each other
 * in circles.
 */
#include "snippetry/wizard/pages/comment_pages.h"

#include "platform/core/date_time.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/property_manager.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaProperty>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Upper bound in the unit the edit shows, inches or pixels. The picture's width and height edits
// share it, as they come from the same factory.
constexpr double MaxMargin = 1000;
constexpr double MarginStep = 0.1;
constexpr int PixelsPerInch = 96;
constexpr int PositionButtonWidth = 72;
constexpr int PositionButtonHeight = 28;
constexpr int PositionGroupHeight = 64;

// The named colours of the font summary; any other colour shows in hex.
struct TColorIdent
{
    // Blue sits in the high byte and red in the low one, as the table shows: 0x0000FF is Red and
    // 0xFF0000 is Blue.
    TColor Color;
    const char* Name;
};
constexpr TColorIdent ColorIdents[] = {
    {0x000000, "Black"},  {0x000080, "Maroon"},     {0x008000, "Green"},   {0x008080, "Olive"},   {0x800000, "Navy"},
    {0x800080, "Purple"}, {0x808000, "Teal"},       {0x808080, "Gray"},    {0xC0C0C0, "Silver"},  {0x0000FF, "Red"},
    {0x00FF00, "Lime"},   {0x00FFFF, "Yellow"},     {0xFF0000, "Blue"},    {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},
    {0xFFFFFF, "White"},  {0xC0DCC0, "MoneyGreen"}, {0xF0CAA6, "SkyBlue"}, {0xF0FBFF, "Cream"},   {0xA4A0A0, "MedGray"},
};

QString ColorIdent(TColor Color)
{
    // Only an exact match gives a name; a shade one step off falls through to hex.
    for (const TColorIdent& Ident : ColorIdents)
        if (Ident.Color == Color)
            return QString::fromLatin1(Ident.Name);
    // The unsigned cast keeps a value with its top bit set from printing a minus sign. Padding
    // gives eight digits, so 0x12ab34 becomes "$0012AB34".
    return QStringLiteral("$%1").arg(quint32(Color), 8, 16, QLatin1Char('0')).toUpper();
}

// A number typed in the user's locale; false for anything else.
bool ReadLocaleNumber(const QString& Text, double& Value)
{
    QString Number = Text.trimmed();
    const QChar Separator = FormatSettings().DecimalSeparator;
    if (Separator != u'.') {
        // Without this test a point typed in a comma locale would pass as a decimal separator,
        // although that locale does not use it so.
        if (Number.contains(u'.'))
            return false;
        Number.replace(Separator, u'.');
    }
    bool Ok = false;
    Value = Number.toDouble(&Ok);
    return Ok && std::isfinite(Value);
}

// Three lines aligned as the position they stand for.
QIcon PositionIcon(TCommentPosition Position)
{
    QPixmap Picture(16, 16);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    // The lengths differ so that the alignment can be seen; equal lines would look nearly the same
    // in all three icons.
    const int Widths[] = {14, 9, 12, 7};
    for (int Line = 0; Line < 4; ++Line) {
        const int Width = Widths[Line];
        // A one-pixel border stays free on both sides. The line of width 9 starts at 1 for left,
        // at 15 - 9 = 6 for right and at (16 - 9) / 2 = 3 for centre.
        const int Left = Position == cpLeft ? 1 : Position == cpRight ? 15 - Width : (16 - Width) / 2;
        const int Y = 2 + Line * 4;
        Painter.drawLine(Left, Y, Left + Width - 1, Y);
    }
    return QIcon(Picture);
}

QToolButton* MakePositionButton(QGroupBox* Group, const char* Name, const QString& Caption, TCommentPosition Position)
{
    auto* Button = new QToolButton(Group);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setText(Caption);
    Button->setIcon(PositionIcon(Position));
    Button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Button->setCheckable(true);
    // Exclusion works among buttons with the same parent, so the three must be children of one
    // group box and no other exclusive button may share it.
    Button->setAutoExclusive(true);
    Button->setFixedSize(PositionButtonWidth, PositionButtonHeight);
    return Button;
}

// The three position buttons of a group; the group places them itself.
void MakePositionButtons(QGroupBox* Group, QToolButton*& Left, QToolButton*& Center, QToolButton*& Right)
{
    // The group has no layout to derive a minimum height from, so it is set by hand: the buttons
    // end at 24 + 28 = 52, within 64.
    Group->setMinimumHeight(PositionGroupHeight);
    Left = MakePositionButton(Group, "btnPosLeft", QStringLiteral("Left"), cpLeft);
    Center = MakePositionButton(Group, "btnPosCenter", QStringLiteral("Center"), cpCenter);
    Right = MakePositionButton(Group, "btnPosRight", QStringLiteral("Right"), cpRight);
    // This is the one fixed position; PlacePositionButtons reads its x and y to place the other
    // two, so moving it shifts the whole row.
    Left->move(8, 24);
}

// The right button as far from the right edge as the left one is from the
// left edge; the centre button in the middle.
void PlacePositionButtons(const QGroupBox* Group, QToolButton* Left, QToolButton* Center, QToolButton* Right)
{
    // In a group 300 wide the right button goes to 300 - 8 - 72 = 220 and the centre one to (300 -
    // 72) / 2 = 114. At a width of 232 the three buttons touch.
    const int Top = Left->y();
    Right->move(Group->width() - Left->x() - Right->width(), Top);
    Center->move((Group->width() - Center->width()) / 2, Top);
}

TCommentPosition PressedPosition(const QToolButton* Left, const QToolButton* Center)
{
    // The right button needs no test: if neither of the other two is down the answer is cpRight,
    // also when no button is pressed yet.
    if (Left->isChecked())
        return cpLeft;
    return Center->isChecked() ? cpCenter : cpRight;
}

void PressPosition(TCommentPosition Position, QToolButton* Left, QToolButton* Center, QToolButton* Right)
{
    QToolButton* Button = Position == cpLeft ? Left : Position == cpCenter ? Center : Right;
    // Auto-exclusion releases the button that was down. If this one is down already, no toggled
    // signal follows, so callers that need the margin label updated must do it themselves.
    Button->setChecked(true);
}

// The X margin reads "Left:" or "Right:", and is hidden for the centre
// position (with the panel that holds the edit, when it has one).
void ApplyMarginLabel(TCommentPosition Position, QLabel* Label, QWidget* Edit, const QWidget* Group)
{
    // The centre position leaves the old caption in place, as the label is hidden then anyway.
    if (Position == cpLeft)
        Label->setText(TranslateText(QStringLiteral("Left:")));
    else if (Position == cpRight)
        Label->setText(TranslateText(QStringLiteral("Right:")));
    const bool Shown = Position != cpCenter;
    Label->setVisible(Shown);
    Edit->setVisible(Shown);
    // The edit's parent is hidden only if it is a panel of its own. On these pages the parent is
    // Group itself, and hiding that would take the Y margin away as well.
    if (Edit->parentWidget() && Edit->parentWidget() != Group)
        Edit->parentWidget()->setVisible(Shown);
}

TFloatSpinEdit* MakeMarginEdit(QWidget* Parent, const char* Name)
{
    auto* Edit = new TFloatSpinEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    // Zero is the lower bound, so neither a margin nor a picture size can be entered as negative
    // here.
    Edit->SetMinValue(0);
    Edit->SetMaxValue(MaxMargin);
    Edit->SetIncrement(MarginStep);
    return Edit;
}

QLabel* MakeLabel(const QString& Caption, QWidget* Parent, const char* Name = nullptr)
{
    auto* Label = new QLabel(Caption, Parent);
    if (Name)
        Label->setObjectName(QString::fromLatin1(Name));
    return Label;
}

// The group "Margins" with its two edits.
QGroupBox* MakeMarginsGroup(QWidget* Parent, QLabel*& LabelX, TFloatSpinEdit*& EditX, QLabel*& LabelY,
                            TFloatSpinEdit*& EditY)
{
    auto* Group = new QGroupBox(QStringLiteral("Margins (inch)"), Parent);
    Group->setObjectName(QStringLiteral("gbMargins"));
    LabelX = MakeLabel(QStringLiteral("Left:"), Group, "lblMarginX");
    EditX = MakeMarginEdit(Group, "edMarginX");
    // The footer pages keep this caption; the header pages change it to "Top:" in their
    // constructors.
    LabelY = MakeLabel(QStringLiteral("Bottom:"), Group, "lblMarginY");
    EditY = MakeMarginEdit(Group, "edMarginY");
    auto* Grid = new QGridLayout(Group);
    Grid->addWidget(LabelX, 0, 0);
    Grid->addWidget(EditX, 0, 1);
    Grid->addWidget(LabelY, 1, 0);
    Grid->addWidget(EditY, 1, 1);
    return Group;
}

QGroupBox* MakeGroup(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Group = new QGroupBox(Caption, Parent);
    Group->setObjectName(QString::fromLatin1(Name));
    return Group;
}

}  // namespace

// ------------------------------------------------------------ helpers

TPageTitle* PageTitleOf(TCustomProperties* Properties)
{
    // Null Properties, a missing property and one of another type all end in the same exception,
    // so callers can use the result without a null check.
    auto* Title = Properties ? qobject_cast<TPageTitle*>(Properties->FindProperty(QStringLiteral("Title"))) : nullptr;
    if (!Title)
        throw EPropertyError(QStringLiteral("Property Title does not exist"));
    return Title;
}

QString FontSummary(const TFontProperties& Font)
{
    // Each style adds its own word and comma, so a plain font reads "Arial, 12pt, Black" with no
    // gap left behind.
    QString Text = Font.Name() + QStringLiteral(", ");
    if (Font.Style().testFlag(fsBold))
        Text += QStringLiteral("bold, ");
    if (Font.Style().testFlag(fsItalic))
        Text += QStringLiteral("italic, ");
    if (Font.Style().testFlag(fsUnderline))
        Text += QStringLiteral("underline, ");
    return Text + QString::number(Font.Size()) + QStringLiteral("pt, ") + ColorIdent(Font.Color());
}

// ------------------------------------------------------------ text page

TWizardCommonCommentFrame::TWizardCommonCommentFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    // Controls created directly on Page are the ones cbCommentClick enables and disables; those
    // inside the group boxes follow their box.
    QWidget* Page = Client();
    cbComment = new QCheckBox(QStringLiteral("Header"), Page);
    cbComment->setObjectName(QStringLiteral("cbComment"));
    edComment = new QComboBox(Page);
    edComment->setObjectName(QStringLiteral("edComment"));
    edComment->setEditable(true);
    // Text typed by the user stays in the edit field and is not added to the list, which holds the
    // macro suggestions.
    edComment->setInsertPolicy(QComboBox::NoInsert);
    edComment->setEditText(QStringLiteral("[Page Counter]"));
    edComment->setToolTip(QStringLiteral("[page] - Page number\n[date] - Current date"));

    grPosition = MakeGroup(QStringLiteral("Position"), "grPosition", Page);
    MakePositionButtons(grPosition, btnPosLeft, btnPosCenter, btnPosRight);
    // The filter goes in after the buttons exist, because a resize of the group makes it move all
    // three.
    grPosition->installEventFilter(this);
    gbMargins = MakeMarginsGroup(Page, lblMarginX, edMarginX, lblMarginY, edMarginY);

    btnFont = new QPushButton(QStringLiteral("Font..."), Page);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    lblFont = MakeLabel(QString(), Page, "lblFont");
    cbPDFEmbedding = new QCheckBox(QStringLiteral("Embed font into PDF"), Page);
    cbPDFEmbedding->setObjectName(QStringLiteral("cbPDFEmbedding"));

    gbNum = MakeGroup(QStringLiteral("Numeration"), "gbNum", Page);
    edStart = new TSpinEdit(gbNum);
    edStart->setObjectName(QStringLiteral("edStart"));
    // Load raises smaller stored values to the same lower bound of 1, for the start as for the
    // digits.
    edStart->SetMinValue(1);
    edStart->SetMaxValue(1000000000);
    edLen = new TSpinEdit(gbNum);
    edLen->setObjectName(QStringLiteral("edLen"));
    edLen->SetMinValue(1);
    edLen->SetMaxValue(10);
    rbContinuePrev = new QCheckBox(QStringLiteral("Sequential numbering"), gbNum);
    rbContinuePrev->setObjectName(QStringLiteral("rbContinuePrev"));
    cbContinuePrevSession = new QCheckBox(QStringLiteral("Session sequential numbering"), gbNum);
    cbContinuePrevSession->setObjectName(QStringLiteral("cbContinuePrevSession"));
    lb1 = MakeLabel(QStringLiteral("(f unchecked the system will start over with a new session)"), gbNum, "lb1");
    auto* NumGrid = new QGridLayout(gbNum);
    NumGrid->addWidget(MakeLabel(QStringLiteral("Start from:"), gbNum), 0, 0);
    NumGrid->addWidget(edStart, 0, 1);
    NumGrid->addWidget(MakeLabel(QStringLiteral("Digits:"), gbNum), 0, 2);
    NumGrid->addWidget(edLen, 0, 3);
    NumGrid->addWidget(rbContinuePrev, 1, 0, 1, 2);
    NumGrid->addWidget(MakeLabel(QStringLiteral("(if unchecked the system starts over with each folder)"), gbNum), 1, 2,
                       1, 2);
    NumGrid->addWidget(cbContinuePrevSession, 2, 0, 1, 2);
    NumGrid->addWidget(lb1, 2, 2, 1, 2);

    auto* FontRow = new QHBoxLayout;
    FontRow->addWidget(btnFont);
    FontRow->addWidget(lblFont, 1);
    FontRow->addWidget(cbPDFEmbedding);
    auto* Groups = new QHBoxLayout;
    Groups->addWidget(grPosition, 1);
    Groups->addWidget(gbMargins);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addWidget(cbComment);
    Layout->addWidget(edComment);
    Layout->addLayout(Groups);
    Layout->addLayout(FontRow);
    Layout->addWidget(gbNum);
    Layout->addStretch();

    // Wraps a handler so that it runs through RunGuarded. The inner lambda copies the member
    // pointer, so the connection stays valid after the constructor has returned.
    const auto Guarded = [this](void (TWizardCommonCommentFrame::*Handler)()) {
        return [this, Handler] { RunGuarded([this, Handler] { (this->*Handler)(); }); };
    };
    connect(btnFont, &QPushButton::clicked, this, Guarded(&TWizardCommonCommentFrame::btnFontClick));
    connect(cbComment, &QCheckBox::toggled, this, &TWizardCommonCommentFrame::cbCommentClick);
    connect(cbPDFEmbedding, &QCheckBox::toggled, this, &TWizardCommonCommentFrame::cbCommentClick);
    connect(rbContinuePrev, &QCheckBox::toggled, this, &TWizardCommonCommentFrame::rbContinuePrevClick);
    // A change of position fires toggled twice, for the button released and for the one pressed;
    // reacting to Down alone updates the label once.
    for (QToolButton* Button : {btnPosLeft, btnPosCenter, btnPosRight})
        connect(Button, &QToolButton::toggled, this, [this](bool Down) {
            if (Down)
                PositionClick();
        });
}

void TWizardCommonCommentFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    TCustomProperties* Props = Properties();
    const QMetaObject* Meta = Props ? Props->metaObject() : nullptr;
    // The option is looked up by name in the Qt meta-object, so an option set need not have it.
    // Without it the index is -1 and the page stays in inches.
    const int InInches = Meta ? Meta->indexOfProperty("CommentInInches") : -1;
    const bool Pixels = InInches >= 0 && !Meta->property(InInches).read(Props).toBool();
    gbMargins->setTitle(Pixels ? QStringLiteral("Margins (pixels)") : QStringLiteral("Margins (inch)"));
    // Pixels are whole numbers and inches get two decimals. This must be set before Load puts the
    // margins into the edits.
    edMarginX->SetDecimals(Pixels ? 0 : 2);
    edMarginY->SetDecimals(Pixels ? 0 : 2);
    // Besides showing the box, this decides whether Load and Save touch the embedding flag, as
    // both test isHidden.
    cbPDFEmbedding->setVisible(Props && Props->GetConvertTypeCmd().compare(u"PDF", Qt::CaseInsensitive) == 0);
    if (FProp) {
        // clear also empties the edit field, and adding items to an empty combo box selects the
        // first one; the text is kept aside and put back so that a refill does not change it.
        const QString Text = edComment->currentText();
        edComment->clear();
        edComment->addItems(FProp->Owner()->MacroList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
        edComment->setEditText(Text);
    }
}

void TWizardCommonCommentFrame::Load()
{
    TCommonWizardFrame::Load();
    if (!FProp)
        return;
    const TFrameUpdate Loading(*this);
    // isHidden tells whether the box itself was hidden in Prepare. isVisible would also be false
    // while the page as a whole is not on screen.
    if (!cbPDFEmbedding->isHidden())
        cbPDFEmbedding->setChecked(FProp->Font()->PDFEmbedding());
    const TPageNumeration* Numeration = FProp->Numeration();
    // A stored 0 or negative start shows as 1, and the next Save then writes that 1 back. The
    // digits are treated the same way.
    edStart->SetValue(std::max(Numeration->Start(), 1));
    edLen->SetValue(std::max(Numeration->Len(), 1));
    rbContinuePrev->setChecked(Numeration->ContinuePrevDoc());
    cbContinuePrevSession->setChecked(Numeration->ContinuePrevSession());
    cbComment->setChecked(FProp->Visible());
    edComment->setEditText(FProp->Text());
    PressPosition(FProp->Position(), btnPosLeft, btnPosCenter, btnPosRight);
    edMarginX->SetValue(FProp->Margins.X);
    edMarginY->SetValue(FProp->Margins.Y);
    // The last four calls are made outright because toggled fires only on a change: if the stored
    // position or check state equals the one shown, no handler would run and labels or enabled
    // states could be out of date.
    PositionClick();
    UpdateFontLabel();
    cbCommentClick();
    rbContinuePrevClick();
}

void TWizardCommonCommentFrame::Save()
{
    TCommonWizardFrame::Save();
    if (!FProp)
        return;
    // For a target without the box the stored flag stays as it was, instead of being overwritten
    // by a state the user could not see.
    if (!cbPDFEmbedding->isHidden())
        FProp->Font()->SetPDFEmbedding(cbPDFEmbedding->isChecked());
    TPageNumeration* Numeration = FProp->Numeration();
    Numeration->SetStart(edStart->Value());
    Numeration->SetLen(edLen->Value());
    Numeration->SetContinuePrevDoc(rbContinuePrev->isChecked());
    Numeration->SetContinuePrevSession(cbContinuePrevSession->isChecked());
    // Text, position and margins are stored even when the line is switched off, so they are still
    // there when it is switched on again.
    FProp->SetText(edComment->currentText());
    FProp->SetPosition(PressedPosition(btnPosLeft, btnPosCenter));
    FProp->SetMargins(float(edMarginX->Value()), float(edMarginY->Value()));
    FProp->SetVisible(cbComment->isChecked());
}

bool TWizardCommonCommentFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // The event is only observed: the base filter's result is returned, so the group still handles
    // its own resize.
    if (Watched == grPosition && Event->type() == QEvent::Resize)
        PlacePositionButtons(grPosition, btnPosLeft, btnPosCenter, btnPosRight);
    return TCommonWizardFrame::eventFilter(Watched, Event);
}

void TWizardCommonCommentFrame::btnFontClick()
{
    if (!FProp)
        return;
    // The dialog works on a copy, so cancelling leaves the font untouched. Accepting writes to the
    // options at once, without waiting for Save.
    TFontDialogData Data;
    FProp->Font()->AssignTo(Data.Font);
    Data.Color = FProp->Font()->Color();
    if (!DialogService().ChooseFont(Data))
        return;
    FProp->Font()->Assign(Data.Font, Data.Color);
    UpdateFontLabel();
}

void TWizardCommonCommentFrame::cbCommentClick()
{
    // Disabled containers take their children along; the session box keeps
    // its own state from the numbering rule for when the page is enabled.
    const bool Enabled = cbComment->isChecked();
    // The search stops at direct children. Going deeper would also enable the session box and its
    // hint, undoing what rbContinuePrevClick has set. The check box itself is left out, or the
    // user could not switch the line on again.
    for (QWidget* Control : Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (Control != cbComment)
            Control->setEnabled(Enabled);
}

void TWizardCommonCommentFrame::rbContinuePrevClick()
{
    // The session box keeps its check mark while disabled, and Save stores that mark as it stands.
    cbContinuePrevSession->setEnabled(rbContinuePrev->isChecked());
    lb1->setEnabled(rbContinuePrev->isChecked());
}

void TWizardCommonCommentFrame::PositionClick()
{
    ApplyMarginLabel(PressedPosition(btnPosLeft, btnPosCenter), lblMarginX, edMarginX, gbMargins);
}

void TWizardCommonCommentFrame::UpdateFontLabel()
{
    // Must be called after each change of the font, as the label does not follow the option object
    // by itself.
    lblFont->setText(FProp ? FontSummary(*FProp->Font()) : QString());
}

TWizardHeaderFrame::TWizardHeaderFrame(QWidget* AOwner) : TWizardCommonCommentFrame(AOwner)
{
    Label1->setText(QStringLiteral("Tune the page header"));
    lblMarginY->setText(QStringLiteral("Top:"));
}

void TWizardHeaderFrame::Prepare()
{
    // FProp is set before the base runs, because the base fills the macro list from it. If the
    // option set has no title group, the exception leaves here before FProp changes.
    FProp = PageTitleOf(Properties())->Header();
    TWizardCommonCommentFrame::Prepare();
}

TWizardFooterFrame::TWizardFooterFrame(QWidget* AOwner) : TWizardCommonCommentFrame(AOwner)
{
    Label1->setText(QStringLiteral("Tune the page footer"));
    cbComment->setText(QStringLiteral("Footer:"));
    // A starting text that holds until Load replaces it with the stored one; the refill of the
    // list in Prepare keeps it.
    edComment->setEditText(QStringLiteral("[date]"));
}

void TWizardFooterFrame::Prepare()
{
    FProp = PageTitleOf(Properties())->Footer();
    TWizardCommonCommentFrame::Prepare();
}

// ------------------------------------------------------------ picture page

TCommonCommentImageWizardFrame::TCommonCommentImageWizardFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    QWidget* Page = Client();
    pnImage = new QWidget(Page);
    pnImage->setObjectName(QStringLiteral("pnImage"));
    pnImage->setMinimumSize(200, 150);
    pnImage->installEventFilter(this);
    img1 = new QLabel(pnImage);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setAlignment(Qt::AlignCenter);
    auto* ImageLayout = new QVBoxLayout(pnImage);
    // Without margins the label fills the panel, so ShowPicture can use the panel's size as the
    // space for the picture.
    ImageLayout->setContentsMargins(0, 0, 0, 0);
    ImageLayout->addWidget(img1);

    btnSelectImage = new QPushButton(QStringLiteral("Open..."), Page);
    btnSelectImage->setObjectName(QStringLiteral("btnSelectImage"));
    btnClear = new QPushButton(QStringLiteral("Clear"), Page);
    btnClear->setObjectName(QStringLiteral("btnClear"));

    gbPosition = MakeGroup(QStringLiteral("Position"), "gbPosition", Page);
    MakePositionButtons(gbPosition, btnPosLeft, btnPosCenter, btnPosRight);
    // As on the text page, the group has no layout and its buttons are placed on resize.
    gbPosition->installEventFilter(this);
    gbMargins = MakeMarginsGroup(Page, lblMarginX, edMarginX, lblMarginY, edMarginY);

    gbSize = MakeGroup(QStringLiteral("Size (inches)"), "gbSize", Page);
    edImgWidth = MakeMarginEdit(gbSize, "edImgWidth");
    edImgHeight = MakeMarginEdit(gbSize, "edImgHeight");
    auto* SizeGrid = new QGridLayout(gbSize);
    SizeGrid->addWidget(MakeLabel(QStringLiteral("Width:"), gbSize), 0, 0);
    SizeGrid->addWidget(edImgWidth, 0, 1);
    SizeGrid->addWidget(MakeLabel(QStringLiteral("Height:"), gbSize), 1, 0);
    SizeGrid->addWidget(edImgHeight, 1, 1);

    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(btnSelectImage);
    Buttons->addWidget(btnClear);
    Buttons->addStretch();
    auto* Top = new QHBoxLayout;
    Top->addWidget(pnImage, 1);
    Top->addLayout(Buttons);
    auto* Groups = new QHBoxLayout;
    Groups->addWidget(gbPosition, 1);
    Groups->addWidget(gbMargins);
    Groups->addWidget(gbSize);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addLayout(Top, 1);
    Layout->addLayout(Groups);

    connect(btnSelectImage, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSelectImageClick(); }); });
    connect(btnClear, &QPushButton::clicked, this, &TCommonCommentImageWizardFrame::btnClearClick);
    for (QToolButton* Button : {btnPosLeft, btnPosCenter, btnPosRight})
        connect(Button, &QToolButton::toggled, this, [this](bool Down) {
            if (Down)
                PositionClick();
        });
    // The edits are coupled both ways; the first argument is the one whose text changed, the
    // second the one to be recomputed.
    connect(edImgWidth, &TFloatSpinEdit::TextChanged, this, [this] { SizeTextChanged(edImgWidth, edImgHeight); });
    connect(edImgHeight, &TFloatSpinEdit::TextChanged, this, [this] { SizeTextChanged(edImgHeight, edImgWidth); });
    // No picture exists yet, so this starts the page with the size group disabled and both edits
    // empty.
    RefreshSizeGroup();
}

void TCommonCommentImageWizardFrame::Load()
{
    TCommonWizardFrame::Load();
    if (!FProps)
        return;
    const TFrameUpdate Loading(*this);
    // The picture must come before the stored sizes, because loading it fills both edits with its
    // natural size. The result is ignored: a file that cannot be found now shows no picture, but
    // its name stays in the options.
    LoadPicture(FProps->FileName());
    {
        // stored sizes show as stored, not coupled to the picture's aspect
        const QSignalBlocker WidthQuiet(edImgWidth);
        const QSignalBlocker HeightQuiet(edImgHeight);
        // A stored size of 0 leaves the natural size in place. For a picture of 960 by 480 pixels,
        // shown as 10 by 5 inches, a stored width of 4 and height of 0 give 4 and 5.
        if (FProps->Size.X > 0)
            edImgWidth->SetValue(FProps->Size.X);
        if (FProps->Size.Y > 0)
            edImgHeight->SetValue(FProps->Size.Y);
    }
    PressPosition(FProps->Position(), btnPosLeft, btnPosCenter, btnPosRight);
    edMarginX->SetValue(FProps->Margins.X);
    edMarginY->SetValue(FProps->Margins.Y);
    PositionClick();
}

void TCommonCommentImageWizardFrame::Save()
{
    TCommonWizardFrame::Save();
    if (!FProps)
        return;
    // The file name is not written here, since choosing or clearing a picture has already stored
    // it.
    FProps->SetPosition(PressedPosition(btnPosLeft, btnPosCenter));
    FProps->SetMargins(float(edMarginX->Value()), float(edMarginY->Value()));
    FProps->Size = {float(edImgWidth->Value()), float(edImgHeight->Value())};
}

bool TCommonCommentImageWizardFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Resize) {
        if (Watched == gbPosition)
            PlacePositionButtons(gbPosition, btnPosLeft, btnPosCenter, btnPosRight);
        else if (Watched == pnImage)
            ShowPicture();
    }
    return TCommonWizardFrame::eventFilter(Watched, Event);
}

void TCommonCommentImageWizardFrame::btnSelectImageClick()
{
    if (!FProps)
        return;
    TFileDialogData Data;
    Data.Title = TranslateText(QStringLiteral("Open picture"));
    Data.Filter = TranslateText(QStringLiteral("Image files"))
                  + QStringLiteral(" - jpg,png,bmp,gif|*.jpeg;*.jpg;*.png;*.bmp;*.gif");
    Data.FileName = FProps->FileName();
    if (!DialogService().OpenFile(Data))
        return;
    // LoadPicture has replaced the shown picture by now, even if it failed. A file that cannot be
    // read therefore also clears the stored name, and page and options agree that there is none.
    FProps->SetFileName(LoadPicture(Data.FileName) ? Data.FileName : QString());
}

void TCommonCommentImageWizardFrame::btnClearClick()
{
    // The image is dropped first, as both ShowPicture and RefreshSizeGroup decide by whether it is
    // null. The display is cleared even when no option object is set.
    FPicture = QImage();
    ShowPicture();
    if (FProps)
        FProps->SetFileName(QString());
    RefreshSizeGroup();
}

void TCommonCommentImageWizardFrame::PositionClick()
{
    ApplyMarginLabel(PressedPosition(btnPosLeft, btnPosCenter), lblMarginX, edMarginX, gbMargins);
}

bool TCommonCommentImageWizardFrame::LoadPicture(const QString& FileName)
{
    // Starting from a null image makes an empty name, a missing file and a folder all count as no
    // picture, rather than leaving the previous one on show.
    FPicture = QImage();
    if (!FileName.isEmpty() && QFileInfo(FileName).isFile())
        FPicture.load(FileName);
    ShowPicture();
    RefreshSizeGroup();
    return !FPicture.isNull();
}

void TCommonCommentImageWizardFrame::ShowPicture()
{
    if (FPicture.isNull()) {
        img1->clear();
        return;
    }
    QPixmap Shown = QPixmap::fromImage(FPicture);
    // only a picture larger than the box is made smaller, keeping its shape
    const QSize Box = pnImage->size();
    // A picture of 800 by 300 in a box of 200 by 150 is limited by its width and becomes 200 by
    // 75; one of 100 by 80 is shown as it is.
    if (Shown.width() > Box.width() || Shown.height() > Box.height())
        Shown = Shown.scaled(Box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    img1->setPixmap(Shown);
}

void TCommonCommentImageWizardFrame::RefreshSizeGroup()
{
    const bool HasPicture = !FPicture.isNull();
    gbSize->setEnabled(HasPicture);
    // Without the blockers, setting one edit would send TextChanged, and SizeTextChanged would
    // write into the other while both are being filled here.
    const QSignalBlocker WidthQuiet(edImgWidth);
    const QSignalBlocker HeightQuiet(edImgHeight);
    if (HasPicture) {
        // Overwrites whatever size was shown: 960 pixels give 960 / 96 = 10 inches. A caller with
        // a size of its own must set it afterwards, as Load does.
        edImgWidth->SetValue(double(FPicture.width()) / PixelsPerInch);
        edImgHeight->SetValue(double(FPicture.height()) / PixelsPerInch);
    } else {
        edImgWidth->clear();
        edImgHeight->clear();
    }
}

void TCommonCommentImageWizardFrame::SizeTextChanged(TFloatSpinEdit* Changed, TFloatSpinEdit* Other)
{
    double Value = 0;
    // Half-typed input such as an empty field or a lone sign is passed over, so the other edit
    // keeps its last value until the text is a number again. The null test also rules out a
    // division by zero below.
    if (FPicture.isNull() || !ReadLocaleNumber(Changed->Text(), Value) || Value < 0)
        return;
    const double Width = FPicture.width();
    const double Height = FPicture.height();
    // Stops the answer from coming back: otherwise setting Other would recompute Changed and alter
    // the text under the user's cursor.
    const QSignalBlocker Quiet(Other);
    // For a picture of 960 by 480, typing a width of 4 sets the height to 4 * 480 / 960 = 2, and
    // typing a height of 3 sets the width to 6.
    Other->SetValue(Changed == edImgWidth ? Value * Height / Width : Value * Width / Height);
}

TWizardHeaderImageFrame::TWizardHeaderImageFrame(QWidget* AOwner) : TCommonCommentImageWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Add your image to the header of each page of the document."));
    lblMarginY->setText(QStringLiteral("Top:"));
}

void TWizardHeaderImageFrame::Load()
{
    // Picked on every Load, before the base reads it. Until the first Load, FProps is null, and
    // opening a picture does nothing.
    FProps = PageTitleOf(Properties())->Header()->Image();
    TCommonCommentImageWizardFrame::Load();
}

TWizardFooterImageFrame::TWizardFooterImageFrame(QWidget* AOwner) : TCommonCommentImageWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Add your image to the footer of each page of the document."));
}

void TWizardFooterImageFrame::Load()
{
    FProps = PageTitleOf(Properties())->Footer()->Image();
    TCommonCommentImageWizardFrame::Load();
}

void RegisterCommentPages()
{
    // The two shared base frames are not registered: they do not choose an option object
    // themselves, so on their own they would load and save nothing.
    RegisterWizardFrame(FrameClassOf<TWizardHeaderFrame>(), QStringLiteral("Header"));
    RegisterWizardFrame(FrameClassOf<TWizardFooterFrame>(), QStringLiteral("Footer"));
    RegisterWizardFrame(FrameClassOf<TWizardFooterImageFrame>(), QStringLiteral("FooterImage"));
    RegisterWizardFrame(FrameClassOf<TWizardHeaderImageFrame>(), QStringLiteral("HeaderImage"));
}
