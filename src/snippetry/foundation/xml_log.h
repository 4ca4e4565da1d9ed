#pragma once
// The XML result log of one converter run: which sources were handled, with
// what result and into which destination files. Ordinary runs are recorded
// in a top-level "files" element, combine runs (several sources into one
// destination) in "combine" elements.
//
// The file is written once, by Close() or, failing that, when the log is
// destroyed; only a log given a file name by Open() writes anything. Close()
// raises when the file cannot be written; the destructor cannot, so it only
// warns.

#include "snippetry/foundation/xml_tree.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QObject;

enum TLogConvertResult
{
    lcrOK,
    lcrCancel,
    lcrSkip,
    lcrRetry
};

// Kept for callers; the file is always replaced when the log is written.
enum TLogMode
{
    lmOverwrite,
    lmAppend
};

class TXMLLog
{
public:
    explicit TXMLLog(QObject* AOwner = nullptr);
    // Writes the file when Close() was not called; failures are reported
    // with a warning.
    ~TXMLLog();
    TXMLLog(const TXMLLog&) = delete;
    TXMLLog& operator=(const TXMLLog&) = delete;

    void Open(const QString& FileName, TLogMode Mode = lmOverwrite);
    // Writes the file now (nothing without a file name) and raises the file
    // layer's error on failure. Later changes are written only by another
    // Close() or by a new Open().
    void Close();

    // Records a source: as a new "file" element of the current sources
    // element once a file name is set, else on that element itself.
    TxmlNode* AddSource(const QString& FileName, const QString& FileType, TLogConvertResult Res);
    // As above with lcrRetry; an empty FileType is the file's extension.
    TxmlNode* AddSource(const QString& FileName, const QString& FileType = {});
    // A child of the current source; the top node when there is none.
    TxmlNode* AddInfo(const QByteArray& Name);
    // Nothing without a current source.
    void SetConvertResult(TLogConvertResult Res, const QString& Reason = {});
    // Null when nothing can hold the destination.
    TxmlNode* AddDestination(const QString& FileName);
    void StartCombine();
    void EndCombine();
    // Copies the first source of another log file into the current source.
    void MergeLog(const QString& FileName);

    const QString& FileName() const { return FFileName; }
    TxmlNode* CurrentSource() const;
    TxmlNode* XML() const { return FLog.get(); }
    bool IsOpen() const { return FIsOpen; }
    QObject* Owner() const { return FOwner; }

private:
    void Write();

    QObject* FOwner;
    std::unique_ptr<TxmlNode> FLog;
    // Open combine elements, innermost last; absent until the first
    // StartCombine, which changes how destinations are recorded.
    std::optional<std::vector<TxmlNode*>> FCombine;
    TxmlNode* FCurrentSources = nullptr;
    QString FFileName;
    bool FIsOpen = false;
    bool FClosed = false;
};

// The text of the "result" attribute; empty for lcrRetry.
QString LogConvertResultText(TLogConvertResult Res);
