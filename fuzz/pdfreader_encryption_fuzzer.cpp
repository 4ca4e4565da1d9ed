// The security handler: an Encrypt dictionary, a password and the bytes of
// one object. Input: password length byte, password, dictionary text up to
// a NUL byte, then the encrypted bytes.

#include "fuzz_support.h"
#include "pdfreader_walk.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_encryption.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "platform/cipher/cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
        return 0;
    const QByteArray Input = fuzz::Bytes(Data, Size);
    const int PasswordLength = std::min<int>(Data[0], int(Size) - 1);
    const QString Password = QString::fromLatin1(Input.mid(1, PasswordLength));
    const QByteArray Rest = Input.mid(1 + PasswordLength);
    const qsizetype Nul = Rest.indexOf('\0');
    const QByteArray DictText = Nul < 0 ? Rest : Rest.left(Nul);
    QByteArray Payload = Nul < 0 ? QByteArray() : Rest.mid(Nul + 1);
    const TPDFReaderLimitsScope Scope(SmallPDFReaderLimits());
    try {
        TPDFTokenizer Tokenizer(DictText);
        Tokenizer.Next();
        TPDFObjectPtr Object = ReadPDFObject(Tokenizer, nullptr);
        auto* Dict = dynamic_cast<TPDFDictionary*>(Object.get());
        if (!Dict)
            return 0;
        TPDFEncryption Encryption(*Dict, QByteArray::fromHex("00112233445566778899aabbccddeeff"));
        if (Encryption.Authenticate(Password) || Encryption.Authenticate(QString()))
            Encryption.Decrypt(Payload, 5, 0);
    } catch (const Exception&) {
        // unsupported methods, conversion errors and key lengths the cipher refuses
    }
    return 0;
}
