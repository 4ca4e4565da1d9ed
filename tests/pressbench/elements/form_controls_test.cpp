/*
 * Builds small HTML forms from strings, fetches elements by id and checks what they do without a
 * control of their own: kind, size, value, focus, clicks and painted text. FormDocument and
 * FormById serve the tests that query elements; TPagedForm serves those that paint and returns the
 * texts that reached a recording canvas. ParseDimension and WrapTextareaText are also tested
 * alone, where FixedWidth replaces font measurement so that the expected line breaks follow from
 * arithmetic.
 */
#include "form_test_document.h"

#include "../layout/fake_host_control.h"
#include "../layout/paint_record.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/elements/forms/input_element.h"
#include "pressbench/elements/forms/select_element.h"
#include "pressbench/elements/forms/textarea_element.h"
#include "pressbench/elements/forms/textarea_wrap.h"
#include "pressbench/layout/element_style.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every character is 10 pixels wide.
float FixedWidth(const QString& Piece)
{
    // Counts UTF-16 units, so a surrogate pair measures 20 and a combining accent adds 10 of its
    // own.
    return float(Piece.size()) * 10;
}

// A document without a host window, laid out, then painted as paged
// output on a recording canvas.
struct TPagedForm
{
    explicit TPagedForm(const QString& Html) : Rec(Html)
    {
        Rec.Doc->CalcSize(400, 600);
        Rec.Doc->Paged = true;
    }
    QStringList Paint(const char* Id)
    {
        Rec.Canvas->Texts.clear();
        Rec.Draw(Rec[Id]);
        return Rec.Canvas->Texts;
    }
    // The form tags are registered before the document is parsed.
    struct TUnits
    {
        TUnits() { StartFormUnits(); }
    } Units;
    // Has to stay below Units: members are built in the order of declaration, whatever the
    // constructor's initializer list says, and Rec takes in the HTML while it is being built.
    TRecordDocument Rec;
};

}  // namespace

TEST(FormControls, TheTypeAttributeChoosesTheInputKind)
{
    // Names match in any case, "check" is accepted beside "checkbox", and color counts as a
    // button. Password, date and an empty type end up as text.
    const struct
    {
        const char* Type;
        TInputType Kind;
    } Cases[] = {
        {"checkbox", itCheck}, {"CHECK", itCheck},   {"radio", itRadio}, {"submit", itButton},
        {"color", itButton},   {"password", itText}, {"Date", itText},   {"", itText},
    };
    for (const auto& C : Cases) {
        auto Doc = FormDocument(QStringLiteral("<input id=i type='%1'>").arg(QLatin1String(C.Type)));
        EXPECT_EQ(FormById<TInputElement>(*Doc, QStringLiteral("i")).InputType, C.Kind) << C.Type;
    }
    // "checked" makes any input but a radio a check box.
    auto Doc = FormDocument(QStringLiteral("<input id=t checked><input id=r type=radio checked>"));
    EXPECT_EQ(FormById<TInputElement>(*Doc, QStringLiteral("t")).InputType, itCheck);
    EXPECT_TRUE(FormById<TInputElement>(*Doc, QStringLiteral("t")).Checked());
    EXPECT_EQ(FormById<TInputElement>(*Doc, QStringLiteral("r")).InputType, itRadio);
}

