/*
 * Checks the destination path a user types, proposes a file name when there is none, and drives
 * the "." button beside a path edit. A path passes the general rules of CheckPath first, then the
 * file or folder rules, and the first rule that fails supplies the translated message; an accepted
 * path may still carry a warning in the same Error string. The proposal of a name reuses the file
 * rules to notice a collision and rename. The "." buttons rely on one shared event filter, which
 * paints their captions and moves them when their edit is resized.
 */
#include "snippetry/wizard/pages/wizard_file_helper.h"

#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/pages/format_frame_manager.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>

#include <sys/statvfs.h>

namespace {

constexpr int CurrentFolderButtonWidth = 19;
// A proposal is renamed at most this often before it is left as it is.
constexpr int MaxProposalRenames = 100;
const QColor PressedCaptionColor(Qt::white);
const QColor CaptionColor(128, 128, 128);
const QColor ErrorColor(Qt::red);
const QColor WarningColor(0xB0, 0x5A, 0x00);

// The kinds stand in the order they are tested. ValidateFileName needs them apart: a new name can
// cure FolderExists and ConvertToItself, but not the others.
enum class TFileNameProblem
{
    None,
    Path,
    NoFileName,
    NotWritable,
    FolderExists,
    ConvertToItself
};

// Control characters such as tab and line break are refused along with the listed signs. Slash,
// backslash and colon pass, because the rules for separators and network paths deal with them.
bool IsInvalidPathChar(QChar Ch)
{
    return Ch.unicode() < 0x20 || QStringView(u"\"<>|*?").contains(Ch);
}

// QChar::isLetter would take letters of every script; here a path that begins with "é" is not
// accepted.
bool IsLatinLetter(QChar Ch)
{
    return (Ch >= u'A' && Ch <= u'Z') || (Ch >= u'a' && Ch <= u'z');
}

// An empty or not yet existing folder gives false, so a path into a folder still to be created is
// not refused on this ground.
bool IsFolderNotWritable(const QString& Folder)
{
    return !Folder.isEmpty() && QFileInfo(Folder).isDir() && IsFolderReadOnly(Folder);
}

// Returns the first problem found and puts its message in Error; without a problem Error is
// cleared. With null Options the comparison with the source files is left out.
TFileNameProblem FileNameProblem(const QString& Text, TCustomProperties* Options, QString& Error)
{
    // CheckPath has already written its message, so this case must leave before Error is set again
    // at the end.
    if (!TWizardPathHelper::CheckPath(Text, Error))
        return TFileNameProblem::Path;
    QString Message;
    TFileNameProblem Problem = TFileNameProblem::None;
    if (TWizardPathHelper::EndsWithSeparator(Text)) {
        Problem = TFileNameProblem::NoFileName;
        Message = QStringLiteral("Please, point out the file name");
    } else if (IsFolderNotWritable(ExtractFolderPart(Text))) {
        Problem = TFileNameProblem::NotWritable;
        Message = QStringLiteral("Can not create files in this folder");
    } else if (QFileInfo(Text).isDir()) {
        Problem = TFileNameProblem::FolderExists;
        Message = QStringLiteral("The folder with such name already exists");
    } else if (Options) {
        const TFileList& List = Options->List();
        for (int I = 0; I < List.Count(); ++I) {
            // Case is ignored, so "/in/A.pdf" collides with the source "/in/a.pdf".
            if (List.Paths(I).compare(Text, Qt::CaseInsensitive) == 0) {
                Problem = TFileNameProblem::ConvertToItself;
                Message = QStringLiteral("Can not convert file to itself");
                break;
            }
        }
    }
    Error = Message.isEmpty() ? QString() : TranslateText(Message);
    return Problem;
}

// Both "pdf" and ".pdf" give ".pdf"; an empty extension stays empty, so no lone dot ends up behind
// a name.
QString DotExt(const QString& Ext)
{
    return Ext.isEmpty() || Ext.startsWith(u'.') ? Ext : u'.' + Ext;
}

// The folder the "." buttons put in: the sources' base folder, else the
// default folder.
QString CurrentFolderOf(const TButtonEdit* Edit)
{
    // The edit may have no owning page, or the page no options; both cases end at DefaultFolder.
    const TCommonWizardFrame* Page = OwningWizardFrame(Edit);
    const TCustomProperties* Options = Page ? Page->Properties() : nullptr;
    const QString Base = Options ? Options->List().BasePath() : QString();
    return Base.isEmpty() ? DefaultFolder : Base;
}

// The button is a child of the edit: it is destroyed with it, and PlaceFolderButton finds it there
// by its object name.
QToolButton* AddFolderButton(TButtonEdit* Edit)
{
    auto* Button = new QToolButton(Edit);
    Button->setObjectName(QString::fromLatin1(CurrentFolderButtonName));
    Button->setText(QStringLiteral("."));
    Button->setCursor(Qt::ArrowCursor);
    // A click must not take the keyboard focus out of the edit.
    Button->setFocusPolicy(Qt::NoFocus);
    TPathButtonPainter& Painter = TPathButtonPainter::Instance();
    Painter.Watch(Edit->Button());
    Painter.Watch(Button);
    // This comes last because it places the button at once, which needs the name set above.
    Painter.WatchEdit(Edit);
    return Button;
}

// Puts the "." button directly left of the edit's own button and widens the right text margin so
// that typed text stops before both. In an edit 200 wide whose own button starts at 180, the "."
// button starts at 161 and the margin becomes 39.
void PlaceFolderButton(TButtonEdit* Edit)
{
    auto* Button = Edit->findChild<QToolButton*>(QString::fromLatin1(CurrentFolderButtonName));
    if (!Button)
        return;
    const QRect Own = Edit->Button()->geometry();
    Button->setGeometry(Own.x() - CurrentFolderButtonWidth, Own.y(), CurrentFolderButtonWidth, Own.height());
    const QMargins Margins = Edit->textMargins();
    Edit->setTextMargins(Margins.left(), Margins.top(), Edit->width() - Button->x(), Margins.bottom());
}

}  // namespace

