// Groups 7 (host collections and settings files) and 9 (generic containers
// and archives): the registry descriptions of the classes and their
// registration.

#include "host_collection.h"
#include "library_support.h"

#include "pressbench/script/binding/enumerators.h"

#include "platform/rtl/ini_file.h"
#include "platform/rtl/object_lists.h"
#include "platform/rtl/zip_file.h"
#include "platform/strings/string_list.h"

namespace {

// Makes host collections, settings files, containers and archives usable from scripts. The work
// has two layers: the Describe functions bind names to C++ members in builder chains, and the two
// Register functions then declare the classes to the registrar with a constructor text and a
// capability. Descriptions run first in both groups. The groups are not independent, as the object
// list is described along with the first group but registered by the second.
void DescribeStrings()
{
    using S = TStrings;
    // The three indexed properties refer to their accessors by name, so GetString, PutString,
    // GetName, GetValue and SetValue must keep the spelling used in the Method calls above them.
    // Names passes an empty setter name because it has a getter alone. The base class gets no
    // constructor here; the string list below brings one.
    Describe<S>()
        .Method(QStringLiteral("Add"), &S::Add, {QStringLiteral("S")})
        .Method(QStringLiteral("IndexOf"), &S::IndexOf, {QStringLiteral("S")})
        .Method(QStringLiteral("Insert"), &S::Insert, {QStringLiteral("Index"), QStringLiteral("S")})
        .Method(QStringLiteral("Delete"), &S::Delete, {QStringLiteral("Index")})
        .Method(QStringLiteral("Clear"), &S::Clear)
        .Method(QStringLiteral("LoadFromFile"), &S::LoadFromFile, {QStringLiteral("FileName")})
        .Method(QStringLiteral("SaveToFile"), &S::SaveToFile, {QStringLiteral("FileName")})
        .Method(QStringLiteral("GetString"), &S::Get, {QStringLiteral("Index")})
        .Method(QStringLiteral("PutString"), &S::Put, {QStringLiteral("Index"), QStringLiteral("S")})
        .Method(QStringLiteral("GetName"), &S::Names, {QStringLiteral("Index")})
        .Method(QStringLiteral("GetValue"), &S::Values, {QStringLiteral("Name")})
        .Method(QStringLiteral("SetValue"), &S::SetValues, {QStringLiteral("Name"), QStringLiteral("Value")})
        .Property(QStringLiteral("Count"), &S::Count)
        .Property(QStringLiteral("Text"), &S::Text, &S::SetText)
        .Property(QStringLiteral("CommaText"), &S::CommaText, &S::SetCommaText)
        .Indexed(QStringLiteral("Strings"), QStringLiteral("GetString"), QStringLiteral("PutString"), true)
        .Indexed(QStringLiteral("Names"), QStringLiteral("GetName"), QString(), false)
        .Indexed(QStringLiteral("Values"), QStringLiteral("GetValue"), QStringLiteral("SetValue"), false);
    // Lists just the constructor and the sorting members; the text members are described on
    // TStrings.
    Describe<TStringList>()
        .Constructor<>(QStringLiteral("Create"))
        .Method(QStringLiteral("Sort"), &TStringList::Sort)
        .Property(QStringLiteral("Sorted"), &TStringList::Sorted, &TStringList::SetSorted);
}

void DescribeLists()
{
    // Get and Put are bound as methods of their own and also named as the accessors of Items, so
    // renaming one means changing both places. Count is bound with a getter alone.
    Describe<TList>()
        .Constructor<>(QStringLiteral("Create"))
        .Method(QStringLiteral("Add"), &TList::Add, {QStringLiteral("Item")})
        .Method(QStringLiteral("Delete"), &TList::Delete, {QStringLiteral("Index")})
        .Method(QStringLiteral("Clear"), &TList::Clear)
        .Method(QStringLiteral("IndexOf"), &TList::IndexOf, {QStringLiteral("Item")})
        .Method(QStringLiteral("Get"), &TList::Get, {QStringLiteral("Index")})
        .Method(QStringLiteral("Put"), &TList::Put, {QStringLiteral("Index"), QStringLiteral("Item")})
        .Property(QStringLiteral("Count"), &TList::Count)
        .Indexed(QStringLiteral("Items"), QStringLiteral("Get"), QStringLiteral("Put"), true);
    // Described here although RegisterContainersGroup registers the class. Its Delete and Clear
    // are named through TObjectList, so an object list is served by the versions that class
    // resolves to, not by those bound for TList.
    Describe<TObjectList>()
        .Constructor<>(QStringLiteral("Create"))
        .Method(QStringLiteral("Delete"), &TObjectList::Delete, {QStringLiteral("Index")})
        .Method(QStringLiteral("Clear"), &TObjectList::Clear);
    // The constructor takes the owner as a plain QObject, which is why the registration declares
    // AOwner as TObject.
    Describe<TComponent>()
        .Constructor<QObject*>(QStringLiteral("Create"), {QStringLiteral("AOwner")})
        .Property(QStringLiteral("Name"), &TComponent::Name, &TComponent::SetName);
    // Scripts see GetBit and SetBit for what the host calls Get and Put; Bits is built on the
    // script names. Size has a setter, so a script can change it.
    Describe<TBits>()
        .Constructor<>(QStringLiteral("Create"))
        .Method(QStringLiteral("GetBit"), &TBits::Get, {QStringLiteral("Index")})
        .Method(QStringLiteral("SetBit"), &TBits::Put, {QStringLiteral("Index"), QStringLiteral("Value")})
        .Method(QStringLiteral("OpenBit"), &TBits::OpenBit)
        .Property(QStringLiteral("Size"), &TBits::Size, &TBits::SetSize)
        .Indexed(QStringLiteral("Bits"), QStringLiteral("GetBit"), QStringLiteral("SetBit"), true);
}

void DescribeCollection()
{
    // Items get no constructor and two properties without setters: a script obtains an item from
    // the collection, through Add or GetItem, and cannot move it by assigning Index.
    Describe<TCollectionItem>()
        .Property(QStringLiteral("Index"), &TCollectionItem::Index)
        .Property(QStringLiteral("Collection"), &TCollectionItem::Collection);
    // Items has an empty setter name, so elements can be read by index but not replaced.
    Describe<TCollection>()
        .Constructor<QObject*>(QStringLiteral("Create"), {QStringLiteral("ItemClass")})
        .Method(QStringLiteral("Add"), &TCollection::Add)
        .Method(QStringLiteral("GetItem"), &TCollection::GetItem, {QStringLiteral("Index")})
        .Method(QStringLiteral("Delete"), &TCollection::Delete, {QStringLiteral("Index")})
        .Method(QStringLiteral("Clear"), &TCollection::Clear)
        .Property(QStringLiteral("Count"), &TCollection::Count)
        .Indexed(QStringLiteral("Items"), QStringLiteral("GetItem"), QString(), true);
}

void DescribeIniFile()
{
    using I = TIniFile;
    // The parameter names are shared by the reading and writing methods. Reads take Section, Ident
    // and Default, writes take Section, Ident and Value, and the tests and deletions of a single
    // key take the first two alone. The names stand in the order of the parameters.
    const QStringList SI{QStringLiteral("Section"), QStringLiteral("Ident")};
    const QStringList SIV = SI + QStringList{QStringLiteral("Value")};
    const QStringList SID = SI + QStringList{QStringLiteral("Default")};
    Describe<I>()
        .Constructor<QString>(QStringLiteral("Create"), {QStringLiteral("FileName")})
        .Method(QStringLiteral("ReadString"), &I::ReadString, SID)
        .Method(QStringLiteral("WriteString"), &I::WriteString, SIV)
        .Method(QStringLiteral("ReadInteger"), &I::ReadInteger, SID)
        .Method(QStringLiteral("WriteInteger"), &I::WriteInteger, SIV)
        .Method(QStringLiteral("ReadBool"), &I::ReadBool, SID)
        .Method(QStringLiteral("WriteBool"), &I::WriteBool, SIV)
        .Method(QStringLiteral("ReadSections"), &I::ReadSections)
        .Method(QStringLiteral("ReadSection"), &I::ReadSection, {QStringLiteral("Section")})
        .Method(QStringLiteral("SectionExists"), &I::SectionExists, {QStringLiteral("Section")})
        .Method(QStringLiteral("ValueExists"), &I::ValueExists, SI)
        .Method(QStringLiteral("EraseSection"), &I::EraseSection, {QStringLiteral("Section")})
        .Method(QStringLiteral("DeleteKey"), &I::DeleteKey, SI)
        .Method(QStringLiteral("UpdateFile"), &I::UpdateFile)
        .Property(QStringLiteral("FileName"), &I::FileName);
}

template <class C>
void DescribeStackOrQueue()
{
    // One description fits the stack and the queue because both offer Push, Pop and Peek, and
    // &C::Push is looked up in the class given. The word template before Constructor is required,
    // since the builder's type depends on C and the compiler would otherwise read the angle
    // bracket as a comparison.
    Describe<C>()
        .template Constructor<>(QStringLiteral("Create"))
        .Method(QStringLiteral("Push"), &C::Push, {QStringLiteral("AObject")})
        .Method(QStringLiteral("Pop"), &C::Pop)
        .Method(QStringLiteral("Peek"), &C::Peek);
}

void DescribeZipFile()
{
    using Z = TZipFile;
    // IsValid is bound with Static, unlike the other methods, so it takes a file name and no open
    // archive. FileNames and FileCount have getters alone.
    Describe<Z>()
        .Constructor<>(QStringLiteral("Create"))
        .Method(QStringLiteral("Open"), &Z::Open, {QStringLiteral("ZipFileName"), QStringLiteral("OpenMode")})
        .Method(QStringLiteral("Close"), &Z::Close)
        .Method(QStringLiteral("Add"), &Z::Add, {QStringLiteral("FileName"), QStringLiteral("ArchiveFileName")})
        .Method(QStringLiteral("Extract"), &Z::Extract, {QStringLiteral("FileName"), QStringLiteral("Path")})
        .Method(QStringLiteral("ExtractAll"), &Z::ExtractAll, {QStringLiteral("Path")})
        .Static(QStringLiteral("IsValid"), &Z::IsValid, {QStringLiteral("ZipFileName")})
        .Property(QStringLiteral("FileNames"), &Z::FileNames)
        .Property(QStringLiteral("FileCount"), &Z::FileCount);
}

}  // namespace

