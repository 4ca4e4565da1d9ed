/*
 * Builds the common parts of a wizard page and connects the page to its surroundings. Values move
 * between the controls and the option set through the bindings, in Load and Save. The wizard is
 * looked up through the parent tab item at each call, so a page standing alone uses its own option
 * set and its requests to the wizard do nothing. A control's change runs through Changed, which
 * saves first and then has the page list rebuilt.
 */
#include "snippetry/wizard/common_wizard_frame.h"

#include "platform/widgets/qt_colors.h"
#include "snippetry/foundation/small_utilities.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/custom_wizard.h"
#include "snippetry/wizard/property_manager.h"
#include "snippetry/wizard/translate_widgets.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int HeadingHeight = 61;
constexpr int PictureSize = 48;
constexpr TColor HeadingTextColor = 0x808080;
constexpr TColor PanelBorderColor = 0xD3D3D3;

constexpr int SmallestHeadingPixels = 10;
constexpr int HeadingFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

void SetTextColor(QWidget* Widget, TColor Color)
{
    // The palette is edited as a copy; setPalette is what makes the new colour take effect.
    QPalette Palette = Widget->palette();
    Palette.setColor(QPalette::WindowText, ToQColor(Color));
    Widget->setPalette(Palette);
}

// The page heading: the whole text wrapped into the label, in a smaller
// font when it would not fit; it never makes the page wider.
class THeadingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    // A zero width keeps a long heading from pushing the layout wider. The layout's stretch gives
    // the label its real width, and the text is then wrapped or shrunk to that.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        // The fitted font goes to the painter and not to the widget. font() thus remains the full
        // size from which the next paint starts, and a heading shrunk in a narrow window grows
        // again in a wide one.
        Painter.setFont(FitHeadingFont(font(), text(), contentsRect().size()));
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(contentsRect(), HeadingFlags, text());
    }
};

}  // namespace

QFont FitHeadingFont(const QFont& Font, const QString& Text, const QSize& Box)
{
    QFont Fitted = Font;
    // QFontInfo gives a pixel size also for a font set in points. From 19 pixels the loop tries 19
    // down to 11; size 10 is then taken without a test, so a very long text may still overflow.
    for (int Pixels = QFontInfo(Font).pixelSize(); Pixels > SmallestHeadingPixels; --Pixels) {
        Fitted.setPixelSize(Pixels);
        const QRect Needed = QFontMetrics(Fitted).boundingRect(QRect(QPoint(0, 0), Box), HeadingFlags, Text);
        // Wrapping limits the width except where a single word is wider than the box, so both
        // dimensions have to be checked.
        if (Needed.width() <= Box.width() && Needed.height() <= Box.height())
            return Fitted;
    }
    Fitted.setPixelSize(SmallestHeadingPixels);
    return Fitted;
}