// ------------------------------------------------------------ paths

bool TWizardPathHelper::CheckPath(const QString& Path, QString& Error)
{
    // The order of the tests matters. The empty test comes first so that Path[0] exists for the
    // later ones, and the size is tested before Path[1] is read. A path starting with two
    // backslashes and at least one more character passes the network rule, one with a single
    // leading backslash fails it. Network paths skip the mount test.
    QString Message;
    if (Path.trimmed().isEmpty())
        Message = QStringLiteral("File name can not be empty");
    else if (std::any_of(Path.begin(), Path.end(), IsInvalidPathChar))
        Message = QStringLiteral("Invalid characters in the path");
    else if (!IsLatinLetter(Path[0]) && Path[0] != u'\\' && Path[0] != u'/')
        Message = QStringLiteral("Invalid path");
    else if (Path[0] == u'\\' && (Path.size() < 3 || Path[1] != u'\\'))
        Message = QStringLiteral("Invalid network path");
    else if (Path[0] != u'\\' && IsOnReadOnlyMount(Path))
        Message = QStringLiteral("Can not write files to CD-ROM");
    Error = Message.isEmpty() ? QString() : TranslateText(Message);
    return Message.isEmpty();
}

QString TWizardPathHelper::DestinationWarning(const QString& Path, const QString& Folder)
{
    // At most one warning is given, and a relative path takes precedence over the folder's
    // permissions.
    if (!IsAbsolutePath(Path.trimmed()))
        return TranslateText(QStringLiteral("Relative path: the converter takes it from the folder it runs in"));
    const QFileInfo Info(Folder);
    // the mode bits, not the current user's rights: the administrator
    // passes the write probe of any folder
    const QFile::Permissions Write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A folder with mode 0555 has no write bit and gets the warning; one with 0755 does not,
    // whoever runs the program.
    if (!Folder.isEmpty() && Info.isDir() && !(Info.permissions() & Write))
        return TranslateText(QStringLiteral("Nobody may write into this folder but the administrator"));
    return {};
}

void ShowPathCheck(QLabel* Label, bool Valid, const QString& Text)
{
    QPalette Colours = Label->palette();
    // WindowText is the role a label draws its text with; the other colours of the palette stay as
    // they were.
    Colours.setColor(QPalette::WindowText, Valid ? WarningColor : ErrorColor);
    Label->setPalette(Colours);
    Label->setText(Text);
}

bool TWizardPathHelper::EndsWithSeparator(const QString& Text)
{
    return Text.endsWith(u'/') || Text.endsWith(u':') || Text.endsWith(u'\\');
}

