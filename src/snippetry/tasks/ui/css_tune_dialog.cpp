/*
 * Builds the editor's widgets in code and ties them to one style sheet in memory, FCSS. LoadSheet
 * fills FCSS and then the tree, whose nodes carry raw pointers to the sheet's items. Focusing a
 * node copies its item into the controls; a change in a control writes all of them back to the
 * item and redraws the example, and FLoading keeps the first direction from setting off the
 * second. The sheet is written to a file only by the two save handlers, which then accept the
 * dialog.
 */
#include "snippetry/tasks/ui/css_tune_dialog.h"

#include "platform/core/message_service.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/color_edit.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/wizard/app_exceptions.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int TreeWidth = 173;
// A sheet name that starts with this, in any case, means a built-in style; the rest is the style's
// name.
const QString ResourcePrefix = QStringLiteral("res://");

QString Tr(const char* Text)
{
    return QCoreApplication::translate("TCSSTuneDialog", Text);
}

QToolButton* MakeToggle(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Button = new QToolButton(Parent);
    Button->setText(Caption);
    Button->setObjectName(QLatin1String(Name));
    Button->setCheckable(true);
    return Button;
}

TColorEdit* MakeColorEdit(const char* Name, QWidget* Parent)
{
    auto* Edit = new TColorEdit(Parent);
    Edit->setObjectName(QLatin1String(Name));
    return Edit;
}

// An unset colour shows as an empty edit.
void ShowColor(TColorEdit* Edit, TColor Color)
{
    if (Color == TCSSItem::NoColor) {
        Edit->clear();
    } else {
        Edit->SetSelectedColor(Color);
    }
}

// The inverse of ShowColor: clearing the edit is how a user takes a colour away from an item.
TColor EditColor(const TColorEdit* Edit)
{
    return Edit->text().isEmpty() ? TCSSItem::NoColor : Edit->SelectedColor();
}

