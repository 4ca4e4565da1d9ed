/*
 * Checks how a class id turns into a component, through a registered library or a factory hook,
 * and which error comes out when a step fails. Most failure tests go through CreationError, which
 * hands back the caught exception so that its code and text can be compared. Registrations and
 * hooks are kept per class id outside the tests, so nearly all tests draw a random id and remain
 * independent of each other.
 */
#include "platform/components/component_registry.h"

#include "pressbench_fakes.h"

#include "platform/components/com_errors.h"
#include "platform/components/platenx.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString StandInFolder = QStringLiteral(PLATENX_STANDIN_FOLDER);

QString StandInLibrary()
{
    return QDir(StandInFolder).filePath(QString::fromLatin1(PlatenXLibraryFile));
}

// QUuid writes its hex digits in lower case, while the error messages are expected to show them in
// upper case.
QString ClassIdText(const QUuid& ClassId)
{
    return ClassId.toString(QUuid::WithBraces).toUpper();
}

// The error CreateComObject raises for ClassId; fails the test when it
// creates something instead.
EOleSysError CreationError(const QUuid& ClassId)
{
    try {
        CreateComObject<IPlatenX>(ClassId);
    } catch (const EOleSysError& E) {
        return E;
    }
    // ADD_FAILURE does not leave the function, so a value must still be returned; its S_OK also
    // differs from each code the callers expect.
    ADD_FAILURE() << "the component was created";
    return EOleSysError(QString(), S_OK);
}

