#pragma once
// Fixtures of the wizard tests: an option set with options of every kind the
// pages bind, a page with one control of each kind, registrations that are
// undone at the end of a test. Messages are recorded with the platform's
// TScopedMessageRecorder.

#include "platform/ui/message_recorder.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>

class QLineEdit;
class TButtonEdit;
class TRadioGroup;
class TSpinEdit;

// Readable QString values in test failures.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

// The nested option group "PDF".
class TWizardTestPDF : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TCompression Compression MEMBER Compression)

public:
    enum TCompression
    {
        None,
        Deflate,
        LZW
    };
    Q_ENUM(TCompression)

    TCompression Compression = None;
};

class TWizardTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TTarget ConvertType MEMBER ConvertType)
    Q_PROPERTY(TMode Mode MEMBER Mode)
    Q_PROPERTY(TParts Parts READ GetParts WRITE SetParts)
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(char Separator MEMBER Separator)
    Q_PROPERTY(QChar Delimiter MEMBER Delimiter)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(double Scale MEMBER Scale)
    Q_PROPERTY(QObject* PDF READ PDF)

public:
    enum TTarget
    {
        ctPDF,
        ctTIFF,
        ctDOC
    };
    Q_ENUM(TTarget)
    enum TMode
    {
        mFirst,
        mSecond,
        mThird
    };
    Q_ENUM(TMode)
    enum TPart
    {
        ptA = 0x1,
        ptB = 0x2,
        ptC = 0x4,
        ptD = 0x8
    };
    Q_DECLARE_FLAGS(TParts, TPart)
    Q_FLAG(TParts)

    explicit TWizardTestProperties(TPropertiesCreateMode Mode = pcmCreate);

    TParts GetParts() const { return Parts; }
    void SetParts(TParts Value) { Parts = Value; }
    TWizardTestPDF* PDF() const { return FPDF.get(); }

    bool CanStart() override { return StartAllowed; }
    bool ShowWizardPage(const QString& Page) override { return !HiddenPages.contains(Page.toLower()); }

    TTarget ConvertType = ctPDF;
    TMode Mode = mFirst;
    TParts Parts;
    bool Flag = false;
    char Separator = ';';
    QChar Delimiter = u',';
    QString Title = QStringLiteral("Untitled");
    int Count = 3;
    double Scale = 1.5;
    bool StartAllowed = true;
    QSet<QString> HiddenPages;  // lower case

private:
    std::unique_ptr<TWizardTestPDF> FPDF;
};

// A control class of its own that has no registry entry.
class TStyledCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;
};

// A page with a control of every kind, counting its loads and saves. Check
// box changes call Changed, as pages do.
class TWizardTestPage : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardTestPage(QWidget* AOwner = nullptr);

    void Init() override;
    void Load() override;
    void Save() override;
    bool CanNext() override { return NextAllowed; }

    TRadioGroup* rgMode;
    QCheckBox* cbA;
    QCheckBox* cbB;
    QCheckBox* cbC;
    QLineEdit* edTitle;
    QLineEdit* edSep;
    TButtonEdit* edFile;
    TSpinEdit* seCount;

    // Bindings that Init declares.
    static QStringList InitBindings;
    int Loads = 0;
    int Saves = 0;
    int Inits = 0;
    bool NextAllowed = true;
};

// Registers page classes for one test and puts back what was there before.
class TScopedPages
{
public:
    TScopedPages() = default;
    ~TScopedPages();
    TScopedPages(const TScopedPages&) = delete;
    TScopedPages& operator=(const TScopedPages&) = delete;

    void Register(const QString& Name, TWizardFrameClass FrameClass);

private:
    QList<std::pair<QString, TWizardFrameClass>> FPrevious;
};

// A scheme document parsed from text; the caller owns it.
std::unique_ptr<TxmlNode> ParseScheme(const QByteArray& Text);

class TCustomWizard;

// Runs the wizard modally over Properties with Script queued inside its
// loop; the script ends the wizard. A watchdog cancels a wizard that is
// still open after ten seconds, so a failing script cannot hang the tests.
bool RunWizard(TCustomWizard& Wizard, TCustomProperties* Properties, const std::function<void()>& Script);
