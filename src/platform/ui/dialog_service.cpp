/*
 * Runs the Qt dialogs behind IDialogService and holds the one installed service for the process.
 * DialogService looks up that slot on each call and falls back to a static default when it is
 * null; SetDialogService swaps the slot and also routes colour picking through it. The dialog
 * methods give up before building a dialog when the session is not interactive, and they write to
 * the caller's data only once the user has accepted.
 */
#include "platform/ui/dialog_service.h"

#include "platform/ui/file_filter.h"
#include "platform/ui/font_color_dialog.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/interactive_session.h"
#include "platform/widgets/qt_colors.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

#include <algorithm>

namespace {

QWidget* DialogParent()
{
    return QApplication::activeWindow();
}

bool RunFileDialog(TFileDialogData& Data, QFileDialog::AcceptMode Mode)
{
    QFileDialog Dialog(DialogParent(), Data.Title);
    Dialog.setAcceptMode(Mode);
    if (Mode == QFileDialog::AcceptSave)
        Dialog.setFileMode(QFileDialog::AnyFile);
    else
        Dialog.setFileMode(Data.AllowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList Filters = QtNameFilters(Data.Filter);
    if (!Filters.isEmpty()) {
        Dialog.setNameFilters(Filters);
        // FilterIndex is 1-based and may be out of range: with three filters, 0 selects the first
        // and 5 the third.
        Dialog.selectNameFilter(Filters[std::clamp(Data.FilterIndex, 1, int(Filters.size())) - 1]);
    }
    QString Folder = Data.InitialDir;
    // A preset such as "/tmp/a.txt" opens in "/tmp"; a bare name gives no folder, so the dialog
    // keeps its own.
    if (Folder.isEmpty() && Data.FileName.contains(QLatin1Char('/')))
        Folder = QFileInfo(Data.FileName).absolutePath();
    if (!Folder.isEmpty())
        Dialog.setDirectory(Folder);
    if (!Data.FileName.isEmpty())
        Dialog.selectFile(Data.FileName);
    QString Suffix = Data.DefaultExt;
    // ".txt" and "txt" give the same suffix.
    if (Suffix.startsWith(QLatin1Char('.')))
        Suffix.remove(0, 1);
    Dialog.setDefaultSuffix(Suffix);
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, !Data.OverwritePrompt);

    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    Data.FileNames = Dialog.selectedFiles();
    Data.FileName = Data.FileNames.first();
    // The chosen filter is found again by its text, so of two identical filters the first is
    // reported. When nothing matches, as with an empty filter list, FilterIndex keeps its preset.
    if (const qsizetype Index = Filters.indexOf(Dialog.selectedNameFilter()); Index >= 0)
        Data.FilterIndex = int(Index) + 1;
    return true;
}

// Without a screen nobody could answer a dialog: every one counts as cancelled.
class TQtDialogService : public IDialogService
{
public:
    bool OpenFile(TFileDialogData& Data) override
    {
        return InteractiveSession() && RunFileDialog(Data, QFileDialog::AcceptOpen);
    }

    bool SaveFile(TFileDialogData& Data) override
    {
        return InteractiveSession() && RunFileDialog(Data, QFileDialog::AcceptSave);
    }

    bool SelectFolder(const QString& Title, QString& Folder) override
    {
        if (!InteractiveSession())
            return false;
        const QString Chosen = QFileDialog::getExistingDirectory(DialogParent(), Title, Folder);
        if (Chosen.isEmpty())
            return false;
        Folder = Chosen;
        return true;
    }

    bool ChooseFont(TFontDialogData& Data) override
    {
        if (!InteractiveSession())
            return false;
        TFontColorDialog Dialog(Data, DialogParent());
        if (Dialog.exec() != QDialog::Accepted)
            return false;
        Data = Dialog.Data();
        return true;
    }

    bool ChooseColor(TColor& Color) override
    {
        if (!InteractiveSession())
            return false;
        // A negative colour is not converted; the chooser starts at black instead.
        const QColor Preset = Color < 0 ? QColor(Qt::black) : ToQColor(Color);
        const QColor Chosen = QColorDialog::getColor(Preset, DialogParent());
        // Qt reports a cancelled colour dialog as an invalid colour.
        if (!Chosen.isValid())
            return false;
        Color = ToTColor(Chosen);
        return true;
    }
};

// The slot is a function-local static, created on first use, so it is ready even for callers that
// run during static initialisation. Null means the default service is in use.
std::unique_ptr<IDialogService>& Installed()
{
    static std::unique_ptr<IDialogService> Service;
    return Service;
}

}  // namespace

IDialogService& DialogService()
{
    static TQtDialogService Default;
    if (Installed())
        return *Installed();
    return Default;
}

void PickColorsThroughDialogService()
{
    // The lambda asks for the service at the moment of picking, so a service installed later is
    // used without setting the picker again.
    SetColorPicker([](QWidget*, TColor& Color) { return DialogService().ChooseColor(Color); });
}

std::unique_ptr<IDialogService> SetDialogService(std::unique_ptr<IDialogService> Service)
{
    PickColorsThroughDialogService();
    // After the swap Service holds the former one, which now belongs to the caller. References
    // obtained earlier from DialogService stay valid only while that object is kept.
    std::swap(Installed(), Service);
    return Service;
}

std::unique_ptr<IDialogService> CreateQtDialogService()
{
    return std::make_unique<TQtDialogService>();
}
