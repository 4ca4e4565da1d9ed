#include "snippetry/foundation/small_utilities.h"

#include "platform/core/errors.h"
#include "platform/widgets/check_images.h"
#include "platform/widgets/glass_button.h"
#include "platform/widgets/qt_colors.h"
#include "snippetry/foundation/utility_routines.h"

#include <QApplication>
#include <QBuffer>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An edit of a class derived from the plain edit, without a meta-object of
// its own: only the exact class tells it apart.
class TDerivedEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
};

QStringList Names(const std::shared_ptr<IComponentList>& List)
{
    QStringList Result;
    for (QObject* Component : List)
        Result << Component->objectName();
    return Result;
}

template <class T>
T* Named(QWidget* Parent, const char* Name)
{
    auto* W = new T(Parent);
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray Result;
    for (int V : Values)
        Result.append(char(V));
    return Result;
}

QByteArray Padded(QByteArray Head, int Size)
{
    Head.append(QByteArray(std::max(0, Size - int(Head.size())), 'x'));
    return Head;
}

}  // namespace

// ---- components ----

TEST(SmallUtilities, EnumComponentsMatchesTheExactClassOnly)
{
    QWidget Form;
    Named<QLineEdit>(&Form, "edit");
    Named<TDerivedEdit>(&Form, "derived");
    Named<QPushButton>(&Form, "button");
    QWidget* Panel = Named<QWidget>(&Form, "panel");
    Named<QLineEdit>(Panel, "nested");

    struct TCase
    {
        const char* Name;
        TComponentArray Classes;
        QStringList Expected;
    };
    const std::vector<TCase> Cases = {
        {"plain edit", {typeid(QLineEdit)}, {"edit", "nested"}},
        {"derived edit", {typeid(TDerivedEdit)}, {"derived"}},
        {"two classes in tree order", {typeid(QPushButton), typeid(QLineEdit)}, {"edit", "button", "nested"}},
        {"a base class matches nothing", {typeid(QWidget)}, {"panel"}},
        {"no classes", {}, {}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Names(EnumComponents(&Form, Case.Classes)), Case.Expected);
    }
    EXPECT_EQ(Names(EnumComponents(&Form, typeid(QPushButton))), QStringList{"button"});
    EXPECT_TRUE(Names(EnumComponents(nullptr, typeid(QLineEdit))).isEmpty());
}

TEST(SmallUtilities, ComponentEnumeratorSkipsComponentsDestroyedMeanwhile)
{
    QWidget Form;
    Named<QLineEdit>(&Form, "first");
    QLineEdit* Second = Named<QLineEdit>(&Form, "second");
    Named<QLineEdit>(&Form, "third");

    const auto List = EnumComponents(&Form, typeid(QLineEdit));
    auto Enumerator = List->GetEnumerator();
    EXPECT_EQ(Enumerator->GetCurrent(), nullptr);
    ASSERT_TRUE(Enumerator->MoveNext());
    EXPECT_EQ(Enumerator->GetCurrent()->objectName(), "first");
    delete Second;
    ASSERT_TRUE(Enumerator->MoveNext());
    EXPECT_EQ(Enumerator->GetCurrent()->objectName(), "third");
    EXPECT_FALSE(Enumerator->MoveNext());
    EXPECT_FALSE(Enumerator->MoveNext());
}

// ---- streams ----

TEST(SmallUtilities, WriteStreamAnsiWritesTheBytesOnly)
{
    const std::vector<QByteArray> Cases = {QByteArray(), QByteArray("abc"), QByteArray("a\0b", 3),
                                           QByteArray("\xC3\xA4\xFF", 3)};
    for (const QByteArray& Text : Cases) {
        SCOPED_TRACE(Text.toHex().toStdString());
        QBuffer Buffer;
        Buffer.open(QIODevice::WriteOnly);
        Buffer.write("<");
        WriteStreamAnsi(&Buffer, Text);
        EXPECT_EQ(Buffer.data(), "<" + Text);
        EXPECT_EQ(Buffer.pos(), 1 + Text.size());
    }
}

TEST(SmallUtilities, WriteStreamAnsiFailsOnAStreamThatTakesNothing)
{
    QBuffer ReadOnly;
    ReadOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(WriteStreamAnsi(&ReadOnly, "abc"), EWriteError);
    EXPECT_NO_THROW(WriteStreamAnsi(&ReadOnly, QByteArray()));
    EXPECT_THROW(WriteStreamAnsi(nullptr, "abc"), EWriteError);
}

