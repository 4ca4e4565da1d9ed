// A binary presentation: a whole compound file, or any other input taken as
// the "PowerPoint Document" stream of a compound file whose "Current User"
// names the stream's last 36 bytes as its newest edit. Parsed, every slide
// rendered with its master and shapes; failures must be the reader's
// exceptions.

#include "fuzz_support.h"

#include "../tests/common/cfb_builder.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/slides/ppt/ppt_document.h"

#include <QtEndian>

namespace {

QByteArray WrapStream(const QByteArray& Stream)
{
    QByteArray User(28, '\0');
    qToLittleEndian(quint16(0), User.data());
    qToLittleEndian(quint16(0x0FF6), User.data() + 2);
    qToLittleEndian(quint32(20), User.data() + 4);
    qToLittleEndian(quint32(20), User.data() + 8);
    qToLittleEndian(quint32(std::max<qsizetype>(0, Stream.size() - 36)), User.data() + 16);
    return TCfbBuilder()
        .Stream(QStringLiteral("Current User"), User)
        .Stream(QStringLiteral("PowerPoint Document"), Stream)
        .Build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    const QByteArray File = Bytes.startsWith("\xD0\xCF\x11\xE0") ? Bytes : WrapStream(Bytes);
    try {
        TPowerPointDocument Doc;
        Doc.LoadfromBytes(File);
        QString Html;
        Doc.GetHTML(Html);
        QString Css;
        Doc.GetStyles(Css);
    } catch (const Exception&) {
    }
    return 0;
}
