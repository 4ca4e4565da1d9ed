/*
 * Unpacks the built-in shape definitions into an XML tree, searched by element name, and shares
 * one instance across the process.
 */
#include "pressbench/office/base/preset_shapes.h"

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/base/office_settings.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/base/zip_entries.h"

#include <QFile>

TOOShapeLibrary::TOOShapeLibrary()
{
    QFile Resource(QStringLiteral(":/office/PRESETSHAPEDEFINITIONS"));
    if (!Resource.open(QIODevice::ReadOnly))
        throw EHtOfficeFileCorrupted(QStringLiteral("Resource PRESETSHAPEDEFINITIONS not found"));
    TZipReader Archive(Resource, OfficeZipLimits());
    QByteArray Bytes;
    ZipReadFile(Archive, QStringLiteral("presetshapedefinitions.xml"), Bytes);
    FRoot = THtXMLNode::Create(AsciiBytesToString(Bytes, 0, Bytes.size()));
}

THtXMLNode* TOOShapeLibrary::FindShape(const QString& Name) const
{
    return FRoot->NodebyName(Name);
}

TOOShapeLibrary& OOShapeLibrary()
{
    std::mutex* Lock = PresetShapeLock();
    if (!Lock)
        throw EHtOfficeException(QStringLiteral("The preset shape lock is not created"));
    static std::unique_ptr<TOOShapeLibrary> Library;
    // Taken before the test so that two threads cannot both build the library. A constructor that
    // throws leaves the pointer empty, and the next call tries again.
    const std::lock_guard Guard(*Lock);
    if (!Library)
        Library = std::make_unique<TOOShapeLibrary>();
    // Stays valid after the lock is released, as nothing here replaces the library.
    return *Library;
}