TEST(FormControls, NaturalSizesOfCheckBoxesAndButtons)
{
    auto Doc = FormDocument(QStringLiteral("<input id=c type=checkbox style='zoom:1.5'><input id=s type=submit>"
                                           "<input id=v type=button value='Go on'><input id=t>"));
    float W = 0;
    float H = 0;
    bool Keep = false;
    ASSERT_TRUE(FormById<TInputElement>(*Doc, QStringLiteral("c")).GetNaturalSize(W, H, Keep));
    // Zoom scales the box: 21 / 1.5 gives an unzoomed side of 14.
    EXPECT_EQ(W, 21);
    EXPECT_EQ(H, 21);
    EXPECT_TRUE(Keep);

    for (const char* Id : {"s", "v"}) {
        auto& B = FormById<TInputElement>(*Doc, QString::fromLatin1(Id));
        ASSERT_TRUE(B.GetNaturalSize(W, H, Keep));
        THtFont* Font = B.Style()->GetFont();
        ASSERT_NE(Font, nullptr);
        const QString Caption = B.Caption();
        const float TextW =
            Doc->CanvasClass()->MeasureString(Caption, *Font, THtTextStyle(), 1, 1, qint32(Caption.size()));
        EXPECT_EQ(W, std::round(TextW + 16)) << Id;
        EXPECT_FALSE(Keep);
    }
    EXPECT_EQ(FormById<TInputElement>(*Doc, QStringLiteral("s")).Caption(), QStringLiteral("Submit"));
    EXPECT_EQ(FormById<TInputElement>(*Doc, QStringLiteral("v")).Caption(), QStringLiteral("Go on"));

    // A text field without a control: 150 wide, the font size + 4 high.
    auto& T = FormById<TInputElement>(*Doc, QStringLiteral("t"));
    ASSERT_TRUE(T.GetNaturalSize(W, H, Keep));
    EXPECT_EQ(W, 150);
    EXPECT_EQ(H, std::round(T.Style()->IntFontSize()) + 4);
}

TEST(FormControls, ASelectWithoutAControlIsAsLargeAsItsTexts)
{
    // Printed pages have no control: the box holds the widest option and
    // one line of its font, and a drop-down list without a selected option
    // shows its first enabled one.
    auto Doc = FormDocument(QStringLiteral("<select id=a><option>one<option>three</select>"
                                           "<select id=b><option disabled>no<option>yes</select>"
                                           "<select id=c size=3><option>one</select>"));
    auto& A = FormById<TSelectElement>(*Doc, QStringLiteral("a"));
    float W = 0;
    float H = 0;
    bool Keep = true;
    ASSERT_TRUE(A.GetNaturalSize(W, H, Keep));
    THtFont* Font = A.Style()->GetFont();
    ASSERT_NE(Font, nullptr);
    const QString Widest = QStringLiteral("three");
    const float TextW = Doc->CanvasClass()->MeasureString(Widest, *Font, THtTextStyle(), 1, 1, qint32(Widest.size()));
    // The wider of the two options counts, plus 24 pixels. The tolerance of 1 allows for a
    // difference in rounding, while the height below is compared exactly.
    EXPECT_NEAR(W, std::ceil(TextW) + 24, 1);
    EXPECT_EQ(H, std::round(A.Style()->IntFontSize()) + 4);
    EXPECT_FALSE(Keep);
    EXPECT_EQ(A.GetDisplayValue(), QStringLiteral("one"));
    // The first option of b is disabled and passed over. The list c has size=3 and is no
    // drop-down, so it shows nothing while nothing is selected.
    EXPECT_EQ(FormById<TSelectElement>(*Doc, QStringLiteral("b")).GetDisplayValue(), QStringLiteral("yes"));
    EXPECT_EQ(FormById<TSelectElement>(*Doc, QStringLiteral("c")).GetDisplayValue(), QString());
}

TEST(FormControls, ValuesWithoutAControl)
{
    auto Doc = FormDocument(QStringLiteral("<input id=t value=abc><input id=c type=checkbox checked>"
                                           "<input id=r type=radio><textarea id=a>text</textarea>"
                                           "<select id=s><option value=1>one<option value=2 selected>two</select>"));
    auto& T = FormById<TInputElement>(*Doc, QStringLiteral("t"));
    EXPECT_EQ(T.GetValue(), QStringLiteral("abc"));
    T.SetValue(QStringLiteral("xyz"));
    EXPECT_EQ(T.GetAttribute(u"value"), QStringLiteral("xyz"));
    EXPECT_EQ(FormById<TInputElement>(*Doc, QStringLiteral("c")).GetValue(), QStringLiteral("true"));
    EXPECT_EQ(FormById<TInputElement>(*Doc, QStringLiteral("r")).GetValue(), QStringLiteral("false"));
    // GetValue gives an empty string here although the area holds text; ValueText, used further
    // down, is the call that reads it. The select below behaves alike: GetValue is empty while
    // GetDisplayValue shows the selected option.
    EXPECT_EQ(FormById<TTextAreaElement>(*Doc, QStringLiteral("a")).GetValue(), QString());
    auto& S = FormById<TSelectElement>(*Doc, QStringLiteral("s"));
    EXPECT_EQ(S.GetValue(), QString());
    EXPECT_EQ(S.GetDisplayValue(), QStringLiteral("two"));
}

