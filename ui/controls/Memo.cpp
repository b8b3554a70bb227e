/*
 * Wraps a read-only multi-line EDIT control. Both writers place the selection and then use
 * EM_REPLACESEL, so the text changes in place instead of being reset, and the caret ends at the
 * end of the text.
 */
#include "ui/controls/Memo.h"

namespace vantora {

TMemo::TMemo(TWinControl* AParent, const TControlArgs& AArgs)
    : TNativeControl(AParent, {L"EDIT",
                               WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                   ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                               0, AArgs.Caption, AArgs.X, AArgs.Y, AArgs.Width, AArgs.Height}) {
    SetName(AArgs.Name);
    if (AArgs.Align != TAlign::alNone) SetAlign(AArgs.Align);
    // No limit: the journal of a long session outgrows the default 32K characters.
    if (Handle()) SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void TMemo::AppendLine(const std::wstring& ALine) {
    if (!Handle()) return;
    const int end = GetWindowTextLengthW(Handle());
    // The line break goes only before lines after the first, so the text never starts with an
    // empty line.
    const std::wstring text = (end ? L"\r\n" : L"") + ALine;
    SendMessageW(Handle(), EM_SETSEL, end, end);
    SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemo::ReplaceLastLine(const std::wstring& ALine) {
    if (!Handle()) return;
    const int lines = LineCount();
    // EM_LINEINDEX gives the character offset where the last line starts; an empty memo counts 1
    // line, so that is offset 0. Replacing from there to the end rewrites the line without adding
    // one.
    const int start = static_cast<int>(SendMessageW(Handle(), EM_LINEINDEX, lines - 1, 0));
    const int end = GetWindowTextLengthW(Handle());
    SendMessageW(Handle(), EM_SETSEL, start, end);
    SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(ALine.c_str()));
}

int TMemo::LineCount() const {
    return Handle() ? static_cast<int>(SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0)) : 0;
}

} // namespace vantora
