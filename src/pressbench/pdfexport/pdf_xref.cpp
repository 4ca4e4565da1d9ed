/*
 * Numbers the indirect objects and writes the end of the PDF, either as a classic table with a
 * trailer or as a cross-reference stream. An object's number is its index in the entry list, so
 * entries are only appended. In stream form, ToCrossReference first packs the dictionaries not yet
 * written into an object stream, and WriteTrailerTo later emits binary records for all entries.
 * The cross-reference address must be set before WriteTrailerTo, which both prints it and derives
 * a field width from it.
 */
#include "pressbench/pdfexport/pdf_xref.h"

#include "pressbench/pdfexport/pdf_document.h"

TPdfXrefEntry::TPdfXrefEntry(TPdfObject* AValue) : FEntryType(AValue ? 'n' : 'f'), FValue(AValue)
{
    if (AValue)
        FGenerationNumber = AValue->GenerationNumber();
}

void TPdfXrefEntry::SaveToPdfWrite(TPdfWrite& W) const
{
    W.Add(FByteOffset, 10).Add(FGenerationNumber, 5).Add(FEntryType).Add(" \n", 2);
}

TPdfXref::TPdfXref()
{
    // Entry 0 is the head of the free list, which PDF requires with generation 65535. It also
    // makes 1 the first number given to a real object.
    FXrefEntries.push_back(std::make_unique<TPdfXrefEntry>(nullptr));
    FXrefEntries.back()->SetGenerationNumber(65535);
}

// Takes ownership of the object and numbers it. A null object or one that already has a number
// throws, since a second entry would own the same pointer twice.
void TPdfXref::AddObject(TPdfObject* AObject)
{
    if (!AObject || AObject->ObjectNumber() > 0)
        throw EPdfInvalidOperation(QStringLiteral("AddObject"));
    FXrefEntries.push_back(std::make_unique<TPdfXrefEntry>(AObject));
    AObject->SetObjectNumber(int(FXrefEntries.size()) - 1);
}

TPdfObject* TPdfXref::GetObject(int ObjectID) const
{
    if (ObjectID <= 0 || ObjectID >= int(FXrefEntries.size()))
        return nullptr;
    return FXrefEntries[size_t(ObjectID)]->Value();
}

void TPdfXref::WriteTableTo(TPdfWrite& W) const
{
    W.Add("xref\n0 ").Add(ItemCount()).Add('\n');
    for (const auto& Entry : FXrefEntries)
        Entry->SaveToPdfWrite(W);
}

TPdfObjectStream::TPdfObjectStream(TPdfDocument* ADoc) : TPdfXObject(ADoc), fAddingBuffer(&fAdding)
{
    FAttributes->AddItem("Type", "ObjStm");
    fAddingBuffer.open(QIODevice::ReadWrite);
    fAddingStream = std::make_unique<TPdfWrite>(ADoc, &fAddingBuffer);
}

// Serializes the body at once, so later changes to the object don't reach the file. The object
// must already be numbered; the result is its index within the stream, which the cross-reference
// record needs.
int TPdfObjectStream::AddObject(TPdfObject* Value)
{
    fObject.emplace_back(Value->ObjectNumber(), fAddingStream->Position());
    Value->WriteBody(*fAddingStream);
    fAddingStream->Add('\n');
    return int(fObject.size()) - 1;
}

void TPdfObjectStream::WriteBody(TPdfWrite& W)
{
    FAttributes->AddItem("N", ObjectCount());
    for (const auto& [Number, Offset] : fObject)
        Writer().AddWithSpace(Number).AddWithSpace(int(Offset));
    // Only the number and offset pairs have been written so far, so the position is where the
    // first body will start. The stored offsets are relative to it.
    FAttributes->AddItem("First", int(Writer().Position()));
    // Flushes the writer's buffered tail into fAdding; without this the last bodies would be cut
    // off.
    fAddingStream->Save();
    Writer().Add(fAdding);
    TPdfStream::WriteBody(W);
}

TPdfTrailer::TPdfTrailer(TPdfObjectMgr* AObjectMgr) : FAttributes(std::make_unique<TPdfDictionary>(AObjectMgr))
{
    FAttributes->AddItem("Size", 0);
}

void TPdfTrailer::ToCrossReference(TPdfDocument* Doc)
{
    FXRef = Doc->Xref();
    FCrossReference = new TPdfStream(Doc);  // owned by the table from now on
    FCrossReference->SetSecondaryAttributes(FAttributes.get());
    FAttributes->AddItem("Type", "XRef");
    FCrossReference->SetDoNotEncrypt(true);
    if (Doc->Encryption())
        return;
    FObjectStream = new TPdfObjectStream(Doc);  // owned by the table
    FObjectStream->SetDoNotEncrypt(true);
    const int Last = FXRef->ItemCount() - 1;
    for (int I = 1; I <= Last; ++I) {
        TPdfXrefEntry& Entry = FXRef->GetItem(I);
        // An offset of zero or less marks an object not yet written to the file. The sentinel set
        // below is positive, so a stored object no longer looks unwritten.
        if (Entry.ByteOffset() <= 0 && dynamic_cast<TPdfDictionary*>(Entry.Value())) {
            Entry.SetByteOffset(TPdfXrefEntry::InObjectStream);
            Entry.SetObjectStreamIndex(FObjectStream->AddObject(Entry.Value()));
        }
    }
}

void TPdfTrailer::WriteTrailerTo(TPdfWrite& W)
{
    if (!FCrossReference) {
        W.Add("trailer\n");
        FAttributes->WriteBody(W);
    } else {
        // The offset field gets 2, 3 or 4 bytes with a margin below the true limits: an address of
        // 60000 already takes 3, although 2 bytes reach 65535.
        const int Second = FXrefAddress <= 59999 ? 2 : FXrefAddress > 13421771 ? 4 : 3;
        const int Stored = FObjectStream ? FObjectStream->ObjectCount() : 0;
        const int Third = Stored <= 254 ? 1 : Stored <= 65534 ? 2 : 3;
        // The widths must be in the dictionary before WriteValueTo emits the stream, and every
        // record below has to use these same three widths.
        FAttributes->AddItem("W", new TPdfArray(nullptr, {1, Second, Third}));
        TPdfWrite& X = FCrossReference->Writer();
        X.AddIntegerBin(0, 1).AddIntegerBin(0, Second).AddIntegerBin(-1, Third);
        for (int I = 1; I < FXRef->ItemCount(); ++I) {
            const TPdfXrefEntry& Entry = FXRef->GetItem(I);
            if (Entry.ObjectStreamIndex() < 0)
                X.AddIntegerBin(1, 1)
                    .AddIntegerBin(Entry.ByteOffset(), Second)
                    .AddIntegerBin(Entry.GenerationNumber(), Third);
            else
                X.AddIntegerBin(2, 1)
                    .AddIntegerBin(FObjectStream->ObjectNumber(), Second)
                    .AddIntegerBin(Entry.ObjectStreamIndex(), Third);
        }
        FCrossReference->WriteValueTo(W);
    }
    // The address is formatted through QByteArray because Add has no overload for a lone qint64.
    W.Add("\nstartxref\n").Add(QByteArray::number(FXrefAddress)).Add("\n%%EOF\n");
}