// Reads back the pointer that NodeOf stored in the node. The item belongs to FCSS, so the pointer
// is good only as long as FCSS keeps that item.
TCSSItem* ItemOf(const QTreeWidgetItem* Node)
{
    return Node ? static_cast<TCSSItem*>(Node->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

TCSSTuneDialog::TCSSTuneDialog(QWidget* Parent) : TCommonDialog(Parent)
{
    setWindowTitle(Tr("Style"));
    auto* Main = new QVBoxLayout(this);
    auto* Splitter = new QSplitter(this);
    Tree = new QTreeWidget(Splitter);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);
    Tree->setMinimumWidth(TreeWidth);
    auto* Controls = new QWidget(Splitter);
    auto* Grid = new QGridLayout(Controls);

    edFontFamily = new QComboBox(Controls);
    edFontFamily->setObjectName(QStringLiteral("edFontFamily"));
    edFontFamily->setEditable(true);
    edFontFamily->addItems(QFontDatabase::families());
    edFontHeight = new QSpinBox(Controls);
    edFontHeight->setObjectName(QStringLiteral("edFontHeight"));
    // 0 stands for no height of its own; the example then uses the pixel size of the dialog's
    // font.
    edFontHeight->setRange(0, 500);
    edFontColor = MakeColorEdit("edFontColor", Controls);
    Grid->addWidget(new QLabel(Tr("Font family:"), Controls), 0, 0);
    Grid->addWidget(edFontFamily, 0, 1, 1, 2);
    Grid->addWidget(new QLabel(Tr("Font height:"), Controls), 1, 0);
    Grid->addWidget(edFontHeight, 1, 1);
    Grid->addWidget(new QLabel(QStringLiteral("px"), Controls), 1, 2);
    Grid->addWidget(new QLabel(Tr("Font color:"), Controls), 2, 0);
    Grid->addWidget(edFontColor, 2, 1, 1, 2);

    auto* grFontStyle = new QGroupBox(Tr("Font style"), Controls);
    auto* StyleRow = new QHBoxLayout(grFontStyle);
    bnFontBold = MakeToggle(Tr("Bold"), "bnFontBold", grFontStyle);
    bnFontItalic = MakeToggle(Tr("Italic"), "bnFontItalic", grFontStyle);
    bnFontUnderline = MakeToggle(Tr("Underline"), "bnFontUnderline", grFontStyle);
    for (QToolButton* Button : {bnFontBold, bnFontItalic, bnFontUnderline})
        StyleRow->addWidget(Button);
    auto* gbAlignment = new QGroupBox(Tr("Alignment"), Controls);
    auto* AlignRow = new QHBoxLayout(gbAlignment);
    bnAlignLeft = MakeToggle(Tr("Left"), "bnAlignLeft", gbAlignment);
    bnAlignCenter = MakeToggle(Tr("Center"), "bnAlignCenter", gbAlignment);
    bnAlignRight = MakeToggle(Tr("Right"), "bnAlignRight", gbAlignment);
    // A button group is exclusive by default, so checking one alignment unchecks the other two.
    // The font style buttons are left out of such a group because all three may be off.
    auto* AlignGroup = new QButtonGroup(this);
    for (QToolButton* Button : {bnAlignLeft, bnAlignCenter, bnAlignRight}) {
        AlignRow->addWidget(Button);
        AlignGroup->addButton(Button);
    }
    Grid->addWidget(grFontStyle, 3, 0, 1, 3);
    Grid->addWidget(gbAlignment, 4, 0, 1, 3);

    edBackground = MakeColorEdit("edBackground", Controls);
    edBorderColor = MakeColorEdit("edBorderColor", Controls);
    Grid->addWidget(new QLabel(Tr("Background:"), Controls), 5, 0);
    Grid->addWidget(edBackground, 5, 1, 1, 2);
    Grid->addWidget(new QLabel(Tr("Border color:"), Controls), 6, 0);
    Grid->addWidget(edBorderColor, 6, 1, 1, 2);
    btnCopy = new QPushButton(Tr("Set for similar"), Controls);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    Grid->addWidget(btnCopy, 7, 0, 1, 3);
    pnExample = new QFrame(Controls);
    pnExample->setObjectName(QStringLiteral("pnExample"));
    pnExample->setFrameShape(QFrame::Box);
    pnExample->setMinimumHeight(60);
    // The label has no layout in its panel; UpdatePreview places it by hand.
    lblExample = new QLabel(Tr("Example text"), pnExample);
    lblExample->setObjectName(QStringLiteral("lblExample"));
    // Needed for the background colour: without it the label would not paint the Window colour
    // that UpdatePreview sets.
    lblExample->setAutoFillBackground(true);
    Grid->addWidget(pnExample, 8, 0, 1, 3);
    Grid->setRowStretch(9, 1);
    Main->addWidget(Splitter, 1);

    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    bnOK = new QPushButton(Tr("&Save"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    // Stays off until LoadSheet has opened a sheet that may be written back under its own name.
    bnOK->setEnabled(false);
    btnSaveAs = new QPushButton(Tr("Save &as..."), this);
    btnSaveAs->setObjectName(QStringLiteral("btnSaveAs"));
    bnCancel = new QPushButton(Tr("&Cancel"), this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    for (QPushButton* Button : {bnOK, btnSaveAs, bnCancel})
        Buttons->addWidget(Button);
    Main->addLayout(Buttons);

    // Connected after the controls are filled, so adding the font families above does not run
    // ControlChanged.
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { LoadItem(); });
    connect(edFontFamily, &QComboBox::currentTextChanged, this, [this] { ControlChanged(); });
    connect(edFontHeight, &QSpinBox::valueChanged, this, [this] { ControlChanged(); });
    for (TColorEdit* Edit : {edFontColor, edBackground, edBorderColor})
        connect(Edit, &TColorEdit::TextChanged, this, [this] { ControlChanged(); });
    for (QToolButton* Button : {bnFontBold, bnFontItalic, bnFontUnderline})
        connect(Button, &QToolButton::clicked, this, [this, Button](bool Checked) {
            // one of the three at a time, or none
            if (Checked)
                for (QToolButton* Other : {bnFontBold, bnFontItalic, bnFontUnderline})
                    if (Other != Button)
                        Other->setChecked(false);
            ControlChanged();
        });
    connect(AlignGroup, &QButtonGroup::buttonClicked, this, [this] { ControlChanged(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnCopyClick(); }); });
    connect(bnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSaveClick(); }); });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSaveAsClick(); }); });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 480);
}

