#include "snippetry/foundation/small_utilities.h"

#include "platform/core/errors.h"
#include "platform/widgets/check_images.h"
#include "platform/widgets/glass_button.h"
#include "platform/widgets/qt_colors.h"
#include "snippetry/foundation/utility_routines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArrayView>
#include <QIODevice>
#include <QLayout>
#include <QTreeView>

#include <algorithm>
#include <array>

// ---- components by exact class ----

TComponentEnumerator::TComponentEnumerator(QObject* AOwner, TComponentArray AClasses)
    : FOwner(AOwner), FClasses(std::move(AClasses))
{
    if (AOwner)
        for (QObject* Component : AOwner->findChildren<QObject*>())
            FComponents.append(Component);
}

QObject* TComponentEnumerator::GetCurrent() const
{
    return FIndex >= 0 && FIndex < FComponents.size() ? FComponents[FIndex].data() : nullptr;
}

bool TComponentEnumerator::MoveNext()
{
    while (++FIndex < FComponents.size()) {
        const QObject* Component = FComponents[FIndex];
        if (Component
            && std::find(FClasses.begin(), FClasses.end(), std::type_index(typeid(*Component))) != FClasses.end())
            return true;
    }
    FIndex = int(FComponents.size());
    return false;
}

TComponentList::TComponentList(QObject* AOwner, TComponentArray AClasses)
    : FOwner(AOwner), FClasses(std::move(AClasses))
{}

std::unique_ptr<TComponentEnumerator> TComponentList::GetEnumerator() const
{
    return std::make_unique<TComponentEnumerator>(FOwner, FClasses);
}

std::shared_ptr<IComponentList> EnumComponents(QObject* AOwner, const std::type_info& AClass)
{
    return EnumComponents(AOwner, TComponentArray{std::type_index(AClass)});
}

std::shared_ptr<IComponentList> EnumComponents(QObject* AOwner, TComponentArray AClasses)
{
    return std::make_shared<TComponentList>(AOwner, std::move(AClasses));
}

TComponentIterator::TComponentIterator(std::unique_ptr<TComponentEnumerator> Enumerator)
    : FEnumerator(std::move(Enumerator)), FValid(FEnumerator->MoveNext())
{}

TComponentIterator& TComponentIterator::operator++()
{
    FValid = FEnumerator->MoveNext();
    return *this;
}

TComponentIterator begin(const std::shared_ptr<IComponentList>& List)
{
    return TComponentIterator(List->GetEnumerator());
}

TComponentIterator::TEnd end(const std::shared_ptr<IComponentList>&)
{
    return {};
}

// ---- streams ----

