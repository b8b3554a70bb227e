#pragma once
// The window-free half of the opened/locked files window: which records its rows show, their cell texts,
// the removal of a closed handle's record, and whether a handle found again is still the row's.
#include "core/handles/HandleRecord.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

enum TOpenedFilesColumn : int { ofcPID, ofcProcessName, ofcHandle, ofcFilename, ofcCount };

// Indexes of the records whose Name contains AFilter without regard to case (all of them when it is empty),
// in list order.
std::vector<std::uint32_t> FilterOpenedFiles(const std::vector<THandleRecord>& AList,
                                             std::wstring_view AFilter);

// The text of a cell: the decimal PID, the file name part of the owner's name, "0x%x" of the whole handle
// value, the file name.
std::wstring OpenedFileCellText(const THandleRecord& ARecord, int AColumn);

// Removes record AIndex from AList; the row that showed it goes, and rows of later records move down by one
// so that every row keeps showing its own record.
void RemoveOpenedFile(std::vector<THandleRecord>& AList, std::vector<std::uint32_t>& ARows,
                      std::uint32_t AIndex);

// A handle decoded again just before it is closed is the row's own only when the process, the type and the
// name are still the same: a handle value closed and reused meanwhile names another object.
bool SameHandleObject(const THandleRecord& ARow, const THandleRecord& AFresh);

} // namespace vantora