bool TWizardPathHelper::IsOnReadOnlyMount(const QString& Path)
{
    // For "/mnt/disc/new/a.pdf", where only "/mnt/disc" exists, the climb passes "/mnt/disc/new"
    // and asks about "/mnt/disc". A relative path is first resolved against the working folder.
    QString Folder = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
    // the nearest folder that exists; cleanPath ends the climb at "/"
    while (!QFileInfo(Folder).isDir()) {
        const QString Up = QFileInfo(Folder).path();
        // The parent of the root is the root itself, so without this test the loop could run
        // forever.
        if (Up == Folder)
            return false;
        Folder = Up;
    }
    struct statvfs Info;
    // If the file system can't be queried, the path counts as writable.
    return ::statvfs(QFile::encodeName(Folder).constData(), &Info) == 0 && (Info.f_flag & ST_RDONLY) != 0;
}

// ------------------------------------------------------------ files

void TWizardFileHelper::AddCurrentFolderButton(TButtonEdit* Edit)
{
    QToolButton* Button = AddFolderButton(Edit);
    // Edit is the context object, so the connection ends with it and the captured pointer is not
    // used after its death.
    QObject::connect(Button, &QToolButton::clicked, Edit,
                     [Edit] { TFileCurrentFolderButtonExecute::Instance().Execute(Edit); });
}

bool TWizardFileHelper::CheckFileName(const QLineEdit* Edit, TCustomProperties* Options, QString& Error)
{
    if (FileNameProblem(Edit->text(), Options, Error) != TFileNameProblem::None)
        return false;
    // From here Error holds a warning or nothing, so callers must judge by the return value and
    // not by whether Error is empty.
    Error = DestinationWarning(Edit->text(), ExtractFolderPart(Edit->text()));
    return true;
}

bool TWizardFileHelper::ExecuteFileDialog(TButtonEdit* Edit, TCustomProperties* Options,
                                          const std::function<void(TFileDialogData&)>& Prepare)
{
    // The dot is cut off because the filter adds "*." itself: "pdf" and ".pdf" both lead to "pdf
    // files (*.pdf)|*.pdf", followed by the entry for any file.
    const QString Ext = Options ? DotExt(Options->DefaultExt).mid(1) : QString();
    TFileDialogData Data;
    Data.InitialDir = ExtractFolderPart(Edit->text());
    Data.FileName = ExtractNamePart(Edit->text());
    Data.Filter = TranslateText(QStringLiteral("%s files")).replace(QStringLiteral("%s"), Ext) + QStringLiteral(" (*.")
                  + Ext + QStringLiteral(")|*.") + Ext + u'|' + TranslateText(QStringLiteral("Any file (*.*)"))
                  + QStringLiteral("|*.*");
    // Runs after all fields are filled, so the caller can replace any of them.
    if (Prepare)
        Prepare(Data);
    if (DialogService().SaveFile(Data))
        Edit->setText(Ext.isEmpty() ? Data.FileName : ForceFileExt(Data.FileName, Ext));
    return false;
}

QString TWizardFileHelper::PrepareName(const QString& FileName)
{
    return ExtractFileBaseName(FileName, true) + QStringLiteral(" (") + TranslateText(QStringLiteral("converted"))
           + u')' + ExtractFileExt(FileName);
}

void TWizardFileHelper::ValidateFileName(QLineEdit* Edit, TCustomProperties* Options, const QString& Folder)
{
    // Text that already names a file is left alone, even if CheckFileName would refuse it.
    const QString Text = Edit->text();
    if (!Text.isEmpty() && !EndsWithSeparator(Text) && !QFileInfo(Text).isDir())
        return;
    const QString Ext = Options ? DotExt(Options->DefaultExt) : QString();
    const TFileList* List = Options ? &Options->List() : nullptr;
    QString Name;
    if (List && List->Count() > 0) {
        // a source below the base folder's subfolder names the output after
        // that subfolder
        const QString Relative = List->Files(0);
        // With "in/scans/a.tif" as the first source the proposal is "scans"; with plain "a.tif"
        // there is no folder part and the file's own name is used.
        Name = ExtractNamePart(ExcludeTrailingPathSeparator(ExtractFolderPart(Relative)));
        if (Name.isEmpty())
            Name = ExtractNamePart(Relative);
    }
    if (Name.isEmpty())
        Name = TranslateText(QStringLiteral("converted"));
    Name = ExtractFileBaseName(Name, false) + Ext;
    const QString Into = Folder.isEmpty() ? DefaultFolder : Folder;
    Edit->setText(Into.isEmpty() ? Name : IncludeTrailingPathSeparator(Into) + Name);
    QString Error;
    // Each pass that finds a collision adds one more "(converted)": after two, "a.pdf" has become
    // "a (converted) (converted).pdf". Any other problem ends the loop, since renaming would not
    // remove it.
    for (int Renames = 0; Renames < MaxProposalRenames; ++Renames) {
        const TFileNameProblem Problem = FileNameProblem(Edit->text(), Options, Error);
        if (Problem != TFileNameProblem::ConvertToItself && Problem != TFileNameProblem::FolderExists)
            return;
        Edit->setText(PrepareName(Edit->text()));
    }
}