TEST(SmallUtilities, DetectImageFormatFromTheFirstBytes)
{
    const QByteArray Soi = Bytes({0xFF, 0xD8, 0xFF});
    const QByteArray Jfif = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}) + QByteArray("JFIF\0", 5);
    const QByteArray Exif = Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10}) + QByteArray("Exif\0\0", 6);
    const QByteArray Png = Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});
    struct TCase
    {
        const char* Name;
        QByteArray Data;
        int Expected;
    };
    std::vector<TCase> Cases = {
        {"JFIF", Padded(Jfif, 13), 1},
        {"JFIF identifier without the marker", Padded(QByteArray("\0\0\0\0\0\0JFIF\0", 11), 13), 1},
        {"JFIF in 12 bytes is found by the marker scan", Padded(Jfif, 12), 1},
        {"EXIF", Padded(Exif, 40), 1},
        {"marker at offset 149", Padded(QByteArray(149, ' ') + Soi, 200), 1},
        {"marker at offset 150", Padded(QByteArray(150, ' ') + Soi, 200), 0},
        {"GIF", Padded("GIF89a", 14), 2},
        {"GIF of 13 bytes", Padded("GIF89a", 13), 0},
        {"BMP", Padded("BM", 15), 4},
        {"BMP of 14 bytes", Padded("BM", 14), 0},
        {"PNG", Padded(Png, 9), 3},
        {"PNG signature alone", Png, 0},
        {"PNG with a damaged signature", Padded(Png.left(7) + 'x', 20), 0},
        {"TIFF little-endian", Padded(QByteArray("II\x2A\0", 4), 9), 5},
        {"TIFF big-endian", Padded(QByteArray("MM\0\x2A", 4), 9), 5},
        {"TIFF mixed order", Padded(QByteArray("MM\x2A\0", 4), 9), 5},
        {"TIFF of 8 bytes", Padded(QByteArray("II\x2A\0", 4), 8), 0},
        {"TIFF with a wrong magic number", Padded(QByteArray("II\x2B\0", 4), 9), 0},
        {"8 bytes holding the marker", Padded(QByteArray("ab") + Soi, 8), 1},
        {"text", Padded("hello", 300), 0},
    };
    // Streams of 0 to 8 bytes: unknown unless they hold FF D8 FF.
    for (int Size = 0; Size <= 8; ++Size) {
        Cases.push_back({"short", Padded(QByteArray(), Size), 0});
        Cases.push_back({"short GIF", Padded("GIF", Size).left(Size), 0});
        Cases.push_back({"short PNG", Png.left(Size), 0});
        if (Size >= 3)
            Cases.push_back({"short JPEG", Padded(Soi, Size), 1});
        else
            Cases.push_back({"cut JPEG", Soi.left(Size), 0});
    }
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Name) + " " + Case.Data.left(16).toHex().toStdString());
        QByteArray Data = Case.Data;
        QBuffer Buffer(&Data);
        Buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(DetectImageFormat(&Buffer), Case.Expected);
        EXPECT_EQ(Buffer.pos(), 0);
    }
}

TEST(SmallUtilities, DetectImageFormatLooksFromThePositionButSizesTheWholeStream)
{
    struct TCase
    {
        const char* Name;
        QByteArray Data;
        qint64 Position;
        int Expected;
    };
    const std::vector<TCase> Cases = {
        // 8 bytes left, 10 in all: the whole size passes the "more than 8" test.
        {"PNG ending the stream", "--" + Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}), 2, 3},
        {"BMP near the end of a large stream", Padded("", 30) + "BM", 30, 4},
        {"GIF before the position is not seen", Padded("GIF89a", 40), 3, 0},
        {"position at the end", Padded("GIF89a", 40), 40, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QByteArray Data = Case.Data;
        QBuffer Buffer(&Data);
        Buffer.open(QIODevice::ReadOnly);
        Buffer.seek(Case.Position);
        EXPECT_EQ(DetectImageFormat(&Buffer), Case.Expected);
        EXPECT_EQ(Buffer.pos(), Case.Position);
    }
    EXPECT_EQ(DetectImageFormat(nullptr), 0);
    QBuffer Closed;
    EXPECT_EQ(DetectImageFormat(&Closed), 0);
}

// ---- auto-free ----

