/*
 * Implements attachments that either forward to a wrapped attachment or serve data of their own,
 * and the list that holds them. The wrapped source takes precedence in the accessors; without it
 * they use the own data and, for some header values, the pattern. The file name is separate from
 * the source, so the list can rename members without touching what they wrap. Members get a name
 * when created if a generator supplies one, and UniqueFileNames is a separate step to be called
 * once the list is filled.
 */
#include "snippetry/tasks/dynamic_attach.h"

#include "snippetry/foundation/file_names.h"
#include "snippetry/mail/file_mail_msg_request.h"

#include <QHash>

namespace {

bool IsMessageFileName(const QString& FileName)
{
    static const QStringList Exts{QStringLiteral(".msg"), QStringLiteral(".eml"), QStringLiteral(".emlx"),
                                  QStringLiteral(".mim")};
    return IsFileExtIn(FileName, Exts);
}

}  // namespace

std::shared_ptr<TDynamicAttach> TDynamicAttach::Create(const IEmptyNameGeneratorPtr& Generator,
                                                       const IMailAttachPtr& Src)
{
    std::shared_ptr<TDynamicAttach> Result(new TDynamicAttach);
    Result->FGenerator = Generator;
    Result->FSrc = Src;
    Result->FFileName = Src ? Src->FileName() : QString();
    // Comes last because the generator receives this object and may ask it for its content or
    // headers, which need the fields above.
    Result->NameIfEmpty();
    return Result;
}

std::shared_ptr<TDynamicAttach> TDynamicAttach::Create(const IEmptyNameGeneratorPtr& Generator,
                                                       const IMailAttachPtr& Pattern, std::unique_ptr<QIODevice> Data,
                                                       const QString& FileName)
{
    std::shared_ptr<TDynamicAttach> Result(new TDynamicAttach);
    Result->FGenerator = Generator;
    Result->FPattern = Pattern;
    Result->FData = std::move(Data);
    Result->FFileName = FileName;
    Result->NameIfEmpty();
    return Result;
}

void TDynamicAttach::NameIfEmpty()
{
    // Without a generator the name stays empty; UniqueFileNames can still fill it later.
    if (FFileName.isEmpty() && FGenerator)
        FFileName = FGenerator->GenerateAttachName(*this);
}

QIODevice* TDynamicAttach::Content()
{
    // The caller gets a plain pointer. Own data stays owned by this object, and the result is null
    // when there is none.
    return FSrc ? FSrc->Content() : FData.get();
}

QString TDynamicAttach::ContentID()
{
    return FSrc ? FSrc->ContentID() : FPattern ? FPattern->ContentID() : QString();
}

QString TDynamicAttach::ContentType()
{
    // Unlike the other header values, the type is not taken from the pattern: own data may be in
    // another format, so it reports an empty type.
    return FSrc ? FSrc->ContentType() : QString();
}

QString TDynamicAttach::ContentDisposition()
{
    return FSrc ? FSrc->ContentDisposition() : FPattern ? FPattern->ContentDisposition() : QString();
}

QString TDynamicAttach::ContentLocation()
{
    return FSrc ? FSrc->ContentLocation() : FPattern ? FPattern->ContentLocation() : QString();
}

IMailMessagePtr TDynamicAttach::AsMailMessage()
{
    if (FSrc)
        return FSrc->AsMailMessage();
    // The name is tested at the time of the call. While it has no message extension the flag stays
    // unset, so a later rename can still lead to an attempt.
    if (!FMailMsgAsked && FData && IsMessageFileName(FFileName)) {
        // Set before opening, so an attempt that fails is not repeated and later calls return what
        // FMailMsg holds.
        FMailMsgAsked = true;
        // Content() hands out the same stream, so a reader may have left it at another position.
        FData->seek(0);
        FMailMsg = OpenMailFromStream(*FData);
    }
    return FMailMsg;
}

IMailAttachPtr TDynamicAttach::Source()
{
    if (FSrc)
        return FSrc;
    return std::dynamic_pointer_cast<IMailAttach>(Counted());
}

std::shared_ptr<IEnumeratorOf<IMailAttach>> TDynamicAttachList::GetGenericEnumerator()
{
    return std::make_shared<TCustomMailAttachList::TEnumerator>(std::dynamic_pointer_cast<IMailAttachList>(Counted()));
}

IMailAttachPtr TDynamicAttachList::GetAttach(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FList[size_t(Index)];
}

IMailAttachPtr TDynamicAttachList::Add(const IMailAttachPtr& Src)
{
    FList.push_back(TDynamicAttach::Create(FGenerator, Src));
    return FList.back();
}

IMailAttachPtr TDynamicAttachList::Add(const QString& FileName, std::unique_ptr<QIODevice> Data)
{
    FList.push_back(TDynamicAttach::Create(FGenerator, nullptr, std::move(Data), FileName));
    return FList.back();
}

void TDynamicAttachList::Delete(int Index)
{
    // Called for its range check alone; it raises EListError before erase could get an invalid
    // position.
    GetAttach(Index);
    FList.erase(FList.begin() + Index);
}

void TDynamicAttachList::UniqueFileNames()
{
    // Maps each name met so far to the last number given out for it; 0 means it was used once,
    // unnumbered. The comparison is case-sensitive.
    QHash<QString, int> Used;
    int Position = 0;
    for (const std::shared_ptr<TDynamicAttach>& Member : FList) {
        // Counts named members as well, so a nameless third member becomes "Attach 3" even when it
        // is the first without a name.
        ++Position;
        QString Name = Member->FileName();
        if (Name.isEmpty()) {
            Name = QStringLiteral("Attach ") + QString::number(Position);
            Member->SetFileName(Name);
        }
        const auto It = Used.find(Name);
        if (It == Used.end()) {
            Used.insert(Name, 0);
            continue;
        }
        // Raises the stored count in place. Three members named "a.txt" become "a.txt", "a
        // (1).txt" and "a (2).txt".
        const int Number = ++*It;
        const QString NewName = ExtractFileBaseName(Name, true) + QStringLiteral(" (") + QString::number(Number) + u')'
                                + ExtractFileExt(Name);
        Member->SetFileName(NewName);
        // The new name is recorded too, so a later member that already carries "a (1).txt" is seen
        // as a repeat and becomes "a (1) (1).txt".
        Used.insert(NewName, 0);
    }
}

IDynamicAttachListPtr NewDynamicAttachList(const IEmptyNameGeneratorPtr& Generator)
{
    return std::make_shared<TDynamicAttachList>(Generator);
}