void WriteStreamAnsi(QIODevice* Stream, const QByteArray& S)
{
    if (S.isEmpty())
        return;
    if (!Stream || Stream->write(S) != S.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

namespace {

// How far from the position a JPEG start-of-image marker is looked for.
constexpr int JpegScanOffsets = 150;

constexpr QByteArrayView JpegSoi("\xFF\xD8\xFF", 3);
constexpr QByteArrayView JfifId("JFIF\0", 5);
constexpr QByteArrayView PngSignature("\x89PNG\r\n\x1A\n", 8);
constexpr QByteArrayView TiffIntel("II", 2);
constexpr QByteArrayView TiffMotorola("MM", 2);
constexpr QByteArrayView TiffMagicLE("\x2A\0", 2);
constexpr QByteArrayView TiffMagicBE("\0\x2A", 2);

}  // namespace

int DetectImageFormat(QIODevice* Stream)
{
    if (!Stream || !Stream->isReadable())
        return 0;
    const qint64 Size = Stream->size();
    // peek leaves the position where it is, on files and pipes alike.
    const QByteArray Head = Stream->peek(JpegScanOffsets + JpegSoi.size() - 1);
    const auto At = [&Head](qsizetype Offset, QByteArrayView Bytes) {
        return Head.size() >= Offset + Bytes.size() && QByteArrayView(Head).sliced(Offset, Bytes.size()) == Bytes;
    };

    if (Size > 12 && At(6, JfifId))
        return 1;
    if (Size > 13 && At(0, "GIF"))
        return 2;
    if (Size > 14 && At(0, "BM"))
        return 4;
    if (Size > 8 && At(0, PngSignature))
        return 3;
    if (Size > 8 && (At(0, TiffIntel) || At(0, TiffMotorola)) && (At(2, TiffMagicLE) || At(2, TiffMagicBE)))
        return 5;
    for (int Offset = 0; Offset < JpegScanOffsets; ++Offset)
        if (At(Offset, JpegSoi))
            return 1;
    return 0;
}

// ---- check images ----

const QList<QImage>& GetCheckImages()
{
    static const QList<QImage> Images = CreateCheckImages();
    return Images;
}

QList<QImage> CreateCheckImages()
{
    static constexpr std::array Kinds{TCheckImageKind::RadioUnchecked, TCheckImageKind::RadioChecked,
                                      TCheckImageKind::CheckUnchecked, TCheckImageKind::CheckChecked,
                                      TCheckImageKind::CheckMixed};
    static constexpr std::array States{TCheckImageState::Normal, TCheckImageState::Hot, TCheckImageState::Pressed,
                                       TCheckImageState::Disabled};

    const QSize Size = CheckImageSize();
    QList<QImage> Images;
    QImage Empty(Size, QImage::Format_ARGB32_Premultiplied);
    Empty.fill(Qt::transparent);
    Images.append(Empty);
    for (int I = 0; I < int(Kinds.size() * States.size()); ++I)
        Images.append(DrawCheckImage(Kinds[I / 4], States[I % 4], Size));
    return Images;
}

namespace {

// Tree views with this tag keep their own check images.
constexpr int KeepCheckImagesTag = 119;

}  // namespace

QList<QTreeView*> ApplyCheckImages(QWidget* Control)
{
    QList<QTreeView*> Trees;
    if (!Control)
        return Trees;
    for (QTreeView* Tree : Control->findChildren<QTreeView*>()) {
        if (Tree->property("Tag").toInt() == KeepCheckImagesTag)
            continue;
        SetupTreeCheckImages(Tree);
        Trees.append(Tree);
    }
    return Trees;
}

void SetupTreeCheckImages(QTreeView*)
{}

// ---- glass button ----

namespace {

void PlaceLike(QWidget* Src, QWidget* Btn)
{
    Btn->setGeometry(Src->geometry());
    Btn->setSizePolicy(Src->sizePolicy());
    Btn->setMinimumSize(Src->minimumSize());
    Btn->setMaximumSize(Src->maximumSize());
    QWidget* Parent = Src->parentWidget();
    if (Parent && Parent->layout())
        delete Parent->layout()->replaceWidget(Src, Btn);
}

}  // namespace

TxAdvButton::TxAdvButton(QAbstractButton* Src, TColor AColor)
{
    auto* Btn = new TGlassButton(Src->parentWidget());
    FBtn = Btn;
    Btn->setObjectName(Src->objectName());
    Btn->setText(Src->text());
    Btn->setToolTip(Src->toolTip());
    Btn->setEnabled(Src->isEnabled());
    PlaceLike(Src, Btn);

    QFont Font(QStringLiteral("Calibri Light"), 12);
    Font.setBold(true);
    Btn->setFont(Font);
    QColor FontColor = Src->palette().color(QPalette::ButtonText);
    if (FontColor == QApplication::palette().color(QPalette::WindowText))
        FontColor = Qt::white;
    QPalette Palette = Btn->palette();
    Palette.setColor(QPalette::ButtonText, FontColor);
    Btn->setPalette(Palette);

    Btn->SetCornerRadius((Btn->height() - 4) / 2);
    const QColor Color = ToQColor(AColor);
    Btn->SetBackgroundColor(Color);
    Btn->SetBackColor(Color);
    Btn->SetInnerBorderColor(Color);
    Btn->SetOuterBorderColor(Color);
    Btn->SetShineColor(Color);
    Btn->SetTextColor(ToQColor(AdjustColorLightness(AColor, 1.5)));

    QObject::connect(Btn, &TGlassButton::MouseEnter, Btn, [Btn] {
        Btn->SetBackgroundColor(ToQColor(AdjustColorLightness(ToTColor(Btn->BackColor()), 0.8)));
    });
    QObject::connect(Btn, &TGlassButton::MouseLeave, Btn, [Btn] { Btn->SetBackgroundColor(Btn->BackColor()); });

    // Signal connections cannot be moved to another object: Src stays as
    // the sender of its clicked signal, hidden inside the glass button.
    QObject::connect(Btn, &QAbstractButton::clicked, Src, &QAbstractButton::clicked);
    if (Src->parentWidget())
        Btn->setVisible(!Src->isHidden());
    Src->hide();
    Src->setParent(Btn);
}
