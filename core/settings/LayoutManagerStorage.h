#pragma once
// Typed values by section and name in the settings file.
#include "core/text/AnsiCodePage.h"
#include "core/text/DateTime.h"
#include "core/settings/IniDocument.h"
#include "core/settings/SettingsFileSystem.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

class ILayoutManagerStorage {
public:
    virtual ~ILayoutManagerStorage() = default;

    virtual bool GetOpened() = 0;
    virtual void SetOpened(bool value) = 0;
    virtual bool SectionExists(std::wstring_view name) = 0;
    virtual bool ValueExists(std::wstring_view section, std::wstring_view name) = 0;
    virtual void WriteInteger(std::wstring_view section, std::wstring_view name, std::int64_t value) = 0;
    virtual void WriteString(std::wstring_view section, std::wstring_view name, std::wstring_view value) = 0;
    virtual void WriteFloat(std::wstring_view section, std::wstring_view name, double value) = 0;
    virtual void WriteDatetime(std::wstring_view section, std::wstring_view name, TDateTime value) = 0;
    virtual void WriteBoolean(std::wstring_view section, std::wstring_view name, bool value) = 0;
    virtual std::int64_t ReadInteger(std::wstring_view section, std::wstring_view name, std::int64_t def) = 0;
    virtual std::wstring ReadString(std::wstring_view section, std::wstring_view name,
                                    std::wstring_view def) = 0;
    virtual double ReadFloat(std::wstring_view section, std::wstring_view name, double def) = 0;
    virtual TDateTime ReadDatetime(std::wstring_view section, std::wstring_view name, TDateTime def) = 0;
    virtual bool ReadBoolean(std::wstring_view section, std::wstring_view name, bool def) = 0;
    // Clears list, then adds one "name=value" line per entry of the section, in file order.
    virtual void ReadSection(std::wstring_view section, std::vector<std::wstring>& list) = 0;
    // anyOccurrence: every section whose name begins with section (case-sensitive), else that one section.
    virtual void DeleteSection(std::wstring_view section, bool anyOccurrence) = 0;
    virtual void DeleteSectionValues(std::wstring_view section) = 0;
    virtual void DeleteValue(std::wstring_view section, std::wstring_view name) = 0;
    // Writes the document to the file now. False when it could not be written: the old file is then intact,
    // and the changes stay pending in the document (still marked changed) for the next write.
    virtual bool Save() = 0;
    virtual void Open(bool readOnly) = 0;
    // Drops the document, writing it first when it was changed. False when that write failed: the document
    // is then kept with its changes, and the next Save or Close writes them all.
    virtual bool Close() = 0;
    // A batch of saves is written once: until the matching EndBatch, Close keeps the document and writes
    // nothing. The end of the outermost batch closes the storage and returns what Close returned.
    virtual void BeginBatch() = 0;
    virtual bool EndBatch() = 0;
    // Why the last write failed, while its changes are still pending; nothing once a write went through.
    virtual std::optional<TSettingsSaveError> SaveError() const = 0;
};

// Closes a storage when a batch of reads or writes ends, also when one of them throws.
class TStorageCloser {
public:
    explicit TStorageCloser(ILayoutManagerStorage& storage) noexcept : FStorage(storage) {}
    ~TStorageCloser() { FStorage.Close(); }
    TStorageCloser(const TStorageCloser&) = delete;
    TStorageCloser& operator=(const TStorageCloser&) = delete;

private:
    ILayoutManagerStorage& FStorage;
};

// Holds a storage in one batch for a whole save, so that it is written once; the batch ends with End, or
// when the holder goes away (also when a save throws).
class TStorageBatch {
public:
    explicit TStorageBatch(ILayoutManagerStorage* storage) : FStorage(storage) {
        if (FStorage) FStorage->BeginBatch();
    }
    ~TStorageBatch() { End(); }
    TStorageBatch(const TStorageBatch&) = delete;
    TStorageBatch& operator=(const TStorageBatch&) = delete;

    // Ends the batch: the failure when it was the outermost batch and its write failed.
    std::optional<TSettingsSaveError> End() {
        ILayoutManagerStorage* storage = FStorage;
        FStorage = nullptr;
        if (!storage || storage->EndBatch()) return std::nullopt;
        return storage->SaveError();
    }

private:
    ILayoutManagerStorage* FStorage;
};

