#pragma once
// The converter objects of the document readers, the table of file types
// they are registered under, and the process-wide locks the readers share.

#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/base/office_document.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// A converter for one reader class: every method creates a reader of
// OfficeClass() through the class's own operations.
class TBaseConverterInt : public IHtDocumentConverter
{
public:
    QString FiletoHTML(const QString& FileName, const THtPasswordEvent& OnPassword) override;
    QString StreamtoHTML(QIODevice& Stream, const THtPasswordEvent& OnPassword) override;
    QString StreamtoText(QIODevice& Stream, const THtTextCallback& OnText, const THtPasswordEvent& OnPassword) override;
    THtDocumentClass DocumentClass() const override { return &OfficeClass(); }

    // Raises "DocumentClass not implemented" unless overridden.
    virtual const THtOfficeDocumentClass& OfficeClass() const;
};

// The converter of reader class TDocument.
template <class TDocument>
class TOfficeConverterInt : public TBaseConverterInt
{
public:
    const THtOfficeDocumentClass& OfficeClass() const override { return TDocument::StaticClass(); }
};

// One row of the registration table.
struct TOfficeConverterRow
{
    const char16_t* FileType;
    const char16_t* FileExt;
    const char16_t* Name;
    const char* ReaderClass;
};
constexpr int OfficeConverterCount = 25;
extern const std::array<TOfficeConverterRow, OfficeConverterCount> OfficeConverterRows;

// Converter factories by file type; the readers that have landed supply
// theirs.
using TOfficeConverterFactories = std::map<QString, std::function<std::shared_ptr<IHtDocumentConverter>()>>;
// Registers, in table order, a new converter for every row that Factories
// serves.
void RegisterOfficeConverters(const TOfficeConverterFactories& Factories);

// The three process-wide locks: the preset-shape library, the EMF glyph
// cache and the DOCX list-label width cache. Null before CreateOfficeLocks
// and after FreeOfficeLocks.
void CreateOfficeLocks();
void FreeOfficeLocks();
std::mutex* PresetShapeLock();
std::mutex* EmfGlyphCacheLock();
std::mutex* ListLabelWidthLock();
