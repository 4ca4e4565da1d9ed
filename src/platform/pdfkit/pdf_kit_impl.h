#pragma once
// State of a kit document, shared by the kit's own source files only.

#include "platform/pdfkit/pdf_kit_document.h"

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

struct TPdfKitDocument::TImpl
{
    struct TEncryption
    {
        QByteArray OwnerPassword;
        QByteArray UserPassword;
        int Strength = pksAES256;
        int Permissions = pkpAll;
    };

    std::shared_ptr<QPDF> Pdf;
    // Documents pages were copied from: qpdf reads their stream data only
    // when this document is written.
    std::vector<std::shared_ptr<QPDF>> Sources;
    // The bytes of such documents that were loaded from memory.
    std::vector<QByteArray> SourceMemory;
    QString FileName;
    QByteArray Memory;  // bytes of a document loaded from memory; qpdf reads them in place
    QString ForcedVersion;
    QString MinimumVersion;
    std::optional<TEncryption> Encryption;
    bool DropEncryption = false;
    bool Linearize = false;
    bool Modified = false;
    mutable int LastError = pkeNone;
    // Poppler's view of the current state, made when first needed.
    mutable std::unique_ptr<Poppler::Document> View;

    TImpl();

    // Every change goes through here: the view no longer matches.
    void Changed();
    bool Fail(int Code) const
    {
        LastError = Code;
        return false;
    }
    // The page object; raises EPdfKitError for a page that does not exist.
    QPDFObjectHandle PageObject(int Page) const;
    void CheckPage(int Page) const;
    int PageCount() const;
    bool IsEncrypted() const;
    // The output settings of a save: version and encryption.
    void Configure(QPDFWriter& Writer) const;
    // Poppler's document; raises EPdfKitError when Poppler cannot read it.
    Poppler::Document& PopplerView() const;
    // Poppler's page; raises EPdfKitError.
    std::unique_ptr<Poppler::Page> PopplerPage(int Page) const;

    // Runs Body and turns any failure of the libraries below into
    // EPdfKitError (with the damaged-file text and code); the kit's own
    // exceptions pass.
    template <class TBody>
    auto Guard(TBody&& Body) const -> decltype(Body())
    {
        try {
            return Body();
        } catch (const Exception&) {
            throw;
        } catch (const std::exception&) {
            LastError = pkeDamaged;
            throw EPdfKitError(PdfKitErrorText(pkeDamaged));
        }
    }
};
