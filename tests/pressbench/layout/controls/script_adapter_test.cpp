/*
 * Checks which methods an onclick script like "form.Clicked" can call on the object that owns the
 * widget host. The click runs from the element through the document and its host to the owner,
 * whose methods log themselves in Calls. A document without a host reaches no owner, whatever its
 * script says.
 */
#include "pressbench/layout/controls/widget_host.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/style_test_document.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A form whose methods "form." scripts may or may not reach.
class TOwnerForm : public QWidget
{
    Q_OBJECT

public:
    Q_INVOKABLE void Clicked(TElement* Sender) { Calls.append(QStringLiteral("Clicked ") + Id(Sender)); }
    Q_INVOKABLE void Count(int) { Calls.append(QStringLiteral("Count")); }
    Q_INVOKABLE void Both(TElement*, int) { Calls.append(QStringLiteral("Both")); }
    // Neither invokable nor a slot, so Qt's meta-object does not list it and a call by name can't
    // find it.
    void Plain(TElement*) { Calls.append(QStringLiteral("Plain")); }

    QStringList Calls;

public slots:
    void Hit(TElement* Sender) { Calls.append(QStringLiteral("Hit ") + Id(Sender)); }

private:
    static QString Id(TElement* E) { return E ? E->GetAttribute(QStringLiteral("id")) : QString(); }
};

// A document with one element whose onclick is Script.
std::unique_ptr<THtDocument> ClickDocument(const QString& Script)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d' onclick='%1'>x</div>").arg(Script));
    Doc->ScriptAdapterObject();
    return Doc;
}

}  // namespace

TEST(ScriptAdapter, FormScriptsReachOnlyInvokableMethodsWithAnElement)
{
    // The prefix matches in any case, the method name only exactly, and the method must take one
    // TElement* and nothing else.
    const struct
    {
        const char* Script;
        const char* Call;  // empty: nothing runs
    } Cases[] = {{"form.Clicked", "Clicked d"},
                 {"FORM.Clicked", "Clicked d"},
                 {"Form.Hit", "Hit d"},
                 {"form.clicked", ""},
                 {"form.Plain", ""},
                 {"form.Count", ""},
                 {"form.Both", ""},
                 {"form.Missing", ""},
                 {"Clicked", ""},
                 {"form.", ""}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Script);
        TOwnerForm Form;
        // Host is a child widget of Form and must be destroyed before it, since a QWidget deletes
        // the children it still has; the declaration order sees to that.
        THtWidgetHost Host(&Form);
        auto Doc = ClickDocument(QString::fromLatin1(C.Script));
        Host.SetDocument(Doc.get());
        ById(*Doc, QStringLiteral("d")).RunImmediateEvent(QStringLiteral("click"));
        const QString Call = QString::fromLatin1(C.Call);
        EXPECT_EQ(Form.Calls, Call.isEmpty() ? QStringList() : QStringList{Call});
    }
}

TEST(ScriptAdapter, WithoutAHostNothingRuns)
{
    TOwnerForm Form;
    auto Doc = ClickDocument(QStringLiteral("form.Clicked"));
    ById(*Doc, QStringLiteral("d")).RunImmediateEvent(QStringLiteral("click"));
    EXPECT_TRUE(Form.Calls.isEmpty());
    // A host that lets the document go leaves it without one.
    {
        // The inner scope ends the host while the document lives on, so the link back to it has to
        // be cleared.
        THtWidgetHost Host(&Form);
        Host.SetDocument(Doc.get());
        EXPECT_EQ(Doc->Control, &Host);
    }
    EXPECT_EQ(Doc->Control, nullptr);
}

TEST(ScriptAdapter, AnExplicitOwnerWinsOverTheWindow)
{
    TOwnerForm Window;
    TOwnerForm Owner;
    // Both objects have a matching method, so the empty log of Window shows that the second
    // argument was chosen.
    THtWidgetHost Host(&Window, &Owner);
    auto Doc = ClickDocument(QStringLiteral("form.Clicked"));
    Host.SetDocument(Doc.get());
    ById(*Doc, QStringLiteral("d")).RunImmediateEvent(QStringLiteral("click"));
    EXPECT_TRUE(Window.Calls.isEmpty());
    EXPECT_EQ(Owner.Calls, QStringList{QStringLiteral("Clicked d")});
}

#include "script_adapter_test.moc"
