#include "ui/paint/ImageList.h"
#include <commoncontrols.h>
#include <shellapi.h>
#include "platform/base/SystemLibrary.h"

namespace vantora {

TImageList::TImageList(int ASize)
    : FHandle(ImageList_Create(ASize, ASize, ILC_COLOR32, 8, 8)), FShared(false) {}

TImageList TImageList::SystemList(bool ALarge) {
    SHFILEINFOW info{};
    auto list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(
        L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | (ALarge ? SHGFI_LARGEICON : SHGFI_SMALLICON)));
    return TImageList(list, true);
}

TImageList::~TImageList() {
    // The system lists belong to the shell: destroying one would take the icons from every list view.
    if (FHandle && !FShared) ImageList_Destroy(FHandle);
}

TImageList::TImageList(TImageList&& AOther) noexcept : FHandle(AOther.FHandle), FShared(AOther.FShared) {
    AOther.FHandle = nullptr;
}

int TImageList::Count() const {
    return FHandle ? ImageList_GetImageCount(FHandle) : 0;
}

int TImageList::AddIcon(HICON AIcon) {
    return FHandle && AIcon ? ImageList_ReplaceIcon(FHandle, -1, AIcon) : -1;
}

int TImageList::AddBitmap(HBITMAP ABitmap) {
    return FHandle && ABitmap ? ImageList_Add(FHandle, ABitmap, nullptr) : -1;
}

bool TImageList::Draw(HDC ADC, int AIndex, int AX, int AY, bool ASelected) const {
    return FHandle && ImageList_Draw(FHandle, AIndex, ADC, AX, AY, ASelected ? ILD_SELECTED : ILD_NORMAL);
}

int TImageList::SystemIconIndex(const std::wstring& APath) {
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(APath.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        return -1;
    return info.iIcon;
}

bool TImageList::ShrinkJumboSystemList() {
    // Wine's shell adds each icon to all of its lists and takes the index from the last (the 256 x 256
    // one), so the count must be kept; on Windows the lists are the shell's own business.
    if (!IsRunningUnderWine()) return false;
    IImageList* jumbo = nullptr;
    if (FAILED(SHGetImageList(SHIL_JUMBO, __uuidof(IImageList), reinterpret_cast<void**>(&jumbo))) || !jumbo)
        return false;
    int count = 0;
    const bool done =
        SUCCEEDED(jumbo->GetImageCount(&count)) &&
        SUCCEEDED(jumbo->SetIconSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))) &&
        SUCCEEDED(jumbo->SetImageCount(static_cast<UINT>(count)));
    jumbo->Release();
    return done;
}

} // namespace vantora