TEST(FormControls, AnInputWithoutItsOwnControlFocusesTheHostUnlessItIsText)
{
    auto Doc = FormDocument(QStringLiteral("<input id=t><input id=c type=checkbox><input id=b type=button>"));
    TFakeHost Host;
    Doc->Control = &Host;
    const auto Focus = [&](const char* Id) {
        Host.Focused = 0;
        FormById<TInputElement>(*Doc, QString::fromLatin1(Id)).Focus();
        return Host.Focused;
    };
    EXPECT_EQ(Focus("t"), 0);
    EXPECT_EQ(Focus("c"), 1);
    EXPECT_EQ(Focus("b"), 1);
    EXPECT_TRUE(FormById<TInputElement>(*Doc, QStringLiteral("c")).Style()->CurrentPC.Contains(pcFocus));
    // Host is declared after Doc and so destroyed first; clearing the pointer keeps Doc from
    // holding a dangling one while it is torn down.
    Doc->Control = nullptr;
}

TEST(FormControls, RadioGroupsAreFoundByNameEvenWithQuotes)
{
    // The radios a, b and c share the name x"y, and c sits in a div, so a group is not limited to
    // siblings. The name of d differs in one letter. The name of e contains quotes and brackets
    // that would mean something in a path, so names have to be compared as plain text.
    auto Doc = FormDocument(QStringLiteral("<input type=radio id=a name='x\"y' checked>"
                                           "<input type=radio id=b name='x\"y'>"
                                           "<div><input type=radio id=c name='x\"y' checked></div>"
                                           "<input type=radio id=d name='x\"z' checked>"
                                           "<input type=radio id=e name=\"x&quot;]|//*[@name='\" checked>"));
    auto Radio = [&](const char* Id) -> TInputElement& {
        return FormById<TInputElement>(*Doc, QString::fromLatin1(Id));
    };
    Radio("b").SetChecked(true);
    EXPECT_FALSE(Radio("a").Checked());
    EXPECT_TRUE(Radio("b").Checked());
    EXPECT_FALSE(Radio("c").Checked());
    EXPECT_FALSE(Radio("c").HasAttribute(u"checked"));
    EXPECT_TRUE(Radio("d").Checked());
    EXPECT_TRUE(Radio("e").Checked());
}

TEST(FormControls, CheckBoxesToggleOnReleaseUnlessReadOnlyOrDisabled)
{
    const struct
    {
        const char* Html;
        bool Checked;
    } Cases[] = {
        {"<input type=checkbox id=i>", true},
        {"<input type=checkbox id=i checked>", false},
        {"<input type=checkbox id=i readonly>", false},
        {"<input type=checkbox id=i disabled>", false},
        {"<input type=radio id=i>", true},
    };
    for (const auto& C : Cases) {
        auto Doc = FormDocument(QString::fromLatin1(C.Html));
        auto& I = FormById<TInputElement>(*Doc, QStringLiteral("i"));
        // Press and release go through the same method and differ in the last argument, which is
        // true for the press. The readonly and disabled boxes start unchecked and must stay so.
        I.DoMouseDown(1, 1, ssLeft, false, true);
        I.DoMouseDown(1, 1, ssLeft, false, false);
        EXPECT_EQ(I.Checked(), C.Checked) << C.Html;
    }
}

TEST(FormControls, PagedOutputPaintsValues)
{
    TPagedForm F(QStringLiteral("<input id=t value=hello><input id=u value=hidden style='visibility:hidden'>"
                                "<select id=s><option>one<option selected>two</select>"));
    EXPECT_TRUE(F.Paint("t").contains(QStringLiteral("hello")));
    EXPECT_TRUE(F.Paint("s").contains(QStringLiteral("two")));
    EXPECT_EQ(FormById<TInputElement>(*F.Rec.Doc, QStringLiteral("t")).Control(), nullptr);
    EXPECT_EQ(FormById<TSelectElement>(*F.Rec.Doc, QStringLiteral("s")).Control(), nullptr);
}

