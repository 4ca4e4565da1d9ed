#pragma once
// The spreadsheet pages whose targets need more than a switch: fixed column
// widths (with a sample of the first source workbook), the XML export mode
// and template, the database of a database export and the SQL dialect.

#include "snippetry/options/formats/pdf/xls_format_groups.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/pages/xls_pages.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TButtonEdit;
class TRadioGroup;

// "<translated caption> (<mask>)|<mask>", one part of a dialog filter.
QString TranslatedFilter(const char* Caption, const char* Mask);

// Spreadsheet column letters of a 1-based column number ("A", "Z", "AA").
QString ColumnLetters(int Column);

// "XLSFixedWidth": a row per column with its name, a sample value and the
// width (0 shows "<auto>").
class TXLSWizardFixedWidthFrame : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardFixedWidthFrame(QWidget* AOwner = nullptr);
    void Init() override;
    // Reads the sample after the page is shown (a queued call).
    void Prepare() override;
    void Load() override;
    void Save() override;

    // Fills the rows from the first source workbook, else numbers 1 to 99;
    // a failure is shown and leaves the rows as they were.
    void ReadSample();
    int RowCount() const;
    // The row at Position, added when missing.
    QTreeWidgetItem* RowAt(int Position, const QString& Name, const QString& Value);
    int RowWidth(int Row) const;
    void SetRowWidth(int Row, int Width);
    // A typed width: trimmed, an integer, else the old width stays.
    void SetRowWidthText(int Row, const QString& Text);

    QLabel* lbCaption;
    QPushButton* btnLoadLayout;
    QWidget* pnColumns;
    QTreeWidget* View = nullptr;

private:
    void FillFromWorkbook(const QString& FileName);
    void LoadLayout();
};

// The mode and template of XML output, embedded in the XML export page.
class TXMLExportWizardFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TXMLExportWizardFrame(QWidget* Parent = nullptr);
    void Open(TXMLExportProperties* Properties, const QStringList* Fields);
    void Load();
    void Save();
    void rbClick();

    QGroupBox* gbMode;
    QRadioButton* rbDatapacket;
    QRadioButton* rbAccess;
    QRadioButton* rbTemplate;
    QWidget* pnTemplate;
    QLabel* lblTemplateFile;
    TButtonEdit* edTemplateFile;
    QPushButton* btnBuildTemplate;
    QLabel* lbEncoding;
    QLineEdit* edEncoding;
    std::function<void()> OnModeChanged;

private:
    void BuildTemplate();

    TXMLExportProperties* FProperties = nullptr;
    const QStringList* FFields = nullptr;
};

// "Build XML Scheme": a sample XML file and the template file to write.
class TXMLSampleDialog : public TCommonDialog
{
    Q_OBJECT

public:
    explicit TXMLSampleDialog(QWidget* Parent = nullptr);
    // Runs the dialog; on OK writes the template and answers true.
    bool Open(const QStringList& Fields, QString& TemplateFile);

    QLabel* lblSample;
    TButtonEdit* edSampleXML;
    QLabel* lblScheme;
    TButtonEdit* edSchemeXML;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// The template made from Sample (a missing file is an empty sample) written
// to TemplateFile; raises EFCreateError when it cannot be written.
void WriteXMLTemplate(const QStringList& Fields, const QString& Sample, const QString& TemplateFile);

// "XLSXMLExport".
class TXLSWizardXMLExportFrame : public TCommonXLSWizardFrame
{
    Q_OBJECT

public:
    explicit TXLSWizardXMLExportFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    TXMLExportWizardFrame* XMLExportWizardFrame;

private:
    QStringList FFields;
};

class TCommonAccessFileWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    void Prepare() override;

protected:
    TAccessFileProperties* FProps = nullptr;
};

// "AccessDB".
class TAccessFileDBWizardFrame : public TCommonAccessFileWizardFrame
{
    Q_OBJECT

public:
    explicit TAccessFileDBWizardFrame(QWidget* AOwner = nullptr);
    void Prepare() override;
    void Load() override;
    // Raises a silent EAbort while the database name is empty.
    void Save() override;

    QLabel* lbDatabase;
    TButtonEdit* edDatabase;
    QLabel* lbTablename;
    QLineEdit* edTableName;
};

class TCommonSQLFileWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    using TCommonWizardFrame::TCommonWizardFrame;
    void Prepare() override;

protected:
    TSQLFileProperties* FProps = nullptr;
};

// "SQLScriptType".
class TSQLScriptTypeWizardFrame : public TCommonSQLFileWizardFrame
{
    Q_OBJECT

public:
    explicit TSQLScriptTypeWizardFrame(QWidget* AOwner = nullptr);
    void Load() override;
    void Save() override;

    TRadioGroup* rgScriptType;
    QCheckBox* cbCreateTable;
};
