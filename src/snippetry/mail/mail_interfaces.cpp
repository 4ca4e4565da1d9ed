/*
 * Answers interface queries with counted pointers, passes queries an aggregated object cannot
 * answer to its controller, and gives attachment and recipient lists their enumerators and
 * recipient lists a short caption.
 */
#include "snippetry/mail/mail_interfaces.h"

TOpenMailMessageFromStream OpenMailMessageFromStream = nullptr;
TGetExtMessage GetExtMessage = nullptr;

std::shared_ptr<IInterface> IInterface::QueryInterface(const TInterfaceId& Id)
{
    return Id.Supports(this) ? Counted() : nullptr;
}

std::shared_ptr<IInterface> TAggregatedObject::Counted()
{
    // Shares the controller's count but points to this object, so holding the part keeps the whole
    // alive.
    return {FController->Counted(), this};
}

std::shared_ptr<IInterface> TAggregatedObject::QueryInterface(const TInterfaceId& Id)
{
    return Id.Supports(this) ? Counted() : FController->QueryInterface(Id);
}

std::shared_ptr<IEnumeratorOf<IMailAttach>> TCustomMailAttachList::GetGenericEnumerator()
{
    return std::make_shared<TEnumerator>(std::dynamic_pointer_cast<IMailAttachList>(Counted()));
}

std::shared_ptr<IEnumeratorOf<IMailRecipient>> TCustomMailRecipientList::GetGenericEnumerator()
{
    return std::make_shared<TEnumerator>(std::dynamic_pointer_cast<IMailRecipientList>(Counted()));
}

QString TCustomMailRecipientList::Caption(int MaxChars)
{
    QString Result;
    int i = 0;
    const int N = Count();
    // The limit is tested before each name, so the text can exceed it: Ann and Bob with MaxChars 3
    // give "Ann,...". Zero means no limit.
    while ((MaxChars == 0 || Result.size() < MaxChars) && i < N) {
        Result += GetRecipient(i)->Caption() + u',';
        ++i;
    }
    if (i < N)
        Result += QStringLiteral("...");
    else
        Result.chop(1);
    return Result;
}
