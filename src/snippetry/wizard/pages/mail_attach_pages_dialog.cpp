/*
 * A modal dialog with three tabs for the finer attachment settings: which file types to convert,
 * and what to do with unsupported and with problem files. Execute opens the tabs on a mail option
 * set, runs the dialog and lets the tabs write back only after it was accepted, so cancelling
 * changes nothing. The two file handling tabs share one base class that does all loading and
 * saving; they differ in their caption and in the settings object that Bound() returns.
 */
#include "snippetry/wizard/pages/mail_attach_pages_dialog.h"

#include "platform/widgets/button_edit.h"
#include "platform/widgets/check_images.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/mail_attach_pages_help.h"
#include "snippetry/wizard/pages/option_page_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// The groups of the attachment converters, in their order, each with its
// extensions.
struct TConverterGroup
{
    // Shown as the text of the group row; it is not stored.
    const char* Caption;
    // Extensions without dots, separated by ";". The leading ";" gives an empty part that is
    // skipped when splitting, and an empty string gives a group without rows, as for "Mail" and
    // "Zip". An extension may stand in two groups: csv is under both Word and CSV.
    const char* Exts;
};
// The array size has to follow the list: an extra entry does not compile, and a missing one would
// leave a group with null strings at the end.
constexpr std::array<TConverterGroup, 12> ConverterGroups{{
    {"PDF", ";pdf;xps;oxps;pcl;pxl;px3;ps;psz;prn;plt"},
    {"HTML", ";htm;html;mht"},
    {"Word", ";doc;txt;odt;docx;rtf;wpd;docm;dot;dotx;wps;csv"},
    {"Excel", ";xls;xlsx;ods;slk"},
    {"CSV", ";csv;tsv"},
    {"XML", ";xml;json"},
    {"Image", ";bmp;tif;tiff;jpg;jpeg;gif;png"},
    {"Mail", ""},
    {"PowerPoint", ";ppt;pptx"},
    {"Visio", ";vsd;vsdx"},
    {"MSProject", ";mpp"},
    {"Zip", ""},
}};

constexpr int TreeFontSize = 10;
constexpr int MinRowHeight = 20;
constexpr int DefaultRowHeight = 22;

// Rows are two pixels higher than the check image, but an image under 20 pixels gives the fixed
// height: 24 becomes 26, and 16 becomes 22.
int TreeRowHeight()
{
    const int Height = CheckImageSize().height();
    return Height >= MinRowHeight ? Height + 2 : DefaultRowHeight;
}

// ".doc" forms of the ";"-separated entries, lower-cased.
QSet<QString> ExcludedExtensions(const QString& List)
{
    QSet<QString> Result;
    // Entries may come with or without the dot: "doc;.XLS;" gives ".doc" and ".xls". Being a set,
    // the result also folds repeated entries into one.
    for (const QString& Entry : List.split(u';', Qt::SkipEmptyParts))
        Result.insert((Entry.startsWith(u'.') ? Entry : u'.' + Entry).toLower());
    return Result;
}

// Visits the second level of the tree only; group rows are never passed on. Action must not add or
// remove rows, since the loops count by index.
template <class F>
void ForEachExtensionRow(QTreeWidget* Tree, F&& Action)
{
    for (int G = 0; G < Tree->topLevelItemCount(); ++G) {
        QTreeWidgetItem* Group = Tree->topLevelItem(G);
        for (int E = 0; E < Group->childCount(); ++E)
            Action(Group->child(E));
    }
}

}  // namespace

// ------------------------------------------------------------ tab base

TCommonMailAttachAdvancedFrame::TCommonMailAttachAdvancedFrame(QWidget* Parent) : QWidget(Parent)
{
    // The label goes into a vertical layout that this constructor installs on the frame. Derived
    // tabs append their controls through layout() and so rely on it.
    lbCaption = new QLabel(QStringLiteral("Select the file types of the attachments"), this);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->setWordWrap(true);
    (new QVBoxLayout(this))->addWidget(lbCaption);
}

// ------------------------------------------------------------ documents

TMailAttachAdvancedSelectDocsFrame::TMailAttachAdvancedSelectDocsFrame(QWidget* Parent)
    : TCommonMailAttachAdvancedFrame(Parent)
{
    tvDocs = new QTreeWidget(this);
    tvDocs->setObjectName(QStringLiteral("tvDocs"));
    tvDocs->setHeaderHidden(true);
    QFont Font = tvDocs->font();
    Font.setPointSize(TreeFontSize);
    tvDocs->setFont(Font);
    // With this policy the tree's own actions form its context menu, so addActions below supplies
    // the menu and the shortcut in one step.
    tvDocs->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* SelectAll = new QAction(QStringLiteral("Select all"), tvDocs);
    SelectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // Limits Ctrl+A to the time when the tree has the focus; it does not fire from the other
    // controls of the dialog.
    SelectAll->setShortcutContext(Qt::WidgetShortcut);
    auto* UnselectAll = new QAction(QStringLiteral("Unselect all"), tvDocs);
    tvDocs->addActions({SelectAll, UnselectAll});
    connect(SelectAll, &QAction::triggered, this, [this] { CheckAll(true); });
    connect(UnselectAll, &QAction::triggered, this, [this] { CheckAll(false); });
    cbManualSelect = MakeCheckBox(QStringLiteral("Manually select attachments for every mail"), "cbManualSelect", this);
    layout()->addWidget(tvDocs);
    layout()->addWidget(cbManualSelect);
}

