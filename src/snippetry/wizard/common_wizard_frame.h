#pragma once
// The base of every wizard page. A page is a panel with a white heading
// strip (picture and heading text) above its own controls; it reads the
// option set into its controls on Load and writes them back on Save. Simple
// pages only declare bindings "Prop=control" in Init (property_manager.h);
// others override Load and Save, calling the base first.
//
// Pages are made through their class reference (FrameClassOf in
// wizard_manager.h), which runs AfterConstruction once the constructors are
// done; that is where Init is called.

#include <QFont>
#include <QFrame>
#include <QStringList>

class QLabel;
class QPainter;
class TCustomProperties;
class TCustomWizard;
class TxmlNode;

// The largest font, from Font down to a small pixel size, in which Text
// wrapped at word boundaries fits Box; the smallest when none does.
QFont FitHeadingFont(const QFont& Font, const QString& Text, const QSize& Box);

class TCommonWizardFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TCommonWizardFrame(QWidget* AOwner = nullptr);
    ~TCommonWizardFrame() override;

    // The rest of the page's creation: the colours of the heading and of the
    // "bv" lines, then Init.
    void AfterConstruction();

    // --- virtual operations
    // Declares the bindings (SetBindings); empty here.
    virtual void Init() {}
    // LoadBindings from Properties.
    virtual void Load();
    // SaveBindings into Properties. A page that refuses to be left raises
    // EAbort (no message).
    virtual void Save();
    // Repaints every label of the page.
    virtual void UpdateEx();
    // Focuses the first control in tab order.
    virtual void SelectFirstControl();
    // False while the input is incomplete: the wizard then disables Next and
    // START and refuses page-list clicks.
    virtual bool CanNext() { return true; }
    // Once, after the page has been created and placed, before it is shown.
    virtual void Prepare() {}

    // --- bindings
    // Replaces the binding declarations.
    void SetBindings(const QStringList& Values) { FBindings = Values; }
    const QStringList& Bindings() const { return FBindings; }
    void LoadBindings(QObject* AProperties);
    void SaveBindings(QObject* AProperties);

    // --- the wizard around the page
    // The wizard's option set; outside a wizard the one given with
    // SetProperties (a page shown on its own, as in tests).
    TCustomProperties* Properties() const;
    TCustomProperties* MainProperties() const { return Properties(); }
    void SetProperties(TCustomProperties* Value) { FProperties = Value; }
    // The wizard whose tab item holds the page; null outside a wizard.
    TCustomWizard* Wizard() const;
    // Position of the page's tab item; -1 outside a wizard.
    int GetIndex() const;
    // The page's `page` element in the scheme (not owned).
    TxmlNode* WizardNode() const { return FWizardNode; }
    void SetWizardNode(TxmlNode* Value) { FWizardNode = Value; }
    // The `class` attribute of WizardNode.
    QString FrameClass() const;
    // Button 0 Back, 1 Next, 2 START, 3 Cancel; forwarded to the wizard.
    void EnableButton(int Button, bool Enable);
    // Next and START together.
    void EnableOK(bool Enable);
    // Asks the wizard to recompute its buttons.
    void SetButtons();

    // --- loading
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { --FUpdateCount; }
    bool InUpdate() const { return FUpdateCount > 0; }
    // For the change events of the page's controls: unless the page is being
    // loaded, Save and let the wizard rebuild its page list (a changed option
    // may show or hide pages). A failure is shown, not passed on.
    void Changed();

    // The page's captions through the gettext catalogue.
    void Translate();
    // Copies the part Source of the wizard's page background to Dest.
    void DrawBackground(QPainter& Painter, const QRect& Source, const QRect& Dest);

    // The heading strip (white, 61 px high) with the page picture (48 x 48)
    // and the heading text, and a hidden bevel under it.
    QWidget* Panel1;
    QLabel* Image;
    QLabel* Label1;
    QFrame* Bevel1;
    // Where the page puts its own controls, below the heading strip.
    QWidget* Client() const { return FClient; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QStringList FBindings;
    int FUpdateCount = 0;
    TxmlNode* FWizardNode = nullptr;
    TCustomProperties* FProperties = nullptr;
    QWidget* FClient;
};

// Holds a page in its loading state for a scope.
class TFrameUpdate
{
public:
    explicit TFrameUpdate(TCommonWizardFrame& Frame) : FFrame(Frame) { FFrame.BeginUpdate(); }
    ~TFrameUpdate() { FFrame.EndUpdate(); }
    TFrameUpdate(const TFrameUpdate&) = delete;
    TFrameUpdate& operator=(const TFrameUpdate&) = delete;

private:
    TCommonWizardFrame& FFrame;
};
