#include "fake_resolver/fake_redemption.h"

#include "platform/components/com_errors.h"
#include "platform/components/component_registry.h"
#include "platform/core/app_path.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class ExchangeResolver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppPathOverride(FDir.path());  // a program folder without the library
        TMAPIHelper::Shutdown();
    }
    void TearDown() override
    {
        SetComponentFactory(CLASS_RDOSession, {});
        TMAPIHelper::Shutdown();
        SetAppPathOverride(QString());
    }
    // Installs a factory that counts its calls and answers Result, with a
    // fake session when Result succeeds.
    void InstallFactory(HRESULT Result)
    {
        SetComponentFactory(CLASS_RDOSession, [this, Result](const QUuid&, const QUuid& Iid, void** Object) {
            ++FCreations;
            return FAILED(Result) ? Result : CreateFakeRDOSession(Iid, Object);
        });
    }

    QTemporaryDir FDir;
    int FCreations = 0;
};

TEST_F(ExchangeResolver, AbsentLibraryGivesFalse)
{
    TMAPIHelper Helper;
    QString SMTP = "stale";
    EXPECT_FALSE(Helper.FindSMTP("/O=ORG/CN=ANN", SMTP));
    EXPECT_EQ(SMTP, "");
}

TEST_F(ExchangeResolver, SessionStartIsTriedOnce)
{
    InstallFactory(REGDB_E_CLASSNOTREG);
    TMAPIHelper Helper;
    QString SMTP;
    EXPECT_FALSE(Helper.FindSMTP("", SMTP));
    EXPECT_EQ(FCreations, 1);  // an empty address still starts the session
    EXPECT_FALSE(Helper.FindSMTP("/O=ORG/CN=ANN", SMTP));
    EXPECT_EQ(FCreations, 1);
}

void ExpectResolutions()
{
    TMAPIHelper Helper;
    struct TCase
    {
        QString Address;
        bool Found;
        QString SMTP;
    };
    const TCase Cases[] = {
        {"/O=ORG/CN=ANN", true, "ann@example.org"},
        {"/O=ORG/CN=NOBODY", false, ""},
        {"/O=ORG/CN=FAIL", false, ""},
        {"", false, ""},
    };
    for (const TCase& Case : Cases) {
        QString SMTP = "stale";
        EXPECT_EQ(Helper.FindSMTP(Case.Address, SMTP), Case.Found) << Case.Address.toStdString();
        EXPECT_EQ(SMTP, Case.SMTP);
    }
    QString SMTP;
    EXPECT_THROW(Helper.FindSMTP("/O=ORG/CN=BROKEN", SMTP), EOleSysError);
}

TEST_F(ExchangeResolver, FakeResolverResolves)
{
    InstallFactory(S_OK);
    ExpectResolutions();
    EXPECT_EQ(FCreations, 1);
}

#ifdef FAKE_REDEMPTION_PATH
TEST_F(ExchangeResolver, FakeLibraryBesideTheProgramResolves)
{
    ASSERT_TRUE(QFile::copy(FAKE_REDEMPTION_PATH, FDir.filePath(RedemptionLibraryFile)));
    ExpectResolutions();
}
#endif

}  // namespace
