/*
 * Lays out small HTML forms in a widget host and checks the widgets that input, select and
 * textarea elements get. The helpers find an element by id, and WidgetOf unwraps the Qt widget
 * behind its control, so the tests can change one side and read the other. They cover the choice
 * of widget, values in both directions, attributes with their fallbacks, and item drawing. In the
 * tests that host a document, the host is declared before it and so outlives it.
 */
#include "hosted_form_document.h"

#include "pressbench/elements/forms/input_element.h"
#include "pressbench/elements/forms/select_element.h"
#include "pressbench/elements/forms/textarea_element.h"
#include "pressbench/layout/controls/vcl_controls.h"

#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Throws std::invalid_argument when the id belongs to an element of another class, so a mistyped
// id ends the test instead of giving a null.
TInputElement& Input(const THtDocument& Doc, const char* Id = "i")
{
    return HostedById<TInputElement>(Doc, QString::fromLatin1(Id));
}

TSelectElement& Select(const THtDocument& Doc, const char* Id = "s")
{
    return HostedById<TSelectElement>(Doc, QString::fromLatin1(Id));
}

}  // namespace

TEST(FormControls, EachInputTypeMakesItsWidget)
{
    const struct
    {
        const char* Type;
        const char* Class;  // empty: no widget
    } Cases[] = {
        {"text", "TMaskEdit"},
        {"password", "TMaskEdit"},
        {"email", "TMaskEdit"},
        {"", "TMaskEdit"},
        {"number", "TNumberBox"},
        {"date", "TDateTimePicker"},
        {"time", "TDateTimePicker"},
        {"Date", "TMaskEdit"},  // the control choice compares exactly
        {"checkbox", ""},
        {"radio", ""},
        {"submit", ""},
    };
    // A fresh host and document for each row keep widgets of one type from being found in the
    // next.
    for (const auto& C : Cases) {
        THtWidgetHost Host;
        auto Doc = HostedHtml(Host, QStringLiteral("<input id=i type='%1'>").arg(QLatin1String(C.Type)));
        THtHostedControl* Control = Input(*Doc).Control();
        // A missing control becomes a null QString, which Qt treats as equal to the empty class
        // name in the table.
        EXPECT_EQ(Control ? Control->ClassName() : QString(), QLatin1String(C.Class)) << C.Type;
        if (Control) {
            EXPECT_TRUE(Control->Visible()) << C.Type;
            // The position is already final here, because HostedHtml paints the host once after
            // layout and that paint places the controls.
            EXPECT_EQ(Control->Left(), Input(*Doc).ControlClientLeft()) << C.Type;
            EXPECT_EQ(Control->Top(), Input(*Doc).ControlClientTop()) << C.Type;
        }
    }
    THtWidgetHost Host;
    // The value is no time, yet layout goes through and the picker is still made as a time picker.
    auto Doc = HostedHtml(Host, QStringLiteral("<input id=i type=time value='x'>"));
    auto* Picker = WidgetOf<TDateTimePicker>(Input(*Doc).Control());
    ASSERT_NE(Picker, nullptr);
    EXPECT_EQ(Picker->Kind(), TDateTimePicker::dtkTime);
}

TEST(FormControls, ValuesRoundTripBetweenElementAndWidget)
{
    THtWidgetHost Host;
    auto Doc = HostedHtml(Host, QStringLiteral("<input id=i value=start><input id=d type=date>"));
    TInputElement& I = Input(*Doc);
    auto* Edit = WidgetOf<TMaskEdit>(I.Control());
    ASSERT_NE(Edit, nullptr);
    EXPECT_EQ(Edit->text(), QStringLiteral("start"));
    I.SetValue(QStringLiteral("from element"));
    EXPECT_EQ(Edit->text(), QStringLiteral("from element"));
    // Only the widget is changed here. The element's value and its value attribute must both
    // follow it.
    Edit->setText(QStringLiteral("typed"));  // the user's edit
    EXPECT_EQ(I.GetValue(), QStringLiteral("typed"));
    EXPECT_EQ(I.GetAttribute(u"value"), QStringLiteral("typed"));

    TInputElement& D = Input(*Doc, "d");
    // A date input exchanges text in the short format of the running locale, so the expected text
    // is built from that locale instead of being written out.
    const QString Day = QLocale().toString(QDate(2024, 2, 29), QLocale().dateFormat(QLocale::ShortFormat));
    D.SetValue(Day);
    EXPECT_EQ(D.GetValue(), Day);
    EXPECT_EQ(WidgetOf<TDateTimePicker>(D.Control())->date(), QDate(2024, 2, 29));
    // Text that is no date throws from SetValue, unlike the bad time in the markup of the previous
    // test.
    EXPECT_THROW(D.SetValue(QStringLiteral("not a date")), EConvertError);
}

