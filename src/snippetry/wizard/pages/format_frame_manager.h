#pragma once
// Format sub-frames: small option panels that belong to one target format
// and that the destination pages show in their reserved panel pnSubType.
// A format registers its frame class under its command-line name from its
// library's start-up, e.g.
//   TFileFormatFrameManager::RegisterFrame("PDF", FileFormatFrameClassOf<TPDFSubTypeFrame>());

#include <QFrame>
#include <QString>

#include <functional>
#include <memory>

class TCommonWizardFrame;
class TCustomFormatProperties;
class TCustomProperties;

class TCommonFileFormatFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TCommonFileFormatFrame(QWidget* AOwner = nullptr);

    virtual void Load() = 0;
    virtual void Save() = 0;
    // The format sub-options the frame edits (not owned).
    void Open(TCustomFormatProperties* Properties) { FProperties = Properties; }
    TCustomFormatProperties* FormatProperties() const { return FProperties; }

protected:
    // The wizard's background behind the host panel, as if the frame were
    // transparent.
    void paintEvent(QPaintEvent* Event) override;

    TCustomFormatProperties* FProperties = nullptr;
};

// A class reference of a sub-frame class: its name and its construction.
struct TFileFormatFrameClassInfo
{
    QString ClassName;
    std::function<TCommonFileFormatFrame*(QWidget* Parent)> Create;
};
using TFileFormatFrameClass = const TFileFormatFrameClassInfo*;

template <class TFrame>
TFileFormatFrameClass FileFormatFrameClassOf()
{
    static const TFileFormatFrameClassInfo Info{
        QString::fromLatin1(TFrame::staticMetaObject.className()),
        [](QWidget* Parent) -> TCommonFileFormatFrame* { return new TFrame(Parent); }};
    return &Info;
}

// The process-wide registry of sub-frame classes by format name; made on
// first use.
class TFileFormatFrameManager
{
public:
    // A second registration under a name replaces the first.
    static void RegisterFrame(const QString& FormatName, TFileFormatFrameClass FrameClass);
    // Null when no class is registered under FormatName.
    static TFileFormatFrameClass Get(const QString& FormatName);
    // Removes a registration; tests use it to undo their own.
    static void UnregisterFrame(const QString& FormatName);
    // The sub-frame of the option set's current format, placed into Parent
    // (which then takes its height; the controls below follow), or null
    // with Parent hidden and the controls below moved up into its room.
    // The frame belongs to Parent.
    static TCommonFileFormatFrame* SetFrame(TCustomProperties* Properties, QWidget* Parent);
};

// Moves every sibling of Control whose top lies at or below Control's
// bottom by Delta pixels (negative: up).
void MoveControlsBelow(const QWidget* Control, int Delta);

// The wizard page that Widget lies on; null outside a page.
TCommonWizardFrame* OwningWizardFrame(const QWidget* Widget);
