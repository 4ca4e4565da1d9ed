/*
 * Runs a wizard whose pages are described by an XML tree. Build must supply the tree before
 * Execute, which stores the option set, fills the page list and runs the dialog. BuildFrameList
 * re-evaluates the page conditions against the options, while page widgets are created on first
 * visit and then kept in the stack pg. Navigation ends in GoToPage; the stack's change signal then
 * leads to PageChange, which loads the page. Next, START and a click in the page list save the
 * current page first, and button clicks run guarded so that an exception ends the action and not
 * the program.
 */
#include "snippetry/wizard/custom_wizard.h"

#include "platform/core/shell_service.h"
#include "platform/widgets/qt_colors.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/property_walker.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/termination.h"
#include "snippetry/wizard/translate_widgets.h"
#include "snippetry/wizard/wizard_box.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>
#include <memory>

namespace {

constexpr TColor ButtonFrameColor = 0xBEA076;
constexpr TColor DisabledTextColor = 0xC0C0C0;
constexpr TColor FinishTextColor = 0x80FFFF;
constexpr int BottomHeight = 40;
constexpr int LeftWidth = 249;
// Less the list's 249 and the strip's 40 pixels, this leaves 434 x 379 for a page.
constexpr QSize DesignSize(683, 419);

// The buttons of the bottom strip: drawn by the style while focused or
// hovered, otherwise flat in the strip's colour with a light frame.
class TWizardPushButton : public QPushButton
{
public:
    TWizardPushButton(const QString& Caption, TColor TextColor, QWidget* Parent)
        : QPushButton(Caption, Parent), FTextColor(TextColor)
    {
        // Hover tracking repaints the button when the mouse enters or leaves; paintEvent depends
        // on that to switch between its two looks.
        setAttribute(Qt::WA_Hover);
        QPalette Palette = palette();
        Palette.setColor(QPalette::ButtonText, Qt::white);
        setPalette(Palette);
    }

protected:
    void paintEvent(QPaintEvent* Event) override
    {
        if (hasFocus() || underMouse()) {
            QPushButton::paintEvent(Event);
            return;
        }
        QPainter Painter(this);
        Painter.fillRect(rect(), ToQColor(WizardBottomColor));
        Painter.setPen(ToQColor(ButtonFrameColor));
        // A one-pixel pen draws one pixel past the rectangle's width and height, so the rectangle
        // is made smaller to keep the right and bottom edges inside the button.
        Painter.drawRect(rect().adjusted(0, 0, -1, -1));
        Painter.setPen(ToQColor(isEnabled() ? FTextColor : DisabledTextColor));
        // TextShowMnemonic turns "&Next" into an underlined N; without it the ampersand would be
        // drawn.
        Painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    }

private:
    TColor FTextColor;
};

// The program's style sheet, unless the application has one already.
void ApplyWizardStyle()
{
    auto* App = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The cast gives null without an application or with one that has no widgets. An existing
    // style sheet is kept, so a second wizard does not load the resource again.
    if (!App || !App->styleSheet().isEmpty())
        return;
    QFile Sheet(QString::fromLatin1(WizardStyleResource));
    if (Sheet.open(QIODevice::ReadOnly))
        App->setStyleSheet(QString::fromUtf8(Sheet.readAll()));
}

// Keeps the page list from arranging itself until the scope ends.
class TBoxUpdate
{
public:
    explicit TBoxUpdate(TxWizardBox& Box) : FBox(Box) { FBox.BeginUpdate(); }
    ~TBoxUpdate() { FBox.EndUpdate(); }
    TBoxUpdate(const TBoxUpdate&) = delete;
    TBoxUpdate& operator=(const TBoxUpdate&) = delete;

private:
    TxWizardBox& FBox;
};

}  // namespace

// ------------------------------------------------------------ free routines

