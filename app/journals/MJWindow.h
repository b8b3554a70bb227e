#pragma once
// The machine journal window: the journal's entries by day, the day rows bold on the group colour with
// their weekday, date and number of events, each entry with its time, its event (coloured by kind) and
// details.
#include <vector>
#include "app/journals/JournalSources.h"
#include "app/journals/ToolListWindow.h"
#include "ui/commands/Menu.h"

namespace vantora {

class Twnd_kq_MJ : public TToolListWindow {
public:
    Twnd_kq_MJ(TForm* ACentreOn, TJournalSources ASources);

    const std::vector<TEventRecord>& Records() const noexcept { return FRecords; }
    const std::vector<TJournalDay>& Days() const noexcept { return FDays; }
    // The entry of a row, or nullptr (a day row).
    const TEventRecord* RecordOf(int ANode) const;
    const TJournalDay* DayOf(int ANode) const;

    TTabBar tbDay;
    TPopupMenu pmTree;

protected:
    void StartCollection() override;

private:
    void Fill(std::vector<TEventRecord> ARecords);
    void FocusChanged();
    TJournalSources FSources;
    std::vector<TEventRecord> FRecords;
    std::vector<TJournalDay> FDays;
};

// The event text's colour of an entry row: red for crashes, orange for log-ins, green for updates, silver
// (under the system's style) or navy (under the dark style) for log-offs, brown for failed log-ins;
// CLR_INVALID for the list's own.
COLORREF JournalEventColor(TEventKind AKind, bool ADarkStyle);

} // namespace vantora