namespace {

struct TTracked
{
    explicit TTracked(std::vector<int>& Freed, int Id) : FFreed(Freed), FId(Id) {}
    ~TTracked() { FFreed.push_back(FId); }
    std::vector<int>& FFreed;
    int FId;
};

}  // namespace

TEST(SmallUtilities, AutoFreeFreesWhatTheVariableHoldsAtRelease)
{
    std::vector<int> Freed;
    auto First = std::make_unique<TTracked>(Freed, 1);
    TTracked* Obj = First.get();
    {
        const auto Guard = AutoFree(Obj);
        auto Copy = Guard;  // the last reference frees
        Obj = new TTracked(Freed, 2);
        EXPECT_TRUE(Freed.empty());
    }
    EXPECT_EQ(Freed, std::vector<int>{2});
    EXPECT_NE(Obj, nullptr);  // the variable is not cleared
    First.reset();
    EXPECT_EQ(Freed, (std::vector<int>{2, 1}));

    TTracked* Null = nullptr;
    EXPECT_NO_THROW(AutoFree(Null).reset());
}

// ---- check images ----

namespace {

bool IsBlank(const QImage& Image)
{
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (qAlpha(Image.pixel(X, Y)) != 0)
                return false;
    return true;
}

}  // namespace

TEST(SmallUtilities, CheckImagesInTheOrderTreeViewsExpect)
{
    const QList<QImage> Images = CreateCheckImages();
    ASSERT_EQ(Images.size(), 21);
    const QSize Size = CheckImageSize();
    EXPECT_GT(Size.width(), 2);
    for (const QImage& Image : Images)
        EXPECT_EQ(Image.size(), Size);
    EXPECT_TRUE(IsBlank(Images[0]));
    for (int I = 1; I <= 20; ++I)
        EXPECT_FALSE(IsBlank(Images[I])) << I;

    // Image 1 + 4k + s is kind k in state s.
    const std::vector<TCheckImageKind> Kinds = {TCheckImageKind::RadioUnchecked, TCheckImageKind::RadioChecked,
                                                TCheckImageKind::CheckUnchecked, TCheckImageKind::CheckChecked,
                                                TCheckImageKind::CheckMixed};
    const std::vector<TCheckImageState> States = {TCheckImageState::Normal, TCheckImageState::Hot,
                                                  TCheckImageState::Pressed, TCheckImageState::Disabled};
    for (int K = 0; K < 5; ++K)
        for (int S = 0; S < 4; ++S)
            EXPECT_EQ(Images[1 + 4 * K + S], DrawCheckImage(Kinds[K], States[S], Size)) << K << "/" << S;

    // The five kinds look different from each other, and disabled differs from normal.
    for (int K = 0; K < 5; ++K) {
        for (int Other = K + 1; Other < 5; ++Other)
            EXPECT_NE(Images[1 + 4 * K], Images[1 + 4 * Other]) << K << " vs " << Other;
        EXPECT_NE(Images[1 + 4 * K], Images[1 + 4 * K + 3]) << K;
    }

    EXPECT_EQ(&GetCheckImages(), &GetCheckImages());
    EXPECT_EQ(GetCheckImages().size(), 21);
}

TEST(SmallUtilities, ApplyCheckImagesSkipsTreesTaggedToKeepTheirOwn)
{
    QWidget Form;
    auto* Plain = Named<QTreeView>(&Form, "plain");
    auto* Kept = Named<QTreeView>(&Form, "kept");
    Kept->setProperty("Tag", 119);
    QWidget* Panel = Named<QWidget>(&Form, "panel");
    auto* Nested = Named<QTreeWidget>(Panel, "nested");
    auto* Other = Named<QTreeView>(Panel, "other tag");
    Other->setProperty("Tag", 5);

    EXPECT_EQ(ApplyCheckImages(&Form), (QList<QTreeView*>{Plain, Nested, Other}));
    EXPECT_EQ(ApplyCheckImages(Panel), (QList<QTreeView*>{Nested, Other}));
    EXPECT_TRUE(ApplyCheckImages(nullptr).isEmpty());
}

// ---- glass button ----