TEST(FormControls, PagedTextInputsGetAGrayBorderUnlessTheirBorderIsZero)
{
    const struct
    {
        const char* Html;
        bool Border;
    } Cases[] = {
        {"<input id=i>", true},
        {"<input id=i border=0>", false},
        {"<input id=i style='border:2px dotted red'>", true},
    };
    for (const auto& C : Cases) {
        auto Doc = FormDocument(QString::fromLatin1(C.Html), 400, [](THtDocument& D) { D.Paged = true; });
        auto& I = FormById<TInputElement>(*Doc, QStringLiteral("i"));
        // Works out the style with the paged flag on. The check only asks whether there is a
        // border, so the dotted one from the style attribute counts as well as the gray default.
        I.CalcStyle(Doc->Styles.get());
        EXPECT_EQ(I.Style()->BorderPresent(), C.Border) << C.Html;
    }
}

TEST(FormControls, AWindowlessTextAreaHasTheDefaultFieldStyle)
{
    auto Doc = FormDocument(QStringLiteral("<textarea id=a></textarea><textarea id=d disabled></textarea>"));
    auto& A = FormById<TTextAreaElement>(*Doc, QStringLiteral("a"));
    ASSERT_TRUE(A.DrawsOwnText());
    TElementStyle* S = A.Style();
    EXPECT_NEAR(S->IntFontSize(), 13.3333, 0.001);
    EXPECT_EQ(S->BorderTopWidthPx(), 1);
    EXPECT_EQ(S->BorderTopColor(), 0xFF767676u);
    EXPECT_EQ(S->PaddingTopPx(), 2);
    EXPECT_EQ(S->OverflowY(), eoAuto);
    EXPECT_EQ(FormById<TTextAreaElement>(*Doc, QStringLiteral("d")).Style()->TextColor(), 0xFF545454u);

    // 20 "x" widths (and the scroll bar of overflow auto) by two lines.
    float W = 0;
    float H = 0;
    bool Keep = true;
    ASSERT_TRUE(A.GetNaturalSize(W, H, Keep));
    THtFont* Font = S->GetFont();
    const float Cw = Doc->CanvasClass()->MeasureString(QStringLiteral("x"), *Font, THtTextStyle(), 1, 1, 1);
    // The 0.001 keeps float noise from raising the width by a pixel: if 20 * Cw came out as
    // 140.0001, ceil alone would give 141 instead of 140. The 15 is the scroll bar.
    EXPECT_EQ(W, std::ceil(20 * Cw - 0.001f) + 15);
    EXPECT_EQ(H, std::round(A.LineHeightPx() * 2));
    EXPECT_FALSE(Keep);
}

TEST(FormControls, ColsAndRowsFallBack)
{
    // Leading blanks and a plus sign are skipped and reading ends at the first character that is
    // no digit, so " +15abc" gives 15. Zero, negative numbers and text without digits give the
    // fallback 20. 2147483648 is one more than a 32-bit int holds and gives the fallback too, not
    // a clamped or wrapped number.
    const struct
    {
        const char* Text;
        int Value;
    } Cases[] = {
        {"15", 15},  {" +15abc", 15},    {"\t\n7", 7},
        {"0", 20},   {"-3", 20},         {"", 20},
        {"abc", 20}, {"2147483648", 20}, {"2147483647", 2147483647},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ParseDimension(QString::fromLatin1(C.Text), 20), C.Value) << C.Text;
}

