#include "snippetry/options/common_dialog.h"

#include "snippetry/options/command_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

struct TStyleLetter
{
    TFontStyle Style;
    QChar Letter;
};

constexpr TStyleLetter StyleLetters[] = {{fsBold, u'B'}, {fsItalic, u'I'}, {fsUnderline, u'U'}, {fsStrikeOut, u'S'}};

int MulDiv(int Number, int Numerator, int Denominator)
{
    return int((qint64(Number) * Numerator + Denominator / 2) / Denominator);
}

QString DialogFontFamily()
{
    static const QString Family = QFontDatabase::hasFamily(QStringLiteral("Tahoma"))
                                      ? QStringLiteral("Tahoma")
                                      : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return Family;
}

int ScreenDpi(const QWidget* Widget)
{
    const QScreen* Screen = Widget->screen() ? Widget->screen() : QGuiApplication::primaryScreen();
    return Screen ? qRound(Screen->logicalDotsPerInchY()) : 96;
}

void TranslateProperty(QWidget* Widget, QString (QWidget::*Get)() const, void (QWidget::*Set)(const QString&))
{
    const QString Text = (Widget->*Get)();
    if (!Text.isEmpty())
        (Widget->*Set)(TranslateText(Text));
}

}  // namespace

QString FontStyleToText(TFontStyles Style)
{
    QString Text;
    for (const TStyleLetter& Entry : StyleLetters)
        if (Style.testFlag(Entry.Style))
            Text += Entry.Letter;
    return Text;
}

TFontStyles TextToFontStyle(const QString& Text)
{
    TFontStyles Style;
    for (const TStyleLetter& Entry : StyleLetters)
        if (Text.contains(Entry.Letter, Qt::CaseInsensitive))
            Style |= Entry.Style;
    return Style;
}

void TranslateComponent(QWidget* Root)
{
    QList<QWidget*> Widgets = Root->findChildren<QWidget*>();
    Widgets.prepend(Root);
    for (QWidget* Widget : std::as_const(Widgets)) {
        TranslateProperty(Widget, &QWidget::windowTitle, &QWidget::setWindowTitle);
        TranslateProperty(Widget, &QWidget::toolTip, &QWidget::setToolTip);
        if (auto* Button = qobject_cast<QAbstractButton*>(Widget))
            Button->setText(TranslateText(Button->text()));
        else if (auto* Label = qobject_cast<QLabel*>(Widget))
            Label->setText(TranslateText(Label->text()));
        else if (auto* Group = qobject_cast<QGroupBox*>(Widget))
            Group->setTitle(TranslateText(Group->title()));
    }
}

// ---- TCommonDialog ----

TCommonDialog::TCommonDialog(QWidget* Parent) : QDialog(Parent)
{
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    QFont Font(DialogFontFamily());
    Font.setPixelSize(ScaledFontPixels(ScreenDpi(this)));
    setFont(Font);
    resize(Scaled(362), Scaled(284));
}

int TCommonDialog::ScaledFontPixels(int Dpi)
{
    return MulDiv(13, Dpi, 96);
}

int TCommonDialog::Scaled(int Pixels) const
{
    return MulDiv(Pixels, ScreenDpi(this), 96);
}

void TCommonDialog::showEvent(QShowEvent* Event)
{
    if (!FTranslated) {
        FTranslated = true;
        TranslateComponent(this);
        // Without an owner, centre on the main window (a parent centres itself).
        const QWidget* Main = QApplication::activeWindow();
        if (!parentWidget() && Main && Main != this)
            move(Main->frameGeometry().center() - rect().center());
    }
    QDialog::showEvent(Event);
}

// ---- TCommonStandardDialog ----

TCommonStandardDialog::TCommonStandardDialog(QWidget* Parent) : TCommonDialog(Parent)
{
    setWindowFlags((windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint);
    resize(Scaled(352), Scaled(274));

    pnBkgnd = new QFrame(this);
    pnBkgnd->setObjectName(QStringLiteral("pnBkgnd"));
    pnBkgnd->setAutoFillBackground(true);
    pnBottom = new QWidget(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    pnBottom->setFixedHeight(Scaled(41));
    pnButtons = new QWidget(pnBottom);
    pnButtons->setObjectName(QStringLiteral("pnButtons"));
    btnOk = new QPushButton(QStringLiteral("&OK"), pnButtons);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* Buttons = new QHBoxLayout(pnButtons);
    Buttons->setContentsMargins(0, 0, 0, 0);
    Buttons->addWidget(btnOk);
    Buttons->addWidget(btnCancel);
    auto* Bottom = new QHBoxLayout(pnBottom);
    Bottom->addStretch();
    Bottom->addWidget(pnButtons);
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    Main->addWidget(pnBkgnd, 1);
    Main->addWidget(pnBottom);
}