namespace {

void Click(QWidget* W)
{
    const QPointF Centre = QRectF(W->rect()).center();
    QMouseEvent Press(QEvent::MouseButtonPress, Centre, W->mapToGlobal(Centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent Release(QEvent::MouseButtonRelease, Centre, W->mapToGlobal(Centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(W, &Press);
    QApplication::sendEvent(W, &Release);
}

constexpr TColor SkyBlue = RGBToColor(0x87, 0xC1, 0xE9);

}  // namespace

TEST(SmallUtilities, GlassButtonRunsTheOldClickHandler)
{
    QWidget Form;
    auto* Src = Named<QPushButton>(&Form, "bnSettings");
    Src->setText("Settings");
    Src->setGeometry(10, 20, 120, 30);
    int Clicks = 0;
    QObject::connect(Src, &QPushButton::clicked, &Form, [&Clicks] { ++Clicks; });
    Form.show();

    const TxAdvButton Adv(Src, SkyBlue);
    TGlassButton* Btn = Adv.Button();
    ASSERT_NE(Btn, nullptr);
    Click(Btn);
    EXPECT_EQ(Clicks, 1);
    Btn->click();
    EXPECT_EQ(Clicks, 2);
    Btn->setEnabled(false);
    Btn->click();
    EXPECT_EQ(Clicks, 2);

    // The glass button takes the plain one's place; the plain one is out of sight.
    EXPECT_EQ(Btn->parentWidget(), &Form);
    EXPECT_EQ(Btn->geometry(), QRect(10, 20, 120, 30));
    EXPECT_EQ(Btn->text(), "Settings");
    EXPECT_EQ(Btn->objectName(), "bnSettings");
    EXPECT_TRUE(Btn->isVisible());
    EXPECT_FALSE(Src->isVisible());
}

TEST(SmallUtilities, GlassButtonLooksAsConfigured)
{
    QWidget Form;
    auto* Src = Named<QPushButton>(&Form, "plain");
    Src->setGeometry(0, 0, 100, 30);
    auto* Red = Named<QPushButton>(&Form, "red");
    Red->setGeometry(0, 40, 100, 24);
    QPalette RedText = Red->palette();
    RedText.setColor(QPalette::ButtonText, Qt::red);
    Red->setPalette(RedText);

    const TxAdvButton Adv(Src, SkyBlue);
    TGlassButton* Btn = Adv.Button();
    EXPECT_EQ(Btn->font().family(), "Calibri Light");
    EXPECT_EQ(Btn->font().pointSize(), 12);
    EXPECT_TRUE(Btn->font().bold());
    EXPECT_EQ(Btn->palette().color(QPalette::ButtonText), QColor(Qt::white));
    EXPECT_EQ(Btn->CornerRadius(), 13);
    for (const QColor& C : {Btn->BackgroundColor(), Btn->BackColor(), Btn->InnerBorderColor(), Btn->OuterBorderColor(),
                            Btn->ShineColor()})
        EXPECT_EQ(C, ToQColor(SkyBlue));
    EXPECT_EQ(Btn->TextColor(), ToQColor(AdjustColorLightness(SkyBlue, 1.5)));

    const TxAdvButton RedAdv(Red, SkyBlue);
    EXPECT_EQ(RedAdv.Button()->palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_EQ(RedAdv.Button()->CornerRadius(), 10);

    // Hovering darkens the body; leaving restores the back colour.
    QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(Btn, &Enter);
    EXPECT_EQ(Btn->BackgroundColor(), ToQColor(AdjustColorLightness(SkyBlue, 0.8)));
    EXPECT_EQ(Btn->BackColor(), ToQColor(SkyBlue));
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(Btn, &Leave);
    EXPECT_EQ(Btn->BackgroundColor(), ToQColor(SkyBlue));

    // Painting in every state does not fail.
    Btn->setDown(true);
    EXPECT_FALSE(Btn->grab().isNull());
}

TEST(SmallUtilities, GlassButtonTakesThePlainOnesPlaceInALayout)
{
    QWidget Form;
    auto* Layout = new QHBoxLayout(&Form);
    auto* Left = Named<QLineEdit>(&Form, "left");
    auto* Src = Named<QPushButton>(&Form, "middle");
    auto* Right = Named<QLineEdit>(&Form, "right");
    Layout->addWidget(Left);
    Layout->addWidget(Src);
    Layout->addWidget(Right);

    const TxAdvButton Adv(Src, SkyBlue);
    ASSERT_EQ(Layout->count(), 3);
    EXPECT_EQ(Layout->itemAt(1)->widget(), Adv.Button());
    EXPECT_EQ(Layout->indexOf(Src), -1);

    // The plain button goes with the glass one.
    QPointer<QPushButton> Watch = Src;
    delete Adv.Button();
    EXPECT_TRUE(Watch.isNull());
}
