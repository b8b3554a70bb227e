/*
 * Keeps the settings file in memory as a TIniDocument in FStorage: the first read or write loads
 * it, edits change it, and CloseNow writes it back when changed and drops it. While FBatchDepth is
 * above zero, Close keeps the document, so a whole save writes once, at the end of the outermost
 * batch. When the file exists but cannot be read, FLoadFailure is set and every edit is also
 * recorded in FEdits. WriteDocument then reads the file again and replays those edits before
 * writing, so defaults never replace the real file. A failed write keeps the document and sets
 * FSaveError.
 */
#include "core/settings/LayoutManagerStorage.h"
#include "core/settings/SettingsText.h"
#include "core/text/TextFileEncoding.h"

namespace vantora {

TLayoutManagerINIStorage::TLayoutManagerINIStorage(std::shared_ptr<ISettingsFileSystem> files,
                                                   std::shared_ptr<const IAnsiCodePage> ansi)
    : FFiles(std::move(files)), FAnsi(std::move(ansi)) {}

TLayoutManagerINIStorage::~TLayoutManagerINIStorage() {
    // The result is not acted on: changes that cannot be written here go with the object.
    CloseNow();
}

void TLayoutManagerINIStorage::SetFileName(const std::wstring& fileName) {
    // The same name keeps the current document and its pending changes untouched.
    if (fileName == FFileName) return;
    // Close before taking the new name: the changes made so far belong to the old file, and are dropped when
    // they cannot be written there.
    const bool wasOpened = GetOpened();
    if (!CloseNow()) Discard();
    // An error of the old file is not carried over to the new one.
    FSaveError.reset();
    FFileName = fileName;
    if (wasOpened) Open(true);
}

bool TLayoutManagerINIStorage::GetOpened() {
    // A document on a file not yet created counts as closed, so Document calls Open again, which
    // returns at once because FStorage is set.
    return FStorage && FFiles->FileExists(FFileName);
}

void TLayoutManagerINIStorage::SetOpened(bool value) {
    if (value)
        Open(true);
    else
        Close();
}

void TLayoutManagerINIStorage::Open(bool readOnly) {
    // Without a file name there is never a document: reads give defaults and edits are dropped.
    if (FFileName.empty()) return;
    if (FStorage) {
        // A document kept from a failed write stays; one opened while the file could not be read tries the
        // file again at the start of every batch.
        if (FLoadFailure) Reload(false);
        return;
    }
    // Only a write needs the folders; a read-only open leaves the disk as it is.
    if (!readOnly) FFiles->CreateParentFolders(FFileName);
    std::string bytes;
    const TFileResult read = FFiles->ReadWhole(FFileName, bytes);
    if (read == TFileResult::frOk)
        FStorage.emplace(DecodeTextFile(bytes, *FAnsi));
    else
        FStorage.emplace();
    // A file that exists but cannot be read now (held by another program, no access) reads as defaults,
    // and what is written meanwhile never replaces it.
    if (read != TFileResult::frOk && read != TFileResult::frNotFound)
        FLoadFailure = TSettingsSaveError{FFileName, read, FFiles->LastErrorMessage()};
}

bool TLayoutManagerINIStorage::Reload(bool wait) {
    std::string bytes;
    const TFileResult read =
        wait ? LoadSettingsFile(*FFiles, FFileName, bytes) : FFiles->ReadWhole(FFileName, bytes);
    // On failure the document and the recorded edits stay as they were, ready for the next try.
    if (read != TFileResult::frOk && read != TFileResult::frNotFound) {
        FLoadFailure = TSettingsSaveError{FFileName, read, FFiles->LastErrorMessage()};
        return false;
    }
    FStorage.emplace(read == TFileResult::frOk ? TIniDocument(DecodeTextFile(bytes, *FAnsi))
                                               : TIniDocument());
    // Replaying in recorded order applies the changes to the file's current content instead of to
    // the defaults they were first made on.
    for (const TEdit& edit : FEdits)
        edit(*FStorage);
    FEdits.clear();
    FLoadFailure.reset();
    return true;
}

bool TLayoutManagerINIStorage::Pending() const {
    return FStorage && (FStorage->Modified() || !FEdits.empty());
}

bool TLayoutManagerINIStorage::Close() {
    // Inside a batch Close reports success and keeps the document for EndBatch.
    return FBatchDepth > 0 || CloseNow();
}

bool TLayoutManagerINIStorage::EndBatch() {
    // At depth 2 this drops to 1 and returns true; at depth 1 it drops to 0 and closes. With no
    // batch open it closes at once.
    if (FBatchDepth > 0 && --FBatchDepth > 0) return true;
    return CloseNow();
}

bool TLayoutManagerINIStorage::CloseNow() {
    // A failed write returns before Discard, so the document, FLoadFailure and FEdits all survive
    // for the next write.
    if (Pending() && !WriteDocument()) return false;
    Discard();
    return true;
}

void TLayoutManagerINIStorage::Discard() {
    FStorage.reset();
    FLoadFailure.reset();
    FEdits.clear();
}

bool TLayoutManagerINIStorage::Save() {
    // Without a document there is nothing to write; with one, it is written even when unchanged.
    return !FStorage || WriteDocument();
}

bool TLayoutManagerINIStorage::WriteDocument() {
    // While the file still cannot be read, it is left untouched and the load error becomes the
    // save error.
    if (FLoadFailure && !Reload(true)) {
        FLastWrite = FLoadFailure->Result;
        FSaveError = FLoadFailure;
        return false;
    }
    // The folder may have gone, or the storage was opened read-only before the first write.
    FFiles->CreateParentFolders(FFileName);
    FLastWrite = SaveSettingsFile(*FFiles, FFileName, EncodeTextFile(FStorage->Text()));
    if (FLastWrite != TFileResult::frOk) {
        FSaveError = TSettingsSaveError{FFileName, FLastWrite, FFiles->LastErrorMessage()};
        return false;
    }
    // Cleared only after success, so a failed write leaves the document marked changed.
    FStorage->ClearModified();
    FSaveError.reset();
    return true;
}

TIniDocument* TLayoutManagerINIStorage::Document(bool forWriting) {
    if (!GetOpened()) Open(!forWriting);
    return FStorage ? &*FStorage : nullptr;
}

void TLayoutManagerINIStorage::Edit(bool forWriting, TEdit edit) {
    TIniDocument* doc = Document(forWriting);
    if (!doc) return;
    edit(*doc);
    // Edits are recorded only while the document stands for nothing on disk; otherwise the
    // document alone holds them.
    if (FLoadFailure) FEdits.push_back(std::move(edit));
}

const std::wstring* TLayoutManagerINIStorage::Find(std::wstring_view section, std::wstring_view name) {
    const TIniDocument* doc = Document(false);
    return doc ? doc->Find(section, name) : nullptr;
}

bool TLayoutManagerINIStorage::SectionExists(std::wstring_view name) {
    const TIniDocument* doc = Document(false);
    const bool exists = doc && doc->SectionExists(name);
    // Unlike the other reads this closes at once; inside a batch that Close does nothing.
    Close();
    return exists;
}

bool TLayoutManagerINIStorage::ValueExists(std::wstring_view section, std::wstring_view name) {
    return Find(section, name) != nullptr;
}

void TLayoutManagerINIStorage::WriteString(std::wstring_view section, std::wstring_view name,
                                           std::wstring_view value) {
    // Owned copies are captured because the views may not outlive this call, while the edit can be
    // replayed later from FEdits.
    Edit(true, [s = std::wstring(section), n = std::wstring(name),
                v = std::wstring(value)](TIniDocument& doc) { doc.Write(s, n, v); });
}

void TLayoutManagerINIStorage::WriteInteger(std::wstring_view section, std::wstring_view name,
                                            std::int64_t value) {
    WriteString(section, name, FormatSettingsInteger(value));
}

void TLayoutManagerINIStorage::WriteFloat(std::wstring_view section, std::wstring_view name, double value) {
    WriteString(section, name, FormatSettingsFloat(value));
}

void TLayoutManagerINIStorage::WriteDatetime(std::wstring_view section, std::wstring_view name,
                                             TDateTime value) {
    WriteString(section, name, DateTimeToText(value));
}

void TLayoutManagerINIStorage::WriteBoolean(std::wstring_view section, std::wstring_view name, bool value) {
    WriteString(section, name, FormatSettingsBoolean(value));
}

std::wstring TLayoutManagerINIStorage::ReadString(std::wstring_view section, std::wstring_view name,
                                                  std::wstring_view def) {
    const std::wstring* text = Find(section, name);
    // An absent entry gives a copy of def; an empty stored value is returned as it stands.
    return text ? *text : std::wstring(def);
}

std::int64_t TLayoutManagerINIStorage::ReadInteger(std::wstring_view section, std::wstring_view name,
                                                   std::int64_t def) {
    const std::wstring* text = Find(section, name);
    // A value that is present but does not parse also gives def.
    return text ? ParseSettingsInteger(*text).value_or(def) : def;
}

double TLayoutManagerINIStorage::ReadFloat(std::wstring_view section, std::wstring_view name, double def) {
    const std::wstring* text = Find(section, name);
    return text ? ParseSettingsFloat(*text).value_or(def) : def;
}

TDateTime TLayoutManagerINIStorage::ReadDatetime(std::wstring_view section, std::wstring_view name,
                                                 TDateTime def) {
    const std::wstring* text = Find(section, name);
    return text ? TextToDateTime(*text).value_or(def) : def;
}

bool TLayoutManagerINIStorage::ReadBoolean(std::wstring_view section, std::wstring_view name, bool def) {
    const std::wstring* text = Find(section, name);
    return text ? ParseSettingsBoolean(*text).value_or(def) : def;
}

void TLayoutManagerINIStorage::ReadSection(std::wstring_view section, std::vector<std::wstring>& list) {
    list.clear();
    if (const TIniDocument* doc = Document(false))
        for (const auto& [name, value] : doc->Entries(section))
            list.push_back(name + L"=" + value);
}

void TLayoutManagerINIStorage::DeleteSection(std::wstring_view section, bool anyOccurrence) {
    // A delete opens without creating folders; with anyOccurrence, "Grid" erases both "Grid1" and
    // "GridView".
    Edit(false, [s = std::wstring(section), anyOccurrence](TIniDocument& doc) {
        if (anyOccurrence)
            doc.EraseSectionsStartingWith(s);
        else
            doc.EraseSection(s);
    });
}

void TLayoutManagerINIStorage::DeleteSectionValues(std::wstring_view section) {
    // The section's header goes too: this is the same as DeleteSection with anyOccurrence false.
    DeleteSection(section, false);
}

void TLayoutManagerINIStorage::DeleteValue(std::wstring_view section, std::wstring_view name) {
    // Every entry of that name goes, including duplicates the reads never see.
    Edit(false,
         [s = std::wstring(section), n = std::wstring(name)](TIniDocument& doc) { doc.EraseValue(s, n); });
}

} // namespace vantora
