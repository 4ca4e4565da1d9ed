#pragma once
// Four pages of the mail product: "MailFilter" (which messages are
// converted), "MailFields" (which message fields are exported),
// "MailHTMLOptions" and "MailTextOptions".

#include "platform/core/errors.h"
#include "snippetry/wizard/pages/mail_attach_pages_common.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;

// A check box of a field that no mail field answers.
DECLARE_EXCEPTION(EMailFieldError, Exception)

// A date picker with its own check box: unchecked means "no date".
class TCheckedDateEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TCheckedDateEdit(QWidget* Parent = nullptr);

    bool Checked() const;
    void SetChecked(bool Value);
    QDate Date() const;
    void SetDate(const QDate& Value);

    QCheckBox* Check;
    QDateEdit* Edit;
};

class TMailWizardFilterFrame : public TMailWizardCommonFrame
{
    Q_OBJECT

public:
    explicit TMailWizardFilterFrame(QWidget* AOwner = nullptr);

    void Prepare() override;
    void Load() override;
    void Save() override;

    QCheckBox* cbEnabled;
    QLineEdit* edtSender;
    QLineEdit* edtRecipient;
    QLineEdit* edtSubject;
    QLineEdit* edtBody;
    QComboBox* cbAttach;
    QGroupBox* gbDates;
    TCheckedDateEdit* edFromdate;
    TCheckedDateEdit* edToDate;
    QComboBox* cbQuickDates;

private:
    // The controls below the separator follow cbEnabled.
    void UpdateEnabled();

    QWidget* FFilterPanel;
};

class TMailWizardItemsFrame : public TMailWizardCommonFrame
{
    Q_OBJECT

public:
    explicit TMailWizardItemsFrame(QWidget* AOwner = nullptr);

    void Load() override;
    // Without any field the user confirms an attachments-only conversion;
    // anything but OK stays on the page (silent abort "No field defined").
    void Save() override;

    // The field of a check box of cgItems: "mit" + its name without "cb".
    static TMailFieldType FieldOf(const QCheckBox* Box);

    QGroupBox* cgItems;
    QCheckBox* cbSender;
    QCheckBox* cbRecipient;
    QCheckBox* cbCC;
    QCheckBox* cbDate;
    QCheckBox* cbSubject;
    QCheckBox* cbBody;
    QCheckBox* cbDateUTC;
    QCheckBox* cbBCC;
    QCheckBox* cbSenderIP;
    QCheckBox* cbDisableInet;
    QCheckBox* cbRFCHeaders;

private:
    QList<QCheckBox*> FieldBoxes() const;
    void UpdateEnabled();
};

class TMailWizardHTMLOptionsFrame : public TMailWizardCommonFrame
{
    Q_OBJECT

public:
    explicit TMailWizardHTMLOptionsFrame(QWidget* AOwner = nullptr);

    void Load() override;
    void Save() override;

    QCheckBox* cbBuiltInImages;
};

class TMailWizardTextOptionsFrame : public TMailWizardCommonFrame
{
    Q_OBJECT

public:
    explicit TMailWizardTextOptionsFrame(QWidget* AOwner = nullptr);

    void Prepare() override;
    void Load() override;
    void Save() override;

    QCheckBox* cbUseHTMLBody;
    QComboBox* cbCodepage;
};
