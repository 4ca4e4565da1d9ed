#pragma once
// The path checks and proposals shared by the destination pages: the first
// problem of a typed path in words, a file name that collides with nothing,
// the "current folder" button of path edits and the save dialog of a
// destination file. Errors are answered as text, never raised.
//
// On this system a path may begin with "/" or with a letter (relative to
// the working folder); "\\" network forms keep their rule, a drive never
// fails, and a folder on a read-only mount counts as a CD-ROM.

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class TButtonEdit;
class TCustomProperties;
struct TFileDialogData;

class TWizardPathHelper
{
public:
    // False with the first failing rule's (translated) message in Error.
    static bool CheckPath(const QString& Path, QString& Error);
    // Whether Path lies on a file system mounted read-only (its nearest
    // existing folder decides).
    static bool IsOnReadOnlyMount(const QString& Path);
    // Text ends with "/", ":" or "\" (names a folder, not a file).
    static bool EndsWithSeparator(const QString& Text);
    // A warning about a destination that is taken all the same: a relative
    // Path (the converter resolves it against the folder it runs in), or an
    // existing Folder whose permissions let nobody write into it. Empty
    // when there is nothing to say.
    static QString DestinationWarning(const QString& Path, const QString& Folder);
};

// Shows the outcome of a path check in the line under its edit: the reason
// a path is refused, or a warning about one that is taken.
void ShowPathCheck(QLabel* Label, bool Valid, const QString& Text);

class TWizardFileHelper : public TWizardPathHelper
{
public:
    // Adds the "." button that puts the sources' folder in front of the
    // edit's file name.
    static void AddCurrentFolderButton(TButtonEdit* Edit);
    // CheckPath, then the rules of a destination file. A valid name may
    // come with a warning in Error (DestinationWarning).
    static bool CheckFileName(const QLineEdit* Edit, TCustomProperties* Options, QString& Error);
    // The save dialog for Edit's file; an accepted name replaces the text
    // (DefaultExt added when it has none). Prepare may change the dialog's
    // data before it opens. Always false.
    static bool ExecuteFileDialog(TButtonEdit* Edit, TCustomProperties* Options,
                                  const std::function<void(TFileDialogData&)>& Prepare = {});
    // "/out/report.pdf" gives "/out/report (converted).pdf".
    static QString PrepareName(const QString& FileName);
    // Proposes a file name in Folder (else the default folder) when Edit
    // holds none: empty, a folder, or a text ending with a separator.
    static void ValidateFileName(QLineEdit* Edit, TCustomProperties* Options, const QString& Folder);
};

class TWizardFolderHelper : public TWizardPathHelper
{
public:
    // Adds the "." button that puts the sources' folder into the edit.
    static void AddCurrentFolderButton(TButtonEdit* Edit);
    // CheckPath of the folder, then the write probe when it exists. A folder
    // that does not exist yet is valid. A valid folder may come with a
    // warning in Error (DestinationWarning).
    static bool CheckFolder(const QLineEdit* Edit, TCustomProperties* Options, QString& Error);
};

// Draws the captions of the path edits' buttons ("..." and "."), centred
// near the bottom, white while pressed and grey otherwise; it also keeps the
// "." button beside the edit's own button. One process-wide instance.
class TPathButtonPainter : public QObject
{
    Q_OBJECT

public:
    static TPathButtonPainter& Instance();
    // Paints Button's caption and, for an edit, places its "." button.
    void Watch(QToolButton* Button);
    void WatchEdit(TButtonEdit* Edit);
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TPathButtonPainter() = default;
};

// The clicks of the "." buttons; one instance each, made on first use.
class TFileCurrentFolderButtonExecute
{
public:
    static TFileCurrentFolderButtonExecute& Instance();
    // Edit := the sources' base folder (else the default folder) + the
    // edit's file name.
    void Execute(TButtonEdit* Edit) const;
};

class TFolderCurrentFolderButtonExecute
{
public:
    static TFolderCurrentFolderButtonExecute& Instance();
    // Edit := the sources' base folder (else the default folder) + "/".
    void Execute(TButtonEdit* Edit) const;
};

// The name of the "." button a path edit gets.
inline constexpr const char* CurrentFolderButtonName = "btnCurrentFolder";
