// The mail options over outside command-line texts: the first line is a
// filter text ("sender=..,attach=..,from=.."), the rest a file-name
// template filled from a message whose subject and body are that rest too.
// Invariants: the filter's text form reads back unchanged, and names built
// from the templates keep to their folder.

#include "fuzz_support.h"

#include "snippetry/options/formats/pdf/mail_properties.h"

#include <QGuiApplication>
#include <QStringList>

namespace {

// A message made of the input.
class TFuzzMessage : public IMailMessage
{
public:
    explicit TFuzzMessage(QString Text) : FText(std::move(Text)) {}
    IMailRecipientPtr Sender() override { return std::make_shared<TEmptySender>(); }
    QString SenderIP() override { return {}; }
    QString Subject() override { return FText; }
    IMailRecipientListPtr Recipients(TMailRecipientType) override { return nullptr; }
    QString Body(TMailBodyType) override { return FText; }
    TDateTime Date(TMailDateType) override { return 0; }
    QString Headers() override { return {}; }
    IMailAttachListPtr Attaches() override { return nullptr; }

private:
    QString FText;
};

class TFuzzAttach : public IMailAttach
{
public:
    explicit TFuzzAttach(QString Name) : FName(std::move(Name)) {}
    QString FileName() override { return FName; }
    QIODevice* Content() override { return nullptr; }
    QString ContentID() override { return {}; }
    QString ContentType() override { return {}; }
    QString ContentDisposition() override { return {}; }
    QString ContentLocation() override { return {}; }
    IMailMessagePtr AsMailMessage() override { return nullptr; }

private:
    QString FName;
};

void CheckFilter(const QString& Text)
{
    TMsgFilterProperties Filter;
    Filter.SetCmd(Text);
    TMsgFilterProperties Again;
    Again.SetCmd(Filter.Cmd());
    fuzz::Check(Again.Cmd() == Filter.Cmd(), "the filter text does not read back");
}

void CheckNames(const QString& Template)
{
    TMailProperties Props;
    const auto Msg = std::make_shared<TFuzzMessage>(Template);
    Props.SetFileNameTemplate(Template);
    const QString Name = Props.GetFileNameByTemplate(Msg, 7);
    fuzz::Check(!Name.contains(u'/'), "a destination name holds a folder");
    Props.SetAttachNameTemplate(Template);
    const QString Attach =
        Props.GetAttachNameByTemplate(Template, Msg, 7, std::make_shared<TFuzzAttach>(Template), 2, nullptr);
    fuzz::Check(!Attach.startsWith(u'/') && !Attach.startsWith(u'\\'), "an attachment name is absolute");
    for (const QString& Segment : Attach.split(u'/'))
        for (const QString& Part : Segment.split(u'\\'))
            fuzz::Check(Part != u".." && Part != u".", "an attachment name leaves its folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    QString Filter, Template;
    fuzz::SplitFirstLine(fuzz::Text(Data, Size), Filter, Template);
    try {
        CheckFilter(Filter);
        CheckNames(Template);
    } catch (const Exception&) {
    }
    return 0;
}
