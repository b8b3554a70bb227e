#include "core/settings/LayoutManagerStorage.h"
#include "core/settings/SettingsText.h"
#include "core/text/TextFileEncoding.h"

namespace vantora {

TLayoutManagerINIStorage::TLayoutManagerINIStorage(std::shared_ptr<ISettingsFileSystem> files,
                                                   std::shared_ptr<const IAnsiCodePage> ansi)
    : FFiles(std::move(files)), FAnsi(std::move(ansi)) {}

TLayoutManagerINIStorage::~TLayoutManagerINIStorage() {
    Close();
}

void TLayoutManagerINIStorage::SetFileName(const std::wstring& fileName) {
    if (fileName == FFileName) return;
    // Close before taking the new name: the changes made so far belong to the old file.
    const bool wasOpened = GetOpened();
    Close();
    FFileName = fileName;
    if (wasOpened) Open(true);
}

bool TLayoutManagerINIStorage::GetOpened() {
    return FStorage && FFiles->FileExists(FFileName);
}

void TLayoutManagerINIStorage::SetOpened(bool value) {
    if (value)
        Open(true);
    else
        Close();
}

void TLayoutManagerINIStorage::Open(bool readOnly) {
    if (FStorage || FFileName.empty()) return;
    if (!readOnly) FFiles->CreateParentFolders(FFileName);
    std::string bytes;
    const TFileResult read = FFiles->ReadWhole(FFileName, bytes);
    FLoadFailure.reset();
    if (read == TFileResult::frOk)
        FStorage.emplace(DecodeTextFile(bytes, *FAnsi));
    else
        FStorage.emplace();
    // A file that exists but cannot be read now (held by another program, no access) reads as defaults,
    // and what is written meanwhile never replaces it.
    if (read != TFileResult::frOk && read != TFileResult::frNotFound) FLoadFailure = read;
}

bool TLayoutManagerINIStorage::Close() {
    if (!FStorage) return true;
    const bool ok = !FStorage->Modified() || WriteDocument();
    FStorage.reset();
    FLoadFailure.reset();
    return ok;
}

bool TLayoutManagerINIStorage::Save() {
    return !FStorage || WriteDocument();
}

bool TLayoutManagerINIStorage::WriteDocument() {
    if (FLoadFailure) {
        FLastWrite = *FLoadFailure;
        return false;
    }
    // The folder may have gone, or the storage was opened read-only before the first write.
    FFiles->CreateParentFolders(FFileName);
    FLastWrite = SaveSettingsFile(*FFiles, FFileName, EncodeTextFile(FStorage->Text()));
    if (FLastWrite != TFileResult::frOk) return false;
    FStorage->ClearModified();
    return true;
}

TIniDocument* TLayoutManagerINIStorage::Document(bool forWriting) {
    if (!GetOpened()) Open(!forWriting);
    return FStorage ? &*FStorage : nullptr;
}

const std::wstring* TLayoutManagerINIStorage::Find(std::wstring_view section, std::wstring_view name) {
    const TIniDocument* doc = Document(false);
    return doc ? doc->Find(section, name) : nullptr;
}

bool TLayoutManagerINIStorage::SectionExists(std::wstring_view name) {
    const TIniDocument* doc = Document(false);
    const bool exists = doc && doc->SectionExists(name);
    Close();
    return exists;
}

bool TLayoutManagerINIStorage::ValueExists(std::wstring_view section, std::wstring_view name) {
    return Find(section, name) != nullptr;
}

void TLayoutManagerINIStorage::WriteString(std::wstring_view section, std::wstring_view name,
                                           std::wstring_view value) {
    if (TIniDocument* doc = Document(true)) doc->Write(section, name, value);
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
    return text ? *text : std::wstring(def);
}

std::int64_t TLayoutManagerINIStorage::ReadInteger(std::wstring_view section, std::wstring_view name,
                                                   std::int64_t def) {
    const std::wstring* text = Find(section, name);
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
    TIniDocument* doc = Document(false);
    if (doc && anyOccurrence)
        doc->EraseSectionsStartingWith(section);
    else if (doc)
        doc->EraseSection(section);
}

void TLayoutManagerINIStorage::DeleteSectionValues(std::wstring_view section) {
    DeleteSection(section, false);
}

void TLayoutManagerINIStorage::DeleteValue(std::wstring_view section, std::wstring_view name) {
    if (TIniDocument* doc = Document(false)) doc->EraseValue(section, name);
}

} // namespace vantora
