/*
 * Tests the font service that THtCanvas hands out and the shared lock returned by FontDataLock.
 * Both depend on the fonts unit being started, which the fixture does once for the suite. The last
 * test stops the unit and has to start it again, because that state belongs to the whole process.
 */
#include "font_test_support.h"
#include "sfnt_facts.h"

#include "pressbench/canvas/cmap.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace fonttest;

namespace {

class FontService : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Another suite in the same process may have started the utilities already.
        if (!HtUtilitiesStarted())
            InitHtUtilities();
        InitFontsUnit();
    }
};

}  // namespace

TEST_F(FontService, RegisteredServiceConvertsWOFF)
{
    const std::shared_ptr<IHtFontService> Service = THtCanvas::FontService();
    ASSERT_NE(Service, nullptr);
    ASSERT_NE(dynamic_cast<THtFontService*>(Service.get()), nullptr);
    const QByteArray Sfnt = ReadFile(DejaVuSans);
    const QByteArray WOFF = TOTFFont::ConvertToWOFF(Sfnt, QString());
    const QByteArray Plain = Service->ConvertFromWOFF(WOFF, QString());
    // The head table takes its times from the clock when saved, so two conversions may differ
    // there and nowhere else.
    EXPECT_EQ(WithoutHeadTimes(Plain), WithoutHeadTimes(TOTFFont::ConvertFromWOFF(Sfnt, QString())));
    EXPECT_EQ(FamilyOf(Plain), QStringLiteral("DejaVu Sans"));
    // An empty name, as above, keeps the font's own family; a given name replaces it.
    EXPECT_EQ(FamilyOf(Service->ConvertFromWOFF(WOFF, QStringLiteral("_f12"))), QStringLiteral("_f12"));
}

TEST_F(FontService, BytesThatAreNoFontRaise)
{
    const std::shared_ptr<IHtFontService> Service = THtCanvas::FontService();
    ASSERT_NE(Service, nullptr);
    for (const QByteArray& Bytes : {QByteArray(), QByteArray("not a font at all"), QByteArray("wOFF")})
        EXPECT_THROW(Service->ConvertFromWOFF(Bytes, QStringLiteral("X")), EHtFontException);
    THtCMap Map;
    EXPECT_THROW(Service->ReplaceCMapToWOFF(QByteArray("not a font at all"), Map), EHtFontException);
}

TEST_F(FontService, FontDataLockLetsReadersShareAndWritersExclude)
{
    std::shared_mutex& Lock = FontDataLock();
    std::shared_lock Reader(Lock);
    bool SecondReader = false;
    bool Writer = true;
    // The attempts run on a second thread because trying a shared_mutex that the calling thread
    // already holds is undefined. The join makes both flags readable afterwards.
    std::thread([&] {
        SecondReader = Lock.try_lock_shared();
        if (SecondReader)
            Lock.unlock_shared();
        Writer = Lock.try_lock();
        if (Writer)
            Lock.unlock();
    }).join();
    EXPECT_TRUE(SecondReader);
    EXPECT_FALSE(Writer);
}

TEST_F(FontService, ShutDownFreesTheLock)
{
    DoneFontsUnit();
    EXPECT_THROW(FontDataLock(), EHtFontException);
    // The suite setup does not run again, so tests that follow need the unit restarted here.
    InitFontsUnit();
    EXPECT_NO_THROW(FontDataLock());
}
