#pragma once
// The form that runs a wizard described by a scheme's `wizard` element: the
// page list at the left, the current page at the right, Back, Next, START
// and Cancel below. Pages come from the page registry (wizard_manager.h) and
// are created the first time they are shown; which pages are listed is
// decided anew whenever an option changes, by each page's `if` condition or
// by the option set.

#include "platform/core/graphics_types.h"

#include <QDialog>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QPushButton;
class QStackedWidget;
class TCommonWizardFrame;
class TCustomProperties;
class TCustomWizard;
class TxWizardBox;
class TxmlNode;

// Buttons as EnableButton numbers them.
enum TWizardButton
{
    wbBack = 0,
    wbNext = 1,
    wbStart = 2,
    wbCancel = 3
};

// Resource of the style sheet applied when no style sheet is active yet.
inline constexpr char WizardStyleResource[] = ":/styles/WINDOWSOFFICELIGHT";
// The colour of the bottom strip and of the buttons on it.
inline constexpr TColor WizardBottomColor = 0x93611B;

// Whether the `if` text of a page or category holds for the option set:
// "Prop=Value" or "Prop<>Value", values compared as text without regard to
// case (enumerations by their names); "Group.Prop" reads Prop of the nested
// option group Group (of the option set itself when there is no such
// group). A property that cannot be read makes the condition fail.
bool WizardConditionHolds(TCustomProperties* Properties, const QString& Condition);

// A client extent from a `height` or `width` attribute: scaled from 96 dpi
// to Dpi (integer multiply-divide, rounded), never below Default; Default
// when the attribute is empty.
int WizardClientExtent(const QString& Attribute, int Default, int Dpi);

// A page caption through the gettext catalogue: the whole caption when it
// has a translation of its own, else each "\"-separated part.
QString TranslatePageCaption(const QString& Caption);

// Opens a link for the wizard's help button; by default the desktop's
// handler. The help module may install its own opener.
std::function<void(const QString& Link)>& WizardOpenLinkHook();

// A tab of the page host: the tab sheet that holds one page.
class TWizardTabItem : public QWidget
{
    Q_OBJECT

public:
    TWizardTabItem(TCustomWizard* AWizard, QWidget* Parent);

    TCustomWizard* Wizard() const { return FWizard; }
    TCommonWizardFrame* Frame() const { return FFrame; }
    // Position among the tabs.
    int Index() const;

private:
    friend class TCustomWizard;
    TCustomWizard* FWizard;
    TCommonWizardFrame* FFrame = nullptr;
};

class TCustomWizard : public QDialog
{
    Q_OBJECT

public:
    // Applies the program's style sheet when none is active, builds the form
    // and makes it the application's main form when there is none yet.
    explicit TCustomWizard(QWidget* Parent = nullptr);
    ~TCustomWizard() override;

    // --- virtual operations
    // Creates the page of a `page` element; raises EAssertionFailed ("Can
    // not find frame <class> ...") for a class nobody registered.
    virtual TWizardTabItem* CreatePageFrame(TxmlNode* Node);
    // Last step of every page change; empty here.
    virtual void AfterPageChange() {}
    virtual void SetButtons();
    // The `page` element after the selected entry (over one header row);
    // null on the last entry.
    virtual TxmlNode* NextPage();
    // Fills the page list from the wizard element.
    virtual void BuildPages();
    virtual QString GetWizardCaption();
    virtual QSize GetDefaultSize() const { return {800, 600}; }
    // For pages without `if`: the option set's ShowWizardPage.
    virtual bool CanShowPage(const QString& ClassName);
    // The option set's CanStart.
    virtual bool CanStart();
    // Empty here.
    virtual void PageChanged(TCommonWizardFrame* Page);
    // Copies the part Source of the page background to Dest.
    virtual void DrawBackground(QPainter& Painter, const QRect& Source, const QRect& Dest);

    // --- button handlers; forms derived from this one replace them
    // Saves the current page and closes with OK unless CanStart fails.
    virtual void bnFinishClick();
    // Closes with Cancel (QDialog::reject).
    virtual void bnCancelClick();
    void bnNextClick();
    void bnBackClick();

    // --- operations
    // The wizard of Root's `wizard` element; ExtWizProp's `caption`
    // overrides the wizard's. Nothing happens without Root.
    void Build(TxmlNode* Root, TxmlNode* ExtWizProp);
    // Runs the wizard modally over Properties (owned by the caller). True
    // when it closed with START, or when no page is listed at all; false
    // without a wizard and when the program is asked to end.
    bool Execute(TCustomProperties* Properties);
    // Rebuilds the page list and its selection.
    void BuildFrameList();
    // Button: a TWizardButton. Next and START also need the current page's
    // CanNext; Next is never enabled on the last entry, START needs CanStart.
    void EnableButton(int Button, bool Enable);
    // Makes the page of Node (created when first shown) the current one.
    void GoToPage(TxmlNode* Node);
    TWizardTabItem* CurrentPage() const;
    TCommonWizardFrame* CurrentFrame() const;

    TCustomProperties* Properties() const { return FProperties; }
    TxmlNode* WizardRoot() const { return FWizardRoot; }
    TxWizardBox* PageBox() const { return FPageBox; }
    bool Executing() const { return FExecuting; }
    // The page background, the size of the page host.
    const QPixmap& FrameBackground() const { return FFrameBackground; }

    // --- controls
    QWidget* pnBottom;
    QWidget* pnButtons;
    QPushButton* bnBack;
    QPushButton* bnNext;
    QPushButton* bnFinish;
    QPushButton* bnCancel;
    QPushButton* btnLoadProps;
    QWidget* pnLeft;
    QStackedWidget* pg;

protected:
    bool event(QEvent* Event) override;
    // Escape and the window's close button: bnCancelClick.
    void reject() override;

    // The current page's CanNext; true without a page.
    bool CurrentCanNext() const;
    // The selection is the last entry of the page list.
    bool OnLastEntry() const;
    // Opens the online help of the current page.
    void ShowPageHelp();

    TxmlNode* FWizardRoot = nullptr;
    TxmlNode* FExtWizProp = nullptr;
    TCustomProperties* FProperties = nullptr;
    TxWizardBox* FPageBox;
    QPixmap FFrameBackground;
    QString FOriginalCaption;
    bool FExecuting = false;

private:
    void BuildForm();
    void BuildPagesOf(TxmlNode* Parent);
    void PaintBackground();
    void PageChange();
    void PageBoxChanging(bool& Allow);
    void PageBoxChange();
    TWizardTabItem* FindPage(const TxmlNode* Node) const;

    QMetaObject::Connection FPageChangeHook;
};
