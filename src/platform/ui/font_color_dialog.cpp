/*
 * Stacks Qt's font chooser, a colour edit and one OK/Cancel row in a single dialog, where only
 * that row accepts or rejects.
 */
#include "platform/ui/font_color_dialog.h"

#include "platform/widgets/color_edit.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QVBoxLayout>

TFontColorDialog::TFontColorDialog(const TFontDialogData& Data, QWidget* Parent)
    : QDialog(Parent), FFonts(new QFontDialog(Data.Font, this)), FColor(new TColorEdit(this))
{
    setWindowTitle(tr("Font"));
    // The chooser is a dialog of its own; here it is only a panel.
    FFonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A QDialog is a window even when it has a parent; plain widget flags let the layout embed it.
    FFonts->setWindowFlags(Qt::Widget);
    FColor->SetSelectedColor(Data.Color);

    auto* ColorRow = new QFormLayout;
    ColorRow->addRow(tr("Color:"), FColor);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FFonts);
    Layout->addLayout(ColorRow);
    Layout->addWidget(Buttons);
}

TFontDialogData TFontColorDialog::Data() const
{
    // Read live from the two widgets, so the values say nothing about whether the user accepted.
    return {FFonts->currentFont(), FColor->SelectedColor()};
}
