#include "pdf_object_test_support.h"

#include "pressbench/pdfreader/pdf_encryption.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "pressbench/office/base/office_exceptions.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QByteArray BaseContent = "BT /F1 12 Tf 10 50 Td (Hello, reader) Tj ET\n0 0 1 rg 10 10 50 20 re f\n";

QByteArray Fixture(const char* Name)
{
    QFile File(QStringLiteral(PDFREADER_FIXTURES_DIR "/") + QLatin1String(Name));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Name;
    return File.readAll();
}

// The Info title and the page's content bytes.
std::pair<QString, QByteArray> ReadBack(TPDFDocument& Doc)
{
    QString Title;
    if (Doc.InfoTrailer)
        if (auto* Info = dynamic_cast<TPDFDictionary*>(Doc.InfoTrailer->FindValue(QStringLiteral("Info")))) {
            Title = Info->GetString(QStringLiteral("Title"));
            // hexadecimal strings are decrypted by the code that reads them
            if (auto* Hex = dynamic_cast<TPDFHexString*>(Info->FindValue(QStringLiteral("Title")))) {
                QByteArray Bytes = Hex->Bytes;
                Doc.DecryptString(Bytes, Hex->Number, Hex->Generation);
                Title = QString::fromLatin1(Bytes);
            }
        }
    QByteArray Content;
    if (Doc.Catalog)
        if (auto* Pages = dynamic_cast<TPDFDictionary*>(Doc.Catalog->FindValue(QStringLiteral("Pages"))))
            if (auto* Kids = dynamic_cast<TPDFArray*>(Pages->FindValue(QStringLiteral("Kids"))))
                if (auto* Page = dynamic_cast<TPDFDictionary*>(Kids->GetItem(0)))
                    Content = Page->GetBytes(QStringLiteral("Contents"));
    return {Title, Content};
}

class PdfDecryptionFiles : public ::testing::TestWithParam<const char*>
{};

TEST_P(PdfDecryptionFiles, OpenWithTheEmptyUserPassword)
{
    TPDFDocument Doc;
    Doc.LoadfromBytes(Fixture(GetParam()));
    EXPECT_TRUE(Doc.IsEncrypted() || QByteArray(GetParam()).startsWith("base"));
    const auto [Title, Content] = ReadBack(Doc);
    EXPECT_EQ(Title, QStringLiteral("Reader fixture"));
    EXPECT_EQ(Content, BaseContent);
}

INSTANTIATE_TEST_SUITE_P(Qpdf, PdfDecryptionFiles,
                         ::testing::Values("base.pdf", "base_objstm.pdf", "rc4_40.pdf", "rc4_128.pdf", "aesv2.pdf",
                                           "aesv2_metadata.pdf", "aesv3.pdf", "aesv3_objstm.pdf"));

class PdfUserPasswords : public ::testing::TestWithParam<const char*>
{};

TEST_P(PdfUserPasswords, RightWrongAndAbsent)
{
    const QByteArray Bytes = Fixture(GetParam());
    {
        TPDFDocument Doc;
        Doc.Password = QStringLiteral("user");
        Doc.LoadfromBytes(Bytes);
        EXPECT_EQ(ReadBack(Doc).second, BaseContent);
    }
    {
        TPDFDocument Doc;
        int Asked = 0;
        Doc.OnPassword = [&](void*, QString& Password) {
            ++Asked;
            Password = QStringLiteral("user");
            return true;
        };
        Doc.LoadfromBytes(Bytes);
        EXPECT_EQ(Asked, 1);
        EXPECT_EQ(ReadBack(Doc).second, BaseContent);
    }
    const auto Failure = [&](const THtPasswordEvent& Event) {
        TPDFDocument Doc;
        Doc.OnPassword = Event;
        try {
            Doc.LoadfromBytes(Bytes);
        } catch (const EHtOfficeFileEncrypted& E) {
            return E.Message();
        }
        return QStringLiteral("opened");
    };
    EXPECT_EQ(Failure(nullptr), QStringLiteral("File is encrypted"));
    EXPECT_EQ(Failure([](void*, QString& Password) {
                  Password = QStringLiteral("wrong");
                  return true;
              }),
              QStringLiteral("Incorrect password"));
}

INSTANTIATE_TEST_SUITE_P(Qpdf, PdfUserPasswords, ::testing::Values("rc4_128_user.pdf", "aesv3_user.pdf"));

TEST(PdfDecryption, KeyLengthsFollowTheDictionary)
{
    auto V2 = Dict("<< /V 2 /R 3 /Length 128 /P -4 >>");
    TPDFEncryption RC4(*V2, QByteArray(16, 1));
    EXPECT_EQ(RC4.KeyLength, 128);
    auto AES = Dict("<< /V 4 /R 4 /CF << /StdCF << /CFM /AESV2 >> >> /StmF /StdCF /StrF /StdCF >>");
    TPDFEncryption V4(*AES, QByteArray());
    EXPECT_EQ(V4.KeyLength, 128);
    EXPECT_EQ(V4.CFM, QStringLiteral("AESV2"));
    auto Bytes = Dict("<< /V 4 /R 4 /CF << /StdCF << /CFM /V2 /Length 5 >> >> /StmF /StdCF >>");
    EXPECT_EQ(TPDFEncryption(*Bytes, QByteArray()).KeyLength, 40);
    auto NoStrF = Dict("<< /V 4 /R 4 /CF << /StdCF << /CFM /V2 >> >> /StmF /StdCF >>");
    EXPECT_TRUE(TPDFEncryption(*NoStrF, QByteArray()).StringsUnencrypted());
}

TEST(PdfDecryption, UnsupportedMethodsRaise)
{
    auto None = Dict("<< /V 4 /R 4 /CF << /StdCF << /CFM /None >> >> /StmF /StdCF /StrF /StdCF >>");
    TPDFEncryption Encryption(*None, QByteArray());
    QByteArray Data("secret");
    try {
        Encryption.Decrypt(Data, 5, 0);
        FAIL();
    } catch (const EHtOfficeFileEncrypted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Unsupported PDF encryption"));
    }
    auto Revision = Dict("<< /V 2 /R 9 >>");
    EXPECT_THROW(TPDFEncryption(*Revision, QByteArray()).Authenticate(QString()), EHtOfficeFileEncrypted);
}

TEST(PdfDecryption, HashR6MatchesAnIndependentComputation)
{
    QByteArray Salt;
    for (int i = 0; i < 8; ++i)
        Salt += char(i);
    // SHA-256 of the salt alone stands for an empty password
    const QByteArray Start = QCryptographicHash::hash(Salt, QCryptographicHash::Sha256);
    EXPECT_EQ(TPDFEncryption::HashR6(Start, QByteArray(), QByteArray()).toHex(),
              QByteArray("1403c04eb647d2e60452dfc4eb0a5e0cf322e8a83a759eabbd17d498a93ba041"));
    const QByteArray WithPassword = QCryptographicHash::hash("user" + Salt, QCryptographicHash::Sha256);
    EXPECT_EQ(TPDFEncryption::HashR6(WithPassword, "user", QByteArray()).toHex(),
              QByteArray("731758c09c8b0160a34721d18bdd24220abada0070aa3f05b8103fd5b8d05f17"));
}

}  // namespace
