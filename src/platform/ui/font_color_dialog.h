#pragma once
// The font dialog of the default dialog service: Qt's font chooser with a
// colour chooser under it, as the classic font dialog offers both.

#include "platform/ui/dialog_service.h"

#include <QDialog>

class QFontDialog;
class TColorEdit;

class TFontColorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TFontColorDialog(const TFontDialogData& Data, QWidget* Parent = nullptr);

    // The font and colour as chosen so far.
    TFontDialogData Data() const;
    QFontDialog* FontChooser() const { return FFonts; }
    TColorEdit* ColorChooser() const { return FColor; }

private:
    QFontDialog* FFonts;
    TColorEdit* FColor;
};
