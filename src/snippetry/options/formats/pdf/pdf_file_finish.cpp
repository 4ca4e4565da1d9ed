// The steps that apply the PDF file options to a finished PDF through the kit.
#include "platform/pdfkit/pdf_kit_document.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/options/formats/pdf/pdf_file_properties.h"

#include <QFile>

#include <cstdio>
#include <exception>

namespace {

const QString DefaultInfoName = QStringLiteral("Brevanta");

// Meant for the creator and producer entries alone; the other entries are written even when empty.
QString OrDefaultName(const QString& Value)
{
    return Value.isEmpty() ? DefaultInfoName : Value;
}

// The kit's zoom of an open action: -1 fit window, -2 fit width, else percent.
int KitZoom(TPDFZoomMode Zoom)
{
    // Indexed by the enumerator, so it must follow the order of TPDFZoomMode entry by entry:
    // pzmFitWidth is 2 and gives -2, pzm10 is 3 and gives 10. The first entry belongs to
    // pzmDefault, for which the callers set no open action.
    static constexpr int Percent[] = {0, -1, -2, 10, 25, 50, 75, 100, 150, 200, 400};
    return Percent[Zoom];
}

}  // namespace

// Tries a plain rename first, which needs no copying but fails between file systems.
bool MoveFileReplacing(const QString& Source, const QString& Target)
{
    const QByteArray To = QFile::encodeName(Target);
    if (std::rename(QFile::encodeName(Source).constData(), To.constData()) == 0)
        return true;
    // Another file system: a copy beside the target, renamed over it.
    const QString Beside = GetTempFileNameIn(ExtractFolderPart(Target), QStringLiteral(".tmp"));
    if (!QFile::copy(Source, Beside)) {
        QFile::remove(Beside);
        return false;
    }
    // Beside lies in the target's own folder, so this rename stays within one file system. Target
    // is never seen half written: copying straight onto it would expose a partial file.
    if (std::rename(QFile::encodeName(Beside).constData(), To.constData()) != 0) {
        QFile::remove(Beside);
        return false;
    }
    // The result is ignored: the move counts as done once Target is in place, even if Source
    // cannot be deleted.
    QFile::remove(Source);
    return true;
}

// Translates flag by flag, because the bits of the two enums need not agree. A permission that is
// not set adds nothing, so an empty set gives 0.
int TPDFEncryptProperties::KitPermissions() const
{
    int Result = 0;
    const auto Add = [&](TPDFUserPermission Permission, int Kit) {
        if (FUserPermissions.testFlag(Permission))
            Result |= Kit;
    };
    Add(eupPrint, pkpPrint);
    Add(eupCopy, pkpCopy);
    Add(eupHighResPrint, pkpHighResPrint);
    Add(eupDocAssembly, pkpAssemble);
    Add(eupAccessibility, pkpAccessibility);
    Add(eupFormFill, pkpFillForms);
    Add(eupAnnotation, pkpAnnotate);
    Add(eupModify, pkpModify);
    return Result;
}

void TPDFViewProperties::UpdateDocument(TPdfKitDocument& PDF) const
{
    PDF.SetPageMode(FPageMode);
    PDF.SetPageLayout(FPageLayout);
    // Removing matters for a document that already has an open action, which would otherwise
    // override the viewer's own zoom.
    if (FPageZoom == pzmDefault)
        PDF.RemoveOpenAction();
    else
        PDF.SetOpenAction(1, KitZoom(FPageZoom));
}

void TPDFViewProperties::UpdateDocument(const QString& FileName) const
{
    try {
        TPdfKitDocument PDF;
        if (!PDF.LoadFromFile(FileName))
            return;
        // With the default zoom an open action already in the file is kept here, whereas the
        // overload for a loaded document removes it.
        if (FPageZoom != pzmDefault) {
            UpdateDocument(PDF);
        } else {
            PDF.SetPageMode(FPageMode);
            PDF.SetPageLayout(FPageLayout);
        }
        PDF.SaveToFile(FileName);
    } catch (const std::exception&) {
        // A damaged file stays as it is.
    }
}

void TPDFFileProperties::SetInfo(TPdfKitDocument& PDF) const
{
    PDF.SetInformation(QStringLiteral("Author"), FInfo->Author);
    PDF.SetInformation(QStringLiteral("Creator"), OrDefaultName(FInfo->Creator));
    PDF.SetInformation(QStringLiteral("Keywords"), FInfo->Keywords);
    PDF.SetInformation(QStringLiteral("Subject"), FInfo->Subject);
    PDF.SetInformation(QStringLiteral("Title"), FInfo->Title);
    PDF.SetInformation(QStringLiteral("Producer"), OrDefaultName(FInfo->Producer));
}

// The owner password decides: with only a user password set, the file is left untouched.
void TPDFFileProperties::EncryptFile(const QString& FileName) const
{
    const QString Owner = FEncrypt->OwnerPassword();
    if (Owner.isEmpty())
        return;
    const QString User = FEncrypt->UserPassword().isEmpty() ? Owner : FEncrypt->UserPassword();
    try {
        TPdfKitDocument PDF;
        if (!PDF.LoadFromFile(FileName))
            return;
        PDF.Encrypt(Owner, User, FEncrypt->Strength(), 0);
        PDF.SaveToFile(FileName);
    } catch (const std::exception&) {
        // The file stays as it is.
    }
}

// AInfo is used only when both passwords are empty. With either one set, the entries come from
// this object's own Info through SetInfo, and Strength is not consulted.
void TPDFFileProperties::FixProducer(const QString& FileName, const TPDFInfoProperties* AInfo) const
{
    if (FEncrypt->OwnerPassword().isEmpty() && FEncrypt->UserPassword().isEmpty()) {
        SetPDFDocumentInfo(FileName, AInfo, false);
        return;
    }
    try {
        TPdfKitDocument PDF;
        if (!PDF.LoadFromFile(FileName))
            return;
        // The kit takes no information once the document is to be encrypted.
        SetInfo(PDF);
        PDF.Encrypt(FEncrypt->OwnerPassword(), FEncrypt->UserPassword(), pksAES128, FEncrypt->KitPermissions());
        PDF.SaveToFile(FileName);
    } catch (const std::exception&) {
        // The file stays as it is.
    }
}

void TPDFFileProperties::Linearize(const QString& FileName) const
{
    if (!FOptions.testFlag(poLinearized))
        return;
    try {
        TPdfKitDocument PDF;
        // A file encrypted earlier opens only with its password, so the owner password here must
        // be the one it was encrypted with.
        if (!PDF.LoadFromFile(FileName, FEncrypt->IsEncrypt() ? FEncrypt->OwnerPassword() : QString()))
            return;
        PDF.SetLinearized(true);
        // Saved elsewhere first, so that FileName is replaced only after a successful save.
        const QString Temp = GetTempFileNameExt(QStringLiteral(".pdf"));
        if (PDF.SaveToFile(Temp) && !MoveFileReplacing(Temp, FileName))
            QFile::remove(Temp);
    } catch (const std::exception&) {
        // The file stays as it is.
    }
}
