/*
 * Answers shell-folder questions from the disk: an item list becomes path segments, the segments
 * become a path below the folder's own, and Qt is asked about that path. A folder object holds
 * nothing but its path, so an answer reflects the disk at the moment of the call and an item may
 * be gone by the next one. Children are listed as one-item lists that have meaning only relative
 * to the folder that listed them. SHGetDesktopFolder starts at the root, and SHBindToParent at the
 * parent of an absolute list.
 */
#include "platform/core/shell_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

class TFileSystemFolder final : public IShellFolder
{
public:
    explicit TFileSystemFolder(QString APath) : FPath(std::move(APath)) {}

    bool GetDisplayNameOf(PCItemIDList Item, unsigned Flags, STRRET& Name) const override
    {
        QStringList Segments;
        if (!ILSegments(Item, Segments))
            return false;
        QString Text;
        // For the folder "/home/ann" and the segments "docs", "a.txt", SHGDN_FORPARSING alone
        // gives "/home/ann/docs/a.txt"; adding SHGDN_INFOLDER gives "docs/a.txt". The empty list
        // gives the folder's last path part, except for "/", whose file name is empty.
        if ((Flags & SHGDN_FORPARSING) && !(Flags & SHGDN_INFOLDER))
            Text = PathOf(Segments);
        else if (!Segments.isEmpty())
            Text = Segments.join(QLatin1Char('/'));
        else
            Text = FPath == QLatin1String("/") ? FPath : QFileInfo(FPath).fileName();
        return SetWideText(Name, Text);
    }

    unsigned GetAttributesOf(PCItemIDList Item) const override
    {
        QString Path;
        if (!PathOf(Item, Path))
            return 0;
        const QFileInfo Info(Path);
        // exists() follows links, so a link with a missing target is kept by isSymLink() alone; it
        // is then reported as a stream with SFGAO_LINK.
        if (!Info.exists() && !Info.isSymLink())
            return 0;
        unsigned Result = SFGAO_FILESYSTEM;
        Result |= Info.isDir() ? SFGAO_FOLDER : SFGAO_STREAM;
        if (Info.isSymLink())
            Result |= SFGAO_LINK;
        if (Info.fileName().startsWith(QLatin1Char('.')))
            Result |= SFGAO_HIDDEN;
        return Result;
    }

    std::vector<TItemIDListPtr> EnumObjects(unsigned Flags) const override
    {
        // QDir::System is needed to list links with missing targets and special files such as
        // sockets, which QDir otherwise drops.
        QDir::Filters Filter = QDir::NoDotAndDotDot | QDir::System;
        if (Flags & SHCONTF_FOLDERS)
            Filter |= QDir::Dirs;
        if (Flags & SHCONTF_NONFOLDERS)
            Filter |= QDir::Files;
        if (Flags & SHCONTF_INCLUDEHIDDEN)
            Filter |= QDir::Hidden;
        std::vector<TItemIDListPtr> Result;
        if (!(Flags & (SHCONTF_FOLDERS | SHCONTF_NONFOLDERS)))
            return Result;
        const QStringList Names = QDir(FPath).entryList(Filter, QDir::Name);
        for (const QString& Name : Names) {
            TItemIDListPtr Child(ILFromSegments({Name}));
            // A name that gives no item list is left out, so callers find no null entries.
            if (Child)
                Result.push_back(std::move(Child));
        }
        return Result;
    }

    std::unique_ptr<IShellFolder> BindToObject(PCItemIDList Item) const override
    {
        QString Path;
        // isDir() follows links, so a link to a directory can be bound too. The empty list yields
        // a second object for this same folder.
        if (!PathOf(Item, Path) || !QFileInfo(Path).isDir())
            return nullptr;
        return std::make_unique<TFileSystemFolder>(Path);
    }

    std::unique_ptr<QIODevice> BindToStream(PCItemIDList Item) const override
    {
        QString Path;
        // A missing item passes this test, as it is no directory, and is refused by the open
        // below.
        if (!PathOf(Item, Path) || QFileInfo(Path).isDir())
            return nullptr;
        auto File = std::make_unique<QFile>(Path);
        if (!File->open(QIODevice::ReadOnly))
            return nullptr;
        return File;
    }

private:
    QString FPath;  // absolute, cleaned; "/" for the root

    QString PathOf(const QStringList& Segments) const
    {
        if (Segments.isEmpty())
            return FPath;
        // Without the empty prefix, "etc" below the root would become "//etc".
        const QString Prefix = FPath == QLatin1String("/") ? QString() : FPath;
        return Prefix + QLatin1Char('/') + Segments.join(QLatin1Char('/'));
    }

    bool PathOf(PCItemIDList Item, QString& Path) const
    {
        QStringList Segments;
        if (!ILSegments(Item, Segments))
            return false;
        Path = PathOf(Segments);
        return true;
    }

    static bool SetWideText(STRRET& Name, const QString& Text)
    {
        const std::size_t Bytes = (std::size_t(Text.size()) + 1) * sizeof(char16_t);
        auto* Buffer = static_cast<char16_t*>(CoTaskMemAlloc(Bytes));
        if (!Buffer)
            return false;
        std::memcpy(Buffer, Text.utf16(), Bytes - sizeof(char16_t));
        Name.uType = STRRET_WSTR;
        Name.pOleStr = Buffer;
        return true;
    }
};

// The last item of List, or null for the empty list.
PCItemIDList FindLastItem(PCItemIDList List)
{
    PCItemIDList Last = nullptr;
    // The list ends at an item of size 0. With two items, Last moves to the first, then the
    // second, and the third step stops the loop; an empty list leaves it null.
    for (int Size; (Size = ILItemSize(List)) != 0;) {
        Last = List;
        List = reinterpret_cast<PCItemIDList>(reinterpret_cast<const quint8*>(List) + Size);
    }
    return Last;
}

}  // namespace

std::unique_ptr<IShellFolder> SHGetDesktopFolder()
{
    return std::make_unique<TFileSystemFolder>(QStringLiteral("/"));
}

bool SHBindToParent(PCItemIDList List, std::unique_ptr<IShellFolder>& Parent, PCItemIDList& Last)
{
    QString Path;
    const PCItemIDList Item = FindLastItem(List);
    if (!Item || !SHGetPathFromIDList(List, Path))
        return false;
    // The parent is cut from the path text without resolving links: "/home/ann/a.txt" gives
    // "/home/ann". Both outputs are set only on success, and Last is usable only as long as List
    // lives.
    Parent = std::make_unique<TFileSystemFolder>(QFileInfo(Path).path());
    Last = Item;
    return true;
}