// The storage on an INI file. The file is loaded whole when the storage opens (implicitly, by any read or
// write) and written back whole, when something changed, as the storage closes: it is never held open. A
// write that fails keeps the document with its changes, so none is lost while another program holds the file.
class TLayoutManagerINIStorage final : public ILayoutManagerStorage {
public:
    explicit TLayoutManagerINIStorage(
        std::shared_ptr<ISettingsFileSystem> files = std::make_shared<TStdSettingsFileSystem>(),
        std::shared_ptr<const IAnsiCodePage> ansi = Windows1252CodePage());
    ~TLayoutManagerINIStorage() override;
    TLayoutManagerINIStorage(const TLayoutManagerINIStorage&) = delete;
    TLayoutManagerINIStorage& operator=(const TLayoutManagerINIStorage&) = delete;

    const std::wstring& FileName() const noexcept { return FFileName; }
    // An open storage is closed (written back to its old file) and opened again read-only on the new one.
    void SetFileName(const std::wstring& fileName);
    // How the last write of the file went (frOk before any write).
    TFileResult LastWriteResult() const noexcept { return FLastWrite; }

    bool GetOpened() override;
    void SetOpened(bool value) override;
    bool SectionExists(std::wstring_view name) override;
    bool ValueExists(std::wstring_view section, std::wstring_view name) override;
    void WriteInteger(std::wstring_view section, std::wstring_view name, std::int64_t value) override;
    void WriteString(std::wstring_view section, std::wstring_view name, std::wstring_view value) override;
    void WriteFloat(std::wstring_view section, std::wstring_view name, double value) override;
    void WriteDatetime(std::wstring_view section, std::wstring_view name, TDateTime value) override;
    void WriteBoolean(std::wstring_view section, std::wstring_view name, bool value) override;
    std::int64_t ReadInteger(std::wstring_view section, std::wstring_view name, std::int64_t def) override;
    std::wstring ReadString(std::wstring_view section, std::wstring_view name,
                            std::wstring_view def) override;
    double ReadFloat(std::wstring_view section, std::wstring_view name, double def) override;
    TDateTime ReadDatetime(std::wstring_view section, std::wstring_view name, TDateTime def) override;
    bool ReadBoolean(std::wstring_view section, std::wstring_view name, bool def) override;
    void ReadSection(std::wstring_view section, std::vector<std::wstring>& list) override;
    void DeleteSection(std::wstring_view section, bool anyOccurrence) override;
    void DeleteSectionValues(std::wstring_view section) override;
    void DeleteValue(std::wstring_view section, std::wstring_view name) override;
    bool Save() override;
    void Open(bool readOnly) override;
    bool Close() override;
    void BeginBatch() override { ++FBatchDepth; }
    bool EndBatch() override;
    std::optional<TSettingsSaveError> SaveError() const override { return FSaveError; }

private:
    using TEdit = std::function<void(TIniDocument&)>;

    // The document, opened read-only or for writing when it is not yet; nullptr without a file name.
    TIniDocument* Document(bool forWriting);
    // The stored text of an entry, or nullptr.
    const std::wstring* Find(std::wstring_view section, std::wstring_view name);
    // Applies edit to the document, and keeps it while the document stands for nothing on disk.
    void Edit(bool forWriting, TEdit edit);
    bool Pending() const;
    // Reads the file again for a document opened while it could not be read, and applies the edits made
    // since; false while it still cannot be read. With wait, a file another program holds is waited for.
    bool Reload(bool wait);
    bool WriteDocument();
    // Close whatever batch is open.
    bool CloseNow();
    void Discard();

    std::shared_ptr<ISettingsFileSystem> FFiles;
    std::shared_ptr<const IAnsiCodePage> FAnsi;
    std::optional<TIniDocument> FStorage;
    // Set when the file exists but could not be read: the document then stands for nothing on disk and is
    // never written over the file; its edits are kept in FEdits and applied to the file once it reads.
    std::optional<TSettingsSaveError> FLoadFailure;
    std::vector<TEdit> FEdits;
    std::optional<TSettingsSaveError> FSaveError;
    std::wstring FFileName;
    TFileResult FLastWrite = TFileResult::frOk;
    int FBatchDepth = 0;
};

} // namespace vantora
