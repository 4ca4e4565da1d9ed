/*
 * Feeds textual descriptions of controls to ReadControlFromText and checks either the widgets that
 * come out or the message of the EComponentTextError it throws. Read registers the control classes
 * and owns the new widget; Failure runs Read and turns the exception into a string, so that limits
 * and syntax errors can be compared as text. The last test fills an existing widget and therefore
 * calls ReadControlFromText directly.
 */
#include "pressbench/layout/controls/component_text.h"
#include "pressbench/layout/controls/control_classes.h"
#include "pressbench/layout/controls/vcl_controls.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Registers the classes on each call, so a test needs no setup. Deleting the returned root also
// deletes its child widgets, and a reading error leaves here as an exception.
std::unique_ptr<QWidget> Read(const QString& Text)
{
    RegisterControlClasses();
    return std::unique_ptr<QWidget>(ReadControlFromText(Text, nullptr, nullptr));
}

// The message of the failure reading Text; empty when it reads.
QString Failure(const QString& Text)
{
    // The widget read is a temporary that is destroyed at once; only the error matters here.
    try {
        Read(Text);
    } catch (const EComponentTextError& E) {
        return E.Message();
    }
    return QString();
}

// Opens Depth panels inside each other and then closes them all: for 2 that is object P0, object
// P1, end, end. The outermost panel counts towards Depth.
QString Nested(int Depth)
{
    QString Text;
    for (int I = 0; I < Depth; ++I)
        Text += QStringLiteral("object P%1: TPanel\n").arg(I);
    for (int I = 0; I < Depth; ++I)
        Text += QStringLiteral("end\n");
    return Text;
}

}  // namespace

TEST(ComponentText, NestedObjectsBecomeChildControls)
{
    // The OnClick line names a handler that nothing here supplies; the text must still be read to
    // its end.
    auto Panel = Read(QStringLiteral("object Panel1: TPanel\n"
                                     "  Left = 8\n  Top = 16\n  Width = 200\n  Height = 100\n"
                                     "  Caption = 'Outer'\n"
                                     "  object Inner: TPanel\n"
                                     "    object Button1: TButton\n"
                                     "      Left = 4\n      Caption = 'Go'\n      OnClick = Button1Click\n"
                                     "    end\n"
                                     "  end\n"
                                     "  object Check1: TCheckBox\n    Checked = True\n  end\n"
                                     "end\n"));
    ASSERT_NE(qobject_cast<TPanel*>(Panel.get()), nullptr);
    EXPECT_EQ(Panel->objectName(), QStringLiteral("Panel1"));
    EXPECT_EQ(Panel->geometry(), QRect(8, 16, 200, 100));
    // findChild searches all levels, so the check of the parent's name is what shows that the
    // button landed inside Inner and not directly in Panel1.
    auto* Button = Panel->findChild<TButton*>(QStringLiteral("Button1"));
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(Button->parentWidget()->objectName(), QStringLiteral("Inner"));
    EXPECT_EQ(Button->text(), QStringLiteral("Go"));
    EXPECT_EQ(Button->x(), 4);
    auto* Check = Panel->findChild<TCheckBox*>(QStringLiteral("Check1"));
    ASSERT_NE(Check, nullptr);
    EXPECT_TRUE(Check->isChecked());
}

TEST(ComponentText, StringsJoinQuotedPartsAndCharacterCodes)
{
    // A doubled quote stands for one quote, character codes join the quoted parts without a sign
    // between them, and a plus carries a string on to the next line. The codes are decimal: 1055
    // is U+041F.
    const struct
    {
        const char* Value;
        QString Caption;
    } Cases[] = {
        {"'plain'", QStringLiteral("plain")},
        {"'it''s'", QStringLiteral("it's")},
        {"'a'#13#10'b'", QStringLiteral("a\r\nb")},
        {"#1055#1088#1080", QString::fromUtf16(u"\u041F\u0440\u0438")},
        {"'first ' +\n    'second'", QStringLiteral("first second")},
        {"''", QString()},
    };
    for (const auto& C : Cases) {
        auto Button = Read(QStringLiteral("object B: TButton\n  Caption = %1\nend").arg(QString::fromLatin1(C.Value)));
        // For the empty caption, Qt treats a null and an empty QString as equal, so QString()
        // matches either.
        EXPECT_EQ(qobject_cast<TButton*>(Button.get())->text(), C.Caption) << C.Value;
    }
}

