// Records of the Office drawing layer: the input read as one shape
// container and rendered on its own, as a member of a group and inside a
// Word document (WordArt, default outline); then read as a picture-store
// entry's picture. Nothing may raise.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/word/officeart_shape.h"
#include "pressbench/office/word/word_document.h"

#include <QBuffer>

#include <mutex>

namespace {

std::unique_ptr<TOfficeArtShape> LoadShape(const QByteArray& Bytes, THtOfficeBinaryDocument* Doc)
{
    auto Shape = std::make_unique<TOfficeArtShape>(Doc, Doc != nullptr);
    QBuffer In;
    In.setData(Bytes);
    In.open(QIODevice::ReadOnly);
    Shape->LoadfromStream(In, In.size());
    return Shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        InitHtUtilities();
        CreateOfficeLocks();
    });
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    int Counter = 0;
    QString Html;
    const QRect Box(10, 10, 200, 100);
    auto Alone = LoadShape(Bytes, nullptr);
    Alone->ToHTML(nullptr, &Counter, QStringLiteral("position: absolute;"), &Box, nullptr, Html);

    auto Group = LoadShape(Bytes, nullptr);
    Group->Children.push_back(LoadShape(Bytes, nullptr));
    Group->ToHTML(nullptr, &Counter, QStringLiteral("position: absolute;"), &Box, nullptr, Html);

    TWordDocument Word;
    auto InWord = LoadShape(Bytes, &Word);
    InWord->ReadPositioning(794, 1123, 96, 96);
    Html = InWord->DrawHtml(QStringLiteral("position: absolute;"), 0, 0, 300, 150);
    Html = InWord->TextBoxFrameStyle(true, 300, 150);

    QBuffer In;
    In.setData(Bytes);
    In.open(QIODevice::ReadOnly);
    TOfficeArtPicture Picture;
    ReadOfficeArtRecord(Bytes.left(36), In, Picture);
    return 0;
}
