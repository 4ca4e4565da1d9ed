/*
 * Provides the option pages for fixed column widths, XML export, an Access database target and SQL
 * scripts, and registers each under its key. Load copies option values into the controls and Save
 * copies them back; the Access and SQL pages look up their option object in Prepare, which
 * therefore has to come first. The width page builds its list in Init and fills it from two sides,
 * the stored widths and a sample of the first source file. The sample only adds rows that are
 * still missing, so it does not overwrite stored widths already shown.
 */
#include "snippetry/wizard/pages/xls_data_pages.h"

#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/workbook/sample_workbook.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int WidthColumn = 2;
// The width is kept as a number under this role, while the cell's text is only its display form,
// so "<auto>" never has to be parsed back.
constexpr int WidthRole = Qt::UserRole;
// Upper limit of the rows measured per column, which bounds the work on large sheets.
constexpr int SampleRows = 100;
constexpr int NumberedRows = 99;
constexpr int Letters = 26;

// Restores the cursor however the sample reading ends.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy would
    // restore twice.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Only the width cells are edited; an empty editor stands for "<auto>".
class TWidthDelegate : public QStyledItemDelegate
{
public:
    // The page is also the delegate's parent and therefore outlives it, which keeps FPage valid.
    explicit TWidthDelegate(TXLSWizardFixedWidthFrame* Page) : QStyledItemDelegate(Page), FPage(Page) {}

    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        const int Width = Index.data(WidthRole).toInt();
        if (auto* Line = qobject_cast<QLineEdit*>(Editor))
            Line->setText(Width == 0 ? QString() : QString::number(Width));
    }
    // Hands the text to the page instead of writing to the model, so that the number and the
    // displayed text are set together in SetRowWidth.
    void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override
    {
        if (auto* Line = qobject_cast<QLineEdit*>(Editor))
            FPage->SetRowWidthText(Index.row(), Line->text());
    }

private:
    TXLSWizardFixedWidthFrame* FPage;
};

}  // namespace

// "Text files" and "*.txt" give "Text files (*.txt)|*.txt"; callers join several such entries with
// a bar.
QString TranslatedFilter(const char* Caption, const char* Mask)
{
    return TranslateText(QString::fromLatin1(Caption)) + QStringLiteral(" (") + QLatin1String(Mask)
           + QStringLiteral(")|") + QLatin1String(Mask);
}

// Numbers columns from 1 as spreadsheets do, in base 26 without a zero, hence the subtraction of 1
// in each step. For 28, 27 % 26 = 1 gives "B" and Rest becomes 27 / 26 = 1, which gives "A" in
// front: "AB". 26 gives "Z", and 0 gives an empty string.
QString ColumnLetters(int Column)
{
    QString Result;
    for (int Rest = Column; Rest > 0; Rest = (Rest - 1) / Letters)
        Result.prepend(QChar(u'A' + (Rest - 1) % Letters));
    return Result;
}

// ------------------------------------------------------------ XLSFixedWidth

TXLSWizardFixedWidthFrame::TXLSWizardFixedWidthFrame(QWidget* AOwner) : TCommonXLSWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Set fixed columns width"));
    QWidget* Page = Client();
    lbCaption = new QLabel(QStringLiteral("Columns"), Page);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    btnLoadLayout = new QPushButton(QStringLiteral("Load layout..."), Page);
    btnLoadLayout->setObjectName(QStringLiteral("btnLoadLayout"));
    pnColumns = new QWidget(Page);
    pnColumns->setObjectName(QStringLiteral("pnColumns"));
    auto* Top = new QHBoxLayout;
    Top->addWidget(lbCaption);
    Top->addStretch();
    Top->addWidget(btnLoadLayout);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addLayout(Top);
    Layout->addWidget(pnColumns, 1);
    // The slot's work runs inside RunGuarded, as ReadSample's does.
    connect(btnLoadLayout, &QPushButton::clicked, this, [this] { RunGuarded([this] { LoadLayout(); }); });
}

// The constructor does not create View, so the row methods, Load and Save may be used only after
// Init.
void TXLSWizardFixedWidthFrame::Init()
{
    TCommonXLSWizardFrame::Init();
    View = new QTreeWidget(pnColumns);
    View->setObjectName(QStringLiteral("View"));
    View->setRootIsDecorated(false);
    View->setAllColumnsShowFocus(true);
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    View->setHeaderLabels({TranslateText(QStringLiteral("Column")), TranslateText(QStringLiteral("Value")),
                           TranslateText(QStringLiteral("Width"))});
    // A view does not own its delegates; the page does, as the delegate's parent.
    View->setItemDelegateForColumn(WidthColumn, new TWidthDelegate(this));
    auto* Layout = new QVBoxLayout(pnColumns);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(View);
}

