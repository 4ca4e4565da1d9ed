/*
 * Builds the fixed-size form in pixel coordinates and connects its widgets to three handlers. The
 * constructor sets the font, places the widgets, connects the signals and lastly fills the printer
 * list. A test print takes the texts from the widgets at the time of the click, hands them to the
 * component and shows its answer through the message service. The component calls go through
 * RunHandled, so their exceptions end as messages.
 */
#include "pressbench/app/dialog.h"

#include "platform/components/platenx.h"
#include "platform/core/errors.h"
#include "platform/core/message_service.h"
#include "platform/core/shell_service.h"
#include "platform/printing/printers.h"
#include "pressbench/app/controls.h"
#include "pressbench/app/settings.h"
#include "pressbench/support/file_util.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <exception>

namespace {

// What the application's default handler does with an exception that
// leaves an event handler: show its message, carry on.
template <class THandler>
void RunHandled(THandler&& Handler)
{
    // Qt does not support exceptions that travel through its signal and slot code, so the handlers
    // stop them here. Types other than these two still pass.
    try {
        Handler();
    } catch (const Exception& E) {
        MessageService().ShowMessage(E.Message());
    } catch (const std::exception& E) {
        MessageService().ShowMessage(QString::fromUtf8(E.what()));
    }
}

constexpr int CaptionGap = 4;

// Labels size themselves to their caption.
void PlaceLabel(QLabel* Label, int Left, int Top)
{
    Label->move(Left, Top);
    // The size must be final on return, since the constructor places later labels by the right
    // edge of earlier ones.
    Label->adjustSize();
}

}  // namespace

TForm1::TForm1(QWidget* Parent)
    : QDialog(Parent), Label2(new QLabel(QStringLiteral("Source"), this)), edSrc(new TFileNameEdit(this)),
      Label3(new QLabel(QStringLiteral("Printer"), this)), cbDest(new QComboBox(this)),
      Label10(new QLabel(QStringLiteral("Please, find the full list of command line parameters"), this)),
      ElURLLabel1(new TClickLabel(QStringLiteral("here"), this)), Label12(new QLabel(QStringLiteral("or"), this)),
      Label11(new QLabel(QStringLiteral("launch VellumX.exe"), this)),
      Label1(new QLabel(QStringLiteral("Params"), this)), edParams(new QLineEdit(QStringLiteral("-psA4"), this)),
      Label4(new TClickLabel(
          QStringLiteral(
              "If you use ActiveX on a web-server, please, remember to register it in your web-server account"),
          this)),
      bnTest(new QPushButton(QStringLiteral("Test Print"), this))
{
    setWindowTitle(QStringLiteral("Platen ActiveX test"));
    // The layout is in pixels for an 11-pixel font; a larger one would
    // push the captions out of their places.
    QFont FormFont = font();
    FormFont.setPixelSize(11);
    // Has to come before the placing below: the child widgets inherit this font, and adjustSize
    // and heightForWidth measure with it.
    setFont(FormFont);
    setFixedSize(454, 184);
    setSizeGripEnabled(false);

    edSrc->setGeometry(56, 8, 385, 21);
    edSrc->setText(QStringLiteral("c:\\Source.PDF"));
    cbDest->setGeometry(56, 40, 385, 21);
    cbDest->setEditable(false);
    edParams->setGeometry(56, 100, 385, 21);

    QFont LinkFont = ElURLLabel1->font();
    LinkFont.setUnderline(true);
    ElURLLabel1->setFont(LinkFont);
    QPalette LinkPalette = ElURLLabel1->palette();
    LinkPalette.setColor(QPalette::WindowText, Qt::blue);
    ElURLLabel1->setPalette(LinkPalette);
    ElURLLabel1->setCursor(Qt::PointingHandCursor);

    PlaceLabel(Label2, 16, 11);
    PlaceLabel(Label3, 18, 42);
    PlaceLabel(Label10, 56, 72);
    PlaceLabel(Label11, 56, 85);
    PlaceLabel(Label1, 16, 103);
    // The sentence may come out wider than in the font the form was drawn
    // with: "here" and "or" follow it rather than overlap it.
    PlaceLabel(ElURLLabel1, std::max(298, Label10->geometry().right() + CaptionGap), 72);
    // Depends on the link being placed already, as the link depends on Label10. If Label10 ends at
    // 310, "here" starts at 314; if "here" then ends at 335, "or" starts at 339 instead of 322.
    PlaceLabel(Label12, std::max(322, ElURLLabel1->geometry().right() + CaptionGap), 72);
    Label4->setWordWrap(true);
    // The height grows with the wrapped text but never falls below 26 pixels.
    Label4->setGeometry(56, 132, 269, std::max(26, Label4->heightForWidth(269)));
    bnTest->setGeometry(368, 132, 75, 25);
    // Enter in an edit must not print.
    bnTest->setAutoDefault(false);

    // The chain runs parameters, source, button, printer. It names the inner edit because that is
    // the widget which takes the focus.
    setTabOrder(edParams, edSrc->Edit());
    setTabOrder(edSrc->Edit(), bnTest);
    setTabOrder(bnTest, cbDest);

    connect(bnTest, &QPushButton::clicked, this, &TForm1::bnTestClick);
    connect(Label4, &TClickLabel::DoubleClicked, this, &TForm1::Label4DblClick);
    connect(ElURLLabel1, &TClickLabel::Clicked, this, &TForm1::ElURLLabel1Click);

    // move sets the top left corner, hence the subtraction of half the form. A free area of 1920
    // by 1040 at the origin has its centre at 959, 519; less 226, 91 that gives 733, 428.
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());

    FormCreate();
}

// Clearing first lets a repeated call replace the list. With no printers nothing is selected, and
// bnTestClick then passes an empty printer name.
void TForm1::FormCreate()
{
    cbDest->clear();
    cbDest->addItems(Printers().PrinterNames());
    if (cbDest->count() > 0)
        cbDest->setCurrentIndex(0);
}

void TForm1::bnTestClick()
{
    RunHandled([this] {
        TPlatenX PlatenX = CoPlatenX::Create();
        const QString Params = edParams->text();
        const QString Dest = cbDest->currentText();
        const QString Src = edSrc->text();
        PlatenX.Print(Src, Dest, Params);
        // An empty error text is the sign of success; a failure may also arrive as an exception,
        // which RunHandled shows.
        if (PlatenX.ErrorText().isEmpty())
            MessageService().ShowMessage(QStringLiteral("Complete!"));
        else
            MessageService().ShowMessage(PlatenX.ErrorText());
    });
}

// The returned text is dropped; the call matters for the exception it may raise, which becomes a
// message.
void TForm1::Label4DblClick()
{
    RunHandled([] { CoPlatenX::Create().InfoText(); });
}

void TForm1::ElURLLabel1Click()
{
    // Read on each click, so an edited settings file takes effect without a restart. A key with an
    // empty value counts as not set.
    const QString Url = ReadPressbenchSetting(QStringLiteral("Help"), QStringLiteral("ParamsURL"));
    if (Url.isEmpty()) {
        MessageService().ShowMessage(
            QStringLiteral("The address of the parameter list is not set: add ParamsURL to the [Help] section of %1.")
                .arg(GetSettingsFileName()));
        return;
    }
    ShellOpen(Url, QString(), QString(), SW_SHOW);
}
