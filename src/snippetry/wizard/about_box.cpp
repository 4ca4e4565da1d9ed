/*
 * Shows the program's about box as a frameless window painted from one prepared image. The
 * constructor works out the version, places the link and the two buttons, and last renders the
 * shadow, panel and fixed texts into FPicture; painting then only copies that image. Execute runs
 * the box modally and decides what follows the contact button. As the window has no title bar, the
 * mouse handlers move it. Registration installs Execute as the program's about box and connects
 * the command key hook.
 */
#include "snippetry/wizard/about_box.h"

#include "platform/core/errors.h"
#include "platform/core/shell_service.h"
#include "platform/widgets/glass_button.h"
#include "platform/widgets/qt_colors.h"
#include "snippetry/foundation/small_utilities.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/wizard/help_module.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

TAboutFormClass AboutFormClass = nullptr;

namespace {

constexpr int ClientWidth = 458;
constexpr int ClientHeight = 324;
// Room around the panel for its shadow.
constexpr int ShadowMargin = 6;

constexpr TColor WebSiteColor = 0xF5D788;
constexpr TColor TitleColor = 0xEBBC47;
constexpr TColor CloseColor = 0xD3D3D3;
constexpr TColor ContactColor = 0x1A9FFF;
const QColor PanelColor(0x24, 0x2B, 0x36);
const QColor TextColor(0xF0, 0xF0, 0xF0);

QFont AboutFont(int PointSize, bool Light = false)
{
    QFont Font(Light ? QStringLiteral("Calibri Light") : QStringLiteral("Calibri"));
    Font.setStyleHint(QFont::SansSerif);
    Font.setPointSize(PointSize);
    return Font;
}

// A glass button in Color: bold white text, 12 points below a height of
// 25 and 14 points otherwise.
TGlassButton* MakeButton(QWidget* Parent, const QString& Caption, const QRect& Bounds, TColor Color)
{
    auto* Plain = new QPushButton(Caption, Parent);
    Plain->setGeometry(Bounds);
    TGlassButton* Button = TxAdvButton(Plain, Color).Button();
    QFont Font = AboutFont(Bounds.height() < 25 ? 12 : 14, true);
    Font.setBold(true);
    Button->setFont(Font);
    Button->setCursor(Qt::PointingHandCursor);
    return Button;
}

}  // namespace

QString FormatProgramVersion(const QString& Version)
{
    const QString Text = Version.trimmed();
    if (Text.isEmpty())
        return QStringLiteral("-");
    const QStringList Parts = Text.split(u'.');
    if (Parts.size() > 4)
        throw EConvertError(QStringLiteral("'%1' is not a valid version").arg(Text));
    QStringList Numbers;
    for (const QString& Part : Parts) {
        bool Ok = false;
        const uint Number = Part.toUInt(&Ok);
        if (!Ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid version").arg(Text));
        Numbers << QString::number(Number);
    }
    while (Numbers.size() < 4)
        Numbers << QStringLiteral("0");
    return Numbers.join(u'.');
}

TUniAboutDlg::TUniAboutDlg(QWidget* Owner) : TBaseAboutForm(Owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Lets what lies behind the window show through the transparent margin of FPicture, so the
    // shadow blends into it.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(ClientWidth, ClientHeight);
    setWindowTitle(QApplication::applicationDisplayName());
    FVersion = FormatProgramVersion(QCoreApplication::applicationVersion());

    FWebSite = new QLabel(this);
    FWebSite->setText(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%1</a>")
                          .arg(QString::fromLatin1(MakerHomePage), ToQColor(WebSiteColor).name()));
    FWebSite->setFont(AboutFont(12));
    FWebSite->move(94, 88);
    // The label is in no layout, so it must be sized by hand, and only after its text and font are
    // set.
    FWebSite->adjustSize();
    connect(FWebSite, &QLabel::linkActivated, this, [](const QString& Link) { TDataModuleHelp::OpenLink(Link); });

    FCloseButton =
        MakeButton(this, TranslateText(QStringLiteral("Close")), QRect(340, 255 + FYShift, 80, 28), CloseColor);
    connect(FCloseButton, &QAbstractButton::clicked, this, &QDialog::reject);
    FContactButton = MakeButton(this, TranslateText(QStringLiteral("Contact us any time")),
                                QRect((ClientWidth - 160) / 2, 210 + FYShift, 160, 24), ContactColor);
    connect(FContactButton, &QAbstractButton::clicked, this, &TUniAboutDlg::ContactClick);

    // Drawn last because it reads the window title and FVersion. FYShift must have its final value
    // before the buttons are placed, as the picture and the buttons share it.
    FPicture = DrawPicture();
}

void TUniAboutDlg::Execute(const TContactEmailEvent& OnContactEmail)
{
    TUniAboutDlg Dialog(QApplication::activeWindow());
    Dialog.SetOnContactEmail(OnContactEmail);
    // The callback runs after exec has returned, so the modal box is already hidden when the
    // callback starts.
    if (Dialog.exec() == mrYes && OnContactEmail)
        OnContactEmail();
}

void TUniAboutDlg::ContactClick()
{
    // With a callback the box only closes with mrYes and Execute makes the call; without one a
    // mail link is opened and the box stays.
    if (FOnContactEmail) {
        done(mrYes);
        return;
    }
    ShellLauncher().OpenUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(SupportEMail)));
}