void RegisterCollectionsGroup(TLibraryRegistrar& R)
{
    // These calls supply the members. The R.Class calls below pass a meta object, a constructor
    // text and a capability, but no member list, so a class added there needs its description here
    // as well.
    DescribeStrings();
    DescribeLists();
    DescribeIniFile();
    DescribeCollection();
    R.Class(&TBits::staticMetaObject, QStringLiteral("Create()"), capNative);
    R.Class(&TCollection::staticMetaObject, QStringLiteral("Create(ItemClass: TObject)"), capNative);
    // The enumerator is set on the entry that Class returns. TStrings and TList get one here; the
    // entry for TStringList is not given one of its own.
    R.Class(&TStrings::staticMetaObject, QStringLiteral("Create()"), capNative)->EnumeratorClass =
        StringListEnumerator();
    R.Class(&TStringList::staticMetaObject, QStringLiteral("Create()"), capNative);
    R.Class(&TList::staticMetaObject, QStringLiteral("Create()"), capNative)->EnumeratorClass = ListEnumerator();
    R.Class(&TComponent::staticMetaObject, QStringLiteral("Create(AOwner: TObject)"), capNative);
    // Needs capFile where its neighbours need capNative, because the object reads and writes a
    // file named by the script.
    R.Class(&TIniFile::staticMetaObject, QStringLiteral("Create(const FileName: string)"), capFile);
    // The position in this array is the value of the constant: ssShift is 0, ssCtrl 2 and
    // ssCommand 9. Inserting or moving a name changes the values that scripts see.
    const char* const Shift[] = {"ssShift",  "ssAlt",    "ssCtrl",  "ssLeft", "ssRight",
                                 "ssMiddle", "ssDouble", "ssTouch", "ssPen",  "ssCommand"};
    // The limit has to match the number of names above; a larger one would read past the array.
    for (int i = 0; i < 10; ++i)
        R.Const(QString::fromLatin1(Shift[i]), Variant::OfInteger(varByte, i));
}

void RegisterContainersGroup(TLibraryRegistrar& R)
{
    DescribeZipFile();
    // Each call instantiates the template for one class, which fills that class's own registry
    // entry.
    DescribeStackOrQueue<TObjectStack>();
    DescribeStackOrQueue<TObjectQueue>();
    // The description comes from DescribeLists, which RegisterCollectionsGroup calls.
    R.Class(&TObjectList::staticMetaObject, QStringLiteral("Create()"), capNative);
    R.Class(&TObjectStack::staticMetaObject, QStringLiteral("Create()"), capNative);
    R.Class(&TObjectQueue::staticMetaObject, QStringLiteral("Create()"), capNative);
    // Archives are opened from and extracted to disk, hence capFile and not capNative.
    R.Class(&TZipFile::staticMetaObject, QStringLiteral("Create()"), capFile);
}
