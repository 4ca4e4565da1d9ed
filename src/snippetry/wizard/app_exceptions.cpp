/*
 * Turns a caught exception into a user message: EAbort is dropped first, Exception supplies its
 * own text, and other types show what() decoded from the local 8-bit encoding.
 */
#include "snippetry/wizard/app_exceptions.h"

#include "platform/core/errors.h"
#include "platform/core/message_service.h"

#include <QString>

void ShowException(const std::exception& E)
{
    if (dynamic_cast<const EAbort*>(&E))
        return;
    if (const auto* Own = dynamic_cast<const Exception*>(&E))
        MessageService().ShowMessage(Own->Message());
    else
        MessageService().ShowMessage(QString::fromLocal8Bit(E.what()));
}