QImage TUniAboutDlg::DrawPicture() const
{
    QImage Picture(ClientWidth, ClientHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before anything is blended into
    // it.
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);

    // A soft shadow: rings of falling opacity around the panel.
    const QRectF Panel = QRectF(Picture.rect()).adjusted(ShadowMargin, ShadowMargin, -ShadowMargin, -ShadowMargin);
    Painter.setPen(Qt::NoPen);
    for (int Ring = ShadowMargin; Ring > 0; --Ring) {
        // Opacity rises inwards from 10 at ring 6 to 30 at ring 1, and since the rings overlap it
        // adds up towards the panel. The 2 added to the vertical edges below shifts the shadow
        // down.
        Painter.setBrush(QColor(0, 0, 0, 10 + 4 * (ShadowMargin - Ring)));
        const qreal Radius = 22 + Ring / 3.0;
        Painter.drawRoundedRect(Panel.adjusted(-Ring, -Ring + 2, Ring, Ring + 2), Radius, Radius);
    }
    Painter.setBrush(PanelColor);
    Painter.drawRoundedRect(Panel, 23, 23);

    auto Text = [&Painter](int X, int Y, const QString& S, const QFont& Font, const QColor& Color) {
        Painter.setFont(Font);
        Painter.setPen(Color);
        // drawText takes the baseline, so adding the ascent makes Y the top of the text.
        Painter.drawText(QPoint(X, Y + QFontMetrics(Font).ascent()), S);
    };
    Text(16, 8, windowTitle(), AboutFont(14), ToQColor(TitleColor));
    Text(16, 46, TranslateText(QStringLiteral("Version:")), AboutFont(12), TextColor);
    Text(16, 68, TranslateText(QStringLiteral("Home:")), AboutFont(12), TextColor);
    Text(86, 44, FVersion, AboutFont(14), TextColor);

    const QString Questions = TranslateText(QStringLiteral("Got questions, technical issues, feature requests?"));
    const QFont QuestionFont = AboutFont(12);
    const int QuestionWidth = QFontMetrics(QuestionFont).horizontalAdvance(Questions);
    Text((ClientWidth - QuestionWidth) / 2, 160 + FYShift, Questions, QuestionFont, TextColor);

    const QIcon Logo = QApplication::windowIcon();
    if (!Logo.isNull())
        Painter.drawPixmap(240, 76, Logo.pixmap(64, 64));
    return Picture;
}

void TUniAboutDlg::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    Painter.drawImage(0, 0, FPicture);
}

void TUniAboutDlg::mousePressEvent(QMouseEvent* Event)
{
    // Keeps the distance from the window's corner to the cursor: pressed at (130, 110) with the
    // window at (100, 100) it is (30, 10), and dragging to (150, 120) puts the window at (120,
    // 110).
    if (Event->button() == Qt::LeftButton)
        FDragOffset = Event->globalPosition().toPoint() - frameGeometry().topLeft();
    TBaseAboutForm::mousePressEvent(Event);
}

void TUniAboutDlg::mouseMoveEvent(QMouseEvent* Event)
{
    if (Event->buttons() & Qt::LeftButton)
        move(Event->globalPosition().toPoint() - FDragOffset);
    TBaseAboutForm::mouseMoveEvent(Event);
}

void RegisterAboutBox()
{
    AboutFormClass = &TUniAboutDlg::Execute;
    ConverterKeyHooks().ShowAbout = &TDataModuleHelp::ShowAbout;
}

void UnregisterAboutBox()
{
    // Both hooks are cleared whatever they hold, so an about box installed later by other code is
    // dropped too.
    AboutFormClass = nullptr;
    ConverterKeyHooks().ShowAbout = nullptr;
}