// The sample is read only once control is back in the event loop, so opening a large workbook does
// not hold up the preparation. Rows that a Load adds before then are kept. If the page is
// destroyed first, the queued call is dropped.
void TXLSWizardFixedWidthFrame::Prepare()
{
    TCommonXLSWizardFrame::Prepare();
    QMetaObject::invokeMethod(
        this, [this] { ReadSample(); }, Qt::QueuedConnection);
}

int TXLSWizardFixedWidthFrame::RowCount() const
{
    return View->topLevelItemCount();
}

// Returns the row at Position, or appends one if there is none yet. An existing row keeps its name
// and value, and the arguments are ignored. A new row goes to the end whatever Position says, so
// callers have to add rows in ascending order without gaps.
QTreeWidgetItem* TXLSWizardFixedWidthFrame::RowAt(int Position, const QString& Name, const QString& Value)
{
    if (Position < RowCount())
        return View->topLevelItem(Position);
    auto* Item = new QTreeWidgetItem(View, {Name, Value, QString()});
    Item->setFlags(Item->flags() | Qt::ItemIsEditable);
    // Gives the new last row its number and its "<auto>" text in one step.
    SetRowWidth(RowCount() - 1, 0);
    return Item;
}

// A row that does not exist answers 0, the same as an automatic width.
int TXLSWizardFixedWidthFrame::RowWidth(int Row) const
{
    const QTreeWidgetItem* Item = View->topLevelItem(Row);
    return Item ? Item->data(WidthColumn, WidthRole).toInt() : 0;
}

// The one place that writes a width, which keeps the stored number and the shown text in step. 0
// is shown as "<auto>", and an unknown row is ignored.
void TXLSWizardFixedWidthFrame::SetRowWidth(int Row, int Width)
{
    QTreeWidgetItem* Item = View->topLevelItem(Row);
    if (!Item)
        return;
    Item->setData(WidthColumn, WidthRole, Width);
    Item->setText(WidthColumn, Width == 0 ? QStringLiteral("<auto>") : QString::number(Width));
}

// Surrounding blanks are allowed, so " 12 " gives 12. Text that is no whole number leaves the row
// as it was.
void TXLSWizardFixedWidthFrame::SetRowWidthText(int Row, const QString& Text)
{
    bool Ok = false;
    const int Width = Text.trimmed().toInt(&Ok);
    if (Ok)
        SetRowWidth(Row, Width);
}

// A first source with an xls or xlsx extension supplies the rows from its columns. Otherwise, also
// without any source, the list is filled up to 99 rows named by their numbers, and rows already
// present stay.
void TXLSWizardFixedWidthFrame::ReadSample()
{
    const TWaitCursor Wait;
    RunGuarded([this] {
        TCustomProperties* Props = Properties();
        const QString First = Props && Props->FileCount() > 0 ? Props->List().Paths(0) : QString();
        if (!First.isEmpty() && IsFileExtIn(First, {QStringLiteral("xls"), QStringLiteral("xlsx")})) {
            FillFromWorkbook(First);
            return;
        }
        for (int Row = 1; Row <= NumberedRows; ++Row)
            if (Row > RowCount())
                RowAt(Row - 1, QString::number(Row), QString());
    });
}

void TXLSWizardFixedWidthFrame::FillFromWorkbook(const QString& FileName)
{
    const TSampleSheet Sheet = ReadSampleWorkbook(FileName);
    const int LastRow = std::min(SampleRows, Sheet.RowCount - 1);
    for (int Column = 1; Column <= Sheet.ColumnCount; ++Column) {
        // Columns that already have a row are skipped, which preserves their widths and also lets
        // the sample be read again without adding duplicates.
        if (Column <= RowCount())
            continue;
        int Longest = 0;
        for (int Row = 1; Row <= LastRow; ++Row)
            Longest = std::max(Longest, int(Sheet.Cell(Row - 1, Column - 1).size()));
        RowAt(Column - 1, ColumnLetters(Column), Sheet.Cell(0, Column - 1));
        // One is added to the longest sampled text: 12 characters suggest a width of 13. A column
        // without sampled text gets 0, the automatic width.
        SetRowWidth(Column - 1, Longest > 0 ? Longest + 1 : 0);
    }
}