TEST(ComponentText, SetsEnumerationsListsAndNumbers)
{
    auto Edit = Read(QStringLiteral("object E: TEdit\n"
                                    "  Alignment = taCenter\n  BorderStyle = bsNone\n  MaxLength = $20\n"
                                    "  Font.Style = [fsBold, fsItalic]\n  Font.Name = 'DejaVu Sans'\n"
                                    "  Color = clRed\n  ParentFont = False\n  Text = 'x'\nend"));
    auto* E = qobject_cast<TEdit*>(Edit.get());
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->Alignment(), TVcl::taCenter);
    EXPECT_FALSE(E->hasFrame());
    // The dollar sign marks a hexadecimal number: $20 is 32.
    EXPECT_EQ(E->maxLength(), 32);
    EXPECT_TRUE(E->font().bold());
    EXPECT_TRUE(E->font().italic());
    EXPECT_FALSE(E->font().underline());
    EXPECT_EQ(E->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(E->palette().color(E->backgroundRole()), QColor(Qt::red));

    // ItemIndex follows the list it points into and counts from 0, so 1 selects 'two'.
    auto Combo = Read(QStringLiteral("object C: TComboBox\n  Style = csDropDownList\n"
                                     "  Items.Strings = (\n    'one'\n    'two')\n  ItemIndex = 1\nend"));
    auto* C = qobject_cast<TComboBox*>(Combo.get());
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Items(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(C->currentIndex(), 1);
    EXPECT_EQ(C->Style(), TComboBox::csDropDownList);

    // 2.5E1 is 25, and 12.75 lies between -4 and 25, so clamping to the limits would not alter the
    // value being checked.
    auto Number = Read(QStringLiteral("object N: TNumberBox\n  Mode = nbmFloat\n  MaxValue = 2.5E1\n"
                                      "  MinValue = -4\n  Value = 12.75\nend"));
    auto* N = qobject_cast<TNumberBox*>(Number.get());
    ASSERT_NE(N, nullptr);
    EXPECT_DOUBLE_EQ(N->maximum(), 25);
    EXPECT_DOUBLE_EQ(N->minimum(), -4);
    EXPECT_DOUBLE_EQ(N->value(), 12.75);
}

TEST(ComponentText, DepthAndSizeAreCapped)
{
    // The limit itself is still allowed; the first failure comes one level deeper.
    EXPECT_TRUE(Failure(Nested(MaxComponentDepth)).isEmpty());
    EXPECT_TRUE(Failure(Nested(MaxComponentDepth + 1)).contains(QStringLiteral("nested deeper")));
    const QString Big =
        QStringLiteral("object B: TButton\n  Caption = '%1'\nend").arg(QString(MaxComponentTextBytes, u'x'));
    EXPECT_TRUE(Failure(Big).startsWith(QStringLiteral("Line 1: Component description larger")));
    // Multi-byte characters count by their UTF-8 bytes.
    const QString Wide = QStringLiteral("object B: TButton\n  Caption = '%1'\nend")
                             .arg(QString(MaxComponentTextBytes / 2, QChar(0x0416)));
    // U+0416 takes two bytes in UTF-8, so half as many characters fill the cap and the rest
    // exceeds it. Counted in characters, the text would be far below the limit.
    EXPECT_FALSE(Failure(Wide).isEmpty());
}

TEST(ComponentText, MalformedTextNamesTheLine)
{
    const struct
    {
        const char* Text;
        const char* Message;
    } Cases[] = {
        {"object B: TButton\n  Left 8\nend", "Line 2: '=' expected"},
        {"object B: TButton\n  Caption = 'abc\nend", "Line 2: Unterminated string"},
        {"object B: TButton\n  Left = 8\n", "Line 3: 'end' expected"},
        {"object B: TButton\nend\nextra", "Line 3: End of text expected"},
        {"object B: TFoo\nend", "Line 1: Class TFoo not found"},
        {"object B: TPanel\n  object C: QPushButton\n  end\nend", "Line 2: Class QPushButton not found"},
        {"object B: TButton\n\n  Nope = 1\nend", "Line 3: Property Nope does not exist"},
        {"object B: TButton\n  Left = 'x'\nend", "Line 2: Invalid property value for Left"},
        {"object B: TButton\n  Default = Maybe\nend", "Line 2: Invalid property value for Default"},
        {"object B: TButton\n  Caption = #99999\nend", "Line 2: Invalid character code"},
        {"object B: TButton\n  Left = 99999999999\nend", "Line 2: Invalid property value for Left"},
        {"button B: TButton\nend", "Line 1: 'object' expected"},
        {"object B: TButton\n  Tag = [a b]\nend", "Line 2: ']' expected"},
        // Qt's own properties are not published.
        {"object B: TButton\n  windowTitle = 'x'\nend", "Line 2: Property windowTitle does not exist"},
        {"object B: TButton\n  styleSheet = 'x'\nend", "Line 2: Property styleSheet does not exist"},
    };
    // The whole message is compared, so rewording one in the reader means changing it here too.
    for (const auto& C : Cases)
        EXPECT_EQ(Failure(QString::fromLatin1(C.Text)), QString::fromLatin1(C.Message)) << C.Text;
}

TEST(ComponentText, AnExistingControlMustBeOfTheNamedClass)
{
    // This test does not go through Read, so it has to register the classes itself.
    RegisterControlClasses();
    // Lives on the stack, so the returned pointer, which must be this same object, may not go into
    // a unique_ptr as in Read.
    TEdit Edit;
    EXPECT_EQ(ReadControlFromText(QStringLiteral("object E1: TEdit\n  Text = 'hi'\nend"), &Edit, nullptr), &Edit);
    EXPECT_EQ(Edit.text(), QStringLiteral("hi"));
    EXPECT_EQ(Edit.objectName(), QStringLiteral("E1"));
    // The text names TButton but the control given is a TEdit, so reading must throw.
    EXPECT_THROW(ReadControlFromText(QStringLiteral("object B: TButton\nend"), &Edit, nullptr), EComponentTextError);
}
