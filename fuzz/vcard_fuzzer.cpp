// vCard files: the bytes are read as the contact reader reads a file (a
// byte-order mark selects the encoding, else UTF-8, else Windows-1252) and
// parsed into a card.

#include "fuzz_support.h"

#include "platform/strings/string_list.h"
#include "snippetry/mail/vcard.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    QByteArray Bytes = fuzz::Bytes(Data, Size);
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TStringList Lines;
    ReadVCardLines(Buffer, Lines);
    TIdVCard Card;
    Card.ReadFromStrings(Lines);
    return 0;
}
