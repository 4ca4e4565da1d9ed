#pragma once
// TPdfPageStream: the pages of a conversion handed to the PDF exporter while
// the document is still being paged, so that the recorded pages do not all
// stand beside the layout until the end. A page is final once the next one
// begins; blank pages wait for a page with content (blank pages at the end
// are dropped), and a page holding the page-count placeholder ends the
// streaming, its text being known only when paging ends. Finish writes what
// is left, in order, and ends the exporter's document.

#include <QtGlobal>

#include <functional>

class THtDocument;
class THtPagedExporter;

class TPdfPageStream
{
public:
    // Begins AExporter's document and hooks ADoc's page handler; the handler
    // there before is asked first and can still refuse a page.
    TPdfPageStream(THtDocument& ADoc, THtPagedExporter& AExporter);
    // Puts the earlier page handler back.
    ~TPdfPageStream();
    TPdfPageStream(const TPdfPageStream&) = delete;
    TPdfPageStream& operator=(const TPdfPageStream&) = delete;

    // Whether the pages of ADoc can stream: a recording canvas that exports
    // its pages one by one, in their order.
    static bool Applies(const THtDocument& ADoc);

    // The pages handed over, all with content: the ones a trailing-blank
    // check must not look at (their records are gone).
    qint32 Written() const { return FWritten; }
    THtPagedExporter& Exporter() const { return FExporter; }
    // Hands over the enabled pages not written yet, stopping at the first
    // the exporter refuses, and ends the exporter's document.
    void Finish();

private:
    void PageDone(qint32 AIndex);

    THtDocument& FDoc;
    THtPagedExporter& FExporter;
    std::function<bool(THtDocument*, qint32)> FEarlier;
    qint32 FWritten = 0;
    bool FStopped = false;  // the rest waits for Finish
    bool FRefused = false;  // the exporter refused a page: nothing more goes
};
