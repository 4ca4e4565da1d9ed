/*
 * Passes converter notes on to sinks a host installs, and holds back notes that matter only if an
 * output turns out bad. A deferred note waits in a list until a flush, called directly or run when
 * the static state is destroyed, and goes out only if its output then fails OutputLooksValid. The
 * list and the sinks have a mutex each, and sinks are called with neither held.
 */
#include "pressbench/support/info_notes.h"

#include "pressbench/support/file_util.h"
#include "pressbench/support/html_to_pdf_hook.h"
#include "pressbench/support/part_files.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>

namespace {

constexpr qint64 MinValidSize = 100;

// Plain constants: the list is also consulted while the program ends.
constexpr std::pair<QStringView, QStringView> Siblings[] = {
    {u"docx", u".doc"}, {u"doc", u".docx"}, {u"xlsx", u".xls"},
    {u"xls", u".xlsx"}, {u"html", u".htm"}, {u"htm", u".html"},
};

// The deferred list and the sinks live from start-up to program end; the
// list is flushed when they go.
class TNotesState
{
public:
    ~TNotesState() { Flush(); }

    void Defer(const QString& Note, const QString& Dest)
    {
        const std::lock_guard Guard(ListLock);
        for (const TDeferredWebInfo& Item : List) {
            if (Item.Msg == Note && Item.Dest.compare(Dest, Qt::CaseInsensitive) == 0)
                return;
        }
        List.append({Dest, Note});
    }

    void Flush()
    {
        // The list is swapped out under the lock and worked through without it, so a sink may
        // defer a further note without a deadlock; that note waits for the next flush.
        TDeferredWebInfoArray Taken;
        {
            const std::lock_guard Guard(ListLock);
            Taken.swap(List);
        }
        for (const TDeferredWebInfo& Item : Taken) {
            if (!OutputLooksValid(Item.Dest))
                Call(&TInfoNoteSinks::WriteInfoMessage, Item.Msg, Item.Dest);
        }
    }

    TInfoNoteSinks Exchange(TInfoNoteSinks Sinks)
    {
        const std::lock_guard Guard(SinkLock);
        // After the swap the parameter holds the former sinks, which go back to the caller.
        std::swap(Sinks, Installed);
        return Sinks;
    }

    void Call(TInfoNoteSink TInfoNoteSinks::*Which, const QString& Note, const QString& Target)
    {
        // The sink is copied under the lock and run outside it, so it may itself install other
        // sinks.
        TInfoNoteSink Sink;
        {
            const std::lock_guard Guard(SinkLock);
            Sink = Installed.*Which;
        }
        if (Sink)
            Sink(Note, Target);
    }

private:
    std::mutex ListLock;
    TDeferredWebInfoArray List;
    std::mutex SinkLock;
    TInfoNoteSinks Installed;
};

TNotesState& State()
{
    static TNotesState Instance;
    return Instance;
}

bool LargerThanMin(const QString& FileName)
{
    // A missing file has size -1 and so counts as too small; exactly 100 bytes is too small as
    // well.
    return GetFileSize64(FileName) > MinValidSize;
}

}  // namespace

TInfoNoteSinks SetInfoNoteSinks(TInfoNoteSinks Sinks)
{
    return State().Exchange(std::move(Sinks));
}

int GetConversionTimeLeft(int Default)
{
    const qint64 Seconds = HtmlToPdfLimits().TimeLimitSeconds;
    if (Seconds <= 0)
        return 0;
    // Capping the seconds at 2147483 first keeps the product within int. With Default 333000, 600
    // s gives 333000 and 60 s gives 60000.
    return int(std::min<qint64>(std::min<qint64>(Seconds, INT_MAX / 1000) * 1000, Default));
}

void AppendInfoFile(const QString& Note, const QString& FileName)
{
    State().Call(&TInfoNoteSinks::AppendInfoFile, Note, FileName);
}

void WriteInfoMessage(const QString& Note, const QString& Dest)
{
    State().Call(&TInfoNoteSinks::WriteInfoMessage, Note, Dest);
}

void DeferInfoMessage(const QString& Note, const QString& Dest)
{
    if (Dest.isEmpty())
        return;
    if (qgetenv("QM_NO_DEFERREDNOAPPINFO") == "1") {
        WriteInfoMessage(Note, Dest);
        return;
    }
    State().Defer(Note, Dest);
}

void FlushDeferredInfo()
{
    State().Flush();
}

bool OutputLooksValid(const QString& Dest)
{
    return LargerThanMin(Dest) || SiblingOutputExists(Dest);
}

bool SiblingOutputExists(const QString& Dest)
{
    const QString Zip = ChangeFileExt(Dest, QStringLiteral(".zip"));
    if (LargerThanMin(Zip) && IsCompleteZip(Zip))
        return true;
    const QString Ext = GetFileExtLower(Dest);
    for (const auto& [From, To] : Siblings) {
        if (Ext == From)
            return LargerThanMin(ChangeFileExt(Dest, To.toString()));
    }
    return false;
}
