// HTML text of a message body: its image elements and VML image data are
// listed, each reference is percent-decoded, and an attachment named after
// the first reference is tested against the body the way the filter does.

#include "fuzz_support.h"

#include "snippetry/tasks/mail_html_image.h"

namespace {

// An attachment without content that gives one text as its file name, content ID and content
// location, so a match by any of these three works on the same reference.
class TImageAttach : public IMailAttach
{
public:
    explicit TImageAttach(const QString& Name) : FName(Name) {}
    QString FileName() override { return FName; }
    QIODevice* Content() override { return nullptr; }
    QString ContentID() override { return FName; }
    QString ContentType() override { return QStringLiteral("image/png"); }
    QString ContentDisposition() override { return {}; }
    QString ContentLocation() override { return FName; }
    IMailMessagePtr AsMailMessage() override { return nullptr; }

private:
    QString FName;
};

class THTMLBodyMessage : public IMailMessage
{
public:
    explicit THTMLBodyMessage(const QString& HTML) : FHTML(HTML) {}
    IMailRecipientPtr Sender() override { return std::make_shared<TEmptySender>(); }
    QString SenderIP() override { return {}; }
    QString Subject() override { return {}; }
    IMailRecipientListPtr Recipients(TMailRecipientType) override { return nullptr; }
    // Only a request for mbtHTML gets the input; any other body type reads as empty.
    QString Body(TMailBodyType bType) override { return bType == mbtHTML ? FHTML : QString(); }
    TDateTime Date(TMailDateType) override { return 0; }
    QString Headers() override { return {}; }
    IMailAttachListPtr Attaches() override { return nullptr; }

private:
    QString FHTML;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString HTML = fuzz::Text(Data, Size);
    const QList<THTMLImageRef> Images = ListHTMLImages(HTML);
    const QStringList VML = ListVMLImages(HTML);
    // The bound is counted in UTF-8 bytes: an escape such as "%41" takes three bytes and stands
    // for one, while "é" counts as two although QString holds it as one unit.
    for (const THTMLImageRef& Image : Images)
        fuzz::Check(PercentDecodeReference(Image.Src).size() <= Image.Src.toUtf8().size(),
                    "percent-decoding made a reference longer");
    // VML data supplies the name only when no image element was listed; with neither, the name is
    // empty.
    const QString First = !Images.isEmpty() ? Images.front().Src : (!VML.isEmpty() ? VML.front() : QString());
    TMailHTMLImage Image;
    const auto Msg = std::make_shared<THTMLBodyMessage>(HTML);
    const bool Shown = Image.IsHTMLNeedImage(Msg, std::make_shared<TImageAttach>(First));
    // An empty name refers to nothing, so the result counts only when First has text, which was
    // itself listed from this same body.
    fuzz::Check(First.isEmpty() || Shown, "an attachment named after a reference is not found");
    return 0;
}
