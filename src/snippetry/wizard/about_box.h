#pragma once
// The about box: a frameless, translucent, movable panel with the program's
// title, version and home page, and buttons to contact the maker or close.
// Which about box the program shows is a process-wide choice made at start.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>

class TGlassButton;
class QLabel;

// Called instead of the mail program when the user asks to contact us.
using TContactEmailEvent = std::function<void()>;

// Dialog result of the contact button (Close is QDialog::Rejected).
constexpr int mrYes = 6;

// The support address and the maker's home page.
inline constexpr char SupportEMail[] = "support@brevanta.com";
inline constexpr char MakerHomePage[] = "https://www.brevanta.com";

class TBaseAboutForm : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
};

// Shows an about box of one class.
using TAboutFormClass = void (*)(const TContactEmailEvent& OnContactEmail);
// The about box of the program; null until start-up registers one.
extern TAboutFormClass AboutFormClass;

// The program's version as "major.minor.release.build" from a version text
// such as "1.2.3" (missing parts are 0); "-" for an empty text. Raises
// EConvertError for a part that is not a number.
QString FormatProgramVersion(const QString& Version);

class TUniAboutDlg : public TBaseAboutForm
{
    Q_OBJECT

public:
    explicit TUniAboutDlg(QWidget* Owner = nullptr);

    // Shows the box modally; after the contact button, with a callback,
    // calls OnContactEmail.
    static void Execute(const TContactEmailEvent& OnContactEmail);

    const QString& Version() const { return FVersion; }
    // The vertical shift of the lower content.
    int YShift() const { return FYShift; }
    TGlassButton* CloseButton() const { return FCloseButton; }
    TGlassButton* ContactButton() const { return FContactButton; }
    void SetOnContactEmail(TContactEmailEvent Value) { FOnContactEmail = std::move(Value); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    void ContactClick();
    QImage DrawPicture() const;

    QString FVersion;
    int FYShift = 0;
    TContactEmailEvent FOnContactEmail;
    TGlassButton* FCloseButton = nullptr;
    TGlassButton* FContactButton = nullptr;
    QLabel* FWebSite = nullptr;
    QImage FPicture;
    QPoint FDragOffset;
};

// Makes TUniAboutDlg the program's about box and lets the command key
// "about" show it; the unregistration leaves no about box.
void RegisterAboutBox();
void UnregisterAboutBox();