bool WizardConditionHolds(TCustomProperties* Properties, const QString& Condition)
{
    // Without an option set no condition holds, not even one with "<>".
    if (!Properties)
        return false;
    try {
        const TSysCharSet Delimiters{'<', '=', '>'};
        const QString Property = ExtractWord(Condition, 1, Delimiters);
        const QString Value = ExtractWord(Condition, 2, Delimiters);
        QObject* Object = Properties;
        QString Name = Property;
        // "Group.Item" looks for Item in the object Group. If there is no such object, Item is
        // sought in the option set itself.
        if (const qsizetype Dot = Property.indexOf(u'.'); Dot >= 0) {
            if (QObject* Group = Properties->FindProperty(Property.left(Dot)))
                Object = Group;
            Name = Property.mid(Dot + 1);
        }
        QMetaProperty Prop;
        if (!FindPublishedProperty(Object->metaObject(), Name, Prop))
            return false;
        // The comparison is on the property's text and ignores case. While Mode is Fast,
        // "Mode=Fast" gives true != false, so it holds, and "Mode<>Fast" gives true != true, so it
        // fails.
        const bool bEqual = GetPropertyText(Object, Prop).compare(Value, Qt::CaseInsensitive) == 0;
        return bEqual != Condition.contains(QLatin1String("<>"));
    } catch (const std::exception&) {
        // A condition that cannot be evaluated counts as false, so it hides its page or category
        // and does not stop the list from being built.
        return false;
    }
}

int WizardClientExtent(const QString& Attribute, int Default, int Dpi)
{
    bool bOk = false;
    const qint64 Value = Attribute.trimmed().toLongLong(&bOk);
    // An absent, empty or non-numeric attribute takes the default as it is, without scaling.
    if (!bOk)
        return Default;
    // Adding 48, half of 96, rounds to the nearest pixel: 683 at 120 dpi is (81960 + 48) / 96 =
    // 854. The 64-bit product keeps a large attribute from overflowing int at this point.
    const qint64 Scaled = (Value * Dpi + 48) / 96;
    // The default is also the lower bound, so a scaled 500 with a default of 683 gives 683.
    return int(std::clamp<qint64>(Scaled, Default, std::numeric_limits<int>::max()));
}

QString TranslatePageCaption(const QString& Caption)
{
    // The catalogue is asked for the full path first. If the text comes back unchanged,
    // "Options\Fonts" is translated as "Options" and "Fonts" and joined again.
    const QString Whole = TranslateText(Caption);
    if (Whole != Caption)
        return Whole;
    QStringList Parts = Caption.split(u'\\');
    for (QString& Part : Parts)
        Part = TranslateText(Part);
    return Parts.join(u'\\');
}

std::function<void(const QString& Link)>& WizardOpenLinkHook()
{
    // The static is created on the first call and returned by reference, so a caller can assign
    // another function and later calls will use it.
    static std::function<void(const QString&)> Hook = [](const QString& Link) { ShellLauncher().OpenUrl(QUrl(Link)); };
    return Hook;
}

// ------------------------------------------------------------ tab item

TWizardTabItem::TWizardTabItem(TCustomWizard* AWizard, QWidget* Parent) : QWidget(Parent), FWizard(AWizard)
{}

int TWizardTabItem::Index() const
{
    // The result is also -1 while the item is not in the stack. The const_cast serves the
    // signature of indexOf; nothing is changed.
    return FWizard ? FWizard->pg->indexOf(const_cast<TWizardTabItem*>(this)) : -1;
}

// ------------------------------------------------------------ life

TCustomWizard::TCustomWizard(QWidget* Parent) : QDialog(Parent)
{
    ApplyWizardStyle();
    BuildForm();
    // The title is kept before TranslateWidgets runs. That call must itself follow BuildForm,
    // which creates the widgets.
    FOriginalCaption = windowTitle();
    TranslateWidgets(this);
    SetApplicationMainForm(this, false);
}

TCustomWizard::~TCustomWizard() = default;