bool TCSSTuneDialog::Open(QString& CSSFileName, QWidget* Parent)
{
    TCSSTuneDialog Dialog(Parent);
    // Loading comes before exec, so a sheet that cannot be read raises to the caller without a
    // dialog being shown. On cancel the caller's file name is left as it was.
    Dialog.LoadSheet(CSSFileName);
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    CSSFileName = Dialog.FileName();
    return true;
}

void TCSSTuneDialog::LoadSheet(const QString& CSSFileName)
{
    FFileName = CSSFileName;
    const bool BuiltIn = CSSFileName.startsWith(ResourcePrefix, Qt::CaseInsensitive);
    QFile Sheet(BuiltIn ? TMailProperties::StyleSheetResource(CSSFileName.mid(ResourcePrefix.size())) : CSSFileName);
    if (!Sheet.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(CSSFileName, Sheet.errorString()));
    // Only a malformed declaration is caught, and editing goes on with what was parsed. Other
    // exceptions leave before the tree is filled.
    try {
        FCSS.Load(Sheet);
    } catch (const EInvalidCSSElement& E) {
        MessageService().ShowMessage(E.Message());
    }
    // A built-in style is saved only under a new name.
    bnOK->setEnabled(!BuiltIn);
    FillTree();
}

// Returns the node of Style, first making those of its ancestors that are still missing. The
// recursion climbs by CSSTreeParent and ends at a style whose parent is empty or the style itself,
// which becomes a top-level node. For a style whose parent P is not in the sheet, P is added to
// FCSS and gets its node, and the style goes below it; when FillTree later reaches P, the lookup
// returns that node. Keys are in lower case, so names that differ only in case share one node.
QTreeWidgetItem* TCSSTuneDialog::NodeOf(const QString& Style, QHash<QString, QTreeWidgetItem*>& Nodes)
{
    const QString Key = Style.toLower();
    if (QTreeWidgetItem* Found = Nodes.value(Key))
        return Found;
    const QString Parent = CSSTreeParent(Style);
    QTreeWidgetItem* Node = nullptr;
    if (Parent.isEmpty() || Parent.compare(Style, Qt::CaseInsensitive) == 0) {
        Node = new QTreeWidgetItem(Tree);
    } else {
        QTreeWidgetItem* ParentNode = NodeOf(FCSS.Add(Parent).Style, Nodes);
        Node = new QTreeWidgetItem(ParentNode);
    }
    TCSSItem& Item = FCSS.Add(Style);
    Node->setText(0, Item.Style);
    // The node keeps the item's address while later calls may still add parents to the sheet, so
    // the list must not move its items when it grows.
    Node->setData(0, Qt::UserRole, QVariant::fromValue<void*>(&Item));
    Nodes.insert(Key, Node);
    return Node;
}

