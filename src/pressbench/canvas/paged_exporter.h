#pragma once
// THtPagedExporter: turns recorded pages into a document file. The recording
// canvas hands it one list per page or sheet between BeginDocument and
// EndDocument; the caller then saves the result. Exporter classes are
// registered under a format name ("PDF"), so the canvas finds the PDF writer
// without depending on the unit that implements it.
//
// The time limit belongs to the export run (SetTimeLimit), so exports on
// several threads at once each keep their own.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QIODevice;
class THtMetaList;
class THtPagedExporter;

// A millisecond tick counter that wraps at 32 bits.
using THtTickSource = quint32 (*)();

// The class operations of an exporter class.
struct THtPagedExporterClassInfo
{
    virtual ~THtPagedExporterClassInfo() = default;
    // The format name the class writes ("PDF" for the PDF writers).
    virtual QString FileFormat() const = 0;
    // The virtual constructor: a new exporter of this class.
    virtual std::unique_ptr<THtPagedExporter> Create() const = 0;
};
using THtPagedExporterClass = const THtPagedExporterClassInfo*;

// The class reference of TExporter, which has a static FileFormat().
template <class TExporter>
THtPagedExporterClass HtExporterClassOf()
{
    struct TInfo final : THtPagedExporterClassInfo
    {
        QString FileFormat() const override { return TExporter::FileFormat(); }
        std::unique_ptr<THtPagedExporter> Create() const override { return std::make_unique<TExporter>(); }
    };
    static const TInfo Info;
    return &Info;
}

class THtPagedExporter
{
public:
    THtPagedExporter() = default;
    virtual ~THtPagedExporter() = default;
    THtPagedExporter(const THtPagedExporter&) = delete;
    THtPagedExporter& operator=(const THtPagedExporter&) = delete;

    // Registry: the last registration under a format wins; formats are
    // compared exactly (case-sensitive).
    static void RegisterExporter(const QString& AFormat, THtPagedExporterClass AExporterClass);
    // Null when nothing is registered under exactly AFormat.
    static THtPagedExporterClass FindExporter(const QString& AFormat);

    virtual void BeginDocument() = 0;
    virtual void EndDocument() = 0;
    // An exporter writing named destinations answers True and then gets the
    // anchor names that internal links refer to, before the first page.
    virtual bool WantsLinkAnchors() { return false; }
    virtual void SetLinkAnchors(const QStringList& /*ANames*/) {}
    // False when the time or memory limit is exceeded (the page is not
    // counted and the sizes keep their values); otherwise counts the page,
    // stores its size and answers True. A descendant calls it first, then
    // writes the page, and answers its result.
    virtual bool RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels);
    // Pages are refused once more than ALimit milliseconds (0 = no limit)
    // have passed since AStartTick on ATickSource. Elapsed time is computed
    // modulo 2^32, so a wrap of the tick counter is harmless.
    void SetTimeLimit(quint32 AStartTick, quint32 ALimit, THtTickSource ATickSource);
    // Pages are refused once AMemorySource answers more than ABytes (0 = no
    // limit): the document being written grows with every page.
    void SetMemoryLimit(qint64 ABytes, qint64 (*AMemorySource)());
    virtual void SavetoStream(QIODevice& AStream) = 0;
    // Creates (or truncates) the file and saves into it; raises
    // EFCreateError when it cannot be created.
    virtual void SavetoFile(const QString& AFileName);

    // Index of the page being rendered: -1 before the first accepted page.
    qint32 Page() const { return fPage; }
    float PageWidthPixels() const { return FPageWidthPixels; }
    float PageHeightPixels() const { return FPageHeightPixels; }

private:
    qint32 fPage = -1;
    float FPageWidthPixels = 0;
    float FPageHeightPixels = 0;
    quint32 FStartTick = 0;
    quint32 FTimeLimit = 0;
    THtTickSource FTickSource = nullptr;
    qint64 FMemoryLimit = 0;
    qint64 (*FMemorySource)() = nullptr;
};

// Shut-down of the registry (and a clean slate for tests); the next
// registration creates it again.
void DoneExporters();
// Whether the registry exists (it is created by the first registration).
bool ExportersCreated();