void TCustomWizard::BuildForm()
{
    setObjectName(QStringLiteral("TCustomWizard"));
    setWindowTitle(QStringLiteral("Wizard"));
    // setWindowFlags replaces the whole set, so what is not listed is not requested. The help
    // button leads to the EnterWhatsThisMode event handled in event().
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowContextHelpButtonHint);
    QFont FormFont(QStringLiteral("Tahoma"));
    FormFont.setPixelSize(13);
    setFont(FormFont);
    resize(DesignSize);

    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    auto* Top = new QHBoxLayout;
    Top->setSpacing(0);
    Main->addLayout(Top, 1);

    pnLeft = new QWidget(this);
    pnLeft->setObjectName(QStringLiteral("pnLeft"));
    pnLeft->setFixedWidth(LeftWidth);
    auto* LeftLayout = new QVBoxLayout(pnLeft);
    LeftLayout->setContentsMargins(0, 0, 0, 0);
    FPageBox = new TxWizardBox(pnLeft);
    FPageBox->setObjectName(QStringLiteral("PageBox"));
    FPageBox->setFont(FormFont);
    FPageBox->SetActiveFontColor(0);
    FPageBox->SetInactiveFontColor(0);
    FPageBox->SetBackgroundColor(ToTColor(palette().color(QPalette::Button)));
    // The two callbacks divide the work: the first can refuse to leave the page, the second saves
    // it and moves on.
    FPageBox->OnChanging = [this](TxWizardBox*, int, bool& bAllow, int) { PageBoxChanging(bAllow); };
    FPageBox->OnChange = [this](TxWizardBox*) { PageBoxChange(); };
    LeftLayout->addWidget(FPageBox);
    Top->addWidget(pnLeft);

    pg = new QStackedWidget(this);
    pg->setObjectName(QStringLiteral("pg"));
    pg->setAutoFillBackground(true);
    QPalette PagePalette = pg->palette();
    PagePalette.setColor(QPalette::Window, Qt::white);
    pg->setPalette(PagePalette);
    Top->addWidget(pg, 1);

    pnBottom = new QWidget(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    pnBottom->setFixedHeight(BottomHeight);
    pnBottom->setAutoFillBackground(true);
    QPalette BottomPalette = pnBottom->palette();
    BottomPalette.setColor(QPalette::Window, ToQColor(WizardBottomColor));
    pnBottom->setPalette(BottomPalette);
    auto* BottomLayout = new QHBoxLayout(pnBottom);
    BottomLayout->setContentsMargins(8, 6, 8, 6);
    BottomLayout->addStretch(1);
    pnButtons = new QWidget(pnBottom);
    pnButtons->setObjectName(QStringLiteral("pnButtons"));
    auto* Buttons = new QHBoxLayout(pnButtons);
    Buttons->setContentsMargins(0, 0, 0, 0);
    BottomLayout->addWidget(pnButtons);
    Main->addWidget(pnBottom);

    // The buttons join the layout in the order of the calls, so these calls fix their order from
    // left to right.
    const auto MakeButton = [&](const char* Name, const QString& Caption, TColor TextColor) {
        QPushButton* Button = new TWizardPushButton(Caption, TextColor, pnButtons);
        Button->setObjectName(QString::fromLatin1(Name));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press
        // the focused one. Turning this off leaves the choice to setDefault, which SetButtons
        // moves between Next and START.
        Button->setAutoDefault(false);
        Buttons->addWidget(Button);
        return Button;
    };
    btnLoadProps = MakeButton("btnLoadProps", QStringLiteral("Load..."), 0xFFFFFF);
    btnLoadProps->hide();
    bnBack = MakeButton("bnBack", QStringLiteral("<< &Back"), 0xFFFFFF);
    bnNext = MakeButton("bnNext", QStringLiteral("&Next >>"), 0xFFFFFF);
    bnNext->setDefault(true);
    bnFinish = MakeButton("bnFinish", QStringLiteral("&START"), FinishTextColor);
    QFont Bold = bnFinish->font();
    Bold.setBold(true);
    bnFinish->setFont(Bold);
    bnCancel = MakeButton("bnCancel", QStringLiteral("&Cancel"), 0xFFFFFF);

    // The guard keeps an exception from escaping into Qt's event loop. A page can therefore refuse
    // to be left by throwing from Save.
    connect(bnBack, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnBackClick(); }); });
    connect(bnNext, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnNextClick(); }); });
    connect(bnFinish, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnFinishClick(); }); });
    connect(bnCancel, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnCancelClick(); }); });
    // the title-bar help button, which window managers rarely draw, has F1 beside it
    auto* Help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(Help, &QShortcut::activated, this, [this] { ShowPageHelp(); });
}

