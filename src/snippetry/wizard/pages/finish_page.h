#pragma once
// "finish": the last page of a converter's own option wizard. It lists the
// destination and the described options (passwords masked), lets the user
// choose whether the originals are deleted and the destination opens, and
// writes a command file that runs the converter with the current options.

#include "snippetry/wizard/common_wizard_frame.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class THtmlLabel;

// Passed on the message bus under "cmd.params.request" while a command file
// is written; subscribers may rewrite Source and Params.
struct TCmdRequest
{
    // Source: the only file in quotes, else the base folder with the mask
    // *.* in quotes; Params empty.
    explicit TCmdRequest(TCustomProperties* AProperties);

    TCustomProperties* FProperties;  // not owned
    QString Source;
    QString Params;
};

// The subject the command-file request is published under.
inline constexpr const char* CmdParamsRequestSubject = "cmd.params.request";

// The HTML list of the destination and described options of Properties
// through the project's command keys, password values replaced by a mask.
// Empty without command keys.
QString DescribeOptions(TCustomProperties* Properties);

class TFinishWizardFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    // "Delete originals" shows only when the product has the "-do" key.
    explicit TFinishWizardFrame(QWidget* AOwner = nullptr);

    // The description (scrolled when taller than its panel) and the boxes.
    void Load() override;
    void Save() override;

    // --- virtual operations of the page
    // The only file in quotes, else the base folder with a trailing
    // separator in quotes.
    virtual QString GetCommandSource();
    // "-r" when there is a destination and it is a folder or a source lies
    // below the base folder; else empty.
    virtual QString GetCommandParams();

    // Save, then Load: the description follows the boxes.
    void cbClick();
    // Writes the command file the user names.
    void btnSaveBatClick();

    THtmlLabel* View;
    QLabel* lb1;
    QWidget* pnOptions;
    QWidget* pnCheck;
    QCheckBox* cbDeleteOriginals;
    QCheckBox* cbOpenDestination;
    QPushButton* btnSaveBat;
    // The scroll box View moves into once it is taller than pnOptions; null
    // before.
    QScrollArea* ScrollBox() const { return FScrollBox; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Moves View into a scroll box when it does not fit pnOptions.
    void FitView();

    QScrollArea* FScrollBox = nullptr;
    QWidget* FViewPanel = nullptr;
};