void TCSSTuneDialog::FillTree()
{
    Tree->clear();
    // Serves one fill only. The loop reads Count() on each pass because NodeOf can lengthen the
    // list meanwhile.
    QHash<QString, QTreeWidgetItem*> Nodes;
    // Parents added on the way come at the end of the list and already have
    // their nodes.
    for (int I = 0; I < FCSS.Count(); ++I)
        NodeOf(FCSS.GetStyle(I).Style, Nodes);
    Tree->expandAll();
    // The change of the current node runs LoadItem, which fills the controls. With an empty sheet
    // no node is focused and the controls have nothing to write to.
    if (Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
}

TCSSItem* TCSSTuneDialog::FocusedItem() const
{
    return ItemOf(Tree->currentItem());
}

// Shows the focused item in the controls, or neutral values when there is none. The setters send
// the same change signals as the user's input, so FLoading stays up until the last one is done;
// otherwise the first would make ControlChanged write the previous item's remaining values over
// the new item.
void TCSSTuneDialog::LoadItem()
{
    FLoading = true;
    const TCSSItem* Item = FocusedItem();
    edFontFamily->setEditText(Item ? Item->FontFace : QString());
    edFontHeight->setValue(Item ? Item->FontSize : 0);
    ShowColor(edFontColor, Item ? Item->FontColor : TCSSItem::NoColor);
    ShowColor(edBackground, Item ? Item->Bkgnd : TCSSItem::NoColor);
    ShowColor(edBorderColor, Item ? Item->BorderColor : TCSSItem::NoColor);
    const TCSSItem::TFontStyles Style = Item ? Item->FontStyle : TCSSItem::TFontStyles();
    bnFontBold->setChecked(Style.testFlag(TCSSItem::fsBold));
    bnFontItalic->setChecked(Style.testFlag(TCSSItem::fsItalic));
    bnFontUnderline->setChecked(Style.testFlag(TCSSItem::fsUnderline));
    // Only these are switched off without an item; for the other controls ControlChanged simply
    // returns then.
    for (QToolButton* Button : {bnAlignLeft, bnAlignCenter, bnAlignRight})
        Button->setEnabled(Item != nullptr);
    const TCSSItem::TAlignment Align = Item ? Item->Alignment : TCSSItem::taLeft;
    bnAlignLeft->setChecked(Align == TCSSItem::taLeft);
    bnAlignCenter->setChecked(Align == TCSSItem::taCenter);
    bnAlignRight->setChecked(Align == TCSSItem::taRight);
    FLoading = false;
    UpdatePreview();
}

// Writes back every control and not just the changed one, so the item matches what is shown. The
// example is redrawn last because it reads the inherited values from the items.
void TCSSTuneDialog::ControlChanged()
{
    TCSSItem* Item = FocusedItem();
    if (FLoading || !Item)
        return;
    Item->FontFace = edFontFamily->currentText();
    Item->FontSize = edFontHeight->value();
    Item->FontColor = EditColor(edFontColor);
    Item->Bkgnd = EditColor(edBackground);
    Item->BorderColor = EditColor(edBorderColor);
    Item->FontStyle = {};
    Item->FontStyle.setFlag(TCSSItem::fsBold, bnFontBold->isChecked());
    Item->FontStyle.setFlag(TCSSItem::fsItalic, bnFontItalic->isChecked());
    Item->FontStyle.setFlag(TCSSItem::fsUnderline, bnFontUnderline->isChecked());
    Item->Alignment = bnAlignRight->isChecked()    ? TCSSItem::taRight
                      : bnAlignCenter->isChecked() ? TCSSItem::taCenter
                                                   : TCSSItem::taLeft;
    UpdatePreview();
}

// Walks from Node up to its top-level ancestor and returns the first value that differs from None.
// With no colour on the node and 0x0000FF on its parent the result is 0x0000FF; if nothing on the
// way sets the field, or Node is null, it is None. The member pointer lets one walk serve both
// names and colours.
template <class T>
T TCSSTuneDialog::Inherited(QTreeWidgetItem* Node, T TCSSItem::*Field, T None) const
{
    for (; Node; Node = Node->parent())
        if (const TCSSItem* Item = ItemOf(Node); Item && !(Item->*Field == None))
            return Item->*Field;
    return None;
}

// Family and colours are looked up through the ancestors, while height, font style and alignment
// come straight from the controls, so those are not inherited in the example. Nothing is written
// to the items here.
void TCSSTuneDialog::UpdatePreview()
{
    QTreeWidgetItem* Node = Tree->currentItem();
    const QString Family = Inherited(Node, &TCSSItem::FontFace, QString());
    const TColor Color = Inherited(Node, &TCSSItem::FontColor, TCSSItem::NoColor);
    const TColor Back = Inherited(Node, &TCSSItem::Bkgnd, TCSSItem::NoColor);
    const TColor Border = Inherited(Node, &TCSSItem::BorderColor, TCSSItem::NoColor);
    const auto ToQColor = [](TColor C, QColor Default) {
        // The low byte of a TColor is red, the next green, the third blue: 0xFF8000 gives red 0,
        // green 128, blue 255.
        return C == TCSSItem::NoColor ? Default : QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
    };
    QFont Font(Family.isEmpty() ? QStringLiteral("Times New Roman") : Family);
    // A pixel size must be above zero, so a height of 0 is replaced. QFontInfo gives pixels even
    // when the dialog's font is set in points.
    Font.setPixelSize(edFontHeight->value() > 0 ? edFontHeight->value() : QFontInfo(font()).pixelSize());
    Font.setBold(bnFontBold->isChecked());
    Font.setItalic(bnFontItalic->isChecked());
    Font.setUnderline(bnFontUnderline->isChecked());
    lblExample->setFont(Font);
    QPalette Palette = lblExample->palette();
    Palette.setColor(QPalette::WindowText, ToQColor(Color, Qt::black));
    Palette.setColor(QPalette::Window, ToQColor(Back, palette().color(QPalette::Base)));
    lblExample->setPalette(Palette);
    QPalette Frame = pnExample->palette();
    // A plain box frame is drawn in the WindowText colour, so the border colour goes there.
    // Without one the frame takes the base colour, like the label's default background.
    Frame.setColor(QPalette::WindowText, ToQColor(Border, palette().color(QPalette::Base)));
    pnExample->setPalette(Frame);
    lblExample->setAlignment(bnAlignRight->isChecked()    ? Qt::AlignRight
                             : bnAlignCenter->isChecked() ? Qt::AlignHCenter
                                                          : Qt::AlignLeft);
    // Taken after the font is set, since the hint depends on it. The label is centred vertically
    // with 4 pixels left free at each side: in a panel of 300 by 60 a hint of 20 gives top 20 and
    // width 292.
    const int Height = lblExample->sizeHint().height();
    lblExample->setGeometry(4, (pnExample->height() - Height) / 2, pnExample->width() - 8, Height);
}

void TCSSTuneDialog::btnCopyClick()
{
    // The focused item is the source and is passed as const, so its controls need no reload.
    if (const TCSSItem* Item = FocusedItem())
        FCSS.CopyToSimilar(*Item);
}

// Writes to the name the sheet was loaded from; LoadSheet keeps the button off for a built-in
// style, whose name is no file. If Save raises, accept is not reached and Open does not report a
// saved sheet.
void TCSSTuneDialog::btnSaveClick()
{
    FCSS.Save(FFileName);
    accept();
}

void TCSSTuneDialog::btnSaveAsClick()
{
    TFileDialogData Data;
    Data.Title = Tr("Save css file as");
    Data.Filter = Tr("CSS files") + QStringLiteral(" (*.css)|*.css|") + Tr("Any files") + QStringLiteral(" (*.*)|*.*");
    const QString Base = FFileName.startsWith(ResourcePrefix, Qt::CaseInsensitive)
                             ? FFileName.mid(ResourcePrefix.size())
                             : ExtractFileBaseName(FFileName, true);
    Data.FileName = Base + QStringLiteral(" (") + Tr("modified") + QStringLiteral(").css");
    if (!DialogService().SaveFile(Data))
        return;
    // A name without an extension gets one: "mail" becomes "mail.css", while "mail.txt" stays.
    // FFileName has to be changed because Open hands it back to the caller as the saved file.
    FFileName = ExtractFileExt(Data.FileName).isEmpty() ? Data.FileName + QStringLiteral(".css") : Data.FileName;
    FCSS.Save(FFileName);
    accept();
}