// ------------------------------------------------------------ folders

void TWizardFolderHelper::AddCurrentFolderButton(TButtonEdit* Edit)
{
    QToolButton* Button = AddFolderButton(Edit);
    QObject::connect(Button, &QToolButton::clicked, Edit,
                     [Edit] { TFolderCurrentFolderButtonExecute::Instance().Execute(Edit); });
}

bool TWizardFolderHelper::CheckFolder(const QLineEdit* Edit, TCustomProperties*, QString& Error)
{
    if (!CheckPath(IncludeTrailingPathSeparator(Edit->text()), Error))
        return false;
    if (IsFolderNotWritable(Edit->text())) {
        Error = TranslateText(QStringLiteral("Can not create files in this folder"));
        return false;
    }
    // The text serves both as the path and as the folder, so a relative folder is reported as
    // relative before its permissions are looked at.
    Error = DestinationWarning(Edit->text(), Edit->text());
    return true;
}

// ------------------------------------------------------------ the "." buttons

TPathButtonPainter& TPathButtonPainter::Instance()
{
    // Created on first use and kept until the process ends, so it outlives the pages whose widgets
    // it filters.
    static TPathButtonPainter Painter;
    return Painter;
}

void TPathButtonPainter::Watch(QToolButton* Button)
{
    Button->installEventFilter(this);
}

void TPathButtonPainter::WatchEdit(TButtonEdit* Edit)
{
    Edit->installEventFilter(this);
    PlaceFolderButton(Edit);
}

// Returns true only after painting a tool button, which keeps the button from painting itself over
// the result. Resize events are passed on, because the widget still has to handle them.
bool TPathButtonPainter::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Resize) {
        // The call is queued with the edit as its context, so it is dropped if the edit is
        // destroyed first.
        if (auto* Edit = qobject_cast<TButtonEdit*>(Watched)) {
            // the edit places its own button when the resize reaches it
            QMetaObject::invokeMethod(
                Edit, [Edit] { PlaceFolderButton(Edit); }, Qt::QueuedConnection);
        }
        return false;
    }
    auto* Button = qobject_cast<QToolButton*>(Watched);
    if (!Button || Event->type() != QEvent::Paint)
        return false;
    QPainter Painter(Button);
    QStyleOptionToolButton Option;
    Option.initFrom(Button);
    Option.state |= Button->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    Option.subControls = QStyle::SC_ToolButton;
    // The option carries no text, so the style draws the button's body and the caption comes from
    // drawText below.
    Option.features = QStyleOptionToolButton::None;
    Button->style()->drawComplexControl(QStyle::CC_ToolButton, &Option, &Painter, Button);
    Painter.setPen(Button->isDown() ? PressedCaptionColor : CaptionColor);
    // Taking two pixels off the bottom lifts the caption from the edge.
    Painter.drawText(Button->rect().adjusted(0, 0, 0, -2), Qt::AlignHCenter | Qt::AlignBottom, Button->text());
    return true;
}

TFileCurrentFolderButtonExecute& TFileCurrentFolderButtonExecute::Instance()
{
    static TFileCurrentFolderButtonExecute Handler;
    return Handler;
}

void TFileCurrentFolderButtonExecute::Execute(TButtonEdit* Edit) const
{
    // Only the folder changes: with the base folder "/in", "/old/a.pdf" becomes "/in/a.pdf".
    Edit->setText(IncludeTrailingPathSeparator(CurrentFolderOf(Edit)) + ExtractNamePart(Edit->text()));
}

TFolderCurrentFolderButtonExecute& TFolderCurrentFolderButtonExecute::Instance()
{
    static TFolderCurrentFolderButtonExecute Handler;
    return Handler;
}

void TFolderCurrentFolderButtonExecute::Execute(TButtonEdit* Edit) const
{
    Edit->setText(IncludeTrailingPathSeparator(CurrentFolderOf(Edit)));
}