void TXLSWizardFixedWidthFrame::Load()
{
    TCommonXLSWizardFrame::Load();
    TXLSFixedColumns* Columns = GetProperties()->FixedColumns();
    // With fixed columns switched off, the list stays as it is.
    if (!Columns->GetEnabled())
        return;
    // Holds back repainting while the rows are filled; it has to be switched on again below, or
    // the list would stay frozen.
    View->setUpdatesEnabled(false);
    for (int Column = 0; Column < Columns->Count(); ++Column) {
        // The value is left empty because the options hold only widths; a row that exists already
        // keeps its name and value.
        RowAt(Column, ColumnLetters(Column + 1), QString());
        SetRowWidth(Column, Columns->GetWidth(Column));
    }
    View->setUpdatesEnabled(true);
}

void TXLSWizardFixedWidthFrame::Save()
{
    TCommonXLSWizardFrame::Save();
    TXLSFixedColumns* Columns = GetProperties()->FixedColumns();
    // Cleared first so that no stored column beyond the current rows survives. Then each row is
    // written at its own index, those with width 0 included.
    Columns->Clear();
    for (int Row = 0; Row < RowCount(); ++Row)
        Columns->SetWidth(Row, RowWidth(Row));
}

void TXLSWizardFixedWidthFrame::LoadLayout()
{
    TXLSFixedColumns* Columns = GetProperties()->FixedColumns();
    TFileDialogData Data;
    Data.Title = TranslateText(QStringLiteral("Open layout file"));
    Data.Filter = TranslatedFilter("Text files", "*.txt") + u'|' + TranslatedFilter("Any files", "*.*");
    Data.FileName = Columns->OptionsFile();
    if (!DialogService().OpenFile(Data))
        return;
    // The chosen file is handed to the options first, then Load shows the columns they hold. A
    // cancelled dialog changes nothing.
    Columns->SetOptionsFile(Data.FileName);
    Load();
}

// ------------------------------------------------------------ XLSXMLExport

TXLSWizardXMLExportFrame::TXLSWizardXMLExportFrame(QWidget* AOwner) : TCommonXLSWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select XML scheme"));
    XMLExportWizardFrame = new TXMLExportWizardFrame(Client());
    XMLExportWizardFrame->setObjectName(QStringLiteral("XMLExportWizardFrame"));
    auto* Layout = new QVBoxLayout(Client());
    Layout->addWidget(XMLExportWizardFrame);
    Layout->addStretch();
}

void TXLSWizardXMLExportFrame::Load()
{
    TCommonXLSWizardFrame::Load();
    // The empty list also marks the first Load: the letters A to Z are filled in and Open is
    // called just once. The frame keeps a pointer to FFields, so the list has to be a member and
    // not a local. Save relies on a Load having come before it.
    if (FFields.isEmpty()) {
        for (char16_t Letter = u'A'; Letter <= u'Z'; ++Letter)
            FFields << QString(QChar(Letter));
        XMLExportWizardFrame->Open(GetProperties()->XMLExport(), &FFields);
    }
    XMLExportWizardFrame->Load();
}

void TXLSWizardXMLExportFrame::Save()
{
    TCommonXLSWizardFrame::Save();
    XMLExportWizardFrame->Save();
}

// ------------------------------------------------------------ AccessDB

void TCommonAccessFileWizardFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    // The pages built on this class use FProps without a null test, so Load and Save need Prepare
    // to have run.
    FProps = FindSubOptions<TAccessFileProperties>(*this, "Access");
}

TAccessFileDBWizardFrame::TAccessFileDBWizardFrame(QWidget* AOwner) : TCommonAccessFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Setup database"));
    QWidget* Page = Client();
    lbDatabase = new QLabel(QStringLiteral("Database:"), Page);
    lbDatabase->setObjectName(QStringLiteral("lbDatabase"));
    edDatabase = new TButtonEdit(Page);
    edDatabase->setObjectName(QStringLiteral("edDatabase"));
    edDatabase->SetButtonCaption(QStringLiteral("..."));
    lbTablename = new QLabel(QStringLiteral("Table name:"), Page);
    lbTablename->setObjectName(QStringLiteral("lbTablename"));
    edTableName = new QLineEdit(Page);
    edTableName->setObjectName(QStringLiteral("edTableName"));
    auto* Layout = new QVBoxLayout(Page);
    for (QWidget* Control : std::initializer_list<QWidget*>{lbDatabase, edDatabase, lbTablename, edTableName})
        Layout->addWidget(Control);
    Layout->addStretch();
    connect(edDatabase, &TButtonEdit::ButtonClick, this, [this] {
        TFileDialogData Data;
        Data.Title = TranslateText(QStringLiteral("Select access database file"));
        Data.Filter = QStringLiteral("MS Access files (*.mdb)|*.mdb|Any files (*.*)|*.*");
        Data.FileName = edDatabase->text();
        // The extension is forced on the chosen name, so a pick made through the "Any files" entry
        // is also stored with ".mdb".
        if (DialogService().OpenFile(Data))
            edDatabase->setText(ForceFileExt(Data.FileName, QStringLiteral(".mdb")));
    });
}