// ------------------------------------------------------------ running

void TCustomWizard::Build(TxmlNode* Root, TxmlNode* ExtWizProp)
{
    if (!Root)
        return;
    // Without a "wizard" node Execute returns false at once.
    FWizardRoot = Root->FindNode("wizard");
    FExtWizProp = ExtWizProp;
}

bool TCustomWizard::Execute(TCustomProperties* Properties)
{
    if (!FWizardRoot || TerminationRequested())
        return false;
    const QScreen* Screen = screen();
    // With no screen known, 96 dpi is assumed and the sizes are not scaled.
    const int Dpi = Screen ? qRound(Screen->logicalDotsPerInch()) : 96;
    const QSize Default = GetDefaultSize();
    resize(WizardClientExtent(FWizardRoot->GetValues("width"), Default.width(), Dpi),
           WizardClientExtent(FWizardRoot->GetValues("height"), Default.height(), Dpi));

    // The option set must be in place before the caption and the page list are built, since both
    // read it.
    FProperties = Properties;
    QString Caption = GetWizardCaption();
    // The placeholder is filled in after translation, so the catalogue sees the caption with
    // "[converter]" still in it.
    Caption.replace(QLatin1String("[converter]"), FProperties ? FProperties->DefaultExt : QString());
    setWindowTitle(Caption);

    BuildFrameList();
    // A wizard without pages counts as completed: the caller gets true and no dialog opens.
    if (pg->count() == 0)
        return true;
    // The signal is connected after the first page is in the stack. Adding that page changes the
    // current widget before its frame is attached, so the first load is done by the direct
    // PageChange call below.
    FPageChangeHook = connect(pg, &QStackedWidget::currentChanged, this, [this] { PageChange(); });
    FExecuting = true;
    SetButtons();
    PageChange();
    // the program may be asked to end while the wizard runs (Close, START)
    const TTerminationWatch Watch([this] { done(QDialog::Rejected); });
    // Termination is tested again because building or loading pages may have led to a request. A
    // done() call before exec() would not keep the dialog from opening.
    const int Result = TerminationRequested() ? int(QDialog::Rejected) : exec();
    disconnect(FPageChangeHook);
    return Result == QDialog::Accepted;
}

QString TCustomWizard::GetWizardCaption()
{
    QString Caption;
    if (FExtWizProp)
        Caption = FExtWizProp->GetValues("caption");
    // The caption of the extra node wins; the scheme's own caption fills in when that one is
    // empty.
    if (Caption.isEmpty() && FWizardRoot)
        Caption = FWizardRoot->GetValues("caption");
    Caption = TranslateText(Caption);
    // The placeholder must be the whole caption, compared after translation. "[product] Setup"
    // would stay as written.
    if (Caption.compare(QLatin1String("[product]"), Qt::CaseInsensitive) == 0)
        return ProgramName;
    if (Caption.compare(QLatin1String("[title]"), Qt::CaseInsensitive) == 0)
        return QGuiApplication::applicationDisplayName();
    return Caption;
}