TEST(FormControls, PasswordsAreMaskedWithAStar)
{
    THtWidgetHost Host;
    auto Doc = HostedHtml(Host, QStringLiteral("<input id=i type=password value=secret><input id=t>"));
    // The widget is a TMaskEdit; asking for TEdit works because qobject_cast also accepts a
    // derived class.
    auto* Edit = WidgetOf<TEdit>(Input(*Doc).Control());
    ASSERT_NE(Edit, nullptr);
    EXPECT_EQ(Edit->PasswordChar(), QStringLiteral("*"));
    EXPECT_EQ(Edit->echoMode(), QLineEdit::Password);
    // The style sheet property takes the character as its code, and 42 is the code of the star.
    EXPECT_TRUE(Edit->styleSheet().contains(QStringLiteral("lineedit-password-character: 42")));
    EXPECT_EQ(WidgetOf<TEdit>(Input(*Doc, "t").Control())->echoMode(), QLineEdit::Normal);
}

TEST(FormControls, EditAttributesAndTheirFallbacks)
{
    THtWidgetHost Host;
    // Each input pairs usable attributes with unusable ones. A bad number never stops the layout
    // here; it falls back to a fixed value that depends on the attribute.
    auto Doc = HostedHtml(Host, QStringLiteral("<input id=a maxlength=5 placeholder=Name style='text-align:right'>"
                                               "<input id=b maxlength=five border=0>"
                                               "<input id=c disabled value=x>"
                                               "<input id=n type=number maxvalue=10.5 minvalue=abc>"
                                               "<input id=f type=number valuetype=float decimaldigits=x "
                                               "maxvalue=50 minvalue=-5>"));
    auto* A = WidgetOf<TEdit>(Input(*Doc, "a").Control());
    EXPECT_EQ(A->maxLength(), 5);
    EXPECT_EQ(A->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(A->Alignment(), TVcl::taRightJustify);
    auto* B = WidgetOf<TEdit>(Input(*Doc, "b").Control());
    // "five" is no number and gives 0, while maxlength=5 above is taken as it stands.
    EXPECT_EQ(B->maxLength(), 0);
    EXPECT_FALSE(B->hasFrame());
    // Disabled text fields are read-only, not disabled.
    TInputElement& C = Input(*Doc, "c");
    EXPECT_TRUE(WidgetOf<TEdit>(C.Control())->isReadOnly());
    // GetDisabled stays false although the attribute is present. Only SetDisabled turns the widget
    // itself off, and then GetDisabled reports true.
    EXPECT_FALSE(C.GetDisabled());
    C.SetDisabled(true);
    EXPECT_TRUE(C.GetDisabled());
    EXPECT_FALSE(WidgetOf<TEdit>(C.Control())->isEnabled());

    // Without a valuetype the box counts in integers, so 10.5 is refused as a maximum and 1000
    // stands; minvalue=abc leaves 0.
    auto* N = WidgetOf<TNumberBox>(Input(*Doc, "n").Control());
    EXPECT_DOUBLE_EQ(N->maximum(), 1000);
    EXPECT_DOUBLE_EQ(N->minimum(), 0);
    EXPECT_EQ(N->Mode(), TNumberBox::nbmInteger);
    // In float mode the limits 50 and -5 are taken, and the unreadable decimaldigits falls back to
    // 2.
    auto* F = WidgetOf<TNumberBox>(Input(*Doc, "f").Control());
    EXPECT_EQ(F->Mode(), TNumberBox::nbmFloat);
    EXPECT_EQ(F->DecimalDigits(), 2);
    EXPECT_DOUBLE_EQ(F->maximum(), 50);
    EXPECT_DOUBLE_EQ(F->minimum(), -5);
}

TEST(FormControls, SelectsMakeADropDownOrAListBox)
{
    THtWidgetHost Host;
    auto Doc = HostedHtml(Host, QStringLiteral("<select id=s><option value=1><b>one</b></option>"
                                               "<option value=2 selected>two</option>"
                                               "<option value=3 selected>three</option></select>"
                                               "<select id=l size=3 style='font-size:16px'><option value=a>A"
                                               "<option value=b>B</select>"));
    TSelectElement& S = Select(*Doc);
    auto* Combo = WidgetOf<TComboBox>(S.Control());
    ASSERT_NE(Combo, nullptr);
    EXPECT_TRUE(S.IsCombo());
    EXPECT_EQ(Combo->Style(), TComboBox::csDropDownList);
    EXPECT_EQ(Combo->maxVisibleItems(), 20);
    // Tags show as plain text in the drop-down; the last selected option wins.
    EXPECT_EQ(Combo->itemText(0), QStringLiteral("<b>one</b>"));
    // Options 2 and 3 are both marked selected; the later one has index 2 and key "3".
    EXPECT_EQ(Combo->currentIndex(), 2);
    EXPECT_EQ(S.GetValue(), QStringLiteral("3"));
    // A value that matches no option clears the selection in the element and in the drop-down
    // alike.
    S.SetValue(QStringLiteral("nothing"));
    EXPECT_EQ(S.SelectedIndex(), -1);
    EXPECT_EQ(Combo->currentIndex(), -1);

    TSelectElement& L = Select(*Doc, "l");
    auto* List = WidgetOf<TInternalListBox>(L.Control());
    ASSERT_NE(List, nullptr);
    // The height equals the three rows of size=3 times the 16 px font: 3 * 16 = 48.
    EXPECT_EQ(List->height(), 48);
    // With an empty key the name serves as key. The call adds a list item and also a child element
    // that carries the key in its value attribute.
    L.AddString(QStringLiteral("Cee"), QString());
    EXPECT_EQ(List->count(), 3);
    EXPECT_EQ(List->item(2)->text(), QStringLiteral("Cee"));
    // Scrolling to the bottom also makes the last item the current value, which the next check
    // reads.
    L.ScrolltoBottom();
    EXPECT_EQ(L.GetValue(), QStringLiteral("Cee"));  // the key of an added name is the name
    EXPECT_EQ(L.ChildElement(L.Count() - 1)->GetAttribute(u"value"), QStringLiteral("Cee"));
}

TEST(FormControls, MultipleSelectionJoinsTheKeys)
{
    THtWidgetHost Host;
    // The fourth option's own key is "a,c", the same text that A and C give when their keys are
    // joined with a comma.
    auto Doc = HostedHtml(Host, QStringLiteral("<select id=s size=3 multiple><option value=a>A</option>"
                                               "<option value=b selected>B</option><option value=c>C</option>"
                                               "<option value='a,c'>AC</option></select>"));
    TSelectElement& S = Select(*Doc);
    auto* List = WidgetOf<TInternalListBox>(S.Control());
    ASSERT_NE(List, nullptr);
    EXPECT_TRUE(List->MultiSelect());
    EXPECT_EQ(S.GetValue(), QStringLiteral("b"));
    // The selection changes in the widget alone, from B to A and C, and GetValue reads it from
    // there.
    List->item(1)->setSelected(false);
    List->item(0)->setSelected(true);
    List->item(2)->setSelected(true);
    EXPECT_EQ(S.GetValue(), QStringLiteral("a,c"));
    // The click carries the value back to the selected attributes. The joined text "a,c" is
    // compared as one key, so only the fourth option is marked, not A and C.
    S.Control()->OnClick();  // the list's click
    QStringList Selected;
    for (int I = 0; I < S.Count(); ++I)
        if (S.ChildElement(I) && S.ChildElement(I)->HasAttribute(u"selected"))
            Selected << S.ChildElement(I)->GetAttribute(u"value");
    EXPECT_EQ(Selected, QStringList{QStringLiteral("a,c")});
}

TEST(FormControls, ListBoxItemHeightsComeFromTheirHtml)
{
    THtWidgetHost Host;
    auto Doc = HostedHtml(Host, QStringLiteral("<select id=s size=4 style='width:200px'><option>plain"
                                               "<option><div>two</div><div>lines</div>"
                                               "<option><span style='font-size:40px'>big</span></select>"));
    TSelectElement& S = Select(*Doc);
    auto* List = WidgetOf<TInternalListBox>(S.Control());
    ASSERT_NE(List, nullptr);
    // MeasureItem takes an item index and a width and gives a height. The checks compare heights
    // with each other, since exact values depend on the fonts installed.
    const int Plain = S.MeasureItem(0, 200);
    const int TwoLines = S.MeasureItem(1, 200);
    const int Big = S.MeasureItem(2, 200);
    EXPECT_GT(Plain, 6);
    EXPECT_GT(TwoLines, Plain + 6);
    EXPECT_GT(Big, Plain + 10);
    // There are only three items; an index past the end gives -1.
    EXPECT_EQ(S.MeasureItem(7, 200), -1);
    // The list box asks the element through its delegate.
    EXPECT_EQ(List->visualItemRect(List->item(1)).height(), S.MeasureItem(1, List->viewport()->width()));
    // Items render as HTML onto the list: dark text pixels in the first row.
    List->resize(200, 200);
    const QImage Image = List->grab().toImage();
    // The item rectangle is relative to the viewport but the image covers the whole list, frame
    // included, hence the shift. Clipping to the image keeps the pixel reads below within range.
    const QRect Row = List->visualItemRect(List->item(0)).translated(List->viewport()->pos()).intersected(Image.rect());
    int Dark = 0;
    for (int Y = Row.top(); Y <= Row.bottom(); ++Y)
        for (int X = Row.left(); X <= Row.right(); ++X)
            Dark += qGray(Image.pixel(X, Y)) < 100 ? 1 : 0;
    EXPECT_GT(Dark, 10);
}

TEST(FormControls, RadioGroupsFollowTheirNameWithQuotes)
{
    THtWidgetHost Host;
    // The names contain a double quote, so matching them must not depend on quoting. The first two
    // radios share q"1 and the third is alone in q"2.
    auto Doc = HostedHtml(Host, QStringLiteral("<input type=radio id=a name='q\"1' checked>"
                                               "<input type=radio id=b name='q\"1'>"
                                               "<input type=radio id=c name='q\"2' checked>"));
    Input(*Doc, "b").DoMouseDown(1, 1, ssLeft, false, true);
    Input(*Doc, "b").DoMouseDown(1, 1, ssLeft, false, false);
    // Checking b clears a, which has the same name, and leaves c checked in its own group.
    EXPECT_TRUE(Input(*Doc, "b").Checked());
    EXPECT_FALSE(Input(*Doc, "a").Checked());
    EXPECT_TRUE(Input(*Doc, "c").Checked());
}

TEST(FormControls, TextAreasHostAMemo)
{
    THtWidgetHost Host;
    // The second textarea has unreadable sizes, which count as 0. The third hides its vertical
    // overflow and so gets no scroll bar.
    auto Doc = HostedHtml(Host, QStringLiteral("<textarea id=t cols=10 rows=3 style='font-size:16px'>line one\n"
                                               "line two</textarea><textarea id=u cols=wide rows=x.5></textarea>"
                                               "<textarea id=h style='overflow-y:hidden' border=0></textarea>"));
    auto& T = HostedById<TTextAreaElement>(*Doc, QStringLiteral("t"));
    auto* Memo = WidgetOf<TMemo>(T.Control());
    ASSERT_NE(Memo, nullptr);
    // The memo shows the text, so the element must not paint it a second time.
    EXPECT_FALSE(T.DrawsOwnText());
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("line one\nline two"));
    EXPECT_EQ(T.FCols, 10);
    EXPECT_EQ(T.FRows, 3);
    EXPECT_EQ(Memo->ScrollBars(), TMemo::ssVertical);
    T.SetValue(QStringLiteral("new"));
    EXPECT_EQ(T.GetValue(), QStringLiteral("new"));
    auto& U = HostedById<TTextAreaElement>(*Doc, QStringLiteral("u"));
    EXPECT_EQ(U.FCols, 0);
    EXPECT_EQ(U.FRows, 0);
    auto* H = WidgetOf<TMemo>(HostedById<TTextAreaElement>(*Doc, QStringLiteral("h")).Control());
    EXPECT_EQ(H->ScrollBars(), TMemo::ssNone);
}