TEST(FormControls, TextAreaLinesWrapAtBlanksHyphensAndIdeographs)
{
    // At width 75, "aaa bbb" takes 70 and a further " ccc" would make 110, so the line breaks and
    // the blank is dropped. In well-known, six characters would fit into 65, but the break goes
    // after the hyphen. A tab fills up to column 8: after one letter it becomes seven spaces. In
    // the accent case "abe" takes 30 but the accent makes 40, so the e moves down along with it.
    // Without wrapping, width 35 keeps four characters, the fourth crossing the edge.
    const struct
    {
        QString Text;
        bool Wrap;
        float Width;
        QStringList Lines;
    } Cases[] = {
        {QStringLiteral("aaa bbb ccc"), true, 75, {QStringLiteral("aaa bbb"), QStringLiteral("ccc")}},
        {QStringLiteral("abcdefghij"),
         true,
         45,
         {QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")}},
        {QStringLiteral("well-known"), true, 65, {QStringLiteral("well-"), QStringLiteral("known")}},
        {QString::fromUtf16(u"中文字符测试"), true, 35, {QString::fromUtf16(u"中文字"), QString::fromUtf16(u"符测试")}},
        // Without wrapping one line per paragraph, cut one character past the edge.
        {QStringLiteral("abcdefgh\nxy"), false, 35, {QStringLiteral("abcd"), QStringLiteral("xy")}},
        {QStringLiteral("a\n\nb"), true, 100, {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\tb"), true, 100, {QStringLiteral("a       b")}},
        // A combining accent stays with its letter, a surrogate pair whole.
        {QString::fromUtf16(u"abe\u0301f"), true, 35, {QString::fromUtf16(u"ab"), QString::fromUtf16(u"e\u0301f")}},
        {QString::fromUtf16(u"ab\U0001F600c"),
         true,
         35,
         {QString::fromUtf16(u"ab"), QString::fromUtf16(u"\U0001F600c")}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(WrapTextareaText(C.Text, 10, C.Wrap, C.Width, FixedWidth), C.Lines) << C.Text.toStdString();
    // The number of lines is capped.
    EXPECT_EQ(WrapTextareaText(QStringLiteral("a b c d e"), 2, true, 10, FixedWidth).size(), 2);
}

TEST(FormControls, AWindowlessTextAreaPaintsItsTextOrItsPlaceholder)
{
    TPagedForm F(QStringLiteral("<textarea id=a>\nfirst\r\nsecond</textarea>"
                                "<textarea id=p placeholder='type here'></textarea>"
                                "<textarea id=n></textarea>"));
    // The newline right after the opening tag is dropped, and \r\n counts as one line break, so
    // two lines are painted and no empty one.
    EXPECT_EQ(F.Paint("a"), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(F.Paint("p"), QStringList{QStringLiteral("type here")});
    EXPECT_TRUE(F.Paint("n").isEmpty());
    EXPECT_EQ(FormById<TTextAreaElement>(*F.Rec.Doc, QStringLiteral("a")).ValueText(), QStringLiteral("first\nsecond"));
}

TEST(FormControls, AScrollBarOfOverflowAutoNarrowsTheWrappedText)
{
    const QString Words = QStringLiteral("aaaa bbbb cccc dddd eeee ffff");
    // Each %1 takes the same words, since arg replaces all occurrences of the lowest marker. The
    // areas h and a differ only in overflow: the text needs more than two rows, so a gets a scroll
    // bar and its first line has room for one word where h has two. The value OFF also shows that
    // wrap ignores case.
    TPagedForm F(QStringLiteral("<textarea id=h rows=2 style='width:80px;overflow:hidden'>%1</textarea>"
                                "<textarea id=a rows=2 style='width:80px'>%1</textarea>"
                                "<textarea id=o rows=2 style='width:80px' wrap=OFF>%1\nxx</textarea>")
                     .arg(Words));
    const QStringList Hidden = F.Paint("h");
    const QStringList Auto = F.Paint("a");
    ASSERT_FALSE(Hidden.isEmpty());
    ASSERT_FALSE(Auto.isEmpty());
    EXPECT_EQ(Hidden.first(), QStringLiteral("aaaa bbbb"));
    EXPECT_EQ(Auto.first(), QStringLiteral("aaaa"));
    // Without wrapping: one line per paragraph, cut past the edge.
    const QStringList Off = F.Paint("o");
    ASSERT_EQ(Off.size(), 2);
    // Where the line is cut depends on the font, so the test only asks for a shorter beginning of
    // the words.
    EXPECT_TRUE(Words.startsWith(Off.first()));
    EXPECT_LT(Off.first().size(), Words.size());
    EXPECT_EQ(Off.last(), QStringLiteral("xx"));
}
