#pragma once
// A picture of the whole virtual desktop (every monitor) saved as a JPEG file.
#include <windows.h>
#include <string>

namespace vantora {

// S_OK, or why the capture or the file failed. The file is written beside its final name and renamed, so
// a failed save leaves no partial picture.
HRESULT SaveScreenSnapshot(const std::wstring& AFile);

// Where a snapshot taken at ALocal goes in AFolder: "QRN_yyyymmddhhnnss.jpg", with "_2", "_3" ... added
// when a file of that name exists, so that two snapshots in one second both stay.
std::wstring SnapshotFileName(const std::wstring& AFolder, const SYSTEMTIME& ALocal);

// The user's Pictures folder without a trailing delimiter; empty when the shell cannot name it.
std::wstring PicturesFolder();

} // namespace vantora
