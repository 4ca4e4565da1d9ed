#pragma once
// "PDFPrintFinish": the summary before printing, the printer's own settings
// dialog, and a command file that prints with the current options.

#include "snippetry/wizard/pages/pdf_print_pages.h"

#include <memory>

class QLabel;
class QPushButton;
class TFileList;
class TxAdvButton;

// The source part of a print command: the only file's full path in quotes,
// else the list's base folder with a trailing separator in quotes (the
// folder all files share when the list has no base folder).
QString PrintCommandSource(const TFileList& List);

class TWizardPDFPrintFinishFrame : public TCommonWizardPDFPrinterFrame
{
    Q_OBJECT

public:
    explicit TWizardPDFPrintFinishFrame(QWidget* AOwner = nullptr);
    ~TWizardPDFPrintFinishFrame() override;

    // The number of documents and the printer; the wizard's START in gold.
    void Load() override;

    // The printer's own settings dialog over the options; accepted, its
    // choices stand (AdvancedSetup) and its copies become the option.
    void bnSettingsClick();
    // Writes the command line of the options, after the program and the
    // sources, to a command file the user names (".bat" added to a name
    // without extension).
    void btnSaveBatClick();

    QLabel* lbDocuments;
    QLabel* lbPrinter;
    // The plain buttons; glass buttons stand in their place and pass their
    // clicks on.
    QPushButton* bnSettings;
    QPushButton* btnSaveBat;

private:
    std::unique_ptr<TxAdvButton> FSettingsButton;
    std::unique_ptr<TxAdvButton> FSaveBatButton;
};
