#pragma once
// THtDocument: the root element of the layout engine. It owns the element
// tree, the document style sheet and the scratch lists of the style pass,
// and keeps the interaction state that elements clear when they go.
//
// Where the members live: document.cpp (construction, parsing with the
// quirks decision, the style pass entry, quotes, order keys, events and
// the clean-up of references to a destroyed element).

#include "pressbench/css/css_media_set.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/script_adapter.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TCSSStyleSheet;
class TCSSWeightList;
class THtCanvas;

enum THtQuirksMode : quint8
{
    qmAuto,
    qmDocType,
    qmQuirks
};

// One queued element event.
struct THtElementEvent
{
    TElement* E = nullptr;       // not owned
    TElement* Target = nullptr;  // not owned
    QString Event;
    int Shift = 0;
};
using THtElementEvents = std::vector<THtElementEvent>;

// The ends of the document's text selection.
class TDocSelection
{
public:
    bool Empty() const { return !StartElement && !EndElement; }
    void Clear();

    TElement* StartElement = nullptr;  // not owned
    TElement* EndElement = nullptr;    // not owned
    int StartPos = 0;
    int EndPos = 0;
};

class THtDocument : public TElement
{
    HT_NODE_CLASS(THtDocument)

public:
    THtDocument();
    ~THtDocument() override;

    // Parses the text once (EHtmlParserException "THtDOcument.Parse should be
    // called only once" on a second call), deciding the quirks state first,
    // then computes the styles.
    void Parse(const QString& HTML, bool AIgnoreMetaEncoding = false) override;
    // Adds CSS text to the document sheet (through the shared-sheet cache
    // when SharedStyles).
    void ParseStyles(const QString& StyleText);
    // Tests the media sets and runs the element style pass on the whole tree.
    bool CalcStyle(TCSSStyleSheet* AStyles) override;
    // Renumbers the order keys when they ran out, then restyles.
    bool RecalcStyles();
    void RecalcIndexes();
    // Renders the quote depths of the generated content in document order.
    void ResolveQuotes();
    // The next ordering key, counting up from 0.
    qint64 GenIndex() { return FNextIndex++; }
    void SetQuirksModeSelector(THtQuirksMode Value);
    THtQuirksMode QuirksModeSelector() const { return FQuirksModeSelector; }
    bool IsQuirksMode() const override { return FQuirksMode; }
    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;
    void NotifyParent(TElement* A, int B, int C) override;
    // Queues an element event under the events lock.
    void AddElementEvent(TElement* E, const QString& Event, int Shift);
    // The element is going: every document reference to it goes too.
    void ForgetElement(TElement* E);
    THtScriptAdapter* GetScriptAdapter() const { return ScriptAdapter.get(); }

    // --- style sheets and the style pass
    std::unique_ptr<TCSSStyleSheet> Styles;
    bool SharedStyles = true;
    QStringList DocumentClasses;
    TCSSMedia Media = cmScreen;
    std::unique_ptr<TCSSWeightList> WeightList;
    std::unique_ptr<TCSSWeightList> BeforeWeightList;
    std::unique_ptr<TCSSWeightList> AfterWeightList;
    std::vector<TElement*> TransitionElements;  // not owned
    bool GeneratingContent = false;
    bool HasQuotes = false;
    bool DisplayChanged = false;
    bool FootnotesPresent = false;
    bool HasFixedAttachment = false;
    bool EnableAnimations = true;

    // --- defaults and settings
    float DefaultFontSize = 16;
    QString DefaultFontName = QStringLiteral("Times New Roman");
    THAlign DefaultTextAlign = thStart;
    quint32 DefaultTextColor = 0xFF000000u;
    float Opacity = 1;
    bool LineBoxQuirks = true;
    bool NoDoctypeSeen = true;

    // --- page and viewport
    bool Paged = false;
    qint32 Page = -1;  // 0-based, -1 before the first page
    qint32 ClientWidth = 0;
    qint32 ClientHeight = 0;
    qint32 DeviceWidth = 0;
    TRectF ViewportRect;
    float FDocOffsetX = 0;
    float FDocOffsetY = 0;
    THtCanvas* Surface = nullptr;  // not owned here

    // --- state flags
    bool NeedRecalc = true;
    bool NeedRepaint = false;
    bool Changed = false;
    bool Active = true;
    bool IndexesDirty = false;
    bool Destroying = false;

    // --- interaction state (not owned)
    TElement* BodyElement = nullptr;
    TElement* DragElement = nullptr;
    TElement* SizingElement = nullptr;
    TElement* ActiveTable = nullptr;
    TElement* HoverElement = nullptr;
    TElement* PressedElement = nullptr;
    qint32 SizingUserWidth = 0;
    qint32 SizingUserHeight = 0;
    TDocSelection Selection;
    THtElementEvents ElementEvents;  // under EventsLock
    THtElementEvents RunningEvents;  // the batch being run
    QMutex EventsLock;
    std::function<void(TElement* E)> OnElementDeleted;
    std::unique_ptr<THtScriptAdapter> ScriptAdapter;

private:
    // Finds the body element after parsing.
    void FindBody();

    THtQuirksMode FQuirksModeSelector = qmAuto;
    bool FQuirksMode = true;
    qint64 FNextIndex = 0;
};