void TCustomWizard::BuildFrameList()
{
    {
        // The update lasts for the inner block, so the list can arrange itself again before an
        // entry is selected below. It also ends if BuildPages throws.
        const TBoxUpdate Update(*FPageBox);
        FPageBox->Clear();
        BuildPages();
    }
    // The first page is made when the stack is empty. On later rebuilds the current page stays,
    // and just the list around it changes.
    if (pg->count() == 0) {
        TxmlNode* First = nullptr;
        // List entries may have no node, so the search goes on to the first that has one.
        for (int I = 0; I < FPageBox->Count() && !First; ++I)
            First = FPageBox->Node(I);
        if (!First) {
            setResult(QDialog::Accepted);  // nothing to show: the wizard is done
            return;
        }
        pg->setCurrentWidget(CreatePageFrame(First));
    }
    const TCommonWizardFrame* Frame = CurrentFrame();
    // A rebuild can move the current page to another position, so it is found again by its node
    // and not by its old index.
    FPageBox->SetPageIndex(FPageBox->IndexOfNode(Frame ? Frame->WizardNode() : nullptr));
    SetButtons();
}

void TCustomWizard::BuildPages()
{
    if (FWizardRoot)
        BuildPagesOf(FWizardRoot);
}

void TCustomWizard::BuildPagesOf(TxmlNode* Parent)
{
    for (TxmlNode* Child : *Parent) {
        const bool bConditional = Child->ValueExists("if");
        if (Child->IsName("category")) {
            // A category whose condition fails drops its whole subtree; conditions inside it are
            // not evaluated.
            if (!bConditional || WizardConditionHolds(FProperties, Child->GetValues("if")))
                BuildPagesOf(Child);
        } else if (Child->IsName("page")) {
            // An "if" attribute replaces the check by class name and is not combined with it. A
            // page with a true condition is listed even where CanShowPage would say no.
            const bool bShow = bConditional ? WizardConditionHolds(FProperties, Child->GetValues("if"))
                                            : CanShowPage(Child->GetValues("class"));
            if (bShow)
                FPageBox->Add(TranslatePageCaption(Child->GetValues("caption")), Child);
        }
    }
}

bool TCustomWizard::CanShowPage(const QString& ClassName)
{
    // Without an option set the pages are shown, whereas CanStart then refuses to start.
    return !FProperties || FProperties->ShowWizardPage(ClassName);
}

bool TCustomWizard::CanStart()
{
    return FProperties && FProperties->CanStart();
}

void TCustomWizard::PageChanged(TCommonWizardFrame*)
{}

// ------------------------------------------------------------ pages

TWizardTabItem* TCustomWizard::CreatePageFrame(TxmlNode* Node)
{
    const QString ClassName = Node->GetValues("class");
    const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(ClassName);
    // An unknown class is reported before a widget exists, so there is nothing to undo.
    if (!FrameClass)
        throw EAssertionFailed(
            QStringLiteral("Can not find frame %1 (Converter\\Core\\Wizard\\cmWizard, line 234)").arg(ClassName));
    // Both objects are held by unique_ptr until Qt owns them. Frame is declared second and so
    // destroyed first if something throws, which lets it leave its parent before the parent
    // deletes its children.
    auto Sheet = std::make_unique<TWizardTabItem>(this, nullptr);
    std::unique_ptr<TCommonWizardFrame> Frame = FrameClass->Create(Sheet.get());
    // The node is set before Prepare so that a page can read its attributes there; FindPage also
    // identifies the page by it.
    Frame->SetWizardNode(Node);
    TWizardTabItem* Item = Sheet.get();
    pg->addWidget(Sheet.release());
    auto* Layout = new QVBoxLayout(Item);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Frame.get());
    // The layout has made the frame a child of the tab item, so from here on Qt deletes it
    // together with the item.
    Item->FFrame = Frame.release();
    try {
        // Translate follows Prepare so that captions created there are translated as well.
        Item->FFrame->Prepare();
        Item->FFrame->Translate();
    } catch (...) {
        // a page that could not be prepared is never shown
        pg->removeWidget(Item);
        // removeWidget takes the item out of the stack without deleting it; this pointer deletes
        // it, and its frame with it, before the caller sees the exception.
        const std::unique_ptr<TWizardTabItem> Failed(Item);
        throw;
    }
    return Item;
}