TEST(ComponentRegistry, UnregisteredClassIdRaisesClassNotRegistered)
{
    const QUuid ClassId = QUuid::createUuid();
    EXPECT_FALSE(IsComponentRegistered(ClassId));
    const EOleSysError Error = CreationError(ClassId);
    EXPECT_EQ(Error.ErrorCode(), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(Error.Message(), QStringLiteral("Class not registered: ") + ClassIdText(ClassId));
}

TEST(ComponentRegistry, MissingLibraryGivesOneClearError)
{
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    // A bare library name is resolved against the application path, so this empty folder makes
    // certain that "Missing.so" is not found.
    TScopedAppPath AppPath(Folder.path());
    const QUuid ClassId = QUuid::createUuid();
    RegisterComponentLibrary(ClassId, QStringLiteral("Missing.so"), "CreateIt");
    EXPECT_TRUE(IsComponentRegistered(ClassId));
    const EOleSysError Error = CreationError(ClassId);
    EXPECT_EQ(Error.ErrorCode(), REGDB_E_CLASSNOTREG);
    // Only the start is compared here, because the text goes on with the path that was tried.
    EXPECT_TRUE(Error.Message().startsWith(QStringLiteral("Class not registered: ") + ClassIdText(ClassId)))
        << Error.what();
    // Looked up beside the program.
    EXPECT_TRUE(Error.Message().contains(QDir(Folder.path()).filePath(QStringLiteral("Missing.so")))) << Error.what();
}

TEST(ComponentRegistry, LibraryWithoutTheEntryPointGivesOneClearError)
{
    const QUuid ClassId = QUuid::createUuid();
    // The library itself exists and is named with its folder, so the lookup gets as far as the
    // entry point and fails there.
    RegisterComponentLibrary(ClassId, StandInLibrary(), "NoSuchEntry");
    const EOleSysError Error = CreationError(ClassId);
    EXPECT_EQ(Error.ErrorCode(), REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(Error.Message().contains(QStringLiteral("has no entry point \"NoSuchEntry\""))) << Error.what();
    EXPECT_TRUE(Error.Message().contains(StandInLibrary())) << Error.what();
}

TEST(ComponentRegistry, CreatesTheComponentFromTheLibraryBesideTheProgram)
{
    // Must be in place before Create, since the library is searched for in this folder.
    TScopedAppPath AppPath(StandInFolder);
    RegisterPlatenX();
    TPlatenX PlatenX = CoPlatenX::Create();
    EXPECT_TRUE(PlatenX.InfoText().startsWith(QStringLiteral("PlatenX stand-in"))) << PlatenX.InfoText().toStdString();
}

TEST(ComponentRegistry, EntryPointFailureRaisesItsResult)
{
    // The stand-in's entry point makes its own class only.
    const QUuid OtherClass = QUuid::createUuid();
    // Here the entry point is found and called, so its own result has to come through instead of
    // the REGDB_E_CLASSNOTREG that a missing library or entry point gives.
    RegisterComponentLibrary(OtherClass, StandInLibrary(), PlatenXEntryPoint);
    const EOleSysError Error = CreationError(OtherClass);
    EXPECT_EQ(Error.ErrorCode(), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(Error.Message(), QStringLiteral("ClassFactory cannot supply requested class"));
}

TEST(ComponentRegistry, UnsupportedInterfaceRaisesNoInterface)
{
    const QUuid ClassId = QUuid::createUuid();
    // Created holds the fake only during the call. By the COM rules a successful QueryInterface
    // adds a reference for the caller, and a refused one leaves nothing behind.
    SetComponentFactory(ClassId, [](const QUuid&, const QUuid& Iid, void** Object) {
        TComPtr<TFakePlatenX> Created(new TFakePlatenX(std::make_shared<TFakeScript>()));
        return Created->QueryInterface(Iid, Object);
    });
    try {
        CreateComponentInstance(ClassId, QUuid::createUuid());
        ADD_FAILURE() << "an unknown interface was answered";
    } catch (const EOleSysError& E) {
        EXPECT_EQ(E.ErrorCode(), E_NOINTERFACE);
        EXPECT_EQ(E.Message(), QStringLiteral("No such interface supported"));
    }
    // A null factory takes the hook away again, as it would otherwise outlive the test.
    SetComponentFactory(ClassId, nullptr);
}

TEST(ComponentRegistry, FactoryHookReplacesTheLibraryUntilRemoved)
{
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    TScopedAppPath AppPath(Folder.path());
    const QUuid ClassId = QUuid::createUuid();
    // Gives the id a library that cannot load, so a successful creation below can only come from
    // the hook.
    RegisterComponentLibrary(ClassId, QStringLiteral("Missing.so"), "CreateIt");
    auto Script = std::make_shared<TFakeScript>();
    {
        TScopedFakeComponent Fake(Script, ClassId);
        // Declared after Fake, so the object is released before the hook is removed, and the count
        // is back to 0 after the block.
        TComPtr<IPlatenX> Created = CreateComObject<IPlatenX>(ClassId);
        ASSERT_TRUE(Created);
        EXPECT_EQ(Script->LiveObjects, 1);
    }
    EXPECT_EQ(Script->LiveObjects, 0);
    // With the hook gone, the same id goes back to its registered library and fails on it.
    EXPECT_EQ(CreationError(ClassId).ErrorCode(), REGDB_E_CLASSNOTREG);
}

TEST(ComponentRegistry, SuccessWithoutAnObjectIsAnInvalidPointer)
{
    const QUuid ClassId = QUuid::createUuid();
    // Reports success but leaves the object pointer unset, which must become an error and not a
    // null component.
    SetComponentFactory(ClassId, [](const QUuid&, const QUuid&, void**) { return S_OK; });
    EXPECT_EQ(CreationError(ClassId).ErrorCode(), E_POINTER);
    SetComponentFactory(ClassId, nullptr);
}

struct TMessageCase
{
    HRESULT Result;
    QString Expected;
};

TEST(ComponentRegistry, ResultCodesHaveTheSystemTexts)
{
    // Known codes have a text of their own; others show the code as eight upper-case hex digits,
    // with the zeros kept as in 8000000A.
    const std::vector<TMessageCase> Cases{
        {E_NOTIMPL, QStringLiteral("Not implemented")},
        {REGDB_E_CLASSNOTREG, QStringLiteral("Class not registered")},
        {MakeHResult(0x80041234), QStringLiteral("OLE error 80041234")},
        {MakeHResult(0x8000000A), QStringLiteral("OLE error 8000000A")},
    };
    for (const TMessageCase& Case : Cases)
        EXPECT_EQ(ComErrorMessage(Case.Result), Case.Expected);
    // S_FALSE is a success code other than S_OK, so OleCheck may raise only on failure codes.
    EXPECT_NO_THROW(OleCheck(S_FALSE));
}

}  // namespace