void TMailAttachAdvancedSelectDocsFrame::Open(TMailProperties* Properties)
{
    TCommonMailAttachAdvancedFrame::Open(Properties);
    const QSet<QString> Excluded = ExcludedExtensions(Properties->ExcludeAttachDocuments());
    const QSize RowSize(-1, TreeRowHeight());
    // Open builds the tree from scratch, so opening the tab again does not double the rows.
    tvDocs->clear();
    for (const TConverterGroup& Group : ConverterGroups) {
        auto* GroupItem = new QTreeWidgetItem(tvDocs, {QLatin1String(Group.Caption)});
        // With auto-tristate a group that has children shows their combined state, partly checked
        // if they differ, and passes a state set on it down to them.
        GroupItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        GroupItem->setSizeHint(0, RowSize);
        // An item without a check state shows no check box, so each group gets one. This matters
        // for groups without children, which have nothing to derive a state from. It happens
        // before the children exist, so it does not untick them.
        GroupItem->setCheckState(0, Qt::Unchecked);
        for (const QString& Ext : QString::fromLatin1(Group.Exts).split(u';', Qt::SkipEmptyParts)) {
            auto* ExtItem = new QTreeWidgetItem(GroupItem, {Ext});
            ExtItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            ExtItem->setSizeHint(0, RowSize);
            // The stored list names what to leave out, so an empty list ticks every row. The dot
            // is added and the case lowered to match the form that ExcludedExtensions returns.
            ExtItem->setCheckState(0, Excluded.contains(u'.' + Ext.toLower()) ? Qt::Unchecked : Qt::Checked);
        }
    }
    tvDocs->expandAll();
    cbManualSelect->setChecked(Properties->Attach().testFlag(aotManualSelect));
}

void TMailAttachAdvancedSelectDocsFrame::Save()
{
    // The list is rebuilt from the unticked rows alone, without dots and with a ";" after each:
    // doc and txt give "doc;txt;". An extension unticked in two groups is written twice, which
    // does no harm because reading goes through a set.
    QString Excluded;
    ForEachExtensionRow(tvDocs, [&](QTreeWidgetItem* Row) {
        if (Row->checkState(0) == Qt::Unchecked)
            Excluded += Row->text(0) + u';';
    });
    FProperties->SetExcludeAttachDocuments(Excluded);
    // Starts from the stored flags, so that only aotManualSelect changes.
    TAttachOptions Attach = FProperties->Attach();
    Attach.setFlag(aotManualSelect, cbManualSelect->isChecked());
    FProperties->SetAttach(Attach);
}

void TMailAttachAdvancedSelectDocsFrame::CheckAll(bool Checked)
{
    const Qt::CheckState State = Checked ? Qt::Checked : Qt::Unchecked;
    // Setting the groups is enough, since auto-tristate hands the state on to their extension
    // rows.
    for (int G = 0; G < tvDocs->topLevelItemCount(); ++G)
        tvDocs->topLevelItem(G)->setCheckState(0, State);
}

// ------------------------------------------------------------ unsupported and problem files

TCommonMailAttachAdvancedOptionsFrame::TCommonMailAttachAdvancedOptionsFrame(QWidget* Parent)
    : TCommonMailAttachAdvancedFrame(Parent)
{
    rbSeparate = MakeRadioButton(QStringLiteral("Save as a separate file"), "rbSeparate", this);
    rbAttach = MakeRadioButton(QStringLiteral("Attach to final PDF"), "rbAttach", this);
    rbIgnore = MakeRadioButton(QStringLiteral("Ignore"), "rbIgnore", this);
    lbAttachTemplate = new QLabel(QStringLiteral("Attachment file name template:"), this);
    edAttachTemplate = new TButtonEdit(this);
    edAttachTemplate->setObjectName(QStringLiteral("edAttachTemplate"));
    edAttachTemplate->SetButtonCaption(QStringLiteral("?"));
    // The list type is spelled out because the controls have different classes, and a plain braced
    // list could not deduce a common type.
    for (QWidget* Control :
         std::initializer_list<QWidget*>{rbSeparate, rbAttach, rbIgnore, lbAttachTemplate, edAttachTemplate})
        layout()->addWidget(Control);
    // addStretch belongs to the box layout, hence the cast; it holds because the base constructor
    // installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addStretch();
    for (QRadioButton* Button : {rbSeparate, rbAttach, rbIgnore})
        connect(Button, &QRadioButton::clicked, this, [this] { UpdateTemplate(); });
    connect(edAttachTemplate, &TButtonEdit::ButtonClick, this, [] { RunGuarded(ShowAttachTemplateHelp); });
}