TWizardTabItem* TCustomWizard::FindPage(const TxmlNode* Node) const
{
    for (int I = 0; I < pg->count(); ++I) {
        auto* Item = qobject_cast<TWizardTabItem*>(pg->widget(I));
        // Pages are matched by the address of their node, so two pages of the same class remain
        // distinct.
        if (Item && Item->Frame() && Item->Frame()->WizardNode() == Node)
            return Item;
    }
    return nullptr;
}

void TCustomWizard::GoToPage(TxmlNode* Node)
{
    if (!Node)
        return;
    // A page visited before is reused with its controls; a new one is created on the first visit.
    TWizardTabItem* Item = FindPage(Node);
    if (!Item)
        Item = CreatePageFrame(Node);
    // While the wizard runs, a change of the current widget triggers PageChange. Setting the
    // widget that is already current sends no signal, so the page is not reloaded.
    pg->setCurrentWidget(Item);
    BuildFrameList();
}

TWizardTabItem* TCustomWizard::CurrentPage() const
{
    return qobject_cast<TWizardTabItem*>(pg->currentWidget());
}

TCommonWizardFrame* TCustomWizard::CurrentFrame() const
{
    const TWizardTabItem* Item = CurrentPage();
    return Item ? Item->Frame() : nullptr;
}

void TCustomWizard::PageChange()
{
    TCommonWizardFrame* Frame = CurrentFrame();
    if (!Frame)
        return;
    RunGuarded([&] {
        {
            // The update count makes Changed return early while Load fills the controls. It ends
            // before SetButtons, so later changes by the user are saved.
            const TFrameUpdate Update(*Frame);
            Frame->Load();
        }
        SetButtons();
        Frame->UpdateEx();
        Frame->SelectFirstControl();
        PageChanged(Frame);
        AfterPageChange();
    });
}

void TCustomWizard::DrawBackground(QPainter& Painter, const QRect& Source, const QRect& Dest)
{
    // The background is kept as a pixmap and made again when its size no longer matches the page
    // area.
    if (FFrameBackground.size() != pg->size())
        PaintBackground();
    Painter.drawPixmap(Dest, FFrameBackground, Source);
}

void TCustomWizard::PaintBackground()
{
    // The minimum of 1 x 1 avoids a null pixmap, which could not be filled or drawn, when the area
    // has no size.
    FFrameBackground = QPixmap(pg->size().expandedTo(QSize(1, 1)));
    FFrameBackground.fill(Qt::white);
}

// ------------------------------------------------------------ navigation

TxmlNode* TCustomWizard::NextPage()
{
    const int Index = FPageBox->PageIndex();
    // Null means that nothing is selected (-1) or that the last entry is reached; GoToPage ignores
    // it.
    if (Index < 0 || Index >= FPageBox->Count() - 1)
        return nullptr;
    int Next = Index + 1;
    // An entry without a node is stepped over: from index 1, with no node at 2, the result is the
    // node at 3.
    if (!FPageBox->Node(Next) && Next + 1 < FPageBox->Count())
        ++Next;
    return FPageBox->Node(Next);
}

void TCustomWizard::bnNextClick()
{
    // Saving comes first: if the page throws, the click ends here and the page stays.
    if (FExecuting && CurrentFrame())
        CurrentFrame()->Save();
    GoToPage(NextPage());
}

void TCustomWizard::bnBackClick()
{
    const int Index = FPageBox->PageIndex();
    if (Index <= 0)
        return;
    int Previous = Index - 1;
    // From index 3, with no node at 2, this goes to 1. The test Index > 1 keeps Previous from
    // falling below zero.
    if (!FPageBox->Node(Previous) && Index > 1)
        --Previous;
    if (TxmlNode* Node = FPageBox->Node(Previous)) {
        GoToPage(Node);
        BuildFrameList();
    }
}

void TCustomWizard::PageBoxChanging(bool& Allow)
{
    // Allow is cleared but not set, so a refusal already in it stands.
    if (!CurrentCanNext())
        Allow = false;
}

