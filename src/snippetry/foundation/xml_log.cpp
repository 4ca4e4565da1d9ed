#include "snippetry/foundation/xml_log.h"

#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/xml_file.h"

#include <QtGlobal>

QString LogConvertResultText(TLogConvertResult Res)
{
    switch (Res) {
    case lcrOK: return QStringLiteral("success");
    case lcrCancel: return QStringLiteral("cancel");
    case lcrSkip: return QStringLiteral("skip");
    case lcrRetry: break;
    }
    return QString();
}

TXMLLog::TXMLLog(QObject* AOwner) : FOwner(AOwner), FLog(std::make_unique<TxmlNode>())
{}

TXMLLog::~TXMLLog()
{
    if (FClosed)
        return;
    try {
        Write();
    } catch (const std::exception& E) {
        qWarning("XML log %s not written: %s", qUtf8Printable(FFileName), E.what());
    }
}

void TXMLLog::Open(const QString& FileName, TLogMode Mode)
{
    Q_UNUSED(Mode);
    FFileName = FileName;
    FIsOpen = true;
    FClosed = false;
}

void TXMLLog::Close()
{
    // A failed write is reported here once, not again by the destructor.
    FClosed = true;
    Write();
}

void TXMLLog::Write()
{
    if (!FFileName.isEmpty())
        FLog->SaveToFile(FFileName);
}

TxmlNode* TXMLLog::CurrentSource() const
{
    if (!FCurrentSources || FCurrentSources->Count() == 0)
        return nullptr;
    return FCurrentSources->GetNodes(FCurrentSources->Count() - 1);
}

TxmlNode* TXMLLog::AddSource(const QString& FileName, const QString& FileType, TLogConvertResult Res)
{
    if (!FCurrentSources)
        FCurrentSources = FLog->Add("files");
    TxmlNode* Node = FFileName.isEmpty() ? FCurrentSources : FCurrentSources->Add("file");
    Node->SetValues("path", FileName);
    if (!FileType.isEmpty())
        Node->SetValues("type", FileType);
    Node->SetValues("result", LogConvertResultText(Res));
    return Node;
}

TxmlNode* TXMLLog::AddSource(const QString& FileName, const QString& FileType)
{
    return AddSource(FileName, FileType.isEmpty() ? GetFileExtLower(FileName) : FileType, lcrRetry);
}

TxmlNode* TXMLLog::AddInfo(const QByteArray& Name)
{
    TxmlNode* Source = CurrentSource();
    return Source ? Source->Add(Name) : FLog.get();
}

void TXMLLog::SetConvertResult(TLogConvertResult Res, const QString& Reason)
{
    TxmlNode* Source = CurrentSource();
    if (!Source)
        return;
    Source->SetValues("result", LogConvertResultText(Res));
    if (Res != lcrOK && !Reason.isEmpty())
        Source->SetValues("reason", Reason);
}

TxmlNode* TXMLLog::AddDestination(const QString& FileName)
{
    if (!FCombine) {
        TxmlNode* Source = CurrentSource();
        if (Source)
            Source->SetValues("destination", FileName);
        return Source;
    }
    if (FCombine->empty())
        return nullptr;
    TxmlNode* Destination = FCombine->back()->OpenNode("destination");
    // Paths compare without regard to case only: "&" is part of a file
    // name, so "a&b.pdf" and "ab.pdf" stay two files.
    for (TxmlNode* File : *Destination) {
        if (File->IsName("file") && File->GetValues("path").compare(FileName, Qt::CaseInsensitive) == 0)
            return File;
    }
    TxmlNode* File = Destination->Add("file");
    File->SetValues("path", FileName);
    return File;
}

void TXMLLog::StartCombine()
{
    if (!FCombine)
        FCombine.emplace();
    TxmlNode* Combine = FLog->Add("combine");
    FCombine->push_back(Combine);
    FCurrentSources = Combine->Add("source");
}

void TXMLLog::EndCombine()
{
    if (!FCombine)
        return;
    if (!FCombine->empty())
        FCombine->pop_back();
    FCurrentSources = FCombine->empty() ? nullptr : FCombine->back()->OpenNode("source");
}

void TXMLLog::MergeLog(const QString& FileName)
{
    const std::unique_ptr<TxmlNode> Other = LoadXmlFile(FileName);
    TxmlNode* OtherFiles = Other->Find("files");
    TxmlNode* OtherFile = OtherFiles ? OtherFiles->Find("file") : nullptr;
    TxmlNode* Source = CurrentSource();
    // A source always has attributes: AddSource gives it its path.
    TStrAttrHash* Attr = Source ? Source->Attr() : nullptr;
    if (!OtherFile || !Attr)
        return;

    const QString Path = Attr->Get("path");
    if (const TStrAttrHash* OtherAttr = OtherFile->Attr())
        Attr->Assign(*OtherAttr);
    else
        Attr->Clear();
    Attr->Put("path", Path);
    while (OtherFile->Count() > 0)
        Source->Add(OtherFile->GetNodes(0));
}
