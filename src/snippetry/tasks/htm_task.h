#pragma once
// The HTML rendering task: lays an HTML text out into pages with the HTML
// engine (emoji pictures and images fitted to the page width first), turns
// wide content to landscape, can retry a layout shrunk to the page, and
// hands the pages to its subclass as pictures.

#include "snippetry/tasks/html_task_base.h"

#include <QHash>
#include <QPicture>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class THtmlDocument;

// Documents put aside while another layout is tried.
class THTMState
{
public:
    void Save(std::unique_ptr<THtmlDocument> Document);
    // The document saved last; null when none.
    std::unique_ptr<THtmlDocument> Restore();

private:
    std::vector<std::unique_ptr<THtmlDocument>> FList;
};

class ThtHTMTask : public TCustomHTMLTask
{
public:
    // Sender, FileName, out Stream: the HTML as a stream (read from 0).
    using TGetStreamEvent = std::function<std::unique_ptr<QIODevice>(ThtHTMTask& Sender, const QString& FileName)>;
    // Sender, FileName, out Strings: the HTML as lines (nullptr: none).
    using TGetStringsEvent = std::function<const QStringList*(ThtHTMTask& Sender, const QString& FileName)>;

    explicit ThtHTMTask(THTMLConvertProperties* Properties);
    ~ThtHTMTask() override;

    TTaskResult InternalConvert(const QString& FileName, const QString& Dest) override;
    // Writes the laid-out pages.
    virtual TTaskResult WritePages(const QString& FileName) = 0;
    virtual void SetupDocument();
    // The printable width of the paper in pixels.
    virtual int GetMaxImageWidth() const;
    virtual void BeforePagination() {}
    virtual void PreparePages();
    void SaveState(THTMState& State);
    void RestoreState(THTMState& State);

    // Page Index as a picture of the page's size in pixels (96 per inch).
    QPicture GetPageHolder(int Index) const;
    int PageCount() const;
    THtmlDocument* Document() const { return HTDoc.get(); }
    const QString& CurrentHTML() const { return FCurrentHTML; }

    void SetOnGetStream(TGetStreamEvent Value) { FOnGetStream = std::move(Value); }
    void SetOnGetStrings(TGetStringsEvent Value) { FOnGetStrings = std::move(Value); }

    // The resource loader of the document: cached bytes of URL; "cid:" URLs
    // and, with DisableINet, anything not cached give nothing.
    QByteArray LoadResource(const QString& URL);

private:
    std::unique_ptr<THtmlDocument> NewDocument();
    QString ApplyViewOptions(const QString& HTML) const;
    // The "@page" rule with the paper's margins in mm.
    QString PageMarginRule() const;
    void MakePages();
    // The widest laid-out node, whole pixels.
    int WidestNode() const;

    TGetStreamEvent FOnGetStream;
    TGetStringsEvent FOnGetStrings;
    QHash<QString, QByteArray> FURLs;
    std::unique_ptr<THtmlDocument> HTDoc;
    QString FCurrentHTML;
};

// Every image tag of HTML fitted to MaxWidth pixels: a tag without a width
// gets a max-width style; a wider one gets MaxWidth and its height scaled.
// Widths given in inches are converted at 96 pixels per inch.
QString FitImages(const QString& HTML, int MaxWidth);
