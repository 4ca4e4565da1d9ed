#pragma once
// Laid-out documents for the mouse tests: painted (mouse moves wait for the
// first paint, and hit tests find only painted boxes), boxes by id in document pixels (the viewport has
// no offset and scale 1, so they are viewport pixels too), a script adapter
// that records what it runs, and the queued events by name.

#include "laid_out_html.h"
#include "platform/graphics/gfx_target.h"
#include "pressbench/layout/script_adapter.h"
#include "style_test_document.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <stdexcept>

// Hit testing sees only what was painted.
inline void PaintDocument(THtDocument& Doc, int Width = 400, int Height = 600)
{
    QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    TGfxDeviceTarget Target(Image);
    Doc.Draw(&Target, TRect{0, 0, Width, Height});
}

inline std::unique_ptr<THtDocument> MouseDocument(const QString& Html, int Width = 400)
{
    auto Doc = LaidOutHtml(Html, Width);
    PaintDocument(*Doc, Width);
    return Doc;
}

// The border box of the element with the id, in document pixels.
inline TRectF BoxOf(const THtDocument& Doc, const QString& Id)
{
    const TElement& E = ById(Doc, Id);
    const TRectF B = E.BorderRect();
    const float X = E.GetRealLeft();
    const float Y = E.GetRealTop();
    return {X + B.Left, Y + B.Top, X + B.Right, Y + B.Bottom};
}

inline TPoint CentreOf(const THtDocument& Doc, const QString& Id)
{
    const TRectF R = BoxOf(Doc, Id);
    return {int((R.Left + R.Right) / 2), int((R.Top + R.Bottom) / 2)};
}

// A press and release at one point with the left button.
inline void ClickAt(THtDocument& Doc, const TPoint& P, int Shift = ssLeft)
{
    Doc.OnMouseDown(P.X, P.Y, Shift, true);
    Doc.OnMouseDown(P.X, P.Y, Shift, false);
}

// A press at From, moves in Steps to To and a release there, left button.
inline void DragFromTo(THtDocument& Doc, const TPoint& From, const TPoint& To, int Steps = 3)
{
    Doc.OnMouseMove(From.X, From.Y, 0);
    Doc.OnMouseDown(From.X, From.Y, ssLeft, true);
    for (int i = 1; i <= Steps; ++i)
        Doc.OnMouseMove(From.X + (To.X - From.X) * i / Steps, From.Y + (To.Y - From.Y) * i / Steps, ssLeft);
    Doc.OnMouseDown(To.X, To.Y, ssLeft, false);
}

// The "id" of an element, its tag when it has none.
inline QString NameOf(const TElement* E)
{
    if (!E)
        return QStringLiteral("-");
    const QString Id = E->GetAttribute(QStringLiteral("id"));
    return Id.isEmpty() ? E->Tag() : Id;
}

// The queued events whose name is in Names, as "name@id".
inline QStringList QueuedNamed(const THtDocument& Doc, const QStringList& Names)
{
    QStringList Out;
    for (const THtElementEvent& Ev : Doc.ElementEvents)
        if (Names.contains(Ev.Event))
            Out << Ev.Event + u'@' + NameOf(Ev.E);
    return Out;
}

// Records "event@id:script" for every attribute handler it runs, with the
// button the document reported; OnRun may act inside a handler.
class TRecordingScripts : public THtScriptAdapter
{
public:
    void Run(TElement* Element, const QString& Event, const QString& Script) override
    {
        Runs << Event + u'@' + NameOf(Element) + u':' + Script;
        Buttons << Doc->Event.Button;
        if (OnRun)
            OnRun(Element, Event, Script);
    }

    THtDocument* Doc = nullptr;
    QStringList Runs;
    QList<int> Buttons;
    std::function<void(TElement* Element, const QString& Event, const QString& Script)> OnRun;
};

// Installs a recording adapter on the document for the object's lifetime.
class TScriptsOn
{
public:
    explicit TScriptsOn(THtDocument& ADoc) : D(ADoc)
    {
        Scripts.Doc = &D;
        D.SetScriptAdapter(&Scripts);
    }
    ~TScriptsOn() { D.SetScriptAdapter(nullptr); }
    TScriptsOn(const TScriptsOn&) = delete;
    TScriptsOn& operator=(const TScriptsOn&) = delete;

    TRecordingScripts Scripts;

private:
    THtDocument& D;
};