void TCustomWizard::PageBoxChange()
{
    // Taking the focus away makes an edit control finish its input, so that the Save below sees
    // the final text.
    if (QWidget* Focused = focusWidget())
        Focused->clearFocus();
    if (FExecuting && CurrentFrame())
        CurrentFrame()->Save();
    const int Index = FPageBox->PageIndex();
    if (Index >= 0)
        GoToPage(FPageBox->Node(Index));
}

void TCustomWizard::bnFinishClick()
{
    // The page is saved before CanStart is asked, because the answer depends on the option set.
    if (FExecuting && CurrentFrame())
        CurrentFrame()->Save();
    if (!CanStart()) {
        // The button stays disabled until a later SetButtons finds that the wizard can start.
        bnFinish->setEnabled(false);
        return;
    }
    accept();
}

void TCustomWizard::bnCancelClick()
{
    // The base method is named explicitly because reject() of this class calls bnCancelClick, and
    // a plain call would recurse without end.
    QDialog::reject();
}

void TCustomWizard::reject()
{
    // Escape and the window's close button arrive here, so they take the same path as the Cancel
    // button.
    RunGuarded([this] { bnCancelClick(); });
}

// ------------------------------------------------------------ buttons

bool TCustomWizard::CurrentCanNext() const
{
    TCommonWizardFrame* Frame = CurrentFrame();
    // With no current page there is nothing to hold the user back, so the answer is true.
    return !Frame || Frame->CanNext();
}

bool TCustomWizard::OnLastEntry() const
{
    // An empty list counts as being on the last entry, since -1 equals 0 - 1; Next is then
    // disabled.
    return FPageBox->PageIndex() == FPageBox->Count() - 1;
}

void TCustomWizard::SetButtons()
{
    const bool bLast = OnLastEntry();
    const bool bCanNext = CurrentCanNext();
    if (bLast)
        bnNext->setEnabled(false);
    else
        EnableButton(wbNext, bCanNext);
    // Enter presses the default button: Next on the way through the pages, START on the last one.
    bnNext->setDefault(!bLast);
    bnFinish->setDefault(bLast);
    EnableButton(wbBack, FPageBox->PageIndex() > 0);
    // On the last entry bCanNext is not required here, but EnableButton still asks the page and
    // CanStart before START is enabled.
    EnableButton(wbStart, (bLast || bCanNext) && FProperties && FProperties->CanStart());
}

void TCustomWizard::EnableButton(int Button, bool Enable)
{
    switch (Button) {
    case wbBack: bnBack->setEnabled(Enable); break;
    // For Next and START the argument is a wish that the wizard's own state can overrule: on the
    // last of three entries, a request for Next leaves it disabled. Back and Cancel follow the
    // argument directly.
    case wbNext: bnNext->setEnabled(Enable && !OnLastEntry() && CurrentCanNext()); break;
    case wbStart: bnFinish->setEnabled(Enable && CurrentCanNext() && CanStart()); break;
    case wbCancel: bnCancel->setEnabled(Enable); break;
    default: break;
    }
}

// ------------------------------------------------------------ help

bool TCustomWizard::event(QEvent* Event)
{
    if (Event->type() == QEvent::EnterWhatsThisMode) {
        // the title-bar help button opens the page's help; the click goes no further
        QWhatsThis::leaveWhatsThisMode();
        ShowPageHelp();
        return true;
    }
    return QDialog::event(Event);
}

void TCustomWizard::ShowPageHelp()
{
    const TCommonWizardFrame* Frame = CurrentFrame();
    QUrlQuery Query;
    Query.addQueryItem(QStringLiteral("Product"), ProgramName);
    // Without a page the item is still sent, with an empty value.
    Query.addQueryItem(QStringLiteral("Frame"), Frame ? Frame->FrameClass() : QString());
    QUrl Url(QString::fromLatin1(TProjectData::ProductSite) + QStringLiteral("/help.php"));
    Url.setQuery(Query);
    // An empty hook turns help off; calling it would throw. Full encoding writes a blank in the
    // product name as %20.
    if (WizardOpenLinkHook())
        WizardOpenLinkHook()(Url.toString(QUrl::FullyEncoded));
}