TEST(FormControls, WithoutAHostOrInPagedOutputNoWidgetIsMade)
{
    // HostedHtml would attach a host, so its registration steps are repeated here without one.
    StartStyleUnits();
    RegisterFormClasses();
    RegisterControlClasses();
    InstallControlFactory();
    const QString Html = QStringLiteral("<input id=i value=v><select id=s><option>o</select><textarea id=t>"
                                        "</textarea>");
    auto Windowless = LaidOutHtml(Html);
    EXPECT_EQ(Input(*Windowless).Control(), nullptr);
    EXPECT_EQ(Select(*Windowless).Control(), nullptr);
    EXPECT_EQ(HostedById<TTextAreaElement>(*Windowless, QStringLiteral("t")).Control(), nullptr);

    THtWidgetHost Host;
    auto Paged = LaidOutHtml(Html, 400, [&](THtDocument& D) {
        // The host is set before layout, so a missing widget can only come from Paged.
        D.Control = &Host;
        D.Paged = true;
    });
    EXPECT_EQ(Input(*Paged).Control(), nullptr);
    EXPECT_EQ(Select(*Paged).Control(), nullptr);
    EXPECT_TRUE(Host.findChildren<QLineEdit*>().isEmpty());
    // The host was attached by hand and not through SetDocument, so it is detached by hand before
    // both are destroyed.
    Paged->Control = nullptr;
}