void TAccessFileDBWizardFrame::Prepare()
{
    TCommonAccessFileWizardFrame::Prepare();
    TCustomProperties* Main = MainProperties();
    // One table name can serve only one source, so the field appears for exactly one file and only
    // if the options offer a table name. When hidden it is still loaded and saved, so the stored
    // name is carried through.
    const bool ShowTable =
        Main && Main->FileCount() == 1 && (FProps->AvailableOptions() & TAccessFileProperties::aoTableName) != 0;
    lbTablename->setVisible(ShowTable);
    edTableName->setVisible(ShowTable);
}

void TAccessFileDBWizardFrame::Load()
{
    TCommonAccessFileWizardFrame::Load();
    edDatabase->setText(FProps->FileName());
    edTableName->setText(FProps->TableName());
}

void TAccessFileDBWizardFrame::Save()
{
    TCommonAccessFileWizardFrame::Save();
    // Both values are stored before the test, so they remain in the options even when the
    // exception is thrown.
    FProps->SetFileName(edDatabase->text());
    FProps->SetTableName(edTableName->text());
    // A database name that is empty or blank ends the save with EAbort.
    if (FProps->FileName().trimmed().isEmpty())
        throw EAbort(QStringLiteral("Properties not filled"));
}

// ------------------------------------------------------------ SQLScriptType

void TCommonSQLFileWizardFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    FProps = FindSubOptions<TSQLFileProperties>(*this, "SQL");
}

TSQLScriptTypeWizardFrame::TSQLScriptTypeWizardFrame(QWidget* AOwner) : TCommonSQLFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("SQL file properties"));
    // The items have to stay in the order of TSQLScriptType, because Load and Save convert between
    // item index and enum value by a cast: "MySQL", the fifth item, stands for value 4.
    rgScriptType = MakeRadioGroup(QStringLiteral("Script type"), "rgScriptType",
                                  {QStringLiteral("Ansi"), QStringLiteral("DB2"), QStringLiteral("Interbase"),
                                   QStringLiteral("MS SQL"), QStringLiteral("MySQL"), QStringLiteral("Oracle"),
                                   QStringLiteral("Postgress")},
                                  Client());
    cbCreateTable = MakeCheckBox(QStringLiteral("Create table"), "cbCreateTable", Client());
    auto* Layout = new QVBoxLayout(Client());
    Layout->addWidget(rgScriptType);
    Layout->addWidget(cbCreateTable);
    Layout->addStretch();
}

void TSQLScriptTypeWizardFrame::Load()
{
    TCommonSQLFileWizardFrame::Load();
    rgScriptType->SetItemIndex(int(FProps->ScriptType()));
    cbCreateTable->setChecked(FProps->CreateTable());
}

void TSQLScriptTypeWizardFrame::Save()
{
    TCommonSQLFileWizardFrame::Save();
    // The index is negative when nothing is selected; the stored script type is then kept, as a
    // cast would give a value outside the enum.
    if (rgScriptType->ItemIndex() >= 0)
        FProps->SetScriptType(TSQLFileProperties::TSQLScriptType(rgScriptType->ItemIndex()));
    FProps->SetCreateTable(cbCreateTable->isChecked());
}

// The strings are the keys under which the frames are registered, so changing one here means
// changing it wherever the page is asked for.
void RegisterXlsDataPages()
{
    RegisterWizardFrame(FrameClassOf<TXLSWizardFixedWidthFrame>(), QStringLiteral("XLSFixedWidth"));
    RegisterWizardFrame(FrameClassOf<TXLSWizardXMLExportFrame>(), QStringLiteral("XLSXMLExport"));
    RegisterWizardFrame(FrameClassOf<TAccessFileDBWizardFrame>(), QStringLiteral("AccessDB"));
    RegisterWizardFrame(FrameClassOf<TSQLScriptTypeWizardFrame>(), QStringLiteral("SQLScriptType"));
}