void TCommonMailAttachAdvancedOptionsFrame::Open(TMailProperties* Properties)
{
    // Comes first because Bound() reads FProperties, which this function does not set itself.
    TCommonMailAttachAdvancedFrame::Open(Properties);
    const TMailAttachProperties* Attach = Bound();
    rbAttach->setVisible(Properties->ConvertType() == mctPDF);
    // isHidden reflects the setVisible call above even though the dialog is not on screen yet.
    // isVisible would still be false here, since Execute calls Open before exec.
    rbAttach->setChecked(!rbAttach->isHidden() && Attach->Options().testFlag(aotAttachPDF));
    edAttachTemplate->setText(Attach->FileNameTemplate());
    // Attaching goes before saving, and ignoring is what is left. With aotAttachPDF and aotSave
    // both stored, a PDF target selects rbAttach and any other target selects rbSeparate.
    rbSeparate->setChecked(!rbAttach->isChecked() && Attach->Options().testFlag(aotSave));
    rbIgnore->setChecked(!rbAttach->isChecked() && !rbSeparate->isChecked());
    UpdateTemplate();
}

void TCommonMailAttachAdvancedOptionsFrame::Save()
{
    TMailAttachProperties* Attach = Bound();
    TAttachOptions Options = Attach->Options();
    // Both flags follow the buttons, so at most one of them is set; "Ignore" clears both. The
    // other flags of this settings object are kept.
    Options.setFlag(aotAttachPDF, rbAttach->isChecked());
    Options.setFlag(aotSave, rbSeparate->isChecked());
    Attach->SetOptions(Options);
    Attach->SetFileNameTemplate(edAttachTemplate->text());
}

void TCommonMailAttachAdvancedOptionsFrame::UpdateTemplate()
{
    lbAttachTemplate->setEnabled(rbSeparate->isChecked());
    edAttachTemplate->setEnabled(rbSeparate->isChecked());
}

TMailAttachAdvancedOptionsUnsupportedFrame::TMailAttachAdvancedOptionsUnsupportedFrame(QWidget* Parent)
    : TCommonMailAttachAdvancedOptionsFrame(Parent)
{
    lbCaption->setText(QStringLiteral("What we need to do with unsupported documents (e.g. video files)?"));
}

// The hook through which the base class finds its settings: Open reads from this object and Save
// writes to it, so the tab needs no loading code of its own.
TMailAttachProperties* TMailAttachAdvancedOptionsUnsupportedFrame::Bound() const
{
    return FProperties->UnsupportedAttach();
}

TMailAttachAdvancedOptionsProblemFrame::TMailAttachAdvancedOptionsProblemFrame(QWidget* Parent)
    : TCommonMailAttachAdvancedOptionsFrame(Parent)
{
    lbCaption->setText(
        QStringLiteral("What we need to do with problem documents (e.g. password protected or corrupted)?"));
}

// Same role as in the tab for unsupported files, but with a separate settings object, so the two
// tabs can hold different choices.
TMailAttachProperties* TMailAttachAdvancedOptionsProblemFrame::Bound() const
{
    return FProperties->ProblemAttach();
}

// ------------------------------------------------------------ dialog

TMailAttachAdvancedDialog::TMailAttachAdvancedDialog(QWidget* Parent) : TCommonStandardDialog(Parent)
{
    setWindowTitle(QStringLiteral("Mail attachments advanced"));
    Tabs = new QTabWidget(pnBkgnd);
    DocsFrame = new TMailAttachAdvancedSelectDocsFrame(Tabs);
    UnsupportedFrame = new TMailAttachAdvancedOptionsUnsupportedFrame(Tabs);
    ProblemFrame = new TMailAttachAdvancedOptionsProblemFrame(Tabs);
    Tabs->addTab(DocsFrame, QStringLiteral("Documents to convert"));
    Tabs->addTab(UnsupportedFrame, QStringLiteral("Unsupported files types"));
    Tabs->addTab(ProblemFrame, QStringLiteral("Problem files"));
    auto* Layout = new QVBoxLayout(pnBkgnd);
    Layout->addWidget(Tabs);
}

void TMailAttachAdvancedDialog::Open(TMailProperties* Properties)
{
    // The dialog starts on the documents tab, whichever tab was current before.
    Tabs->setCurrentIndex(0);
    DocsFrame->Open(Properties);
    UnsupportedFrame->Open(Properties);
    ProblemFrame->Open(Properties);
}

// The only place where the dialog writes to the options. Open must have run before, as the tabs
// save to the option set they were opened with.
void TMailAttachAdvancedDialog::SaveTabs()
{
    DocsFrame->Save();
    UnsupportedFrame->Save();
    ProblemFrame->Save();
}

// Returns true if the user accepted and the tabs were saved. A new dialog is built for each call,
// so no state carries over from an earlier one; exec blocks until it is closed.
bool TMailAttachAdvancedDialog::Execute(TMailProperties* Properties)
{
    TMailAttachAdvancedDialog Dialog(QApplication::activeWindow());
    Dialog.Open(Properties);
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    Dialog.SaveTabs();
    return true;
}