TCommonWizardFrame::TCommonWizardFrame(QWidget* AOwner) : QFrame(AOwner)
{
    QFont PageFont(QStringLiteral("Tahoma"));
    PageFont.setPixelSize(13);
    setFont(PageFont);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(HeadingHeight);
    Panel1->setAutoFillBackground(true);
    QPalette White = Panel1->palette();
    White.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(White);
    auto* Heading = new QHBoxLayout(Panel1);
    // The margins leave 61 - 6 - 6 = 49 pixels of height, just enough for the 48-pixel picture.
    Heading->setContentsMargins(8, 6, 8, 6);
    Image = new QLabel(Panel1);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setFixedSize(PictureSize, PictureSize);
    Heading->addWidget(Image);
    Label1 = new THeadingLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont HeadingFont(QStringLiteral("Calibri"));
    HeadingFont.setPixelSize(19);
    HeadingFont.setBold(true);
    Label1->setFont(HeadingFont);
    Heading->addWidget(Label1, 1);
    Layout->addWidget(Panel1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->hide();
    Layout->addWidget(Bevel1);

    // The stretch factor gives this area the height left below the strip, while the strip keeps
    // its fixed height.
    FClient = new QWidget(this);
    FClient->setObjectName(QStringLiteral("Client"));
    Layout->addWidget(FClient, 1);
}

TCommonWizardFrame::~TCommonWizardFrame() = default;

void TCommonWizardFrame::AfterConstruction()
{
    // lines named "bv..." take the border colour of panels
    for (QFrame* Line : findChildren<QFrame*>())
        if (Line->objectName().startsWith(QLatin1String("bv")))
            SetTextColor(Line, PanelBorderColor);
    SetTextColor(Label1, HeadingTextColor);
    // Init is virtual and would not reach a derived page if it were called from the constructor.
    // ApplyCheckImages comes last so that controls added by Init are already children of the page.
    Init();
    ApplyCheckImages(this);
}

// ------------------------------------------------------------ loading and saving

void TCommonWizardFrame::Load()
{
    LoadBindings(Properties());
}

void TCommonWizardFrame::Save()
{
    SaveBindings(Properties());
}

void TCommonWizardFrame::LoadBindings(QObject* AProperties)
{
    // The leading :: selects the free function; without it the name would resolve to this method.
    if (AProperties)
        ::LoadBindings(FBindings, AProperties, this);
}

void TCommonWizardFrame::SaveBindings(QObject* AProperties)
{
    if (AProperties)
        ::SaveBindings(FBindings, AProperties, this);
}

void TCommonWizardFrame::Changed()
{
    // Filling the controls during Load can fire their change events. Without this test, a
    // half-loaded page would be saved over the option set.
    if (InUpdate())
        return;
    // The order matters because the page conditions are evaluated against the saved options. If
    // Save throws, the rebuild is skipped.
    RunGuarded([this] {
        Save();
        if (TCustomWizard* Owner = Wizard())
            Owner->BuildFrameList();
    });
}

// ------------------------------------------------------------ display

void TCommonWizardFrame::UpdateEx()
{
    for (QLabel* Label : findChildren<QLabel*>())
        Label->update();
}

void TCommonWizardFrame::SelectFirstControl()
{
    // The focus chain is a ring through the whole window, so the walk ends when it returns to the
    // page, and widgets outside the page are passed over.
    for (QWidget* Next = nextInFocusChain(); Next && Next != this; Next = Next->nextInFocusChain()) {
        if (!isAncestorOf(Next))
            continue;
        // isVisibleTo asks whether the control would show once the page does, so this also works
        // before the page is on screen.
        if ((Next->focusPolicy() & Qt::TabFocus) && Next->isEnabled() && Next->isVisibleTo(this)) {
            Next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TCommonWizardFrame::Translate()
{
    TranslateWidgets(this);
}

void TCommonWizardFrame::DrawBackground(QPainter& Painter, const QRect& Source, const QRect& Dest)
{
    if (TCustomWizard* Owner = Wizard())
        Owner->DrawBackground(Painter, Source, Dest);
    else
        Painter.fillRect(Dest, Qt::white);
}

void TCommonWizardFrame::paintEvent(QPaintEvent* Event)
{
    {
        // The inner scope ends this painter before QFrame::paintEvent opens its own; a widget
        // allows one active painter at a time.
        QPainter Painter(this);
        DrawBackground(Painter, rect(), rect());
    }
    QFrame::paintEvent(Event);
}

// ------------------------------------------------------------ the wizard around the page

TCustomWizard* TCommonWizardFrame::Wizard() const
{
    // A page without a parent, or inside another kind of widget, gives null here.
    const auto* Item = qobject_cast<const TWizardTabItem*>(parentWidget());
    return Item ? Item->Wizard() : nullptr;
}

TCustomProperties* TCommonWizardFrame::Properties() const
{
    const TCustomWizard* Owner = Wizard();
    // The wizard's option set takes precedence. The page's own pointer serves when there is no
    // wizard or when the wizard has no option set yet.
    return Owner && Owner->Properties() ? Owner->Properties() : FProperties;
}

int TCommonWizardFrame::GetIndex() const
{
    const auto* Item = qobject_cast<const TWizardTabItem*>(parentWidget());
    return Item ? Item->Index() : -1;
}

QString TCommonWizardFrame::FrameClass() const
{
    return FWizardNode ? FWizardNode->GetValues("class") : QString();
}

void TCommonWizardFrame::EnableButton(int Button, bool Enable)
{
    if (TCustomWizard* Owner = Wizard())
        Owner->EnableButton(Button, Enable);
}

void TCommonWizardFrame::EnableOK(bool Enable)
{
    // These are requests: the wizard still applies its own conditions before it enables either
    // button.
    EnableButton(wbNext, Enable);
    EnableButton(wbStart, Enable);
}

void TCommonWizardFrame::SetButtons()
{
    if (TCustomWizard* Owner = Wizard())
        Owner->SetButtons();
}
